/*
 * Sorts fixed-size catalog records by a two-field key, in runs that are merged in pairs until one
 * is left. SortRecords sets up a Sorter, whose Run sends an input that fits job.memoryBytes to
 * RunInMemory and sorts any other through run files and Merge. Both ways build each run in a
 * SortTree and take the two oldest runs for each merge, adding the result at the back. The
 * sorter's queue names the work files it still has to answer for: Fail deletes them, while success
 * clears the queue and passes the last name to `output`.
 */
#include "views/sort.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "catalog/recordwindow.h"
#include "storage/recordstream.h"
#include "storage/workfiles.h"

namespace {

// Compares unsigned bytes, so values above 127 sort after ASCII whatever the sign of char. Two
// fields that agree up to a NUL are equal; bytes behind it don't count, and a field that fills its
// width needs no NUL.
int CompareField(const char* a, const char* b, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) break;
    }
    return 0;
}

// The sort tree: an unbalanced binary tree, equal keys to the right, so
// that equal records leave it in the order they came. It holds records
// themselves for the sort on disk, record numbers for the one in memory.
template <class Item>
struct SortTree {
    // Children are indexes into `nodes`, with -1 for none, because push_back may move the vector
    // and would leave pointers dangling. Node 0 is the root.
    struct Node {
        Item record;
        int left = -1;
        int right = -1;
    };
    std::vector<Node> nodes;
    // The number of nodes the latest record was compared with. Clearing `nodes` leaves it as it
    // was, which is why Full tests for an empty tree first: otherwise a run ended by depth would
    // make the next one look full before its first record.
    int lastDepth = 0;

    // A run ends once the tree is this deep or holds `runRecords`.
    bool Full(int runRecords) const {
        // Records that arrive in order make a chain: the 33rd passes 32 others, so the run ends
        // with 33 records. This bounds both the search in Insert and the recursion in WriteFrom,
        // provided callers ask before every Insert.
        return !nodes.empty() && (lastDepth >= 32 || static_cast<int>(nodes.size()) >= runRecords);
    }

    // `compare(a, b)` is below zero when `a` goes before `b`.
    template <class Compare>
    void Insert(const Item& r, const Compare& compare) {
        int depth = 0;
        int parent = -1;
        bool left = false;
        for (int at = nodes.empty() ? -1 : 0; at >= 0;) {
            ++depth;
            const Node& n = nodes[static_cast<std::size_t>(at)];
            parent = at;
            left = compare(r, n.record) < 0;
            at = left ? n.left : n.right;
        }
        nodes.push_back({r, -1, -1});
        int added = static_cast<int>(nodes.size()) - 1;
        // The link is set only after push_back, through the index, since a reference to the parent
        // taken in the search may no longer be valid.
        if (parent >= 0)
            (left ? nodes[static_cast<std::size_t>(parent)].left
                  : nodes[static_cast<std::size_t>(parent)].right) = added;
        lastDepth = depth;
    }

    // Hands every record to `take` in order, counting them in `written`
    // and ticking every 10th; false as soon as `take` fails.
    template <class Take, class Tick>
    bool Write(const Take& take, unsigned& written, const Tick& tick) const {
        return WriteFrom(nodes.empty() ? -1 : 0, take, written, tick);
    }

private:
    template <class Take, class Tick>
    bool WriteFrom(int at, const Take& take, unsigned& written, const Tick& tick) const {
        // In-order walk: it recurses into left subtrees only and loops along right links, so a
        // chain of ascending records costs no stack.
        while (at >= 0) {
            const Node& n = nodes[static_cast<std::size_t>(at)];
            if (!WriteFrom(n.left, take, written, tick)) return false;
            if (!take(n.record)) return false;
            // `written` belongs to the caller and runs on from one run to the next, so ticks come
            // at every 10th record of the sort, not of the run.
            if (++written % 10 == 0) tick();
            at = n.right;
        }
        return true;
    }
};

// The first 16 bytes of a record's sort key, as big-endian numbers: the
// bytes of each field up to its NUL, zeros after it, so that comparing two
// of them gives what comparing the fields gives, as far as they reach.
struct KeyPrefix {
    std::uint64_t high = 0, low = 0;
};

// Must choose its fields as CompareSortKeys does, or the prefixes would order records differently
// from the full comparison.
KeyPrefix PrefixOf(const CatalogRecord& r, char key) {
    unsigned char bytes[16] = {};
    std::size_t at = 0;
    auto put = [&](const char* field, std::size_t width) {
        // Stopping at the NUL leaves zeros behind it, so stray bytes there can't make equal fields
        // differ. The limit of 16 cuts a long second field short.
        for (std::size_t i = 0; i < width && at + i < sizeof bytes && field[i] != 0; ++i)
            bytes[at + i] = static_cast<unsigned char>(field[i]);
        // Moves on by the full width even after a short value, so the second field starts at the
        // same byte in every prefix.
        at += width;
    };
    if (key == 'L' || key == 'l') {
        put(r.cassette, sizeof r.cassette);
        put(r.index, sizeof r.index);
    } else {
        put(r.year, sizeof r.year);
        put(r.title, sizeof r.title);
    }
    KeyPrefix p;
    // The first byte ends up most significant: the bytes 'A', 'B' and six zeros give
    // 0x4142000000000000. Comparing the numbers therefore compares the bytes from left to right.
    for (int i = 0; i < 8; ++i) {
        p.high = p.high << 8 | bytes[i];
        p.low = p.low << 8 | bytes[8 + i];
    }
    return p;
}

// A record number with the prefix of its key, kept together so that the
// tree and the merges compare without a look-up elsewhere in memory.
struct KeyedItem {
    KeyPrefix prefix;
    std::uint32_t record = 0;
};

// Records held in memory, compared by their prefixes first.
struct KeyedRecords {
    const CatalogRecord* records = nullptr;
    char key = kYearOrder;

    // Different prefixes settle the order. Equal ones may still hide a difference past byte 16, so
    // only then are the records themselves looked up.
    int Compare(const KeyedItem& a, const KeyedItem& b) const {
        if (a.prefix.high != b.prefix.high) return a.prefix.high < b.prefix.high ? -1 : 1;
        if (a.prefix.low != b.prefix.low) return a.prefix.low < b.prefix.low ? -1 : 1;
        return CompareSortKeys(records[a.record], records[b.record], key);
    }
};

// Bytes read or written at a time by the sort held in memory.
constexpr std::size_t kBlockRecords = 512;

// Lives for one sort. `nextName` is kept across runs and merges so that each new name is searched
// for from where the last search stopped.
struct Sorter {
    FileSystem& fs;
    const SortJob& job;
    SortCounters& counters;
    Failures& failures;
    std::deque<std::string> queue;
    unsigned nextName = 0;

    void Show() {
        if (job.progress) job.progress(counters);
    }
    // Returns false in every case, so that callers can report and leave in one statement. Files
    // must be closed by the caller; only names in the queue are removed here.
    bool Fail(int message, int caption) {
        failures.push_back({message, caption});
        for (const std::string& name : queue) fs.Remove(name);
        queue.clear();
        return false;
    }

    // Writes the tree as one sorted run file and empties it for the next run. An empty tree still
    // makes a file, which gives an empty input a result.
    bool WriteRun(SortTree<CatalogRecord>& tree) {
        std::string name = NewTempName(fs, job.tempFolder, nextName);
        int fd = -1;
        if (fs.Open(name, FileSystem::Mode::CreateWork, fd) != 0)
            return Fail(IDS_SF_OPEN_RUN, IDS_SORTFILE_CAPTION);
        // Queued only once it has been created, so that Fail never removes a name this sort failed
        // to open.
        queue.push_back(name);
        RecordWriter<CatalogRecord> out(fs, fd);
        bool written = tree.Write([&](const CatalogRecord& r) { return out.Write(r) == 0; },
                                  counters.recordsOut, [this] { Show(); });
        if (written) written = out.Flush() == 0;
        Show();
        // Closed before any result is tested, so the descriptor is released on failure too. A
        // failed write is reported ahead of a failed close.
        int closed = fs.Close(fd);
        tree.nodes.clear();
        // A run that lost records would make a sorted view without them.
        if (!written) return Fail(IDS_TREE_WRITE, IDS_TREE_CAPTION);
        if (closed != 0) return Fail(IDS_SF_CLOSE_RUN, IDS_SORTFILE_CAPTION);
        return true;
    }

    // Widens the caller's range in place, so both ends must be set before the sort. The two tests
    // are independent, as one record may move both ends.
    void Widen(const CatalogRecord& r) {
        if (!job.range) return;
        if (CompareField(r.cassette, job.range->start, 5) < 0)
            std::memcpy(job.range->start, r.cassette, 5);
        if (CompareField(r.cassette, job.range->end, 5) > 0)
            std::memcpy(job.range->end, r.cassette, 5);
    }

    // Merges two sorted files into a new one at the back of the queue. The inputs stay queued, so
    // a failure here removes them along with the unfinished output; Run drops them after success.
    bool Merge(const std::string& first, const std::string& second, const std::string& into) {
        int f1 = -1, f2 = -1, f3 = -1;
        if (fs.Open(first, FileSystem::Mode::Read, f1) != 0)
            return Fail(IDS_MERGE_OPEN_1, IDS_MERGE_CAPTION);
        if (fs.Open(second, FileSystem::Mode::Read, f2) != 0) {
            fs.Close(f1);
            return Fail(IDS_MERGE_OPEN_2, IDS_MERGE_CAPTION);
        }
        if (fs.Open(into, FileSystem::Mode::CreateWork, f3) != 0) {
            fs.Close(f1);
            fs.Close(f2);
            return Fail(IDS_MERGE_OPEN_3, IDS_MERGE_CAPTION);
        }
        queue.push_back(into);
        // Only the output's close result is returned, since that is the one that can tell of lost
        // records.
        auto closeAll = [&] {
            fs.Close(f1);
            fs.Close(f2);
            return fs.Close(f3);
        };
        RecordReader<CatalogRecord> in1(fs, f1), in2(fs, f2);
        RecordWriter<CatalogRecord> out(fs, f3);
        // Compared where they were read and copied once, to the output.
        int e1 = 0, e2 = 0;
        const CatalogRecord* r1 = in1.Peek(e1);
        const CatalogRecord* r2 = in2.Peek(e2);
        counters.mergeCount = 0;
        for (;;) {
            // Tested before the end of input, because Peek returns null for both and a read error
            // would otherwise pass as a shorter file.
            if (e1 || e2) {
                closeAll();
                return Fail(e1 ? IDS_MERGE_READ_1 : IDS_MERGE_READ_2, IDS_MERGE_CAPTION);
            }
            if (!r1 && !r2) break;
            // Among equal records, the second file's go first.
            bool takeFirst = r1 && (!r2 || CompareSortKeys(*r1, *r2, job.key) < 0);
            if (out.Write(takeFirst ? *r1 : *r2) != 0) {
                closeAll();
                return Fail(IDS_MERGE_WRITE, IDS_MERGE_CAPTION);
            }
            if (++counters.mergeCount % 10 == 0) Show();
            // Only the side just written moves on; the other pointer still shows that file's next
            // record.
            if (takeFirst) {
                in1.Skip();
                r1 = in1.Peek(e1);
            } else {
                in2.Skip();
                r2 = in2.Peek(e2);
            }
        }
        int flushed = out.Flush();
        Show();
        // closeAll stands first in the condition so that it runs even when the flush failed.
        if (closeAll() != 0 || flushed != 0) return Fail(IDS_MERGE_WRITE, IDS_MERGE_CAPTION);
        return true;
    }

    // The input read whole into memory; runs and merges are made of record
    // numbers, counted as runs and merges on disk are, and only the result
    // is written.
    bool RunInMemory(std::string& output, std::size_t size) {
        int fd = -1;
        if (fs.Open(job.input, FileSystem::Mode::Read, fd) != 0)
            return Fail(IDS_SF_OPEN_INPUT, IDS_SORTFILE_CAPTION);
        // One record more than the size calls for, so the read that meets the end still has room
        // to come back short. A file of 1000 records gets room for 1001: 512 are read, then 489
        // are asked for and 488 come, which ends the loop without growing the buffer.
        std::size_t capacity = size / kRecordSize + 1;
        // Left uninitialised: every byte used is read first.
        std::unique_ptr<CatalogRecord[]> records(new CatalogRecord[capacity]);
        std::size_t have = 0;
        for (;;) {
            std::size_t room = capacity * kRecordSize - have;
            if (room == 0) {
                // The file grew since its size was taken.
                std::unique_ptr<CatalogRecord[]> more(new CatalogRecord[capacity * 2]);
                std::memcpy(more.get(), records.get(), have);
                records = std::move(more);
                capacity *= 2;
                continue;
            }
            std::size_t n = std::min(room, kBlockRecords * kRecordSize);
            std::size_t got = 0;
            if (fs.Read(fd, reinterpret_cast<char*>(records.get()) + have, n, got) != 0) {
                fs.Close(fd);
                return Fail(IDS_SF_READ, IDS_SORTFILE_CAPTION);
            }
            have += got;
            if (got < n) break;
        }
        if (fs.Close(fd) != 0) return Fail(IDS_SF_CLOSE_INPUT, IDS_SORTFILE_CAPTION);
        // The division drops a trailing part of a record, so it is never sorted; `fragment`
        // remembers it for the report at the end.
        auto count = static_cast<std::uint32_t>(have / kRecordSize);
        bool fragment = have % kRecordSize != 0;

        KeyedRecords keyed;
        // Taken only now, since growing the buffer above replaces it.
        keyed.records = records.get();
        keyed.key = job.key;
        std::deque<std::vector<KeyedItem>> runs;
        SortTree<KeyedItem> tree;
        auto compare = [&keyed](const KeyedItem& a, const KeyedItem& b) {
            return keyed.Compare(a, b);
        };
        tree.nodes.reserve(static_cast<std::size_t>(job.runRecords));
        auto tick = [this] { Show(); };
        auto writeRun = [&] {
            runs.emplace_back();
            runs.back().reserve(tree.nodes.size());
            std::vector<KeyedItem>& run = runs.back();
            tree.Write(
                [&run](const KeyedItem& r) {
                    run.push_back(r);
                    return true;
                },
                counters.recordsOut, tick);
            Show();
            tree.nodes.clear();
        };
        for (std::uint32_t i = 0; i < count; ++i) {
            // Asked before the insert, so the record that made the tree too deep stays in its run
            // and the next one starts a new run.
            if (tree.Full(job.runRecords)) writeRun();
            tree.Insert({PrefixOf(records[i], job.key), i}, compare);
            if (job.key == kLocationOrder) Widen(records[i]);
            if (++counters.recordsIn % 10 == 0) Show();
        }
        Show();
        // Run even for an empty tree: with no records it leaves one empty run, so runs.front()
        // below exists.
        writeRun();
        bool merged = runs.size() > 1;
        // Runs 1, 2, 3 merge as 1 with 2, leaving 3 and the merged run, then those two. As the
        // second run wins ties, equal records from the three come out in the order 2, 1, 3.
        while (runs.size() > 1) {
            counters.tempFiles = static_cast<unsigned>(runs.size());
            Show();
            const std::vector<KeyedItem>& first = runs[0];
            const std::vector<KeyedItem>& second = runs[1];
            std::vector<KeyedItem> into;
            into.reserve(first.size() + second.size());
            counters.mergeCount = 0;
            std::size_t a = 0, b = 0;
            while (a < first.size() || b < second.size()) {
                // Among equal records, the second run's go first.
                bool takeFirst = a < first.size() &&
                                 (b == second.size() || keyed.Compare(first[a], second[b]) < 0);
                into.push_back(takeFirst ? first[a++] : second[b++]);
                if (++counters.mergeCount % 10 == 0) Show();
            }
            Show();
            // `first` and `second` refer to these two runs and end here, which is why the merge
            // goes to a vector of its own.
            runs.pop_front();
            runs.pop_front();
            runs.push_back(std::move(into));
        }

        std::string name;
        int out = -1;
        // If the old copy can't be opened for overwriting, a new file is made instead, and
        // SortRecords removes the old one.
        if (!job.reuse.empty() && fs.Open(job.reuse, FileSystem::Mode::OverwriteWork, out) == 0) {
            name = job.reuse;
        } else {
            name = NewTempName(fs, job.tempFolder, nextName);
            if (fs.Open(name, FileSystem::Mode::CreateWork, out) != 0)
                return merged ? Fail(IDS_MERGE_OPEN_3, IDS_MERGE_CAPTION)
                              : Fail(IDS_SF_OPEN_RUN, IDS_SORTFILE_CAPTION);
        }
        // Holds for the reused copy as well: from here on a failure deletes it.
        queue.push_back(name);
        const std::vector<KeyedItem>& order = runs.front();
        std::unique_ptr<CatalogRecord[]> block(new CatalogRecord[std::min<std::size_t>(
            kBlockRecords, std::max<std::size_t>(1, count))]);
        bool written = true;
        for (std::size_t at = 0; at < order.size() && written;) {
            std::size_t n = std::min(kBlockRecords, order.size() - at);
            // Gathers scattered records into one block in sorted order: with order 2, 0, 1 the
            // block gets records 2, 0 and 1, and a single write replaces three.
            for (std::size_t i = 0; i < n; ++i) block[i] = records[order[at + i].record];
            written = fs.Write(out, block.get(), n * kRecordSize) == 0;
            at += n;
        }
        // What is left of a larger copy overwritten.
        if (written && name == job.reuse)
            written = fs.Truncate(out, static_cast<std::int64_t>(order.size() * kRecordSize)) == 0;
        int closed = fs.Close(out);
        if (!written || closed != 0) {
            if (merged) return Fail(IDS_MERGE_WRITE, IDS_MERGE_CAPTION);
            return written ? Fail(IDS_SF_CLOSE_RUN, IDS_SORTFILE_CAPTION)
                           : Fail(IDS_TREE_WRITE, IDS_TREE_CAPTION);
        }
        output = name;
        // Clears without deleting: the file now belongs to the caller.
        queue.clear();
        // Added although the sort succeeds, so callers must judge by the return value and not by
        // whether `failures` is empty.
        if (fragment) failures.push_back({IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION});
        return true;
    }

    // An input whose status can't be read goes the disk way, where opening it reports the failure.
    bool Run(std::string& output) {
        FileStatus status;
        if (fs.Status(job.input, true, status) == 0 && status.kind == FileStatus::Kind::File &&
            static_cast<std::uint64_t>(status.size) <= job.memoryBytes)
            return RunInMemory(output, static_cast<std::size_t>(status.size));
        int fd = -1;
        if (fs.Open(job.input, FileSystem::Mode::Read, fd) != 0)
            return Fail(IDS_SF_OPEN_INPUT, IDS_SORTFILE_CAPTION);
        SortTree<CatalogRecord> tree;
        auto compare = [key = job.key](const CatalogRecord& a, const CatalogRecord& b) {
            return CompareSortKeys(a, b, key);
        };
        tree.nodes.reserve(static_cast<std::size_t>(job.runRecords));
        RecordReader<CatalogRecord> in(fs, fd);
        bool fragment = false;
        for (;;) {
            if (tree.Full(job.runRecords)) {
                if (!WriteRun(tree)) {
                    fs.Close(fd);
                    return false;
                }
            }
            int error = 0;
            const CatalogRecord* next = in.Peek(error);
            if (!next) {
                // An input ending in part of a record is sorted up to it.
                fragment = in.EndedInFragment();
                if (error && !fragment) {
                    fs.Close(fd);
                    return Fail(IDS_SF_READ, IDS_SORTFILE_CAPTION);
                }
                break;
            }
            // The tree keeps its own copy, so the reader can move on afterwards.
            tree.Insert(*next, compare);
            if (job.key == kLocationOrder) Widen(*next);
            in.Skip();
            if (++counters.recordsIn % 10 == 0) Show();
        }
        Show();
        if (fs.Close(fd) != 0) return Fail(IDS_SF_CLOSE_INPUT, IDS_SORTFILE_CAPTION);
        if (!WriteRun(tree)) return false;
        // Each round turns two files into one, so n runs take n - 1 merges.
        while (queue.size() > 1) {
            counters.tempFiles = static_cast<unsigned>(queue.size());
            Show();
            std::string merged = NewTempName(fs, job.tempFolder, nextName);
            // Copies, because the names are still needed for deletion after they have left the
            // queue.
            std::string first = queue[0], second = queue[1];
            if (!Merge(first, second, merged)) return false;
            queue.pop_front();
            queue.pop_front();
            fs.Remove(first);
            fs.Remove(second);
        }
        output = queue.front();
        queue.clear();
        if (fragment) failures.push_back({IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION});
        return true;
    }
};

}  // namespace

// Any key other than 'L' or 'l' means year order. The second field counts only when the first ones
// are equal.
int CompareSortKeys(const CatalogRecord& a, const CatalogRecord& b, char key) {
    if (key == 'L' || key == 'l') {
        int c = CompareField(a.cassette, b.cassette, sizeof a.cassette);
        return c != 0 ? c : CompareField(a.index, b.index, sizeof a.index);
    }
    int c = CompareField(a.year, b.year, sizeof a.year);
    return c != 0 ? c : CompareField(a.title, b.title, sizeof a.title);
}

// Only finds a name; nothing is created, so the name stays free until the caller opens it. An
// empty folder gives a name relative to the current one.
std::string NewTempName(FileSystem& fs, const std::string& folder, unsigned& next) {
    std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (unsigned tries = 0; tries < 1000000; ++tries) {
        // The process's number tells whose it is, should a run that ended
        // abruptly leave it behind.
        std::string number = "-";
        number += std::to_string(next);
        std::string name = dir + WorkFileNameOf(kSortWorkPrefix, ::getpid(), number);
        // Moved on before the test, so `next` is already past the name returned. Wrapping after
        // 999999 keeps numbers to six digits, the longest that FitsSortFileName allows for.
        next = (next + 1) % 1000000;
        // A link to nowhere takes a name as well as a file does.
        FileStatus status;
        // Only a definite "no such file" counts as free; any other answer, errors included, moves
        // on to the next number.
        if (fs.Status(name, false, status) == ENOENT) return name;
    }
    return dir + WorkFileNameOf(kSortWorkPrefix, ::getpid(), "-");
}

// `output` is set only on success. The old copy in job.reuse is gone afterwards unless it has
// become the result.
bool SortRecords(FileSystem& fs, const SortJob& job, SortCounters& counters, Failures& failures,
                 std::string& output) {
    counters = SortCounters{};
    Sorter sorter{fs, job, counters, failures, {}};
    bool ok = false;
    try {
        ok = sorter.Run(output);
    } catch (const std::bad_alloc&) {
        // Running out of memory ends like any other failure, with the queued work files removed.
        ok = sorter.Fail(IDS_SF_MEMORY, IDS_SORTFILE_CAPTION);
    }
    // A failed sort has removed it with its other files already.
    if (!job.reuse.empty() && (!ok || output != job.reuse)) fs.Remove(job.reuse);
    return ok;
}
