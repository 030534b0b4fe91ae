// Conversions between world, user and entity coordinates, the current UCS and viewport, and
// drawing units.

#include "KtDbUcsConversion.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExUtil.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportHooks.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {
// A UCS as the header stores it: origin and axes, not normalised.
struct UcsConversionFrame
{
    KtGePoint3d origin = KtGePoint3d::kOrigin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
};

KtDbDatabase *ucsConversionWorkingDatabase()
{
    KtDbHostApplicationServices *host = s_pServices;
    return host ? host->workingDatabase() : nullptr;
}

// Model space unless the host's internal services report paper space.
bool ucsConversionModelSpace()
{
    KtDbHostApplicationServices *host = s_pServices;
    TavoInternalServices *internal = host ? host->tavoInternalServices() : nullptr;
    return internal == nullptr || internal->isCurrentModelSpace(nullptr);
}

UcsConversionFrame ucsConversionFrameOf(const KtDbDatabase *db, bool modelSpace)
{
    UcsConversionFrame frame;
    if (db == nullptr)
        return frame;
    frame.origin = modelSpace ? db->ucsorg() : db->pucsorg();
    frame.xAxis = modelSpace ? db->ucsxdir() : db->pucsxdir();
    frame.yAxis = modelSpace ? db->ucsydir() : db->pucsydir();
    return frame;
}

// The current UCS; the world without host services or working database.
UcsConversionFrame ucsConversionCurrentFrame()
{
    return ucsConversionFrameOf(ucsConversionWorkingDatabase(), ucsConversionModelSpace());
}

// Unit axes of frame, z = x × y.
void ucsConversionUnitAxes(const UcsConversionFrame &frame, KtGeVector3d &x, KtGeVector3d &y,
                           KtGeVector3d &z)
{
    x = frame.xAxis.normal(KtGeContext::gTol);
    y = frame.yAxis.normal(KtGeContext::gTol);
    z = x.crossProduct(y).normal(KtGeContext::gTol);
}

// The entity system of normal: the arbitrary-axis construction.
void ucsConversionEcsAxes(const double *normal, KtGeVector3d &x, KtGeVector3d &y, KtGeVector3d &z)
{
    z = KtGeVector3d(normal[0], normal[1], normal[2]).normal(KtGeContext::gTol);
    x = z.perpVector().normal(KtGeContext::gTol);
    y = z.crossProduct(x).normal(KtGeContext::gTol);
}

void ucsConversionStore(const KtGePoint3d &point, double *out)
{
    out[0] = point.x;
    out[1] = point.y;
    out[2] = point.z;
}

void ucsConversionApply(const KtGeMatrix3d &matrix, const double *in, double *out, bool asVector)
{
    if (asVector) {
        const KtGeVector3d v = matrix * KtGeVector3d(in[0], in[1], in[2]);
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
        return;
    }
    ucsConversionStore(matrix * KtGePoint3d(in[0], in[1], in[2]), out);
}

// Units of each INSUNITS code in one metre.
constexpr double kUcsConversionUnitsPerMetre[] = {
        39.37007874015748,      // inches
        3.2808398950131235,     // feet
        0.000621371192237334,   // miles
        1000.0,                 // millimetres
        100.0,                  // centimetres
        1.0,                    // metres
        0.001,                  // kilometres
        39370078.740157485,     // microinches
        39370.07874015748,      // mils
        1.0936132983377078,     // yards
        1e10,                   // angstroms
        1e9,                    // nanometres
        1e6,                    // microns
        10.0,                   // decimetres
        0.1,                    // decametres
        0.01,                   // hectometres
        1e-9,                   // gigametres
        6.6844919786096254e-12, // astronomical units
        1.0570265842185932e-16, // light years
        3.2424128350263596e-17, // parsecs
};

bool ucsConversionIsUnit(KtDb::UnitsValue unit)
{
    return unit >= 1 && unit <= static_cast<int>(std::size(kUcsConversionUnitsPerMetre));
}
} // namespace

bool ktdbWcs2Ucs(const double *wcs, double *ucs, bool displacement)
{
    const UcsConversionFrame frame = ucsConversionCurrentFrame();
    KtGeVector3d x;
    KtGeVector3d y;
    KtGeVector3d z;
    ucsConversionUnitAxes(frame, x, y, z);
    // A displacement keeps no position, so both systems are taken at the world origin.
    const KtGePoint3d origin = displacement ? KtGePoint3d::kOrigin : frame.origin;
    const KtGeMatrix3d toUcs =
            KtGeMatrix3d::alignCoordSys(origin, x, y, z, KtGePoint3d::kOrigin, KtGeVector3d::kXAxis,
                                        KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);
    ucsConversionApply(toUcs, wcs, ucs, false);
    return true;
}

bool ktdbUcs2Wcs(const double *ucs, double *wcs, bool displacement)
{
    const UcsConversionFrame frame = ucsConversionCurrentFrame();
    KtGeVector3d x;
    KtGeVector3d y;
    KtGeVector3d z;
    ucsConversionUnitAxes(frame, x, y, z);
    KtGeMatrix3d toWorld;
    toWorld.setCoordSystem(displacement ? KtGePoint3d::kOrigin : frame.origin, x, y, z);
    ucsConversionApply(toWorld, ucs, wcs, false);
    return true;
}

bool ktdbWcs2Ecs(const double *wcs, double *ecs, const double *normal, bool displacement)
{
    KtGeVector3d x;
    KtGeVector3d y;
    KtGeVector3d z;
    ucsConversionEcsAxes(normal, x, y, z);
    const KtGeMatrix3d toEcs = KtGeMatrix3d::alignCoordSys(
            KtGePoint3d::kOrigin, x, y, z, KtGePoint3d::kOrigin, KtGeVector3d::kXAxis,
            KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);
    ucsConversionApply(toEcs, wcs, ecs, displacement);
    return true;
}

bool ktdbEcs2Wcs(const double *ecs, double *wcs, const double *normal, bool displacement)
{
    KtGeVector3d x;
    KtGeVector3d y;
    KtGeVector3d z;
    ucsConversionEcsAxes(normal, x, y, z);
    KtGeMatrix3d toWorld;
    toWorld.setCoordSystem(KtGePoint3d::kOrigin, x, y, z);
    ucsConversionApply(toWorld, ecs, wcs, displacement);
    return true;
}

bool ktdbUcs2Ecs(const double *ucs, double *ecs, const double *normal, bool displacement)
{
    double world[3];
    (void)ktdbUcs2Wcs(ucs, world, displacement);
    return ktdbWcs2Ecs(world, ecs, normal, displacement);
}

bool ktdbEcs2Ucs(const double *ecs, double *ucs, const double *normal, bool displacement)
{
    double world[3];
    (void)ktdbEcs2Wcs(ecs, world, normal, displacement);
    return ktdbWcs2Ucs(world, ucs, displacement);
}

KtGeVector3d ucsXDir()
{
    return ucsConversionCurrentFrame().xAxis;
}

KtGeVector3d ucsYDir()
{
    return ucsConversionCurrentFrame().yAxis;
}

void ucsNormalVector(KtGeVector3d &normal)
{
    const UcsConversionFrame frame = ucsConversionCurrentFrame();
    normal = frame.xAxis.normal(KtGeContext::gTol)
                     .crossProduct(frame.yAxis)
                     .normal(KtGeContext::gTol);
}

bool ktdbUcsMatrix(KtGeMatrix3d &matrix, KtDbDatabase *db)
{
    if (db == nullptr)
        db = ucsConversionWorkingDatabase();
    // Without host services the database's paper-space UCS holds.
    const bool modelSpace = s_pServices != nullptr && ucsConversionModelSpace();
    const UcsConversionFrame frame = ucsConversionFrameOf(db, modelSpace);
    matrix.setCoordSystem(frame.origin, frame.xAxis, frame.yAxis,
                          frame.xAxis.crossProduct(frame.yAxis));
    return true;
}

KtDbObjectId ktdbGetCurVportTableRecordId(KtDbDatabase *db)
{
    if (db == nullptr)
        db = ucsConversionWorkingDatabase();
    if (db == nullptr || !db->tilemode())
        return KtDbObjectId();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db->viewportTableId(), KtDb::kForRead, KtDbSymbolTable::desc())
        != Tavo::eOk)
        return KtDbObjectId();
    KtDbObjectId id;
    if (static_cast<KtDbSymbolTable *>(object)->getAt(L"*Active", id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)object->close();
    return id;
}

KtDbObjectId ktdbGetCurVportId(KtDbDatabase *db)
{
    KtDbDatabase *working = ucsConversionWorkingDatabase();
    if (db == nullptr)
        db = working;
    if (db == nullptr || db->tilemode())
        return KtDbObjectId();
    const KtDbViewportHooks &hooks = KtDbViewportHooks::current();
    if (hooks.activePaperViewportId == nullptr)
        return KtDbObjectId();
    return hooks.activePaperViewportId(db, db == working);
}

Tavo::ErrorStatus ktdbCreateViewByViewport(KtDbDatabase *db, KtDbObjectId viewportId,
                                           const wchar_t *name, const wchar_t *category,
                                           KtDbObjectId blockRefId, KtDbObjectId &viewId)
{
    if (name == nullptr || *name == 0 || db == nullptr)
        return Tavo::eInvalidInput;
    KtDbViewport *viewport = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (viewport->ownerId().isNull()) {
        (void)viewport->close();
        return Tavo::eOk;
    }
    KtDbBlockTableRecord *owner = nullptr;
    if ((es = ktdbOpenObjectAs(viewport->ownerId(), owner, KtDb::kForRead)) != Tavo::eOk) {
        (void)viewport->close();
        return es;
    }
    const KtDbObjectId layoutId = owner->getLayoutId();
    (void)owner->close();
    KtDbViewTable *views = nullptr;
    if ((es = db->getViewTable(views, KtDb::kForWrite)) != Tavo::eOk) {
        (void)viewport->close();
        return es;
    }
    auto finish = [&](Tavo::ErrorStatus status) {
        (void)views->close();
        (void)viewport->close();
        return status;
    };

    // The name as given, else the first free of name_2 ... name_511.
    std::wstring viewName = name;
    for (int counter = 2; views->has(viewName.c_str()); ++counter) {
        if (counter > 511)
            return finish(Tavo::eInvalidInput);
        viewName = std::wstring(name) + L"_" + std::to_wstring(counter);
    }

    KtDbExtents extents;
    if ((es = viewport->getGeomExtents(extents)) != Tavo::eOk)
        return finish(es);
    if (!blockRefId.isNull()) {
        KtDbEntity *reference = nullptr;
        if ((es = ktdbOpenObjectAs(blockRefId, reference, KtDb::kForRead)) != Tavo::eOk)
            return finish(es);
        KtDbExtents referenceExtents;
        es = reference->getGeomExtents(referenceExtents);
        (void)reference->close();
        if (es == Tavo::eOk)
            extents.addExt(referenceExtents);
        else if (es != Tavo::eNullExtents)
            return finish(es);
    }
    KtGePoint3d low = extents.minPoint();
    KtGePoint3d high = extents.maxPoint();
    const double margin = 0.06 * std::max(high.x - low.x, high.y - low.y);
    low.x -= margin;
    low.y -= margin;
    high.x += margin;
    high.y += margin;

    auto *view = new KtDbViewTableRecord;
    (void)view->setName(viewName.c_str());
    view->setCenterPoint(KtGePoint2d((low.x + high.x) / 2, (low.y + high.y) / 2));
    view->setHeight(high.y - low.y);
    view->setWidth(high.x - low.x);
    (void)view->setUcsToWorld();
    view->setIsPaperspaceView(true);
    KtDbObjectId newId;
    es = views->add(newId, view);
    if (es != Tavo::eOk) {
        delete view;
        return finish(es);
    }
    // The layout link and the category live in the record's extension dictionary: they follow
    // the add.
    (void)view->setLayout(layoutId);
    (void)view->setCategoryName(category);
    viewId = newId;
    (void)view->close();
    return finish(es);
}

int ktdbQueueForRegen(const KtDbObjectId *ids, int count)
{
    if (ids == nullptr || count <= 0)
        return 0;
    int queued = 0;
    for (int i = 0; i < count; ++i) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenKtDbEntity(entity, ids[i], KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbObjectId owner = entity->ownerId();
        ktdbSyncChangeToGraphic(KtDbSystemInternals::getImpObject(entity), owner,
                                kDbToGraphicModified);
        ++queued;
        (void)entity->close();
    }
    return queued;
}

double UnitsConvFactor(KtDb::UnitsValue unit)
{
    return ucsConversionIsUnit(unit) ? kUcsConversionUnitsPerMetre[unit - 1] : 1.0;
}

Tavo::ErrorStatus ktdbGetUnitsConversion(KtDb::UnitsValue from, KtDb::UnitsValue to, double &factor)
{
    factor = 1.0;
    if (!ucsConversionIsUnit(from) || !ucsConversionIsUnit(to))
        return Tavo::eInvalidInput;
    factor = UnitsConvFactor(to) / UnitsConvFactor(from);
    return Tavo::eOk;
}

// ---- The viewport seam ----------------------------------------------------------------------

namespace {
// The working database's paper-space layout names its active viewport; another database names
// it through the header's viewport-entity record.
KtDbObjectId ucsConversionActivePaperViewport(KtDbDatabase *db, bool isWorkingDatabase)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (imp == nullptr)
        return KtDbObjectId();
    if (isWorkingDatabase) {
        KtDbBlockTableRecord *paper = nullptr;
        if (ktdbOpenObjectAs(imp->headerVar().paperSpace(), paper, KtDb::kForRead) != Tavo::eOk)
            return KtDbObjectId();
        const KtDbObjectId layoutId = paper->getLayoutId();
        (void)paper->close();
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
            return KtDbObjectId();
        const KtDbObjectId active =
                static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                        ->getActiveVpId();
        (void)layout->close();
        return active;
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, imp->headerVar().topvpind(), KtDb::kForRead, true) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbVXTableRecord *record = KtDbVXTableRecord::cast(object);
    const KtDbObjectId entity = record ? record->viewportEntityId() : KtDbObjectId();
    (void)object->close();
    return entity;
}

KtDbViewportHooks ucsConversionBuiltInHooks()
{
    KtDbViewportHooks hooks;
    hooks.activePaperViewportId = &ucsConversionActivePaperViewport;
    return hooks;
}

KtDbViewportHooks &ucsConversionViewportHooks()
{
    static KtDbViewportHooks hooks = ucsConversionBuiltInHooks();
    return hooks;
}
} // namespace

const KtDbViewportHooks &KtDbViewportHooks::current()
{
    return ucsConversionViewportHooks();
}

KtDbViewportHooks KtDbViewportHooks::install(const KtDbViewportHooks *hooks)
{
    KtDbViewportHooks &installed = ucsConversionViewportHooks();
    const KtDbViewportHooks former = installed;
    installed = hooks ? *hooks : ucsConversionBuiltInHooks();
    return former;
}
