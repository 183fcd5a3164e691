#include "platform/errorbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/problems.h"
#include "platform/testdriver.h"
#include "resources/dialogs.h"

namespace {

const DialogTemplate kRunTest = {"RunDialogTest", "Run", 100, 40, {}};

BOOL QuietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// "ACD()", a group of the caller's own.
constexpr int kAcdCaption = IDS_ACD_CAPTION;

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
    // A name no template has is the caller's fault, reported as one.
    EXPECT_EQ(TakeProblems(), (std::vector<std::string>{"no dialog template \"NoSuchBox\"",
                                                        "no dialog template \"NoSuchBox\""}));
    // One the system could not make now is not.
    TestDriver::FailNextDialog("RunDialogTest");
    EXPECT_EQ(RunDialog("RunDialogTest", nullptr, QuietProc), -1);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(ProblemLog().empty());
    TestDriver::Uninstall();
}

// A failure is shown once, in one way: a plain text from the string table,
// or a format that names the file and, where it takes one, the system's
// reason. The file's bytes are shown as UTF-8, and a long name whole.
TEST(ShowFailure, PlainTextsAndFormats) {
    const std::string longName = "/" + std::string(700, 'd') + "/lumidata.dat";
    struct Case {
        Failure failure;
        UINT style;
        std::string text;
        std::string caption;
    } cases[] = {
        {{IDS_DIALOG_FAILED, IDS_MAIN_CAPTION},
         MB_ICONEXCLAMATION,
         "DialogBox() failed",
         "MainWndProc()"},
        // An id without text falls back to string 0, as ErrorBox does.
        {{15, kAcdCaption}, MB_ICONEXCLAMATION, "Invalid String ID", "ACD()"},
        // A plain text ignores file and error.
        {{7, 1, "a.dat", EIO}, MB_ICONSTOP, "DialogBox() failed", "MainWndProc()"},
        {{1107, 104, "films.dat", ENOSPC},
         MB_ICONEXCLAMATION,
         "Could not put the new catalog in place as films.dat:\nNo space left on device.\n"
         "The catalog is unchanged; the transactions are still pending.",
         "Update()"},
        {{1108, 104, "bris\xc3\xa9.dat", 0},
         MB_ICONEXCLAMATION,
         "bris\xc3\xa9.dat is not a valid Lumitape data file and is left as it is.\n"
         "The transactions are still pending.",
         "Update()"},
        // A count in place of the reason.
        {{1111, 104, "films.dat", 0, 32768},
         MB_ICONEXCLAMATION,
         "films.dat would hold 32768 records, more than the 32767 a catalog can hold.\n"
         "Nothing was written; the transactions are still pending. Withdraw additions with "
         "Review or delete some titles, then update again.",
         "Update()"},
        {{1262, 473, "/dev/full", ENOSPC},
         MB_ICONSTOP,
         "Could not write to the printer port /dev/full:\nNo space left on device.\n"
         "The printout is incomplete.",
         "MwpPrintFileDirect()"},
        // A name from outside cannot add a line or turn the text around:
        // its line breaks and direction marks are shown as escapes.
        {{1108, 104, "a.dat is fine.\nReally.\xE2\x80\xAEtad.exe", 0},
         MB_ICONEXCLAMATION,
         "a.dat is fine.\\nReally.\\u202Etad.exe is not a valid Lumitape data file and is left "
         "as it is.\nThe transactions are still pending.",
         "Update()"},
        {{1108, 104, "R&D \xFF.dat", 0},
         MB_ICONEXCLAMATION,
         "R&D \\xFF.dat is not a valid Lumitape data file and is left as it is.\n"
         "The transactions are still pending.",
         "Update()"},
        {{1286, 496, longName, EIO},
         MB_ICONEXCLAMATION,
         "The converted file " + longName +
             " is complete, but the system could not confirm that it is safely on disk:\n"
             "Input/output error.",
         "MwpFileConvert()"},
    };
    TestDriver::Install();
    for (const Case& c : cases) {
        TestDriver::ClearMessageBoxes();
        EXPECT_EQ(ShowFailure(nullptr, c.failure, c.style), IDOK);
        const auto& boxes = TestDriver::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.failure.message;
        EXPECT_EQ(boxes[0].text, c.text);
        // On the screen as UTF-8, not as Windows-1252 ("brisÃ©").
        EXPECT_EQ(boxes[0].shown, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].style, c.style);
    }
    TestDriver::ClearMessageBoxes();
    ShowFailures(nullptr, {{IDS_DIALOG_FAILED, IDS_MAIN_CAPTION}, {1283, 496, "BASEFIL5.DAT"}});
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 2u);
    EXPECT_EQ(TestDriver::MessageBoxes()[1].text,
              "BASEFIL5.DAT is the file being converted.\nThe converted file needs another name.");
    EXPECT_EQ(TestDriver::MessageBoxes()[1].style, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(TestDriver::Problems().empty());
    TestDriver::Uninstall();
}
