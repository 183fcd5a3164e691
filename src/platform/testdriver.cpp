/*
 * Stands in for the user, the clock, the printers and the screen while a test runs. Install hands
 * scripted objects to the platform, which calls them as it would the real ones; they take the next
 * script, answer or refusal a test has queued and log what was asked. Both sides meet in the g_
 * variables, so a test has to queue an answer before the action that needs it. Typing, clicks and
 * key presses go the other way, as input to the widgets. A modal dialog without a script is noted
 * as a problem and cancelled, so a test does not hang on it.
 */
#include "platform/testdriver.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <deque>
#include <map>

#include "platform/cp1252.h"
#include "platform/dc_p.h"
#include "platform/dialog.h"
#include "platform/dialog_p.h"
#include "platform/help_p.h"
#include "platform/mainwidget.h"
#include "platform/msgbox_p.h"
#include "platform/preview_p.h"
#include "platform/printer_p.h"
#include "platform/problems.h"
#include "platform/timer_p.h"
#include "platform/window.h"
#include "platform/window_p.h"

// Qt's own key delivery through the shortcut map, which its test library
// uses too.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int key,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace TestDriver {
namespace {

// A left click at `at` of `widget`, press and release.
void LeftClick(QWidget* widget, QPointF at) {
    QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The event names the button that changed and then the buttons still down, so the release
    // carries no button in the second place.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

bool g_active = false;
// Scripts waiting for each dialog template, oldest first. A script is taken out when its dialog
// opens, so one script serves one dialog.
std::map<std::string, std::deque<Script>> g_scripts;
std::vector<std::string> g_opened;
// Mistakes of a test or its scripts, such as a click on a missing button. This log is separate
// from the one ReportProblem fills.
std::vector<std::string> g_problems;
// Results for the coming message boxes, whatever their kind; once empty, the boxes answer by
// default.
std::deque<int> g_answers;
std::vector<ShownMessageBox> g_boxes;
bool g_clockSet = false;
std::tm g_clock{};
// While false, g_ticks and g_tickStep are not read and the system's ticks are used.
bool g_ticksSet = false;
std::int64_t g_ticks = 0;
std::int64_t g_tickStep = 0;
// Keyed by template name and control id, so dialogs made from the same template share one history.
std::map<std::pair<std::string, int>, std::vector<std::string>> g_controlTexts;
bool g_failTimer = false;
// Templates whose next dialog is not to be made, one entry a dialog.
std::vector<std::string> g_failDialogs;
std::vector<HelpRequest> g_help;
std::vector<DrawnBitmap> g_bitmaps;
PrinterProfile g_profile;
// A device context keeps its place in this log as jobIndex, so entries must not be reordered or
// removed singly while a document prints.
std::vector<PrintJob> g_printJobs;
bool g_logPrintedText = true;
std::vector<std::string> g_queued;
std::vector<std::string> g_printerSetups;
std::vector<int> g_failEscapes;
std::deque<std::string> g_printFileAnswers;
std::vector<std::string> g_proposedPrintFiles;
// One entry a preview, in step with g_previewTitles; -1 stands for a dialog without a preview
// widget.
std::vector<int> g_previewPages;
std::vector<std::string> g_previewTitles;
bool g_clickPrintInPreview = false;
// Resolution for rendering the next preview; 0 means that none was asked for.
double g_previewDpi = 0;
std::vector<QImage> g_previewImages;

// Null both for a missing control and for one without a widget. The callers pass the result
// through qobject_cast, which takes null, so a single check covers a missing control and one of
// the wrong kind.
QWidget* WidgetOf(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? c->widget.data() : nullptr;
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text) {
    // Shortcuts (mnemonics of buttons and labels) first, as a real key
    // press meets them.
    QWidget* top = target->window();
    // Qt matches a shortcut only against the active window, so the target's window has to be
    // active before the key is offered to the shortcut map.
    if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
    // A key that a shortcut takes never reaches the widget as a press. Key 0, which Type uses for
    // plain characters, skips the shortcuts, so typed letters cannot set off a mnemonic.
    if (key != 0 && qt_sendShortcutOverrideEvent(target, 0, key, mods, text, false, 1)) return;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// Answered in turn and logged, never shown.
class ScriptedMessageBoxes final : public platform_internal::MessageBoxes {
public:
    int Run(HWND owner, std::string_view text, const QString& shown, const std::string& caption,
            UINT style) override {
        // The answer when nothing is queued: Yes for the two kinds that have it, OK for the rest.
        // With only IDNO queued, a first Yes/No box returns IDNO and a second one IDYES.
        int first;
        switch (style & MB_TYPEMASK) {
        case MB_YESNOCANCEL:
        case MB_YESNO: first = IDYES; break;
        default: first = IDOK; break;
        }
        int result = first;
        if (!g_answers.empty()) {
            // The queued number is returned as it is; whether the box has such a button is not
            // checked.
            result = g_answers.front();
            g_answers.pop_front();
        }
        g_boxes.push_back({std::string(text), caption, style, result, shown.toStdString(), owner,
                           WindowPainted(owner)});
        return result;
    }
};

ScriptedMessageBoxes g_messageBoxes;

}  // namespace

bool Active() { return g_active; }

// Scripts for the same template add up and run in the order given, one each time such a dialog
// opens.
void OnDialog(const std::string& templateName, Script script) {
    g_scripts[templateName].push_back(std::move(script));
}

const std::vector<std::string>& OpenedDialogs() { return g_opened; }
const std::vector<std::string>& Problems() { return g_problems; }

// Adds to the answers still waiting rather than replacing them.
void AnswerMessageBoxes(const std::vector<int>& answers) {
    for (int a : answers) g_answers.push_back(a);
}

const std::vector<ShownMessageBox>& MessageBoxes() { return g_boxes; }
void ClearMessageBoxes() { g_boxes.clear(); }

void SetClock(const std::tm& time) {
    g_clock = time;
    g_clockSet = true;
}
void ResetClock() { g_clockSet = false; }

// Each reading returns the current value and then moves it on: start 1000 with step 50 gives 1000,
// 1050, 1100. A step of 0 stops the clock.
void SetTicks(std::int64_t start, std::int64_t stepPerReading) {
    g_ticksSet = true;
    g_ticks = start;
    g_tickStep = stepPerReading;
}
void ResetTicks() { g_ticksSet = false; }

// A control that was never set gets an empty entry here, so the reference has something to refer
// to. Later entries do not move it, but Uninstall clears the map and ends its life.
const std::vector<std::string>& TextsShown(const std::string& templateName, int id) {
    return g_controlTexts[{templateName, id}];
}

void FailNextTimer() { g_failTimer = true; }

void FailNextDialog(const std::string& templateName) { g_failDialogs.push_back(templateName); }

namespace {

// The time a test set, and a timer refused when a test asks for it.
class ScriptedClock final : public platform_internal::Clock {
public:
    std::tm LocalTime() override {
        return g_clockSet ? g_clock : platform_internal::SystemLocalTime();
    }
    std::int64_t Ticks() override {
        if (!g_ticksSet) return platform_internal::SystemTicks();
        // The value is kept before the step is added, so the first reading is exactly the start
        // the test set.
        std::int64_t now = g_ticks;
        g_ticks += g_tickStep;
        return now;
    }
    bool TimerAvailable() override {
        // Read and reset in one go, so a single request refuses a single timer.
        bool fail = g_failTimer;
        g_failTimer = false;
        g_failDialogs.clear();
        return !fail;
    }
};

ScriptedClock g_scriptedClock;

bool g_quit = false;

}  // namespace

// Delivers what the platform has queued and then remembers a quit request in g_quit, so that
// QuitPosted goes on answering true until ClearQuit or Uninstall.
void DrainPostedMessages() {
    platform_internal::DeliverPosted();
    if (platform_internal::QuitRequested()) g_quit = true;
}
bool QuitPosted() { return g_quit || platform_internal::QuitRequested(); }
void ClearQuit() { g_quit = false; }

namespace {

// Unlike the modal case, a missing script is no problem here, and the box is neither closed nor
// checked afterwards.
void RunModelessScript(HWND dialog) {
    const std::string& name = dialog->templateName;
    g_opened.push_back(name);
    auto it = g_scripts.find(name);
    // A modeless box lives on after its script; it needs none.
    if (it == g_scripts.end() || it->second.empty()) return;
    // Moved out and removed before it runs: the script may open the same template again or queue
    // more scripts, and the inner dialog must get the next script, not this one.
    Script script = std::move(it->second.front());
    it->second.pop_front();
    script(dialog);
}

// Plays the whole life of a modal dialog: it takes the next script, runs it, and makes sure that
// the dialog has ended on return. A missing script or a dialog left open is noted as a problem and
// ends in IDCANCEL, so the code that opened the dialog always gets control back.
void RunDialogScript(HWND dialog) {
    const std::string& name = dialog->templateName;
    g_opened.push_back(name);
    auto it = g_scripts.find(name);
    if (it == g_scripts.end() || it->second.empty()) {
        g_problems.push_back("dialog without a script: " + name);
        EndDialog(dialog, IDCANCEL);
        return;
    }
    Script script = std::move(it->second.front());
    it->second.pop_front();
    // Shown, a modal dialog becomes the active window, and the control its
    // procedure gave the focus has it; the offscreen platform activates
    // nothing by itself.
    if (dialog->widget && QApplication::activeWindow() != dialog->widget->window())
        QApplication::setActiveWindow(dialog->widget->window());
    script(dialog);
    // What the script posted may itself end the dialog, so it is delivered before the check below.
    // IsWindow comes first there because the dialog may be gone by then.
    DrainPostedMessages();
    if (IsWindow(dialog) && !dialog->ended) {
        g_problems.push_back("dialog left open by its script: " + name);
        EndDialog(dialog, IDCANCEL);
    }
}

// Each dialog runs its script, in place of a user.
class ScriptedDialogs final : public platform_internal::DialogRunner {
public:
    void RunModal(HWND dialog) override { RunDialogScript(dialog); }
    void StartModeless(HWND dialog) override { RunModelessScript(dialog); }
    bool MayCreate(const char* templateName) override {
        auto it = std::find(g_failDialogs.begin(), g_failDialogs.end(), templateName);
        if (it == g_failDialogs.end()) return true;
        // One entry goes with each refusal, so a template listed twice is refused twice.
        g_failDialogs.erase(it);
        return false;
    }
};

ScriptedDialogs g_dialogs;

}  // namespace

// Replaces the control's content key by key, so that filters, limits and change notices work as
// for a user. The old text is selected and deleted first, which empty new text relies on to clear
// the field.
void Type(HWND dialog, int id, std::string_view text) {
    QWidget* w = WidgetOf(dialog, id);
    if (!w) {
        g_problems.push_back("no control to type into: " + std::to_string(id));
        return;
    }
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->selectAll();
    SendKey(w, Qt::Key_Delete, Qt::NoModifier, QString());
    // Controls that hold file names use a different conversion from other text, so the same bytes
    // may become different characters.
    QString typed = platform_internal::HoldsFileNames(GetDlgItem(dialog, id)) ? FromFileName(text)
                                                                              : FromCp1252(text);
    for (QChar c : typed) {
        if (c == '\n')
            SendKey(w, Qt::Key_Return, Qt::NoModifier, QString("\r"));
        else
            SendKey(w, 0, Qt::NoModifier, QString(c));
    }
}

void Click(HWND dialog, int id) {
    auto* b = qobject_cast<QAbstractButton*>(WidgetOf(dialog, id));
    if (!b) {
        g_problems.push_back("no button to click: " + std::to_string(id));
        return;
    }
    // Qt ignores a click on a disabled button, and no problem is noted for it.
    b->click();
}

void ChooseListLine(HWND dialog, int id, int index) {
    auto* l = qobject_cast<QListWidget*>(WidgetOf(dialog, id));
    if (!l || index < 0 || index >= l->count()) {
        g_problems.push_back("no list line to choose: " + std::to_string(id));
        return;
    }
    if (l->selectionMode() == QAbstractItemView::MultiSelection)
        l->item(index)->setSelected(!l->item(index)->isSelected());
    else
        l->setCurrentRow(index);
}

void DoubleClickListLine(HWND dialog, int id, int index) {
    auto* l = qobject_cast<QListWidget*>(WidgetOf(dialog, id));
    if (!l || index < 0 || index >= l->count()) {
        g_problems.push_back("no list line to double-click: " + std::to_string(id));
        return;
    }
    // The line is made current before the signal goes out, so that a handler asking for the
    // current line finds the one double-clicked.
    l->setCurrentRow(index);
    emit l->itemDoubleClicked(l->item(index));
}

// Sends a key to the control that has the focus or, without one, to the main window's client area
// or the window itself. The text is worked out along with the key, since an edit control inserts
// the text and not the key code.
void PressKey(HWND window, int qtKey, Qt::KeyboardModifiers mods) {
    if (!IsWindow(window) || !window->widget) return;
    QWidget* target = window->widget->focusWidget();
    if (!target) {
        if (auto* main = platform_internal::MainOf(window))
            target = main->Client();
        else
            target = window->widget;
    }
    // The text a keyboard gives with the key: a control character with
    // Control, else the character itself, with Alt too.
    QString text;
    // Control with a letter gives its place in the alphabet: for C, 67 - 65 + 1 = 3. Without
    // Control, C gives "c", or "C" with Shift. Keys beyond the printable range, such as the
    // arrows, keep an empty text.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z && (mods & Qt::ControlModifier))
        text = QString(QChar(qtKey - Qt::Key_A + 1));
    else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z && !(mods & Qt::ControlModifier))
        text = (mods & Qt::ShiftModifier) ? QString(QChar(qtKey)) : QString(QChar(qtKey)).toLower();
    else if (qtKey > Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde && !(mods & Qt::ControlModifier))
        text = QString(QChar(qtKey));
    SendKey(target, qtKey, mods, text);
    // The loop runs after a key, delivering what it queued.
    DrainPostedMessages();
}

// Clicks the item where it is drawn instead of triggering its action, so that the menu's own
// handling takes part. True means that the click was sent, not that the item was enabled or did
// anything.
bool ClickMenuItem(HWND window, int id) {
    if (!IsWindow(window)) return false;
    auto it = window->menuItems.find(id);
    if (it == window->menuItems.end()) return false;
    QAction* action = it->second;
    QWidget* holder = nullptr;
    // An action can belong to several objects; the first menu or menu bar is used. A failed cast
    // sets the holder back to null, so it stays null when neither kind is found.
    for (QObject* o : action->associatedObjects())
        if ((holder = qobject_cast<QMenu*>(o)) || (holder = qobject_cast<QMenuBar*>(o))) break;
    if (!holder) return false;
    auto* menu = qobject_cast<QMenu*>(holder);
    if (menu) {
        // A popup menu has to be shown and its events processed before its items have their
        // places; a menu bar is used where it stands.
        menu->popup(window->widget->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
    }
    QRect place = menu ? menu->actionGeometry(action)
                       : static_cast<QMenuBar*>(holder)->actionGeometry(action);
    QPointF at = place.center();
    QPointF global = holder->mapToGlobal(at);
    // The pointer moves onto the item first, as a real mouse would, so that the menu can make it
    // the current one before the press.
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(holder, &move);
    LeftClick(holder, at);
    // A click that triggers nothing can leave the menu open, where it would catch the input that
    // follows.
    if (menu && menu->isVisible()) menu->hide();
    DrainPostedMessages();
    return true;
}

namespace {
// Where text drawn on the screen goes during a Paint call; null at other times, when the text is
// dropped.
std::vector<DrawnText>* g_drawn = nullptr;
}

std::vector<DrawnText> Paint(HWND window) {
    std::vector<DrawnText> drawn;
    auto* main = platform_internal::MainOf(window);
    if (!main) return drawn;
    // Set just around grab, which draws before it returns. The pointer is to a local vector and
    // must be null again before this function ends.
    g_drawn = &drawn;
    main->Client()->grab();
    g_drawn = nullptr;
    return drawn;
}

void SetClientSize(HWND window, int width, int height) {
    auto* main = platform_internal::MainOf(window);
    if (!main) return;
    // Grows or shrinks the window by what the client lacks. With a client of 630 by 440 in a
    // window of 640 by 480, asking for 600 by 400 gives a window of 610 by 440. The new size may
    // change the layout around the client, hence the repeats; after three tries the size stays as
    // it is.
    for (int attempt = 0; attempt < 3; ++attempt) {
        main->layout()->activate();
        QSize client = main->Client()->size();
        if (client == QSize(width, height)) break;
        main->resize(main->size() + QSize(width, height) - client);
        QApplication::sendPostedEvents();
        main->layout()->activate();
    }
}

// False for a window that is gone or has no widget, and when the file cannot be written.
bool SaveScreenshot(HWND window, const std::string& path) {
    if (!IsWindow(window) || !window->widget) return false;
    return window->widget->grab().save(QString::fromStdString(path), "PNG");
}

const std::vector<DrawnBitmap>& BitmapsDrawn() { return g_bitmaps; }

namespace {

// Keeps the bitmaps drawn, and the text a Paint call draws.
class ScriptedScreen final : public platform_internal::ScreenOutput {
public:
    void TextDrawn(const DeviceContext& dc, int x, int y, std::string_view text) override {
        if (g_drawn) g_drawn->push_back({x, y, std::string(text), dc.align});
    }
    void BitmapDrawn(const std::string& name, int x, int y) override {
        g_bitmaps.push_back({name, x, y});
    }
    void ControlTextSet(HWND dialog, int id, std::string_view text) override {
        g_controlTexts[{dialog->templateName, id}].emplace_back(text);
    }
};

ScriptedScreen g_screen;

}  // namespace

void ClearOpenedDialogs() { g_opened.clear(); }

// Takes a copy. A printer opened earlier keeps the pageLines it was given then.
void SetPrinterProfile(const PrinterProfile& profile) { g_profile = profile; }
const std::vector<PrintJob>& PrintJobs() { return g_printJobs; }
void ClearPrintJobs() { g_printJobs.clear(); }
// When off, documents and their pages are still logged, but without their texts.
void LogPrintedText(bool on) { g_logPrintedText = on; }
const std::vector<std::string>& QueuedDocuments() { return g_queued; }
// Replaces the answers not yet used, unlike AnswerMessageBoxes. An empty string plays a user who
// gives no name.
void AnswerPrintFiles(std::vector<std::string> answers) {
    g_printFileAnswers.assign(answers.begin(), answers.end());
}
const std::vector<std::string>& ProposedPrintFiles() { return g_proposedPrintFiles; }
const std::vector<std::string>& PrinterSetupRequests() { return g_printerSetups; }
void FailNextEscape(int escape) { g_failEscapes.push_back(escape); }

namespace {

// Compares without regard to case. The sizes are compared first because std::equal reads as many
// characters of b as a has. The cast keeps characters above 127 from reaching tolower as negative
// numbers, which it does not allow.
bool SameText(std::string_view a, std::string_view b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

bool Listed(const std::vector<std::string>& drivers, std::string_view module) {
    return std::any_of(drivers.begin(), drivers.end(),
                       [&](const std::string& d) { return SameText(d, module); });
}

// Tests never reach the machine's printers: they see the profile a test
// set (none until one does), print to PDF files in the temp folder, and
// every document is logged with the text of its pages.
class ScriptedPrinters final : public platform_internal::PrinterOutput {
public:
    platform_internal::PrinterList Printers() override {
        return {g_profile.defaultDevice, g_profile.devices};
    }

    bool HasDriver(std::string_view module) override { return Listed(g_profile.drivers, module); }

    bool OpenPrinter(DeviceContext& dc, std::string_view device) override {
        dc.printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        // PDF output keeps the job in a file; the device name is kept merely as the queue the
        // document is meant for.
        dc.printer->setOutputFormat(QPrinter::PdfFormat);
        dc.queue = std::string(device);
        dc.pageLines = g_profile.pageLines;
        return true;
    }

    bool SubmitToQueue(std::string_view queue, const std::string& file, std::string_view title,
                       const QPageSize& paper) override {
        QFile pdf(QString::fromStdString(file));
        if (!pdf.open(QIODevice::ReadOnly)) {
            g_problems.push_back("queued file not readable: " + file);
            return false;
        }
        const QByteArray bytes = pdf.readAll();
        // Counts the page objects in the file's bytes. The lookahead leaves out "/Type /Pages",
        // the node that groups pages, which would add to the count.
        const qsizetype pages =
            QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page(?!s)"));
        // An entry reads like "lp: Report, A4, 2 pages". A file without the PDF signature is still
        // accepted, with a note at the end of its entry.
        g_queued.push_back(std::string(queue) + ": " + std::string(title) + ", " +
                           paper.key().toStdString() + ", " + std::to_string(pages) + " pages" +
                           (bytes.startsWith("%PDF-") ? "" : " (not a PDF file)"));
        return true;
    }

    QPageSize DefaultPaper(std::string_view) override {
        return QPageSize(g_profile.paper == "Letter" ? QPageSize::Letter : QPageSize::A4);
    }

    bool AskPrintFile(std::string& path) override {
        // The proposal is logged before the answer is looked up, so it is there even when the box
        // fails.
        g_proposedPrintFiles.push_back(path);
        if (g_printFileAnswers.empty()) {
            g_problems.push_back("print file box without an answer: " + path);
            return false;
        }
        path = g_printFileAnswers.front();
        g_printFileAnswers.pop_front();
        return !path.empty();
    }

    bool SettingsDialog(HWND, std::string_view device, std::string_view port,
                        std::string_view driverFile) override {
        // The driver is looked up without its extension: "ABC.DRV" is sought as "ABC", and a name
        // without a dot is taken whole.
        if (Listed(g_profile.driversWithoutSetup, driverFile.substr(0, driverFile.find('.'))))
            return false;
        // The port goes last in the entry, although it comes before the driver file in the call.
        g_printerSetups.push_back(std::string(device) + "," + std::string(driverFile) + "," +
                                  std::string(port));
        return true;
    }

    // Each request fails one matching escape and is then used up; other escapes pass and leave it
    // waiting.
    bool EscapeAllowed(int escape) override {
        auto it = std::find(g_failEscapes.begin(), g_failEscapes.end(), escape);
        if (it == g_failEscapes.end()) return true;
        g_failEscapes.erase(it);
        return false;
    }

    void DocumentStarted(DeviceContext& dc, std::string_view title) override {
        PrintJob job;
        job.title = std::string(title);
        // The paper is read from dc.paged, so that must be set by the time the document is
        // reported as started.
        job.paper = dc.paged->pageLayout().pageSize().key().toStdString();
        // The first page is there from the start, and PageStarted adds the later ones: a document
        // of two pages gets one PageStarted. TextPrinted relies on this when it takes the last
        // page.
        job.pages.emplace_back();
        g_printJobs.push_back(job);
        dc.jobIndex = static_cast<int>(g_printJobs.size()) - 1;
    }

    void PageStarted(DeviceContext& dc) override {
        if (Logged(dc)) g_printJobs[dc.jobIndex].pages.emplace_back();
    }

    void DocumentEnded(DeviceContext& dc) override {
        if (Logged(dc)) g_printJobs[dc.jobIndex].ended = true;
    }

    void TextPrinted(DeviceContext& dc, int x, int y, std::string_view text) override {
        if (!g_logPrintedText || !Logged(dc)) return;
        // Positions count from the printable area, so its offset is added before the change to
        // points of 1/72 inch. At 600 dots an inch, x = 200 with a left margin of 100 gives 300 *
        // 72 / 600 = 36 points.
        const QRect printable = dc.paged->pageLayout().paintRectPixels(dc.paged->logicalDpiX());
        const double left = (x + printable.left()) * 72.0 / dc.paged->logicalDpiX();
        const double top = (y + printable.top()) * 72.0 / dc.paged->logicalDpiY();
        g_printJobs[dc.jobIndex].pages.back().push_back(
            {x, y, std::string(text), dc.align, left, top});
    }

private:
    // A document begun before the log was last cleared is not in it.
    static bool Logged(const DeviceContext& dc) {
        return dc.jobIndex >= 0 && dc.jobIndex < static_cast<int>(g_printJobs.size());
    }
};

ScriptedPrinters g_printers;

}  // namespace

const std::vector<int>& PreviewPages() { return g_previewPages; }
const std::vector<std::string>& PreviewTitles() { return g_previewTitles; }
// Both requests hold for one preview: Run resets them after use.
void ClickPrintInNextPreview() { g_clickPrintInPreview = true; }
void RenderNextPreview(double dpi) { g_previewDpi = dpi; }
const std::vector<QImage>& PreviewImages() { return g_previewImages; }

namespace {

// The preview is shown and drawn, counted, printed from if the test asks,
// and closed again at once.
class ScriptedPreviews final : public platform_internal::PreviewRunner {
    // Finds the button by its action's text without the mnemonic mark, clicks it, and rejects a
    // modal dialog that the click brings up.
    static void ClickPrint(QPrintPreviewDialog& dialog) {
        QToolButton* button = nullptr;
        for (QToolButton* b : dialog.findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->text().remove('&') == "Print") button = b;
        if (!button) {
            g_problems.push_back("preview without a Print button");
            return;
        }
        // A modal box the click opens would wait for the user.
        QWidget* before = QApplication::activeModalWidget();
        // Queued before the click, because a modal box would keep LeftClick from returning; the
        // box's own event loop then runs this. The preview may be modal itself, so only a modal
        // widget other than the earlier one counts.
        QTimer::singleShot(0, [before] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != before) {
                g_problems.push_back("preview's Print opened " +
                                     modal->windowTitle().toStdString());
                if (auto* box = qobject_cast<QDialog*>(modal)) box->reject();
            }
        });
        LeftClick(button, QRectF(button->rect()).center());
        // Without a modal box the timer has yet to fire; it runs here, before the preview is
        // closed.
        QApplication::processEvents();
    }

    // Each page of the preview's scene, its paper without the border and
    // shadow the window draws around it, at `dpi`.
    static void Render(QPrintPreviewDialog& dialog, double dpi) {
        // Holds the pages of the latest rendering only.
        g_previewImages.clear();
        auto* view = dialog.findChild<QGraphicsView*>();
        if (!view || !view->scene() || !dialog.printer()) {
            g_problems.push_back("preview without pages to render");
            return;
        }
        QList<QGraphicsItem*> pages = view->scene()->items(Qt::AscendingOrder);
        // The scene's stacking order need not be the page order, so pages are sorted by row and
        // then from left to right.
        std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
            return a->scenePos().y() != b->scenePos().y() ? a->scenePos().y() < b->scenePos().y()
                                                          : a->scenePos().x() < b->scenePos().x();
        });
        // Scene units are the printer's dots. With a printer at 600 and a dpi of 150 the scale is
        // 0.25, and paper 4960 dots wide becomes an image of 1240 pixels.
        const double scale = dpi / dialog.printer()->resolution();
        for (QGraphicsItem* page : pages) {
            // The paper lies at the page's origin, its border around it.
            const QRectF bounds = page->boundingRect();
            // The left and top of the bounds are negative by the width of the border, which is
            // taken off on both sides: bounds from -10 to 110 leave paper from 0 to 100.
            const QRectF paper =
                bounds.adjusted(-bounds.left(), -bounds.top(), bounds.left(), bounds.top());
            QImage image(qRound(paper.width() * scale), qRound(paper.height() * scale),
                         QImage::Format_RGB32);
            // A new QImage has undefined pixels, so it is filled before anything is drawn.
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            view->scene()->render(&painter, QRectF(image.rect()), page->mapRectToScene(paper),
                                  Qt::IgnoreAspectRatio);
            painter.end();
            g_previewImages.push_back(image);
        }
    }

public:
    void Run(QPrintPreviewDialog& dialog) override {
        dialog.show();
        // The preview lays out its pages while events run; counting or rendering needs that done.
        QApplication::processEvents();
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        // Rendered and counted before Print is clicked, since the click may close the preview or
        // change it.
        if (g_previewDpi > 0) Render(dialog, g_previewDpi);
        g_previewDpi = 0;
        g_previewPages.push_back(preview ? preview->pageCount() : -1);
        g_previewTitles.push_back(dialog.windowTitle().toStdString());
        if (g_clickPrintInPreview) ClickPrint(dialog);
        g_clickPrintInPreview = false;
        dialog.close();
    }
};

ScriptedPreviews g_previews;

}  // namespace

const std::vector<HelpRequest>& HelpRequests() { return g_help; }

namespace {

// No window appears; what was asked is logged.
class ScriptedHelp final : public platform_internal::HelpViewer {
public:
    void Requested(const std::string& file, UINT command, unsigned long data) override {
        g_help.push_back({file, command, data});
    }
    void Show() override {}
    void Close() override {}
};

ScriptedHelp g_helpViewer;

}  // namespace

// The objects handed over have static storage, so the pointers stay good until Uninstall takes
// them back.
void Install() {
    g_active = true;
    platform_internal::MessageBoxes::Install(&g_messageBoxes);
    platform_internal::DialogRunner::Install(&g_dialogs);
    platform_internal::Clock::Install(&g_scriptedClock);
    platform_internal::PrinterOutput::Install(&g_printers);
    platform_internal::HelpViewer::Install(&g_helpViewer);
    platform_internal::ScreenOutput::Install(&g_screen);
    platform_internal::PreviewRunner::Install(&g_previews);
    // Its tests see the problems reported, so a debug build goes on.
    KeepGoingAfterProblems(true);
}

// Null takes the scripted objects out again; for the printers it brings the system's back. The
// logs are emptied too, so a test must read or copy what it needs first: references from the
// accessors would show empty lists afterwards.
void Uninstall() {
    g_active = false;
    platform_internal::MessageBoxes::Install(nullptr);
    platform_internal::DialogRunner::Install(nullptr);
    platform_internal::Clock::Install(nullptr);
    platform_internal::PrinterOutput::Install(nullptr);
    platform_internal::HelpViewer::Install(nullptr);
    platform_internal::ScreenOutput::Install(nullptr);
    platform_internal::PreviewRunner::Install(nullptr);
    KeepGoingAfterProblems(false);
    g_scripts.clear();
    g_opened.clear();
    g_problems.clear();
    g_answers.clear();
    g_boxes.clear();
    g_clockSet = false;
    g_ticksSet = false;
    g_controlTexts.clear();
    g_failTimer = false;
    g_help.clear();
    g_bitmaps.clear();
    g_profile = {};
    g_printJobs.clear();
    g_logPrintedText = true;
    g_queued.clear();
    g_printerSetups.clear();
    g_failEscapes.clear();
    g_printFileAnswers.clear();
    g_proposedPrintFiles.clear();
    g_previewPages.clear();
    g_previewTitles.clear();
    g_clickPrintInPreview = false;
    g_previewDpi = 0;
    g_previewImages.clear();
    ClearQuit();
}

}  // namespace TestDriver
