#pragma once

// Not public: the implementation of extruded surfaces.

#include "KtDbSurfaceImp.h"
#include "KtDbSweepOptions.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"

/// The options, transform, vector and profile of an extruded surface, kept as filed.
class PVDATABASE_EXPORT KtDbExtrudedSurfaceImp : public KtDbSurfaceImp
{
public:
    explicit KtDbExtrudedSurfaceImp(KtDbObject *owner);
    /// Deletes the profile, then the options.
    ~KtDbExtrudedSurfaceImp() override;

    /// The surface fields (their failure returned at once), the options, Vector3d, the 16
    /// doubles of the transform and the profile's record.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Not at "AcDbExtrudedSurface": eOk with the defaults. 10 vector, 40 matrix, 42 the
    /// options (which read the rest), 90 the profile; a filer error gives eBadDxfSequence.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// The surface groups, 100, the profile with 90, 10, sixteen 40, the options' groups.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Before a save to R13 to 2004 one "AcDbSavedByObjectVersion" pair, taken back after it.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    /// Prints nothing.
    void list() const override {}

    const KtDbSweepOptions &sweepOptions() const { return *m_sweepOptions; }

    const KtGeMatrix3d &extrudedEntityTransform() const { return m_extrudedEntityTransform; }

    const KtGeVector3d &sweepVector() const { return m_sweepVector; }

    const KtDbEntity *sweepEntity() const { return m_sweepEntity; }

private:
    KtDbSweepOptions *m_sweepOptions;
    KtGeMatrix3d m_extrudedEntityTransform;
    KtGeVector3d m_sweepVector;
    KtDbEntity *m_sweepEntity = nullptr;
};
