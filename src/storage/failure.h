#pragma once

#include <string>
#include <utility>
#include <vector>

// What an engine routine hands back when it fails, for its caller to show:
// the string id of the message and of its caption (the reporting routine's
// group), and for the messages that are formats (ids from 1000 on) the file
// they name and either the system's error code, whose text is the reason
// shown, or a count of records. A message of 0 is no failure.
struct Failure {
    int message = 0;
    int caption = 0;
    std::string file;
    int error = 0;
    long long count = 0;

    Failure() = default;
    Failure(int message, int caption, std::string file = {}, int error = 0, long long count = 0)
        : message(message), caption(caption), file(std::move(file)), error(error), count(count) {}

    bool Ok() const { return message == 0; }
    bool Failed() const { return message != 0; }
    bool operator==(const Failure&) const = default;
};

// The failures of one routine, shown in turn: a step that failed, then a
// close that failed on the way out.
using Failures = std::vector<Failure>;
