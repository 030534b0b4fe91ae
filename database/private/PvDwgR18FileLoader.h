#pragma once

// Not public: The loader of 2004 files.

#include "PvDwgFileLoader.h"

/// The loader of 2004 files. Until its reader is built it recognises the file only: loading answers
/// eNotImplementedYet and reads nothing.
class PVDATABASE_EXPORT PvDwgR18FileLoader : public PvDwgFileLoader
{
public:
    KTRX_DECLARE_CLASS(PvDwgR18FileLoader)

    PvDwgR18FileLoader();
    ~PvDwgR18FileLoader() override;

    /// Stores the database and the meter; eNotImplementedYet.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
};
