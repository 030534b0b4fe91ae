// A trimmed face defined by an outside modeler.
#pragma once

#include "KtGeExternalEntity.h"
#include "KtGeSurface.h"
#include "PvGeometryExport.h"

class KtGeCurveBoundary;
class KtGeExternalSurface;

/// Type id kExternalBoundedSurface. Of kind kOutsideModelerEntity the kept pointer is a face
/// object (KtGeExternalFaceEntity) or a surface object (KtGeExternalSurfaceEntity) and the
/// queries are answered by it; otherwise they give neutral answers.
class PVGEOMETRY_EXPORT KtGeExternalBoundedSurface : public KtGeSurface
{
public:
    /// No object, kind kNoExternalEntity.
    KtGeExternalBoundedSurface();
    KtGeExternalBoundedSurface(void *surface, KtGe::ExternalEntityKind surfaceKind,
                               bool makeCopy = true);
    KtGeExternalBoundedSurface(const KtGeExternalBoundedSurface &source);
    KtGeExternalBoundedSurface &operator=(const KtGeExternalBoundedSurface &source);

    KtGe::ExternalEntityKind externalSurfaceKind() const;
    bool isDefined() const;
    /// The kept pointer (not a copy).
    void getExternalSurface(void *&surface) const;
    /// For a surface object that is not native, a new KtGeExternalSurface owning a copy of it;
    /// the caller owns what is written. Nothing is written without an object.
    void getBaseSurface(KtGeSurface *&surfaceDef) const;
    void getBaseSurface(KtGeExternalSurface &unboundedSurfaceDef) const;
    bool isPlane() const;
    bool isSphere() const;
    bool isCylinder() const;
    bool isCone() const;
    bool isTorus() const;
    bool isNurbs() const;
    bool isExternalSurface() const;
    int numContours() const;
    /// A new array (delete[]) owned by the caller; nothing written without a face object.
    void getContours(int &numContours, KtGeCurveBoundary *&curveBoundaries) const;
    KtGeExternalBoundedSurface &set(void *surface, KtGe::ExternalEntityKind surfaceKind,
                                    bool makeCopy = true);
    bool isOwnerOfSurface() const;
    KtGeExternalBoundedSurface &setToOwnSurface();
};
