// A command store for the tests of command modules' registration.
#pragma once

#include "TavoCommandStore.h"

#include <string>
#include <vector>

/// A store a module cannot look into: it takes what it is offered unless the name was taken (or,
/// for the system-variable slot, unless sysvarTaken), and writes down what it was asked.
class PvRecordingCommandStore : public ITavoCommandStore
{
public:
    TavoCmd::CmdStoreResult registCommand(ITavoCommandFactory *factory,
                                          TavoCmd::CmdRegConflictManner manner) override
    {
        registered.emplace_back(factory->globalName());
        manners.push_back(manner);
        return taken == factory->globalName() ? TavoCmd::kCmdNameTaken : TavoCmd::kCmdRegistered;
    }

    ITavoCommandFactory *unregistCommand(const wchar_t *globalName) override
    {
        unregistered.emplace_back(globalName);
        return nullptr;
    }

    bool undefineCommandByGlobalName(const wchar_t *) override { return false; }

    bool undefineCommandByLocalName(const wchar_t *) override { return false; }

    bool redefineCommandByGlobalName(const wchar_t *) override { return false; }

    bool redefineCommandByLocalName(const wchar_t *) override { return false; }

    TavoCmd::CmdStoreResult registSysVarCommand(ITavoCommandFactory *factory) override
    {
        sysvar = factory;
        return sysvarTaken ? TavoCmd::kCmdNameTaken : TavoCmd::kCmdRegistered;
    }

    ITavoCommandFactory *unregistSysVarCommand() override
    {
        ++sysvarRemovals;
        return nullptr;
    }

    TavoCmd::CmdStoreResult getCommandStatus(const wchar_t *, bool) override
    {
        return TavoCmd::kCmdUnknown;
    }

    /// The global name registCommand answers as taken; empty: none.
    std::wstring taken;
    bool sysvarTaken = false;
    std::vector<std::wstring> registered;
    std::vector<TavoCmd::CmdRegConflictManner> manners;
    std::vector<std::wstring> unregistered;
    ITavoCommandFactory *sysvar = nullptr;
    int sysvarRemovals = 0;
};
