#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/csvimport.h"
#include "files/tellico.h"
#include "storage/failure.h"
#include "storage/filesystem.h"

enum class TellicoXml { Read, NotTellico, Damaged, NoVideos };
// The entries of the first video collection of a Tellico document; for a
// damaged one, `line` is where the fault was found.
TellicoXml ReadTellicoEntries(std::string_view xml, std::vector<TellicoEntry>& entries, long& line);

// A Tellico collection file as a table for the import's preview; false,
// with the failure to show, when it cannot be read.
bool ReadTellicoFile(FileSystem& fs, const std::string& path, ImportTable& table, Failure& failure);
