/*
 * Keeps a session's journal in step with its pending transactions and, when a catalog is opened,
 * offers back the edits a journal still holds. The recording functions hand the session's
 * PendingJournal the pending list, the Save As target and the current time; those given an owner
 * window show a failed write there, while the others drop the result. AttachJournal attaches and
 * reads the journal, asks the user and, depending on the answer, removes it or moves its edits
 * into the session and rewrites it.
 */
#include "transactions/journal_wnd.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/errorbox.h"
#include "platform/msgbox.h"
#include "platform/openfile.h"
#include "platform/timer.h"
#include "resources/stringids.h"
#include "resources/strings.h"
#include "storage/failure.h"
#include "storage/filenames.h"
#include "transactions/transactionsession.h"

namespace {

// The program's clock, which the entry dates come from too.
std::int64_t Now() {
    std::tm t = LocalTime();
    return static_cast<std::int64_t>(std::mktime(&t));
}

std::string Target(const TransactionSession& s) { return std::string(s.SaveAsTarget.Path()); }

void Said(HWND owner, const TransactionSession& s, int error) {
    if (error) ShowFailure(owner, Failure(IDS_JNL_WRITE, IDS_JNL_CAPTION, s.Journal.Path(), error));
}

// The buffer must hold the formatted text and its terminator, or strftime leaves it undefined; the
// longest format used here takes 16 characters for a four-digit year.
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
    // Compared as text down to the minute, so edits at 21:10:05 and 21:10:50 count as one moment
    // and read "at 21:10".
    if (Day(c.firstTime, "%Y-%m-%d %H:%M") == Day(c.lastTime, "%Y-%m-%d %H:%M"))
        return "on " + first + " at " + Day(c.firstTime, "%H:%M");
    if (first == last)
        return "on " + first + " between " + Day(c.firstTime, "%H:%M") + " and " +
               Day(c.lastTime, "%H:%M");
    return "between " + first + " and " + last;
}

std::string Text(int id) { return std::string(StringText(id)); }

}  // namespace

void JournalInserts(HWND owner, TransactionSession& s,
                    const std::vector<PendingJournal::Node>& nodes) {
    Said(owner, s,
         s.Journal.RecordInserts(ProgramFileSystem(), nodes, s.PendingTransactions, Target(s),
                                 Now()));
}

void JournalAdditions(HWND owner, TransactionSession& s,
                      const std::vector<const CatalogRecord*>& records) {
    Said(owner, s,
         s.Journal.RecordAdditions(ProgramFileSystem(), records, s.PendingTransactions, Target(s),
                                   Now()));
}

void JournalWithdrawals(HWND owner, TransactionSession& s, const std::vector<int>& indexes) {
    Said(owner, s,
         s.Journal.RecordWithdrawals(ProgramFileSystem(), indexes, s.PendingTransactions, Target(s),
                                     Now()));
}

void JournalAnew(HWND owner, TransactionSession& s) {
    if (!s.Journal.Attached()) return;
    Said(owner, s, s.Journal.Rewrite(ProgramFileSystem(), s.PendingTransactions, Target(s), Now()));
}

void JournalSaveAs(TransactionSession& s) {
    // The update that writes the target follows at once and tells what the
    // disk refuses.
    s.Journal.RecordSaveAs(ProgramFileSystem(), s.PendingTransactions, Target(s), Now());
}

void JournalPlacing(TransactionSession& s, const std::string& work, const std::string& target) {
    // Not known as applied, the edits are offered again after a crash, with
    // the catalog said to be replaced: the user still decides.
    s.Journal.RecordPlacing(ProgramFileSystem(), work, target, s.PendingTransactions, Target(s),
                            Now());
}

void JournalRemove(TransactionSession& s) { s.Journal.Remove(ProgramFileSystem()); }

void JournalApplied(TransactionSession& s) { s.Journal.RemoveApplied(ProgramFileSystem()); }

bool AttachJournal(HWND main, TransactionSession& s) {
    FileSystem& fs = ProgramFileSystem();
    const std::string catalog(s.CurrentCatalog.Path());
    // A window that only views the catalog leaves its journal to the one
    // that holds it.
    s.Journal.Attach(fs, s.CatalogViewOnly ? std::string() : catalog);
    if (!s.Journal.Attached()) return false;
    JournalContents found;
    JournalState state = ReadJournal(fs, catalog, found);
    // Frees the list that was read on every return below. It refers to `found.list` itself, so
    // setting that to null hands the nodes over and leaves nothing to free.
    struct Freed {
        TransactionNode*& list;
        ~Freed() { FreeTransactions(list); }
    } freed{found.list};
    switch (state) {
    case JournalState::None: return false;
    case JournalState::Unreadable:
        ShowFailure(main, Failure(IDS_JNL_UNREADABLE, IDS_JNL_CAPTION, s.Journal.Path(), EINVAL));
        return false;
    // These edits are already in the catalog; offering them again would apply them twice.
    case JournalState::Applied: JournalRemove(s); return false;
    case JournalState::Matches:
    case JournalState::Replaced: break;
    }
    const int count = CountTransactions(found.list);
    // With no edits but a Save As target the journal is still worth offering, so both must be
    // absent before it is dropped unasked.
    if (count == 0 && found.saveAsTarget.empty()) {
        JournalRemove(s);
        return false;
    }
    // A Save As target alone is told of as one edit.
    const bool one = count <= 1;
    const std::string journal = ShownFileName(s.Journal.Path());
    std::string head(journal.size() + 120, '\0');
    // snprintf returns the length without the terminator, and the resize cuts the unused tail off.
    // The message's own words and the count have to fit in the 120 bytes beyond the name, and the
    // format must read the count as a long long.
    head.resize(static_cast<std::size_t>(std::snprintf(
        head.data(), head.size(), Text(one ? IDS_JNL_FOUND_ONE : IDS_JNL_FOUND).c_str(),
        journal.c_str(), static_cast<long long>(count))));
    // WhenMade takes at most 37 characters with four-digit years, which leaves the rest for the
    // message around it.
    char made[120];
    std::snprintf(made, sizeof made, Text(one ? IDS_JNL_MADE_ONE : IDS_JNL_MADE).c_str(),
                  WhenMade(found).c_str());
    std::string text = head + "\n" + made + "\n";
    if (state == JournalState::Replaced)
        text += Text(one ? IDS_JNL_REPLACED_ONE : IDS_JNL_REPLACED) + "\n";
    if (found.torn) text += Text(IDS_JNL_TORN) + "\n";
    text += Text(one ? IDS_JNL_QUESTION_ONE : IDS_JNL_QUESTION);
    // Declining is final: the journal is deleted and its edits with it.
    if (MessageBoxNamingFile(main, text, Text(IDS_JNL_CAPTION).c_str(),
                             MB_ICONQUESTION | MB_YESNO) != IDYES) {
        JournalRemove(s);
        return false;
    }
    FreeTransactions(s.PendingTransactions);
    s.PendingTransactions = found.list;
    // The session owns the nodes now; left set, this pointer would make `freed` delete them under
    // it.
    found.list = nullptr;
    // OF_PARSE fills in the path without opening the file. This has to come before the rewrite,
    // which takes the target from the session.
    if (!found.saveAsTarget.empty()) OpenFile(found.saveAsTarget.c_str(), s.SaveAsTarget, OF_PARSE);
    // From here on the journal is of the catalog as it is now, without the
    // part that was cut short.
    Said(main, s, s.Journal.Rewrite(fs, s.PendingTransactions, Target(s), found.firstTime));
    return true;
}
