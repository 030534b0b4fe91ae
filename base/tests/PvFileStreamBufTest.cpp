/*
 * Drives the file stream buffers against real files in a temporary folder: a plain buffer on a C
 * library stream, a memory-mapped reader and a writer with its own buffer. Opens report failure by
 * return value, by throw or through a status pointer, depending on the route, and the tests check
 * that each route delivers the right status. Reads and writes are then judged by position, by
 * thrown type and by the bytes found on disk. The sharing tests keep several buffers open on one
 * file, so the order in which those are opened and destroyed matters.
 */
#include "PvFileStreamBuf.h"

#include "PvFileSystem.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class PvFileStreamBufTest : public PvTempDirTest
{
protected:
    // Asks the file system, so bytes still waiting in a buffer of this process are not counted.
    // Gives -1 when stat fails.
    off_t sizeOf(const char *name) const
    {
        struct stat st;
        return ::stat(path(name).c_str(), &st) == 0 ? st.st_size : -1;
    }
};

using Stream = std::unique_ptr<PvStreamBuf, void (*)(PvStreamBuf *)>;

// Pairs a factory's raw pointer with the destroy function, so the stream goes away at scope end or
// on reset(), also when a failed ASSERT leaves the test early.
Stream owned(PvStreamBuf *buf)
{
    return Stream(buf, destoryFileIOStreamBuf);
}

// What an open returned or threw, as a status; wide texts count as eNoFileName.
Tavo::ErrorStatus openResult(PvFileStreamBufImpl &buf, const std::wstring &name,
                             PvIO::AccessMode access, PvIO::ShareMode share,
                             PvIO::CreationDisposition disposition)
{
    try {
        return buf.open(name.c_str(), access, share, disposition);
    } catch (Tavo::ErrorStatus status) {
        return status;
    } catch (const wchar_t *) {
        return Tavo::eNoFileName;
    }
}

// Runs check where file permissions hold: in a test run as root, in a child process that has
// given up the capabilities that override them. Returns the check's answer.
bool withFilePermissions(const std::function<bool()> &check)
{
    // An ordinary user is already bound by the mode bits, so the check can run in place.
    if (::geteuid() != 0)
        return check();
    // Capabilities are given up in a child because the loss could not be undone for the tests that
    // follow. Just a yes or no comes back through the exit code, so a failed EXPECT inside check
    // would not fail the parent's test.
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        __user_cap_header_struct header{};
        header.version = _LINUX_CAPABILITY_VERSION_3;
        // Version 3 splits each capability set into two 32-bit halves, hence two elements.
        // CAP_DAC_OVERRIDE is 1 and CAP_DAC_READ_SEARCH is 2, so both lie in caps[0] and the mask
        // below is 2 | 4 = 6.
        __user_cap_data_struct caps[2]{};
        if (::syscall(SYS_capget, &header, caps) != 0)
            ::_exit(2);
        const unsigned drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        caps[0].effective &= ~drop;
        // Both sets change together, as the kernel refuses an effective set that goes beyond the
        // permitted one.
        caps[0].permitted &= ~drop;
        // The child leaves through _exit, which skips exit handlers and does not flush stdio
        // buffers inherited from the parent, so no output appears twice. Code 0 is yes, 1 is no
        // and 2 is a failed capability call.
        if (::syscall(SYS_capset, &header, caps) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    // A child ended by a signal, or with code 1 or 2, counts as no.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

TEST_F(PvFileStreamBufTest, OpenStatusesAndThrows)
{
    writeFile("exists.bin", "data");
    ::mkdir(path("folder").c_str(), 0755);

    struct Case
    {
        const char *name;
        const char *file;
        PvIO::AccessMode access;
        PvIO::CreationDisposition disposition;
        Tavo::ErrorStatus want;
    };

    // The rows share one exists.bin, so the create-new and truncate rows must fail without
    // touching it; the read after the loop checks that.
    const Case cases[] = {
            {"missing file, open existing", "missing.bin", PvIO::eRead, PvIO::eOpenExisting,
             Tavo::eFileAccessErr},
            {"folder", "folder", PvIO::eRead, PvIO::eOpenExisting, Tavo::eCantOpenFile},
            {"unknown disposition", "exists.bin", PvIO::eRead, PvIO::CreationDisposition(6),
             Tavo::eNotApplicable},
            {"create new over an existing file", "exists.bin", PvIO::eReadWrite, PvIO::eCreateNew,
             Tavo::eCantOpenFile},
            {"truncate existing without write access", "exists.bin", PvIO::eRead,
             PvIO::eTruncateExisting, Tavo::eCantOpenFile},
            {"missing folder on the way", "missing/x.bin", PvIO::eWrite, PvIO::eCreateAlways,
             Tavo::eFilerError},
            {"existing file", "exists.bin", PvIO::eRead, PvIO::eOpenExisting, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFileStreamBufImpl buf;
        EXPECT_EQ(openResult(buf, wpath(c.file), c.access, PvIO::eShareReadWrite, c.disposition),
                  c.want);
        // The handle must be set exactly when the open succeeded; a stream left behind by a failed
        // open shows up here.
        EXPECT_EQ(buf.fileHandle() != nullptr, c.want == Tavo::eOk);
    }
    EXPECT_EQ(readFile("exists.bin"), "data");

    PvFileStreamBufImpl buf;
    // Calls open directly, since openResult would turn the thrown wide text into a status and hide
    // its type.
    EXPECT_THROW((void)buf.open(L"", PvIO::eRead, PvIO::eShareRead, PvIO::eOpenExisting),
                 const wchar_t *);
}

// Reading takes regular files only: a FIFO must not hold the open for ever (no writer ever
// comes), a device is refused; writing to a device still works.
TEST_F(PvFileStreamBufTest, ReadOpensRefuseFifosAndDevices)
{
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    const std::wstring names[] = {wpath("pipe"), L"/dev/null"};
    for (const std::wstring &name : names) {
        // Both modes are tried because eShareRead keeps writers out while eShareReadWrite takes no
        // lock, and the refusal must not depend on that.
        for (PvIO::ShareMode share : {PvIO::eShareRead, PvIO::eShareReadWrite}) {
            SCOPED_TRACE(std::string(name.begin(), name.end()));
            PvFileStreamBufImpl buf;
            EXPECT_EQ(openResult(buf, name, PvIO::eRead, share, PvIO::eOpenExisting),
                      Tavo::eCantOpenFile);
            EXPECT_EQ(buf.fileHandle(), nullptr);
        }
    }
    writeFile("plain.bin", "data");
    PvFileStreamBufImpl plain;
    ASSERT_EQ(openResult(plain, wpath("plain.bin"), PvIO::eRead, PvIO::eShareRead,
                         PvIO::eOpenExisting),
              Tavo::eOk);
    // F_GETFL gives the flags of the open descriptor. O_NONBLOCK must not remain on a stream
    // handed to the caller.
    EXPECT_EQ(::fcntl(::fileno(plain.fileHandle()), F_GETFL) & O_NONBLOCK, 0);
    PvFileStreamBufImpl sink;
    EXPECT_EQ(openResult(sink, L"/dev/null", PvIO::eWrite, PvIO::eShareReadWrite,
                         PvIO::eOpenExisting),
              Tavo::eOk);
}

// Creating a new file must never truncate one that is already there, also when it exists
// without read permission (which once let the create go ahead); nor may open-always.
TEST_F(PvFileStreamBufTest, CreateNewAndOpenAlwaysKeepExistingContent)
{
    writeFile("keep.bin", "precious");
    ::chmod(path("keep.bin").c_str(), 0200);
    const std::wstring name = wpath("keep.bin");
    // Mode 0200 lets the owner write but not read, which root would not notice without dropping
    // its capabilities. The same buffer is opened twice, so the refused create must leave it fit
    // for the next open.
    EXPECT_TRUE(withFilePermissions([&] {
        PvFileStreamBufImpl buf;
        return openResult(buf, name, PvIO::eWrite, PvIO::eShareRead, PvIO::eCreateNew)
                       == Tavo::eCantOpenFile
               && openResult(buf, name, PvIO::eWrite, PvIO::eShareRead, PvIO::eOpenAlways)
                          == Tavo::eOk;
    }));
    ::chmod(path("keep.bin").c_str(), 0644);
    // Relies on the mode 0644 set just above; with 0200 an ordinary user could not read the file
    // back.
    EXPECT_EQ(readFile("keep.bin"), "precious");

    PvFileStreamBufImpl buf;
    EXPECT_EQ(
            openResult(buf, wpath("new.bin"), PvIO::eReadWrite, PvIO::eShareRead, PvIO::eCreateNew),
            Tavo::eOk);
    buf.writeBytes("n", 1);
    // Closing first makes sure the byte has left the stream's buffer before the file is read.
    buf.close();
    EXPECT_EQ(readFile("new.bin"), "n");
}

TEST_F(PvFileStreamBufTest, ReadOnlyFileOpensForReadingWithShareRead)
{
    writeFile("ro.bin", "abc");
    ::chmod(path("ro.bin").c_str(), 0444);
    const std::wstring name = wpath("ro.bin");
    // With mode 0444 a request for write access would be refused, so this passes only if keeping
    // writers out works on a descriptor opened for reading.
    EXPECT_TRUE(withFilePermissions([&] {
        PvFileStreamBufImpl buf;
        if (openResult(buf, name, PvIO::eRead, PvIO::eShareRead, PvIO::eOpenExisting) != Tavo::eOk)
            return false;
        char got[3];
        buf.readBytes(got, 3);
        return std::string(got, 3) == "abc";
    }));
}

// A failed open must reach the caller's status, also when the open threw it.
TEST_F(PvFileStreamBufTest, FailedOpenIsReported)
{
    ::mkdir(path("folder").c_str(), 0755);
    Tavo::ErrorStatus status = Tavo::eOk;
    // The status is set to eOk before each call, so an error seen afterwards came from the
    // factory. Whatever it returns can go into owned(), as unique_ptr skips the deleter for null.
    Stream in = owned(createFileIStreamBuf(wpath("folder").c_str(), &status, PvIO::eRead,
                                           PvIO::eShareRead, PvIO::eOpenExisting));
    EXPECT_EQ(status, Tavo::eCantOpenFile);

    status = Tavo::eOk;
    Stream out = owned(createFileOStreamBuf(L"", &status, PvIO::eWrite, PvIO::eShareRead,
                                            PvIO::eCreateAlways, 16384));
    EXPECT_EQ(status, Tavo::eNoFileName);

    status = Tavo::eOk;
    Stream io = owned(createFileIOStreamBuf(wpath("folder").c_str(), &status, PvIO::eReadWrite,
                                            PvIO::eShareRead, PvIO::eOpenExisting));
    EXPECT_EQ(status, Tavo::eCantOpenFile);

    // This route takes no status pointer, so a null result is how the failure shows.
    EXPECT_EQ(PvFileSystem::createFileBuf(wpath("folder").c_str(), PvIO::eRead, PvIO::eShareRead,
                                          PvIO::eOpenExisting),
              nullptr);
}

// Reading past the end through the C library stream must fail, not hand back stale bytes.
TEST_F(PvFileStreamBufTest, ShortReadThrowsFilerError)
{
    writeFile("three.bin", "abc");
    writeFile("empty.bin", ""); // an empty file cannot be mapped, so it reads through the stream
    char got[8] = {};

    PvFileStreamBufImpl plain;
    ASSERT_EQ(openResult(plain, wpath("three.bin"), PvIO::eRead, PvIO::eShareReadWrite,
                         PvIO::eOpenExisting),
              Tavo::eOk);
    EXPECT_THROW(plain.readBytes(got, 5), Tavo::ErrorStatus);
    plain.seek(0, PvIO::eSeekBegin);
    EXPECT_THROW(plain.getBytes(got, 4), Tavo::ErrorStatus);
    // Four bytes were asked of a file of three. On this plain buffer a failed getBytes leaves the
    // position where it was.
    EXPECT_EQ(plain.tell(), 0u);

    Tavo::ErrorStatus status = Tavo::eOk;
    PvFileIStreamBuf empty(wpath("empty.bin").c_str(), &status, PvIO::eRead, PvIO::eShareReadWrite,
                           PvIO::eOpenExisting);
    ASSERT_EQ(status, Tavo::eOk);
    EXPECT_FALSE(empty.isMapped());
    try {
        empty.readBytes(got, 1);
        ADD_FAILURE() << "no throw";
    } catch (Tavo::ErrorStatus s) {
        EXPECT_EQ(s, Tavo::eFilerError);
    }
}

TEST_F(PvFileStreamBufTest, MappedReadStream)
{
    writeFile("ten.bin", "0123456789");
    Tavo::ErrorStatus status = Tavo::eOk;
    PvFileIStreamBuf in(wpath("ten.bin").c_str(), &status, PvIO::eRead, PvIO::eShareRead,
                        PvIO::eOpenExisting);
    ASSERT_EQ(status, Tavo::eOk);
    ASSERT_TRUE(in.isMapped());
    EXPECT_EQ(in.length(), 10u);
    // On the mapped stream an end seek counts backwards and returns the new position: 10 - 2 = 8.
    EXPECT_EQ(in.seek(2, PvIO::eSeekEnd), 8u);
    char got[4] = {};
    in.getBytes(got, 2); // advances like readBytes
    EXPECT_EQ(std::string(got, 2), "89");
    EXPECT_TRUE(in.isEOS());
    // A mapped read past the end throws wide text, where the C library stream throws eFilerError.
    EXPECT_THROW(in.readBytes(got, 1), const wchar_t *);
    EXPECT_THROW(in.seek(11, PvIO::eSeekBegin), const wchar_t *);
    EXPECT_THROW(in.writeBytes("x", 1), const wchar_t *);
    // The cast picks the overload that takes an offset. It reads there without moving, so tell()
    // still gives 10.
    EXPECT_EQ(in.readByte(std::uint64_t(3)), '3');
    EXPECT_EQ(in.tell(), 10u);
}

// The resident kilobytes of this process's mapping of the file at path, -1 when none is found.
long residentKilobytesOfMapping(const std::string &path)
{
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inMapping = false;
    while (std::getline(maps, line)) {
        // A mapping's first line starts with its address range; the lines of its figures
        // start with a name and a colon.
        const std::string first = line.substr(0, line.find(' '));
        if (first.find(':') == std::string::npos) {
            // The kernel puts the file's path at the end of a mapping's first line, so the tail of
            // the line is compared.
            inMapping = line.size() >= path.size()
                        && line.compare(line.size() - path.size(), path.size(), path) == 0;
        } else if (inMapping && first == "Rss:") {
            // stol skips the padding and stops at the unit, so "Rss:    1028 kB" gives 1028. The
            // first mapping of the file decides; later ones are not added.
            return std::stol(line.substr(4));
        }
    }
    return -1;
}

TEST_F(PvFileStreamBufTest, MappedReadStreamGivesBackPagesBehindForwardReads)
{
    // Each byte tells its offset, so that a page read again after it was given back can be
    // checked.
    const std::size_t size = 8u << 20;
    std::string content(size, '\0');
    // The second term shifts the pattern by one for each 4096-byte block, so neighbouring pages
    // differ: offset 0 holds 0, and offset 4096 holds (28672 + 1) & 0xFF = 1.
    for (std::size_t i = 0; i < size; ++i)
        content[i] = static_cast<char>((i * 7 + (i >> 12)) & 0xFF);
    ASSERT_TRUE(writeFile("eight.bin", content));
    Tavo::ErrorStatus status = Tavo::eOk;
    PvFileIStreamBuf in(wpath("eight.bin").c_str(), &status, PvIO::eRead, PvIO::eShareRead,
                        PvIO::eOpenExisting);
    ASSERT_EQ(status, Tavo::eOk);
    ASSERT_TRUE(in.isMapped());

    std::string got(64u << 10, '\0');
    // Moves to at, reads and compares with the source. The count must not exceed the 64 KiB held
    // by got.
    const auto readMatches = [&](std::uint64_t at, std::uint32_t count) {
        in.seek(at, PvIO::eSeekBegin);
        in.readBytes(&got[0], count);
        return got.compare(0, count, content, at, count) == 0;
    };
    // A whole read from start to end, in chunks: no more than about twice the pages kept behind
    // stay resident.
    for (std::uint64_t at = 0; at < size; at += got.size())
        ASSERT_TRUE(readMatches(at, std::uint32_t(got.size()))) << at;
    // Measured before the rereads below, which bring pages back into memory.
    const long resident = residentKilobytesOfMapping(path("eight.bin"));
    // Needed before the upper bound, which a -1 for a mapping not found would pass.
    ASSERT_GE(resident, 0);
    EXPECT_LE(resident, long(2 * PvFileIStreamBuf::kKeptBehind + got.size()) / 1024);
    // Pages given back read again alike, also by a reader going to and fro between places
    // far apart and by positioned reads.
    EXPECT_TRUE(readMatches(0, 4096));
    EXPECT_TRUE(readMatches(3u << 20, 100));
    // Each turn reads one page near the start and one near the end; turn 1 reads at 4096 and then
    // at 8388608 - 8192 = 8380416.
    for (int turn = 0; turn < 4; ++turn) {
        EXPECT_TRUE(readMatches(std::uint64_t(turn) * 4096, 4096)) << turn;
        EXPECT_TRUE(readMatches(size - 4096 * std::uint64_t(turn + 1), 4096)) << turn;
    }
    EXPECT_EQ(in.readByte(std::uint64_t(5u << 20)), static_cast<unsigned char>(content[5u << 20]));
    EXPECT_TRUE(readMatches(size - 10, 10));
    EXPECT_TRUE(in.isEOS());
}

TEST_F(PvFileStreamBufTest, FileSeekAndPositionedAccess)
{
    writeFile("ten.bin", "0123456789");
    PvFileStreamBufImpl buf;
    ASSERT_EQ(openResult(buf, wpath("ten.bin"), PvIO::eReadWrite, PvIO::eShareReadWrite,
                         PvIO::eOpenExisting),
              Tavo::eOk);
    // Unlike the mapped stream, this seek does not return the new position: it gives 0 while
    // tell() reports 10 + 2 = 12.
    EXPECT_EQ(buf.seek(2, PvIO::eSeekEnd), 0u);
    EXPECT_EQ(buf.tell(), 12u); // end-relative seeks go forward from the end
    // A distance of 0xFFFFFFFF is answered with an all-ones value instead of a throw, while 100,
    // which would land before the start, throws.
    EXPECT_EQ(buf.seek(0xFFFFFFFFu, PvIO::eSeekBackward), ~std::uint64_t(0));
    EXPECT_THROW(buf.seek(100, PvIO::eSeekBackward), const wchar_t *);

    buf.seek(4, PvIO::eSeekBegin);
    EXPECT_EQ(buf.readByte(), '4');
    // Writes at the given offset and, unlike the mapped readByte with an offset, moves the
    // position: from 5 to 0 + 2 = 2.
    buf.setBytes(std::uint64_t(0), "AB", 2);
    EXPECT_EQ(buf.tell(), 2u);
    char got[2];
    // The C library wants a flush or a reposition between a write and a read on one stream. The
    // caller does neither here, so the buffer has to see to it.
    buf.readBytes(got, 2); // a read right after a write
    EXPECT_EQ(std::string(got, 2), "23");
    buf.close();
    EXPECT_EQ(readFile("ten.bin"), "AB23456789");
}

TEST_F(PvFileStreamBufTest, WriteBehindBuffer)
{
    std::string big(20000, 'b');
    std::string half(10000, 'h');
    Tavo::ErrorStatus status = Tavo::eOk;
    // The last argument is the buffer size. A block of 10000 fits into 16384, but two of them make
    // 20000 and do not.
    PvFileOStreamBuf out(wpath("out.bin").c_str(), &status, PvIO::eWrite, PvIO::eShareRead,
                         PvIO::eCreateAlways, 16384);
    ASSERT_EQ(status, Tavo::eOk);

    out.writeBytes(big.data(), 20000); // too large to buffer: straight to the file
    EXPECT_EQ(out.bufferedBytes(), 0u);
    std::fflush(out.fileHandle()); // past the C library's own buffer
    EXPECT_EQ(sizeOf("out.bin"), 20000);

    out.writeBytes(half.data(), 10000);
    EXPECT_EQ(out.bufferedBytes(), 10000u);
    out.writeBytes(half.data(), 10000); // does not fit next to the first: that goes first
    EXPECT_EQ(out.bufferedBytes(), 10000u);
    std::fflush(out.fileHandle());
    EXPECT_EQ(sizeOf("out.bin"), 30000);
    // 30000 bytes are in the file and 10000 still wait in the buffer; position and length must
    // count both.
    EXPECT_EQ(out.tell(), 40000u);
    EXPECT_EQ(out.length(), 40000u);

    // The last 10000 bytes reach the file only if close() empties the buffer.
    out.close();
    EXPECT_EQ(readFile("out.bin"), big + half + half);
}

TEST_F(PvFileStreamBufTest, ReadWriteOpenHoldsTheFileAgainstOtherOpensOfThisProcess)
{
    writeFile("shared.dwg", "x");
    const std::wstring name = wpath("shared.dwg");
    Tavo::ErrorStatus status = Tavo::eOk;
    Stream first = owned(createFileIOStreamBuf(name.c_str(), &status, PvIO::eReadWrite,
                                               PvIO::eShareRead, PvIO::eOpenExisting));
    ASSERT_EQ(status, Tavo::eOk);
    // Classic fcntl record locks belong to the process and do not conflict within it, so refusing
    // this open takes more than such a lock.
    Stream second = owned(createFileIOStreamBuf(name.c_str(), &status, PvIO::eReadWrite,
                                                PvIO::eShareRead, PvIO::eOpenExisting));
    EXPECT_EQ(status, Tavo::eFileSharingViolation);
    // A reader that shares writing takes no lock and still opens the held file.
    status = Tavo::eOk;
    Stream reader = owned(createFileIStreamBuf(name.c_str(), &status, PvIO::eRead,
                                               PvIO::eShareReadWrite, PvIO::eOpenExisting));
    EXPECT_EQ(status, Tavo::eOk);

    // Destroying the holder must release the file. The second buffer is still in scope, so its
    // failed open must not hold anything either.
    first.reset();
    status = Tavo::eOk;
    Stream third = owned(createFileIOStreamBuf(name.c_str(), &status, PvIO::eReadWrite,
                                               PvIO::eShareRead, PvIO::eOpenExisting));
    EXPECT_EQ(status, Tavo::eOk);
}

TEST_F(PvFileStreamBufTest, ReaderThatDeniesWritersKeepsAReadWriteOpenOut)
{
    writeFile("read.dwg", "x");
    const std::wstring name = wpath("read.dwg");
    Tavo::ErrorStatus status = Tavo::eOk;
    Stream reader = owned(createFileIStreamBuf(name.c_str(), &status, PvIO::eRead, PvIO::eShareRead,
                                               PvIO::eOpenExisting));
    ASSERT_EQ(status, Tavo::eOk);
    Stream writer = owned(createFileIOStreamBuf(name.c_str(), &status, PvIO::eReadWrite,
                                                PvIO::eShareRead, PvIO::eOpenExisting));
    EXPECT_EQ(status, Tavo::eFileSharingViolation);
    status = Tavo::eOk;
    // Readers that deny writers do not shut each other out. The refused writer is still in scope
    // and must not stand in the way.
    Stream secondReader = owned(createFileIStreamBuf(name.c_str(), &status, PvIO::eRead,
                                                     PvIO::eShareRead, PvIO::eOpenExisting));
    EXPECT_EQ(status, Tavo::eOk);
}

TEST_F(PvFileStreamBufTest, FileLockedByAnotherProcessIsASharingViolation)
{
    writeFile("locked.dwg", "x");
    // Two pipes fix the order: the child reports on ready once it has tried the lock, then holds
    // it until a byte arrives on done.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens and locks the file itself, as record locks are not inherited through
        // fork.
        int fd = ::open(path("locked.dwg").c_str(), O_RDONLY);
        struct flock lock = {};
        // A read lock suffices, since it conflicts with the write lock of another process. The
        // zeroed start and length cover the whole file.
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        char c = ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // Without the child's lock the opens below would prove nothing, so 'n' ends the test here.
    ASSERT_EQ(c, 'y');

    PvFileStreamBufImpl buf;
    EXPECT_EQ(openResult(buf, wpath("locked.dwg"), PvIO::eReadWrite, PvIO::eShareRead,
                         PvIO::eOpenExisting),
              Tavo::eFileSharingViolation);
    // Reuses the buffer after the refusal. Sharing both ways asks for no lock, so the child's lock
    // does not matter.
    EXPECT_EQ(openResult(buf, wpath("locked.dwg"), PvIO::eRead, PvIO::eShareReadWrite,
                         PvIO::eOpenExisting),
              Tavo::eOk);

    (void)!::write(done[1], &c, 1);
    // The byte just written frees the child from its read. Waiting before sending it would block
    // both processes for good.
    int st = 0;
    ::waitpid(child, &st, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
}
