#pragma once

#include "descriptions/desclists.h"
#include "fuzz.h"
#include "memoryfs.h"

// The description lists every input is shown by: the defaults, as there
// are no configuration files, read once.
inline const DescLists& DefaultLists() {
    static DescLists lists;
    static const bool read = [] {
        MemoryFileSystem fs;
        Failure failure;
        return InitDescLists(lists, fs, failure);
    }();
    FUZZ_CHECK(read);
    return lists;
}
