/*
 * Checks how a catalog's size becomes a record count and how part of that catalog is loaded into a
 * memory window. Counting goes by the file's size and gives 0 with a report when the file is
 * refused. Loading counts first and then reads from firstRecord on, so a refused count also
 * decides what a load does. Problems are appended to a Failures list in the order they occur, and
 * the tests compare the whole list, order included. Faults are placed by call number, so a change
 * in the sequence of file calls moves them.
 */
#include "catalog/recordwindow.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "storage/faultyfilesystem.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace {

// The number in the title is the record's index in the file, so a title read back tells which
// record landed in a buffer slot.
std::string Catalog(int records) {
    std::string bytes;
    for (int i = 0; i < records; ++i) bytes += RecordBytes(MakeRecord("Film " + std::to_string(i)));
    return bytes;
}

}  // namespace

TEST(CountFileRecords, SizesAndTheirReports) {
    TempFolder folder;
    struct Case {
        std::size_t size;
        int count;
        Failures failures;
    } cases[] = {
        {0, 0, {}},
        {384, 1, {}},
        {384 * 3, 3, {}},
        {385, 0, {{IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION}}},
        {383, 0, {{IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION}}},
        {384 * 32767, 32767, {}},
        {384 * 32768, 0, {{IDS_FR_TOO_LARGE, IDS_FILERECORDS_CAPTION}}},
    };
    for (const Case& c : cases) {
        folder.Write("cat.dat", "");
        // Growing the empty file sets its size without writing some 12 MB for 32767 records. The
        // content does not matter here, since the count comes from the size.
        std::filesystem::resize_file(folder.File("cat.dat"), c.size);
        Failures failures;
        EXPECT_EQ(CountFileRecords(PosixFileSystem(), "cat.dat", 384, failures), c.count) << c.size;
        EXPECT_EQ(failures, c.failures) << c.size;
    }
}

TEST(CountFileRecords, MissingFileAndFailingClose) {
    TempFolder folder;
    Failures failures;
    EXPECT_EQ(CountFileRecords(PosixFileSystem(), "none.dat", 384, failures), 0);
    EXPECT_EQ(failures, (Failures{{IDS_FR_OPEN, IDS_FILERECORDS_CAPTION}}));

    folder.Write("cat.dat", Catalog(2));
    FaultyFileSystem faulty(PosixFileSystem());
    // The number counts calls from the moment FailAt is called, which is why the same 2 works
    // again below on the same object.
    faulty.FailAt(2, EIO);  // the close after the open
    failures.clear();
    // The two records were there to count, but a failed close turns the result into 0.
    EXPECT_EQ(CountFileRecords(faulty, "cat.dat", 384, failures), 0);
    EXPECT_EQ(failures, (Failures{{IDS_FR_CLOSE, IDS_FILERECORDS_CAPTION}}));

    folder.Write("bad.dat", std::string(385, 'x'));
    faulty.FailAt(2, EIO);
    failures.clear();
    EXPECT_EQ(CountFileRecords(faulty, "bad.dat", 384, failures), 0);
    // The bad size does not skip the close: both problems are reported, the size first.
    EXPECT_EQ(failures, (Failures{{IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION},
                                  {IDS_FR_CLOSE, IDS_FILERECORDS_CAPTION}}));
}

// A folder is told as one, not as a file of a fractional record.
TEST(CountFileRecords, FolderIsNamedAsOne) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("cat.dat"));
    Failures failures;
    EXPECT_EQ(CountFileRecords(PosixFileSystem(), "cat.dat", 384, failures), 0);
    EXPECT_EQ(failures,
              (Failures{{IDS_FR_FOLDER, IDS_FILERECORDS_CAPTION, folder.File("cat.dat")}}));
}

TEST(LoadRecordWindow, LoadsFromTheFirstRecord) {
    TempFolder folder;
    folder.Write("cat.dat", Catalog(150));
    RecordWindow window;
    window.Allocate();
    struct Case {
        // A first record equal to the count, 150, is a valid empty window without a report. Only
        // 151, past the end, is refused.
        int first;
        int loaded;
        Failures failures;
    } cases[] = {
        {0, 150, {}},
        {100, 50, {}},
        {150, 0, {}},
        {151, 0, {{IDS_RB_OFFSET, IDS_REFILL_CAPTION}}},
    };
    for (const Case& c : cases) {
        window.firstRecord = c.first;
        // A stale count that no case expects, so a load that forgot to set it would show.
        window.recordsInBuffer = 99;
        Failures failures;
        LoadRecordWindow(PosixFileSystem(), "cat.dat", window, failures);
        EXPECT_EQ(window.recordsInBuffer, c.loaded) << c.first;
        EXPECT_EQ(failures, c.failures) << c.first;
    }
    window.firstRecord = 100;
    Failures failures;
    LoadRecordWindow(PosixFileSystem(), "cat.dat", window, failures);
    // Slot 0 holds record firstRecord, so slot 49 holds 100 + 49 = 149. The title comes back with
    // its padding: 8 characters and 32 blanks make 40.
    EXPECT_EQ(FieldText(window.buffer[0].title), "Film 100" + std::string(32, ' '));
    EXPECT_EQ(FieldText(window.buffer[49].title), "Film 149" + std::string(32, ' '));
}

TEST(LoadRecordWindow, HoldsAtMost170Records) {
    TempFolder folder;
    folder.Write("cat.dat", Catalog(400));
    RecordWindow window;
    window.Allocate();
    window.firstRecord = 200;
    Failures failures;
    LoadRecordWindow(PosixFileSystem(), "cat.dat", window, failures);
    EXPECT_TRUE(failures.empty());
    // From record 200 on, 200 records remain, more than the buffer takes. The last slot then holds
    // record 200 + 169 = 369.
    EXPECT_EQ(window.recordsInBuffer, 170);
    EXPECT_EQ(FieldText(window.buffer[169].title), "Film 369" + std::string(32, ' '));
}

TEST(LoadRecordWindow, RejectedFileReportsBothGroups) {
    TempFolder folder;
    folder.Write("cat.dat", std::string(385, 'x'));
    RecordWindow window;
    window.Allocate();
    // The refused file counts 0 records, so position 1 lies past its end and the offset report
    // follows the size report.
    window.firstRecord = 1;
    Failures failures;
    LoadRecordWindow(PosixFileSystem(), "cat.dat", window, failures);
    EXPECT_EQ(failures, (Failures{{IDS_FR_FRACTIONAL, IDS_FILERECORDS_CAPTION},
                                  {IDS_RB_OFFSET, IDS_REFILL_CAPTION}}));
    EXPECT_EQ(window.recordsInBuffer, 0);
}

TEST(LoadRecordWindow, RejectedFileLoadsNothingFromItsStart) {
    // The window shows what the count says: a rejected file counts 0.
    TempFolder folder;
    // Both files begin with at least one complete record that could be read, so an empty window
    // comes from the refusal and not from a lack of data.
    struct Case {
        std::string bytes;
        std::size_t size;
        int report;
    } cases[] = {
        {Catalog(1) + "x", 385, IDS_FR_FRACTIONAL},
        {Catalog(3), 384ull * 32768, IDS_FR_TOO_LARGE},
    };
    for (const Case& c : cases) {
        folder.Write("cat.dat", c.bytes);
        std::filesystem::resize_file(folder.File("cat.dat"), c.size);
        RecordWindow window;
        window.Allocate();
        Failures failures;
        LoadRecordWindow(PosixFileSystem(), "cat.dat", window, failures);
        // Just one report: the window starts at record 0, which is not past a count of 0, so no
        // offset report joins it.
        EXPECT_EQ(failures, (Failures{{c.report, IDS_FILERECORDS_CAPTION}})) << c.size;
        EXPECT_EQ(window.recordsInBuffer, 0) << c.size;
    }
}

TEST(LoadRecordWindow, FailuresLeaveTheWindowEmpty) {
    TempFolder folder;
    folder.Write("cat.dat", Catalog(3));
    RecordWindow window;
    window.Allocate();
    FaultyFileSystem faulty(PosixFileSystem());
    // Calls: open and close to count, then open, read, close.
    struct Case {
        // Call 3 is the open for reading. Call 5 is the close after the read, so records already
        // read are given up as well.
        long failAt;
        Failures failures;
    } cases[] = {
        {3, {{IDS_RB_OPEN, IDS_REFILL_CAPTION}}},
        {5, {{IDS_RB_CLOSE, IDS_REFILL_CAPTION}}},
    };
    for (const Case& c : cases) {
        faulty.FailAt(c.failAt, EIO);
        window.recordsInBuffer = 7;
        Failures failures;
        LoadRecordWindow(faulty, "cat.dat", window, failures);
        EXPECT_EQ(failures, c.failures) << c.failAt;
        EXPECT_EQ(window.recordsInBuffer, 0) << c.failAt;
    }
}
