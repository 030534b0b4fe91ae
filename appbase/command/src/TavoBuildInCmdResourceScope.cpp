#include "TavoBuildInCmdResourceScope.h"

#include "ITavoBuildInCommandContext.h"

TavoBuildInCmdResourceScope::TavoBuildInCmdResourceScope(ITavoBuildInCommandContext *context,
                                                         const wchar_t *module)
    : m_context(context)
{
    if (m_context != nullptr)
        m_switched = m_context->switchResource(module);
}

TavoBuildInCmdResourceScope::~TavoBuildInCmdResourceScope()
{
    // The module stays loaded for the next command.
    if (m_switched)
        (void)m_context->restoreResource(false);
}
