// Takes the screenshots of the README: the main window on the
// demonstration catalog in both display formats, and the Show Record box.
// Usage: docshots <lumidemo.dat> <output folder>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/mainwnd.h"
#include "app/viewstate.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "resources/commands.h"
#include "transactions/fielddlgs_dlg.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: docshots <lumidemo.dat> <output folder>\n");
        return 2;
    }
    fs::path demo = fs::absolute(argv[1]);
    fs::path out = fs::absolute(argv[2]);
    fs::create_directories(out);
    fs::path work = fs::temp_directory_path() / "lumitape-docshots";
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy_file(demo, work / "lumidemo.dat");
    fs::current_path(work);

    // Headless unless told otherwise, also when CTest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDriver::Install();
    TestDriver::OnDialog("AboutBox", [&](HWND box) {
        SendMessage(box, WM_TIMER, 1, 0);
        TestDriver::SaveScreenshot(box, (out / "about.png").string());
        EndDialog(box, 1);
    });
    HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
    if (!window) return 1;
    TestDriver::DrainPostedMessages();
    TestDriver::SetClientSize(window, 820, 36 * TheView.lineHeight);

    // A selected record shows in the menu bar.
    SendMessage(window, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 8 * TheView.lineHeight + 2));
    bool ok = TestDriver::SaveScreenshot(window, (out / "main-long.png").string());

    SendMessage(window, WM_COMMAND, IDM_SHORTFORMAT, 0);
    SendMessage(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
    ok = TestDriver::SaveScreenshot(window, (out / "main-short.png").string()) && ok;

    TestDriver::OnDialog("ShowRecordBox", [&](HWND dialog) {
        ok = TestDriver::SaveScreenshot(dialog, (out / "show-record.png").string()) && ok;
        EndDialog(dialog, 1);
    });
    SendMessage(window, WM_RBUTTONDOWN, 0, MAKELPARAM(10, 3 * TheView.lineHeight + 2));

    // The edit dialog on the selected record, and one of its choice boxes.
    TestDriver::OnDialog("ACDBox", [&](HWND dialog) {
        ok = TestDriver::SaveScreenshot(dialog, (out / "acd-change.png").string()) && ok;
        TestDriver::OnDialog("FormatBox", [&](HWND box) {
            TestDriver::Click(box, IDC_CHOICE_FIRST + 2);
            ok = TestDriver::SaveScreenshot(box, (out / "choice-format.png").string()) && ok;
            EndDialog(box, 0);
        });
        TestDriver::Click(dialog, 211);
        EndDialog(dialog, 0);
    });
    SendMessage(window, WM_COMMAND, IDM_CHANGE, 0);

    DestroyWindow(window);
    TestDriver::DrainPostedMessages();
    fs::current_path(out);
    fs::remove_all(work);
    if (!ok) std::fprintf(stderr, "docshots: a screenshot could not be written\n");
    return ok ? 0 : 1;
}
