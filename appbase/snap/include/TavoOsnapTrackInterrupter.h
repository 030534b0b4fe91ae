// The interrupter of the object-snap and tracking computations.
#pragma once

#include "ITavoProcInterrupter.h"
#include "PvAppBaseExport.h"

/// Stops a snap or tracking computation as soon as the user has typed or clicked again. Once it
/// has answered 1 it keeps answering 1, without asking again, until its owner resets it.
class PVAPPBASE_EXPORT TavoOsnapTrackInterrupter : public ITavoProcInterrupter
{
public:
    TavoOsnapTrackInterrupter();
    ~TavoOsnapTrackInterrupter() override;

    /// 1 when the latch is set; otherwise whether the active document context has unhandled
    /// input (0 without one), which also sets the latch.
    int procControllerCall() const override;

    bool isLatched() const { return m_latched; }

    /// Sets or clears the latch; the owner clears it before each computation.
    void setLatched(bool latched) { m_latched = latched; }

    void reset() { m_latched = false; }

private:
    mutable bool m_latched = false;
};

/// 1 when the active document context has unhandled input, else 0 (also without one).
PVAPPBASE_EXPORT int ktedCheckInterrupt();
