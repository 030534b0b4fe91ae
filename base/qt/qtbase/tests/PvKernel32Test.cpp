// Module layer and kernel functions.

#include "PvKernel32.h"

#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Widens byte by byte with no decoding, so the paths and names passed in have to be ASCII to keep
// their meaning.
std::wstring wide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// The returned count is ignored. Because the buffer starts zeroed, a call that writes nothing
// comes back as an empty string.
std::wstring moduleFileName(HMODULE module)
{
    wchar_t buffer[1024] = {};
    GetModuleFileName(module, buffer, 1024);
    return buffer;
}

// RTLD_NOLOAD makes dlopen answer without loading the file. A hit still takes a reference, so it
// is given back at once; otherwise asking would itself keep the module loaded and spoil the later
// checks.
bool isLoaded(const std::string &file)
{
    void *h = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

} // namespace

TEST(PvKernel32, LoadLibraryTurnsWindowsNamesIntoSharedLibraries)
{
    const std::wstring dir = wide(pvProgramFolder());

    struct Case
    {
        const char *what;
        std::wstring name;
        bool loads;
    };

    // A final ".dll" in either case is cut and "lib" is put in front, so "PvTestStrings.dll" finds
    // libPvTestStrings.so. "PvTestStrings.dll.bak" keeps its ending, and a name that already
    // starts with "lib" gets the prefix twice, so neither loads.
    const Case cases[] = {
            {"folder and upper-case extension", dir + L"/PvTestStrings.DLL", true},
            {"bare name with extension, beside the program", L"PvTestStrings.dll", true},
            {"bare name without extension", L"PvTestStrings", true},
            {"only a final .dll is cut", L"PvTestStrings.dll.bak", false},
            {"prefix is always added", L"libPvTestStrings.so", false},
            {"missing module", dir + L"/NoSuchModule.dll", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HMODULE module = LoadLibrary(c.name.c_str());
        EXPECT_EQ(module != nullptr, c.loads);
        if (!module)
            continue;
        // Whichever spelling loaded the module, its file name is the full path of the shared
        // library, not the name that was asked for.
        EXPECT_EQ(moduleFileName(module), dir + L"/libPvTestStrings.so");
        EXPECT_TRUE(FreeLibrary(module));
    }
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryEx(L"NoSuchModule", nullptr, 0), nullptr);
}

TEST(PvKernel32, GetProcAddressResolvesNamesButNotOrdinals)
{
    HMODULE module = LoadLibrary(L"PvTestStrings.dll");
    ASSERT_NE(module, nullptr);
    auto value = reinterpret_cast<int (*)()>(GetProcAddress(module, "pvTestValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value(), 42);
    // Windows callers pass an ordinal as a small integer in the name pointer. The 5 has to be
    // refused before anything reads it as the address of a string.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(5)), nullptr);
    EXPECT_EQ(GetProcAddress(module, "noSuchSymbol"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "pvTestValue"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

// GetModuleHandle once loaded the module it was asked about, and kept it loaded.
TEST(PvKernel32, GetModuleHandleNeverLoadsAndTakesNoReference)
{
    const std::string file = pvProgramFolder() + "/libPvTestPlain.so";
    // Null asks for the program itself, which is answered with the fixed value 1 instead of a
    // loader handle. GetModuleFileName accepts the same value as the program.
    EXPECT_EQ(GetModuleHandle(nullptr), reinterpret_cast<HMODULE>(1));

    // The checks below mean something only if the library is not loaded yet, so a test that loads
    // it must release it again.
    ASSERT_FALSE(isLoaded(file));
    EXPECT_EQ(GetModuleHandle(L"PvTestPlain.dll"), nullptr);
    EXPECT_FALSE(isLoaded(file));

    HMODULE module = LoadLibrary(L"PvTestPlain.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandle(L"PvTestPlain.dll"), module);
    EXPECT_EQ(GetModuleHandle(L"PvTestPlain"), module);
    // The name goes through the same conversion as in LoadLibrary, so the real file name is not
    // found even while the library is loaded.
    EXPECT_EQ(GetModuleHandle(L"libPvTestPlain.so"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(isLoaded(file)); // the one reference was LoadLibrary's
}

TEST(PvKernel32, GetModuleFileNameOfProgramAddressAndStrayValue)
{
    const std::wstring program = wide(pvProgramFolder()) + L"/PvQtBaseTests";
    wchar_t buffer[1024] = {};
    // For the program the result is 0 although the path is written, so success shows in the buffer
    // and not in the count. For a library the result is non-zero.
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, 1024), 0u);
    EXPECT_EQ(std::wstring(buffer), program);
    // A size of 5 leaves room for four characters and the terminator, hence the first four
    // characters of the path.
    EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(1), buffer, 5), 0u);
    EXPECT_EQ(std::wstring(buffer), program.substr(0, 4));

    HMODULE module = LoadLibrary(L"PvTestStrings");
    ASSERT_NE(module, nullptr);
    // An address inside the library serves as a handle too: the path is found from the address, so
    // it need not be the value LoadLibrary returned.
    void *inside = reinterpret_cast<void *>(GetProcAddress(module, "pvTestValue"));
    wchar_t path[1024] = {};
    EXPECT_NE(GetModuleFileName(static_cast<HMODULE>(inside), path, 1024), 0u);
    EXPECT_EQ(std::wstring(path), wide(pvProgramFolder()) + L"/libPvTestStrings.so");
    FreeLibrary(module);

    int local = 0;
    // The address of a local variable belongs to no module. The buffer is filled beforehand to
    // show that such a call leaves it alone.
    wchar_t untouched[4] = L"xyz";
    EXPECT_EQ(GetModuleFileName(static_cast<HMODULE>(static_cast<void *>(&local)), untouched, 4),
              0u);
    EXPECT_EQ(std::wstring(untouched), L"xyz");
}

TEST(PvKernel32, LoadStringCopiesWhatFits)
{
    HMODULE strings = LoadLibrary(L"PvTestStrings.dll");
    HMODULE plain = LoadLibrary(L"PvTestPlain.dll");
    ASSERT_NE(strings, nullptr);
    ASSERT_NE(plain, nullptr);

    struct Case
    {
        const char *what;
        HMODULE module;
        UINT id;
        int size;
        const wchar_t *text;
        int result;
    };

    // The size counts the terminator and the result does not: "abcdef" with size 4 becomes "abc"
    // and 3. Three different failures return 0 but differ in the buffer: an unknown id leaves it
    // as it was, while a module without a table or no module at all empties it.
    const Case cases[] = {
            {"whole text", strings, 1, 64, L"abcdef", 6},
            {"cut to size - 1", strings, 1, 4, L"abc", 3},
            {"size 1 leaves the empty string", strings, 1, 1, L"", 0},
            {"non-ASCII text", strings, 3, 64, L"Gr\u00fc\u00dfe", 5},
            {"unknown id writes nothing", strings, 99, 64, L"####", 0},
            {"module without a table gives the empty string", plain, 1, 64, L"", 0},
            {"no module gives the empty string", nullptr, 1, 64, L"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled for each case, so text left by the case before cannot pass for a result and an
        // untouched buffer can be recognised.
        wchar_t buffer[64] = L"####";
        EXPECT_EQ(LoadString(c.module, c.id, buffer, c.size), c.result);
        EXPECT_EQ(std::wstring(buffer), c.text);
    }
    EXPECT_EQ(LoadString(strings, 1, nullptr, 10), 0);
    FreeLibrary(plain);
    FreeLibrary(strings);
}

TEST(PvKernel32, GetFileAttributesReportsFoldersAndReadOnlyFiles)
{
    const std::string readOnly = "attr_readonly.txt", writable = "attr_writable.txt";
    for (const std::string &name : {readOnly, writable}) {
        std::FILE *f = std::fopen(name.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // Mode 0444 has no write bit for anyone, which must show as the read-only attribute. The
    // writable file reports 0, with no attribute that marks it as an ordinary file.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    EXPECT_EQ(GetFileAttributes(L"."), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(wide(writable).c_str()), 0u);
    EXPECT_EQ(GetFileAttributes(wide(readOnly).c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(PvKernel32::GetFileAttributes(L"no_such_file"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributes(nullptr), INVALID_FILE_ATTRIBUTES);
    std::remove(readOnly.c_str());
    std::remove(writable.c_str());
}

TEST(PvKernel32, GetCurrentDirectoryIsTheProgramFolder)
{
    const std::wstring folder = wide(pvProgramFolder());
    wchar_t buffer[1024] = {};
    // The result is 1024 here and also for the four-character buffer below, so it is neither the
    // path's length nor the buffer's size. Callers have to take the length from the text.
    EXPECT_EQ(GetCurrentDirectoryW(1024, buffer), 1024u);
    EXPECT_EQ(std::wstring(buffer), folder);
    wchar_t small[4] = {};
    // Four characters hold three of the path and the terminator; a longer path is cut, not
    // refused.
    EXPECT_EQ(PvKernel32::GetCurrentDirectoryW(4, small), 1024u);
    EXPECT_EQ(std::wstring(small), folder.substr(0, 3));
}

// CreateFile used to return null, which OpenReadOnly and OpenWriteOnly took for success.
TEST(PvKernel32, CreateFileGivesAWorkingHandleOrTheInvalidValue)
{
    const wchar_t *name = L"createfile.bin";
    HANDLE out = CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0x8000080, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    ASSERT_NE(out, nullptr);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(out, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);
    EXPECT_TRUE(CloseHandle(out));
    EXPECT_FALSE(CloseHandle(out)); // already closed

    HANDLE in = CreateFile(name, GENERIC_READ, 1, nullptr, OPEN_EXISTING, 0x8000080, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    // Starts at a value other than 0 to prove that the high half is really written for a small
    // file.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(in, &high), 11u);
    EXPECT_EQ(high, 0u);
    // Offset 6 is the "w" of "hello world", which leaves 11 - 6 = 5 bytes for the read below,
    // although 16 are asked for.
    EXPECT_EQ(SetFilePointer(in, 6, nullptr, FILE_BEGIN), 6u);
    // The zeroed buffer ends the five bytes read with a null, which the string comparison needs.
    char text[16] = {};
    EXPECT_TRUE(ReadFile(in, text, sizeof text, &done, nullptr));
    EXPECT_EQ(done, 5u); // a short read at the end is still a success
    EXPECT_STREQ(text, "world");
    // 20 back from the end of an 11-byte file would be position -9, before the start, so the move
    // is refused.
    EXPECT_EQ(SetFilePointer(in, -20, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(in));

    // A handle that only queries (no access rights) still reads the size.
    HANDLE query = CreateFile(name, 0, 3, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(query, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(query, nullptr), 11u);
    EXPECT_TRUE(CloseHandle(query));

    struct Failure
    {
        const char *what;
        const wchar_t *name;
        DWORD access;
        DWORD disposition;
    };

    // The rows that use name need the file written above to exist still: create-new has to fail
    // because of it, and the unknown disposition must not be mistaken for a missing file.
    const Failure failures[] = {
            {"missing file", L"no_such_file.bin", GENERIC_READ, OPEN_EXISTING},
            {"create-new over an existing file", name, GENERIC_WRITE, CREATE_NEW},
            {"a folder", L".", GENERIC_READ, OPEN_EXISTING},
            {"unknown disposition", name, GENERIC_READ, 0},
            {"no name", nullptr, GENERIC_READ, OPEN_EXISTING},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(CreateFile(f.name, f.access, 0, nullptr, f.disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE);
    }
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
    // Removed last, after the failure table has used it.
    std::remove("createfile.bin");
}

TEST(PvKernel32, DeleteFileRemovesFilesOnlyAndReportsWhy)
{
    const std::string name = "deletefile.bin", folder = "deletefile_dir";
    std::FILE *f = std::fopen(name.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_TRUE(DeleteFile(wide(name).c_str()));
    // Asks the file system directly, so the result of DeleteFile is not the only evidence.
    EXPECT_NE(access(name.c_str(), F_OK), 0);
    EXPECT_FALSE(DeleteFile(wide(name).c_str()));
    // The error is the errno value, not a Windows code. It has to be read right after the failed
    // call, before another call can replace it.
    EXPECT_EQ(GetLastError(), DWORD(ENOENT));
    // A folder is refused even when it is empty, and the next check shows it is still there.
    EXPECT_FALSE(DeleteFile(wide(folder).c_str()));
    EXPECT_EQ(access(folder.c_str(), F_OK), 0);
    EXPECT_FALSE(DeleteFile(nullptr));
    rmdir(folder.c_str());
}

// The third argument says what others may do: 0 nothing, 1 read, 3 read and write. Two opens go
// together only if each one's access is allowed by the other's share mode, whichever came first.
// With a read-write open sharing 1, a reader sharing 1 is refused because it denies the writing
// already going on, while a reader sharing 3 gets in.
TEST(PvKernel32, CreateFileShareModesHoldAgainstOtherOpensOfThisProcess)
{
    const wchar_t *name = L"createshare.bin";
    HANDLE made = CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(made, "kept", 4, &done, nullptr));
    ASSERT_TRUE(CloseHandle(made));
    // Opening for both gives a handle that conflicts with an earlier reader as well as an earlier
    // writer.
    const DWORD readWrite = GENERIC_READ | GENERIC_WRITE;

    // A writer that shares reading only holds the file: no reader or writer that denies
    // writing gets in, one that shares everything does.
    HANDLE writer = CreateFile(name, readWrite, 1, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFile(name, readWrite, 1, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // The writer would allow this reader. It is the reader's own share mode that does not permit
    // the open writer.
    EXPECT_EQ(CreateFile(name, GENERIC_READ, 1, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // A refused open that would have emptied the file leaves it whole.
    EXPECT_EQ(CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // The four bytes of "kept" are still there, so the share check has to come before
    // CREATE_ALWAYS empties the file.
    EXPECT_EQ(GetFileSize(writer, nullptr), 4u);
    HANDLE sharing = CreateFile(name, GENERIC_READ, 3, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(sharing, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(sharing));
    EXPECT_TRUE(CloseHandle(writer));

    // Readers that deny writing share with each other and keep a writer out until they close.
    HANDLE reader = CreateFile(name, GENERIC_READ, 1, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE second = CreateFile(name, GENERIC_READ, 1, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFile(name, readWrite, 1, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // Both readers have to close before the writer is tried again, since either one alone would
    // keep it out.
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(reader));
    // The same open that was just refused now succeeds, which shows that closing a handle ends its
    // hold on the file.
    writer = CreateFile(name, readWrite, 1, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(writer));
    std::remove("createshare.bin");
}

// Only regular files open without write access: a FIFO must not hold the open, a device and a
// folder are refused; opens that write are unchanged.
TEST(PvKernel32, CreateFileForReadingOpensRegularFilesOnly)
{
    PvTempDir temp("pvkernel32");
    ASSERT_TRUE(temp.isValid());
    const std::string fifo = temp.path("pipe");
    // Nothing opens the other end of this FIFO, so an ordinary blocking open for reading would
    // hang the test instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(temp.writeFile("plain.bin", "abc"));
    const std::wstring devNull = L"/dev/null";
    const std::wstring names[] = {pvWiden(fifo), devNull, temp.wpath()};
    for (const std::wstring &name : names) {
        // Access 0, which only queries, is held to the same rule as reading.
        for (DWORD access : {DWORD(GENERIC_READ), DWORD(0)}) {
            SCOPED_TRACE(std::string(name.begin(), name.end()) + " access "
                         + std::to_string(access));
            EXPECT_EQ(CreateFile(name.c_str(), access, 3, nullptr, OPEN_EXISTING, 0, nullptr),
                      INVALID_HANDLE_VALUE);
        }
    }
    HANDLE plain = CreateFile(temp.wpath("plain.bin").c_str(), GENERIC_READ, 1, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(plain, INVALID_HANDLE_VALUE);
    // The handle reads as a blocking one again.
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(plain));
    // The handle's value is the file descriptor itself, so fcntl can be asked about it directly.
    // This ties the test to that representation.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    // Three bytes are read into four zeroed ones, which leaves the terminator in place.
    char text[4] = {};
    DWORD done = 0;
    EXPECT_TRUE(ReadFile(plain, text, 3, &done, nullptr));
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(CloseHandle(plain));
    // Writing to a device is still allowed.
    HANDLE sink = CreateFile(devNull.c_str(), GENERIC_WRITE, 3, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(sink, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(sink));
}

TEST(PvKernel32, FileTimesReadBackTheLocalStamp)
{
    PvTempDir temp("pvkernel32");
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(temp.writeFile("stamped.dwg", "x"));
    // Years count from 1900 and months from 0, so this is 1 January 1980, one second after local
    // midnight. The -1 lets mktime work out whether summer time applies.
    struct tm local = {};
    local.tm_year = 80;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_sec = 1;
    local.tm_isdst = -1;
    const time_t when = std::mktime(&local);
    ASSERT_NE(when, time_t(-1));
    // Access and modification get the same whole second, so no fraction enters the tick count
    // checked below.
    const struct timespec stamps[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, temp.path("stamped.dwg").c_str(), stamps, 0), 0);

    HANDLE file = CreateFile(temp.wpath("stamped.dwg").c_str(), GENERIC_READ, 1, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written = {}, accessed = {};
    // Times that are not wanted may be passed as null; here the creation time is left out.
    ASSERT_TRUE(GetFileTime(file, nullptr, &accessed, &written));
    FILETIME all[3] = {};
    EXPECT_TRUE(GetFileTime(file, &all[0], &all[1], &all[2]));
    EXPECT_EQ(all[2].dwLowDateTime, written.dwLowDateTime);
    EXPECT_TRUE(CloseHandle(file));
    // Seconds since 1601 in 100-nanosecond ticks.
    const std::uint64_t ticks =
            (std::uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    // The time_t counts from 1970. Adding 11644473600 seconds moves the start to 1601, and each
    // second holds 10000000 ticks.
    EXPECT_EQ(ticks, (std::uint64_t(when) + 11644473600ull) * 10000000ull);

    FILETIME shifted = {};
    // The shift to local time has to come first, because FileTimeToSystemTime splits the ticks
    // without applying a zone. Only then do the parts match the local stamp on a machine in
    // another zone.
    ASSERT_TRUE(FileTimeToLocalFileTime(&written, &shifted));
    SYSTEMTIME parts = {};
    ASSERT_TRUE(FileTimeToSystemTime(&shifted, &parts));
    EXPECT_EQ(parts.wYear, 1980);
    // Months count from 1 here, unlike tm_mon above, and weekdays count from 0 for Sunday.
    EXPECT_EQ(parts.wMonth, 1);
    EXPECT_EQ(parts.wDay, 1);
    EXPECT_EQ(parts.wDayOfWeek, 2); // a Tuesday
    EXPECT_EQ(parts.wHour, 0);
    EXPECT_EQ(parts.wMinute, 0);
    EXPECT_EQ(parts.wSecond, 1);
    EXPECT_EQ(parts.wMilliseconds, 0);

    // A handle that is not open, null records and times beyond the calendar are refused.
    EXPECT_FALSE(GetFileTime(INVALID_HANDLE_VALUE, nullptr, nullptr, &written));
    EXPECT_FALSE(GetFileTime(nullptr, nullptr, nullptr, &written));
    EXPECT_FALSE(FileTimeToLocalFileTime(nullptr, &shifted));
    EXPECT_FALSE(FileTimeToSystemTime(&written, nullptr));
    // The first field is the low half, so this is the 64-bit count with just its top bit set.
    const FILETIME highBit = {0, 0x80000000u};
    EXPECT_FALSE(FileTimeToSystemTime(&highBit, &parts));
    EXPECT_FALSE(FileTimeToLocalFileTime(&highBit, &shifted));

    // Time 0 is the first day of 1601, a Monday; a leap day and the last tick of a day split
    // without a zone.
    struct Case
    {
        std::uint64_t ticks;
        WORD year, month, day, dayOfWeek, hour, minute, second, milliseconds;
    };

    // In the last row, 86399 seconds is 23:59:59 and the 9999999 ticks on top are 999.9999
    // milliseconds. The expected 999 shows that the rest is cut off; rounding up would carry into
    // the next day.
    const Case cases[] = {
            {0, 1601, 1, 1, 1, 0, 0, 0, 0},
            {(11644473600ull + 951782400ull) * 10000000ull, 2000, 2, 29, 2, 0, 0, 0, 0},
            {(11644473600ull + 86399ull) * 10000000ull + 9999999ull, 1970, 1, 1, 4, 23, 59, 59,
             999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ticks);
        // The cast keeps the low 32 bits of the count and the shift moves the high 32 bits into
        // the second field.
        const FILETIME time = {DWORD(c.ticks), DWORD(c.ticks >> 32)};
        ASSERT_TRUE(FileTimeToSystemTime(&time, &parts));
        const WORD got[] = {parts.wYear, parts.wMonth,  parts.wDay,    parts.wDayOfWeek,
                            parts.wHour, parts.wMinute, parts.wSecond, parts.wMilliseconds};
        // Both arrays list the fields in the same order, so the index in a failure message names
        // the field.
        const WORD want[] = {c.year, c.month,  c.day,    c.dayOfWeek,
                             c.hour, c.minute, c.second, c.milliseconds};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(got[i], want[i]) << "field " << i;
    }
}
