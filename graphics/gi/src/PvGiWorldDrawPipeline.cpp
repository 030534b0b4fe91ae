// The line pipeline of the world draw: entries, draw, proc and out stages of open and closed
// figures, and the cutting of infinite lines and rays to the view.

#include "KtCmEntityColor.h"
#include "KtGiFaceData.h"
#include "PvDoDisplayObject.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoPolyline3dRecord.h"
#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"
#include "PvGiPlineHelper.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr int kIsolineProperty = 1;
constexpr int kColorIndexNone = 257;
// The largest block of the heap's small-object pools.
constexpr std::size_t kSmallHeapUnit = 256;

bool samePoint(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return a.isEqualTo(b);
}

/// Whether an integer polyline record of count points is better made with its points in its
/// own block: when the two fit one of the heap's small units together, or when the points alone
/// are too many for one already and the C library takes them anyway. In between the points keep
/// an array of their own, which a small unit still holds, as do more points than a record's own
/// block takes.
bool pointsInPlacePay(std::size_t count)
{
    if (count > PvDoPolyline2dLongRecord::kMostPointsInPlace)
        return false;
    return sizeof(PvDoPolyline2dLongRecord) + count * sizeof(PvGrPoint2d<int>) <= kSmallHeapUnit
           || count * sizeof(PvGrPoint2d<int>) > kSmallHeapUnit;
}

template <class Record> Record *makeRecord(int count, const KtGePoint3d *points)
{
    auto *record = new Record;
    record->setVertexList(static_cast<unsigned int>(count), points);
    return record;
}

} // namespace

const KtGePoint3d *PvGiWorldDrawImpl::toWorld(std::uint32_t count, const KtGePoint3d *points,
                                              const KtGeVector3d *&normal,
                                              KtGeVector3d &transformed) const
{
    if (m_models.empty() || m_models.back().matrix.classBits() == 0)
        return points;
    const PvGrMatrix3d &matrix = m_models.back().matrix;
    if (m_pointBuffer.size() < count)
        m_pointBuffer.resize(count);
    PvGrTransformPoints(matrix, points, count, m_pointBuffer.data());
    if (normal) {
        transformed = *normal;
        transformed.transformBy(matrix.m_matrix);
        normal = &transformed;
    }
    return m_pointBuffer.data();
}

bool PvGiWorldDrawImpl::polyline(std::uint32_t count, const KtGePoint3d *points,
                                 const KtGeVector3d *normal, std::int64_t subEntityMarker) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    // Only the layer-0 substitution of the layer test: a polyline on a frozen layer is still
    // recorded, so its layer's traits are not looked up for every polyline.
    PvGiSubEntityTraitsImpl &traits = self->subEntityTraits();
    KtDbObjectId layerId = traits.layerId();
    if (affectLayerID(layerId))
        traits.setLayer(layerId);
    if (!points || count == 0)
        return false;
    if (m_plainStrokes)
        return self->plainStrokeOut(count, points, subEntityMarker);
    KtGeVector3d transformed;
    const KtGePoint3d *world = toWorld(count, points, normal, transformed);
    return self->polylineDraw(static_cast<int>(count), world, normal, nullptr, subEntityMarker);
}

bool PvGiWorldDrawImpl::setPlainStrokes(bool on)
{
    flushStrokes();
    const bool was = m_plainStrokes;
    m_plainStrokes = on;
    return was;
}

bool PvGiWorldDrawImpl::plainStrokeOut(std::uint32_t count, const KtGePoint3d *points,
                                       std::int64_t marker)
{
    // With no pattern, no extrusion and no clip level the draw and proc stages only pass the
    // points on; the normal would serve the extrusion alone, so it is not carried into world.
    const int n = static_cast<int>(count);
    if (n < 2)
        return false;
    if ((marker == 0 || marker == -1) && m_integerCoordinates && !m_forced3d && m_pView
        && m_pView->mode() <= 1 && getCurrentDisplayObject()) {
        plainStrokeOut2dLong(n, points);
        return true;
    }
    const KtGeVector3d *noNormal = nullptr;
    KtGeVector3d unused;
    const KtGePoint3d *world = toWorld(count, points, noNormal, unused);
    if (marker == 0 || marker == -1)
        polylineOut(n, world);
    else
        polylineOutWithSubId(n, world, marker);
    return true;
}

void PvGiWorldDrawImpl::plainStrokeOut2dLong(int count, const KtGePoint3d *points)
{
    const KtGeVector3d *noNormal = nullptr;
    KtGeVector3d unused;
    const KtGePoint3d *world = toWorld(static_cast<std::uint32_t>(count), points, noNormal, unused);
    // A stroke that is a point gets its point record after the strokes held.
    if (count == 2 && samePoint(world[0], world[1])) {
        polylineOut(count, world);
        return;
    }
    // A trait record it makes comes after the strokes held.
    createTraitRecord();
    PvDoDisplayObject *object = getCurrentDisplayObject();
    const bool selectionGeom = m_traits.selectionGeom();
    // A record's block stays within the heap's small units; past them the C library would
    // take each in pages of its own.
    const std::size_t bytes =
            sizeof(PvDoStrokeSet2dLongRecord)
            + (m_heldStrokePointCount + std::size_t(count)) * sizeof(PvGrPoint2d<int>)
            + (m_heldStrokeCounts.size() + 1) * sizeof(unsigned int);
    if (object != m_heldStrokeObject || selectionGeom != m_heldStrokeSelectionGeom
        || bytes > kSmallHeapUnit)
        flushStrokes();
    m_heldStrokeObject = object;
    m_heldStrokeSelectionGeom = selectionGeom;
    // The limit units and their rounding are those of polylineOut and the records it makes.
    const PvGrMatrix3d &m = m_pView->wcsTo2dLimitMatrix(false);
    if (m_outBuffer.size() < static_cast<std::size_t>(count))
        m_outBuffer.resize(count);
    PvGrTransformPoints(m, world, static_cast<std::size_t>(count), m_outBuffer.data());
    // The storage only grows; the points held are the first m_heldStrokePointCount of it.
    const std::size_t first = m_heldStrokePointCount;
    if (m_heldStrokeStored.size() < first + static_cast<std::size_t>(count))
        m_heldStrokeStored.resize(2 * (first + static_cast<std::size_t>(count)));
    m_heldStrokePointCount = first + static_cast<std::size_t>(count);
    PvGrPoint2d<int> *out = m_heldStrokeStored.data() + first;
    const KtGePoint3d *flat = m_outBuffer.data();
    for (int i = 0; i < count; ++i) {
        out[i].x = pvDoRoundToLong(flat[i].x);
        out[i].y = pvDoRoundToLong(flat[i].y);
    }
    m_heldStrokeCounts.push_back(static_cast<unsigned int>(count));
    addToExtents(count, world);
}

namespace {

/// The record of one held stroke: a line record for two points, else a polyline record with its
/// points in its own block.
PvDoDisplayRecord *heldStrokeRecord(const PvGrPoint2d<int> *stored, unsigned int count)
{
    if (count == 2) {
        auto *line = new PvDoLine2dLongRecord;
        line->setStoredPoints(stored[0], stored[1]);
        return line;
    }
    if (!pointsInPlacePay(count)) {
        auto *polyline = new PvDoPolyline2dLongRecord;
        polyline->setStoredVertexList(count, stored);
        return polyline;
    }
    return PvDoPolyline2dLongRecord::withPointsInPlace(
            count, [&](PvGrPoint2d<int> *out) { std::copy(stored, stored + count, out); });
}

} // namespace

void PvGiWorldDrawImpl::flushStrokes()
{
    if (m_heldStrokeCounts.empty())
        return;
    PvDoDisplayObject *object = m_heldStrokeObject;
    const unsigned int *counts = m_heldStrokeCounts.data();
    std::size_t chains = m_heldStrokeCounts.size();
    const PvGrPoint2d<int> *stored = m_heldStrokeStored.data();

    // Nothing stays held, whatever happens below.
    struct Release
    {
        PvGiWorldDrawImpl &self;

        ~Release()
        {
            self.m_heldStrokePointCount = 0;
            self.m_heldStrokeCounts.clear();
            self.m_heldStrokeObject = nullptr;
        }
    } release{*this};

    const auto add = [&](PvDoDisplayRecord *record) {
        if (!record)
            return;
        if (m_heldStrokeSelectionGeom)
            record->addFlag(1);
        object->addWorldDrawRecord(record);
    };
    // A simple display object tells a lone point or line after its first record by the record
    // that follows the first: strokes that would open the list keep the first its own record.
    if (chains > 1 && !object->getDisplyRecordHead()) {
        add(heldStrokeRecord(stored, counts[0]));
        stored += counts[0];
        ++counts;
        --chains;
    }
    if (chains == 1)
        add(heldStrokeRecord(stored, counts[0]));
    else
        add(PvDoStrokeSet2dLongRecord::create(static_cast<unsigned int>(chains), counts, stored));
}

bool PvGiWorldDrawImpl::polygon(std::uint32_t count, const KtGePoint3d *points) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!self->isCurrentSegmentNeedToDraw() || !points || count < 3)
        return false;
    const KtGeVector3d *noNormal = nullptr;
    KtGeVector3d unused;
    const KtGePoint3d *world = toWorld(count, points, noNormal, unused);
    PvGiFillTypeAutoRestore guard(self, m_pView ? m_pView->viewDir() : KtGeVector3d::kZAxis);
    return self->polygonDraw(static_cast<int>(count), world);
}

bool PvGiWorldDrawImpl::xline(const KtGePoint3d &p1, const KtGePoint3d &p2) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    self->isCurrentSegmentNeedToDraw();
    KtGePoint3d first = p1;
    KtGePoint3d second = p2;
    // The direction is judged in world coordinates, where the view direction is.
    if (!m_models.empty() && m_models.back().matrix.classBits() != 0) {
        first = m_models.back().matrix * first;
        second = m_models.back().matrix * second;
    }
    if (m_pView) {
        const KtGeVector3d perpendicular = m_pView->viewDirOriginal().perpVector().normal();
        if ((second - first).dotProduct(perpendicular) < 0.0)
            std::swap(first, second);
    }
    self->xlineOrRayProc(-1.7976931348623157e308, first, second);
    return true;
}

bool PvGiWorldDrawImpl::ray(const KtGePoint3d &base, const KtGePoint3d &through) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    self->isCurrentSegmentNeedToDraw();
    KtGePoint3d first = base;
    KtGePoint3d second = through;
    if (!m_models.empty() && m_models.back().matrix.classBits() != 0) {
        first = m_models.back().matrix * first;
        second = m_models.back().matrix * second;
    }
    self->xlineOrRayProc(0.0, first, second);
    return true;
}

bool PvGiWorldDrawImpl::polylineDraw(int count, const KtGePoint3d *points,
                                     const KtGeVector3d *normal, const KtGeVector3d *extrusion,
                                     std::int64_t marker)
{
    if (!points || count < 2)
        return false;
    // The engine draws the dashes through the later stages itself.
    if (polylineLinetypeStep(count, points, normal))
        return false;
    // Clip boundaries join here once their engine exists.
    KtGeVector3d thick;
    const double thickness = m_traits.thickness();
    if (!extrusion && normal && std::fabs(thickness) > 1e-10) {
        thick = normal->normal() * thickness;
        extrusion = &thick;
    }
    if (m_pClipStackTop) {
        // The clip levels draw the visible runs through the proc stage themselves.
        m_pClipStackTop->clipPolyline(this, count, points, normal, extrusion,
                                      static_cast<int>(marker));
        return false;
    }
    return polylineProc(count, points, normal, extrusion, marker);
}

bool PvGiWorldDrawImpl::isExtruded(const KtGeVector3d *extrusion) const
{
    if (!extrusion || extrusion->isZeroLength())
        return false;
    return !(m_pView && extrusion->isParallelTo(m_pView->viewDir()));
}

bool PvGiWorldDrawImpl::lineMode() const
{
    return m_pView && m_pView->mode() <= 2;
}

bool PvGiWorldDrawImpl::polylineProc(int count, const KtGePoint3d *points,
                                     const KtGeVector3d *normal, const KtGeVector3d *extrusion,
                                     std::int64_t marker)
{
    (void)normal;
    if (!points || count < 2)
        return false;
    if (!isExtruded(extrusion)) {
        if (marker == 0 || marker == -1)
            polylineOut(count, points);
        else
            polylineOutWithSubId(count, points, marker);
        return true;
    }
    const KtGeVector3d &e = *extrusion;
    if (lineMode()) {
        for (int i = 0; i + 1 < count; ++i) {
            const KtGePoint3d wall[5] = {points[i], points[i + 1], points[i + 1] + e, points[i] + e,
                                         points[i]};
            polylineOut(5, wall);
        }
        return true;
    }
    std::vector<KtGePoint3d> vertices(2 * static_cast<std::size_t>(count));
    std::vector<int> faces;
    faces.reserve(5 * static_cast<std::size_t>(count - 1));
    for (int i = 0; i < count; ++i) {
        vertices[2 * i] = points[i];
        vertices[2 * i + 1] = points[i] + e;
    }
    for (int i = 0; i + 1 < count; ++i)
        faces.insert(faces.end(), {4, 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2});
    shellProc(2 * count, vertices.data(), static_cast<int>(faces.size()), faces.data(), nullptr,
              nullptr, nullptr);
    return true;
}

bool PvGiWorldDrawImpl::polygonDraw(int count, const KtGePoint3d *points)
{
    if (!points || count < 3)
        return false;
    if (m_pClipStackTop) {
        m_pClipStackTop->clip2DPolygon(this, count, points);
        return false;
    }
    polygonOut(count, points);
    return true;
}

void PvGiWorldDrawImpl::polygonProc(int count, const KtGePoint3d *points,
                                    const KtGeVector3d *normal, const KtGeVector3d *extrusion,
                                    bool solid)
{
    if (!points || count < 2)
        return;
    if (!isExtruded(extrusion)) {
        if (count <= 2) {
            polylineOut(count, points);
            return;
        }
        if (!lineMode()) {
            // A filled piece seen in plan is filled in every render mode, as a solid is: as a
            // shell face it would be painted only by a shading renderer, and in the hidden mode
            // in the background colour, leaving the edges of the pieces of a wide polyline.
            if (m_pView && m_traits.fillType() == kKtGiFillAlways
                && (!normal || solid || normal->isZeroLength()
                    || normal->isParallelTo(m_pView->viewDir()))) {
                polygonOut(count, points);
                return;
            }
            std::vector<int> faces(static_cast<std::size_t>(count) + 1);
            faces[0] = count;
            for (int i = 0; i < count; ++i)
                faces[i + 1] = i;
            KtGiFaceData faceData;
            if (normal)
                faceData.setNormals(normal);
            shellProc(count, points, count + 1, faces.data(), nullptr, normal ? &faceData : nullptr,
                      nullptr);
            return;
        }
        if (!normal || solid || normal->isZeroLength() || normal->isParallelTo(m_pView->viewDir()))
            polygonOut(count, points);
        else
            polylineOut(count, points);
        return;
    }
    const KtGeVector3d &e = *extrusion;
    if (solid || !lineMode()) {
        // A closed prism: the moved cap first, then the piece itself.
        std::vector<KtGePoint3d> prism(2 * static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            prism[i] = points[i] + e;
            prism[count + i] = points[i];
        }
        KtArray<int> faces;
        PVGI_PLINE_HELPER::buildSolid(2 * count, faces);
        shellProc(2 * count, prism.data(), faces.length(), faces.asArrayPtr(), nullptr, nullptr,
                  nullptr);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const KtGePoint3d &a = points[i];
        const KtGePoint3d &b = points[(i + 1) % count];
        const KtGePoint3d wall[5] = {a, b, b + e, a + e, a};
        polylineOut(5, wall);
    }
}

void PvGiWorldDrawImpl::xlineOrRayProc(double start, const KtGePoint3d &p1, const KtGePoint3d &p2)
{
    if (samePoint(p1, p2) || !m_pView)
        return;

    struct GrowGuard
    {
        PvGiWorldDrawImpl &sink;
        bool saved;

        ~GrowGuard() { sink.setGrowExtents(saved); }
    } guard{*this, m_growExtents};

    m_growExtents = false;

    const KtGeMatrix3d m = m_pView->projectionMatrix() * m_pView->viewingMatrix();
    const KtGePoint3d q1 = m * p1;
    const KtGePoint3d q2 = m * p2;
    const double ex = q2.x - q1.x;
    const double ey = q2.y - q1.y;
    const double g = ex * ex + ey * ey;
    if (g < 2.220446049250313e-16) {
        const KtGePoint3d dot[2] = {p1, p1};
        polylineDraw(2, dot, nullptr, nullptr, -1);
        return;
    }
    const double len = std::sqrt(g);
    const double ux = ex / len;
    const double uy = ey / len;
    const double along = -(q1.x * ux + q1.y * uy);
    const double cx = q1.x + along * ux;
    const double cy = q1.y + along * uy;
    if (cx * cx + cy * cy > 2.0)
        return;
    const double tA = (along - kSqrt2) / len;
    const double tB = (along + kSqrt2) / len;
    const KtGeVector3d a = p2 - p1;
    KtGePoint3d segment[2];
    if (start <= -1.0) {
        segment[0] = p1 + a * tA;
        segment[1] = p1 + a * tB;
    } else {
        if (tB < 0.0)
            return;
        segment[0] = tA < 0.0 ? p1 : p1 + a * tA;
        segment[1] = p1 + a * tB;
    }
    polylineDraw(2, segment, nullptr, nullptr, -1);
}

// The out stage.

void PvGiWorldDrawImpl::addToExtents(int count, const KtGePoint3d *points)
{
    if (!m_growExtents)
        return;
    // Grown in locals: the member would be stored and reloaded for every point. A box once
    // valid stays valid (a NaN coordinate loses every comparison), so only the points up to the
    // first valid box need the empty-box test.
    KtGeExtents3d box = m_currentExtents;
    int i = 0;
    for (; i < count && !box.isValidExtents(); ++i)
        box.addPoint(points[i]);
    if (i == count) {
        m_currentExtents = box;
        return;
    }
    KtGePoint3d low = box.minPoint();
    KtGePoint3d high = box.maxPoint();
    for (; i < count; ++i) {
        const KtGePoint3d &p = points[i];
        low.x = p.x < low.x ? p.x : low.x;
        low.y = p.y < low.y ? p.y : low.y;
        low.z = p.z < low.z ? p.z : low.z;
        high.x = p.x > high.x ? p.x : high.x;
        high.y = p.y > high.y ? p.y : high.y;
        high.z = p.z > high.z ? p.z : high.z;
    }
    m_currentExtents = KtGeExtents3d(low, high);
}

void PvGiWorldDrawImpl::appendRecord(PvDoDisplayRecord *record)
{
    flushStrokes();
    if (m_traits.selectionGeom())
        record->addFlag(1);
    getCurrentDisplayObject()->addWorldDrawRecord(record);
}

void PvGiWorldDrawImpl::polylineOut(int count, const KtGePoint3d *points)
{
    if (!points || count < 2 || !m_pView || !getCurrentDisplayObject())
        return;
    createTraitRecord();
    PvDoDisplayRecord *record = nullptr;
    const bool threeD = m_forced3d || m_pView->mode() > 1;
    if (threeD) {
        if (m_context.property() & kIsolineProperty)
            record = makeRecord<PvDoIsoline3dRecord>(count, points);
        else
            record = makeRecord<PvDoPolyline3dRecord>(count, points);
    } else {
        const PvGrMatrix3d &m = m_pView->wcsTo2dLimitMatrix(false);
        if (m_outBuffer.size() < static_cast<std::size_t>(count))
            m_outBuffer.resize(count);
        PvGrTransformPoints(m, points, static_cast<std::size_t>(count), m_outBuffer.data());
        const KtGePoint3d *flat = m_outBuffer.data();
        if (count == 2 && samePoint(points[0], points[1]))
            record = m_integerCoordinates ? static_cast<PvDoDisplayRecord *>(
                             makeRecord<PvDoPoint2dLongRecord>(1, flat))
                                          : makeRecord<PvDoPoint2dDoubleRecord>(1, flat);
        else if (count == 2)
            record = m_integerCoordinates ? static_cast<PvDoDisplayRecord *>(
                             makeRecord<PvDoLine2dLongRecord>(2, flat))
                                          : makeRecord<PvDoLine2dDoubleRecord>(2, flat);
        else if (m_integerCoordinates && pointsInPlacePay(count))
            // The same record as setVertexList makes, its points in the record's own block.
            record = PvDoPolyline2dLongRecord::withPointsInPlace(
                    static_cast<unsigned int>(count), [&](PvGrPoint2d<int> *out) {
                        for (int i = 0; i < count; ++i)
                            out[i] = {pvDoRoundToLong(flat[i].x), pvDoRoundToLong(flat[i].y)};
                    });
        else if (m_integerCoordinates)
            record = makeRecord<PvDoPolyline2dLongRecord>(count, flat);
        else
            record = makeRecord<PvDoPolyline2dDoubleRecord>(count, flat);
    }
    addToExtents(count, points);
    appendRecord(record);
}

void PvGiWorldDrawImpl::polylineOutWithSubId(int count, const KtGePoint3d *points,
                                             std::int64_t marker)
{
    if (!points || count < 2 || !m_pView || !getCurrentDisplayObject())
        return;
    const bool threeD = m_forced3d || m_pView->mode() > 1;
    const bool isoline = m_context.property() & kIsolineProperty;
    if ((threeD && isoline) || (!threeD && count == 2 && samePoint(points[0], points[1]))) {
        polylineOut(count, points);
        return;
    }
    createTraitRecord();
    PvDoDisplayRecord *record = nullptr;
    if (threeD) {
        auto *sub = makeRecord<PvDoPolyline3dSubRecord>(count, points);
        sub->setSubPlineId(marker);
        record = sub;
    } else {
        const PvGrMatrix3d &m = m_pView->wcsTo2dLimitMatrix(false);
        if (m_outBuffer.size() < static_cast<std::size_t>(count))
            m_outBuffer.resize(count);
        PvGrTransformPoints(m, points, static_cast<std::size_t>(count), m_outBuffer.data());
        if (m_integerCoordinates) {
            auto *sub = makeRecord<PvDoPolyline2dLongSubRecord>(count, m_outBuffer.data());
            sub->setSubPlineId(marker);
            record = sub;
        } else {
            auto *sub = makeRecord<PvDoPolyline2dDoubleSubRecord>(count, m_outBuffer.data());
            sub->setSubPlineId(marker);
            record = sub;
        }
    }
    addToExtents(count, points);
    appendRecord(record);
}

void PvGiWorldDrawImpl::polygonOut(int count, const KtGePoint3d *points)
{
    if (!points || count < 3 || !m_pView || !getCurrentDisplayObject())
        return;
    createTraitRecord();
    if (m_traits.fillType() == kKtGiFillNever) {
        if (samePoint(points[0], points[count - 1])) {
            polylineOut(count, points);
        } else {
            std::vector<KtGePoint3d> closed(points, points + count);
            closed.push_back(points[0]);
            polylineOut(count + 1, closed.data());
        }
        return;
    }
    PvDoDisplayRecord *record = nullptr;
    if (m_pView->mode() > 1) {
        record = makeRecord<PvDoPolygon3dRecord>(count, points);
    } else {
        const PvGrMatrix3d &m = m_pView->wcsTo2dLimitMatrix(false);
        if (m_outBuffer.size() < static_cast<std::size_t>(count))
            m_outBuffer.resize(count);
        PvGrTransformPoints(m, points, static_cast<std::size_t>(count), m_outBuffer.data());
        record = m_integerCoordinates
                         ? static_cast<PvDoDisplayRecord *>(
                                 makeRecord<PvDoPolygon2dLongRecord>(count, m_outBuffer.data()))
                         : makeRecord<PvDoPolygon2dDoubleRecord>(count, m_outBuffer.data());
    }
    if (!m_traits.selectionGeom()) {
        const KtCmEntityColor color = m_traits.trueColor();
        if (color.colorMethod() == KtCmEntityColor::kNone
            || (color.colorMethod() == KtCmEntityColor::kByACI
                && color.colorIndex() == kColorIndexNone))
            record->addFlag(4);
    }
    addToExtents(count, points);
    appendRecord(record);
}
