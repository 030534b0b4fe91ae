// The circle facade and its runtime class.

#include "KtDbCircle.h"

#include "KtDbCircleImp.h"
#include "KtDbObjectBlock.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// The class registration below takes this function as its creator. Facade and implementation types
// are named in one call, so both halves of a circle come into being together.
KtRxObject *makeKtDbCircle()
{
    return ktdbMakeInOneBlock<KtDbCircle, KtDbCircleImp>();
}

// The downcast is unchecked. It relies on the attached implementation object being a
// KtDbCircleImp, which is what the default constructor attaches.
const KtDbCircleImp *circleImpOf(const KtDbCircle *circle)
{
    return static_cast<const KtDbCircleImp *>(KtDbSystemInternals::getImpObject(circle));
}

// The mutable twin of the function above, picked by overload when a setter runs on a non-const
// circle. It rests on the same unchecked type assumption.
KtDbCircleImp *circleImpOf(KtDbCircle *circle)
{
    return static_cast<KtDbCircleImp *>(KtDbSystemInternals::getImpObject(circle));
}
} // namespace

// The parent named here has to agree with the C++ base class, since runtime casts follow this
// registration and not the compiler's type information.
KTRX_DEFINE_CLASS(KtDbCircle, KtDbCurve, L"AcDbCircle", L"AcDbCurve", 19, 0, 0, makeKtDbCircle,
                  L"CIRCLE", L"VuzoduDED Classes")

KtDbCircle::KtDbCircle() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation takes the facade's address, so the base is first built with a null
    // internals pointer and the implementation is attached once the base exists.
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbCircleImp>(this));
}

// Delegating first matters: the setters reach the implementation through circleImpOf, and the
// default constructor is what attaches it. The centre is taken in world coordinates, and the
// setter statuses are not reported to the caller.
KtDbCircle::KtDbCircle(const KtGePoint3d &center, const KtGeVector3d &normal, double radius)
    : KtDbCircle()
{
    KtDbCircleImp *imp = circleImpOf(this);
    (void)imp->setCenter(center);
    (void)imp->setNormal(normal);
    (void)imp->setRadius(radius);
}

// Attaches nothing itself. The implementation passed in must be a KtDbCircleImp or derive from it,
// because the methods below cast to that type without a check.
KtDbCircle::KtDbCircle(KtDbSystemInternals *internals) : KtDbCurve(internals) {}

KtDbCircle::~KtDbCircle() = default;

KtGePoint3d KtDbCircle::center() const
{
    return circleImpOf(this)->center();
}

Tavo::ErrorStatus KtDbCircle::setCenter(const KtGePoint3d &center)
{
    return circleImpOf(this)->setCenter(center);
}

double KtDbCircle::radius() const
{
    return circleImpOf(this)->radius();
}

Tavo::ErrorStatus KtDbCircle::setRadius(double radius)
{
    return circleImpOf(this)->setRadius(radius);
}

double KtDbCircle::thickness() const
{
    return circleImpOf(this)->thickness();
}

Tavo::ErrorStatus KtDbCircle::setThickness(double thickness)
{
    return circleImpOf(this)->setThickness(thickness);
}

KtGeVector3d KtDbCircle::normal() const
{
    return circleImpOf(this)->normal();
}

Tavo::ErrorStatus KtDbCircle::setNormal(const KtGeVector3d &normal)
{
    return circleImpOf(this)->setNormal(normal);
}

Tavo::ErrorStatus KtDbCircle::getClassID(GUID *classId) const
{
    return circleImpOf(this)->getClassID(classId);
}

// A circle lies in one plane whatever its size, normal or thickness, so the answer needs no data
// from the implementation.
bool KtDbCircle::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbCircle::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return circleImpOf(this)->getPlane(plane, planarity);
}

// The two integer arrays are left untouched. Points are appended in the order by which
// moveGripPointsAt of the implementation interprets its indices.
Tavo::ErrorStatus KtDbCircle::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                            KtArray<int> &) const
{
    return circleImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbCircle::getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                            int gripSize, const KtGeVector3d &curViewDir,
                                            int bitflags) const
{
    // Grip data is the entity base's: an attached grip overrule answers it.
    return KtDbEntity::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
}

// The unnamed integer argument plays no part: the result depends on the mode, the two points and
// the view transform.
Tavo::ErrorStatus KtDbCircle::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                             const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints) const
{
    return circleImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                             snapPoints);
}

// Gives the same points as the overload above and leaves the trailing integer array as it was
// passed.
Tavo::ErrorStatus KtDbCircle::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                             const KtGePoint3d &pickPoint,
                                             const KtGePoint3d &lastPoint,
                                             const KtGeMatrix3d &viewXform,
                                             KtArray<KtGePoint3d> &snapPoints, KtArray<int> &) const
{
    return circleImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                             snapPoints);
}

Tavo::ErrorStatus KtDbCircle::transformBy(const KtGeMatrix3d &xform)
{
    return circleImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbCircle::getTransformedCopy(const KtGeMatrix3d &xform, KtDbEntity *&copy) const
{
    return circleImpOf(this)->getTransformedCopy(xform, copy);
}

// The circle keeps no state about its grips, so a change of grip status calls for no action.
void KtDbCircle::gripStatus(KtDb::GripStat) {}

bool KtDbCircle::worldDraw(KtGiWorldDraw *worldDraw)
{
    return circleImpOf(this)->worldDraw(worldDraw);
}

bool KtDbCircle::isClosed() const
{
    return true;
}

bool KtDbCircle::isPeriodic() const
{
    return true;
}

// The value agrees with the start of the implementation's parameter range, which runs from 0 to 2
// pi, but is given without asking the implementation.
Tavo::ErrorStatus KtDbCircle::getStartParam(double &param) const
{
    param = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbCircle::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotImplementedYet;
}

// A full circle has no free end to lengthen, so extending is refused here and in the overload that
// takes a point.
Tavo::ErrorStatus KtDbCircle::extend(double)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbCircle::extend(bool, const KtGePoint3d &)
{
    return Tavo::eNotApplicable;
}
