// File search over a folder: files only, wildcard patterns without case, -1 for no match.

#include "PvKernel32.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

// Widens each byte to one wchar_t without decoding, so only ASCII text comes through as the same
// text.
std::wstring findWide(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

/// Every name the search of pattern hands out; `handle` receives what FindFirstFileW answered.
std::set<std::wstring> findAll(const std::wstring &pattern, HANDLE &handle)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data{};
    // The handle goes to the caller before the early return, so a caller can check it even when
    // the set is empty.
    handle = FindFirstFileW(pattern.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled data with the first match, so the body must run before the
    // first FindNextFileW or that name would be lost.
    do {
        EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
        names.insert(data.cFileName);
    } while (FindNextFileW(handle, &data));
    // A search that has run out keeps answering false, and its handle still has to be closed.
    EXPECT_FALSE(FindNextFileW(handle, &data));
    EXPECT_TRUE(FindClose(handle));
    return names;
}

} // namespace

TEST(PvFindFile, MatchesFilesOnlyIgnoringCase)
{
    PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"a.pc5", "B.PC5", "c.ctb", "long.pc5x"}) {
        std::FILE *f = std::fopen(dir.path(name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("12345", f);
        std::fclose(f);
    }
    // The folder's name fits *.pc5 too, so just the files-only rule keeps it out of the expected
    // sets.
    ASSERT_EQ(::mkdir(dir.path("folder.pc5").c_str(), 0755), 0);
    const std::wstring folder = findWide(dir.path());

    struct Case
    {
        const wchar_t *pattern;
        std::set<std::wstring> names;
    };

    const Case cases[] = {
            {L"/*.pc5", {L"a.pc5", L"B.PC5"}},
            {L"/*.PC5", {L"a.pc5", L"B.PC5"}},
            {L"/?.ctb", {L"c.ctb"}},
            {L"/*", {L"a.pc5", L"B.PC5", L"c.ctb", L"long.pc5x"}},
            {L"/*.stb", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern, c.pattern + std::wcslen(c.pattern)));
        HANDLE handle = nullptr;
        EXPECT_EQ(findAll(folder + c.pattern, handle), c.names);
        // Ties the two answers together: an empty set must come with the invalid handle, and a
        // filled one with a real handle.
        EXPECT_EQ(handle == INVALID_HANDLE_VALUE, c.names.empty());
    }

    // A backslash ends the folder part as well; the record carries the size.
    WIN32_FIND_DATAW data{};
    HANDLE handle = FindFirstFileW((folder + L"\\c.ctb").c_str(), &data);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_TRUE(FindClose(handle));
}

TEST(PvFindFile, NoMatchIsTheInvalidHandle)
{
    WIN32_FIND_DATAW data{};
    EXPECT_EQ(FindFirstFileW(L"/no/such/folder/*.pc5", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileW(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileW(L"", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileW(L"/tmp/", &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FindClose(nullptr));
}
