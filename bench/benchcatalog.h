#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The full 32767-record catalog of the benchmarks, written once by genbench.
inline std::string BenchCatalog() {
    std::string path = std::string(LUMITAPE_BINARY_DIR) + "/bench-catalog.dat";
    if (!std::filesystem::exists(path)) {
        std::string command = std::string(LUMITAPE_BINARY_DIR) + "/genbench " + path;
        if (std::system(command.c_str()) != 0) std::abort();
    }
    return path;
}

// Ends the whole run when a command did not do its work: a figure of a
// command that failed would flatter it.
inline void Require(bool done, const std::string& what) {
    if (done) return;
    std::fprintf(stderr, "lumitape_bench: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

// A folder of this run's own in the temporary folder, `name` and a unique
// suffix, so that two runs on one machine never meet; the caller removes it.
inline std::filesystem::path FreshBenchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a folder for " + pattern);
    return pattern;
}
