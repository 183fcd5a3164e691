#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The full 32767-record catalog of the benchmarks, written once by genbench.
inline std::string BenchCatalog() {
    std::string path = std::string(LUMITAPE_BINARY_DIR) + "/bench-catalog.dat";
    if (!std::filesystem::exists(path)) {
        std::string command = std::string(LUMITAPE_BINARY_DIR) + "/genbench " + path;
        if (std::system(command.c_str()) != 0) std::abort();
    }
    return path;
}

// The folders of this run, removed also when it ends early.
inline std::vector<std::filesystem::path>& BenchFolders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

// Ends the whole run when a command did not do its work: a figure of a
// command that failed would flatter it.
inline void Require(bool done, const std::string& what) {
    if (done) return;
    std::fprintf(stderr, "lumitape_bench: %s\n", what.c_str());
    std::fflush(stderr);
    std::error_code ignored;
    for (const std::filesystem::path& folder : BenchFolders())
        std::filesystem::remove_all(folder, ignored);
    std::_Exit(3);
}

// A folder of this run's own in the temporary folder, `name` and a unique
// suffix, so that two runs on one machine never meet; the caller removes it
// (and a run that ends early).
inline std::filesystem::path FreshBenchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a folder for " + pattern);
    BenchFolders().push_back(pattern);
    return pattern;
}
