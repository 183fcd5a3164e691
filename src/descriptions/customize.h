#pragma once

#include <string>
#include <vector>

#include "descriptions/desclists.h"
#include "storage/filesystem.h"

// Customizing one description list: the set the user edits, and writing or
// deleting the list's configuration file. The lists themselves change only
// when InitDescLists reads the files again.

// The list a Customize Descriptions command (401-407) edits; false for any
// other command.
// The dialog's texts: its caption, and formats with the set's file and the
// system's reason.
enum : int {
    IDS_CUST_CAPTION = 528,
    IDS_CUST_WRITE_FAILED = 1320,
    IDS_CUST_DELETE_FAILED = 1321,
};

bool ListOfCommand(int command, ListId& list);

// The descriptions of the list's entries as stored, blank-padded, entry 0
// first.
std::vector<std::string> CurrentDescriptionSet(const DescLists& lists, ListId list);

// The default description of entry `index` from the string table, at most
// 15 characters with its trailing blanks; empty outside the list.
std::string DefaultDescription(ListId list, int index);

// The configuration file's bytes for a set: entries x 15 bytes, each line
// trimmed, cut to 15 characters and padded with blanks, no terminator. A
// line cut short by a NUL ends there; missing lines are blank.
std::string ConfigurationBytes(ListId list, const std::vector<std::string>& lines);

// The temporary name the set is written under before it takes the
// configuration file's name.
std::string TemporaryConfigurationName(ListId list);

// Writes the set as the list's configuration file. A reader of the name
// sees the old file (or none) or the whole new one, never part of it: the
// bytes go to a temporary file in the same folder, which is synced and then
// renamed over the name, and the folder is synced. Returns 0, or the errno
// of the step that failed; a failure before the rename removes the
// temporary file and leaves the old file as it was.
int WriteDescriptionSet(FileSystem& fs, ListId list, const std::vector<std::string>& lines);

// Deletes the list's configuration file, so its defaults apply again. A
// missing file is no error. Returns 0 or the errno of the failed step.
int RestoreDefaultSet(FileSystem& fs, ListId list);
