/*
 * Checks the process-wide preference record: its initial values, how stored values of different
 * kinds are read into it, and that saved values come back. Setters change only the record in
 * memory; the SaveToReg calls write to the store, and readUserPrefFromReg copies from the store
 * into the record. The fixture gives every test a fresh record, but the process's store keeps what
 * was written to it, so the tests use keys and folders with that in mind.
 */
#include "TavoUserPreference.h"

#include "PvConfigKeys.h"
#include "PvConfigTestFolder.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MorvaConfig.h"

TEST(TavoUserPreference, OneRecordWithItsInitialValues)
{
    TavoUserPreference &prefs = tavoGetUserPreference();
    // Both accessors must give the same object, or a change made through one would be missed by
    // readers of the other.
    EXPECT_EQ(&prefs, &TavoUserPreference::getUserPreference());
    EXPECT_EQ(prefs.FILEDIA, 1);
    EXPECT_EQ(prefs.POLARADDANG[0], L'\0');
    EXPECT_EQ(prefs.XREFCTL, 1);
    EXPECT_EQ(prefs.XREFNOTIFY, 1);
    EXPECT_EQ(prefs.PICKFIRST, 1);
    EXPECT_EQ(prefs.AUTOSNAP, 63);
    EXPECT_EQ(prefs.POLARMODE, 0);
    // A quarter turn in radians, pi / 2.
    EXPECT_DOUBLE_EQ(prefs.POLARANG, 1.5707963267948966);
    EXPECT_EQ(prefs.SNAPTYPE, 0);
    EXPECT_EQ(prefs.EXPERT, 1);
    EXPECT_EQ(prefs.SAVETIME, 10);
    EXPECT_TRUE(prefs.snapFlyOver && prefs.snapMarker && prefs.snapTooltips && prefs.apertureBox
                && prefs.crosshair);
    EXPECT_FALSE(prefs.markerInAllViews || prefs.cursorDecoration || prefs.gripAttraction);
    EXPECT_EQ(prefs.markerSize, 6);
    EXPECT_EQ(prefs.markerThickness, 2);
    EXPECT_EQ(prefs.markerColor, 1);
    EXPECT_EQ(prefs.gripAttractionDistance, 3);
    EXPECT_EQ(prefs.rightClickTime, 250);
    EXPECT_EQ(prefs.reserved2, 16);
}

namespace {

// The process's store lives in a settings folder of the test's own; every test starts from the
// record's initial values and puts the record back at the end.
class TavoUserPreferenceStore : public ::testing::Test
{
protected:
    // Runs before each test: first the settings folder, then the store, then a saved copy of the
    // record and a reset to initial values.
    void SetUp() override
    {
        // Must come before the store is opened: QSettings::setPath has no effect on QSettings
        // objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           pvConfigTestSettingsFolder("settings-prefs"));
        ASSERT_NE(tavoConfig(), nullptr);
        // A copy by value, taken before the reset on the next line, so TearDown can restore each
        // field.
        m_saved.reset(new TavoUserPreference(g_tavoUserPreference));
        g_tavoUserPreference = TavoUserPreference();
    }

    // Assigns into the existing global instead of replacing it, so references and accessors to the
    // record stay valid.
    void TearDown() override { g_tavoUserPreference = *m_saved; }

    // Writes an integer under the preference's key in the current profile. It is static so that
    // the case table's lambdas can call it without capturing the fixture. A failed ASSERT_EQ
    // leaves only this function, not the test that called it.
    static void store(const wchar_t *name, std::int32_t value)
    {
        ASSERT_EQ(pvConfigWriteInt(*tavoConfig(), MorvaConfig::PathCurrentProfile,
                                   pvUserPreferenceKey(name).c_str(), value),
                  0);
    }

    std::unique_ptr<TavoUserPreference> m_saved;
};

} // namespace

TEST_F(TavoUserPreferenceStore, AnEmptyStoreKeepsEveryField)
{
    // A store over a folder that holds no settings file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       pvConfigTestSettingsFolder("settings-prefs-empty"));
    // Passed to the read explicitly, so values that other tests left in the process's store can't
    // reach this one.
    MorvaConfig fresh;
    TavoUserPreference &prefs = tavoGetUserPreference();
    prefs.markerInAllViews = true; // a value other than the initial one stays too
    // Finding no values isn't a failure: the read returns true and leaves the fields as they were.
    EXPECT_TRUE(prefs.readUserPrefFromReg(fresh));
    EXPECT_EQ(prefs.markerSize, 6);
    EXPECT_EQ(prefs.markerThickness, 2);
    EXPECT_EQ(prefs.markerColor, 1);
    EXPECT_EQ(prefs.gripAttractionDistance, 3);
    EXPECT_EQ(prefs.rightClickTime, 250);
    EXPECT_TRUE(prefs.snapFlyOver && prefs.snapMarker && prefs.snapTooltips && prefs.apertureBox
                && prefs.crosshair);
    EXPECT_TRUE(prefs.markerInAllViews);
    EXPECT_FALSE(prefs.cursorDecoration || prefs.gripAttraction);
}

TEST_F(TavoUserPreferenceStore, StoredValuesByTheirKind)
{
    MorvaConfig &config = *tavoConfig();
    const int profile = MorvaConfig::PathCurrentProfile;
    TavoUserPreference &prefs = tavoGetUserPreference();

    // One stored value and the field it should reach. Both are functions, because the write must
    // happen after the record is reset and the field must be looked at after the read.
    struct Case
    {
        const char *name;
        std::function<void()> write;
        std::function<int()> field;
        int expected;
    };

    // Numbers are cut to 16 bits: 65542 is 65536 + 6, so 6 remains, and -70000 + 65536 gives
    // -4464, which is what short(-70000) yields. Flags are not cut but compared with 0, so 2
    // counts as true.
    const Case cases[] = {
            {"low 16 bits of an integer", [] { store(L"SnapMarkerSizePreference", 65542); },
             [&] { return int(prefs.markerSize); }, 6},
            {"a negative number", [] { store(L"RClickTimeSensitiveElapseTime", -70000); },
             [&] { return int(prefs.rightClickTime); }, short(-70000)},
            {"a text counts 0",
             [&] {
                 // The text "9" is not parsed as a number. The field becomes 0, neither 9 nor its
                 // initial 6, so a value of the wrong kind differs from a missing one, which
                 // leaves the field alone.
                 ASSERT_EQ(pvConfigWriteText(config, profile,
                                             L"UserPreference\\SnapMarkerSizePreference", L"9"),
                           0);
             },
             [&] { return int(prefs.markerSize); }, 0},
            {"a double counts 0",
             [&] {
                 // Only stored integers count here: 5.0 gives 0 even though it is a whole number.
                 // The field starts at 1, so 0 shows that the read did overwrite it.
                 ASSERT_EQ(pvConfigWriteDouble(config, profile,
                                               L"UserPreference\\SnapMarkerColorPreference", 5.0),
                           0);
             },
             [&] { return int(prefs.markerColor); }, 0},
            {"any number but 0 sets a flag", [] { store(L"crosshairPreference", 2); },
             [&] { return int(prefs.crosshair); }, 1},
            {"0 clears a flag", [] { store(L"SnapTooltipsPreference", 0); },
             [&] { return int(prefs.snapTooltips); }, 0},
            {"a text clears a flag",
             [&] {
                 // The text "1" clears the flag, which starts as true, by the same rule that makes
                 // a text count as 0.
                 ASSERT_EQ(pvConfigWriteText(config, profile,
                                             L"UserPreference\\SnapApertureBoxPreference", L"1"),
                           0);
             },
             [&] { return int(prefs.apertureBox); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the record but not the store. Values written by earlier cases are still there and
        // are read again, so a case may rely only on the key it has just written.
        g_tavoUserPreference = TavoUserPreference();
        // The flag starts as true, so without this the case that stores 2 would pass even if the
        // read changed nothing.
        prefs.crosshair = false;
        c.write();
        // Without an argument the read uses the process's store, the one the cases write to.
        EXPECT_TRUE(prefs.readUserPrefFromReg());
        EXPECT_EQ(c.field(), c.expected);
    }
}

// Every preference saves under the key it is read from, and a setter alone leaves the store.
TEST_F(TavoUserPreferenceStore, SavedPreferencesReadBack)
{
    UserPreference &acc = *tavoUserPreferenceAccessor();
    // The calls go through the interface, so they reach the accessor's overrides the way a client
    // of the interface would.
    IIUserPreference &prefs = acc;
    // Each value set here differs from the record's initial one, flags inverted and numbers
    // changed, so a preference that failed to save or load would show up below as its initial
    // value.
    prefs.SetSnapFlyOverEnablePreference(false);
    prefs.SetSnapMarkerPreference(false);
    prefs.SetSnapTooltipsPreference(false);
    prefs.SetSnapApertureBoxPreference(false);
    prefs.SetSnapMarkerDrawInAllViews(true);
    prefs.SetSnapShowOsnapCursorDecorationPreference(true);
    // 70000 - 65536 = 4464, the low 16 bits.
    prefs.SetSnapMarkerSizePreference(70000); // keeps 4464
    prefs.SetSnapMarkerThicknessPreference(4);
    prefs.SetSnapMarkerColorPreference(5);
    prefs.SetGripsAttractionPreference(true);
    prefs.SetGripsAttractionDistancePreference(7);
    prefs.SetRClickTimeSensitiveElapseTime(400);
    prefs.SetcrosshairPreference(false);
    EXPECT_EQ(prefs.SnapMarkerSizePreference(), 4464);
    // The setter has already changed the shared record, before anything is saved.
    EXPECT_EQ(g_tavoUserPreference.markerThickness, 4);

    // Each call saves one preference, so all thirteen are needed; a key left out would keep
    // whatever an earlier test stored there, or be missing.
    prefs.SaveToRegSnapFlyOverEnablePreference();
    prefs.SaveToRegSnapMarkerPreference();
    prefs.SaveToRegSnapTooltipsPreference();
    prefs.SaveToRegSnapApertureBoxPreference();
    prefs.SaveToRegSnapMarkerDrawInAllViews();
    prefs.SaveToRegSnapShowOsnapCursorDecorationPreference();
    prefs.SaveToRegSnapMarkerSizePreference();
    prefs.SaveToRegSnapMarkerThicknessPreference();
    prefs.SaveToRegSnapMarkerColorPreference();
    prefs.SaveToRegGripsAttractionPreference();
    prefs.SaveToRegGripsAttractionDistancePreference();
    prefs.SaveToRegRClickTimeSensitiveElapseTime();
    prefs.SaveToRegcrosshairPreference();

    // A flag is kept as the integer 1 or 0.
    std::int32_t stored = -1;
    // Reads the store directly, past the record, to check the stored form. The -1 set before it is
    // neither flag value, so it can't pass for a result.
    EXPECT_TRUE(pvConfigReadInt(*tavoConfig(), MorvaConfig::PathCurrentProfile,
                                L"UserPreference\\SnapMarkerDrawInAllViews", stored));
    EXPECT_EQ(stored, 1);

    // Back to initial values, so the values checked below can come only from the store. The
    // accessor works on this same record and sees the reset.
    g_tavoUserPreference = TavoUserPreference();
    prefs.SetSnapMarkerColorPreference(9); // not saved: the read brings back the stored 5
    EXPECT_TRUE(g_tavoUserPreference.readUserPrefFromReg());
    EXPECT_FALSE(prefs.SnapFlyOverEnablePreference());
    EXPECT_FALSE(prefs.SnapMarkerPreference());
    EXPECT_FALSE(prefs.SnapTooltipsPreference());
    EXPECT_FALSE(prefs.SnapApertureBoxPreference());
    EXPECT_TRUE(prefs.SnapMarkerDrawInAllViews());
    EXPECT_TRUE(prefs.SnapShowOsnapCursorDecorationPreference());
    // The cut value survives the round trip: 4464 comes back, not 70000.
    EXPECT_EQ(prefs.SnapMarkerSizePreference(), 4464);
    EXPECT_EQ(prefs.SnapMarkerThicknessPreference(), 4);
    EXPECT_EQ(prefs.SnapMarkerColorPreference(), 5);
    EXPECT_TRUE(prefs.GripsAttractionPreference());
    EXPECT_EQ(prefs.GripsAttractionDistancePreference(), 7);
    EXPECT_EQ(prefs.RClickTimeSensitiveElapseTime(), 400);
    EXPECT_FALSE(prefs.crosshairPreference());
}
