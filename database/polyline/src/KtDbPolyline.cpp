// The lightweight polyline facade: its runtime class and the operations it passes to the
// implementation.

#include "KtDbPolyline.h"

#include "KtDbObjectBlock.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtRxClass.h"

namespace {

// Creates facade and implementation through ktdbMakeInOneBlock, whereas the default constructor
// attaches an implementation made by ktdbNewImp. A change to how the pair is created has to
// consider both routes.
KtRxObject *makeKtDbPolyline()
{
    return ktdbMakeInOneBlock<KtDbPolyline, KtDbPolylineImp>();
}

// The two overloads carry the constness of the facade over to the implementation, so a const
// facade method cannot call a modifying implementation method by accident. Neither checks the
// cast; both rely on a KtDbPolylineImp being attached.
const KtDbPolylineImp *polylineImpOf(const KtDbPolyline *polyline)
{
    return static_cast<const KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
}

KtDbPolylineImp *polylineImpOf(KtDbPolyline *polyline)
{
    return static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
}

} // namespace

KTRX_DEFINE_CLASS(KtDbPolyline, KtDbCurve, L"AcDbPolyline", L"AcDbCurve", 20, 0, 0,
                  makeKtDbPolyline, L"LWPOLYLINE", L"VuzoduDED Classes")

KtDbPolyline::KtDbPolyline() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null internals pointer, so the implementation exists from this line
    // on. The forwarding methods below use it without testing for null.
    KtDbSystemInternals::setImpObject(this, ktdbNewImp<KtDbPolylineImp>(this));
}

// The number passed in is ignored: the result is the same as from the default constructor, and no
// vertices are created for it.
KtDbPolyline::KtDbPolyline(unsigned int) : KtDbPolyline() {}

// Hands the internals to the base and attaches nothing here, unlike the default constructor.
// Whoever uses it is responsible for the implementation being in place before a forwarding method
// runs.
KtDbPolyline::KtDbPolyline(KtDbSystemInternals *internals) : KtDbCurve(internals) {}

KtDbPolyline::~KtDbPolyline() = default;

// Vertices.

unsigned int KtDbPolyline::numVerts() const
{
    return polylineImpOf(this)->numVerts();
}

// The 2D form yields the point in object coordinates, the system in which addVertexAt and
// setPointAt take theirs; height and orientation are kept apart as elevation and normal.
Tavo::ErrorStatus KtDbPolyline::getPointAt(unsigned int index, KtGePoint2d &point) const
{
    return polylineImpOf(this)->getPointAt(index, point);
}

Tavo::ErrorStatus KtDbPolyline::getPointAt(unsigned int index, KtGePoint3d &point) const
{
    return polylineImpOf(this)->getPointAt(index, point);
}

// A bulge belongs to the segment that starts at the vertex and is the tangent of a quarter of its
// included angle: 0 is a straight line, 1 a half circle since 4 atan 1 is 180 degrees, and the
// sign gives the direction.
Tavo::ErrorStatus KtDbPolyline::getBulgeAt(unsigned int index, double &bulge) const
{
    return polylineImpOf(this)->getBulgeAt(index, bulge);
}

// The two widths are those at the start and the end of the segment that begins at this vertex, not
// the widths on either side of the vertex.
Tavo::ErrorStatus KtDbPolyline::getWidthsAt(unsigned int index, double &startWidth,
                                            double &endWidth) const
{
    return polylineImpOf(this)->getWidthsAt(index, startWidth, endWidth);
}

// Bulge and widths describe the segment leaving the new vertex. An index equal to the current
// vertex count appends, which is how getSubLwPolyline builds its result with 0, 1, 2 and so on.
Tavo::ErrorStatus KtDbPolyline::addVertexAt(unsigned int index, const KtGePoint2d &point,
                                            double bulge, double startWidth, double endWidth)
{
    return polylineImpOf(this)->addVertexAt(index, point, bulge, startWidth, endWidth);
}

Tavo::ErrorStatus KtDbPolyline::removeVertexAt(unsigned int index)
{
    return polylineImpOf(this)->removeVertexAt(index);
}

Tavo::ErrorStatus KtDbPolyline::setPointAt(unsigned int index, const KtGePoint2d &point)
{
    return polylineImpOf(this)->setPointAt(index, point);
}

Tavo::ErrorStatus KtDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
    return polylineImpOf(this)->setBulgeAt(index, bulge);
}

Tavo::ErrorStatus KtDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
    return polylineImpOf(this)->setWidthsAt(index, startWidth, endWidth);
}

// Segments.

KtDbPolyline::SegType KtDbPolyline::segType(unsigned int index) const
{
    // Besides lines and arcs the answer can be kCoincident, so callers that walk the segments need
    // a branch for it; getArea passes over such segments.
    return polylineImpOf(this)->segType(index);
}

Tavo::ErrorStatus KtDbPolyline::getLineSegAt(unsigned int index, KtGeLineSeg2d &line) const
{
    return polylineImpOf(this)->getLineSegAt(index, line);
}

Tavo::ErrorStatus KtDbPolyline::getLineSegAt(unsigned int index, KtGeLineSeg3d &line) const
{
    return polylineImpOf(this)->getLineSegAt(index, line);
}

Tavo::ErrorStatus KtDbPolyline::getArcSegAt(unsigned int index, KtGeCircArc2d &arc) const
{
    return polylineImpOf(this)->getArcSegAt(index, arc);
}

Tavo::ErrorStatus KtDbPolyline::getArcSegAt(unsigned int index, KtGeCircArc3d &arc) const
{
    return polylineImpOf(this)->getArcSegAt(index, arc);
}

bool KtDbPolyline::onSegAt(unsigned int index, const KtGePoint2d &point, double &param) const
{
    return polylineImpOf(this)->onSegAt(index, point, param);
}

// Properties.

void KtDbPolyline::setClosed(bool closed)
{
    // Nothing is returned, so a caller learns of no refusal. Closing adds no vertex: the extra
    // segment runs from the last vertex to the first, with the last vertex's bulge and widths.
    polylineImpOf(this)->setClosed(closed);
}

bool KtDbPolyline::hasPlinegen() const
{
    return polylineImpOf(this)->hasPlinegen();
}

void KtDbPolyline::setPlinegen(bool plinegen)
{
    polylineImpOf(this)->setPlinegen(plinegen);
}

// One elevation and one normal hold for the whole polyline, which is why the vertices can be
// stored as plain x, y pairs.
double KtDbPolyline::elevation() const
{
    return polylineImpOf(this)->elevation();
}

void KtDbPolyline::setElevation(double elevation)
{
    polylineImpOf(this)->setElevation(elevation);
}

double KtDbPolyline::thickness() const
{
    return polylineImpOf(this)->thickness();
}

Tavo::ErrorStatus KtDbPolyline::setThickness(double thickness)
{
    return polylineImpOf(this)->setThickness(thickness);
}

KtGeVector3d KtDbPolyline::normal() const
{
    return polylineImpOf(this)->normal();
}

Tavo::ErrorStatus KtDbPolyline::setNormal(const KtGeVector3d &normal)
{
    return polylineImpOf(this)->setNormal(normal);
}

// The status is part of the answer: ReverseLwPoly and getSubLwPolyline take eOk to mean that one
// width holds throughout, and anything else to mean that widths must be handled per vertex.
Tavo::ErrorStatus KtDbPolyline::getConstantWidth(double &width) const
{
    return polylineImpOf(this)->getConstantWidth(width);
}

Tavo::ErrorStatus KtDbPolyline::setConstantWidth(double width)
{
    return polylineImpOf(this)->setConstantWidth(width);
}

// Asks about widths held by single vertices. A polyline with just a constant width is a separate
// case, which convertTo recognises by this returning false while the constant width is not
// negative.
bool KtDbPolyline::hasWidth() const
{
    return polylineImpOf(this)->hasWidth();
}

bool KtDbPolyline::hasBulges() const
{
    return polylineImpOf(this)->hasBulges();
}

bool KtDbPolyline::isOnlyLines() const
{
    return polylineImpOf(this)->isOnlyLines();
}

Tavo::ErrorStatus KtDbPolyline::minimizeMemory()
{
    return polylineImpOf(this)->minimizeMemory();
}

Tavo::ErrorStatus KtDbPolyline::maximizeMemory()
{
    return polylineImpOf(this)->maximizeMemory();
}

// Called with false and 0 by getSubLwPolyline to empty a cloned polyline before new vertices are
// added from index 0.
void KtDbPolyline::reset(bool reuse, unsigned int numVerts)
{
    polylineImpOf(this)->reset(reuse, numVerts);
}

// Conversion with the 2D polyline.

Tavo::ErrorStatus KtDbPolyline::convertFrom(KtDbEntity *&entity, bool transferId)
{
    // The entity is passed by reference because a successful conversion with transferId deletes it
    // and sets the caller's pointer to null. Without transferId the entity stays with the caller.
    return polylineImpOf(this)->convertFrom(entity, transferId);
}

// Creates the 2D polyline when the pointer is null. With transferId, success is reported as
// eObjectToBeDeleted, not eOk, so a plain comparison with eOk would misread it.
Tavo::ErrorStatus KtDbPolyline::convertTo(KtDb2dPolyline *&polyline, bool transferId) const
{
    return polylineImpOf(this)->convertTo(polyline, transferId);
}

// The entity protocol.

Tavo::ErrorStatus KtDbPolyline::getClassID(GUID *classId) const
{
    return polylineImpOf(this)->getClassID(classId);
}

// Holds for every polyline of this class, since all its vertices share one elevation and one
// normal; no geometry has to be examined.
bool KtDbPolyline::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbPolyline::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return polylineImpOf(this)->getPlane(plane, planarity);
}

void KtDbPolyline::getEcs(KtGeMatrix3d &ecs) const
{
    polylineImpOf(this)->getEcs(ecs);
}

// Just the points are passed on. The two integer arrays are left as the caller supplied them.
Tavo::ErrorStatus KtDbPolyline::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                              KtArray<int> &) const
{
    return polylineImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus
KtDbPolyline::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                             const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                             const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return polylineImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                               viewXform, snapPoints);
}

Tavo::ErrorStatus KtDbPolyline::transformBy(const KtGeMatrix3d &xform)
{
    return polylineImpOf(this)->transformBy(xform);
}

// Builds its answer in the implementation and returns a bare pointer, so the caller has to settle
// who deletes the entity before keeping it.
KtDbEntity *KtDbPolyline::subentPtr(const KtDbFullSubentPath &path) const
{
    return polylineImpOf(this)->subentPtr(path);
}

Tavo::ErrorStatus
KtDbPolyline::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                       const KtGePoint3d &pickPoint, const KtGeMatrix3d &viewXform,
                                       int &numPaths, KtDbFullSubentPath *&subentPaths,
                                       int numInserts, KtDbObjectId *entAndInsertStack) const
{
    return polylineImpOf(this)->getSubentPathsAtGsMarker(type, gsMark, pickPoint, viewXform,
                                                         numPaths, subentPaths, numInserts,
                                                         entAndInsertStack);
}

void KtDbPolyline::gripStatus(KtDb::GripStat status)
{
    polylineImpOf(this)->gripStatus(status);
}

bool KtDbPolyline::worldDraw(KtGiWorldDraw *worldDraw)
{
    return polylineImpOf(this)->worldDraw(worldDraw);
}

void KtDbPolyline::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    polylineImpOf(this)->viewportDraw(viewportDraw);
}

// Fixed answers here and in receiveShadows: shadow settings elsewhere do not alter what these two
// report.
bool KtDbPolyline::castShadows() const
{
    return false;
}

bool KtDbPolyline::receiveShadows() const
{
    return false;
}

// The curve protocol.

bool KtDbPolyline::isClosed() const
{
    return polylineImpOf(this)->isClosed();
}

bool KtDbPolyline::isPeriodic() const
{
    return polylineImpOf(this)->isPeriodic();
}

// Parameters count vertices from 0: 2.5 lies halfway along the segment that starts at vertex 2.
// The start is therefore a constant, and the splitting code relies on it when it puts 0.0 in front
// of its cuts.
Tavo::ErrorStatus KtDbPolyline::getStartParam(double &param) const
{
    param = 0.0;
    return Tavo::eOk;
}

// The pointer is left untouched, so a caller must look at the status before using it.
Tavo::ErrorStatus KtDbPolyline::getSpline(KtDbSpline *&) const
{
    return Tavo::eNotApplicable;
}
