// 2D polyline operations that have no body yet: each answers eNotImplementedYet or a neutral
// value until it is built.

#include "KtDb2dPolylineImp.h"
#include "KtDbCurve.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"

// Fitting.

Tavo::ErrorStatus KtDb2dPolylineImp::curveFit(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::splineFit(KtDb::Poly2dType, short)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::splineFit()
{
    return Tavo::eNotImplementedYet;
}

// Explode, audit and listing.

Tavo::ErrorStatus KtDb2dPolylineImp::explode(KtArray<KtRxObject *> &) const
{
    // The array is not touched, so a caller learns the outcome from the status and not from
    // finding the array empty.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::audit(KtDbAuditInfo *auditInfo)
{
    // The base class's audit is the whole of it; nothing is added for the vertex chain at this
    // level.
    return Base::audit(auditInfo);
}

void KtDb2dPolylineImp::list() const
{
    Base::list();
}

// Grips, snaps and transforms.

Tavo::ErrorStatus KtDb2dPolylineImp::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                   KtArray<int> &) const
{
    // All three arrays come back as they were passed in, with whatever they held before the call.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::moveGripPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::newSplineFit()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::getOsnapPoints(KtDb::OsnapMode, long long, const KtGePoint3d &,
                                                    const KtGePoint3d &, const KtGeMatrix3d &,
                                                    KtArray<KtGePoint3d> &, KtArray<int> &) const
{
    // Neither the snap points nor the geometry ids are added to, for every snap mode.
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb2dPolylineImp::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

int KtDb2dPolylineImp::getGsMarkerBySubEnt(KtDbObjectId) const
{
    // The answer is 0 for every id, so a marker obtained here does not tell one vertex from
    // another.
    return 0;
}

Tavo::ErrorStatus KtDb2dPolylineImp::postProcessVertices()
{
    return Tavo::eNotImplementedYet;
}

// Filing: the entity's fields only until the polyline's own fields and its chain are filed.

Tavo::ErrorStatus KtDb2dPolylineImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The call names KtDbCurveImp and not Base, so an override in a class between the two would be
    // passed over. Reading and writing name the same class, which keeps the two directions in
    // step; change them together.
    return KtDbCurveImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDb2dPolylineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbCurveImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbCurveImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbCurveImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    // The R12 pair follows the same rule as the other filing calls and goes straight to
    // KtDbCurveImp.
    return KtDbCurveImp::dxfInFields_R12(filer);
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    return KtDbCurveImp::dxfOutFields_R12(filer);
}

Tavo::ErrorStatus KtDb2dPolylineImp::dxfOut(KtDbDxfFiler *filer, bool allXdFlag,
                                            unsigned char *regAppTable) const
{
    return Base::dxfOut(filer, allXdFlag, regAppTable);
}

Tavo::ErrorStatus KtDb2dPolylineImp::composeForLoad(KtDbObject *object, int fileType,
                                                    KtDb::KtDbDwgVersion version)
{
    return Base::composeForLoad(object, fileType, version);
}

Tavo::ErrorStatus KtDb2dPolylineImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                      KtDbObject *&replaceObj,
                                                      KtDbObjectId &replaceId, bool &exchangeXData)
{
    // The replacement object, its id and the extended data switch are set by the base class alone;
    // nothing is adjusted on the way back.
    return Base::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

Tavo::ErrorStatus KtDb2dPolylineImp::copyFrom(const KtRxObject *other)
{
    return Base::copyFrom(other);
}
