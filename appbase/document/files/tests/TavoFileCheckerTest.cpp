/*
 * Runs TavoFileChecker on typed names and compares the checked path, the resolved name and the
 * opened file with fixed expectations. A checker takes its mode, name, folder prefix and extension
 * list when it is built, and the later calls work from those. The results tell the stages apart: 0
 * is success, -1 no name, 1 a refused name, 2 a good name without an opened file. Where a test
 * must see whether an out parameter was written, it starts from a value no call would produce.
 * Names handed back belong to the caller and go to std::free.
 */
#include "TavoFileChecker.h"

#include "PvFilePrefixTest.h"
#include "PvKernel32.h"
#include "PvTestSupport.h"
#include "TavoFileNameFuzzDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CKtUiPathname.h"

namespace {

// Keeps the low byte of each character, which is enough for the ASCII names in trace messages;
// null gives an empty text.
std::string checkerNarrow(const wchar_t *text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

class TavoFileCheckerTest : public PvFilePrefixTest
{
protected:
    // The resolved name of a check, freed here; "<null>" when none was handed back.
    static std::wstring resolved(TavoFileChecker &checker, int &result)
    {
        // Starts from address 1 so that a check which forgets to write the name cannot pass for
        // one that wrote null. Use this helper only where the name is written: on result -1 it
        // stays untouched, and std::free would get address 1.
        wchar_t *name = reinterpret_cast<wchar_t *>(1);
        result = checker.checkOpenFile(&name);
        const std::wstring text = name ? name : L"<null>";
        std::free(name);
        return text;
    }
};

TEST_F(TavoFileCheckerTest, ExtensionRulesOfTheOpenAndSaveModes)
{
    struct Case
    {
        int mode;
        const wchar_t *exts;
        const wchar_t *name;
        // Compared with its case intact: the list matches plan.DXF without regard to case, but the
        // typed spelling stays.
        const wchar_t *checked; // the checked path's text
    };

    const Case cases[] = {
            {8, L"dxf", L"plan", L"plan.dxf"},
            {8, L"dxf", L"plan.DXF", L"plan.DXF"},         // case is ignored
            {8, L"dxf", L"plan.txt", L"plan.txt.dxf"},     // strict: the first entry is added
            {8, L"dwg;dxf;dwt", L"plan.Dwt", L"plan.Dwt"}, // any entry of the list matches
            {2, L"dwg;dxf;dwt", L"plan.txt", L"plan.txt"}, // not strict: any extension stays
            {2, L"dwg;dxf;dwt", L"plan", L"plan.dwg"},
            {10, L"", L"plan", L"plan"}, // an empty list adds nothing
            {2, L"dwg", L"sub/plan", L"sub/plan.dwg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << checkerNarrow(c.name));
        TavoFileChecker checker(c.mode, c.name, nullptr, c.exts);
        CKtUiPathname path;
        ASSERT_EQ(checker.checkFileName(&path), 0);
        // Stops the test here, because building a std::wstring from null on the next line is
        // undefined.
        ASSERT_NE(path.GetPathString(), nullptr);
        EXPECT_EQ(std::wstring(path.GetPathString()), c.checked);
    }
}

TEST_F(TavoFileCheckerTest, RefusedNamesLeaveNoPathAndNoResolvedName)
{
    // Two drive colons do not parse; a bare folder has no file part.
    for (const wchar_t *name : {L"a:b:c", L"sub/", L"  "}) {
        SCOPED_TRACE(checkerNarrow(name));
        TavoFileChecker checker(8, name, nullptr, L"dwg");
        CKtUiPathname path;
        // Fills the path first; otherwise the empty type below would also hold for a check that
        // never touched it.
        ASSERT_EQ(path.Parse(L"filled.dwg"), kPathOk);
        EXPECT_EQ(checker.checkFileName(&path), 1);
        EXPECT_EQ(path.type(), PT_EMPTY);
        EXPECT_EQ(path.GetPathString(), nullptr);
        int result = -2;
        EXPECT_EQ(resolved(checker, result), L"<null>");
        EXPECT_EQ(result, 1);
        // A refused name writes only one of the two out parameters: the file keeps its 7, while
        // the name changes from 1 to null. There is nothing to free afterwards.
        void *file = reinterpret_cast<void *>(7);
        wchar_t *name4 = reinterpret_cast<wchar_t *>(1);
        EXPECT_EQ(checker.checkOpenFile(L"rb", &file, &name4, TavoFileChecker::kOpenRead), 1);
        EXPECT_EQ(file, reinterpret_cast<void *>(7));
        EXPECT_EQ(name4, nullptr);
    }
}

TEST_F(TavoFileCheckerTest, AnEmptyNameIsNoNameExceptForTheOpeningCheck)
{
    TavoFileChecker checker(2, nullptr, nullptr, L"dwg");
    CKtUiPathname path;
    ASSERT_EQ(path.Parse(L"kept.dwg"), kPathOk);
    EXPECT_EQ(checker.checkFileName(&path), -1);
    EXPECT_STREQ(path.GetPathString(), L"kept.dwg"); // not touched
    int result = 0;
    // Calls the check directly instead of through resolved(), since the pointer is expected to
    // keep the value 1, which must not be freed.
    wchar_t *name = reinterpret_cast<wchar_t *>(1);
    result = checker.checkOpenFile(&name);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(name, reinterpret_cast<wchar_t *>(1));
    // The opening check runs the check itself, which refuses the empty name.
    name = reinterpret_cast<wchar_t *>(1);
    // The same checker that answered -1 twice answers 1 here and nulls the name, so callers cannot
    // treat the two forms of checkOpenFile alike for an empty name.
    EXPECT_EQ(checker.checkOpenFile(L"rb", nullptr, &name, TavoFileChecker::kOpenRead), 1);
    EXPECT_EQ(name, nullptr);
}

TEST_F(TavoFileCheckerTest, ResolvedNamesAreFullWithAPrefixOrAFlag)
{
    ASSERT_TRUE(std::filesystem::create_directories(dir() + "/templates"));
    const std::wstring folder = wpath("templates");
    int result = -2;

    // Even mode 0 gives a full path once there is a prefix: the folder, a slash, then a.dwt, whose
    // extension is already in the list.
    TavoFileChecker withPrefix(0, L"a.dwt", folder.c_str(), L"dwt");
    EXPECT_EQ(resolved(withPrefix, result), folder + L"/a.dwt");
    EXPECT_EQ(result, 0);

    // Without a prefix and with mode 0 the name stays as parsed, relative to the current folder.
    TavoFileChecker bare(0, L"plan", nullptr, L"dwg");
    EXPECT_EQ(resolved(bare, result), L"plan.dwg");

    // The opening check hands back the full path whenever the mode is not 0.
    TavoFileChecker opening(2, L"plan", nullptr, L"dwg");
    wchar_t *name = nullptr;
    EXPECT_EQ(opening.checkOpenFile(L"rb", nullptr, &name, TavoFileChecker::kOpenRead), 0);
    ASSERT_NE(name, nullptr);
    // The relative name is completed with the fixture's folder after the extension is added: plan
    // becomes plan.dwg, then the full path.
    EXPECT_EQ(std::wstring(name), wpath("plan.dwg"));
    std::free(name);
    TavoFileChecker openingMode0(0, L"plan", nullptr, L"dwg");
    EXPECT_EQ(openingMode0.checkOpenFile(L"rb", nullptr, &name, TavoFileChecker::kOpenRead), 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), L"plan.dwg");
    std::free(name);
}

TEST_F(TavoFileCheckerTest, OpensForReadingWritingAndWithAMode)
{
    // The checkers below are given plan without an extension, so this file is found only if dwg is
    // added before opening. Its six characters are read back further down.
    ASSERT_TRUE(writeFile("plan.dwg", "AC1027"));

    void *handle = nullptr;
    TavoFileChecker reader(2, L"plan", nullptr, L"dwg");
    // Opening for reading or writing yields a handle for CloseHandle; opening with a mode text
    // yields a FILE for fclose. The two must not be mixed up.
    ASSERT_EQ(reader.checkOpenFile(nullptr, &handle, nullptr, TavoFileChecker::kOpenRead), 0);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(handle));

    // A missing file cannot be read: 2, and the out file is not written.
    void *untouched = reinterpret_cast<void *>(7);
    TavoFileChecker missing(2, L"missing", nullptr, L"dwg");
    wchar_t *name = nullptr;
    // Result 2 differs from 1 in that the name passed: it is still handed back and has to be
    // freed.
    EXPECT_EQ(missing.checkOpenFile(nullptr, &untouched, &name, TavoFileChecker::kOpenRead), 2);
    EXPECT_EQ(untouched, reinterpret_cast<void *>(7));
    ASSERT_NE(name, nullptr); // the name itself was fine
    EXPECT_EQ(std::wstring(name), wpath("missing.dwg"));
    std::free(name);

    TavoFileChecker writer(8, L"out.dxf", nullptr, L"dxf");
    // Opening for writing creates the file, as the existence test after closing shows.
    ASSERT_EQ(writer.checkOpenFile(nullptr, &handle, nullptr, TavoFileChecker::kOpenWrite), 0);
    EXPECT_TRUE(CloseHandle(handle));
    EXPECT_TRUE(std::filesystem::exists(path("out.dxf")));

    // With a mode text the stream stays open only when the caller asks to keep it.
    void *stream = nullptr;
    TavoFileChecker kept(2 | TavoFileChecker::kKeepOpen, L"plan", nullptr, L"dwg");
    ASSERT_EQ(kept.checkOpenFile(L"rb", &stream, nullptr, TavoFileChecker::kOpenWithMode), 0);
    ASSERT_NE(stream, nullptr);
    // Seven zeroed bytes for six read ones, so the text keeps its terminator for the comparison.
    char bytes[7] = {};
    EXPECT_EQ(std::fread(bytes, 1, 6, static_cast<FILE *>(stream)), 6u);
    EXPECT_STREQ(bytes, "AC1027");
    std::fclose(static_cast<FILE *>(stream));
    stream = nullptr;
    TavoFileChecker tested(2, L"plan", nullptr, L"dwg");
    // The same file and mode text gave 0 with kKeepOpen; without it the answer is 2 and the caller
    // gets no stream to close.
    EXPECT_EQ(tested.checkOpenFile(L"rb", &stream, nullptr, TavoFileChecker::kOpenWithMode), 2);
    EXPECT_EQ(stream, nullptr);
    // An unknown open type opens nothing.
    EXPECT_EQ(tested.checkOpenFile(L"rb", &stream, nullptr, TavoFileChecker::OpenType(9)), 2);
}

TEST(TavoFileChecker, ExtensionListSplitsAtSemicolons)
{
    struct Case
    {
        const wchar_t *list;
        // One entry more than there are semicolons: an empty list gives one empty entry, not none,
        // and a trailing semicolon adds an empty last one.
        std::vector<std::wstring> entries;
    };

    const Case cases[] = {
            {L"dwg;dxf;dwt", {L"dwg", L"dxf", L"dwt"}},
            {L"dxf", {L"dxf"}},
            {L"", {L""}},
            {L"dwg;", {L"dwg", L""}},
    };
    for (const Case &c : cases) {
        TavoFileChecker checker(0, L"x", nullptr, c.list);
        KtArray<KtString> exts;
        checker.buildExtsArray(exts);
        // The count must match before the loop, which indexes the expected entries with the same
        // number.
        ASSERT_EQ(exts.length(), int(c.entries.size())) << checkerNarrow(c.list);
        for (int i = 0; i < exts.length(); ++i)
            EXPECT_EQ(std::wstring(exts[i].kwszPtr()), c.entries[std::size_t(i)]);
    }
}

TEST(TavoFileChecker, FuzzSeedsKeepTheChecksPromises)
{
    const std::filesystem::path seeds =
            std::filesystem::path(PV_FUZZ_SEED_DIR) / "appbase-file-name";
    // A missing folder fails here with a clear message instead of an exception from the iterator.
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    for (const auto &entry : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Read as binary because each byte counts: the first one modulo 8 picks the mode, and line
        // feeds part the name, prefix and list. The bytes of "Aplan", two line feeds and "dwg"
        // give 65 % 8 = 1, so mode 2, name plan, no prefix and list dwg.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(tavoFuzzFileName(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                   bytes.size()),
                  0)
                << entry.path().filename().string();
    }
}

} // namespace
