// What the library asks of an outside modeler's surface and face objects.
#pragma once

#include "KtArray.h"
#include "KtGeContext.h"
#include "KtGeEntityId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurveBoundary;
class KtGeExternalSurface;
class KtGeInterval;
class KtGePointOnSurfaceImp;
class KtGeSurface;

namespace KtGe {

/// Whose object an external surface holds; 32 bits. Values other than these two stand for
/// objects the library keeps but does not interpret.
enum ExternalEntityKind : int {
    kOutsideModelerEntity = 0, ///< an object implementing the interfaces below
    kNoExternalEntity = 1      ///< no object
};

} // namespace KtGe

/// The operations common to an outside modeler's surface and face objects, in their fixed
/// order. An external surface of kind kOutsideModelerEntity keeps a pointer to this base
/// subobject; deleting through it deletes the whole object.
class PVGEOMETRY_EXPORT KtGeExternalEntity
{
public:
    virtual ~KtGeExternalEntity();
    virtual KtGe::ExternalEntityKind externalKind() const = 0;
    virtual bool isPlane() const = 0;
    virtual bool isSphere() const = 0;
    virtual bool isCylinder() const = 0;
    virtual bool isCone() const = 0;
    virtual bool isEllipCylinder() const = 0;
    virtual bool isEllipCone() const = 0;
    virtual bool isTorus() const = 0;
    virtual bool isOwnerOfSurface() const = 0;
    virtual void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const = 0;
    virtual bool isClosedInU(const KtGeTol &tol) const = 0;
    virtual bool isClosedInV(const KtGeTol &tol) const = 0;
    virtual KtGePoint3d evalPoint(const KtGePoint2d &param) const = 0;
    virtual KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                                  KtArray<KtGeVector3d> &derivatives) const = 0;
    virtual KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                                  KtArray<KtGeVector3d> &derivatives,
                                  KtGeVector3d &normal) const = 0;
    virtual KtGePoint2d paramOf(const KtGePoint3d &point, const KtGeTol &tol) const = 0;
    virtual bool isNormalReversed() const = 0;
    virtual bool isOn(const KtGePoint3d &point, KtGePoint2d &param, const KtGeTol &tol) const = 0;
    virtual KtGePoint3d closestPointTo(const KtGePoint3d &point, const KtGeTol &tol) const = 0;
    virtual double distanceTo(const KtGePoint3d &point, const KtGeTol &tol) const = 0;
    virtual void reverseNormal() = 0;
    virtual void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                                   const KtGeTol &tol) const = 0;
    /// Answers with the library's type ids: kExternalBoundedSurface for a face object (a
    /// KtGeExternalFaceEntity), kExternalSurface for a surface object (a
    /// KtGeExternalSurfaceEntity).
    virtual bool isKindOf(KtGe::EntityId id) const = 0;
    virtual bool project(const KtGePoint3d &point, KtGePoint3d &projected,
                         const KtGeTol &tol) const = 0;
};

/// An outside modeler's unbounded surface.
class PVGEOMETRY_EXPORT KtGeExternalSurfaceEntity : public KtGeExternalEntity
{
public:
    ~KtGeExternalSurfaceEntity() override;
    virtual bool isNurbSurface() const = 0;
    virtual bool isDefined() const = 0;
    /// True with a new library surface (the caller owns it) when the object has one.
    virtual bool isNativeSurface(KtGeSurface *&nativeSurface) const = 0;
    /// A new object of the same content; the caller owns it.
    virtual KtGeExternalSurfaceEntity *copy() const = 0;
};

/// An outside modeler's trimmed face.
class PVGEOMETRY_EXPORT KtGeExternalFaceEntity : public KtGeExternalEntity
{
public:
    ~KtGeExternalFaceEntity() override;
    virtual bool isDefined() const = 0;
    virtual void getBaseSurface(KtGeSurface *&surfaceDef) const = 0;
    virtual void getBaseSurface(KtGeExternalSurface &unboundedSurfaceDef) const = 0;
    virtual bool isNurbs() const = 0;
    virtual bool isExternalSurface() const = 0;
    virtual int numContours() const = 0;
    /// A new array of numContours boundaries (delete[]) that the caller owns.
    virtual void getContours(int &numContours, KtGeCurveBoundary *&curveBoundaries) const = 0;
    /// A new object of the same content; the caller owns it.
    virtual KtGeExternalFaceEntity *copy() const = 0;
};
