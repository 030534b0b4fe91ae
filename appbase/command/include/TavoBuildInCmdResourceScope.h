// The scope in which a built-in command makes its module's string module current.
#pragma once

#include "PvAppBaseExport.h"

class ITavoBuildInCommandContext;

/// Makes the named string module current through the command's context for the life of the
/// scope, and pops it again (leaving it loaded for the next command) when the scope ends, also
/// on the way out of an exception. When the switch fails, or there is no context, nothing is
/// popped: the command reads the module that was current before.
class PVAPPBASE_EXPORT TavoBuildInCmdResourceScope
{
public:
    /// module is the string module's name; it must outlive the switch.
    TavoBuildInCmdResourceScope(ITavoBuildInCommandContext *context, const wchar_t *module);
    ~TavoBuildInCmdResourceScope();

    TavoBuildInCmdResourceScope(const TavoBuildInCmdResourceScope &) = delete;
    TavoBuildInCmdResourceScope &operator=(const TavoBuildInCmdResourceScope &) = delete;

    /// Whether the string module was made current.
    bool switched() const { return m_switched; }

private:
    ITavoBuildInCommandContext *m_context;
    bool m_switched = false;
};
