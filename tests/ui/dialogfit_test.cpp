#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/dialog.h"
#include "platform/msgbox_p.h"
#include "platform/window_p.h"
#include "resources/dialogs.h"
#include "resources/ids_acd.h"
#include "resources/ids_fields.h"
#include "resources/ids_search.h"
#include "tools/dialogtour.h"
#include "uitest.h"

namespace {

namespace fs = std::filesystem;

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// Set in a program started by RunAgain on a screen of a desktop's size,
// or on one smaller than the larger dialogs.
constexpr char kDesktop[] = "LUMITAPE_TEST_DESKTOP";
constexpr char kSmallScreen[] = "LUMITAPE_TEST_SMALL_SCREEN";
constexpr char kLargeFont[] = "LUMITAPE_TEST_LARGE_FONT";

// Runs tests again in a program of their own at a scale, on the
// platform's own small screen or on one of `screen` device pixels, where
// `marker` is set.
// With `points`, the desktop's general font is of that size.
::testing::AssertionResult RunAgain(const std::string& filter, int scale, QSize screen = {},
                                    const char* marker = kDesktop, int points = 0) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", QString::number(scale));
    if (points > 0) env.insert("LUMITAPE_TEST_FONT_POINTS", QString::number(points));
    QString platform = "offscreen";
    fs::path config =
        fs::temp_directory_path() /
        ("lumitape-screen-" + std::to_string(QCoreApplication::applicationPid()) + ".json");
    if (screen.isValid()) {
        std::ofstream(config) << "{\"screens\": [{\"name\": \"desktop\", \"x\": 0, \"y\": 0, "
                              << "\"width\": " << screen.width()
                              << ", \"height\": " << screen.height()
                              << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
        platform += ":configfile=" + QString::fromStdString(config.string());
        env.insert(marker, "1");
    }
    env.insert("QT_QPA_PLATFORM", platform);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromStdString("--gtest_filter=" + filter)});
    bool finished = child.waitForFinished(-1);
    std::string output = child.readAll().toStdString();
    fs::remove(config);
    if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
        output.find("[  PASSED  ]") != std::string::npos &&
        output.find("SKIPPED") == std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at scale " << scale << (points ? " in " + std::to_string(points) + " pt" : "")
           << " on " << screen.width() << "x" << screen.height() << ":\n"
           << output;
}

}  // namespace

// The dialogs are laid out for a desktop of 1280 by 900 or more; on one,
// at scale 1 and at scale 2, every dialog shows its texts whole.
TEST(DialogFit, OnADesktopAtScale1And2) {
    if (qEnvironmentVariableIsSet(kDesktop)) GTEST_SKIP() << "already on the desktop";
    for (int scale : {1, 2})
        EXPECT_TRUE(RunAgain("DialogsOnDesktop.*:DialogTourOnDesktop.*", scale,
                             QSize(1280 * scale, 900 * scale)));
}

namespace {

// Builds every template as it stands, with no procedure, and gathers what
// `check` finds in each; every template must be built.
std::vector<std::string> FaultsOfEveryTemplate(
    const std::function<std::vector<std::string>(const DialogTemplate&, HWND)>& check) {
    TestDriver::Uninstall();
    TestDriver::Install();
    std::vector<std::string> faults;
    int built = 0;
    for (const DialogTemplate* t : AllDialogTemplates()) {
        TestDriver::OnDialog(t->name, [&](HWND dialog) {
            ++built;
            for (std::string& f : check(*t, dialog)) faults.push_back(std::move(f));
            EndDialog(dialog, 0);
        });
        DialogBox(t->name.c_str(), nullptr, nullptr, 0);
    }
    EXPECT_EQ(built, static_cast<int>(AllDialogTemplates().size()));
    TestDriver::Uninstall();
    TestDriver::Install();
    return faults;
}

}  // namespace

// Every template, built as it stands, shows its captions, labels and
// button texts whole.
TEST(DialogsOnDesktop, EveryTemplateShowsItsTexts) {
    if (!qEnvironmentVariableIsSet(kDesktop)) GTEST_SKIP() << "run by DialogFit on a desktop";
    std::vector<std::string> faults =
        FaultsOfEveryTemplate([](const DialogTemplate& t, HWND dialog) {
            std::vector<std::string> found = UnfitTexts(dialog);
            // It fits, so it keeps the font it always had.
            if (dialog->widget->font() != QApplication::font())
                found.push_back(t.name + " is not in the program's font");
            return found;
        });
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

class DialogTourOnDesktop : public UiTest {};

// Opened by the program as a user opens them, with what their procedures
// put in them (counters, printer names, the label stocks), every dialog
// still shows its texts whole, and every template is reached.
TEST_F(DialogTourOnDesktop, EveryDialogAsOpenedShowsItsTexts) {
    if (!qEnvironmentVariableIsSet(kDesktop)) GTEST_SKIP() << "run by DialogFit on a desktop";
    fs::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> faults;
    std::set<std::string> visited = TourDialogs(window_, [&](HWND dialog) {
        for (const std::string& f : UnfitTexts(dialog)) faults.push_back(f);
    });
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    std::vector<std::string> missed;
    for (const DialogTemplate* t : AllDialogTemplates())
        if (!visited.count(t->name) && t->name.rfind("Platform", 0) != 0) missed.push_back(t->name);
    EXPECT_TRUE(missed.empty()) << Joined(missed);
    // The tour leaves the scripts of boxes it did not open twice.
    TestDriver::Uninstall();
    TestDriver::Install();
}

namespace {

// Where a control shows in its dialog: its rectangle as the edges of its
// parents cut it.
QRect ShownPart(QWidget* w, QWidget* box) {
    QRect shown(w->mapTo(box, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != box; p = p->parentWidget())
        shown &= QRect(p->mapTo(box, QPoint(0, 0)), p->size());
    return shown & box->rect();
}

QScrollArea* ScrollAreaOf(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
    return nullptr;
}

// A control shows whole, or in a dialog that scrolls, as much of it as
// the view holds from its start, where its text begins.
bool InView(QWidget* w, QWidget* box) {
    QRect shown = ShownPart(w, box);
    QRect whole(w->mapTo(box, QPoint(0, 0)), w->size());
    QScrollArea* area = ScrollAreaOf(w);
    QSize most = area ? w->size().boundedTo(area->viewport()->size()) : w->size();
    return shown.topLeft() == whole.topLeft() && shown.size() == most;
}

// Moves the scroll bars of a dialog that scrolls to the control's start.
void ScrollTo(QWidget* w) {
    QScrollArea* area = ScrollAreaOf(w);
    if (!area) return;
    QPoint at = w->mapTo(area->widget(), QPoint(0, 0));
    area->horizontalScrollBar()->setValue(at.x());
    area->verticalScrollBar()->setValue(at.y());
}

// Every control of the dialog shows whole, or comes into view when the
// dialog scrolls to it; Tab takes the focus round all the stops and each
// comes into view; the dialog lies on the screen in a readable font.
std::vector<std::string> UnreachableControls(HWND dialog) {
    std::vector<std::string> faults;
    QWidget* box = dialog->widget;
    const std::string name = dialog->templateName;
    QRect available = box->screen()->availableGeometry();
    if (!available.contains(box->frameGeometry()))
        faults.push_back(name + " is larger than the screen");
    if (box->font().pointSizeF() < 6)
        faults.push_back(name + " is in a font of " + std::to_string(box->font().pointSizeF()) +
                         " pt");
    for (const std::string& f : UnfitTexts(dialog)) faults.push_back(f);
    QApplication::setActiveWindow(box);
    QWidget* first = box->focusWidget();
    if (!first) faults.push_back(name + " has no control with the focus");
    for (std::size_t i = 0; first && i <= dialog->controlOrder.size(); ++i) {
        QWidget* focused = box->focusWidget();
        if (!InView(focused, box))
            faults.push_back(
                name + " has the focus out of view on control " +
                std::to_string(GetDlgCtrlID(platform_internal::HandleOfWidget(focused))));
        QTest::keyClick(focused, Qt::Key_Tab);
        if (box->focusWidget() == first) break;
    }
    for (HWND c : dialog->controlOrder) {
        QWidget* w = c->widget;
        if (!w || !w->isVisibleTo(box)) continue;
        ScrollTo(w);
        if (!InView(w, box))
            faults.push_back(name + " control " + std::to_string(c->id) + " cannot be seen");
    }
    return faults;
}

// A press and release of the left button where the control shows, as
// the window system delivers them: a button the dialog's edges hide gets
// nothing. Its dialog scrolls to it first, as a user would.
void ClickWithMouse(HWND dialog, int id) {
    QWidget* box = dialog->widget;
    QWidget* w = GetDlgItem(dialog, id)->widget;
    ScrollTo(w);
    // A check box answers on its box and its text, which start at its left.
    QPoint inside =
        qobject_cast<QCheckBox*>(w) ? QPoint(w->height() / 2, w->height() / 2) : w->rect().center();
    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, w->mapTo(box, inside));
}

}  // namespace

// On a screen smaller than a dialog, the dialog still shows every control
// whole: on the platform's own screen, and at scale 2 on a desktop and on
// a small screen.
TEST(DialogFit, OnSmallScreens) {
    if (qEnvironmentVariableIsSet(kSmallScreen)) GTEST_SKIP() << "already on a small screen";
    const struct {
        int scale;
        QSize screen;
    } cases[] = {{1, {800, 600}}, {2, {1280, 900}}, {2, {800, 600}}};
    for (const auto& c : cases)
        EXPECT_TRUE(RunAgain("SmallScreen.*", c.scale, c.screen, kSmallScreen));
}

class SmallScreen : public UiTest {};

// The Add/Change/Delete box, the Search box and the Subject and Comment
// boxes they open (the comment in a fixed-pitch font), through the
// program's commands; a mouse click on each OK ends its box.
TEST_F(SmallScreen, LargeDialogsShowEveryControl) {
    if (!qEnvironmentVariableIsSet(kSmallScreen)) GTEST_SKIP() << "run by DialogFit";
    fs::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> faults;
    std::vector<std::string> ended;
    auto checkAndClickOk = [&](HWND d) {
        for (const std::string& f : UnreachableControls(d)) faults.push_back(f);
        ClickWithMouse(d, IDOK);
        if (d->ended) ended.push_back(d->templateName);
    };
    // What a field's box gave marks the field's check box.
    auto openField = [&](HWND d, int field) {
        ClickWithMouse(d, field);
        if (IsDlgButtonChecked(d, field) != BST_CHECKED)
            faults.push_back(d->templateName + " did not take field " + std::to_string(field));
    };
    for (int i = 0; i < 2; ++i)
        TestDriver::OnDialog(kSubjectTemplate, [&](HWND d) {
            TestDriver::Click(d, IDC_CHOICE_FIRST);  // the first subject
            checkAndClickOk(d);
        });
    TestDriver::OnDialog(kCommentTextTemplate, [&](HWND d) {
        TestDriver::Type(d, IDC_COMMENT_EDIT, "Taped off the air");
        checkAndClickOk(d);
    });
    TestDriver::OnDialog(kACDTemplate, [&](HWND d) {
        openField(d, IDC_ACD_SUBJECT_CHECK);
        openField(d, IDC_ACD_COMMENT_CHECK);
        checkAndClickOk(d);
    });
    TestDriver::OnDialog(kSearchTemplate, [&](HWND d) {
        openField(d, IDC_SEARCH_SUBJECT);
        checkAndClickOk(d);
    });
    TestDriver::PressKey(window_, Qt::Key_A, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    TestDriver::PressKey(window_, Qt::Key_S, Qt::ControlModifier);
    TestDriver::DrainPostedMessages();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    EXPECT_EQ(ended, (std::vector<std::string>{kSubjectTemplate, kCommentTextTemplate, kACDTemplate,
                                               kSubjectTemplate, kSearchTemplate}));
}

// With the desktop's general font at 14 and at 18 pt on a desktop of 1280
// by 900, every dialog fits its texts and the screen, every control can be
// reached, and long messages wrap within the screen, as at scale 2.
TEST(DialogFit, WithTheDesktopFontAt14And18Points) {
    if (qEnvironmentVariableIsSet(kLargeFont)) GTEST_SKIP() << "already in a large font";
    for (int points : {14, 18})
        EXPECT_TRUE(RunAgain("LargeFont*:MessageBoxFit.LongTextsWrapWithinTheScreen", 1,
                             QSize(1280, 900), kLargeFont, points));
}

// Every template as it stands; a dialog too large for the screen in the
// desktop's font is made smaller or scrolls, but shows every control.
TEST(LargeFontTemplates, EveryTemplateFitsTheScreen) {
    if (!qEnvironmentVariableIsSet(kLargeFont)) GTEST_SKIP() << "run by DialogFit";
    ASSERT_GE(QApplication::font().pointSizeF(), 14);
    std::vector<std::string> faults =
        FaultsOfEveryTemplate([](const DialogTemplate& t, HWND dialog) {
            std::vector<std::string> found = UnreachableControls(dialog);
            // Its pictures grow with the text where it keeps the font.
            if (dialog->widget->font() == QApplication::font())
                for (QLabel* icon : dialog->widget->findChildren<QLabel*>())
                    if (!icon->pixmap().isNull() && icon->width() < 40)
                        found.push_back(t.name + " has an icon of " +
                                        std::to_string(icon->width()) + " pixels");
            return found;
        });
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

class LargeFont : public UiTest {};

// As the program opens them, with what their procedures put in them.
TEST_F(LargeFont, EveryDialogAsOpenedFitsItsTextsAndTheScreen) {
    if (!qEnvironmentVariableIsSet(kLargeFont)) GTEST_SKIP() << "run by DialogFit";
    fs::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> faults;
    std::set<std::string> visited = TourDialogs(window_, [&](HWND dialog) {
        for (const std::string& f : UnfitTexts(dialog)) faults.push_back(f);
        QWidget* box = dialog->widget;
        if (!box->screen()->availableGeometry().contains(box->frameGeometry()))
            faults.push_back(dialog->templateName + " is larger than the screen");
    });
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    EXPECT_GE(visited.size(), 20u);
    TestDriver::Uninstall();
    TestDriver::Install();
}

namespace {

struct LongMessage {
    const char* text;
    const char* caption;
    UINT style;
};

const std::string kLongPath = "/home/collector/films/archive/" + std::string(60, 'x') +
                              "/cassettes-of-the-seventies/lumidata.dat";

}  // namespace

// A long message, a path without blanks among it, wraps inside a box no
// wider than the screen, the box lies whole on the screen, and it is wide
// enough for its caption; here and on the half as large screen of scale 2.
TEST(MessageBoxFit, AtScale2) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) GTEST_SKIP() << "already scaled";
    EXPECT_TRUE(RunAgain("MessageBoxFit.LongTextsWrapWithinTheScreen", 2));
}

TEST(MessageBoxFit, LongTextsWrapWithinTheScreen) {
    ASSERT_GE(kLongPath.size(), 120u);
    const std::string open = "Error 36 opening " + kLongPath + ".";
    const std::string create = "Cannot create " + kLongPath + "?";
    const std::string words =
        "The catalog could not be written because the folder that holds it is full; "
        "free some space on the disk and run the update again, your edits stay pending.";
    const LongMessage cases[] = {
        {open.c_str(), "FileRecords()", MB_ICONHAND | MB_OK},
        {create.c_str(), "EditFile", MB_ICONHAND | MB_OK},
        {words.c_str(), "Update()", MB_ICONEXCLAMATION | MB_OKCANCEL},
        {"Cannot open base file", "TranslateCaseDlg()", MB_ICONEXCLAMATION | MB_OK},
        {"Sort Error", "MainWndProc()", MB_ICONEXCLAMATION | MB_OK},
        {"Save current changes?", "File Change Requested", MB_ICONQUESTION | MB_YESNOCANCEL},
    };
    QRect available = QApplication::primaryScreen()->availableGeometry();
    int screen = available.width();
    for (const LongMessage& c : cases) {
        std::unique_ptr<QDialog> box =
            platform_internal::BuildMessageBox(nullptr, c.text, c.caption, c.style);
        box->show();
        QApplication::processEvents();
        EXPECT_LE(box->frameGeometry().width(), screen) << c.text;
        EXPECT_TRUE(available.contains(box->frameGeometry())) << c.text;
        // A title bar shows its caption, often in bold, beside the
        // window's icon and up to four buttons (help, minimize, maximize,
        // close), each about as wide as the bar is high, and as much again
        // between and around them; "Sort Error" under "MainWndProc()" is the
        // narrowest.
        QFont bold = box->font();
        bold.setBold(true);
        QFontMetrics fm(bold);
        int bar = fm.height() + 8;
        EXPECT_GE(box->width(), fm.horizontalAdvance(c.caption) + 6 * bar) << c.caption;
        // The widget that shows the text holds all its lines, wrapped at
        // its width (a word longer than the line breaks anywhere).
        QWidget* shown = nullptr;
        for (QWidget* w : box->findChildren<QWidget*>())
            if (w->property("text").toString() == QString::fromStdString(c.text)) shown = w;
        ASSERT_NE(shown, nullptr) << c.text;
        QTextLayout layout(QString::fromStdString(c.text), shown->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(shown->width());
            ++lines;
        }
        layout.endLayout();
        EXPECT_LE(lines * QFontMetrics(shown->font()).lineSpacing(), shown->height() + 1) << c.text;
        QRect inBox(shown->mapTo(box.get(), QPoint(0, 0)), shown->size());
        EXPECT_TRUE(box->rect().contains(inBox)) << c.text;
        box->hide();
    }
}

// The box's keys, pressed while it runs: a button's letter, Return on the
// default button, Escape for Cancel or the only button; a Yes/No question
// ignores Escape.
TEST(MessageBoxKeys, AnswerAsTheButtons) {
    const struct {
        UINT style;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {MB_YESNOCANCEL, {Qt::Key_N}, IDNO},
        {MB_YESNOCANCEL, {Qt::Key_Return}, IDYES},
        {MB_YESNOCANCEL, {Qt::Key_Escape}, IDCANCEL},
        {MB_YESNO, {Qt::Key_Escape, Qt::Key_Y}, IDYES},
        {MB_OKCANCEL, {Qt::Key_Escape}, IDCANCEL},
        {MB_OK, {Qt::Key_Escape}, IDOK},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QDialog> box = platform_internal::BuildMessageBox(
            nullptr, "Save current changes?", "Question", c.style);
        QDialog* shown = box.get();
        std::vector<int> pressed;
        QTimer::singleShot(0, shown, [shown, keys = c.keys, &pressed] {
            QApplication::setActiveWindow(shown);
            for (int key : keys) {
                QWidget* target = shown->focusWidget() ? shown->focusWidget() : shown;
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QApplication::sendEvent(target, &release);
                pressed.push_back(key);
                if (!shown->isVisible()) break;
            }
            // A key that did not end the box fails the case, not the run.
            if (shown->isVisible()) shown->done(-1);
        });
        EXPECT_EQ(box->exec(), c.result) << c.style << " after " << c.keys.size() << " keys";
        EXPECT_EQ(pressed.size(), c.keys.size()) << c.style;
    }
}
