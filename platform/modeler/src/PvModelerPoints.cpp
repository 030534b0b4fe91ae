// The points the stand-in modeler keeps for the edges of curves: the stand-in knows no view
// to follow, so every curve is cut into a fixed number of chords per turn.

#include "PvModelerPoints.h"

#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kModelerTwoPi = 6.283185307179586;
constexpr int kModelerChordsPerTurn = 72;
constexpr double kModelerZero = 1e-10;

} // namespace

std::vector<KtGePoint3d> pvModelerSampleArc(const KtGeEllipArc3d &arc, bool &closed)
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

bool pvModelerCircleUsable(const KtGeCircArc3d &arc)
{
    return arc.radius() > kModelerZero && arc.normal().length() > kModelerZero;
}
