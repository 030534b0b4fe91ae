// The 2D circle and circular arc.
#pragma once

#include "KtGeCurve2d.h"
#include "KtGeErrorCondition.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeLine2d;
class KtGeLinearEnt2d;

/// Type id kCircArc2d. Parameters are angles in radians from the reference vector; a clockwise
/// arc turns the other way about +Z.
class PVGEOMETRY_EXPORT KtGeCircArc2d : public KtGeCurve2d
{
public:
    /// The unit circle about the origin.
    KtGeCircArc2d();
    KtGeCircArc2d(const KtGeCircArc2d &source);
    KtGeCircArc2d(const KtGePoint2d &center, double radius);
    KtGeCircArc2d(const KtGePoint2d &center, double radius, double startAngle, double endAngle,
                  const KtGeVector2d &refVec = KtGeVector2d::kXAxis, bool isClockWise = false);
    KtGeCircArc2d(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                  const KtGePoint2d &endPoint);
    /// By a bulge (isHeight false) or by the arc's height over the chord (isHeight true). The
    /// arc passes through the point at that height on the right of start → end.
    KtGeCircArc2d(const KtGePoint2d &startPoint, const KtGePoint2d &endPoint, double bulge,
                  bool isHeight);
    KtGeCircArc2d &operator=(const KtGeCircArc2d &source);

    bool intersectWith(const KtGeLinearEnt2d &line, int &intn, KtGePoint2d &p1, KtGePoint2d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWith(const KtGeCircArc2d &arc, int &intn, KtGePoint2d &p1, KtGePoint2d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool tangent(const KtGePoint2d &point, KtGeLine2d &line,
                 const KtGeTol &tol = KtGeContext::gTol) const;
    bool tangent(const KtGePoint2d &point, KtGeLine2d &line, const KtGeTol &tol,
                 KtGe::ErrorCondition &error) const;
    bool isInside(const KtGePoint2d &point, const KtGeTol &tol = KtGeContext::gTol) const;

    KtGePoint2d center() const;
    double radius() const;
    double startAng() const;
    double endAng() const;
    bool isClockWise() const;
    KtGeVector2d refVec() const;
    KtGePoint2d startPoint() const;
    KtGePoint2d endPoint() const;

    KtGeCircArc2d &setCenter(const KtGePoint2d &center);
    /// Both radii.
    KtGeCircArc2d &setRadius(double radius);
    KtGeCircArc2d &setAngles(double startAngle, double endAngle);
    KtGeCircArc2d &setRefVec(const KtGeVector2d &vec);
    /// The arc covering the rest of its circle.
    KtGeCircArc2d &setToComplement();
    KtGeCircArc2d &set(const KtGePoint2d &center, double radius);
    KtGeCircArc2d &set(const KtGePoint2d &center, double radius, double startAngle, double endAngle,
                       const KtGeVector2d &refVec = KtGeVector2d::kXAxis, bool isClockWise = false);
    KtGeCircArc2d &set(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                       const KtGePoint2d &endPoint);
    /// Unchanged on error.
    KtGeCircArc2d &set(const KtGePoint2d &startPoint, const KtGePoint2d &point,
                       const KtGePoint2d &endPoint, KtGe::ErrorCondition &error);
    /// Throws L"eInvalidInput" (const wchar_t*) for equal points or a zero bulge.
    KtGeCircArc2d &set(const KtGePoint2d &startPoint, const KtGePoint2d &endPoint, double bulge,
                       bool isHeight);
    /// Circular fillet of |radius| tangent to two curves near param1 and param2; the
    /// parameters become those of the tangent points. On failure the arc is unchanged.
    KtGeCircArc2d &set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2, double radius,
                       double &param1, double &param2, bool &success);
    /// Does nothing.
    KtGeCircArc2d &set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2,
                       const KtGeCurve2d &curve3, double &param1, double &param2, double &param3,
                       bool &success);
};
