// The point of an arc, a circle or a line nearest to a pick as the user sees it on screen,
// through the active viewport of the active graphics.
#pragma once

#include "KtGeCoordinateSystem.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class ITavoViewport;
class KtGeCircArc2d;
class KtGeLinearEnt2d;

/// The angle reduced into [0, 2 pi); an angle that is not finite gives 0.
PVAPPBASE_EXPORT double tavoNormalizeAngle(double angle);

/// The point of an arc nearest on screen to pick (ACS), into near (ACS). centre is in the arc's
/// object system (x and y used; the arc lies at elevation there), normal in WCS, angles in
/// radians. True when the point lies on the arc; false when it does not (near is then the end
/// of the arc nearer on screen) and without an active viewport (near untouched).
PVAPPBASE_EXPORT bool pointNearByArc(const KtGePoint3d &pick, KtGePoint3d &near,
                                     const KtGePoint3d &centre, double radius, double startAngle,
                                     double endAngle, const KtGeVector3d &normal, double elevation);
/// The same for a whole circle (the angles are not used); false only without an active
/// viewport.
PVAPPBASE_EXPORT bool pointNearByCircle(const KtGePoint3d &pick, KtGePoint3d &near,
                                        const KtGePoint3d &centre, double radius, double startAngle,
                                        double endAngle, const KtGeVector3d &normal,
                                        double elevation);
/// The end of the arc nearer on screen to nearInFrame (a point of the arc's object system):
/// frameToWorld receives the frame's matrix to the world, nearDcs nearInFrame in display
/// coordinates and result the chosen end in ACS. A tie takes the end point.
PVAPPBASE_EXPORT void getNearPoint(const ITavoViewport *viewport, const KtGePoint3d &centre,
                                   double startAngle, double endAngle, double radius,
                                   double elevation, KtGeMatrix3d &frameToWorld,
                                   const KtGeCoordinateSystem &frame, KtGePoint3d &nearDcs,
                                   const KtGePoint3d &nearInFrame, KtGePoint3d &result);

/// Face-on: pt (an offset from the centre) becomes the circle point in its direction, the
/// display +X direction for a zero offset. A zero radius gives the centre and answers true
/// (the point counts as on the arc); otherwise false.
PVAPPBASE_EXPORT bool getPointForSamePlanar(const KtGePoint3d &centre, double radius,
                                            KtGePoint3d &pt);
/// Edge-on, in the frame turned so that the circle shows as a segment along X: pt.x clamped to
/// the radius, pt = rotation (pt.x, 0, depth) + centre. Answers the depth.
PVAPPBASE_EXPORT double getPointForWCS(const KtGePoint3d &centre, const KtGeMatrix3d &rotation,
                                       double radius, KtGePoint3d &pt);
/// Tilted, in the frame turned so that the projected normal points along +Y: pt becomes the
/// point of the circle's screen outline (the radius across the projected normal, radius |N.z|
/// along it) nearest to pt, turned back by rotation and moved to centre; its depth is kept.
PVAPPBASE_EXPORT void getPontForDCS(const KtGePoint3d &centre, const KtGeMatrix3d &rotation,
                                    const KtGeVector3d &normalDcs, double radius, KtGePoint3d &pt);

/// The nearest point to pt (x and y, display coordinates) on the screen image of the line
/// through a and b (ACS), into pt, its depth interpolated along the line. eInvalidInput without
/// an active viewport, pt then untouched.
PVAPPBASE_EXPORT Tavo::ErrorStatus getNearPtDcs(const KtGePoint3d &a, const KtGePoint3d &b,
                                                KtGePoint3d &pt);

/// The point of the running command's current entity nearest to pt looking along direction,
/// into result; result is untouched when there is no current entity or it is no curve.
PVAPPBASE_EXPORT void currentEntityNearestPoint(const KtGePoint3d &pt,
                                                const KtGeVector3d &direction, KtGePoint3d &result);
/// The number of points where arc and line cross; the first one or two are kept in the active
/// document's data. 0 without an active document.
PVAPPBASE_EXPORT int calIntersectPt(const KtGeCircArc2d &arc, const KtGeLinearEnt2d &line);
