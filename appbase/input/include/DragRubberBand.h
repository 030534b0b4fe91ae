// The rubber-band line from the base point of a request to the cursor.
#pragma once

#include "ITavoShortTermDrawable.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <cstdint>

/// The line drawn from the base point of a point or distance request to the cursor, both in
/// world coordinates. The dispatcher of a document embeds one and keeps its points up to date;
/// the graphics paints it while it is among their short-term drawables.
class PVAPPBASE_EXPORT DragRubberBand : public ITavoShortTermDrawable
{
public:
    /// Stroke colour in model space (0x00BBGGRR) and in a paper-space layout.
    static const std::uint32_t s_MSColor;
    static const std::uint32_t s_PSColor;

    DragRubberBand();
    ~DragRubberBand() override;

    /// The active view of the active graphics; null without graphics.
    const ITavoGsView *viewport() const override;
    /// Draws the band in view (the active view when null; nothing in another view) with the
    /// view's viewport when none is given: 0 nothing to draw (other view, no view or viewport,
    /// base point on the drag point), 1 nothing drawn though the band exists (no renderer, or
    /// the wide form could not convert its points), 2 drawn. The renderer's stroke colour, width
    /// and line type are as before afterwards.
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    /// The wide form of draw: a filled band of the two half-widths across, in the stroke
    /// colour draw set. The same answers.
    int drawWithWidth(const ITavoGsView *view, const ITavoViewport *viewport,
                      ITavoScreenRenderer *renderer);

    /// The stroke colour for the space shown: s_MSColor while TILEMODE is not 0 (or cannot be
    /// read), else s_PSColor.
    static std::uint32_t bandColor();

    const KtGePoint3d &basePoint() const { return m_basePoint; }

    void setBasePoint(const KtGePoint3d &point) { m_basePoint = point; }

    const KtGePoint3d &dragPoint() const { return m_dragPoint; }

    void setDragPoint(const KtGePoint3d &point) { m_dragPoint = point; }

    double startHalfWidth() const { return m_startHalfWidth; }

    double endHalfWidth() const { return m_endHalfWidth; }

    void setHalfWidths(double start, double end)
    {
        m_startHalfWidth = start;
        m_endHalfWidth = end;
    }

    bool drawsWithWidth() const { return m_drawWithWidth; }

    void setDrawWithWidth(bool wide) { m_drawWithWidth = wide; }

private:
    KtGePoint3d m_basePoint;
    KtGePoint3d m_dragPoint;
    double m_startHalfWidth = 0.5;
    double m_endHalfWidth = 0.5;
    bool m_drawWithWidth = false;
};
