// The two halves of the world draw as a drawable sees it: a world draw that is its own world
// geometry, and a viewport draw that is its own viewport geometry.
#pragma once

#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "PvGraphicsExport.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

/// A world draw whose geometry is the object itself.
class PVGRAPHICS_EXPORT PvGiWorldDrawBase : public TavoGiWorldDraw, public TavoGiWorldGeometry
{
public:
    ~PvGiWorldDrawBase() override;

    KtGiWorldGeometry &geometry() const override;
    TavoGiWorldGeometry &tavoGeometry() const override;
};

/// A viewport draw whose geometry is the object itself.
class PVGRAPHICS_EXPORT PvGiViewportDrawBase : public KtGiViewportDraw, public KtGiViewportGeometry
{
public:
    ~PvGiViewportDrawBase() override;

    KtGiViewportGeometry &geometry() const override;
};
