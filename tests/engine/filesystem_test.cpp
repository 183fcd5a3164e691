#include "storage/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "testfiles.h"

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
