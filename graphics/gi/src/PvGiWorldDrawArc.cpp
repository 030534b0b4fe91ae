// Circles and arcs of the world-draw sink: each is sampled into a point list whose length
// follows the zoom, the plot state and the circle zoom percent, and drawn as a polyline or, when
// filled, as a polygon.

#include "KtGeCircArc3d.h"
#include "KtGeInterval.h"
#include "KtGeSplineEnt2d.h"
#include "PvGiContextImpl.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kArcTwoPi = 6.283185307179586;
constexpr double kArcPi = 3.141592653589793;
// Chords of a full turn below which no arc falls: circles, ellipses.
constexpr double kCircleMinimumBase = 8.99;
constexpr double kEllipseMinimumBase = 20.99;
// Chords of a full circle per square root of its size in pixels at zoom percent 1.
constexpr double kChordsPerRootPixel = 0.3222;
constexpr int kMostChords = 400;
constexpr int kMostChordsPerLeg = 20;
constexpr double kDegenerateRadius = 1e-10;

/// One reusable sample list and arc of a curve operation, made on its first call.
struct ArcScratch
{
    KtArray<KtGePoint3d> samples{64, 8};
    KtGeCircArc3d arc;
    KtGeInterval interval;
};

/// The curve operations that each keep a scratch.
enum ArcScratchForm {
    kScratchCenterCircle,
    kScratchThreePointCircle,
    kScratchCenterArc,
    kScratchThreePointArc,
    kScratchForms
};

ArcScratch &arcScratch(ArcScratchForm form)
{
    static ArcScratch scratch[kScratchForms];
    return scratch[form];
}

/// value truncated into [low, high]; NaN gives low.
int arcTruncateInto(double value, int low, int high)
{
    if (!(value >= low))
        return low;
    if (value >= high)
        return high;
    return static_cast<int>(value);
}

} // namespace

int PvGiWorldDrawImpl::GetNumSampleOfCurve(KtGe::EntityId kind, double startParam, double endParam,
                                           double radius) const
{
    const bool circular = kind == KtGe::kCircArc2d || kind == KtGe::kCircArc3d;
    const bool elliptical = kind == KtGe::kEllipArc2d || kind == KtGe::kEllipArc3d;
    if (!circular && !elliptical)
        return 1;
    double sweep = endParam - startParam;
    if (sweep < 0.0)
        sweep += kArcTwoPi;
    const double fraction = sweep / kArcTwoPi;
    const double base = circular ? kCircleMinimumBase : kEllipseMinimumBase;
    const int minimum = arcTruncateInto(base * fraction, 2, kMostChords);

    double candidate = 1.0;
    if (m_context.isPlotGeneration()) {
        // Chords of a full circle whose sagitta stays within two thirds of a pixel.
        const double h = 1.0 - (std::fabs(m_pixelSize) / (radius * m_modelScale)) / 1.5;
        if (h >= -1.0 && h <= 1.0)
            candidate = std::trunc(kArcPi / std::acos(h));
    } else {
        // An arc takes its share of the chords of the whole circle of its size, rounded up:
        // truncated after taking the share, short arcs got fewer and longer chords than the
        // circle beside them and showed as polygons where the circle was smooth.
        const double pixels = radius / (m_pixelSize / m_modelScale);
        const int circleChords = arcTruncateInto(
                std::sqrt(m_circleZoomPercent * pixels) * kChordsPerRootPixel, 0, kMostChords);
        candidate = std::ceil((circleChords + 3) / 4 * 4 * fraction - 1e-9);
    }
    int count = arcTruncateInto(candidate, minimum, kMostChords);
    if (std::fabs(fraction - 1.0) < 1e-10)
        count = (count + 3) / 4 * 4;
    return count + 1;
}

int PvGiWorldDrawImpl::GetNumSampleOfCurve(const KtGeEntity2d *curve, double startParam,
                                           double endParam, double radius) const
{
    if (!curve)
        return 1;
    const KtGe::EntityId kind = curve->type();
    if (kind > KtGe::kNurbCurve2d)
        return 1;
    switch (kind) {
    case KtGe::kCircArc2d:
    case KtGe::kCircArc3d:
    case KtGe::kEllipArc2d:
    case KtGe::kEllipArc3d:
        return GetNumSampleOfCurve(kind, startParam, endParam, radius);
    case KtGe::kNurbCurve2d: {
        const auto *spline = static_cast<const KtGeSplineEnt2d *>(curve);
        const int n = spline->numControlPoints();
        if (n < 2)
            return 1;
        const double rootScale = std::sqrt(std::fabs(m_modelScale / m_pixelSize));
        int sum = 0;
        KtGePoint2d previous = spline->controlPointAt(0);
        for (int i = 1; i < n; ++i) {
            const KtGePoint2d point = spline->controlPointAt(i);
            const double leg = previous.distanceTo(point);
            sum += arcTruncateInto(rootScale * std::sqrt(leg), 1, kMostChordsPerLeg);
            previous = point;
        }
        return sum + 1;
    }
    default:
        return 1;
    }
}

void PvGiWorldDrawImpl::createArcByType(KtGiArcType arcType, const KtGePoint3d &center,
                                        KtArray<KtGePoint3d> &samples,
                                        const KtGeVector3d *normal) const
{
    switch (arcType) {
    case kKtGiArcSimple:
        polyline(static_cast<std::uint32_t>(samples.length()), samples.asArrayPtr(), normal, -1);
        return;
    case kKtGiArcSector:
        samples.append(center);
        [[fallthrough]];
    case kKtGiArcChord:
        if (m_traits.fillType() == kKtGiFillAlways) {
            polygon(static_cast<std::uint32_t>(samples.length()), samples.asArrayPtr());
        } else if (!samples.isEmpty()) {
            const KtGePoint3d first = samples.first();
            samples.append(first);
            polyline(static_cast<std::uint32_t>(samples.length()), samples.asArrayPtr(), normal,
                     -1);
        }
        return;
    default:
        return;
    }
}

bool PvGiWorldDrawImpl::circle(const KtGePoint3d &center, double radius,
                               const KtGeVector3d &normal) const
{
    if (!const_cast<PvGiWorldDrawImpl *>(this)->isCurrentSegmentNeedToDraw())
        return false;
    ArcScratch &s = arcScratch(kScratchCenterCircle);
    s.samples.setLogicalLength(0);
    s.arc.set(center, normal, radius);
    const int n = GetNumSampleOfCurve(KtGe::kCircArc3d, 0.0, kArcTwoPi, radius);
    s.arc.getSamplePoints(n, s.samples);
    // The list closes exactly: a sampler that leaves out the closing point of the full turn
    // gets it back, and one that computes it gets the start point in its place.
    if (!s.samples.isEmpty()) {
        const KtGePoint3d first = s.samples.first();
        if (s.samples.length() == n - 1)
            s.samples.append(first);
        else if (s.samples.length() == n)
            s.samples.last() = first;
    }
    const auto count = static_cast<std::uint32_t>(s.samples.length());
    if (m_traits.fillType() == kKtGiFillAlways)
        return polygon(count, s.samples.asArrayPtr());
    return polyline(count, s.samples.asArrayPtr(), &normal, -1);
}

bool PvGiWorldDrawImpl::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                               const KtGePoint3d &third) const
{
    if (!const_cast<PvGiWorldDrawImpl *>(this)->isCurrentSegmentNeedToDraw())
        return false;
    ArcScratch &s = arcScratch(kScratchThreePointCircle);
    s.samples.setLogicalLength(0);
    KtGe::ErrorCondition error = KtGe::kOk;
    s.arc.set(first, second, third, error);
    if (error != KtGe::kOk) {
        // Collinear: the open polyline through the three points.
        const KtGePoint3d points[3] = {first, second, third};
        return polyline(3, points, nullptr, -1);
    }
    s.interval.set(0.0, kArcTwoPi);
    s.arc.setInterval(s.interval);
    const int n = GetNumSampleOfCurve(KtGe::kCircArc3d, 0.0, kArcTwoPi, s.arc.radius());
    s.arc.getSamplePoints(n, s.samples);
    if (s.samples.isEmpty())
        return false;
    const KtGePoint3d start = s.samples.first();
    s.samples.last() = start;
    const auto count = static_cast<std::uint32_t>(s.samples.length());
    if (m_traits.fillType() == kKtGiFillAlways)
        return polygon(count, s.samples.asArrayPtr());
    const KtGeVector3d normal = s.arc.normal();
    return polyline(count, s.samples.asArrayPtr(), &normal, -1);
}

bool PvGiWorldDrawImpl::circularArc(const KtGePoint3d &center, double radius,
                                    const KtGeVector3d &normal, const KtGeVector3d &startVector,
                                    double sweepAngle, KtGiArcType arcType) const
{
    if (!const_cast<PvGiWorldDrawImpl *>(this)->isCurrentSegmentNeedToDraw())
        return false;
    ArcScratch &s = arcScratch(kScratchCenterArc);
    s.samples.setLogicalLength(0);
    if (std::fabs(radius) > kDegenerateRadius) {
        s.arc.set(center, normal, startVector.normal(), radius, 0.0, sweepAngle);
        s.arc.getInterval(s.interval);
        const int n = GetNumSampleOfCurve(KtGe::kCircArc3d, s.interval.lowerBound(),
                                          s.interval.upperBound(), radius);
        s.arc.getSamplePoints(n, s.samples);
        createArcByType(arcType, center, s.samples, &normal);
        return true;
    }
    // A point.
    const KtGePoint3d points[2] = {center, center};
    polyline(2, points, &normal, -1);
    return true;
}

bool PvGiWorldDrawImpl::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                    const KtGePoint3d &end, KtGiArcType arcType) const
{
    if (!const_cast<PvGiWorldDrawImpl *>(this)->isCurrentSegmentNeedToDraw())
        return false;
    ArcScratch &s = arcScratch(kScratchThreePointArc);
    s.samples.setLogicalLength(0);
    KtGe::ErrorCondition error = KtGe::kOk;
    s.arc.set(start, point, end, error);
    if (error != KtGe::kOk) {
        // Collinear: a single point, which the polyline stage does not draw.
        polyline(1, &start, nullptr, -1);
        return true;
    }
    s.arc.getInterval(s.interval);
    const int n = GetNumSampleOfCurve(KtGe::kCircArc3d, s.interval.lowerBound(),
                                      s.interval.upperBound(), s.arc.radius());
    s.arc.getSamplePoints(n, s.samples);
    if (!s.samples.isEmpty()) {
        s.samples.first() = start;
        s.samples.last() = end;
    }
    const KtGeVector3d normal = s.arc.normal();
    createArcByType(arcType, s.arc.center(), s.samples, &normal);
    return true;
}
