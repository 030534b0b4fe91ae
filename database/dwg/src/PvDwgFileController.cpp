// The controller base of the DWG loaders and writers.
#include "PvDwgFileController.h"

KTRX_DEFINE_CLASS(PvDwgFileController, KtDbFilerController, L"PvDwgFileController",
                  L"AcDbFilerController", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(PvDwgInController, PvDwgFileController, L"PvDwgInController",
                  L"PvDwgFileController", 0, 0, 0, nullptr, nullptr, nullptr)

PvDwgFileController::PvDwgFileController() = default;

PvDwgFileController::~PvDwgFileController() = default;

PvDwgInController::PvDwgInController() = default;

PvDwgInController::~PvDwgInController() = default;
