// Facades shared by lines, rays and segments, 2D and 3D.
#include "KtGeFacadeBinding.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLine3dImp.h"
#include "KtGeLinearEnt2d.h"
#include "KtGeLinearEnt3d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGePlanarEnt.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"

namespace {

// The downcast is unchecked, so it relies on the facade holding a linear implementation. A null
// implementation stays null through static_cast, which is why the methods below test the pointer
// before using it.
const KtGeLinearEnt3dImp *linearImp(const KtGeEntity3d *entity)
{
    return static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(entity));
}

// The 2D facades use the same 3D implementation class, so both overloads return the same type and
// the 2D methods drop z themselves.
const KtGeLinearEnt3dImp *linearImp(const KtGeEntity2d *entity)
{
    return static_cast<const KtGeLinearEnt3dImp *>(KtGeImpEntity3d::getImpl(entity));
}

} // namespace

// 3D ----------------------------------------------------------------------------------------

KtGeLinearEnt3d::KtGeLinearEnt3d() = default;

KtGeLinearEnt3d::KtGeLinearEnt3d(const KtGeLinearEnt3d &source) = default;

// Wraps an implementation that already exists; overlap uses this to turn the entity it gets back
// into a facade.
KtGeLinearEnt3d::KtGeLinearEnt3d(KtGeImpEntity3d *imp) : KtGeCurve3d(imp) {}

// The base class does the copying; this override adds just the return type, so that assignments
// chain as linear entities.
KtGeLinearEnt3d &KtGeLinearEnt3d::operator=(const KtGeLinearEnt3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

// A missing implementation on either side counts as no intersection. The && chain stops before the
// call, so result is then left as the caller passed it.
bool KtGeLinearEnt3d::intersectWith(const KtGeLinearEnt3d &other, KtGePoint3d &result,
                                    const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    return imp && otherImp && imp->intersectWith(*otherImp, result, tol);
}

bool KtGeLinearEnt3d::intersectWith(const KtGePlanarEnt &plane, KtGePoint3d &result,
                                    const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *planeImp = KtGeFacadeBinding::impOf<KtGePlanarEntImp>(plane);
    return imp && planeImp && imp->intersectWith(*planeImp, result, tol);
}

// Two points come back because entities that cross when seen along projDir may still lie apart in
// space. One point lies on this entity, the other on the second entity.
bool KtGeLinearEnt3d::projIntersectWith(const KtGeLinearEnt3d &other, const KtGeVector3d &projDir,
                                        KtGePoint3d &pntOnThis, KtGePoint3d &pntOnOther,
                                        const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    return imp && otherImp
           && imp->projIntersectWith(*otherImp, projDir, pntOnThis, pntOnOther, tol);
}

bool KtGeLinearEnt3d::overlap(const KtGeLinearEnt3d &other, KtGeLinearEnt3d *&overlapLine,
                              const KtGeTol &tol) const
{
    // Cleared before the first return, so that the caller does not read a stale pointer after a
    // failure.
    overlapLine = nullptr;
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    if (!imp || !otherImp)
        return false;
    KtGeLinearEnt3dImp *common = nullptr;
    const bool found = imp->overlap(*otherImp, common, tol);
    // The new facade is allocated here and handed to the caller through the reference.
    if (common)
        overlapLine = new KtGeLinearEnt3d(common);
    // The return value and overlapLine are set independently. A true result does not by itself
    // mean that overlapLine is non-null, so test the pointer before using it.
    return found;
}

// The implementation is fetched as a planar entity and then downcast without a check, which relies
// on a KtGePlane holding a KtGePlaneImp.
bool KtGeLinearEnt3d::isOn(const KtGePlane &plane, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *planeImp =
            static_cast<const KtGePlaneImp *>(KtGeFacadeBinding::impOf<KtGePlanarEntImp>(plane));
    return imp && planeImp && imp->isOn(*planeImp, tol);
}

bool KtGeLinearEnt3d::isParallelTo(const KtGeLinearEnt3d &other, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    return imp && otherImp && imp->isParallelTo(*otherImp, tol);
}

bool KtGeLinearEnt3d::isParallelTo(const KtGePlanarEnt &plane, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *planeImp = KtGeFacadeBinding::impOf<KtGePlanarEntImp>(plane);
    return imp && planeImp && imp->isParallelTo(*planeImp, tol);
}

bool KtGeLinearEnt3d::isPerpendicularTo(const KtGeLinearEnt3d &other, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    return imp && otherImp && imp->isPerpendicularTo(*otherImp, tol);
}

bool KtGeLinearEnt3d::isPerpendicularTo(const KtGePlanarEnt &plane, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *planeImp = KtGeFacadeBinding::impOf<KtGePlanarEntImp>(plane);
    return imp && planeImp && imp->isPerpendicularTo(*planeImp, tol);
}

// Colinearity ignores bounds: the segments from x = 0 to 1 and from x = 5 to 6 on the x axis are
// colinear although they do not touch.
bool KtGeLinearEnt3d::isColinearTo(const KtGeLinearEnt3d &other, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    return imp && otherImp && imp->isColinearTo(*otherImp, tol);
}

// Writes straight into the implementation behind plane. If either implementation is missing, plane
// keeps its old value and the caller gets no signal.
void KtGeLinearEnt3d::getPerpPlane(const KtGePoint3d &point, KtGePlane &plane) const
{
    const auto *imp = linearImp(this);
    auto *planeImp = KtGeFacadeBinding::impOf<KtGePlaneImp>(plane);
    if (imp && planeImp)
        imp->getPerpPlane(point, *planeImp);
}

// The origin doubles as the answer when there is no implementation, so it cannot be told apart
// from a line that is really based there.
KtGePoint3d KtGeLinearEnt3d::pointOnLine() const
{
    const auto *imp = linearImp(this);
    return imp ? imp->pointOnLine() : KtGePoint3d::kOrigin;
}

// Gives the unit vector, whereas velocity gives the stored vector at full length. For a stored
// vector (3, 0, 4), direction is (0.6, 0, 0.8) and velocity is (3, 0, 4).
KtGeVector3d KtGeLinearEnt3d::direction() const
{
    const auto *imp = linearImp(this);
    return imp ? imp->direction() : KtGeVector3d::kIdentity;
}

KtGeVector3d KtGeLinearEnt3d::velocity() const
{
    const auto *imp = linearImp(this);
    return imp ? imp->velocity() : KtGeVector3d::kIdentity;
}

// The target receives the base point and the unit direction, without the bounds of this entity.
// Its parameters therefore count length, not multiples of the stored vector.
void KtGeLinearEnt3d::getLine(KtGeLine3d &line) const
{
    const auto *imp = linearImp(this);
    auto *target = KtGeFacadeBinding::impOf<KtGeLine3dImp>(line);
    if (imp && target)
        imp->getLine(*target);
}

// 2D ----------------------------------------------------------------------------------------

KtGeLinearEnt2d::KtGeLinearEnt2d() = default;

KtGeLinearEnt2d::KtGeLinearEnt2d(const KtGeLinearEnt2d &source) = default;

// Takes the 3D implementation base type, since 2D entities have no implementation class of their
// own here.
KtGeLinearEnt2d::KtGeLinearEnt2d(KtGeImpEntity3d *imp) : KtGeCurve2d(imp) {}

KtGeLinearEnt2d &KtGeLinearEnt2d::operator=(const KtGeLinearEnt2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

// The intersection is computed in 3D into a local point. The x and y are copied out after success,
// so result is unchanged when the answer is false.
bool KtGeLinearEnt2d::intersectWith(const KtGeLinearEnt2d &other, KtGePoint2d &result,
                                    const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    KtGePoint3d found;
    if (!imp || !otherImp || !imp->intersectWith(*otherImp, found, tol))
        return false;
    result.set(found.x, found.y);
    return true;
}

// Follows the 3D overlap step by step but wraps the common part in a 2D facade. As there, the
// pointer and the return value have to be checked separately.
bool KtGeLinearEnt2d::overlap(const KtGeLinearEnt2d &other, KtGeLinearEnt2d *&overlapLine,
                              const KtGeTol &tol) const
{
    overlapLine = nullptr;
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    if (!imp || !otherImp)
        return false;
    KtGeLinearEnt3dImp *common = nullptr;
    const bool found = imp->overlap(*otherImp, common, tol);
    if (common)
        overlapLine = new KtGeLinearEnt2d(common);
    return found;
}

bool KtGeLinearEnt2d::isParallelTo(const KtGeLinearEnt2d &other, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    return imp && otherImp && imp->isParallelTo(*otherImp, tol);
}

bool KtGeLinearEnt2d::isPerpendicularTo(const KtGeLinearEnt2d &other, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    return imp && otherImp && imp->isPerpendicularTo(*otherImp, tol);
}

bool KtGeLinearEnt2d::isColinearTo(const KtGeLinearEnt2d &other, const KtGeTol &tol) const
{
    const auto *imp = linearImp(this);
    const auto *otherImp = linearImp(&other);
    return imp && otherImp && imp->isColinearTo(*otherImp, tol);
}

// Turns the unit direction a quarter turn counter-clockwise and runs the line through point, which
// need not lie on this entity. For direction (0.6, 0.8) the new direction is (-0.8, 0.6), and
// their dot product is -0.48 + 0.48 = 0.
void KtGeLinearEnt2d::getPerpLine(const KtGePoint2d &point, KtGeLine2d &line) const
{
    const KtGeVector2d d = direction();
    line.set(point, KtGeVector2d(-d.y, d.x));
}

KtGePoint2d KtGeLinearEnt2d::pointOnLine() const
{
    const auto *imp = linearImp(this);
    if (!imp)
        return KtGePoint2d::kOrigin;
    const KtGePoint3d p = imp->pointOnLine();
    return KtGePoint2d(p.x, p.y);
}

// Drops z after the 3D implementation has normalised the vector, so the result has unit length as
// long as the stored vector lies in the xy plane.
KtGeVector2d KtGeLinearEnt2d::direction() const
{
    const auto *imp = linearImp(this);
    if (!imp)
        return KtGeVector2d::kIdentity;
    const KtGeVector3d v = imp->direction();
    return KtGeVector2d(v.x, v.y);
}

void KtGeLinearEnt2d::getLine(KtGeLine2d &line) const
{
    const auto *imp = linearImp(this);
    // The 2D line is backed by KtGeLine3dImp as well, so the same implementation call fills both
    // kinds of line.
    auto *target = KtGeFacadeBinding::impOf<KtGeLine3dImp>(line);
    if (imp && target)
        imp->getLine(*target);
}
