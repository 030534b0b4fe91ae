// Operations of the lightweight polyline that have no body yet: each answers
// eNotImplementedYet or a neutral value, and the filers file only the entity's own fields.

#include "KtDb2dPolyline.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

// Offsets, split, extend and area.

Tavo::ErrorStatus KtDbPolylineImp::getOffsetCurves(double, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &, double,
                                                                   KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getSplitCurves(const KtArray<double> &, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getSplitCurves(const KtArray<KtGePoint3d> &,
                                                  KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::extend(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::extend(bool, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getArea(double &) const
{
    return Tavo::eNotImplementedYet;
}

bool ReverseLwPoly(KtDbPolyline *)
{
    return false;
}

bool getSubLwPolyline(const KtDbPolyline *, double, double, KtDbPolyline *&)
{
    return false;
}

// Grips, stretch and transform.

Tavo::ErrorStatus KtDbPolylineImp::getGripPoints(KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::moveGripPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getStretchPoints(KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::moveStretchPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

void KtDbPolylineImp::gripStatus(KtDb::GripStat) {}

// Snaps, intersections and subentities.

Tavo::ErrorStatus KtDbPolylineImp::getOsnapPoints(KtDb::OsnapMode, std::intptr_t,
                                                  const KtGePoint3d &, const KtGePoint3d &,
                                                  const KtGeMatrix3d &,
                                                  KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                                 KtDb::Intersect, int, int, KtArray<KtGePoint3d> &,
                                                 std::intptr_t, std::intptr_t) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                                 KtDb::Intersect, int, int, const KtGePlane &,
                                                 KtArray<KtGePoint3d> &, std::intptr_t,
                                                 std::intptr_t, bool) const
{
    return Tavo::eNotImplementedYet;
}

KtDbEntity *KtDbPolylineImp::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbPolylineImp::getSubentPathsAtGsMarker(std::uint32_t, std::intptr_t,
                                                            const KtGePoint3d &,
                                                            const KtGeMatrix3d &, int &numPaths,
                                                            KtDbFullSubentPath *&subentPaths, int,
                                                            KtDbObjectId *) const
{
    numPaths = 0;
    subentPaths = nullptr;
    return Tavo::eNotImplementedYet;
}

// Explode, drawing, audit and listing.

Tavo::ErrorStatus KtDbPolylineImp::explode(KtArray<KtRxObject *> &) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbPolylineImp::worldDraw(KtGiWorldDraw *)
{
    return true;
}

void KtDbPolylineImp::viewportDraw(KtGiViewportDraw *) {}

void KtDbPolylineImp::saveAs(KtGiWorldDraw *, int) {}

Tavo::ErrorStatus KtDbPolylineImp::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbCurveImp::audit(auditInfo);
}

void KtDbPolylineImp::list() const
{
    KtDbCurveImp::list();
}

Tavo::ErrorStatus KtDbPolylineImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return KtDbCurveImp::applyPartialUndo(undoFiler, classObj);
}

// Filing.

Tavo::ErrorStatus KtDbPolylineImp::getClassID(_GUID *classId) const
{
    return KtDbCurveImp::getClassID(classId);
}

Tavo::ErrorStatus KtDbPolylineImp::dwgInFields(KtDbDwgFiler *filer)
{
    return KtDbCurveImp::dwgInFields(filer);
}

Tavo::ErrorStatus KtDbPolylineImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    return KtDbCurveImp::dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbPolylineImp::dwgInPolyline(KtDbDwgFiler *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::dwgOutPolyline(KtDbDwgFiler *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::dxfInFields(KtDbDxfFiler *filer)
{
    return KtDbCurveImp::dxfInFields(filer);
}

Tavo::ErrorStatus KtDbPolylineImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    return KtDbCurveImp::dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbPolylineImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    return KtDbCurveImp::dxfInFields_R12(filer);
}

void KtDbPolylineImp::adjustVertices() {}

Tavo::ErrorStatus KtDbPolylineImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    return KtDbCurveImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

Tavo::ErrorStatus KtDbPolylineImp::composeForLoad(KtDbObject *object, int fileType,
                                                  KtDb::KtDbDwgVersion version)
{
    return KtDbCurveImp::composeForLoad(object, fileType, version);
}
