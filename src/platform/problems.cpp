#include "platform/problems.h"

#include <cassert>
#include <cstdio>
#include <utility>

namespace {
// Program-wide: the log of reported programming problems, which tests read.
std::vector<std::string> g_problems;
// Program-wide: whether a reported problem stops the program; tests set it.
bool g_keepGoing = false;
}  // namespace

void ReportProblem(const std::string& text) {
    std::fprintf(stderr, "lumitape: %s\n", text.c_str());
    g_problems.push_back(text);
    // Comes last, so the text is already printed and logged if this stops the program.
    assert(g_keepGoing && "a fault in the use of the platform; see standard error");
}

void KeepGoingAfterProblems(bool keepGoing) { g_keepGoing = keepGoing; }

const std::vector<std::string>& ProblemLog() { return g_problems; }

std::vector<std::string> TakeProblems() { return std::exchange(g_problems, {}); }
