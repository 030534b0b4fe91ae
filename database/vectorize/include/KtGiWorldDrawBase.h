// One object that is both a world draw and its geometry.
#pragma once

#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"

/// geometry() answers the object itself; everything else is left to the derived class.
class PVDATABASE_EXPORT KtGiWorldDrawBase : public KtGiWorldDraw, public KtGiWorldGeometry
{
public:
    ~KtGiWorldDrawBase() override;

    KtGiWorldGeometry &geometry() const override;
};
