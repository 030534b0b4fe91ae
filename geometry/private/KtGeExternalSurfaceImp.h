// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementations of external surfaces and external bounded surfaces.
#pragma once

#include "KtGeExternalEntity.h"
#include "KtGeSurfaceImp.h"
#include "PvGeometryExport.h"

class KtGeCurveBoundary;
class KtGeExternalSurface;
class KtGeSurface;

/// The object pointer, its kind and whether it is owned; shared by both external surfaces.
/// Only objects of kind kOutsideModelerEntity are ever copied or deleted.
struct KtGeExternalObjectRef
{
    void *object = nullptr;
    KtGe::ExternalEntityKind kind = KtGe::kNoExternalEntity;
    bool owns = false;

    /// The object to ask: non-null only for kind kOutsideModelerEntity with a pointer kept.
    KtGeExternalEntity *entity() const;
    void set(void *newObject, KtGe::ExternalEntityKind newKind, bool makeCopy);
    void release();
};

/// Asks the kept object of kind kOutsideModelerEntity every surface query (no type test for
/// the common operations); other kinds give neutral answers.
class PVGEOMETRY_EXPORT KtGeExternalSurfaceImp : public KtGeSurfaceImp
{
public:
    /// No object, kind kNoExternalEntity.
    KtGeExternalSurfaceImp();
    KtGeExternalSurfaceImp(void *surface, KtGe::ExternalEntityKind kind, bool makeCopy);
    /// Owns a copy of an owned object and borrows a borrowed one.
    KtGeExternalSurfaceImp(const KtGeExternalSurfaceImp &source);
    KtGeExternalSurfaceImp &operator=(const KtGeExternalSurfaceImp &source);

    // Surface operations, in the surface base's slot order.
    ~KtGeExternalSurfaceImp() override;
    KtGeImpEntity3d *copy() const override;
    KtGePoint2d paramOf(const KtGePoint3d &point,
                        const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeSurfaceImp::isOn;
    bool isOn(const KtGePoint3d &point, KtGePoint2d &param,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const override;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    double distanceTo(const KtGePoint3d &point,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isNormalReversed() const override;
    KtGeSurfaceImp &reverseNormal() override;
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const override;
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;

    // External-surface operations, in slot order.
    virtual void getExternalSurface(void *&surface) const;
    virtual KtGe::ExternalEntityKind externalSurfaceKind() const;
    virtual bool isPlane() const;
    virtual bool isSphere() const;
    virtual bool isCylinder() const;
    virtual bool isCone() const;
    virtual bool isEllipCylinder() const;
    virtual bool isEllipCone() const;
    virtual bool isTorus() const;
    virtual bool isNurbSurface() const;
    virtual bool isDefined() const;
    virtual bool isNativeSurface(KtGeSurface *&nativeSurface) const;
    virtual KtGeExternalSurfaceImp &set(void *surface, KtGe::ExternalEntityKind kind,
                                        bool makeCopy);
    virtual bool isOwnerOfSurface() const;
    virtual KtGeExternalSurfaceImp &setToOwnSurface();

private:
    // The surface-object operations need an object that says it is one.
    const KtGeExternalSurfaceEntity *surfaceEntity() const;

    KtGeExternalObjectRef m_ref;
};

/// Asks a face object (tested first) or a surface object; other kinds, or an object that is
/// neither, give neutral answers.
class PVGEOMETRY_EXPORT KtGeExternalBoundedSurfaceImp : public KtGeSurfaceImp
{
public:
    KtGeExternalBoundedSurfaceImp();
    KtGeExternalBoundedSurfaceImp(void *surface, KtGe::ExternalEntityKind kind, bool makeCopy);
    KtGeExternalBoundedSurfaceImp(const KtGeExternalBoundedSurfaceImp &source);
    KtGeExternalBoundedSurfaceImp &operator=(const KtGeExternalBoundedSurfaceImp &source);

    // Surface operations, in the surface base's slot order.
    ~KtGeExternalBoundedSurfaceImp() override;
    KtGeImpEntity3d *copy() const override;
    KtGePoint2d paramOf(const KtGePoint3d &point,
                        const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeSurfaceImp::isOn;
    bool isOn(const KtGePoint3d &point, KtGePoint2d &param,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const override;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    double distanceTo(const KtGePoint3d &point,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isNormalReversed() const override;
    KtGeSurfaceImp &reverseNormal() override;
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const override;
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;
    /// False without an object that answers.
    bool project(const KtGePoint3d &point, KtGePoint3d &projected,
                 const KtGeTol &tol = KtGeContext::gTol) const override;

    // External-bounded-surface operations, in slot order.
    virtual KtGe::ExternalEntityKind externalSurfaceKind() const;
    virtual bool isDefined() const;
    virtual void getExternalSurface(void *&surface) const;
    virtual void getBaseSurface(KtGeSurface *&surfaceDef) const;
    virtual void getBaseSurface(KtGeExternalSurface &unboundedSurfaceDef) const;
    virtual bool isPlane() const;
    virtual bool isSphere() const;
    virtual bool isCylinder() const;
    virtual bool isCone() const;
    virtual bool isEllipCylinder() const;
    virtual bool isEllipCone() const;
    virtual bool isTorus() const;
    virtual bool isNurbs() const;
    virtual bool isExternalSurface() const;
    virtual int numContours() const;
    virtual void getContours(int &numContours, KtGeCurveBoundary *&curveBoundaries) const;
    virtual KtGeExternalBoundedSurfaceImp &set(void *surface, KtGe::ExternalEntityKind kind,
                                               bool makeCopy);
    virtual bool isOwnerOfSurface() const;
    virtual KtGeExternalBoundedSurfaceImp &setToOwnSurface();

private:
    // Which of the two object interfaces answers; both null when neither (or no object).
    const KtGeExternalFaceEntity *face() const;
    const KtGeExternalSurfaceEntity *surface() const;
    const KtGeExternalEntity *answering() const;

    KtGeExternalObjectRef m_ref;
};
