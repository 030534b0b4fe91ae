// The construction line facade and its runtime class.

#include "KtDbXline.h"

#include "KtDbSystemInternals.h"
#include "KtDbXlineImp.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// The creator function handed to the class definition below, through which the runtime can make an
// object without knowing its C++ type.
KtRxObject *makeKtDbXline()
{
    return new KtDbXline;
}

// The const and non-const overloads let readers reach a const implementation and setters a
// writable one. The cast relies on the implementation object being a KtDbXlineImp, which the
// default constructor installs.
const KtDbXlineImp *xlineImpOf(const KtDbXline *xline)
{
    return static_cast<const KtDbXlineImp *>(KtDbSystemInternals::getImpObject(xline));
}

KtDbXlineImp *xlineImpOf(KtDbXline *xline)
{
    return static_cast<KtDbXlineImp *>(KtDbSystemInternals::getImpObject(xline));
}
} // namespace

// Registers the class under its DXF class name and XLINE, with KtDbCurve as parent. KtDbXlineImp
// uses the registered name as its DXF subclass marker.
KTRX_DEFINE_CLASS(KtDbXline, KtDbCurve, L"AcDbXline", L"AcDbCurve", 19, 0, 0, makeKtDbXline,
                  L"XLINE", L"VuzoduDED Classes")

KtDbXline::KtDbXline() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is constructed with a null pointer and the implementation attached afterwards,
    // since it needs the address of this facade.
    KtDbSystemInternals::setImpObject(this, new KtDbXlineImp(this));
}

// Hands a ready implementation object to the base and creates none itself.
KtDbXline::KtDbXline(KtDbSystemInternals *internals) : KtDbCurve(internals) {}

KtDbXline::~KtDbXline() = default;

KtGePoint3d KtDbXline::basePoint() const
{
    return xlineImpOf(this)->basePoint();
}

Tavo::ErrorStatus KtDbXline::setBasePoint(const KtGePoint3d &point)
{
    return xlineImpOf(this)->setBasePoint(point);
}

KtGeVector3d KtDbXline::unitDir() const
{
    return xlineImpOf(this)->unitDir();
}

Tavo::ErrorStatus KtDbXline::setUnitDir(const KtGeVector3d &direction)
{
    return xlineImpOf(this)->setUnitDir(direction);
}

Tavo::ErrorStatus KtDbXline::getClassID(GUID *classId) const
{
    return xlineImpOf(this)->getClassID(classId);
}

// A straight line lies in a plane whatever its data, so the implementation is not asked.
bool KtDbXline::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbXline::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return xlineImpOf(this)->getPlane(plane, planarity);
}

// The snap mode and geometry id arrays are not filled; grips come back as bare points.
Tavo::ErrorStatus KtDbXline::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                           KtArray<int> &) const
{
    return xlineImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbXline::transformBy(const KtGeMatrix3d &xform)
{
    return xlineImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbXline::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                            const KtGePoint3d &pickPoint,
                                            const KtGePoint3d &lastPoint,
                                            const KtGeMatrix3d &viewXform,
                                            KtArray<KtGePoint3d> &snapPoints) const
{
    return xlineImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform, snapPoints);
}

// Draws nothing for the world pass; the line is drawn for each viewport by viewportDraw.
bool KtDbXline::worldDraw(KtGiWorldDraw *)
{
    return false;
}

void KtDbXline::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    xlineImpOf(this)->viewportDraw(viewportDraw);
}

bool KtDbXline::isClosed() const
{
    return false;
}

bool KtDbXline::isPeriodic() const
{
    return false;
}

// The line runs on without end both ways, so start, end, length to extend and enclosed area do not
// exist. These queries answer eNotApplicable and leave their output arguments untouched.
Tavo::ErrorStatus KtDbXline::getStartParam(double &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbXline::getEndParam(double &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbXline::getStartPoint(KtGePoint3d &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbXline::getEndPoint(KtGePoint3d &) const
{
    return Tavo::eNotApplicable;
}

// An endless line has no spline form here, and the output pointer is not set.
Tavo::ErrorStatus KtDbXline::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotApplicable;
}

// There is no end that could be moved, so both extend overloads refuse and change nothing.
Tavo::ErrorStatus KtDbXline::extend(double)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbXline::extend(bool, const KtGePoint3d &)
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbXline::getArea(double &) const
{
    return Tavo::eNotApplicable;
}
