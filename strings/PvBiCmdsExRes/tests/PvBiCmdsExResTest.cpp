// The extended commands' string module, loaded by name as a command's first switch loads it.

#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvAfxResource.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "PvTestFibers.h"
#include "TavoDynModuleManager.h"
#include "TavoResourceManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <map>
#include <stdexcept>
#include <string>

#include "OrelString.h"

namespace {

using PvBiCmdsExResTable = std::map<std::int32_t, const wchar_t *>;

// Loads the string module as a shared library and checks it through its exported lookup function
// and id-to-text table. The fixture loads the module once for the suite and keeps the handle in a
// static member, from which the helpers resolve the exports on each call. Its tests cover the
// table's extent, exact texts and absent ids. The last test stands outside the fixture: it starts
// the module system, makes the module current and follows lookups through the resource stack, so
// its set-up calls must keep their order.
class PvBiCmdsExRes : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_module = loadResourceDll(L"PvBiCmdsExRes.dll"); }

    static void TearDownTestSuite()
    {
        if (s_module)
            FreeLibrary(s_module);
        s_module = nullptr;
    }

    // A fatal failure in SetUp keeps the test body from running, so the helpers are not reached
    // with a null handle.
    void SetUp() override { ASSERT_NE(s_module, nullptr) << "libPvBiCmdsExRes.so not found"; }

    static PvLoadStringProc proc()
    {
        return reinterpret_cast<PvLoadStringProc>(GetProcAddress(s_module, "loadstring"));
    }

    // The export is a pointer variable, so GetProcAddress yields the address of that pointer and
    // one dereference gives the map. Null means either that the export is absent or that the table
    // was not built.
    static const PvBiCmdsExResTable *table()
    {
        auto exported =
                reinterpret_cast<PvBiCmdsExResTable **>(GetProcAddress(s_module, "m_ResTable"));
        return exported ? *exported : nullptr;
    }

    static HINSTANCE s_module;
};

HINSTANCE PvBiCmdsExRes::s_module = nullptr;

} // namespace

TEST_F(PvBiCmdsExRes, LiesInTheResourceFolderAndHoldsEveryRow)
{
    wchar_t path[1024] = {};
    ASSERT_GT(GetModuleFileName(s_module, path, 1024), 0u);
    const std::wstring file(path);
    // The module is asked for by its .dll name but lies on disk as a lib*.so file; searching for a
    // substring leaves the installation prefix free.
    EXPECT_NE(file.find(L"/Resources/en-US/libPvBiCmdsExRes.so"), std::wstring::npos)
            << file.c_str();

    ASSERT_NE(proc(), nullptr);
    EXPECT_NE(GetProcAddress(s_module, "my_init"), nullptr);
    ASSERT_NE(table(), nullptr) << "the table is built while the module loads";

    ASSERT_EQ(table()->size(), 2436u);
    // The map is ordered by key, so its two ends are the lowest and highest id. The fatal size
    // check above comes first because an empty map has no element to read here.
    EXPECT_EQ(table()->begin()->first, 10001);
    EXPECT_EQ(table()->rbegin()->first, 19943);
    for (const auto &[id, text] : *table()) {
        SCOPED_TRACE(id);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::wcslen(text), 0u);
        EXPECT_EQ(proc()(static_cast<unsigned int>(id)), text) << "the stored pointer itself";
    }
}

TEST_F(PvBiCmdsExRes, TextsKeepEveryCharacter)
{
    struct Case
    {
        std::uint32_t id;
        const wchar_t *text;
    };

    const Case cases[] = {
            {14316, L"Perimeter = %ls"},
            {14313, L"\nSelect entities for subtracting area:  "},
            {14310, L"\nSpeicy the first point or  [Entity/Subtract]: "},
            {14314, L"\nArea = %ls\"\" sq in. (%ls' sq ft.), "},
            {14317, L"\nTotal area = %ls\"\" sq in. (%ls' sq ft.)"},
            {11253, L"A valid distance is needed.  Please try again:"},
            {11263, L"\nScroll/<ENTER to view next screen>:"},
            {11264, L"Scroll _Scroll"},
            {11277, L"Invalid option keywords ."},
            {11279, L"\nSelect object: "},
            {10580, L"This command is available only when a drawing is open."},
            {15656, L"\nEnter the number of command lines to track <%i>: "},
            {15678, L"\nSequential mode."},
            {17066, L"belnik"},
            {17067, L"MORVA"},
            {17068, L"Profiles"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const wchar_t *text = proc()(c.id);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::wstring(text), c.text);
    }

    // The module hands out its constant: the same address every time; the three equal AREA
    // keyword lists are one text.
    EXPECT_EQ(proc()(14316), proc()(14316));
    EXPECT_EQ(proc()(14301), proc()(14303));
    EXPECT_EQ(proc()(14301), proc()(14304));
    EXPECT_STREQ(proc()(14301), L"Entity Object Add Subtract _Entity Object Add Subtract");
}

// An id the table lacks throws out of the module, with the text of the standard map's lookup;
// the system's two lookups take it as "no text" and write nothing.
TEST_F(PvBiCmdsExRes, MissingIdsThrowAndTheLookupsTakeThatAsNoText)
{
    // 10000 and 19944 lie just outside the table's ends, 10001 and 19943; 10014, 10469 and 10478
    // are gaps between them. 0xFFFFFFFF becomes -1 as a signed map key.
    const std::uint32_t missing[] = {10000, 10014, 19944, 10469, 10478, 0, 0xFFFFFFFFu};
    for (std::uint32_t id : missing) {
        SCOPED_TRACE(id);
        // Catching by hand gives access to the message, which EXPECT_THROW would not.
        try {
            (void)proc()(id);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range &error) {
            EXPECT_STREQ(error.what(), "map::at:  key not found");
        }

        // Filled beforehand so that any write shows, even a lone terminator that would empty the
        // buffer.
        wchar_t buffer[8] = L"kept";
        EXPECT_EQ(LoadString(s_module, id, buffer, 8), 0);
        EXPECT_STREQ(buffer, L"kept");

        KtString text(L"kept");
        EXPECT_FALSE(text.loadString(s_module, id));
        EXPECT_STREQ(text.kwszPtr(), L"kept");
    }

    wchar_t buffer[32] = {};
    // The result counts characters without the terminator: "Perimeter = " is 12 and "%ls" adds 3,
    // which fits the 32 available.
    EXPECT_EQ(LoadString(s_module, 14316, buffer, 32), 15);
    EXPECT_STREQ(buffer, L"Perimeter = %ls");
    KtString text;
    EXPECT_TRUE(text.loadString(s_module, 14313));
    EXPECT_STREQ(text.kwszPtr(), L"\nSelect entities for subtracting area:  ");
}

// A command makes this module current for its run; a lookup of an id the module lacks then
// falls back to the caller's default text instead of ending the command.
TEST(PvBiCmdsExResAsCurrentModule, AMissingIdGivesTheCallersDefault)
{
    ASSERT_TRUE(pvTestEnsureAppFiber());
    // Another test in the same process may have started this system already.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    TavoWin32DynModuleManager *modules = GetTavoDynModuleManager();
    ASSERT_NE(modules, nullptr);
    ASSERT_TRUE(modules->loadResourceModule(L"MORVARes.dll"));
    ASSERT_TRUE(modules->loadResourceModule(L"PvBiCmdsExRes.dll"));
    // Taken after both loads and before the switch, so the comparison at the end measures only the
    // switch and its restore.
    const int depth = GetTavoResourceManager()->resStackDepth();

    ASSERT_TRUE(SetCurrentResourceName(L"PvBiCmdsExRes.dll"));
    EXPECT_EQ(AfxGetResourceHandle(), modules->getModuleInstance(L"PvBiCmdsExRes.dll"));
    OrelString text;
    EXPECT_NO_THROW(text.loadString(14316, L"default"));
    EXPECT_STREQ(text.WChar_str(), L"Perimeter = %ls");
    // 10469 is a gap inside the table, and 19944 below is one past its last id; both must end in
    // the default passed with the call.
    EXPECT_NO_THROW(text.loadString(10469, L"the jig's own text"));
    EXPECT_STREQ(text.WChar_str(), L"the jig's own text");
    EXPECT_NO_THROW(text.loadString(19944, L"default"));
    EXPECT_STREQ(text.WChar_str(), L"default");

    // The restore returns the name of the module being left, not of the one that becomes current
    // again.
    EXPECT_STREQ(RestorePreviousResource(), L"PvBiCmdsExRes.dll");
    EXPECT_EQ(GetTavoResourceManager()->resStackDepth(), depth);
    ShutdownTavoModuleManagementSystem();
}
