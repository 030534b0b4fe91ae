// The lightweight polyline's edits as a curve: reversal, the piece between two parameters,
// splitting, extending through the curve protocol extension, and the enclosed area.

#include "KtDbCurvePE.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineCurvePE.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

/// Parameters this close count as equal.
constexpr double kPlineEditParamTol = 1e-10;

/// The bulge of the part of a segment of the given bulge that covers the fraction of its
/// included angle (4 atan |bulge|), with the sign of the segment's bulge.
double plinePieceBulge(double bulge, double fraction)
{
    // A bulge is the tangent of a quarter of the included angle, so the fraction scales the angle
    // and not the bulge. Half of a half circle: tan(0.5 * atan(1)) is about 0.414, a quarter
    // circle; scaling the bulge to 0.5 would give a different arc.
    const double piece = std::tan(fraction * std::atan(std::fabs(bulge)));
    return bulge < 0.0 ? -piece : piece;
}

/// The object coordinates (x, y) of the point at param.
KtGePoint2d plineOcsPointAt(const KtDbPolyline &polyline, double param)
{
    KtGePoint3d world;
    (void)polyline.getPointAtParam(param, world);
    // getPointAtParam answers in world coordinates, while vertices are stored in the polyline's
    // plane. With the normal along Z the x and y values already agree and the transformation is
    // skipped.
    const KtGeVector3d n = polyline.normal();
    if (!n.isEqualTo(KtGeVector3d::kZAxis))
        world.transformBy(KtGeMatrix3d::worldToPlane(n));
    return KtGePoint2d(world.x, world.y);
}

/// The extension registered for the lightweight polyline's curve edits; null when none is
/// registered or the object found is of another class.
KtDbCurvePE *plineCurvePE(const KtDbObject *polyline)
{
    KtRxObject *extension = polyline ? polyline->queryX(KtDbPolylineCurvePE::desc()) : nullptr;
    // The class is checked before the cast because queryX returns a general object; the same test
    // covers a null result.
    if (!ktrxIsKindOf(extension, KtDbPolylineCurvePE::desc()))
        return nullptr;
    return static_cast<KtDbCurvePE *>(extension);
}

} // namespace

// Reverses in place, swapping the direction of every segment. Null and a polyline without vertices
// count as done, and the answer is true on every path.
bool ReverseLwPoly(KtDbPolyline *polyline)
{
    if (!polyline)
        return true;
    const unsigned int n = polyline->numVerts();
    if (n == 0)
        return true;
    // Everything is copied out first, since the writing loop overwrites vertices whose old values
    // are needed again later.
    std::vector<KtGePoint2d> points(n);
    std::vector<double> bulges(n, 0.0);
    std::vector<std::pair<double, double>> widths(n);
    std::vector<std::int32_t> identifiers(n, 0);
    auto *imp = static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
    for (unsigned int i = 0; i < n; ++i) {
        (void)polyline->getPointAt(i, points[i]);
        (void)polyline->getBulgeAt(i, bulges[i]);
        (void)polyline->getWidthsAt(i, widths[i].first, widths[i].second);
        identifiers[i] = imp->getVertexIdentifierAt(i);
    }
    // A polyline of constant width or only straight segments stays one.
    double constantWidth = 0.0;
    const bool ownWidths = polyline->getConstantWidth(constantWidth) != Tavo::eOk;
    const bool ownBulges = polyline->hasBulges();
    const bool ownIdentifiers = imp->hasVertexIdentifiers();
    for (unsigned int i = 0; i < n; ++i) {
        // The segment that vertex i starts is the old segment n - 2 - i run backwards; the
        // last vertex keeps its own values (the closing segment of a closed polyline).
        const unsigned int from = i + 1 < n ? n - 2 - i : n - 1;
        (void)polyline->setPointAt(i, points[n - 1 - i]);
        // Run backwards, an arc turns the other way, so its bulge changes sign; for the same
        // reason its start and end widths change places. With n = 4, new vertex 0 takes old point
        // 3 and old segment 2, which ran from 2 to 3.
        if (ownBulges)
            (void)polyline->setBulgeAt(i, -bulges[from]);
        if (ownWidths)
            (void)polyline->setWidthsAt(i, widths[from].second, widths[from].first);
        // Identifiers name vertices and travel with their points.
        if (ownIdentifiers)
            (void)imp->setVertexIdentifierAt(i, identifiers[n - 1 - i]);
    }
    return true;
}

// Builds a new polyline covering the stretch from fromParam to toParam. It is handed to the
// caller, who owns it; on false, result is left untouched. Equal parameters and parameters off the
// curve are refused.
bool getSubLwPolyline(const KtDbPolyline *source, double fromParam, double toParam,
                      KtDbPolyline *&result)
{
    if (!source || std::fabs(fromParam - toParam) <= kPlineEditParamTol)
        return false;
    const unsigned int n = source->numVerts();
    double endParam = 0.0;
    if (source->getEndParam(endParam) != Tavo::eOk)
        return false;
    // Parameters off the curve would name vertices that do not exist.
    const auto onCurve = [endParam](double p) {
        return p >= -kPlineEditParamTol && p <= endParam + kPlineEditParamTol;
    };
    if (!onCurve(fromParam) || !onCurve(toParam))
        return false;
    // Values that passed within the tolerance are pulled onto the curve: -1e-11 becomes 0.
    // Otherwise the floor below would give -1, which has no unsigned index.
    fromParam = std::fmin(std::fmax(fromParam, 0.0), endParam);
    toParam = std::fmin(std::fmax(toParam, 0.0), endParam);
    const bool closed = source->isClosed();

    double s = fromParam;
    double e = toParam;
    bool reverse = false;
    // Descending parameters on an open curve mean the same stretch run backwards, built forwards
    // and reversed at the end. On a closed curve they mean running on through the start: with n =
    // 4, 3.5 to 1.25 becomes 3.5 to 5.25. A start at n is the same point as 0, so s simply becomes
    // 0.
    if (fromParam > toParam) {
        if (!closed) {
            s = toParam;
            e = fromParam;
            reverse = true;
        } else if (std::fabs(fromParam - n) > kPlineEditParamTol) {
            e = toParam + n;
        } else {
            s = 0.0;
        }
    }

    // Entity properties, extended data, elevation, normal, thickness and constant width.
    KtDbPolyline *piece = KtDbPolyline::cast(source->clone());
    if (!piece)
        piece = new KtDbPolyline;
    piece->setClosed(false);
    // Removes the cloned vertices so that add can count from index 0. The properties are then set
    // explicitly, which also covers the blank polyline created when the clone gave none.
    piece->reset(false, 0);
    (void)piece->setPropertiesFrom(source);
    if (resbuf *xdata = source->xData()) {
        (void)piece->setXData(xdata);
        ktutRelRb(xdata);
    }
    piece->setPlinegen(source->hasPlinegen());
    piece->setElevation(source->elevation());
    (void)piece->setNormal(source->normal());
    (void)piece->setThickness(source->thickness());
    double constantWidth = 0.0;
    if (source->getConstantWidth(constantWidth) == Tavo::eOk)
        (void)piece->setConstantWidth(constantWidth);

    const auto widthsOf = [source](unsigned int index, double &ws, double &we) {
        ws = 0.0;
        we = 0.0;
        (void)source->getWidthsAt(index, ws, we);
    };
    const auto bulgeOf = [source](unsigned int index) {
        double bulge = 0.0;
        (void)source->getBulgeAt(index, bulge);
        return bulge;
    };
    const auto pointOf = [source](unsigned int index) {
        KtGePoint2d point;
        (void)source->getPointAt(index, point);
        return point;
    };
    // Counts the vertices added so far and so doubles as the next insertion index. firstPoint and
    // lastPoint are kept for the closing test at the end.
    unsigned int added = 0;
    KtGePoint2d firstPoint;
    KtGePoint2d lastPoint;
    const auto add = [&](const KtGePoint2d &point, double bulge, double ws, double we) {
        (void)piece->addVertexAt(added++, point, bulge, ws, we);
        if (added == 1)
            firstPoint = point;
        lastPoint = point;
    };

    // The first vertex, possibly inside segment o.
    const unsigned int o = static_cast<unsigned int>(std::floor(s));
    // The first piece ends at the next vertex or at e, whichever comes first.
    const double e1 = e - o < 1.0 ? e : o + 1.0;
    const double t = s - o;
    double ws = 0.0;
    double we = 0.0;
    widthsOf(o % n, ws, we);
    const double bulgeO = bulgeOf(o % n);
    // Widths change linearly along the segment. For a stretch from 0.25 to 0.75 on widths 0 to 4
    // the piece gets 0.25 * 4 = 1 and 0.75 * 4 = 3, and a bulge for the fraction 0.5. A start on a
    // vertex uses the stored point, which avoids the rounding of a computed one.
    add(t > kPlineEditParamTol ? plineOcsPointAt(*source, s) : pointOf(o % n),
        bulgeO != 0.0 ? plinePieceBulge(bulgeO, e1 - s) : 0.0, ws + t * (we - ws),
        ws + (e1 - o) * (we - ws));

    // Whole segments.
    unsigned int k = o + 1;
    // The second test accepts a remainder of 1 that rounding has left slightly short, so a
    // complete segment is not treated as a partial one.
    while (e - k > 1.0 || std::fabs(e - k - 1.0) <= kPlineEditParamTol) {
        widthsOf(k % n, ws, we);
        add(pointOf(k % n), bulgeOf(k % n), ws, we);
        ++k;
    }

    // The last part.
    const double d = e - k;
    // Brings an end beyond the start back onto the curve: 5.25 with n = 4 is evaluated at 1.25.
    const double endAt = e > n ? e - n : e;
    if (d > kPlineEditParamTol) {
        const double f = e - std::floor(e);
        widthsOf(k % n, ws, we);
        const double bulgeK = bulgeOf(k % n);
        add(pointOf(k % n), bulgeK != 0.0 ? plinePieceBulge(bulgeK, f) : 0.0, ws,
            ws + f * (we - ws));
        add(plineOcsPointAt(*source, endAt), 0.0, -1.0, -1.0);
    } else if (d >= -kPlineEditParamTol) {
        add(pointOf(k % n), 0.0, -1.0, -1.0);
    } else {
        add(plineOcsPointAt(*source, endAt), 0.0, -1.0, -1.0);
    }

    if (reverse)
        (void)ReverseLwPoly(piece);
    // A stretch that returns to its starting point is marked closed. Its last vertex remains, so a
    // full turn of a closed polyline of 4 vertices gives 5, the fifth at the place of the first.
    if (firstPoint.isEqualTo(lastPoint))
        piece->setClosed(true);
    result = piece;
    return true;
}

// Appends one new curve for each pair of neighbouring cuts. The parameters are used in the order
// given, not sorted, so that order decides both the pieces and their direction.
Tavo::ErrorStatus KtDbPolylineImp::getSplitCurves(const KtArray<double> &params,
                                                  KtArray<void *> &curves) const
{
    assertReadEnabled();
    if (params.isEmpty())
        return Tavo::eInvalidInput;
    double endParam = 0.0;
    const Tavo::ErrorStatus es = getEndParam(endParam);
    if (es != Tavo::eOk)
        return es;
    KtArray<double> cuts;
    // An open curve gets its own ends added: [1.5] with end 3 gives 0, 1.5, 3 and two pieces. A
    // closed one goes round to its first cut: [1, 3] gives 1, 3, 1, where the second piece runs
    // through the start point.
    if (m_closed) {
        cuts = params;
        cuts.append(params.first());
    } else {
        cuts.append(0.0);
        cuts.append(params);
        cuts.append(endParam);
    }
    if (cuts.length() < 2)
        return Tavo::eOk;
    const auto onCurve = [endParam](double p) { return p >= 0.0 && p <= endParam; };
    if (!onCurve(cuts[1]))
        return Tavo::eInvalidInput;
    const auto *polyline = static_cast<const KtDbPolyline *>(facade());
    double c = cuts[0];
    for (int i = 1; i < cuts.length(); ++i) {
        const double b = cuts[i];
        // A parameter off the curve stops the work, but pieces appended before it stay in curves
        // and still belong to the caller.
        if (i > 1 && !onCurve(b))
            return Tavo::eInvalidInput;
        KtDbPolyline *piece = nullptr;
        // Cuts that coincide produce no piece, so a parameter of 0 on an open curve does no harm.
        // The pointer is converted to KtDbCurve before it becomes a void pointer; readers have to
        // cast it back to that same type.
        if (std::fabs(b - c) > kPlineEditParamTol && getSubLwPolyline(polyline, c, b, piece))
            curves.append(static_cast<KtDbCurve *>(piece));
        c = b;
    }
    return Tavo::eOk;
}

// Turns each point into its parameter, keeping the order, and leaves the splitting to the other
// overload. One point without a parameter refuses the whole call before any curve is appended.
Tavo::ErrorStatus KtDbPolylineImp::getSplitCurves(const KtArray<KtGePoint3d> &points,
                                                  KtArray<void *> &curves) const
{
    assertReadEnabled();
    KtArray<double> params;
    for (const KtGePoint3d &point : points) {
        double param = 0.0;
        if (getParamAtPoint(point, param) != Tavo::eOk)
            return Tavo::eInvalidInput;
        params.append(param);
    }
    return getSplitCurves(params, curves);
}

// The extending itself is done by the registered protocol extension, which receives the facade.
// Write access is secured first, and without an extension the answer is eNotApplicable.
Tavo::ErrorStatus KtDbPolylineImp::extend(double newParam)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const KtDbCurvePE *extension = plineCurvePE(facade());
    if (!extension)
        return Tavo::eNotApplicable;
    return extension->extend(static_cast<KtDbCurve *>(facade()), newParam);
}

Tavo::ErrorStatus KtDbPolylineImp::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Same route as for the parameter form; which end moves and where to is passed on unchanged.
    const KtDbCurvePE *extension = plineCurvePE(facade());
    if (!extension)
        return Tavo::eNotApplicable;
    return extension->extend(static_cast<KtDbCurve *>(facade()), extendStart, toPoint);
}

// Sums signed triangle areas and the signed areas between arcs and their chords, then drops the
// sign. Fewer than two vertices, or coincident ones throughout, give 0 with eOk.
Tavo::ErrorStatus KtDbPolylineImp::getArea(double &area) const
{
    assertReadEnabled();
    area = 0.0;
    const unsigned int n = static_cast<unsigned int>(m_points.length());
    if (n < 2)
        return Tavo::eOk;
    // Leading coincident segments are passed over so that the fan starts at a vertex with a real
    // segment.
    unsigned int f = 0;
    while (f < n && segType(f) == KtDbPolyline::kCoincident)
        ++f;
    if (f == n)
        return Tavo::eOk;
    const auto pointAt = [this](unsigned int i) { return m_points[static_cast<int>(i)]; };
    // The bulge array may be shorter than the point array; a missing entry means a straight
    // segment.
    const auto bulgeAt = [this](unsigned int i) {
        return i < static_cast<unsigned int>(m_bulges.length()) ? m_bulges[static_cast<int>(i)]
                                                                : 0.0;
    };
    double sum = 0.0;
    // The first segment touches the fan's centre, so its triangle is flat and just an arc's own
    // area has to be added.
    if (segType(f) == KtDbPolyline::kArc)
        sum += ktdbSignedArcArea(pointAt(f), pointAt((f + 1) % n), bulgeAt(f));
    // A fan of triangles from vertex f: an open polyline is closed by a straight line.
    for (unsigned int i = f + 1; i < n; ++i) {
        // The last vertex joins up with vertex 0, which coincides with f, so its triangle adds
        // nothing. A square of side 2 gives 2 + 2 + 0 = 4.
        const unsigned int j = i + 1 < n ? i + 1 : 0;
        switch (segType(i)) {
        case KtDbPolyline::kArc:
            // The triangle reaches as far as the chord; this adds or takes away the part between
            // chord and arc, depending on the sign of the bulge.
            sum += ktdbSignedArcArea(pointAt(i), pointAt(j), bulgeAt(i));
            sum += triangleArea(pointAt(f), pointAt(i), pointAt(j));
            break;
        case KtDbPolyline::kLine:
            sum += triangleArea(pointAt(f), pointAt(i), pointAt(j));
            break;
        default:
            break;
        }
    }
    // The sign of the sum depends on the direction in which the vertices run, which must not
    // affect the area.
    area = std::fabs(sum);
    return Tavo::eOk;
}
