// The program on a real display for a screen reader's client to read:
// the main window on a copy of the demonstration catalog, then on request
// a message box and every dialog as the dialog tour opens it. It answers
// commands, one a line on its standard input, and keeps serving the
// accessibility bridge while it waits:
//   key <Down|Next|Space|Home>   a key pressed in the main window
//   short | long                   the display format
//   msgbox                         shows a message box; "close" ends it
//   tour                           each dialog, shown, is announced as
//                                  "dialog <template>\t<caption>" and stays
//                                  until "next"
//   quit
// Each command is answered with a line that starts with "ok".
// Usage: a11ytour <lumidemo.dat>

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QSocketNotifier>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/mainwnd.h"
#include "platform/dialog.h"
#include "platform/mainwidget.h"
#include "platform/msgbox_p.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "tools/dialogtour.h"

namespace fs = std::filesystem;

namespace {

class Commands {
public:
    Commands() : notifier_(STDIN_FILENO, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { ReadSome(); });
    }
    // The next line, the accessibility bridge served meanwhile; "quit" at
    // the end of the input.
    std::string Next() {
        while (pending_.find('\n') == std::string::npos && !ended_) {
            QEventLoop loop;
            waiting_ = &loop;
            loop.exec();
            waiting_ = nullptr;
        }
        std::size_t end = pending_.find('\n');
        if (end == std::string::npos) return "quit";
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
    }

private:
    void ReadSome() {
        char buffer[256];
        ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            ended_ = true;
            notifier_.setEnabled(false);
        } else {
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
        if (waiting_) waiting_->quit();
    }

    QSocketNotifier notifier_;
    std::string pending_;
    bool ended_ = false;
    QEventLoop* waiting_ = nullptr;
};

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: a11ytour <lumidemo.dat>\n");
        return 2;
    }
    fs::path demo = fs::absolute(argv[1]);
    fs::path work = fs::temp_directory_path() / ("lumitape-a11ytour-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy_file(demo, work / "lumidemo.dat");
    fs::current_path(work);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumitape");
    TestDriver::Install();
    TestDriver::OnDialog("AboutBox", [](HWND box) { EndDialog(box, 1); });
    HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
    if (!window) return 1;
    TestDriver::DrainPostedMessages();
    QWidget* main = window->widget;
    main->show();
    main->activateWindow();
    platform_internal::MainOf(window)->Client()->setFocus();
    Settle();

    const std::map<std::string, int> keys = {{"Down", Qt::Key_Down},
                                             {"Next", Qt::Key_PageDown},
                                             {"Space", Qt::Key_Space},
                                             {"Home", Qt::Key_Home}};
    Commands commands;
    std::unique_ptr<QDialog> box;
    Say("ready");
    for (;;) {
        std::string line = commands.Next();
        if (line == "quit") break;
        if (line.rfind("key ", 0) == 0 && keys.count(line.substr(4))) {
            TestDriver::PressKey(window, keys.at(line.substr(4)));
            Settle();
            Say("ok");
        } else if (line == "short" || line == "long") {
            SendMessage(window, WM_COMMAND, line == "short" ? IDM_SHORTFORMAT : IDM_LONGFORMAT, 0);
            InvalidateRect(window, nullptr, true);
            UpdateWindow(window);
            Settle();
            Say("ok");
        } else if (line == "msgbox") {
            box = platform_internal::BuildMessageBox(
                window,
                "Error 2 opening " + QString::fromStdString((work / "lost.dat").string()) + ".",
                "FileRecords()", MB_ICONHAND | MB_OK);
            box->show();
            Settle();
            Say("ok");
        } else if (line == "close") {
            box.reset();
            Settle();
            Say("ok");
        } else if (line == "tour") {
            int shown = 0;
            TourDialogs(window, [&](HWND dialog) {
                QWidget* w = dialog->widget;
                w->show();
                w->activateWindow();
                Settle();
                ++shown;
                Say("dialog " + dialog->templateName + "\t" + w->windowTitle().toStdString());
                while (commands.Next() != "next") {
                }
                w->hide();
                Settle();
            });
            Say("ok " + std::to_string(shown));
        } else {
            Say("unknown " + line);
        }
    }
    box.reset();
    DestroyWindow(window);
    TestDriver::DrainPostedMessages();
    fs::current_path(demo.parent_path());
    fs::remove_all(work);
    return 0;
}
