#include "platform/errorbox.h"

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/testdriver.h"
#include "resources/dialogs.h"

namespace {

const DialogTemplate kRunTest = {"RunDialogTest", "Run", 100, 40, {}};

BOOL QuietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

constexpr int kAcdCaption = 32;  // "ACD()", a group of the caller's own

}  // namespace

// A dialog that cannot be built is said to have failed under the caption
// the caller names (the main window's by default); one that runs gives its
// result and shows nothing.
TEST(RunDialog, ReportsADialogThatCannotBeBuilt) {
    AddDialogTemplate(&kRunTest);
    TestDriver::Install();
    TestDriver::ClearMessageBoxes();
    TestDriver::OnDialog("RunDialogTest", [](HWND d) { EndDialog(d, 5); });
    EXPECT_EQ(RunDialog("RunDialogTest", nullptr, QuietProc), 5);
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());

    EXPECT_EQ(RunDialog("NoSuchBox", nullptr, QuietProc), -1);
    EXPECT_EQ(RunDialog("NoSuchBox", nullptr, QuietProc, 0, kAcdCaption), -1);
    const auto& boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "DialogBox() failed");
    EXPECT_EQ(boxes[0].caption, "MainWndProc()");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes[1].caption, "ACD()");
    EXPECT_TRUE(TestDriver::Problems().empty());
    TestDriver::Uninstall();
}
