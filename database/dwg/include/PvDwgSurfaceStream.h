#pragma once

// A stream filer that reports the DWG version its user chooses.

#include "PvDwgStreamFiler.h"

/// Surface entities file sub-entity geometry through it into a flat buffer, in the layout of
/// the version they set.
class PVDATABASE_EXPORT PvDwgSurfaceStream : public PvDwgStreamFiler
{
public:
    PvDwgSurfaceStream() = default;
    ~PvDwgSurfaceStream() override;

    /// The version set with setVersion (31 until then) and maintenance release 8.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;

    void setVersion(KtDb::KtDbDwgVersion version) { m_version = version; }

private:
    KtDb::KtDbDwgVersion m_version = KtDb::kDwgCurrent;
};
