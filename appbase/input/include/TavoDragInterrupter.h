// The interrupter a drag hands to long operations.
#pragma once

#include "ITavoProcInterrupter.h"
#include "PvAppBaseExport.h"

/// Stops a long operation of a drag as soon as the user does something: its owner sets the flag,
/// and pending input of the active document stops it as well.
class PVAPPBASE_EXPORT TavoDragInterrupter : public ITavoProcInterrupter
{
public:
    TavoDragInterrupter();
    ~TavoDragInterrupter() override;

    /// 1 when the flag is set; otherwise whether the active document context has unhandled
    /// input (pending keys or pointer events, a running script or fiber exchange, queued menu
    /// commands); 0 without one.
    int procControllerCall() const override;

    bool isInterrupted() const { return m_interrupted; }

    void setInterrupted(bool interrupted) { m_interrupted = interrupted; }

private:
    bool m_interrupted = false;
};
