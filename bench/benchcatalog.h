#pragma once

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
