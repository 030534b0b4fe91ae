/*
 * Two macro lists sort the geometry types by whether they have a filed form, so that a filer can
 * generate one definition per type by passing its own macro as X. The DWG filer expands both
 * lists. The DXF filer expands only the unfiled one and spells out its filed types by hand. A type
 * has to stand in exactly one list: in both, the DWG filer would define the same functions twice,
 * and in neither it would define none. Each entry is a single macro argument, so a template with a
 * comma between its arguments would be split in two.
 */
#pragma once

// The geometry values the three geometry filers know, as lists that expand one item per type.

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

// Forward declarations are enough here because the lists only name the types. Code that expands a
// list and then reads or builds a value needs the full definition from another header. Each class
// declared in this run appears once in one of the two lists. The point and vector types come from
// the includes above instead.
class KtGeAugPolyline3d;
class KtGeBoundBlock2d;
class KtGeBoundBlock3d;
// This type and KtGePlane are the only surfaces in the filed list. The DXF filer sends both
// through the same pair of templates, so a change to one form changes the other.
class KtGeBoundedPlane;
class KtGeCircArc2d;
class KtGeCircArc3d;
// The composite, external and offset curves are refused in both 2D and 3D, while lines, arcs,
// splines and polylines are filed.
class KtGeCompositeCurve2d;
class KtGeCompositeCurve3d;
// To give an unfiled type such as this one a form, move its entry to the filed list, supply a put
// and a get for the DWG side, and write an outFields and inFields pair for the DXF side. Moving
// the entry alone drops the DXF definitions that the unfiled list generated.
class KtGeCone;
class KtGeCubicSplineCurve2d;
class KtGeCubicSplineCurve3d;
class KtGeCurveBoundary;
class KtGeCurveCurveInt2d;
class KtGeCurveCurveInt3d;
class KtGeCylinder;
class KtGeEllipArc2d;
class KtGeEllipArc3d;
class KtGeEllipCone;
class KtGeExternalBoundedSurface;
class KtGeExternalCurve2d;
class KtGeExternalCurve3d;
class KtGeExternalSurface;
class KtGeInterval;
// Filed as a value of its own and also inside the cubic spline, NURBS and augmented polyline
// curves, so a change to its DXF form changes theirs too.
class KtGeKnotVector;
class KtGeLine2d;
class KtGeLine3d;
class KtGeLineSeg2d;
class KtGeLineSeg3d;
class KtGeMatrix2d;
class KtGeMatrix3d;
class KtGeNurbCurve2d;
class KtGeNurbCurve3d;
// Refused, although the NURBS curves in 2D and 3D are filed.
class KtGeNurbSurface;
class KtGeOffsetCurve2d;
class KtGeOffsetCurve3d;
class KtGeOffsetSurface;
class KtGePlane;
class KtGePointOnCurve2d;
class KtGePointOnCurve3d;
class KtGePointOnSurface;
class KtGePolyline2d;
class KtGePolyline3d;
// The DXF form of a position is just its point, the same single group that a KtGePoint2d gives.
class KtGePosition2d;
class KtGePosition3d;
// In DXF a line, a ray and a segment all become one point and one vector. The groups do not say
// which kind they hold, so the reader must already know the type it is asking for.
class KtGeRay2d;
class KtGeRay3d;
class KtGeScale2d;
class KtGeScale3d;
class KtGeSphere;
class KtGeTol;
class KtGeTorus;

/// Every type that has a filed form, in the order of their declarations.
#define KTGE_FILED_TYPES(X)                                                                        \
    X(KtGePoint2d)                                                                                 \
    X(KtGeVector2d)                                                                                \
    X(KtGePoint3d)                                                                                 \
    X(KtGeVector3d)                                                                                \
    X(KtGeMatrix2d)                                                                                \
    X(KtGeMatrix3d)                                                                                \
    X(KtGeScale2d)                                                                                 \
    X(KtGeScale3d)                                                                                 \
    X(KtGeTol)                                                                                     \
    X(KtGeInterval)                                                                                \
    X(KtArray<KtGePoint2d>)                                                                        \
    X(KtArray<KtGeVector2d>)                                                                       \
    X(KtArray<KtGePoint3d>)                                                                        \
    X(KtArray<KtGeVector3d>)                                                                       \
    X(KtArray<double>)                                                                             \
    X(KtArray<int>)                                                                                \
    X(KtGeKnotVector)                                                                              \
    X(KtGePosition2d)                                                                              \
    X(KtGePosition3d)                                                                              \
    X(KtGePlane)                                                                                   \
    X(KtGeBoundedPlane)                                                                            \
    X(KtGeBoundBlock2d)                                                                            \
    X(KtGeBoundBlock3d)                                                                            \
    X(KtGeLine2d)                                                                                  \
    X(KtGeRay2d)                                                                                   \
    X(KtGeLine3d)                                                                                  \
    X(KtGeRay3d)                                                                                   \
    X(KtGeLineSeg2d)                                                                               \
    X(KtGeLineSeg3d)                                                                               \
    X(KtGeCircArc2d)                                                                               \
    X(KtGeEllipArc2d)                                                                              \
    X(KtGeCircArc3d)                                                                               \
    X(KtGeEllipArc3d)                                                                              \
    X(KtGeCubicSplineCurve2d)                                                                      \
    X(KtGeCubicSplineCurve3d)                                                                      \
    X(KtGeNurbCurve2d)                                                                             \
    X(KtGeNurbCurve3d)                                                                             \
    X(KtGePolyline2d)                                                                              \
    X(KtGePolyline3d)                                                                              \
    X(KtGeAugPolyline3d)

/// The types with no filed form: both directions answer eNotImplementedYet and touch nothing.
#define KTGE_UNFILED_TYPES(X)                                                                      \
    X(KtGeCurveBoundary)                                                                           \
    X(KtGePointOnCurve2d)                                                                          \
    X(KtGePointOnCurve3d)                                                                          \
    X(KtGePointOnSurface)                                                                          \
    X(KtGeExternalCurve2d)                                                                         \
    X(KtGeExternalCurve3d)                                                                         \
    X(KtGeCompositeCurve2d)                                                                        \
    X(KtGeCompositeCurve3d)                                                                        \
    X(KtGeOffsetCurve2d)                                                                           \
    X(KtGeOffsetCurve3d)                                                                           \
    X(KtGeCone)                                                                                    \
    X(KtGeEllipCone)                                                                               \
    X(KtGeCylinder)                                                                                \
    X(KtGeTorus)                                                                                   \
    X(KtGeSphere)                                                                                  \
    X(KtGeExternalSurface)                                                                         \
    X(KtGeOffsetSurface)                                                                           \
    X(KtGeNurbSurface)                                                                             \
    X(KtGeExternalBoundedSurface)                                                                  \
    X(KtGeCurveCurveInt2d)                                                                         \
    X(KtGeCurveCurveInt3d)
