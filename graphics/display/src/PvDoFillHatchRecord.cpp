// The fill hatch record: boundary loops replayed through the renderer's fill output.

#include "PvDoFillHatchRecord.h"

#include "ITavoGrRenderer.h"
#include "KtGeExtents3d.h"
#include "KtGePoint3d.h"
#include "PvDoDrawInfo.h"
#include "PvDoHitTest.h"
#include "PvGsEnvironment.h"
#include "PvTagFillOutInfo.h"

// Keeps boundary loops with a fill description and hands both to the renderer, or draws just the
// loop outlines when the draw info asks for them. The record owns the description and each point
// array; m_loops and m_loopCounts run in parallel, so they must grow and shrink together. Extents
// come from one shared walk over the loops, which takes a different matrix for drawing than for
// measuring.
PvDoFillHatchRecord::PvDoFillHatchRecord() : m_pFillInfo(new PvTagFillOutInfo) {}

// Makes a deep copy, so that each record can delete its own description and point arrays without
// touching the other's.
PvDoFillHatchRecord::PvDoFillHatchRecord(const PvDoFillHatchRecord &other)
    : PvDoPrimitiveRecord(),
      m_pFillInfo(other.m_pFillInfo ? other.m_pFillInfo->clone() : nullptr),
      m_placement(other.m_placement)
{
    m_flag = other.m_flag;
    const int loops = other.m_loops.length();
    for (int i = 0; i < loops; ++i) {
        const KtGePoint3d *source = other.m_loops[i];
        const unsigned int count = static_cast<unsigned int>(other.m_loopCounts[i]);
        KtGePoint3d *points = nullptr;
        if (source && count > 0) {
            points = new KtGePoint3d[count];
            for (unsigned int j = 0; j < count; ++j)
                points[j] = source[j];
        }
        // A loop without points is still added as null, which keeps indexes equal in both arrays.
        m_loops.push_back(points);
        m_loopCounts.push_back(other.m_loopCounts[i]);
    }
}

PvDoFillHatchRecord::~PvDoFillHatchRecord()
{
    delete m_pFillInfo; // its name and colours go with it
    clearVertexListArray();
}

bool PvDoFillHatchRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    if (const PvGsEnvironment *env = drawInfo.environment) {
        // While panning or zooming, hatches are left out unless zoomDisplayHatch is set, and this
        // too counts as success.
        if (!env->zoomDisplayHatch && env->panOrZoomActive)
            return true;
    }
    ITavoGrRenderer *renderer = drawInfo.renderer;
    if (!renderer)
        return false;
    if (m_pFillInfo)
        m_pFillInfo->view = drawInfo.view;

    if (drawInfo.fillOutlines) {
        bool result = false;
        const int loops = m_loops.length();
        for (int i = 0; i < loops; ++i) {
            // Open polylines: a loop that repeats its first point draws its closing edge.
            // A count beyond the renderer's int range is not a loop it could draw.
            if (m_loops[i] && m_loopCounts[i] >= 3)
                result = renderer->polylineOut(m_loops[i], m_loopCounts[i], false);
        }
        return result;
    }

    // The box passed along is measured in the fill's own coordinates, not in those of the device.
    KtGeExtents3d box;
    getEcsExtent(box);
    return renderer->fillOut(m_pFillInfo, m_loops, m_loopCounts, box);
}

PvDoDisplayRecord *PvDoFillHatchRecord::copy()
{
    return new PvDoFillHatchRecord(*this);
}

void PvDoFillHatchRecord::transform(const PvGrMatrix3d &matrix)
{
    // The loops are in world space and the matrix acts in the placement's space.
    KtGeMatrix3d m = matrix.m_matrix;
    // Applying the placement after this product equals applying the matrix to the placed points.
    // If the placement scales by 2 and the matrix moves by 10, the stored points move by 5.
    if (m_placement.classBits())
        m = m_placement.m_matrix.inverse() * matrix.m_matrix * m_placement.m_matrix;
    const int loops = m_loops.length();
    for (int i = 0; i < loops; ++i) {
        KtGePoint3d *points = m_loops[i];
        if (!points)
            continue;
        const unsigned int count = static_cast<unsigned int>(m_loopCounts[i]);
        for (unsigned int j = 0; j < count; ++j)
            points[j] = m * points[j];
    }
}

bool PvDoFillHatchRecord::calExtents(KtGeExtents3d &ext, const PvGrMatrix3d &matrix)
{
    return addLoops(ext, matrix * m_placement);
}

bool PvDoFillHatchRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &, long long &)
{
    return false;
}

// Takes ownership of the points, which must come from new[] because clearVertexListArray frees
// them with delete[]. Null is accepted and is passed over when drawing and measuring.
void PvDoFillHatchRecord::setVertexList(unsigned int count, KtGePoint3d *points)
{
    m_loops.push_back(points);
    m_loopCounts.push_back(static_cast<int>(count));
}

void PvDoFillHatchRecord::clearVertexListArray()
{
    const int loops = m_loops.length();
    for (int i = 0; i < loops; ++i)
        delete[] m_loops[i];
    // The lengths are reset after the arrays are freed, so no stale pointer remains and the record
    // can take new loops.
    m_loops.setLogicalLength(0);
    m_loopCounts.setLogicalLength(0);
}

bool PvDoFillHatchRecord::calOneCurExtents(unsigned int count, const KtGePoint3d *points,
                                           KtGeExtents3d &extents, const PvGrMatrix3d *matrix)
{
    // An empty loop is no failure; it just leaves the extents as they were.
    if (count == 0 || !points)
        return true;
    KtGeExtents3d box;
    for (unsigned int i = 0; i < count; ++i)
        box.addPoint(matrix ? *matrix * points[i] : points[i]);
    if (box.isValidExtents()) {
        extents.addPoint(box.minPoint());
        extents.addPoint(box.maxPoint());
    }
    return true;
}

void PvDoFillHatchRecord::getEcsExtent(KtGeExtents3d &extents)
{
    if (!m_pFillInfo)
        return;
    // The inverse of the fill matrix brings the loop points into the fill's coordinates. Without a
    // description there is no such space, and the box stays empty.
    const PvGrMatrix3d toFill(m_pFillInfo->fillMatrix.m_matrix.inverse());
    addLoops(extents, toFill);
}

bool PvDoFillHatchRecord::oneCurIsSelected(const PvDoSelectorLink &link, const PvGrMatrix3d &matrix,
                                           long long &marker, unsigned int count,
                                           const KtGePoint3d *points)
{
    marker = 0;
    return PvDoRecordSelection<double, KtGePoint3d>::selectPolylineRecordHelper(link, matrix,
                                                                                points, int(count));
}

void PvDoFillHatchRecord::setFillOutInfo(PvTagFillOutInfo *info)
{
    // Setting the same description again must not delete it. Otherwise the old one is freed and
    // the record owns the new one, which may be null.
    if (info == m_pFillInfo)
        return;
    delete m_pFillInfo;
    m_pFillInfo = info;
}

bool PvDoFillHatchRecord::addLoops(KtGeExtents3d &extents, const PvGrMatrix3d &matrix) const
{
    // The running box grows across the loops, so each pass adds the union so far; repeating
    // earlier corners does not change the result.
    KtGeExtents3d running;
    bool hadPoints = false;
    const int loops = m_loops.length();
    for (int i = 0; i < loops; ++i) {
        const KtGePoint3d *points = m_loops[i];
        if (!points)
            continue;
        calOneCurExtents(static_cast<unsigned int>(m_loopCounts[i]), points, running, &matrix);
        // An empty running box has corners at +-1e20 that must not reach the extents.
        if (!running.isValidExtents())
            continue;
        extents.addPoint(running.minPoint());
        extents.addPoint(running.maxPoint());
        hadPoints = true;
    }
    return hadPoints;
}
