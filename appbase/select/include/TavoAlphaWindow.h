// The translucent area painted over a drawing view while a selection window is dragged.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"
#include "PvWin32Types.h"

#include <cstdint>

#include "AlphaWinStyle.h"

class CTavoDwgView;
class PvQtPainterWrapper;
class TavoGraphics;
struct CRect;

/// The area between the first corner of a window (or the vertices of a polygon) and the cursor.
/// The vertices are kept in the active viewport's UCS and as screen pixels; a window is painted
/// as a translucent rectangle on the front buffer of the view, filled with the window colour
/// when dragged to the right and with the crossing colour otherwise. The graphics of the view
/// own the area and drive it; nothing here fails visibly: without a view, viewport, painter or
/// vertex, painting does nothing.
class PVAPPBASE_EXPORT TavoAlphaWindow
{
public:
    /// view and graphics are not owned (either may be null). Inactive, shown, default style.
    TavoAlphaWindow(CTavoDwgView *view, TavoGraphics *graphics);
    ~TavoAlphaWindow();

    TavoAlphaWindow(const TavoAlphaWindow &) = delete;
    TavoAlphaWindow &operator=(const TavoAlphaWindow &) = delete;

    /// Appends point (UCS) and its screen image, unless a vertex equal to it within the global
    /// tolerance is there already. The screen image is the active viewport's, truncated toward
    /// zero after saturating to the int32 range; (0, 0) without a viewport.
    void addUCSVertex(const KtGePoint3d &point);
    /// Paints the rectangle from the first vertex to cursor (screen), clipped to the view's
    /// client area, and remembers cursor. Nothing without view, vertex, or unless active and
    /// shown.
    void drawAlphaRect(const CPoint &cursor);
    /// A polygon area is not painted translucently: nothing.
    void drawAlphaArea(const CPoint &cursor);
    /// Nothing: the painter draws the outline with the fill.
    void drawOutLineForRect(void *deviceContext, const CPoint &first, const CPoint &second,
                            std::int32_t style);
    void drawOutLineForArea(void *deviceContext);
    /// Nothing: painting asks the view for a repaint itself.
    void Invalidate(bool erase, bool update);
    /// out := the rectangle spanned by a and b, clipped to clip.
    static void getRect(const CPoint &a, const CPoint &b, const CRect &clip, CRect &out);

    void showAlphaWindow(bool shown) { m_shown = shown; }

    bool isShown() const { return m_shown; }

    /// Empties both vertex lists.
    void clearVertexes();
    /// Recomputes every screen vertex and the cursor from their UCS points (after a zoom or
    /// pan); nothing without vertices or viewport.
    void updateAllVertexes();
    /// Removes the last vertex; the graphics repair the whole screen when two were present.
    void removeLastVertex();
    /// Vertex i; the last vertex for any index out of range; the origin without vertices.
    KtGePoint3d getUCSVertexByIndex(std::int32_t i) const;

    std::int32_t getNumOfVertexes() const { return m_ucsVertexes.length(); }

    /// Screen vertex i (same rule as getUCSVertexByIndex; (0, 0) without vertices).
    CPoint getScreenVertexByIndex(std::int32_t i) const;

    bool isActive() const { return m_active; }

    void setActive(bool active) { m_active = active; }

    /// The style painted with; callers may adjust it.
    AlphaWinStyle &style() { return m_style; }

    const AlphaWinStyle &style() const { return m_style; }

    void setStyle(const AlphaWinStyle &style) { m_style = style; }

    /// The opposite corner of the last painted rectangle (screen) and the same point in UCS.
    const CPoint &cursor() const { return m_cursor; }

    const KtGePoint3d &ucsCursor() const { return m_ucsCursor; }

    /// Sets the cursor (screen) and its UCS point without painting.
    void setCursor(const CPoint &cursor);

    /// The fill colour of the last painted rectangle (0x00BBGGRR).
    std::uint32_t currentColor() const { return m_currentColor; }

    CTavoDwgView *view() const { return m_view; }

    TavoGraphics *graphics() const { return m_graphics; }

    /// A screen coordinate as an int32: truncated toward zero, saturated to the int32 range,
    /// 0 for a value that is no number.
    static std::int32_t toScreenInt(double value);

    /// The shape of the area painted last; 2 at construction and again when the area ends.
    std::int32_t lastShape() const { return m_lastShape; }

    void setLastShape(std::int32_t shape) { m_lastShape = shape; }

    /// The value of lastShape at construction.
    static constexpr std::int32_t kInitialShape = 2;

private:
    TavoGraphics *m_graphics;
    PvVector<KtGePoint3d> m_ucsVertexes;
    PvVector<CPoint> m_screenVertexes;
    CTavoDwgView *m_view;
    CPoint m_cursor;
    KtGePoint3d m_ucsCursor;
    std::uint32_t m_currentColor = 0;
    bool m_active = false;
    bool m_shown = true;
    AlphaWinStyle m_style;
    PvQtPainterWrapper *m_painter = nullptr; // the view's front painter, kept from the first paint
    std::int32_t m_lastShape = kInitialShape;

    CPoint screenOf(const KtGePoint3d &ucs) const;
};
