#include "views/sort.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

#include "catalog/recordwindow.h"
#include "storage/recordstream.h"

namespace {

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
// that equal records leave it in the order they came.
struct Tree {
    struct Node {
        CatalogRecord record;
        int left = -1;
        int right = -1;
    };
    std::vector<Node> nodes;
    int lastDepth = 0;

    void Insert(const CatalogRecord& r, char key) {
        int depth = 0;
        int parent = -1;
        bool left = false;
        for (int at = nodes.empty() ? -1 : 0; at >= 0;) {
            ++depth;
            const Node& n = nodes[static_cast<std::size_t>(at)];
            parent = at;
            left = CompareSortKeys(r, n.record, key) < 0;
            at = left ? n.left : n.right;
        }
        nodes.push_back({r, -1, -1});
        int added = static_cast<int>(nodes.size()) - 1;
        if (parent >= 0)
            (left ? nodes[static_cast<std::size_t>(parent)].left
                  : nodes[static_cast<std::size_t>(parent)].right) = added;
        lastDepth = depth;
    }

    // In order; false when a write failed.
    bool Write(RecordWriter<CatalogRecord>& out, int at, unsigned& written,
               const std::function<void()>& tick) {
        if (at < 0) return true;
        const Node& n = nodes[static_cast<std::size_t>(at)];
        if (!Write(out, n.left, written, tick)) return false;
        if (out.Write(n.record) != 0) return false;
        ++written;
        if (written % 10 == 0) tick();
        return Write(out, n.right, written, tick);
    }
};

struct Sorter {
    FileSystem& fs;
    const SortJob& job;
    SortCounters& counters;
    Failures& failures;
    std::deque<std::string> queue;

    void Show() {
        if (job.progress) job.progress(counters);
    }
    bool Fail(int message, int caption) {
        failures.push_back({message, caption});
        for (const std::string& name : queue) fs.Remove(name);
        queue.clear();
        return false;
    }

    bool WriteRun(Tree& tree) {
        std::string name = NewTempName(fs, job.tempFolder);
        int fd = -1;
        if (fs.Open(name, FileSystem::Mode::CreateNew, fd) != 0)
            return Fail(IDS_SF_OPEN_RUN, IDS_SORTFILE_CAPTION);
        queue.push_back(name);
        RecordWriter<CatalogRecord> out(fs, fd);
        bool written =
            tree.Write(out, tree.nodes.empty() ? -1 : 0, counters.recordsOut, [this] { Show(); });
        if (written) written = out.Flush() == 0;
        Show();
        int closed = fs.Close(fd);
        tree.nodes.clear();
        // A run that lost records would make a sorted view without them.
        if (!written) return Fail(IDS_TREE_WRITE, IDS_TREE_CAPTION);
        if (closed != 0) return Fail(IDS_SF_CLOSE_RUN, IDS_SORTFILE_CAPTION);
        return true;
    }

    void Widen(const CatalogRecord& r) {
        if (!job.range) return;
        if (CompareField(r.cassette, job.range->start, 5) < 0)
            std::memcpy(job.range->start, r.cassette, 5);
        if (CompareField(r.cassette, job.range->end, 5) > 0)
            std::memcpy(job.range->end, r.cassette, 5);
    }

    bool Merge(const std::string& first, const std::string& second, const std::string& into) {
        int f1 = -1, f2 = -1, f3 = -1;
        if (fs.Open(first, FileSystem::Mode::Read, f1) != 0)
            return Fail(IDS_MERGE_OPEN_1, IDS_MERGE_CAPTION);
        if (fs.Open(second, FileSystem::Mode::Read, f2) != 0) {
            fs.Close(f1);
            return Fail(IDS_MERGE_OPEN_2, IDS_MERGE_CAPTION);
        }
        if (fs.Open(into, FileSystem::Mode::CreateNew, f3) != 0) {
            fs.Close(f1);
            fs.Close(f2);
            return Fail(IDS_MERGE_OPEN_3, IDS_MERGE_CAPTION);
        }
        queue.push_back(into);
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
        if (closeAll() != 0 || flushed != 0) return Fail(IDS_MERGE_WRITE, IDS_MERGE_CAPTION);
        return true;
    }

    bool Run(std::string& output) {
        int fd = -1;
        if (fs.Open(job.input, FileSystem::Mode::Read, fd) != 0)
            return Fail(IDS_SF_OPEN_INPUT, IDS_SORTFILE_CAPTION);
        Tree tree;
        tree.nodes.reserve(static_cast<std::size_t>(job.runRecords));
        RecordReader<CatalogRecord> in(fs, fd);
        bool fragment = false;
        for (;;) {
            if (!tree.nodes.empty() &&
                (tree.lastDepth >= 32 || static_cast<int>(tree.nodes.size()) >= job.runRecords)) {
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
            tree.Insert(*next, job.key);
            if (job.key == kLocationOrder) Widen(*next);
            in.Skip();
            if (++counters.recordsIn % 10 == 0) Show();
        }
        Show();
        if (fs.Close(fd) != 0) return Fail(IDS_SF_CLOSE_INPUT, IDS_SORTFILE_CAPTION);
        if (!WriteRun(tree)) return false;
        while (queue.size() > 1) {
            counters.tempFiles = static_cast<unsigned>(queue.size());
            Show();
            std::string merged = NewTempName(fs, job.tempFolder);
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

int CompareSortKeys(const CatalogRecord& a, const CatalogRecord& b, char key) {
    if (key == 'L' || key == 'l') {
        int c = CompareField(a.cassette, b.cassette, sizeof a.cassette);
        return c != 0 ? c : CompareField(a.index, b.index, sizeof a.index);
    }
    int c = CompareField(a.year, b.year, sizeof a.year);
    return c != 0 ? c : CompareField(a.title, b.title, sizeof a.title);
}

std::string NewTempName(FileSystem& fs, const std::string& folder) {
    // Numbers go on from the last name made, so a long sort does not test
    // every name it made before.
    static unsigned next = 0;
    std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (unsigned tries = 0; tries < 1000000; ++tries) {
        std::string name = dir + "lx" + std::to_string(next);
        next = (next + 1) % 1000000;
        // A link to nowhere takes a name as well as a file does.
        FileStatus status;
        if (fs.Status(name, false, status) == ENOENT) return name;
    }
    return dir + "lx";
}

bool SortRecords(FileSystem& fs, const SortJob& job, SortCounters& counters, Failures& failures,
                 std::string& output) {
    counters = SortCounters{};
    Sorter sorter{fs, job, counters, failures, {}};
    try {
        return sorter.Run(output);
    } catch (const std::bad_alloc&) {
        return sorter.Fail(IDS_SF_MEMORY, IDS_SORTFILE_CAPTION);
    }
}
