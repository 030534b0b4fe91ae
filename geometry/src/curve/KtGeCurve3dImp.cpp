// Operation table of the curve implementation base: the simple generic operations and stubs.
#include "KtGeCurve3dImp.h"

#include "KtGeBoundBlock3dImp.h"
#include "KtGeConvert.h"
#include "KtGeInterval.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGeScaledTol.h"

#include <algorithm>
#include <cmath>

namespace {

// Temporary intervals that receive a curve's range use this tolerance.
// The bound block looks at the size with this many even steps, then samples to this share of it.
constexpr int kBoundProbes = 16;
// For a curve about 1000 units in size this share gives a deviation of 0.001; boundBlock uses the
// scaled point tolerance instead when that is larger.
constexpr double kBoundRelativeDeviation = 1e-6;

// The generic evaluation asks a point on curve, which asks the curve again; a kind that lacks
// one of the evalPoint forms would go round that circle until the stack ends. The guard remembers
// the curve being evaluated so that the second visit answers instead of recursing.
thread_local const void *t_pEvaluating = nullptr;

// Marks a curve as being evaluated for the length of a scope. Guards nest like the calls they
// stand in: when curve A evaluates curve B, the marker goes from A to B and back to A.
class EvalGuard
{
public:
    explicit EvalGuard(const void *curve) : m_pPrevious(t_pEvaluating) { t_pEvaluating = curve; }

    // Resetting in the destructor covers an evaluation that throws; otherwise the next evaluation
    // of that curve would be taken for a second visit and answered with the origin.
    ~EvalGuard() { t_pEvaluating = m_pPrevious; }

    // A copy would put the old marker back a second time, possibly in the middle of another
    // evaluation.
    EvalGuard(const EvalGuard &) = delete;
    EvalGuard &operator=(const EvalGuard &) = delete;

private:
    // Null for the outermost guard on a thread.
    const void *m_pPrevious;
};

} // namespace

KtGeCurve3dImp::KtGeCurve3dImp() = default;

KtGeCurve3dImp::KtGeCurve3dImp(const KtGeCurve3dImp &source) = default;

KtGeCurve3dImp &KtGeCurve3dImp::operator=(const KtGeCurve3dImp &source) = default;

KtGeCurve3dImp::~KtGeCurve3dImp() = default;

bool KtGeCurve3dImp::isKindOf(KtGe::EntityId id, bool checkDimension) const
{
    if (type() == id)
        return true;
    // Without the dimension check both curve ids match, whether the curve is 2D or 3D. With it,
    // is3d() settles these two ids and the base class is not asked.
    if (!checkDimension) {
        if (id == KtGe::kCurve2d || id == KtGe::kCurve3d)
            return true;
    } else {
        if (id == KtGe::kCurve3d)
            return is3d();
        if (id == KtGe::kCurve2d)
            return !is3d();
    }
    return KtGeImpEntity3d::isKindOf(id, checkDimension);
}

// The kinds must supply these; the bodies exist so that a kind may call them explicitly.
KtGeImpEntity3d *KtGeCurve3dImp::copy() const
{
    // Callers have to expect null: getSplitCurves then leaves the piece null, and the planar
    // intersection returns false.
    return nullptr;
}

bool KtGeCurve3dImp::isEqualTo(const KtGeImpEntity3d &, const KtGeTol &) const
{
    // The generic overlap starts with this comparison, so a kind that keeps this body gets no
    // overlap from it.
    return false;
}

KtGeImpEntity3d &KtGeCurve3dImp::transformBy(const KtGeMatrix3d &)
{
    return *this;
}

bool KtGeCurve3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    double param = 0.0;
    return isOn(point, param, tol);
}

// Leaves the interval as the caller built it, so what callers then read is the state they
// constructed.
void KtGeCurve3dImp::getInterval(KtGeInterval &) const {}

void KtGeCurve3dImp::getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                                 KtGePoint3d &endPoint) const
{
    startPoint = KtGePoint3d::kOrigin;
    endPoint = KtGePoint3d::kOrigin;
    // The range has to be filled first, since both evaluations take their parameter from it.
    getInterval(range);
    startPoint = evalPoint(range.lowerBound());
    endPoint = evalPoint(range.upperBound());
    // With one bounded end the other point has no meaning of its own and repeats the real one: a
    // ray from (1, 2, 3) returns that point twice. Callers that must know which end exists ask the
    // range, not the points.
    if (range.isBoundedBelow() && !range.isBoundedAbove())
        endPoint = startPoint;
    else if (range.isBoundedAbove() && !range.isBoundedBelow())
        startPoint = endPoint;
}

bool KtGeCurve3dImp::intersectWith(const KtGeCurve3dImp &, const KtGeVector3d &, KtGeCurveIntData &,
                                   const KtGeTol &) const
{
    return false;
}

KtGeCurve3dImp &KtGeCurve3dImp::reverseParam()
{
    return *this;
}

KtGeCurve3dImp &KtGeCurve3dImp::setInterval()
{
    return *this;
}

bool KtGeCurve3dImp::setInterval(const KtGeInterval &)
{
    return false;
}

double KtGeCurve3dImp::distanceTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    // A kind only has to find the closest point; the distance follows from it.
    return closestPointTo(point, tol).distanceTo(point);
}

double KtGeCurve3dImp::distanceTo(const KtGeCurve3dImp &curve, const KtGeTol &tol) const
{
    KtGePoint3d onOther;
    const KtGePoint3d onThis = closestPointTo(curve, onOther, tol);
    return onThis.distanceTo(onOther);
}

KtGePoint3d KtGeCurve3dImp::closestPointTo(const KtGeCurve3dImp &curve, KtGePoint3d &pntOnOther,
                                           const KtGeTol &tol) const
{
    KtGePointOnCurve3dImp onThis;
    KtGePointOnCurve3dImp onOther;
    // Both handles are filled by this call, so the points may be read only after it. The two-curve
    // body in this class leaves them as constructed; a kind has to supply the search.
    getClosestPointTo(curve, onThis, onOther, tol);
    pntOnOther = onOther.point();
    return onThis.point();
}

void KtGeCurve3dImp::getClosestPointTo(const KtGeCurve3dImp &, KtGePointOnCurve3dImp &,
                                       KtGePointOnCurve3dImp &, const KtGeTol &) const
{}

KtGePoint3d KtGeCurve3dImp::projClosestPointTo(const KtGePoint3d &point,
                                               const KtGeVector3d &projDir,
                                               const KtGeTol &tol) const
{
    KtGePointOnCurve3dImp onThis;
    getProjClosestPointTo(point, projDir, onThis, tol);
    return onThis.point();
}

KtGePoint3d KtGeCurve3dImp::projClosestPointTo(const KtGeCurve3dImp &curve,
                                               const KtGeVector3d &projDir, KtGePoint3d &pntOnOther,
                                               const KtGeTol &tol) const
{
    KtGePointOnCurve3dImp onThis;
    KtGePointOnCurve3dImp onOther;
    // Same pattern as closestPointTo, but nearness is judged as seen along projDir.
    getProjClosestPointTo(curve, projDir, onThis, onOther, tol);
    pntOnOther = onOther.point();
    return onThis.point();
}

bool KtGeCurve3dImp::getNormalPoint(const KtGePoint3d &, KtGePointOnCurve3dImp &,
                                    const KtGeTol &) const
{
    return false;
}

// The caller owns the returned block. A curve that has collapsed is boxed from its end points
// alone; the others go through the sampling overload with their full range.
KtGeBoundBlock3dImp *KtGeCurve3dImp::boundBlock() const
{
    KtGeInterval range(kRangeTol);
    KtGePoint3d startPoint;
    KtGePoint3d endPoint;
    getInterval(range, startPoint, endPoint);
    KtGe::EntityId degenerateType = KtGe::kEntity3d;
    if (!isDegenerate(degenerateType, KtGeContext::gTol))
        return boundBlock(range);
    // With a single bounded end both corners are that end, so the box shrinks to one point.
    if (range.isBoundedBelow() || range.isBoundedAbove()) {
        const KtGePoint3d from = range.isBoundedBelow() ? startPoint : endPoint;
        const KtGePoint3d to = range.isBoundedAbove() ? endPoint : startPoint;
        return new KtGeBoundBlock3dImp(from, to);
    }
    return new KtGeBoundBlock3dImp();
}

KtGeBoundBlock3dImp *KtGeCurve3dImp::boundBlock(const KtGeInterval &range) const
{
    // The box of the samples of the range, widened by the deviation they keep to: never short
    // of a bulge between two samples. Samples, not evaluation: some kinds sample arcs that
    // their evaluation does not follow. An unbounded range has no box.
    if (!range.isBounded())
        return new KtGeBoundBlock3dImp();
    const double from = range.lowerBound();
    const double to = range.upperBound();
    // A range can count as bounded and still carry an infinite or NaN limit, which would spoil the
    // steps computed below.
    if (!std::isfinite(from) || !std::isfinite(to))
        return new KtGeBoundBlock3dImp();

    // The box starts inside out, so the first point taken sets both limits on each axis.
    double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    const auto take = [&lo, &hi](const KtArray<KtGePoint3d> &points) {
        for (const KtGePoint3d &p : points) {
            for (unsigned k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        }
    };
    // A coarse look at the size sets the deviation the samples keep to.
    KtArray<KtGePoint3d> samples;
    // Both ends are included, which makes 17 points: a range from 0 to 8 is probed at 0, 0.5, 1
    // and so on up to 8.
    for (int i = 0; i <= kBoundProbes; ++i)
        samples.append(evalPoint(from + (to - from) * i / kBoundProbes));
    take(samples);
    // The size is the longest edge and the magnitude the largest absolute coordinate. A box from
    // (-3, 0, 0) to (1, 2, 0) has size 4 and magnitude 3.
    const double size = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 0.0});
    const double magnitude = std::max({std::fabs(lo[0]), std::fabs(lo[1]), std::fabs(lo[2]),
                                       std::fabs(hi[0]), std::fabs(hi[1]), std::fabs(hi[2])});
    if (!std::isfinite(size) || !std::isfinite(magnitude))
        return new KtGeBoundBlock3dImp();
    // The tolerance term is a floor: for a tiny or point-like curve the share of the size nears
    // zero, and sampling to such a deviation would ask for endless refinement.
    const double deviation =
            std::max(KtGeScaledTol::equalPoint(magnitude), size * kBoundRelativeDeviation);
    // Emptying the array loses nothing, as the probes are already counted in lo and hi; the second
    // pass can only make the box larger.
    samples.setLogicalLength(0);
    appendSamplePoints(from, to, deviation, samples, nullptr);
    take(samples);
    return new KtGeBoundBlock3dImp(
            KtGePoint3d(lo[0] - deviation, lo[1] - deviation, lo[2] - deviation),
            KtGePoint3d(hi[0] + deviation, hi[1] + deviation, hi[2] + deviation));
}

KtGeBoundBlock3dImp *KtGeCurve3dImp::orthoBoundBlock() const
{
    // The box of the polyline approximation at the global point tolerance: the box of the
    // samples of the interval, empty for an unbounded curve.
    KtArray<KtGePoint3d> samples;
    // Unlike boundBlock, the box is not widened here, so it encloses the samples and not
    // necessarily each bulge between them.
    getSamplePoints(nullptr, 0.0, samples, nullptr);
    auto *block = new KtGeBoundBlock3dImp();
    for (const KtGePoint3d &sample : samples)
        block->extend(sample);
    return block;
}

KtGeBoundBlock3dImp *KtGeCurve3dImp::orthoBoundBlock(const KtGeInterval &range) const
{
    // A given range goes through the widened sampling box, not the polyline of the form without a
    // range. The caller owns either result.
    return boundBlock(range);
}

KtGeEntity3d *KtGeCurve3dImp::project(const KtGePlaneImp &, const KtGeVector3d &,
                                      const KtGeTol &) const
{
    return nullptr;
}

bool KtGeCurve3dImp::isOn(const KtGePoint3d &point, double &param, const KtGeTol &tol) const
{
    // The parameter is written before the tests, so the caller receives it even when the answer is
    // false.
    param = paramOf(point, KtGeContext::gTol);
    KtGePoint3d end;
    // The ends are compared by position first: the parameter found for an end point may fall
    // slightly outside the range, or on the other end of a closed curve.
    if (hasStartPoint(end) && end.isEqualTo(point, tol))
        return true;
    if (hasEndPoint(end) && end.isEqualTo(point, tol))
        return true;
    if (!isOn(param, tol))
        return false;
    // paramOf returns a parameter for points far off the curve too, so only this comparison shows
    // that the point really lies on it.
    return evalPoint(param).isEqualTo(point, tol);
}

bool KtGeCurve3dImp::isOn(double param, const KtGeTol &tol) const
{
    KtGeInterval range(kRangeTol);
    KtGePoint3d startPoint;
    KtGePoint3d endPoint;
    getInterval(range, startPoint, endPoint);
    const bool below = range.isBoundedBelow() && param < range.lowerBound();
    const bool above = range.isBoundedAbove() && param > range.upperBound();
    if (!below && !above)
        return true;
    // Beyond an end the parameter still counts when the curve comes back to that end there,
    // as a closed curve does.
    const KtGePoint3d there = evalPoint(param);
    // On a closed curve with range 0 to 2 pi that evaluates periodically, 4 pi counts because it
    // gives the start point again, while 3 pi does not.
    return there.isEqualTo(startPoint, tol) || there.isEqualTo(endPoint, tol);
}

double KtGeCurve3dImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    KtGePointOnCurve3dImp onThis;
    // The answer is the parameter of the nearest point; nothing tells the caller how far away that
    // point is.
    getClosestPointTo(point, onThis, tol);
    return onThis.parameter();
}

void KtGeCurve3dImp::getTrimmedOffset(double, const KtGeVector3d &, KtArray<void *> &,
                                      KtGe::OffsetCrvExtType, const KtGeTol &) const
{}

bool KtGeCurve3dImp::isClosed(const KtGeTol &tol) const
{
    KtGePoint3d startPoint;
    KtGePoint3d endPoint;
    // A curve with an open end is not closed, and its placeholder end point is never compared.
    return hasStartPoint(startPoint) && hasEndPoint(endPoint)
           && startPoint.isEqualTo(endPoint, tol);
}

bool KtGeCurve3dImp::isPeriodic(double &) const
{
    return false;
}

double KtGeCurve3dImp::length(double tol) const
{
    KtGeInterval range(kRangeTol);
    getInterval(range);
    return length(range.lowerBound(), range.upperBound(), tol);
}

bool KtGeCurve3dImp::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    KtGeImpEntity3d *entity = nullptr;
    if (!isDegenerate(entity, tol))
        return false;
    // The other overload hands over ownership of the entity, so it is deleted once its type is
    // read. If it reports a degenerate curve without an entity, degenerateType keeps the caller's
    // value.
    if (entity) {
        degenerateType = entity->type();
        delete entity;
    }
    return true;
}

bool KtGeCurve3dImp::isDegenerate(KtGeImpEntity3d *&, const KtGeTol &) const
{
    return false;
}

// piece1 runs up to param and piece2 from it, and the caller owns both. A range of 0 to 10 split
// at 4 gives 0 to 4 and 4 to 10; split at 0 it gives a null piece1 and a piece2 of 0 to 10.
void KtGeCurve3dImp::getSplitCurves(double param, KtGeCurve3dImp *&piece1,
                                    KtGeCurve3dImp *&piece2) const
{
    piece1 = nullptr;
    piece2 = nullptr;
    KtGeInterval range(kRangeTol);
    getInterval(range);
    if (!range.contains(param))
        return;

    range.setLower(param);
    if (!range.isSingleton()) {
        piece2 = static_cast<KtGeCurve3dImp *>(copy());
        if (piece2)
            piece2->setInterval(range);
    }

    // The range is read again because its lower bound was moved to param for piece2.
    getInterval(range);
    range.setUpper(param);
    if (!range.isSingleton()) {
        piece1 = static_cast<KtGeCurve3dImp *>(copy());
        if (piece1)
            piece1->setInterval(range);
    }
}

bool KtGeCurve3dImp::explode(KtArray<void *> &explodedCurves, KtArray<int> &newExplodedCurves,
                             const KtGeInterval *) const
{
    // The curve itself is handed out, not a copy. The matching 0 says it is not a new object, so
    // the receiver must not delete it.
    explodedCurves.append(const_cast<KtGeCurve3dImp *>(this));
    newExplodedCurves.append(0);
    return true;
}

void KtGeCurve3dImp::getLocalClosestPoints(const KtGePoint3d &, KtGePointOnCurve3dImp &,
                                           const KtGeInterval *, const KtGeTol &) const
{}

void KtGeCurve3dImp::getLocalClosestPoints(const KtGeCurve3dImp &, KtGePointOnCurve3dImp &,
                                           KtGePointOnCurve3dImp &, const KtGeInterval *,
                                           const KtGeInterval *, const KtGeTol &) const
{}

bool KtGeCurve3dImp::hasStartPoint(KtGePoint3d &startPoint) const
{
    KtGeInterval range(kRangeTol);
    KtGePoint3d endPoint;
    // startPoint is written even when the result is false, so callers must test the result before
    // using it.
    getInterval(range, startPoint, endPoint);
    return range.isBoundedBelow();
}

bool KtGeCurve3dImp::hasEndPoint(KtGePoint3d &endPoint) const
{
    KtGeInterval range(kRangeTol);
    KtGePoint3d startPoint;
    getInterval(range, startPoint, endPoint);
    return range.isBoundedAbove();
}

KtGePoint3d KtGeCurve3dImp::evalPoint(double param) const
{
    KtArray<KtGeVector3d> derivs;
    return evalPoint(param, 0, derivs);
}

KtGePoint3d KtGeCurve3dImp::evalPoint(double param, int numDeriv,
                                      KtArray<KtGeVector3d> &derivArray) const
{
    // Cleared on both paths, so afterwards the array holds exactly numDeriv entries, with the
    // first derivative at index 0.
    derivArray.setLogicalLength(0);
    if (t_pEvaluating == this) {
        // Re-entered through the point on curve: this kind evaluates nothing itself.
        for (int i = 1; i <= numDeriv; ++i)
            derivArray.append(KtGeVector3d::kIdentity);
        return KtGePoint3d::kOrigin;
    }
    // The guard has to stand before the point on curve is asked for anything, since that is where
    // the second visit comes from.
    EvalGuard guard(this);
    KtGePointOnCurve3dImp onThis(*this, param);
    for (int i = 1; i <= numDeriv; ++i)
        derivArray.append(onThis.deriv(i));
    return onThis.point();
}

void KtGeCurve3dImp::getComplementaryCurves(KtArray<KtGeCurve3d *> &, ESideToComplement) const {}

bool KtGeCurve3dImp::UnitPlt(KtHULLBOX &, KtHULLBOX &, KtHULLBOX &, HULLTYPE) const
{
    return false;
}

bool KtGeCurve3dImp::UnitPlt(KtHULLBOX3d &, KtHULLBOX3d &, KtHULLBOX3d &, HULLTYPE) const
{
    return false;
}

void KtGeCurve3dImp::SetupHullGroup(std::vector<KtHULLBOX> &, HULLTYPE, double) const {}

void KtGeCurve3dImp::SetupHullGroup(std::vector<KtHULLBOX3d> &, HULLTYPE, double) const {}
