#pragma once

// Not public: The loader of 2007 files.

#include "PvDwgFileLoader.h"

/// The loader of 2007 files. Until its reader is built it recognises the file only: loading answers
/// eNotImplementedYet and reads nothing.
class PVDATABASE_EXPORT PvDwgR21FileLoader : public PvDwgFileLoader
{
public:
    KTRX_DECLARE_CLASS(PvDwgR21FileLoader)

    PvDwgR21FileLoader();
    ~PvDwgR21FileLoader() override;

    /// Stores the database and the meter; eNotImplementedYet.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
};
