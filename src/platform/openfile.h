#pragma once

#include <string>

#include "resources/stringids.h"
#include "storage/openedfile.h"

// Opening files by name, filling an opened-file record with the fully
// qualified path and, on failure, the system's error code.
enum : unsigned {
    OF_READ = 0x0000,
    OF_WRITE = 0x0001,
    OF_PARSE = 0x0100,
    OF_DELETE = 0x0200,
    OF_CREATE = 0x1000,
    OF_EXIST = 0x4000,
};

inline constexpr int HFILE_ERROR = -1;

// OF_READ and OF_CREATE return an open handle for CloseFileHandle (OF_WRITE
// counts only beside OF_CREATE); OF_EXIST and OF_DELETE return 1 and leave
// nothing open; OF_PARSE only fills the path and returns 0. OF_CREATE makes
// a new file only: a name already there fails, a symbolic link (to nowhere
// too) with ELOOP, never followed. Failures return
// HFILE_ERROR and set errorCode. A path longer than 127 characters cannot be
// opened: it fails with ENAMETOOLONG and leaves the record without a path.
// All of them go through ProgramFileSystem().
int OpenFile(const char* name, OpenedFile& record, unsigned mode);
// What a failed OpenFile of `name` into `record` tells the user: "Error %d
// opening %s." with the name, or for a path too long, that path whole.
std::string OpenErrorText(const OpenedFile& record, const char* name);
int CloseFileHandle(int handle);
// Length in bytes of an open file, or -1.
long long FileLength(int handle);
// Whether the name is that of a folder (after links are followed).
bool IsFolder(const char* name);
// Whether two names lead to the same file, however they are spelled: the
// same file on the disk, or for names of files not there yet the same
// place once links, "." and ".." are resolved.
bool SameFile(const char* a, const char* b);
