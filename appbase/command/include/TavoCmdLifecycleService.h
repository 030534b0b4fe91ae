// One run of one command: locking, undo and the command notifications around it, for each kind
// of command the dispatch runs.
#pragma once

#include "KtDbLock.h"
#include "PvAppBaseExport.h"

struct AliasData;
class ITavoBuildInCommand;
class ITavoBuildInCommandContext;
class ITavoCommandFactory;
class KtEdCommand;
class TavoRxCmdContext;

/// The steps around one run of a command, called in order: beginCommand, executeCommand,
/// endCommand, then destruction. The base locks the current document in the mode the command's
/// flags ask for, opens the command's undo record, fires the command-will-start and
/// command-ended notifications, keeps the document data's command names and moves the
/// document's input point manager out of and back into its quiescent state.
class PVAPPBASE_EXPORT TavoCmdLifecycleService
{
public:
    TavoCmdLifecycleService() = default;
    virtual ~TavoCmdLifecycleService();

    TavoCmdLifecycleService(const TavoCmdLifecycleService &) = delete;
    TavoCmdLifecycleService &operator=(const TavoCmdLifecycleService &) = delete;

    /// Whether the command may run; false, with nothing else done, when the document lock is
    /// refused.
    virtual bool beginCommand();
    /// The command's result code; -1 here.
    virtual int executeCommand(ITavoBuildInCommandContext *context);
    virtual void endCommand();
    /// The command's global name; null here.
    virtual const wchar_t *commandName() const;
    /// The command's flag word; 0 here.
    virtual unsigned int commandFlags() const;

    /// With clear, clears the pickfirst set; otherwise keeps it without highlight and grips
    /// while PICKFIRST is on, and clears it when it is off.
    void processPickfirst(bool clear);
    /// With redraw, highlights the pickfirst set and draws its grips; otherwise clears it.
    void processRedraw(bool redraw);

    /// The document lock mode a command of flags asks for.
    static KtAp::DocLockMode lockModeForFlags(unsigned int flags);
    /// The undo flags the record of the command named name (exact case) is opened with.
    static int undoFlagsForName(const wchar_t *name);

protected:
    /// The base end; reportEnded false leaves out the command-ended notification, for a
    /// command whose failure was reported instead.
    void finishCommand(bool reportEnded);

private:
    /// Whether beginCommand opened an undo record, which the end then closes.
    bool m_bUndoRecordOpen = false;
};

/// A built-in command: made by a command store factory (not owned) at the beginning and given
/// back to it at the end.
class PVAPPBASE_EXPORT TavoBuildInCmdLifecycleService : public TavoCmdLifecycleService
{
public:
    explicit TavoBuildInCmdLifecycleService(ITavoCommandFactory *factory);
    /// Gives a command object still held back to the factory.
    ~TavoBuildInCmdLifecycleService() override;

    bool beginCommand() override;
    int executeCommand(ITavoBuildInCommandContext *context) override;
    void endCommand() override;
    /// The factory's global name; null without a factory.
    const wchar_t *commandName() const override;
    /// The factory's flags; 0 without a factory.
    unsigned int commandFlags() const override;

    ITavoCommandFactory *factory() const { return m_pFactory; }

    /// The command object between begin and end, or null.
    ITavoBuildInCommand *command() const { return m_pCommand; }

protected:
    ITavoCommandFactory *m_pFactory;           // not owned
    ITavoBuildInCommand *m_pCommand = nullptr; // owned between begin and end
};

/// A built-in command bound to a system variable's name: the context learns the name before the
/// command runs.
class PVAPPBASE_EXPORT TavoSysVarCmdLifecycleService : public TavoBuildInCmdLifecycleService
{
public:
    /// varName is not copied; it outlives the service.
    TavoSysVarCmdLifecycleService(ITavoCommandFactory *factory, const wchar_t *varName);

    int executeCommand(ITavoBuildInCommandContext *context) override;
    /// The variable's name.
    const wchar_t *commandName() const override;

    const wchar_t *sysVarName() const { return m_pSysVarName; }

private:
    const wchar_t *m_pSysVarName; // not owned
};

/// A command of the plug-in command stack, run on a fiber of its own.
class PVAPPBASE_EXPORT TavoKrxCmdLifecycleService : public TavoCmdLifecycleService
{
public:
    explicit TavoKrxCmdLifecycleService(KtEdCommand *command);

    bool beginCommand() override;
    /// 1 when the command waits for input in its fiber (its context then takes this service
    /// over), 0 otherwise.
    int executeCommand(ITavoBuildInCommandContext *context) override;
    void endCommand() override;
    /// The command's global name; null without a command.
    const wchar_t *commandName() const override;
    /// The command's flags; 0 without a command.
    unsigned int commandFlags() const override;

    KtEdCommand *command() const { return m_pCommand; }

private:
    KtEdCommand *m_pCommand; // not owned
    int m_reserved = 0;
};

/// An external command alias, run by the alias table.
class PVAPPBASE_EXPORT TavoShellCmdLifecycleService : public TavoCmdLifecycleService
{
public:
    explicit TavoShellCmdLifecycleService(AliasData *alias);

    bool beginCommand() override;
    /// 5100 when the alias ran, -5001 otherwise.
    int executeCommand(ITavoBuildInCommandContext *context) override;
    void endCommand() override;
    /// The alias name; null without an alias.
    const wchar_t *commandName() const override;
    /// 1: external aliases run transparently.
    unsigned int commandFlags() const override;

    AliasData *alias() const { return m_pAlias; }

private:
    AliasData *m_pAlias; // not owned
};

/// Pushes the help context of a built-in command for its scope: the factory's help topic, or
/// its global name when that is shorter than 128 characters.
class PVAPPBASE_EXPORT TavoBuildInCmdHelpContextSwitcher
{
public:
    explicit TavoBuildInCmdHelpContextSwitcher(ITavoCommandFactory *factory);
    /// Pops the help context it pushed.
    ~TavoBuildInCmdHelpContextSwitcher();

    TavoBuildInCmdHelpContextSwitcher(const TavoBuildInCmdHelpContextSwitcher &) = delete;
    TavoBuildInCmdHelpContextSwitcher &
    operator=(const TavoBuildInCmdHelpContextSwitcher &) = delete;

    bool pushed() const { return m_bPushed; }

private:
    bool m_bPushed = false;
};

/// Pushes the help context of command when it has a file, a topic or a number, and marks
/// context (when given) as having pushed it.
PVAPPBASE_EXPORT void ktedSetKrxCmdHelpContext(KtEdCommand *command, TavoRxCmdContext *context);
/// Pops the newest help context.
PVAPPBASE_EXPORT void ktedResetKrxCmdHelpContext();

/// Body of a plug-in command's fiber; data is the document's plug-in command context. Runs the
/// newest command's function and switches back to the parent fiber. A function that throws is
/// stopped there: one line naming the command is printed and the command-failed notification
/// fires.
PVAPPBASE_EXPORT void krxDoCmd(void *data);
