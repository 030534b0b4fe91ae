// The key layout of the configuration store and its typed values across a restart.

#include "PvConfigKeys.h"

#include "PvConfigTestFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

#include "MorvaConfig.h"

namespace {

// Points the user's settings at a folder of the test's own, and back at the end.
class PvConfigKeysStore : public ::testing::Test
{
protected:
    void SetUp() override { useFolder("settings-first"); }

    void TearDown() override { useFolder("settings-unused"); }

    void useFolder(const char *name)
    {
        folder = pvConfigTestSettingsFolder(name);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    }

    QString folder;
};

} // namespace

TEST(PvConfigKeys, BuildsTheKeysOfTheCurrentProfile)
{
    EXPECT_EQ(pvUserPreferenceKey(L"crosshairPreference"), L"UserPreference\\crosshairPreference");
    EXPECT_EQ(pvConfigVariableKey(L"OSMODE"), L"Config\\OSMODE");
    EXPECT_STREQ(PvConfigKeys::kUndoSnapshot, L"Editor Settings\\UNDOSNAPSHOT");
    EXPECT_STREQ(PvConfigKeys::kLastTemplate, L"Config\\LastTemplate");
}

TEST_F(PvConfigKeysStore, AReopenedStoreGivesBackWhatWasSaved)
{
    const int profile = MorvaConfig::PathCurrentProfile;
    {
        MorvaConfig config;
        EXPECT_EQ(pvConfigWriteInt(config, profile, pvConfigVariableKey(L"GRIPSIZE").c_str(), 7),
                  0);
        EXPECT_EQ(pvConfigWriteDouble(config, profile, pvConfigVariableKey(L"BKGCOLOR").c_str(),
                                      double(0x00FFFFFF)),
                  0);
        EXPECT_EQ(
                pvConfigWriteDouble(config, profile, pvConfigVariableKey(L"POLARANG").c_str(), 0.5),
                0);
        EXPECT_EQ(pvConfigWriteText(config, profile, pvConfigVariableKey(L"MENUNAME").c_str(),
                                    L"Support\\MORVA.mnu"),
                  0);
    }
    // A later process: the saved file read from a folder no settings object has seen yet.
    const QString saved = folder + QStringLiteral("/belnik/MorvaViewer.conf");
    ASSERT_TRUE(QFile::exists(saved));
    useFolder("settings-restarted");
    QDir().mkpath(folder + QStringLiteral("/belnik"));
    QFile::remove(folder + QStringLiteral("/belnik/MorvaViewer.conf"));
    ASSERT_TRUE(QFile::copy(saved, folder + QStringLiteral("/belnik/MorvaViewer.conf")));

    MorvaConfig reopened;
    std::int32_t gripSize = 0;
    EXPECT_TRUE(pvConfigReadInt(reopened, profile, L"Config\\GRIPSIZE", gripSize));
    EXPECT_EQ(gripSize, 7);
    double colour = 0;
    EXPECT_TRUE(pvConfigReadDouble(reopened, profile, L"Config\\BKGCOLOR", colour));
    EXPECT_EQ(colour, double(0x00FFFFFF));
    double angle = 0;
    EXPECT_TRUE(pvConfigReadDouble(reopened, profile, L"Config\\POLARANG", angle));
    EXPECT_EQ(angle, 0.5);
    std::wstring menu;
    EXPECT_TRUE(pvConfigReadText(reopened, profile, L"Config\\MENUNAME", menu));
    EXPECT_EQ(menu, L"Support\\MORVA.mnu");

    // An integer reads as a double; a text or a missing value reads as neither.
    double size = 0;
    EXPECT_TRUE(pvConfigReadDouble(reopened, profile, L"Config\\GRIPSIZE", size));
    EXPECT_EQ(size, 7.0);
    std::int32_t untouched = 42;
    EXPECT_FALSE(pvConfigReadInt(reopened, profile, L"Config\\MENUNAME", untouched));
    EXPECT_FALSE(pvConfigReadInt(reopened, profile, L"Config\\NOSUCH", untouched));
    EXPECT_FALSE(pvConfigReadInt(reopened, 9, L"Config\\GRIPSIZE", untouched));
    EXPECT_EQ(untouched, 42);
    std::wstring text = L"kept";
    EXPECT_FALSE(pvConfigReadText(reopened, profile, L"Config\\GRIPSIZE", text));
    EXPECT_EQ(text, L"kept");
}
