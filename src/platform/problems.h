#pragma once

#include <string>
#include <vector>

// Faults in the way the program uses the platform, such as asking a dialog
// for a control id it lacks. They would otherwise pass unseen: the call
// just finds nothing. Each is written to standard error and kept; the
// tests fail on any kept after a test, and a debug build of the program
// stops at the first (a test build keeps going, so that its test can see
// the report).
void ReportProblem(const std::string& text);

// A debug build stops at a problem unless a driver (the test driver) asked
// it to keep going.
void KeepGoingAfterProblems(bool keepGoing);

// The problems reported since the log was last taken, oldest first.
const std::vector<std::string>& ProblemLog();
// Hands the log over and empties it.
std::vector<std::string> TakeProblems();
