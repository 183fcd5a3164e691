#include "platform/problems.h"

#include <cassert>
#include <cstdio>
#include <utility>

#include "platform/testdriver.h"

namespace {
std::vector<std::string> g_problems;
}

void ReportProblem(const std::string& text) {
    std::fprintf(stderr, "lumitape: %s\n", text.c_str());
    g_problems.push_back(text);
    assert(TestDriver::Active() && "a fault in the use of the platform; see standard error");
}

const std::vector<std::string>& ProblemLog() { return g_problems; }

std::vector<std::string> TakeProblems() { return std::exchange(g_problems, {}); }
