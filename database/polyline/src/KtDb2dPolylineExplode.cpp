// The 2D polyline's explode into lines and arcs, its audit and its LIST output.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurves.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDbArc.h"
#include "KtDbAuditInfo.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbObjectIterator.h"
#include "KtDbSequenceEnd.h"
#include "KtDbUcsConversion.h"
#include "KtGeCircArc2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

/// What explode reads of a vertex.
struct Poly2dExplodeSegmentStart
{
    // In plane coordinates without height; explode adds the polyline's elevation when it converts
    // to world.
    KtGePoint2d position;
    double bulge;
    double startWidth;
    double endWidth;
};

/// The arc of a bulged segment in the plane: centre, radius and counter-clockwise angles about
/// the plane's X axis.
struct Poly2dExplodeArc
{
    KtGePoint2d center;
    double radius;
    // Not reduced to one turn: the angle of the reference vector is simply added, so values can be
    // negative or exceed 2 pi.
    double startAngle;
    double endAngle;
};

// The geometry arc measures its angles from its reference vector, and in its own direction. For a
// clockwise arc they are therefore subtracted from the vector's angle r, and start and end change
// places. With r = pi and angles 0 to pi, the result is 0 to pi, the same upper half walked the
// other way.
Poly2dExplodeArc poly2dExplodeArcOf(const KtGePoint2d &from, const KtGePoint2d &to, double bulge)
{
    const KtGeCircArc2d arc(from, to, bulge, false);
    const KtGeVector2d ref = arc.refVec();
    const double r = std::atan2(ref.y, ref.x);
    Poly2dExplodeArc result{arc.center(), arc.radius(), 0.0, 0.0};
    if (arc.isClockWise()) {
        result.startAngle = r - arc.endAng();
        result.endAngle = r - arc.startAng();
    } else {
        result.startAngle = r + arc.startAng();
        result.endAngle = r + arc.endAng();
    }
    return result;
}

// Far tighter than the 1e-10 used for bulges: points 1e-11 apart still count as distinct and give
// a real line.
bool poly2dExplodeCoincide(const KtGePoint2d &a, const KtGePoint2d &b)
{
    // Half the chord within the global vector tolerance.
    return (b - a).length() * 0.5 <= 1e-12;
}

} // namespace

// ---- Explode --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    const bool resident = !objectId().isNull();
    // The vertex data is copied out first, because each segment needs the next vertex as well and
    // the access objects last for one step of the iterator.
    std::vector<Poly2dExplodeSegmentStart> vertices;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            const KtDb2dVertexAccess access(*it, resident, KtDb::kForRead);
            if (!access.get())
                continue;
            const KtDb2dVertexImp *imp = access.imp();
            // Control vertices shape the spline but are not on the drawn curve, so they give no
            // segments.
            if (imp->vertexType() == KtDb::kSplineCtlVertex2d)
                continue;
            const KtGePoint3d p = imp->rawPosition();
            vertices.push_back(
                    {KtGePoint2d(p.x, p.y), imp->bulge(), imp->startWidth(), imp->endWidth()});
        }
    }
    if (vertices.empty())
        return Tavo::eDegenerateGeometry;

    const KtGeVector3d normal = getNormalVector();
    const double elevation = m_elevation;
    // Stored positions are plane coordinates; the polyline's own elevation supplies the height,
    // not the z of the vertex.
    auto toWorld = [&](const KtGePoint2d &p) {
        return planeToWorld(KtGePoint3d(p.x, p.y, elevation));
    };
    auto *self = static_cast<const KtDbEntity *>(facade());
    const double thickness = getEDThickness();

    const std::size_t n = vertices.size();
    // A closed polyline has a segment from its last vertex back to the first: four vertices give 4
    // segments, or 3 when open. A lone vertex counts as one segment onto itself, so it still
    // yields a dot or a zero-length line instead of nothing.
    const std::size_t segments = (isClosed() || n == 1) ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Poly2dExplodeSegmentStart &p = vertices[i];
        const KtGePoint2d &q = vertices[(i + 1) % n].position;
        KtDbCurve *curve = nullptr;
        const bool coincide = poly2dExplodeCoincide(p.position, q);
        // A bulge between coincident points defines no circle, so such a segment falls through to
        // the zero-length cases whatever its bulge.
        if (std::fabs(p.bulge) > 1e-10 && !coincide) {
            const Poly2dExplodeArc arc = poly2dExplodeArcOf(p.position, q, p.bulge);
            auto *entity = new KtDbArc(toWorld(arc.center), normal, arc.radius, arc.startAngle,
                                       arc.endAngle);
            curve = entity;
        } else if (!coincide) {
            curve = new KtDbLine(toWorld(p.position), toWorld(q));
        } else if (std::fabs(p.startWidth) > 1e-10 && std::fabs(p.endWidth) > 1e-10) {
            // A wide dot: an arc of radius 0.
            curve = new KtDbArc(toWorld(p.position), normal, 0.0, 0.0, 0.0);
        } else {
            // A zero-length segment, also when only one of its widths is non-zero.
            curve = new KtDbLine(toWorld(p.position), toWorld(p.position));
        }
        (void)curve->setPropertiesFrom(self);
        // The line was built from two points alone and still needs the plane's normal; the arc
        // received it in its constructor.
        if (auto *line = KtDbLine::cast(curve)) {
            (void)line->setThickness(thickness);
            (void)line->setNormal(normal);
        } else if (auto *arc = KtDbArc::cast(curve)) {
            (void)arc->setThickness(thickness);
        }
        // The new entities are handed over as bare pointers, and the caller has to add them to a
        // database or delete them.
        entitySet.append(curve);
    }
    return Tavo::eOk;
}

// ---- Audit ----------------------------------------------------------------------------------

namespace {

/// Whether checkNormal would repair normal: the same scaling and tolerances, so that a unit
/// normal off by rounding alone passes.
bool poly2dAuditNormalInvalid(const KtGeVector3d &normal)
{
    KtGeVector3d scaled = normal;
    double s = 1.0;
    for (unsigned i = 0; i < 3; ++i) {
        const double magnitude = std::fabs(scaled[i]);
        // Large components are divided out before squaring, so a huge normal cannot overflow q,
        // and s remembers the total factor. (0 0 2) becomes (0 0 1) with s = 2 and is caught by s;
        // (0 0 0.5) is not scaled and is caught by q = 0.25.
        if (magnitude > 1.0) {
            scaled.set(scaled.x / magnitude, scaled.y / magnitude, scaled.z / magnitude);
            s *= magnitude;
        }
    }
    const double q = scaled.x * scaled.x + scaled.y * scaled.y + scaled.z * scaled.z;
    // Written as a negated pass test so that a NaN component, for which the comparisons are false,
    // counts as invalid. The tolerance on q is twice that on s because q is a squared length.
    return !(s - 1.0 <= 1e-8 && std::fabs(q - 1.0) <= 2e-8);
}

} // namespace

Tavo::ErrorStatus KtDb2dPolylineImp::audit(KtDbAuditInfo *auditInfo)
{
    // The base class audits first; when it finds the object unrecoverable, or there is no audit
    // info to report to, the polyline's own checks are not run.
    const Tavo::ErrorStatus baseStatus = Base::audit(auditInfo);
    if (baseStatus == Tavo::eUnrecoverableErrors || !auditInfo)
        return baseStatus;
    const bool fix = auditInfo->fixErrors();
    const bool resident = !objectId().isNull();
    KtDbObject *self = facade();
    // Counts of findings and of repairs that succeeded; their equality decides the status at the
    // end.
    int errors = 0;
    int fixes = 0;

    // Runs change with the polyline open for write; false when it could not be opened so.
    auto withWrite = [&](auto change) {
        // The open mode is put back afterwards only if it was raised here, so a polyline that came
        // in open for write stays that way.
        const bool wasReadOnly = !isWriteEnabled();
        if (wasReadOnly && self->upgradeOpen() != Tavo::eOk)
            return false;
        const bool done = change();
        if (wasReadOnly)
            (void)self->downgradeOpen();
        return done;
    };

    // Vertex count.
    int count = 0;
    KtGePoint3d firstPosition;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        // Stops at the second vertex, as the check just asks whether there are at least two.
        for (it->start(); !it->done() && count < 2; it->step()) {
            if (count == 0) {
                const KtDb2dVertexAccess access(*it, resident, KtDb::kForRead);
                if (access.get())
                    firstPosition = access.imp()->rawPosition();
            }
            ++count;
        }
    }
    if (count < 2) {
        // The finding is counted and printed whether or not fixing is on. However many vertices
        // are missing, it is one error and at most one fix.
        ++errors;
        const KtString value = ktdbFormatErrMessage(L"Has only %d vertices", count);
        const KtString bound = ktdbFormatErrMessage(L"Not >= %d", 2);
        const KtString added = ktdbFormatErrMessage(L"%d vertices added", 2 - count);
        auditInfo->printError(self, value.kwszPtr(), bound.kwszPtr(), added.kwszPtr());
        if (fix) {
            const bool done = withWrite([&] {
                bool all = true;
                // An empty polyline gets two default vertices; one with a single vertex gets a
                // second at the same position.
                for (int i = count; i < 2; ++i) {
                    auto *vertex = new KtDb2dVertex;
                    if (count == 1)
                        (void)vertex->setPosition(firstPosition);
                    Tavo::ErrorStatus es;
                    // Once appended, a vertex of a resident polyline is a database object that was
                    // left open and must be closed. In memory there is nothing to close.
                    if (resident) {
                        KtDbObjectId id;
                        es = appendVertex(id, vertex);
                        if (es == Tavo::eOk)
                            (void)vertex->close();
                    } else {
                        es = appendVertex(vertex);
                    }
                    if (es != Tavo::eOk) {
                        // A vertex that was not taken into the chain still belongs to this code.
                        delete vertex;
                        all = false;
                    }
                }
                return all;
            });
            if (done)
                ++fixes;
        }
    }

    // Normal.
    const KtGeVector3d normal = getNormalVector();
    if (poly2dAuditNormalInvalid(normal)) {
        ++errors;
        const KtGeVector3d repaired = checkNormal(normal, nullptr, KtDbObjectId());
        // The length test separates a vanishing normal from one such as (0 0 5), which also comes
        // out along Z but was merely normalized, and the report should say which happened.
        const bool zero = repaired.isEqualTo(KtGeVector3d::kZAxis) && normal.length() < 2e-8;
        const KtString value =
                ktdbFormatErrMessage(L"Normal direction (%g %g %g)", normal.x, normal.y, normal.z);
        auditInfo->printError(self, value.kwszPtr(), L"Invalid",
                              zero ? L"Set to (0 0 1)" : L"Normalized");
        // With fixing off the condition stops at fix, so the polyline is not opened for write
        // during a pure check.
        if (fix && withWrite([&] {
                setNormalVector(repaired);
                return true;
            }))
            ++fixes;
    }

    // Thickness.
    if (getEDThickness() < 0.0) {
        ++errors;
        auditInfo->printError(self, L"Invalid Thickness", L"Not >=0", L"Set to 0");
        if (fix && withWrite([&] {
                setEDThickness(0.0);
                return true;
            }))
            ++fixes;
    }

    // Nothing was found here, so the base class's result stands on its own.
    if (errors == 0)
        return baseStatus;
    auditInfo->errorsFound(errors);
    if (fixes > 0)
        auditInfo->errorsFixed(fixes);
    // One failed repair is enough to leave the whole audit unfixed: 2 errors with 1 fix give
    // eLeftErrorsUnfixed.
    const Tavo::ErrorStatus own =
            (fix && fixes == errors) ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed;
    // Which status wins depends on the numeric order of the enumerators.
    return std::max(baseStatus, own);
}

// ---- LIST -----------------------------------------------------------------------------------

void KtDb2dPolylineImp::list() const
{
    assertReadEnabled();
    Base::list();
    // Curve fitting takes precedence over spline fitting, and a spline-fit polyline of any curve
    // type other than 5 is listed as cubic.
    const std::uint16_t flags = polylineFlags();
    const wchar_t *fit = L"Simple";
    if (flags & kCurveFit)
        fit = L"Curve";
    else if ((flags & kSplineFit) && curveType() == 5)
        fit = L"Quadratic";
    else if (flags & kSplineFit)
        fit = L"Cubic";
    list_printfStr(fit, 11281);
    list_printfStr(isClosed() ? L"Closed" : L"Open", 11251);
    double area = 0.0;
    // An area that cannot be told from zero is left out of the listing.
    if (getArea(area) == Tavo::eOk && area > 1e-10)
        list_printfArea(area, 11283, database());
    double endParam = 0.0;
    double length = 0.0;
    // A failed measurement is listed as 0, so the length line appears in either case.
    if (getEndParam(endParam) != Tavo::eOk || getDistAtParam(endParam, length) != Tavo::eOk)
        length = 0.0;
    list_printfReal(length, 11282);
    list_printfReal(m_defaultStartWidth, 11261);
    list_printfReal(m_defaultEndWidth, 11262);

    const bool resident = !objectId().isNull();
    const KtGeVector3d normal = getNormalVector();
    auto toUcs = [&](const KtGePoint3d &p) {
        // The polyline's elevation replaces the z stored in the vertex.
        const double ecs[3] = {p.x, p.y, m_elevation};
        const double n[3] = {normal.x, normal.y, normal.z};
        // Preset with the plane coordinates, which remain the result if the conversion writes
        // nothing.
        double ucs[3] = {p.x, p.y, m_elevation};
        (void)ktdbEcs2Ucs(ecs, ucs, n, false);
        return KtGePoint3d(ucs[0], ucs[1], ucs[2]);
    };

    // The 2D vertices' converted positions in chain order, up to the first entity that is no 2D
    // vertex or cannot be opened: each vertex's arc needs the next one's position.
    std::vector<KtGePoint3d> positions;
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        for (it->start(); !it->done(); it->step()) {
            const KtDb2dVertexAccess access(*it, resident, KtDb::kForRead);
            // Stopping here, not skipping, keeps index i of the second walk in step with
            // positions. Control vertices are not filtered in either walk, so they are listed and
            // counted too.
            if (!access.get())
                break;
            positions.push_back(toUcs(access.imp()->rawPosition()));
        }
    }
    const std::size_t c = positions.size();
    {
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        std::size_t i = 0;
        for (it->start(); !it->done() && i < c; it->step(), ++i) {
            const KtDb2dVertexAccess access(*it, resident, KtDb::kForRead);
            if (!access.get())
                break;
            const KtDb2dVertexImp *imp = access.imp();
            access.get()->list();
            list_printfPoint3d(positions[i], 11263);
            list_printfReal(imp->startWidth(), 11255);
            list_printfReal(imp->endWidth(), 11256);
            list_printfReal(imp->bulge(), 11257);
            const double bulge = imp->bulge();
            // The last vertex of an open polyline begins no segment, so its bulge has no arc to
            // show. On a closed one the next position wraps to the first vertex.
            if (std::fabs(bulge) <= 1e-10 || (i + 1 == c && !isClosed()))
                continue;
            const KtGePoint3d &a = positions[i];
            const KtGePoint3d &b = positions[(i + 1) % c];
            // Ends at different heights in the user system, or one point: no arc.
            const double from[3] = {a.x, a.y, a.z};
            const double to[3] = {b.x, b.y, b.z};
            double centre[3] = {0.0, 0.0, 0.0};
            double radius = 0.0;
            double startAngle = 0.0;
            double endAngle = 0.0;
            // Any non-zero code means there is no arc, and the vertex is listed without arc data.
            if (pv_bulge2arc(from, to, bulge, centre, radius, startAngle, endAngle) != 0)
                continue;
            list_printfAngle(startAngle, 11155);
            list_printfAngle(endAngle, 11156);
            list_printfReal(radius, 11142);
            list_printfPoint3d(KtGePoint3d(centre[0], centre[1], m_elevation), 11141);
        }
    }
    KtDbSequenceEnd *seqEnd = nullptr;
    // The sequence end is opened and listed only for a polyline that is in a database, and closed
    // again straight after.
    if (resident) {
        if (openSequenceEnd(seqEnd, KtDb::kForRead) == Tavo::eOk && seqEnd) {
            seqEnd->list();
            (void)seqEnd->close();
        }
    }
    // c is the number of positions collected in the first walk; an empty polyline prints no count.
    if (c >= 1)
        list_printfInt(static_cast<int>(c), 11319);
}
