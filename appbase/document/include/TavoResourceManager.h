// The application's current string-resource module as a stack.
#pragma once

#include "PvAppBaseExport.h"

#include <string>
#include <vector>

/// Makes string-resource modules current by name and returns to the one before. Here it keeps
/// the names it made current and works through SetCurrentResourceName and
/// RestorePreviousResource; the application's manager may override it.
class PVAPPBASE_EXPORT TavoResourceManager
{
public:
    TavoResourceManager() = default;
    virtual ~TavoResourceManager();
    TavoResourceManager(const TavoResourceManager &) = delete;
    TavoResourceManager &operator=(const TavoResourceManager &) = delete;

    /// Makes the named module current, keeping the one before; false, nothing changed, for a
    /// null or empty name or a module that cannot be made current.
    virtual bool setCurrentResource(const wchar_t *moduleName);
    /// Makes the module current that was current before the newest setCurrentResource; the name
    /// of the module left (valid until the next call), or null when none was kept.
    virtual const wchar_t *restorePreviousResource();

private:
    std::vector<std::wstring> m_names;
    std::wstring m_left;
};
