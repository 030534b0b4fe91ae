// The measurement extensions' runtime classes and the base behaviour, and the manager that
// registers the classes and attaches the extensions to the database's entity classes.

#include "KtDbEntityInternalPE.h"

#include "KtDb3dSolid.h"
#include "KtDbArc.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbEntity.h"
#include "KtDbFcf.h"
#include "KtDbHatch.h"
#include "KtDbHelix.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPlaneSurface.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbRegion.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbSurface.h"
#include "KtDbSweptSurface.h"
#include "KtDbText.h"
#include "KtDbWipeout.h"
#include "KtRxClass.h"

#include <cstddef>

KtRxObject *makeKtDbEntityInternalBasePE()
{
    return new KtDbEntityInternalBasePE;
}

KTRX_DEFINE_CLASS(KtDbEntityInternalBasePE, KtRxObject, L"KtDbEntityInternalBasePE", L"VuRuVuvuvu",
                  0, 0, 0, makeKtDbEntityInternalBasePE, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbEntityInternalPE, KtDbEntityInternalBasePE, L"KtDbEntityInternalPE",
                  L"KtDbEntityInternalBasePE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbCurveInternalPE, KtDbEntityInternalPE, L"KtDbCurveInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbLineInternalPE, KtDbCurveInternalPE, L"KtDbLineInternalPE",
                  L"KtDbCurveInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbHelixInternalPE, KtDbCurveInternalPE, L"KtDbHelixInternalPE",
                  L"KtDbCurveInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbSplineInternalPE, KtDbCurveInternalPE, L"KtDbSplineInternalPE",
                  L"KtDbCurveInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbArcInternalPE, KtDbCurveInternalPE, L"KtDbArcInternalPE",
                  L"KtDbCurveInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbPolylineInternalPE, KtDbCurveInternalPE, L"KtDbPolylineInternalPE",
                  L"KtDbCurveInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbCircleInternalPE, KtDbCurveInternalPE, L"KtDbCircleInternalPE",
                  L"KtDbCurveInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbAttributeDefinitionInternalPE, KtDbEntityInternalPE,
                  L"KtDbAttributeDefinitionInternalPE", L"KtDbEntityInternalPE", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbHatchInternalPE, KtDbEntityInternalPE, L"KtDbHatchInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbMTextInternalPE, KtDbEntityInternalPE, L"KtDbMTextInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbPlaneSurfaceInternalPE, KtDbEntityInternalPE, L"KtDbPlaneSurfaceInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbRasterImageInternalPE, KtDbEntityInternalPE, L"KtDbRasterImageInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbWipeoutInternalPE, KtDbRasterImageInternalPE, L"KtDbWipeoutInternalPE",
                  L"KtDbRasterImageInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbRegionInternalPE, KtDbEntityInternalPE, L"KtDbRegionInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbSolidInternalPE, KtDbEntityInternalPE, L"KtDbSolidInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbSurfaceInternalPE, KtDbEntityInternalPE, L"KtDbSurfaceInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbSweptSurfaceInternalPE, KtDbEntityInternalPE, L"KtDbSweptSurfaceInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbTextInternalPE, KtDbEntityInternalPE, L"KtDbTextInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDb3dSolidInternalPE, KtDbEntityInternalPE, L"KtDb3dSolidInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbFcfInternalPE, KtDbEntityInternalPE, L"KtDbFcfInternalPE",
                  L"KtDbEntityInternalPE", 0, 0, 0, nullptr, nullptr, nullptr)

// The base behaviour: no such measurement. The queries write 0 first, so that a caller never
// reads what it happened to pass in.

Tavo::ErrorStatus KtDbEntityInternalBasePE::entityArea(const KtDbEntity *, double &area) const
{
    area = 0.0;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntityInternalBasePE::entityLength(const KtDbEntity *, double &length) const
{
    length = 0.0;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntityInternalBasePE::entityAngle(const KtDbEntity *, double &angle) const
{
    angle = 0.0;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntityInternalBasePE::setEntityLength(KtDbEntity *, double,
                                                            const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntityInternalBasePE::setEntityAngle(KtDbEntity *, double,
                                                           const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

// The manager.

KtDbEntityInternalPEManager s_EntInternalPEMgr;

namespace {

// One row per measured database class, in the order of registration and attachment.
struct EntityInternalPERow
{
    KtRxClass *(*peInit)();
    KtRxClass *(*peDesc)();
    KtRxClass *(*entityDesc)();
    KtDbEntityInternalBasePE *(*make)();
};

template <class PE> KtDbEntityInternalBasePE *makeEntityInternalPE()
{
    return new PE;
}

#define PV_ENTITY_PE_ROW(PE, ENTITY)                                                               \
    {                                                                                              \
        &PE::rxInit, &PE::desc, &ENTITY::desc, &makeEntityInternalPE<PE>                           \
    }

const EntityInternalPERow kEntityInternalPERows[] = {
        PV_ENTITY_PE_ROW(KtDbEntityInternalPE, KtDbEntity),
        PV_ENTITY_PE_ROW(KtDbCurveInternalPE, KtDbCurve),
        PV_ENTITY_PE_ROW(KtDbLineInternalPE, KtDbLine),
        PV_ENTITY_PE_ROW(KtDbHelixInternalPE, KtDbHelix),
        PV_ENTITY_PE_ROW(KtDbHatchInternalPE, KtDbHatch),
        PV_ENTITY_PE_ROW(KtDbAttributeDefinitionInternalPE, KtDbAttributeDefinition),
        PV_ENTITY_PE_ROW(KtDbArcInternalPE, KtDbArc),
        PV_ENTITY_PE_ROW(KtDbMTextInternalPE, KtDbMText),
        PV_ENTITY_PE_ROW(KtDbPlaneSurfaceInternalPE, KtDbPlaneSurface),
        PV_ENTITY_PE_ROW(KtDbRasterImageInternalPE, KtDbRasterImage),
        PV_ENTITY_PE_ROW(KtDbRegionInternalPE, KtDbRegion),
        PV_ENTITY_PE_ROW(KtDb3dSolidInternalPE, KtDb3dSolid),
        PV_ENTITY_PE_ROW(KtDbSolidInternalPE, KtDbSolid),
        PV_ENTITY_PE_ROW(KtDbSplineInternalPE, KtDbSpline),
        PV_ENTITY_PE_ROW(KtDbSurfaceInternalPE, KtDbSurface),
        PV_ENTITY_PE_ROW(KtDbSweptSurfaceInternalPE, KtDbSweptSurface),
        PV_ENTITY_PE_ROW(KtDbTextInternalPE, KtDbText),
        PV_ENTITY_PE_ROW(KtDbWipeoutInternalPE, KtDbWipeout),
        PV_ENTITY_PE_ROW(KtDbFcfInternalPE, KtDbFcf),
        PV_ENTITY_PE_ROW(KtDbPolylineInternalPE, KtDbPolyline),
        PV_ENTITY_PE_ROW(KtDbCircleInternalPE, KtDbCircle),
};

#undef PV_ENTITY_PE_ROW

constexpr std::size_t kEntityInternalPECount =
        sizeof(kEntityInternalPERows) / sizeof(kEntityInternalPERows[0]);

// Whether the classes are registered and not yet handed back: the runtime's deletion queue keeps
// a class handed over twice, so a second rxUnInit must hand over nothing.
bool g_entityInternalPERegistered = false;
// The extension each database class was given by addX; null when nothing is attached.
KtDbEntityInternalBasePE *g_entityInternalPEs[kEntityInternalPECount] = {};

} // namespace

void KtDbEntityInternalPEManager::rxInit()
{
    KtDbEntityInternalBasePE::rxInit();
    for (const EntityInternalPERow &row : kEntityInternalPERows)
        row.peInit();
    ktrxBuildClassHierarchy();
    g_entityInternalPERegistered = true;
}

void KtDbEntityInternalPEManager::rxUnInit()
{
    if (!g_entityInternalPERegistered)
        return;
    g_entityInternalPERegistered = false;
    for (std::size_t i = kEntityInternalPECount; i-- > 0;)
        deleteKtRxClass(kEntityInternalPERows[i].peDesc());
    deleteKtRxClass(KtDbEntityInternalBasePE::desc());
}

void KtDbEntityInternalPEManager::addX()
{
    KtRxClass *key = KtDbEntityInternalBasePE::desc();
    if (!key)
        return; // not registered: nothing to attach under
    for (std::size_t i = 0; i < kEntityInternalPECount; ++i) {
        if (g_entityInternalPEs[i])
            continue; // attached already
        KtRxClass *cls = kEntityInternalPERows[i].entityDesc();
        if (!cls)
            continue;
        g_entityInternalPEs[i] = kEntityInternalPERows[i].make();
        // What comes back is the extension the class inherited, owned by its parent's row.
        (void)cls->addX(key, g_entityInternalPEs[i]);
    }
}

void KtDbEntityInternalPEManager::delX()
{
    KtRxClass *key = KtDbEntityInternalBasePE::desc();
    for (std::size_t i = 0; i < kEntityInternalPECount; ++i) {
        KtDbEntityInternalBasePE *attached = g_entityInternalPEs[i];
        if (!attached)
            continue; // never attached, or detached already
        g_entityInternalPEs[i] = nullptr;
        KtRxClass *cls = kEntityInternalPERows[i].entityDesc();
        if (cls && key)
            (void)cls->delX(key);
        delete attached;
    }
}
