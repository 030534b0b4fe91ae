// The loader of R12 and older files (stand-in until its reader is built).
#include "PvDwgR12Loader.h"

namespace {
KtRxObject *makePvDwgR12Loader()
{
    return new PvDwgR12Loader;
}
} // namespace

KTRX_DEFINE_CLASS(PvDwgR12FileLoader, PvDwgFileController, L"PvDwgR12FileLoader",
                  L"PvDwgFileController", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgR12Loader, PvDwgR12FileLoader, L"PvDwgR12Loader", L"PvDwgR12FileLoader", 0,
                  0, 0, makePvDwgR12Loader, nullptr, nullptr)

PvDwgR12FileLoader::PvDwgR12FileLoader()
{
    // The maintenance release of these files is always 0.
    setMaintenanceRelease(0);
}

PvDwgR12FileLoader::~PvDwgR12FileLoader() = default;

Tavo::ErrorStatus PvDwgR12FileLoader::startDbLoading(KtDbDatabase *database,
                                                     KtDbHostApplicationProgressMeter *meter)
{
    (void)KtDbFilerController::startDbLoading(database, meter);
    return Tavo::eNotImplementedYet;
}

bool PvDwgR12FileLoader::supportsPartialLoading() const
{
    return false;
}

PvDwgR12Loader::PvDwgR12Loader() = default;

PvDwgR12Loader::~PvDwgR12Loader() = default;
