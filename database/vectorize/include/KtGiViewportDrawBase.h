// One object that is both a viewport draw and its geometry.
#pragma once

#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"

/// geometry() answers the object itself; everything else is left to the derived class.
class PVDATABASE_EXPORT KtGiViewportDrawBase : public KtGiViewportDraw, public KtGiViewportGeometry
{
public:
    ~KtGiViewportDrawBase() override;

    KtGiViewportGeometry &geometry() const override;
};
