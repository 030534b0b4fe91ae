// An unbounded surface defined by an outside modeler.
#pragma once

#include "KtGeExternalEntity.h"
#include "KtGeSurface.h"
#include "PvGeometryExport.h"

/// Type id kExternalSurface. Of kind kOutsideModelerEntity the kept pointer is a
/// KtGeExternalEntity and every surface query is answered by it; of any other kind, or without
/// an object, the queries give neutral answers (false, the origin, nothing written).
class PVGEOMETRY_EXPORT KtGeExternalSurface : public KtGeSurface
{
public:
    /// No object, kind kNoExternalEntity.
    KtGeExternalSurface();
    /// With makeCopy an object of kind kOutsideModelerEntity is copied and owned.
    KtGeExternalSurface(void *surface, KtGe::ExternalEntityKind surfaceKind, bool makeCopy = true);
    KtGeExternalSurface(const KtGeExternalSurface &source);
    KtGeExternalSurface &operator=(const KtGeExternalSurface &source);

    /// The kept pointer (not a copy).
    void getExternalSurface(void *&surface) const;
    KtGe::ExternalEntityKind externalSurfaceKind() const;
    bool isPlane() const;
    bool isSphere() const;
    bool isCylinder() const;
    bool isCone() const;
    bool isTorus() const;
    bool isNurbSurface() const;
    /// True when a pointer is kept.
    bool isDefined() const;
    /// True with a new library surface (the caller owns it) when the object has one.
    bool isNativeSurface(KtGeSurface *&nativeSurface) const;
    /// An object owned before is deleted unless it is kept.
    KtGeExternalSurface &set(void *surface, KtGe::ExternalEntityKind surfaceKind,
                             bool makeCopy = true);
    bool isOwnerOfSurface() const;
    /// Replaces a borrowed object by an owned copy; nothing when already owning.
    KtGeExternalSurface &setToOwnSurface();
};
