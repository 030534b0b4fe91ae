#pragma once

// Not public: the implementation of filters and of the spatial filter.

#include "KtArray.h"
#include "KtDbImpObject.h"
#include "KtGePoint2d.h"
#include "KtGiClipBoundary.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtRxClass;

/// No data of its own.
class PVDATABASE_EXPORT KtDbFilterImp : public KtDbImpObject
{
public:
    explicit KtDbFilterImp(KtDbObject *facade);
    ~KtDbFilterImp() override;

    /// Null.
    virtual KtRxClass *indexClass() const;
};

/// The stored boundary is the KtGiClipBoundary base; its draw-boundary flag is not used here
/// and is false in every boundary handed out.
class PVDATABASE_EXPORT KtDbSpatialFilterImp : public KtDbFilterImp, public KtGiClipBoundary
{
public:
    explicit KtDbSpatialFilterImp(KtDbObject *facade);
    ~KtDbSpatialFilterImp() override;

    KtRxClass *indexClass() const override;

    /// Copies everything but the draw-boundary flag, and the enabled flag; forgets the inverted
    /// boundary. The write-open status.
    Tavo::ErrorStatus setDefinition(const KtGiClipBoundary &boundary, bool enabled);
    /// The stored boundary (the inverted polygon instead when inverted), draw boundary false;
    /// the enabled flag. The last argument is not used. eOk.
    Tavo::ErrorStatus getDefinition(KtGiClipBoundary &boundary, bool &enabled, bool) const;
    /// The boundary as drawing uses it: as getDefinition, but a matrix that is singular within
    /// 1e-300 is replaced by the identity, and the frame is drawn when the filter's database
    /// sets XCLIPFRAME.
    void getClipBoundary(KtGiClipBoundary &boundary) const;

    bool isEnabled() const { return m_enabled; }

    /// Whether the clip shows what lies outside the polygon.
    bool isInverted() const { return m_inverted; }

    void setInverted(bool inverted) { m_inverted = inverted; }

    /// The inverted polygon: the cached one when it has been computed, otherwise the boundary
    /// points.
    const KtArray<KtGePoint2d> &invertedClip() const;

    /// Caches the inverted polygon computed for the current boundary.
    void setInvertedClip(const KtArray<KtGePoint2d> &points) { m_invertedPoints = points; }

private:
    bool m_inverted = false;
    KtArray<KtGePoint2d> m_invertedPoints{0, 8};
    bool m_enabled = true;
};
