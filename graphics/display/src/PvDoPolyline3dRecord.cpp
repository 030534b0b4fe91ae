// The records of world points: polylines, sub-polylines, polygons and isolines.

#include "PvDoPolyline3dRecord.h"

#include "PvDoPointRecordOps.h"

namespace {
namespace Ops = PvDoPointRecordOps;
} // namespace

// Unlike the integer polyline, this record has no points in place: m_points is null or an array of
// its own, so it can be released without a test.
PvDoPolyline3dRecord::~PvDoPolyline3dRecord()
{
    Ops::releasePoints(m_points);
}

// Can be called twice: with null points it just reports the count, so that the caller can provide
// an array, and the second call fills it. No capacity is passed, so the array must have room for
// all the points; the incoming value of count is not read.
bool PvDoPolyline3dRecord::getGePoints(PvGrPoint3d *points, int &count)
{
    if (points) {
        for (unsigned int i = 0; i < m_count; ++i) {
            points[i].x = m_points[i].x;
            points[i].y = m_points[i].y;
            points[i].z = m_points[i].z;
        }
    }
    count = int(m_count);
    return true;
}

bool PvDoPolyline3dRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    return renderer && renderer->polylineOut(m_points, int(m_count), false);
}

// Replaces the target's array with a duplicate, so the two records never share points. The old
// array is released before the new one is made, hence the target must not be this record itself.
void PvDoPolyline3dRecord::copyContentsTo(PvDoPolyline3dRecord &other) const
{
    other.m_flag = m_flag;
    Ops::releasePoints(other.m_points);
    other.m_points = Ops::duplicate<PvDo3dForm>(m_points, m_count);
    // A failed or empty duplicate gives count 0, which keeps the count and the pointer in step.
    other.m_count = other.m_points ? m_count : 0;
}

PvDoDisplayRecord *PvDoPolyline3dRecord::copy()
{
    auto *other = new PvDoPolyline3dRecord;
    copyContentsTo(*other);
    return other;
}

void PvDoPolyline3dRecord::transform(const PvGrMatrix3d &matrix)
{
    Ops::transform<PvDo3dForm>(m_points, m_count, matrix);
}

bool PvDoPolyline3dRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    Ops::grow<PvDo3dForm>(ext, m_points, m_count, matrix);
    return true;
}

bool PvDoPolyline3dRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                      long long &marker)
{
    return Ops::select<PvDo3dForm>(link, matrix, m_points, m_count, marker);
}

int PvDoPolyline3dRecord::pointCount() const
{
    return int(m_count);
}

// Both tests come before the release, so a null or too short list keeps the old points and count.
// The list is converted as a whole into a new array rather than written over the old one, because
// the length may differ.
void PvDoPolyline3dRecord::assignPoints(unsigned int count, const KtGePoint3d *points,
                                        unsigned int minimum)
{
    if (!points || count < minimum)
        return;
    Ops::releasePoints(m_points);
    m_points = Ops::storeAll<PvDo3dForm>(points, count);
    m_count = count;
}

void PvDoPolyline3dRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    assignPoints(count, points, 2);
}

// Creates the derived type itself, since the polyline's copy would drop the sub-polyline id and
// answer isSubPlineRecord differently.
PvDoDisplayRecord *PvDoPolyline3dSubRecord::copy()
{
    auto *other = new PvDoPolyline3dSubRecord;
    copyContentsTo(*other);
    other->m_subPlineId = m_subPlineId;
    return other;
}

bool PvDoPolyline3dSubRecord::isSubPlineRecord()
{
    return true;
}

long long PvDoPolyline3dSubRecord::getSubPlineId()
{
    return m_subPlineId;
}

void PvDoPolyline3dSubRecord::setSubPlineId(long long id)
{
    m_subPlineId = id;
}

bool PvDoPolygon3dRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    return Ops::drawPolygon<PvDo3dForm>(drawInfo, m_points, m_count);
}

PvDoDisplayRecord *PvDoPolygon3dRecord::copy()
{
    auto *other = new PvDoPolygon3dRecord;
    copyContentsTo(*other);
    return other;
}

// Passes the record's flag along as well, which the polyline's test does not need, so the helper
// can take it into account for a closed shape.
bool PvDoPolygon3dRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                     long long &marker)
{
    return Ops::selectPolygon<PvDo3dForm>(link, matrix, m_flag, m_points, m_count, marker);
}

// Raises the minimum to three points; a list of 2 is ignored and the earlier outline stays.
void PvDoPolygon3dRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    assignPoints(count, points, 3);
}

bool PvDoIsoline3dRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    const PvGsViewImpl *view = drawInfo.view;
    // Without a view the mode counts as 0, which is not in the list below, so the isoline is
    // drawn. A view in mode 4 skips it and still reports success.
    const int mode = view ? view->mode() : 0;
    if (mode == 3 || mode == 4 || mode == 5 || mode == 8)
        return true; // the shaded and hidden modes show the surface, not its isolines
    return PvDoPolyline3dRecord::draw(drawInfo);
}

// The copy must again be an isoline record, otherwise it would be drawn in the modes that this
// type leaves out.
PvDoDisplayRecord *PvDoIsoline3dRecord::copy()
{
    auto *other = new PvDoIsoline3dRecord;
    copyContentsTo(*other);
    return other;
}
