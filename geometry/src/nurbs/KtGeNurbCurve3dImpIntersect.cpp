// NURBS curves: intersection and hull groups.
#include "KtGeCurveIntData.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3dImp.h"
#include "KtGeNurbCurve3dImpUtil.h"
#include "KtGePlaneImp.h"
#include "KtGePointEnt3dImp.h"
#include "KtGeScaledTol.h"
#include "KtHULLBOX.h"
#include "KtHULLBOX3d.h"
#include "KtHullGroup.h"
#include "KtHullIntersect.h"
#include "PvHeap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <sisl.h>
#include <vector>

#include "AuxiGefun.h"

namespace {

// Readers build a missing SISL curve first; a definition that cannot be built leaves none.
void ensureCurve(const KtGeNurbCurve3dImp &curve)
{
    try {
        curve.updateNurbsData();
    } catch (const wchar_t *) {
    }
}

// Holds the planar hull pools open for one hull run, so that every array taken during the run
// is given back with the pools when the run ends, however it ends.
class HullPoolScope
{
public:
    HullPoolScope() { KtHULLBOX::BeginPoolAllo(); }

    ~HullPoolScope() { KtHULLBOX::EndPoolAllo(); }

    HullPoolScope(const HullPoolScope &) = delete;
    HullPoolScope &operator=(const HullPoolScope &) = delete;
};

// The stretch of an unbounded line or ray that can meet a curve whose control points span the
// XY box [lo, hi]: its ends are a box diagonal beyond the foot of the box centre on either
// unbounded side. Null when the line passes outside the box, or when a ray points away from it.
KtGeLinearEnt3dImp *boundLineAroundBox(const KtGeLinearEnt3dImp &line, const KtGePoint2d &lo,
                                       const KtGePoint2d &hi, const KtGeTol &tol)
{
    const KtGePoint3d base = line.pointOnLine();
    const KtGeVector3d velocity = line.velocity();
    const double speed = std::hypot(velocity.x, velocity.y);
    if (!(speed > 0.0))
        return nullptr;
    const double diagonal = std::hypot(hi.x - lo.x, hi.y - lo.y);
    const KtGePoint2d centre((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0);
    double distance = 0.0;
    KtGePoint2d foot;
    AUXI_GE_FUN::PtLineDist(centre, KtGePoint2d(base.x, base.y),
                            KtGePoint2d(base.x + velocity.x, base.y + velocity.y), &distance, foot);
    // Every point of the curve lies within half the diagonal of the box centre; the distance
    // is a length, so it is compared with a length, whatever the length of the line's vector.
    if (distance > 0.5 * diagonal + tol.pointTol())
        return nullptr;
    const KtGeVector3d toFoot(foot.x - base.x, foot.y - base.y, 0.0);
    double t0 = toFoot.length() / speed;
    if (!toFoot.isZeroLength(KtGeContext::gTol)
        && !toFoot.isCodirectionalTo(KtGeVector3d(velocity.x, velocity.y, 0.0), KtGeContext::gTol))
        t0 = -t0;
    KtGeInterval range;
    line.getInterval(range);
    const double reach = diagonal / speed;
    const double lower = range.isBoundedBelow() ? range.lowerBound() : t0 - reach;
    const double upper = range.isBoundedAbove() ? range.upperBound() : t0 + reach;
    if (upper < lower)
        return nullptr;
    return new KtGeLineSeg3dImp(base + velocity * lower, base + velocity * upper);
}

// The shift that brings a curve near the origin for SISL: its first vertex, whole units.
void sislShiftOf(const SISLCurve &curve, double *shift)
{
    const bool rational = curve.ikind == 2 || curve.ikind == 4;
    const int dim = curve.idim;
    for (int k = 0; k < 3; ++k) {
        double v = 0.0;
        if (k < dim && curve.ecoef != nullptr)
            v = curve.ecoef[k];
        else if (k < dim && rational && curve.rcoef != nullptr && curve.rcoef[dim] != 0.0)
            v = curve.rcoef[k] / curve.rcoef[dim];
        shift[k] = std::isfinite(v) ? std::round(v) : 0.0;
    }
}

// Curves whose first vertex lies farther out than this are intersected in a frame near it.
constexpr double kLocalFrameAbove = 1e4;

// Crossings closer than this many point tolerances (scaled) are one crossing found twice.
constexpr double kCrossingMergeRoundings = 100.0;

// The largest absolute coordinate of the control points: the magnitude the tolerance scales to.
double controlMagnitude(const KtGeNurbCurve3dImp &curve)
{
    double magnitude = 0.0;
    const int count = curve.numControlPoints();
    for (int i = 0; i < count; ++i)
        magnitude = std::max(magnitude, KtGeScaledTol::magnitude(curve.controlPointAt(i)));
    return magnitude;
}

// Whether SISL's subdivision can take the curve: its weights must keep one sign, or the curve
// runs through infinity between two of them and the subdivision never narrows down.
bool sislCanIntersect(const SISLCurve &curve)
{
    if (curve.ikind != 2 && curve.ikind != 4)
        return true;
    if (curve.rcoef == nullptr)
        return false;
    const int stride = curve.idim + 1;
    bool positive = false;
    bool negative = false;
    for (int i = 0; i < curve.in; ++i) {
        const double w = curve.rcoef[static_cast<size_t>(i) * stride + curve.idim];
        positive = positive || w > 0.0;
        negative = negative || !(w > 0.0);
    }
    return !(positive && negative);
}

} // namespace

bool KtGeNurbCurve3dImp::intersectWith(const KtGeCurve3dImp &curve, KtArray<KtGePoint3d> &points,
                                       KtArray<KtGeInterval> &overlaps, const KtGeTol &tol) const
{
    points.removeAll();
    overlaps.removeAll();
    if (m_pSislCurve == nullptr)
        ensureCurve(*this);
    if (m_pSislCurve == nullptr)
        return false;

    std::unique_ptr<KtGeNurbCurve3dImp> converted;
    const KtGeNurbCurve3dImp *other = nullptr;
    switch (curve.type()) {
    case KtGe::kCircArc3d:
    case KtGe::kEllipArc3d:
        converted.reset(
                new KtGeNurbCurve3dImp(3, static_cast<const KtGeEllipArc3dImp &>(curve), 0));
        other = converted.get();
        break;
    case KtGe::kLineSeg3d:
        converted.reset(new KtGeNurbCurve3dImp(3, static_cast<const KtGeLineSeg3dImp &>(curve)));
        other = converted.get();
        break;
    case KtGe::kNurbCurve3d:
        other = static_cast<const KtGeNurbCurve3dImp *>(&curve);
        other->degree();
        break;
    default:
        return false;
    }
    if (other->m_pSislCurve == nullptr)
        return false;

    int numPoints = 0;
    int numCurves = 0;
    int status = 0;
    double *params1 = nullptr;
    double *params2 = nullptr;
    SISLIntcurve **intCurves = nullptr;
    // Far from the origin the fixed point tolerance is below the rounding of the coordinates.
    const double eps = KtGeScaledTol::equalPoint(
            std::max(controlMagnitude(*this), controlMagnitude(*other)), tol);
    double shift[3];
    sislShiftOf(*m_pSislCurve, shift);
    KtGeNurbCurveUtil::SislCurveHolder near1(KtGeNurbCurveUtil::shiftedCopy(m_pSislCurve, shift));
    KtGeNurbCurveUtil::SislCurveHolder near2(
            other->m_pSislCurve->idim == m_pSislCurve->idim
                    ? KtGeNurbCurveUtil::shiftedCopy(other->m_pSislCurve, shift)
                    : nullptr);
    if (!near1.get() || !near2.get())
        return false;
    // A curve through infinity is left to the hull subdivision below.
    if (sislCanIntersect(*near1.get()) && sislCanIntersect(*near2.get()))
        s1857(near1.get(), near2.get(), 0.0, eps, &numPoints, &params1, &params2, &numCurves,
              &intCurves, &status);
    if (params1 != nullptr) {
        // The subdivision may find one crossing from both sides of a split: points within the
        // tolerance of one already kept are the same crossing.
        for (int i = 0; i < numPoints; ++i) {
            const KtGePoint3d p = evalPoint(params1[i]);
            bool seen = false;
            for (int j = 0; j < points.length() && !seen; ++j)
                seen = points[j].distanceTo(p) <= kCrossingMergeRoundings * eps;
            if (!seen)
                points.append(p);
        }
    }
    if (intCurves != nullptr) {
        for (int i = 0; i < numCurves; ++i) {
            const SISLIntcurve *overlap = intCurves[i];
            if (overlap == nullptr || overlap->epar1 == nullptr || overlap->ipoint < 1)
                continue;
            // An overlap is described by at least its two ends; a lone point stands for both.
            const double a = overlap->epar1[0];
            const double b = overlap->ipoint > 1 ? overlap->epar1[1] : a;
            overlaps.append(KtGeInterval(std::min(a, b), std::max(a, b), 1.e-12));
        }
        freeIntcrvlist(intCurves, numCurves);
    }
    if (params1 != nullptr)
        _pvFree(params1);
    if (params2 != nullptr)
        _pvFree(params2);

    // SISL's subdivision passes over some crossings of curves that wind about each other (one
    // of several near ones): the hull subdivision's crossings complete the list.
    if (overlaps.isEmpty()) {
        KtGeCurveIntData data;
        (void)intersectWith(*other, KtGeVector3d::kIdentity, data, tol);
        for (int i = 0; i < data.m_points.length(); ++i) {
            const KtGePoint3d p = evalPoint(paramOf(data.m_points[i], tol));
            bool seen = false;
            for (int j = 0; j < points.length() && !seen; ++j)
                seen = points[j].distanceTo(p) <= kCrossingMergeRoundings * eps;
            if (!seen)
                points.append(p);
        }
    }
    return !points.isEmpty() || !overlaps.isEmpty();
}

bool KtGeNurbCurve3dImp::intersectDirect(const KtGeCurve3dImp &curve, KtGeCurveIntData &data,
                                         const KtGeTol &tol, bool &found) const
{
    found = false;
    const auto *line = dynamic_cast<const KtGeLinearEnt3dImp *>(&curve);
    if (line == nullptr)
        return false;
    if (m_pSislCurve == nullptr)
        ensureCurve(*this);
    if (m_pSislCurve == nullptr || m_pSislCurve->idim != 3)
        return false;
    const SISLCurve &sisl = *m_pSislCurve;
    const bool rational = sisl.ikind == 2 || sisl.ikind == 4;
    const double *source = rational ? sisl.rcoef : sisl.ecoef;
    if (source == nullptr || sisl.in <= 0 || !sislCanIntersect(sisl))
        return false;

    const KtGePoint3d base = line->pointOnLine();
    const KtGeVector3d velocity = line->velocity();
    if (!(velocity.length() > 0.0))
        return false;
    const double magnitude = std::max(controlMagnitude(*this), KtGeScaledTol::magnitude(base));
    const double eps = KtGeScaledTol::equalPoint(magnitude, tol);
    const KtGeTol scaled = KtGeScaledTol::scaled(magnitude, tol);
    // A curve off any plane, or on a line, takes the general way.
    KtGePlaneImp plane;
    if (!isPlanar(plane, scaled))
        return false;

    KtGeInterval lineRange;
    line->getInterval(lineRange);
    const double paramSlack = eps / velocity.length();
    const auto onLine = [&lineRange, paramSlack](double u) {
        return !(lineRange.isBoundedBelow() && u < lineRange.lowerBound() - paramSlack)
               && !(lineRange.isBoundedAbove() && u > lineRange.upperBound() + paramSlack);
    };
    const double lo = startParam();
    const double hi = endParam();
    const int firstNew = data.m_points.length();
    const auto record = [&](double t) {
        const KtGePoint3d p = evalPoint(t);
        const double u = line->paramOf(p, tol);
        if (!onLine(u))
            return;
        for (int j = firstNew; j < data.m_points.length(); ++j) {
            if (data.m_points[j].distanceTo(p) <= kCrossingMergeRoundings * eps)
                return;
        }
        data.addIntPoint(p, t, u, KtGe::kXConfigUndetermined, KtGe::kXConfigUndetermined, eps);
        found = true;
    };

    const KtGeVector3d normal = plane.normal();
    const KtGePoint3d origin = controlPointAt(0);
    const KtGeVector3d dir = velocity / velocity.length();
    // In the plane when the line stays within eps of it across the curve and its own base: the
    // stored coordinates of a line far out carry roundings that tilt it by a hair.
    const double reach = getExtentsSize() + base.distanceTo(origin) + velocity.length();
    const double rise = std::fabs(dir.dotProduct(normal));
    if (rise * reach > eps) {
        // The line pierces the plane: one point, a crossing when the curve passes through it.
        const double s = (origin - base).dotProduct(normal) / velocity.dotProduct(normal);
        const KtGePoint3d pierce = base + velocity * s;
        const double t = closestParamTo(pierce, tol);
        if (evalPoint(t).distanceTo(pierce) <= eps)
            record(t);
        return true;
    }
    if (std::fabs((base - origin).dotProduct(normal)) > eps)
        return true; // parallel to the plane, beside it

    // In the plane: the curve in plane coordinates about its first vertex (SISL keeps its digits
    // near the origin), met by the line through its 2D normal.
    const KtGeVector3d axisX = normal.perpVector().normal(KtGeContext::gTol);
    const KtGeVector3d axisY = normal.crossProduct(axisX);
    const int stride = rational ? 4 : 3;
    std::vector<double> coef;
    coef.reserve(static_cast<size_t>(sisl.in) * (rational ? 3 : 2));
    for (int i = 0; i < sisl.in; ++i) {
        const double *v = source + static_cast<size_t>(i) * stride;
        const double w = rational ? v[3] : 1.0;
        const KtGeVector3d weighted(v[0] - origin.x * w, v[1] - origin.y * w, v[2] - origin.z * w);
        coef.push_back(weighted.dotProduct(axisX));
        coef.push_back(weighted.dotProduct(axisY));
        if (rational)
            coef.push_back(w);
    }
    KtGeNurbCurveUtil::SislCurveHolder flat(
            newCurve(sisl.in, sisl.ik, sisl.et, coef.data(), sisl.ikind, 2, 1));
    if (!flat.get())
        return false;
    flat.get()->cuopen = sisl.cuopen;
    const KtGeVector3d fromOrigin = base - origin;
    double point[2] = {fromOrigin.dotProduct(axisX), fromOrigin.dotProduct(axisY)};
    double lineNormal[2] = {-dir.dotProduct(axisY), dir.dotProduct(axisX)};
    int numPoints = 0;
    int numCurves = 0;
    int status = 0;
    double *params = nullptr;
    SISLIntcurve **intCurves = nullptr;
    s1850(flat.get(), point, lineNormal, 2, 0.0, eps, &numPoints, &params, &numCurves, &intCurves,
          &status);
    if (intCurves != nullptr)
        freeIntcrvlist(intCurves, numCurves);
    // Overlaps, and anything SISL could not settle, go the general way.
    const bool settled = status >= 0 && numCurves == 0;
    if (settled) {
        const double paramEnd = 1e-12 * std::max({1.0, std::fabs(lo), std::fabs(hi)});
        for (int i = 0; i < numPoints; ++i) {
            if (params[i] >= lo - paramEnd && params[i] <= hi + paramEnd)
                record(std::min(std::max(params[i], lo), hi));
        }
    }
    if (params != nullptr)
        _pvFree(params);
    return settled;
}

bool KtGeNurbCurve3dImp::intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                       KtGeCurveIntData &data, const KtGeTol &tol) const
{
    if (is3d() && projDir.isZeroLength(KtGeContext::gTol)) {
        // A line meets this one where SISL says: no sampling to learn whether the curves are
        // planar, no transfer to a common plane.
        bool found = false;
        if (intersectDirect(curve, data, tol, found))
            return found;
    }
    const int firstNew = data.m_points.length();
    bool found = false;
    double shift[3] = {0.0, 0.0, 0.0};
    if (m_pSislCurve == nullptr)
        ensureCurve(*this);
    if (m_pSislCurve != nullptr)
        sislShiftOf(*m_pSislCurve, shift);
    const KtGeVector3d offset(shift[0], shift[1], shift[2]);
    std::unique_ptr<KtGeImpEntity3d> nearThis;
    std::unique_ptr<KtGeImpEntity3d> nearOther;
    if (is3d() && offset.length() > kLocalFrameAbove) {
        // Far from the origin the plane analysis and the hull subdivision lose the digits they
        // compare: both curves are moved near it, and the crossings moved back.
        nearThis.reset(copy());
        nearOther.reset(curve.copy());
    }
    auto *movedThis = dynamic_cast<KtGeNurbCurve3dImp *>(nearThis.get());
    auto *movedOther = dynamic_cast<KtGeCurve3dImp *>(nearOther.get());
    if (movedThis != nullptr && movedOther != nullptr) {
        const KtGeMatrix3d toNear = KtGeMatrix3d::translation(-offset);
        movedThis->transformBy(toNear);
        movedOther->transformBy(toNear);
        found = movedThis->intersectGeneral(*movedOther, projDir, data, tol);
        for (int i = firstNew; i < data.m_points.length(); ++i)
            data.m_points[i] += offset;
    } else {
        found = intersectGeneral(curve, projDir, data, tol);
    }
    // The subdivision may find one crossing from both sides of a split, a few rounding units
    // apart: the later finds of a crossing already recorded by this call are dropped.
    const double radius =
            kCrossingMergeRoundings * KtGeScaledTol::equalPoint(controlMagnitude(*this), tol);
    for (int i = data.m_points.length() - 1; i > firstNew; --i) {
        bool repeated = false;
        for (int j = firstNew; j < i && !repeated; ++j)
            repeated = data.m_points[j].distanceTo(data.m_points[i]) <= radius;
        if (!repeated)
            continue;
        data.m_points.removeAt(i);
        data.m_tolerances.removeAt(i);
        data.m_params1.removeAt(i);
        data.m_params2.removeAt(i);
        data.m_configs1.removeAt(i);
        data.m_configs2.removeAt(i);
    }
    return found;
}

bool KtGeNurbCurve3dImp::intersectGeneral(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                          KtGeCurveIntData &data, const KtGeTol &tol) const
{
    if (is3d()) {
        bool unused = false;
        return Crv3dintersectWithCrv3d(*this, curve, projDir, data, unused, tol);
    }

    // Arcs of every kind (circular ones too) are matched by class: an arc hands any curve it
    // does not know back to it, so a kind test that missed one would bounce between the two.
    const auto *line = dynamic_cast<const KtGeLinearEnt3dImp *>(&curve);
    const bool isArc = dynamic_cast<const KtGeEllipArc3dImp *>(&curve) != nullptr;
    const bool isNurb3d = curve.type() == KtGe::kNurbCurve3d;
    const bool isNurb = isNurb3d || curve.type() == KtGe::kNurbCurve2d;
    if (line == nullptr && !isArc && !isNurb) {
        // The record keeps reading from this curve's side while the other curve fills it.
        data.reverseOrder();
        const bool found = curve.intersectWith(*this, projDir, data, tol);
        data.reverseOrder();
        return found;
    }

    // A curve that shrinks to a line or a point is intersected as that entity.
    for (int side = 0; side < 2; ++side) {
        const KtGeCurve3dImp &shrunk =
                side == 0 ? static_cast<const KtGeCurve3dImp &>(*this) : curve;
        const KtGeCurve3dImp &whole =
                side == 0 ? curve : static_cast<const KtGeCurve3dImp &>(*this);
        KtGeImpEntity3d *entity = nullptr;
        if (!shrunk.isDegenerate(entity, tol))
            continue;
        std::unique_ptr<KtGeImpEntity3d> owner(entity);
        if (entity == nullptr)
            return false;
        if (const auto *shrunkLine = dynamic_cast<const KtGeLinearEnt3dImp *>(entity)) {
            if (side == 0) {
                data.reverseOrder();
                const bool found = whole.intersectWith(*shrunkLine, projDir, data, tol);
                data.reverseOrder();
                return found;
            }
            return whole.intersectWith(*shrunkLine, projDir, data, tol);
        }
        if (const auto *point = dynamic_cast<const KtGePointEnt3dImp *>(entity)) {
            const KtGePoint3d p = point->point3d();
            if (!whole.isOn(p, tol))
                return false;
            data.addIntPoint(p, 0.0, 0.0, KtGe::kXConfigUndetermined, KtGe::kXConfigUndetermined,
                             KtGeContext::gTol.pointTol());
            return true;
        }
        break; // any other entity: intersect the curves as they are
    }

    if (isNurb3d)
        static_cast<const KtGeNurbCurve3dImp &>(curve).degree();

    HullPoolScope pools;
    std::unique_ptr<KtGeLinearEnt3dImp> boundedLine;
    const KtGeCurve3dImp *other = &curve;
    if (line != nullptr) {
        KtGeInterval range;
        line->getInterval(range);
        if (!range.isBoundedBelow() || !range.isBoundedAbove()) {
            KtGePoint2d lo(DBL_MAX, DBL_MAX);
            KtGePoint2d hi(-DBL_MAX, -DBL_MAX);
            const int count = numControlPoints();
            if (count == 0)
                return false;
            for (int i = 0; i < count; ++i) {
                const KtGePoint3d p = controlPointAt(i);
                lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y));
                hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y));
            }
            // The hull of a line is built from its stored vector, not from its interval, so
            // the stretch near this curve is handed over as a segment of its own.
            boundedLine.reset(boundLineAroundBox(*line, lo, hi, tol));
            if (!boundedLine)
                return false;
            other = boundedLine.get();
        }
    }
    return KtHullIntersectCurves(*this, *other, isNurb3d, data, tol);
}

bool KtGeNurbCurve3dImp::UnitPlt(KtHULLBOX &hull, KtHULLBOX &half1, KtHULLBOX &half2,
                                 HULLTYPE hullType) const
{
    const std::pair<bool, bool> built = UnitPltHull(hull, half1, half2, hullType, isRational());
    return built.first || built.second;
}

bool KtGeNurbCurve3dImp::UnitPlt(KtHULLBOX3d &hull, KtHULLBOX3d &half1, KtHULLBOX3d &half2,
                                 HULLTYPE hullType) const
{
    const std::pair<bool, bool> built = UnitPltHull(hull, half1, half2, hullType, isRational());
    return built.first || built.second;
}

void KtGeNurbCurve3dImp::SetupHullGroup(std::vector<KtHULLBOX> &hulls, HULLTYPE hullType,
                                        double tol) const
{
    if (isRational())
        SetupHullGroupTemplateWithWeight(*this, hulls, hullType, tol);
    else
        SetupHullGroupTemplate(*this, hulls, hullType, tol);
}

void KtGeNurbCurve3dImp::SetupHullGroup(std::vector<KtHULLBOX3d> &hulls, HULLTYPE hullType,
                                        double tol) const
{
    // Only a clamped layout splits into Bezier pieces one after the other.
    if (knots().length() != numControlPoints() + degree() + 1)
        return;
    if (isRational())
        SetupHullGroupTemplateWithWeight3D(*this, hulls, hullType, tol);
    else
        SetupHullGroupTemplate3D(*this, hulls, hullType, tol);
}
