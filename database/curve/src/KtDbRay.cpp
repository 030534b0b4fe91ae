// The ray facade and its runtime class.

#include "KtDbRay.h"

#include "KtDbRayImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// Factory handed to the KTRX_DEFINE_CLASS registration below, so that a ray can be created without
// naming its C++ type.
KtRxObject *makeKtDbRay()
{
    return new KtDbRay;
}

// The cast is unchecked: it holds only while the attached object is a KtDbRayImp. Two overloads
// keep a const facade from yielding a writable implementation.
const KtDbRayImp *rayImpOf(const KtDbRay *ray)
{
    return static_cast<const KtDbRayImp *>(KtDbSystemInternals::getImpObject(ray));
}

KtDbRayImp *rayImpOf(KtDbRay *ray)
{
    return static_cast<KtDbRayImp *>(KtDbSystemInternals::getImpObject(ray));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRay, KtDbCurve, L"AcDbRay", L"AcDbCurve", 19, 0, 0, makeKtDbRay, L"RAY",
                  L"VuzoduDED Classes")

KtDbRay::KtDbRay() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was built with a null pointer, so this must happen before the forwarding methods
    // are used; they go through the attached object.
    KtDbSystemInternals::setImpObject(this, new KtDbRayImp(this));
}

// Attaches nothing itself. The object passed in has to be a KtDbRayImp, because rayImpOf casts to
// that type.
KtDbRay::KtDbRay(KtDbSystemInternals *internals) : KtDbCurve(internals) {}

KtDbRay::~KtDbRay() = default;

KtGePoint3d KtDbRay::basePoint() const
{
    return rayImpOf(this)->basePoint();
}

Tavo::ErrorStatus KtDbRay::setBasePoint(const KtGePoint3d &point)
{
    return rayImpOf(this)->setBasePoint(point);
}

KtGeVector3d KtDbRay::unitDir() const
{
    return rayImpOf(this)->unitDir();
}

Tavo::ErrorStatus KtDbRay::setUnitDir(const KtGeVector3d &direction)
{
    return rayImpOf(this)->setUnitDir(direction);
}

Tavo::ErrorStatus KtDbRay::getClassID(GUID *classId) const
{
    return rayImpOf(this)->getClassID(classId);
}

// A straight ray lies in a plane whatever its data, so nothing is consulted.
bool KtDbRay::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbRay::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return rayImpOf(this)->getPlane(plane, planarity);
}

// The two unnamed integer arrays are left untouched; only points are returned.
Tavo::ErrorStatus KtDbRay::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                         KtArray<int> &) const
{
    return rayImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbRay::transformBy(const KtGeMatrix3d &xform)
{
    return rayImpOf(this)->transformBy(xform);
}

Tavo::ErrorStatus KtDbRay::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                          const KtGePoint3d &pickPoint,
                                          const KtGePoint3d &lastPoint,
                                          const KtGeMatrix3d &viewXform,
                                          KtArray<KtGePoint3d> &snapPoints) const
{
    return rayImpOf(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform, snapPoints);
}

// Draws nothing; the ray's graphics are issued in viewportDraw.
bool KtDbRay::worldDraw(KtGiWorldDraw *)
{
    return false;
}

void KtDbRay::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    rayImpOf(this)->viewportDraw(viewportDraw);
}

bool KtDbRay::isClosed() const
{
    return false;
}

bool KtDbRay::isPeriodic() const
{
    return false;
}

// The base point is parameter 0 for every ray.
Tavo::ErrorStatus KtDbRay::getStartParam(double &param) const
{
    param = 0.0;
    return Tavo::eOk;
}

// A ray has no far end, so the output stays unwritten and callers must test the status first.
Tavo::ErrorStatus KtDbRay::getEndParam(double &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRay::getEndPoint(KtGePoint3d &) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRay::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDbRay::getArea(double &) const
{
    return Tavo::eNotApplicable;
}
