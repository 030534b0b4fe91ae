// An in-memory filer for the tests: a copy filer whose version a test may choose.
#pragma once

#include "KtDbDwgFilerBase.h"

#include <vector>

class PvDbMemoryTestFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    using KtDbDwgFilerBase::KtDbDwgFilerBase;

    int filerType() const override { return KtDb::kCopyFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    KtDb::KtDbDwgVersion m_version = KtDb::kDwgCurrent;

    std::vector<unsigned char> bytes() const
    {
        const auto *data = buffer().data();
        return std::vector<unsigned char>(data, data + buffer().length());
    }

    /// Back to the start for reading.
    void rewindForRead() { (void)buffer().setPosition(0); }
};
