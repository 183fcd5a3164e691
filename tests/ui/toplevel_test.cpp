#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window_p.h"
#include "transactions/fielddlgs_dlg.h"
#include "uitest.h"

namespace {

const std::string kHelpFile = LUMITAPE_BINARY_DIR "/lumiwin.hlp";

QWidget* HelpWindowWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "LumitapeHelp") return w;
    return nullptr;
}

std::string Describe(const QRect& r) {
    std::ostringstream s;
    s << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return s.str();
}

// The frame of a window lies whole within the screen's free area.
::testing::AssertionResult OnScreen(const QRect& frame) {
    QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (available.contains(frame)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "frame " << Describe(frame) << " outside " << Describe(available);
}

class TopLevelTest : public UiTest {
protected:
    void TearDown() override {
        WinHelp(nullptr, kHelpFile.c_str(), HELP_QUIT, 0);
        UiTest::TearDown();
    }
};

}  // namespace

// However large a window wants to be, it opens whole on the screen: the
// main window, a large dialog and the help window.
TEST_F(TopLevelTest, WindowsFitTheScreen) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(OnScreen(window_->widget->frameGeometry()));

    QRect subject;
    TestDriver::OnDialog("SubjectBox", [&](HWND box) {
        subject = box->widget->frameGeometry();
        TestDriver::Click(box, IDCANCEL);
    });
    EXPECT_EQ(DialogBox("SubjectBox", window_, SUBJECTDLG, SessionParam(TestSession())), 0);
    EXPECT_TRUE(OnScreen(subject));

    TestDriver::Uninstall();  // the help window appears only without the driver
    ASSERT_TRUE(WinHelp(window_, kHelpFile.c_str(), HELP_INDEX, 0));
    QWidget* help = HelpWindowWidget();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(OnScreen(help->frameGeometry()));
}

// The same on a screen of half the size, as a scaled display gives: every
// one of these windows would be larger than it.
TEST(TopLevelAtDoubleScale, WindowsFitTheScreen) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) GTEST_SKIP() << "already scaled";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=TopLevelTest.WindowsFitTheScreen"});
    ASSERT_TRUE(child.waitForFinished(-1));
    std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// A maximised window that is minimised comes back maximised, whether the
// system menu or the window manager minimised and restored it; restoring
// a maximised window makes it normal.
TEST_F(TopLevelTest, RestoreAfterMinimizeKeepsMaximized) {
    ASSERT_NE(Start(), nullptr);
    QWidget* main = window_->widget;
    SendMessage(window_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(main->isMaximized());
    SendMessage(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(window_));
    SendMessage(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_TRUE(main->isMaximized());

    // A window manager reports the new state alone.
    main->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(IsIconic(window_));
    EXPECT_EQ(GetWindowText(window_), "Lumitape");
    main->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(main->isMaximized());
    EXPECT_NE(GetWindowText(window_), "Lumitape");  // the clock title is back
    main->setWindowState(Qt::WindowMinimized);
    SendMessage(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_TRUE(main->isMaximized());

    SendMessage(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(main->isMaximized());
    SendMessage(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessage(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_FALSE(main->isMaximized());
}

// The help window, minimised while maximised, comes back maximised with
// the next topic asked for.
TEST_F(TopLevelTest, HelpComesBackMaximized) {
    TestDriver::Uninstall();
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, 101));
    QWidget* help = HelpWindowWidget();
    ASSERT_NE(help, nullptr);
    help->showMaximized();
    help->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(help->isMinimized());
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile.c_str(), HELP_CONTEXT, 105));
    EXPECT_FALSE(help->isMinimized());
    EXPECT_TRUE(help->isMaximized());
}

// A message box gives the keyboard back to its owner when it is answered,
// as a dialog does, so that the next menu key reaches the main window
// even where the window manager leaves the focus nowhere.
TEST_F(TopLevelTest, MessageBoxGivesTheKeyboardBack) {
    ASSERT_NE(Start(), nullptr);
    QWidget* main = window_->widget->window();
    TestDriver::Uninstall();  // a real box
    QApplication::setActiveWindow(main);
    ASSERT_EQ(QApplication::activeWindow(), main);
    QWidget* box = nullptr;
    QTimer::singleShot(0, [&] {
        box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(MessageBox(window_, "Done.", "Test()", MB_ICONINFORMATION), IDOK);
    ASSERT_NE(box, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main);
}

// Qt's menu bar reads the arrow it shows when it is too narrow from an
// image, for which it would load every image format plugin: the start
// loads none.
TEST_F(TopLevelTest, StartsWithoutImageFormatPlugins) {
    // In a process of its own, where no earlier test has loaded one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child leaves before TearDown: it removes its own test folder.
    auto leave = [this](int status) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::_Exit(status);
    };
    EXPECT_EXIT(
        {
            if (!Start()) leave(2);
            std::ifstream maps("/proc/self/maps");
            std::string line;
            while (std::getline(maps, line))
                if (line.find("/imageformats/") != std::string::npos) leave(1);
            leave(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The window is never narrower than its menu rows, but a row made
// narrower still shows Qt's arrow to the items it has no room for.
TEST_F(TopLevelTest, TooNarrowMenuBarShowsQtsArrow) {
    ASSERT_NE(Start(), nullptr);
    auto* bar = window_->widget->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    bar->resize(120, bar->height());
    auto* arrow = bar->findChild<QToolButton*>("qt_menubar_ext_button");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(style)) style = proxy->baseStyle();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(style->name()));
    ASSERT_NE(plain, nullptr);
    QIcon qts = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_FALSE(arrow->icon().isNull());
    EXPECT_EQ(arrow->icon().availableSizes(), qts.availableSizes());
    for (int size : {8, 16, 32})
        EXPECT_EQ(arrow->icon().pixmap(size).toImage(), qts.pixmap(size).toImage()) << size;
    auto painted = [](const QIcon& icon) {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        return image;
    };
    EXPECT_EQ(painted(arrow->icon()), painted(qts));
}

// The menu bar's status texts are disabled items, drawn as its commands
// are drawn rather than greyed out.
TEST_F(TopLevelTest, StatusTextsReadLikeCommands) {
    ASSERT_NE(Start(), nullptr);
    // The first status text of the rows.
    QAction* records = nullptr;
    QMenuBar* bar = nullptr;
    for (QMenuBar* row : window_->widget->findChildren<QMenuBar*>())
        for (QAction* action : row->actions())
            if (!records && !action->isEnabled() && action->isVisible() &&
                !action->text().isEmpty()) {
                records = action;
                bar = row;
            }
    ASSERT_NE(records, nullptr);
    QRect place = bar->actionGeometry(records);
    ASSERT_FALSE(place.isEmpty());
    auto statusAndCommand = [&] {
        QImage asStatus = bar->grab(place).toImage();
        records->setEnabled(true);
        QImage asCommand = bar->grab(place).toImage();
        records->setEnabled(false);
        return std::pair(asStatus, asCommand);
    };
    auto [asStatus, asCommand] = statusAndCommand();
    EXPECT_EQ(asStatus, asCommand);
    // Also after the desktop's colours change while the program runs.
    const QPalette before = QApplication::palette(), barBefore = QApplication::palette(bar);
    QPalette dark = barBefore;
    dark.setColor(QPalette::WindowText, QColor(200, 30, 30));
    dark.setColor(QPalette::ButtonText, QColor(200, 30, 30));
    QApplication::setPalette(dark);
    QApplication::setPalette(dark, "QMenuBar");
    auto [darkStatus, darkCommand] = statusAndCommand();
    QApplication::setPalette(before);
    QApplication::setPalette(barBefore, "QMenuBar");
    EXPECT_NE(darkCommand, asCommand);
    EXPECT_EQ(darkStatus, darkCommand);
}
