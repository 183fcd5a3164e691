#pragma once

#include <string>

#include "catalog/catalogfiles.h"
#include "platform/types.h"
#include "resources/stringids.h"
#include "storage/openedfile.h"

// The New, Open and Save As dialogs, handed the session: the chosen file
// goes to its PendingCatalog (New, Open) or SaveAsTarget (Save As).
BOOL NEWFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SAVEASDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the boxes that name a CSV file are handed: the session, and where
// the chosen file goes, fully qualified.
struct CsvFileParam {
    CatalogSession* session = nullptr;
    std::string chosen;
};
// The boxes that name a CSV file, handed a CsvFileParam: Export CSV
// proposes the catalog's name with ".csv" and takes a new or, after a
// question, an existing file; Import CSV lists "*.csv" files to choose one
// that exists.
BOOL EXPORTCSVDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IMPORTCSVFILEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Names the PNG file the statistics are saved as, proposed as the
// catalog's name with ".png"; handed a CsvFileParam as Export CSV is.
BOOL SAVEPNGDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What a file box keeps while it is open, made as it opens (OpenFileBox).
struct FileBoxData {
    // The name the box itself last put into its name field, from its list
    // or as its proposal.
    std::string offered;
    bool selectEnabled = false;
    // The list's folder, pattern and default extension.
    std::string folder;
    std::string pattern = "*.dat";
    std::string extension = ".dat";
    bool catalog = true;  // the file chosen must be a catalog
    // Where a CSV box's choice goes.
    std::string* chosen = nullptr;
};
FileBoxData& OpenFileBox(HWND dialog);
FileBoxData& FileBox(HWND dialog);

// Checks a typed name for New and Save As, with ".dat" added when it has no
// dot: no wildcards; an existing file only after the user agrees to use it
// (the question names the file a link leads to); a link another user made,
// or one to nowhere, is refused. A new name is tried by creating the file,
// which is kept empty with `keepNew` and else removed again. 1 with the
// name in `accepted`, else 0.
int CheckFileName(HWND owner, std::string& accepted, const std::string& typed,
                  const char* extension = ".dat", bool keepNew = false);

// A folder is never taken as a file: when `typed`, completed as `name`,
// names one, the user is told (a plain box with `caption`) and true is
// returned.
bool RefuseFolder(HWND owner, const std::string& typed, const std::string& name,
                  const char* caption);

// Proposes the default catalog name in the name field, with its folder
// shown, unless a file of that name exists: then the session's
// PendingCatalog is cleared and nothing is proposed. True when something
// was proposed. The dialog keeps the session.
bool ProposeDefaultCatalog(HWND dialog);

// The name in a file box's name field (at most 127 characters), as the
// box takes it: leading blanks kept, trailing white space dropped unless
// the box offered the name itself (from its list or as its proposal).
std::string FileNameInField(HWND dialog);

// A file list's notice: a chosen line goes into the name field (a folder
// with the pattern after it), a double click opens it.
void FileListNotice(HWND dialog, WPARAM wParam, const std::string& pattern);

// Keeps the program's folder while file boxes run: a box moves through
// folders as the user looks for a file, but leaves the program where it
// was, beside its catalog.
class KeepProgramFolder {
public:
    KeepProgramFolder();
    ~KeepProgramFolder();
    KeepProgramFolder(const KeepProgramFolder&) = delete;
    KeepProgramFolder& operator=(const KeepProgramFolder&) = delete;

private:
    std::string folder_;
};

// Makes the folder of `catalog` the program's: the search result and the
// description files live beside the catalog.
void EnterCatalogFolder(const OpenedFile& catalog);
