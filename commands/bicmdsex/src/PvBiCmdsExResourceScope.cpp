/*
 * Makes the extended commands' string module current on construction and, where that switch
 * succeeded, gives the previous one back on destruction.
 */
#include "PvBiCmdsExResourceScope.h"

#include "ITavoBuildInCommandContext.h"

PvBiCmdsExResourceScope::PvBiCmdsExResourceScope(ITavoBuildInCommandContext *context)
    : m_context(context)
{
    if (m_context != nullptr)
        m_switched = m_context->switchResource(kPvBiCmdsExResModule);
}

PvBiCmdsExResourceScope::~PvBiCmdsExResourceScope()
{
    // The module stays loaded for the next command.
    if (m_switched)
        (void)m_context->restoreResource(false);
}
