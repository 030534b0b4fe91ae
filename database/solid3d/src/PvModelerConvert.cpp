// Converters between database entities and modeler entities, and the intersection of bodies:
// each hands its arguments to one modeler operation.

#include "KtDbEntity.h"
#include "PvModelerDraw.h"
#include "PvSpaModelerMgr.h"

#include <algorithm>
#include <vector>

namespace {

// Asks the manager again on each call and keeps no pointer. The answer is null when there is no
// manager, so each converter tests it before use.
TavoSpaModeler *modelerConvertModeler()
{
    TavoSpaModelerMgr *manager = getSpaModelerMgr();
    return manager ? manager->getTavoSpaModeler() : nullptr;
}

/// The most points read back from one edge made for the hidden-line views.
constexpr int kModelerConvertMaxPoints = 1 << 20;

} // namespace

// Intersects copies of the two bodies, so the const arguments are left alone. Each failure is
// reported as eGeneralModelingFailure, whatever status the modeler gave.
Tavo::ErrorStatus pvSpaGetIntersectBody(TavoSpaBody *&result, const TavoSpaBody *bodyA,
                                        const TavoSpaBody *bodyB)
{
    // Cleared before the first test, so the caller finds null after a failure and not an old
    // pointer.
    result = nullptr;
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler || !bodyA || !bodyB)
        return Tavo::eGeneralModelingFailure;
    TavoSpaEntity *copyA = nullptr;
    // A copy counts as made only if the status is good and the pointer is set. Whatever a failed
    // call left in copyA is handed back to the modeler.
    if (modeler->copyEntity(bodyA, copyA) != Tavo::eOk || !copyA) {
        modeler->deleteEntity(copyA);
        return Tavo::eGeneralModelingFailure;
    }
    TavoSpaEntity *copyB = nullptr;
    // From here on the first copy exists too, so this exit has to give back both.
    if (modeler->copyEntity(bodyB, copyB) != Tavo::eOk || !copyB) {
        modeler->deleteEntity(copyA);
        modeler->deleteEntity(copyB);
        return Tavo::eGeneralModelingFailure;
    }
    // On success copyB holds the intersection and copyA is consumed; whatever is left of the
    // copies otherwise is freed here.
    const Tavo::ErrorStatus status = modeler->booleanOperation(copyA, copyB, 1);
    if (status != Tavo::eOk) {
        modeler->deleteEntity(copyA);
        modeler->deleteEntity(copyB);
        return Tavo::eGeneralModelingFailure;
    }
    modeler->deleteEntity(copyA);
    // The intersection is handed over without being freed here; the caller now holds it and can
    // release it with pvSpaDeleteModelerEntity.
    result = copyB;
    return Tavo::eOk;
}

// The result is an error status carried as an int. Both outputs are null before the modeler is
// asked, so a caller can test either pointer even when there is no modeler.
int pvAcisCreateAcisCircleArcEdgeOrRegion(const KtGeCircArc3d &arc, const KtCmEntityColor &color,
                                          short kind, TavoSpaBody *&edge, TavoSpaBody *&region)
{
    edge = nullptr;
    region = nullptr;
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->createCircleArcEdgeOrRegion(arc, color, kind, edge, region);
}

// Follows the same contract as the circle and arc converter: both outputs are cleared first, and
// the modeler's own status is passed on as an int.
int pvAcisCreateAcisEllipseEdgeOrRegion(const KtGeEllipArc3d &arc, const KtCmEntityColor &color,
                                        short kind, TavoSpaBody *&edge, TavoSpaBody *&region)
{
    edge = nullptr;
    region = nullptr;
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->createEllipseEdgeOrRegion(arc, color, kind, edge, region);
}

int pvAcisCreateAcisPolylineEdgeOrRegion(int count, const KtGePoint3d *points,
                                         const KtCmEntityColor &color, short kind,
                                         TavoSpaEntityList &edges, TavoSpaEntityList &regions,
                                         bool flag)
{
    // The two lists are not emptied here, unlike the single outputs of the circle and ellipse
    // converters. Without a modeler they come back just as the caller passed them.
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->createPolylineEdgeOrRegion(count, points, color, kind, edges, regions, flag);
}

void pvSpaDeleteModelerEntity(TavoSpaEntity *entity)
{
    if (!entity)
        return;
    // Modeler entities are released through the modeler and not with delete, so the modeler has to
    // be available at this point.
    if (TavoSpaModeler *modeler = modelerConvertModeler())
        modeler->deleteEntity(entity);
}

// Reads an edge back in three steps: its parameter range, the number of points for that range,
// then the points. The answer is true only if at least one point was stored.
bool pvSpaGetModelerEntityPoints(const TavoSpaEntity *entity, KtArray<KtGePoint3d> &points,
                                 KtCmEntityColor &color)
{
    // Emptied before anything can fail, so a false answer never leaves points of an earlier edge
    // behind.
    points.setLogicalLength(0);
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler || !entity)
        return false;
    (void)modeler->getColor(entity, color);
    double start = 0.0;
    double end = 0.0;
    if (modeler->getEdgeParamRange(entity, start, end) != Tavo::eOk)
        return false;
    int count = 0;
    if (modeler->getEdgePointCount(entity, start, end, 0.0, kModelerConvertMaxPoints, count)
                != Tavo::eOk
        || count < 1)
        return false;
    // The limit was already passed to the modeler, but the count is clamped again so that the next
    // request cannot exceed it.
    count = std::min(count, kModelerConvertMaxPoints);
    std::vector<KtGePoint3d> got;
    if (modeler->getEdgePoints(entity, start, end, count, got) != Tavo::eOk)
        return false;
    // The modeler may return another number of points than was asked for, so the smaller one
    // rules: with count 10 and 8 points returned, 8 are kept.
    const int kept = std::min(static_cast<int>(got.size()), count);
    points.setPhysicalLength(kept);
    for (int i = 0; i < kept; ++i)
        points.append(got[static_cast<std::size_t>(i)]);
    return !points.isEmpty();
}

// Without a modeler, body is not touched, so a caller should set it to null beforehand if it means
// to test the pointer.
Tavo::ErrorStatus pvSpaMakeBodyWireByEntity(TavoSpaBody *&body, const KtDbEntity *entity)
{
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->makeBodyWireFromEntity(body, entity);
}

Tavo::ErrorStatus pvSpaMakeAcisEntByEntity(TavoSpaEntity *&modelerEntity, const KtDbEntity *entity)
{
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->makeModelerEntityFromEntity(modelerEntity, entity);
}

Tavo::ErrorStatus pvSpaMakeRegionByEntity(KtDbRegion *&region, const KtDbEntity *entity)
{
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->makeRegionFromEntity(region, entity);
}

// Returns a new entity that the caller owns, or null. The reason for a failure is not reported.
KtDbEntity *pvSpaMakeEntityByAcisEnt(const TavoSpaEntity *modelerEntity, const KtGeVector3d &normal,
                                     bool flag)
{
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler)
        return nullptr;
    KtDbEntity *entity = nullptr;
    if (modeler->makeEntityFromModelerEntity(entity, modelerEntity, normal, flag) != Tavo::eOk) {
        // A failed conversion may already have made the entity. It is deleted here so that the
        // caller gets a complete entity or none; delete on null does nothing.
        delete entity;
        return nullptr;
    }
    return entity;
}

Tavo::ErrorStatus pvSpaMakeRegionsByEnts(TavoSpaDbEntityArray &regions,
                                         const TavoSpaDbEntityArray &curves, int flag)
{
    // The status is the modeler's own, and regions is neither cleared nor filled on this side.
    TavoSpaModeler *modeler = modelerConvertModeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->makeRegionsFromEntities(regions, curves, flag);
}
