// The ellipse facade and its runtime class.

#include "KtDbEllipse.h"

#include "KtDbEllipseImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// Handed to the class registration below, which lets the runtime create an ellipse from its class
// alone. The caller owns the new object, which starts with the implementation's default arc.
KtRxObject *makeKtDbEllipse()
{
    return new KtDbEllipse;
}

// The cast is unchecked. It holds because the constructor below installs a KtDbEllipseImp; a
// derived class that installed another kind of implementation would break the forwarding methods
// in this class.
const KtDbEllipseImp *ellipseFacadeImp(const KtDbEllipse *ellipse)
{
    return static_cast<const KtDbEllipseImp *>(KtDbSystemInternals::getImpObject(ellipse));
}

KtDbEllipseImp *ellipseFacadeImp(KtDbEllipse *ellipse)
{
    return static_cast<KtDbEllipseImp *>(KtDbSystemInternals::getImpObject(ellipse));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbEllipse, KtDbCurve, L"AcDbEllipse", L"AcDbCurve", 19, 0, 0, makeKtDbEllipse,
                  L"ELLIPSE", L"VuzoduDED Classes")

KtDbEllipse::KtDbEllipse() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null implementation pointer, and the real one is put in place here
    // with this object as its facade. No forwarding method may run before this line, since each
    // reaches its data through that pointer.
    KtDbSystemInternals::setImpObject(this, new KtDbEllipseImp(this));
}

KtDbEllipse::KtDbEllipse(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                         const KtGeVector3d &majorAxis, double radiusRatio, double startAngle,
                         double endAngle)
    : KtDbEllipse()
{
    // Delegating to the default constructor guarantees that the implementation exists by now.
    // init() reports nothing: with a zero normal, a zero major axis or equal angles it returns
    // early and the ellipse keeps its default arc. Callers that need a status should build an
    // empty ellipse and call set().
    ellipseFacadeImp(this)->init(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

KtDbEllipse::~KtDbEllipse() = default;

KtGePoint3d KtDbEllipse::center() const
{
    return ellipseFacadeImp(this)->center();
}

Tavo::ErrorStatus KtDbEllipse::setCenter(const KtGePoint3d &center)
{
    return ellipseFacadeImp(this)->setCenter(center);
}

KtGeVector3d KtDbEllipse::normal() const
{
    return ellipseFacadeImp(this)->normal();
}

KtGeVector3d KtDbEllipse::majorAxis() const
{
    return ellipseFacadeImp(this)->majorAxis();
}

KtGeVector3d KtDbEllipse::minorAxis() const
{
    return ellipseFacadeImp(this)->minorAxis();
}

double KtDbEllipse::radiusRatio() const
{
    return ellipseFacadeImp(this)->radiusRatio();
}

Tavo::ErrorStatus KtDbEllipse::setRadiusRatio(double ratio)
{
    return ellipseFacadeImp(this)->setRadiusRatio(ratio);
}

double KtDbEllipse::startAngle() const
{
    return ellipseFacadeImp(this)->startAngle();
}

double KtDbEllipse::endAngle() const
{
    return ellipseFacadeImp(this)->endAngle();
}

Tavo::ErrorStatus KtDbEllipse::setStartAngle(double angle)
{
    return ellipseFacadeImp(this)->setStartAngle(angle);
}

Tavo::ErrorStatus KtDbEllipse::setEndAngle(double angle)
{
    return ellipseFacadeImp(this)->setEndAngle(angle);
}

// Takes the curve parameter, not the geometric angle of setStartAngle(). The implementation also
// shifts the value by whole turns so that the start stays below the end.
Tavo::ErrorStatus KtDbEllipse::setStartParam(double param)
{
    return ellipseFacadeImp(this)->setStartParam(param);
}

Tavo::ErrorStatus KtDbEllipse::setEndParam(double param)
{
    return ellipseFacadeImp(this)->setEndParam(param);
}

// Angle and parameter agree at quarter turns but differ between them unless the ellipse is a
// circle. With a radius ratio of 0.5, the angle 0.785 (45 degrees) has the parameter 1.107.
double KtDbEllipse::paramAtAngle(double angle) const
{
    return ellipseFacadeImp(this)->paramAtAngle(angle);
}

double KtDbEllipse::angleAtParam(double param) const
{
    return ellipseFacadeImp(this)->angleAtParam(param);
}

Tavo::ErrorStatus KtDbEllipse::get(KtGePoint3d &center, KtGeVector3d &unitNormal,
                                   KtGeVector3d &majorAxis, double &radiusRatio, double &startAngle,
                                   double &endAngle) const
{
    return ellipseFacadeImp(this)->get(center, unitNormal, majorAxis, radiusRatio, startAngle,
                                       endAngle);
}

Tavo::ErrorStatus KtDbEllipse::set(const KtGePoint3d &center, const KtGeVector3d &unitNormal,
                                   const KtGeVector3d &majorAxis, double radiusRatio,
                                   double startAngle, double endAngle)
{
    return ellipseFacadeImp(this)->set(center, unitNormal, majorAxis, radiusRatio, startAngle,
                                       endAngle);
}

bool KtDbEllipse::isNull() const
{
    return false;
}

Tavo::ErrorStatus KtDbEllipse::getClassID(GUID *classId) const
{
    return ellipseFacadeImp(this)->getClassID(classId);
}

// The flag is dropped, yet eOk comes back, so callers cannot tell from the status that nothing was
// stored.
Tavo::ErrorStatus KtDbEllipse::setCastShadows(bool)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEllipse::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

bool KtDbEllipse::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbEllipse::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return ellipseFacadeImp(this)->getPlane(plane, planarity);
}

// Grip points are appended for the implementation's layout, which depends on whether the ellipse
// is full; the two integer arrays are left untouched.
Tavo::ErrorStatus KtDbEllipse::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                             KtArray<int> &) const
{
    return ellipseFacadeImp(this)->getGripPoints(gripPoints);
}

// Refuses in this form and leaves the array alone; the grips come from the overload above.
Tavo::ErrorStatus KtDbEllipse::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                             const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

// The integer and the second point are not used; the snaps depend on the mode, the pick point and
// the view transform.
Tavo::ErrorStatus KtDbEllipse::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                              const KtGePoint3d &pickPoint, const KtGePoint3d &,
                                              const KtGeMatrix3d &viewXform,
                                              KtArray<KtGePoint3d> &snapPoints) const
{
    return ellipseFacadeImp(this)->getOsnapPoints(osnapMode, pickPoint, viewXform, snapPoints);
}

Tavo::ErrorStatus KtDbEllipse::transformBy(const KtGeMatrix3d &xform)
{
    return ellipseFacadeImp(this)->transformBy(xform);
}

void KtDbEllipse::gripStatus(KtDb::GripStat) {}

bool KtDbEllipse::worldDraw(KtGiWorldDraw *worldDraw)
{
    return ellipseFacadeImp(this)->worldDraw(worldDraw);
}
