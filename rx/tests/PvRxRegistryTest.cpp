#include "PvRxRegistry.h"

#include <gtest/gtest.h>

TEST(PvRxRegistry, ReportsAnEmptyKeyAndStoresNothing)
{
    HKEY key = reinterpret_cast<HKEY>(0x1234);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\x", 0, 0, &key), 0);
    EXPECT_EQ(key, reinterpret_cast<HKEY>(0x1234));

    DWORD subKeys = 7;
    DWORD longest = 9;
    EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(longest, 0u);

    BYTE data[4] = {1, 2, 3, 4};
    DWORD size = sizeof(data);
    EXPECT_EQ(RegSetValueEx(key, L"v", 0, 1, data, size), 1);
    EXPECT_EQ(RegQueryValueEx(HKEY_LOCAL_MACHINE, L"v", nullptr, nullptr, data, &size), 1);
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(size, sizeof(data));

    // Every enumeration ends at once, so a walk over a key's items terminates.
    wchar_t name[4] = L"abc";
    EXPECT_EQ(RegEnumKey(key, 0, name, 4), 259);
    EXPECT_EQ(RegEnumKey(key, 5, name, 4), 259);
    EXPECT_STREQ(name, L"abc");
    DWORD nameLength = 4;
    DWORD type = 3;
    DWORD dataLength = sizeof(data);
    EXPECT_EQ(RegEnumValue(key, 0, name, &nameLength, nullptr, &type, data, &dataLength), 259);
    EXPECT_EQ(nameLength, 0u);
    EXPECT_EQ(dataLength, 0u);
    EXPECT_EQ(type, 3u);
    EXPECT_STREQ(name, L"abc");
    nameLength = 4;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr), 259);
    EXPECT_EQ(nameLength, 0u);
    EXPECT_EQ(RegDeleteKey(key, L"x"), 0);
    EXPECT_EQ(RegCloseKey(key), 0);
}
