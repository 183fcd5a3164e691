// Cancelling the whole long report on a slow port: LPT1 is a FIFO read by a
// thread at a few KB a second, or at one byte every 10 ms, through a pipe
// buffer of one page of memory, as a printer with a small buffer takes it.
// At a moment that moves from one iteration to the next the thread clicks
// Cancel in the progress box (a mouse press and release posted to the real
// button, from outside the job's loop); the time runs from that click to
// the first paint of the box saying "Aborting Print Job". Each job must
// then end at a page end: what the port took is whole pages of the report
// and nothing after the last page end. Once the box has answered, the
// thread takes the rest at full speed, so that an iteration does not wait
// minutes for the page to end.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "benchrecords.h"
#include "benchwindow.h"
#include "printing/printerchoice.h"
#include "printing/printjob_dlg.h"
#include "reportcheck.h"
#include "resources/ids_printing.h"
#include "sidebyside.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The port's reader, on a thread of its own.
struct SlowPort {
    std::string path;
    std::size_t bytesPerTick;  // taken every 10 ms until the box answers
    std::chrono::milliseconds clickAfter;
    std::atomic<QWidget*> cancel{nullptr};
    std::atomic<bool> answered{false};
    std::atomic<bool> clicked{false};
    Clock::time_point clickAt;
    std::string taken;
    bool opened = false;

    void Run(int fd) {
        std::vector<char> buffer(1 << 16);
        Clock::time_point connected{};
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5) < 0) break;
            if (opened && !clicked && Clock::now() - connected >= clickAfter && cancel.load())
                Click();
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            const std::size_t want = answered ? buffer.size() : bytesPerTick;
            const ssize_t got = ::read(fd, buffer.data(), want);
            if (got == 0) break;  // the job closed the port
            if (got < 0) continue;
            if (!opened) connected = Clock::now();
            opened = true;
            taken.append(buffer.data(), static_cast<std::size_t>(got));
            if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // A left click on the button, as the window system delivers one.
    void Click() {
        QWidget* button = cancel.load();
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        clickAt = Clock::now();
        clicked = true;
        QCoreApplication::postEvent(
            button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
};

// In the job's own thread: hands the progress box's Cancel button to the
// reader, and notes when its status first paints the answer.
class BoxWatch : public QObject {
public:
    BoxWatch(HWND main, SlowPort& port) : main_(main), port_(port) {
        qApp->installEventFilter(this);
    }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    std::optional<Clock::time_point> answeredAt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        HWND box = JobOf(main_).abortBox;
        if (!box) return false;
        if (!port_.cancel.load())
            if (HWND cancel = GetDlgItem(box, IDCANCEL)) port_.cancel = cancel->widget.data();
        if (event->type() == QEvent::Paint && port_.clicked && !answeredAt) {
            HWND status = GetDlgItem(box, IDC_ABORT_STATUS);
            if (status && watched == status->widget.data() &&
                GetDlgItemText(box, IDC_ABORT_STATUS) == "Aborting Print Job") {
                answeredAt = Clock::now();
                port_.answered = true;
            }
        }
        return false;
    }

private:
    HWND main_;
    SlowPort& port_;
};

// Whole pages of the report: as many as there are page ends, each of the
// records it should hold, and nothing after the last page end.
std::string CheckCancelledReport(const std::string& text,
                                 const std::vector<CatalogRecord>& catalog) {
    if (text.size() < 2 || text.substr(text.size() - 2) != "\f\r")
        return "the port's text does not end at a page end";
    std::size_t pages = 0;
    for (std::size_t at = text.find("\f\r"); at != std::string::npos;
         at = text.find("\f\r", at + 2))
        ++pages;
    const std::vector<CatalogRecord> printed(
        catalog.begin(), catalog.begin() + static_cast<long>(std::min(catalog.size(), pages * 7)));
    // The complete report of those records would end with one page end more.
    return CheckLongReport(text + "\f\r", printed);
}

void CancelOnSlowPort(benchmark::State& state, std::size_t bytesPerTick) {
    BenchWindow view("lumitape-bench-cancel", IDM_LONGFORMAT);
    const std::vector<CatalogRecord> catalog = ReadCatalog(BenchCatalog());
    const std::string fifo = (view.folder / "lpt1").string();
    Require(::mkfifo(fifo.c_str(), 0600) == 0, "cannot make a FIFO for the port");
    setenv("LUMITAPE_LPT1", fifo.c_str(), 1);
    view.session->ThePrinterChoice.DirectPort = 1;
    SideBySide timing;
    int iteration = 0;
    for (auto _ : state) {
        SlowPort port;
        port.path = fifo;
        port.bytesPerTick = bytesPerTick;
        port.clickAfter = std::chrono::milliseconds(150 + 53 * (iteration++ % 10));
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        Require(fd >= 0, "cannot read the FIFO");
        // One page of memory between the job and the reader.
        ::fcntl(fd, F_SETPIPE_SZ, 4096);
        std::thread reader([&port, fd] { port.Run(fd); });
        {
            BoxWatch watch(view.window, port);
            SendMessage(view.window, WM_COMMAND, IDM_PRINTFILE, 0);
            SettleOnScreen();
            port.answered = true;
            reader.join();
            ::close(fd);
            Require(port.clicked && watch.answeredAt.has_value(),
                    "the job ended before its Cancel was clicked, or the box never answered");
            const double seconds =
                std::chrono::duration<double>(*watch.answeredAt - port.clickAt).count();
            timing.AddCommand(seconds);
            state.SetIterationTime(seconds);
        }
        const std::string wrong = CheckCancelledReport(port.taken, catalog);
        Require(wrong.empty(), "the cancelled report: " + wrong);
        Require(port.taken.size() < 1000000, "the job went on after its Cancel");
        state.counters["pages_taken"] =
            static_cast<double>(std::count(port.taken.begin(), port.taken.end(), '\f'));
    }
    view.session->ThePrinterChoice.DirectPort = 0;
    unsetenv("LUMITAPE_LPT1");
    timing.Report(state);
    // The box's answer has no peer: the goal is 50 ms.
    state.counters.erase("peer_ms");
    state.counters.erase("ratio");
}

}  // namespace

BENCHMARK_CAPTURE(CancelOnSlowPort, kb_4_per_second, 40)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(CancelOnSlowPort, byte_per_10ms, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
