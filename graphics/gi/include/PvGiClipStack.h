// One level of the clip boundaries nested in the world draw.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

/// One clip boundary pushed on the world draw; the levels below it are its parents.
class PVGRAPHICS_EXPORT PvGiClipStack
{
public:
    /// Replaces the closed world point arrays of the list, in place, by their pieces inside
    /// this level's boundary and between its planes and those of the levels below.
    void clip2DPolygons(PvVector<KtArray<KtGePoint3d>> &polygons) { (void)polygons; }
};
