// A journal of pending edits of any content, left beside a catalog: read,
// matched to the catalog, and written anew from what was read, which must
// read back the same.
#include <string>

#include "fuzz.h"
#include "memoryfs.h"
#include "transactions/journal.h"

namespace {

// Flattens a list into one code byte and the raw record per node, so comparing two strings
// compares order, codes and every record byte at once. An empty list gives an empty string.
std::string Contents(const TransactionNode* list) {
    std::string out;
    for (; list; list = list->next) {
        FUZZ_CHECK(list->code == 'A' || list->code == 'D');
        out += list->code;
        out.append(reinterpret_cast<const char*>(&list->record), sizeof list->record);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    MemoryFileSystem fs;
    fs.Put("lumidata.dat", std::string(384 * 3, ' '));
    fs.Put("lumidata.jnl", std::string(in.Rest()));
    JournalContents found;
    JournalState state = ReadJournal(fs, "lumidata.dat", found);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    // The journal file was put there above, even if with no bytes, so it can't be reported as
    // absent.
    FUZZ_CHECK(state != JournalState::None);
    if (state == JournalState::Unreadable) {
        FUZZ_CHECK(found.list == nullptr);
        return 0;
    }
    FUZZ_CHECK(found.edits > 0 || (found.firstTime == 0 && found.lastTime == 0));
    // Taken before Rewrite is handed the list, so the later comparison rests on what the first
    // read gave.
    const std::string read = Contents(found.list);
    PendingJournal journal;
    journal.Attach(fs, "lumidata.dat");
    FUZZ_CHECK(journal.Rewrite(fs, found.list, found.saveAsTarget, found.firstTime) == 0);
    journal.Close(fs);
    FUZZ_CHECK(fs.OpenDescriptors() == 0);
    JournalContents again;
    JournalState now = ReadJournal(fs, "lumidata.dat", again);
    // With neither edits nor a save-as target there is nothing to keep, and the next read must
    // find no journal at all.
    if (read.empty() && found.saveAsTarget.empty()) {
        FUZZ_CHECK(now == JournalState::None);
    } else {
        FUZZ_CHECK(now == JournalState::Matches);
        FUZZ_CHECK(!again.torn);
        FUZZ_CHECK(Contents(again.list) == read);
        FUZZ_CHECK(again.saveAsTarget == found.saveAsTarget);
    }
    FreeTransactions(found.list);
    FreeTransactions(again.list);
    return 0;
}
