/*
 * Holds the geometry behind lines, rays and segments as a base point, a vector and a parameter
 * interval, and answers evaluation, projection, intersection and comparison queries on them.
 * Evaluation and paramOf convert between parameters and points, and most other queries are built
 * on that pair. Bounds matter in closestPointTo and in the intersection routines, which read them
 * through effectiveInterval, while isOnCarrier and the colinearity test look at the infinite line
 * alone. One class serves 2D and 3D, and the entity type decides which dimension is reported and
 * which default interval applies. Many methods treat a vector of zero length as a single point,
 * because dividing by its squared length would otherwise fail.
 */
#include "KtGeLinearEnt3dImp.h"

#include "KtGeBoundBlock3dImp.h"
#include "KtGeCurveIntData.h"
#include "KtGeLine3d.h"
#include "KtGeLine3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlaneImp.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtHULLBOX.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AuxiGefun.h"

// Parameters of this class always name the point P + t·V. A bounded interval other than the
// default ones only relabels which stretch of that parameterisation the entity covers, the
// way segments treat theirs; nothing rebases P and V behind the caller's back, so evalPoint,
// paramOf, closestPointTo and the interval tests agree for every interval.

KtGeLinearEnt3dImp::KtGeLinearEnt3dImp()
    : m_basePoint(KtGePoint3d::kOrigin), m_vector(1.0, 0.0, 0.0), m_interval(1.e-12)
{
    // The defaults describe the x axis through the origin, which is a valid line until set is
    // called.
    setEntityType(*this, KtGe::kEntity3d, KtGe::kLine3d);
}

// Delegating to the default constructor first gives the entity its type and the interval its
// tolerance before set fills in the geometry.
KtGeLinearEnt3dImp::KtGeLinearEnt3dImp(const KtGePoint3d &point, const KtGeVector3d &vector,
                                       bool boundedBelow, bool boundedAbove)
    : KtGeLinearEnt3dImp()
{
    set(point, vector, boundedBelow, boundedAbove);
}

KtGeLinearEnt3dImp::KtGeLinearEnt3dImp(const KtGeLinearEnt3dImp &source) = default;

KtGeLinearEnt3dImp &KtGeLinearEnt3dImp::operator=(const KtGeLinearEnt3dImp &source) = default;

KtGeLinearEnt3dImp::~KtGeLinearEnt3dImp() = default;

// The flags choose the shape through the interval: none gives a full line, below alone gives a ray
// from P, and both give [0, 1], the segment from P to P + V.
KtGeLinearEnt3dImp &KtGeLinearEnt3dImp::set(const KtGePoint3d &point, const KtGeVector3d &vector,
                                            bool boundedBelow, bool boundedAbove)
{
    m_basePoint = point;
    m_vector = vector;
    // Removes earlier bounds first; otherwise a segment reused as a line would keep its old ends.
    m_interval.set();
    if (boundedBelow)
        m_interval.setLower(0.0);
    if (boundedAbove)
        m_interval.setUpper(1.0);
    return *this;
}

// Parameter 0 falls on p0 and parameter 1 on p1, so setting both flags yields exactly the segment
// between the two points.
KtGeLinearEnt3dImp &KtGeLinearEnt3dImp::set(const KtGePoint3d &p0, const KtGePoint3d &p1,
                                            bool boundedBelow, bool boundedAbove)
{
    return set(p0, p1 - p0, boundedBelow, boundedAbove);
}

// With checkDimension false, the 2D and 3D linear ids are interchangeable. With it true, a 2D
// entity asked for kLinearEnt3d answers false. Other methods here pass false before casting a
// curve to this class, so that 2D lines qualify too.
bool KtGeLinearEnt3dImp::isKindOf(KtGe::EntityId id, bool checkDimension) const
{
    if (id == type())
        return true;
    if (id == KtGe::kLinearEnt3d)
        return checkDimension ? is3d() : true;
    if (id == KtGe::kLinearEnt2d)
        return checkDimension ? !is3d() : true;
    return KtGeCurve3dImp::isKindOf(id, checkDimension);
}

KtGeImpEntity3d *KtGeLinearEnt3dImp::copy() const
{
    return new KtGeLinearEnt3dImp(*this);
}

// Compares the representation, not the set of points covered. The same stretch described from its
// other end, or with a rescaled vector and interval, counts as different.
bool KtGeLinearEnt3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *line = dynamic_cast<const KtGeLinearEnt3dImp *>(&other);
    if (!line)
        return false;
    // The caller's tolerance governs the base point, while the vector is held to the global
    // tolerance.
    return m_basePoint.isEqualTo(line->m_basePoint, tol)
           && m_vector.isEqualTo(line->m_vector, KtGeContext::gTol)
           && m_interval.isEqualAtLower(line->m_interval)
           && m_interval.isEqualAtUpper(line->m_interval);
}

// The interval stays as it is because parameters count multiples of the vector. After scaling by
// 2, parameter 0.5 still names the same relative position.
KtGeImpEntity3d &KtGeLinearEnt3dImp::transformBy(const KtGeMatrix3d &xform)
{
    m_basePoint.transformBy(xform);
    m_vector.transformBy(xform);
    return *this;
}

bool KtGeLinearEnt3dImp::isOnCarrier(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (m_vector.isZeroLength(tol))
        return m_basePoint.isEqualTo(point, tol);
    if (m_basePoint.isEqualTo(point, tol))
        return true;
    // The length of the cross product is the distance from the line times |V|. Comparing squares
    // avoids a root and a division: with V = (2, 0, 0) and a point 0.001 off the line, the product
    // has length 0.002, which is tested against 2 times the tolerance.
    const KtGeVector3d c = (point - m_basePoint).crossProduct(m_vector);
    return c.lengthSqrd() <= m_vector.lengthSqrd() * tol.pointTol() * tol.pointTol();
}

bool KtGeLinearEnt3dImp::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return isOnCarrier(point, tol);
}

void KtGeLinearEnt3dImp::getInterval(KtGeInterval &range) const
{
    range = m_interval;
}

// Linear pairs are solved directly unless a 3D view direction is given. A 2D entity hands other
// curves the work with the roles swapped, and the remaining cases go to the general 3D routine.
bool KtGeLinearEnt3dImp::intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                       KtGeCurveIntData &data, const KtGeTol &tol) const
{
    bool unused = false;
    if (is3d() && !projDir.isZeroLength(KtGeContext::gTol))
        return Crv3dintersectWithCrv3d(*this, curve, projDir, data, unused, tol);
    // The dimension check is off so that 2D lines pass as well, and the cast below depends on this
    // test.
    if (curve.isKindOf(KtGe::kLinearEnt3d, false)) {
        const auto &line = static_cast<const KtGeLinearEnt3dImp &>(curve);
        KtGePoint3d result = KtGePoint3d::kOrigin;
        if (!intersectWith(line, result, tol))
            return false;
        // Record where the point lies on each entity, so that readers of the record can
        // evaluate either curve there.
        data.addIntPoint(result, paramOf(result, tol), line.paramOf(result, tol),
                         KtGe::kXConfigUndetermined, KtGe::kXConfigUndetermined, tol.pointTol());
        return true;
    }
    if (!is3d()) {
        // The other curve treats itself as the first entity, so the record is swapped before the
        // call and swapped back after it. The result is kept in a local so that the second swap
        // also runs when nothing was found.
        data.reverseOrder();
        const bool found = curve.intersectWith(*this, projDir, data, tol);
        data.reverseOrder();
        return found;
    }
    return Crv3dintersectWithCrv3d(*this, curve, projDir, data, unused, tol);
}

KtGeCurve3dImp &KtGeLinearEnt3dImp::reverseParam()
{
    // Keeps the stretch and its interval: the old end becomes the start. A ray has no end and
    // stays as it is.
    const bool below = m_interval.isBoundedBelow();
    const bool above = m_interval.isBoundedAbove();
    if (below && above) {
        // Moving the base by lower + upper and negating the vector maps parameter t to the old
        // lower + upper - t. On [0.25, 1] the base moves by 1.25 V, so parameter 0.25 now gives P
        // + V, the old end, and parameter 1 gives the old start.
        m_basePoint += m_vector * (m_interval.lowerBound() + m_interval.upperBound());
        m_vector.negate();
    } else if (!below && !above) {
        // Without bounds there is no stretch to preserve, so turning the vector about the same
        // base point is enough.
        m_vector.negate();
    }
    return *this;
}

// Rays start at 0, segments cover [0, 1], and other types are unbounded.
void KtGeLinearEnt3dImp::resetIntervalForType()
{
    switch (type()) {
    case KtGe::kRay2d:
    case KtGe::kRay3d:
        m_interval.setLower(0.0);
        break;
    case KtGe::kLineSeg2d:
    case KtGe::kLineSeg3d:
        m_interval.set(0.0, 1.0);
        break;
    default:
        m_interval.set();
        break;
    }
}

// Two points describe a straight stretch exactly, so the tolerance argument goes unused. Samples
// are appended, which keeps what the arrays already hold, and paramArray may be null.
void KtGeLinearEnt3dImp::appendSamplePoints(double fromParam, double toParam, double,
                                            KtArray<KtGePoint3d> &pointArray,
                                            KtArray<double> *paramArray) const
{
    pointArray.append(evalPoint(fromParam));
    pointArray.append(evalPoint(toParam));
    if (paramArray) {
        paramArray->append(fromParam);
        paramArray->append(toParam);
    }
}

void KtGeLinearEnt3dImp::onTypeChanged()
{
    // Relies on the numeric order of KtGe::EntityId: a type that sorts after kRay3d keeps its
    // interval. Check this comparison when ids are added or reordered.
    if (type() <= KtGe::kRay3d)
        resetIntervalForType();
}

KtGeCurve3dImp &KtGeLinearEnt3dImp::setInterval()
{
    if (type() == KtGe::kRay2d || type() == KtGe::kRay3d)
        m_interval.set(true, 0.0);
    else
        resetIntervalForType();
    return *this;
}

bool KtGeLinearEnt3dImp::setInterval(const KtGeInterval &range)
{
    m_interval = range;
    return true;
}

// Parallel linear entities are handled here; other pairs go to the general curve search.
double KtGeLinearEnt3dImp::distanceTo(const KtGeCurve3dImp &curve, const KtGeTol &tol) const
{
    if (curve.isKindOf(KtGe::kLinearEnt3d, false)
        && isParallelTo(static_cast<const KtGeLinearEnt3dImp &>(curve), KtGeContext::gTol)) {
        // Between parallel entities the nearest pair always has an end point of one of them;
        // with no end point at all any point of one entity will do.
        const auto &line = static_cast<const KtGeLinearEnt3dImp &>(curve);
        // A flag marks whether a distance has been seen, so best needs no artificial large
        // starting value.
        bool found = false;
        double best = 0.0;
        auto consider = [&](double d) {
            if (!found || d < best)
                best = d;
            found = true;
        };
        KtGePoint3d end;
        if (hasStartPoint(end))
            consider(line.distanceTo(end, KtGeContext::gTol));
        if (hasEndPoint(end))
            consider(line.distanceTo(end, KtGeContext::gTol));
        if (line.hasStartPoint(end))
            consider(distanceTo(end, KtGeContext::gTol));
        if (line.hasEndPoint(end))
            consider(distanceTo(end, KtGeContext::gTol));
        // Reached when neither entity has an end point, that is for two unbounded lines, where the
        // distance is the same from every point.
        if (!found)
            consider(distanceTo(line.m_basePoint, KtGeContext::gTol));
        return best;
    }
    return KtGeCurve3dImp::distanceTo(curve, tol);
}

// Drops the point perpendicularly onto the line and clamps the parameter to the interval. With P
// at the origin, V = (2, 0, 0), interval [0, 1] and point (5, 1, 0), t is 10 / 4 = 2.5, which is
// clamped to 1 and gives (2, 0, 0).
KtGePoint3d KtGeLinearEnt3dImp::closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const
{
    if (m_vector.isZeroLength(tol))
        return m_basePoint;
    const KtGeInterval range = effectiveInterval();
    double t = (point - m_basePoint).dotProduct(m_vector) / m_vector.lengthSqrd();
    if (!range.contains(t)) {
        if (range.isBoundedAbove() && t > range.upperBound())
            t = range.upperBound();
        else
            t = range.lowerBound();
    }
    return m_basePoint + m_vector * t;
}

void KtGeLinearEnt3dImp::getClosestPointTo(const KtGePoint3d &point,
                                           KtGePointOnCurve3dImp &pntOnCrv,
                                           const KtGeTol &tol) const
{
    // Rays and bare linear entities answer with the clamped closest point.
    pntOnCrv.setParameter(paramOf(closestPointTo(point, tol), tol));
}

// A bounded entity gets the box around its two ends. With a side open there is no finite box, so
// the stretch from P to P + V stands in. The caller owns the returned block.
KtGeBoundBlock3dImp *KtGeLinearEnt3dImp::orthoBoundBlock() const
{
    KtGePoint3d from = m_basePoint;
    KtGePoint3d to = m_basePoint + m_vector;
    if (m_interval.isBounded()) {
        from = evalPoint(m_interval.lowerBound());
        to = evalPoint(m_interval.upperBound());
    }
    auto *block = new KtGeBoundBlock3dImp(from, from);
    block->extend(to);
    return block;
}

KtGeEntity3d *KtGeLinearEnt3dImp::project(const KtGePlaneImp &projPlane,
                                          const KtGeVector3d &projDir, const KtGeTol &tol) const
{
    // A direction lying in the plane never reaches it, so there is nothing to project. The dot
    // product is not normalised, so the length of projDir also counts towards this threshold.
    if (std::fabs(projDir.dotProduct(projPlane.normal())) <= 1e-10)
        return nullptr;
    KtGePoint3d base = m_basePoint;
    projPlane.project(m_basePoint, projDir, base, KtGeContext::gTol);
    KtGeVector3d vector = m_vector;
    AUXI_GE_FUN::ProjectVector(projPlane, m_vector, projDir, vector, tol);
    auto *line = new KtGeLine3d();
    // The result is a full line, whatever interval this entity has. It is allocated for the
    // caller.
    line->set(base, vector);
    return line;
}

bool KtGeLinearEnt3dImp::isOn(const KtGePoint3d &point, double &param, const KtGeTol &tol) const
{
    const bool on = isOn(point, tol);
    // A miss also reports parameter 0, which is a valid parameter as well, so the return value has
    // to be read first.
    param = on ? paramOf(point, tol) : 0.0;
    return on;
}

bool KtGeLinearEnt3dImp::isOn(double param, const KtGeTol &tol) const
{
    return isOn(evalPoint(param), tol);
}

// Gives the parameter of the perpendicular foot without clamping it to the interval or checking
// that the point is on the line. For P at the origin, V = (4, 0, 0) and point (2, 3, 0), the
// result is 8 / 16 = 0.5.
double KtGeLinearEnt3dImp::paramOf(const KtGePoint3d &point, const KtGeTol &) const
{
    // A point entity has no usable parameterisation, so one fixed value is returned instead of
    // dividing by zero.
    if (m_vector.isZeroLength(KtGeContext::gTol))
        return m_interval.isBounded() ? m_interval.lowerBound() : 0.0;
    return (point - m_basePoint).dotProduct(m_vector) / m_vector.lengthSqrd();
}

void KtGeLinearEnt3dImp::getTrimmedOffset(double distance, const KtGeVector3d &planeNormal,
                                          KtArray<void *> &offsetCurveList, KtGe::OffsetCrvExtType,
                                          const KtGeTol &tol) const
{
    // The shift is perpendicular to both the plane normal and the vector. With normal (0, 0, 1), V
    // = (2, 0, 0) and distance 3 it is (0, 3, 0); a negative distance moves to the other side.
    const KtGeVector3d offset = planeNormal.crossProduct(m_vector).normal(tol) * distance;
    // Deliberately the base class: the offset is a plain linear entity of the same type.
    auto *moved = new KtGeLinearEnt3dImp(*this);
    moved->m_basePoint += offset;
    // The list stores untyped pointers, so the receiver must cast the entry back to
    // KtGeLinearEnt3dImp and take over its ownership.
    offsetCurveList.append(moved);
}

bool KtGeLinearEnt3dImp::isClosed(const KtGeTol &) const
{
    return false;
}

// Infinitely many planes contain a line; perpVector picks one normal at right angles to the
// vector.
bool KtGeLinearEnt3dImp::isPlanar(KtGePlaneImp &plane, const KtGeTol &) const
{
    plane.set(m_basePoint, m_vector.perpVector());
    return true;
}

// Hands over the same base and vector without the bounds, so a parameter on this entity names the
// same point on the resulting line.
bool KtGeLinearEnt3dImp::isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &) const
{
    line.m_basePoint = m_basePoint;
    line.m_vector = m_vector;
    line.m_interval.set();
    return true;
}

bool KtGeLinearEnt3dImp::isPeriodic(double &) const
{
    return false;
}

// One parameter step covers |V| units of length, hence the division. With |V| = 5, moving 2 units
// on from 0.2 gives 0.2 + 0.4 = 0.6. The result is not clamped to the interval.
double KtGeLinearEnt3dImp::paramAtLength(double datumParam, double length, bool posParamDir,
                                         double) const
{
    const double speed = m_vector.length();
    if (speed <= 0.0)
        return datumParam; // a point: every length ends where it starts
    return posParamDir ? datumParam + length / speed : datumParam - length / speed;
}

bool KtGeLinearEnt3dImp::isDegenerate(KtGe::EntityId &degenerateType, const KtGeTol &tol) const
{
    if (!m_vector.isZeroLength(tol))
        return false;
    degenerateType = is3d() ? KtGe::kPosition3d : KtGe::kPosition2d;
    return true;
}

bool KtGeLinearEnt3dImp::isDegenerate(KtGeImpEntity3d *&degenerateEntity, const KtGeTol &tol) const
{
    // Cleared first, so a false answer also leaves a null pointer. On true, the new point entity
    // belongs to the caller.
    degenerateEntity = nullptr;
    if (!m_vector.isZeroLength(tol))
        return false;
    degenerateEntity = new KtGePointOnCurve3dImp(*this, 0.0);
    return true;
}

bool KtGeLinearEnt3dImp::hasStartPoint(KtGePoint3d &startPoint) const
{
    if (!m_interval.isBoundedBelow())
        return false;
    // The parameter hides the method of the same name, so this-> is needed to call it. When the
    // side is open, the argument is left untouched.
    startPoint = this->startPoint();
    return true;
}

bool KtGeLinearEnt3dImp::hasEndPoint(KtGePoint3d &endPoint) const
{
    if (!m_interval.isBoundedAbove())
        return false;
    endPoint = this->endPoint();
    return true;
}

KtGePoint3d KtGeLinearEnt3dImp::evalPoint(double param) const
{
    return m_basePoint + m_vector * param;
}

KtGePoint3d KtGeLinearEnt3dImp::evalPoint(double param, int numDeriv,
                                          KtArray<KtGeVector3d> &derivArray) const
{
    // The first derivative is the vector and the higher ones vanish: asking for 3 gives V followed
    // by two zero vectors. With numDeriv 0, the array is left unchanged.
    if (numDeriv > 0) {
        derivArray.setLogicalLength(numDeriv);
        derivArray[0] = m_vector;
        for (int i = 1; i < numDeriv; ++i)
            derivArray[i] = KtGeVector3d::kIdentity;
    }
    return evalPoint(param);
}

bool KtGeLinearEnt3dImp::isLinear(KtGeLine3dImp &line, const KtGeTol &) const
{
    line.set(m_basePoint, m_vector);
    return true;
}

// Degenerate and parallel input is dealt with first, because the division by the cross product
// further down needs two real, non-parallel vectors. Parallel entities return false even if they
// overlap; result is written just before a true return.
bool KtGeLinearEnt3dImp::intersectWith(const KtGeLinearEnt3dImp &other, KtGePoint3d &result,
                                       const KtGeTol &tol) const
{
    const KtGePoint3d &p = m_basePoint;
    const KtGeVector3d &v = m_vector;
    const KtGePoint3d &po = other.m_basePoint;
    const KtGeVector3d &vo = other.m_vector;

    // A degenerate entity is its base point.
    if (v.isZeroLength(tol)) {
        if (!other.isOn(p, tol))
            return false;
        result = p;
        return true;
    }
    if (vo.isZeroLength(tol)) {
        if (!isOn(po, tol))
            return false;
        result = po;
        return true;
    }
    if (isParallelTo(other, tol))
        return false;

    const KtGeVector3d c = v.crossProduct(vo);
    const double vt2 = tol.vectorTol() * tol.vectorTol();
    if (c.lengthSqrd() <= vt2 * vt2) {
        // Only very short vectors get here: the entities can only meet end to end.
        if (m_interval.isUnBounded() || other.m_interval.isUnBounded())
            return false;
        // Guards the uses of end below: endPoint answers with the origin when the upper side is
        // open, and that must not be mistaken for a real end.
        const bool bothSides = m_interval.isBounded();
        const KtGePoint3d start = startPoint();
        const KtGePoint3d end = endPoint();
        const KtGePoint3d otherStart = other.startPoint();
        const KtGePoint3d otherEnd = other.m_interval.isBoundedAbove() ? other.endPoint() : po + vo;
        const double d = v.dotProduct(vo);
        const bool otherOneSided =
                other.m_interval.isBoundedBelow() != other.m_interval.isBoundedAbove();
        if (otherOneSided && d > 0.0) {
            if (!bothSides)
                return false;
            if (end.isEqualTo(otherStart, tol)) {
                result = otherStart;
                return true;
            }
        }
        // Vectors pointing the same way can join end to start, while opposing ones join start to
        // start or end to end.
        if (d > 0.0) {
            if (start.isEqualTo(otherEnd, tol)) {
                result = start;
                return true;
            }
            if (bothSides && end.isEqualTo(otherStart, tol)) {
                result = otherStart;
                return true;
            }
        } else {
            if (start.isEqualTo(otherStart, tol)) {
                result = otherStart;
                return true;
            }
            if (bothSides && end.isEqualTo(otherEnd, tol)) {
                result = end;
                return true;
            }
        }
        return false;
    }

    const KtGeVector3d n1 = (po - p).crossProduct(vo);
    const KtGeVector3d u1 = n1.normal(KtGeContext::gTol);
    const KtGeVector3d u2 = c.normal(KtGeContext::gTol);
    const double k = 1000.0 * tol.vectorTol();
    // Both unit vectors are normals of the plane holding the two entities if there is one, so they
    // agree up to sign when the carriers meet. A larger deviation means the carriers are skew.
    if (u1.crossProduct(u2).lengthSqrd() <= k * k) {
        // The dot product supplies the sign. With p = (0, 0, 0), v = (2, 0, 0), po = (1, -1, 0)
        // and vo = (0, 4, 0), n1 is (0, 0, 4) and c is (0, 0, 8), so s = 0.5 and the crossing is
        // (1, 0, 0).
        const double s = n1.length() * u1.dotProduct(u2) / c.length();
        const KtGePoint3d r = p + v * s;
        const double t = paramOf(r, tol);
        // Nearly parallel lines cross extremely far out. Such a crossing is refused even for
        // unbounded entities; the limit counts lengths of v, not units.
        if (std::fabs(t) > 1e8)
            return false;
        if (!effectiveInterval().contains(t)
            || !other.effectiveInterval().contains(other.paramOf(r, tol)))
            return false;
        result = r;
        return true;
    }

    // Skew carriers: accept only a defining point that lies on the other entity.
    const KtGePoint3d candidates[4] = {p, p + v, po, po + vo};
    for (int i = 0; i < 4; ++i) {
        // The first two candidates belong to this entity and are tested against the other, the
        // last two the other way round. closestPointTo respects the target's interval, so the
        // distance is to its bounded stretch.
        const KtGeLinearEnt3dImp &target = i < 2 ? other : *this;
        if (candidates[i].distanceTo(target.closestPointTo(candidates[i], tol)) <= 1e-10) {
            result = candidates[i];
            return true;
        }
    }
    return false;
}

// The plane does the solving, so plane and line queries share one implementation.
bool KtGeLinearEnt3dImp::intersectWith(const KtGePlanarEntImp &plane, KtGePoint3d &result,
                                       const KtGeTol &tol) const
{
    return plane.intersectWith(*this, result, tol);
}

bool KtGeLinearEnt3dImp::projIntersectWith(const KtGeLinearEnt3dImp &other,
                                           const KtGeVector3d &projDir, KtGePoint3d &pntOnThis,
                                           KtGePoint3d &pntOnOther, const KtGeTol &tol) const
{
    if (projDir.isZeroLength(KtGeContext::gTol))
        return false;
    // Flatten both entities onto the plane through P normal to the view; the flattening is
    // affine, so a parameter found on a flat copy names the same point on the original.
    const KtGeVector3d n = projDir.normal(KtGeContext::gTol);
    // Removes the component along the view. For n = (0, 0, 1), the vector (1, 2, 5) becomes (1, 2,
    // 0).
    auto flatten = [&](const KtGeVector3d &w) { return w - n * w.dotProduct(n); };
    // The copies keep type and interval, so the bounds still apply on the flat versions, and the
    // originals stay untouched. The smart pointers free them on every return.
    std::unique_ptr<KtGeImpEntity3d> thisCopy(copy());
    std::unique_ptr<KtGeImpEntity3d> otherCopy(other.copy());
    auto *flatThis = static_cast<KtGeLinearEnt3dImp *>(thisCopy.get());
    auto *flatOther = static_cast<KtGeLinearEnt3dImp *>(otherCopy.get());
    // An entity seen end on flattens to a zero vector, which intersectWith then treats as a point.
    // The base of this entity needs no change because the plane passes through it.
    flatThis->m_vector = flatten(m_vector);
    flatOther->m_basePoint = m_basePoint + flatten(other.m_basePoint - m_basePoint);
    flatOther->m_vector = flatten(other.m_vector);

    KtGePoint3d seen;
    if (!flatThis->intersectWith(*flatOther, seen, tol))
        return false;
    // The parameters found on the flat copies are evaluated on the originals, which brings back
    // the depth along the view.
    pntOnThis = evalPoint(flatThis->paramOf(seen, tol));
    pntOnOther = other.evalPoint(flatOther->paramOf(seen, tol));
    return true;
}

bool KtGeLinearEnt3dImp::overlap(const KtGeLinearEnt3dImp &other, KtGeLinearEnt3dImp *&,
                                 const KtGeTol &tol) const
{
    KtGePoint3d start;
    KtGePoint3d end;
    const bool hasStart = hasStartPoint(start);
    const bool hasEnd = hasEndPoint(end);
    // When both ends coincide the entity is a point without a usable direction, so the question
    // reduces to whether the other entity passes through it.
    if (hasStart && hasEnd && start.isEqualTo(end, tol))
        return other.isOn(start, tol);
    const KtGeVector3d otherDir = other.direction();
    if (otherDir.isZeroLength(tol))
        return isOn(other.evalPoint(0.0), tol);
    if (!direction().isParallelTo(otherDir, tol))
        return false;
    if ((hasStart && other.isOn(start, tol)) || (hasEnd && other.isOn(end, tol)))
        return true;
    return isOn(other.pointOnLine(), tol);
}

// One point in the plane and a vector at right angles to the normal put the whole line in the
// plane. For a degenerate entity the base point settles it.
bool KtGeLinearEnt3dImp::isOn(const KtGePlaneImp &plane, const KtGeTol &tol) const
{
    if (!plane.isOn(m_basePoint, tol))
        return false;
    return m_vector.isZeroLength(tol) || m_vector.isPerpendicularTo(plane.normal(), tol);
}

bool KtGeLinearEnt3dImp::isParallelTo(const KtGeLinearEnt3dImp &other, const KtGeTol &tol) const
{
    if (m_vector.isZeroLength(tol) || other.m_vector.isZeroLength(tol))
        return false;
    const KtGeVector3d u = m_vector.normal(tol);
    const KtGeVector3d uo = other.m_vector.normal(tol);
    // Both signs are tested so that opposite directions count as parallel: (1, 0, 0) and (-1, 0,
    // 0) differ by 2 but add up to 0. A zero vector was excluded above and is parallel to nothing.
    return (u - uo).length() <= tol.vectorTol() || (u + uo).length() <= tol.vectorTol();
}

bool KtGeLinearEnt3dImp::isParallelTo(const KtGePlanarEntImp &plane, const KtGeTol &tol) const
{
    KtGePoint3d origin;
    KtGeVector3d uAxis;
    KtGeVector3d vAxis;
    plane.get(origin, uAxis, vAxis);
    // Being parallel to a plane means being perpendicular to its normal. The normal is wrapped as
    // a line to reuse the line test, which looks at directions, so placing it at the origin has no
    // effect.
    const KtGeLine3dImp normalLine(KtGePoint3d::kOrigin, uAxis.crossProduct(vAxis));
    return isPerpendicularTo(normalLine, tol);
}

bool KtGeLinearEnt3dImp::isPerpendicularTo(const KtGeLinearEnt3dImp &other,
                                           const KtGeTol &tol) const
{
    return m_vector.isPerpendicularTo(other.direction(), tol);
}

bool KtGeLinearEnt3dImp::isPerpendicularTo(const KtGePlanarEntImp &plane, const KtGeTol &tol) const
{
    if (m_vector.isZeroLength(tol))
        return false;
    return m_vector.isParallelTo(plane.normal(), tol);
}

bool KtGeLinearEnt3dImp::isColinearTo(const KtGeLinearEnt3dImp &other, const KtGeTol &tol) const
{
    // Uses isOnCarrier because bounds must not matter here. The parallel test comes first and
    // rules out zero vectors, so one point on the carrier is then enough.
    return isParallelTo(other, tol) && isOnCarrier(other.m_basePoint, tol);
}

void KtGeLinearEnt3dImp::getPerpPlane(const KtGePoint3d &point, KtGePlaneImp &plane) const
{
    plane.set(point, m_vector);
}

KtGePoint3d KtGeLinearEnt3dImp::pointOnLine() const
{
    return m_basePoint;
}

// A vector too short to normalise is returned as it is, so callers can detect a degenerate entity
// by testing the result for zero length.
KtGeVector3d KtGeLinearEnt3dImp::direction() const
{
    if (m_vector.isZeroLength(KtGeContext::gTol))
        return m_vector;
    return m_vector.normal(KtGeContext::gTol);
}

void KtGeLinearEnt3dImp::getLine(KtGeLine3dImp &line) const
{
    // Passes the unit direction, unlike isLinear, which keeps the stored vector. Parameters on the
    // two resulting lines can therefore differ by a factor of |V|.
    line.set(pointOnLine(), direction());
}

// The origin is returned when the lower side is open. Use hasStartPoint where that has to be told
// apart from a real start.
KtGePoint3d KtGeLinearEnt3dImp::startPoint() const
{
    return m_interval.isBoundedBelow() ? evalPoint(m_interval.lowerBound()) : KtGePoint3d::kOrigin;
}

KtGePoint3d KtGeLinearEnt3dImp::endPoint() const
{
    return m_interval.isBoundedAbove() ? evalPoint(m_interval.upperBound()) : KtGePoint3d::kOrigin;
}

KtGeVector3d KtGeLinearEnt3dImp::velocity() const
{
    return m_vector;
}

// Non-parallel entities are solved directly. Parallel ones are passed to the general curve
// overlap, and the first recorded point is taken as the answer.
bool KtGeLinearEnt3dImp::intersectWithLine(const KtGeLinearEnt3dImp &other, KtGePoint3d &result,
                                           const KtGeTol &tol) const
{
    if (!direction().isParallelTo(other.direction(), tol))
        return intersectNonParallel(other, result, tol);
    KtGeCurveIntData data;
    if (!KtGeCurve3dImp::overlap(other, data, tol) || data.m_points.length() < 1)
        return false;
    result = data.m_points[0];
    return true;
}

// Solves for the crossing in two coordinates and then checks the result on both entities. The
// result is written before those checks, so its value means nothing when the answer is false.
bool KtGeLinearEnt3dImp::intersectNonParallel(const KtGeLinearEnt3dImp &other, KtGePoint3d &result,
                                              const KtGeTol &tol) const
{
    const KtGeVector3d d1 = direction();
    const KtGeVector3d d2 = other.direction();
    const KtGePoint3d &p = m_basePoint;
    const KtGePoint3d &po = other.m_basePoint;
    const bool inXY = p.z == 0.0 && po.z == 0.0 && d1.z == 0.0 && d2.z == 0.0;
    // Dropping the axis where the cross product is largest leaves the projection in which the two
    // directions are best separated, which keeps den away from zero.
    const unsigned int i = d1.crossProduct(d2).largestElement();
    const unsigned int a = (i + 1) % 3;
    const unsigned int b = (a + 1) % 3;
    const double den = d1[b] * d2[a] - d1[a] * d2[b];
    if (den == 0.0)
        return false; // parallel after all: no single crossing
    // With p = (0, 0, 0), d1 = (1, 0, 0), po = (3, -2, 0) and d2 = (0, 1, 0), the kept axes are x
    // and y, den is -1 and s is 2, giving (3, 0, 0). Since d2 is a unit vector, s is a length and
    // not a parameter of the other entity.
    const double s = ((p[a] - po[a]) * d1[b] - (p[b] - po[b]) * d1[a]) / den;
    result = po + d2 * s;
    if (!other.isWithinBounds(result, tol))
        return false;
    // The solve ignores one coordinate, so skew entities produce a point too. That point lies on
    // the other carrier, and isOn decides whether this one passes through it. In the xy plane the
    // dropped coordinate is zero throughout, so a bounds check suffices.
    return inXY ? isWithinBounds(result, tol) : isOn(result, tol);
}

bool KtGeLinearEnt3dImp::isWithinBounds(const KtGePoint3d &point, const KtGeTol &tol) const
{
    const KtGeInterval range = effectiveInterval();
    if (!range.isBounded())
        return true;
    const double t = paramOf(point, tol);
    // A parameter slightly outside the range is still accepted if the point lies within tolerance
    // of the end. Measuring the overshoot as a distance keeps the test independent of |V|.
    if (t < range.lowerBound() && !point.isEqualTo(evalPoint(range.lowerBound()), tol))
        return false;
    if (t > range.upperBound() && !point.isEqualTo(evalPoint(range.upperBound()), tol))
        return false;
    return true;
}

KtGeInterval KtGeLinearEnt3dImp::effectiveInterval() const
{
    // Starts from the stored interval's tolerance and then takes the bounds from getInterval.
    KtGeInterval range(m_interval.tolerance());
    getInterval(range);
    return range;
}

// The hull is built in the xy plane from P and P + V, and z is ignored. Nothing is added when the
// points cannot form a hull, so a caller must not count on one entry per entity.
void KtGeLinearEnt3dImp::SetupHullGroup(std::vector<KtHULLBOX> &hulls, HULLTYPE hullType,
                                        double /*tol*/) const
{
    const KtGePoint3d end = m_basePoint + m_vector;
    KtArray<KtGePoint2d> points;
    points.append(KtGePoint2d(m_basePoint.x, m_basePoint.y));
    points.append(KtGePoint2d(end.x, end.y));
    KtHULLBOX hull;
    hull.m_tol = KtGeContext::gTol.pointTol();
    // The simple kind keeps just the points; every other kind also gets its box and pivot.
    if (!hull.BuildSimpleHull(points))
        return;
    if (hullType != kSimpleHull)
        hull.BuildAuxiData(*hull.m_pCtrlPoints);
    hulls.push_back(hull);
}
