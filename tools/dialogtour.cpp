/*
 * Measures whether the texts of an open dialog fit their controls, and drives the main window
 * through its commands so that its dialogs open one after another. UnfitTexts tells the visible
 * controls apart by widget class, runs the matching check on each and collects the faults as lines
 * of text. TourDialogs first registers a script for every template, then sets up the printers and
 * the input files, and only then sends the commands. The two do not call each other; a caller
 * joins them by running UnfitTexts from its visit function.
 */
#include "tools/dialogtour.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/session.h"
#include "app/viewstate.h"
#include "catalog/catalogsession_wnd.h"
#include "platform/dialog.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/dialogs.h"
#include "resources/ids_about.h"
#include "resources/ids_acd.h"
#include "resources/ids_convert.h"
#include "resources/ids_files.h"
#include "resources/ids_labels.h"
#include "resources/ids_printing.h"
#include "resources/ids_search.h"
#include "resources/ids_statistics.h"
#include "resources/ids_view.h"

namespace {

// What a button or a static shows of a text with '&' mnemonics.
QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the '&' and keeps the character after it: "&Open" gives "Open", "A && B" gives "A
        // & B", and a lone '&' at the end is dropped.
        if (text[i] == '&' && ++i == text.size()) break;
        shown += text[i];
    }
    return shown;
}

std::string Quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

std::string Lacks(const QString& text, const char* what, int need, int has) {
    return Quoted(text) + " " + what + " needs " + std::to_string(need) + " px, has " +
           std::to_string(has);
}

void CheckLabel(QLabel* label, std::vector<std::string>& faults) {
    QString text = label->text();
    // A label that carries a picture is not measured as text.
    if (text.isEmpty() || !label->pixmap().isNull()) return;
    QFontMetrics fm(label->font());
    QRect room = label->contentsRect();
    int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
    // The rectangle is as wide as the label but 1048576 px tall, so wrapped text can grow downward
    // freely and its true height comes back. A single word wider than the label still shows up as
    // too much width.
    QRect need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    if (need.width() > room.width())
        faults.push_back(Lacks(text, "across", need.width(), room.width()));
    if (need.height() > room.height())
        faults.push_back(Lacks(text, "down", need.height(), room.height()));
}

void CheckButton(QAbstractButton* button, std::vector<std::string>& faults) {
    QString text = Shown(button->text());
    if (text.isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    option.text = button->text();
    // Any button that is neither a check box nor a radio button is measured as a push button.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    // The style takes away its frame or the check mark, so only the room left for the text is
    // compared. The text counts as a single line.
    QRect room = button->style()->subElementRect(contents, &option, button);
    QFontMetrics fm(button->font());
    int need = fm.horizontalAdvance(text);
    if (need > room.width()) faults.push_back(Lacks(text, "across", need, room.width()));
    if (fm.height() > room.height())
        faults.push_back(Lacks(text, "down", fm.height(), room.height()));
}

void CheckGroupBox(QGroupBox* group, std::vector<std::string>& faults) {
    QString text = Shown(group->title());
    if (text.isEmpty()) return;
    QFontMetrics fm(group->font());
    // The title sits inside the frame, clear of its corners.
    int need = fm.horizontalAdvance(text) + 2 * fm.averageCharWidth();
    // With a title of 60 px and an average character of 7 px, the box must be at least 74 px wide.
    if (need > group->width()) faults.push_back(Lacks(text, "across", need, group->width()));
}

void CheckList(QListWidget* list, unsigned style, std::vector<std::string>& faults) {
    // The lines below read row 0, so an empty list has to leave here.
    if (list->count() == 0) return;
    QString first = Quoted(list->item(0)->text()).c_str();
    // Takes the height of the first row for all rows: 12 rows of 16 px need 192 px. Too many rows
    // are a fault only if the list was not given a vertical scroll bar.
    int rows = list->count() * list->sizeHintForRow(0);
    if (!(style & WS_VSCROLL_) && rows > list->viewport()->height())
        faults.push_back("list of " + std::to_string(list->count()) + " rows needs " +
                         std::to_string(rows) + " px down, has " +
                         std::to_string(list->viewport()->height()));
    // A list that may scroll sideways is excused from the width check and from the column check as
    // well.
    if (style & WS_HSCROLL_) return;
    if (list->horizontalScrollBar()->isVisibleTo(list))
        faults.push_back("list " + first.toStdString() + " shows a horizontal scroll bar");
    // Rows are compared only with rows of the same number of columns; the first row of each number
    // sets the positions the later ones must match.
    std::map<std::size_t, std::vector<int>> columnsByCount;
    for (int i = 0; i < list->count(); ++i) {
        QString text = list->item(i)->text();
        std::vector<int> columns = platform_internal::TabbedTextColumns(list, text);
        // The last entry is taken as the right end of the row's text, so there must be at least
        // one entry.
        if (columns.back() > list->viewport()->width())
            faults.push_back(Lacks(text, "across", columns.back(), list->viewport()->width()));
        // The end of the text differs from row to row and must go before the comparison: {60, 120,
        // 170} and {60, 120, 200} both become {60, 120} and agree, while {60, 130, 200} is
        // reported.
        columns.pop_back();
        auto [known, added] = columnsByCount.emplace(columns.size(), columns);
        if (!added && known->second != columns)
            faults.push_back(Quoted(text) + " has its columns out of line with the rows above");
    }
}

}  // namespace

// A missing dialog yields a fault of its own, since an empty result would read as everything
// fitting.
std::vector<std::string> UnfitTexts(HWND dialog) {
    std::vector<std::string> faults;
    if (!IsWindow(dialog) || !dialog->widget) return {"no dialog"};
    QWidget* box = dialog->widget;
    QString caption = box->windowTitle();
    // Beside its title, often in bold, a title bar holds the window's menu
    // and buttons.
    QFont bold = box->font();
    bold.setBold(true);
    QFontMetrics fm(bold);
    // Four line heights stand for the menu and the buttons: a caption of 200 px in a font 16 px
    // high needs 264 px.
    int captionNeed = fm.horizontalAdvance(caption) + 4 * fm.height();
    if (!caption.isEmpty() && captionNeed > box->width())
        faults.push_back("caption " + Lacks(caption, "across", captionNeed, box->width()));
    for (HWND c : dialog->controlOrder) {
        QWidget* w = c->widget;
        // Asks whether the control would show along with its box, so the check also works before
        // the box itself is on the screen, and hidden controls are left out.
        if (!w || !w->isVisibleTo(box)) continue;
        std::vector<std::string> found;
        // A dialog that scrolls holds its controls on a page of its own.
        if (!w->parentWidget()->rect().contains(w->geometry()))
            found.push_back("reaches out of the dialog");
        // The four classes do not derive from one another, so at most one of these checks runs for
        // a control.
        if (auto* label = qobject_cast<QLabel*>(w)) CheckLabel(label, found);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) CheckButton(button, found);
        if (auto* group = qobject_cast<QGroupBox*>(w)) CheckGroupBox(group, found);
        if (auto* list = qobject_cast<QListWidget*>(w)) CheckList(list, c->controlStyle, found);
        for (const std::string& f : found)
            faults.push_back(dialog->templateName + " control " + std::to_string(c->id) + ": " + f);
    }
    return faults;
}

namespace {

namespace fs = std::filesystem;

// The field boxes of the Add/Change/Delete dialog, by their check boxes.
constexpr int kFieldBoxes[] = {IDC_ACD_TITLE_CHECK,   IDC_ACD_YEAR_CHECK,   IDC_ACD_CASSETTE_CHECK,
                               IDC_ACD_INDEX_CHECK,   IDC_ACD_LENGTH_CHECK, IDC_ACD_ACTOR1_CHECK,
                               IDC_ACD_ACTOR2_CHECK,  IDC_ACD_ACTOR3_CHECK, IDC_ACD_DIRECTOR_CHECK,
                               IDC_ACD_SUBJECT_CHECK, IDC_ACD_FORM_CHECK,   IDC_ACD_RATING_CHECK,
                               IDC_ACD_MPAA_CHECK,    IDC_ACD_COLOR_CHECK,  IDC_ACD_SOUND_CHECK,
                               IDC_ACD_FORMAT_CHECK,  IDC_ACD_COMMENT_CHECK};

// Does nothing for a dialog that is gone or has already ended, so a script may call it after a
// click that closed the dialog. Without the given button the dialog is ended directly with result
// 0.
void Close(HWND dialog, int button) {
    if (!IsWindow(dialog) || dialog->ended) return;
    if (GetDlgItem(dialog, button))
        TestDriver::Click(dialog, button);
    else
        EndDialog(dialog, 0);
}

}  // namespace

// The scripts must be registered before the first command, because a command can open its dialog
// and need it closed before SendMessage returns.
std::set<std::string> TourDialogs(HWND window, const std::function<void(HWND dialog)>& visit) {
    std::set<std::string> visited;
    // What the tour does in a dialog once it has been seen; without an
    // entry it presses Cancel.
    std::map<std::string, std::function<void(HWND)>> act;
    auto cancel = [](HWND d) { Close(d, IDCANCEL); };
    act[kAboutTemplate] = act[kAuthorTemplate] = [](HWND d) { Close(d, IDOK); };
    act[kMemoryTemplate] = act[kDisplayTemplate] = act[kClientAreaTemplate] =
        act[kShowRecordTemplate] = act[kAboutTemplate];
    act[kACDTemplate] = [cancel](HWND d) {
        // A deletion is queued, for Review and Update to show.
        if (IsDlgButtonChecked(d, IDC_ACD_DELETE) == BST_CHECKED) {
            TestDriver::Click(d, IDOK);
            return;
        }
        // A click here can open a box of its own while this dialog is still up; that box is met by
        // its own script.
        for (int id : kFieldBoxes) TestDriver::Click(d, id);
        cancel(d);
    };
    act[kSearchTemplate] = [cancel](HWND d) {
        TestDriver::Click(d, IDC_SEARCH_COMMENT);
        cancel(d);
    };
    act[kPrinterSetupTemplate] = [](HWND d) {
        // The page setup of the printer first.
        if (ListGetCurSel(d, IDC_PRSETUP_LIST) != LB_ERR) TestDriver::Click(d, IDC_PRSETUP_SETUP);
        // Labels and reports then go to a plain file as to a direct port.
        int line = ListFindString(d, IDC_PRSETUP_LIST, -1, "Direct to LPT1:");
        // The line is chosen only if the list has it; otherwise the present choice stands and OK
        // is still pressed.
        if (line != LB_ERR) TestDriver::ChooseListLine(d, IDC_PRSETUP_LIST, line);
        TestDriver::Click(d, IDC_PRSETUP_OK);
    };
    act[kPrintFileTemplate] = act[kLabelSortTemplate] = [](HWND d) { TestDriver::Click(d, IDOK); };
    act[kPrintLabelsTemplate] = [cancel](HWND d) {
        TestDriver::Click(d, IDC_CHANGE_PRINTER);
        cancel(d);
    };
    // This empty entry is needed: without one the script would fall back to Cancel and interrupt
    // the job behind the box.
    act[kAbortTemplate] = [](HWND) {};
    // The box for the picture's name opens from the statistics.
    act[kStatisticsTemplate] = [cancel](HWND d) {
        TestDriver::Click(d, IDC_STAT_SAVE);
        cancel(d);
    };
    // The names typed here and for the import carry no folder and must match the files written to
    // the current folder further down.
    act[kFileConvertOldFileTemplate] = [](HWND d) {
        TestDriver::Type(d, IDC_FILE_NAME, "BASEFILE.DAT");
        TestDriver::Click(d, IDOK);
    };
    act[kImportCsvFileTemplate] = [](HWND d) {
        TestDriver::Type(d, IDC_FILE_NAME, "tour.csv");
        TestDriver::Click(d, IDOK);
    };
    act[kExportCsvTemplate] = [](HWND d) {
        TestDriver::Type(d, IDC_FILE_NAME, "tour-export.csv");
        TestDriver::Click(d, IDOK);
    };
    act[kFileConvertNewFileTemplate] = [](HWND d) {
        TestDriver::Type(d, IDC_FILE_NAME, "converted.dat");
        TestDriver::Click(d, IDOK);
    };

    std::function<void(HWND)> script = [&](HWND d) {
        // The bitmap boxes draw their picture on the first tick.
        if (d->templateName == kAboutTemplate || d->templateName == kAuthorTemplate)
            SendMessage(d, WM_TIMER, 1, 0);
        // The visit comes before the action, so the caller sees the dialog as it opened, before
        // any click changes it or opens another box over it.
        visited.insert(d->templateName);
        visit(d);
        // Looking up with find adds no entry, so a template without an action really reaches the
        // Cancel fallback.
        auto it = act.find(d->templateName);
        (it != act.end() ? it->second : cancel)(d);
    };
    // Some boxes open more than once (the printer setup, the field boxes
    // of both the edit and the search dialog).
    for (const DialogTemplate* t : AllDialogTemplates())
        for (int i = 0; i < 4; ++i) TestDriver::OnDialog(t->name, script);

    TestDriver::PrinterProfile profile;
    // The default has the form device, driver, port and repeats the first entry of the device
    // list, so that the two agree.
    profile.defaultDevice = "Office Jet,PRNDRV,LPT1:";
    profile.devices = {{"Office Jet", "PRNDRV,LPT1:"}, {"Laser", "PS,LPT2:"}};
    profile.drivers = {"PRNDRV", "PS"};
    TestDriver::SetPrinterProfile(profile);
    setenv("LUMITAPE_LPT1", (fs::current_path() / "lpt1.txt").c_str(), 1);
    // Creates the file empty, or empties an old one. The unnamed stream closes at the end of its
    // statement, as do those below, so the files are complete on disk before a command can open
    // them.
    std::ofstream(fs::current_path() / "lpt1.txt");
    // A version 4 file of three blank records to convert.
    std::ofstream(fs::current_path() / "BASEFILE.DAT", std::ios::binary)
        << std::string(3 * 183, ' ');

    // A file to import: a good row, a row of another catalog that repeats
    // a title, and rows that break the field rules.
    std::ofstream(fs::current_path() / "tour.csv", std::ios::binary)
        << "Title,Year,Director,Subject,Cassette,Notes\r\n"
           "The Quiet Man,1952,John Ford,Drama,12,Ireland\r\n"
           "\"Paris, Texas\",1984,Wim Wenders,Drama,13,\r\n"
           "Metropolis,19x7,Fritz Lang,Science Fiction,14,\r\n"
           "\xCE\xA9mega Man,1971,Boris Sagal,Space Opera,15,\r\n";

    // Messages the command posts are handled before the next command goes out, so the steps do not
    // overlap.
    auto command = [&](int id) {
        SendMessage(window, WM_COMMAND, id, 0);
        TestDriver::DrainPostedMessages();
    };
    for (int id : {IDM_ABOUT, IDM_AUTHOR, IDM_MEMORY, IDM_DISPLAY, IDM_CLIENTAREA}) command(id);
    // A record selected and shown, then changed.
    SendMessage(window, WM_LBUTTONDOWN, 0,
                MAKELPARAM(10, 8 * SessionOf<Session>(window).TheView.lineHeight + 2));
    SendMessage(window, WM_RBUTTONDOWN, 0,
                MAKELPARAM(10, 8 * SessionOf<Session>(window).TheView.lineHeight + 2));
    // The order matters: the deletion is queued before Update and Review are opened, and the
    // printer setup picks its output before the print and label commands run.
    for (int id : {IDM_LEND, IDM_CHANGE, IDM_DELETE, IDM_SEARCH, IDM_WHOLECATALOG, IDM_CUST_MPAA,
                   IDM_TRANSLATECASE, IDM_NEW, IDM_OPEN, IDM_SAVEAS, IDM_UPDATE, IDM_REVIEW,
                   IDM_PRINTERSETUP, IDM_PRINT, IDM_LABELS, IDM_CONVERT, IDM_EXPORTCSV,
                   IDM_IMPORTCSV, IDM_STATISTICS})
        command(id);
    // A set, so a template that opened several times is listed once.
    return visited;
}
