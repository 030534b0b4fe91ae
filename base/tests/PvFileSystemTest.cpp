/*
 * Checks the path functions as text work and the file functions against a real disk. The
 * PvPathMaker tests need no file to exist; only the relative case of getAbsolutePath depends on
 * the process, through its working directory. The disk tests each start from a PvTempDir and stop
 * if it is not valid. They mostly set up files through narrow UTF-8 names and query them through
 * the wide form of the same name, so a wrong conversion shows up as a missing file. The last test
 * changes TMPDIR for the whole process and puts a saved value back at its end.
 */
#include "PvFileSystem.h"

#include "PvFileStreamBuf.h"
#include "PvPathMaker.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(PvPathMaker, SplitPath)
{
    struct Case
    {
        const wchar_t *path;
        bool ok;
        const wchar_t *drive, *dir, *name, *ext;
    };

    // The extension starts at the first dot, not the last, so ".hidden.tar.gz" is an extension in
    // full while the name is "hidden". An empty component, as between the two slashes of "/x//y",
    // adds nothing to the directory.
    const Case cases[] = {
            {L"/Users/me/docs/a.dwg", true, L"Users", L"/me/docs", L"a", L".dwg"},
            {L"/x/b.c/d", true, L"x", L"/d", L"b", L".c"}, // last file component seen
            {L"/x//y/.hidden.tar.gz", true, L"x", L"/y", L"hidden", L".hidden.tar.gz"},
            {L"a.dwg", false, L"a.dwg", L"", L"", L""}, // one component: only a drive
            {L"/a.dwg", false, L"a.dwg", L"", L"", L""},
            {L"/x/y/z", false, L"x", L"/y/z", L"", L""}, // no file component
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        wchar_t drive[64] = L"", dir[260] = L"", name[64] = L"", ext[64] = L"";
        // A result of 1 does not mean empty outputs: "/x/y/z" fails for want of a file component,
        // yet drive and directory are filled, so the parts are compared for failing cases too.
        EXPECT_EQ(_wsplitpath_s(c.path, drive, 64, dir, 260, name, 64, ext, 64), c.ok ? 0 : 1);
        EXPECT_STREQ(drive, c.drive);
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(ext, c.ext);
    }
}

TEST(PvPathMaker, SplitRefusesWhatDoesNotFit)
{
    // The "?" marks let the empty strings below prove that a refused part clears its buffer.
    // "Users" needs 6 characters with its terminator and has 4; ".verylongext" needs 13 and has 8.
    wchar_t drive[4] = L"?", ext[8] = L"?";
    // A part longer than its buffer is refused, never cut.
    EXPECT_EQ(_wsplitpath_s(L"/Users/a.dwg", drive, 4, nullptr, 0, nullptr, 0, nullptr, 0), 1);
    EXPECT_STREQ(drive, L"");
    EXPECT_EQ(_wsplitpath_s(L"/u/a.verylongext", nullptr, 0, nullptr, 0, nullptr, 0, ext, 8), 1);
    EXPECT_STREQ(ext, L"");
    // A null buffer with a size, a null path and a path of 1024 characters fail.
    EXPECT_EQ(_wsplitpath_s(L"/u/a.b", nullptr, 10, nullptr, 0, nullptr, 0, nullptr, 0), 1);
    EXPECT_EQ(_wsplitpath_s(nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), 1);
    std::wstring longPath = L"/u/" + std::wstring(1021, L'a');
    EXPECT_EQ(_wsplitpath_s(longPath.c_str(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), 1);
}

TEST(PvPathMaker, PartQueries)
{
    // One string is reused throughout, so each query has to replace what the last one left. Mind
    // the argument order: the queries that return a length take the output first, those that
    // return a bool take the path first.
    CStdStr<wchar_t> out(L"stale");
    EXPECT_EQ(PvPathMaker::getDriverName(out, L"/Users/me/a.dwg"), 5);
    EXPECT_EQ(out, L"Users");
    EXPECT_EQ(PvPathMaker::getParentDir(out, L"/Users/me/a.dwg"), 3);
    EXPECT_EQ(out, L"/me");
    EXPECT_EQ(PvPathMaker::getExtFileName(out, L"/Users/me/a.dwg"), 4);
    EXPECT_EQ(out, L".dwg");
    EXPECT_TRUE(PvPathMaker::getFileName(L"/Users/me/a.dwg", out));
    EXPECT_EQ(out, L"a");
    EXPECT_TRUE(PvPathMaker::getFullFileName(L"/Users/me/a.dwg", out));
    EXPECT_EQ(out, L"a.dwg");

    // A path of one component has no file part even when it looks like a file name, and the
    // failure empties the output, which still held "a.dwg".
    EXPECT_FALSE(PvPathMaker::getFileName(L"a.dwg", out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(PvPathMaker::getDriverName(out, nullptr), 0);
    EXPECT_FALSE(PvPathMaker::getFullFileName(L"", out));
    EXPECT_FALSE(PvPathMaker::splitPath(L"", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
}

TEST(PvPathMaker, IsValidPath)
{
    struct Case
    {
        const wchar_t *path;
        bool valid;
    };

    // Backslashes are doubled by C++ escaping, so the second path has single separators and the
    // third a real double one. Two separators in a row are refused in either style or mixed; one
    // colon passes, two do not.
    const Case cases[] = {
            {L"", true},       {L"C:\\dir\\a.dwg", true}, {L"C:\\\\dir", false},
            {L"a:b:c", false}, {L"/a//b", false},         {L"/a\\/b", false},
            {L"a\"b", false},  {L"a*b", false},           {L"a?b", false},
            {L"a|b", false},   {L"<a>", false},           {L"/usr/local/a.dwg", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(PvPathMaker::isValidPath(c.path), c.valid);
    }
}

// The path maker once answered true without writing anything.
TEST(PvPathMaker, GetAbsolutePathWritesThePath)
{
    wchar_t out[512];
    // Resolved as text: "." is dropped, "b" is cancelled by "..", and the double slash shrinks to
    // one, leaving /a/c/d.dwg.
    ASSERT_TRUE(PvPathMaker::getAbsolutePath(out, 512, L"/a/./b/../c//d.dwg"));
    EXPECT_STREQ(out, L"/a/c/d.dwg");
    // Going up from the root stays at the root.
    EXPECT_TRUE(PvPathMaker::getAbsolutePath(out, 512, L"/.."));
    EXPECT_STREQ(out, L"/");

    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_TRUE(PvPathMaker::getAbsolutePath(out, 512, L"sub/x.dwg"));
    std::wstring expected = pvWiden(cwd) + L"/sub/x.dwg";
    // At the root the directory already ends in a slash, and plain joining would expect
    // "//sub/x.dwg".
    if (std::string(cwd) == "/")
        expected = L"/sub/x.dwg";
    EXPECT_EQ(std::wstring(out), expected);

    // Seven characters cannot fit in 5, and the earlier result must not remain in the buffer.
    EXPECT_FALSE(PvPathMaker::getAbsolutePath(out, 5, L"/abcdef"));
    EXPECT_STREQ(out, L"");
    EXPECT_FALSE(PvPathMaker::getAbsolutePath(out, 512, L""));
    EXPECT_FALSE(PvPathMaker::getAbsolutePath(nullptr, 512, L"/a"));
}

TEST(PvFileSystem, ExistenceAccessAndSize)
{
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string &dir = temp.path();
    const std::string file = dir + "/f\xC3\xA9.bin"; // "fé.bin" in UTF-8
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so all 5 bytes are there for the size check.
    std::ofstream(file, std::ios::binary) << "12345";
    const std::wstring wfile = temp.wpath() + L"/f\u00E9.bin";
    const std::wstring wdir = temp.wpath();

    EXPECT_TRUE(PvFileSystem::isFileExisting(wfile.c_str()));
    EXPECT_FALSE(PvFileSystem::isFileExisting(wdir.c_str()));
    EXPECT_FALSE(PvFileSystem::isFileExisting(L""));
    EXPECT_EQ(PvFileSystem::getFileSize(wfile.c_str()), 5);
    // A missing file gives -1, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(PvFileSystem::getFileSize((wdir + L"/missing").c_str()), -1);
    EXPECT_TRUE(PvFileSystem::accessFile(wfile.c_str(), PvIO::eReadWrite));
    // A folder is refused here even though the system would let it be read; waccess below follows
    // the system call's convention, where 0 means granted.
    EXPECT_FALSE(PvFileSystem::accessFile(wdir.c_str(), PvIO::eRead));
    EXPECT_EQ(PvFileSystem::waccess(wfile.c_str(), R_OK), 0);

    // The stubs change nothing on disk.
    EXPECT_FALSE(PvFileSystem::deleteFile(wfile.c_str()));
    EXPECT_TRUE(PvFileSystem::isFileExisting(wfile.c_str()));
    EXPECT_TRUE(PvFileSystem::isDirectory(wdir.c_str()));
    EXPECT_FALSE(PvFileSystem::isDirectory(wfile.c_str()));
    EXPECT_FALSE(PvFileSystem::isDirectory((wdir + L"/missing").c_str()));
    EXPECT_FALSE(PvFileSystem::isDirectory(L""));
    EXPECT_FALSE(PvFileSystem::isDirectory(nullptr));
}

TEST(PvFileSystem, ModificationTimeIsTheFilesOwn)
{
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    std::ofstream(temp.path() + "/d\xC3\xA9.dxf") << "0";
    const std::wstring file = temp.wpath() + L"/d\u00E9.dxf";
    // 2024-03-05 10:20:30 UTC, set on the file so the answer cannot be the clock's.
    const struct timespec times[2] = {{1709634030, 0}, {1709634030, 0}};
    // The time is set after the writing stream has closed, since a later write would stamp the
    // file with the current time again.
    ASSERT_EQ(::utimensat(AT_FDCWD, (temp.path() + "/d\xC3\xA9.dxf").c_str(), times, 0), 0);
    EXPECT_EQ(PvFileSystem::getModificationTime(file.c_str()), 1709634030);

    // Zero stands for no answer: a missing file, an empty path and null all give it.
    EXPECT_EQ(PvFileSystem::getModificationTime((temp.wpath() + L"/missing").c_str()), 0);
    EXPECT_EQ(PvFileSystem::getModificationTime(L""), 0);
    EXPECT_EQ(PvFileSystem::getModificationTime(nullptr), 0);
}

TEST(PvFileSystem, CreateDirectoryMakesEveryMissingLevel)
{
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    // None of the three levels exists yet, and the middle one has a non-ASCII name.
    const std::wstring deep = temp.wpath() + L"/out/pl\u00E4ne/a";
    EXPECT_TRUE(PvFileSystem::createDirectory(deep.c_str()));
    EXPECT_TRUE(PvFileSystem::isDirectory(deep.c_str()));
    // An existing folder, also written with a closing slash, is no failure.
    EXPECT_TRUE(PvFileSystem::createDirectory((deep + L"/").c_str()));

    const std::wstring file = temp.wpath() + L"/f";
    std::ofstream(temp.path() + "/f") << "x";
    // Unlike an existing folder, a plain file already at the path is a failure, and so is a level
    // below it. The file itself must survive both attempts.
    EXPECT_FALSE(PvFileSystem::createDirectory(file.c_str()));
    EXPECT_FALSE(PvFileSystem::createDirectory((file + L"/below").c_str()));
    EXPECT_TRUE(PvFileSystem::isFileExisting(file.c_str()));
    EXPECT_FALSE(PvFileSystem::createDirectory(L""));
    EXPECT_FALSE(PvFileSystem::createDirectory(nullptr));
}

TEST(PvFileSystem, CreateFileBufPicksTheStreamByAccess)
{
    const PvTempDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::wstring name = temp.wpath() + L"/\u00FCber.dwg";

    // An empty name throws, while a name with no file behind it returns null; callers have to
    // handle both.
    EXPECT_THROW(
            PvFileSystem::createFileBuf(L"", PvIO::eRead, PvIO::eShareRead, PvIO::eOpenExisting),
            Tavo::ErrorStatus);
    EXPECT_EQ(PvFileSystem::createFileBuf(name.c_str(), PvIO::eRead, PvIO::eShareRead,
                                          PvIO::eOpenExisting),
              nullptr);

    // The caller owns the returned stream, hence the unique_ptr.
    std::unique_ptr<PvStreamBuf> out(PvFileSystem::createFileBuf(
            name.c_str(), PvIO::eWrite, PvIO::eShareRead, PvIO::eCreateAlways));
    ASSERT_NE(dynamic_cast<PvFileOStreamBuf *>(out.get()), nullptr);
    out->writeBytes("hello", 5);
    // The writer is destroyed before the file is opened again, so no byte it might still hold back
    // is missed by the reader.
    out.reset();

    std::unique_ptr<PvStreamBuf> in(PvFileSystem::createFileBuf(
            name.c_str(), PvIO::eRead, PvIO::eShareRead, PvIO::eOpenExisting));
    ASSERT_NE(dynamic_cast<PvFileIStreamBuf *>(in.get()), nullptr);
    char got[5];
    in->readBytes(got, 5);
    EXPECT_EQ(std::string(got, 5), "hello");
    // The name reached the system as UTF-8.
    struct stat st;
    // The name is split into two literals because a hex escape takes every hex digit that follows:
    // unsplit, the "b" and "e" of "ber" would become part of \xBC.
    EXPECT_EQ(::stat(temp.path("\xC3\xBC"
                               "ber.dwg")
                             .c_str(),
                     &st),
              0);
    in.reset();
}

TEST(PvFileSystem, TempDirectoryIsTmpdirSized)
{
    const char *saved = std::getenv("TMPDIR");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string restore = saved ? saved : "";
    ASSERT_EQ(::setenv("TMPDIR", "/var/t\xC3\xA9mp", 1), 0); // "/var/témp" in UTF-8
    wchar_t out[16] = L"stale";
    EXPECT_EQ(PvFileSystem::getTempDirectory(out, 16), out);
    EXPECT_STREQ(out, L"/var/t\u00E9mp");
    // Exactly room for the terminator, then one character short: nothing is written.
    wchar_t fit[10] = {};
    // Room is counted in wide characters, not UTF-8 bytes: the path has 9 characters plus a
    // terminator, so 10 are enough although its UTF-8 form alone takes 10 bytes.
    EXPECT_EQ(PvFileSystem::getTempDirectory(fit, 10), fit);
    wchar_t small[9] = L"stale";
    EXPECT_EQ(PvFileSystem::getTempDirectory(small, 9), nullptr);
    EXPECT_STREQ(small, L"stale");
    EXPECT_EQ(PvFileSystem::getTempDirectory(nullptr, 16), nullptr);
    EXPECT_EQ(PvFileSystem::getTempDirectory(out, 0), nullptr);

    // An empty TMPDIR is treated like an unset one: both fall back to /tmp.
    ASSERT_EQ(::setenv("TMPDIR", "", 1), 0);
    EXPECT_EQ(PvFileSystem::getTempDirectory(out, 16), out);
    EXPECT_STREQ(out, L"/tmp");
    ASSERT_EQ(::unsetenv("TMPDIR"), 0);
    EXPECT_EQ(PvFileSystem::getTempDirectory(out, 16), out);
    EXPECT_STREQ(out, L"/tmp");

    if (saved)
        ::setenv("TMPDIR", restore.c_str(), 1);
}
