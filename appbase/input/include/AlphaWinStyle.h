// The look of the translucent area drawn while a window or crossing selection is dragged.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>

/// One translucent style: whether it is drawn, its two colours (0x00BBGGRR, the first for a
/// window, the second for a crossing), its opacity in percent and two flags that choose which
/// of the colours each drag direction uses.
class PVAPPBASE_EXPORT AlphaWinStyle
{
public:
    AlphaWinStyle() = default;

    AlphaWinStyle(bool on, std::uint32_t firstColour, std::uint32_t secondColour,
                  std::uint32_t opacity, bool firstFlag, bool secondFlag)
        : m_on(on),
          m_firstColour(firstColour),
          m_secondColour(secondColour),
          m_opacity(opacity),
          m_firstFlag(firstFlag),
          m_secondFlag(secondFlag)
    {}

    void set(bool on, std::uint32_t firstColour, std::uint32_t secondColour, std::uint32_t opacity,
             bool firstFlag, bool secondFlag)
    {
        *this = AlphaWinStyle(on, firstColour, secondColour, opacity, firstFlag, secondFlag);
    }

    bool isOn() const { return m_on; }

    std::uint32_t firstColour() const { return m_firstColour; }

    std::uint32_t secondColour() const { return m_secondColour; }

    std::uint32_t opacity() const { return m_opacity; }

    bool firstFlag() const { return m_firstFlag; }

    bool secondFlag() const { return m_secondFlag; }

    bool operator==(const AlphaWinStyle &other) const
    {
        return m_on == other.m_on && m_firstColour == other.m_firstColour
               && m_secondColour == other.m_secondColour && m_opacity == other.m_opacity
               && m_firstFlag == other.m_firstFlag && m_secondFlag == other.m_secondFlag;
    }

    bool operator!=(const AlphaWinStyle &other) const { return !(*this == other); }

    /// The process-wide styles of the entity selector (automatic, window, crossing), of the
    /// zoom window and of the plot area.
    static AlphaWinStyle sEntitySelectWindowAutoStyle;
    static AlphaWinStyle sEntitySelectWindowStyle;
    static AlphaWinStyle sEntitySelectCrossStyle;
    static AlphaWinStyle sZoomSelectWindowStyle;
    static AlphaWinStyle sPlotSelectWindowStyle;

private:
    bool m_on = false;
    std::uint32_t m_firstColour = 0;
    std::uint32_t m_secondColour = 0;
    std::uint32_t m_opacity = 0;
    bool m_firstFlag = false;
    bool m_secondFlag = false;
};
