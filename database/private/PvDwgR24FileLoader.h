#pragma once

// Not public: The loader of 2010 and 2013 files.

#include "PvDwgR18FileLoader.h"

/// The loader of 2010 and 2013 files. Until its reader is built it recognises the file only: loading answers
/// eNotImplementedYet and reads nothing.
class PVDATABASE_EXPORT PvDwgR24FileLoader : public PvDwgR18FileLoader
{
public:
    KTRX_DECLARE_CLASS(PvDwgR24FileLoader)

    PvDwgR24FileLoader();
    ~PvDwgR24FileLoader() override;

    /// Stores the database and the meter; eNotImplementedYet.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
};
