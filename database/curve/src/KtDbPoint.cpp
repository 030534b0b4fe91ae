// The point entity: facade, data, filing, drawing in the point display mode and editing.

#include "KtDbPoint.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbListOutput.h"
#include "KtDbPointImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUcsConversion.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {
// Factory handed to the class registration below, so the runtime can create a point knowing only
// its class. The default constructor it runs attaches the implementation object, so the result is
// usable at once.
KtRxObject *makeKtDbPoint()
{
    return new KtDbPoint;
}

const GUID kPointClassId = {
        0xD5C1DFFF, 0x96C5, 0x4E1B, {0xB2, 0xD1, 0xD0, 0x8E, 0x20, 0x0D, 0xEB, 0xC3}};

/// Restores the model transform however the figure's drawing ends.
struct KtDbPointTransformGuard
{
    // Held by reference, so the geometry must outlive the guard. Create a guard only after a model
    // transform has been pushed, since its destructor pops one whether or not anything was drawn.
    KtGiGeometry &geometry;

    ~KtDbPointTransformGuard() { (void)geometry.popModelTransform(); }
};
} // namespace

// Ties the class to its parent, its POINT record name and the factory above. The name is part of
// what identifies the entity in drawing files, so changing it would cut the link to existing POINT
// records.
KTRX_DEFINE_CLASS(KtDbPoint, KtDbEntity, L"AcDbPoint", L"AcDbEntity", 19, 0, 0, makeKtDbPoint,
                  L"POINT", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_POINT_IMP                                                                               \
    static_cast<KtDbPointImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbPoint *>(this)))

KtDbPoint::KtDbPoint() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is constructed with a null internals pointer, and the point's own implementation
    // object is attached here. The facade methods cast the attached object straight to
    // KtDbPointImp without checking its type, so nothing else may be attached in its place.
    KtDbSystemInternals::setImpObject(this, new KtDbPointImp(this));
}

KtDbPoint::KtDbPoint(const KtGePoint3d &position)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbPointImp(this, position));
}

// Attaches no implementation object and ignores its argument. Whoever constructs a point this way
// has to attach one before calling a facade method that goes through the implementation.
KtDbPoint::KtDbPoint(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbPoint::~KtDbPoint() = default;

KtGePoint3d KtDbPoint::position() const
{
    // The access check is made in the facade for the position, while thickness and normal are
    // checked inside the implementation's own getters.
    PV_POINT_IMP->assertReadEnabled();
    return PV_POINT_IMP->position();
}

// Opens the object for writing before the new position is stored; the call reports eOk whatever
// position is passed.
Tavo::ErrorStatus KtDbPoint::setPosition(const KtGePoint3d &position)
{
    (void)PV_POINT_IMP->assertWriteEnabled(true, true);
    PV_POINT_IMP->setPosition(position);
    return Tavo::eOk;
}

double KtDbPoint::thickness() const
{
    return PV_POINT_IMP->thickness();
}

Tavo::ErrorStatus KtDbPoint::setThickness(double thickness)
{
    return PV_POINT_IMP->setThickness(thickness);
}

KtGeVector3d KtDbPoint::normal() const
{
    return PV_POINT_IMP->normal();
}

Tavo::ErrorStatus KtDbPoint::setNormal(const KtGeVector3d &normal)
{
    (void)PV_POINT_IMP->assertWriteEnabled(true, true);
    PV_POINT_IMP->setNormalVector(normal);
    return Tavo::eOk;
}

double KtDbPoint::ecsRotation() const
{
    return PV_POINT_IMP->rotation();
}

Tavo::ErrorStatus KtDbPoint::setEcsRotation(double rotation)
{
    (void)PV_POINT_IMP->assertWriteEnabled(true, true);
    PV_POINT_IMP->setRotation(rotation);
    return Tavo::eOk;
}

bool KtDbPoint::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_POINT_IMP->worldDraw(worldDraw);
}

void KtDbPoint::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    PV_POINT_IMP->viewportDraw(viewportDraw);
}

Tavo::ErrorStatus KtDbPoint::getClassID(GUID *classId) const
{
    return PV_POINT_IMP->getClassID(classId);
}

// Answers without consulting the implementation, because a point lies in some plane whatever its
// normal or thickness. getPlane supplies the particular one.
bool KtDbPoint::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbPoint::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return PV_POINT_IMP->getPlane(plane, planarity);
}

Tavo::ErrorStatus KtDbPoint::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                           KtArray<int> &) const
{
    return PV_POINT_IMP->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbPoint::moveGripPointsAt(const KtArray<int> &indices,
                                              const KtGeVector3d &offset)
{
    return PV_POINT_IMP->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbPoint::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                            const KtGePoint3d &, const KtGePoint3d &,
                                            const KtGeMatrix3d &,
                                            KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_POINT_IMP->getOsnapPoints(osnapMode, snapPoints);
}

Tavo::ErrorStatus KtDbPoint::transformBy(const KtGeMatrix3d &xform)
{
    return PV_POINT_IMP->transformBy(xform);
}

#undef PV_POINT_IMP

// ---- The implementation ---------------------------------------------------------------------

KtDbPointImp::KtDbPointImp(KtDbObject *facade, const KtGePoint3d &position)
    : KtDbEntityImp(facade), m_position(position)
{}

KtDbPointImp::~KtDbPointImp() = default;

double KtDbPointImp::thickness() const
{
    assertReadEnabled();
    return optionalThickness();
}

Tavo::ErrorStatus KtDbPointImp::setThickness(double thickness)
{
    (void)assertWriteEnabled(true, true);
    storeOptionalThickness(thickness);
    return Tavo::eOk;
}

KtGeVector3d KtDbPointImp::normal() const
{
    assertReadEnabled();
    return optionalNormal();
}

// A null classId is accepted: nothing is written and the result is still eOk. The id is a constant
// of the class, so no read check is needed.
Tavo::ErrorStatus KtDbPointImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kPointClassId;
    return Tavo::eOk;
}

// Many planes pass through a single point, so the one returned is chosen by the entity's normal,
// and the planarity is reported as kLinear to say that the plane is not unique. list() also uses
// this to fetch the normal.
Tavo::ErrorStatus KtDbPointImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    plane.set(m_position, normal());
    planarity = KtDb::kLinear;
    return Tavo::eOk;
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPointImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base class fields come first in the stream, and a failure there stops the read before
    // the point's own fields are touched.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->readPoint3d(&m_position);
    // Thickness and normal are read into locals and then stored through their setters, whereas
    // position and rotation are read directly into the members. The sequence position, thickness,
    // extrusion, rotation must mirror dwgOutFields, because these values carry no tags and a
    // swapped pair would be read into the wrong fields.
    double thickness = 0.0;
    (void)PvDbDwgFilerHelper::readThickness(filer, thickness);
    storeOptionalThickness(thickness);
    KtGeVector3d normal(0.0, 0.0, 0.0);
    (void)PvDbDwgFilerHelper::readExtrusion(filer, normal);
    setNormalVector(normal);
    (void)filer->readDouble(&m_rotation);
    return Tavo::eOk;
}

// Writes the base fields, then position, thickness, extrusion and rotation. All four are written
// whatever their values, and dwgInFields depends on exactly this order.
Tavo::ErrorStatus KtDbPointImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(m_position);
    (void)PvDbDwgFilerHelper::writeThickness(filer, thickness());
    (void)PvDbDwgFilerHelper::writeExtrusion(filer, normal());
    (void)filer->writeDouble(m_rotation);
    return Tavo::eOk;
}

// Shared by both DXF readers so that a normal from a file passes through checkNormal before it is
// stored. The filer may have no controller, in which case the check runs with a null audit info.
// The object id goes along to tell the check which entity the normal belongs to.
void KtDbPointImp::storeReadNormal(KtDbDxfFiler *filer, const KtGeVector3d &normal)
{
    KtDbFilerController *controller = filer->controller();
    setNormalVector(
            checkNormal(normal, controller ? controller->getAuditInfo() : nullptr, objectId()));
}

Tavo::ErrorStatus KtDbPointImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the point's subclass marker there is nothing here to read, so the entity keeps the
    // values it had and the read still counts as successful.
    if (!filer->atSubclassData(L"AcDbPoint"))
        return Tavo::eOk;
    resbuf rb{};
    // Groups may arrive in any order, and a repeated group overwrites the earlier value. Unknown
    // groups are skipped, and the loop ends at the first status other than eOk, which is taken as
    // the end of the data.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 39:
            storeOptionalThickness(rb.resval.rreal);
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        case 210:
            storeReadNormal(filer, KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                                rb.resval.rpoint[2]));
            break;
        default:
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Optional groups are left out when they hold their default: thickness 0, normal along Z,
    // rotation 0. A bag filer still gets the normal and rotation, and a filer that includes
    // defaults gets the thickness and normal. Rotation does not look at the defaults flag here,
    // unlike in the R12 writer.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool defaults = filer->includesDefaultValues();
    (void)filer->writeString(100, L"AcDbPoint");
    (void)filer->writePoint3d(10, m_position);
    const double t = thickness();
    if (t != 0.0 || defaults)
        (void)filer->writeDouble(39, t);
    const KtGeVector3d n = normal();
    if (bag || defaults || !n.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, n, 16);
    if (bag || m_rotation != 0.0)
        (void)filer->writeDouble(50, m_rotation);
    // The results of the single writes are discarded above, so the filer's own status is what
    // tells the caller about a failure.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbPointImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The input filers hand points over whole (x, y and z); single coordinates may still follow.
    KtGeVector3d normal(0.0, 0.0, 0.0);
    double elevation = 0.0;
    // Records whether the position brought a height of its own, which decides after the loop
    // whether group 38 may set z. A z of 0 inside group 10 does not count, but an explicit group
    // 30 does, even when its value is 0.
    bool sawZ = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            sawZ = sawZ || rb.resval.rpoint[2] != 0.0;
            break;
        case 20:
            m_position.y = rb.resval.rreal;
            break;
        case 30:
            m_position.z = rb.resval.rreal;
            sawZ = true;
            break;
        case 38:
            elevation = rb.resval.rreal;
            break;
        case 39:
            storeOptionalThickness(rb.resval.rreal);
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        case 210:
            // The normal is collected in a local instead of being stored at once as in
            // dxfInFields, because groups 220 and 230 may still replace its y and z. Checking a
            // half-assembled normal could reject or alter a good one.
            normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 220:
            normal.y = rb.resval.rreal;
            break;
        case 230:
            normal.z = rb.resval.rreal;
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // A normal still at its zero starting value means that no usable direction was read, so the
    // current normal is kept.
    if (!normal.isZeroLength())
        storeReadNormal(filer, normal);
    // Applied after the loop because group 38 may come before or after the position. With position
    // (1, 2, 0) and elevation 5 the point ends at (1, 2, 5); with position (1, 2, 3) the elevation
    // is ignored and z stays 3.
    if (elevation != 0.0 && !sawZ)
        m_position.z = elevation;
    return Tavo::eOk;
}

// Unlike dxfOutFields this writes no subclass marker, puts thickness ahead of the position, and
// lets the defaults flag force the rotation out as well. Bag filers get no special treatment.
Tavo::ErrorStatus KtDbPointImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    const bool defaults = filer->includesDefaultValues();
    const double t = thickness();
    if (t != 0.0 || defaults)
        (void)filer->writeDouble(39, t);
    (void)filer->writePoint3d(10, m_position);
    if (m_rotation != 0.0 || defaults)
        (void)filer->writeDouble(50, m_rotation);
    const KtGeVector3d n = normal();
    if (defaults || !n.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, n);
    return filer->filerStatus();
}

// ---- Drawing --------------------------------------------------------------------------------

namespace {

/// The intersection kind as the other operand sees it: extending this and the argument swap.
KtDb::Intersect pointMirroredIntersect(KtDb::Intersect intType)
{
    // Needed because intersectWith hands the work to the other entity, for which "this" and
    // "argument" trade places. Kinds that treat both operands alike pass through unchanged.
    if (intType == KtDb::kExtendThisOne)
        return KtDb::kExtendArgument;
    if (intType == KtDb::kExtendArgument)
        return KtDb::kExtendThisOne;
    return intType;
}

} // namespace

Tavo::ErrorStatus KtDbPointImp::intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              KtArray<KtGePoint3d> &points,
                                              std::intptr_t thisGsMarker,
                                              std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    if (!other)
        return Tavo::eInvalidInput;
    // Two points meet only where they coincide within the default tolerance, and that is settled
    // here. Any other entity type is asked to intersect itself with this point, so the kind and
    // the two graphics markers are swapped to match the reversed roles. Finding no intersection is
    // still eOk.
    if (other->isA()->isDerivedFrom(KtDbPoint::desc())) {
        if (m_position.isEqualTo(static_cast<const KtDbPoint *>(other)->position()))
            points.append(m_position);
        return Tavo::eOk;
    }
    return other->intersectWith(thisEntity, pointMirroredIntersect(intType), points, otherGsMarker,
                                thisGsMarker);
}

Tavo::ErrorStatus KtDbPointImp::intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              const KtGePlane &projPlane,
                                              KtArray<KtGePoint3d> &points,
                                              std::intptr_t thisGsMarker,
                                              std::intptr_t otherGsMarker, bool) const
{
    assertReadEnabled();
    if (!other)
        return Tavo::eInvalidInput;
    if (other->isA()->isDerivedFrom(KtDbPoint::desc())) {
        const KtGePoint3d q = static_cast<const KtDbPoint *>(other)->position();
        // Points whose difference runs along the plane's normal project to the same spot: with a
        // normal along Z, (1, 2, 0) and (1, 2, 5) match. Equality is tested separately because the
        // difference of coincident points is a zero vector, which has no direction to compare. The
        // point appended is this entity's own position, not its projection.
        if (m_position.isEqualTo(q) || (m_position - q).isParallelTo(projPlane.normal()))
            points.append(m_position);
        return Tavo::eOk;
    }
    return other->intersectWith(thisEntity, pointMirroredIntersect(intType), projPlane, points,
                                otherGsMarker, thisGsMarker);
}

void KtDbPointImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfWcsPt3dToUcs(m_position, 11131);
    KtGePlane plane;
    KtDb::Planarity planarity;
    (void)getPlane(plane, planarity);
    const KtGeVector3d n = plane.normal();
    const double wcs[3] = {n.x, n.y, n.z};
    double ucs[3] = {n.x, n.y, n.z};
    // If the conversion fails, the world components are copied back, so the listing shows a
    // complete world direction and not a partly converted one.
    if (!ktdbWcs2Ucs(wcs, ucs, true)) {
        ucs[0] = wcs[0];
        ucs[1] = wcs[1];
        ucs[2] = wcs[2];
    }
    const KtGeVector3d inUcs(ucs[0], ucs[1], ucs[2]);
    // The normal is listed only when it differs from the Z axis of the current UCS, so a point
    // drawn flat in a tilted UCS prints no extra line.
    if (!inUcs.isEqualTo(KtGeVector3d::kZAxis))
        list_printfPoint3d(KtGePoint3d(ucs[0], ucs[1], ucs[2]), 11132);
}

// Draws the marker in local coordinates centred on the origin, with the pushed transform placing
// it in the model. Mode is a sum: 64 adds a square, 32 adds a circle, and the remainder picks the
// inner figure. Mode 34 gives a circle and a plus; mode 99 gives a square, a circle and a diagonal
// cross.
void KtDbPointImp::drawPoint(KtGiGeometry &geometry, double size, int mode) const
{
    const KtGeVector3d n = normal();
    // Read from right to left: turn the figure by minus the rotation about Z, move it to the
    // position expressed in plane coordinates, then map the plane to world. The local origin
    // therefore lands exactly on m_position.
    const KtGeMatrix3d frame =
            KtGeMatrix3d::planeToWorld(n)
            * KtGeMatrix3d::translation((KtGeMatrix3d::worldToPlane(n) * m_position).asVector())
            * KtGeMatrix3d::rotation(-m_rotation, KtGeVector3d::kZAxis);
    (void)geometry.pushModelTransform(frame);
    // Declared right after the push so that the transform is popped on every way out of the
    // function.
    KtDbPointTransformGuard guard{geometry};
    const KtGeVector3d &z = KtGeVector3d::kZAxis;
    const double h = size / 2.0;
    // The 64 must be taken off before the 32 is tested, since each step leaves the remainder that
    // the next one examines.
    if (mode >= 64) {
        const KtGePoint3d square[5] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
        (void)geometry.polyline(5, square, &z, -1);
        mode -= 64;
    }
    if (mode >= 32) {
        (void)geometry.circle(KtGePoint3d::kOrigin, h, z);
        mode -= 32;
    }
    switch (mode) {
    case 0: {
        const KtGePoint3d dot[2] = {KtGePoint3d::kOrigin, KtGePoint3d::kOrigin};
        (void)geometry.polyline(2, dot, &z, -1);
        break;
    }
    case 2: {
        // The arms reach a full size from the centre, twice as far as the half-size square and
        // circle, so they stick out of both.
        const KtGePoint3d across[2] = {{-size, 0, 0}, {size, 0, 0}};
        const KtGePoint3d up[2] = {{0, -size, 0}, {0, size, 0}};
        (void)geometry.polyline(2, across, &z, -1);
        (void)geometry.polyline(2, up, &z, -1);
        break;
    }
    case 3: {
        // Each end lies at (k, k) with k = size * sqrt(2) / 2, which puts it a full size from the
        // centre. The diagonal arms are thus as long as those of the plus: size 2 gives k of about
        // 1.414 and an arm length of 2.
        const double k = size * 1.4142135623730951 * 0.5;
        const KtGePoint3d rising[2] = {{-k, -k, 0}, {k, k, 0}};
        const KtGePoint3d falling[2] = {{-k, k, 0}, {k, -k, 0}};
        (void)geometry.polyline(2, rising, &z, -1);
        (void)geometry.polyline(2, falling, &z, -1);
        break;
    }
    case 4: {
        const KtGePoint3d tick[2] = {{0, 0, 0}, {0, h, 0}};
        (void)geometry.polyline(2, tick, &z, -1);
        break;
    }
    // A remainder of 1 draws no inner figure, so mode 33 shows just the circle.
    default:
        break;
    }
}

bool KtDbPointImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    KtDbDatabase *db = database();
    // The point display settings live in the database, so one has to be found: the entity's own,
    // then the context's, then the working database. The last two serve points that have not been
    // added to a database.
    if (!db && worldDraw->context())
        db = worldDraw->context()->database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return false;
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    const KtGiRegenType regen = worldDraw->regenType();
    int mode = db->pdmode();
    const double size = db->pdsize();
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    // Points on the Defpoints layer are drawn as a plain dot whatever the display mode. Setting
    // mode to 0 also makes the return value below true, so viewportDraw, which reads the mode
    // afresh, is not asked to draw the full marker.
    if (symbols && !layerId().isNull() && layerId() == symbols->layerDefpointsId(db)) {
        mode = 0;
        const bool plotting = worldDraw->context() && worldDraw->context()->isPlotGeneration();
        // On the standard display, when not plotting, the dot is put on layer zero; in other cases
        // it stays on its own layer.
        traits.setLayer(regen == kKtGiStandardDisplay && !plotting ? db->layerZero() : layerId());
    }
    traits.setLineWeight(static_cast<KtDb::LineWeight>(0));

    const KtGeVector3d n = normal();
    const KtGePoint3d dot[2] = {m_position, m_position};
    switch (static_cast<int>(regen)) {
    case 2:
    case 3:
    case 4:
        // Mode 0 is a dot that looks the same in every view, so it is finished here, and mode 1 is
        // finished with nothing drawn. From mode 2 up the result is false, which leaves the marker
        // to viewportDraw, where the view height is known.
        if (mode == 0)
            (void)worldDraw->geometry().polyline(2, dot, &n, -1);
        return mode < 2;
    case 6:
        // Only a positive size is an absolute length. Zero and negative sizes depend on a
        // viewport, which is not available here, so a dot stands in for the marker.
        if (size > 0.0)
            drawPoint(worldDraw->geometry(), size, mode);
        else
            (void)worldDraw->geometry().polyline(2, dot, &n, -1);
        return true;
    case 7:
        (void)worldDraw->geometry().polyline(2, dot, &n, -1);
        return true;
    default:
        return true;
    }
}

void KtDbPointImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    // The context's database is preferred here and the entity's own is the fallback, the reverse
    // of worldDraw.
    KtDbDatabase *db = viewportDraw->context() ? viewportDraw->context()->database() : nullptr;
    if (!db)
        db = database();
    if (!db)
        return;
    double pdsize = db->pdsize();
    const int mode = db->pdmode();
    // A size of zero, within a small tolerance, is treated as -5, that is, 5 percent of the view
    // height.
    if (pdsize <= 1e-10 && pdsize >= -1e-10)
        pdsize = -5.0;
    double size = pdsize;
    if (pdsize < 0.0) {
        KtGeMatrix3d eyeToModel;
        viewportDraw->viewport().getEyeToModelTransform(eyeToModel);
        KtGePoint2d lowerLeft;
        KtGePoint2d upperRight;
        viewportDraw->viewport().getViewportDcCorners(lowerLeft, upperRight);
        // The viewport height is transformed as a vector, so the eye's position drops out and only
        // the scale matters.
        const double h = (eyeToModel * KtGeVector3d(0.0, upperRight.y - lowerLeft.y, 0.0)).length();
        // A negative size is a percentage of the view height, halved because the arms extend this
        // far to both sides of the centre. With -10 and a view 200 high the size is 10 * 200 / 100
        // * 0.5 = 10, so a plus spans 20, or 10 percent of the view.
        size = std::fabs(pdsize) * h / 100.0 * 0.5;
    }
    viewportDraw->subEntityTraits().setLineType(KtDbObjectId::kNull);
    drawPoint(viewportDraw->geometry(), size, mode);
}

// ---- Editing --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbPointImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    if (!database())
        return Tavo::eNoDatabase;
    gripPoints.append(m_position);
    const double t = thickness();
    const KtGeVector3d n = normal();
    // A thick point gets a second grip at the far end of its extrusion: position (1, 1, 0),
    // thickness 3 and a Z normal give (1, 1, 3). The absolute value lets a negative thickness
    // through, which puts the grip on the opposite side.
    if (std::fabs(t) > 1e-10 && n.length() > 1e-10)
        gripPoints.append(m_position + t * n);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    // Rejected before the object is opened for writing, so a call that would move nothing leaves
    // no modification behind.
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    // The indices are not examined beyond being present. Dragging either grip moves the whole
    // point, and selecting both still applies the offset once; thickness cannot be changed this
    // way.
    m_position += offset;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointImp::getOsnapPoints(KtDb::OsnapMode mode,
                                               KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    if (!database())
        return Tavo::eNoDatabase;
    // Only the node and nearest modes apply to a point. Other modes succeed and leave the array as
    // it was.
    if (mode != KtDb::kOsModeNode && mode != KtDb::kOsModeNear)
        return Tavo::eOk;
    snapPoints.append(m_position);
    const double t = thickness();
    const KtGeVector3d n = normal();
    if (std::fabs(t) > 1e-10 && n.length() > 1e-10)
        snapPoints.append(m_position + t * n);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPointImp::transformBy(const KtGeMatrix3d &xform)
{
    // Checked before anything changes, so a rejected matrix leaves the point intact. Uneven
    // scaling is refused because a single thickness and rotation could not describe the result.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    m_position.transformBy(xform);
    const KtGeVector3d oldNormal = normal();
    // The marker's Y direction is captured in world space while the old normal and rotation are
    // still in place. It has to come before setNormalVector, because the rotation is measured in a
    // frame derived from the normal.
    KtGeVector3d yDir =
            KtGeMatrix3d::planeToWorld(oldNormal)
            * KtGeVector3d(KtGeVector3d::kYAxis).rotateBy(-m_rotation, KtGeVector3d::kZAxis);
    const KtGeVector3d n = xform * oldNormal;
    // The length of the transformed normal is the scale factor. Scaling by 2 turns a unit Z normal
    // into (0, 0, 2), so a thickness of 3 becomes 6 and the normal is divided back to unit length.
    // The division is skipped for a near-zero length, and the old normal stays.
    const double length = n.length();
    (void)setThickness(thickness() * length);
    if (std::fabs(length) > 1e-10)
        setNormalVector(n / length);
    // The transformed Y direction is brought into the plane frame of the new normal, and its angle
    // from the Y axis becomes the new rotation. The minus sign matches the negated rotation used
    // in drawPoint. Turning an unrotated point 90 degrees counterclockwise about Z sends Y to (-1,
    // 0, 0), an angle of pi/2, so the stored rotation is -pi/2.
    yDir = KtGeMatrix3d::worldToPlane(normal()) * (xform * yDir);
    m_rotation = -KtGeVector3d::kYAxis.angleTo(yDir, KtGeVector3d::kZAxis);
    return Tavo::eOk;
}
