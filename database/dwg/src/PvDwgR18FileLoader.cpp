// The loader of 2004 files (stand-in until its reader is built).
#include "PvDwgR18FileLoader.h"

namespace {
KtRxObject *makePvDwgR18FileLoader()
{
    return new PvDwgR18FileLoader;
}
} // namespace

KTRX_DEFINE_CLASS(PvDwgR18FileLoader, PvDwgFileLoader, L"PvDwgR18FileLoader", L"PvDwgFileLoader", 0,
                  0, 0, makePvDwgR18FileLoader, nullptr, nullptr)

PvDwgR18FileLoader::PvDwgR18FileLoader() = default;

PvDwgR18FileLoader::~PvDwgR18FileLoader() = default;

Tavo::ErrorStatus PvDwgR18FileLoader::startDbLoading(KtDbDatabase *database,
                                                     KtDbHostApplicationProgressMeter *meter)
{
    (void)KtDbFilerController::startDbLoading(database, meter);
    return Tavo::eNotImplementedYet;
}
