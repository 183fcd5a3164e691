/*
 * Answers help requests by loading a help file, choosing a topic in it and having a viewer show
 * that topic. WinHelp parses the file into a local copy, hands it to TakeFile and then calls
 * ShowTopic, which records the topic in g_state and asks the current HelpViewer to show it. The Qt
 * window draws the topic from g_state, so the state has to be set before Show is called. Links,
 * Index and Back in the window go through ShowTopic too. Closing the window clears the topic and
 * the Back list but keeps the file.
 */
#include "platform/help.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/help_p.h"
#include "platform/helpfile.h"
#include "platform/msgbox.h"
#include "platform/toplevel.h"

namespace {

constexpr const char* kCaption = "Lumitape Help";
// IsUsingHelp raises only the caller's name to upper case, so this constant has to stay in
// capitals.
constexpr const char* kUsingHelpName = "WINHELP.HLP";

// The page behind "Using Help": part of the help window, not of any file.
constexpr const char* kUsingHelpText = R"(
@index 1 How to Use Help
Help shows one topic at a time. Each topic tells you how to use one
command or one part of the Lumitape window.

== Moving between topics
Underlined words are links to other topics. Click a link, or move to it
with the Tab key and press Enter, to go to that topic.

| **Back** | returns to the topic you saw before, one step at a time (Alt+Left does the same).
| **Index** | shows the contents of the help file: a list of every topic, grouped by menu. Choose a topic there to read it.

== Opening help from Lumitape
* Press F1 in the Lumitape window, or choose Index from the Help menu, to see the contents.
* To get help on one command or one part of the window, press Shift+F1; the pointer changes. Then choose the command from its menu, or click the part of the window. Press Escape to leave without help.
* While a menu is open, highlight an item and press F1 to read about it.
* In a dialog, press F1 to read about that dialog. Close help to go back to it.

== Closing help
Press Escape, click Close, or close the window as you close any other. The help
window stays open beside Lumitape while you work, and the next request for
help uses the same window. Opened from a dialog, it stays in front of the
dialog until you close it.
)";

// While the window is closed, `open` is false, `context` is -1 and `back` is empty; `path` and
// `file` stay as the last successful request left them.
struct HelpState {
    bool open = false;
    std::string path;  // the file the topic comes from
    HelpFile file;
    int context = -1;
    std::vector<int> back;  // topics to return to, newest last
};

// Program-wide: the help engine's window and open file.
HelpState g_state;

// Looks only at the last part of the path, in any letter case, so C:\HELP\winhelp.hlp selects the
// built-in page without a file being read.
bool IsUsingHelp(const std::string& path) {
    std::size_t cut = path.find_last_of("/\\:");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    std::string_view want = kUsingHelpName;
    // The sizes are compared first because std::equal reads as many characters of `want` as `name`
    // has.
    return name.size() == want.size() &&
           std::equal(name.begin(), name.end(), want.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

// Fills `file` or tells the user why it could not. The parser's errors begin in lower case and
// have no full stop, so "the file cannot be read" is shown as "The file cannot be read."
bool Load(HWND owner, const std::string& path, HelpFile& file) {
    std::string error;
    bool ok = IsUsingHelp(path) ? ParseHelpText(kUsingHelpText, file, error)
                                : LoadHelpFile(path, file, error);
    if (ok) return true;
    if (!error.empty())
        error[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(error[0])));
    MessageBox(owner, "Cannot open the help file\n" + path + "\n\n" + error + ".", kCaption,
               MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// `context` is an unsigned long so that a number too large for any topic is still shown as it was
// asked for.
void ReportNoTopic(HWND owner, const std::string& path, unsigned long context) {
    MessageBox(
        owner,
        "There is no help topic for context " + std::to_string(context) + " in\n" + path + ".",
        kCaption, MB_OK | MB_ICONEXCLAMATION);
}

void ShowTopic(int context, bool remember);

// The topics' look: headings and links in a blue that reads on the
// desktop's page colour, light or dark, the text in its text colour.
QString StyleSheet(const QPalette& palette) {
    // Lightness runs from 0 to 1: a white page takes the dark blues, a black one the pale blues.
    const bool dark = palette.color(QPalette::Base).lightnessF() < 0.5;
    const QString text = palette.color(QPalette::Text).name();
    const QString heading = dark ? "#9cc4f4" : "#18406e";
    const QString link = dark ? "#8ab8ff" : "#0b5cad";
    // The percent signs of the line heights have no digit after them, so arg leaves them alone.
    return QString(
               "body { font-size: 11pt; color: %1; }"
               "h1 { font-size: 16pt; font-weight: 600; color: %2; margin-bottom: 8px; }"
               "h2 { font-size: 13pt; font-weight: 600; color: %2; margin-top: 12px;"
               " margin-bottom: 4px; }"
               "p { margin-top: 0px; margin-bottom: 8px; line-height: 120%; }"
               "li { margin-bottom: 3px; line-height: 115%; }"
               "a { color: %3; }"
               "table { margin-top: 2px; margin-bottom: 8px; }"
               "td { padding: 2px 10px 2px 0px; vertical-align: top; }"
               "td.first { font-weight: 600; }")
        .arg(text, heading, link);
}

class HelpWindow : public QWidget {
public:
    HelpWindow() {
        // Qt leaves this window out when it decides whether the last window has closed, so help
        // left open does not keep the program running.
        setAttribute(Qt::WA_QuitOnClose, false);
        setObjectName("LumitapeHelp");
        resize(640, 600);
        ManageTopLevel(this);

        back_ = new QPushButton("&Back");
        auto* index = new QPushButton("&Index");
        auto* close = new QPushButton("&Close");
        for (QPushButton* b : {back_, index, close}) b->setAutoDefault(false);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(index);
        buttons->addWidget(back_);
        buttons->addStretch();
        buttons->addWidget(close);

        browser_ = new QTextBrowser;
        // The browser would otherwise try to load "topic:12" as a document itself; the click still
        // arrives through anchorClicked.
        browser_->setOpenLinks(false);
        browser_->document()->setDocumentMargin(18);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addLayout(buttons);
        layout->addWidget(browser_, 1);

        QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
            // The file makes no other links.
            int target = ContextOfLink(url.toString().toStdString());
            if (target < 0) return;
            if (g_state.file.Find(target))
                ShowTopic(target, true);
            else
                ReportNoTopic(nullptr, g_state.path, static_cast<unsigned long>(target));
        });
        QObject::connect(back_, &QPushButton::clicked, this, [] { GoBack(); });
        QObject::connect(index, &QPushButton::clicked, this,
                         [] { ShowTopic(g_state.file.indexContext, true); });
        QObject::connect(close, &QPushButton::clicked, this, [this] { this->close(); });
        new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { this->close(); });
        new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this, [] { GoBack(); });
    }

    void Render() {
        const HelpTopic* topic = g_state.file.Find(g_state.context);
        if (!topic) return;
        setWindowTitle(QString("Lumitape Help - ") + FromCp1252(topic->title));
        // The desktop's colours may have changed since the last topic.
        browser_->document()->setDefaultStyleSheet(StyleSheet(browser_->palette()));
        // The default style sheet applies only to HTML set after it, so setHtml comes second.
        // Converting the whole page at once works because the tags are ASCII, which code page 1252
        // leaves as it is.
        browser_->setHtml(FromCp1252(TopicHtml(g_state.file, *topic)));
        back_->setEnabled(!g_state.back.empty());
    }

    // After topics 1, 2 and 3 the list holds 1 and 2; this shows 2 and leaves 1. The entry is
    // popped before the topic is shown because Render enables the Back button by whether the list
    // is empty.
    static void GoBack() {
        if (g_state.back.empty()) return;
        int context = g_state.back.back();
        g_state.back.pop_back();
        // Remembering here would put the topic just left on the list, and Back would swap between
        // two topics.
        ShowTopic(context, false);
    }

protected:
    // Hiding a window sends no close event, so the hide in QtHelpViewer::Show keeps the topic and
    // the Back list, while a real close drops them.
    void closeEvent(QCloseEvent* event) override {
        g_state.open = false;
        g_state.context = -1;
        g_state.back.clear();
        QWidget::closeEvent(event);
    }

private:
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
};

// Program-wide: the help engine's window and open file.
QPointer<HelpWindow> g_window;

// Makes the window on first use. The QPointer turns null if the window is destroyed, and the next
// call then builds a new one.
HelpWindow* Window() {
    if (!g_window) {
        g_window = new HelpWindow;
        // The window has no owner; it goes when the program does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete g_window.data(); });
    }
    return g_window;
}

// Shows a topic of the file in g_state; `remember` puts the topic shown
// before on the Back list.
void ShowTopic(int context, bool remember) {
    if (!g_state.file.Find(context)) return;
    // Going from topic 3 to 5 puts 3 on the list; asking for 5 again adds nothing, and neither
    // does the first topic after the window was closed.
    if (remember && g_state.open && g_state.context >= 0 && g_state.context != context)
        g_state.back.push_back(g_state.context);
    g_state.context = context;
    g_state.open = true;
    platform_internal::HelpViewer::The().Show();
}

// Makes `file` the one the window shows; Back does not reach into another file.
void TakeFile(const std::string& path, HelpFile&& file) {
    if (path != g_state.path) {
        g_state.back.clear();
        // With -1 here, ShowTopic does not put the old file's topic on the list just cleared; its
        // number could mean another topic in the new file.
        g_state.context = -1;
    }
    g_state.path = path;
    g_state.file = std::move(file);
}

class QtHelpViewer final : public platform_internal::HelpViewer {
public:
    void Show() override {
        HelpWindow* w = Window();
        w->Render();
        if (w->isMinimized()) RestoreFromMinimized(w);
        // Asked for from a dialog, the window is modal over it, or the
        // dialog would keep it from being read; asked for from the main
        // window, it is not.
        if (QWidget* modal = QApplication::activeModalWidget(); modal != w) {
            // Skipped while help itself is the active modal window, so following a link in it
            // leaves it modal.
            Qt::WindowModality want = modal ? Qt::ApplicationModal : Qt::NonModal;
            if (w->windowModality() != want) {
                // Qt ignores a change of modality while a window is visible, so it is hidden first
                // and shown again below.
                w->hide();
                w->setWindowModality(want);
            }
        }
        w->show();
        // Without a window manager there is nothing to raise above.
        if (QGuiApplication::platformName() != "offscreen") {
            w->raise();
            w->activateWindow();
        }
    }

    void Close() override {
        // Tests g_window instead of calling Window(), which would create a window just to close
        // it.
        if (g_window && g_window->isVisible()) g_window->close();
    }
};

// Program-wide: the installed implementation of an interface tests replace.
platform_internal::HelpViewer* g_viewer = nullptr;

// Clears the state itself as well, because closeEvent runs only for the Qt window and an installed
// viewer need not touch g_state.
void Quit() {
    platform_internal::HelpViewer::The().Close();
    g_state.open = false;
    g_state.context = -1;
    g_state.back.clear();
}

}  // namespace

namespace {
// Program-wide: the help engine's file, as its window and open file.
std::string g_dialogHelpFile;
}  // namespace

void SetHelpFileOfDialogs(const std::string& path) { g_dialogHelpFile = path; }

// The reference is to the stored string itself, so a later SetHelpFileOfDialogs changes what it
// reads.
const std::string& HelpFileOfDialogs() { return g_dialogHelpFile; }

// A null `helpFile` counts as an empty path. The file is read anew on each index or context
// request, and an unknown command returns false without a message.
bool WinHelp(HWND window, const char* helpFile, UINT command, unsigned long data) {
    std::string path = helpFile ? helpFile : "";
    platform_internal::HelpViewer::The().Requested(path, command, data);
    switch (command) {
    case HELP_QUIT: Quit(); return true;
    case HELP_INDEX: {
        HelpFile file;
        if (!Load(window, path, file)) return false;
        TakeFile(path, std::move(file));
        // The index topic is there to be found, since the parser refuses a file without one.
        ShowTopic(g_state.file.indexContext, true);
        return true;
    }
    case HELP_CONTEXT: {
        // A local copy, so that a file that fails to load or lacks the topic leaves the help
        // already shown untouched.
        HelpFile file;
        if (!Load(window, path, file)) return false;
        // The range is tested before the cast: where unsigned long has 64 bits, 4294967297 would
        // otherwise become topic 1.
        if (data > static_cast<unsigned long>(INT_MAX) || !file.Find(static_cast<int>(data))) {
            ReportNoTopic(window, path, data);
            return false;
        }
        TakeFile(path, std::move(file));
        ShowTopic(static_cast<int>(data), true);
        return true;
    }
    default: return false;
    }
}

platform_internal::HelpViewer& platform_internal::HelpViewer::The() {
    // Program-wide: the platform's default implementation of an interface tests replace.
    static QtHelpViewer qt;
    return g_viewer ? *g_viewer : qt;
}

// The viewer is not owned here; it has to stay alive until another one, or null, is installed.
void platform_internal::HelpViewer::Install(HelpViewer* viewer) { g_viewer = viewer; }

bool HelpWindowOpen() { return g_state.open; }

int HelpShownContext() { return g_state.open ? g_state.context : -1; }

// Gives the title in the file's own bytes, whereas Render converts it from code page 1252.
std::string HelpShownTitle() {
    const HelpTopic* topic = g_state.open ? g_state.file.Find(g_state.context) : nullptr;
    return topic ? topic->title : std::string();
}
