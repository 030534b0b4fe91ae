// The texts of the built-in commands, looked up by id in whichever string module is current, and
// the scope in which a command makes its own string module current.
#pragma once

#include "KtString.h"
#include "PvBiCmdsApi.h"
#include "TavoBuildInCmdResourceScope.h"

#include <cstdint>

/// The string module of the built-in commands.
constexpr const wchar_t *kPvBiCmdsResModule = L"PvBiCmdsRes.dll";

/// The text of id; empty when there is none (no current module, or an id it does not hold).
PVBICMDS_API_CXX KtString ktmdKtResourceString(std::uint32_t id);
/// Loads the text of id into target; false, target unchanged, when there is none.
PVBICMDS_API_CXX bool ktmdKtResourceString(std::uint32_t id, KtString &target);
/// The text of id, or fallback when there is none.
PVBICMDS_API_CXX KtString ktmdKtResourceString(std::uint32_t id, const wchar_t *fallback);
/// The text of id as a format of the system's formatting engine for the values that follow;
/// empty when there is no text or the format fails.
PVBICMDS_API_CXX KtString ktmdKtResourceStringF(std::uint32_t id, ...);

/// Makes the command string module current for the life of the scope, through the command's
/// context, and restores the module that was current before when it ends, also on the way out
/// of an exception. When the switch fails, the command reads the module that was current before
/// and nothing is restored.
class PvBiCmdsResourceScope final : public TavoBuildInCmdResourceScope
{
public:
    explicit PvBiCmdsResourceScope(ITavoBuildInCommandContext *context)
        : TavoBuildInCmdResourceScope(context, kPvBiCmdsResModule)
    {}
};
