/*
 * Gives a test a folder of its own and makes it the current one, so relative names land there.
 * Destruction goes back first and then deletes the folder.
 */
#include "tempfolder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

#include "files.h"

TempFolder::TempFolder(const std::filesystem::path& base, const std::string& prefix) {
    std::string tmpl = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so `tmpl` holds the real name afterwards.
    if (!::mkdtemp(tmpl.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
    path_ = tmpl;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
    // A destructor must not throw, so failures to go back or to delete are dropped.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    WriteBytes(path_ / name, bytes);
}

std::string TempFolder::Read(const std::string& name) const { return ReadBytes(path_ / name); }

bool TempFolder::Exists(const std::string& name) const {
    return std::filesystem::exists(path_ / name);
}

void TempFolder::Clear() const {
    for (const auto& e : std::filesystem::directory_iterator(path_))
        std::filesystem::remove_all(e.path());
}
