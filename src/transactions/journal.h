#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/filelock.h"
#include "storage/filesystem.h"
#include "transactions/pending.h"

// The pending edits of a catalog, kept on the disk beside it so that a
// crash, a kill or a power cut between queuing them and the update loses
// none. The journal is a magic, then entries appended one by one, each
// flushed before the command that made it returns:
//
//     kind (1 byte), payload length (4 bytes, little-endian),
//     time (8 bytes, seconds since 1970), payload, CRC-32 of all before (4)
//
// The first entry describes the catalog as it was when the journal began;
// replaying the others with the list's own routines gives back the pending
// transactions exactly, in their order. An entry cut short or damaged (a
// power cut during its write) ends the journal there.

// "lumidata.dat" -> "lumidata.jnl", as the backup takes ".bak".
std::string JournalFileName(const std::string& catalog);

// What a journal left behind holds.
struct JournalContents {
    FileIdentity catalog;             // the catalog when the journal began
    TransactionNode* list = nullptr;  // the edits, the caller's to free
    std::string saveAsTarget;         // a Save As waiting to be written
    int edits = 0;                    // entries of edits replayed
    std::int64_t firstTime = 0;       // when the first and the last edit was made
    std::int64_t lastTime = 0;
    bool torn = false;  // an entry at the end was cut short or damaged and is dropped
    // An update put the result in place as `placedFile`, the file then
    // being `placed`: when that file is still so, the edits are applied.
    std::string placedFile;
    FileIdentity placed;
};

// Reads the journal in `bytes`. False when it is no journal at all (a
// wrong magic); a damaged tail is no failure but `torn`.
bool ParseJournal(std::string_view bytes, JournalContents& contents);

enum class JournalState {
    None,      // no journal
    Applied,   // an update applied its edits, but the journal was not yet removed
    Matches,   // left behind for this very catalog
    Replaced,  // the catalog was replaced since the journal began
    Unreadable,
};
// Reads the journal of `catalog` and tells how it stands to it.
JournalState ReadJournal(FileSystem& fs, const std::string& catalog, JournalContents& contents);

// The journal of the open catalog, written while this program holds the
// catalog's lock. Each Record... call appends one entry and returns once it
// is on the disk: 0 or the error (the edit itself stays queued).
class PendingJournal {
public:
    PendingJournal() = default;
    PendingJournal(const PendingJournal&) = delete;
    PendingJournal& operator=(const PendingJournal&) = delete;
    ~PendingJournal();

    // From now on the journal of `catalog` (empty: none); a file still
    // open is closed and left as it is.
    void Attach(FileSystem& fs, const std::string& catalog);
    const std::string& Path() const { return path_; }
    bool Attached() const { return !path_.empty(); }

    // Each call below is made once the list is `after` and the Save As
    // target `target`, with the time `now`.
    //
    // Nodes linked in turn by InsertTransaction, all in one entry (both
    // halves of a change).
    struct Node {
        char code;
        const CatalogRecord* record;
    };
    int RecordInserts(FileSystem& fs, const std::vector<Node>& nodes, const TransactionNode* after,
                      const std::string& target, std::int64_t now);
    // Additions linked by AddTransactions, all in one entry.
    int RecordAdditions(FileSystem& fs, const std::vector<const CatalogRecord*>& records,
                        const TransactionNode* after, const std::string& target, std::int64_t now);
    // The nodes at `indexes` of the list before withdrawn (RemoveMarkedTransactions).
    int RecordWithdrawals(FileSystem& fs, const std::vector<int>& indexes,
                          const TransactionNode* after, const std::string& target,
                          std::int64_t now);
    // The whole list as it now stands, replacing what the entries before made.
    int RecordList(FileSystem& fs, const TransactionNode* after, const std::string& target,
                   std::int64_t now);
    // A Save As target chosen (empty: none any more).
    int RecordSaveAs(FileSystem& fs, const TransactionNode* after, const std::string& target,
                     std::int64_t now);
    // The update's result is about to take the name `placed`; `work`, the
    // file that will, is complete and flushed.
    int RecordPlacing(FileSystem& fs, const std::string& work, const std::string& placed,
                      const TransactionNode* after, const std::string& target, std::int64_t now);

    // Writes the journal anew, holding `list` and `target` as edits made at
    // `since`, for the catalog as it is now: what a journal left behind
    // becomes once its edits are taken back.
    int Rewrite(FileSystem& fs, const TransactionNode* list, const std::string& target,
                std::int64_t since);
    // The edits are applied or discarded: the journal goes.
    int Remove(FileSystem& fs);
    // The update whose placing was the last entry has put its result in
    // place, on the disk: the journal goes without waiting for the folder,
    // since one that a power cut brings back says that its edits are
    // applied. Otherwise as Remove.
    int RemoveApplied(FileSystem& fs);
    // Closes the file and leaves it: the program ends without a word, as
    // a signal ends it.
    void Close(FileSystem& fs);

private:
    int Append(FileSystem& fs, char kind, std::string_view payload, std::int64_t now);
    int Edit(FileSystem& fs, char kind, std::string_view payload, const TransactionNode* after,
             const std::string& target, std::int64_t now);

    std::string catalog_;
    std::string path_;
    int fd_ = -1;
    bool placed_ = false;  // the last entry on the disk is a placing
};

// One entry's bytes, for tests and the fuzzer's corpus.
std::string JournalEntry(char kind, std::string_view payload, std::int64_t time);
inline constexpr std::string_view kJournalMagic{"LUMIJRN1", 8};
