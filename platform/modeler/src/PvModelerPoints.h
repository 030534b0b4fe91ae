// The points the stand-in modeler keeps for the edges of curves.
#pragma once

#include "KtGePoint3d.h"

#include <vector>

class KtGeCircArc3d;
class KtGeEllipArc3d;

/// The points of the ellipse from its start to its end angle, both included; a full turn ends
/// exactly on its first point and sets closed. Empty for a curve of no size or sweep.
std::vector<KtGePoint3d> pvModelerSampleArc(const KtGeEllipArc3d &arc, bool &closed);

/// Whether a circular arc has a radius and a normal the modeler can use.
bool pvModelerCircleUsable(const KtGeCircArc3d &arc);
