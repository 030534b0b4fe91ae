// The commands that plug-in modules register by program, in named groups kept as a stack.
#pragma once

#include "KtEdCommand.h"
#include "KtEdFlatFunctions.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <string>

class KtRxDictionary;
class KtRxGenericCollection;
class KtRxIterator;

/// The flag word bits the stack itself interprets.
constexpr int kEdCmdFlagUndefined = 0x200; ///< the command is undefined; lookups may skip it
constexpr int kEdCmdFlagLispDefined =
        0x800; ///< a LISP function of the function-definition interface

/// A command's help file, topic and number.
class PVAPPBASE_EXPORT KtEdCommandHelpContext
{
public:
    KtEdCommandHelpContext() = default;
    KtEdCommandHelpContext(const KtEdCommandHelpContext &other);
    KtEdCommandHelpContext &operator=(const KtEdCommandHelpContext &other);
    ~KtEdCommandHelpContext();

    /// Frees both texts, then copies each one that is neither null nor empty (an empty text is
    /// kept as null) and stores the number.
    void set(const wchar_t *helpFile, const wchar_t *helpTopic, int helpNumber);

    /// Null when unset.
    const wchar_t *helpFile() const { return m_pHelpFile; }

    /// Null when unset.
    const wchar_t *helpTopic() const { return m_pHelpTopic; }

    int helpNumber() const { return m_helpNumber; }

    /// Whether the file, the topic or the number is set.
    bool isSet() const { return m_pHelpFile || m_pHelpTopic || m_helpNumber != 0; }

private:
    void release();

    wchar_t *m_pHelpFile = nullptr;
    wchar_t *m_pHelpTopic = nullptr;
    int m_helpNumber = 0;
};

/// The one implementation of a registered command.
class PVAPPBASE_EXPORT KtEdImpCommand : public KtEdCommand
{
    KTRX_DECLARE_CLASS(KtEdImpCommand)
public:
    /// Both names are copied.
    KtEdImpCommand(const wchar_t *globalName, const wchar_t *localName, int flags,
                   KtRxFunctionPtr function, int functionCode, KtRxDynLoadModuleProxy *commandApp,
                   KtEdUIContext *uiContext, void *resourceHandle);
    ~KtEdImpCommand() override;
    KtEdImpCommand(const KtEdImpCommand &) = delete;
    KtEdImpCommand &operator=(const KtEdImpCommand &) = delete;

    int commandUndef(bool undefined) override;
    int commandFlags() const override;
    KtRxFunctionPtr functionAddr() const override;
    void functionAddr(KtRxFunctionPtr function) override;
    KtRxDynLoadModuleProxy *commandApp() const override;
    KtEdUIContext *UIContext() const override;
    int functionCode() const override;
    void functionCode(int code) override;
    const wchar_t *globalName() const override;
    const wchar_t *localName() const override;
    void *resourceHandle() const override;

    /// Creates the help context on first use, otherwise replaces its contents.
    void setHelpContext(const wchar_t *helpFile, const wchar_t *helpTopic, int helpNumber);
    /// Null until set.
    KtEdCommandHelpContext *helpContext() const;

private:
    std::wstring m_globalName;
    std::wstring m_localName;
    int m_flags;
    KtRxFunctionPtr m_function;
    int m_functionCode;
    KtRxDynLoadModuleProxy *m_pCommandApp; // not owned
    KtEdUIContext *m_pUIContext;           // not owned
    void *m_pResourceHandle;               // not owned
    KtEdCommandHelpContext *m_pHelpContext = nullptr;
};

/// A named group of commands, newest first; owns its commands.
class PVAPPBASE_EXPORT KtEdImpCommandGroup : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdImpCommandGroup)
public:
    /// The name is copied unchanged.
    explicit KtEdImpCommandGroup(const wchar_t *name);
    /// Empties the group (removeAllCommands).
    ~KtEdImpCommandGroup() override;
    KtEdImpCommandGroup(const KtEdImpCommandGroup &) = delete;
    KtEdImpCommandGroup &operator=(const KtEdImpCommandGroup &) = delete;

    /// Takes ownership and puts the command at the front.
    void insertCommand(KtEdCommand *command);
    /// The newest command whose global (global true) or local name equals name and whose flag
    /// word shares no bit with skipMask; false when none.
    bool lookupCmd(const wchar_t *name, bool global, int skipMask, KtEdCommand *&command) const;
    /// Deletes the newest command of that global name; false when the group holds none. The
    /// caller releases the name from the completion index.
    bool removeCommand(const wchar_t *globalName);
    /// Deletes every command, then releases their names from the completion index.
    void removeAllCommands();
    /// A new iterator over the commands, newest first; the caller deletes it.
    KtRxIterator *newIterator() const;

    const wchar_t *name() const { return m_name.c_str(); }

    int count() const { return m_count; }

private:
    std::wstring m_name;
    KtRxGenericCollection *m_pCommands;
    int m_count = 0;
};

/// Walks every command of a stack: groups from the top, each group newest first.
class PVAPPBASE_EXPORT KtEdCommandIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdCommandIterator)
public:
    ~KtEdCommandIterator() override;
    virtual bool done() const = 0;
    /// Advances; false past the last group.
    virtual bool next() = 0;
    /// Null when there is none at the position.
    virtual const KtEdCommand *command() const = 0;
    /// The current group's name, or null.
    virtual const wchar_t *commandGroup() const = 0;
};

class PVAPPBASE_EXPORT KtEdImpCommandIterator : public KtEdCommandIterator
{
    KTRX_DECLARE_CLASS(KtEdImpCommandIterator)
public:
    /// Walks the groups of groups (a stack's group list), which must outlive the iterator.
    explicit KtEdImpCommandIterator(const KtRxGenericCollection *groups);
    ~KtEdImpCommandIterator() override;
    KtEdImpCommandIterator(const KtEdImpCommandIterator &) = delete;
    KtEdImpCommandIterator &operator=(const KtEdImpCommandIterator &) = delete;

    bool done() const override;
    bool next() override;
    const KtEdCommand *command() const override;
    const wchar_t *commandGroup() const override;

private:
    KtRxIterator *m_pCommandIter; // owned, may be null
    KtRxIterator *m_pGroupIter;   // owned
};

/// The stack of command groups; the group at the top is searched first.
class PVAPPBASE_EXPORT KtEdCommandStack : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdCommandStack)
public:
    ~KtEdCommandStack() override;

    /// Does nothing and answers 0.
    virtual int atPut(const wchar_t *name, KtRxDictionary *&first, KtRxDictionary *&second) = 0;
    /// Registers a command. eInvalidInput for a missing group name or a name that is missing,
    /// 64 characters or longer, or only underscores; eDuplicateKey when the group already holds
    /// either name (command then receives that command); eOk.
    virtual Tavo::ErrorStatus addCommand(const wchar_t *groupName, const wchar_t *globalName,
                                         const wchar_t *localName, int flags,
                                         KtRxFunctionPtr function, KtEdUIContext *uiContext,
                                         int functionCode, void *resourceHandle,
                                         KtEdCommand **command) = 0;
    /// A new iterator over every command; the caller deletes it.
    virtual KtEdCommandIterator *iterator() = 0;
    virtual KtEdCommand *lookupGlobalCmd(const wchar_t *name) = 0;
    virtual KtEdCommand *lookupLocalCmd(const wchar_t *name) = 0;
    virtual KtEdCommand *lookupCmd(const wchar_t *name, bool global) = 0;
    virtual KtEdCommand *lookupCmd(const wchar_t *name, bool global, bool allGroups) = 0;
    virtual KtEdCommand *lookupCmd(const wchar_t *name, bool global, bool allGroups,
                                   bool skipUndefined) = 0;
    /// The general lookup; name may be "GROUP.NAME". Null when nothing matches or when match is
    /// true.
    virtual KtEdCommand *lookupCmd2(const wchar_t *name, bool global, bool allGroups, int skipMask,
                                    bool match) = 0;
    /// eOk, or eKeyNotFound when no group bears the name.
    virtual Tavo::ErrorStatus popGroupToTop(const wchar_t *groupName) = 0;
    /// eOk when the group exists (whether or not it held the command), else eKeyNotFound.
    virtual Tavo::ErrorStatus removeCmd(const wchar_t *groupName, const wchar_t *globalName) = 0;
    /// eOk, or eKeyNotFound.
    virtual Tavo::ErrorStatus removeGroup(const wchar_t *groupName) = 0;
};

class PVAPPBASE_EXPORT KtEdImpCommandStack : public KtEdCommandStack
{
    KTRX_DECLARE_CLASS(KtEdImpCommandStack)
public:
    KtEdImpCommandStack();
    /// Deletes every group with its commands.
    ~KtEdImpCommandStack() override;
    KtEdImpCommandStack(const KtEdImpCommandStack &) = delete;
    KtEdImpCommandStack &operator=(const KtEdImpCommandStack &) = delete;

    int atPut(const wchar_t *name, KtRxDictionary *&first, KtRxDictionary *&second) override;
    Tavo::ErrorStatus addCommand(const wchar_t *groupName, const wchar_t *globalName,
                                 const wchar_t *localName, int flags, KtRxFunctionPtr function,
                                 KtEdUIContext *uiContext, int functionCode, void *resourceHandle,
                                 KtEdCommand **command) override;
    KtEdCommandIterator *iterator() override;
    KtEdCommand *lookupGlobalCmd(const wchar_t *name) override;
    KtEdCommand *lookupLocalCmd(const wchar_t *name) override;
    KtEdCommand *lookupCmd(const wchar_t *name, bool global) override;
    KtEdCommand *lookupCmd(const wchar_t *name, bool global, bool allGroups) override;
    KtEdCommand *lookupCmd(const wchar_t *name, bool global, bool allGroups,
                           bool skipUndefined) override;
    KtEdCommand *lookupCmd2(const wchar_t *name, bool global, bool allGroups, int skipMask,
                            bool match) override;
    Tavo::ErrorStatus popGroupToTop(const wchar_t *groupName) override;
    Tavo::ErrorStatus removeCmd(const wchar_t *groupName, const wchar_t *globalName) override;
    Tavo::ErrorStatus removeGroup(const wchar_t *groupName) override;

    /// The group list itself, top first.
    KtRxGenericCollection *getCommandGroups() const { return m_pGroups; }

    /// Whether some command of some group bears this global name (any case).
    bool bearsGlobalName(const wchar_t *name) const;

private:
    KtEdImpCommandGroup *findGroup(const wchar_t *groupName) const;

    KtRxGenericCollection *m_pGroups;
    int m_holderId = 0; // the completion index's query for the names this stack bears
};

/// The command stack registered under "TAVO_REGISTERED_COMMANDS" in the system registry, or
/// null.
PVAPPBASE_EXPORT KtEdCommandStack *ktedRegisteredCommandStack();
