/*
 * Takes the memory and processor figures from Linux's /proc files, glibc's heap statistics and
 * uname. Each query reads afresh, so two calls may differ.
 */
#include "platform/sysinfo.h"

#include <malloc.h>
#include <sys/utsname.h>

#include <sstream>

#include "storage/filesystem.h"

namespace {

unsigned long MemInfoField(const std::string& key) {
    std::string text;
    ReadWholeFile(ProgramFileSystem(), "/proc/meminfo", text);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The colon is part of the match, so a key that merely begins a longer name does not fit.
        // "MemFree: 2048 kB" gives 2048 * 1024 = 2097152 bytes.
        if (line.rfind(key + ":", 0) != 0) continue;
        std::istringstream fields(line.substr(key.size() + 1));
        unsigned long kb = 0;
        fields >> kb;
        return kb * 1024;
    }
    return 0;
}

}  // namespace

SystemMemory QuerySystemMemory() {
    SystemMemory m;
    m.freeGlobal = MemInfoField("MemAvailable");
    m.largestGlobal = MemInfoField("MemFree");
    struct mallinfo2 heap = mallinfo2();
    // Counts the free bytes malloc holds, not what the system could add.
    m.freeLocal = static_cast<unsigned long>(heap.fordblks);
    m.largestLocal = static_cast<unsigned long>(heap.keepcost);
    return m;
}

std::string ProcessorName() {
    std::string text;
    ReadWholeFile(ProgramFileSystem(), "/proc/cpuinfo", text);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(colon + 1);
            std::size_t start = name.find_first_not_of(' ');
            return start == std::string::npos ? std::string() : name.substr(start);
        }
    }
    // Without a usable "model name" line the machine type, such as x86_64, serves instead.
    struct utsname u;
    return uname(&u) == 0 ? std::string(u.machine) : std::string();
}
