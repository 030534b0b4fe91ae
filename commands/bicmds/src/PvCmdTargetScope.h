// The mouse of the drawing view handed to a command target of the command's for as long as a
// request waits: the target of the type asked is made the active one and initialized, and on
// every way out, a throwing request too, uninitialized and the target that was active put back.
#pragma once

#include "ITavoBuildInCommandContext.h"

#include "CTavoDwgDoc.h"

template <class Target> class PvCmdTargetScope
{
public:
    /// context may be null: then no target is switched and none is given back.
    PvCmdTargetScope(ITavoBuildInCommandContext *context, int type)
        : m_context(context), m_previous(context ? context->setActiveCmdTarget(type) : 0)
    {
        CTavoDwgView *view = m_context ? m_context->currentDwgView() : nullptr;
        m_target = view ? dynamic_cast<Target *>(view->getActiveCmdTarget()) : nullptr;
        if (m_target)
            m_target->initialize();
    }

    ~PvCmdTargetScope()
    {
        if (m_target)
            m_target->unInitialize();
        if (m_context)
            (void)m_context->setActiveCmdTarget(m_previous);
    }

    PvCmdTargetScope(const PvCmdTargetScope &) = delete;
    PvCmdTargetScope &operator=(const PvCmdTargetScope &) = delete;

private:
    ITavoBuildInCommandContext *m_context;
    int m_previous;
    Target *m_target = nullptr;
};
