// The 3D line segment.
#pragma once

#include "KtGeLinearEnt3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3d;
class KtGePlane;

/// Type id kLineSeg3d. Parameter 0 at the start point and 1 at the end point (not the length).
class PVGEOMETRY_EXPORT KtGeLineSeg3d : public KtGeLinearEnt3d
{
public:
    /// From the origin to (1, 0, 0).
    KtGeLineSeg3d();
    KtGeLineSeg3d(const KtGeLineSeg3d &source);
    KtGeLineSeg3d(const KtGePoint3d &point1, const KtGePoint3d &point2);
    KtGeLineSeg3d(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeLineSeg3d &operator=(const KtGeLineSeg3d &source);

    KtGeLineSeg3d &set(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeLineSeg3d &set(const KtGePoint3d &point1, const KtGePoint3d &point2);
    /// Tangent segments are not supported: the segment and the outputs stay unchanged.
    KtGeLineSeg3d &set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2, double &param1,
                       double &param2, bool &success);
    KtGeLineSeg3d &set(const KtGeCurve3d &curve, const KtGePoint3d &point, double &param,
                       bool &success);

    /// The plane through the midpoint with the segment's direction as normal.
    void getBisector(KtGePlane &plane) const;
    /// startPoint() + blendCoeff·(endPoint() − startPoint()) for the default interval.
    KtGePoint3d baryComb(double blendCoeff) const;
    KtGePoint3d startPoint() const;
    KtGePoint3d midPoint() const;
    KtGePoint3d endPoint() const;
    double length() const;
    double length(double fromParam, double toParam,
                  double tol = KtGeContext::gTol.pointTol()) const;
};
