// An in-memory DWG filer for the dictionary tests: kind and version chosen by the test.
#pragma once

#include "KtDbDwgFilerBase.h"

class PvXrecTestFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit PvXrecTestFiler(int type = KtDb::kCopyFiler,
                             KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent)
        : m_type(type), m_version(version)
    {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    void rewindForRead() { (void)seek(0, 0); }

    int m_type;
    KtDb::KtDbDwgVersion m_version;
};
