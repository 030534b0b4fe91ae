// The modeler geometry base: lifecycle, body ownership, area, extents, colour, grips,
// sub-entities and gs markers, object snaps and transforms.

#include "KtDbModelerGeometryImp.h"

#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtDb3dSolid.h"
#include "KtDbBody.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbFullSubentPath.h"
#include "KtDbRegion.h"
#include "KtDbSurface.h"
#include "KtGeExtents3d.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "PvModelerDraw.h"
#include "PvModelerWires.h"
#include "PvSpaModelerMgr.h"
#include "TavoSpaAcisSubEntity.h"
#include "TavoSpaModeler.h"

#include <cmath>
#include <vector>

namespace {
// Keeps a solid modeler body for an entity and answers geometry queries by passing it to the
// modeler module. The entity owns the body, four wire caches and the tables that turn sub-entity
// ids into modeler entities; setGeoModified, initAcisData and freeBody keep these in step when the
// body changes. Selections arrive as gs markers, become sub-entity paths and then modeler faces or
// edges for snapping. transformBy files an undo record that applyPartialUndo plays back as the
// inverse matrix. modeler() can give null, and the methods test for that before they call on it.
constexpr double kModelerGeomTwoPi = 6.283185307179586;
constexpr double kModelerGeomPi = 3.141592653589793;

TavoSpaEntity *modelerGeomEntity(void *pointer)
{
    return static_cast<TavoSpaEntity *>(pointer);
}

/// A snap parameter of an elliptical edge as an angle of the ellipse (see getOsnapPoints).
double modelerGeomSnapAngle(double param, double ratio)
{
    // Brings a negative parameter into the first turn: -pi/2 becomes 3*pi/2. The tolerance keeps
    // rounding noise just below 0 from becoming a whole turn.
    if (param < -1e-10)
        param += kModelerGeomTwoPi;
    // Parameters at 0 and at a whole turn are answered directly, so a full ellipse keeps the exact
    // range from 0 to 2*pi.
    if (std::fabs(param) <= 1e-10)
        return 0.0;
    if (std::fabs(param - kModelerGeomTwoPi) <= 1e-10)
        return kModelerGeomTwoPi;
    // The point at param is (cos param, ratio * sin param) in units of the major axis, and this is
    // its angle seen from the centre. For param pi/4 and ratio 0.5, atan2(0.3536, 0.7071) gives
    // about 0.4636.
    double angle = std::atan2(ratio * std::sin(param), std::cos(param));
    const double difference = param - angle;
    // atan2 answers between -pi and pi, so the second half of the ellipse comes out a turn too
    // low. For param 3*pi/2 it gives -pi/2; the difference is 2*pi, turns is floor(1.5) = 1, and
    // the angle becomes 3*pi/2. Without this an arc's end could fall before its start.
    if (std::fabs(difference) >= kModelerGeomPi) {
        // Whole turns toward the parameter, rounded half up.
        const double turns = std::floor(difference / kModelerGeomTwoPi + 0.5);
        angle += turns * kModelerGeomTwoPi;
    }
    return angle;
}
} // namespace

// The methods use the four caches without null tests, so these must exist for the object's whole
// life. The sub-entity tables start without a body; setBdyEnt gives them one at each lookup. The
// modeler is started here, before a method can ask for it.
KtDbModelerGeometryImp::KtDbModelerGeometryImp(KtDbObject *facade)
    : KtDbEntityImp(facade),
      m_silhouettes(new wrSilhouetteCache),
      m_faceEdgeWires(new wrWiresCache),
      m_isolineWires(new wrWiresCache),
      m_wireEdgeWires(new wrWiresCache),
      m_subentTables(new TavoSpaAcisSubEntity(nullptr)),
      m_materials(0, 8)
{
    ::startSpaModeler();
}

KtDbModelerGeometryImp::~KtDbModelerGeometryImp()
{
    // Wires can hold edges of the modeler, so the caches are emptied before the body is freed.
    initAcisData();
    // The tables refer to the body: they go first.
    m_subentTables.reset();
    freeBody();
}

// Null when there is no manager or the manager has no module. The result isn't kept, so each
// caller sees the present state.
TavoSpaModeler *KtDbModelerGeometryImp::modeler()
{
    TavoSpaModelerMgr *manager = getSpaModelerMgr();
    return manager ? manager->getTavoSpaModeler() : nullptr;
}

// One shared empty cache, made at the first call and kept until the program ends, so a reference
// to it needs no owner.
const wrWiresCache &KtDbModelerGeometryImp::edgeAcisEmpty()
{
    static const wrWiresCache empty;
    return empty;
}

// Frees the body and forgets the pointer; a second call does nothing. The wire caches aren't
// touched: initAcisData empties those.
void KtDbModelerGeometryImp::freeBody()
{
    if (!m_body)
        return;
    // Emptied before deleteEntity, while the entities the tables refer to still exist.
    if (m_subentTables)
        m_subentTables->clearData();
    // Without a loaded module the body cannot be freed; it is forgotten.
    TavoSpaModelerMgr *manager = getSpaModelerMgr();
    if (manager && manager->getTavoSpaModeler())
        manager->getTavoSpaModeler()->deleteEntity(modelerGeomEntity(m_body));
    m_body = nullptr;
}

int KtDbModelerGeometryImp::getIsoLnsType() const
{
    return 1;
}

const std::int32_t *KtDbModelerGeometryImp::numOfIsolines() const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::decomposeForR12Save(KtDbObject *&, KtDbObjectId &, bool &)
{
    // The R12 writers leave modeler entities out of the file; the drawing keeps the entity.
    return Tavo::eOk;
}

// Takes no ownership: the pointer is ignored and the present body stays. setEntity is the method
// that replaces it.
Tavo::ErrorStatus KtDbModelerGeometryImp::setBody(const void *)
{
    return Tavo::eOk;
}

// Null even when a body is held; entity() gives the pointer itself.
void *KtDbModelerGeometryImp::body() const
{
    return nullptr;
}

// Ownership stays with the entity, so the pointer goes stale at the next freeBody, for example
// through setEntity.
void *KtDbModelerGeometryImp::entity() const
{
    assertReadEnabled();
    return m_body;
}

// Takes over newBody, which freeBody later deletes. Null empties the entity.
void KtDbModelerGeometryImp::setEntity(void *newBody)
{
    (void)assertWriteEnabled(true, true);
    setGeoModified(true);
    // Handing back the pointer already held must not free it; the caches are still emptied and the
    // change count still rises.
    if (newBody != m_body)
        freeBody();
    m_body = newBody;
    if (!m_subentTables)
        m_subentTables.reset(new TavoSpaAcisSubEntity(nullptr));
}

// With emptyCaches false the wires are kept for callers such as setColor and transformBy, which
// adjust them afterwards. The sub-entity tables are cleared in both cases.
void KtDbModelerGeometryImp::setGeoModified(bool emptyCaches)
{
    markGraphicsModified();
    if (emptyCaches)
        initAcisData();
    if (m_subentTables)
        m_subentTables->clearData();
    // Rises at each call, so a change can be noticed by comparing it with a number kept earlier.
    ++m_numChanges;
}

// Empties the caches but keeps the cache objects, so references to them stay valid. The centre in
// m_hasCenter and m_center is left alone.
void KtDbModelerGeometryImp::initAcisData()
{
    m_isolineCount = 0;
    m_renderDeviation = -1.0;
    m_silhouettes->invalidateCache();
    m_faceEdgeWires->_initializeData(false);
    m_isolineWires->_initializeData(false);
    m_wireEdgeWires->_initializeData(false);
}

void *KtDbModelerGeometryImp::internalSubentPtr(const KtDbSubentId &id) const
{
    if (!m_subentTables)
        return nullptr;
    // Set at each lookup because setEntity and the filing methods change m_body without telling
    // the tables.
    m_subentTables->setBdyEnt(modelerGeomEntity(m_body));
    return m_subentTables->getEntFromSubEntity(id);
}

KtDbSubentId KtDbModelerGeometryImp::internalSubentId(void *modelerEntity) const
{
    // Without tables the answer is a default id. Callers skip ids of type 0, which name no
    // sub-entity.
    if (!m_subentTables)
        return KtDbSubentId();
    m_subentTables->setBdyEnt(modelerGeomEntity(m_body));
    return m_subentTables->getSubEntIdFromEntity(modelerGeomEntity(modelerEntity));
}

Tavo::ErrorStatus KtDbModelerGeometryImp::calcArea(double &area) const
{
    // An entity without a body has area 0 and no error, even with no module loaded, so the body is
    // tested before the module.
    area = 0.0;
    if (!m_body)
        return Tavo::eOk;
    TavoSpaModeler *module = modeler();
    if (!module)
        return Tavo::eGeneralModelingFailure;
    return module->getArea(modelerGeomEntity(m_body), area);
}

// Adds the points of the cached wires to extents and tells whether there were any, as a box
// without points isn't usable. A curved wire counts by its stored points alone.
bool KtDbModelerGeometryImp::wireExtents(KtDbExtents &extents) const
{
    bool any = false;
    auto addWires = [&](const PvModelerWireList &wires) {
        for (const wrWire *wire : wires) {
            if (!wire)
                continue;
            for (const KtGePoint3d &point : wire->points()) {
                extents.addPoint(point);
                any = true;
            }
        }
    };
    addWires(m_isolineWires->wires());
    addWires(m_faceEdgeWires->wires());
    addWires(m_wireEdgeWires->wires());
    for (const wrSilhouette *silhouette : m_silhouettes->silhouettes())
        if (silhouette)
            addWires(silhouette->wires());
    return any;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    TavoSpaModeler *module = modeler();
    if (!module)
        return Tavo::eGeneralModelingFailure;
    KtGeExtents3d box;
    const Tavo::ErrorStatus es = module->getExtents(modelerGeomEntity(m_body), box);
    if (es == Tavo::eOk && box.isValidExtents())
        return extents.set(box.minPoint(), box.maxPoint());
    // A module that cannot measure the body (the stand-in keeps it as the bytes read) leaves
    // the wires read with it to tell.
    KtDbExtents fromWires;
    // The wires are measured into a box of their own, so the caller's extents stay as they were
    // when no point is found.
    if (m_body && wireExtents(fromWires)) {
        extents = fromWires;
        return Tavo::eOk;
    }
    // The module's own error is passed on. An eOk with an unusable box becomes eInvalidExtents, so
    // the caller isn't told of success.
    return es != Tavo::eOk ? es : Tavo::eInvalidExtents;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                        KtArray<int> &, KtArray<int> &) const
{
    assertReadEnabled();
    TavoSpaModeler *module = modeler();
    if (!module)
        return Tavo::eGeneralModelingFailure;
    // The points are appended to what the caller's array already holds, and those the module gave
    // are passed on even when es reports an error.
    std::vector<KtGePoint3d> points;
    const Tavo::ErrorStatus es = module->getGripPoints(modelerGeomEntity(m_body), points);
    for (const KtGePoint3d &point : points)
        gripPoints.append(point);
    return es;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::setColor(const KtCmColor &color, bool subents)
{
    TavoSpaModeler *module = modeler();
    if (!module)
        return Tavo::eGeneralModelingFailure;
    // Asked before the base class changes the colour, while the body is as it was.
    const bool ownColors = m_body && module->hasSubentColors(modelerGeomEntity(m_body));
    const Tavo::ErrorStatus es = KtDbEntityImp::setColor(color, subents);
    if (es != Tavo::eOk)
        return es;
    // False keeps the wires: a new colour doesn't change their shape, so they are recoloured below
    // and not rebuilt.
    setGeoModified(false);
    if (ownColors)
        (void)module->removeSubentColors(modelerGeomEntity(m_body));
    // Read after the base call, so that it is the new colour.
    const KtCmEntityColor entity = entityColor();
    m_faceEdgeWires->setColor(entity);
    m_isolineWires->setColor(entity);
    m_wireEdgeWires->setColor(entity);
    m_silhouettes->setColor(entity);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::explode(KtArray<KtRxObject *> &) const
{
    return Tavo::eNotApplicable;
}

// ---- Sub-entities and gs markers --------------------------------------------------------------

Tavo::ErrorStatus
KtDbModelerGeometryImp::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                 KtArray<std::intptr_t> &gsMarkers) const
{
    assertReadEnabled();
    const KtDbSubentId &id = path.subentId();
    const std::intptr_t index = static_cast<std::intptr_t>(id.index());
    if (id.type() == TavoSpaAcisSubEntity::kFaceSubent) {
        // Faces get negative markers and edges positive ones, so the sign tells them apart. Face 3
        // with edges 7 and 8 gives -3, 7, 8. An index already below 1 is passed unchanged.
        gsMarkers.append(index < 1 ? index : -index);
        TavoSpaModeler *module = modeler();
        void *face = module ? internalSubentPtr(id) : nullptr;
        // The face's own marker is in the list by now, so a missing module or an unknown face
        // still gives eOk with that one marker.
        if (!face)
            return Tavo::eOk;
        TavoSpaEntityList edges;
        if (module->getEdgesOfFace(modelerGeomEntity(face), edges) != Tavo::eOk)
            return Tavo::eOk;
        for (TavoSpaEntity *edge : edges) {
            const KtDbSubentId edgeId = internalSubentId(edge);
            if (edgeId.type() != 0)
                gsMarkers.append(static_cast<std::intptr_t>(edgeId.index()));
        }
        return Tavo::eOk;
    }
    if (id.type() == TavoSpaAcisSubEntity::kEdgeSubent) {
        gsMarkers.append(index);
        return Tavo::eOk;
    }
    return Tavo::eWrongSubentityType;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::getSubentPathsAtGsMarker(
        std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &, const KtGeMatrix3d &,
        int &numPaths, KtDbFullSubentPath *&subentPaths, int numInserts,
        KtDbObjectId *entAndInsertStack) const
{
    assertReadEnabled();
    // Set before the first return, so the caller can apply delete[] to subentPaths after any
    // result. The caller owns the array when paths are found.
    numPaths = 0;
    subentPaths = nullptr;
    // The sign separates faces from edges, and 0 is neither.
    if (gsMark == 0)
        return Tavo::eGeneralModelingFailure;
    // The path's object ids: the entity, or the stack the caller gives (entity first).
    KtDbObjectIdArray ids;
    if (numInserts > 0 && entAndInsertStack) {
        for (int i = 0; i < numInserts; ++i)
            ids.append(entAndInsertStack[i]);
    } else {
        ids.append(objectId());
    }
    std::vector<KtDbSubentId> found;
    if (type == TavoSpaAcisSubEntity::kFaceSubent) {
        // A negative marker names a face directly: -3 is face 3. A positive one names an edge, and
        // the faces that meet at it are returned, so one marker can give several paths.
        if (gsMark < 0) {
            found.emplace_back(TavoSpaAcisSubEntity::kFaceSubent,
                               -static_cast<std::int64_t>(gsMark));
        } else if (TavoSpaModeler *module = modeler()) {
            void *edge = internalSubentPtr(KtDbSubentId(TavoSpaAcisSubEntity::kEdgeSubent, gsMark));
            TavoSpaEntityList faces;
            if (edge && module->getEdgeFaces(modelerGeomEntity(edge), faces) == Tavo::eOk) {
                for (TavoSpaEntity *face : faces) {
                    const KtDbSubentId faceId = internalSubentId(face);
                    if (faceId.type() != 0)
                        found.push_back(faceId);
                }
            }
        }
    } else if (type == TavoSpaAcisSubEntity::kEdgeSubent) {
        // A negative marker belongs to a face, so it yields no edge.
        if (gsMark >= 1)
            found.emplace_back(TavoSpaAcisSubEntity::kEdgeSubent,
                               static_cast<std::int64_t>(gsMark));
    } else {
        return Tavo::eWrongSubentityType;
    }
    // Finding nothing is no error, so callers have to look at numPaths as well as the status.
    if (found.empty())
        return Tavo::eOk;
    subentPaths = new KtDbFullSubentPath[found.size()];
    for (std::size_t i = 0; i < found.size(); ++i)
        subentPaths[i] = KtDbFullSubentPath(ids, found[i]);
    numPaths = static_cast<int>(found.size());
    return Tavo::eOk;
}

KtDbEntity *KtDbModelerGeometryImp::subentPtr(const KtDbFullSubentPath &path) const
{
    TavoSpaModeler *module = modeler();
    if (!module)
        return nullptr;
    void *entity = internalSubentPtr(path.subentId());
    if (!entity)
        return nullptr;
    // A degenerate edge has shrunk to a point and leaves no curve to make an entity of.
    if (module->isEdge(modelerGeomEntity(entity))
        && module->isDegenerateEdge(modelerGeomEntity(entity)))
        return nullptr;
    return pvSpaMakeEntityByAcisEnt(modelerGeomEntity(entity), KtGeVector3d::kZAxis, false);
}

// ---- Object snaps ----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbModelerGeometryImp::getOsnapPoints(KtDb::OsnapMode osnapMode,
                                                         std::intptr_t gsSelectionMark,
                                                         const KtGePoint3d &pickPoint,
                                                         const KtGePoint3d &lastPoint,
                                                         const KtGeMatrix3d &viewXform,
                                                         KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    const int mode = static_cast<int>(osnapMode);
    // Other modes, a zero marker and an empty entity give no points and no error. Modes 5 and 9
    // pass this test but add nothing on straight or degenerate edges; they matter for the
    // elliptical edges at the end.
    const bool validMode = mode == 1 || mode == 2 || mode == 3 || mode == 5 || mode == 8
                           || mode == 9 || mode == 10;
    if (!validMode || gsSelectionMark == 0 || !m_body)
        return Tavo::eOk;
    TavoSpaModeler *module = modeler();
    // This is the one snap that starts from a face marker. Other modes with a negative marker go
    // on to the edge request, which finds no path and so gives no points.
    if (mode == 3 && gsSelectionMark < 0) {
        int count = 0;
        KtDbFullSubentPath *paths = nullptr;
        const Tavo::ErrorStatus es =
                getSubentPathsAtGsMarker(TavoSpaAcisSubEntity::kFaceSubent, gsSelectionMark,
                                         pickPoint, viewXform, count, paths, 0, nullptr);
        // Takes ownership ahead of the first test, so none of the returns below leaks the array.
        std::unique_ptr<KtDbFullSubentPath[]> owned(paths);
        if (es != Tavo::eOk || count != 1)
            return es;
        void *face = module ? internalSubentPtr(paths[0].subentId()) : nullptr;
        if (!face)
            return Tavo::eGeneralModelingFailure;
        KtGePoint3d center;
        const Tavo::ErrorStatus found = module->getFaceCenter(modelerGeomEntity(face), center);
        if (found != Tavo::eOk)
            return found;
        snapPoints.append(center);
        return Tavo::eOk;
    }
    int count = 0;
    KtDbFullSubentPath *paths = nullptr;
    const Tavo::ErrorStatus es =
            getSubentPathsAtGsMarker(TavoSpaAcisSubEntity::kEdgeSubent, gsSelectionMark, pickPoint,
                                     viewXform, count, paths, 0, nullptr);
    std::unique_ptr<KtDbFullSubentPath[]> owned(paths);
    // A marker that names no edge ends here with the search's eOk: no snap and no error.
    if (es != Tavo::eOk || count != 1)
        return es;
    void *edgePointer = module ? internalSubentPtr(paths[0].subentId()) : nullptr;
    if (!edgePointer)
        return Tavo::eGeneralModelingFailure;
    TavoSpaEntity *edge = modelerGeomEntity(edgePointer);
    if (module->isStraightEdge(edge)) {
        KtGePoint3d start;
        KtGePoint3d end;
        const Tavo::ErrorStatus ends = module->getEdgeEndPoints(edge, start, end);
        if (ends != Tavo::eOk)
            return ends;
        if (mode == 1) {
            snapPoints.append(start);
            snapPoints.append(end);
        } else if (mode == 2) {
            snapPoints.append(start + (end - start) * 0.5);
        } else if (mode == 8) {
            // On a straight edge this is the foot of the perpendicular from lastPoint, as long as
            // the foot falls within the edge.
            KtGePoint3d closest;
            if (module->getClosestPointOnEdge(edge, lastPoint, closest) == Tavo::eOk)
                snapPoints.append(closest);
        } else if (mode == 10) {
            // The near point: the pick line along the view direction met with a plane through
            // the edge, moved onto the edge.
            const double length = start.distanceTo(end);
            // The third row of the view matrix is the viewing direction in world coordinates; for
            // an unrotated view it is (0, 0, 1).
            KtGeVector3d view(viewXform(2, 0), viewXform(2, 1), viewXform(2, 2));
            const KtGeVector3d along = start - end;
            // Remains the answer when the edge is too short, points along the view or the pick
            // line doesn't meet the plane.
            KtGePoint3d candidate = start;
            KtGeTol tol;
            tol.setPointTol(1e-7);
            tol.setVectorTol(1e-7);
            if (!(length <= 1e-7 || along.isCodirectionalTo(view, tol))) {
                const KtGeVector3d direction = along.normal();
                // Both vectors are square to the edge, so a plane through start with either as its
                // normal holds the whole edge. The one nearer the view direction is chosen,
                // because the pick line then meets the plane at the steeper angle. For an edge
                // along X seen along Z, that is the one nearer Z.
                const KtGeVector3d first = direction.perpVector().normal();
                const KtGeVector3d second = direction.crossProduct(first).normal();
                const KtGeVector3d normal =
                        std::fabs(first.dotProduct(view)) >= std::fabs(second.dotProduct(view))
                                ? first
                                : second;
                const KtGePlane plane(start, normal);
                KtGePoint3d onPlane;
                if (!view.isZeroLength()
                    && plane.intersectWith(KtGeLine3d(pickPoint, view), onPlane)) {
                    KtGePoint3d closest;
                    candidate = module->getClosestPointOnEdge(edge, onPlane, closest) == Tavo::eOk
                                        ? closest
                                        : onPlane;
                }
            }
            // Keeps the point within the edge. On an edge from x = 0 to x = 10, a candidate at 12
            // is 12 from start, more than the length, and becomes end; one at -3 is 13 from end
            // and becomes start.
            if (candidate.distanceTo(start) > length)
                candidate = end;
            else if (candidate.distanceTo(end) > length)
                candidate = start;
            snapPoints.append(candidate);
        }
        return Tavo::eOk;
    }
    if (module->isDegenerateEdge(edge)) {
        // Both ends of such an edge are the same point, so one is enough for the end and the near
        // snap alike.
        if (mode == 1 || mode == 10) {
            KtGePoint3d start;
            KtGePoint3d end;
            if (module->getEdgeEndPoints(edge, start, end) == Tavo::eOk)
                snapPoints.append(start);
        }
        return Tavo::eOk;
    }
    TavoSpaCurve *curve = module->getEdgeCurve(edge);
    if (!curve || !module->isEllipticalCurve(curve))
        return Tavo::eOk;
    KtGePoint3d center;
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    KtGeVector3d majorAxis = KtGeVector3d::kXAxis;
    double ratio = 1.0;
    double startParam = 0.0;
    double endParam = kModelerGeomTwoPi;
    const Tavo::ErrorStatus data =
            module->getEllipseData(curve, center, normal, majorAxis, ratio, startParam, endParam);
    if (data != Tavo::eOk)
        return data;
    // A temporary ellipse, outside any database, answers the snap by its own rules. The module
    // gives parameters while the ellipse takes angles, hence the conversion of both limits.
    KtDbEllipse ellipse(center, normal, majorAxis, ratio, modelerGeomSnapAngle(startParam, ratio),
                        modelerGeomSnapAngle(endParam, ratio));
    return ellipse.getOsnapPoints(osnapMode, 0, pickPoint, lastPoint, viewXform, snapPoints);
}

// ---- Transform -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbModelerGeometryImp::transformBy(const KtGeMatrix3d &xform)
{
    // The partial undo record names the first modeler class the entity is a kind of.
    const KtRxClass *undoClass = facade()->isA();
    // applyPartialUndo accepts these same classes. One added here and not there would send its
    // undo record to the base class.
    for (const KtRxClass *cls : {static_cast<const KtRxClass *>(KtDbRegion::desc()),
                                 static_cast<const KtRxClass *>(KtDb3dSolid::desc()),
                                 static_cast<const KtRxClass *>(KtDbBody::desc()),
                                 static_cast<const KtRxClass *>(KtDbSurface::desc())}) {
        if (cls && ktrxIsKindOf(facade(), cls)) {
            undoClass = cls;
            break;
        }
    }
    // The transform is stored as its coordinate system, in the order applyPartialUndo reads it
    // back. When no record is begun, the other branch asserts write access.
    if (KtDbDwgFiler *undo = beginPartialUndoRecord(undoClass, 1)) {
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        KtGeVector3d zAxis;
        xform.getCoordSystem(origin, xAxis, yAxis, zAxis);
        (void)undo->writePoint3d(origin);
        (void)undo->writeVector3d(xAxis);
        (void)undo->writeVector3d(yAxis);
        (void)undo->writeVector3d(zAxis);
    } else {
        (void)assertWriteEnabled(false, true);
    }
    // False keeps the wires, which are moved below along with the body.
    setGeoModified(false);
    TavoSpaModeler *module = modeler();
    if (!module)
        return Tavo::eGeneralModelingFailure;
    // The body goes first: if it can't be transformed, the wires and the centre stay where it is.
    if (m_body) {
        const Tavo::ErrorStatus es = module->transformBody(modelerGeomEntity(m_body), xform);
        if (es != Tavo::eOk)
            return es;
    }
    // Face and edge wires are emptied when the module says this transform needs new ones, and
    // moved otherwise. Isolines and silhouettes are moved in both cases.
    if (module->needsWireRegen(xform)) {
        m_faceEdgeWires->_initializeData(false);
        m_wireEdgeWires->_initializeData(false);
    } else {
        m_faceEdgeWires->_transformBy(xform);
        m_wireEdgeWires->_transformBy(xform);
    }
    m_isolineWires->_transformBy(xform);
    m_silhouettes->transformBy(xform);
    m_renderDeviation = -1.0;
    if (m_hasCenter)
        m_center.transformBy(xform);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbModelerGeometryImp::applyPartialUndo(KtDbDwgFiler *undoFiler,
                                                           KtRxClass *classObj)
{
    const bool ours = classObj == KtDbRegion::desc() || classObj == KtDb3dSolid::desc()
                      || classObj == KtDbBody::desc() || classObj == facade()->isA()
                      || classObj == KtDbSurface::desc();
    if (!ours)
        return KtDbEntityImp::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler)
        return Tavo::eNullPtr;
    // The number transformBy gives to beginPartialUndoRecord; 1 stands for a transform, whose four
    // values follow.
    short code = 0;
    (void)undoFiler->readInt16(&code);
    if (code != 1)
        return KtDbEntityImp::applyPartialUndo(undoFiler, classObj);
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    KtGeVector3d zAxis;
    (void)undoFiler->readPoint3d(&origin);
    (void)undoFiler->readVector3d(&xAxis);
    (void)undoFiler->readVector3d(&yAxis);
    (void)undoFiler->readVector3d(&zAxis);
    KtGeMatrix3d matrix;
    matrix.setCoordSystem(origin, xAxis, yAxis, zAxis);
    // The record holds the forward transform, so undoing a move by (5, 0, 0) means a move by (-5,
    // 0, 0). Going through transformBy takes the caches and the centre back too, and begins a
    // partial undo record for this step as well.
    return transformBy(matrix.inverse());
}
