// The loader of R13 to 2000 files (stand-in until its reader is built).
#include "PvDwgFileLoader.h"

namespace {
KtRxObject *makePvDwgFileLoader()
{
    return new PvDwgFileLoader;
}
} // namespace

KTRX_DEFINE_CLASS(PvDwgFileLoader, PvDwgInController, L"PvDwgFileLoader", L"PvDwgInController", 0,
                  0, 0, makePvDwgFileLoader, nullptr, nullptr)

PvDwgFileLoader::PvDwgFileLoader() = default;

PvDwgFileLoader::~PvDwgFileLoader() = default;

Tavo::ErrorStatus PvDwgFileLoader::startDbLoading(KtDbDatabase *database,
                                                  KtDbHostApplicationProgressMeter *meter)
{
    (void)KtDbFilerController::startDbLoading(database, meter);
    return Tavo::eNotImplementedYet;
}
