/*
 * Tests the lock that keeps a catalog to one holder, and the identity by which a change to a file
 * is noticed. The lock tests use several FileLock objects in one process and read the result of
 * Take: 0 for success, or an error number when the file is held or missing. The identity test
 * takes IdentifyFile before and after a change and compares the two.
 */
#include "storage/filelock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "storage/filesystem.h"
#include "support/tempfolder.h"

namespace {

// Two holders stand for two programs on one catalog: their locks conflict
// as those of two programs do.
class FileLockTest : public ::testing::Test {
protected:
    // Runs even when an assertion ended the test early, and before the folder goes. Release may
    // therefore meet a lock that the test has already released.
    void TearDown() override {
        first_.Release(fs_);
        second_.Release(fs_);
    }
    FileSystem& fs_ = PosixFileSystem();
    TempFolder folder_;
    FileLock first_, second_;
};

}  // namespace

TEST_F(FileLockTest, OneHolderAtATimeWhateverTheName) {
    folder_.Write("cat.dat", "x");
    std::filesystem::create_directory(folder_.File("disk"));
    folder_.Write("disk/films.dat", "y");
    std::filesystem::create_symlink("disk/films.dat", folder_.File("link.dat"));

    ASSERT_EQ(first_.Take(fs_, folder_.File("cat.dat")), 0);
    // A file held by another is refused with an error, not waited for.
    EXPECT_EQ(second_.Take(fs_, folder_.File("cat.dat")), EWOULDBLOCK);
    EXPECT_FALSE(second_.Held());
    // The holder itself taking it again keeps it.
    EXPECT_EQ(first_.Take(fs_, "cat.dat"), 0);
    EXPECT_TRUE(first_.Holds(fs_, folder_.File("cat.dat")));

    // A link leads to the file that is locked.
    ASSERT_EQ(second_.Take(fs_, folder_.File("link.dat")), 0);
    FileLock third;
    // The second holder locked this file through the link, so its real name is refused as well.
    EXPECT_EQ(third.Take(fs_, folder_.File("disk/films.dat")), EWOULDBLOCK);

    first_.Release(fs_);
    EXPECT_EQ(third.Take(fs_, folder_.File("cat.dat")), 0);
    third.Release(fs_);
}

TEST_F(FileLockTest, AnotherFileIsTakenOnlyWhenItCanBe) {
    folder_.Write("a.dat", "a");
    folder_.Write("b.dat", "b");
    ASSERT_EQ(first_.Take(fs_, folder_.File("a.dat")), 0);
    ASSERT_EQ(second_.Take(fs_, folder_.File("b.dat")), 0);

    // Refused or missing: the lock held before stays.
    EXPECT_EQ(first_.Take(fs_, folder_.File("b.dat")), EWOULDBLOCK);
    EXPECT_EQ(first_.Take(fs_, folder_.File("none.dat")), ENOENT);
    FileLock probe;
    // A third holder being refused shows that the first still has a.dat after both failed attempts
    // to move.
    EXPECT_EQ(probe.Take(fs_, folder_.File("a.dat")), EWOULDBLOCK);

    // Moved: the file left behind is free.
    second_.Release(fs_);
    // Taking a second file with the same lock moves it: once b.dat is locked, a.dat is given up,
    // as the probe then shows.
    ASSERT_EQ(first_.Take(fs_, folder_.File("b.dat")), 0);
    EXPECT_EQ(probe.Take(fs_, folder_.File("a.dat")), 0);
    probe.Release(fs_);
}

TEST(FileIdentity, EveryKindOfRewriteShows) {
    TempFolder folder;
    FileSystem& fs = PosixFileSystem();
    const std::string cat = folder.File("cat.dat");
    using Change = void (*)(const TempFolder&, const std::string&);
    struct Case {
        const char* what;
        Change change;
        bool changed;
    } cases[] = {
        {"read only", [](const TempFolder&, const std::string&) {}, false},
        {"appended", [](const TempFolder& f, const std::string&) { f.Write("cat.dat", "12345"); },
         true},
        {"a new file under its name",
         [](const TempFolder& f, const std::string& path) {
             // Four bytes again, so the size cannot give the change away; a different file now
             // stands under the name.
             f.Write("other.dat", "1234");
             std::filesystem::rename(f.File("other.dat"), path);
         },
         true},
        // Same size, same file, written a second later.
        {"rewritten in place",
         [](const TempFolder& f, const std::string& path) {
             // The time is set by hand because two quick writes can get the same time stamp, and
             // with the size also unchanged nothing would tell them apart.
             auto when = std::filesystem::last_write_time(path);
             f.Write("cat.dat", "abcd");
             std::filesystem::last_write_time(path, when + std::chrono::seconds(1));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the four bytes back for each case, before the first identity is taken, as the case
        // before may have changed or replaced the file.
        folder.Write("cat.dat", "1234");
        const FileIdentity before = IdentifyFile(fs, cat);
        ASSERT_TRUE(before.present);
        EXPECT_EQ(before.size, 4);
        c.change(folder, cat);
        EXPECT_EQ(IdentifyFile(fs, cat) != before, c.changed);
    }
    std::filesystem::remove(cat);
    // A missing file is reported through the present flag.
    EXPECT_FALSE(IdentifyFile(fs, cat).present);
}
