#pragma once

// Not public: the DWG and DXF forms of hatch boundary edges and bulged polylines.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;
class KtDbDxfFiler;
class KtGeCircArc2d;
class KtGeCurve2d;
class KtGeEllipArc2d;
class KtGeLineSeg2d;
class KtGeNurbCurve2d;
class KtGePolyline2dWithBulge;
struct resbuf;

/// Each pair writes and reads one edge in the order of its record; a reader overwrites the
/// geometry it is given. Readers bound every count by the data the filer has left and throw
/// PvErrorStatus(eInvalidInput) for a negative or impossible one; geometry the library cannot
/// build throws as the library does. The result is the filer's status.
class PVDATABASE_EXPORT KtDbGeEdgesDwgIO
{
public:
    KtDbGeEdgesDwgIO() = delete;

    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGeLineSeg2d &line);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGeLineSeg2d &line);
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGeCircArc2d &arc);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGeCircArc2d &arc);
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGeEllipArc2d &arc);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGeEllipArc2d &arc);
    /// Fit data only from version code 28 on.
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGeNurbCurve2d &spline);
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGeNurbCurve2d &spline);
    static Tavo::ErrorStatus outFields(KtDbDwgFiler *filer, const KtGePolyline2dWithBulge &poly);
    /// A closed polyline loses a last vertex that repeats the first.
    static Tavo::ErrorStatus inFields(KtDbDwgFiler *filer, KtGePolyline2dWithBulge &poly);
};

/// The DXF forms. Readers take the next items by position, without looking at their codes, so
/// writers keep the documented order.
class PVDATABASE_EXPORT KtDbGeEdgesDxfIO
{
public:
    KtDbGeEdgesDxfIO() = delete;

    static Tavo::ErrorStatus outFields(KtDbDxfFiler *filer, const KtGeLineSeg2d &line);
    static Tavo::ErrorStatus inFields(KtDbDxfFiler *filer, KtGeLineSeg2d &line);
    static Tavo::ErrorStatus outFields(KtDbDxfFiler *filer, const KtGeCircArc2d &arc);
    static Tavo::ErrorStatus inFields(KtDbDxfFiler *filer, KtGeCircArc2d &arc);
    /// Groups 50 and 51 carry geometric angles; the arc keeps ellipse parameters.
    static Tavo::ErrorStatus outFields(KtDbDxfFiler *filer, const KtGeEllipArc2d &arc);
    static Tavo::ErrorStatus inFields(KtDbDxfFiler *filer, KtGeEllipArc2d &arc);
    static Tavo::ErrorStatus outFields(KtDbDxfFiler *filer, const KtGeNurbCurve2d &spline);
    static Tavo::ErrorStatus inFields(KtDbDxfFiler *filer, KtGeNurbCurve2d &spline);
    static Tavo::ErrorStatus outFields(KtDbDxfFiler *filer, const KtGePolyline2dWithBulge &poly);
    static Tavo::ErrorStatus inFields(KtDbDxfFiler *filer, KtGePolyline2dWithBulge &poly);

    /// The DXF and DWG edge code of a geometry: 1 line, 2 circular arc, 3 elliptic arc,
    /// 4 spline, 0 for any other.
    static int edgeCode(const KtGeCurve2d *edge);
    /// The geometry angle of an ellipse parameter and back, for minor/major ratio.
    static double paramToAngle(double param, double ratio);
    static double angleToParam(double angle, double ratio);
};

/// The value of a DXF item of a hatch record, taken by the kind of group it came in: a real (the
/// first coordinate of a point, an integer as its value; 0 for any other kind) and an integer
/// (a finite real below 1e18 truncated; otherwise for any other kind).
PVDATABASE_EXPORT double ktdbHatchItemReal(const resbuf &rb);
PVDATABASE_EXPORT long long ktdbHatchItemInteger(const resbuf &rb, long long otherwise);
