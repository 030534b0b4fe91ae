// The arc facade and its runtime class.

#include "KtDbArc.h"

#include "KtDbArcImp.h"
#include "KtDbObjectBlock.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// Registered below as the class factory, so an arc made by class name comes through here; facade
// and implementation are built together by one call.
KtRxObject *makeKtDbArc()
{
    return ktdbMakeInOneBlock<KtDbArc, KtDbArcImp>();
}

// The downcast is unchecked. It relies on the constructor having attached a KtDbArcImp, or on a
// derived class handing in an implementation that is one.
const KtDbArcImp *arcImpOf(const KtDbArc *arc)
{
    return static_cast<const KtDbArcImp *>(KtDbSystemInternals::getImpObject(arc));
}

KtDbArcImp *arcImpOf(KtDbArc *arc)
{
    return static_cast<KtDbArcImp *>(KtDbSystemInternals::getImpObject(arc));
}
} // namespace

// Ties the runtime class to its parent KtDbCurve, to the DXF name ARC and to makeKtDbArc. The
// names passed here are what desc()->name() and lookups by name work with, so changing one changes
// how arcs are found and filed.
KTRX_DEFINE_CLASS(KtDbArc, KtDbCurve, L"AcDbArc", L"AcDbCurve", 19, 0, 0, makeKtDbArc, L"ARC",
                  L"VuzoduDED Classes")

KtDbArc::KtDbArc() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was given a null implementation, so one has to be attached here before any accessor
    // runs, since they all forward through it. It receives this pointer so that it can reach its
    // facade.
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbArcImp>(this));
}

KtDbArc::KtDbArc(const KtGePoint3d &center, double radius, double startAngle, double endAngle)
    : KtDbArc(center, KtGeVector3d::kZAxis, radius, startAngle, endAngle)
{}

// Delegating to the default constructor attaches the implementation before the setters use it.
// Each setter keeps its own rules: the angles, in radians, are reduced to one turn, so a start of
// -π/2 reads back as 3π/2 and an end of 2π as 0.
KtDbArc::KtDbArc(const KtGePoint3d &center, const KtGeVector3d &normal, double radius,
                 double startAngle, double endAngle)
    : KtDbArc()
{
    KtDbArcImp *imp = arcImpOf(this);
    (void)imp->setCenter(center);
    (void)imp->setNormal(normal);
    (void)imp->setRadius(radius);
    (void)imp->setStartAngle(startAngle);
    (void)imp->setEndAngle(endAngle);
}

// Creates no implementation of its own; the caller supplies the one that the accessors will
// forward to.
KtDbArc::KtDbArc(KtDbSystemInternals *internals) : KtDbCurve(internals) {}

KtDbArc::~KtDbArc() = default;

KtGePoint3d KtDbArc::center() const
{
    return arcImpOf(this)->center();
}

Tavo::ErrorStatus KtDbArc::setCenter(const KtGePoint3d &center)
{
    return arcImpOf(this)->setCenter(center);
}

double KtDbArc::radius() const
{
    return arcImpOf(this)->radius();
}

Tavo::ErrorStatus KtDbArc::setRadius(double radius)
{
    return arcImpOf(this)->setRadius(radius);
}

double KtDbArc::thickness() const
{
    return arcImpOf(this)->thickness();
}

Tavo::ErrorStatus KtDbArc::setThickness(double thickness)
{
    return arcImpOf(this)->setThickness(thickness);
}

KtGeVector3d KtDbArc::normal() const
{
    return arcImpOf(this)->normal();
}

Tavo::ErrorStatus KtDbArc::setNormal(const KtGeVector3d &normal)
{
    return arcImpOf(this)->setNormal(normal);
}

double KtDbArc::startAngle() const
{
    return arcImpOf(this)->startAngle();
}

// The angle read back can differ from the one set, because the implementation reduces it to one
// turn: 5π/2 comes back as π/2.
Tavo::ErrorStatus KtDbArc::setStartAngle(double angle)
{
    return arcImpOf(this)->setStartAngle(angle);
}

double KtDbArc::endAngle() const
{
    return arcImpOf(this)->endAngle();
}

Tavo::ErrorStatus KtDbArc::setEndAngle(double angle)
{
    return arcImpOf(this)->setEndAngle(angle);
}

Tavo::ErrorStatus KtDbArc::getClassID(GUID *classId) const
{
    return arcImpOf(this)->getClassID(classId);
}

// Answered without asking the implementation, since an arc lies in the plane of its normal
// whatever its data.
bool KtDbArc::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbArc::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return arcImpOf(this)->getPlane(plane, planarity);
}

// The snap mode and geometry id arrays are not filled; the implementation appends points alone.
Tavo::ErrorStatus KtDbArc::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                         KtArray<int> &) const
{
    return arcImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbArc::getGripPoints(KtDbGripDataPtrArray &grips, double curViewUnitSize,
                                         int gripSize, const KtGeVector3d &curViewDir,
                                         int bitflags) const
{
    // Grip data is the entity base's: an attached grip overrule answers it.
    return KtDbEntity::getGripPoints(grips, curViewUnitSize, gripSize, curViewDir, bitflags);
}

// The selection mark plays no part: the snap points follow from the arc's own geometry, the pick
// and last points and the view.
Tavo::ErrorStatus KtDbArc::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                          const KtGePoint3d &pickPoint,
                                          const KtGePoint3d &lastPoint,
                                          const KtGeMatrix3d &viewXform,
                                          KtArray<KtGePoint3d> &snapPoints) const
{
    return arcImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform, snapPoints);
}

// Gives the same points as the other overload; the extra index array is left as it came.
Tavo::ErrorStatus KtDbArc::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                          const KtGePoint3d &pickPoint,
                                          const KtGePoint3d &lastPoint,
                                          const KtGeMatrix3d &viewXform,
                                          KtArray<KtGePoint3d> &snapPoints, KtArray<int> &) const
{
    return arcImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform, snapPoints);
}

Tavo::ErrorStatus KtDbArc::transformBy(const KtGeMatrix3d &xform)
{
    return arcImpOf(this)->transformBy(xform);
}

// The copy need not be an arc: a matrix that does not scale uniformly gives an ellipse, so callers
// must not cast the result to KtDbArc unchecked.
Tavo::ErrorStatus KtDbArc::getTransformedCopy(const KtGeMatrix3d &xform, KtDbEntity *&copy) const
{
    return arcImpOf(this)->getTransformedCopy(xform, copy);
}

void KtDbArc::gripStatus(KtDb::GripStat) {}

bool KtDbArc::worldDraw(KtGiWorldDraw *worldDraw)
{
    return arcImpOf(this)->worldDraw(worldDraw);
}

// Holds even for an arc whose two angles coincide; such an arc counts as having no sweep, not as a
// full circle.
bool KtDbArc::isClosed() const
{
    return false;
}

bool KtDbArc::isPeriodic() const
{
    return false;
}

Tavo::ErrorStatus KtDbArc::getStartParam(double &param) const
{
    return arcImpOf(this)->getStartParam(param);
}

// Leaves the caller's pointer untouched. The conversion to a spline is done by
// KtDbArcCurvePE::getSpline.
Tavo::ErrorStatus KtDbArc::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotImplementedYet;
}
