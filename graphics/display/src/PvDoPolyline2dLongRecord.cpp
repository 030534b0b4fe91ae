// The records of 32-bit integer points in drawing space.

#include "PvDoPolyline2dLongRecord.h"

#include "PvDoPointRecordOps.h"

#include <cstring>

namespace {
using Form2dLong = PvDoLongForm;
namespace Ops = PvDoPointRecordOps;
} // namespace

// A record held back by gatedOut answers true, so being skipped counts as success; false is left
// for a missing renderer or for a refusal by the renderer itself. The gate comes first in the
// other draw methods too, so a gated record never needs a renderer.
bool PvDoPoint2dLongRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    return renderer && renderer->pointOut(m_point);
}

// The caller owns the new record. Values are carried over one by one, so a field added to the
// record has to be added here as well or the copy loses it.
PvDoDisplayRecord *PvDoPoint2dLongRecord::copy()
{
    auto *other = new PvDoPoint2dLongRecord;
    other->m_flag = m_flag;
    other->m_point = m_point;
    return other;
}

void PvDoPoint2dLongRecord::transform(const PvGrMatrix3d &matrix)
{
    // The single point is handed to the shared helper as an array of length 1. The result goes
    // back into integer coordinates, so a fraction of a unit does not survive from one transform
    // to the next.
    Ops::transform<Form2dLong>(&m_point, 1, matrix);
}

bool PvDoPoint2dLongRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    Ops::grow<Form2dLong>(ext, &m_point, 1, matrix);
    return true;
}

bool PvDoPoint2dLongRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                       long long &marker)
{
    return Ops::select<Form2dLong>(link, matrix, &m_point, 1, marker);
}

int PvDoPoint2dLongRecord::pointCount() const
{
    return 1;
}

// Takes effect for exactly one point; a null list or another count leaves the old point as it was,
// and the caller is not told.
void PvDoPoint2dLongRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    if (points && count == 1)
        m_point = Form2dLong::store(points[0]);
}

bool PvDoLine2dLongRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    return renderer && renderer->polylineOut(m_points, 2, false);
}

PvDoDisplayRecord *PvDoLine2dLongRecord::copy()
{
    auto *other = new PvDoLine2dLongRecord;
    other->m_flag = m_flag;
    other->m_points[0] = m_points[0];
    other->m_points[1] = m_points[1];
    return other;
}

void PvDoLine2dLongRecord::transform(const PvGrMatrix3d &matrix)
{
    Ops::transform<Form2dLong>(m_points, 2, matrix);
}

bool PvDoLine2dLongRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    Ops::grow<Form2dLong>(ext, m_points, 2, matrix);
    return true;
}

bool PvDoLine2dLongRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                      long long &marker)
{
    return Ops::select<Form2dLong>(link, matrix, m_points, 2, marker);
}

int PvDoLine2dLongRecord::pointCount() const
{
    return 2;
}

// A line has two fixed ends, so a list of 1 or 3 points is ignored as a whole rather than cut or
// padded, and both old ends stay.
void PvDoLine2dLongRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    if (!points || count != 2)
        return;
    m_points[0] = Form2dLong::store(points[0]);
    m_points[1] = Form2dLong::store(points[1]);
}

PvDoPolyline2dLongRecord::~PvDoPolyline2dLongRecord()
{
    releaseOwnPoints();
}

// Points in place lie in the same block as the record and go when that block goes; handing them to
// releasePoints would free an address inside a block. Clearing the flag afterwards matters,
// because the next array stored in m_points is a separate one that must be released. m_count is
// not touched, so a caller that goes on using the record has to set it.
void PvDoPolyline2dLongRecord::releaseOwnPoints()
{
    if (!m_pointsInPlace)
        Ops::releasePoints(m_points);
    m_points = nullptr;
    m_pointsInPlace = 0;
}

// Builds the record and room for its points in one block. The points are not filled in here: the
// caller writes count of them through m_points before the record is used. Null means the count is
// outside 2 to kMostPointsInPlace, while running out of memory throws.
PvDoPolyline2dLongRecord *PvDoPolyline2dLongRecord::allocateInPlace(unsigned int count)
{
    using Point = PvGrPoint2d<int>;
    static_assert(alignof(Point) <= alignof(PvDoPolyline2dLongRecord),
                  "the points follow the record without padding");
    if (count < 2 || count > kMostPointsInPlace)
        return nullptr;
    // The block is freed by the record's own operator delete, which takes any block of the
    // heap whatever its size.
    void *raw = allocRawMem(sizeof(PvDoPolyline2dLongRecord) + std::size_t(count) * sizeof(Point));
    if (!raw)
        throw std::bad_alloc();
    auto *record = new (raw) PvDoPolyline2dLongRecord;
    // record + 1 is the first byte after the record, which is where the extra room asked for above
    // begins. For count 3 the points sit at m_points[0] to m_points[2] and end with the block.
    record->m_points = reinterpret_cast<Point *>(record + 1);
    record->m_pointsInPlace = 1;
    record->m_count = count;
    return record;
}

bool PvDoPolyline2dLongRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    return renderer && renderer->polylineOut(m_points, int(m_count), false);
}

// Shared by copy() here and in the derived records, which differ in the object they create. The
// target gets a separate array even when this record holds its points in place. It must be another
// record, since its points are released before these are read.
void PvDoPolyline2dLongRecord::copyContentsTo(PvDoPolyline2dLongRecord &other) const
{
    other.m_flag = m_flag;
    other.releaseOwnPoints();
    other.m_points = Ops::duplicate<Form2dLong>(m_points, m_count);
    // The count drops to 0 when no array came back, so that no loop over m_count runs on a null
    // pointer.
    other.m_count = other.m_points ? m_count : 0;
}

PvDoDisplayRecord *PvDoPolyline2dLongRecord::copy()
{
    auto *other = new PvDoPolyline2dLongRecord;
    copyContentsTo(*other);
    return other;
}

void PvDoPolyline2dLongRecord::transform(const PvGrMatrix3d &matrix)
{
    Ops::transform<Form2dLong>(m_points, m_count, matrix);
}

bool PvDoPolyline2dLongRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    Ops::grow<Form2dLong>(ext, m_points, m_count, matrix);
    return true;
}

bool PvDoPolyline2dLongRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                          long long &marker)
{
    return Ops::select<Form2dLong>(link, matrix, m_points, m_count, marker);
}

int PvDoPolyline2dLongRecord::pointCount() const
{
    return int(m_count);
}

// The common path of the setVertexList methods; minimum is 2 for a polyline and 3 for a polygon.
// The arguments are tested before the old points are released, so a rejected list leaves the
// record unchanged.
void PvDoPolyline2dLongRecord::assignPoints(unsigned int count, const KtGePoint3d *points,
                                            unsigned int minimum)
{
    if (!points || count < minimum)
        return;
    releaseOwnPoints();
    m_points = Ops::storeAll<Form2dLong>(points, count);
    m_count = count;
}

void PvDoPolyline2dLongRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    assignPoints(count, points, 2);
}

// Takes points that are already in the stored integer form, so they are duplicated without
// conversion. They must not be the record's own array, which is released first.
void PvDoPolyline2dLongRecord::setStoredVertexList(unsigned int count,
                                                   const PvGrPoint2d<int> *points)
{
    if (!points || count < 2)
        return;
    releaseOwnPoints();
    m_points = Ops::duplicate<Form2dLong>(points, count);
    m_count = count;
}

// Needs its own override: the inherited one would create a plain polyline and lose both the
// sub-polyline type and the id.
PvDoDisplayRecord *PvDoPolyline2dLongSubRecord::copy()
{
    auto *other = new PvDoPolyline2dLongSubRecord;
    copyContentsTo(*other);
    other->m_subPlineId = m_subPlineId;
    return other;
}

bool PvDoPolyline2dLongSubRecord::isSubPlineRecord()
{
    return true;
}

long long PvDoPolyline2dLongSubRecord::getSubPlineId()
{
    return m_subPlineId;
}

void PvDoPolyline2dLongSubRecord::setSubPlineId(long long id)
{
    m_subPlineId = id;
}

bool PvDoPolygon2dLongRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    return Ops::drawPolygon<Form2dLong>(drawInfo, m_points, m_count);
}

PvDoDisplayRecord *PvDoPolygon2dLongRecord::copy()
{
    auto *other = new PvDoPolygon2dLongRecord;
    copyContentsTo(*other);
    return other;
}

bool PvDoPolygon2dLongRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                         long long &marker)
{
    return Ops::selectPolygon<Form2dLong>(link, matrix, m_flag, m_points, m_count, marker);
}

// With fewer than three points there is no area, so a list of 2 that a polyline would accept
// leaves the polygon as it was.
void PvDoPolygon2dLongRecord::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    assignPoints(count, points, 3);
}

// Packs several chains into one block: the record, then the points of all chains end to end, then
// one count per chain. Counts {2, 3} give five points, with the counts starting where a sixth
// point would be. Null is returned for fewer than two chains, a missing array or a chain of fewer
// than two points.
PvDoStrokeSet2dLongRecord *PvDoStrokeSet2dLongRecord::create(unsigned int chains,
                                                             const unsigned int *counts,
                                                             const PvGrPoint2d<int> *points)
{
    using Point = PvGrPoint2d<int>;
    static_assert(sizeof(PvDoStrokeSet2dLongRecord) % alignof(Point) == 0
                          && alignof(Point) >= alignof(unsigned int),
                  "the points and then the counts follow the record without padding");
    if (chains < 2 || !counts || !points)
        return nullptr;
    std::size_t total = 0;
    for (unsigned int i = 0; i < chains; ++i) {
        if (counts[i] < 2)
            return nullptr;
        total += counts[i];
    }
    // The limit of 134217728 keeps the total within the unsigned int stored below and within the
    // int that pointCount returns.
    if (total > (std::size_t(1) << 27) || chains > (1u << 27))
        return nullptr;
    void *raw = allocRawMem(sizeof(PvDoStrokeSet2dLongRecord) + total * sizeof(Point)
                            + std::size_t(chains) * sizeof(unsigned int));
    if (!raw)
        throw std::bad_alloc();
    auto *record = new (raw) PvDoStrokeSet2dLongRecord;
    record->m_chains = chains;
    // In this record m_points is the number of points over all chains, not an array as in the
    // polyline record.
    record->m_points = static_cast<unsigned int>(total);
    std::memcpy(record->writablePoints(), points, total * sizeof(Point));
    std::memcpy(record->writablePoints() + total, counts,
                std::size_t(chains) * sizeof(unsigned int));
    return record;
}

bool PvDoStrokeSet2dLongRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    const PvGrPoint2d<int> *chain = points();
    const unsigned int *count = counts();
    bool result = true;
    // The chain pointer has to advance before i does, because the step is the length of the chain
    // just drawn. With counts {2, 3} the chains start at points 0 and 2.
    for (unsigned int i = 0; i < m_chains; chain += count[i], ++i)
        result = renderer->polylineOut(chain, int(count[i]), false);
    return result;
}

// Goes through create, so the copy is again a single block; it can be null if create refuses,
// which is why the flag is set under a test.
PvDoDisplayRecord *PvDoStrokeSet2dLongRecord::copy()
{
    PvDoStrokeSet2dLongRecord *other = create(m_chains, counts(), points());
    if (other)
        other->m_flag = m_flag;
    return other;
}

void PvDoStrokeSet2dLongRecord::transform(const PvGrMatrix3d &matrix)
{
    // The chains lie end to end, so one pass over all the points moves them without looking at the
    // counts.
    Ops::transform<Form2dLong>(writablePoints(), m_points, matrix);
}

bool PvDoStrokeSet2dLongRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    // The box of all the points is the box the chains' records would grow one by one.
    Ops::grow<Form2dLong>(ext, points(), m_points, matrix);
    return true;
}

bool PvDoStrokeSet2dLongRecord::isSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                           long long &marker)
{
    marker = 0;
    const bool crossing = link.getSelectionMode() == PvDoSelectionMethod::kCrossing;
    const PvGrPoint2d<int> *chain = points();
    const unsigned int *count = counts();
    for (unsigned int i = 0; i < m_chains; chain += count[i], ++i) {
        long long ignored = 0;
        const bool hit = Ops::select<Form2dLong>(link, matrix, chain, count[i], ignored);
        // Crossing needs one chain that is hit, while the other modes need all of them. For chains
        // answering yes, no, yes, crossing returns true at the first and another mode returns
        // false at the second.
        if (hit == crossing)
            return hit;
    }
    // Reached when no chain settled the matter: false for crossing, as none was hit, and true
    // otherwise, as none failed.
    return !crossing;
}

int PvDoStrokeSet2dLongRecord::pointCount() const
{
    return int(m_points);
}
