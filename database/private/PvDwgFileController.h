#pragma once

// Not public: the controller base of the DWG loaders and writers.

#include "KtDbFilerController.h"

/// What the DWG loaders and writers of every generation share beyond the plain controller.
class PVDATABASE_EXPORT PvDwgFileController : public KtDbFilerController
{
public:
    KTRX_DECLARE_CLASS(PvDwgFileController)

    PvDwgFileController();
    ~PvDwgFileController() override;
};

/// The reading side of the DWG controllers.
class PVDATABASE_EXPORT PvDwgInController : public PvDwgFileController
{
public:
    KTRX_DECLARE_CLASS(PvDwgInController)

    PvDwgInController();
    ~PvDwgInController() override;
};
