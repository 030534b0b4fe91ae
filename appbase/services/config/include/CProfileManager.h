// The profiles of the configuration store.
#pragma once

#include "PvAppBaseExport.h"

#include "CRegistryManager.h"
#include "CStdStr.h"

class IITavoConfigDataManager;
class MorvaConfig;

/// Makes a profile current, adds, renames, deletes, resets, exports and imports profiles and
/// keeps their descriptions. A profile is a key below the profile list (path 3) with the settings
/// of the profile; its description is the value of its name directly in the list. Questions are
/// OK/Cancel boxes and only OK goes on; notices are OK boxes. The operations answer RTNORM,
/// RTNONE (the user was told why nothing was done), RTERROR or RTCAN.
class PVAPPBASE_EXPORT CProfileManager : public CRegistryManager
{
public:
    /// Reads the profiles root and the roamable root folder from manager (null: both empty)
    /// and the current profile's name from the store ("Default" when none is stored, or one that
    /// is no single key, as the store reads the current settings). The
    /// profiles live in store (null: the process's store), which must outlive the manager.
    explicit CProfileManager(IITavoConfigDataManager *manager = nullptr,
                             MorvaConfig *store = nullptr);
    ~CProfileManager() override;
    CProfileManager(const CProfileManager &) = delete;
    CProfileManager &operator=(const CProfileManager &) = delete;

    /// Saves the registry-backed variables first when the name is another profile's, stores the
    /// name as the current one and reloads the preferences and variables; RTERROR when the
    /// store refuses.
    int OnSetCurrent(const CStdStr<wchar_t> &name) override;
    int OnAddProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &description) override;
    /// Moves the profile's settings and description to the new name; the profile in use stays
    /// in use under it.
    int OnRenameProfile(const CStdStr<wchar_t> &oldName, const CStdStr<wchar_t> &newName,
                        const CStdStr<wchar_t> &description) override;
    int OnDeleteProfile(const CStdStr<wchar_t> &name) override;
    /// Writes the profile's key to the file in the registry text format.
    int OnExportProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &fileName) override;
    int OnImportProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &description,
                        const CStdStr<wchar_t> &fileName) override;
    int OnResetProfile(const CStdStr<wchar_t> &name) override;
    /// RTNORM when the store keeps the description, RTERROR otherwise.
    int SetProfileDescription(const CStdStr<wchar_t> &name,
                              const CStdStr<wchar_t> &description) override;
    /// The stored description; empty when there is none or it is no text.
    CStdStr<wchar_t> GetProfileDescription(const CStdStr<wchar_t> &name) override;
    CStdStr<wchar_t> getProRootPath() override;
    void setProRootPath(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> getDefArgFile() override;
    void setDefArgFile(const CStdStr<wchar_t> &path) override;
    CStdStr<wchar_t> getCurProName() override;
    /// No effect: the current name follows OnSetCurrent only.
    void setCurProName(const CStdStr<wchar_t> &name) override;

    /// 1 for the current profile's name, -1 for another stored profile's, 0 for none (case is
    /// ignored); RTERROR when the profile list cannot be read.
    int IsProfileExisted(const CStdStr<wchar_t> &name);
    /// Copies the settings of profile from to profile to; RTNORM or RTERROR (with a notice).
    int CopyProfile(const CStdStr<wchar_t> &from, const CStdStr<wchar_t> &to);
    /// Removes the profile's key and its description; RTERROR for a name that is no single key
    /// or when the store refuses.
    int DeleteProfile(const CStdStr<wchar_t> &name);
    /// ImportKey of the file into the profile; its answer, with a notice for anything but RTNORM.
    int ImportProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &fileName);
    /// ImportProfile of the default profile file; RTNORM unless it answers RTERROR.
    int ResetProfile(const CStdStr<wchar_t> &name);

private:
    void setCurrentName(const CStdStr<wchar_t> &name);

    CStdStr<wchar_t> m_proRootPath;
    CStdStr<wchar_t> m_curProName;
    CStdStr<wchar_t> m_defArgFile;
    IITavoConfigDataManager *m_pManager;
    MorvaConfig *m_pStore;
};
