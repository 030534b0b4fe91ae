// The builders of the solid modeler on a system without one: every body keeps the points of its
// edge, so that the hidden-line modes can at least show the edges.

#include "PvModeler.h"

#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "PvModelerPoints.h"

#include <utility>

namespace {

// Returns the number of bodies made. On 0 both pointers are null; a region never comes without its
// edge. The caller owns what it gets and gives it back through pvModelerDeleteBody.
int modelerCurveBodies(const KtGeEllipArc3d &arc, const KtCmEntityColor &color, int kind,
                       PvModelerBody *&edge, PvModelerBody *&region)
{
    edge = nullptr;
    region = nullptr;
    if (kind != kPvModelerEdge && kind != kPvModelerEdgeAndRegion)
        return 0;
    bool closed = false;
    std::vector<KtGePoint3d> points = pvModelerSampleArc(arc, closed);
    // A region needs a full turn. Half an ellipse, 36 chords and 37 points, gives an edge for
    // kPvModelerEdge but nothing at all for kPvModelerEdgeAndRegion.
    if (points.size() < 2 || (kind == kPvModelerEdgeAndRegion && !closed))
        return 0;
    // The region copies the points, so it has to be built before the edge moves them away.
    if (kind == kPvModelerEdgeAndRegion)
        region = new PvModelerBody(PvModelerBody::kRegion, points, color);
    edge = new PvModelerBody(PvModelerBody::kEdge, std::move(points), color);
    return region ? 2 : 1;
}

} // namespace

PvModelerBody::PvModelerBody(Kind kind, std::vector<KtGePoint3d> points,
                             const KtCmEntityColor &color)
    : m_kind(kind), m_points(std::move(points)), m_color(color)
{}

PvModelerBody::~PvModelerBody() = default;

int pvModelerCreateCircleArcEdgeOrRegion(const KtGeCircArc3d &arc, const KtCmEntityColor &color,
                                         int kind, PvModelerBody *&edge, PvModelerBody *&region)
{
    edge = nullptr;
    region = nullptr;
    // Tested before the conversion because pvModelerSampleArc checks radii and sweep but not the
    // normal.
    if (!pvModelerCircleUsable(arc))
        return 0;
    return modelerCurveBodies(KtGeEllipArc3d(arc), color, kind, edge, region);
}

int pvModelerCreateEllipseEdgeOrRegion(const KtGeEllipArc3d &arc, const KtCmEntityColor &color,
                                       int kind, PvModelerBody *&edge, PvModelerBody *&region)
{
    return modelerCurveBodies(arc, color, kind, edge, region);
}

// Bodies are appended and earlier entries of the lists stay. One call makes an edge or a region,
// never both: kPvModelerEdgeAndRegion returns 0 here.
int pvModelerCreatePolylineEdgeOrRegion(int count, const KtGePoint3d *points,
                                        const KtCmEntityColor &color, int kind,
                                        std::vector<PvModelerBody *> &edges,
                                        std::vector<PvModelerBody *> &regions, bool forHide)
{
    (void)forHide;
    if (!points || count < 2)
        return 0;
    std::vector<KtGePoint3d> chain(points, points + count);
    if (kind == kPvModelerEdge) {
        edges.push_back(new PvModelerBody(PvModelerBody::kEdge, std::move(chain), color));
        return 1;
    }
    if (kind != kPvModelerFace || count < 3)
        return 0;
    // A region's outline ends on its first point: four distinct corners are stored as five points,
    // while a chain already closed is kept as given.
    if (!chain.front().isEqualTo(chain.back()))
        chain.push_back(chain.front());
    regions.push_back(new PvModelerBody(PvModelerBody::kRegion, std::move(chain), color));
    return 1;
}

// Null is allowed and does nothing.
void pvModelerDeleteBody(PvModelerBody *body)
{
    delete body;
}
