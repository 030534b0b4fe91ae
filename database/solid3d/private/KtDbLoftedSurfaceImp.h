#pragma once

// Not public: the data and the filing of the lofted surface.

#include "KtArray.h"
#include "KtDbLoftOptions.h"
#include "KtDbSurfaceImp.h"
#include "KtGeMatrix3d.h"

class KtDbEntity;

/// The loft's transform, options, cross sections, guides and path (entities outside any
/// database, owned here; a slot whose record could not be read is null) and the solid flag.
class PVDATABASE_EXPORT KtDbLoftedSurfaceImp : public KtDbSurfaceImp
{
public:
    explicit KtDbLoftedSurfaceImp(KtDbObject *owner);
    ~KtDbLoftedSurfaceImp() override;
    KtDbLoftedSurfaceImp(const KtDbLoftedSurfaceImp &) = delete;
    KtDbLoftedSurfaceImp &operator=(const KtDbLoftedSurfaceImp &) = delete;

    /// The surface fields, the transform, the counts, the options and the records. The counts
    /// are bounded by the data left (each record takes one Int32 at least).
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Not at "AcDbLoftedSurface": eOk and the defaults.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Prints nothing.
    void list() const override;

    const KtGeMatrix3d &loftedEntityTransform() const { return m_loftedEntityTransform; }

    const KtDbLoftOptions &loftOptions() const { return m_loftOptions; }

    const KtArray<KtDbEntity *> &crossSections() const { return m_crossSections; }

    const KtArray<KtDbEntity *> &guideCurves() const { return m_guideCurves; }

    const KtDbEntity *pathEntity() const { return m_pathEntity; }

    bool solid() const { return m_solid; }

private:
    /// Deletes every entity held and empties the lists.
    void freeEntities();

    KtGeMatrix3d m_loftedEntityTransform;
    KtDbLoftOptions m_loftOptions;
    KtArray<KtDbEntity *> m_crossSections;
    KtArray<KtDbEntity *> m_guideCurves;
    KtDbEntity *m_pathEntity = nullptr;
    bool m_solid = false;
};
