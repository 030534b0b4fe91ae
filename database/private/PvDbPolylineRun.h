#pragma once

// Not public: the vertex runs of 2D and 3D polylines and the arcs of their bulged segments, as
// the entities that intersect a polyline read them.

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "TavoErrorStatus.h"

class KtDb2dPolyline;
class KtDb3dPolyline;
class KtGeCircArc3d;

/// The world positions and bulges of a 2D polyline's vertices in chain order. A polyline in a
/// database opens each vertex for read by its id: the first that fails to open ends the read with
/// that status (what was read before stays). One outside a database takes its vertex entities
/// from the chain. Erased vertices are left out. eOk otherwise.
Tavo::ErrorStatus pvDbRead2dPolylineRun(const KtDb2dPolyline &polyline,
                                        KtArray<KtGePoint3d> &positions, KtArray<double> &bulges);

/// The positions of a 3D polyline's vertices, read as pvDbRead2dPolylineRun reads a 2D one.
Tavo::ErrorStatus pvDbRead3dPolylineRun(const KtDb3dPolyline &polyline,
                                        KtArray<KtGePoint3d> &positions);

/// The circular arc of the polyline segment from a to b with the given bulge (the tangent of a
/// quarter of its included angle, anticlockwise about normal when positive): it starts at a and
/// ends at b. false, arc unchanged, for a straight segment (|bulge| at most 1e-10), coincident
/// ends, a zero normal or a bulge too large for the arc to be made.
bool pvDbBulgedSegmentArc(const KtGePoint3d &a, const KtGePoint3d &b, double bulge,
                          const KtGeVector3d &normal, KtGeCircArc3d &arc);
