#include "transactions/journal_wnd.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "catalog/catalogfiles.h"
#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/openfile.h"
#include "platform/timer.h"
#include "resources/strings.h"
#include "storage/failure.h"

PendingJournal TheJournal;

namespace {

enum : int {
    IDS_JNL_QUESTION = 795,
    IDS_JNL_CAPTION = 796,
    IDS_JNL_MADE = 797,
    IDS_JNL_REPLACED = 798,
    IDS_JNL_TORN = 799,
    IDS_JNL_WRITE = 1130,
    IDS_JNL_UNREADABLE = 1131,
    IDS_JNL_FOUND = 1132,
};

// The program's clock, which the entry dates come from too.
std::int64_t Now() {
    std::tm t = LocalTime();
    return static_cast<std::int64_t>(std::mktime(&t));
}

std::string Target() { return std::string(SaveAsTarget.Path()); }

void Said(HWND owner, int error) {
    if (error)
        ShowFailure(owner, Failure(IDS_JNL_WRITE, IDS_JNL_CAPTION, TheJournal.Path(), error));
}

std::string Day(std::int64_t t, const char* format) {
    std::time_t time = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&time, &local);
    char text[40];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// "on 2027-01-03 at 21:10", "on 2027-01-03 between 21:10 and 22:05", or
// "between 2027-01-02 and 2027-01-03".
std::string WhenMade(const JournalContents& c) {
    const std::string first = Day(c.firstTime, "%Y-%m-%d"), last = Day(c.lastTime, "%Y-%m-%d");
    if (Day(c.firstTime, "%Y-%m-%d %H:%M") == Day(c.lastTime, "%Y-%m-%d %H:%M"))
        return "on " + first + " at " + Day(c.firstTime, "%H:%M");
    if (first == last)
        return "on " + first + " between " + Day(c.firstTime, "%H:%M") + " and " +
               Day(c.lastTime, "%H:%M");
    return "between " + first + " and " + last;
}

std::string Text(int id) { return std::string(StringText(id)); }

}  // namespace

void JournalInserts(HWND owner, const std::vector<PendingJournal::Node>& nodes) {
    Said(owner, TheJournal.RecordInserts(ProgramFileSystem(), nodes, PendingTransactions, Target(),
                                         Now()));
}

void JournalAdditions(HWND owner, const std::vector<const CatalogRecord*>& records) {
    Said(owner, TheJournal.RecordAdditions(ProgramFileSystem(), records, PendingTransactions,
                                           Target(), Now()));
}

void JournalWithdrawals(HWND owner, const std::vector<int>& indexes) {
    Said(owner, TheJournal.RecordWithdrawals(ProgramFileSystem(), indexes, PendingTransactions,
                                             Target(), Now()));
}

void JournalAnew(HWND owner) {
    if (!TheJournal.Attached()) return;
    Said(owner, TheJournal.Rewrite(ProgramFileSystem(), PendingTransactions, Target(), Now()));
}

void JournalSaveAs(HWND) {
    // The update that writes the target follows at once and tells what the
    // disk refuses.
    TheJournal.RecordSaveAs(ProgramFileSystem(), PendingTransactions, Target(), Now());
}

void JournalPlacing(const std::string& work, const std::string& target) {
    // Not known as applied, the edits are offered again after a crash, with
    // the catalog said to be replaced: the user still decides.
    TheJournal.RecordPlacing(ProgramFileSystem(), work, target, PendingTransactions, Target(),
                             Now());
}

void JournalRemove() { TheJournal.Remove(ProgramFileSystem()); }

bool AttachJournal(HWND main) {
    FileSystem& fs = ProgramFileSystem();
    const std::string catalog(CurrentCatalog.Path());
    // A window that only views the catalog leaves its journal to the one
    // that holds it.
    TheJournal.Attach(fs, CatalogViewOnly ? std::string() : catalog);
    if (!TheJournal.Attached()) return false;
    JournalContents found;
    JournalState state = ReadJournal(fs, catalog, found);
    struct Freed {
        TransactionNode*& list;
        ~Freed() { FreeTransactions(list); }
    } freed{found.list};
    switch (state) {
    case JournalState::None: return false;
    case JournalState::Unreadable:
        ShowFailure(main, Failure(IDS_JNL_UNREADABLE, IDS_JNL_CAPTION, TheJournal.Path(), EINVAL));
        return false;
    case JournalState::Applied: JournalRemove(); return false;
    case JournalState::Matches:
    case JournalState::Replaced: break;
    }
    const int count = CountTransactions(found.list);
    if (count == 0 && found.saveAsTarget.empty()) {
        JournalRemove();
        return false;
    }
    std::string head(TheJournal.Path().size() + 120, '\0');
    head.resize(static_cast<std::size_t>(
        std::snprintf(head.data(), head.size(), Text(IDS_JNL_FOUND).c_str(),
                      TheJournal.Path().c_str(), static_cast<long long>(count))));
    char made[120];
    std::snprintf(made, sizeof made, Text(IDS_JNL_MADE).c_str(), WhenMade(found).c_str());
    std::string text = head + "\n" + made + "\n";
    if (state == JournalState::Replaced) text += Text(IDS_JNL_REPLACED) + "\n";
    if (found.torn) text += Text(IDS_JNL_TORN) + "\n";
    text += Text(IDS_JNL_QUESTION);
    if (MessageBoxNamingFile(main, text, Text(IDS_JNL_CAPTION).c_str(),
                             MB_ICONQUESTION | MB_YESNO) != IDYES) {
        JournalRemove();
        return false;
    }
    FreeTransactions(PendingTransactions);
    PendingTransactions = found.list;
    found.list = nullptr;
    if (!found.saveAsTarget.empty()) OpenFile(found.saveAsTarget.c_str(), SaveAsTarget, OF_PARSE);
    // From here on the journal is of the catalog as it is now, without the
    // part that was cut short.
    Said(main, TheJournal.Rewrite(fs, PendingTransactions, Target(), found.firstTime));
    return true;
}
