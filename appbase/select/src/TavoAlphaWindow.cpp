// The translucent selection area: its vertices and the rectangle painted on the front buffer.

#include "TavoAlphaWindow.h"

#include "KtGeContext.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvQtPainterWrapper.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CTavoDwgDoc.h"

namespace {

// The painter's pen styles of the two outlines, its width and colour.
constexpr int kAlphaWindowSolidPen = 0;
constexpr int kAlphaWindowDottedPen = 2;
constexpr int kAlphaWindowPenWidth = 1;
constexpr unsigned kAlphaWindowPenColor = 0xFFFFFF;

// Null without graphics or without an active viewport; the callers then skip the conversion.
TavoViewport *alphaWindowViewport(const TavoGraphics *graphics)
{
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

} // namespace

TavoAlphaWindow::TavoAlphaWindow(CTavoDwgView *view, TavoGraphics *graphics)
    : m_graphics(graphics), m_view(view)
{}

TavoAlphaWindow::~TavoAlphaWindow() = default;

std::int32_t TavoAlphaWindow::toScreenInt(double value)
{
    // A far point projects beyond the int32 range, where the conversion is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    // The lowest value is written as a subtraction because 2147483648 does not fit an int literal.
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    // The fraction is cut towards zero: 12.9 gives 12 and -12.9 gives -12.
    return std::int32_t(value);
}

CPoint TavoAlphaWindow::screenOf(const KtGePoint3d &ucs) const
{
    CPoint screen;
    if (const TavoViewport *viewport = alphaWindowViewport(m_graphics)) {
        const KtGePoint3d converted = viewport->ucs2scs(ucs);
        screen.x = toScreenInt(converted.x);
        screen.y = toScreenInt(converted.y);
    }
    return screen;
}

void TavoAlphaWindow::addUCSVertex(const KtGePoint3d &point)
{
    // The new point is compared with every vertex, not just the last, so coming back to the first
    // point adds nothing.
    for (const KtGePoint3d &vertex : m_ucsVertexes) {
        if (vertex.isEqualTo(point, KtGeContext::gTol))
            return;
    }
    // Both arrays grow together, so one index means the same vertex in each. updateAllVertexes
    // relies on this when it writes by index.
    m_ucsVertexes.push_back(point);
    m_screenVertexes.push_back(screenOf(point));
}

void TavoAlphaWindow::setCursor(const CPoint &cursor)
{
    m_cursor = cursor;
    // Without a viewport only the screen position changes and the UCS cursor keeps its last value.
    if (const TavoViewport *viewport = alphaWindowViewport(m_graphics))
        m_ucsCursor = viewport->scs2ucs(KtGePoint3d(double(cursor.x), double(cursor.y), 0.0));
}

void TavoAlphaWindow::drawAlphaRect(const CPoint &cursor)
{
    if (!m_view || !m_active || !m_shown || m_screenVertexes.isEmpty())
        return;
    PvGrQtDoubleBufferImage *buffer = m_view->GetSafeHwnd();
    if (!buffer)
        return;
    // Fetched on the first painting and kept for the later ones.
    if (!m_painter)
        m_painter = buffer->frontPainter();
    CRect client{0, 0, 0, 0};
    m_view->GetClientRect(client);
    const CPoint &first = m_screenVertexes.first();
    CRect rect{0, 0, 0, 0};
    getRect(first, cursor, client, rect);

    // The direction comes from the unclipped points: from x 100 to 150 gives the window colour,
    // from 150 to 100 the crossing colour.
    m_currentColor = first.x < cursor.x ? m_style.windowColor() : m_style.crossingColor();
    const bool solid =
            first.x <= cursor.x ? m_style.isWindowOutlineSolid() : m_style.isCrossingOutlineSolid();
    // The memory image wipes the rectangle painted before.
    buffer->repairFrontBuffer();
    // The wipe has to come before this, or it would take the new rectangle away as well.
    if (m_painter && m_painter->beginDraw()) {
        m_painter->setPen(solid ? kAlphaWindowSolidPen : kAlphaWindowDottedPen,
                          kAlphaWindowPenWidth, kAlphaWindowPenColor);
        m_painter->drawAlphaRect(rect, m_currentColor, m_style.alpha());
        (void)m_painter->endDraw();
    }
    setCursor(cursor);
    m_view->update();
}

void TavoAlphaWindow::drawAlphaArea(const CPoint &) {}

void TavoAlphaWindow::drawOutLineForRect(void *, const CPoint &, const CPoint &, std::int32_t) {}

void TavoAlphaWindow::drawOutLineForArea(void *) {}

void TavoAlphaWindow::Invalidate(bool, bool) {}

void TavoAlphaWindow::getRect(const CPoint &a, const CPoint &b, const CRect &clip, CRect &out)
{
    // The points may come in any order. For (50,80) and (20,10) in a client area of 40 by 100 the
    // result is left 20, right 40, top 10 and bottom 80.
    out.left = std::max<LONG>(clip.left, std::min(a.x, b.x));
    out.right = std::min<LONG>(clip.right, std::max(a.x, b.x));
    out.top = std::max<LONG>(clip.top, std::min(a.y, b.y));
    out.bottom = std::min<LONG>(clip.bottom, std::max(a.y, b.y));
}

void TavoAlphaWindow::clearVertexes()
{
    if (m_ucsVertexes.isEmpty() && m_screenVertexes.isEmpty())
        return;
    m_ucsVertexes.setLogicalLength(0);
    m_screenVertexes.setLogicalLength(0);
}

void TavoAlphaWindow::updateAllVertexes()
{
    const TavoViewport *viewport = alphaWindowViewport(m_graphics);
    if (m_ucsVertexes.isEmpty() || !viewport)
        return;
    // The UCS points are the lasting ones and the screen points follow from them, so this has to
    // run after the view changes. The cursor is recalculated from its UCS position in the same
    // way.
    for (int i = 0; i < m_ucsVertexes.length(); ++i)
        m_screenVertexes[i] = screenOf(m_ucsVertexes[i]);
    const KtGePoint3d cursor = viewport->ucs2scs(std::as_const(m_ucsCursor));
    m_cursor.x = toScreenInt(cursor.x);
    m_cursor.y = toScreenInt(cursor.y);
}

void TavoAlphaWindow::removeLastVertex()
{
    const int count = m_ucsVertexes.length();
    if (count == 0)
        return;
    m_ucsVertexes.setLogicalLength(count - 1);
    if (!m_screenVertexes.isEmpty())
        m_screenVertexes.setLogicalLength(m_screenVertexes.length() - 1);
    // Going from two vertices to one leaves nothing to span, so what was painted has to be
    // repaired.
    if (count == 2 && m_graphics)
        m_graphics->repairScreenRect(nullptr);
}

KtGePoint3d TavoAlphaWindow::getUCSVertexByIndex(std::int32_t i) const
{
    const int count = m_ucsVertexes.length();
    if (count == 0)
        return KtGePoint3d();
    // An index out of range gives the last vertex: with three vertices, both -1 and 5 give the one
    // at 2.
    return m_ucsVertexes[(i >= 0 && i < count) ? i : count - 1];
}

CPoint TavoAlphaWindow::getScreenVertexByIndex(std::int32_t i) const
{
    const int count = m_screenVertexes.length();
    // Tested first, because with no vertex the fallback index count - 1 would be -1.
    if (count == 0)
        return CPoint();
    return m_screenVertexes[(i >= 0 && i < count) ? i : count - 1];
}
