// A hatch's record at one annotation scale: its pattern, boundary copy and segment cache, their
// filing, and the record the hatch's object-context extension makes.

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbGeEdgesIO.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbHatchScaleContextData.h"
#include "KtDbHatchScaleContextDataImp.h"
#include "KtDbObjectContext.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix2d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace {
// Handed to the class definition macro below as the maker of blank records; the constructor it
// runs also attaches the implementation object.
KtRxObject *makeKtDbHatchScaleContextData()
{
    return new KtDbHatchScaleContextData;
}

// Constness is cast away so that const and non-const facade methods can share this one lookup. The
// downcast is unchecked, so the object must be a hatch scale record.
KtDbHatchScaleContextDataImp *hctxImp(const KtDbObject *object)
{
    return static_cast<KtDbHatchScaleContextDataImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbObject *>(object)));
}

/// The loop forms of the record: a polyline is filed only when the type has both the polyline
/// bit and the bit that chooses the polyline form.
bool hctxFilesPolyline(int loopType)
{
    return (loopType & KtDbHatch::kPolyline) && (loopType & KtDbHatchImp::kLoopPolylineInContext);
}

/// Whether a loop is filed without boundary data.
bool hctxLoopIsEmpty(const KtDbHatchImp::Loop &loop)
{
    // Only the form that would be filed counts: a loop whose type calls for a polyline but which
    // holds just edges is empty here. dxfOutFields relies on this test before it dereferences the
    // polyline or the edge array.
    if (hctxFilesPolyline(loop.loopType))
        return loop.polyline == nullptr;
    return !loop.edges || loop.edges->isEmpty();
}

// Makes a new array over the same curves; the caller owns the array, and no curve is copied. The
// pointers must have been stored as KtGeCurve2d pointers, because a cast back from void pointers
// adjusts nothing. An empty list still gives an array, not null.
KtArray<KtGeCurve2d *> *hctxEdgeArray(const KtArray<void *> &edgePtrs)
{
    auto *edges = new KtArray<KtGeCurve2d *>(edgePtrs.length(), 8);
    for (void *edge : edgePtrs)
        edges->append(static_cast<KtGeCurve2d *>(edge));
    return edges;
}

/// Gives loop the type and the curves (taken, not copied); the curves it held that are not
/// among them are destroyed.
void hctxSetLoop(KtDbHatchImp::Loop &loop, int loopType, const KtArray<void *> &edgePtrs)
{
    if (loop.edges) {
        // A caller may pass back curves it got from getLoopAt. With A and B held and B and C
        // given, A is destroyed, B stays alive and C is taken over; destroying B as well would
        // leave the new array pointing at freed memory.
        for (KtGeCurve2d *old : *loop.edges)
            if (!edgePtrs.contains(old))
                delete old;
        delete loop.edges;
        loop.edges = nullptr;
    }
    // After this call the loop holds curves only, whatever form its type names.
    delete loop.polyline;
    loop.polyline = nullptr;
    loop.loopType = loopType;
    loop.edges = hctxEdgeArray(edgePtrs);
}

/// The DXF edge code of a curve: 1 to 4, or -1 for any other kind.
int hctxDxfEdgeCode(const KtGeCurve2d *edge)
{
    const int code = KtDbGeEdgesDxfIO::edgeCode(edge);
    return code ? code : -1;
}

Tavo::ErrorStatus hctxDxfOutEdge(KtDbDxfFiler *filer, const KtGeCurve2d &edge)
{
    // The curve's own type selects the cast, so each static_cast matches the real class. Other
    // kinds write nothing and report success; dxfOutFields calls this only for curves with a
    // positive edge code.
    switch (edge.type()) {
    case KtGe::kLineSeg2d:
        return KtDbGeEdgesDxfIO::outFields(filer, static_cast<const KtGeLineSeg2d &>(edge));
    case KtGe::kCircArc2d:
        return KtDbGeEdgesDxfIO::outFields(filer, static_cast<const KtGeCircArc2d &>(edge));
    case KtGe::kEllipArc2d:
        return KtDbGeEdgesDxfIO::outFields(filer, static_cast<const KtGeEllipArc2d &>(edge));
    case KtGe::kNurbCurve2d:
        return KtDbGeEdgesDxfIO::outFields(filer, static_cast<const KtGeNurbCurve2d &>(edge));
    default:
        return Tavo::eOk;
    }
}

/// Reads one edge of DXF edge code 1 to 4; null with es set when reading failed.
KtGeCurve2d *hctxDxfInEdge(KtDbDxfFiler *filer, int code, Tavo::ErrorStatus &es)
{
    // Owns the curve while its fields are read, so a failed status or an exception destroys the
    // half-read curve. It is released to the caller only on eOk.
    std::unique_ptr<KtGeCurve2d> edge;
    switch (code) {
    case KtDbHatch::kLine: {
        auto *line = new KtGeLineSeg2d();
        edge.reset(line);
        es = KtDbGeEdgesDxfIO::inFields(filer, *line);
        break;
    }
    case KtDbHatch::kCirArc: {
        auto *arc = new KtGeCircArc2d();
        edge.reset(arc);
        es = KtDbGeEdgesDxfIO::inFields(filer, *arc);
        break;
    }
    case KtDbHatch::kEllArc: {
        auto *arc = new KtGeEllipArc2d();
        edge.reset(arc);
        es = KtDbGeEdgesDxfIO::inFields(filer, *arc);
        break;
    }
    case KtDbHatch::kSpline: {
        auto *spline = new KtGeNurbCurve2d();
        edge.reset(spline);
        es = KtDbGeEdgesDxfIO::inFields(filer, *spline);
        break;
    }
    default:
        // No reader ran for this code, so the error has to be set here; otherwise a null result
        // could come back with whatever status the caller put in es.
        es = Tavo::eInvalidDxfCode;
        return nullptr;
    }
    return es == Tavo::eOk ? edge.release() : nullptr;
}

// Takes the integer from the union member that the type of the group code calls for: rlong for
// 32-bit codes, rint for 16-bit and 8-bit ones. Codes of other types give 0.
long long hctxRbInt(const resbuf &rb)
{
    switch (ktdbGroupCodeToType(static_cast<short>(rb.restype))) {
    case KtDb::kDataInt32:
        return rb.resval.rlong;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        return rb.resval.rint;
    default:
        return 0;
    }
}
} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbHatchScaleContextData, KtDbAnnotScaleObjectContextData,
                                L"AcDbHatchScaleContextData", L"AcDbAnnotScaleObjectContextData",
                                27, 0, 1153, makeKtDbHatchScaleContextData,
                                L"ACDB_HATCHSCALECONTEXTDATA_CLASS", L"VuzoduDED Classes")

// ---- the implementation ---------------------------------------------------------------------

KtDbHatchScaleContextDataImp::KtDbHatchScaleContextDataImp(KtDbObject *facade)
    : KtDbAnnotScaleObjectContextDataImp(facade)
{}

KtDbHatchScaleContextDataImp::~KtDbHatchScaleContextDataImp()
{
    // The loops refer to their curves and polylines through raw pointers, so these are released
    // explicitly before the array goes.
    clearBoundary();
}

int KtDbHatchScaleContextDataImp::numLoops() const
{
    assertReadEnabled();
    return m_loops.length();
}

int KtDbHatchScaleContextDataImp::loopTypeAt(int index) const
{
    assertReadEnabled();
    // A bad index gives 3 and no error, which a caller can't tell from a loop stored with type 3.
    // Check the index against numLoops first where that matters.
    if (index < 0 || index >= m_loops.length())
        return 3;
    return m_loops[index].loopType;
}

// Hands out the record's own curves, not copies: the caller must not delete them, and they can be
// destroyed as soon as the loop is set anew or removed. A loop without an edge array leaves
// edgePtrs as it was passed in.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::getLoopAt(int index, int &loopType,
                                                          KtArray<void *> &edgePtrs) const
{
    assertReadEnabled();
    if (index < 0 || index >= m_loops.length())
        return Tavo::eInvalidInput;
    const KtDbHatchImp::Loop &loop = m_loops[index];
    loopType = loop.loopType;
    if (loop.edges) {
        edgePtrs.setLogicalLength(0);
        for (KtGeCurve2d *edge : *loop.edges)
            edgePtrs.append(edge);
    }
    return Tavo::eOk;
}

// The record takes over the curves and later destroys them, while the pointer array itself stays
// the caller's. An empty list makes a loop with an empty edge array.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::appendLoop(int loopType,
                                                           const KtArray<void *> &edgePtrs)
{
    (void)assertWriteEnabled(true, true);
    m_loops.push_back(KtDbHatchImp::Loop());
    // The reference is taken after push_back, since growing the array may move its elements.
    KtDbHatchImp::Loop &loop = m_loops[m_loops.length() - 1];
    loop.loopType = loopType;
    loop.edges = hctxEdgeArray(edgePtrs);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::insertLoopAt(int index, int loopType,
                                                             const KtArray<void *> &edgePtrs)
{
    (void)assertWriteEnabled(true, true);
    // An index equal to the length is allowed and appends: with 3 loops, 0 to 3 are valid. On
    // refusal nothing is taken over, so the curves still belong to the caller.
    if (index < 0 || index > m_loops.length())
        return Tavo::eInvalidInput;
    m_loops.insertAt(index, KtDbHatchImp::Loop());
    KtDbHatchImp::Loop &loop = m_loops[index];
    loop.loopType = loopType;
    loop.edges = hctxEdgeArray(edgePtrs);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::setLoopAt(int index, int loopType,
                                                          const KtArray<void *> &edgePtrs)
{
    (void)assertWriteEnabled(true, true);
    // Unlike insertLoopAt, this needs an existing loop, so the length itself is refused. The
    // curves change owner only once this test has passed.
    if (index < 0 || index >= m_loops.length())
        return Tavo::eInvalidInput;
    hctxSetLoop(m_loops[index], loopType, edgePtrs);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::setLoopTypeAt(int index, int loopType)
{
    (void)assertWriteEnabled(true, true);
    if (index < 0 || index >= m_loops.length())
        return Tavo::eInvalidInput;
    // Only the type changes; the boundary stays as it is. The DXF writer picks the loop's form
    // from the type, so type and boundary have to be kept in step by the caller.
    m_loops[index].loopType = loopType;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::removeLoopAt(int index)
{
    (void)assertWriteEnabled(true, true);
    if (index < 0 || index >= m_loops.length())
        return Tavo::eInvalidInput;
    // The boundary goes first, because removing the entry drops the record's pointers to it.
    m_loops[index].clearBoundary();
    m_loops.removeAt(index);
    return Tavo::eOk;
}

// Shrinking from 5 loops to 2 releases the boundaries of loops 2, 3 and 4; growing from 2 to 4
// adds blank loops 2 and 3. A negative count is taken as 0.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::setNumLoops(int count)
{
    (void)assertWriteEnabled(true, true);
    if (count < 0)
        count = 0;
    const int old = m_loops.length();
    // Must run before the length is cut, while the dropped loops can still be reached by index.
    for (int i = count; i < old; ++i)
        m_loops[i].clearBoundary();
    m_loops.setLogicalLength(count);
    // Slots beyond the old length may hold what was there before.
    for (int i = old; i < count; ++i)
        m_loops[i] = KtDbHatchImp::Loop();
    return Tavo::eOk;
}

// Drops the loops and leaves pattern, scale, angle and segments alone. It makes no write check of
// its own, as it also serves the destructor and the readers.
void KtDbHatchScaleContextDataImp::clearBoundary()
{
    for (int i = 0; i < m_loops.length(); ++i)
        m_loops[i].clearBoundary();
    m_loops.setLogicalLength(0);
}

const PvVector<KtHatchPatternLine> &KtDbHatchScaleContextDataImp::hatchPattern() const
{
    assertReadEnabled();
    // A reference to the member, not a copy: a later setHatchPattern, read or transform changes
    // what the caller sees through it.
    return m_patternLines;
}

Tavo::ErrorStatus
KtDbHatchScaleContextDataImp::setHatchPattern(const PvVector<KtHatchPatternLine> &lines)
{
    (void)assertWriteEnabled(true, true);
    m_patternLines = lines;
    return Tavo::eOk;
}

double KtDbHatchScaleContextDataImp::patternScale() const
{
    assertReadEnabled();
    return m_patternScale;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::setPatternScale(double scale)
{
    (void)assertWriteEnabled(true, true);
    // Stores the number alone: the pattern lines are not rescaled, and the segments keep their
    // present valid mark.
    m_patternScale = scale;
    return Tavo::eOk;
}

KtGeVector3d KtDbHatchScaleContextDataImp::patternBaseAngle() const
{
    assertReadEnabled();
    // The angle is kept as a direction vector; followHatchTransform turns its x and y and leaves z
    // as it is.
    return m_patternBaseAngle;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::setPatternBaseAngle(const KtGeVector3d &angle)
{
    (void)assertWriteEnabled(true, true);
    m_patternBaseAngle = angle;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::getHatchLineDataAt(int index, KtGePoint2d &start,
                                                                   KtGePoint2d &end) const
{
    // Starts and ends are parallel arrays that setHatchLinesData accepts without comparing their
    // lengths, so the index is tested against both. On failure the output points are left
    // untouched.
    if (index < 0 || index >= m_lineStarts.length() || index >= m_lineEnds.length())
        return Tavo::eInvalidInput;
    start = m_lineStarts[index];
    end = m_lineEnds[index];
    return Tavo::eOk;
}

// Copies the segments as they stand, without looking at the valid mark, so stale segments are
// returned as well.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::getHatchLinesData(KtArray<KtGePoint2d> &starts,
                                                                  KtArray<KtGePoint2d> &ends) const
{
    starts = m_lineStarts;
    ends = m_lineEnds;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::setHatchLineDataAt(int index,
                                                                   const KtGePoint2d &start,
                                                                   const KtGePoint2d &end)
{
    // Changes an existing segment only; it can't add one, and it leaves the valid mark as it was.
    if (index < 0 || index >= m_lineStarts.length() || index >= m_lineEnds.length())
        return Tavo::eInvalidInput;
    m_lineStarts[index] = start;
    m_lineEnds[index] = end;
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbHatchScaleContextDataImp::setHatchLinesData(const KtArray<KtGePoint2d> &starts,
                                                const KtArray<KtGePoint2d> &ends)
{
    m_lineStarts = starts;
    m_lineEnds = ends;
    // Storing segments is what makes them valid, even when both arrays are empty, as after the
    // evaluation of a solid fill. evaluateHatchInto delivers its results this way.
    m_linesValid = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::setEvaluateHatch(bool evaluate)
{
    // The flag is the inverse of the request: asking for an evaluation marks the segments as out
    // of date. Nothing is computed or discarded here.
    m_linesValid = !evaluate;
    return Tavo::eOk;
}

// Segments, pattern lines and loops move together, so the cached segments still fit the boundary
// and pattern afterwards. The pattern scale and base angle are not touched; followHatchTransform
// adds those.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::transformBy(const KtGeMatrix2d &transform)
{
    for (int i = 0; i < m_lineStarts.length(); ++i)
        m_lineStarts[i].transformBy(transform);
    for (int i = 0; i < m_lineEnds.length(); ++i)
        m_lineEnds[i].transformBy(transform);
    for (int i = 0; i < m_patternLines.length(); ++i)
        m_patternLines[i].transformBy(transform);
    // Polylines kept: a loop typed polyline stays as it is, whatever it holds.
    for (int i = 0; i < m_loops.length(); ++i)
        m_loops[i].transformBy(transform, true);
    return Tavo::eOk;
}

void KtDbHatchScaleContextDataImp::followHatchTransform(const KtGeMatrix2d &transform,
                                                        double factor, bool pattern)
{
    (void)transformBy(transform);
    // Without the pattern flag, only what transformBy moves is changed, and the factor is ignored.
    if (!pattern)
        return;
    m_patternScale *= factor;
    // The base angle is a direction: it turns and mirrors with the plane, keeping its length.
    KtGeVector2d direction(m_patternBaseAngle.x, m_patternBaseAngle.y);
    const double length = direction.length();
    // A zero vector has no direction to turn. The scale has already been multiplied by now, so
    // only the angle is skipped.
    if (length <= 0.0)
        return;
    // A direction has no position, so the translation column is cleared and just the turning,
    // mirroring and scaling part is applied.
    KtGeMatrix2d linear = transform;
    linear(0, 2) = 0.0;
    linear(1, 2) = 0.0;
    direction.transformBy(linear);
    const double moved = direction.length();
    // A transform that flattens the direction to nothing leaves the old angle in place and avoids
    // a division by zero below.
    if (moved <= 0.0)
        return;
    // Takes the transform's scaling back out. With a quarter turn and a scale of 2, (1, 0) becomes
    // (0, 2); the lengths are 1 and 2, so the factor of 0.5 gives (0, 1).
    direction *= length / moved;
    m_patternBaseAngle.set(direction.x, direction.y, m_patternBaseAngle.z);
}

// What is copied depends on the source: a record of exactly this class goes through the general
// object copy, while a hatch supplies its pattern lines and pattern scale only, not its boundary,
// angle or segments. Null or any other kind of object changes nothing and still returns eOk.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::copyFrom(const KtRxObject *other)
{
    if (!other)
        return Tavo::eOk;
    if (other->isA() == facade()->isA())
        return KtDbImpObject::copyFrom(other);
    const KtDbHatch *hatch = KtDbHatch::cast(other);
    if (!hatch)
        return Tavo::eOk;
    const auto *source = static_cast<const KtDbHatchImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbHatch *>(hatch)));
    m_patternLines = source->getHatchPattern();
    double s = 1.0;
    // The context must be set before this runs, since the factor comes from it; if no scale can be
    // had, the hatch's lines are kept unscaled. With a factor of 2, an offset of length 3 becomes
    // 6, a dash of 0.5 becomes 1, and the base point moves to twice its distance from the origin.
    if (getScale(s) == Tavo::eOk) {
        const KtGeMatrix2d scaling = KtGeMatrix2d::scaling(s);
        for (int i = 0; i < m_patternLines.length(); ++i) {
            KtHatchPatternLine &line = m_patternLines[i];
            line.mOffset *= s;
            line.mBasePoint.transformBy(scaling);
            for (int k = 0; k < line.mDashes.length(); ++k)
                line.mDashes[k] *= s;
        }
    }
    // The scale is taken over as the hatch has it, not multiplied by the context's factor.
    m_patternScale = source->patternScale();
    return Tavo::eOk;
}

// The order of the writes is the format: pattern lines, scale, the three angle components, loop
// count, loops. dwgInContextData reads in the same order, so both have to change together. Results
// of single writes are dropped, and the filer's status answers for them at the end.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgOutContextData(filer);
    if (es != Tavo::eOk)
        return es;
    (void)KtDbHatchImp::dwgOutFields(*filer, m_patternLines);
    (void)filer->writeDouble(m_patternScale);
    (void)filer->writeDouble(m_patternBaseAngle.x);
    (void)filer->writeDouble(m_patternBaseAngle.y);
    (void)filer->writeDouble(m_patternBaseAngle.z);
    (void)filer->writeInt32(m_loops.length());
    for (const KtDbHatchImp::Loop &loop : m_loops)
        if ((es = loop.dwgOutFields(filer, false)) != Tavo::eOk)
            return es;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    // Cleared first because the loops below are appended: a record read a second time would
    // otherwise keep its old loops in front of the new ones.
    clearBoundary();
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgInContextData(filer);
    if (es != Tavo::eOk)
        return es;
    if ((es = KtDbHatchImp::dwgInFields(*filer, m_patternLines)) != Tavo::eOk)
        return es;
    (void)filer->readDouble(&m_patternScale);
    double x = 0.0, y = 0.0, z = 0.0;
    (void)filer->readDouble(&x);
    (void)filer->readDouble(&y);
    (void)filer->readDouble(&z);
    m_patternBaseAngle.set(x, y, z);
    int count = 0;
    (void)filer->readInt32(&count);
    // The count is used only after the reads up to it are known to have succeeded.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // Each loop takes at least its type and its empty flag.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // Refuses a count that the remaining data can't hold: with 10 values left, 5 loops pass and 6
    // do not. The count is widened before doubling so that the product can't overflow, and a
    // negative number of values left switches this half of the test off.
    if (count < 0 || (left >= 0 && static_cast<long long>(count) * 2 > left)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return filer->filerStatus();
    }
    for (int i = 0; i < count; ++i) {
        // The loop joins the record before it is read, so whatever a failed read leaves in it is
        // still released by clearBoundary.
        m_loops.push_back(KtDbHatchImp::Loop());
        if ((es = m_loops[m_loops.length() - 1].dwgInFields(filer, false)) != Tavo::eOk)
            return es;
    }
    return filer->filerStatus();
}

// After the base class's groups come the subclass marker, the pattern, scale, angle and loop
// count, then for each loop its type and empty flag, followed by boundary data if there is any.
// Code 90 serves both for the count and for each type, so the reader tells them apart by order
// alone.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbHatchObjectContextData");
    (void)KtDbHatchImp::dxfOutFields(*filer, m_patternLines);
    (void)filer->writeDouble(40, m_patternScale);
    (void)filer->writeVector3d(10, m_patternBaseAngle);
    (void)filer->writeInt32(90, m_loops.length());
    for (const KtDbHatchImp::Loop &loop : m_loops) {
        (void)filer->writeInt32(90, loop.loopType);
        const bool empty = hctxLoopIsEmpty(loop);
        (void)filer->writeBool(290, empty);
        // A true flag promises that no boundary data follows; the next group is then the next
        // loop's type. Past this point, the polyline or edge array that the type calls for is
        // known to exist.
        if (empty)
            continue;
        if (hctxFilesPolyline(loop.loopType)) {
            (void)KtDbGeEdgesDxfIO::outFields(filer, *loop.polyline);
            continue;
        }
        (void)filer->writeInt32(93, loop.edges->length());
        for (const KtGeCurve2d *edge : *loop.edges) {
            const int code = hctxDxfEdgeCode(edge);
            (void)filer->writeInt16(72, static_cast<short>(code));
            if (code > 0)
                (void)hctxDxfOutEdge(filer, *edge);
        }
    }
    return filer->filerStatus();
}

// Reads the boundary of the last loop, so that loop must already be in the array with its type
// set, as the type decides which form is expected. It takes all groups of the boundary from the
// filer and returns to dxfInFields with the next one still unread.
Tavo::ErrorStatus KtDbHatchScaleContextDataImp::dxfInLoopData(KtDbDxfFiler *filer)
{
    KtDbHatchImp::Loop &loop = m_loops[m_loops.length() - 1];
    // A second 290 for the same loop would lead here again; what the first one read is released,
    // not overwritten.
    loop.clearBoundary();
    if (hctxFilesPolyline(loop.loopType)) {
        // The loop gets the polyline only after a complete read; a failure or an exception
        // destroys it here.
        auto polyline = std::make_unique<KtGePolyline2dWithBulge>();
        const Tavo::ErrorStatus es = KtDbGeEdgesDxfIO::inFields(filer, *polyline);
        if (es != Tavo::eOk)
            return es;
        loop.polyline = polyline.release();
        return Tavo::eOk;
    }
    // The array belongs to the loop from the start, so edges already read are released with the
    // record if a later one fails.
    loop.edges = new KtArray<KtGeCurve2d *>(0, 8);
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk || rb.restype != 93)
        return Tavo::eInvalidDxfCode;
    const int count = static_cast<short>(hctxRbInt(rb));
    if (count < 0)
        return Tavo::eInvalidDxfCode;
    for (int i = 0; i < count; ++i) {
        // Every edge has to open with its 72 code. Any other group here means the data is out of
        // step, and reading stops.
        if (filer->readResBuf(&rb) != Tavo::eOk || rb.restype != 72)
            return Tavo::eInvalidDxfCode;
        Tavo::ErrorStatus es = Tavo::eOk;
        KtGeCurve2d *edge = hctxDxfInEdge(filer, static_cast<int>(hctxRbInt(rb)), es);
        if (!edge)
            return es != Tavo::eOk ? es : Tavo::eInvalidDxfCode;
        loop.edges->append(edge);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchScaleContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the record's own marker, the base data alone is accepted, and the loops and pattern
    // held so far stay. They are cleared only once the marker has been found.
    if (!filer->atSubclassData(L"AcDbHatchObjectContextData"))
        return Tavo::eOk;
    clearBoundary();
    m_patternLines = PvVector<KtHatchPatternLine>();
    // Tells the first 90, the loop count, from the later ones, which each start a loop. The
    // sequence 90=2, 90=1, 90=1 thus gives two loops of type 1.
    bool counted = false;
    resbuf rb{};
    try {
        while (!filer->atEOF() && filer->readResBuf(&rb) == Tavo::eOk) {
            switch (rb.restype) {
            case 10:
                m_patternBaseAngle.set(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                       rb.resval.rpoint[2]);
                break;
            case 40:
                m_patternScale = rb.resval.rreal;
                break;
            case 78:
                // The 78 group carries the count; the pattern reader then takes the groups of the
                // lines from the filer itself, so this switch does not see them.
                if ((es = KtDbHatchImp::dxfInFields(*filer, static_cast<short>(hctxRbInt(rb)),
                                                    m_patternLines))
                    != Tavo::eOk)
                    return es;
                break;
            case 90:
                if (!counted) {
                    // Room for the loops announced, within reason: the count is the file's.
                    const long long announced = hctxRbInt(rb);
                    // Only storage is reserved, and an announced 1,000,000 reserves 1024 slots.
                    // The loops themselves come from the later 90 groups, and the array still
                    // grows beyond the reserve if they are there.
                    if (announced > 0)
                        m_loops.setPhysicalLength(
                                static_cast<int>(std::min<long long>(announced, 1024)));
                    counted = true;
                } else {
                    m_loops.push_back(KtDbHatchImp::Loop());
                    m_loops[m_loops.length() - 1].loopType =
                            static_cast<std::int32_t>(hctxRbInt(rb));
                }
                break;
            case 290:
                // Zero means that boundary data follows, and it has to be read at once: it uses
                // codes such as 10 and 40 that this switch would take for the base angle and the
                // scale. A flag that comes before any loop is passed over.
                if (!hctxRbInt(rb) && !m_loops.isEmpty())
                    if ((es = dxfInLoopData(filer)) != Tavo::eOk)
                        return es;
                break;
            default:
                break;
            }
        }
    } catch (const PvException &error) {
        // Counts and geometry the edge readers refuse, and reads past the end.
        return pvDbCaughtStatus(error, Tavo::eInvalidDxfCode);
    }
    return Tavo::eOk;
}

// ---- the record -----------------------------------------------------------------------------

KtDbHatchScaleContextData::KtDbHatchScaleContextData()
    : KtDbAnnotScaleObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The facade holds no hatch data itself; its methods reach everything through this object, so
    // it must be attached before any of them is called.
    KtDbSystemInternals::setImpObject(this, new KtDbHatchScaleContextDataImp(this));
}

KtDbHatchScaleContextData::~KtDbHatchScaleContextData() = default;

// From here on the facade methods forward to the implementation object, which holds the state and
// does the index checks.
int KtDbHatchScaleContextData::numLoops() const
{
    return hctxImp(this)->numLoops();
}

int KtDbHatchScaleContextData::loopTypeAt(int index) const
{
    return hctxImp(this)->loopTypeAt(index);
}

// The hatch argument is not used: the record answers from its own loops. The same goes for the
// segment queries below that take a hatch.
Tavo::ErrorStatus KtDbHatchScaleContextData::getLoopAt(const KtDbHatch *, int index, int &loopType,
                                                       KtArray<void *> &edgePtrs) const
{
    return hctxImp(this)->getLoopAt(index, loopType, edgePtrs);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::appendLoop(int loopType,
                                                        const KtArray<void *> &edgePtrs)
{
    return hctxImp(this)->appendLoop(loopType, edgePtrs);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::insertLoopAt(int index, int loopType,
                                                          const KtArray<void *> &edgePtrs)
{
    return hctxImp(this)->insertLoopAt(index, loopType, edgePtrs);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::setLoopAt(int index, int loopType,
                                                       const KtArray<void *> &edgePtrs)
{
    return hctxImp(this)->setLoopAt(index, loopType, edgePtrs);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::setLoopTypeAt(int index, int loopType)
{
    return hctxImp(this)->setLoopTypeAt(index, loopType);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::removeLoopAt(int index)
{
    return hctxImp(this)->removeLoopAt(index);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::setNumLoops(int count)
{
    return hctxImp(this)->setNumLoops(count);
}

const PvVector<KtHatchPatternLine> &KtDbHatchScaleContextData::hatchPattern() const
{
    return hctxImp(this)->hatchPattern();
}

Tavo::ErrorStatus
KtDbHatchScaleContextData::setHatchPattern(const PvVector<KtHatchPatternLine> &lines)
{
    return hctxImp(this)->setHatchPattern(lines);
}

double KtDbHatchScaleContextData::patternScale() const
{
    return hctxImp(this)->patternScale();
}

Tavo::ErrorStatus KtDbHatchScaleContextData::setPatternScale(double scale)
{
    return hctxImp(this)->setPatternScale(scale);
}

KtGeVector3d KtDbHatchScaleContextData::patternBaseAngle() const
{
    return hctxImp(this)->patternBaseAngle();
}

Tavo::ErrorStatus KtDbHatchScaleContextData::setPatternBaseAngle(const KtGeVector3d &angle)
{
    return hctxImp(this)->setPatternBaseAngle(angle);
}

int KtDbHatchScaleContextData::numHatchLines(const KtDbHatch *) const
{
    return hctxImp(this)->numHatchLines();
}

Tavo::ErrorStatus KtDbHatchScaleContextData::getHatchLineDataAt(const KtDbHatch *, int index,
                                                                KtGePoint2d &start,
                                                                KtGePoint2d &end) const
{
    return hctxImp(this)->getHatchLineDataAt(index, start, end);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::getHatchLinesData(const KtDbHatch *,
                                                               KtArray<KtGePoint2d> &starts,
                                                               KtArray<KtGePoint2d> &ends) const
{
    return hctxImp(this)->getHatchLinesData(starts, ends);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::setHatchLineDataAt(int index, const KtGePoint2d &start,
                                                                const KtGePoint2d &end)
{
    return hctxImp(this)->setHatchLineDataAt(index, start, end);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::setHatchLinesData(const KtArray<KtGePoint2d> &starts,
                                                               const KtArray<KtGePoint2d> &ends)
{
    return hctxImp(this)->setHatchLinesData(starts, ends);
}

bool KtDbHatchScaleContextData::isValidHatchLines(const KtDbHatch *) const
{
    return hctxImp(this)->isValidHatchLines();
}

Tavo::ErrorStatus KtDbHatchScaleContextData::setEvaluateHatch(bool evaluate)
{
    return hctxImp(this)->setEvaluateHatch(evaluate);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::transformBy(const KtGeMatrix2d &transform)
{
    return hctxImp(this)->transformBy(transform);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::copyFrom(const KtRxObject *other)
{
    // The write check is made here, because the implementation's branch for a hatch source changes
    // the record without one.
    assertWriteEnabled();
    return hctxImp(this)->copyFrom(other);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return hctxImp(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbHatchScaleContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return hctxImp(this)->dxfOutFields(filer);
}

// ---- the hatch's object-context extension ---------------------------------------------------

KtDbObjectContextData *KtDbObjectContextHatchPE::createContextData(const KtDbObject *object,
                                                                   const KtDbObjectContext &context,
                                                                   const KtDbObjectContext &) const
{
    // Any object other than a hatch gets no record, and the caller receives null.
    if (!KtDbHatch::cast(object))
        return nullptr;
    auto *record = new KtDbHatchScaleContextData;
    // Must come before copyFrom, which scales the hatch's pattern lines by the scale of this
    // context. The new record has no loops yet, as a hatch source supplies none.
    record->setContext(&context);
    (void)record->copyFrom(object);
    return record;
}

// ---- the hatch's use of its records ---------------------------------------------------------

KtDbHatchScaleContextData *KtDbHatchImp::currentHatchContextData() const
{
    // The checked cast gives null when the current record is of another class, so callers have to
    // be ready for null.
    return KtDbHatchScaleContextData::cast(getCurrentContextData(facade()));
}

Tavo::ErrorStatus KtDbHatchImp::evaluateHatchInto(KtDbHatchScaleContextData *data)
{
    // The hatch's own pattern is used when there is no record, when the fill is solid, or when the
    // record is the default one or has no pattern lines. The null test comes first because the
    // later ones call into the record.
    const bool ownScale =
            !data || m_solidFill || data->isDefaultContextData() || data->hatchPattern().isEmpty();
    if (ownScale) {
        const Tavo::ErrorStatus es = evaluateOwnLines();
        // The record's segments are those of this evaluation only (none for a solid fill).
        if (data)
            (void)data->setHatchLinesData(m_lineStarts, m_lineEnds);
        return es;
    }

    // A record of another scale keeps its pattern at that scale: the evaluator clips its lines,
    // and the hatch's own pattern and stroke cache are put back however the evaluation ends.
    struct OwnCache
    {
        KtDbHatchImp &hatch;
        // The pattern is copied, whereas the segment arrays are moved out, since the evaluation
        // fills those anew.
        PvVector<KtHatchPatternLine> lines;
        KtArray<KtGePoint2d> starts;
        KtArray<KtGePoint2d> ends;
        KtDbHatchShellCache *shell;
        bool evaluated;

        explicit OwnCache(KtDbHatchImp &h)
            : hatch(h),
              lines(h.m_patternLines),
              starts(std::move(h.m_lineStarts)),
              ends(std::move(h.m_lineEnds)),
              shell(h.m_shellCache),
              evaluated(h.m_evaluated)
        {
            // With the pointer cleared, the evaluation can't reach the saved shell cache, which
            // the guard now holds alone until it hands it back.
            hatch.m_shellCache = nullptr;
        }

        // Runs on every way out of the function, exceptions included, and so after the record has
        // been given its segments.
        ~OwnCache()
        {
            hatch.m_patternLines = lines;
            hatch.m_lineStarts = std::move(starts);
            hatch.m_lineEnds = std::move(ends);
            hatch.setShellCache(shell);
            hatch.m_evaluated = evaluated;
        }

        // A copy would put everything back a second time and hand the same shell cache over twice.
        OwnCache(const OwnCache &) = delete;
        OwnCache &operator=(const OwnCache &) = delete;
    } own(*this);

    // evaluateOwnLines works on the hatch's members, so the record's pattern takes the place of
    // the hatch's own for this one call.
    m_patternLines = data->hatchPattern();
    const Tavo::ErrorStatus es = evaluateOwnLines();
    (void)data->setHatchLinesData(m_lineStarts, m_lineEnds);
    // The segments were copied to the record above, before the guard's destructor replaces them
    // with the hatch's own. The record receives them even when the evaluation reports an error, so
    // the status has to be checked.
    return es;
}
