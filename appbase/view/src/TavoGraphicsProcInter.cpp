/*
 * Answers the polls of running graphics work that asks whether to stop. The hover poll limits how
 * often it calls ktedCheckInterrupt and remembers a stop until reset, while the snap and selection
 * polls always answer 0. A separate helper turns device coordinates into integers without
 * overflow.
 */
#include "TavoGraphicsProcInter.h"

#include "TavoOsnapTrackInterrupter.h"
#include "TavoTickCount.h"

#include <cmath>
#include <cstdint>
#include <limits>

TavoHoverHighlightingProcInter::TavoHoverHighlightingProcInter(TavoGraphics *) {}

int TavoHoverHighlightingProcInter::procControllerCall() const
{
    // The answer 1 sticks: later polls return it without asking again.
    if (m_interrupted)
        return 1;
    const std::uint32_t now = static_cast<std::uint32_t>(tavoTickCount());
    // Unsigned difference: a clock that wrapped around still measures the elapsed time.
    if (now - m_lastCheckTick < kCheckInterval)
        return 0;
    m_lastCheckTick = now;
    const int answer = ktedCheckInterrupt();
    if (answer == 1)
        m_interrupted = true;
    return answer;
}

void TavoHoverHighlightingProcInter::reset()
{
    m_lastCheckTick = 0;
    m_interrupted = false;
}

TavoOSnapProcInter::TavoOSnapProcInter(TavoGraphics *) {}

int TavoOSnapProcInter::procControllerCall() const
{
    return 0;
}

TavoWindowSelectProcInter::TavoWindowSelectProcInter(TavoGraphics *) {}

int TavoWindowSelectProcInter::procControllerCall() const
{
    return 0;
}

TavoNonRectSelectProcInter::TavoNonRectSelectProcInter(TavoGraphics *) {}

int TavoNonRectSelectProcInter::procControllerCall() const
{
    return 0;
}

int tavoDeviceCoordToInt(double value)
{
    // NaN would pass both range tests below and reach a cast that is undefined for it. Otherwise
    // 3e9 gives 2147483647, and -2.7 is cut to -2.
    if (std::isnan(value))
        return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (value <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(value);
}
