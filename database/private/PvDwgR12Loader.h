#pragma once

// Not public: the loader of R12 and older files.

#include "PvDwgFileController.h"

/// The loader of R12 and older files. Until its reader is built it recognises the file only:
/// loading answers eNotImplementedYet and reads nothing.
class PVDATABASE_EXPORT PvDwgR12FileLoader : public PvDwgFileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgR12FileLoader)

    PvDwgR12FileLoader();
    ~PvDwgR12FileLoader() override;

    /// Stores the database and the meter; eNotImplementedYet.
    Tavo::ErrorStatus startDbLoading(KtDbDatabase *database,
                                     KtDbHostApplicationProgressMeter *meter) override;
    /// False: everything is read at once.
    bool supportsPartialLoading() const override;
};

/// The R12 loader the version selection makes.
class PVDATABASE_EXPORT PvDwgR12Loader : public PvDwgR12FileLoader
{
public:
    KTRX_DECLARE_CLASS(PvDwgR12Loader)

    PvDwgR12Loader();
    ~PvDwgR12Loader() override;
};
