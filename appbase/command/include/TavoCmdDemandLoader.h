// Command lookup for the dispatch, loading the module that defines a command on demand.
#pragma once

#include "PvAppBaseExport.h"

#include <cstddef>
#include <string>
#include <unordered_map>

class ITavoBuildInCommandContext;
class TavoCmdLifecycleService;

/// The hash of an upper-cased command name.
struct PVAPPBASE_EXPORT _TavoCmdNameHashOpr
{
    std::size_t operator()(const std::wstring &name) const;
};

/// Finds commands in the command store and, when the store and the plug-in command stack do not
/// know a global name, loads the module that defines it and asks again. One of the command
/// globals.
class PVAPPBASE_EXPORT TavoCmdDemandLoader
{
public:
    /// Upper-cased command name to the path of the module that defines it.
    typedef std::unordered_map<std::wstring, std::wstring, _TavoCmdNameHashOpr> ModuleMap;

    TavoCmdDemandLoader();
    ~TavoCmdDemandLoader();
    TavoCmdDemandLoader(const TavoCmdDemandLoader &) = delete;
    TavoCmdDemandLoader &operator=(const TavoCmdDemandLoader &) = delete;

    /// Records that the module defines the command (a later call for the same name wins); false
    /// when either is null or empty.
    bool preRegisterDemandLoadInfo(const wchar_t *cmdName, const wchar_t *modulePath);
    /// A new lifecycle service for the command of that global name (the caller owns it), loading
    /// its module when DEMANDLOAD asks for loading on command invocation; null when none.
    /// The include bits are the store's: 1 undefined commands, 2 LISP-defined ones.
    TavoCmdLifecycleService *lookupGlobal(const wchar_t *cmdName, unsigned char include);
    /// As lookupGlobal for a local name; local names never load a module.
    TavoCmdLifecycleService *lookupLocal(const wchar_t *cmdName, unsigned char include);
    /// Runs the command of that global name with the context. False when there is none; true
    /// otherwise, also when the command refused to begin (the result is then left untouched).
    /// The command's result code goes through result when it is not null.
    bool executeCommand(const wchar_t *cmdName, ITavoBuildInCommandContext *context, int *result);
    /// Loads a command module (".dll") or a plug-in module (".krx"), the extension compared
    /// without regard to case; any other extension answers false.
    bool loadCommandModule(const wchar_t *modulePath);
    /// Whether the registered application that declares the command was loaded.
    bool loadCommandModuleSearchRegistry(const wchar_t *cmdName, bool flag);
    /// The application loader's code: 1 loaded, 2 not loaded (also when no application declares
    /// the command), 3 its module file was not found (a message names it).
    int loadRegisterKrxIfCmdNeeded(const wchar_t *cmdName, bool flag);

    /// The module recorded for the command name (upper-cased here); null when none.
    const wchar_t *demandLoadModule(const wchar_t *cmdName) const;

private:
    ModuleMap m_cmdModules;
};
