// The manager of LISP functions that plug-in modules define, as far as the LISP engine meets
// it: the bridge the engine installs to hear of each definition, and the rule that a function
// cannot be defined while no engine listens.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtEdCommand;
class KtRxDynLoadModuleProxy;
class TavoDocContext;
struct resbuf;

/// The bridge the LISP engine hands over. The first field is the engine's own and is copied
/// but never read here; the callback adds a command's function to the LISP namespace (define
/// true) or removes it (define false). A null callback hears nothing.
struct TavoRegToLispNamespace
{
    void *engineData = nullptr;
    void (*syncToNamespace)(KtEdCommand *command, bool define) = nullptr;
};

/// The LISP-function manager's interface. The operations that work on the plug-in command
/// stack find no stack in this build: they answer their failure and change nothing.
class PVAPPBASE_EXPORT TavoExternalLispCmdBaseManager
{
public:
    TavoExternalLispCmdBaseManager() = default;
    TavoExternalLispCmdBaseManager(const TavoExternalLispCmdBaseManager &) = delete;
    TavoExternalLispCmdBaseManager &operator=(const TavoExternalLispCmdBaseManager &) = delete;
    virtual ~TavoExternalLispCmdBaseManager();

    /// 5100 when the function is defined, -5001 otherwise.
    virtual int defineFunction(int code, const wchar_t *name, const wchar_t *localName);
    /// 5100 when the function is removed, -5001 otherwise.
    virtual int undefineFunction(const wchar_t *name, int code);
    /// True: the functions live in the one group of `groupName`.
    virtual bool switchToTargetNamespace();
    /// "*APP(0x00000000)".
    virtual const wchar_t *groupName() const;
    /// 5100 when the handle was set on the module's functions of that code, else -5001.
    virtual int registerFunctionHandle(int (*function)(), int code);
    /// Nothing here.
    virtual void setBridgeToLisp(const TavoRegToLispNamespace *bridge);
    /// The command of a function in a group, null when there is none.
    virtual KtEdCommand *findFuncCmd(const wchar_t *group, const wchar_t *name);
    /// Nothing here.
    virtual void setTargetCmd(KtEdCommand *command);
    /// Whether the function exists.
    virtual bool checkValidForUndefine(const wchar_t *name);
    /// Adds the function's command to the group (replacing one of that name when asked) and
    /// makes it the target command; the status of the addition.
    virtual Tavo::ErrorStatus defineFunc(int code, const wchar_t *name, const wchar_t *localName,
                                         bool replace);
};

/// The process's manager: it keeps the engine's bridge and tells the engine of definitions.
class PVAPPBASE_EXPORT TavoExternalLispCmdManager : public TavoExternalLispCmdBaseManager
{
public:
    TavoExternalLispCmdManager() = default;
    /// Frees the bridge copy.
    ~TavoExternalLispCmdManager() override;

    /// Copies a bridge (the copy is made on first use); null frees the copy.
    void setBridgeToLisp(const TavoRegToLispNamespace *bridge) override;
    /// Null while no command was defined.
    void setTargetCmd(KtEdCommand *command) override;
    /// Calls the bridge's callback on the new command as `finishDefinition` says; a failed
    /// addition is answered unchanged.
    Tavo::ErrorStatus defineFunc(int code, const wchar_t *name, const wchar_t *localName,
                                 bool replace) override;

    /// Tells the engine that a command's function was defined or removed; true.
    bool syncToLispNamespace(KtEdCommand *command, bool define);

    /// The installed bridge, null when there is none.
    const TavoRegToLispNamespace *bridgeToLisp() const { return m_bridge; }

    /// The command made by the last definition.
    KtEdCommand *targetCmd() const { return m_targetCmd; }

protected:
    /// The end of a definition whose addition answered `added`: another status unchanged; eOk
    /// without a target command; with one, eOk once the bridge's callback heard of it, and
    /// eInvalidContext (the command stays defined) when no bridge listens.
    Tavo::ErrorStatus finishDefinition(Tavo::ErrorStatus added);

private:
    TavoRegToLispNamespace *m_bridge = nullptr;
    KtEdCommand *m_targetCmd = nullptr;
};

/// The manager of the process, made on first use, or the one installed in its place.
PVAPPBASE_EXPORT TavoExternalLispCmdBaseManager *ktedExtenalLispCmdManager();
/// Puts manager (not owned; null: the process's own again) in place of the process's manager
/// and answers the one installed before (null for the process's own).
PVAPPBASE_EXPORT TavoExternalLispCmdBaseManager *
tavoSetExternalLispCmdManager(TavoExternalLispCmdBaseManager *manager);

/// Installs the LISP engine's bridge (copied), or removes it with null.
PVAPPBASE_EXPORT void tavoSetBridgeToLispNamespace(const TavoRegToLispNamespace *bridge);

/// Sets up one call of a plug-in command's function for the scope: the command's module gets a
/// copy of the arguments, the result list and type, and becomes the active document context's
/// current LISP module; its nesting count is raised and the command's function code stored.
/// The destructor releases the argument copy and the result list and restores what was saved.
/// A command without a module sets nothing up.
class PVAPPBASE_EXPORT ExternalLispCmdExecCtxSwitcher
{
public:
    ExternalLispCmdExecCtxSwitcher(KtEdCommand *command, const resbuf *args, resbuf *result,
                                   int type);
    ~ExternalLispCmdExecCtxSwitcher();
    ExternalLispCmdExecCtxSwitcher(const ExternalLispCmdExecCtxSwitcher &) = delete;
    ExternalLispCmdExecCtxSwitcher &operator=(const ExternalLispCmdExecCtxSwitcher &) = delete;

private:
    KtEdCommand *m_pCommand;
    resbuf *m_pSavedArgs = nullptr;
    resbuf *m_pSavedResult = nullptr;
    KtRxDynLoadModuleProxy *m_pSavedModule = nullptr;
    int m_savedResultType = 0;
    TavoDocContext *m_pDocContext = nullptr;
    KtRxDynLoadModuleProxy *m_pModule = nullptr;
};
