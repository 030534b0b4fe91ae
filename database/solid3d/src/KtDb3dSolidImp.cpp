// The 3D solid implementation: its body, the history object it owns, the listing and the
// operations that do nothing yet.

#include "KtDb3dSolidImp.h"

#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbListOutput.h"
#include "KtDbUcsConversion.h"
#include "KtGeMatrix3d.h"
#include "TavoSpaModeler.h"

#include <cmath>

namespace {
// Keeps the solid's modeler body and the id of its history object, lists the solid's box and
// answers for its class id. A body comes in through setBody, which checks and stores it, or
// through finishBody, which takes a newly made one and deletes it if the solid refuses it. Drawing
// is passed to the base class after a read check. The history switches, the section and slice
// calls, the material calls and the edge edits only report eNotImplementedYet or a fixed false, as
// do the creation calls, apart from argument checks in one revolve.
constexpr _GUID kSolid3dClassId = {
        0xED2A50B1, 0x2194, 0x4DEC, {0x81, 0x6F, 0x97, 0xA2, 0x63, 0x4D, 0x51, 0x55}};
} // namespace

KtDb3dSolidImp::KtDb3dSolidImp(KtDbObject *facade) : KtDbModelerGeometryImp(facade) {}

KtDb3dSolidImp::~KtDb3dSolidImp() = default;

void KtDb3dSolidImp::setHistoryId(KtDbObjectId id)
{
    (void)assertWriteEnabled(false, true);
    // Only the id is stored; the object behind it is neither opened nor checked here.
    m_historyId = id;
}

Tavo::ErrorStatus KtDb3dSolidImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted and the result is still eOk, so the status does not tell whether
    // an id was written.
    if (classId)
        *classId = kSolid3dClassId;
    return Tavo::eOk;
}

void KtDb3dSolidImp::list() const
{
    assertReadEnabled();
    // The entity's general listing comes first, and it is shown even when the box below is left
    // out.
    KtDbEntityImp::list();
    KtDbExtents extents;
    // A solid the modeler cannot measure has no box to show.
    if (getGeomExtents(extents) != Tavo::eOk)
        return;
    KtGeMatrix3d ucs;
    // The inverse takes the box from world to user coordinates: with the user origin at (10,0,0),
    // a corner at (12,0,0) is listed as (2,0,0). Without a user coordinate system matrix the world
    // values are shown.
    if (ktdbUcsMatrix(ucs, database()))
        extents.transformBy(ucs.inverse());
    list_printfStr(static_cast<const wchar_t *>(nullptr), 11024);
    list_printfPoint3d(extents.minPoint(), 11025);
    list_printfPoint3d(extents.maxPoint(), 11026);
}

bool KtDb3dSolidImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    return KtDbModelerGeometryImp::worldDraw(worldDraw);
}

void KtDb3dSolidImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    KtDbModelerGeometryImp::viewportDraw(viewportDraw);
}

// ---- The body -------------------------------------------------------------------------------

void *KtDb3dSolidImp::body() const
{
    assertReadEnabled();
    // This is the held body itself, not a copy. setBody frees it when a different one comes in, so
    // the pointer must not be kept across such a call.
    return heldBody();
}

Tavo::ErrorStatus KtDb3dSolidImp::setBody(const void *modelerBody)
{
    // Read before write access is asserted, because both flags depend on it: the first body of an
    // empty solid is asserted with false, a later one with true.
    const bool hadBody = heldBody() != nullptr;
    (void)assertWriteEnabled(hadBody, hadBody);
    // Nothing to take is refused before the modeler is asked, with or without it.
    if (!modelerBody)
        return Tavo::eInvalidInput;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    auto *newBody = static_cast<TavoSpaBody *>(const_cast<void *>(modelerBody));
    // On this and the earlier refusals the body still belongs to the caller; the solid owns it
    // only once eOk is returned.
    if (!modeler->isSolidBody(newBody))
        return Tavo::eInvalidInput;
    // Setting the body that is already held must not free it, or the solid would be left with a
    // dangling pointer. It still counts as a change, so the geometry is marked modified below.
    if (newBody != heldBody()) {
        freeBody();
        storeBody(newBody);
    }
    setGeoModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dSolidImp::getArea(double &area) const
{
    assertReadEnabled();
    return calcArea(area);
}

Tavo::ErrorStatus KtDb3dSolidImp::finishBody(void *newBody)
{
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    auto *made = static_cast<TavoSpaBody *>(newBody);
    if (!modeler || !made)
        return Tavo::eGeneralModelingFailure;
    // The identity moves nothing; the call serves as a test, and a body the modeler cannot
    // transform is dropped. From here on the new body ends up either in the solid or deleted, so
    // the caller must not use its pointer after a failure.
    if (modeler->transformBody(made, KtGeMatrix3d::kIdentity) != Tavo::eOk) {
        modeler->deleteEntity(made);
        return Tavo::eGeneralModelingFailure;
    }
    auto *solid = static_cast<KtDb3dSolid *>(facade());
    // The body goes through the facade's own setBody when there is a facade, and straight to this
    // object otherwise.
    const Tavo::ErrorStatus es = solid ? solid->setBody(made) : setBody(made);
    // A body the solid does not take is nobody's: it goes.
    if (es != Tavo::eOk)
        modeler->deleteEntity(made);
    // The finer reason is lost on purpose of the return value: eInvalidInput from setBody also
    // comes out as eGeneralModelingFailure.
    return es == Tavo::eOk ? Tavo::eOk : Tavo::eGeneralModelingFailure;
}

// ---- History --------------------------------------------------------------------------------

bool KtDb3dSolidImp::recordHistory() const
{
    // Fixed, in step with setRecordHistory, which stores nothing. It says nothing about
    // m_historyId, which may be set all the same.
    return false;
}

Tavo::ErrorStatus KtDb3dSolidImp::setRecordHistory(bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDb3dSolidImp::showHistory() const
{
    return false;
}

Tavo::ErrorStatus KtDb3dSolidImp::setShowHistory(bool)
{
    return Tavo::eNotImplementedYet;
}

// ---- Without a modeler that builds bodies: nothing is made or changed ----------------------

Tavo::ErrorStatus KtDb3dSolidImp::createRevolvedSolid(KtDbEntity *revolveEntity,
                                                      const KtGePoint3d &, const KtGeVector3d &,
                                                      double revolveAngle, double,
                                                      KtDbRevolveOptions &)
{
    // The argument checks run although nothing is built, so a caller can tell bad input from a
    // missing feature.
    if (!revolveEntity)
        return Tavo::eInvalidInput;
    TavoSpaModeler *modeler = KtDbModelerGeometryImp::modeler();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    // The angle counts by its size, so -3.14 is treated like 3.14 and 0.0 is out of range. The
    // limit is the modeler's distance tolerance, which is why the modeler is needed before this
    // test.
    if (std::fabs(revolveAngle) <= modeler->getDistanceTolerance())
        return Tavo::eOutOfRange;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::createRevolvedSolid(KtDbEntity *, const KtDbSubentId &,
                                                      const KtGePoint3d &, const KtGeVector3d &,
                                                      double, double, KtDbRevolveOptions &)
{
    // This overload checks nothing, so a null entity gives the same status here, not eInvalidInput
    // as above.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::createSweptSolid(KtDbEntity *, KtDbEntity *, KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::createSweptSolid(KtDbEntity *, const KtDbSubentId &, KtDbEntity *,
                                                   KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::createExtrudedSolid(KtDbEntity *, const KtGeVector3d &,
                                                      KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::createExtrudedSolid(KtDbEntity *, const KtDbSubentId &,
                                                      const KtGeVector3d &, KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::createExtrudedSolid(KtDbEntity *, const KtDbSubentId &, double,
                                                      KtDbSweepOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::createLoftedSolid(KtArray<KtDbEntity *> &,
                                                    KtArray<KtDbEntity *> &, KtDbEntity *,
                                                    KtDbLoftOptions &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::getSection(const KtGePlane &, KtDbRegion *&) const
{
    // The region pointer is not written, not even with null, so callers must look at the status
    // before using it.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::getSlice(KtDbSurface *, bool, KtDb3dSolid *&)
{
    // As with getSection, the output pointer keeps whatever the caller had in it.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::getSubentColor(const KtDbSubentId &, KtCmColor &) const
{
    // Colours can be set with setSubentColor but not read back here; the colour passed in stays
    // unchanged.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::setSubentMaterial(const KtDbSubentId &, KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::getSubentMaterial(const KtDbSubentId &, KtDbObjectId &) const
{
    // The id passed in is not reset, so an old value there must not be taken for an answer.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::setSubentMaterialMapper(const KtDbSubentId &, const KtGiMapper &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::getSubentMaterialMapper(const KtDbSubentId &, KtGiMapper &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::convertToBrepAtSubentPaths(const KtArray<KtDbFullSubentPath> &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::chamferEdges(const KtArray<KtDbSubentId *> &,
                                               const KtDbSubentId &, double, double)
{
    // No write access is asserted and the geometry is not marked modified, because the body stays
    // as it is; the same holds for filletEdges.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dSolidImp::filletEdges(const KtArray<KtDbSubentId *> &,
                                              const KtArray<double> &, const KtArray<double> &,
                                              const KtArray<double> &)
{
    return Tavo::eNotImplementedYet;
}
