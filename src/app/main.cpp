#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/startup.h"
#include "platform/screenshot.h"
#include "platform/window.h"
#include "storage/filesystem.h"

int main(int argc, char** argv) {
    // The arguments are read before Qt starts, so that --help, --version
    // and a mistyped option need no display.
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, error) ||
        (!line.help && !line.version && !line.catalog.empty() &&
         !CheckCatalogArgument(ProgramFileSystem(), line.catalog, error))) {
        std::fputs(error.c_str(), stderr);
        return 2;
    }
    if (line.help || line.version) {
        std::fputs(line.help ? UsageText().c_str() : VersionText().c_str(), stdout);
        return 0;
    }

    StartReadingFontConfiguration();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    ApplicationMade();
    QApplication::setApplicationName("Lumitape");
    // Desktops match the window to its entry, and so to its icon, by this name.
    QApplication::setDesktopFileName("org.lumitape.Lumitape");
    InstallScreenshotDialogsFromEnvironment();
    int status = EnterWorkFolder(line, GetModuleFileName());
    if (status < 0) status = WinMain(true, SW_SHOWNORMAL);
    WaitForFontConfiguration();
    return status;
}
