#pragma once

// Not public: the data and the filing of the revolved surface.

#include "KtDbRevolveOptions.h"
#include "KtDbSurfaceImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

class KtDbEntity;

/// The revolution's options, transform, axis, angles, draft distances, profile (an entity
/// outside any database, owned here) and solid flag.
class PVDATABASE_EXPORT KtDbRevolvedSurfaceImp : public KtDbSurfaceImp
{
public:
    explicit KtDbRevolvedSurfaceImp(KtDbObject *owner);
    ~KtDbRevolvedSurfaceImp() override;
    KtDbRevolvedSurfaceImp(const KtDbRevolvedSurfaceImp &) = delete;
    KtDbRevolvedSurfaceImp &operator=(const KtDbRevolvedSurfaceImp &) = delete;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Not at "AcDbRevolvedSurface": eOk and the defaults. The matrix takes 42 groups only: the
    /// first group of another code ends it and is read as itself.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Prints nothing.
    void list() const override;

    const KtDbRevolveOptions &revolveOptions() const { return m_revolveOptions; }

    const KtGeMatrix3d &revolvedEntityTransform() const { return m_revolvedEntityTransform; }

    const KtGePoint3d &axisPoint() const { return m_axisPoint; }

    const KtGeVector3d &axisVector() const { return m_axisVector; }

    double revolveAngle() const { return m_revolveAngle; }

    double startAngle() const { return m_startAngle; }

    double startDraftDist() const { return m_startDraftDist; }

    double endDraftDist() const { return m_endDraftDist; }

    const KtDbEntity *revolveEntity() const { return m_revolveEntity; }

    bool solid() const { return m_solid; }

private:
    KtDbRevolveOptions m_revolveOptions;
    KtGeMatrix3d m_revolvedEntityTransform;
    KtGePoint3d m_axisPoint;
    KtGeVector3d m_axisVector;
    double m_revolveAngle = 0.0;
    double m_startAngle = 0.0;
    double m_startDraftDist = 0.0;
    double m_endDraftDist = 0.0;
    KtDbEntity *m_revolveEntity = nullptr;
    bool m_solid = false;
};
