/*
 * Puts a fault mode into words for the trace of a failing test, with errors given by symbol.
 */
#include "faults.h"

namespace {

std::string ErrorName(int error) {
    switch (error) {
    case EIO: return "EIO";
    case ENOSPC: return "ENOSPC";
    case EACCES: return "EACCES";
    case EPERM: return "EPERM";
    case EXDEV: return "EXDEV";
    default: return std::to_string(error);
    }
}

}  // namespace

std::string Describe(const FaultMode& mode) {
    std::string text;
    switch (mode.kind) {
    case FaultyFileSystem::Kind::Once: text = "one call fails"; break;
    case FaultyFileSystem::Kind::FromThenOn: text = "every call fails from one on"; break;
    case FaultyFileSystem::Kind::PowerCut: text = "the power goes"; break;
    }
    text += " with " + ErrorName(mode.error);
    // Zero means that links work, so a mode of Once, EIO and EPERM reads "one call fails with EIO,
    // no second names (EPERM)".
    if (mode.linkError) text += ", no second names (" + ErrorName(mode.linkError) + ")";
    if (mode.keepLastNameChange) text += ", last name change kept";
    return text;
}
