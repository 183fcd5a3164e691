/*
 * Drives the program's Open, New, convert and update boxes with file names that hold two-byte
 * letters or a byte that is not UTF-8, and checks both sides of each name. What the Qt widgets
 * show must be the decoded characters, while GetDlgItemText, the catalog path and the files on
 * disk must keep the raw bytes. Each test writes its files, calls Start(), registers a handler
 * with TestDriver::OnDialog and only then sends the menu command. The box runs inside that
 * SendMessage, so handlers must be registered first, and what they store in captured locals can be
 * checked once it returns.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "catalog/catalogfiles.h"
#include "files/convert_dlg.h"
#include "files/filedlgs_dlg.h"
#include "platform/dialog.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/ids_convert.h"
#include "resources/ids_files.h"
#include "resources/ids_update.h"
#include "transactions/pending.h"
#include "transactions/update_dlg.h"
#include "uitest.h"

// File names are bytes; the screen shows and takes them as UTF-8.

void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const std::string kCafe = "caf\xc3\xa9.dat";   // café.dat
const std::string kEte = "\xc3\xa9t\xc3\xa9";  // été
const std::string kNotUtf8 = "bad\xff.dat";    // no character has this byte

// Bytes that are not valid UTF-8 do not fail here: Qt turns them into U+FFFD, so the result cannot
// always be turned back into the name it came from.
QString Utf8(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The id must belong to a control of the box, because the result of GetDlgItem is dereferenced
// unchecked.
QWidget* Widget(HWND box, int id) { return GetDlgItem(box, id)->widget.data(); }
// Reads the Qt widget itself and not GetDlgItemText, since the two differ: one gives the
// characters on the screen, the other the program's bytes.
QString EditShown(HWND box) { return qobject_cast<QLineEdit*>(Widget(box, IDC_FILE_NAME))->text(); }
QString StaticShown(HWND box, int id) { return qobject_cast<QLabel*>(Widget(box, id))->text(); }

// The lines of a directory list as the screen shows them, the folders too
// or not.
std::vector<QString> ListShown(HWND box, bool withFolders = true) {
    std::vector<QString> shown;
    auto* list = qobject_cast<QListWidget*>(Widget(box, IDC_FILE_LIST));
    // A folder is known only by its leading '[', as in "[..]", so a test that leaves folders out
    // must not use file names that begin with that character.
    for (int i = 0; i < list->count(); ++i)
        if (withFolders || !list->item(i)->text().startsWith('['))
            shown.push_back(list->item(i)->text());
    return shown;
}

// Typed key by key, as a keyboard sends the letters.
void TypeKeys(HWND box, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(Widget(box, IDC_FILE_NAME));
    edit->setFocus();
    // With everything selected, the first key replaces the old text. Without this a second call in
    // the same box would add to the name typed before.
    edit->selectAll();
    for (QChar c : text) {
        // The key code is 0 because the line edit takes the letter from the event's text. Each
        // event carries one UTF-16 unit, which is a whole letter for the accented and Cyrillic
        // ones used here.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

}  // namespace

using FileNameTextTest = UiTest;

TEST_F(FileNameTextTest, OpenShowsNamesAsUtf8AndOpensTheirBytes) {
    WriteFile("lumidata.dat", "");
    WriteFile(kCafe, RecordBytes(MakeRecord("Heat", "1995")));
    WriteFile(kNotUtf8,
              RecordBytes(MakeRecord("Heat", "1995")) + RecordBytes(MakeRecord("Ran", "1985")));
    std::filesystem::create_directory(folder_ / kEte);
    ASSERT_NE(Start(), nullptr);

    std::vector<QString> listed;
    TestDriver::OnDialog("OpenBox", [&](HWND box) {
        listed = ListShown(box);
        // A name that cannot be shown is listed all the same, and chosen
        // it opens its own bytes.
        TestDriver::ChooseListLine(box, IDC_FILE_LIST, 0);
        // The byte \xff is shown as U+FFFD, which is EF BF BD in UTF-8. The shown text has thus
        // lost the real name, and the path check after the box closes proves that the file was
        // still found by its own bytes.
        EXPECT_EQ(EditShown(box), QString::fromUtf8("bad\xef\xbf\xbd.dat"));
        TestDriver::Click(box, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_OPEN, 0);
    // This order fixes the line numbers the handlers use: 0 is the name with the bad byte, 1 is
    // café.dat and 4 is the folder été, after the files and "[..]".
    EXPECT_EQ(listed, (std::vector<QString>{QString::fromUtf8("bad\xef\xbf\xbd.dat"), Utf8(kCafe),
                                            "lumidata.dat", "[..]", "[" + Utf8(kEte) + "]"}));
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / kNotUtf8).string());
    // The two files hold different numbers of records, two here and one in café.dat, so the count
    // also tells which of them was really loaded.
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "2");

    TestDriver::OnDialog("OpenBox", [&](HWND box) {
        TestDriver::ChooseListLine(box, IDC_FILE_LIST, 1);
        EXPECT_EQ(EditShown(box), Utf8(kCafe));
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_NAME), kCafe);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
    SendMessage(window_, WM_COMMAND, IDM_OPEN, 0);
    EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / kCafe).string());
    EXPECT_EQ(MenuText(IDM_STATUS_RECORDS), "1");
    // The title is checked twice: the widget must hold the path decoded, and GetWindowText must
    // give it back as bytes.
    EXPECT_TRUE(window_->widget->windowTitle().contains(Utf8((folder_ / kCafe).string())))
        << window_->widget->windowTitle().toStdString();
    EXPECT_NE(GetWindowText(window_).find((folder_ / kCafe).string()), std::string::npos);

    TestDriver::OnDialog("OpenBox", [&](HWND box) {
        TestDriver::DoubleClickListLine(box, IDC_FILE_LIST, 4);
        // Work that the double click left in the message queue has to run before the folder label
        // is read.
        TestDriver::DrainPostedMessages();
        EXPECT_EQ(StaticShown(box, IDC_FILE_FOLDER), Utf8((folder_ / kEte).string()));
        EXPECT_EQ(GetDlgItemText(box, IDC_FILE_FOLDER), (folder_ / kEte).string());
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_OPEN, 0);
    // Cancelled, the box leaves the program where it was.
    EXPECT_EQ(std::filesystem::current_path(), folder_);
}

TEST_F(FileNameTextTest, NewCreatesTheTypedNameInUtf8) {
    WriteFile("lumidata.dat", "");
    ASSERT_NE(Start(), nullptr);
    struct Case {
        const char* typed;
        std::string created;
    } cases[] = {
        {"\xc3\xa9", "\xc3\xa9.dat"},  // é
        {"\xd0\xb6\xd0\xb8\xd0\xb7\xd0\xbd\xd1\x8c",
         "\xd0\xb6\xd0\xb8\xd0\xb7\xd0\xbd\xd1\x8c.dat"},  // жизнь
    };
    // The names are typed without an extension and get ".dat" added, so é creates é.dat. That file
    // must stay in the folder, for the last part of the test runs into it again.
    for (const Case& c : cases) {
        TestDriver::OnDialog("NewFileBox", [&](HWND box) {
            TypeKeys(box, Utf8(c.typed));
            TestDriver::Click(box, IDOK);
        });
        SendMessage(window_, WM_COMMAND, IDM_NEW, 0);
        EXPECT_TRUE(Exists(c.created)) << c.created;
        EXPECT_EQ(std::string(TestSession().CurrentCatalog.Path()), (folder_ / c.created).string());
    }
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});

    // 64 letters of two bytes: the name is taken whole, not cut, and its
    // path is too long to create.
    std::string sixtyFour;
    // These 64 letters make 128 bytes, so the name alone is already over the 127 that the message
    // allows, before the folder and ".dat" are added.
    for (int i = 0; i < 64; ++i) sixtyFour += "\xc3\xa9";
    // The answers are used in the order the messages come: OK to the path that is too long, Cancel
    // to the question about replacing é.dat. Neither closes the file box, which is why the handler
    // can type again and must end with a Cancel of its own.
    TestDriver::AnswerMessageBoxes({IDOK, IDCANCEL});
    TestDriver::OnDialog("NewFileBox", [&](HWND box) {
        TypeKeys(box, Utf8(sixtyFour));
        TestDriver::Click(box, IDOK);
        TypeKeys(box, QString::fromUtf8("\xc3\xa9"));
        TestDriver::Click(box, IDOK);
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_NEW, 0);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"The path " + (folder_ / sixtyFour).string() +
                                            ".dat is too long: a path can have at most 127 "
                                            "characters.",
                                        "Replace existing \xc3\xa9.dat?"}));
    for (const auto& box : TestDriver::MessageBoxes()) EXPECT_EQ(box.shown, box.text);
}

TEST_F(FileNameTextTest, PatternsMatchLettersOfUtf8) {
    WriteFile("lumidata.dat", "");
    WriteFile(kCafe, "");
    WriteFile(kEte + ".dat", "");
    WriteFile(kNotUtf8, "");
    ASSERT_NE(Start(), nullptr);
    struct Case {
        const char* typed;
        std::vector<QString> listed;
    } cases[] = {
        {"*\xc3\xa9.dat", {Utf8(kCafe), Utf8(kEte + ".dat")}},  // *é.dat
        {"\xc3\xa9*.dat", {Utf8(kEte + ".dat")}},               // é*.dat
        {"caf?.dat", {Utf8(kCafe)}},                            // é is one letter
        {"caf??.dat", {}},
        {"bad?.dat", {QString::fromUtf8("bad\xef\xbf\xbd.dat")}},  // so is a byte that is none
        {"\xd0\xb6*.dat", {}},                                     // ж*.dat
    };
    for (const Case& c : cases) {
        std::vector<QString> listed;
        TestDriver::OnDialog("OpenBox", [&](HWND box) {
            TypeKeys(box, Utf8(c.typed));
            // Return on a pattern fills the list anew and leaves the box open with the pattern
            // still in its field, so the handler reads both and then has to cancel.
            TestDriver::PressKey(box, Qt::Key_Return);
            listed = ListShown(box, false);
            EXPECT_EQ(EditShown(box), Utf8(c.typed));
            TestDriver::Click(box, IDCANCEL);
        });
        SendMessage(window_, WM_COMMAND, IDM_OPEN, 0);
        EXPECT_EQ(listed, c.listed) << c.typed;
    }
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
}

TEST_F(FileNameTextTest, MessagesNameTheFileAsTyped) {
    WriteFile("lumidata.dat", "");
    WriteFile("bris\xc3\xa9.dat", std::string(385, 'x'));
    ASSERT_NE(Start(), nullptr);
    // One box meets both failures: brisé.dat exists but is refused for its content, and riené.dat
    // does not exist. Each leaves the box open for the next name, and each message gives the name
    // with the added ".dat".
    TestDriver::OnDialog("OpenBox", [&](HWND box) {
        TypeKeys(box, QString::fromUtf8("bris\xc3\xa9"));
        TestDriver::Click(box, IDOK);
        TypeKeys(box, QString::fromUtf8("rien\xc3\xa9"));
        TestDriver::Click(box, IDOK);
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_OPEN, 0);
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"bris\xc3\xa9.dat is not a valid Lumitape data file.",
                                        "Error 2 opening rien\xc3\xa9.dat."}));
    // The screen shows them as UTF-8 too.
    for (const auto& box : TestDriver::MessageBoxes()) EXPECT_EQ(box.shown, box.text);
}

TEST_F(FileNameTextTest, ConversionAndUpdateBoxesShowPathsAsUtf8) {
    const std::filesystem::path videos = folder_ / "vid\xc3\xa9os";
    std::filesystem::create_directory(videos);
    // The boxes are expected to start in this folder, so it becomes the current one before
    // Start(). WriteFile and ReadFile still take their names from folder_, hence the folder prefix
    // in them.
    std::filesystem::current_path(videos);
    WriteFile("vid\xc3\xa9os/lumidata.dat", RecordBytes(MakeRecord("Ran", "1985")));
    WriteFile("vid\xc3\xa9os/BASEFIL5.DAT", std::string(184, ' '));
    ASSERT_NE(Start(), nullptr);
    QString folderShown, oldShown, newShown;
    // All three boxes open within the one IDM_CONVERT command, so their handlers have to be in
    // place together before it is sent.
    TestDriver::OnDialog("FileConvertOldFileBox", [&](HWND box) {
        folderShown = StaticShown(box, IDC_FILE_FOLDER);
        TestDriver::DoubleClickListLine(box, IDC_FILE_LIST, 0);
        TestDriver::DrainPostedMessages();
    });
    TestDriver::OnDialog("FileConvertNewFileBox", [&](HWND box) {
        TypeKeys(box, QString::fromUtf8("neuf\xc3\xa9"));
        TestDriver::Click(box, IDOK);
    });
    TestDriver::OnDialog("FileConvertBox", [&](HWND box) {
        oldShown = StaticShown(box, IDC_CNV_OLD_FILE);
        newShown = StaticShown(box, IDC_CNV_NEW_FILE);
        TestDriver::Click(box, IDOK);
    });
    SendMessage(window_, WM_COMMAND, IDM_CONVERT, 0);
    EXPECT_EQ(folderShown, Utf8(videos.string()));
    EXPECT_EQ(oldShown, Utf8((videos / "BASEFIL5.DAT").string()));
    EXPECT_EQ(newShown, Utf8((videos / "neuf\xc3\xa9.dat").string()));
    // The old file of 184 blanks comes out as exactly one record.
    EXPECT_EQ(ReadFile("vid\xc3\xa9os/neuf\xc3\xa9.dat").size(), kRecordSize);

    auto* n = new TransactionNode;
    n->code = 'A';
    n->record = MakeRecord("Heat", "1995");
    // InsertTransaction returns the list to keep, so its result must be stored back in the session
    // for the new node to be seen there.
    TestSession().PendingTransactions = InsertTransaction(TestSession().PendingTransactions, n);
    QString catalogShown;
    TestDriver::OnDialog("UpdateBox", [&](HWND box) {
        catalogShown = StaticShown(box, IDC_UPD_OLD_FILE);
        TestDriver::Click(box, IDCANCEL);
    });
    SendMessage(window_, WM_COMMAND, IDM_UPDATE, 0);
    EXPECT_EQ(catalogShown, Utf8((videos / "lumidata.dat").string()));
    // The current folder belongs to the whole process, so it is set back before the test ends.
    std::filesystem::current_path(folder_);
}
