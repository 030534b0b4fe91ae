// The surface base and plane surfaces: classes, forwarding and making a surface from an entity.

#include "KtDbSurface.h"

#include "KtDb3dSolid.h"
#include "KtDbEntityImp.h"
#include "KtDbExtrudedSurface.h"
#include "KtDbPlaneSurface.h"
#include "KtDbPlaneSurfaceImp.h"
#include "KtDbPoint.h"
#include "KtDbRegion.h"
#include "KtDbSolid.h"
#include "KtDbSurfaceImp.h"
#include "KtDbSweepOptions.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTrace.h"
#include "KtRxClass.h"

#include <cmath>
#include <memory>

namespace {
// Passed to KTRX_DEFINE_CLASS below, which gives the class description a way to make an empty
// surface when just the class is known. The caller owns the new object.
KtRxObject *makeKtDbSurface()
{
    return new KtDbSurface;
}

KtRxObject *makeKtDbPlaneSurface()
{
    return new KtDbPlaneSurface;
}

// The cast is not checked. Every class derived from KtDbSurface must therefore install an
// implementation derived from KtDbSurfaceImp, or each forwarding call below has undefined
// behaviour.
const KtDbSurfaceImp *surfaceImpOf(const KtDbSurface *surface)
{
    return static_cast<const KtDbSurfaceImp *>(KtDbSystemInternals::getImpObject(surface));
}

KtDbSurfaceImp *surfaceImpOf(KtDbSurface *surface)
{
    return static_cast<KtDbSurfaceImp *>(KtDbSystemInternals::getImpObject(surface));
}

// Takes any entity, so the implementation's type is checked here, unlike in surfaceImpOf. An
// implementation that is no KtDbEntityImp counts as having no thickness.
double surfaceThicknessOf(const KtDbEntity *entity)
{
    const auto *imp =
            dynamic_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(entity));
    return imp ? imp->thickness() : 0.0;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbSurface, KtDbEntity, L"AcDbSurface", L"AcDbEntity", 26, 0, 0, makeKtDbSurface,
                  L"SURFACE", L"VuzoduDED Classes")

KTRX_DEFINE_CLASS(KtDbPlaneSurface, KtDbSurface, L"AcDbPlaneSurface", L"AcDbSurface", 19, 0, 0,
                  makeKtDbPlaneSurface, L"PLANESURFACE", L"VuzoduDED Classes")

// ---- Surface --------------------------------------------------------------------------------

KtDbSurface::KtDbSurface() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is constructed with null internals because the implementation needs this object as
    // its owner, and so it can be attached only once the base exists.
    KtDbSystemInternals::setImpObject(this, new KtDbSurfaceImp(this));
}

// For derived classes, which hand in their own internals, or null when they attach an
// implementation in their own constructor body.
KtDbSurface::KtDbSurface(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbSurface::~KtDbSurface() = default;

// Tries a thickness extrusion first, then a region. On success the caller owns the new surface.
// eOk does not promise one: a line without thickness gives eOk and a null surface, so callers must
// test the pointer as well as the status.
Tavo::ErrorStatus KtDbSurface::createFrom(const KtDbEntity *entity, KtDbSurface *&surface)
{
    // Cleared before the first check, so the caller never sees an old pointer on the paths that
    // make nothing.
    surface = nullptr;
    if (!entity)
        return Tavo::eInvalidInput;
    entity->assertReadEnabled();
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        // KtDbSolid and KtDbTrace are kept from extrusion even when they have thickness, and end
        // in the last branch with eOk and no surface. The absolute value lets a thickness of -5
        // through, while 1e-12 counts as none.
        if (!KtDbSolid::cast(entity) && !KtDbTrace::cast(entity)
            && std::fabs(surfaceThicknessOf(entity)) > 1e-10) {
            KtDbSweepOptions options;
            // Held by a unique_ptr so that a failed or throwing creation frees it; release() hands
            // it over after eOk only.
            auto made = std::make_unique<KtDbExtrudedSurface>();
            // The direction is the entity's own thickness along its normal; the creation does
            // not look at it.
            es = made->createExtrudedSurface(const_cast<KtDbEntity *>(entity),
                                             KtGeVector3d(0.0, 0.0, surfaceThicknessOf(entity)),
                                             options);
            if (es == Tavo::eOk) {
                surface = made.release();
                return Tavo::eOk;
            }
        } else if (const KtDbRegion *region = KtDbRegion::cast(entity)) {
            auto made = std::make_unique<KtDbPlaneSurface>();
            es = made->createFromRegion(const_cast<KtDbRegion *>(region));
            if (es == Tavo::eOk) {
                surface = made.release();
                return Tavo::eOk;
            }
        } else if (KtDb3dSolid::cast(entity)) {
            // No surface is made from a solid's faces here.
            return Tavo::eNotImplementedYet;
        } else {
            return Tavo::eOk;
        }
    } catch (...) {
        // No exception leaves this method. The surface pointer is still null here, since it is set
        // right before the successful returns.
        return Tavo::eGeneralModelingFailure;
    }
    // A point or text has no surface of its own: nothing made is no failure.
    if (KtDbPoint::cast(entity) || KtDbText::cast(entity))
        return Tavo::eOk;
    // Reached when an extrusion or a region attempt failed, and es then holds that attempt's
    // status.
    return es;
}

Tavo::ErrorStatus KtDbSurface::convertToRegion(KtArray<KtDbEntity *> &regions)
{
    // From here to list() the methods only pass their arguments on. The access assertions and the
    // state are in KtDbSurfaceImp, so a change of behaviour belongs there.
    return surfaceImpOf(this)->convertToRegion(regions);
}

Tavo::ErrorStatus KtDbSurface::thicken(double thickness, bool bothSides, KtDb3dSolid *&solid) const
{
    return surfaceImpOf(this)->thicken(thickness, bothSides, solid);
}

Tavo::ErrorStatus KtDbSurface::getArea(double &area) const
{
    return surfaceImpOf(this)->getArea(area);
}

void *KtDbSurface::body() const
{
    // The surface keeps the body; the pointer is lent to the caller and goes stale once setBody
    // puts another body in its place.
    return surfaceImpOf(this)->body();
}

Tavo::ErrorStatus KtDbSurface::setBody(const void *modelerBody)
{
    // The pointer itself is stored, with no copy made on this path, and the body held before is
    // freed unless it is the same one.
    return surfaceImpOf(this)->setBody(modelerBody);
}

KtDbSubentId KtDbSurface::internalSubentId(void *modelerEntity) const
{
    return surfaceImpOf(this)->internalSubentId(modelerEntity);
}

void *KtDbSurface::internalSubentPtr(const KtDbSubentId &id) const
{
    return surfaceImpOf(this)->internalSubentPtr(id);
}

unsigned short KtDbSurface::uIsolineDensity() const
{
    return surfaceImpOf(this)->uIsolineDensity();
}

Tavo::ErrorStatus KtDbSurface::setUIsolineDensity(unsigned short count)
{
    return surfaceImpOf(this)->setUIsolineDensity(count);
}

unsigned short KtDbSurface::vIsolineDensity() const
{
    return surfaceImpOf(this)->vIsolineDensity();
}

Tavo::ErrorStatus KtDbSurface::setVIsolineDensity(unsigned short count)
{
    return surfaceImpOf(this)->setVIsolineDensity(count);
}

Tavo::ErrorStatus KtDbSurface::dwgInFields(KtDbDwgFiler *filer)
{
    // The implementation reads the modeler geometry first and the two isoline counts after it;
    // dwgOutFields writes them in that order.
    return surfaceImpOf(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSurface::dwgOutFields(KtDbDwgFiler *filer) const
{
    return surfaceImpOf(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSurface::dxfInFields(KtDbDxfFiler *filer)
{
    return surfaceImpOf(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSurface::dxfOutFields(KtDbDxfFiler *filer) const
{
    return surfaceImpOf(this)->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbSurface::getClassID(GUID *classId) const
{
    return surfaceImpOf(this)->getClassID(classId);
}

void KtDbSurface::list() const
{
    surfaceImpOf(this)->list();
}

// ---- Plane surface --------------------------------------------------------------------------

KtDbPlaneSurface::KtDbPlaneSurface() : KtDbSurface(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor that takes internals is used with null on purpose: the default one
    // would attach a plain KtDbSurfaceImp before this implementation is set.
    KtDbSystemInternals::setImpObject(this, new KtDbPlaneSurfaceImp(this));
}

KtDbPlaneSurface::KtDbPlaneSurface(KtDbSystemInternals *internals) : KtDbSurface(internals) {}

KtDbPlaneSurface::~KtDbPlaneSurface() = default;

Tavo::ErrorStatus KtDbPlaneSurface::createFromRegion(KtDbRegion *)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbPlaneSurface::isDependent() const
{
    return false;
}

Tavo::ErrorStatus KtDbPlaneSurface::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

void KtDbPlaneSurface::list() const
{
    // The helper works through the base class, so the call is made on a KtDbSurfaceImp pointer
    // even though a KtDbPlaneSurfaceImp was attached.
    surfaceImpOf(this)->list();
}

Tavo::ErrorStatus KtDbPlaneSurface::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                  KtArray<int> &osnapModes,
                                                  KtArray<int> &geomIds) const
{
    // This overload fills the three plain arrays through the implementation; the one below that
    // takes grip data leaves its array as it is.
    return surfaceImpOf(this)->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbPlaneSurface::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                  const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}
