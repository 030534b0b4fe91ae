// Whether an entity can serve as the path of a sweep.

#include "KtDbSweepPath.h"

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbFunctions.h"
#include "KtDbLine.h"
#include "KtDbPolyline.h"
#include "KtDbSpline.h"
#include "KtDbSplineImp.h"
#include "KtDbSystemInternals.h"
#include "PvModelerDraw.h"
#include "TavoSpaModeler.h"

namespace {

// Whether the entity's shape allows a sweep along it, before the modeler is asked.
bool sweepPathShapeFits(const KtDbEntity *entity)
{
    // A spline has to be planar, and one without an implementation object is refused.
    if (const KtDbSpline *spline = KtDbSpline::cast(entity)) {
        const auto *imp =
                static_cast<const KtDbSplineImp *>(KtDbSystemInternals::getImpObject(spline));
        return imp && imp->isPlanarImp();
    }
    if (const KtDbPolyline *polyline = KtDbPolyline::cast(entity))
        return !polyline->isClosed() || polyline->isPlanar();
    // A planar 3D polyline always passes. Otherwise it must be open and not of the quadratic or
    // cubic spline type.
    if (const KtDb3dPolyline *polyline = KtDb3dPolyline::cast(entity)) {
        if (polyline->isPlanar())
            return true;
        const KtDb::Poly3dType type = polyline->polyType();
        return !polyline->isClosed() && type != KtDb::kQuadSplinePoly3d
               && type != KtDb::kCubicSplinePoly3d;
    }
    // Other classes pass here; the modeler and sweepPathClassFits decide about them.
    return true;
}

bool sweepPathClassFits(const KtDbEntity *entity)
{
    return KtDbLine::cast(entity) || KtDbCircle::cast(entity) || KtDbArc::cast(entity)
           || KtDbEllipse::cast(entity) || KtDbSpline::cast(entity) || KtDbPolyline::cast(entity)
           || KtDb2dPolyline::cast(entity) || KtDb3dPolyline::cast(entity);
}

} // namespace

// On success the caller receives the wire body and has to release it; on failure wireBody is null.
// The two early returns leave pathEntity as the caller had it, so the return value is what counts.
bool ktdbValidatePathEnt(KtDbObjectId pathId, void *&wireBody, KtDbEntity *&pathEntity)
{
    wireBody = nullptr;
    if (pathId.isNull())
        return false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, pathId, KtDb::kForRead, nullptr) != Tavo::eOk || !object)
        return false;
    pathEntity = KtDbEntity::cast(object);
    bool fits = pathEntity && sweepPathShapeFits(pathEntity);
    TavoSpaBody *wire = nullptr;
    if (fits)
        fits = pvSpaMakeBodyWireByEntity(wire, pathEntity) == Tavo::eOk && wire;
    if (fits && !sweepPathClassFits(pathEntity))
        fits = false;
    // The modeler may have built a wire for an entity whose class is then refused. That wire is
    // not handed out, so it has to be deleted here.
    if (!fits && wire)
        pvSpaDeleteModelerEntity(wire);
    wireBody = fits ? wire : nullptr;
    (void)object->close();
    return fits;
}
