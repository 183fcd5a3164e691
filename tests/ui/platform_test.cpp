#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "platform/cp1252.h"
#include "platform/dialog.h"
#include "platform/printer_p.h"
#include "platform/problems.h"
#include "platform/window_p.h"
#include "resources/dialogs.h"
#include "uitest.h"

namespace {

using C = ControlTemplate::Class;

const DialogTemplate kListTest = {
    "PlatformListTest",
    "List",
    200,
    120,
    {
        {C::ListBox, "", 10, 8, 8, 180, 80, LBS_NOTIFY | WS_TABSTOP_},
        {C::ListBox, "", 11, 8, 8, 180, 80, LBS_MULTIPLESEL | WS_TABSTOP_},
        {C::Button, "O&K", 1, 70, 96, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_},
    },
};

int g_notified = 0;

BOOL ListProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) ++g_notified;
    return 0;
}

}  // namespace

TEST(PlatformLists, EditingFindingAndSelecting) {
    AddDialogTemplate(&kListTest);
    TestDriver::Install();
    g_notified = 0;
    TestDriver::OnDialog("PlatformListTest", [](HWND d) {
        for (const char* s : {"Western", "War", "Youth"}) ListAddString(d, 10, s);
        EXPECT_EQ(ListInsertString(d, 10, 0, "Action"), 0);
        EXPECT_EQ(ListGetCount(d, 10), 4);
        EXPECT_EQ(ListFindString(d, 10, -1, "wa"), 2);  // without regard to case
        EXPECT_EQ(ListFindString(d, 10, 2, "w"), 1);    // searches on from the line after, wrapping
        EXPECT_EQ(ListFindString(d, 10, -1, "Z"), LB_ERR);
        EXPECT_EQ(ListDeleteString(d, 10, 1), 3);
        EXPECT_EQ(ListGetText(d, 10, 1), "War");
        EXPECT_EQ(ListGetCurSel(d, 10), LB_ERR);
        TestDriver::ChooseListLine(d, 10, 2);
        EXPECT_EQ(ListGetCurSel(d, 10), 2);
        EXPECT_GT(g_notified, 0);

        for (const char* s : {"a", "b", "c"}) ListAddString(d, 11, s);
        TestDriver::ChooseListLine(d, 11, 0);
        TestDriver::ChooseListLine(d, 11, 2);
        TestDriver::ChooseListLine(d, 11, 0);  // a second click takes it back
        EXPECT_EQ(ListGetSelItems(d, 11), (std::vector<int>{2}));
        ListSetSel(d, 11, true, -1);
        EXPECT_EQ(ListGetSelItems(d, 11), (std::vector<int>{0, 1, 2}));
        ListResetContent(d, 11);
        EXPECT_EQ(ListGetCount(d, 11), 0);
        EndDialog(d, 5);
    });
    EXPECT_EQ(DialogBox("PlatformListTest", nullptr, ListProc, 0), 5);
    EXPECT_EQ(DialogBox("NoSuchTemplate", nullptr, ListProc, 0), -1);
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// In a single-choice list the line the keyboard or the mouse is on is
// chosen: Ctrl takes no choice back there, as it does in a multiple one.
TEST(PlatformLists, TheCurrentLineOfASingleChoiceListStaysChosen) {
    AddDialogTemplate(&kListTest);
    TestDriver::Install();
    TestDriver::OnDialog("PlatformListTest", [](HWND d) {
        for (int id : {10, 11})
            for (const char* s : {"a", "b", "c"}) ListAddString(d, id, s);
        auto* single = qobject_cast<QListWidget*>(GetDlgItem(d, 10)->widget.data());
        auto* multiple = qobject_cast<QListWidget*>(GetDlgItem(d, 11)->widget.data());
        auto click = [](QListWidget* l, int row, Qt::KeyboardModifiers mods) {
            QTest::mouseClick(l->viewport(), Qt::LeftButton, mods,
                              l->visualItemRect(l->item(row)).center());
        };
        click(single, 1, Qt::NoModifier);
        click(single, 1, Qt::ControlModifier);
        EXPECT_EQ(ListGetCurSel(d, 10), 1);
        QTest::keyClick(single, Qt::Key_Down);
        QTest::keyClick(single, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(ListGetCurSel(d, 10), 2);
        click(multiple, 1, Qt::NoModifier);
        click(multiple, 1, Qt::ControlModifier);
        EXPECT_TRUE(ListGetSelItems(d, 11).empty());
        EndDialog(d, 1);
    });
    EXPECT_EQ(DialogBox("PlatformListTest", nullptr, ListProc, 0), 1);
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// Lines the program adds, inserts or deletes change no choice of the
// user's, so the owner hears of none of them.
TEST(PlatformLists, ProgramEditsDoNotNotify) {
    AddDialogTemplate(&kListTest);
    TestDriver::Install();
    g_notified = 0;
    TestDriver::OnDialog("PlatformListTest", [](HWND d) {
        for (const char* s : {"Western", "War", "Youth"}) ListAddString(d, 10, s);
        ListSetCurSel(d, 10, 1);
        ListDeleteString(d, 10, 1);
        ListInsertString(d, 10, 1, "Cowboy");
        ListSetCurSel(d, 10, 1);
        EXPECT_EQ(g_notified, 0);
        EXPECT_EQ(ListGetCurSel(d, 10), 1);
        EXPECT_EQ(ListGetText(d, 10, 1), "Cowboy");
        TestDriver::ChooseListLine(d, 10, 2);
        EXPECT_EQ(g_notified, 1);
        EndDialog(d, 1);
    });
    EXPECT_EQ(DialogBox("PlatformListTest", nullptr, ListProc, 0), 1);
    EXPECT_TRUE(TestDriver::Problems().empty());
}

// A procedure and a template that disagree on an id are found out at the
// call: each lookup of an id the dialog lacks, or of a control of another
// kind, is reported; the call itself finds nothing, as before.
TEST(PlatformControls, AnIdTheDialogLacksIsReported) {
    AddDialogTemplate(&kListTest);
    TestDriver::Install();
    TestDriver::OnDialog("PlatformListTest", [](HWND d) {
        EXPECT_EQ(GetDlgItem(d, 12), nullptr);
        SetDlgItemText(d, 13, "text");
        EXPECT_EQ(ListAddString(d, 14, "line"), LB_ERR);
        EXPECT_EQ(ListAddString(d, IDOK, "line"), LB_ERR);
        EXPECT_EQ(TakeProblems(), (std::vector<std::string>{
                                      "dialog \"PlatformListTest\" has no control 12",
                                      "dialog \"PlatformListTest\" has no control 13",
                                      "dialog \"PlatformListTest\" has no control 14",
                                      "control 1 of dialog \"PlatformListTest\" is a QPushButton, "
                                      "not a QListWidget",
                                  }));
        EXPECT_EQ(ListAddString(d, 10, "line"), 0);
        EXPECT_TRUE(ProblemLog().empty());
        EndDialog(d, 1);
    });
    EXPECT_EQ(DialogBox("PlatformListTest", nullptr, ListProc, 0), 1);
}

const DialogTemplate kTwinTest = {
    "PlatformTwinTest",
    "Twins",
    120,
    40,
    {
        {C::Static, "", 20, 8, 8, 40, 10, SS_LEFT},
        {C::Static, "", 20, 8, 20, 40, 10, SS_LEFT},
    },
};

// Two controls of one id leave one of them out of reach.
TEST(PlatformControls, ATemplateWithTwoControlsOfOneIdIsReported) {
    AddDialogTemplate(&kTwinTest);
    TestDriver::Install();
    TestDriver::OnDialog("PlatformTwinTest", [](HWND d) { EndDialog(d, 1); });
    EXPECT_EQ(DialogBox("PlatformTwinTest", nullptr, nullptr, 0), 1);
    EXPECT_EQ(TakeProblems(),
              std::vector<std::string>{"dialog \"PlatformTwinTest\" has two controls 20"});
}

const DialogTemplate kStaticTest = {
    "PlatformStaticTest",
    "Statics",
    120,
    40,
    {
        {C::Static, "A", 20, 8, 8, 40, 10, SS_RIGHT | SS_PREFIX},
        {C::Static, "", 21, 8, 20, 40, 10, SS_LEFT},
    },
};

// A static with the '&' prefix shows "&&" as one ampersand and keeps its
// text; a plain one shows what it is given.
TEST(PlatformStatics, AmpersandPrefix) {
    AddDialogTemplate(&kStaticTest);
    TestDriver::Install();
    TestDriver::OnDialog("PlatformStaticTest", [](HWND d) {
        auto shown = [d](int id) {
            return qobject_cast<QLabel*>(GetDlgItem(d, id)->widget.data())->text().toStdString();
        };
        SetDlgItemText(d, 20, "&&");
        EXPECT_EQ(GetDlgItemText(d, 20), "&&");
        EXPECT_EQ(shown(20), "&");
        SetDlgItemText(d, 20, "R&ock && Roll");
        EXPECT_EQ(shown(20), "Rock & Roll");
        SetDlgItemText(d, 21, "Tom & Jerry");
        EXPECT_EQ(GetDlgItemText(d, 21), "Tom & Jerry");
        EXPECT_EQ(shown(21), "Tom & Jerry");
        EndDialog(d, 1);
    });
    EXPECT_EQ(DialogBox("PlatformStaticTest", nullptr, nullptr, 0), 1);
    EXPECT_TRUE(TestDriver::Problems().empty());
}

namespace {

const DialogTemplate kRadioTest = {
    "PlatformRadioTest",
    "Radio buttons",
    160,
    120,
    {
        {C::Edit, "", 30, 8, 8, 100, 12, WS_TABSTOP_ | WS_BORDER_ | WS_GROUP_},
        {C::Button, "A", 40, 8, 24, 60, 10, BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "B", 41, 8, 36, 60, 10, BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "C", 42, 8, 48, 60, 10, BS_RADIOBUTTON | WS_TABSTOP_ | WS_DISABLED_},
        {C::Button, "D", 43, 8, 60, 60, 10, BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "E", 50, 80, 24, 60, 10, BS_AUTORADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "F", 51, 80, 36, 60, 10, BS_AUTORADIOBUTTON | WS_TABSTOP_},
        {C::Button, "O&K", 1, 56, 100, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
    },
};

std::vector<int> g_clicked;

// Plain radio buttons are checked by the procedure when they report a click.
BOOL RadioProc(HWND d, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) CheckRadioButton(d, 40, 43, 41);
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return message == WM_INITDIALOG;
    int id = LOWORD(wParam);
    g_clicked.push_back(id);
    if (id >= 40 && id <= 43) CheckRadioButton(d, 40, 43, id);
    if (id == IDOK) EndDialog(d, 1);
    return 1;
}

}  // namespace

// A group of radio buttons is one stop for Tab, which lands on its checked
// button; the arrow keys go round the group's enabled buttons and click
// each one they reach.
TEST(PlatformRadioButtons, KeyboardMovesAndChoosesWithinTheGroup) {
    AddDialogTemplate(&kRadioTest);
    TestDriver::Install();
    g_clicked.clear();
    TestDriver::OnDialog("PlatformRadioTest", [](HWND d) {
        auto press = [d](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            TestDriver::PressKey(d, key, mods);
            return GetDlgCtrlID(GetFocus());
        };
        auto checked = [d] {
            std::vector<int> ids;
            for (int id : {40, 41, 42, 43, 50, 51})
                if (IsDlgButtonChecked(d, id)) ids.push_back(id);
            return ids;
        };
        EXPECT_EQ(press(Qt::Key_Tab), 41);
        EXPECT_EQ(press(Qt::Key_Down), 43);  // the disabled one is passed over
        EXPECT_EQ(checked(), (std::vector<int>{43}));
        EXPECT_EQ(press(Qt::Key_Down), 40);  // round to the top
        EXPECT_EQ(press(Qt::Key_Up), 43);
        EXPECT_EQ(press(Qt::Key_Right), 40);
        EXPECT_EQ(press(Qt::Key_Left), 43);
        EXPECT_EQ(g_clicked, (std::vector<int>{43, 40, 43, 40, 43}));
        EXPECT_EQ(press(Qt::Key_Tab), 50);  // no button checked yet: the first
        EXPECT_EQ(press(Qt::Key_Down), 51);
        EXPECT_EQ(checked(), (std::vector<int>{43, 51}));  // automatic ones check themselves
        EXPECT_EQ(press(Qt::Key_Tab), IDOK);
        EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), 51);
        EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), 43);
        EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), 30);
        EXPECT_EQ(checked(), (std::vector<int>{43, 51}));  // Tab clicks nothing
        g_clicked.clear();
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
        EXPECT_EQ(g_clicked, (std::vector<int>{IDOK}));
    });
    EXPECT_EQ(DialogBox("PlatformRadioTest", nullptr, RadioProc, 0), 1);
    EXPECT_TRUE(TestDriver::Problems().empty());
}

namespace {

const DialogTemplate kMnemonicTest = {
    "PlatformMnemonicTest",
    "Mnemonics",
    200,
    120,
    {
        {C::Static, "&Name:", -1, 8, 8, 30, 10, SS_LEFT},
        {C::Edit, "", 30, 40, 8, 100, 12, WS_TABSTOP_ | WS_BORDER_},
        {C::Button, "R&ecord Format", -1, 8, 24, 100, 40, BS_GROUPBOX},
        {C::Button, "Long", 40, 16, 36, 60, 10, BS_RADIOBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Short", 41, 16, 48, 60, 10, BS_RADIOBUTTON | WS_TABSTOP_},
        {C::Button, "&Year", 50, 120, 36, 60, 10, BS_CHECKBOX | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "&Undo", 60, 8, 100, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_ | WS_GROUP_},
        {C::Button, "Canc&el", 2, 64, 100, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_},
        {C::Button, "&Exit", 61, 120, 100, 48, 14, BS_PUSHBUTTON | WS_TABSTOP_ | WS_DISABLED_},
    },
};

// Its radio buttons are 40 and 41 only.
BOOL MnemonicProc(HWND d, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) CheckRadioButton(d, 40, 41, 41);
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return message == WM_INITDIALOG;
    int id = LOWORD(wParam);
    g_clicked.push_back(id);
    if (id == 40 || id == 41) CheckRadioButton(d, 40, 41, id);
    return 1;
}

}  // namespace

// A letter that several controls share takes the focus on to the next of
// them at each press, and clicks none; a group box passes the focus to its
// first control. A letter of one control alone chooses it, as before.
TEST(PlatformMnemonics, ASharedLetterMovesTheFocusInTurn) {
    AddDialogTemplate(&kMnemonicTest);
    TestDriver::Install();
    g_clicked.clear();
    TestDriver::OnDialog("PlatformMnemonicTest", [](HWND d) {
        auto press = [d](int key) {
            TestDriver::PressKey(d, key, Qt::AltModifier);
            return GetDlgCtrlID(GetFocus());
        };
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 30);
        EXPECT_EQ(press(Qt::Key_E), 41);  // the checked button of the group
        EXPECT_EQ(press(Qt::Key_E), IDCANCEL);
        EXPECT_EQ(press(Qt::Key_E), 41);  // round again, past the disabled one
        EXPECT_EQ(g_clicked, std::vector<int>{});
        EXPECT_EQ(press(Qt::Key_N), 30);
        EXPECT_EQ(press(Qt::Key_Y), 50);
        EXPECT_EQ(press(Qt::Key_U), 60);
        EXPECT_EQ(g_clicked, (std::vector<int>{50, 60}));
        EndDialog(d, 1);
    });
    EXPECT_EQ(DialogBox("PlatformMnemonicTest", nullptr, MnemonicProc, 0), 1);
    EXPECT_TRUE(TestDriver::Problems().empty());
}

TEST(Cp1252, RoundTripOfEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    EXPECT_EQ(FromCp1252("\x80\x93\x94\xE9"), QString::fromUtf8("\u20AC\u201C\u201D\u00E9"));
    EXPECT_EQ(ToCp1252(QString::fromUtf8("\u4E2D")), "?");
}

// A quit delivered while no main loop runs (a test's drained queue, or a
// quit before the loop starts) must not leave Qt's loops ending as soon as
// they start: every modal box after it would close unseen.
TEST(PlatformQuit, AQuitOutsideTheMainLoopLeavesLaterLoopsRunning) {
    PostQuitMessage(3);
    platform_internal::DeliverPosted();
    EXPECT_TRUE(platform_internal::QuitRequested());
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 7);
}

// The print library is opened at the first job, not linked: without it
// there are no calls, and with it they are the library's own.
TEST(PlatformPrintLibrary, OpenedOnlyWhenThereAndItsCallsWork) {
    platform_internal::CupsCalls calls{};
    EXPECT_FALSE(platform_internal::LoadCupsCalls("libcups-not-there.so.2", calls));
    if (!platform_internal::LoadCupsCalls("libcups.so.2", calls))
        GTEST_SKIP() << "no libcups on this machine";
    cups_option_s* options = nullptr;
    int count = calls.addOption("media", "a4", 0, &options);
    count = calls.addOption("media", "letter", count, &options);
    EXPECT_EQ(count, 1);  // the same option replaced
    EXPECT_NE(options, nullptr);
    calls.freeOptions(count, options);
    EXPECT_NE(platform_internal::SystemCups(), nullptr);
}

namespace {

// Counts how many of it are alive, so that a test sees when one goes.
struct Tracked {
    static inline int alive = 0;
    int value = 0;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
};

// Keeps what it is handed beside data of its own, and gives back through
// the handed one what the data held.
BOOL DataProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        KeepWindowData(dialog, *reinterpret_cast<int*>(lParam));
        SetDialogData<Tracked>(dialog).value = 7;
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == 1) {
        *WindowData<int>(dialog) = DialogData<Tracked>(dialog).value;
        EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

}  // namespace

TEST(PlatformDialogData, MadeAtTheStartKeptBesideWhatItIsHandedAndGoneAtTheEnd) {
    AddDialogTemplate(&kListTest);
    TestDriver::Install();
    int handed = 0;
    int aliveWhileOpen = -1;
    TestDriver::OnDialog("PlatformListTest", [&](HWND d) {
        aliveWhileOpen = Tracked::alive;
        TestDriver::Click(d, 1);
    });
    EXPECT_EQ(DialogBox("PlatformListTest", nullptr, DataProc, reinterpret_cast<LPARAM>(&handed)),
              1);
    EXPECT_EQ(aliveWhileOpen, 1);
    EXPECT_EQ(handed, 7);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_TRUE(TestDriver::Problems().empty());
    TestDriver::Uninstall();
}

TEST(PlatformDialogData, DataOfATypeTheWindowDoesNotKeepIsReported) {
    AddDialogTemplate(&kListTest);
    TestDriver::Install();
    TestDriver::OnDialog("PlatformListTest", [](HWND d) {
        EXPECT_EQ(WindowData<Tracked>(d), nullptr);
        EndDialog(d, 1);
    });
    DialogBox("PlatformListTest", nullptr, nullptr, 0);
    const std::vector<std::string> problems = TakeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("GetWindowData: the window keeps no"), std::string::npos);
    TestDriver::Uninstall();
}
