#pragma once

#include <string>
#include <vector>

#include "storage/filesystem.h"

// Start-up messages: formats that name a file, under "MainWndProc()".
enum : int {
    IDS_NAMED_NOT_VALID = 1020,  // the catalog named on the command line has a bad length
    IDS_NAMED_CREATE = 1021,     // the question before a new catalog is made
    IDS_NO_DATA_FOLDER = 1022,   // the data folder cannot be made (with the reason)
    IDS_NO_DEMO_COPY = 1023,     // the demonstration catalog cannot be copied
    IDS_NO_WORK_FOLDER = 1024,   // the folder to work in cannot be entered
};

// What the command line asks for.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool desktop = false;  // started from the desktop entry
    std::string catalog;   // a catalog file or a folder; empty for none
};

// Reads the arguments that follow the program's name. False, with a
// message for standard error, when they are not the program's.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);
std::string UsageText();
std::string VersionText();

// What can be told without a display: false, with the message, when the
// catalog named can be neither opened nor made.
bool CheckCatalogArgument(FileSystem& fs, const std::string& catalog, std::string& error);

// The folder, with its last "/", that holds `name`, one of the files the
// program ships with (the help file, the demonstration catalog), for the
// program at `modulePath`: its own folder in a build tree, the
// share/lumitape folder beside its bin folder once installed. Its own
// folder when neither holds the file.
std::string ShippedFileFolder(FileSystem& fs, const std::string& modulePath,
                              const std::string& name);

// The program's own data folder: $XDG_DATA_HOME/lumitape, by default
// ~/.local/share/lumitape; empty without a home folder.
std::string DataFolder();

// Goes to the folder the program works in: the folder named on the command
// line, the named catalog's folder, the data folder (made and given a copy
// of the demonstration catalog on the first start) when started from the
// desktop, else the current one. A catalog that does not exist is made
// only after a question. -1 to go on, else the exit status once the
// problem has been shown. A catalog named, in the folder gone to, goes to
// `namedCatalog` (empty for none).
int EnterWorkFolder(const CommandLine& line, const std::string& modulePath,
                    std::string& namedCatalog);

// The font configuration takes several milliseconds to read, which a start
// can spend building its window instead: read in the background from the
// start of the program until the first text needs it. Once the application
// object is made, the same thread goes on to load Qt's list of fonts (see
// PrepareFonts). Whoever draws or measures text first waits for it; a
// second reader would read it all again. Waiting when nothing was started
// does nothing; waiting before the application object is made leaves Qt's
// part to the first text.
void StartReadingFontConfiguration();
void ApplicationMade();
void WaitForFontConfiguration();
