// The application string module, loaded the way the program loads it at start-up.

#include "PvKernel32.h"
#include "PvProgramPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <dlfcn.h>
#include <map>
#include <string>

namespace {

using MorvaTable = std::map<std::int32_t, const wchar_t *>;

// Loads the module once for all tests of the suite. The tests read its table and leave it
// unchanged, so they can share the handle.
class MORVARes : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_module = loadResourceDll(L"MORVARes.dll"); }

    static void TearDownTestSuite()
    {
        if (s_module)
            FreeLibrary(s_module);
        s_module = nullptr;
    }

    // A failed load is reported here for each test, before a null handle can be used.
    void SetUp() override { ASSERT_NE(s_module, nullptr) << "libMORVARes.so not found"; }

    static PvLoadStringProc proc()
    {
        // The cast must match the signature of the exported function, because GetProcAddress knows
        // nothing of its type.
        return reinterpret_cast<PvLoadStringProc>(GetProcAddress(s_module, "loadstring"));
    }

    // The text as a caller gets it, copied through LoadString.
    static std::wstring load(std::uint32_t id)
    {
        wchar_t buffer[512] = {};
        if (LoadString(s_module, id, buffer, 512) == 0)
            return L"<none>";
        return buffer;
    }

    static HINSTANCE s_module;
};

HINSTANCE MORVARes::s_module = nullptr;

// Turns a module's plain name into the path of its library, so "MORVARes" gives the resource
// folder followed by "/libMORVARes.so". The result is empty when the folder cannot be found.
std::string resourceFile(const char *name)
{
    wchar_t folder[1024] = {};
    if (getResourceDllPath(folder, 1024) == 0)
        return {};
    std::string path;
    for (const wchar_t *c = folder; *c; ++c)
        path += static_cast<char>(*c);
    return path + "/lib" + name + ".so";
}

} // namespace

TEST_F(MORVARes, LiesInTheResourceFolderAndExportsItsTable)
{
    wchar_t path[1024] = {};
    ASSERT_GT(GetModuleFileName(s_module, path, 1024), 0u);
    const std::wstring file(path);
    EXPECT_NE(file.find(L"/Resources/en-US/libMORVARes.so"), std::wstring::npos) << file.c_str();

    EXPECT_NE(proc(), nullptr);
    EXPECT_NE(GetProcAddress(s_module, "my_init"), nullptr);
    // The export is itself a pointer variable, so the lookup gives the address of that pointer.
    // Both levels are checked before use, and MorvaTable must stay the same map type as in the
    // module.
    auto table = reinterpret_cast<MorvaTable **>(GetProcAddress(s_module, "m_ResTable"));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(*table, nullptr) << "the table is built while the module loads";

    // A missing or doubled row changes the count; 100 and 61445 bound the ids.
    ASSERT_EQ((*table)->size(), 928u);
    // The map is sorted by id, so its first and last entries are the lowest and highest ids.
    EXPECT_EQ((*table)->begin()->first, 100);
    EXPECT_EQ((*table)->rbegin()->first, 61445);
    for (const auto &[id, text] : **table) {
        SCOPED_TRACE(id);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::wcslen(text), 0u);
        // Comparing two pointers checks the address, so a copy with equal text would fail.
        EXPECT_EQ(proc()(static_cast<unsigned int>(id)), text) << "the stored pointer itself";
    }
}

TEST_F(MORVARes, TextsByIdKeepEveryCharacter)
{
    struct Case
    {
        std::uint32_t id;
        const wchar_t *text;
    };

    // These texts have edges that are easily lost: leading and trailing line breaks, trailing
    // blanks, tabs, quotation marks and backslashes. Format marks such as %ls must come back as
    // they are, since loading a text fills nothing in.
    const Case cases[] = {
            {100, L"OLE initialization failed. Make sure that the OLE libraries are the correct "
                  L"version."},
            {61445, L"Closes the print preview mode\nCancel Preview"},
            {405, L"\nCommand: "},
            {404, L"Cancel!\n"},
            {2001, L" <No>: "},
            {857, L"\t\t\t\t\t\t\t\t\t"},
            {20233, L"\"\""},
            {2017, L"Can't find %ls \"\"%ls\"\"."},
            {5282, L"Document \\\"\"%ls\\\"\" is executing a command. "},
            {2405, L"Please input a number between %I64d and %I64d or a keyword."},
            {130, L"\nDrawing\nDrawing\nMORVA Files (*.dwg)\n.dwg\nMORVA.Drawing\nMORVA.Drawing"},
            {418, L"."},
            {1019, L"%ls = BYCOLOR (read only)"},
            {2018, L"Specify opposite corner: "},
            {2963, L"Combine Zoom and Pan operations? [Yes/No]  <Yes>:"},
            {3051, L"\nEnter the number of actions [All/Last]: "},
            {3052, L"The last UNDO operation has already been redone.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(load(c.id), c.text);
    }
    // Read straight from the module, without the copy through LoadString, to count the nine tabs
    // in the stored text.
    EXPECT_EQ(std::wcslen(proc()(857)), 9u);
}

TEST_F(MORVARes, EqualTextsAreStoredOnce)
{
    const wchar_t *corner = proc()(2018);
    ASSERT_NE(corner, nullptr);
    EXPECT_STREQ(corner, L"Specify opposite corner: ");
    // Ids 2018, 2028 and 5232 must give one address, not merely equal texts.
    EXPECT_EQ(proc()(2028), corner);
    EXPECT_EQ(proc()(5232), corner);
    EXPECT_EQ(proc()(2955), proc()(1135)) << "Yes No _Yes No";
}

// An id the table lacks answers null from the module, never an exception through the caller.
TEST_F(MORVARes, MissingIdsAnswerNullAndLoadStringWritesNothing)
{
    // 101 is a gap inside the range, while 0, 99 and 61446 lie just outside or below it. The last
    // two turn negative when the module casts the id to a signed 32-bit key: 0xFFFFFFFF becomes
    // -1.
    const std::uint32_t missing[] = {101, 0, 99, 61446, 0xFFFFFFFFu, 0x80000000u};
    for (std::uint32_t id : missing) {
        SCOPED_TRACE(id);
        // Starts non-null, so the null checked below must come from the call.
        const wchar_t *text = L"kept";
        EXPECT_NO_THROW(text = proc()(id));
        EXPECT_EQ(text, nullptr);

        wchar_t buffer[8] = L"kept";
        EXPECT_EQ(LoadString(s_module, id, buffer, 8), 0);
        EXPECT_STREQ(buffer, L"kept");
    }
}

// Both string modules export the same three names. Even with the database's module loaded into
// the global scope first, each module builds and reads its own table.
TEST(MORVAResBesideOtherModules, EachModuleAnswersFromItsOwnTable)
{
    const std::string morva = resourceFile("MORVARes");
    const std::string database = resourceFile("PvDatabaseRes");
    // RTLD_NOLOAD loads nothing and answers null if the library is not in memory. The suite above
    // must have released its handle by now, or the module's load-time code would not run again
    // after the database's module.
    ASSERT_EQ(dlopen(morva.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr)
            << "the module must load fresh here";

    // RTLD_GLOBAL puts this module's exported names into the scope that libraries loaded later
    // search first, which makes a clash of names possible.
    void *db = dlopen(database.c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(db, nullptr) << dlerror();
    HINSTANCE app = loadResourceDll(L"MORVARes.dll");
    ASSERT_NE(app, nullptr);

    auto dbTable = static_cast<MorvaTable **>(dlsym(db, "m_ResTable"));
    auto appTable = static_cast<MorvaTable **>(dlsym(app, "m_ResTable"));
    ASSERT_NE(dbTable, nullptr);
    ASSERT_NE(appTable, nullptr);
    EXPECT_NE(dbTable, appTable);
    // my_init returns early if its table pointer is already set. Had it seen the database's
    // pointer through the shared name, this module's own table would never have been built and
    // would be null here.
    ASSERT_NE(*appTable, nullptr);
    EXPECT_NE(*dbTable, *appTable);
    EXPECT_EQ((*appTable)->size(), 928u);

    auto dbLoad = reinterpret_cast<PvLoadStringProc>(dlsym(db, "loadstring"));
    auto appLoad = reinterpret_cast<PvLoadStringProc>(dlsym(app, "loadstring"));
    ASSERT_NE(dbLoad, nullptr);
    ASSERT_NE(appLoad, nullptr);
    // The functions share a name too, so each handle must lead to its own module's code.
    EXPECT_NE(reinterpret_cast<void *>(dbLoad), reinterpret_cast<void *>(appLoad));

    // 1019 is in both tables with different texts; 100 and 1022 are in one each.
    ASSERT_NE(appLoad(1019), nullptr);
    // Id 1019 separates the tables best: a call that ended in the wrong one would still find a
    // text, but "Model" instead of this one.
    EXPECT_STREQ(appLoad(1019), L"%ls = BYCOLOR (read only)");
    ASSERT_NE(dbLoad(1019), nullptr);
    EXPECT_STREQ(dbLoad(1019), L"Model");
    EXPECT_NE(appLoad(100), nullptr);
    EXPECT_EQ(dbLoad(100), nullptr);
    EXPECT_NE(dbLoad(1022), nullptr);
    EXPECT_EQ(appLoad(1022), nullptr);

    // Both handles are released, so neither library is kept loaded by this test.
    FreeLibrary(app);
    dlclose(db);
}
