// The key layout of the configuration store and its typed values across a restart.

#include "PvConfigKeys.h"

#include "PvConfigTestFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>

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

// The store is written back whole, as a new file put in place of the old, on any change: a value
// written again as it is stored, as an open writes the drawing's folder each time, is no change.
TEST_F(PvConfigKeysStore, WritingWhatTheStoreHoldsLeavesItsFileAsItIs)
{
    const int profile = MorvaConfig::PathCurrentProfile;
    const std::wstring grips = pvConfigVariableKey(L"GRIPSIZE");
    const std::wstring angle = pvConfigVariableKey(L"POLARANG");
    const std::wstring folderKey = PvConfigKeys::kInitialDirectory;
    auto write = [&](std::int32_t size, double polar, const wchar_t *text, bool sizeAsDouble) {
        MorvaConfig config;
        EXPECT_EQ(sizeAsDouble ? pvConfigWriteDouble(config, profile, grips.c_str(), size)
                               : pvConfigWriteInt(config, profile, grips.c_str(), size),
                  0);
        EXPECT_EQ(pvConfigWriteDouble(config, profile, angle.c_str(), polar), 0);
        EXPECT_EQ(pvConfigWriteText(config, profile, folderKey.c_str(), text), 0);
    };
    const std::string saved =
            (folder + QStringLiteral("/belnik/MorvaViewer.conf")).toLocal8Bit().toStdString();
    auto inode = [&saved] {
        struct stat status = {};
        return ::stat(saved.c_str(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    write(7, 0.5, L"/plans", false);
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));

    write(7, 0.5, L"/plans", false);
    EXPECT_EQ(inode(), first);

    // A changed text, number, or kind of value is written.
    struct Change
    {
        std::int32_t size;
        double polar;
        const wchar_t *text;
        bool sizeAsDouble;
    };

    const Change changes[] = {{7, 0.5, L"/plans/old", false},
                              {7, 0.25, L"/plans/old", false},
                              {7, 0.25, L"/plans/old", true}};
    for (const Change &change : changes) {
        const ino_t before = inode();
        write(change.size, change.polar, change.text, change.sizeAsDouble);
        EXPECT_NE(inode(), before) << change.polar;
    }
    MorvaConfig reopened;
    std::wstring text;
    EXPECT_TRUE(pvConfigReadText(reopened, profile, folderKey.c_str(), text));
    EXPECT_EQ(text, L"/plans/old");
    double polar = 0;
    EXPECT_TRUE(pvConfigReadDouble(reopened, profile, angle.c_str(), polar));
    EXPECT_EQ(polar, 0.25);
}
