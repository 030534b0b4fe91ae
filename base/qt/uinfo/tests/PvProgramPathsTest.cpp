// Program, resource, root and temporary folders.

#include "PvProgramPaths.h"

#include "PvKernel32.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

bool endsWith(const std::wstring &text, const std::wstring &end)
{
    return text.size() >= end.size()
           && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(PvProgramPaths, ProgramPathNeedsRoomForItsTerminator)
{
    const std::wstring folder = pvWiden(pvProgramFolder() + "/");
    const int length = static_cast<int>(folder.size());
    wchar_t buffer[1024] = L"####";
    EXPECT_EQ(GetProgramPath(buffer, 1024), length);
    EXPECT_EQ(std::wstring(buffer), folder);
    wchar_t untouched[1024] = L"####";
    EXPECT_EQ(GetProgramPath(untouched, length), 0);
    EXPECT_EQ(std::wstring(untouched), L"####");
    EXPECT_EQ(GetProgramPath(untouched, length + 1), length);

    wchar_t name[16] = {};
    EXPECT_EQ(GetProgramName(name, 12), 0);
    EXPECT_EQ(GetProgramName(name, 13), 6);
    EXPECT_EQ(std::wstring(name), L"MORVA Viewer");
    EXPECT_EQ(std::wstring(getProductLocaleIdString()), L"en-US");
    EXPECT_EQ(getProductLocaleId(), 0u);
}

TEST(PvProgramPaths, ResourceModulesLoadFromTheResourceFolderFirst)
{
    wchar_t path[1024] = {};
    const std::wstring expected = pvWiden(pvProgramFolder() + "/") + L"/../Resources/en-US";
    EXPECT_EQ(getResourceDllPath(path, 1024), static_cast<int>(expected.size()));
    EXPECT_EQ(std::wstring(path), expected);

    HINSTANCE module = loadResourceDll(L"PvTestRes.dll");
    ASSERT_NE(module, nullptr);
    wchar_t file[1024] = {};
    GetModuleFileName(module, file, 1024);
    EXPECT_EQ(std::wstring(file), expected + L"/libPvTestRes.so");
    wchar_t text[32] = {};
    EXPECT_EQ(LoadString(module, 1, text, 32), 13);
    EXPECT_EQ(std::wstring(text), L"resource text");
    FreeLibrary(module);

    EXPECT_EQ(loadResourceDllEx(L"NoSuchRes.dll"), nullptr);
    EXPECT_EQ(loadResourceDll(nullptr), nullptr);
}

TEST(PvProgramPaths, UserFolders)
{
    wchar_t buffer[1024] = {};
    const int length = GetRootFolder(buffer, 1024);
    ASSERT_GT(length, 0);
    EXPECT_TRUE(endsWith(buffer, L"/2017/en-US/"));
    wchar_t untouched[8] = L"####";
    EXPECT_EQ(GetRootFolder(untouched, length), 0);
    EXPECT_EQ(std::wstring(untouched), L"####");

    const DWORD temp = GetTempPath(1024, buffer);
    ASSERT_GT(temp, 0u);
    EXPECT_EQ(GetTempPath(temp, buffer), 0u);

    EXPECT_EQ(GetProductRegistryRootKey(buffer, 1024), 0);
    EXPECT_EQ(getCurrentRegistryProfileName(buffer, 1024), 0);
    EXPECT_EQ(getRegistryProfilesRootKey(buffer, 1024), 0);
}
