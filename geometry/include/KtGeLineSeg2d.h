// The 2D line segment.
#pragma once

#include "KtGeLinearEnt2d.h"
#include "PvGeometryExport.h"

class KtGeCurve2d;

/// Type id kLineSeg2d. Parameter 0 at the start point and 1 at the end point (not the length).
class PVGEOMETRY_EXPORT KtGeLineSeg2d : public KtGeLinearEnt2d
{
public:
    /// From the origin to (1, 0).
    KtGeLineSeg2d();
    KtGeLineSeg2d(const KtGeLineSeg2d &source);
    KtGeLineSeg2d(const KtGePoint2d &point1, const KtGePoint2d &point2);
    KtGeLineSeg2d(const KtGePoint2d &point, const KtGeVector2d &vector);
    KtGeLineSeg2d &operator=(const KtGeLineSeg2d &source);

    KtGeLineSeg2d &set(const KtGePoint2d &point, const KtGeVector2d &vector);
    KtGeLineSeg2d &set(const KtGePoint2d &point1, const KtGePoint2d &point2);
    /// Tangent segments are not supported: the segment and the outputs stay unchanged.
    KtGeLineSeg2d &set(const KtGeCurve2d &curve1, const KtGeCurve2d &curve2, double &param1,
                       double &param2, bool &success);
    KtGeLineSeg2d &set(const KtGeCurve2d &curve, const KtGePoint2d &point, double &param,
                       bool &success);

    /// The line through the midpoint perpendicular to the segment.
    void getBisector(KtGeLine2d &line) const;
    KtGePoint2d baryComb(double blendCoeff) const;
    KtGePoint2d startPoint() const;
    KtGePoint2d midPoint() const;
    KtGePoint2d endPoint() const;
    double length() const;
    double length(double fromParam, double toParam,
                  double tol = KtGeContext::gTol.pointTol()) const;
};
