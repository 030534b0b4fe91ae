// The profiles of the configuration store.
#include "CProfileManager.h"

#include "ITavoConfigDataManager.h"
#include "PvConfigKeys.h"
#include "PvConfigTestFolder.h"
#include "PvMorvaResource.h"
#include "TavoRtCodes.h"
#include "TavoUserPreference.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MorvaConfig.h"
#include "QPvMessageCenter.h"

namespace {

// The boxes shown, and the answer each gets.
struct ProfileBox
{
    std::wstring text;
    UINT style;
};

// The hook is a plain function without a context argument, so the boxes and the answer live in
// globals. SetUp resets both, and tests clear the list again before they count boxes.
std::vector<ProfileBox> g_profileBoxes;
int g_profileAnswer = IDOK;

int profileTestAnswer(LPCWSTR text, UINT style)
{
    g_profileBoxes.push_back({text ? text : L"", style});
    return g_profileAnswer;
}

// A manager with a profiles root and a roamable folder of its own, counting the saves of the
// registry-backed variables.
class ProfileTestDataManager : public ITavoConfigDataManager
{
public:
    bool getRegistryProfilesRoot(wchar_t *buffer, int length) override
    {
        // swprintf answers the number of characters written, or a negative value when the buffer
        // is too short, so a positive result means success.
        return std::swprintf(buffer, static_cast<std::size_t>(length), L"Profiles") > 0;
    }

    int odreGetRoamableRootFolder(wchar_t *buffer, int length) override
    {
        return std::swprintf(buffer, static_cast<std::size_t>(length), L"/roam");
    }

    bool NRS_VarsToReg() override
    {
        ++saves;
        return true;
    }

    int saves = 0;
};

// Each test has a store of its own over an empty settings folder, and answers the boxes.
class CProfileManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter gives every test in the run a folder name of its own, settings-profiles-1,
        // then settings-profiles-2 and so on, so no test sees what another stored.
        static int run = 0;
        const std::string name = "settings-profiles-" + std::to_string(++run);
        // QSettings::setPath affects only objects created afterwards, so it has to come before the
        // store is made.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           pvConfigTestSettingsFolder(name.c_str()));
        store.reset(new MorvaConfig);
        g_profileBoxes.clear();
        g_profileAnswer = IDOK;
        // The start-up loads the application string module before the questions push it.
        (void)pvGetMorvaResourceString(0);
        m_previousHook = PvSetMessageBoxAnswerHook(&profileTestAnswer);
        // Making a profile current reads the user preferences again.
        m_preferences.reset(new TavoUserPreference(g_tavoUserPreference));
    }

    // The hook and the preference record belong to the whole process and would otherwise carry
    // over into the next test.
    void TearDown() override
    {
        PvSetMessageBoxAnswerHook(m_previousHook);
        g_tavoUserPreference = *m_preferences;
    }

    // Every call makes a new manager over the same store. A test that calls manager() again
    // therefore checks what was stored, not what an earlier manager remembers.
    std::unique_ptr<CProfileManager> manager(IITavoConfigDataManager *data = nullptr)
    {
        return std::make_unique<CProfileManager>(data, store.get());
    }

    // Writes below a named profile, such as "Work\Config\OSMODE", whether or not that profile is
    // in use. A failed ASSERT leaves only this helper; the calling test goes on.
    void putSetting(const wchar_t *profile, std::int32_t value)
    {
        const std::wstring key = std::wstring(profile) + L"\\Config\\OSMODE";
        ASSERT_EQ(pvConfigWriteInt(*store, MorvaConfig::PathProfiles, key.c_str(), value), 0);
    }

    // Leaves value untouched when the setting is missing, so tests check the result before they
    // compare the number.
    bool hasSetting(const wchar_t *profile, std::int32_t &value)
    {
        const std::wstring key = std::wstring(profile) + L"\\Config\\OSMODE";
        return pvConfigReadInt(*store, MorvaConfig::PathProfiles, key.c_str(), value);
    }

    std::unique_ptr<MorvaConfig> store;

private:
    PvMessageBoxAnswerHook m_previousHook = nullptr;
    std::unique_ptr<TavoUserPreference> m_preferences;
};

CStdStr<wchar_t> str(const wchar_t *text)
{
    return CStdStr<wchar_t>(text);
}

} // namespace

TEST_F(CProfileManagerTest, TheCurrentProfileIsDefaultUntilOneIsStored)
{
    ProfileTestDataManager data;
    {
        const auto profiles = manager(&data);
        EXPECT_EQ(profiles->getCurProName(), str(L"Default"));
        // IsProfileExisted ignores case and has three answers: 1 for the profile in use, -1 for
        // another one that exists and 0 for none.
        EXPECT_EQ(profiles->IsProfileExisted(str(L"dEFAULT")), 1);
        EXPECT_EQ(profiles->getProRootPath(), str(L"Profiles"));
        EXPECT_EQ(profiles->getDefArgFile(), str(L"/roam\\defpro.arg"));
        // The name follows OnSetCurrent only.
        profiles->setCurProName(str(L"Other"));
        EXPECT_EQ(profiles->getCurProName(), str(L"Default"));
    }
    // An empty stored name counts as none.
    ASSERT_EQ(pvConfigWriteText(*store, MorvaConfig::PathProfiles, L"", L""), 0);
    // The name of the current profile is the text under the empty key of PathProfiles. A new
    // manager is needed to see it change, as the name is checked on a fresh one each time.
    EXPECT_EQ(manager()->getCurProName(), str(L"Default"));
    ASSERT_EQ(pvConfigWriteText(*store, MorvaConfig::PathProfiles, L"", L"Site"), 0);
    EXPECT_EQ(manager()->getCurProName(), str(L"Site"));
    // Without a data manager there is nobody to ask for the root, and the path is empty.
    EXPECT_EQ(manager()->getProRootPath(), str(L""));
}

TEST_F(CProfileManagerTest, AProfileInTheStoreIsListed)
{
    const auto profiles = manager();
    EXPECT_EQ(profiles->IsProfileExisted(str(L"Work")), 0);
    // The manager exists before this setting does, so finding the profile shows that the store is
    // asked at the time of the call.
    putSetting(L"Work", 3);
    EXPECT_EQ(profiles->IsProfileExisted(str(L"wORK")), -1);
    // A profile known only by its description so far.
    ASSERT_EQ(profiles->SetProfileDescription(str(L"Plain"), str(L"nothing saved yet")), RTNORM);
    EXPECT_EQ(profiles->IsProfileExisted(str(L"Plain")), -1);
    EXPECT_EQ(profiles->GetProfileDescription(str(L"Plain")), str(L"nothing saved yet"));
    // Neither a prefix nor a longer name matches.
    EXPECT_EQ(profiles->IsProfileExisted(str(L"Wor")), 0);
    EXPECT_EQ(profiles->IsProfileExisted(str(L"Works")), 0);
}

TEST_F(CProfileManagerTest, DeletingAsksAndOnlyOkDeletes)
{
    putSetting(L"Work", 3);
    const auto profiles = manager();
    ASSERT_EQ(profiles->SetProfileDescription(str(L"Work"), str(L"site work")), RTNORM);

    // Each answer other than OK must leave both the settings and the description in place. One box
    // per call is expected, hence the clearing at the top of the loop.
    for (int answer : {IDCANCEL, IDNO, IDABORT}) {
        SCOPED_TRACE(answer);
        g_profileBoxes.clear();
        g_profileAnswer = answer;
        EXPECT_EQ(profiles->OnDeleteProfile(str(L"Work")), RTCAN);
        ASSERT_EQ(g_profileBoxes.size(), 1u);
        EXPECT_EQ(g_profileBoxes[0].text, L"Are you sure you want to delete this profile?");
        // The mask keeps only the button set, so the icon and default-button bits of the style
        // don't matter here.
        EXPECT_EQ(g_profileBoxes[0].style & MB_TYPEMASK, MB_OKCANCEL);
        std::int32_t value = 0;
        EXPECT_TRUE(hasSetting(L"Work", value));
        EXPECT_EQ(profiles->GetProfileDescription(str(L"Work")), str(L"site work"));
    }

    // A second profile shows that the deletion stays within "Work".
    putSetting(L"Other", 5);
    g_profileAnswer = IDOK;
    EXPECT_EQ(profiles->OnDeleteProfile(str(L"Work")), RTNORM);
    std::int32_t value = 0;
    EXPECT_FALSE(hasSetting(L"Work", value));
    EXPECT_EQ(profiles->GetProfileDescription(str(L"Work")), str(L""));
    EXPECT_EQ(profiles->IsProfileExisted(str(L"Work")), 0);
    EXPECT_TRUE(hasSetting(L"Other", value));
}

TEST_F(CProfileManagerTest, TheProfileInUseOrAMissingOneIsNotDeleted)
{
    putSetting(L"Default", 1);
    const auto profiles = manager();

    struct Case
    {
        const wchar_t *name;
        const wchar_t *notice;
    };

    const Case cases[] = {
            {L"default", L"A profile that is in use can't be deleted."},
            {L"Missing", L"Try to delete a profile that doesn't exist."},
    };
    // The lower-case "default" must still be recognised as the profile in use. No question is
    // asked in either case, only a notice with a single OK button.
    for (const Case &c : cases) {
        for (int answer : {IDOK, IDABORT}) {
            SCOPED_TRACE(answer);
            g_profileBoxes.clear();
            g_profileAnswer = answer;
            // Nothing is deleted, so no answer of the notice reports success.
            EXPECT_EQ(profiles->OnDeleteProfile(str(c.name)), RTNONE);
            ASSERT_EQ(g_profileBoxes.size(), 1u);
            EXPECT_EQ(g_profileBoxes[0].text, c.notice);
            EXPECT_EQ(g_profileBoxes[0].style & MB_TYPEMASK, MB_OK);
        }
    }
    std::int32_t value = 0;
    EXPECT_TRUE(hasSetting(L"Default", value));
}

TEST_F(CProfileManagerTest, DeleteRefusesNamesThatAreNoProfile)
{
    putSetting(L"Work", 3);
    ASSERT_EQ(pvConfigWriteText(*store, MorvaConfig::PathProfiles, L"", L"Work"), 0);
    const auto profiles = manager();
    // The empty key holds the name of the current profile and has all profiles below it, so an
    // empty name must not reach the store's delete. "Work\Config" would likewise reach inside a
    // profile, here the one in use.
    EXPECT_EQ(profiles->DeleteProfile(str(L"")), RTERROR);
    EXPECT_EQ(profiles->DeleteProfile(str(L"Work\\Config")), RTERROR);
    std::int32_t value = 0;
    EXPECT_TRUE(hasSetting(L"Work", value));
    EXPECT_EQ(manager()->getCurProName(), str(L"Work"));
    // 256 characters are one more than the registry allows for a key name.
    const std::wstring tooLong(256, L'w');
    for (const wchar_t *name : {L"", L"a\\b", L"Work/Config", tooLong.c_str()})
        EXPECT_EQ(profiles->SetProfileDescription(str(name), str(L"x")), RTERROR);
    EXPECT_EQ(profiles->DeleteProfile(str(L"Work/Config")), RTERROR);
    EXPECT_TRUE(hasSetting(L"Work", value));
    // A stored current name that is no single key counts as none, as the store reads it.
    ASSERT_EQ(pvConfigWriteText(*store, MorvaConfig::PathProfiles, L"", L"Work/Config"), 0);
    EXPECT_EQ(manager()->getCurProName(), str(L"Default"));
}

TEST_F(CProfileManagerTest, AddingCopiesTheProfileInUse)
{
    putSetting(L"Default", 33);
    const auto profiles = manager();
    EXPECT_EQ(profiles->OnAddProfile(str(L"Copy"), str(L"a copy")), RTNORM);
    std::int32_t value = 0;
    EXPECT_TRUE(hasSetting(L"Copy", value));
    EXPECT_EQ(value, 33);
    EXPECT_EQ(profiles->GetProfileDescription(str(L"Copy")), str(L"a copy"));
    // The copy exists but is not made current, so the answer is -1 and not 1.
    EXPECT_EQ(profiles->IsProfileExisted(str(L"copy")), -1);
    EXPECT_TRUE(g_profileBoxes.empty());

    // Onto the profile in use: a notice, and nothing copied whatever its answer.
    for (int answer : {IDOK, IDABORT}) {
        g_profileBoxes.clear();
        g_profileAnswer = answer;
        EXPECT_EQ(profiles->OnAddProfile(str(L"DEFAULT"), str(L"x")), RTNONE);
        ASSERT_EQ(g_profileBoxes.size(), 1u);
        EXPECT_EQ(g_profileBoxes[0].text,
                  L"You can't copy a profile to the profile currently in use.");
    }

    // Over another profile: the name followed by the question; Cancel keeps it.
    putSetting(L"Copy", 1);
    // The copy was just set to 1 while the profile in use holds 33, so the number read afterwards
    // tells whether the copying took place.
    g_profileBoxes.clear();
    g_profileAnswer = IDCANCEL;
    EXPECT_EQ(profiles->OnAddProfile(str(L"Copy"), str(L"new")), RTCAN);
    ASSERT_EQ(g_profileBoxes.size(), 1u);
    EXPECT_EQ(g_profileBoxes[0].text, L"Copy already exists. Do you want to replace it?");
    EXPECT_TRUE(hasSetting(L"Copy", value));
    EXPECT_EQ(value, 1);
    // Confirmed this time: the 1 is replaced by 33 and the description by the new one.
    g_profileAnswer = IDOK;
    EXPECT_EQ(profiles->OnAddProfile(str(L"Copy"), str(L"new")), RTNORM);
    EXPECT_TRUE(hasSetting(L"Copy", value));
    EXPECT_EQ(value, 33);
    EXPECT_EQ(profiles->GetProfileDescription(str(L"Copy")), str(L"new"));
}

TEST_F(CProfileManagerTest, RenamingMovesTheSettings)
{
    putSetting(L"Old", 4);
    const auto profiles = manager();
    // With the same name on both sides nothing moves and only the description is updated.
    EXPECT_EQ(profiles->OnRenameProfile(str(L"Old"), str(L"Old"), str(L"kept")), RTNORM);
    EXPECT_EQ(profiles->GetProfileDescription(str(L"Old")), str(L"kept"));

    EXPECT_EQ(profiles->OnRenameProfile(str(L"Old"), str(L"New"), str(L"renamed")), RTNORM);
    std::int32_t value = 0;
    EXPECT_FALSE(hasSetting(L"Old", value));
    EXPECT_EQ(profiles->GetProfileDescription(str(L"Old")), str(L""));
    EXPECT_TRUE(hasSetting(L"New", value));
    EXPECT_EQ(value, 4);
    EXPECT_EQ(profiles->GetProfileDescription(str(L"New")), str(L"renamed"));

    // Never onto the profile in use.
    g_profileBoxes.clear();
    // The refusal must come before anything is moved, so "New" still has its setting.
    EXPECT_EQ(profiles->OnRenameProfile(str(L"New"), str(L"Default"), str(L"x")), RTNONE);
    EXPECT_TRUE(hasSetting(L"New", value));

    // The profile in use keeps its settings in use under the new name.
    putSetting(L"Default", 6);
    // Renaming the profile in use must also store the new name as current. Otherwise
    // PathCurrentProfile would go on pointing at "Default", whose settings have moved away.
    EXPECT_EQ(profiles->OnRenameProfile(str(L"Default"), str(L"Mine"), str(L"")), RTNORM);
    EXPECT_EQ(profiles->getCurProName(), str(L"Mine"));
    EXPECT_EQ(manager()->getCurProName(), str(L"Mine"));
    EXPECT_TRUE(pvConfigReadInt(*store, MorvaConfig::PathCurrentProfile, L"Config\\OSMODE", value));
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(hasSetting(L"Default", value));
}

TEST_F(CProfileManagerTest, MakingAProfileCurrentSavesTheVariablesOfTheOneBefore)
{
    ProfileTestDataManager data;
    const auto profiles = manager(&data);
    // The profile is in use already, so there is nothing to switch and no variables are saved.
    EXPECT_EQ(profiles->OnSetCurrent(str(L"Default")), RTNORM);
    EXPECT_EQ(data.saves, 0);
    // "Site" has no settings beforehand, and making it current is enough for it to count as
    // existing below.
    EXPECT_EQ(profiles->OnSetCurrent(str(L"Site")), RTNORM);
    EXPECT_EQ(data.saves, 1);
    EXPECT_EQ(profiles->getCurProName(), str(L"Site"));
    EXPECT_EQ(manager()->getCurProName(), str(L"Site"));
    EXPECT_EQ(profiles->IsProfileExisted(str(L"site")), 1);
    // A name that is no profile is refused after the save.
    EXPECT_EQ(profiles->OnSetCurrent(str(L"")), RTERROR);
    EXPECT_EQ(profiles->OnSetCurrent(str(L"Site/Sub")), RTERROR);
    // One save for the switch to "Site" and one for each of the two refused names. The refusals
    // leave "Site" as the current profile.
    EXPECT_EQ(data.saves, 3);
    EXPECT_EQ(manager()->getCurProName(), str(L"Site"));
}

TEST_F(CProfileManagerTest, EachProfileKeepsItsOwnSettings)
{
    ProfileTestDataManager data;
    putSetting(L"Default", 1);
    const auto profiles = manager(&data);
    // "Work" starts as a copy of "Default", so both hold 1 until the write below.
    ASSERT_EQ(profiles->OnAddProfile(str(L"Work"), str(L"")), RTNORM);
    ASSERT_EQ(profiles->OnSetCurrent(str(L"Work")), RTNORM);

    // What the application saves now goes into the profile in use; the one before keeps its own.
    const wchar_t *const setting = L"Config\\OSMODE";
    // This write goes through PathCurrentProfile, while hasSetting reads through PathProfiles.
    // Finding 2 under "Work" shows that both paths lead to the same profile.
    ASSERT_EQ(pvConfigWriteInt(*store, MorvaConfig::PathCurrentProfile, setting, 2), 0);
    std::int32_t value = 0;
    EXPECT_TRUE(hasSetting(L"Work", value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(hasSetting(L"Default", value));
    EXPECT_EQ(value, 1);
    ASSERT_EQ(profiles->OnSetCurrent(str(L"Default")), RTNORM);
    EXPECT_TRUE(pvConfigReadInt(*store, MorvaConfig::PathCurrentProfile, setting, value));
    EXPECT_EQ(value, 1);

    // The profile that was in use goes without the settings of the one in use now.
    ASSERT_EQ(profiles->OnSetCurrent(str(L"Work")), RTNORM);
    // "Default" can be deleted now because "Work" is in use; the current settings must still read
    // 2 afterwards.
    EXPECT_EQ(profiles->OnDeleteProfile(str(L"Default")), RTNORM);
    EXPECT_TRUE(pvConfigReadInt(*store, MorvaConfig::PathCurrentProfile, setting, value));
    EXPECT_EQ(value, 2);
}

TEST_F(CProfileManagerTest, ResettingAnotherProfileEmptiesIt)
{
    putSetting(L"Work", 3);
    const auto profiles = manager();
    g_profileAnswer = IDCANCEL;
    // Cancel keeps the settings, just as it does for a deletion.
    EXPECT_EQ(profiles->OnResetProfile(str(L"Work")), RTCAN);
    std::int32_t value = 0;
    EXPECT_TRUE(hasSetting(L"Work", value));
    ASSERT_FALSE(g_profileBoxes.empty());
    EXPECT_EQ(g_profileBoxes[0].text, L"Are you sure you want to reset this profile?");

    g_profileAnswer = IDOK;
    EXPECT_EQ(profiles->OnResetProfile(str(L"Work")), RTNORM);
    EXPECT_FALSE(hasSetting(L"Work", value));

    g_profileBoxes.clear();
    // A missing profile gets a notice instead of the question, and RTNONE even though the answer
    // is still OK.
    EXPECT_EQ(profiles->OnResetProfile(str(L"Missing")), RTNONE);
    ASSERT_EQ(g_profileBoxes.size(), 1u);
    EXPECT_EQ(g_profileBoxes[0].text, L"This profile doesn't exist!");
}

TEST_F(CProfileManagerTest, ADescriptionThatIsNoTextReadsEmpty)
{
    // Stores a number on the profile's own key, the place where its description is kept as text.
    ASSERT_EQ(pvConfigWriteInt(*store, MorvaConfig::PathProfiles, L"Work", 7), 0);
    EXPECT_EQ(manager()->GetProfileDescription(str(L"Work")), str(L""));
    // The empty name would lead to the entry for the current profile, which must not be answered
    // as a description.
    EXPECT_EQ(manager()->GetProfileDescription(str(L"")), str(L""));
}

TEST_F(CProfileManagerTest, ExportWritesTheProfileKeyLine)
{
    ProfileTestDataManager data;
    const std::string file = pvConfigTestPath("profile-export.reg");
    // Widens the path one byte at a time, which is right only while the test path is plain ASCII.
    EXPECT_EQ(manager(&data)->OnExportProfile(str(L"Work"),
                                              str(std::wstring(file.begin(), file.end()).c_str())),
              RTNORM);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // rfind with position 0 can match only at the start, so the header must be the very first text
    // of the file.
    EXPECT_EQ(text.str().rfind("Windows Registry Editor Version 5.00", 0), 0u);
    // "Profiles" comes from the data manager's root and "Work" from the argument. Nothing was
    // stored for that profile, so its key line is written even when it has no settings.
    EXPECT_NE(text.str().find("[HKEY_CURRENT_USER\\Profiles\\Work]"), std::string::npos);
}
