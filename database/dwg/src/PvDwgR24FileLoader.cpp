// The loader of 2010 and 2013 files (stand-in until its reader is built).
#include "PvDwgR24FileLoader.h"

namespace {
KtRxObject *makePvDwgR24FileLoader()
{
    return new PvDwgR24FileLoader;
}
} // namespace

KTRX_DEFINE_CLASS(PvDwgR24FileLoader, PvDwgR18FileLoader, L"PvDwgR24FileLoader",
                  L"PvDwgR18FileLoader", 0, 0, 0, makePvDwgR24FileLoader, nullptr, nullptr)

PvDwgR24FileLoader::PvDwgR24FileLoader() = default;

PvDwgR24FileLoader::~PvDwgR24FileLoader() = default;

Tavo::ErrorStatus PvDwgR24FileLoader::startDbLoading(KtDbDatabase *database,
                                                     KtDbHostApplicationProgressMeter *meter)
{
    (void)KtDbFilerController::startDbLoading(database, meter);
    return Tavo::eNotImplementedYet;
}
