#include "storage/filesystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "storage/faultyfilesystem.h"
#include "storage/recordstream.h"
#include "support/files.h"
#include "support/records.h"
#include "support/tempfolder.h"

namespace fs = std::filesystem;

// Names that lead to one place, through links relative and absolute, in
// the folder part or at the end, resolve to one path.
TEST(ResolvedPath, FollowsLinksAndDots) {
    TempFolder folder;
    fs::create_directories(folder.File("disk/films"));
    folder.Write("disk/films/cat.dat", "x");
    fs::create_directory_symlink("disk/films", folder.File("short"));
    fs::create_symlink("short/../films/cat.dat", folder.File("cat-link"));
    fs::create_symlink(folder.File("cat-link"), folder.File("abs-link"));
    FileSystem& posix = PosixFileSystem();
    const std::string real = fs::canonical(folder.File("disk/films/cat.dat")).string();
    for (const char* name : {"disk/films/cat.dat", "short/cat.dat", "./short/../films/cat.dat",
                             "cat-link", "abs-link", "disk//films/./cat.dat"}) {
        EXPECT_EQ(ResolvedPath(posix, name), real) << name;
        EXPECT_EQ(ResolvedPath(posix, folder.File(name)), real) << name;
    }
    // A name not there yet is taken as written, below its real folder.
    EXPECT_EQ(ResolvedPath(posix, "short/new/../cat.new"),
              fs::canonical(folder.File("disk/films")).string() + "/cat.new");
    EXPECT_EQ(ResolvedPath(posix, "/"), "/");
    EXPECT_EQ(ResolvedPath(posix, "/.."), "/");
    // A loop of links ends.
    fs::create_symlink("loop-b", folder.File("loop-a"));
    fs::create_symlink("loop-a", folder.File("loop-b"));
    EXPECT_FALSE(ResolvedPath(posix, "loop-a").empty());
}

TEST(PosixFileSystem, ListsFoldersAndLinksToThem) {
    TempFolder folder;
    fs::create_directory(folder.File("sub"));
    folder.Write("a.dat", "");
    fs::create_directory_symlink("sub", folder.File("to-sub"));
    fs::create_symlink("nowhere", folder.File("dangling"));
    std::vector<FolderEntry> entries;
    ASSERT_EQ(PosixFileSystem().ListFolder(folder.File(""), entries), 0);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "a.dat");
    EXPECT_FALSE(entries[0].folder);
    EXPECT_EQ(entries[1].name, "dangling");
    EXPECT_FALSE(entries[1].folder);
    EXPECT_EQ(entries[2].name, "sub");
    EXPECT_TRUE(entries[2].folder);
    EXPECT_EQ(entries[3].name, "to-sub");
    EXPECT_TRUE(entries[3].folder);
    EXPECT_EQ(PosixFileSystem().ListFolder(folder.File("a.dat"), entries), ENOTDIR);

    FileStatus status;
    EXPECT_EQ(PosixFileSystem().Status(folder.File("dangling"), true, status), ENOENT);
    ASSERT_EQ(PosixFileSystem().Status(folder.File("dangling"), false, status), 0);
    EXPECT_EQ(status.kind, FileStatus::Kind::Link);
    std::string target;
    ASSERT_EQ(PosixFileSystem().ReadLink(folder.File("dangling"), target), 0);
    EXPECT_EQ(target, "nowhere");
    EXPECT_EQ(PosixFileSystem().ReadLink(folder.File("a.dat"), target), EINVAL);
}

// A port is written where it is and never made; a pipe takes at most a
// memory page ahead of its reader and says so rather than wait.
TEST(PosixFileSystem, WritesAPortInPlaceWithoutWaiting) {
    TempFolder folder;
    FileSystem& posix = PosixFileSystem();
    int fd = -1;
    EXPECT_EQ(posix.OpenPort(folder.File("missing"), fd), ENOENT);
    EXPECT_FALSE(posix.Exists(folder.File("missing")));

    folder.Write("lpt1", "xxxxxxxx");
    ASSERT_EQ(posix.OpenPort(folder.File("lpt1"), fd), 0);
    std::size_t wrote = 0;
    ASSERT_EQ(posix.WriteSome(fd, "ab", 2, wrote), 0);
    EXPECT_EQ(wrote, 2u);
    EXPECT_EQ(posix.WaitWritable(fd, 0), 0);
    EXPECT_EQ(folder.Read("lpt1"), "abxxxxxx");
    ASSERT_EQ(posix.Truncate(fd, 2), 0);
    ASSERT_EQ(posix.Close(fd), 0);
    EXPECT_EQ(folder.Read("lpt1"), "ab");

    const std::string fifo = folder.File("lpt2");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(posix.OpenPort(fifo, fd), 0);
    const std::string text(1 << 16, 'p');
    std::size_t taken = 0;
    int e = 0;
    while ((e = posix.WriteSome(fd, text.data(), text.size(), wrote)) == 0) taken += wrote;
    EXPECT_EQ(e, EAGAIN);
    EXPECT_GT(taken, 0u);
    EXPECT_LE(taken, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(posix.WaitWritable(fd, 0), ETIMEDOUT);
    char buffer[1 << 16];
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), static_cast<ssize_t>(taken));
    EXPECT_EQ(posix.WaitWritable(fd, 1000), 0);
    EXPECT_EQ(posix.WriteSome(fd, "q", 1, wrote), 0);
    EXPECT_EQ(posix.Truncate(fd, 0), EINVAL);
    EXPECT_EQ(posix.Close(fd), 0);
    ::close(reader);
}

namespace {

int Put(FileSystem& fsys, const std::string& path, const std::string& bytes, bool sync) {
    int fd = -1;
    if (int e = fsys.Open(path, FileSystem::Mode::CreateNew, fd)) return e;
    int e = fsys.Write(fd, bytes.data(), bytes.size());
    if (!e && sync) e = fsys.Sync(fd);
    int closed = fsys.Close(fd);
    return e ? e : closed;
}

}  // namespace

// What a power cut leaves: bytes only as far as their file was flushed,
// names only as far as their folder was.
TEST(PowerCut, LosesWhatWasNotFlushed) {
    TempFolder folder;
    folder.Write("kept.dat", "kept");
    folder.Write("old.dat", "old");
    folder.Write("gone.dat", "gone");
    FaultyFileSystem faulty(PosixFileSystem());
    faulty.FailAt(1000, EIO, FaultyFileSystem::Kind::PowerCut);
    // Flushed and named on the disk.
    ASSERT_EQ(Put(faulty, folder.File("a.dat"), "flushed", true), 0);
    ASSERT_EQ(faulty.SyncFolder(folder.File("a.dat")), 0);
    // Named on the disk but never flushed: there, empty.
    ASSERT_EQ(Put(faulty, folder.File("b.dat"), "not flushed", false), 0);
    ASSERT_EQ(faulty.SyncFolder(folder.File("b.dat")), 0);
    // Flushed, but its name and every later name change are not.
    ASSERT_EQ(Put(faulty, folder.File("c.dat"), "no name", true), 0);
    ASSERT_EQ(faulty.Rename(folder.File("c.dat"), folder.File("old.dat")), 0);
    ASSERT_EQ(faulty.Remove(folder.File("gone.dat")), 0);
    ASSERT_EQ(faulty.Link(folder.File("kept.dat"), folder.File("second.dat")), 0);
    // An old file emptied and written anew, not flushed.
    int fd = -1;
    ASSERT_EQ(faulty.Open(folder.File("kept.dat"), FileSystem::Mode::CreateWrite, fd), 0);
    ASSERT_EQ(faulty.Write(fd, "new", 3), 0);
    ASSERT_EQ(faulty.Close(fd), 0);
    ASSERT_EQ(folder.Read("old.dat"), "no name");

    faulty.CutPower();
    EXPECT_EQ(folder.Read("a.dat"), "flushed");
    EXPECT_EQ(folder.Read("b.dat"), "");
    EXPECT_TRUE(fs::exists(folder.File("b.dat")));
    EXPECT_FALSE(fs::exists(folder.File("c.dat")));
    EXPECT_EQ(folder.Read("old.dat"), "old");
    EXPECT_EQ(folder.Read("gone.dat"), "gone");
    EXPECT_FALSE(fs::exists(folder.File("second.dat")));
    EXPECT_EQ(folder.Read("kept.dat"), "kept");
    // And nothing more reaches the disk.
    EXPECT_EQ(faulty.Remove(folder.File("a.dat")), EIO);
    FileStatus status;
    EXPECT_EQ(faulty.Status(folder.File("a.dat"), true, status), EIO);
    EXPECT_EQ(folder.Read("a.dat"), "flushed");
}

TEST(PowerCut, AtTheNthCallAndWithTheLastNameChangeKept) {
    for (bool keepLast : {false, true}) {
        SCOPED_TRACE(keepLast ? "last change kept" : "every change lost");
        TempFolder folder;
        folder.Write("cat.dat", "old");
        FaultyFileSystem faulty(PosixFileSystem());
        faulty.KeepLastNameChange(keepLast);
        // Create, write, sync, close, link, rename: the power goes at the
        // seventh call, the flush of the folder.
        faulty.FailAt(7, EIO, FaultyFileSystem::Kind::PowerCut);
        ASSERT_EQ(Put(faulty, folder.File("cat.new"), "new", true), 0);
        ASSERT_EQ(faulty.Link(folder.File("cat.dat"), folder.File("cat.bak")), 0);
        ASSERT_EQ(faulty.Rename(folder.File("cat.new"), folder.File("cat.dat")), 0);
        EXPECT_EQ(faulty.SyncFolder(folder.File("cat.dat")), EIO);
        EXPECT_EQ(faulty.Failures(), 1);
        EXPECT_EQ(folder.Read("cat.dat"), keepLast ? "new" : "old");
        EXPECT_FALSE(fs::exists(folder.File("cat.new")));
        // The link came before the rename: lost either way.
        EXPECT_FALSE(fs::exists(folder.File("cat.bak")));
    }
}

TEST(FaultyFileSystem, RefusedLinksAreNoFailure) {
    TempFolder folder;
    folder.Write("a.dat", "a");
    for (int error : {EPERM, EXDEV}) {
        FaultyFileSystem faulty(PosixFileSystem());
        faulty.RefuseLinks(error);
        EXPECT_EQ(faulty.Link(folder.File("a.dat"), folder.File("b.dat")), error);
        EXPECT_FALSE(fs::exists(folder.File("b.dat")));
        EXPECT_EQ(faulty.Calls(), 1);
        EXPECT_EQ(faulty.Failures(), 0);
    }
}

namespace {

// The ranges a writer asks to have put on their way to the disk.
class WriteAheadLog : public FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    void StartWriting(int fd, std::int64_t offset, std::int64_t length) override {
        ranges.emplace_back(offset, length);
        FileSystemWrapper::StartWriting(fd, offset, length);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
};

}  // namespace

// A writer with a write-ahead step sends each stretch it has written, from
// where the last one ended, once the stretch reaches the step; the rest
// waits for the caller's Sync. The file holds the records as written.
TEST(RecordWriter, SendsWhatItWroteToTheDiskStretchByStretch) {
    constexpr std::int64_t kChunkBytes =
        RecordWriter<CatalogRecord>::kChunk * sizeof(CatalogRecord);
    struct Case {
        std::int64_t writeAhead;
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    } cases[] = {
        {0, {}},
        // The last 464 records are less than a step.
        {kChunkBytes,
         {{0, kChunkBytes}, {kChunkBytes, kChunkBytes}, {2 * kChunkBytes, kChunkBytes}}},
        {2 * kChunkBytes + 1, {{0, 3 * kChunkBytes}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writeAhead);
        TempFolder folder;
        WriteAheadLog log(PosixFileSystem());
        int fd = -1;
        ASSERT_EQ(log.Open(folder.File("out.dat"), FileSystem::Mode::CreateNew, fd), 0);
        std::string expected;
        {
            RecordWriter<CatalogRecord> out(log, fd, c.writeAhead);
            for (int i = 0; i < 2000; ++i) {
                CatalogRecord r = MakeRecord("Film " + std::to_string(i));
                expected += RecordBytes(r);
                ASSERT_EQ(out.Write(r), 0);
            }
            ASSERT_EQ(out.Flush(), 0);
        }
        ASSERT_EQ(log.Close(fd), 0);
        EXPECT_EQ(log.ranges, c.ranges);
        EXPECT_TRUE(folder.Read("out.dat") == expected);
    }
}
