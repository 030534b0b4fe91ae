// The loader of 2007 files (stand-in until its reader is built).
#include "PvDwgR21FileLoader.h"

namespace {
KtRxObject *makePvDwgR21FileLoader()
{
    return new PvDwgR21FileLoader;
}
} // namespace

KTRX_DEFINE_CLASS(PvDwgR21FileLoader, PvDwgFileLoader, L"PvDwgR21FileLoader", L"PvDwgFileLoader", 0,
                  0, 0, makePvDwgR21FileLoader, nullptr, nullptr)

PvDwgR21FileLoader::PvDwgR21FileLoader() = default;

PvDwgR21FileLoader::~PvDwgR21FileLoader() = default;

Tavo::ErrorStatus PvDwgR21FileLoader::startDbLoading(KtDbDatabase *database,
                                                     KtDbHostApplicationProgressMeter *meter)
{
    (void)KtDbFilerController::startDbLoading(database, meter);
    return Tavo::eNotImplementedYet;
}
