#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"
#include "catalog/catalogsession_wnd.h"
#include "catalog/record.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "storage/faultyfilesystem.h"
#include "storage/filesystem.h"
#include "support/files.h"
#include "support/filesystems.h"
#include "support/records.h"
#include "support/tempfolder.h"

// Each test runs in a fresh folder of its own, with the test driver
// answering for the user.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program's main window here, as the entry point does.
    HWND Start();
    // The same, and then on the screen and painted, as a user sees it: what
    // waits for that moment comes now.
    HWND StartOnScreen();
    // Closes it again if the test has not.
    void Stop();

    void WriteFile(const std::string& name, const std::string& bytes);
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    std::string MenuText(int id) const;
    std::vector<std::string> MessageTexts() const;
    // A session of its own for the next Start, as a program started anew
    // has; the old one goes, with what it held in memory.
    void FreshSession();

    std::optional<TempFolder> temp_;
    std::filesystem::path folder_;
    std::optional<std::string> tmpdir_;
    HWND window_ = nullptr;
    // The session of the test, which the window it starts owns too.
    std::shared_ptr<Session> session_;
    // The dialogs shown while the window was created.
    std::vector<std::string> startupDialogs_;
};

// The session of the running test: the one its main window owns, or the
// one its dialogs are handed when it starts none.
Session& TestSession();

// That date at `hour` o'clock, for the test driver's clock.
std::tm DayAt(int year, int month, int day, int hour);
// Import CSV's file box, when it opens, takes `name` as typed.
void ChooseImportFile(const std::string& name);

// How a user cancels a running print job in its progress box.
enum class CancelBy { Space, Escape, Return, Click };
// What the progress box showed when Cancel was given.
struct CancelSeen {
    bool given = false;
    bool mainDisabled = false;
    std::string status;
    std::string page;      // the page or label number shown then
    int paintsBefore = 0;  // paint events of the box before the Cancel
};
// Once the next job's progress box shows `records` records printed, Cancel
// is given to the box's real widgets by a key or a click, from the job's
// own message pump, while the job runs.
void CancelJobAt(int records, CancelBy by, CancelSeen& seen);
// The same once `due` says so, asked on every pass of the job's pump.
void CancelJobWhen(std::function<bool(HWND box)> due, CancelBy by, CancelSeen& seen);

// A printer's port slower than the job: a device, not a file, that takes a
// few hundred bytes at a time and is busy between them. Once it has taken
// `limit` bytes it fails, or with `stalls` takes nothing more, as a printer
// switched off.
class SlowPort : public FileSystemWrapper {
public:
    static constexpr std::size_t kChunk = 300;
    explicit SlowPort(std::size_t limit = std::numeric_limits<std::size_t>::max(),
                      bool stalls = false)
        : FileSystemWrapper(PosixFileSystem()), limit_(limit), stalls_(stalls) {}
    int OpenPort(const std::string& path, int& fd) override;
    int WriteSome(int fd, const void* buffer, std::size_t n, std::size_t& wrote) override;
    int WaitWritable(int fd, int milliseconds) override;
    // The job's pauses for a busy port pass at once: tests count tries.
    void Pause(int) override {}
    int Status(const std::string& path, bool followLinks, FileStatus& status) override;
    std::size_t taken = 0;  // bytes the port has taken
    int busy = 0;           // times it took none

private:
    int port_ = -1;
    std::string path_;
    bool busyNow_ = false;
    std::size_t limit_;
    bool stalls_;
};

// The pages of a logged print job as "x,y,text" lines, one list a page.
std::vector<std::vector<std::string>> PageTexts(const TestDriver::PrintJob& job);
