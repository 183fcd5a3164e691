// What the accessibility bridge is given, read through Qt's own
// accessibility interfaces in the process (the AT-SPI test reads the same
// over the bus).

#include <QAccessible>
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <filesystem>
#include <memory>
#include <set>

#include "app/viewstate.h"
#include "platform/dialog.h"
#include "platform/mainwidget.h"
#include "platform/msgbox_p.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/dialogs.h"
#include "resources/ids_csv.h"
#include "resources/ids_loans.h"
#include "resources/ids_statistics.h"
#include "resources/ids_wholecat.h"
#include "tools/dialogtour.h"
#include "uitest.h"

namespace {

// The interface belongs to Qt's own cache and lives no longer than its widget, so callers neither
// delete it nor keep it.
QAccessibleInterface* Of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

// Walks the tree depth first and leaves out `node` itself. A group with two buttons gives the
// group, then its buttons, then whatever follows the group; the tests compare lists in this order.
std::vector<QAccessibleInterface*> Descendants(QAccessibleInterface* node) {
    std::vector<QAccessibleInterface*> all;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* c = node->child(i);
        if (!c) continue;
        all.push_back(c);
        for (QAccessibleInterface* d : Descendants(c)) all.push_back(d);
    }
    return all;
}

// Starts the program on a known catalog and a view of known height, so that the tests can work out
// which record stands where. StartView gives null when the window does not open, and the tests
// assert on that before they use the list.
class AccessibleViewTest : public UiTest {
protected:
    // 30 records "Film 0" ... on a view of 24 lines: three long-format
    // records a page.
    QAccessibleInterface* StartView(int format) {
        std::string bytes;
        for (int i = 0; i < 30; ++i)
            bytes += RecordBytes(MakeRecord("Film " + std::to_string(i), std::to_string(1900 + i)));
        // The catalog has to be on disk before Start, so that the program finds it when it opens.
        WriteFile("lumidata.dat", bytes);
        if (!Start()) return nullptr;
        SendMessage(window_, WM_COMMAND, static_cast<WPARAM>(format), 0);
        // The height is a multiple of the session's own line height, so the view holds 24 lines
        // whatever the font measures. It is set after the format command, and the view is then
        // painted once before its list is asked for.
        TestDriver::SetClientSize(window_, 700, 24 * TestSession().TheView.lineHeight);
        TestDriver::Paint(window_);
        return Of(platform_internal::MainOf(window_)->Client());
    }
    // The name of the first item, which is the record at the top of the view. An empty list gives
    // an empty text, so a comparison fails with a message instead of a crash on null.
    static std::string Top(QAccessibleInterface* list) {
        QAccessibleInterface* top = list->child(0);
        return top ? top->text(QAccessible::Name).toStdString() : "";
    }
};

TEST_F(AccessibleViewTest, TheLongFormatIsAListOfRecordsThatFollowsTheKeys) {
    QAccessibleInterface* list = StartView(IDM_LONGFORMAT);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    // A record's lines, blanks of their columns left out, one a line.
    std::string first = Top(list);
    // With no line break find gives npos and substr would return the whole text, so the next check
    // makes sure that there is a second line.
    EXPECT_EQ(first.substr(0, first.find('\n')), "Film 0 [1900]");
    EXPECT_NE(first.find('\n'), std::string::npos);
    EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem);

    TestDriver::PressKey(window_, Qt::Key_Down);
    // rfind with position 0 tests only the start of the text, because the record's other lines
    // follow its title.
    EXPECT_EQ(Top(list).rfind("Film 1 [1901]", 0), 0u) << Top(list);
    // A page is three records, so the top goes from Film 1 to Film 4.
    TestDriver::PressKey(window_, Qt::Key_PageDown);
    EXPECT_EQ(Top(list).rfind("Film 4 [1904]", 0), 0u) << Top(list);
    // A record keeps its item as it scrolls, so that a reader hears a new one.
    QAccessibleInterface* film4 = list->child(0);
    // Film 3 is now at the top and Film 4 second. The lookup goes by the interface pointer taken
    // before the key, so a new item with the same text would not be found.
    TestDriver::PressKey(window_, Qt::Key_Up);
    EXPECT_EQ(list->indexOfChild(film4), 1);

    // Space selects the record at the top; the second item is checked too, so that a list marking
    // every item as selected would fail.
    TestDriver::PressKey(window_, Qt::Key_Space);
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_FALSE(list->child(1)->state().selected);
    SendMessage(window_, WM_COMMAND, IDM_CLEARSELECTION, 0);
    EXPECT_FALSE(list->child(0)->state().selected);
}

TEST_F(AccessibleViewTest, TheShortFormatReadsEachDisplayLine) {
    QAccessibleInterface* list = StartView(IDM_SHORTFORMAT);
    ASSERT_NE(list, nullptr);
    // The top row is empty at the start of the file.
    ASSERT_EQ(list->childCount(), 23);
    EXPECT_EQ(Top(list), "Film 0 [1900]");
    EXPECT_EQ(list->child(22)->text(QAccessible::Name).toStdString(), "Film 22 [1922]");
    // The first Down only scrolls the empty row away: Film 0 stays the first item while the count
    // goes from 23 to 24. The second Down is the first to move a record out of view.
    TestDriver::PressKey(window_, Qt::Key_Down);
    EXPECT_EQ(Top(list), "Film 0 [1900]");
    EXPECT_EQ(list->childCount(), 24);
    TestDriver::PressKey(window_, Qt::Key_Down);
    EXPECT_EQ(Top(list), "Film 1 [1901]");
}

// Builds the boxes without running them, so no window, event loop or answer is needed. Each case
// pairs a style with the word its icon must be read as and the buttons in their order.
TEST(AccessibleMessageBox, ReadsItsTextTheIconsMeaningAndItsButtons) {
    struct Case {
        UINT style;
        const char* meaning;
        std::vector<std::string> buttons;
    } cases[] = {{MB_ICONHAND | MB_OK, "Error", {"OK"}},
                 {MB_ICONEXCLAMATION | MB_OKCANCEL, "Warning", {"OK", "Cancel"}},
                 {MB_ICONASTERISK | MB_OK, "Information", {"OK"}},
                 {MB_ICONQUESTION | MB_YESNOCANCEL, "Question", {"Yes", "No", "Cancel"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meaning);
        std::unique_ptr<QDialog> box = platform_internal::BuildMessageBox(
            nullptr, "Cannot open base file", "TranslateCaseDlg()", c.style);
        QAccessibleInterface* alert = Of(box.get());
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        // The caption is the name of the alert itself; the message is found below it as a static
        // text.
        EXPECT_EQ(alert->text(QAccessible::Name), "TranslateCaseDlg()");
        std::vector<std::string> texts, icons, buttons;
        // Sorting by role and comparing whole lists means that a second label, icon or button
        // would fail as surely as a missing one.
        for (QAccessibleInterface* d : Descendants(alert)) {
            std::string name = d->text(QAccessible::Name).toStdString();
            if (d->role() == QAccessible::StaticText) texts.push_back(name);
            if (d->role() == QAccessible::Graphic) icons.push_back(name);
            if (d->role() == QAccessible::Button) buttons.push_back(name);
        }
        EXPECT_EQ(texts, std::vector<std::string>{"Cannot open base file"});
        EXPECT_EQ(icons, std::vector<std::string>{c.meaning});
        EXPECT_EQ(buttons, c.buttons);
    }
}

// Adds nothing to UiTest but a suite name; each test brings the catalog it needs, if any.
class AccessibleDialogTest : public UiTest {};

// Every dialog as the program opens it, filled by its procedure: each
// control that Tab reaches is named and has a control's role, and a radio
// button framed by a group box is read inside it.
TEST_F(AccessibleDialogTest, EveryControlIsNamedWithItsRole) {
    std::filesystem::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    std::set<std::string> visited = TourDialogs(window_, [&](HWND dialog) {
        for (HWND c : dialog->controlOrder) {
            QWidget* w = c->widget;
            // Focus policies are bit sets, so the mask also lets through controls that take focus
            // by click as well as by Tab. Labels and other controls that Tab passes over need no
            // name here.
            if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
            QAccessibleInterface* iface = Of(w);
            std::string where = dialog->templateName + " control " + std::to_string(c->id);
            QString name = iface->text(QAccessible::Name);
            EXPECT_FALSE(name.trimmed().isEmpty()) << where;
            // An "&" marks the mnemonic in a caption and must not be read out: "&Title" has to
            // come through as "Title".
            EXPECT_FALSE(name.contains('&')) << where << ": " << name.toStdString();
            // Client is the role Qt gives a plain widget that says nothing about itself, so
            // finding it means the control was never described.
            EXPECT_NE(iface->role(), QAccessible::Client) << where;
            if (qobject_cast<QRadioButton*>(w)) {
                EXPECT_EQ(iface->role(), QAccessible::RadioButton) << where;
                if (qobject_cast<QGroupBox*>(w->parentWidget())) {
                    EXPECT_EQ(iface->parent()->role(), QAccessible::Grouping) << where;
                }
            }
        }
    });
    // The set holds each name once, so this counts different boxes. Without it a tour that opened
    // nothing would pass, as no check would have run.
    EXPECT_GE(visited.size(), 30u);
}

TEST_F(AccessibleDialogTest, TheSortBoxsFormatsAreGroupsAndItsCountersValues) {
    ASSERT_NE(Start(), nullptr);
    TestDriver::OnDialog(kWholeCatTemplate, [](HWND dialog) {
        QWidget* counter = GetDlgItem(dialog, IDC_SORT_RECORDS_OUT)->widget;
        // Changed while the box is up, so the name and value read below must follow the control's
        // present text and not what it held on opening.
        SetDlgItemText(dialog, IDC_SORT_RECORDS_OUT, "42");
        QAccessibleInterface* iface = Of(counter);
        EXPECT_EQ(iface->text(QAccessible::Name), "Records out 42");
        ASSERT_NE(iface->valueInterface(), nullptr);
        EXPECT_EQ(iface->valueInterface()->currentValue().toInt(), 42);

        std::vector<std::string> groups;
        for (QAccessibleInterface* d : Descendants(Of(dialog->widget)))
            if (d->role() == QAccessible::Grouping) {
                // Each member adds a blank and its name, so the group's caption, a colon and the
                // members make one line such as "Record Format: Long Format + Short Format -".
                // Children of other roles are left out.
                std::string members;
                for (int i = 0; i < d->childCount(); ++i)
                    if (d->child(i)->role() == QAccessible::RadioButton ||
                        d->child(i)->role() == QAccessible::CheckBox)
                        members += " " + d->child(i)->text(QAccessible::Name).toStdString();
                groups.push_back(d->text(QAccessible::Name).toStdString() + ":" + members);
            }
        EXPECT_EQ(groups,
                  (std::vector<std::string>{"Sort Order: Title Year Cassette Number",
                                            "Record Format: Long Format + Short Format -"}));
        EndDialog(dialog, 0);
    });
    // Shown straight from its template and not through the menu command, so the handler above sets
    // the one text it needs.
    DialogBox(kWholeCatTemplate, window_, nullptr, 0);
}

// Put inside their group boxes for the screen reader, the buttons keep
// the keyboard's order and the group's mnemonic.
TEST_F(AccessibleDialogTest, ButtonsInAGroupKeepTheirTabOrderAndMnemonic) {
    ASSERT_NE(Start(), nullptr);
    std::vector<int> stops;
    int byMnemonic = 0;
    TestDriver::OnDialog(kWholeCatTemplate, [&](HWND d) {
        // Six Tabs go once round the box: the sixth lands on the title button, which proves that
        // there is no further stop between Cancel and the start of the circle.
        for (int i = 0; i < 6; ++i) {
            TestDriver::PressKey(d, Qt::Key_Tab);
            stops.push_back(GetDlgCtrlID(GetFocus()));
        }
        // The focus is on the title button by now, so reaching the long format button can only be
        // the work of the mnemonic.
        TestDriver::PressKey(d, Qt::Key_E, Qt::AltModifier);
        byMnemonic = GetDlgCtrlID(GetFocus());
        EndDialog(d, 0);
    });
    // Opened by its menu command this time, so that the box runs as it does for a user.
    SendMessage(window_, WM_COMMAND, IDM_WHOLECATALOG, 0);
    EXPECT_EQ(stops, (std::vector<int>{IDC_ORDER_YEAR, IDC_ORDER_CASSETTE, IDC_LONGFORMAT, IDOK,
                                       IDCANCEL, IDC_ORDER_TITLE}));
    EXPECT_EQ(byMnemonic, IDC_LONGFORMAT);
}

}  // namespace

// A list line laid out in columns at tab stops is read with its columns
// apart, as a listener hears a pause: the statistics' numbers beside their
// labels, the import's columns beside their fields.
TEST_F(AccessibleDialogTest, ListLinesInColumnsReadTheirColumnsApart) {
    std::filesystem::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> names;
    TestDriver::OnDialog(kStatisticsTemplate, [&](HWND dialog) {
        QAccessibleInterface* list = Of(GetDlgItem(dialog, IDC_STAT_NUMBERS)->widget);
        // Only the first two lines are compared. The count is tested before the child is taken, so
        // a short or empty list leaves `names` short and the comparison fails without touching a
        // null item.
        for (int i = 0; i < list->childCount() && i < 2; ++i)
            names.push_back(list->child(i)->text(QAccessible::Name).toStdString());
        EndDialog(dialog, 0);
    });
    SendMessage(window_, WM_COMMAND, IDM_STATISTICS, 0);
    // Lets whatever the command left in the queue run before the result is checked.
    TestDriver::DrainPostedMessages();
    // The demonstration catalog's first decades.
    EXPECT_EQ(names, (std::vector<std::string>{"1920s, 3  (1.7%)", "1930s, 15  (8.4%)"}));
}

// Radio buttons that choose one thing are read inside a group named by
// its caption.
TEST_F(AccessibleDialogTest, RadioButtonsAreReadInTheirGroup) {
    ASSERT_NE(Start(), nullptr);
    struct Case {
        const char* box;
        std::string group;
    } cases[] = {
        {kImportCsvTemplate, "Separator: Comma Semicolon Tab"},
        {kExportCsvOptionsTemplate, "Separator: Comma Semicolon Tab"},
    };
    // The handler is registered again for each box and fills a list that is new in each round, so
    // one box's groups cannot be counted for the next.
    for (const Case& c : cases) {
        std::vector<std::string> groups;
        TestDriver::OnDialog(c.box, [&](HWND dialog) {
            for (QAccessibleInterface* d : Descendants(Of(dialog->widget))) {
                if (d->role() != QAccessible::Grouping) continue;
                std::string members;
                for (int i = 0; i < d->childCount(); ++i)
                    if (d->child(i)->role() == QAccessible::RadioButton)
                        members += " " + d->child(i)->text(QAccessible::Name).toStdString();
                groups.push_back(d->text(QAccessible::Name).toStdString() + ":" + members);
            }
            EndDialog(dialog, 0);
        });
        DialogBox(c.box, window_, nullptr, 0);
        // The list must hold exactly this one group, so a box that framed its buttons twice would
        // fail too.
        EXPECT_EQ(groups, std::vector<std::string>{c.group}) << c.box;
    }
}

// A label names the one control after it: the import's encoding line,
// after the file's name, is read as itself.
TEST_F(AccessibleDialogTest, ALabelNamesOnlyTheLineAfterIt) {
    ASSERT_NE(Start(), nullptr);
    std::string file, encoding;
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND dialog) {
        // The handler sets both texts itself, so no file has to be chosen or read.
        SetDlgItemText(dialog, IDC_CSV_FILE, "films.csv");
        SetDlgItemText(dialog, IDC_CSV_ENCODING, "Read as Windows-1252: it is not UTF-8.");
        file = Of(GetDlgItem(dialog, IDC_CSV_FILE)->widget)->text(QAccessible::Name).toStdString();
        encoding =
            Of(GetDlgItem(dialog, IDC_CSV_ENCODING)->widget)->text(QAccessible::Name).toStdString();
        EndDialog(dialog, 0);
    });
    DialogBox(kImportCsvTemplate, window_, nullptr, 0);
    // The label "File" comes before the line it names, while the encoding line is read with
    // nothing in front of it.
    EXPECT_EQ(file, "File films.csv");
    EXPECT_EQ(encoding, "Read as Windows-1252: it is not UTF-8.");
}

// The Lend box's dates are read with the form they are typed in, which
// the box shows beside them.
TEST_F(AccessibleDialogTest, TheLendBoxsDatesAreReadWithTheirForm) {
    std::filesystem::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    // Selects the record at the top, so that the Lend command has a film to work on.
    TestDriver::PressKey(window_, Qt::Key_Space);
    std::vector<std::string> read;
    TestDriver::OnDialog(kLendTemplate, [&](HWND dialog) {
        for (int id : {IDC_LEND_BORROWER, IDC_LEND_SINCE, IDC_LEND_DUE}) {
            QAccessibleInterface* iface = Of(GetDlgItem(dialog, id)->widget);
            // Name and description are joined with " / ", so a control without a description ends
            // in the bare separator, as "Borrower: / " does. The two dates must each carry their
            // own form, since only the due date may be "none".
            read.push_back(iface->text(QAccessible::Name).toStdString() + " / " +
                           iface->text(QAccessible::Description).toStdString());
        }
        EndDialog(dialog, 0);
    });
    SendMessage(window_, WM_COMMAND, IDM_LEND, 0);
    TestDriver::DrainPostedMessages();
    EXPECT_EQ(read, (std::vector<std::string>{"Borrower: / ", "Date lent: / YYYY-MM-DD",
                                              "Date due: / YYYY-MM-DD, or none"}));
}
