// The screen overlays of the dynamic zoom: the rectangles it paints over the overview of the
// drawing in the active view's display coordinates.
#pragma once

#include "ITavoShortTermDrawable.h"
#include "KtGeExtents2d.h"
#include "KtGePoint2d.h"

#include <cstdint>

/// A rectangle drawn in one pen over the view it belongs to: the drawing's extents and the view
/// the dynamic zoom started from. The graphics holds it by pointer while it is in their list.
class _ZoomExtentMarkRect : public ITavoShortTermDrawable
{
public:
    _ZoomExtentMarkRect(const KtGeExtents2d &rect, int lineType, std::uint32_t color,
                        const ITavoGsView *view)
        : m_rect(rect), m_lineType(lineType), m_color(color), m_pView(view)
    {}

    const ITavoGsView *viewport() const override { return m_pView; }

    /// 0 for another view than its own, or without a viewport; 1 without a renderer; 2 drawn,
    /// the renderer's pen as before afterwards.
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    /// The outline as one closed polyline; 2.
    int drawRect(const ITavoGsView *view, const ITavoViewport *viewport,
                 ITavoScreenRenderer *renderer);

    KtGeExtents2d m_rect;
    /// 0 solid, 1 dashed.
    int m_lineType;
    /// 0x00BBGGRR.
    std::uint32_t m_color;
    /// Null lets any view draw it.
    const ITavoGsView *m_pView;

protected:
    /// The drawing proper, in the pen taken: the outline.
    virtual void drawShapes(const ITavoGsView *view, const ITavoViewport *viewport,
                            ITavoScreenRenderer *renderer);
    /// Sets the pen, keeping what the renderer had; the drawing proper follows.
    void takePen(ITavoScreenRenderer *renderer);
    void givePenBack(ITavoScreenRenderer *renderer);
    /// Which view and viewport draw, or false when none does.
    bool drawsIn(const ITavoGsView *view, const ITavoViewport *&viewport) const;

    std::uint32_t m_savedColor = 0;
    int m_savedLineWidth = 0;
    int m_savedLineType = 0;
};

/// The view box the user moves (mode 0, an X at its middle) and sizes (mode 1, an arrow at the
/// middle of its right edge); another mode draws the outline alone.
class _ZoomDynamicVpRect : public _ZoomExtentMarkRect
{
public:
    using _ZoomExtentMarkRect::_ZoomExtentMarkRect;

    /// An arrow 30 pixels long at the middle of the right edge, pointing right; 2.
    int drawArrow(const ITavoGsView *view, const ITavoViewport *viewport,
                  ITavoScreenRenderer *renderer);
    /// An X 20 pixels across at the middle of the rectangle; 2.
    int drawX(const ITavoGsView *view, const ITavoViewport *viewport,
              ITavoScreenRenderer *renderer);

    int m_mode = 0;
    KtGePoint2d m_center;

protected:
    /// The outline, left out while the box has no area, and the mark of the mode.
    void drawShapes(const ITavoGsView *view, const ITavoViewport *viewport,
                    ITavoScreenRenderer *renderer) override;
};
