// The manager of LISP functions that plug-in modules define: each function is a command of
// the plug-in command stack in the manager's group, the LISP engine hears of every definition
// through the bridge it installs, and calls run a function with its arguments and result held
// in the module's application data.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtEdCommand;
class KtEdCommandStack;
class KtRxDynLoadModuleProxy;
class TavoDocContext;
class TavoFiberDataExchangeContext;
struct resbuf;

/// The bridge the LISP engine hands over. The first field is the engine's own and is copied
/// but never read here; the callback adds a command's function to the LISP namespace (define
/// true) or removes it (define false). A null callback hears nothing.
struct TavoRegToLispNamespace
{
    void *engineData = nullptr;
    void (*syncToNamespace)(KtEdCommand *command, bool define) = nullptr;
};

/// The result of one call of a function: the result list (owned), its type and the mask of what
/// the caller takes (bit 0 the list, bit 1 the type).
class PVAPPBASE_EXPORT ExtLispInvokeResult
{
public:
    ExtLispInvokeResult() = default;
    /// As reset.
    ~ExtLispInvokeResult();
    ExtLispInvokeResult(const ExtLispInvokeResult &) = delete;
    ExtLispInvokeResult &operator=(const ExtLispInvokeResult &) = delete;

    /// Mask 3, the list released, type 5014.
    void reset();

    void setResultMask(int mask) { m_mask = mask; }

    int resultMask() const { return m_mask; }

    /// With mask bit 0: the held list is released (unless it is list) and a copy of list is
    /// held, or null for type 5019; with bit 1: the type is stored.
    void setResult(const resbuf *list, int type);
    /// Hands the held list to the caller; null is held afterwards.
    resbuf *detachResult();
    /// Before a call: with mask bit 0 the list is released, with bit 1 the type becomes 5014.
    void clearForCall();

    const resbuf *result() const { return m_pResult; }

    int resultType() const { return m_type; }

private:
    resbuf *m_pResult = nullptr; // owned
    int m_type = 5014;
    int m_mask = 3;
};

/// The LISP-function manager's interface, over the command stack registered under
/// "TAVO_REGISTERED_COMMANDS"; without that stack nothing is defined, found or called.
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
    /// The command of a function in a group (by local name, else by global name), null when
    /// there is none.
    virtual KtEdCommand *findFuncCmd(const wchar_t *group, const wchar_t *name);
    /// Nothing here.
    virtual void setTargetCmd(KtEdCommand *command);
    /// Whether the function exists.
    virtual bool checkValidForUndefine(const wchar_t *name);
    /// Adds the function's command to the group (replacing one of that name when asked) and
    /// makes it the target command; the status of the addition.
    virtual Tavo::ErrorStatus defineFunc(int code, const wchar_t *name, const wchar_t *localName,
                                         bool replace);

    /// Evaluates a LISP expression (a text of two or more characters with a LISP prefix)
    /// through the engine's "EvalLispExpr", in exchange (null: the active document's), whose
    /// result list becomes the call's result. -5001 for a null or refused text or without the
    /// engine; else the call's code.
    int invoke(const wchar_t *text, TavoFiberDataExchangeContext *exchange);
    /// Calls command's function with a copy of args: 5100 for the returns 0, 1 and 5100, 5000
    /// for any other, -5001 without a command or for an exception thrown by the function. The
    /// module's result goes into result as its mask says.
    int invoke(KtEdCommand *command, const resbuf *args, ExtLispInvokeResult &result,
               TavoFiberDataExchangeContext *exchange);
    /// The first item's string names the function of the manager's group; the rest are its
    /// arguments.
    int invoke(const resbuf *list, ExtLispInvokeResult &result,
               TavoFiberDataExchangeContext *exchange);

    /// The active document context's current external LISP module; null without one.
    static KtRxDynLoadModuleProxy *currentRTExternalLispCmdModule();
    /// The function code of the call in progress; -1 without a current module.
    static int getFuncCode();
    /// The arguments of the call in progress (still the module's); null without a module.
    static resbuf *getArgs();
    /// Stores a copy of list as the result of the call in progress, with type (-1: the first
    /// item's). -5001 outside a call; else the copy's status.
    static int syncRetValue(const resbuf *list, short type);

protected:
    /// The registered command stack; null without one.
    static KtEdCommandStack *commandStack();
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
    /// Null while the application has no document.
    KtEdCommand *findFuncCmd(const wchar_t *group, const wchar_t *name) override;
    /// The function exists: the engine hears of its removal, and it may go while the
    /// application has a document.
    bool checkValidForUndefine(const wchar_t *name) override;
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

/// Releases list (the release's status); the pointer is cleared when that is 5100.
PVAPPBASE_EXPORT int ktutReleaseExternalLispResbuf(resbuf *&list);
/// Calls function: 0 and 1 give 5100, any other value is answered; an exception of any kind
/// gives -5001 and never leaves the call.
PVAPPBASE_EXPORT int ktedInvokeCallback(int (*function)());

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
/// The destructor releases the argument copy and the result list and restores what was saved,
/// the function code of an enclosing call included.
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
    int m_savedFunctionCode = 0;
    TavoDocContext *m_pDocContext = nullptr;
    KtRxDynLoadModuleProxy *m_pModule = nullptr;
};
