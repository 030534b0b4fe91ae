// The scope in which an extended command makes its string module current.
#pragma once

#include "TavoBuildInCmdResourceScope.h"

/// The string module of the extended commands.
constexpr const wchar_t *kPvBiCmdsExResModule = L"PvBiCmdsExRes.dll";

/// Makes the extended commands' string module current through the command's context for the
/// life of the scope, and pops it again (leaving it loaded) when the scope ends, also on the way
/// out of an exception. When the switch fails nothing is popped: the command reads the module
/// that was current before, or the defaults passed with each id.
class PvBiCmdsExResourceScope final : public TavoBuildInCmdResourceScope
{
public:
    explicit PvBiCmdsExResourceScope(ITavoBuildInCommandContext *context)
        : TavoBuildInCmdResourceScope(context, kPvBiCmdsExResModule)
    {}
};
