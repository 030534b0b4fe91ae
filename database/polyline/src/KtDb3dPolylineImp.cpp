// The 3D polyline implementation: properties, the vertex chain, type changes, spline fitting
// and transformation.

#include "KtDb3dPolylineImp.h"

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineCurvePE.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexAccess.h"
#include "KtDb3dPolylineVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The identifier that getClassID copies out. Callers recognise the class by it, so its value must
// not change.
const GUID kPolyline3dClassId = {
        0xCE873CAD, 0x9766, 0x4103, {0xA1, 0xBA, 0x57, 0x31, 0x02, 0x44, 0x8C, 0x90}};

// Tolerance given to the knot vector in fitSamples. The distinct knots built there lie far further
// apart than this for ordinary vertex counts.
constexpr double kPoly3dKnotTol = 1e-9;
// The segment count of a fit outside a database.
constexpr short kPoly3dDefaultSegs = 8;

} // namespace

KtDb3dPolylineImp::KtDb3dPolylineImp(KtDbObject *facade) : Base(facade) {}

KtDb3dPolylineImp::~KtDb3dPolylineImp() = default;

// ---- Properties -------------------------------------------------------------------------------

KtDb::Poly3dType KtDb3dPolylineImp::polyType() const
{
    // The flag and the curve type have to agree. Curve type 5 without kSplineFit is still a simple
    // polyline, and so is the flag with a type other than 5 or 6.
    if (!(polylineFlags() & kSplineFit))
        return KtDb::kSimplePoly3d;
    if (curveType() == 5)
        return KtDb::kQuadSplinePoly3d;
    if (curveType() == 6)
        return KtDb::kCubicSplinePoly3d;
    return KtDb::kSimplePoly3d;
}

// Changes the label alone: the curve type and the spline-fit flag are set together, and no vertex
// is added, removed or retyped. convertToPolyType is the call that also rebuilds the chain.
Tavo::ErrorStatus KtDb3dPolylineImp::setPolyType(KtDb::Poly3dType type)
{
    switch (type) {
    case KtDb::kSimplePoly3d:
        setCurveType(0);
        setPolylineFlags(polylineFlags() & ~kSplineFit);
        return Tavo::eOk;
    case KtDb::kQuadSplinePoly3d:
        setCurveType(5);
        setPolylineFlags(polylineFlags() | kSplineFit);
        return Tavo::eOk;
    case KtDb::kCubicSplinePoly3d:
        setCurveType(6);
        setPolylineFlags(polylineFlags() | kSplineFit);
        return Tavo::eOk;
    // Other types are refused before any field changes.
    default:
        return Tavo::eNotImplementedYet;
    }
}

Tavo::ErrorStatus KtDb3dPolylineImp::convertToPolyType(KtDb::Poly3dType type)
{
    KtDbDatabase *db = database();
    // The database's segment setting decides how finely a fit is sampled. A polyline without a
    // database falls back to 8 segments.
    const short segments = db ? db->splinesegs() : kPoly3dDefaultSegs;
    switch (type) {
    case KtDb::kQuadSplinePoly3d:
    case KtDb::kCubicSplinePoly3d:
        // A chain too short to fit ends up straightened and answers eNotApplicable.
        return splineFit(type, segments);
    // Going back to simple removes the fit vertices and keeps the control vertices as plain ones.
    case KtDb::kSimplePoly3d:
        return straighten();
    default:
        return Tavo::eInvalidInput;
    }
}

bool KtDb3dPolylineImp::isClosed() const
{
    return (polylineFlags() & kClosed) != 0;
}

void KtDb3dPolylineImp::makeClosed()
{
    setPolylineFlags(polylineFlags() | kClosed);
}

void KtDb3dPolylineImp::makeOpen()
{
    setPolylineFlags(polylineFlags() & ~kClosed);
}

Tavo::ErrorStatus KtDb3dPolylineImp::subClose()
{
    const Tavo::ErrorStatus es = Base::subClose();
    // A polyline that joined its database with vertices made before: the vertices join it too
    // and the polyline gets its sequence end here.
    if (chain().count() > 0) {
        // Just a polyline with an object id can bring its vertices into the database. The sequence
        // end is asked for in both cases, as long as the chain is not empty.
        if (!objectId().isNull())
            chain().makeDBROList();
        chain().addSeqEndIfNotPresent();
    }
    // The answer is that of the base close; the work on the chain does not alter it.
    return es;
}

Tavo::ErrorStatus KtDb3dPolylineImp::getClassID(_GUID *classId) const
{
    *classId = kPolyline3dClassId;
    return Tavo::eOk;
}

// ---- The vertex chain -------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::appendVertexArray(KtDb::Poly3dType type,
                                                       const KtArray<KtGePoint3d> &points,
                                                       bool closed)
{
    (void)assertWriteEnabled(true, true);
    // The closed flag is settled before the conversion at the end, because splineFit reads
    // isClosed to choose between a periodic and a clamped curve.
    if (closed)
        makeClosed();
    else
        makeOpen();
    // The points are added behind whatever the chain already holds; nothing is cleared first.
    for (int i = 0; i < points.length(); ++i)
        (void)appendVertex(new KtDb3dPolylineVertex(points[i]));
    // Runs after the last append, since the fit needs the complete set of control points. With two
    // points or fewer a spline type ends as a simple polyline with eNotApplicable, although the
    // vertices have been appended.
    return convertToPolyType(type);
}

Tavo::ErrorStatus KtDb3dPolylineImp::appendVertex(KtDb3dPolylineVertex *vertex)
{
    if (!vertex)
        return Tavo::eNullEntityPointer;
    // A polyline outside a database has no graphics to refresh and gets no sequence end yet;
    // subClose adds that later.
    const bool resident = !objectId().isNull();
    if (resident)
        recordGraphicsModified(true);
    (void)append(vertex);
    if (resident)
        chain().addSeqEndIfNotPresent();
    return Tavo::eOk;
}

// The variant that reports the new id. An id exists just inside a database, so unlike the other
// overload this one refuses a polyline without one.
Tavo::ErrorStatus KtDb3dPolylineImp::appendVertex(KtDbObjectId &vertexId,
                                                  KtDb3dPolylineVertex *vertex)
{
    if (!vertex)
        return Tavo::eNullEntityPointer;
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    recordGraphicsModified(true);
    vertexId = append(vertex);
    chain().addSeqEndIfNotPresent();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::insertVertexAt(const KtDb3dPolylineVertex *indexVertex,
                                                    KtDb3dPolylineVertex *newVertex)
{
    if (!newVertex)
        return Tavo::eNullEntityPointer;
    // The single vertex is wrapped in an array to go through the list form of insertAt, whose
    // returned ids tell whether the vertex was taken.
    KtArray<KtDbEntity *> one;
    one.append(newVertex);
    const KtArray<KtDbObjectId> ids = insertAt(indexVertex, one);
    // Outside a database the chain lists the vertex without an id: inserted all the same.
    if (ids.length() == 0)
        return Tavo::eInvalidInput;
    // A null id counts as failure just for a polyline in a database, where an inserted vertex must
    // have received one.
    return (objectId().isNull() || !ids[0].isNull()) ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDb3dPolylineImp::insertVertexAt(KtDbObjectId &newVertexId,
                                                    KtDbObjectId indexVertexId,
                                                    KtDb3dPolylineVertex *newVertex)
{
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    if (!newVertex)
        return Tavo::eNullEntityPointer;
    recordGraphicsModified(true);
    KtDb3dPolylineVertex *indexVertex = nullptr;
    // The index vertex is needed as an open object, because insertAt takes a pointer and not an
    // id. If it cannot be opened, nothing has been inserted and newVertexId is untouched.
    const Tavo::ErrorStatus es = openVertex(indexVertex, indexVertexId, KtDb::kForRead, false);
    if (es != Tavo::eOk)
        return es;
    // The index vertex is closed after the insertion and not before, since its pointer is in use
    // until then.
    newVertexId = insertAt(indexVertex, newVertex);
    (void)indexVertex->close();
    chain().addSeqEndIfNotPresent();
    return newVertexId.isNull() ? Tavo::eInvalidInput : Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::openVertex(KtDb3dPolylineVertex *&vertex,
                                                KtDbObjectId vertexId, KtDb::OpenMode mode,
                                                bool openErased) const
{
    return ktdbOpenObjectAs(vertexId, vertex, mode, openErased);
}

Tavo::ErrorStatus KtDb3dPolylineImp::openSequenceEnd(KtDbSequenceEnd *&seqEnd,
                                                     KtDb::OpenMode mode) const
{
    // Cleared first, so that the caller does not keep an old pointer if the chain has no sequence
    // end to open.
    seqEnd = nullptr;
    return chain().openSequenceEnd(seqEnd, mode);
}

void KtDb3dPolylineImp::setSequenceEnd(KtDbObjectId seqEndId)
{
    chain().setSeqEndId(seqEndId);
}

// Hands out a new iterator that the caller owns and must delete; the callers here hold it in a
// unique_ptr. With skipErased set, erased vertices are passed over.
KtDbObjectIterator *KtDb3dPolylineImp::vertexIterator(bool skipErased) const
{
    return chain().newIterator(true, skipErased);
}

Tavo::ErrorStatus KtDb3dPolylineImp::remove(KtDb3dPolylineVertex *vertex)
{
    if (!vertex)
        return Tavo::eInvalidInput;
    // Inside a database the chain entry is found by id, outside it by pointer. This function
    // itself neither erases nor deletes the vertex.
    if (!objectId().isNull())
        (void)removeSubEnt(vertex->objectId());
    else
        chain().remove(vertex);
    return Tavo::eOk;
}

// Answers eOk for an empty chain as well, since the result of the chain call is not used.
Tavo::ErrorStatus KtDb3dPolylineImp::removeLastVertex()
{
    (void)chain().removeLast();
    return Tavo::eOk;
}

bool KtDb3dPolylineImp::isValidSubentityClass(const KtRxClass *cls) const
{
    return cls && cls->isDerivedFrom(KtDb3dPolylineVertex::desc());
}

// Markers count from 1 so that 0 can stand for a vertex not in the chain. The first vertex, index
// 0, has marker 1.
int KtDb3dPolylineImp::getGsMarkerBySubEnt(KtDbObjectId vertexId) const
{
    const unsigned index = getIndex(vertexId);
    return index == 0xFFFFFFFFu ? 0 : static_cast<int>(index) + 1;
}

// True exactly when polyType answers one of the two spline types. The queries use it to tell
// whether the fit vertices form the curve.
bool KtDb3dPolylineImp::isSplineFitted() const
{
    return (polylineFlags() & kSplineFit) && (curveType() == 5 || curveType() == 6);
}

Tavo::ErrorStatus KtDb3dPolylineImp::getPointsFromVertex(KtArray<KtGePoint3d> &points,
                                                         bool strict) const
{
    // The caller's array is emptied before the first check, so it holds no old points on failure.
    // An error in the middle of the walk leaves the points gathered so far.
    points.setLogicalLength(0);
    if (chain().count() == 0)
        return Tavo::eNullExtents;
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eNullIterator;
    it->start();
    // The chain has entries but the iterator yields none of them. This gets a different answer
    // from the empty chain above.
    if (it->done())
        return Tavo::eInvalidInput;
    const bool resident = !objectId().isNull();
    const bool fitted = isSplineFitted();
    for (; !it->done(); it->step()) {
        KtDb3dPolylineVertexAccess vertex(*it, resident, KtDb::kForRead);
        if (vertex.status() != Tavo::eOk)
            return vertex.status();
        if (!vertex.get())
            continue;
        const KtDb::Vertex3dType type = vertex.imp()->vertexType();
        // On a fitted polyline just the fit vertices are returned. Control vertices are passed
        // over even when strict is set, while a simple vertex among them makes a strict call fail.
        if (fitted) {
            if (type == KtDb::kSimpleVertex3d && strict)
                return Tavo::eIllegalEntityType;
            if (type == KtDb::kFitVertex3d)
                points.append(vertex.imp()->rawPosition());
        } else {
            // Without a fit each vertex should be simple. A strict call stops at a fit or control
            // vertex; a lenient one takes its position like the rest.
            if (type != KtDb::kSimpleVertex3d && strict)
                return Tavo::eIllegalEntityType;
            points.append(vertex.imp()->rawPosition());
        }
    }
    return Tavo::eOk;
}

// Builds a B-spline of the given degree on the control points and returns points along it. The
// array comes by value because both branches may add control points to it. The caller must pass at
// least degree points; splineFit ensures this by requiring three.
std::vector<KtGePoint3d> KtDb3dPolylineImp::fitSamples(int degree, int segments, bool closed,
                                                       KtArray<KtGePoint3d> control)
{
    int n = control.length();
    KtArray<double> knotValues;
    int samples = 0;
    if (closed) {
        // The first degree control points are repeated at the end, which makes the curve run
        // smoothly across the seam. Four points under a cubic become seven.
        for (int j = 0; j < degree; ++j) {
            // Copied before the append, because appending may move the storage that control[j]
            // refers to.
            const KtGePoint3d again = control[j];
            control.append(again);
        }
        // A B-spline needs as many knots as control points plus degree plus one. With n = 4 and
        // degree 3 that is 7 + 3 + 1 = 11, evenly spaced at 0/11, 1/11 and so on up to 10/11.
        const int total = n + 2 * degree + 1;
        for (int j = 0; j < total; ++j)
            knotValues.append(static_cast<double>(j) / total);
        samples = n * segments;
    } else {
        // A curve of a given degree needs one control point more than the degree. splineFit passes
        // at least three points, so from there this happens just for a cubic with exactly three.
        if (n == degree) {
            // Three points under a cubic: the middle one twice makes a Bezier curve.
            const KtGePoint3d middle = control[1];
            control.insertAt(2, middle);
            ++n;
        }
        // The number of polynomial pieces. Five points under a quadratic give 3 spans and the
        // knots 0, 0, 0, 1/3, 2/3, 1, 1, 1, which is 8 = 5 + 2 + 1.
        const int spans = n - degree;
        // Repeating the end knot degree + 1 times clamps the curve, so that it starts at the first
        // control point and, with the same run of ones, ends at the last.
        for (int j = 0; j <= degree; ++j)
            knotValues.append(0.0);
        for (int j = 1; j < spans; ++j)
            knotValues.append(static_cast<double>(j) / spans);
        for (int j = 0; j <= degree; ++j)
            knotValues.append(1.0);
        // Both ends are sampled, hence the extra one: 3 spans of 8 segments take 25 points.
        samples = spans * segments + 1;
    }
    std::vector<KtGePoint3d> points;
    // A closed curve with zero segments has no samples. The check also keeps the step below from
    // dividing by zero.
    if (samples <= 0)
        return points;
    const KtGeKnotVector knots(knotValues, kPoly3dKnotTol);
    const KtGeNurbCurve3d curve(degree, knots, control, closed);
    if (!closed) {
        KtArray<KtGePoint3d> sampled;
        curve.getSamplePoints(samples, sampled);
        for (int k = 0; k < sampled.length(); ++k)
            points.push_back(sampled[k]);
        return points;
    }
    // A closed curve ends where it starts: the samples stop one step short of the end, which the
    // closing segment reaches.
    KtGeInterval range;
    curve.getInterval(range);
    const double from = range.lowerBound();
    // The parameter range is divided by the number of samples, not by one less. With 32 samples
    // the last lies at 31/32 of the range, so the first point is not repeated at the end.
    const double step = (range.upperBound() - from) / samples;
    for (int k = 0; k < samples; ++k)
        points.push_back(curve.evalPoint(from + step * k));
    return points;
}

// ---- Type changes and fitting -----------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::straighten()
{
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    const bool resident = !objectId().isNull();
    // Fit vertices are gathered here and removed after the walk, because taking them out of the
    // chain would disturb the iterator. Their accessors stay open until then.
    std::vector<std::unique_ptr<KtDb3dPolylineVertexAccess>> fits;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            auto access =
                    std::make_unique<KtDb3dPolylineVertexAccess>(*it, resident, KtDb::kForWrite);
            if (!access->get())
                continue;
            // Everything that is not a fit vertex becomes simple at once. Control vertices thereby
            // turn back into the corners the polyline had before the fit.
            if (access->imp()->vertexType() == KtDb::kFitVertex3d)
                fits.push_back(std::move(access));
            else
                access->imp()->setVertexType(KtDb::kSimpleVertex3d);
        }
    }
    for (auto &fit : fits) {
        KtDb3dPolylineVertex *vertex = fit->get();
        // In a database the vertex is unlinked and erased while still open for write, and the
        // reset then lets go of it. It is not deleted here, because the database owns it.
        if (resident) {
            (void)removeSubEnt(vertex->objectId());
            (void)vertex->erase(true);
            fit.reset();
        } else {
            // Outside a database the vertex is deleted here. The accessor refers to it, so it has
            // to be released first.
            chain().remove(vertex);
            fit.reset();
            delete vertex;
        }
    }
    // Type and flag are cleared together, as in setPolyType, so that polyType and isSplineFitted
    // agree with the chain.
    setCurveType(0);
    setPolylineFlags(polylineFlags() & ~kSplineFit);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolylineImp::splineFit()
{
    KtDbDatabase *db = database();
    // A polyline without a database borrows the settings of the working database. Without that one
    // either there is no spline type to go by, and the call fails.
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    // The setting uses the same numbers as the curve type: 5 for quadratic and 6 for cubic.
    switch (db->splinetype()) {
    case 5:
        return splineFit(KtDb::kQuadSplinePoly3d, db->splinesegs());
    case 6:
        return splineFit(KtDb::kCubicSplinePoly3d, db->splinesegs());
    default:
        return Tavo::eInvalidInput;
    }
}

// Fits in four steps: retype the vertices as control vertices and collect their positions, drop an
// earlier fit, sample the new curve, and insert the samples as fit vertices after the first
// control vertex. Since the control vertices stay in the chain, a later call can fit again from
// the same points or straighten the polyline.
Tavo::ErrorStatus KtDb3dPolylineImp::splineFit(KtDb::Poly3dType splineType, short splineSegs)
{
    int degree = 0;
    if (splineType == KtDb::kQuadSplinePoly3d)
        degree = 2;
    else if (splineType == KtDb::kCubicSplinePoly3d)
        degree = 3;
    else
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    const bool resident = !objectId().isNull();
    // The sign of the segment count does not matter here: -8 samples as finely as 8.
    const int segments = std::abs(static_cast<int>(splineSegs));

    std::unique_ptr<KtDb3dPolylineVertexAccess> first;
    KtArray<KtGePoint3d> control;
    {
        // The vertices of the old fit are noted by id inside a database and by pointer outside it,
        // matching the two ways in which the chain holds them.
        std::vector<KtDbObjectId> droppedIds;
        std::vector<KtDb3dPolylineVertex *> dropped;
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            auto vertex =
                    std::make_unique<KtDb3dPolylineVertexAccess>(*it, resident, KtDb::kForWrite);
            if (!vertex->get())
                continue;
            KtDb3dPolylineVertexImp *imp = vertex->imp();
            if (imp->vertexType() == KtDb::kFitVertex3d) {
                // The old fit leaves the chain; the new one takes its place.
                if (resident)
                    droppedIds.push_back(vertex->get()->objectId());
                else
                    dropped.push_back(vertex->get());
                // The accessor goes out of scope here, so the old fit vertex is no longer held
                // open when it is erased after the loop.
                continue;
            }
            // Simple vertices and the control vertices of an earlier fit are treated alike, so
            // each remaining vertex shapes the new curve.
            imp->setVertexType(KtDb::kControlVertex3d);
            control.append(imp->rawPosition());
            // The first vertex stays open: the samples go in right after it.
            if (!first)
                first = std::move(vertex);
        }
        // Runs once the walk is over, so that the iterator does not step through a chain that is
        // losing entries.
        ktdbEraseChainVertices(*this, droppedIds, dropped);
    }

    // Two points or fewer make no curve. The first vertex is released beforehand, because
    // straighten opens the vertices for write itself.
    if (control.length() <= 2) {
        first.reset();
        (void)straighten();
        return Tavo::eNotApplicable;
    }
    recordGraphicsModified(true);

    // The two kinds of fit exclude each other, so the curve-fit bit goes out as the spline-fit bit
    // comes in. Other bits, such as the closed one, are kept.
    setPolylineFlags(static_cast<std::uint16_t>((polylineFlags() & ~kCurveFit) | kSplineFit));
    setCurveType(degree == 2 ? 5 : 6);
    const std::vector<KtGePoint3d> points = fitSamples(degree, segments, isClosed(), control);

    auto *self = static_cast<KtDb3dPolyline *>(facade());
    KtArray<KtDbEntity *> vertices;
    // Each sample becomes a fit vertex that takes its entity properties from the polyline, so that
    // the drawn curve looks like its owner.
    for (const KtGePoint3d &point : points) {
        auto *vertex = new KtDb3dPolylineVertex;
        (void)vertex->setPropertiesFrom(self, false);
        KtDb3dPolylineVertexImp *imp = KtDb3dPolylineVertexAccess::impOf(vertex);
        imp->setRawPosition(point);
        imp->setVertexType(KtDb::kFitVertex3d);
        vertices.append(vertex);
    }
    (void)insertAt(first ? first->get() : nullptr, vertices);
    // Inside a database a vertex that received no id was not taken and is deleted here, while the
    // others are closed. Outside a database the vertices are left as they are, for the chain
    // refers to them by pointer.
    if (resident) {
        for (int k = 0; k < vertices.length(); ++k) {
            if (vertices[k]->objectId().isNull())
                delete vertices[k];
            else
                (void)vertices[k]->close();
        }
    }
    // Held until now because insertAt used its pointer as the place to insert after.
    first.reset();
    return Tavo::eOk;
}

// ---- Curve protocol ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::getOffsetCurves(double, KtArray<void *> &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDb3dPolylineImp::extend(double)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDb3dPolylineImp::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Extending to a point is left to a protocol extension. It is accepted just if it is of the 3D
    // polyline's own kind, so an extension registered for curves in general does not step in.
    KtRxObject *extension = facade()->queryX(KtDb3dPolylineCurvePE::desc());
    auto *curvePE = ktrxIsKindOf(extension, KtDb3dPolylineCurvePE::desc())
                            ? KtDbCurvePE::cast(extension)
                            : nullptr;
    if (!curvePE)
        return Tavo::eNotApplicable;
    return curvePE->extend(KtDbCurve::cast(facade()), extendStart, toPoint);
}

// ---- Transformation ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::transformBy(const KtGeMatrix3d &xform)
{
    // Refused before anything is marked as modified or opened. Rotation, translation, mirroring
    // and one common scale pass.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    recordGraphicsModified(true);
    (void)assertWriteEnabled(true, true);
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    if (!it)
        return Tavo::eNullIterator;
    // Every vertex is opened for write before any moves, so that one that cannot be opened
    // leaves the whole chain where it was rather than half transformed.
    std::vector<std::unique_ptr<KtDb3dPolylineVertexAccess>> vertices;
    for (it->start(); !it->done(); it->step()) {
        // Opened for read first and upgraded below, so that a failure to open and a failure to get
        // write access each return their own status.
        auto vertex = std::make_unique<KtDb3dPolylineVertexAccess>(*it, resident, KtDb::kForRead);
        if (vertex->status() != Tavo::eOk)
            return vertex->status();
        if (!vertex->get())
            continue;
        const Tavo::ErrorStatus upgraded = vertex->upgrade();
        if (upgraded != Tavo::eOk)
            return upgraded;
        // The accessor is kept, which holds the vertex open for write until the function returns.
        // An early return above closes those collected so far without having moved them.
        vertices.push_back(std::move(vertex));
    }
    for (const auto &vertex : vertices)
        (void)vertex->get()->transformBy(xform);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// ---- Copying ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolylineImp::copyFrom(const KtRxObject *other)
{
    const Tavo::ErrorStatus es = Base::copyFrom(other);
    if (es != Tavo::eOk)
        return es;
    // Checked after the base copy: the source must also be a database object, because the
    // container data copied next comes from one.
    if (!KtDbObject::cast(other))
        return Tavo::eInvalidInput;
    return copyContainerDataFrom(other);
}
