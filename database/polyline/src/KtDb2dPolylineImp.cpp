// The 2D polyline implementation: properties, the vertex chain, type changes and drawing.

#include "KtDb2dPolylineImp.h"

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <memory>
#include <vector>

namespace {

const GUID kPolyline2dClassId = {
        0xA17D4722, 0x8386, 0x4798, {0xB6, 0x77, 0x1A, 0x37, 0x10, 0xE3, 0xA5, 0x54}};

// The cast is unchecked, so the argument has to be an actual 2D vertex. The callers in this file
// test the vertex for null before they come here, and they use the result only while that vertex
// is still open.
KtDb2dVertexImp *vertexImpOf(KtDb2dVertex *vertex)
{
    return static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
}

} // namespace

KtDb2dPolylineImp::KtDb2dPolylineImp(KtDbObject *facade) : Base(facade) {}

KtDb2dPolylineImp::~KtDb2dPolylineImp() = default;

// ---- Properties -----------------------------------------------------------------------------

KtDb::Poly2dType KtDb2dPolylineImp::polyType() const
{
    // Curve fit is tested first, so a polyline carrying both fit flags answers kFitCurvePoly2d.
    // The curve type matters only for a spline fit: 5 gives the quadratic type and every other
    // value the cubic one.
    const std::uint16_t flags = polylineFlags();
    if (flags & kCurveFit)
        return KtDb::kFitCurvePoly2d;
    if (!(flags & kSplineFit))
        return KtDb::kSimplePoly2d;
    return curveType() == 5 ? KtDb::kQuadSplinePoly2d : KtDb::kCubicSplinePoly2d;
}

// Changes only the flags and the curve type. The vertices stay as they are, which is the
// difference from convertToPolyType.
Tavo::ErrorStatus KtDb2dPolylineImp::setPolyType(KtDb::Poly2dType type)
{
    // The work is done on a copy that is stored at the end, so an unknown type returns with the
    // polyline's flags unchanged.
    std::uint16_t flags = polylineFlags();
    switch (type) {
    case KtDb::kSimplePoly2d:
        flags &= ~(kCurveFit | kSplineFit);
        break;
    case KtDb::kFitCurvePoly2d:
        flags = (flags & ~kSplineFit) | kCurveFit;
        break;
    case KtDb::kQuadSplinePoly2d:
        // 5 and 6 are the values polyType() and getSpline() read back: 5 selects quadratic, 6
        // falls into the cubic case.
        setCurveType(5);
        flags = (flags & ~kCurveFit) | kSplineFit;
        break;
    case KtDb::kCubicSplinePoly2d:
        setCurveType(6);
        flags = (flags & ~kCurveFit) | kSplineFit;
        break;
    default:
        return Tavo::eInvalidInput;
    }
    setPolylineFlags(flags);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::convertToPolyType(KtDb::Poly2dType type)
{
    // A fit always starts from a straightened chain. Otherwise the vertices generated by an
    // earlier fit would be taken for vertices of the polyline itself.
    switch (type) {
    case KtDb::kSimplePoly2d:
        // Passing false keeps the bulges, so arc segments between the remaining vertices stay
        // arcs. The fitting cases pass true, because their curves start from straight segments.
        return straighten(false);
    case KtDb::kFitCurvePoly2d:
        (void)straighten(true);
        (void)curveFit(false);
        return Tavo::eOk;
    case KtDb::kQuadSplinePoly2d:
    case KtDb::kCubicSplinePoly2d: {
        (void)straighten(true);
        KtDbDatabase *db = database();
        // Outside a database there is no splinesegs() setting to read, so 8 stands in for it.
        return splineFit(type, db ? db->splinesegs() : short(8));
    }
    default:
        return Tavo::eInvalidInput;
    }
}

bool KtDb2dPolylineImp::isClosed() const
{
    return (polylineFlags() & kClosed) != 0;
}

void KtDb2dPolylineImp::makeClosed()
{
    setPolylineFlags(polylineFlags() | kClosed);
}

void KtDb2dPolylineImp::makeOpen()
{
    setPolylineFlags(polylineFlags() & ~kClosed);
}

bool KtDb2dPolylineImp::isLinetypeGenerationOn() const
{
    return (polylineFlags() & kLinetypeGeneration) != 0;
}

void KtDb2dPolylineImp::setLinetypeGeneration(bool on)
{
    const std::uint16_t flags = polylineFlags();
    setPolylineFlags(on ? (flags | kLinetypeGeneration) : (flags & ~kLinetypeGeneration));
}

double KtDb2dPolylineImp::getEDThickness() const
{
    // The member bit decides, not the stored number: while kHasThickness is clear the optional
    // value is not read at all.
    return (m_optionalMembers & kHasThickness) ? optionalThickness() : 0.0;
}

void KtDb2dPolylineImp::setEDThickness(double thickness)
{
    storeOptionalThickness(thickness);
    // The comparison is exact, so even a tiny thickness such as 1e-12 sets the bit; only zero
    // clears it.
    if (thickness != 0.0)
        m_optionalMembers |= kHasThickness;
    else
        m_optionalMembers &= ~kHasThickness;
}

KtGeVector3d KtDb2dPolylineImp::getNormalVector() const
{
    return (m_optionalMembers & kHasNormal) ? optionalNormal() : NormalVectorDefVal();
}

void KtDb2dPolylineImp::setNormalVector(const KtGeVector3d &normal)
{
    // Unlike the thickness, the normal is compared with a tolerance. One that differs from the Z
    // axis by less than that clears the bit and afterwards reads back as exactly kZAxis.
    storeOptionalNormal(normal);
    if (NormalVectorEqualToDefVal(normal))
        m_optionalMembers &= ~kHasNormal;
    else
        m_optionalMembers |= kHasNormal;
}

KtGeVector3d KtDb2dPolylineImp::NormalVectorDefVal()
{
    return KtGeVector3d::kZAxis;
}

bool KtDb2dPolylineImp::NormalVectorEqualToDefVal(const KtGeVector3d &normal)
{
    return normal.isEqualTo(KtGeVector3d::kZAxis);
}

Tavo::ErrorStatus KtDb2dPolylineImp::subClose()
{
    // The base class closes first and its status is what the caller gets. The chain work below
    // runs whatever that status is.
    const Tavo::ErrorStatus es = Base::subClose();
    // A polyline that joined its database with vertices made before: the vertices join it too
    // and the polyline gets its sequence end here.
    if (chain().count() > 0) {
        if (!objectId().isNull())
            chain().makeDBROList();
        chain().addSeqEndIfNotPresent();
    }
    return es;
}

// ---- The vertex chain -----------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::appendVertex(KtDb2dVertex *vertex)
{
    if (!vertex)
        return Tavo::eNullEntityPointer;
    // Outside a database the vertex is only listed in the chain. The graphics record and the
    // sequence end are kept for a resident polyline.
    const bool resident = !objectId().isNull();
    if (resident)
        recordGraphicsModified(true);
    (void)append(vertex);
    if (resident)
        chain().addSeqEndIfNotPresent();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::appendVertex(KtDbObjectId &vertexId, KtDb2dVertex *vertex)
{
    if (!vertex)
        return Tavo::eNullEntityPointer;
    // This overload hands out an object id, so it needs a resident polyline. On either early
    // return vertexId keeps the caller's value.
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    recordGraphicsModified(true);
    vertexId = append(vertex);
    chain().addSeqEndIfNotPresent();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::insertVertexAt(const KtDb2dVertex *indexVertex,
                                                    KtDb2dVertex *newVertex)
{
    if (!newVertex)
        return Tavo::eNullEntityPointer;
    const bool resident = !objectId().isNull();
    const KtDbObjectId id = insertAt(indexVertex, newVertex);
    // Outside a database the chain answers no id; the vertex is listed all the same.
    if (resident && id.isNull())
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::insertVertexAt(KtDbObjectId &newVertexId,
                                                    KtDbObjectId indexVertexId,
                                                    KtDb2dVertex *newVertex)
{
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    if (!newVertex)
        return Tavo::eNullEntityPointer;
    recordGraphicsModified(true);
    KtDbObject *object = nullptr;
    // Stays null when the id is null, does not open or names something other than a 2D vertex.
    // insertAt then receives a null index vertex instead of the call failing here.
    KtDb2dVertex *indexVertex = nullptr;
    if (!indexVertexId.isNull()
        && ktdbOpenKtDbObject(object, indexVertexId, KtDb::kForRead, false) == Tavo::eOk) {
        indexVertex = KtDb2dVertex::cast(object);
        // The object opened but has the wrong class. Nothing keeps its pointer after this block,
        // so it has to be closed now or it would stay open.
        if (!indexVertex)
            (void)object->close();
    }
    newVertexId = insertAt(indexVertex, newVertex);
    // The index vertex stays open for reading until insertAt has used it as the position, and is
    // closed only then.
    if (indexVertex)
        (void)indexVertex->close();
    chain().addSeqEndIfNotPresent();
    return newVertexId.isNull() ? Tavo::eInvalidInput : Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::openVertex(KtDb2dVertex *&vertex, KtDbObjectId vertexId,
                                                KtDb::OpenMode mode, bool openErased) const
{
    return ktdbOpenObjectAs(vertexId, vertex, mode, openErased);
}

Tavo::ErrorStatus KtDb2dPolylineImp::openSequenceEnd(KtDbSequenceEnd *&seqEnd,
                                                     KtDb::OpenMode mode) const
{
    // Cleared before the chain is asked, so the caller's old pointer value cannot be mistaken for
    // a result.
    seqEnd = nullptr;
    return chain().openSequenceEnd(seqEnd, mode);
}

void KtDb2dPolylineImp::setSequenceEnd(KtDbObjectId seqEndId)
{
    chain().setSeqEndId(seqEndId);
}

// The caller owns the iterator; the users in this class wrap it in a unique_ptr at once.
KtDbObjectIterator *KtDb2dPolylineImp::vertexIterator(bool skipErased) const
{
    return chain().newIterator(true, skipErased);
}

Tavo::ErrorStatus KtDb2dPolylineImp::remove(KtDb2dVertex *vertex)
{
    if (!vertex)
        return Tavo::eInvalidInput;
    // A resident vertex is removed by its id. Without a database there are no ids, so the chain
    // finds the vertex by its pointer.
    if (!objectId().isNull())
        return removeSubEnt(vertex->objectId());
    chain().remove(vertex);
    return Tavo::eOk;
}

// Plane coordinates have their z along the normal, measured from the world origin. With elevation
// 5 the plane point (0, 0, 5) lands 5 units up the normal. For the default normal both systems
// agree and the point is returned without building a matrix.
KtGePoint3d KtDb2dPolylineImp::planeToWorld(const KtGePoint3d &planePoint) const
{
    const KtGeVector3d normal = getNormalVector();
    if (NormalVectorEqualToDefVal(normal))
        return planePoint;
    KtGePoint3d world = planePoint;
    world.transformBy(KtGeMatrix3d::planeToWorld(normal));
    return world;
}

KtGePoint3d KtDb2dPolylineImp::vertexPosition(const KtDb2dVertex &vertex) const
{
    const KtGePoint3d stored = vertexImpOf(const_cast<KtDb2dVertex *>(&vertex))->rawPosition();
    // The stored z counts only under kOwnZ. With m_elevation 5 and a stored z of 2, the vertex
    // lies at height 5 without the flag and at height 2 with it.
    const double z = (polylineFlags() & kOwnZ) ? stored.z : m_elevation;
    return planeToWorld(KtGePoint3d(stored.x, stored.y, z));
}

Tavo::ErrorStatus KtDb2dPolylineImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    const KtGeVector3d normal = getNormalVector();
    // The plane's origin is the world origin lifted by the elevation along the normal, so the
    // plane holds every vertex placed at m_elevation.
    plane.set(planeToWorld(KtGePoint3d(0.0, 0.0, m_elevation)), normal);
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getClassID(_GUID *classId) const
{
    *classId = kPolyline2dClassId;
    return Tavo::eOk;
}

// ---- Type changes ---------------------------------------------------------------------------

Tavo::ErrorStatus KtDb2dPolylineImp::straighten(bool clearBulges)
{
    recordGraphicsModified(true);
    const bool resident = !objectId().isNull();
    // Generated vertices are only collected during the walk and erased after it, because erasing
    // one would change the chain under the iterator. There are two lists because resident vertices
    // are named by id and the others by pointer.
    std::vector<KtDbObjectId> generatedIds;
    std::vector<KtDb2dVertex *> generated;
    {
        // The block ends the life of the iterator and of the last open vertex before
        // ktdbEraseChainVertices runs.
        std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
        // The last remaining vertex stays open until the next one replaces it, so that it can
        // take the end widths of the curve-fit vertices behind it.
        std::unique_ptr<KtDb2dVertexAccess> lastKept;
        for (it->start(); !it->done(); it->step()) {
            auto access = std::make_unique<KtDb2dVertexAccess>(*it, resident, KtDb::kForWrite);
            KtDb2dVertex *vertex = access->get();
            if (!vertex)
                continue;
            KtDb2dVertexImp *imp = vertexImpOf(vertex);
            const KtDb::Vertex2dType type = imp->vertexType();
            // These two types are the polyline's own vertices and survive. Everything else was
            // generated by a fit and is collected for erasing.
            if (type == KtDb::kSimpleVertex2d || type == KtDb::kSplineCtlVertex2d) {
                if (clearBulges)
                    imp->setBulge(0.0);
                // Control vertices turn into simple ones, so they are drawn again once the
                // spline-fit flag is gone.
                imp->setVertexType(KtDb::kSimpleVertex2d);
                lastKept = std::move(access);
                continue;
            }
            // A curve fit splits one segment into several, and the kept vertex takes over the
            // whole stretch again. If its end width is 1 and two curve-fit vertices behind it end
            // at 2 and then 3, it finishes with 3. A curve-fit vertex before any kept one has
            // nowhere to pass its width.
            if (type == KtDb::kCurveFitVertex2d && lastKept)
                vertexImpOf(lastKept->get())->setEndWidth(imp->endWidth());
            if (resident)
                generatedIds.push_back(vertex->objectId());
            else
                generated.push_back(vertex);
        }
    }
    ktdbEraseChainVertices(*this, generatedIds, generated);
    // Cleared last, when no generated vertex remains; from here polyType() answers kSimplePoly2d.
    setPolylineFlags(polylineFlags() & ~(kCurveFit | kSplineFit));
    return Tavo::eOk;
}

// ---- Drawing --------------------------------------------------------------------------------

bool KtDb2dPolylineImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    const KtGiFillType savedFill = traits.fillType();
    // A world draw may come without a context or a database. Filling is then on, as if the fill
    // mode were set.
    KtDbDatabase *contextDb = worldDraw->context() ? worldDraw->context()->database() : nullptr;
    traits.setFillType((!contextDb || contextDb->fillmode()) ? kKtGiFillAlways : kKtGiFillNever);

    auto *self = static_cast<KtDb2dPolyline *>(facade());
    // The engine's class is registered by the graphics module; without it no world draw is one.
    const KtRxClass *engineClass = TavoGiWorldDraw::desc();
    const KtRxClass *drawClass = worldDraw->isA();
    if (engineClass && drawClass && drawClass->isDerivedFrom(engineClass)) {
        auto *engine = static_cast<TavoGiWorldDraw *>(worldDraw);
        (void)engine->tavoGeometry().pline2d(self, engine, 0, 0);
    } else {
        // Any other world draw gets a temporary lightweight copy: its own wide-polyline primitive
        // draws the straight and arc segments with their widths.
        KtDbPolyline lightweight;
        if (KtDbPolylineImp::convert(&lightweight, self, true) == Tavo::eOk)
            (void)worldDraw->geometry().pline(lightweight, 0, 0);
    }

    // The fill type belongs to the traits of whatever is drawn next: it is restored whatever
    // kind of polyline this is.
    traits.setFillType(savedFill);

    // The frame through the control vertices belongs to pure spline fits. Simple and curve-fit
    // polylines are finished here.
    if (!(polylineFlags() & kSplineFit) || (polylineFlags() & kCurveFit))
        return true;
    // The polyline's own database has the first say on the frame setting; one outside a database
    // follows the drawing it is shown in.
    KtDbDatabase *db = database() ? database() : contextDb;
    if (!db || !db->splframe())
        return true;
    std::vector<KtGePoint3d> frame;
    const bool resident = !objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(vertexIterator(true));
    for (it->start(); !it->done(); it->step()) {
        KtDb2dVertexAccess access(*it, resident, KtDb::kForRead);
        KtDb2dVertex *vertex = access.get();
        if (!vertex || vertexImpOf(vertex)->vertexType() != KtDb::kSplineCtlVertex2d)
            continue;
        // The frame is drawn at the polyline's elevation; the z stored in a control vertex is not
        // used.
        const KtGePoint3d p = vertexImpOf(vertex)->rawPosition();
        frame.push_back(planeToWorld(KtGePoint3d(p.x, p.y, m_elevation)));
    }
    if (frame.empty())
        return true;
    // The primitive joins consecutive points only, so the first point is repeated to close the
    // frame: 4 control vertices become 5 points and 4 lines.
    if (isClosed())
        frame.push_back(frame.front());
    // The frame is drawn continuous whatever linetype the polyline itself has.
    traits.setLineType(db->continuousLinetype());
    const KtGeVector3d normal = getNormalVector();
    (void)worldDraw->geometry().polyline(static_cast<std::uint32_t>(frame.size()), frame.data(),
                                         &normal, -1);
    return true;
}
