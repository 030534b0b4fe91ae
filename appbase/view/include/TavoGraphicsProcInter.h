// The interrupters that the graphics object hands to its GS views while they search or draw.
#pragma once

#include "ITavoProcInterrupter.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class TavoGraphics;

/// Stops a hover-highlight pass as soon as input is pending. The pending input is asked at
/// most once every 50 ms; once it answered 1 the interrupter keeps answering 1 until reset.
class PVAPPBASE_EXPORT TavoHoverHighlightingProcInter : public ITavoProcInterrupter
{
public:
    /// The milliseconds between two questions for pending input.
    static constexpr std::uint32_t kCheckInterval = 50;

    explicit TavoHoverHighlightingProcInter(TavoGraphics *graphics);

    int procControllerCall() const override;
    /// Clears the tick of the last check and the interrupted flag.
    void reset();

    bool isInterrupted() const { return m_interrupted; }

private:
    mutable bool m_interrupted = false;
    mutable std::uint32_t m_lastCheckTick = 0;
};

/// The interrupter of object-snap searches: never stops.
class PVAPPBASE_EXPORT TavoOSnapProcInter : public ITavoProcInterrupter
{
public:
    explicit TavoOSnapProcInter(TavoGraphics *graphics);
    int procControllerCall() const override;
};

/// The interrupter of window selections: never stops.
class PVAPPBASE_EXPORT TavoWindowSelectProcInter : public ITavoProcInterrupter
{
public:
    explicit TavoWindowSelectProcInter(TavoGraphics *graphics);
    int procControllerCall() const override;
};

/// The interrupter of polygon and fence selections: never stops.
class PVAPPBASE_EXPORT TavoNonRectSelectProcInter : public ITavoProcInterrupter
{
public:
    explicit TavoNonRectSelectProcInter(TavoGraphics *graphics);
    int procControllerCall() const override;
};

/// A device coordinate of a transformed point as a whole pixel: truncated toward zero, and
/// saturated into the 32-bit range first, so that a point far outside the screen gives the
/// nearest representable pixel instead of an undefined conversion. Not-a-number gives 0.
PVAPPBASE_EXPORT int tavoDeviceCoordToInt(double value);
