#pragma once

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalog/record.h"
#include "descriptions/desclists.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"

// The description lists the records of a test are shown by, as a session
// holds them; each test fills them as it needs.
inline DescLists& Lists() {
    static DescLists lists;
    return lists;
}

// A fresh folder for one test's files, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        char tmpl[] = "/tmp/lumitape-test-XXXXXX";
        path_ = ::mkdtemp(tmpl);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

inline std::string Bytes(const CatalogRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

inline CatalogRecord Titled(const std::string& title, const std::string& year = "1950") {
    CatalogRecord r;
    BlankRecord(r);
    StoreLeft(r.title, title);
    StoreRight(r.year, year);
    return r;
}

// The ways a rewrite is made to fail in the fault loops: one call, every
// call from one on, a power cut; each also where there are no second names
// and the backup is a copy.
struct FaultMode {
    FaultyFileSystem::Kind kind;
    int error;
    int linkError;
};
inline constexpr FaultMode kFaultModes[] = {
    {FaultyFileSystem::Kind::Once, EIO, 0},
    {FaultyFileSystem::Kind::FromThenOn, ENOSPC, 0},
    {FaultyFileSystem::Kind::PowerCut, EIO, 0},
    {FaultyFileSystem::Kind::Once, EIO, EPERM},
    {FaultyFileSystem::Kind::FromThenOn, ENOSPC, EXDEV},
    {FaultyFileSystem::Kind::PowerCut, EIO, EPERM},
};
