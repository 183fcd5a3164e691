#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"

// One way of making a rewrite fail: its Nth counted call fails once, or
// every call from the Nth on, or the power goes there; with or without
// second names (the backup is then a copy), and for a power cut with or
// without the last name change reaching the disk.
struct FaultMode {
    FaultyFileSystem::Kind kind;
    int error;
    int linkError = 0;
    bool keepLastNameChange = false;
};

std::string Describe(const FaultMode& mode);

// Every mode there is: the rewrites of the power-cut table and the fault
// loops of the catalog rewrites run under each.
inline constexpr FaultMode kFaultModes[] = {
    {FaultyFileSystem::Kind::Once, EIO, 0},
    {FaultyFileSystem::Kind::Once, EIO, EPERM},
    {FaultyFileSystem::Kind::Once, EIO, EXDEV},
    {FaultyFileSystem::Kind::FromThenOn, ENOSPC, 0},
    {FaultyFileSystem::Kind::FromThenOn, ENOSPC, EPERM},
    {FaultyFileSystem::Kind::FromThenOn, ENOSPC, EXDEV},
    {FaultyFileSystem::Kind::PowerCut, EIO, 0, false},
    {FaultyFileSystem::Kind::PowerCut, EIO, EPERM, false},
    {FaultyFileSystem::Kind::PowerCut, EIO, EXDEV, false},
    {FaultyFileSystem::Kind::PowerCut, EIO, 0, true},
    {FaultyFileSystem::Kind::PowerCut, EIO, EPERM, true},
    {FaultyFileSystem::Kind::PowerCut, EIO, EXDEV, true},
};

// Runs an operation with its first counted call failing as `mode` says,
// then its second, and so on until it runs without meeting the fault.
// Before each run `setup()` lays out the files; `run(faulty)` performs the
// operation and returns its result; `check(result, faulty, completed)`
// says what must hold after it. A trace names the mode and the call.
template <class Setup, class Run, class Check>
void ForEachFailingCall(const FaultMode& mode, Setup setup, Run run, Check check,
                        long limit = 200) {
    SCOPED_TRACE(Describe(mode));
    for (long n = 1;; ++n) {
        SCOPED_TRACE("fault at call " + std::to_string(n));
        setup();
        FaultyFileSystem faulty(PosixFileSystem());
        faulty.RefuseLinks(mode.linkError);
        faulty.KeepLastNameChange(mode.keepLastNameChange);
        faulty.FailAt(n, mode.error, mode.kind);
        auto result = run(faulty);
        const bool completed = faulty.Failures() == 0;
        check(result, faulty, completed);
        if (completed || ::testing::Test::HasFatalFailure()) return;
        if (n >= limit) {
            ADD_FAILURE() << "still meeting the fault after " << limit << " calls";
            return;
        }
    }
}
