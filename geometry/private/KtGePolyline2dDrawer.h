// Not public: shared by the geometry library, its tests and the libraries built on it.
// Turns a segment chain, or a range of it, into points with a chord tolerance.
#pragma once

#include "KtArray.h"
#include "KtGeEllipArc3dImp.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3dImp;
class KtGePolyline3dImp;

/// Lives on the stack for one sampling call; owns only its copies and scratch curves.
class PVGEOMETRY_EXPORT KtGePolyline2dDrawer
{
public:
    KtGePolyline2dDrawer(const KtGePolyline3dImp *polyline, bool closeRequested);

    /// Appends the samples of [from, to] (the whole chain when from equals to), and the
    /// matching chain parameters when paramArray is given.
    void appendSamplePoints(double from, double to, double approxEps,
                            KtArray<KtGePoint3d> &pointArray, KtArray<double> *paramArray);

    bool checkParams(double &from, double &to, bool &whole, bool adjust) const;
    bool getEndSegmentsIndexes(double from, double to, int &first, int &last);
    const KtGeCurve3dImp &getCurveAt(int index);
    double global2Local(double x, int index);
    double local2Global(double local, int index);
    /// The arc's points over the local range [a, b] (the whole arc when both are 0).
    void calSamplePoints(const KtGeEllipArc3dImp &arc, double a, double b, double approxEps,
                         KtArray<KtGePoint3d> &pointArray) const;

private:
    bool isArcSegment(int index) const;
    void appendPointsNoLast(int index, double from, double to, double approxEps,
                            KtArray<KtGePoint3d> &pointArray, KtArray<double> *paramArray,
                            bool dropLast);
    void appendWholeSegment(int index, double approxEps, KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray, bool dropLast);
    void appendCurvePiece(int index, double from, double to, double approxEps,
                          KtArray<KtGePoint3d> &pointArray, KtArray<double> *paramArray,
                          bool dropLast);

    const KtGePolyline3dImp *m_polyline;
    bool m_closeRequested;
    bool m_closed;
    KtArray<KtGePoint3d> m_vertices;
    const KtArray<double> *m_bulges;
    KtGeLineSeg3dImp m_segment;
    KtGeEllipArc3dImp m_arc;
    KtArray<double> m_cumulative;
};
