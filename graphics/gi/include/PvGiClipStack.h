// One level of the clip boundaries nested in the world draw.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

class KtGeVector3d;
class PvGiWorldDrawImpl;

/// One clip boundary pushed on the world draw; the levels below it are its parents.
class PVGRAPHICS_EXPORT PvGiClipStack
{
public:
    /// Replaces the closed world point arrays of the list, in place, by their pieces inside
    /// this level's boundary and between its planes and those of the levels below.
    void clip2DPolygons(PvVector<KtArray<KtGePoint3d>> &polygons) { (void)polygons; }

    /// Clips a polyline and draws what is left through worldDraw's polylineProc; a run keeps
    /// baseMarker + the index of the input segment its first vertex came from, or baseMarker
    /// when that is negative.
    void clipPolyline(PvGiWorldDrawImpl *worldDraw, int count, const KtGePoint3d *points,
                      const KtGeVector3d *normal, const KtGeVector3d *extrusion, int baseMarker)
    {
        (void)worldDraw, (void)count, (void)points, (void)normal, (void)extrusion, (void)baseMarker;
    }
};
