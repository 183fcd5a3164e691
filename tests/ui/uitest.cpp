/*
 * Runs the main window for the UI tests and plays the user against it. SetUp makes a session, a
 * driver and a folder, Start opens the window on that session, and TearDown undoes it all;
 * g_running lets free functions reach the same session. The cancel helpers queue a script that
 * watches a print job's progress box, and SlowPort slows the writes to one descriptor.
 */
#include "uitest.h"

#include <unistd.h>

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/mainwnd.h"
#include "platform/dialog.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/timer.h"
#include "platform/window_p.h"
#include "resources/ids_about.h"
#include "resources/ids_csv.h"
#include "resources/ids_files.h"
#include "resources/ids_printing.h"
#include "transactions/pending.h"

void CancelJobAt(int records, CancelBy by, CancelSeen& seen) {
    // A job shows its counter and lets input through on the clock's beat:
    // here a beat has gone by at every reading, so at every record.
    TestDriver::SetTicks(0, ProgressPace::kIntervalMs);
    // At least `records`, not exactly, since the counter may have moved on between two looks. The
    // field must hold a number, or stoi throws.
    CancelJobWhen(
        [records](HWND box) { return std::stoi(GetDlgItemText(box, IDC_ABORT_RECORD)) >= records; },
        by, seen);
}

namespace {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(int& count) : count_(count) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count_;
        return false;
    }

private:
    int& count_;
};

}  // namespace

// The script only sets up a watch and returns, so the job goes on and the watch fires later from
// its pump. `seen` is held by reference and must live until the job has ended.
void CancelJobWhen(std::function<bool(HWND box)> due, CancelBy by, CancelSeen& seen) {
    TestDriver::OnDialog(kAbortTemplate, [due, by, &seen](HWND box) {
        HWND main = GetParent(box);
        QWidget* dialog = box->widget;
        auto* paints = new PaintCounter(seen.paintsBefore);
        paints->setParent(dialog);
        dialog->installEventFilter(paints);
        // Looked at on every pass of the job's message pump.
        auto* watch = new QTimer;
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, [=, &seen] {
            // The job ended before `due` held: seen.given stays as it was.
            if (!IsWindow(box)) {
                watch->deleteLater();
                return;
            }
            if (!due(box)) return;
            // Stopped before the key or click, whose handling may run the event loop and could
            // otherwise give Cancel twice.
            watch->stop();
            watch->deleteLater();
            dialog->removeEventFilter(paints);
            seen.given = true;
            seen.mainDisabled = !IsWindowEnabled(main);
            seen.page = GetDlgItemText(box, IDC_ABORT_PAGE);
            QWidget* focused = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            switch (by) {
            case CancelBy::Space: QTest::keyClick(focused, Qt::Key_Space); break;
            case CancelBy::Escape: QTest::keyClick(focused, Qt::Key_Escape); break;
            case CancelBy::Return: QTest::keyClick(focused, Qt::Key_Return); break;
            case CancelBy::Click:
                QTest::mouseClick(GetDlgItem(box, IDCANCEL)->widget, Qt::LeftButton);
                break;
            }
            // Read after the Cancel, unlike the page, so it shows the box's answer to it.
            seen.status = GetDlgItemText(box, IDC_ABORT_STATUS);
        });
        watch->start();
    });
}

int SlowPort::OpenPort(const std::string& path, int& fd) {
    int e = FileSystemWrapper::OpenPort(path, fd);
    if (e == 0) {
        port_ = fd;
        path_ = path;
    }
    return e;
}

// Calls on the port alternate between busy and writing. With a limit of 700 and large writes it
// takes 300, 300 and 100 bytes, each after one EAGAIN; then comes another EAGAIN and EIO, or with
// stalls_ nothing but EAGAIN.
int SlowPort::WriteSome(int fd, const void* buffer, std::size_t n, std::size_t& wrote) {
    if (fd != port_) return FileSystemWrapper::WriteSome(fd, buffer, n, wrote);
    busyNow_ = !busyNow_;
    if (busyNow_ || (stalls_ && taken >= limit_)) {
        ++busy;
        return EAGAIN;
    }
    if (taken >= limit_) return EIO;
    int e = FileSystemWrapper::WriteSome(fd, buffer, std::min({n, kChunk, limit_ - taken}), wrote);
    if (e == 0) taken += wrote;
    return e;
}

// The path is reported as Other only once it has been opened as the port; before that its real
// kind shows.
int SlowPort::Status(const std::string& path, bool followLinks, FileStatus& status) {
    int e = FileSystemWrapper::Status(path, followLinks, status);
    if (e == 0 && !path_.empty() && path == path_) status.kind = FileStatus::Kind::Other;
    return e;
}

int SlowPort::WaitWritable(int fd, int milliseconds) {
    return fd == port_ ? 0 : FileSystemWrapper::WaitWritable(fd, milliseconds);
}

std::vector<std::vector<std::string>> PageTexts(const TestDriver::PrintJob& job) {
    std::vector<std::vector<std::string>> pages;
    for (const auto& page : job.pages) {
        pages.emplace_back();
        for (const auto& t : page)
            pages.back().push_back(std::to_string(t.x) + "," + std::to_string(t.y) + "," + t.text);
    }
    return pages;
}

namespace {
// Not the owner, which is session_ of the running test. Null before SetUp and after TearDown, when
// TestSession must not be called.
Session* g_running = nullptr;
}  // namespace

Session& TestSession() { return *g_running; }

// tm counts years from 1900 and months from 0: March 1995 is stored as 95 and 2. The weekday is
// not worked out.
std::tm DayAt(int year, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    return t;
}

void ChooseImportFile(const std::string& name) {
    TestDriver::OnDialog(kImportCsvFileTemplate, [name](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, name);
        TestDriver::PressKey(box, Qt::Key_Return);
    });
}

void UiTest::SetUp() {
    session_ = std::make_shared<Session>();
    g_running = session_.get();
    // Work files go where the test's TMP says, whatever TMPDIR the run has.
    if (const char* tmpdir = std::getenv("TMPDIR")) tmpdir_ = tmpdir;
    unsetenv("TMPDIR");
    TestDriver::Uninstall();
    TestDriver::Install();
    // LUMITAPE_UI_TEMP, which no test unsets, holds each test's folder for
    // the test that checks they are all removed, child processes' too.
    const char* base = std::getenv("LUMITAPE_UI_TEMP");
    temp_.emplace(base ? base : "/tmp", "lumitape-ui-");
    folder_ = temp_->Path();
}

// The window goes first, while its session and folder still exist. The driver's problems are read
// before it is uninstalled, and TMPDIR ends as SetUp found it.
void UiTest::TearDown() {
    Stop();
    session_.reset();
    g_running = nullptr;
    EXPECT_TRUE(TestDriver::Problems().empty())
        << "test driver: " << (TestDriver::Problems().empty() ? "" : TestDriver::Problems()[0]);
    temp_.reset();
    TestDriver::Uninstall();
    if (tmpdir_)
        setenv("TMPDIR", tmpdir_->c_str(), 1);
    else
        unsetenv("TMPDIR");
}

HWND UiTest::Start() {
    // The About box greets every start.
    TestDriver::OnDialog(kAboutTemplate, [](HWND box) { TestDriver::Click(box, IDOK); });
    // The About script must be queued before this call, during which the box opens.
    window_ = CreateMainWindow(true, SW_SHOWNORMAL, session_);
    startupDialogs_ = TestDriver::OpenedDialogs();
    TestDriver::ClearOpenedDialogs();
    LoadAccelerators("MyAccelerators");
    TestDriver::DrainPostedMessages();
    return window_;
}

HWND UiTest::StartOnScreen() {
    if (!Start()) return nullptr;
    // A window not exposed in time is still returned, but without the forced paint.
    if (window_->widget && QTest::qWaitForWindowExposed(window_->widget.data())) {
        UpdateWindow(window_);
        TestDriver::DrainPostedMessages();
    }
    return window_;
}

// Call it after Stop: a window still open would keep the old session while TestSession already
// gives the new one.
void UiTest::FreshSession() {
    session_ = std::make_shared<Session>();
    g_running = session_.get();
}

void UiTest::Stop() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
    TestDriver::DrainPostedMessages();
    // A quit request left by the closing window must not reach the next Start.
    TestDriver::ClearQuit();
}

void UiTest::WriteFile(const std::string& name, const std::string& bytes) {
    temp_->Write(name, bytes);
}

std::string UiTest::ReadFile(const std::string& name) const { return temp_->Read(name); }

bool UiTest::Exists(const std::string& name) const { return temp_->Exists(name); }

std::string UiTest::MenuText(int id) const { return GetMenuString(GetMenu(window_), id); }

std::vector<std::string> UiTest::MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : TestDriver::MessageBoxes()) texts.push_back(box.text);
    return texts;
}
