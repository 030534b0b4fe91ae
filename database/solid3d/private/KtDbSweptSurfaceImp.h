#pragma once

// Not public: the implementation of swept surfaces.

#include "KtDbSurfaceImp.h"
#include "KtDbSweepOptions.h"
#include "KtGeMatrix3d.h"

/// The transforms, options, profile and path of a swept surface, kept as filed.
class PVDATABASE_EXPORT KtDbSweptSurfaceImp : public KtDbSurfaceImp
{
public:
    explicit KtDbSweptSurfaceImp(KtDbObject *owner);
    /// Deletes the profile and the path, then the options.
    ~KtDbSweptSurfaceImp() override;

    /// The surface fields (their failure returned at once), the options, the profile's and the
    /// path's transforms, the profile's and the path's records.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Not at "AcDbSweptSurface": eOk with the defaults. 90 profile, 91 path, 40 and 41 the
    /// transforms, 42 the options (which read the rest); a filer error gives eBadDxfSequence.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// The surface groups, 100, 90 profile, 91 path, sixteen 40, sixteen 41, the options.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Before a save to R13 to 2004 one "AcDbSavedByObjectVersion" pair, taken back after it.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    /// Prints nothing.
    void list() const override {}

    const KtGeMatrix3d &sweepEntityMatrix() const { return m_sweepEntityMatrix; }

    const KtGeMatrix3d &pathEntityMatrix() const { return m_pathEntityMatrix; }

    const KtDbSweepOptions &sweepOptions() const { return *m_sweepOptions; }

    const KtDbEntity *sweepEntity() const { return m_sweepEntity; }

    const KtDbEntity *pathEntity() const { return m_pathEntity; }

private:
    KtGeMatrix3d m_sweepEntityMatrix;
    KtGeMatrix3d m_pathEntityMatrix;
    KtDbSweepOptions *m_sweepOptions;
    KtDbEntity *m_sweepEntity = nullptr;
    KtDbEntity *m_pathEntity = nullptr;
};
