// The OLE frame record.

#include "PvDoOleRecord.h"

#include "ITavoGrRenderer.h"
#include "KtGeExtents3d.h"
#include "KtGiCommonDraw.h"
#include "PvDoDrawInfo.h"
#include "PvDoHitTest.h"
#include "PvGiContextImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsViewImpl.h"

PvDoOleRecord::~PvDoOleRecord() = default;

void PvDoOleRecord::setFrame(const KtGePoint3d &corner, const KtGeVector3d &u,
                             const KtGeVector3d &v)
{
    m_corner = corner;
    m_u = u;
    m_v = v;
}

void PvDoOleRecord::setPlacement(const PvGrMatrix3d &placement)
{
    m_placement = placement;
    m_placement.analyse();
}

void PvDoOleRecord::outline(KtGePoint3d points[4]) const
{
    points[0] = m_corner;
    points[1] = m_corner + m_u;
    points[2] = m_corner + m_u + m_v;
    points[3] = m_corner + m_v;
}

bool PvDoOleRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    const PvGsEnvironment *env = drawInfo.environment;
    if (env && env->panOrZoomActive && env->realTimeDisplay)
        return true; // not drawn while panning or zooming
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    if (renderer->getDrawMode() & 1)
        return true;
    if (!drawInfo.worldDraw)
        return false;
    if (m_uprightOnly) {
        if (!drawInfo.view)
            return false;
        const KtGeVector3d up = drawInfo.view->upVector();
        if (!m_u.isParallelTo(up) && !m_v.isParallelTo(up))
            return false;
    }
    // The engine's world draw is also the drawing interface that the object paints through.
    const KtGiCommonDraw *common = static_cast<const KtGiWorldDraw *>(drawInfo.worldDraw);
    if (common && renderer->ownerDrawDc(*common, m_corner, m_u, m_v, m_pDrawable, false))
        return true;
    // No renderer here can host the object itself: show its frame instead.
    KtGePoint3d points[4];
    outline(points);
    for (KtGePoint3d &p : points)
        p = m_placement * p;
    return renderer->polylineOut(points, 4, true);
}

PvDoDisplayRecord *PvDoOleRecord::copy()
{
    auto *other = new PvDoOleRecord;
    other->m_flag = m_flag;
    other->m_corner = m_corner;
    other->m_u = m_u;
    other->m_v = m_v;
    other->m_pDrawable = m_pDrawable;
    other->m_uprightOnly = m_uprightOnly;
    other->m_ownerDrawFlag = m_ownerDrawFlag;
    return other;
}

void PvDoOleRecord::transform(const PvGrMatrix3d &matrix)
{
    const KtGeMatrix3d placed =
            m_placement.classBits() == 0
                    ? matrix.m_matrix
                    : m_placement.m_matrix.inverse() * matrix.m_matrix * m_placement.m_matrix;
    m_corner.transformBy(placed);
    m_u.transformBy(placed);
    m_v.transformBy(placed);
}

bool PvDoOleRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    const PvGrMatrix3d placed = matrix * m_placement;
    KtGePoint3d points[4];
    outline(points);
    for (const KtGePoint3d &p : points)
        ext.addPoint(placed * p);
    return true;
}

bool PvDoOleRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                               long long &marker)
{
    marker = 0;
    KtGePoint3d points[4];
    outline(points);
    // The frame is closed: its edge from corner plus v back to the corner is hit as well.
    return PvDoRecordSelection<double, KtGePoint3d>::selectClosedPolylineRecordHelper(
            link, matrix * m_placement, points, 4);
}
