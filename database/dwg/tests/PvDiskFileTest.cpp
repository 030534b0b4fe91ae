// Disk and memory files: create modes, folders, seeking, the memory image and its write-back.
#include "PvDiskFile.h"

#include "PvDwgTestSupport.h"
#include "PvTestSupport.h"
#include "PvUnixFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utime.h>

namespace {

namespace fs = std::filesystem;

// Adds nothing to its base: the tests make their files with writeFile and reach them through
// tempDir(), path() giving the narrow name and wpath() the wide one the file classes take.
class PvDiskFileTest : public PvTempDirTest
{};

TEST_F(PvDiskFileTest, CreateModes)
{
    ASSERT_TRUE(writeFile("old.txt", "abc"));

    // The rows run in order on the same old.txt, so each expected content builds on the row
    // before: "abc" is emptied and becomes "XY", appending gives "XYXY", and opening the existing
    // file overwrites its first two bytes with the same "XY". Reordering the rows breaks the
    // expectations.
    const struct
    {
        const char *name;
        const char *file;
        int mode;
        std::uint32_t access;
        int status;
        // Null where no write is expected to succeed; rows with a nonzero status never get as far
        // as the write.
        const char *after; // the file's contents after writing "XY" at the start
    } cases[] = {
            {"create empties", "old.txt", 0, 0, 0, "XY"},
            {"append", "old.txt", 1, 0, 0, "XYXY"},
            {"open existing", "old.txt", 3, 0, 0, "XYXY"},
            {"open to read", "old.txt", 4, 1, 0, nullptr},
            {"missing", "none.txt", 3, 1, 1, nullptr},
            {"unknown mode", "old.txt", 5, 0, 3, nullptr},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvDiskFile file(tempDir().wpath(c.file).c_str());
        EXPECT_EQ(file.create(c.mode, c.access, 0), c.status);
        if (c.status != 0) {
            EXPECT_FALSE(file.isOpened());
            continue;
        }
        ASSERT_TRUE(file.isOpened());
        // Puts the write at offset 0 for an existing file, while in append mode the bytes must
        // still land at the end.
        file.rewind();
        const std::uint32_t written = file.write("XY", 2);
        // Closed before the contents are read back through the path, so the check sees what
        // reached the disk.
        file.close(false);
        if (c.after) {
            EXPECT_EQ(written, 2u);
            EXPECT_EQ(pvDwgFileContents(tempDir().path(c.file)), c.after);
        } else {
            EXPECT_EQ(written, 0u) << "a file opened to read takes no writes";
        }
    }
}

TEST_F(PvDiskFileTest, FoldersAreMadeOnlyWhenCreating)
{
    // The failing open has to come first: once the second file is created, the folder "a" exists
    // and the check below would prove nothing.
    PvDiskFile reading(tempDir().wpath("a/b/x.txt").c_str());
    EXPECT_EQ(reading.create(3, 1, 0), 1);
    EXPECT_FALSE(fs::exists(tempDir().path("a"))) << "opening to read made folders";

    PvDiskFile creating(tempDir().wpath("a/b/x.txt").c_str());
    EXPECT_EQ(creating.create(0, 0, 0), 0);
    EXPECT_TRUE(fs::is_regular_file(tempDir().path("a/b/x.txt")));
    EXPECT_STREQ(creating.fileName(), L"x.txt");
}

TEST_F(PvDiskFileTest, SeekMovesOnlyWithinTheFile)
{
    ASSERT_TRUE(writeFile("f.bin", "0123456789"));
    PvDiskFile file(tempDir().wpath("f.bin").c_str());
    EXPECT_EQ(file.seek(3, 1, 0), 0) << "not open";
    ASSERT_EQ(file.create(3, 1, 0), 0);
    EXPECT_EQ(file.size(), 10);

    // Each step starts where the last one ended. Origin 0 counts from the start, 1 from the
    // current position, 2 from the end; direction is the sign. In a file of 10 bytes, {2, -1, 2}
    // gives 10 - 2 = 8, whereas {2, 1, 2} would give 12 and leaves the position at 8. Position 10
    // itself, just past the last byte, is allowed.
    const struct
    {
        std::int64_t distance;
        int direction, origin;
        std::int64_t position;
    } steps[] = {
            {4, 1, 0, 4},  {2, 1, 1, 6},  {3, -1, 1, 3},  {2, -1, 2, 8},   {2, 1, 2, 8},
            {11, 1, 0, 8}, {1, -1, 0, 8}, {0, -1, 2, 10}, {20, -1, 1, 10},
    };

    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << s.distance << "," << s.direction << "," << s.origin);
        EXPECT_EQ(file.seek(s.distance, s.direction, s.origin), s.position);
        EXPECT_EQ(file.tell(), s.position);
    }
    EXPECT_TRUE(file.isEOF());
}

TEST_F(PvDiskFileTest, FileIdentifierIsTheModificationTime)
{
    ASSERT_TRUE(writeFile("t.txt", "x"));
    const std::string path = tempDir().path("t.txt");
    // Set after writeFile, since writing would change the time again.
    struct utimbuf times = {1234567890, 1234567890};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
    PvDiskFile disk(tempDir().wpath("t.txt").c_str());
    ASSERT_EQ(disk.create(4, 1, 0), 0);
    EXPECT_EQ(disk.fileIdentifier(), 1234567890u);
    PvUnixFile<KtDbMemoryBlockBuffer> memory(tempDir().wpath("t.txt").c_str());
    ASSERT_EQ(memory.create(4, 1, 0), 0);
    EXPECT_EQ(memory.fileIdentifier(), 1234567890u);
}

TEST_F(PvDiskFileTest, MemoryFileReadsTheWholeFileAndWritesItBack)
{
    ASSERT_TRUE(writeFile("m.txt", "hello world"));
    {
        PvUnixFile<KtDbMemoryBlockBuffer> file(tempDir().wpath("m.txt").c_str());
        EXPECT_EQ(file.status(), 374);
        ASSERT_EQ(file.create(3, 0, 0), 0);
        EXPECT_EQ(file.status(), 0);
        EXPECT_EQ(file.size(), 11);
        // Zero-filled, so the 11 bytes read are followed by a terminator for the string
        // comparison.
        char out[16] = {};
        EXPECT_EQ(file.read(out, 16), 11u);
        EXPECT_EQ(file.status(), 41);
        EXPECT_STREQ(out, "hello world");
        EXPECT_EQ(file.seek(6, 1, 0), 6);
        // Starts at offset 6 and runs past the old end: 6 + 14 = 20, so the image grows from 11
        // bytes to 20.
        EXPECT_EQ(file.write("WORLD and more", 14), 14u);
        EXPECT_EQ(file.size(), 20);
        EXPECT_EQ(file.seek(21, 1, 0), 20) << "past the end stays";
        file.close(true);
    }
    // Written bytes are in the image only until the file is flushed: they must not be lost.
    EXPECT_EQ(pvDwgFileContents(tempDir().path("m.txt")), "hello WORLD and more");
}

TEST_F(PvDiskFileTest, MemoryFileOfAnEmptyFileReadsNothing)
{
    ASSERT_TRUE(writeFile("e.txt", ""));
    PvUnixFile<KtDbMemoryBlockBuffer> file(tempDir().wpath("e.txt").c_str());
    ASSERT_EQ(file.create(3, 1, 0), 0);
    EXPECT_EQ(file.size(), 0);
    // Left uninitialised because the read must deliver no bytes and nothing looks at it.
    char out[4];
    EXPECT_EQ(file.read(out, 4), 0u);
    EXPECT_EQ(file.status(), 41);
    EXPECT_TRUE(file.flush()) << "nothing to write back";
}

} // namespace
