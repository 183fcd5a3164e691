#include "transactions/recordkey.h"

namespace {

// Only the ASCII capitals fold: bytes 128-255 keep their own order, whatever
// the code page would call them.
unsigned char FoldCase(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<unsigned char>(u - 'A' + 'a');
    return u;
}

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
