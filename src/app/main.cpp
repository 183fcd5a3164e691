#include <QApplication>

#include "app/mainwnd.h"
#include "platform/screenshot.h"
#include "platform/window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumitape");
    InstallScreenshotDialogsFromEnvironment();
    // The command line carries nothing for the program.
    return WinMain(true, SW_SHOWNORMAL);
}
