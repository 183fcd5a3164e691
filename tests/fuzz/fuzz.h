#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "catalog/record.h"

// What every target defines: one input, run to the end; a broken promise
// of the code under test stops the run with FUZZ_CHECK.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

// The input taken piece by piece; past its end every piece is zero bytes.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    std::size_t Left() const { return size_ - at_; }
    std::uint8_t Byte() { return at_ < size_ ? static_cast<std::uint8_t>(data_[at_++]) : 0; }
    // Up to `n` bytes.
    std::string_view Bytes(std::size_t n) {
        n = n < Left() ? n : Left();
        std::string_view s(data_ + at_, n);
        at_ += n;
        return s;
    }
    std::string_view Rest() { return Bytes(Left()); }
    // A record of the next 384 bytes, zero-filled past the end.
    CatalogRecord Record() {
        CatalogRecord r;
        std::memset(&r, 0, sizeof r);
        std::string_view b = Bytes(sizeof r);
        std::memcpy(&r, b.data(), b.size());
        return r;
    }
    // A text up to the next NUL (or `limit` bytes).
    std::string Text(std::size_t limit = 4096) {
        std::string s;
        while (at_ < size_ && s.size() < limit) {
            char c = data_[at_++];
            if (c == '\0') break;
            s += c;
        }
        return s;
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

inline std::string RecordBytes(const CatalogRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
