// The nested fibers of a document: plug-in commands and LISP evaluation.
#pragma once

#include "PvAppBaseExport.h"
#include "PvFiberLibrary.h"

#include <deque>

class KtEdCommand;
class KtRxDynLoadModuleProxy;
class TavoCmdLifecycleService;
class TavoDocContext;
class TavoFiberDataExchangeContext;

/// A nested fiber of a document and the fiber that switched to it. Every switch between the two
/// hands the current database's lock context over, so that locks taken on one fiber hold on the
/// other.
class PVAPPBASE_EXPORT TavoRxContext
{
public:
    explicit TavoRxContext(TavoDocContext *docContext);
    /// Deletes the command fiber; a fiber suspended in a command is unwound first.
    virtual ~TavoRxContext();

    TavoRxContext(const TavoRxContext &) = delete;
    TavoRxContext &operator=(const TavoRxContext &) = delete;

    virtual bool isBusy() = 0;
    virtual void setBusy(bool busy) = 0;
    virtual bool isKtEdCmd() = 0;
    virtual void setKtEdCmd(bool handedOver) = 0;
    /// Whether the command fiber is the running fiber (false without one).
    virtual bool isRunning();
    /// The fiber to resume when the command fiber switches back; null while it does not run.
    virtual void *parentRTContext();
    /// The command fiber, or null.
    virtual void *rxRTContext();
    /// Switches from the running fiber to the command fiber; returns when it switches back.
    virtual void switchToCmdRTCtx();
    /// Switches from the command fiber back to its parent; returns when resumed.
    virtual void switchBackToParentRTCtx();
    /// Makes the command fiber running entry with this context; an earlier fiber is deleted
    /// (unwound when it waits), and none is made while the earlier one is the running fiber.
    /// Whether it was made.
    virtual bool createCmdRTCtx(PvFiberEntry entry);

    /// Hands the current database's lock context from one fiber to the other.
    void transContextLock(void *fromFiber, void *toFiber);
    /// Sets the module whose LISP function runs on this fiber; answers the previous one.
    KtRxDynLoadModuleProxy *setRTExternalLispCmdModule(KtRxDynLoadModuleProxy *module);

    TavoDocContext *docContext() const { return m_pDocContext; }

    KtRxDynLoadModuleProxy *rtExternalLispCmdModule() const { return m_pExtLispModule; }

protected:
    /// Deletes the command fiber, unwinding it when it is suspended; nothing without one.
    void deleteCmdFiber();

    void *m_pCmdFiber = nullptr;    // owned
    void *m_pParentFiber = nullptr; // not owned
    TavoDocContext *m_pDocContext;
    KtRxDynLoadModuleProxy *m_pExtLispModule = nullptr;
};

/// The plug-in commands of one document, newest on top, with the fiber they run on.
class PVAPPBASE_EXPORT TavoRxCmdContext : public TavoRxContext
{
public:
    /// One plug-in command: the module that registered it, the command and whether it is busy.
    struct CmdRecord
    {
        KtRxDynLoadModuleProxy *module;
        KtEdCommand *command; // not owned
        bool busy;
    };

    /// Pushes command when it is not null.
    TavoRxCmdContext(KtEdCommand *command, TavoDocContext *docContext);
    /// Pops a help context it pushed, then frees the stack; the command fiber goes with the base.
    ~TavoRxCmdContext() override;

    /// Appends command on top; null does nothing.
    void pushNewCmd(KtEdCommand *command);
    /// Removes the top command and answers it; null on an empty stack.
    KtEdCommand *popCmd();

    int cmdCount() const { return static_cast<int>(m_cmdStack.size()); }

    /// The top command, or null.
    KtEdCommand *topCmd() const;

    /// The top record's busy flag; false on an empty stack.
    bool isBusy() override;
    /// Sets the top record's busy flag and its module's; nothing on an empty stack.
    void setBusy(bool busy) override;
    bool isKtEdCmd() override;
    void setKtEdCmd(bool handedOver) override;

    /// The application name of the top command's module; null on an empty stack or without
    /// module.
    const wchar_t *appName() const;

    /// Takes over service (owned) for the command at the current stack depth and marks that
    /// command's module busy.
    void setLastKtEdCmdLifeService(TavoCmdLifecycleService *service);
    /// Ends the command of the stored service and destroys the service; pops a pushed help
    /// context.
    void endLastKtEdCmd();

    /// The stack depth at which the service was stored; -1 without one.
    int lastKtEdCmdIndex() const { return m_lastKtEdCmdIndex; }

    TavoCmdLifecycleService *lastKtEdCmdLifeService() const { return m_pLifeService; }

    bool isPending() const { return m_bPending; }

    void setPending(bool pending) { m_bPending = pending; }

    bool isHelpContextPushed() const { return m_bHelpContextPushed; }

    void setHelpContextPushed(bool pushed) { m_bHelpContextPushed = pushed; }

private:
    void popHelpContext();

    std::deque<CmdRecord> m_cmdStack;
    bool m_bPending = false;
    bool m_bKtEdCmd = false;
    bool m_bHelpContextPushed = false;
    int m_lastKtEdCmdIndex = -1;
    TavoCmdLifecycleService *m_pLifeService = nullptr; // owned
};

/// The LISP evaluation of one document and the fiber it runs on.
class PVAPPBASE_EXPORT TavoRxLispContext : public TavoRxContext
{
public:
    /// Flag bits.
    enum Flag : unsigned char {
        kBusy = 0x01,
        kKtEdCmd = 0x02,
        kNamespaceFlags = 0x0c ///< read by the exchange when it sets up the LISP namespace
    };

    explicit TavoRxLispContext(TavoDocContext *docContext);

    bool isBusy() override;
    void setBusy(bool busy) override;
    bool isKtEdCmd() override;
    void setKtEdCmd(bool handedOver) override;

    /// Makes the LISP fiber when there is none.
    void createLispRuntimeContext();

    unsigned char flags() const { return m_flags; }

    void setFlags(unsigned char flags) { m_flags = flags; }

private:
    unsigned char m_flags = 0;
};

/// Body of the LISP fiber: each switch to it evaluates at most one expression and switches back.
/// Throws the wide text "TavoLispContextEntryPoint Is Null" for a null context.
PVAPPBASE_EXPORT void TavoLispContextEntryPoint(void *context);

/// Marks in an exchange context that a plug-in command is active on its fiber.
class PVAPPBASE_EXPORT KrxFDEGuard
{
public:
    static void mark(TavoFiberDataExchangeContext *context);
    static void unmark(TavoFiberDataExchangeContext *context);
};
