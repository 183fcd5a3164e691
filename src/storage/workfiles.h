#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "storage/filesystem.h"

// Work files (a search result, a sorted copy, a print job's file) are the
// program's own and outlive no run: they go when the program ends, by a
// signal too, and those a run that ended abruptly left are removed by the
// next start.

// Watches `name`, a buffer that holds the path of a work file (or nothing)
// for as long as the program runs: it is removed if a signal ends the
// program. At most 8 buffers are watched.
void WatchWorkFileName(const char* name);

// From here on SIGTERM, SIGHUP and SIGINT remove every watched work file
// and then end the program as the signal would have.
void RemoveWorkFilesOnSignals();

// The name of a work file made by the process `pid`: `prefix`, the number,
// and `rest`, which starts with no digit.
std::string WorkFileNameOf(std::string_view prefix, long pid, std::string_view rest);

// Removes from `folder` the files of this user's that a process no longer
// running made: those named as WorkFileNameOf makes them with one of the
// `prefixes`. Other users' files, links and anything else stay.
void RemoveStaleWorkFiles(FileSystem& fs, const std::string& folder,
                          std::initializer_list<std::string_view> prefixes);
