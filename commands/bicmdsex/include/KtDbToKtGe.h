// Curve entities as geometry curves: the module's names for the database library's conversions.
#pragma once

#include "PvBiCmdsExApi.h"

class KtDb2dPolyline;
class KtDb3dPolyline;
class KtDbArc;
class KtDbCircle;
class KtDbCurve;
class KtDbEllipse;
class KtDbLine;
class KtDbPolyline;
class KtDbRay;
class KtDbSpline;
class KtDbXline;
class KtGeCircArc3d;
class KtGeCompositeCurve3d;
class KtGeCurve3d;
class KtGeEllipArc3d;
class KtGeLine3d;
class KtGeLineSeg3d;
class KtGeNurbCurve3d;
class KtGeRay3d;

/// Each function answers exactly what KtDbCurveToGe's function of the same name answers: a new
/// curve the caller owns, or null.
namespace KtDbToKtGe {

PVBICMDSEX_API_CXX KtGeLine3d *line3d(const KtDbXline *xline);
PVBICMDSEX_API_CXX KtGeRay3d *ray3d(const KtDbRay *ray);
PVBICMDSEX_API_CXX KtGeLineSeg3d *lineSeg3d(const KtDbLine *line);
PVBICMDSEX_API_CXX KtGeCircArc3d *circArc3d(const KtDbArc *arc);
PVBICMDSEX_API_CXX KtGeCircArc3d *circArc3d(const KtDbCircle *circle);
PVBICMDSEX_API_CXX KtGeEllipArc3d *ellipArc3d(const KtDbEllipse *ellipse);
PVBICMDSEX_API_CXX KtGeNurbCurve3d *nurbCurve3d(const KtDbSpline *spline);
PVBICMDSEX_API_CXX KtGeNurbCurve3d *nurbCurve3d(const KtDb2dPolyline *polyline);
PVBICMDSEX_API_CXX KtGeNurbCurve3d *nurbCurve3d(const KtDb3dPolyline *polyline);
PVBICMDSEX_API_CXX KtGeCompositeCurve3d *compositeCurve3d(const KtDbPolyline *polyline);
PVBICMDSEX_API_CXX KtGeCompositeCurve3d *compositeCurve3d(const KtDb2dPolyline *polyline);
PVBICMDSEX_API_CXX KtGeCompositeCurve3d *compositeCurve3d(const KtDb3dPolyline *polyline);
PVBICMDSEX_API_CXX KtGeCurve3d *curve3d(const KtDbCurve *curve, bool splineFit);

} // namespace KtDbToKtGe
