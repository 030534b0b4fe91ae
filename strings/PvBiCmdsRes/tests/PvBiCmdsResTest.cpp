// The built-in commands' string module, loaded by name as the commands' first switch loads it.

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
#include <set>
#include <string>

namespace {

using PvBiCmdsResTable = std::map<std::int32_t, const wchar_t *>;

class PvBiCmdsRes : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_module = loadResourceDll(L"PvBiCmdsRes.dll"); }

    static void TearDownTestSuite()
    {
        if (s_module)
            FreeLibrary(s_module);
        s_module = nullptr;
    }

    void SetUp() override { ASSERT_NE(s_module, nullptr) << "libPvBiCmdsRes.so not found"; }

    static PvLoadStringProc proc()
    {
        return reinterpret_cast<PvLoadStringProc>(GetProcAddress(s_module, "loadstring"));
    }

    static const PvBiCmdsResTable *table()
    {
        auto exported =
                reinterpret_cast<PvBiCmdsResTable **>(GetProcAddress(s_module, "m_ResTable"));
        return exported ? *exported : nullptr;
    }

    static HINSTANCE s_module;
};

HINSTANCE PvBiCmdsRes::s_module = nullptr;

} // namespace

TEST_F(PvBiCmdsRes, LiesInTheResourceFolderAndExportsItsTable)
{
    wchar_t path[1024] = {};
    ASSERT_GT(GetModuleFileName(s_module, path, 1024), 0u);
    const std::wstring file(path);
    EXPECT_NE(file.find(L"/Resources/en-US/libPvBiCmdsRes.so"), std::wstring::npos) << file.c_str();

    ASSERT_NE(proc(), nullptr);
    EXPECT_NE(GetProcAddress(s_module, "my_init"), nullptr);
    ASSERT_NE(table(), nullptr) << "the table is built while the module loads";

    // A lost or doubled row changes the count; 101 and 76374 bound the ids.
    ASSERT_EQ(table()->size(), 1240u);
    EXPECT_EQ(table()->begin()->first, 101);
    EXPECT_EQ(table()->rbegin()->first, 76374);
    for (const auto &[id, text] : *table()) {
        SCOPED_TRACE(id);
        ASSERT_NE(text, nullptr);
        if (id != 5921) // the one empty text
            EXPECT_GT(std::wcslen(text), 0u);
        EXPECT_EQ(proc()(static_cast<unsigned int>(id)), text) << "the stored pointer itself";
    }
}

TEST_F(PvBiCmdsRes, TextsByIdKeepEveryCharacter)
{
    struct Case
    {
        std::uint32_t id;
        const wchar_t *text;
    };

    const Case cases[] = {
            {101, L"Switching to the WCS\n"},
            {76374, L"Save STB file"},
            {5921, L""},
            {200, L"Fix the errors detected? [Yes/No] <%ls>:"},
            {1402, L"Orbit commands only valid in Model space."},
            {1955, L"No tool palette directory is specified.\r\nThe default tool palette directory "
                   L"will be used."},
            {4205, L"0d00'00\\\"\""},
            {4324, L"\nMTEXT Current text style:  \\\"\"%ls\\\"\"  Text height:  %.16q0"},
            {2413, L"Invalid characters in page setup name:%ls.\nThe following characters are not "
                   L"valid in page setup names:  <>/\\\\\"\":;?*|,=`"},
            {2411, L"%d \u00D7 %d  MM"},
            {3309, L"\nUnable to unload application '%ls'\uFF0Cbecause it's not loaded.\n"},
            {7085,
             L"The name can use up to %1!d! characters, including letters, numbers,\nhyphens, "
             L"underscores, and dollar signs ($), but not spaces and <>/\"\":?*,=|'.\nPlease "
             L"try again."},
            {5301, L"\nSpecify the first point: "},
            {2353, L"\nSpecify corner of window and enter a scale factor (nX or nXP), or \n"
                   L"[All/Center/Dynamic/Extents/Left/Previous/Scale/Window/Object] <real time>: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const wchar_t *text = proc()(c.id);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::wstring(text), c.text);
    }

    // The field dialog's help: tabs and line feeds to its end.
    const wchar_t *help = proc()(4235);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(std::wstring(help).substr(0, 24), L"M\t-   month\nd\t-   day\ny\t");
    EXPECT_EQ(std::wstring(help).substr(std::wcslen(help) - 14), L"MMMM\t-  August");
}

TEST_F(PvBiCmdsRes, EqualTextsAreStoredOnce)
{
    ASSERT_NE(proc()(1401), nullptr);
    EXPECT_EQ(proc()(1401), proc()(2351));
    EXPECT_STREQ(proc()(1401),
                 L"Press ESC or ENTER to exit, or right-click to display shortcut menu.\n");
    for (std::uint32_t id : {1330u, 2685u, 2955u, 6101u})
        EXPECT_EQ(proc()(id), proc()(201)) << id;
    EXPECT_STREQ(proc()(201), L"Yes No _Yes No");

    // Over the whole table: one pointer per distinct text, and never one text at two places.
    std::set<const wchar_t *> pointers;
    std::set<std::wstring> texts;
    for (const auto &[id, text] : *table()) {
        pointers.insert(text);
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 1090u);
    EXPECT_EQ(pointers.size(), texts.size());
}

// A command's lookup may ask for an id the table lacks while this module is current; the module
// answers null, as every string module does, so that no lookup anywhere throws out of a command.
TEST_F(PvBiCmdsRes, MissingIdsAnswerNullAndLoadStringWritesNothing)
{
    const std::uint32_t missing[] = {100, 102, 76373, 5123, 0, 0xFFFFFFFFu, 0x80000000u};
    for (std::uint32_t id : missing) {
        SCOPED_TRACE(id);
        const wchar_t *text = L"kept";
        EXPECT_NO_THROW(text = proc()(id));
        EXPECT_EQ(text, nullptr);

        wchar_t buffer[8] = L"kept";
        EXPECT_EQ(LoadString(s_module, id, buffer, 8), 0);
        EXPECT_STREQ(buffer, L"kept");
    }
}

// The application's module stays current at start-up; a command makes this one current for its
// run. The two tables share ids with other texts, so a lookup must follow the current module.
TEST(PvBiCmdsResAsCurrentModule, IdsAnswerFromWhicheverModuleIsCurrent)
{
    ASSERT_TRUE(pvTestEnsureAppFiber());
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ASSERT_TRUE(InitTavoModuleManagementSystem());
    TavoWin32DynModuleManager *modules = GetTavoDynModuleManager();
    ASSERT_NE(modules, nullptr);
    ASSERT_TRUE(modules->loadResourceModule(L"MORVARes.dll"));
    ASSERT_TRUE(modules->loadResourceModule(L"PvBiCmdsRes.dll"));
    const int depth = GetTavoResourceManager()->resStackDepth();

    // What a command's lookup reads: the current module's text, copied into a string.
    auto current = [](std::uint32_t id) {
        KtString text(L"<none>");
        (void)text.loadString(AfxGetResourceHandle(), id);
        return std::wstring(text.kwszPtr());
    };

    ASSERT_TRUE(SetCurrentResourceName(L"MORVARes.dll"));
    EXPECT_EQ(current(2401), L"Please input a positive number or a keyword.");
    ASSERT_TRUE(SetCurrentResourceName(L"PvBiCmdsRes.dll"));
    EXPECT_EQ(AfxGetResourceHandle(), modules->getModuleInstance(L"PvBiCmdsRes.dll"));
    EXPECT_EQ(current(2401), L"Please enter a positive real number!");
    EXPECT_EQ(current(101), L"Switching to the WCS\n");
    // An id of the application's table only gets no text here, and the lookup goes on.
    EXPECT_EQ(current(405), L"<none>");
    EXPECT_EQ(current(5123), L"<none>");

    EXPECT_STREQ(RestorePreviousResource(), L"PvBiCmdsRes.dll");
    EXPECT_EQ(current(2401), L"Please input a positive number or a keyword.");
    EXPECT_EQ(current(405), L"\nCommand: ");
    EXPECT_STREQ(RestorePreviousResource(), L"MORVARes.dll");
    EXPECT_EQ(GetTavoResourceManager()->resStackDepth(), depth);

    // Each module hands out its own data, also for the ids whose texts the two tables share.
    auto tableOf = [&](const wchar_t *name) {
        auto exported = reinterpret_cast<PvBiCmdsResTable **>(
                GetProcAddress(modules->getModuleInstance(name), "m_ResTable"));
        return exported ? *exported : nullptr;
    };
    const PvBiCmdsResTable *commands = tableOf(L"PvBiCmdsRes.dll");
    const PvBiCmdsResTable *application = tableOf(L"MORVARes.dll");
    ASSERT_NE(commands, nullptr);
    ASSERT_NE(application, nullptr);
    ASSERT_NE(commands, application);
    int both = 0;
    for (const auto &[id, text] : *commands) {
        const auto other = application->find(id);
        if (other == application->end())
            continue;
        ++both;
        EXPECT_NE(text, other->second) << id;
    }
    EXPECT_GT(both, 0);
    ShutdownTavoModuleManagementSystem();
}
