// Application records: a plug-in application's name, module, description and load reasons.
#pragma once

#include "KtRxObject.h"

namespace TavoApp {
/// Bits of a 32-bit word.
enum LoadReasons : int {
    kOnProxyDetection = 0x01,
    kOnStartup = 0x02,
    kOnCommandInvocation = 0x04,
    kOnLoadRequest = 0x08,
    kLoadDisabled = 0x10,
    kTransparentlyLoadable = 0x20
};
} // namespace TavoApp

class TavoAppInfoImp;

/// Describes a plug-in application. Registry operations store, read and delete nothing on this
/// platform. Not a registered class: desc() and isA() find nothing.
class PVRX_EXPORT TavoAppInfo : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(TavoAppInfo)

    /// Loader results.
    enum CmdStatus : int {
        kRetry = 1,        ///< the module was loaded; the command can be tried again
        kNoModule = 2,     ///< the module was not loaded
        kMissingModule = 3 ///< the module file was not found
    };

    /// Registry results: eRegOk is success; nothing is stored on this platform, so reading
    /// reports eKeyNotFound.
    enum RegStatus : int {
        eRegOk = 0,
        eKeyNotFound = 1,
        eRegAccessDenied = 2,
        eRegNotFound = 3,
        eUnknownError = 4
    };

    typedef CmdStatus (*AppLoader)(void *);

    TavoAppInfo();
    ~TavoAppInfo() override;
    TavoAppInfo(const TavoAppInfo &) = delete;
    TavoAppInfo &operator=(const TavoAppInfo &) = delete;

    const wchar_t *appName() const;
    const wchar_t *moduleName() const;
    const wchar_t *appDesc() const;
    /// Drops one leading and one trailing double quote; null stores null.
    void setAppName(const wchar_t *name);
    /// A URL is fetched through the host services first; its local copy's path is stored, and
    /// nothing when the fetch fails.
    void setModuleName(const wchar_t *name);
    void setAppDesc(const wchar_t *text);
    /// Always false.
    bool appImplements(const wchar_t *name) const;
    bool managed() const;
    void setManaged(bool managed);
    TavoApp::LoadReasons loadReason() const;
    void setLoadReason(TavoApp::LoadReasons reasons);
    int status() const;
    void setAppLoader(AppLoader loader);
    /// The loader's result when one is set, else loads the module through the dynamic linker.
    CmdStatus runAppLoader();

    RegStatus writeToRegistry(bool, bool);
    RegStatus readFromRegistry();
    RegStatus delFromRegistry(bool);
    RegStatus writeGroupNameToRegistry(const wchar_t *groupName);
    RegStatus writeCommandNameToRegistry(const wchar_t *groupName, const wchar_t *commandName);

protected:
    TavoAppInfoImp *imp() const { return m_pImp; }

private:
    TavoAppInfoImp *m_pImp;
};
