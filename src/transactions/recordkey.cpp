#include "transactions/recordkey.h"

namespace {

// Only the ASCII capitals fold: bytes 128-255 keep their own order, whatever
// the code page would call them. A table, since every step of an update
// compares two titles.
struct FoldTable {
    unsigned char to[256];
    constexpr FoldTable() : to() {
        for (int c = 0; c < 256; ++c)
            to[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
};
constexpr FoldTable kFold;

unsigned char FoldCase(char c) { return kFold.to[static_cast<unsigned char>(c)]; }

}  // namespace

int CompareRecordKeys(const CatalogRecord& a, const CatalogRecord& b) {
    for (std::size_t i = 0; i < sizeof a.title; ++i) {
        unsigned char ca = FoldCase(a.title[i]);
        unsigned char cb = FoldCase(b.title[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == '\0') break;
    }
    for (std::size_t i = 0; i < sizeof a.year; ++i) {
        unsigned char ca = static_cast<unsigned char>(a.year[i]);
        unsigned char cb = static_cast<unsigned char>(b.year[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == '\0') break;
    }
    return 0;
}
