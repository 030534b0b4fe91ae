// The application-wide table of built-in commands and the interfaces command modules implement.
#pragma once

#include "PvAppBaseExport.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class ITavoBuildInCommandContext;
class TavoCmdLifecycleService;

/// Parameters of an entity action; command modules that take them define the contents.
class EntityParameters;

/// Bits of the command flag word shared by factories and plug-in commands. Other bits are kept
/// and reported unchanged.
constexpr unsigned int kCmdFlagTransparent = 0x1;      ///< may start with "'" inside a command
constexpr unsigned int kCmdFlagUsesPickfirst = 0x2;    ///< takes the pickfirst set
constexpr unsigned int kCmdFlagRedrawPickfirst = 0x4;  ///< highlights the set again at the end
constexpr unsigned int kCmdFlagNotInPerspective = 0x8; ///< not transparent in a perspective view
constexpr unsigned int kCmdFlagNotInModelTab = 0x20;   ///< not transparent while TILEMODE is on
constexpr unsigned int kCmdFlagUndefined = 0x200;      ///< undefined by the user
constexpr unsigned int kCmdFlagLispDefined = 0x800;    ///< a LISP-defined function command
constexpr unsigned int kCmdFlagSameFiber = 0x10000;    ///< a plug-in command on the document fiber
constexpr unsigned int kCmdFlagReadLock = 0x80000;     ///< lock mode, together with 0x100000
constexpr unsigned int kCmdFlagExclusiveLock = 0x100000; ///< lock mode, together with 0x80000
constexpr unsigned int kCmdFlagInterruptible = 0x400000; ///< read while a plug-in command waits
constexpr unsigned int kCmdFlagNoRepeat = 0x800000;      ///< not remembered as the last command

namespace TavoCmd {

/// What registCommand does when the global name is taken; any other value acts as
/// kReplaceRegistered.
enum CmdRegConflictManner { kKeepRegistered = 0, kAskUser = 1, kReplaceRegistered = 2 };

/// The codes of registration and of command status.
enum CmdStoreResult {
    kCmdRegistered = 0,      ///< registered under a new index
    kCmdReplaced = 1,        ///< replaced the factory of the same global name
    kCmdNameTaken = 2,       ///< the registered factory stays
    kCmdReplaceDeclined = 3, ///< the user declined the replacement
    kCmdDefined = 4,         ///< the name is a defined command
    kCmdUnknown = 5,         ///< the name is no command
    kCmdUndefinedStatus = 6, ///< the name is an undefined command
    kCmdRefused = 7          ///< no factory, store closed, or no global name
};

} // namespace TavoCmd

/// What a dialogue hands its collected parameters to when it ends: the command object.
class PVAPPBASE_EXPORT IOrelGUIManagerClient
{
public:
    virtual ~IOrelGUIManagerClient();
    /// Acts on the parameters the dialogue collected; action tells which act is asked for.
    virtual int doAction(ITavoBuildInCommandContext *context, EntityParameters &parameters,
                         int action) = 0;
};

/// A command object that a factory makes for one run.
class PVAPPBASE_EXPORT ITavoBuildInCommand : public IOrelGUIManagerClient
{
public:
    ~ITavoBuildInCommand() override;
    /// Acts on an entity; 5100 here.
    int doAction(ITavoBuildInCommandContext *context, EntityParameters &parameters,
                 int action) override;
    /// Runs the command; its result code (5100 for a normal end).
    virtual int execute(ITavoBuildInCommandContext *context) = 0;
};

/// What a command module implements once per command. The store does not own factories.
class PVAPPBASE_EXPORT ITavoCommandFactory
{
public:
    /// A new command object, or null when it cannot be made.
    virtual ITavoBuildInCommand *create() = 0;
    /// Destroys an object that create() made; null is ignored.
    virtual void release(ITavoBuildInCommand *command) = 0;
    virtual unsigned int flags() const = 0;
    /// Sets the bits when set is true and clears them otherwise.
    virtual void addFlags(unsigned int bits, bool set) = 0;
    /// The name of the module that implements the command.
    virtual const wchar_t *module() const = 0;
    virtual const wchar_t *globalName() const = 0;
    virtual const wchar_t *localName() const = 0;
    /// Shown when a registration conflicts.
    virtual const wchar_t *description() const = 0;
    /// The help topic; null here, and then the global name serves.
    virtual const wchar_t *helpTopicOverride() const;

protected:
    ~ITavoCommandFactory() = default;
};

/// The store as command modules see it.
class PVAPPBASE_EXPORT ITavoCommandStore
{
public:
    /// kCmdRefused when closed, without factory or without global name; kCmdNameTaken,
    /// kCmdReplaceDeclined, kCmdReplaced or kCmdRegistered otherwise.
    virtual TavoCmd::CmdStoreResult registCommand(ITavoCommandFactory *factory,
                                                  TavoCmd::CmdRegConflictManner manner) = 0;
    /// The removed factory, or null when closed or the name is not registered.
    virtual ITavoCommandFactory *unregistCommand(const wchar_t *globalName) = 0;
    virtual bool undefineCommandByGlobalName(const wchar_t *name) = 0;
    virtual bool undefineCommandByLocalName(const wchar_t *name) = 0;
    virtual bool redefineCommandByGlobalName(const wchar_t *name) = 0;
    virtual bool redefineCommandByLocalName(const wchar_t *name) = 0;
    /// kCmdNameTaken when one is stored already, kCmdRegistered otherwise.
    virtual TavoCmd::CmdStoreResult registSysVarCommand(ITavoCommandFactory *factory) = 0;
    /// The stored system-variable command factory, forgotten; or null.
    virtual ITavoCommandFactory *unregistSysVarCommand() = 0;
    /// kCmdUnknown, kCmdUndefinedStatus or kCmdDefined.
    virtual TavoCmd::CmdStoreResult getCommandStatus(const wchar_t *name, bool global) = 0;

protected:
    ~ITavoCommandStore() = default;
};

/// Hashes upper-cased command names.
struct PVAPPBASE_EXPORT CStringHashOp
{
    std::size_t operator()(const std::wstring &name) const;
};

/// Upper-cased command names to table indices.
class PVAPPBASE_EXPORT TavoNameToIndexMap
{
public:
    TavoNameToIndexMap();

    /// The index of name, or -1.
    int find(const std::wstring &name) const;
    /// Maps name to index, inserting or overwriting.
    void set(const std::wstring &name, int index);
    /// Removes the entry of name (null counts as empty) and answers its index, or -1.
    int removeCommand(const wchar_t *name);

    bool empty() const { return m_map.empty(); }

    std::size_t size() const { return m_map.size(); }

private:
    std::unordered_map<std::wstring, int, CStringHashOp> m_map;
};

/// The command store singleton. Lookups answer new lifecycle services owned by the caller.
class PVAPPBASE_EXPORT TavoCommandStoreImpl final : public ITavoCommandStore
{
public:
    /// Creates the store once; later calls answer the same store.
    static TavoCommandStoreImpl *InitialInstance();
    /// The store, or null.
    static TavoCommandStoreImpl *GetInstance();
    static void DestroyInstance();

    /// A copy of name in upper case; null or empty gives the empty string.
    static std::wstring _MakeKeyUpperCase(const wchar_t *name);

    TavoCommandStoreImpl *openForRegist();
    TavoCommandStoreImpl *closeRegist();

    bool isOpenForRegist() const { return m_registOpen; }

    TavoCmd::CmdStoreResult registCommand(ITavoCommandFactory *factory,
                                          TavoCmd::CmdRegConflictManner manner) override;
    ITavoCommandFactory *unregistCommand(const wchar_t *globalName) override;
    bool undefineCommandByGlobalName(const wchar_t *name) override;
    bool undefineCommandByLocalName(const wchar_t *name) override;
    bool redefineCommandByGlobalName(const wchar_t *name) override;
    bool redefineCommandByLocalName(const wchar_t *name) override;
    TavoCmd::CmdStoreResult registSysVarCommand(ITavoCommandFactory *factory) override;
    ITavoCommandFactory *unregistSysVarCommand() override;
    TavoCmd::CmdStoreResult getCommandStatus(const wchar_t *name, bool global) override;

    /// Include bit 1 takes undefined commands, bit 2 LISP-defined ones. Null when not found.
    TavoCmdLifecycleService *findCommandByGlobalName(const wchar_t *name,
                                                     unsigned char include = 0);
    TavoCmdLifecycleService *findCommandByLocalName(const wchar_t *name, unsigned char include = 0);
    /// A built-in service for the factory at index, or null.
    TavoCmdLifecycleService *findCommandByIndex(int index, bool includeUndefined);
    /// The index stored for name (not upper-cased here), or -1.
    int findCommandIndexByGlobalName(const wchar_t *name) const;
    int findCommandIndexByLocalName(const wchar_t *name) const;

    /// The system-variable command factory, or null.
    ITavoCommandFactory *sysVarCommandFactory() const { return m_pSysVarFactory; }

    /// The number of registered commands.
    int commandCount() const { return m_count; }

    /// Whether a registered factory bears the global name (upper-cased here).
    bool holdsGlobalName(const wchar_t *name) const;

    /// Asks whether newFactory replaces registered; true only for Yes.
    static bool confirmCmdOverriedByUser(ITavoCommandFactory *registered,
                                         ITavoCommandFactory *newFactory);

private:
    TavoCommandStoreImpl();
    ~TavoCommandStoreImpl();
    TavoCommandStoreImpl(const TavoCommandStoreImpl &) = delete;
    TavoCommandStoreImpl &operator=(const TavoCommandStoreImpl &) = delete;

    ITavoCommandFactory *factoryAt(int index) const;
    TavoCmdLifecycleService *findCommand(const wchar_t *name, unsigned char include, bool global);
    bool markUndefined(const wchar_t *name, bool global, bool undefined);

    bool m_registOpen = false;
    TavoNameToIndexMap m_globalNames;
    TavoNameToIndexMap m_localNames;
    std::vector<ITavoCommandFactory *> m_commands;
    int m_count = 0;
    ITavoCommandFactory *m_pSysVarFactory = nullptr;
};

/// Whether the store holds factory under its global name. Only the store instance can be asked:
/// for any other store, taken (whether that store took the factory at registration) is all that
/// is known and is the answer. A command the user undefined is still held. Null factory: false.
PVAPPBASE_EXPORT bool tavoStoreHoldsFactory(ITavoCommandStore *store, ITavoCommandFactory *factory,
                                            bool taken);
