// The profiles of the configuration store.
#include "CProfileManager.h"

#include "PvConfigKeys.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "TavoResourceManager.h"
#include "TavoRtCodes.h"
#include "TavoUserPreference.h"

#include <cwchar>
#include <string>

#include "IITavoConfigDataManager.h"
#include "MorvaConfig.h"
#include "QPvMessageCenter.h"

namespace {

// The texts of the questions and notices in the application's string module.
constexpr unsigned int kProfileMissing = 20260;
constexpr unsigned int kResetCurrentQuestion = 20261;
constexpr unsigned int kResetQuestion = 20262;
constexpr unsigned int kImportOntoCurrent = 20263;
constexpr unsigned int kImportReplaceQuestion = 20264;
constexpr unsigned int kDeleteMissing = 20265;
constexpr unsigned int kDeleteCurrent = 20266;
constexpr unsigned int kDeleteQuestion = 20267;
constexpr unsigned int kCopyOntoCurrent = 20268;
constexpr unsigned int kCopyReplaceQuestion = 20269;

constexpr int kProfileRootSize = 2049;
constexpr int kProfileFolderSize = 1024;
constexpr int kProfileNameSize = 1024;
// The longest name the store keeps a profile's settings under.
constexpr std::size_t kProfileNameMax = 255;
// Deeper keys than the store's key-path limit allows cannot exist; this only bounds the walk.
constexpr int kProfileCopyDepth = 512;

const wchar_t kProfileDefaultName[] = L"Default";
const wchar_t kProfileFileName[] = L"\\defpro.arg";

CStdStr<wchar_t> profileText(unsigned int id)
{
    CStdStr<wchar_t> text;
    (void)text.LoadString(id);
    return text;
}

void profileNotice(const wchar_t *text)
{
    (void)AfxMessageBox(text, MB_OK);
}

// Only OK goes on: Cancel, a box closed otherwise and a box that cannot be shown do not.
bool profileConfirmed(const wchar_t *text)
{
    return AfxMessageBox(text, MB_OKCANCEL) == IDOK;
}

wchar_t profileLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Equal without regard to case, as the classic locale lowers letters.
bool profileNamesMatch(const wchar_t *a, const wchar_t *b)
{
    for (;; ++a, ++b) {
        if (profileLower(*a) != profileLower(*b))
            return false;
        if (*a == 0)
            return true;
    }
}

// A profile is one key directly below the profile list: a name that is empty or holds a
// separator ("\\" of the key path, "/" of the store) would name the list itself or a key inside
// a profile. The store reads the current profile's settings by the same rule.
bool profileNameUsable(const wchar_t *name)
{
    return name && *name && std::wcspbrk(name, L"\\/") == nullptr
           && std::wcslen(name) <= kProfileNameMax;
}

bool profileNameUsable(const CStdStr<wchar_t> &name)
{
    return profileNameUsable(name.c_str());
}

bool profileCopyKey(MorvaConfig &config, const std::wstring &from, const std::wstring &to,
                    int depth)
{
    if (depth > kProfileCopyDepth)
        return false;
    MorvaConfig::ValueIterator values;
    if (config.findItem(MorvaConfig::PathProfiles, from.c_str(), values) != 0)
        return false;
    do {
        wchar_t key[kProfileNameSize];
        if (values.key(key, kProfileNameSize) != 0)
            continue;
        PvConfigValue value;
        if (values.value(value.value) != 0)
            continue;
        const std::wstring target = to + L"\\" + key;
        if (config.setValue(MorvaConfig::PathProfiles, target.c_str(), value.value) != 0)
            return false;
    } while (values.step() == 0);

    MorvaConfig::ItemIterator keys;
    if (config.findItem(MorvaConfig::PathProfiles, from.c_str(), keys) != 0)
        return false;
    do {
        wchar_t name[kProfileNameSize];
        if (keys.name(name, kProfileNameSize) != 0)
            continue;
        if (!profileCopyKey(config, from + L"\\" + name, to + L"\\" + name, depth + 1))
            return false;
    } while (keys.step() == 0);
    return true;
}

// A step's answer, after its failure notice when it failed.
int profileStep(int result, const wchar_t *failed)
{
    if (result == RTERROR)
        profileNotice(failed);
    return result;
}

const wchar_t kCopyFailed[] = L"CProfileManager::CopyProfile() failed!";
const wchar_t kDescriptionFailed[] = L"CProfileManager::SetProfileDescription() failed!";
const wchar_t kDeleteFailed[] = L"CProfileManager::DeleteProfile() failed!";

// The texts of the question before a stored profile is replaced and of the notice that the
// profile in use is not.
struct ProfileTargetTexts
{
    unsigned int replaceQuestion;
    unsigned int ontoCurrent;
};

const ProfileTargetTexts kProfileCopyTexts = {kCopyReplaceQuestion, kCopyOntoCurrent};
const ProfileTargetTexts kProfileImportTexts = {kImportReplaceQuestion, kImportOntoCurrent};

// Before a profile is written under name: a stored profile of that name (existing -1) goes once
// the user agreed to replace it; the profile in use (1) is never written over, however the
// notice was closed. RTNORM to go on, else the answer.
int profileMakeRoom(CProfileManager &profiles, int existing, const CStdStr<wchar_t> &name,
                    const ProfileTargetTexts &texts)
{
    if (existing == -1) {
        if (!profileConfirmed((name + profileText(texts.replaceQuestion)).c_str()))
            return RTCAN;
        if (profileStep(profiles.DeleteProfile(name), kDeleteFailed) == RTERROR)
            return RTERROR;
    }
    if (existing == 1) {
        profileNotice(profileText(texts.ontoCurrent).c_str());
        return RTNONE;
    }
    return RTNORM;
}

} // namespace

CProfileManager::CProfileManager(IITavoConfigDataManager *manager, MorvaConfig *store)
    : m_pManager(manager), m_pStore(store ? store : tavoConfig())
{
    wchar_t root[kProfileRootSize] = {};
    if (m_pManager)
        (void)m_pManager->getRegistryProfilesRoot(root, kProfileRootSize);
    root[kProfileRootSize - 1] = 0;
    m_proRootPath = root;

    std::wstring current;
    if (!pvConfigReadText(*m_pStore, MorvaConfig::PathProfiles, PvConfigKeys::kCurrentProfileName,
                          current)
        || !profileNameUsable(current.c_str()))
        current = kProfileDefaultName;
    m_curProName = current.c_str();

    wchar_t folder[kProfileFolderSize] = {};
    if (m_pManager)
        (void)m_pManager->odreGetRoamableRootFolder(folder, kProfileFolderSize);
    folder[kProfileFolderSize - 1] = 0;
    m_defArgFile = folder;
    m_defArgFile += kProfileFileName;
}

CProfileManager::~CProfileManager() = default;

CStdStr<wchar_t> CProfileManager::getProRootPath()
{
    return m_proRootPath;
}

void CProfileManager::setProRootPath(const CStdStr<wchar_t> &path)
{
    m_proRootPath = path;
}

CStdStr<wchar_t> CProfileManager::getDefArgFile()
{
    return m_defArgFile;
}

void CProfileManager::setDefArgFile(const CStdStr<wchar_t> &path)
{
    m_defArgFile = path;
}

CStdStr<wchar_t> CProfileManager::getCurProName()
{
    return m_curProName;
}

void CProfileManager::setCurProName(const CStdStr<wchar_t> &) {}

void CProfileManager::setCurrentName(const CStdStr<wchar_t> &name)
{
    m_curProName = name;
}

int CProfileManager::IsProfileExisted(const CStdStr<wchar_t> &name)
{
    if (profileNamesMatch(name.c_str(), m_curProName.c_str()))
        return 1;
    // A profile is known by its key or, before anything was saved into it, by its description.
    MorvaConfig &config = *m_pStore;
    MorvaConfig::ItemIterator keys;
    MorvaConfig::ValueIterator descriptions;
    if (config.findItem(MorvaConfig::PathProfiles, L"", keys) != 0
        || config.findItem(MorvaConfig::PathProfiles, L"", descriptions) != 0)
        return RTERROR;
    wchar_t found[kProfileNameSize];
    do {
        if (keys.name(found, kProfileNameSize) == 0 && profileNamesMatch(found, name.c_str()))
            return -1;
    } while (keys.step() == 0);
    do {
        if (descriptions.key(found, kProfileNameSize) == 0
            && profileNamesMatch(found, name.c_str()))
            return -1;
    } while (descriptions.step() == 0);
    return 0;
}

int CProfileManager::CopyProfile(const CStdStr<wchar_t> &from, const CStdStr<wchar_t> &to)
{
    // The registry calls keep nothing on this platform: the profile's key is copied in the
    // configuration store, value by value and key by key.
    const bool copied = profileNameUsable(from) && profileNameUsable(to)
                        && profileCopyKey(*m_pStore, from.c_str(), to.c_str(), 0);
    if (!copied) {
        profileNotice(L"CRegistryManager::RecurseCopyKey() failed!");
        return RTERROR;
    }
    return RTNORM;
}

int CProfileManager::DeleteProfile(const CStdStr<wchar_t> &name)
{
    MorvaConfig &config = *m_pStore;
    const CStdStr<wchar_t> description = name + L"\\";
    if (!profileNameUsable(name) || config.removeItem(MorvaConfig::PathProfiles, name.c_str()) != 0
        || config.removeValue(MorvaConfig::PathProfiles, description.c_str()) != 0) {
        OnSystemError(L"::RegOpenKeyEx() failed, error message is:\n");
        return RTERROR;
    }
    return RTNORM;
}

int CProfileManager::ImportProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &fileName)
{
    const int result = ImportKey(name, fileName);
    if (result == RTNORM)
        return RTNORM;
    profileNotice(L"CRegistryManager::ImportKey() failed!");
    return result;
}

int CProfileManager::ResetProfile(const CStdStr<wchar_t> &name)
{
    if (ImportProfile(name, m_defArgFile) != RTERROR)
        return RTNORM;
    profileNotice(L"CProfileManager::ImportProfile() failed");
    return RTERROR;
}

int CProfileManager::SetProfileDescription(const CStdStr<wchar_t> &name,
                                           const CStdStr<wchar_t> &description)
{
    if (!profileNameUsable(name))
        return RTERROR;
    // The trailing separator is trimmed: the value is named after the profile, in the list.
    const CStdStr<wchar_t> key = name + L"\\";
    return pvConfigWriteText(*m_pStore, MorvaConfig::PathProfiles, key.c_str(), description.c_str())
                           == 0
                   ? RTNORM
                   : RTERROR;
}

CStdStr<wchar_t> CProfileManager::GetProfileDescription(const CStdStr<wchar_t> &name)
{
    std::wstring text;
    if (!profileNameUsable(name))
        return CStdStr<wchar_t>();
    const CStdStr<wchar_t> key = name + L"\\";
    if (!pvConfigReadText(*m_pStore, MorvaConfig::PathProfiles, key.c_str(), text))
        return CStdStr<wchar_t>();
    return CStdStr<wchar_t>(text.c_str());
}

int CProfileManager::OnSetCurrent(const CStdStr<wchar_t> &name)
{
    if (name.Compare(m_curProName.c_str()) != 0) {
        if (m_pManager)
            (void)m_pManager->NRS_VarsToReg();
        else
            RestoreRegVarsValue();
    }
    if (!profileNameUsable(name)
        || pvConfigWriteText(*m_pStore, MorvaConfig::PathProfiles,
                             PvConfigKeys::kCurrentProfileName, name.c_str())
                   != 0)
        return RTERROR;
    setCurProName(name);
    setCurrentName(name);
    (void)tavoGetUserPreference().readUserPrefFromReg();
    SetSysVarsFromReg();
    return RTNORM;
}

int CProfileManager::OnAddProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &description)
{
    const int existing = IsProfileExisted(name);
    if (existing == RTERROR)
        return RTERROR;
    const TavoAppResourceScope texts;
    const int room = profileMakeRoom(*this, existing, name, kProfileCopyTexts);
    if (room != RTNORM)
        return room;
    if (profileStep(CopyProfile(m_curProName, name), kCopyFailed) == RTERROR)
        return RTERROR;
    return profileStep(SetProfileDescription(name, description), kDescriptionFailed);
}

int CProfileManager::OnImportProfile(const CStdStr<wchar_t> &name,
                                     const CStdStr<wchar_t> &description,
                                     const CStdStr<wchar_t> &fileName)
{
    const int existing = IsProfileExisted(name);
    if (existing == RTERROR)
        return RTERROR;
    const TavoAppResourceScope texts;
    const int room = profileMakeRoom(*this, existing, name, kProfileImportTexts);
    if (room != RTNORM)
        return room;
    if (profileStep(ImportProfile(name, fileName), L"CProfileManager::ImportProfile() failed!")
        == RTERROR)
        return RTERROR;
    return profileStep(SetProfileDescription(name, description),
                       L"CProfileManager::SetProfleDescription() failed!");
}

int CProfileManager::OnRenameProfile(const CStdStr<wchar_t> &oldName,
                                     const CStdStr<wchar_t> &newName,
                                     const CStdStr<wchar_t> &description)
{
    if (oldName.Compare(newName.c_str()) == 0) {
        (void)SetProfileDescription(oldName, description);
        return RTNORM;
    }
    // A list that cannot be read does not stop a rename.
    const int existing = IsProfileExisted(newName);
    const TavoAppResourceScope texts;
    const int room = profileMakeRoom(*this, existing, newName, kProfileCopyTexts);
    if (room != RTNORM)
        return room;
    if (profileStep(CopyProfile(oldName, newName), kCopyFailed) == RTERROR
        || profileStep(SetProfileDescription(newName, description), kDescriptionFailed) == RTERROR)
        return RTERROR;
    const int result = profileStep(DeleteProfile(oldName), kDeleteFailed);
    // The profile in use stays in use under its new name: the store reads the current settings
    // under the current name, whose key is gone.
    if (result != RTERROR && oldName.Compare(m_curProName.c_str()) == 0) {
        if (pvConfigWriteText(*m_pStore, MorvaConfig::PathProfiles,
                              PvConfigKeys::kCurrentProfileName, newName.c_str())
            != 0)
            return RTERROR;
        setCurrentName(newName);
    }
    return result;
}

int CProfileManager::OnDeleteProfile(const CStdStr<wchar_t> &name)
{
    const int existing = IsProfileExisted(name);
    const TavoAppResourceScope texts;
    // Nothing is deleted after either notice, so neither answers success.
    if (existing == 1 || existing == 0) {
        profileNotice(profileText(existing == 1 ? kDeleteCurrent : kDeleteMissing).c_str());
        return RTNONE;
    }
    if (!profileConfirmed(profileText(kDeleteQuestion).c_str()))
        return RTCAN;
    return profileStep(DeleteProfile(name), kDeleteFailed);
}

int CProfileManager::OnResetProfile(const CStdStr<wchar_t> &name)
{
    const int existing = IsProfileExisted(name);
    if (existing == RTERROR)
        return RTERROR;
    const TavoAppResourceScope texts;
    if (existing == 0) {
        profileNotice(profileText(kProfileMissing).c_str());
        return RTNONE;
    }
    if (existing != 1 && existing != -1)
        return RTNORM;
    const unsigned int question = existing == 1 ? kResetCurrentQuestion : kResetQuestion;
    if (!profileConfirmed(profileText(question).c_str()))
        return RTCAN;
    if (profileStep(DeleteProfile(name), kDeleteFailed) == RTERROR)
        return RTERROR;
    const int reset = profileStep(ResetProfile(name), L"CProfileManager::ResetProfile() failed");
    if (reset == RTERROR || existing == -1)
        return reset;
    return profileStep(OnSetCurrent(name), L"CProfileManager::OnSetCurrent() failed");
}

int CProfileManager::OnExportProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &fileName)
{
    const CStdStr<wchar_t> key = m_proRootPath + L"\\" + name;
    return ExportKey(L"HKEY_CURRENT_USER", key, fileName) == RTERROR ? RTERROR : RTNORM;
}
