#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "app/session.h"
#include "app/startup.h"
#include "platform/screenshot.h"
#include "platform/window.h"
#include "storage/filesystem.h"

namespace {

QtMessageHandler g_qtHandler = nullptr;

// Qt ends the process with abort() when no display can be opened; the
// program says so in its own words and leaves with status 1 instead.
void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (g_qtHandler) g_qtHandler(type, context, text);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string where = display && *display ? display : wayland && *wayland ? wayland : "";
    std::string message = where.empty()
                              ? "lumitape: no display could be opened: DISPLAY is not set\n"
                              : "lumitape: no display could be opened on " + where + "\n";
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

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
    g_qtHandler = qInstallMessageHandler(NoDisplayHandler);
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(g_qtHandler);
    ApplicationMade();
    QApplication::setApplicationName("Lumitape");
    // Desktops match the window to its entry, and so to its icon, by this name.
    QApplication::setDesktopFileName("org.lumitape.Lumitape");
    InstallScreenshotDialogsFromEnvironment();
    auto session = std::make_shared<Session>();
    int status = EnterWorkFolder(line, GetModuleFileName(), session->NamedCatalog);
    if (status < 0) status = WinMain(true, SW_SHOWNORMAL, session);
    WaitForFontConfiguration();
    return status;
}
