// The program's start-up in the current folder, as its entry point runs
// it, with the About box it opens ended at once; leaves once the catalog
// view has first been painted.

#include <QApplication>

#include "app/mainwnd.h"
#include "firstpaint.h"
#include "platform/dialog.h"
#include "platform/mainwidget.h"
#include "platform/testdriver.h"
#include "platform/window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumitape");
    TestDriver::Install();
    TestDriver::OnDialog("AboutBox", [](HWND box) { EndDialog(box, 1); });
    auto isView = [](QObject* o) { return dynamic_cast<ClientArea*>(o) != nullptr; };
    FirstPaint<decltype(isView)> probe(isView);
    app.installEventFilter(&probe);
    return WinMain(true, SW_SHOWNORMAL);
}
