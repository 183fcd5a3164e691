/*
 * Takes the program from its arguments to the folder and catalog it will work on, while a thread
 * reads the font configuration. The arguments are parsed and checked before Qt starts;
 * EnterWorkFolder runs once the application object exists, because it may have to show a message.
 * The folder steps share one convention: -1 means go on, and 0 or more is the status to leave
 * with. The font thread waits on g_application between its two halves, and is joined before a
 * message is shown.
 */
#include "app/startup.h"

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/dc.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "storage/filenames.h"
#include "storage/openedfile.h"
#include "storage/replacefile.h"

#ifndef LUMITAPE_VERSION
#define LUMITAPE_VERSION "unknown"
#endif

namespace {

// Program-wide: start-up's font thread hands the application object and the fonts over through
// these.
std::thread g_fontConfiguration;
// Whether the font thread may go on to Qt's fonts, under g_applicationMutex.
enum class Application { Starting, Made, NotAwaited };
// Program-wide: start-up's font thread hands the application object and the fonts over through
// these.
Application g_application = Application::Starting;
// Guards g_application; the font thread sleeps on g_applicationChanged until the state leaves
// Starting.
std::mutex g_applicationMutex;
std::condition_variable g_applicationChanged;

// Moves the state on only if it is still `from`, so the first answer stands: once it is Made, the
// NotAwaited of WaitForFontConfiguration changes nothing and the fonts are still prepared.
void SetApplication(Application from, Application to) {
    {
        std::lock_guard<std::mutex> lock(g_applicationMutex);
        if (g_application == from) g_application = to;
    }
    g_applicationChanged.notify_all();
}

constexpr const char* kDemoCatalog = "lumidemo.dat";

// An empty folder stays empty and so means the current one; a slash added to it would name the
// root.
std::string WithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

bool IsFolder(FileSystem& fs, const std::string& path) {
    FileStatus status;
    return fs.Status(path, true, status) == 0 && status.kind == FileStatus::Kind::Folder;
}

// Makes `folder` and the folders above it that are missing.
int MakeFolders(FileSystem& fs, const std::string& folder) {
    if (folder.empty() || IsFolder(fs, folder)) return 0;
    // For "/a/b" the cut is at 2, so "/a" is made first; for "/a" it is 0 and the recursion ends.
    // With a trailing slash the inner call makes the folder itself and the outer one meets EEXIST.
    std::size_t cut = folder.find_last_of('/', folder.size() - 1);
    if (cut != std::string::npos && cut > 0)
        if (int e = MakeFolders(fs, folder.substr(0, cut))) return e;
    int e = fs.MakeFolder(folder);
    // Another process may have made the folder in between, which is as good; a plain file in its
    // place is an error.
    if (e == EEXIST) return IsFolder(fs, folder) ? 0 : ENOTDIR;
    return e;
}

// Copies `from` to the new file `to`, which holds all of it or is not
// there at all, so that a copy cut short is no catalog the next start
// would take. 0 or the error.
int CopyNewFile(FileSystem& fs, const std::string& from, const std::string& to) {
    int in = -1;
    if (int e = fs.Open(from, FileSystem::Mode::Read, in)) return e;
    // The bytes are written under the name `to` + ".new", and the final name is taken only in
    // Commit.
    FileReplacement copy(fs, to, [](const std::string& target) { return target + ".new"; });
    int e = copy.Create();
    char buffer[65536];
    while (!e) {
        std::size_t got = 0;
        // Reading 0 bytes is the end of the file and leaves e at 0, so the copy goes on to Finish;
        // an error skips Finish and Commit and ends in Abandon.
        if ((e = fs.Read(in, buffer, sizeof buffer, got)) || got == 0) break;
        e = fs.Write(copy.Fd(), buffer, got);
    }
    fs.Close(in);
    bool flushFailed = false;
    if (!e) e = copy.Finish(flushFailed);
    if (!e) e = copy.Commit({}).error;
    if (e) copy.Abandon();
    return e;
}

// Tells of a failure and returns 1, the status to leave with. The font thread is joined first
// because the box shows text.
int Report(int message, const std::string& file, int error) {
    WaitForFontConfiguration();
    ShowFailure(nullptr, Failure(message, IDS_MAIN_CAPTION, file, error), MB_ICONHAND);
    return 1;
}

int ChangeTo(FileSystem& fs, const std::string& folder) {
    if (int e = fs.ChangeFolder(folder)) return Report(IDS_NO_WORK_FOLDER, folder, e);
    return -1;
}

int EnterDataFolder(FileSystem& fs, const std::string& modulePath) {
    std::string folder = DataFolder();
    // Without a usable XDG_DATA_HOME or HOME there is no data folder, and the program stays in the
    // current one.
    if (folder.empty()) return -1;
    if (int e = MakeFolders(fs, folder)) return Report(IDS_NO_DATA_FOLDER, folder, e);
    // A folder with no catalog of its own gets the demonstration catalog,
    // rather than the empty one the start would make.
    const std::string data = WithSlash(folder) + "lumidata.dat";
    const std::string demo = WithSlash(folder) + kDemoCatalog;
    if (!fs.Exists(data) && !fs.Exists(demo)) {
        std::string shipped = ShippedFileFolder(fs, modulePath, kDemoCatalog) + kDemoCatalog;
        // Report's status is dropped on purpose of flow: a failed copy is told, but the start
        // still goes on in the folder.
        if (int e = CopyNewFile(fs, shipped, demo)) Report(IDS_NO_DEMO_COPY, demo, e);
    }
    return ChangeTo(fs, folder);
}

// Finds the catalog a name means and moves to its folder. If "films/old" is missing,
// "films/old.dat" is tried; if that is missing too and the user agrees to make it, the folder
// becomes "films/" and namedCatalog "old.dat". The main window makes the file later. For a folder
// namedCatalog stays empty, which leaves the usual choice of catalog.
int EnterCatalogFolder(FileSystem& fs, const std::string& named, std::string& namedCatalog) {
    if (IsFolder(fs, named)) return ChangeTo(fs, named);
    std::string catalog = named;
    if (!fs.Exists(catalog)) {
        // As the file boxes do, a name without an extension is a ".dat" file.
        catalog = AddExtension(named, ".dat");
        if (!fs.Exists(catalog)) {
            WaitForFontConfiguration();
            int answer = ShowFailure(
                nullptr, Failure(IDS_NAMED_CREATE, IDS_MAIN_CAPTION, ResolvedPath(fs, catalog)),
                MB_ICONQUESTION | MB_YESNO);
            if (answer != IDYES) return 1;
        }
    }
    std::string folder, name;
    SplitPath(catalog, folder, name);
    if (!folder.empty())
        if (int status = ChangeTo(fs, folder); status >= 0) return status;
    // Only the bare name is kept, since a relative path would no longer lead to the file after the
    // change of folder.
    namedCatalog = name;
    return -1;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    line = CommandLine{};
    bool options = true;
    std::vector<std::string> names;
    for (const std::string& arg : args) {
        // After "--" each argument is a name, even "--help"; a lone "-" counts as a name too.
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--help") {
            line.help = true;
        } else if (options && arg == "--version") {
            line.version = true;
        } else if (options && arg == "--desktop") {
            line.desktop = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            error = "lumitape: unknown option '" + arg + "'";
        } else {
            names.push_back(arg);
        }
        if (!error.empty()) break;
    }
    if (error.empty() && names.size() > 1)
        error = "lumitape: one catalog at a time: '" + names[0] + "', '" + names[1] + "'";
    if (error.empty() && names.size() == 1) {
        // Refused here because an empty line.catalog means that no catalog was named.
        if (names[0].empty()) error = "lumitape: the catalog's name is empty";
        line.catalog = names[0];
    }
    if (error.empty()) return true;
    error += "\nTry 'lumitape --help' for more information.\n";
    return false;
}

std::string UsageText() {
    return "Usage: lumitape [--desktop] [CATALOG]\n"
           "       lumitape --help | --version\n"
           "Catalogues a collection of video cassettes and films.\n"
           "\n"
           "  CATALOG    a catalog file to open, a folder to work in, or the name of a\n"
           "             new catalog to make (after a question); the program works in\n"
           "             the catalog's folder, where it keeps its description files\n"
           "  --desktop  without CATALOG, work in the data folder\n"
           "             $XDG_DATA_HOME/lumitape (~/.local/share/lumitape), as the\n"
           "             desktop entry starts the program\n"
           "  --help     show this help and leave\n"
           "  --version  show the version and leave\n"
           "\n"
           "Without CATALOG the program works in the current folder, on lumidata.dat,\n"
           "else lumidemo.dat, else a new empty lumidata.dat.\n";
}

std::string VersionText() { return "Lumitape " LUMITAPE_VERSION "\n"; }

// A missing file is no error as long as its folder exists, since EnterCatalogFolder offers to make
// it. Other failures of Status are told in the system's words.
bool CheckCatalogArgument(FileSystem& fs, const std::string& catalog, std::string& error) {
    FileStatus status;
    int e = fs.Status(catalog, true, status);
    if (e == 0 && status.kind != FileStatus::Kind::File && status.kind != FileStatus::Kind::Folder)
        error = "lumitape: " + catalog + " is neither a catalog file nor a folder";
    std::string folder, name;
    SplitPath(AddExtension(catalog, ".dat"), folder, name);
    if (e == ENOENT && !folder.empty() && !IsFolder(fs, folder))
        error = "lumitape: cannot make " + catalog + ": there is no folder " + folder;
    else if (e != 0 && e != ENOENT)
        error = "lumitape: " + catalog + ": " + std::strerror(e);
    if (error.empty()) {
        // The catalog the start will open, as EnterCatalogFolder finds it:
        // its fully qualified name must fit an opened file's path, counted
        // in bytes, which a letter of UTF-8 may take two or more of.
        std::string file = catalog;
        // "lumidemo.dat" is just as long, 12 bytes, so the measure also holds when that one is
        // opened instead.
        if (e == 0 && status.kind == FileStatus::Kind::Folder)
            file = WithSlash(catalog) + "lumidata.dat";
        else if (e == ENOENT)
            file = AddExtension(catalog, ".dat");
        std::string full = ResolvedPath(fs, file);
        if (full.size() > OpenedFile::kPathSize - 1)
            error = "lumitape: the path " + full + " is too long: a path can have at most " +
                    std::to_string(OpenedFile::kPathSize - 1) + " bytes, it has " +
                    std::to_string(full.size());
    }
    if (error.empty()) return true;
    error += "\n";
    return false;
}

std::string ShippedFileFolder(FileSystem& fs, const std::string& modulePath,
                              const std::string& name) {
    std::string own, program;
    SplitPath(modulePath, own, program);
    // The program's own folder comes first, and is also the answer when neither place has the
    // file.
    if (fs.Exists(own + name)) return own;
    // bin/ -> share/lumitape/
    std::string up = own.size() > 1 ? own.substr(0, own.size() - 1) : own;
    // "/usr/bin/" loses its last slash and is cut after "/usr/", which gives
    // "/usr/share/lumitape/"; a bare "bin/" has no slash left and gives "share/lumitape/".
    std::size_t cut = up.find_last_of('/');
    std::string shared =
        (cut == std::string::npos ? std::string() : up.substr(0, cut + 1)) + "share/lumitape/";
    return fs.Exists(shared + name) ? shared : own;
}

std::string DataFolder() {
    // A relative XDG_DATA_HOME is to be ignored, as the desktop's rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return WithSlash(xdg) + "lumitape";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return WithSlash(home) + ".local/share/lumitape";
}

int EnterWorkFolder(const CommandLine& line, const std::string& modulePath,
                    std::string& namedCatalog) {
    FileSystem& fs = ProgramFileSystem();
    namedCatalog.clear();
    // A named catalog wins over --desktop; with neither, the current folder is kept.
    if (!line.catalog.empty()) return EnterCatalogFolder(fs, line.catalog, namedCatalog);
    if (line.desktop) return EnterDataFolder(fs, modulePath);
    return -1;
}

void StartReadingFontConfiguration() {
    // Assigning to a std::thread that is still joinable would end the process.
    if (g_fontConfiguration.joinable()) return;
    g_application = Application::Starting;
    try {
        g_fontConfiguration = std::thread([] {
            FcInit();
            std::unique_lock<std::mutex> lock(g_applicationMutex);
            // FcInit needs no application object and runs while Qt starts; PrepareFonts has to
            // wait for one.
            g_applicationChanged.wait(lock, [] { return g_application != Application::Starting; });
            bool made = g_application == Application::Made;
            // Released first, so that SetApplication is not held up while the fonts are prepared.
            lock.unlock();
            if (made) PrepareFonts();
        });
    } catch (const std::system_error&) {
        // Without a thread, Qt reads it when it first needs it.
    }
}

void ApplicationMade() { SetApplication(Application::Starting, Application::Made); }

// Has to run before the program ends, because destroying a joinable std::thread calls
// std::terminate. Further calls return at once, as does one made when no thread could be started.
void WaitForFontConfiguration() {
    if (!g_fontConfiguration.joinable()) return;
    // If the application object was not made, this lets the thread end without preparing fonts;
    // the join would otherwise wait forever.
    SetApplication(Application::Starting, Application::NotAwaited);
    g_fontConfiguration.join();
}
