// The builders of the solid modeler on a system without one: every body keeps the points of its
// edge, so that the hidden-line modes can at least show the edges.

#include "PvModeler.h"

#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kModelerTwoPi = 6.283185307179586;
/// Chords per full turn of a sampled curve: the stand-in knows no view to follow.
constexpr int kModelerChordsPerTurn = 72;
constexpr double kModelerZero = 1e-10;

/// The points of the ellipse from its start to its end angle, both included; a full turn ends
/// exactly on its first point. Empty for a curve of no size or sweep.
std::vector<KtGePoint3d> modelerSample(const KtGeEllipArc3d &arc, bool &closed)
{
    std::vector<KtGePoint3d> points;
    closed = false;
    const double major = arc.majorRadius();
    const double minor = arc.minorRadius();
    const double start = arc.startAng();
    const double sweep = arc.endAng() - start;
    if (!std::isfinite(major) || !std::isfinite(minor) || !std::isfinite(sweep)
        || major <= kModelerZero || minor <= kModelerZero || sweep <= kModelerZero)
        return points;
    closed = sweep >= kModelerTwoPi - 1e-9;
    const double turns = std::fmin(sweep, kModelerTwoPi) / kModelerTwoPi;
    const int chords = std::max(1, static_cast<int>(std::ceil(turns * kModelerChordsPerTurn)));
    const KtGePoint3d center = arc.center();
    const KtGeVector3d a = arc.majorAxis().normal() * major;
    const KtGeVector3d b = arc.minorAxis().normal() * minor;
    points.reserve(static_cast<std::size_t>(chords) + 1);
    for (int i = 0; i <= chords; ++i) {
        const double t = start + sweep * i / chords;
        points.push_back(center + a * std::cos(t) + b * std::sin(t));
    }
    if (closed)
        points.back() = points.front();
    return points;
}

int modelerCurveBodies(const KtGeEllipArc3d &arc, const KtCmEntityColor &color, int kind,
                       PvModelerBody *&edge, PvModelerBody *&region)
{
    edge = nullptr;
    region = nullptr;
    if (kind != kPvModelerEdge && kind != kPvModelerEdgeAndRegion)
        return 0;
    bool closed = false;
    std::vector<KtGePoint3d> points = modelerSample(arc, closed);
    if (points.size() < 2 || (kind == kPvModelerEdgeAndRegion && !closed))
        return 0;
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
    if (!(arc.radius() > kModelerZero) || arc.normal().length() <= kModelerZero)
        return 0;
    return modelerCurveBodies(KtGeEllipArc3d(arc), color, kind, edge, region);
}

int pvModelerCreateEllipseEdgeOrRegion(const KtGeEllipArc3d &arc, const KtCmEntityColor &color,
                                       int kind, PvModelerBody *&edge, PvModelerBody *&region)
{
    return modelerCurveBodies(arc, color, kind, edge, region);
}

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
    if (!chain.front().isEqualTo(chain.back()))
        chain.push_back(chain.front());
    regions.push_back(new PvModelerBody(PvModelerBody::kRegion, std::move(chain), color));
    return 1;
}

void pvModelerDeleteBody(PvModelerBody *body)
{
    delete body;
}
