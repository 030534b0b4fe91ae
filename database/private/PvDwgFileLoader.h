#pragma once

// Not public: The loader of R13 to 2000 files.

#include "PvDwgFileController.h"

/// The loader of R13 to 2000 files. Until its reader is built it recognises the file only: loading answers
/// eNotImplementedYet and reads nothing.
class PVDATABASE_EXPORT PvDwgFileLoader : public PvDwgInController
{
public:
    KTRX_DECLARE_CLASS(PvDwgFileLoader)

    PvDwgFileLoader();
    ~PvDwgFileLoader() override;

    /// Stores the database and the meter; eNotImplementedYet.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
};
