// Registry-style keys over the settings store.

#include "CRegKey.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <string>

// Create kept the caller's name without copying it, so a name built in a temporary left the
// key pointing at freed text.
TEST(CRegKey, KeepsItsOwnCopyOfTheKeyName)
{
    CRegKey key;
    {
        std::wstring name = L"Software\\Plot\\\\Settings\\";
        EXPECT_EQ(key.Create(nullptr, name.c_str()), 0);
        name.assign(name.size(), L'#');
    }
    EXPECT_EQ(key.SetValue(L"A4 paper", L"Paper"), 0);

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "belnik", "MorvaViewer");
    EXPECT_EQ(settings.value("Software/Plot/Settings/Paper").toString(), QString("A4 paper"));

    wchar_t buffer[16] = L"####";
    DWORD count = 8; // the text and its terminator need 9
    EXPECT_EQ(key.QueryValue(buffer, L"Paper", &count), -1);
    EXPECT_EQ(std::wstring(buffer), L"####");
    count = 9;
    EXPECT_EQ(key.QueryValue(buffer, L"Paper", &count), 0);
    EXPECT_EQ(std::wstring(buffer), L"A4 paper");
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(key.QueryValue(nullptr, L"Paper", &count), -1);
    EXPECT_EQ(key.Close(), 0);
}

TEST(CRegKey, QueryNeedsRoomForTheTerminator)
{
    CRegKey key;
    key.Create(nullptr, L"Software\\Short");
    key.SetValue(L"abc", L"Three");
    wchar_t buffer[8] = {};
    DWORD count = 3;
    EXPECT_EQ(key.QueryValue(buffer, L"Three", &count), -1);
    count = 4;
    EXPECT_EQ(key.QueryValue(buffer, L"Three", &count), 0);
    EXPECT_EQ(std::wstring(buffer), L"abc");

    // A second key object reads the same store.
    CRegKey other;
    other.Create(nullptr, L"\\Software\\Short\\");
    count = 8;
    EXPECT_EQ(other.QueryValue(buffer, L"Three", &count), 0);
    EXPECT_EQ(std::wstring(buffer), L"abc");
}

// A value that was never stored read as an empty text with success, so a reader could not tell
// a missing setting from an empty one.
TEST(CRegKey, MissingValueIsNotFound)
{
    CRegKey key;
    key.Create(nullptr, L"Software\\Missing");
    key.SetValue(L"", L"Empty");
    wchar_t buffer[8] = L"####";
    DWORD count = 8;
    EXPECT_EQ(key.QueryValue(buffer, L"Never", &count), 2);
    EXPECT_EQ(std::wstring(buffer), L"####");
    EXPECT_EQ(key.QueryValue(buffer, L"Empty", &count), 0);
    EXPECT_EQ(std::wstring(buffer), L"");
}
