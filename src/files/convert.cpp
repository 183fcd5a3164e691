/*
 * Converts a catalog in one of two old record layouts into a new file of today's records. The file
 * name selects the layout, and the length must be a whole number of its records. ConvertOldCatalog
 * reads and converts the records in chunks, holds them in memory to sort them by key, and writes
 * them to a work file that takes the new name only at the end. The old file is only read. Problems
 * are collected in the failure list, while the outcome tells a file that is not an old catalog
 * from a conversion that failed.
 */
#include "files/convert.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "storage/filenames.h"
#include "storage/recordstream.h"
#include "storage/replacefile.h"
#include "transactions/recordkey.h"

namespace {

// Folds only the letters a to z, so the result does not depend on the locale.
bool SameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 'a' + 'A');
        if (ca != cb) return false;
    }
    return true;
}

// An old text field: up to its NUL, and never past its last byte when it
// has none. The store rules trim and cut it to today's width.
template <std::size_t N>
std::string_view OldText(const char (&field)[N]) {
    // The result is a view into the old record, which must outlive it.
    std::size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return {field, n};
}

// Serves both old layouts, which share these field names. BlankRecord comes first so that a field
// the old layout lacks holds its blank value rather than leftover bytes.
template <class Old>
CatalogRecord FromOld(const Old& old) {
    CatalogRecord r;
    BlankRecord(r);
    StoreLeft(r.title, OldText(old.title));
    StoreRight(r.year, OldText(old.year));
    StoreLeft(r.actor1, OldText(old.actor1));
    StoreLeft(r.actor2, OldText(old.actor2));
    StoreLeft(r.actor3, OldText(old.actor3));
    StoreLeft(r.director, OldText(old.director));
    r.subject = old.subject;
    r.form = old.form;
    r.rating = old.rating;
    StoreRight(r.cassette, OldText(old.cassette));
    StoreRight(r.index, OldText(old.index));
    return r;
}

// A name beside `path` for the file being written, taken by nothing else,
// a link to nowhere included: a file there may be the user's.
std::string WorkFileName(FileSystem& fs, const std::string& path) {
    // Tries path.cnv, then path.cnv1 up to path.cnv99. Only ENOENT proves a name free; with
    // another error the file may exist, so the next name is tried. An empty result means that no
    // free name was found.
    for (int i = 0; i < 100; ++i) {
        std::string work = path + ".cnv" + (i ? std::to_string(i) : "");
        FileStatus status;
        if (fs.Status(work, false, status) == ENOENT) return work;
    }
    return {};
}

// Limits the input buffer: 1000 records are read as 512 and then 488.
constexpr std::size_t kChunkRecords = 512;

struct Conversion {
    FileSystem& fs;
    Failures& failures;

    // Returns the outcome as well, so that a caller can report and leave in one statement.
    ConvertOutcome Fail(int message) {
        failures.emplace_back(message, IDS_CONVERT_CAPTION);
        return ConvertOutcome::Failed;
    }
    // A format that names the file.
    ConvertOutcome FailWith(int message, const std::string& file, int error, long long count = 0) {
        failures.emplace_back(message, IDS_CNV_COMMAND_CAPTION, file, error, count);
        return ConvertOutcome::Failed;
    }
    // Closes a file after a failure; a close that fails too is reported.
    void CloseAfter(int fd, int closeMessage) {
        // Adds a second entry behind the one for the original failure, which stays first in the
        // list.
        if (fs.Close(fd) != 0) failures.emplace_back(closeMessage, IDS_CONVERT_CAPTION);
    }
};

}  // namespace

// Only the last part of the path counts, in upper or lower case; the contents are not looked at.
int OldFileVersion(std::string_view path) {
    std::string folder, name;
    SplitPath(std::string(path), folder, name);
    if (SameWithoutCase(name, "BASEFILE.DAT")) return 4;
    if (SameWithoutCase(name, "BASEFIL5.DAT")) return 5;
    return 0;
}

// An unknown version gives 0, which must be ruled out before the size is used as a divisor.
std::size_t OldRecordSize(int version) {
    return version == 4 ? kVersion4Size : version == 5 ? kVersion5Size : 0;
}

// Accepts a whole number of records in today's layout as well as in the two old ones. An empty
// file passes, as 0 is a multiple of any size.
bool PlausibleOldFileLength(long long length) {
    if (length < 0) return false;
    for (long long size :
         {static_cast<long long>(kRecordSize), static_cast<long long>(kVersion5Size),
          static_cast<long long>(kVersion4Size)})
        if (length % size == 0) return true;
    return false;
}

// Compares the paths as text, without asking the disk: "x/../a.dat" equals "a.dat".
bool SameFilePath(const std::string& a, const std::string& b) {
    return std::filesystem::path(a).lexically_normal() ==
           std::filesystem::path(b).lexically_normal();
}

CatalogRecord ConvertRecord(const Version4Record& old) { return FromOld(old); }

CatalogRecord ConvertRecord(const Version5Record& old) {
    CatalogRecord r = FromOld(old);
    // Only version 5 supplies this field; a version 4 record keeps the value BlankRecord gave it.
    r.mpaa = old.mpaa;
    return r;
}

// The bytes are copied into a real record because a position inside a char buffer need not be
// aligned for the struct. The caller must supply OldRecordSize(version) bytes, and a version other
// than 5 is read as 4.
CatalogRecord ConvertOldRecord(int version, const char* bytes) {
    if (version == 5) {
        Version5Record old;
        std::memcpy(&old, bytes, sizeof old);
        return ConvertRecord(old);
    }
    Version4Record old;
    std::memcpy(&old, bytes, sizeof old);
    return ConvertRecord(old);
}

ConvertOutcome ConvertOldCatalog(FileSystem& fs, const std::string& oldPath,
                                 const std::string& newPath,
                                 const std::function<void(int records)>& progress, int& converted,
                                 Failures& failures) {
    // Both results are reset first, so that an early return does not leave values from a previous
    // call.
    converted = 0;
    failures.clear();
    Conversion c{fs, failures};
    const int version = OldFileVersion(oldPath);
    const std::size_t size = OldRecordSize(version);
    // Must come before the length check, where a size of 0 would be a division by zero.
    if (version == 0) return ConvertOutcome::NotOldFile;
    // The result takes the new name only when complete: under the old
    // file's own name that would replace the file being converted.
    if (SameFilePath(oldPath, newPath)) return c.FailWith(IDS_CNV_SAME_FILE, newPath, 0);

    int in = -1;
    if (fs.Open(oldPath, FileSystem::Mode::Read, in) != 0) return c.Fail(IDS_CNV_OPEN_OLD);
    std::int64_t length = 0, position = 0;
    // The first seek measures the file; the second goes back to the start, where reading has to
    // begin.
    if (fs.Seek(in, 0, 2, length) != 0 || fs.Seek(in, 0, 0, position) != 0) {
        c.Fail(IDS_CNV_READ);
        c.CloseAfter(in, IDS_CNV_CLOSE);
        return ConvertOutcome::Failed;
    }
    // A leftover part of a record means a different kind of file, so the outcome is NotOldFile
    // with no entry in the failures.
    if (length % static_cast<std::int64_t>(size) != 0) {
        fs.Close(in);
        return ConvertOutcome::NotOldFile;
    }
    const std::int64_t count = length / static_cast<std::int64_t>(size);
    // Checked before memory is reserved, so a huge file is turned away without a large allocation.
    // The count goes into the report.
    if (count > kMaxRecords) {
        fs.Close(in);
        return c.FailWith(IDS_CNV_TOO_MANY, oldPath, 0, count);
    }

    std::vector<CatalogRecord> records;
    try {
        // Both this buffer and the record vector are allocated inside the try, so running out of
        // memory for either is reported as the input buffer failure.
        std::vector<char> input(kChunkRecords * size);
        records.reserve(static_cast<std::size_t>(count));
        std::int64_t left = count;
        while (left > 0) {
            std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, kChunkRecords));
            std::size_t got = 0;
            // A file that shrank since it was measured is as bad as a failed read.
            if (fs.Read(in, input.data(), n * size, got) != 0 || got != n * size) {
                c.Fail(IDS_CNV_READ);
                c.CloseAfter(in, IDS_CNV_CLOSE);
                return ConvertOutcome::Failed;
            }
            for (std::size_t i = 0; i < n; ++i)
                records.push_back(ConvertOldRecord(version, input.data() + i * size));
            left -= static_cast<std::int64_t>(n);
        }
    } catch (const std::bad_alloc&) {
        c.Fail(IDS_CNV_INPUT_BUFFER);
        c.CloseAfter(in, IDS_CNV_CLOSE_ALL);
        return ConvertOutcome::Failed;
    }
    // Everything was read, but a failing close leaves the read in doubt.
    if (fs.Close(in) != 0) return c.Fail(IDS_CNV_CLOSE);

    // The update merges the catalog with the transactions by record key;
    // an old file in any other order would have additions misplaced.
    std::stable_sort(
        records.begin(), records.end(),
        [](const CatalogRecord& a, const CatalogRecord& b) { return CompareRecordKeys(a, b) < 0; });

    // From here the output goes to a work file beside the new name; a file already there stays
    // until Commit.
    FileReplacement replacement(
        fs, newPath, [&fs](const std::string& target) { return WorkFileName(fs, target); });
    if (replacement.Create() != 0) return c.Fail(IDS_CNV_CREATE_NEW);
    // Shared exit for failures while the work file is open: it reports the cause, gives the file
    // up and adds a second entry if that fails too.
    auto abandon = [&](int message, int closeMessage) {
        c.Fail(message);
        if (replacement.Abandon() != 0) failures.emplace_back(closeMessage, IDS_CONVERT_CAPTION);
        return ConvertOutcome::Failed;
    };
    try {
        RecordWriter<CatalogRecord> writer(fs, replacement.Fd());
        for (const CatalogRecord& record : records) {
            if (writer.Write(record) != 0) return abandon(IDS_CNV_WRITE, IDS_CNV_CLOSE_ALL);
            // Counts records handed to the writer, not those known to be on disk, so after a later
            // failure it still holds the number reached.
            ++converted;
            if (progress) progress(converted);
        }
        // The writer may still hold records in its buffer, so a write error can first show up
        // here. It must run before Finish.
        if (writer.Flush() != 0) return abandon(IDS_CNV_WRITE, IDS_CNV_CLOSE_ALL);
    } catch (const std::bad_alloc&) {
        return abandon(IDS_CNV_OUTPUT_BUFFER, IDS_CNV_CLOSE_ALL);
    }
    bool flushFailed = false;
    // The flag tells two failures apart: a failed flush is abandoned like a failed write, while
    // otherwise the close failed and is only reported.
    if (replacement.Finish(flushFailed) != 0)
        return flushFailed ? abandon(IDS_CNV_WRITE, IDS_CNV_CLOSE_ALL) : c.Fail(IDS_CNV_CLOSE);
    Failure placed = replacement.Commit(
        {IDS_CNV_COMMAND_CAPTION, IDS_CNV_REPLACE, IDS_CNV_REPLACE, IDS_CNV_NOT_CONFIRMED});
    if (placed.Failed()) {
        failures.push_back(placed);
        // An unconfirmed replacement has its own outcome, so the caller need not treat it as a
        // plain failure.
        return placed.message == IDS_CNV_NOT_CONFIRMED ? ConvertOutcome::NotConfirmed
                                                       : ConvertOutcome::Failed;
    }
    return ConvertOutcome::Converted;
}
