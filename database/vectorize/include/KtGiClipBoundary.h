// The clip boundary a drawable pushes onto the geometry for what it draws next.
#pragma once

#include "KtArray.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// A polygon in a plane, with optional front and back clip planes along the plane's normal.
/// The points lie in clip space; two points stand for the axis-aligned rectangle they span.
/// A distance of 1e300 means that there is no such clip plane. A plain value: copies are deep.
class KtGiClipBoundary
{
public:
    /// Normal of the clip plane, in the block's coordinates.
    KtGeVector3d m_normal{0.0, 0.0, 0.0};
    /// Origin of the clip plane.
    KtGePoint3d m_point;
    /// The clip polygon in clip space.
    KtArray<KtGePoint2d> m_points{0, 8};
    /// Block coordinates to clip space.
    KtGeMatrix3d m_toClipSpace;
    /// The inverse of the block reference's transform when the clip was made.
    KtGeMatrix3d m_inverseBlockRefXform;
    bool m_clipFront = false;
    bool m_clipBack = false;
    /// Along the clip-space Z axis.
    double m_frontClipZ = 1e300;
    double m_backClipZ = 1e300;
    /// Whether the drawable shows the boundary as a frame.
    bool m_drawBoundary = false;
};
