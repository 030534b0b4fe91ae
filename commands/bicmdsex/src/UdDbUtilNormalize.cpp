// The matrices that centre one or two curves on the origin and scale them to a fixed size.
#include "KtDbCurve.h"
#include "KtDbCurveToGe.h"
#include "KtDbExtents.h"
#include "KtDbRay.h"
#include "KtDbXline.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeCurve3d.h"
#include "KtGeEntityId.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeVector3d.h"

#include <algorithm>
#include <memory>

#include "UdDbUtil.h"

namespace {

// The box diagonal becomes this long.
constexpr double kNormalizedSize = 10.0;
// A box diagonal within this of 0 is no size: the curve is only moved.
constexpr double kNormalizeDegenerate = 1e-10;
// An unbounded line or ray stands in as a piece this long.
constexpr double kUnboundedStandIn = 10.0;

struct NormalizeBox
{
    KtGePoint3d min;
    KtGePoint3d max;
};

NormalizeBox normalizeSortedBox(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return {KtGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
            KtGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z))};
}

NormalizeBox normalizeUnion(const NormalizeBox &a, const NormalizeBox &b)
{
    return {KtGePoint3d(std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y),
                        std::min(a.min.z, b.min.z)),
            KtGePoint3d(std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y),
                        std::max(a.max.z, b.max.z))};
}

// Moves the box centre to the origin, then scales about the origin to a diagonal of 10.
KtGeMatrix3d normalizeMatrixOf(const KtGePoint3d &min, const KtGePoint3d &max)
{
    const KtGePoint3d centre((max.x - min.x) * 0.5 + min.x, (max.y - min.y) * 0.5 + min.y,
                             (max.z - min.z) * 0.5 + min.z);
    const double diagonal = min.distanceTo(max);
    const double scale = (diagonal > kNormalizeDegenerate || diagonal < -kNormalizeDegenerate)
                                 ? kNormalizedSize / diagonal
                                 : 1.0;
    return KtGeMatrix3d::scaling(scale, KtGePoint3d::kOrigin)
           * KtGeMatrix3d::translation(KtGePoint3d::kOrigin - centre);
}

NormalizeBox normalizeCurveBox(const KtGeCurve3d &curve)
{
    KtGePoint3d first;
    KtGePoint3d second;
    const KtGe::EntityId kind = curve.type();
    if (kind == KtGe::kRay3d) {
        const auto &ray = static_cast<const KtGeLinearEnt3d &>(curve);
        first = ray.pointOnLine();
        second = first + ray.direction() * kUnboundedStandIn;
    } else if (kind == KtGe::kLine3d) {
        const auto &line = static_cast<const KtGeLinearEnt3d &>(curve);
        first = line.pointOnLine() - line.direction() * (kUnboundedStandIn * 0.5);
        second = first + line.direction() * kUnboundedStandIn;
    } else {
        curve.orthoBoundBlock().getMinMaxPoints(first, second);
    }
    return normalizeSortedBox(first, second);
}

// The extent of a curve entity that gives no geometry curve: a ray or xline by its stand-in
// piece, any other curve by its geometric extents (the empty box when it has none).
KtDbExtents normalizeEntityExtents(const KtDbCurve *curve)
{
    KtDbExtents extents;
    if (const KtDbRay *ray = KtDbRay::cast(curve)) {
        extents.addPoint(ray->basePoint());
        extents.addPoint(ray->basePoint() + ray->unitDir() * kUnboundedStandIn);
    } else if (const KtDbXline *xline = KtDbXline::cast(curve)) {
        extents.addPoint(xline->basePoint() - xline->unitDir() * (kUnboundedStandIn * 0.5));
        extents.addPoint(xline->basePoint() + xline->unitDir() * (kUnboundedStandIn * 0.5));
    } else {
        (void)curve->getGeomExtents(extents);
    }
    return extents;
}

} // namespace

KtGeMatrix3d UdDbUtil::normalizationMatrix(const KtGeCurve3d &curve)
{
    const NormalizeBox box = normalizeCurveBox(curve);
    return normalizeMatrixOf(box.min, box.max);
}

KtGeMatrix3d UdDbUtil::normalizationMatrix(const KtGeCurve3d &first, const KtGeCurve3d &second)
{
    const NormalizeBox box = normalizeUnion(normalizeCurveBox(first), normalizeCurveBox(second));
    return normalizeMatrixOf(box.min, box.max);
}

KtGeMatrix3d UdDbUtil::normalizationMatrix(const KtDbCurve *const &curve)
{
    if (!curve)
        return KtGeMatrix3d::kIdentity;
    std::unique_ptr<KtGeCurve3d> geometry(KtDbCurveToGe::curve3d(curve, false));
    if (geometry)
        return normalizationMatrix(*geometry);
    const KtDbExtents extents = normalizeEntityExtents(curve);
    return normalizeMatrixOf(extents.minPoint(), extents.maxPoint());
}

KtGeMatrix3d UdDbUtil::normalizationMatrix(const KtDbCurve *const &first,
                                           const KtDbCurve *const &second)
{
    if (!first || !second)
        return KtGeMatrix3d::kIdentity;
    std::unique_ptr<KtGeCurve3d> firstGeometry(KtDbCurveToGe::curve3d(first, false));
    std::unique_ptr<KtGeCurve3d> secondGeometry(KtDbCurveToGe::curve3d(second, false));
    if (firstGeometry && secondGeometry)
        return normalizationMatrix(*firstGeometry, *secondGeometry);
    KtDbExtents extents = normalizeEntityExtents(first);
    extents.addExt(normalizeEntityExtents(second));
    return normalizeMatrixOf(extents.minPoint(), extents.maxPoint());
}
