// The program's start-up in the current folder, through its own entry point
// (linked in beside this file), with the About box it opens ended at once;
// leaves once the catalog view has first been painted.

#include <QApplication>

#include "firstpaint.h"
#include "platform/dialog.h"
#include "platform/mainwidget.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/ids_about.h"

namespace {

bool IsView(QObject* o) { return dynamic_cast<ClientArea*>(o) != nullptr; }

// Run by the application object's constructor, before the program has done
// anything with it.
void Hook() {
    TestDriver::Install();
    TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
    static FirstPaint<decltype(&IsView)> probe(&IsView);
    QCoreApplication::instance()->installEventFilter(&probe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Hook)
