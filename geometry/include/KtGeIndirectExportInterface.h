// Entry point that writes a whole NURBS definition straight into a curve.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeKnotVector;
class KtGeNurbCurve2d;
class KtGeNurbCurve3d;

/// Sets control-point definition and fit data of a NURBS curve in one call, bypassing the
/// facade's setters. The definition is built at once; the fit data is kept and takes over when
/// the curve is next rebuilt. A null curve is ignored; counts that do not fit throw the wide
/// string "eDegenerateGeometry" with the fit data left unset.
class PVGEOMETRY_EXPORT KtGeIndirectExportInterface
{
public:
    static void setData(KtGeNurbCurve3d *curve, const int &degree,
                        const KtArray<KtGePoint3d> &controlPoints, const KtGeKnotVector &knots,
                        const KtArray<double> &weights, const KtArray<KtGePoint3d> &fitPoints,
                        const KtGeVector3d &startTangent, const KtGeVector3d &endTangent,
                        const bool &startTangentDefined, const bool &endTangentDefined,
                        const bool &isPeriodic, const KtGeTol &fitTolerance);
    /// As the 3D form, every point and vector widened with z = 0.
    static void setData(KtGeNurbCurve2d *curve, const int &degree,
                        const KtArray<KtGePoint2d> &controlPoints, const KtGeKnotVector &knots,
                        const KtArray<double> &weights, const KtArray<KtGePoint2d> &fitPoints,
                        const KtGeVector2d &startTangent, const KtGeVector2d &endTangent,
                        const bool &startTangentDefined, const bool &endTangentDefined,
                        const bool &isPeriodic, const KtGeTol &fitTolerance);
};
