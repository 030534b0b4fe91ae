#pragma once

// The layout engines of the three-point and the two-line angular dimensions.

#include "KtAngularRecomputorEngine.h"

/// Measures the angle at a vertex between two points: the extension-line directions run from
/// mCenter toward mDefPoint1 and mDefPoint2, and the arc passes through mArcPoint.
class PVDATABASE_EXPORT Ac3PointAngularRecomputorEngine : public KtAngularRecomputorEngine
{
public:
    Ac3PointAngularRecomputorEngine() = default;

    /// The counter-clockwise angle from extension line 1 to extension line 2, in [0, 2 pi),
    /// after the lines are ordered through the arc point.
    double measurement() override;
    /// The arc ends, the arc centre, the arc middle and the arrowhead points.
    void calcExtLinePoints() override;
    /// A leg whose point lies on the vertex takes its direction from the other leg turned
    /// toward the arc point.
    void calcDimExtLineDir() override;
    void adjustTextByHor(double dimexe) override;
};

/// Measures the angle between two lines. Its recomputor puts the vertex, the arc ends, their
/// angles, the radius and the extension-line origins into the engine itself and lets
/// calcDimPoints finish the arc.
class PVDATABASE_EXPORT Ac2LineAngularRecomputorEngine : public Ac3PointAngularRecomputorEngine
{
public:
    Ac2LineAngularRecomputorEngine() = default;

    void calcDimExtLineDir() override;
    void adjustTextByHor(double dimexe) override;

    /// Orders the two lines through the arc point and sets the arc middle, the arrowhead points
    /// and the directions from what the recomputor filled in.
    void calcDimPoints();
    /// The distance from the arc centre to p1 (DIMJUST 3) or p2 (otherwise).
    void calcDistanceforDimJust(const KtGePoint3d &p1, const KtGePoint3d &p2);

    bool mDrawExtLine1 = true;
    bool mDrawExtLine2 = true;
    bool mExtLinesSwapped = false;
    double mDimJustDistance = 0.0;
};
