// The linetype engine: builds the curve of each form, lets the pattern walker divide it with
// the world draw's linetype trait cleared, and keeps the scratch points and shapes for reuse.

#include "PvGiLinetypeEngineImpl.h"

#include "KtDbFunctions.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbObject.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeContext.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePolyline3d.h"
#include "KtGeUtility.h"
#include "KtGiLinetypeApplier.h"
#include "PvDoDisplayObject.h"
#include "PvGiLinetypeSegTaker.h"
#include "PvGiPolylineAction.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes or thicknesses that differ by no more than this count as the same in a pattern key.
constexpr double kPatternKeyZero = 1e-10;

/// Opens the record of id for read for the scope of one by-id form.
class OpenedLinetype
{
public:
    // A null id or a failed open leaves the pointer null, so record() gives null and the
    // destructor closes nothing.
    explicit OpenedLinetype(KtDbObjectId id)
    {
        if (id.isNull() || ktdbOpenKtDbObject(m_pObject, id, KtDb::kForRead) != Tavo::eOk)
            m_pObject = nullptr;
    }

    ~OpenedLinetype()
    {
        if (m_pObject)
            (void)m_pObject->close();
    }

    // Two copies would close the same object twice.
    OpenedLinetype(const OpenedLinetype &) = delete;
    OpenedLinetype &operator=(const OpenedLinetype &) = delete;

    const KtDbLinetypeTableRecord *record() const
    {
        // An id of some other kind of object gives null here, yet the destructor still closes what
        // was opened.
        return dynamic_cast<const KtDbLinetypeTableRecord *>(m_pObject);
    }

private:
    KtDbObject *m_pObject = nullptr;
};

/// The Z axis of a form's matrix, the plane normal of its dashes.
KtGeVector3d matrixNormal(const KtGeMatrix3d &matrix)
{
    // A matrix whose Z axis has zero length gives that zero vector back, as it cannot be
    // normalized.
    KtGeVector3d z = KtGeUtility::getCsZAxis(matrix);
    if (!z.isZeroLength())
        z.normalize(KtGeContext::gTol);
    return z;
}

} // namespace

// Orders by style, shape number, size and then thickness. Keys are equal when neither is less than
// the other. Sizes 2.0 and 2.0 + 5e-11 count as the same, so thickness decides between them; if
// that matches too, the result is false both ways and the keys share one entry.
bool PvPatternInfo::operator<(const PvPatternInfo &other) const
{
    if (style != other.style)
        return style < other.style;
    if (shapeNumber != other.shapeNumber)
        return shapeNumber < other.shapeNumber;
    const bool sameSize = std::fabs(size - other.size) <= kPatternKeyZero;
    if (sameSize && std::fabs(thickness - other.thickness) <= kPatternKeyZero)
        return false;
    if (!sameSize)
        return size < other.size;
    return thickness < other.thickness;
}

PvGiLinetypeEngineImpl::PvGiLinetypeEngineImpl() : m_points(200, KtGePoint3d(0.0, 0.0, 0.0)) {}

// The cached shapes and the applier are raw pointers owned by the engine, so they need deleting by
// hand.
PvGiLinetypeEngineImpl::~PvGiLinetypeEngineImpl()
{
    m_points.clear();
    clearBuffer();
    delete m_pApplier;
}

// Created at the first walk and kept for the later ones. The engine owns it, so callers must not
// delete it.
KtGiLinetypeApplierImpl *PvGiLinetypeEngineImpl::getLineTypeApplier()
{
    if (!m_pApplier)
        m_pApplier = new KtGiLinetypeApplierImpl;
    return m_pApplier;
}

// Returns scratch room for at least count points, shared by everyone who asks this engine. It
// grows with 100 points to spare: 250 asked at a capacity of 200 assigns 350. Growing resets the
// contents and may move them, which invalidates pointers from earlier calls. Without growth old
// values remain, so write before reading.
KtGePoint3d *PvGiLinetypeEngineImpl::getPointChain(int count)
{
    if (count > bufferCapacity())
        m_points.assign(static_cast<std::size_t>(count) + 100, KtGePoint3d(0.0, 0.0, 0.0));
    return m_points.data();
}

void PvGiLinetypeEngineImpl::clearBuffer()
{
    for (auto &entry : m_patternCache)
        delete entry.second;
    // The map must be emptied along with the deletes, or later lookups and the destructor would
    // meet dangling pointers.
    m_patternCache.clear();
}

namespace {

/// The walk of one form inside the linetype override. A curve that cannot be divided (the
/// walker throws for one without both ends) is declined, so that the caller draws it plainly
/// instead of the exception ending the program.
bool walkLinetype(PvGiLinetypeEngineImpl &engine, PvGiWorldDrawImpl *sink,
                  const KtDbLinetypeTableRecord *record, double scale, const KtGeCurve3d &curve,
                  PvGiLinetypeSegTaker &taker, int mode)
{
    KtGiLinetypeApplierImpl *applier = engine.getLineTypeApplier();
    try {
        // The override lives until apply has returned. When a throw leaves the block, its
        // destructor runs before the handler does.
        TempOverrideLinetype override(sink, applier, record, scale, true);
        return applier->apply(&curve, &taker, mode);
    } catch (const wchar_t *) {
        // Just the wide string exceptions are turned into a refusal; others pass through to the
        // caller.
        return false;
    }
}

/// The count points as an array.
KtArray<KtGePoint3d> pointArray(int count, const KtGePoint3d *points)
{
    // Callers check points and count beforehand.
    KtArray<KtGePoint3d> out(count);
    for (int i = 0; i < count; ++i)
        out.append(points[i]);
    return out;
}

/// The walk along one curve whose width runs from startWidth to endWidth.
bool walkWidened(PvGiLinetypeEngineImpl &engine, PvGiWorldDrawImpl *sink,
                 const KtDbLinetypeTableRecord *record, double scale, const KtGeCurve3d &curve,
                 const KtGeVector3d *normal, double startWidth, double endWidth)
{
    // The taker receives the addresses of the curve and the normal, so both must outlive the walk.
    // The widths have to be set before it starts.
    PvGiLinetypeSegTaker taker(&engine, sink, &curve, normal);
    taker.setWidths(startWidth, endWidth);
    return walkLinetype(engine, sink, record, scale, curve, taker, 0);
}

} // namespace

// ---- By linetype id ---------------------------------------------------------------------------

bool PvGiLinetypeEngineImpl::tessellate(bool first, bool fit, int count, const KtGePoint3d *points,
                                        PvGiWorldDrawImpl *sink, KtDbObjectId linetypeId,
                                        double scale, const KtGeVector3d *normal)
{
    // The record has to stay open during the whole walk, so opened is a named local and not a
    // temporary inside a helper. If opening failed, the form by record receives null and returns
    // false.
    const OpenedLinetype opened(linetypeId);
    return tessellate(first, fit, count, points, sink, opened.record(), scale, normal);
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeLineSeg3d &segment, const KtGeMatrix3d &matrix,
                                        double startWidth, double endWidth, PvGiWorldDrawImpl *sink,
                                        KtDbObjectId linetypeId, double scale)
{
    const OpenedLinetype opened(linetypeId);
    return tessellate(segment, matrix, startWidth, endWidth, sink, opened.record(), scale);
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCircArc3d &arc, const KtGeMatrix3d &matrix,
                                        double startWidth, double endWidth, PvGiWorldDrawImpl *sink,
                                        KtDbObjectId linetypeId, double scale, double unused)
{
    const OpenedLinetype opened(linetypeId);
    // The last value is passed on for the signature's sake; the form by record leaves it unnamed.
    return tessellate(arc, matrix, startWidth, endWidth, sink, opened.record(), scale, unused);
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCurve3d &curve, const KtGeVector3d *normal,
                                        double width, PvGiWorldDrawImpl *sink,
                                        KtDbObjectId linetypeId, double scale)
{
    const OpenedLinetype opened(linetypeId);
    return tessellate(curve, normal, width, sink, opened.record(), scale);
}

// ---- By linetype record -----------------------------------------------------------------------

bool PvGiLinetypeEngineImpl::tessellate(bool, bool fit, int count, const KtGePoint3d *points,
                                        PvGiWorldDrawImpl *sink,
                                        const KtDbLinetypeTableRecord *record, double scale,
                                        const KtGeVector3d *normal)
{
    // False tells the caller that nothing was divided, so it can draw the plain curve itself.
    if (!record || !points || count < 1)
        return false;
    // The polyline must be a local that lasts to the end: the taker and the walker both work on
    // its address.
    const KtGePolyline3d polyline(pointArray(count, points));
    PvGiLinetypeSegTaker taker(this, sink, &polyline, normal);
    // This is the one form that can pass mode 1 to the applier; the others pass 0.
    return walkLinetype(*this, sink, record, scale, polyline, taker, fit ? 1 : 0);
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeLineSeg3d &segment, const KtGeMatrix3d &matrix,
                                        double startWidth, double endWidth, PvGiWorldDrawImpl *sink,
                                        const KtDbLinetypeTableRecord *record, double scale)
{
    if (!record)
        return false;
    // The normal is kept in a local because its address goes on into the taker.
    const KtGeVector3d normal = matrixNormal(matrix);
    return walkWidened(*this, sink, record, scale, segment, &normal, startWidth, endWidth);
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCircArc3d &arc, const KtGeMatrix3d &matrix,
                                        double startWidth, double endWidth, PvGiWorldDrawImpl *sink,
                                        const KtDbLinetypeTableRecord *record, double scale, double)
{
    if (!record)
        return false;
    const KtGeVector3d normal = matrixNormal(matrix);
    return walkWidened(*this, sink, record, scale, arc, &normal, startWidth, endWidth);
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCurve3d &curve, const KtGeVector3d *normal,
                                        double width, PvGiWorldDrawImpl *sink,
                                        const KtDbLinetypeTableRecord *record, double scale)
{
    if (!record)
        return false;
    // One width at both ends gives dashes of constant width.
    return walkWidened(*this, sink, record, scale, curve, normal, width, width);
}

bool PvGiLinetypeEngineImpl::tessellate(const KtGeCompositeCurve3d &composite,
                                        const KtGeVector3d *normal, PvGiWorldDrawImpl *sink,
                                        const KtArray<double> &widths,
                                        const KtDbLinetypeTableRecord *record, double scale, double)
{
    if (!record)
        return false;
    PvGiLinetypeSegTaker taker(this, sink, &composite, normal);
    // A composite takes a list of widths instead of a start and an end value, so walkWidened does
    // not fit here.
    taker.setWidths(&composite, normal, &widths);
    return walkLinetype(*this, sink, record, scale, composite, taker, 0);
}

bool PvGiLinetypeEngineImpl::tessellate(const KtArray<KtGeCurve3d *> &curves,
                                        const KtGeVector3d *normal, PvGiWorldDrawImpl *sink,
                                        const KtArray<double> &widths,
                                        const KtDbLinetypeTableRecord *record, double scale, double)
{
    // An empty list is refused before a composite is built from it.
    if (!record || curves.isEmpty())
        return false;
    const KtGeCompositeCurve3d composite(curves);
    PvGiLinetypeSegTaker taker(this, sink, &composite, normal);
    // Unlike the form above, this also hands over the separate curves, so the taker has them next
    // to the composite and the widths.
    taker.setWidths(&curves, &composite, normal, &widths);
    return walkLinetype(*this, sink, record, scale, composite, taker, 0);
}

// Divides a polyline whose segments come with their own records. The starting parameter of each
// record is worked out first, and the taker gets starts and data side by side, with entry i of one
// belonging to entry i of the other.
bool PvGiLinetypeEngineImpl::tessellate(const PvGiPlineDataWithLtype *data, int count,
                                        const KtGePoint3d *points, PvGiWorldDrawImpl *sink,
                                        const KtDbLinetypeTableRecord *record, double scale,
                                        const KtGeVector3d *normal)
{
    if (!record || !points || count < 1)
        return false;
    const KtGePolyline3d polyline(pointArray(count, points));

    // The start of every segment record: the parameter of its first point. A record may count
    // more points than were handed over; its start then stays on the last point instead of
    // being read past the points.
    PvVector<double> starts;
    // Without data the list stays empty and its address is passed all the same.
    if (data) {
        // With one knot per point the parameter can be read by index, which stays unambiguous even
        // where the polyline passes through the same point twice. Otherwise it is looked up from
        // the point's position.
        const bool byKnots = polyline.numKnots() == count;
        int s = 0;
        for (int i = 0; i < data->length(); ++i) {
            const int at = std::min(std::max(s, 0), count - 1);
            starts.push_back(byKnots ? polyline.knotAt(at)
                                     : polyline.paramOf(points[at], KtGeContext::gTol));
            const PlineSegData *segment = (*data)[i];
            // The sum is made in 64 bits, because a large numPoints could overflow an int before
            // the limit is applied. A null record counts no points, so the next record starts at
            // the same place.
            const std::int64_t next =
                    static_cast<std::int64_t>(s) + (segment ? segment->numPoints : 0);
            // With 5 points and records of 2, 2, 4 and 1 points the starts are 0, 2, 4 and 4: the
            // third record would lead to 8, which is cut to the last index, 4.
            s = static_cast<int>(
                    std::min<std::int64_t>(std::max<std::int64_t>(next, 0), count - 1));
        }
    }
    // The taker is given addresses of the local polyline and starts, so the walk has to finish
    // before this method returns.
    PvGiPolylineLinetypeSegTaker taker(this, sink, &polyline, normal, &starts, data);
    return walkLinetype(*this, sink, record, scale, polyline, taker, 0);
}
