#pragma once

#include "descriptions/desclists.h"

// The description lists the records of a test are shown by, as a session
// holds them; each test fills them as it needs.
inline DescLists& Lists() {
    static DescLists lists;
    return lists;
}
