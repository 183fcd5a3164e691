#pragma once

#include <vector>

// A failure an engine routine found, for the caller to show: the string id
// of the message and of its caption (the reporting routine's group).
struct Report {
    int message = 0;
    int caption = 0;
    bool operator==(const Report&) const = default;
};

using Reports = std::vector<Report>;
