// The database string module, loaded the way the database library binds it.

#include "KtString.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <map>
#include <string>

namespace {

using ResTable = std::map<std::int32_t, const wchar_t *>;
using LoadStringProc = const wchar_t *(*)(unsigned int);

// Checks the database string module's exports, id ranges, exact texts and its answer to absent
// ids. The fixture takes the module already present in the process or loads it itself, and a flag
// records which, so that teardown releases only its own load. Texts are mostly read through a
// helper that copies them into a string and turns a failed lookup into a marker, while the table
// and pointer checks go straight to the exports.
class PvDatabaseRes : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_module = GetModuleHandle(L"PvDatabaseRes.dll");
        if (!s_module) {
            s_module = loadResourceDll(L"PvDatabaseRes.dll");
            s_loaded = s_module != nullptr;
        }
    }

    static void TearDownTestSuite()
    {
        // By the Win32 contract GetModuleHandle adds no reference, so freeing a handle obtained
        // that way would drop a reference that belongs to another holder.
        if (s_loaded)
            FreeLibrary(s_module);
        s_module = nullptr;
        s_loaded = false;
    }

    void SetUp() override { ASSERT_NE(s_module, nullptr) << "libPvDatabaseRes.so not found"; }

    // The marker keeps a failed lookup apart from an empty text and shows up readably in a failed
    // comparison.
    static std::wstring load(std::int32_t id)
    {
        KtString s;
        if (!s.loadString(s_module, static_cast<std::uint32_t>(id)))
            return L"<none>";
        return s.kwszPtr();
    }

    static HINSTANCE s_module;
    static bool s_loaded; // loaded here, not found already loaded
};

HINSTANCE PvDatabaseRes::s_module = nullptr;
bool PvDatabaseRes::s_loaded = false;

} // namespace

TEST_F(PvDatabaseRes, ExportsItsSymbolsByPlainNames)
{
    wchar_t path[1024] = {};
    ASSERT_GT(GetModuleFileName(s_module, path, 1024), 0u);
    const std::wstring file(path);
    EXPECT_NE(file.find(L"/Resources/en-US/libPvDatabaseRes.so"), std::wstring::npos)
            << file.c_str();

    EXPECT_NE(GetProcAddress(s_module, "loadstring"), nullptr);
    EXPECT_NE(GetProcAddress(s_module, "my_init"), nullptr);
    auto table = reinterpret_cast<ResTable **>(GetProcAddress(s_module, "m_ResTable"));
    // Two checks in this order: the first proves that the exported variable exists, and only then
    // may it be dereferenced to see whether it points to a map.
    ASSERT_NE(table, nullptr);
    ASSERT_NE(*table, nullptr) << "the table is built while the module loads";

    // Every id lies in one of the three ranges; a missing or doubled row changes the count.
    EXPECT_EQ((*table)->size(), 458u);
    for (const auto &[id, text] : **table) {
        SCOPED_TRACE(id);
        // The ranges span 27, 36 and 748 ids, 811 together, so with 458 rows 353 ids inside them
        // have no text.
        EXPECT_TRUE((id >= 1015 && id <= 1041) || (id >= 10000 && id <= 10035)
                    || (id >= 11001 && id <= 11748));
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::wcslen(text), 0u);
    }
}

TEST_F(PvDatabaseRes, TextsByIdKeepEveryCharacter)
{
    struct Case
    {
        std::int32_t id;
        const wchar_t *text;
    };

    const Case cases[] = {
            {1015, L"\nSubstituting font [%ls] for font [%ls].\n"},
            {1016,
             L"\nThe version of this file is too low (R12 or before). MORVA reads DXF files of "
             L"R13 to 2013.\n"},
            {1019, L"Model"},
            {1041, L"Regenerating..."},
            {10000, L"red"},
            {10009, L"\"\""},
            {10012, L"  %ls sq."},
            {10035, L"Depends on STYLE"},
            {11001, L"\n------ %ls ------"},
            {11011, L"  X=   %ls  Y=   %ls  Z=   %ls"},
            {11339, L"Backward ,Upside-down and Vertical"},
            {11378, L"Text:  As measured"},
            {11545, L"Backward ,Upside-down and Vertical"},
            {11686, L"Vertex %i:"},
            {11748, L"Horizontal alignment:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(load(c.id), c.text);
    }

    const std::wstring area = load(10012);
    EXPECT_EQ(area.compare(0, 2, L"  "), 0);
    const std::wstring tooOld = load(1016);
    // With at least two characters, front and back are different positions, so the checks below
    // need two separate line feeds.
    ASSERT_GE(tooOld.size(), 2u);
    EXPECT_EQ(tooOld.front(), L'\n');
    EXPECT_EQ(tooOld.back(), L'\n');
}

TEST_F(PvDatabaseRes, EqualTextsAreSeparateEntriesAndLookupsShareThePointer)
{
    EXPECT_EQ(load(1022), L"Closed");
    // Both sides are copies, so this compares characters and not addresses.
    EXPECT_EQ(load(1022), load(10010));

    auto proc = reinterpret_cast<LoadStringProc>(GetProcAddress(s_module, "loadstring"));
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc(11002), proc(11002)) << "the module hands out its own text, never a copy";
}

// An id the table lacks answers null from the module, never an exception through the caller.
TEST_F(PvDatabaseRes, MissingIdsAnswerFalseAndKeepTheString)
{
    // 10013, 10021, 11016 and 11020 are gaps inside the ranges; 1014, 1042 and 11749 sit just
    // beyond a range's edge. -1 travels as 0xFFFFFFFF through the unsigned parameter.
    const std::int32_t missing[] = {10013, 10021, 11016, 11020, 0, -1, 1014, 1042, 11749};
    for (std::int32_t id : missing) {
        SCOPED_TRACE(id);
        KtString s(L"kept");
        // Starts as true so that the check below also fails if the call throws before assigning a
        // result.
        bool loaded = true;
        EXPECT_NO_THROW(loaded = s.loadString(s_module, static_cast<std::uint32_t>(id)));
        EXPECT_FALSE(loaded);
        EXPECT_STREQ(s.kwszPtr(), L"kept");
    }
}
