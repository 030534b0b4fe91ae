// Free helpers of the renderer layer.
#pragma once

#include "KtGePoint3d.h"
#include "PvGraphicsExport.h"
#include "PvWin32Types.h"

#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

class KtGeMatrix3d;
class KtGsView;

struct tagSIZE
{
    LONG cx;
    LONG cy;
};

/// True when both are exactly 0; near zero (tol at least |b|) when |a| <= tol; otherwise when
/// |a - b| <= |b tol|.
PVGRAPHICS_EXPORT bool GrRealEqual(double a, double b, double tol);

/// Device contexts have no mapping modes here: both do nothing.
PVGRAPHICS_EXPORT void SetToMMTEXT(HDC dc, int &mode, bool &changed, tagPOINT &origin,
                                   tagPOINT &viewportOrigin, tagSIZE &extent,
                                   tagSIZE &viewportExtent);
PVGRAPHICS_EXPORT void ReCoverFromMMTEXT(HDC dc, int &mode, bool &changed, tagPOINT &origin,
                                         tagPOINT &viewportOrigin, tagSIZE &extent,
                                         tagSIZE &viewportExtent);

/// The point through the view's world-to-device matrix; when it lies within tol of devicePoint
/// in x and y (strictly), devicePoint becomes the world point and the answer is true.
PVGRAPHICS_EXPORT bool GrMatchOneNode(KtGsView *view, KtGePoint3d point, KtGePoint3d &devicePoint,
                                      double tol);

/// The angle of the direction from one point to the other in [0, 2 pi); 0 for coincident
/// points (within 1e-10).
PVGRAPHICS_EXPORT double PvGrGetAngle(KtGePoint3d from, KtGePoint3d to);

/// The larger of the lengths of the matrix's x and y axes.
PVGRAPHICS_EXPORT double PvGrGetMaxScaleXY(const KtGeMatrix3d &m);
