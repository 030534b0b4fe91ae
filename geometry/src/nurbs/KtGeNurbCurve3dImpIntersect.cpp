// NURBS curves: intersection and hull groups.
#include "KtGeCurveIntData.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeNurbCurve3dImp.h"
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

// The largest absolute coordinate of the control points: the magnitude the tolerance scales to.
double controlMagnitude(const KtGeNurbCurve3dImp &curve)
{
    double magnitude = 0.0;
    const int count = curve.numControlPoints();
    for (int i = 0; i < count; ++i)
        magnitude = std::max(magnitude, KtGeScaledTol::magnitude(curve.controlPointAt(i)));
    return magnitude;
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
    s1857(m_pSislCurve, other->m_pSislCurve, 0.0, eps, &numPoints, &params1, &params2, &numCurves,
          &intCurves, &status);
    if (params1 != nullptr) {
        // The subdivision may find one crossing from both sides of a split: points within the
        // tolerance of one already kept are the same crossing.
        for (int i = 0; i < numPoints; ++i) {
            const KtGePoint3d p = evalPoint(params1[i]);
            bool seen = false;
            for (int j = 0; j < points.length() && !seen; ++j)
                seen = points[j].distanceTo(p) <= eps;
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
    return !points.isEmpty() || !overlaps.isEmpty();
}

bool KtGeNurbCurve3dImp::intersectDirect(const KtGeCurve3dImp &curve, KtGeCurveIntData &data,
                                         const KtGeTol &tol, bool &found) const
{
    found = false;
    const bool isLine = dynamic_cast<const KtGeLinearEnt3dImp *>(&curve) != nullptr;
    const bool isNurb = curve.type() == KtGe::kNurbCurve3d;
    if (!isLine && !isNurb)
        return false;
    if (m_pSislCurve == nullptr)
        ensureCurve(*this);
    if (m_pSislCurve == nullptr || m_pSislCurve->idim != 3)
        return false;
    const auto *otherNurb = isNurb ? static_cast<const KtGeNurbCurve3dImp *>(&curve) : nullptr;
    if (otherNurb) {
        if (otherNurb->m_pSislCurve == nullptr)
            ensureCurve(*otherNurb);
        if (otherNurb->m_pSislCurve == nullptr || otherNurb->m_pSislCurve->idim != 3)
            return false;
    }

    double magnitude = controlMagnitude(*this);
    KtGePoint3d base;
    KtGeVector3d dir;
    if (isLine) {
        const auto &line = static_cast<const KtGeLinearEnt3dImp &>(curve);
        base = line.pointOnLine();
        dir = line.direction();
        magnitude = std::max(magnitude, KtGeScaledTol::magnitude(base));
        if (!(dir.length() > 0.0))
            return false;
    } else {
        magnitude = std::max(magnitude, controlMagnitude(*otherNurb));
    }
    const double eps = KtGeScaledTol::equalPoint(magnitude, tol);

    int numPoints = 0;
    int numCurves = 0;
    int status = 0;
    double *params1 = nullptr;
    double *params2 = nullptr;
    SISLIntcurve **intCurves = nullptr;
    if (isLine) {
        double point[3] = {base.x, base.y, base.z};
        double direction[3] = {dir.x, dir.y, dir.z};
        s1850(m_pSislCurve, point, direction, 3, 0.0, eps, &numPoints, &params1, &numCurves,
              &intCurves, &status);
    } else {
        s1857(m_pSislCurve, otherNurb->m_pSislCurve, 0.0, eps, &numPoints, &params1, &params2,
              &numCurves, &intCurves, &status);
    }
    if (intCurves != nullptr)
        freeIntcrvlist(intCurves, numCurves);
    // Overlaps, and anything SISL could not settle, go the general way.
    const bool settled = status >= 0 && numCurves == 0;
    if (settled) {
        const double lo = startParam();
        const double hi = endParam();
        const double paramSlack = 1e-12 * std::max({1.0, std::fabs(lo), std::fabs(hi)});
        KtGeInterval otherRange;
        curve.getInterval(otherRange);
        for (int i = 0; i < numPoints; ++i) {
            const double t = params1[i];
            if (t < lo - paramSlack || t > hi + paramSlack)
                continue;
            const KtGePoint3d p = evalPoint(t);
            double u = params2 != nullptr ? params2[i] : curve.paramOf(p, tol);
            // The other curve's bounds: a segment or ray keeps only the crossings on it.
            if (!curve.isOn(u, tol)) {
                const KtGePoint3d there = curve.evalPoint(u);
                if (!there.isEqualTo(p, KtGeScaledTol::scaled(magnitude, tol)))
                    continue;
                KtGePoint3d end;
                const bool atEnd = (curve.hasStartPoint(end) && end.distanceTo(p) <= eps)
                                   || (curve.hasEndPoint(end) && end.distanceTo(p) <= eps);
                if (!atEnd)
                    continue;
            }
            bool seen = false;
            for (int j = 0; j < data.m_points.length() && !seen; ++j)
                seen = data.m_points[j].distanceTo(p) <= eps;
            if (seen)
                continue;
            data.addIntPoint(p, t, u, KtGe::kXConfigUndetermined, KtGe::kXConfigUndetermined, eps);
            found = true;
        }
    }
    if (params1 != nullptr)
        _pvFree(params1);
    if (params2 != nullptr)
        _pvFree(params2);
    return settled;
}

bool KtGeNurbCurve3dImp::intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                       KtGeCurveIntData &data, const KtGeTol &tol) const
{
    if (is3d() && projDir.isZeroLength(KtGeContext::gTol)) {
        // A line or another NURBS curve meets this one where SISL says: no sampling to learn
        // whether the curves are planar, no transfer to a common plane.
        bool found = false;
        if (intersectDirect(curve, data, tol, found))
            return found;
    }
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
