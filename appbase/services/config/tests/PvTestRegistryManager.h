// A registry manager for tests: the registry access of the real one, with profile operations
// that do nothing.
#pragma once

#include "TavoRtCodes.h"

#include "CRegistryManager.h"

// Only the profile operations are overridden. Line parsing and value conversion, such as
// ParseValueLine and ConvertFromString, are those of CRegistryManager, so a test of them exercises
// the real code.
class TestRegistryManager : public CRegistryManager
{
public:
    // Operations that report a status return RTERROR, not RTNORM, so a caller that checks the
    // result can't take a skipped operation for a completed one.
    int OnSetCurrent(const CStdStr<wchar_t> &) override { return RTERROR; }

    int OnAddProfile(const CStdStr<wchar_t> &, const CStdStr<wchar_t> &) override
    {
        return RTERROR;
    }

    int OnRenameProfile(const CStdStr<wchar_t> &, const CStdStr<wchar_t> &,
                        const CStdStr<wchar_t> &) override
    {
        return RTERROR;
    }

    int OnDeleteProfile(const CStdStr<wchar_t> &) override { return RTERROR; }

    int OnExportProfile(const CStdStr<wchar_t> &, const CStdStr<wchar_t> &) override
    {
        return RTERROR;
    }

    int OnImportProfile(const CStdStr<wchar_t> &, const CStdStr<wchar_t> &,
                        const CStdStr<wchar_t> &) override
    {
        return RTERROR;
    }

    int OnResetProfile(const CStdStr<wchar_t> &) override { return RTERROR; }

    int SetProfileDescription(const CStdStr<wchar_t> &, const CStdStr<wchar_t> &) override
    {
        return RTERROR;
    }

    // Getters return an empty string, the same answer for every profile name.
    CStdStr<wchar_t> GetProfileDescription(const CStdStr<wchar_t> &) override { return {}; }

    CStdStr<wchar_t> getProRootPath() override { return {}; }

    // The setters drop their argument, so the matching getter still returns an empty string
    // afterwards.
    void setProRootPath(const CStdStr<wchar_t> &) override {}

    CStdStr<wchar_t> getDefArgFile() override { return {}; }

    void setDefArgFile(const CStdStr<wchar_t> &) override {}

    CStdStr<wchar_t> getCurProName() override { return {}; }

    void setCurProName(const CStdStr<wchar_t> &) override {}
};
