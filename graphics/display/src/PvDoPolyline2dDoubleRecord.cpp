// The records of double points in drawing space.

#include "PvDoPolyline2dDoubleRecord.h"

#include "PvDoPointRecordOps.h"

namespace {
using Form2dDouble = PvDoDoubleForm;
namespace Ops = PvDoPointRecordOps;
} // namespace

bool PvDoPoint2dDoubleRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    return renderer && renderer->pointOut(m_point);
}

PvDoDisplayRecord *PvDoPoint2dDoubleRecord::copy()
{
    auto *other = new PvDoPoint2dDoubleRecord;
    other->m_flag = m_flag;
    other->m_point = m_point;
    return other;
}

void PvDoPoint2dDoubleRecord::transform(const PvGrMatrix3d &matrix)
{
    Ops::transform<Form2dDouble>(&m_point, 1, matrix);
}

bool PvDoPoint2dDoubleRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    Ops::grow<Form2dDouble>(ext, &m_point, 1, matrix);
    return true;
}

bool PvDoPoint2dDoubleRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                         long long &marker)
{
    return Ops::select<Form2dDouble>(link, matrix, &m_point, 1, marker);
}

int PvDoPoint2dDoubleRecord::pointCount() const
{
    return 1;
}

void PvDoPoint2dDoubleRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    if (points && count == 1)
        m_point = Form2dDouble::store(points[0]);
}

bool PvDoLine2dDoubleRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    return renderer && renderer->polylineOut(m_points, 2, false);
}

PvDoDisplayRecord *PvDoLine2dDoubleRecord::copy()
{
    auto *other = new PvDoLine2dDoubleRecord;
    other->m_flag = m_flag;
    other->m_points[0] = m_points[0];
    other->m_points[1] = m_points[1];
    return other;
}

void PvDoLine2dDoubleRecord::transform(const PvGrMatrix3d &matrix)
{
    Ops::transform<Form2dDouble>(m_points, 2, matrix);
}

bool PvDoLine2dDoubleRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    Ops::grow<Form2dDouble>(ext, m_points, 2, matrix);
    return true;
}

bool PvDoLine2dDoubleRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                        long long &marker)
{
    return Ops::select<Form2dDouble>(link, matrix, m_points, 2, marker);
}

int PvDoLine2dDoubleRecord::pointCount() const
{
    return 2;
}

void PvDoLine2dDoubleRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    if (!points || count != 2)
        return;
    m_points[0] = Form2dDouble::store(points[0]);
    m_points[1] = Form2dDouble::store(points[1]);
}

PvDoPolyline2dDoubleRecord::~PvDoPolyline2dDoubleRecord()
{
    Ops::releasePoints(m_points);
}

bool PvDoPolyline2dDoubleRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    return renderer && renderer->polylineOut(m_points, int(m_count), false);
}

void PvDoPolyline2dDoubleRecord::copyContentsTo(PvDoPolyline2dDoubleRecord &other) const
{
    other.m_flag = m_flag;
    Ops::releasePoints(other.m_points);
    other.m_points = Ops::duplicate<Form2dDouble>(m_points, m_count);
    other.m_count = other.m_points ? m_count : 0;
}

PvDoDisplayRecord *PvDoPolyline2dDoubleRecord::copy()
{
    auto *other = new PvDoPolyline2dDoubleRecord;
    copyContentsTo(*other);
    return other;
}

void PvDoPolyline2dDoubleRecord::transform(const PvGrMatrix3d &matrix)
{
    Ops::transform<Form2dDouble>(m_points, m_count, matrix);
}

bool PvDoPolyline2dDoubleRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    Ops::grow<Form2dDouble>(ext, m_points, m_count, matrix);
    return true;
}

bool PvDoPolyline2dDoubleRecord::isSelected(const PvDoSelectorLink &link,
                                            const PvGrMatrix3d &matrix, long long &marker)
{
    return Ops::select<Form2dDouble>(link, matrix, m_points, m_count, marker);
}

int PvDoPolyline2dDoubleRecord::pointCount() const
{
    return int(m_count);
}

void PvDoPolyline2dDoubleRecord::assignPoints(unsigned int count, const KtGePoint3d *points,
                                              unsigned int minimum)
{
    if (!points || count < minimum)
        return;
    Ops::releasePoints(m_points);
    m_points = Ops::storeAll<Form2dDouble>(points, count);
    m_count = count;
}

void PvDoPolyline2dDoubleRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    assignPoints(count, points, 2);
}

PvDoDisplayRecord *PvDoPolyline2dDoubleSubRecord::copy()
{
    auto *other = new PvDoPolyline2dDoubleSubRecord;
    copyContentsTo(*other);
    other->m_subPlineId = m_subPlineId;
    return other;
}

bool PvDoPolyline2dDoubleSubRecord::isSubPlineRecord()
{
    return true;
}

long long PvDoPolyline2dDoubleSubRecord::getSubPlineId()
{
    return m_subPlineId;
}

void PvDoPolyline2dDoubleSubRecord::setSubPlineId(long long id)
{
    m_subPlineId = id;
}

bool PvDoPolygon2dDoubleRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    return Ops::drawPolygon<Form2dDouble>(drawInfo, m_points, m_count);
}

PvDoDisplayRecord *PvDoPolygon2dDoubleRecord::copy()
{
    auto *other = new PvDoPolygon2dDoubleRecord;
    copyContentsTo(*other);
    return other;
}

bool PvDoPolygon2dDoubleRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                           long long &marker)
{
    return Ops::selectPolygon<Form2dDouble>(link, matrix, m_flag, m_points, m_count, marker);
}

void PvDoPolygon2dDoubleRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    assignPoints(count, points, 3);
}
