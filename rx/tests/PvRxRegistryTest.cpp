#include "PvRxRegistry.h"

#include <gtest/gtest.h>

TEST(PvRxRegistry, ReportsSuccessButStoresAndWritesNothing)
{
    HKEY key = reinterpret_cast<HKEY>(0x1234);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\x", 0, 0, &key), 0);
    EXPECT_EQ(key, reinterpret_cast<HKEY>(0x1234));

    DWORD subKeys = 7;
    DWORD longest = 9;
    EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(subKeys, 7u);
    EXPECT_EQ(longest, 9u);

    BYTE data[4] = {1, 2, 3, 4};
    DWORD size = sizeof(data);
    EXPECT_EQ(RegSetValueEx(key, L"v", 0, 1, data, size), 1);
    EXPECT_EQ(RegQueryValueEx(HKEY_LOCAL_MACHINE, L"v", nullptr, nullptr, data, &size), 1);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(size, sizeof(data));

    wchar_t name[4] = L"abc";
    EXPECT_EQ(RegEnumKey(key, 0, name, 4), 0);
    EXPECT_STREQ(name, L"abc");
    EXPECT_EQ(RegDeleteKey(key, L"x"), 0);
    EXPECT_EQ(RegCloseKey(key), 0);
}
