// The look of the translucent area drawn while a window or crossing selection is dragged.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>

/// One translucent style: whether an area is wanted, the fill colours of a window and of a
/// crossing (0x00BBGGRR: red in the low byte; the painter ignores the high byte), the opacity in
/// percent (0 to 100) and whether each kind of area is outlined solid (true) or dotted.
class PVAPPBASE_EXPORT AlphaWinStyle
{
public:
    /// On, window colour 0x960000 (blue 150), crossing colour 0x00FF00 (green 255), opacity 27,
    /// a solid window outline and a dotted crossing outline.
    AlphaWinStyle() = default;

    AlphaWinStyle(bool on, std::uint32_t windowColor, std::uint32_t crossingColor,
                  std::uint32_t opacity, bool windowOutlineSolid, bool crossingOutlineSolid)
        : m_on(on),
          m_windowColor(windowColor),
          m_crossingColor(crossingColor),
          m_opacity(opacity),
          m_windowOutlineSolid(windowOutlineSolid),
          m_crossingOutlineSolid(crossingOutlineSolid)
    {}

    AlphaWinStyle(const AlphaWinStyle &) = default;
    AlphaWinStyle &operator=(const AlphaWinStyle &) = default;

    /// Stores the six values; always true.
    bool setAlphaWinStyle(bool on, std::uint32_t windowColor, std::uint32_t crossingColor,
                          std::uint32_t opacity, bool windowOutlineSolid, bool crossingOutlineSolid)
    {
        *this = AlphaWinStyle(on, windowColor, crossingColor, opacity, windowOutlineSolid,
                              crossingOutlineSolid);
        return true;
    }

    /// Whether a translucent area is wanted; carried for the style's users, painting ignores it.
    bool isOn() const { return m_on; }

    void setOn(bool on) { m_on = on; }

    std::uint32_t windowColor() const { return m_windowColor; }

    void setWindowColor(std::uint32_t color) { m_windowColor = color; }

    std::uint32_t crossingColor() const { return m_crossingColor; }

    void setCrossingColor(std::uint32_t color) { m_crossingColor = color; }

    std::uint32_t opacity() const { return m_opacity; }

    void setOpacity(std::uint32_t opacity) { m_opacity = opacity; }

    bool isWindowOutlineSolid() const { return m_windowOutlineSolid; }

    void setWindowOutlineSolid(bool solid) { m_windowOutlineSolid = solid; }

    bool isCrossingOutlineSolid() const { return m_crossingOutlineSolid; }

    void setCrossingOutlineSolid(bool solid) { m_crossingOutlineSolid = solid; }

    /// The painter's alpha of the opacity: opacity × 255 ÷ 100, truncated (27 gives 68); an
    /// opacity above 100 counts as 100.
    int alpha() const { return int((m_opacity > 100u ? 100u : m_opacity) * 255u / 100u); }

    bool operator==(const AlphaWinStyle &other) const
    {
        return m_on == other.m_on && m_windowColor == other.m_windowColor
               && m_crossingColor == other.m_crossingColor && m_opacity == other.m_opacity
               && m_windowOutlineSolid == other.m_windowOutlineSolid
               && m_crossingOutlineSolid == other.m_crossingOutlineSolid;
    }

    bool operator!=(const AlphaWinStyle &other) const { return !(*this == other); }

    /// The process-wide styles of the entity selector (automatic, window, crossing), of the
    /// zoom window and of the plot area; built with the defaults when the library is loaded and
    /// overwritten from the system variables by every new input requester.
    static AlphaWinStyle sEntitySelectWindowAutoStyle;
    static AlphaWinStyle sEntitySelectWindowStyle;
    static AlphaWinStyle sEntitySelectCrossStyle;
    static AlphaWinStyle sZoomSelectWindowStyle;
    static AlphaWinStyle sPlotSelectWindowStyle;

private:
    bool m_on = true;
    std::uint32_t m_windowColor = 0x960000;
    std::uint32_t m_crossingColor = 0x00FF00;
    std::uint32_t m_opacity = 27;
    bool m_windowOutlineSolid = true;
    bool m_crossingOutlineSolid = false;
};
