// The profile operations of the configuration dialogues.
#pragma once

#include "PvAppBaseExport.h"

#include "CStdStr.h"

/// The profile operations: make current, add, rename, delete, export, import and reset a profile,
/// and the description, root path, default profile file and current name. The operations answer
/// RTNORM, RTNONE, RTERROR or RTCAN.
class PVAPPBASE_EXPORT IICProfileManager
{
public:
    virtual int OnSetCurrent(const CStdStr<wchar_t> &name) = 0;
    virtual int OnAddProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &description) = 0;
    virtual int OnRenameProfile(const CStdStr<wchar_t> &oldName, const CStdStr<wchar_t> &newName,
                                const CStdStr<wchar_t> &description) = 0;
    virtual int OnDeleteProfile(const CStdStr<wchar_t> &name) = 0;
    virtual int OnExportProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &fileName) = 0;
    virtual int OnImportProfile(const CStdStr<wchar_t> &name, const CStdStr<wchar_t> &description,
                                const CStdStr<wchar_t> &fileName) = 0;
    virtual int OnResetProfile(const CStdStr<wchar_t> &name) = 0;
    virtual int SetProfileDescription(const CStdStr<wchar_t> &name,
                                      const CStdStr<wchar_t> &description) = 0;
    virtual CStdStr<wchar_t> GetProfileDescription(const CStdStr<wchar_t> &name) = 0;
    virtual CStdStr<wchar_t> getProRootPath() = 0;
    virtual void setProRootPath(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> getDefArgFile() = 0;
    virtual void setDefArgFile(const CStdStr<wchar_t> &path) = 0;
    virtual CStdStr<wchar_t> getCurProName() = 0;
    virtual void setCurProName(const CStdStr<wchar_t> &name) = 0;

protected:
    ~IICProfileManager() = default;
};
