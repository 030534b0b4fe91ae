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

    /// The active view of the active graphics; null here, as there is no graphics view yet.
    const ITavoGsView *viewport() const override;
    /// 0 when the base point equals the drag point, 1 otherwise: nothing is drawn until the
    /// screen renderer exists.
    int draw(const ITavoGsView *view, const ITavoViewport *viewport,
             ITavoScreenRenderer *renderer) override;
    /// The wide form of draw; the same answers here.
    int drawWithWidth(const ITavoGsView *view, const ITavoViewport *viewport,
                      ITavoScreenRenderer *renderer);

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
