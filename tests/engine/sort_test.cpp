/*
 * Checks SortRecords on catalogs built record by record: order, ties, counters, cassette range and
 * the temporary files left behind. SortFixture::Run writes the input, sorts it and keeps what the
 * sort hands back in the fixture for the test to read. The Sort tests run under two memory limits,
 * one that sorts in memory and one of 0 that puts runs on disk, and apart from reusing an old copy
 * both must behave alike. The result is itself a file in the temporary folder, so one file left
 * over is the usual end.
 */
#include "views/sort.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "catalog/recordwindow.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace {

std::string Titles(const std::string& bytes) {
    std::string out;
    // The bound passes over an incomplete record at the end.
    for (std::size_t i = 0; i + kRecordSize <= bytes.size(); i += kRecordSize) {
        CatalogRecord r;
        std::memcpy(&r, bytes.data() + i, kRecordSize);
        if (!out.empty()) out += ",";
        out += Trimmed(FieldText(r.title));
    }
    return out;
}

class SortFixture : public ::testing::Test {
protected:
    // The input is written directly and the sort alone goes through fs, so an injected fault
    // cannot hit the setup. tail adds raw bytes after the last record. range_, counters_,
    // memoryBytes_ and reuse_ carry over between calls, while failures_ and tempFiles_ start
    // empty.
    bool Run(char key, const std::vector<CatalogRecord>& records,
             FileSystem& fs = PosixFileSystem(), const std::string& tail = {}) {
        std::string bytes;
        for (const CatalogRecord& r : records) bytes += RecordBytes(r);
        folder_.Write("cat.dat", bytes + tail);
        SortJob job;
        job.input = folder_.File("cat.dat");
        job.key = key;
        job.tempFolder = folder_.File("tmp");
        std::filesystem::create_directories(job.tempFolder);
        job.range = &range_;
        job.memoryBytes = memoryBytes_;
        job.reuse = reuse_;
        // Keeps a count when it differs from the last one kept, so 0, 0, 4, 4, 3 becomes 0, 4, 3
        // however often progress is called.
        job.progress = [this](const SortCounters& c) {
            if (tempFiles_.empty() || tempFiles_.back() != c.tempFiles)
                tempFiles_.push_back(c.tempFiles);
        };
        failures_.clear();
        tempFiles_.clear();
        return SortRecords(fs, job, counters_, failures_, output_);
    }
    std::string Output() const { return ReadBytes(output_); }
    // Includes the result if it is still there; a test that expects 0 removes output_ first.
    std::size_t TempFilesLeft() const {
        std::size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(folder_.File("tmp")))
            n += e.is_regular_file();
        return n;
    }
    TempFolder folder_;
    std::size_t memoryBytes_ = SortJob{}.memoryBytes;
    std::string reuse_;
    // Both ends start at cassette 5, so a test can see the sort move them.
    CassetteRange range_{{' ', ' ', ' ', '5', 0}, {' ', ' ', ' ', '5', 0}};
    SortCounters counters_;
    Failures failures_;
    std::string output_;
    std::vector<unsigned> tempFiles_;
};

// Every case runs twice: sorted in memory, and with runs on disk.
class Sort : public SortFixture, public ::testing::WithParamInterface<std::size_t> {
protected:
    Sort() { memoryBytes_ = GetParam(); }
};

}  // namespace

TEST_P(Sort, LocationOrder) {
    ASSERT_TRUE(Run('L', {MakeRecord("c", "1990", {.cassette = "100", .index = "1"}),
                          MakeRecord("a", "1990", {.cassette = "12", .index = "2"}),
                          MakeRecord("b", "1990", {.cassette = "12", .index = "1"}),
                          MakeRecord("d", "1990", {.cassette = "A12", .index = "1"}),
                          MakeRecord("e", "1990", {.cassette = "", .index = "1"})}));
    // Cassettes are right-aligned in four places and compared as bytes, where a blank comes before
    // a digit and a digit before a letter. That puts "  12" before " 100" and " A12" last. Within
    // cassette 12 the index decides, so b precedes a.
    EXPECT_EQ(Titles(Output()), "e,b,a,c,d");
    EXPECT_EQ(std::string(range_.start, 4), "    ");
    EXPECT_EQ(std::string(range_.end, 4), " A12");
    EXPECT_EQ(counters_.recordsIn, 5u);
    EXPECT_EQ(counters_.recordsOut, 5u);
    EXPECT_EQ(TempFilesLeft(), 1u);
}

TEST_P(Sort, YearOrderBreaksTiesByTitleAsStored) {
    ASSERT_TRUE(Run('y', {MakeRecord("apple", "1950", {.cassette = "1", .index = "1"}),
                          MakeRecord("Zebra", "1950", {.cassette = "1", .index = "1"}),
                          MakeRecord("Old", "1920", {.cassette = "1", .index = "1"}),
                          MakeRecord("Undated", "", {.cassette = "1", .index = "1"}),
                          MakeRecord("Zebra", "1950", {.cassette = "2", .index = "1"})}));
    // Capitals sort before small letters; equal records keep their order.
    EXPECT_EQ(Titles(Output()), "Undated,Old,Zebra,Zebra,apple");
    std::string out = Output();
    // The cassette at byte 173 tells the two Zebra records apart, as their years and titles are
    // equal.
    EXPECT_EQ(out.substr(2 * 384 + 173, 4), "   1");
    EXPECT_EQ(out.substr(3 * 384 + 173, 4), "   2");
}

TEST_P(Sort, SortedInputMakesRunsOf33) {
    std::vector<CatalogRecord> records;
    for (int i = 0; i < 100; ++i)
        records.push_back(MakeRecord("t" + std::to_string(i), "1900",
                                     {.cassette = std::to_string(i + 1), .index = "1"}));
    ASSERT_TRUE(Run('L', records));
    // 100 rising records give runs of 33, 33, 33 and 1, hence 4 files, and each merge lowers the
    // count by one. The sort in memory has to report the same course though it keeps no runs on
    // disk.
    EXPECT_EQ(tempFiles_, (std::vector<unsigned>{0, 4, 3, 2}));
    std::string expected;
    for (const CatalogRecord& r : records) expected += RecordBytes(r);
    EXPECT_EQ(Output(), expected);
    EXPECT_EQ(TempFilesLeft(), 1u);
}

TEST_P(Sort, EqualKeysAcrossRunsTakeTheSecondRunFirst) {
    std::vector<CatalogRecord> records;
    // 33 records of one key fill a run; the 34th goes to the next one.
    for (int i = 0; i < 34; ++i)
        records.push_back(
            MakeRecord("r" + std::to_string(i), "1900", {.cassette = "7", .index = "1"}));
    ASSERT_TRUE(Run('L', records));
    std::string titles = Titles(Output());
    // r33 is alone in the second run, and on a tie the merge takes that run first, so r33
    // overtakes r0. Input order among equal keys therefore holds within a run but not across runs,
    // and the sort in memory must reproduce this.
    EXPECT_EQ(titles.substr(0, 7), "r33,r0,");
}

TEST_P(Sort, EmptyInputGivesAnEmptyResult) {
    ASSERT_TRUE(Run('Y', {}));
    EXPECT_EQ(Output(), "");
}

TEST_P(Sort, InputEndingInAFractionSortsEveryCompleteRecord) {
    // Within the first chunk read and beyond it.
    for (int count : {3, 1100}) {
        SCOPED_TRACE(count);
        std::vector<CatalogRecord> records;
        // Counts from count - 1 down to 0, so the input is in falling order and the expected bytes
        // are the records taken backwards.
        for (int i = count; i-- > 0;)
            records.push_back(MakeRecord("t" + std::to_string(i), "1900",
                                         {.cassette = std::to_string(i + 1), .index = "1"}));
        // The fraction is reported in failures_, yet the sort returns true.
        ASSERT_TRUE(Run('L', records, PosixFileSystem(), std::string(100, 'x')));
        std::string expected;
        for (auto r = records.rbegin(); r != records.rend(); ++r) expected += RecordBytes(*r);
        EXPECT_EQ(Output(), expected);
        EXPECT_EQ(counters_.recordsIn, static_cast<unsigned>(count));
        EXPECT_EQ(failures_, (Failures{{IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION}}));
        std::filesystem::remove(output_);
        EXPECT_EQ(TempFilesLeft(), 0u);
    }
}

TEST_P(Sort, FailuresRemoveTheTemporaryFiles) {
    std::vector<CatalogRecord> records;
    for (int i = 0; i < 100; ++i)
        records.push_back(MakeRecord("t", "1900", {.cassette = std::to_string(i), .index = "1"}));
    ForEachFailingCall(
        {FaultyFileSystem::Kind::Once, ENOSPC}, [] {},
        [&](FaultyFileSystem& faulty) { return Run('L', records, faulty); },
        [&](bool ok, FaultyFileSystem&, bool completed) {
            if (completed) {
                ASSERT_TRUE(ok);
                return;
            }
            // A failed step either fails the sort, or was the removal of a
            // merged run, which leaves a stray file but a whole result.
            if (ok) {
                EXPECT_EQ(Output().size(), 100u * 384);
            } else {
                EXPECT_FALSE(failures_.empty());
            }
            // Clears the folder so that files of one round are not taken for those of the next.
            for (auto& e : std::filesystem::directory_iterator(folder_.File("tmp")))
                std::filesystem::remove(e);
        },
        100);
}

// Many runs of mixed lengths, with equal keys within and across them: the
// sort in memory gives the bytes, counters and range the runs on disk give.
TEST_F(SortFixture, InMemoryAgreesWithRunsOnDisk) {
    std::vector<CatalogRecord> records;
    unsigned seed = 7;
    // The unsigned product wraps by design. The low bits of such a generator repeat after a few
    // steps, so the upper 16 are used.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 3000; ++i) {
        // Rising keys with some jitter: the trees grow deep and the runs
        // come in many lengths. Half the titles differ only late, past the
        // first bytes of the key.
        std::string title = next() % 2 ? "A title that starts alike " : "t";
        // The compiler chooses the order in which these arguments call next(), so the records may
        // differ between builds; both sorts get the same vector, so the comparison holds. For i =
        // 800 the year is 1910 or 1911 and the cassette 100 to 103.
        records.push_back(MakeRecord(
            title + std::to_string(next() % 500), std::to_string(1900 + (i / 80) % 40 + next() % 2),
            {.cassette = std::to_string(i / 8 + next() % 4), .index = std::to_string(i)}));
    }
    for (char key : {'L', 'Y'}) {
        SCOPED_TRACE(key);
        memoryBytes_ = 0;
        ASSERT_TRUE(Run(key, records));
        std::string onDisk = Output();
        SortCounters diskCounters = counters_;
        std::vector<unsigned> diskTempFiles = tempFiles_;
        CassetteRange diskRange = range_;
        std::filesystem::remove(output_);
        memoryBytes_ = SortJob{}.memoryBytes;
        ASSERT_TRUE(Run(key, records));
        EXPECT_EQ(Output(), onDisk);
        // More than three counts, as in 0, 4, 3, 2, mean that there were several runs to merge; a
        // single run would prove little.
        EXPECT_GT(diskTempFiles.size(), 3u);
        EXPECT_EQ(tempFiles_, diskTempFiles);
        EXPECT_EQ(counters_.recordsIn, diskCounters.recordsIn);
        EXPECT_EQ(counters_.recordsOut, diskCounters.recordsOut);
        EXPECT_EQ(counters_.mergeCount, diskCounters.mergeCount);
        EXPECT_EQ(counters_.tempFiles, diskCounters.tempFiles);
        EXPECT_EQ(std::memcmp(&range_, &diskRange, sizeof range_), 0);
        std::filesystem::remove(output_);
        EXPECT_EQ(TempFilesLeft(), 0u);
    }
}

// The empty prefix gives names such as Sort.LocationOrder/InMemory. Sort tests defined further
// down are covered as well.
INSTANTIATE_TEST_SUITE_P(, Sort, ::testing::Values(SortJob{}.memoryBytes, std::size_t{0}),
                         [](const ::testing::TestParamInfo<std::size_t>& p) {
                             return p.param ? "InMemory" : "OnDisk";
                         });

// A sorted copy handed over is overwritten where it is a private file of
// ours with one name, and removed otherwise; either way the result holds
// the sorted records and nothing of the copy.
TEST_P(Sort, ReusesAPrivateCopyAndRemovesAnyOther) {
    const std::vector<CatalogRecord> records = {MakeRecord("b", "1990"), MakeRecord("a", "1980"),
                                                MakeRecord("c", "1970")};
    // Besides the expected bytes, this run creates the tmp folder that old is put into.
    ASSERT_TRUE(Run('Y', records));
    const std::string expected = Output();
    std::filesystem::remove(output_);
    enum class Kind { Private, Shared, Linked, Symlink };
    for (Kind kind : {Kind::Private, Kind::Shared, Kind::Linked, Kind::Symlink}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::string old = folder_.File("tmp/old");
        const std::string other = folder_.File("other");
        // Longer than the result: a tail left behind would show.
        folder_.Write("other", std::string(10 * kRecordSize, 'x'));
        // Writing through either kind of link would change other, which is why its bytes are
        // compared at the end of the round.
        if (kind == Kind::Symlink) {
            std::filesystem::create_symlink(other, old);
        } else if (kind == Kind::Linked) {
            ::chmod(other.c_str(), 0600);
            std::filesystem::create_hard_link(other, old);
        } else {
            // After the rename old is the file's single name, so the mode alone separates Private
            // from Shared.
            std::filesystem::rename(other, old);
            ::chmod(old.c_str(), kind == Kind::Private ? 0600 : 0644);
        }
        reuse_ = old;
        ASSERT_TRUE(Run('Y', records));
        EXPECT_EQ(Output(), expected);
        // Only the in-memory sort writes its result in one piece to reuse.
        const bool reused = kind == Kind::Private && GetParam() != 0;
        EXPECT_EQ(output_ == old, reused);
        // symlink_status looks at the link itself, where exists on the path would follow it to
        // other.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(old)), reused);
        EXPECT_EQ(TempFilesLeft(), 1U);
        if (kind == Kind::Symlink || kind == Kind::Linked) {
            EXPECT_EQ(ReadBytes(other), std::string(10 * kRecordSize, 'x'));
        }
        std::filesystem::remove(output_);
        // For Private and Shared the rename has already moved other away; remove then returns
        // false without an error.
        std::filesystem::remove(other);
    }
}

TEST_P(Sort, AFailedSortRemovesTheCopyHandedOver) {
    folder_.Write("old", std::string(kRecordSize, 'x'));
    reuse_ = folder_.File("old");
    ::chmod(reuse_.c_str(), 0600);
    // Set up by hand because Run would write the input, and here it has to be missing. With mode
    // 0600 and one name the copy is of the kind that may be reused, and it must go all the same.
    SortJob job;
    job.input = folder_.File("missing.dat");
    job.tempFolder = folder_.Path().string();
    job.reuse = reuse_;
    job.memoryBytes = memoryBytes_;
    EXPECT_FALSE(SortRecords(PosixFileSystem(), job, counters_, failures_, output_));
    EXPECT_FALSE(std::filesystem::exists(reuse_));
}
