// The solid modeler's edge and region builders and the bodies they make.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGePoint3d.h"
#include "PvModelerExport.h"

#include <vector>

class KtGeCircArc3d;
class KtGeEllipArc3d;

/// What the builders are asked to make.
enum PvModelerBuildKind : int {
    kPvModelerEdge = 0,          ///< an open edge (a curve) or an open chain of edges (points)
    kPvModelerFace = 1,          ///< a closed chain of points as a planar region
    kPvModelerEdgeAndRegion = 2, ///< a closed curve as an edge and the region it bounds
};

/// A body of the solid modeler: an edge or a planar region. This system has no solid modeler:
/// a body keeps the points of its edge, and a region the points of its boundary with the first
/// point repeated at the end. Bodies are made by the builders below and deleted with
/// pvModelerDeleteBody.
class PVMODELER_EXPORT PvModelerBody
{
public:
    enum Kind : int { kEdge = 0, kRegion = 1 };

    PvModelerBody(Kind kind, std::vector<KtGePoint3d> points, const KtCmEntityColor &color);
    PvModelerBody(const PvModelerBody &) = delete;
    PvModelerBody &operator=(const PvModelerBody &) = delete;
    ~PvModelerBody();

    Kind kind() const { return m_kind; }

    bool isRegion() const { return m_kind == kRegion; }

    /// The edge's points in order; a region's boundary, closed.
    const std::vector<KtGePoint3d> &points() const { return m_points; }

    const KtCmEntityColor &color() const { return m_color; }

private:
    Kind m_kind;
    std::vector<KtGePoint3d> m_points;
    KtCmEntityColor m_color;
};

/// Hands a circular arc to the modeler: kind 0 makes its edge, kind 2 (a full circle) its edge
/// and the region inside. The result is the number of bodies made, written to edge and region
/// (null where none was made); 0 for an arc of no radius or sweep, an unknown kind, or kind 2
/// of an arc that is not closed. The caller owns the bodies.
PVMODELER_EXPORT int pvModelerCreateCircleArcEdgeOrRegion(const KtGeCircArc3d &arc,
                                                          const KtCmEntityColor &color, int kind,
                                                          PvModelerBody *&edge,
                                                          PvModelerBody *&region);
/// The same for an elliptical arc.
PVMODELER_EXPORT int pvModelerCreateEllipseEdgeOrRegion(const KtGeEllipArc3d &arc,
                                                        const KtCmEntityColor &color, int kind,
                                                        PvModelerBody *&edge,
                                                        PvModelerBody *&region);
/// Hands a chain of count points to the modeler: kind 0 appends one edge of the open chain to
/// edges (at least 2 points), kind 1 one region of the closed chain to regions (at least 3
/// points; the chain is closed when its last point is not its first). The result is the
/// number of bodies made; 0 for null points, too few points or another kind. forHide tells
/// the modeler that the chain is a hatch's pattern line; the stand-in makes no difference.
PVMODELER_EXPORT int pvModelerCreatePolylineEdgeOrRegion(int count, const KtGePoint3d *points,
                                                         const KtCmEntityColor &color, int kind,
                                                         std::vector<PvModelerBody *> &edges,
                                                         std::vector<PvModelerBody *> &regions,
                                                         bool forHide);
/// Deletes a body made by the builders; nothing for null.
PVMODELER_EXPORT void pvModelerDeleteBody(PvModelerBody *body);
