// The 3D polyline facade: each operation forwards to the implementation.

#include "KtDb3dPolyline.h"

#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// Passed to KTRX_DEFINE_CLASS below, so that the runtime class system can create a polyline
// through the class description. The new object belongs to whoever asked for it.
KtRxObject *makeKtDb3dPolyline()
{
    return new KtDb3dPolyline;
}

// Bare lookup without an access check; the read and write helpers below add one. A method that
// calls this directly leaves the check to the implementation, as moveGripPointsAt does. The
// static_cast holds because the public constructors attach a KtDb3dPolylineImp, so whatever else
// is attached to this class must derive from it.
KtDb3dPolylineImp *poly3dImpOf(const KtDb3dPolyline *polyline)
{
    return static_cast<KtDb3dPolylineImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb3dPolyline *>(polyline)));
}

// Used by the queries. The returned pointer is not const, so nothing at compile time stops a
// caller from changing state through it: a method that modifies the polyline has to go through
// poly3dWriteImp instead.
KtDb3dPolylineImp *poly3dReadImp(const KtDb3dPolyline *polyline)
{
    KtDb3dPolylineImp *imp = poly3dImpOf(polyline);
    imp->assertReadEnabled();
    return imp;
}

// Used by the modifying methods. Write access is asserted before the implementation is handed out,
// so the assertion always comes ahead of the change. Fetch the pointer anew in each operation
// rather than keeping it, or later changes would skip that step.
KtDb3dPolylineImp *poly3dWriteImp(KtDb3dPolyline *polyline)
{
    KtDb3dPolylineImp *imp = poly3dImpOf(polyline);
    (void)imp->assertWriteEnabled(true, true);
    return imp;
}
} // namespace

KTRX_DEFINE_CLASS(KtDb3dPolyline, KtDbCurve, L"AcDb3dPolyline", L"AcDbCurve", 19, 0, 0,
                  makeKtDb3dPolyline, L"POLYLINE", L"VuzoduDED Classes")

KtDb3dPolyline::KtDb3dPolyline() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor got a null internals pointer, so the implementation is attached here.
    // It is given this object because its own methods come back through facade(), for instance to
    // copy properties to exploded lines.
    KtDbSystemInternals::setImpObject(this, new KtDb3dPolylineImp(this));
}

KtDb3dPolyline::KtDb3dPolyline(KtDb::Poly3dType type, const KtArray<KtGePoint3d> &vertices,
                               bool closed)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation is attached before the vertices are appended, so the facade is already
    // complete while the chain is being built. A constructor has no status to return, so the
    // result of the append is dropped.
    auto *imp = new KtDb3dPolylineImp(this);
    KtDbSystemInternals::setImpObject(this, imp);
    (void)imp->appendVertexArray(type, vertices, closed);
}

// Attaches no implementation, unlike the other two constructors. One must be set with setImpObject
// before any forwarding method is called, because all of them start from that pointer.
KtDb3dPolyline::KtDb3dPolyline(KtDbSystemInternals *)
    : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDb3dPolyline::~KtDb3dPolyline() = default;

// ---- Properties -------------------------------------------------------------------------------

KtDb::Poly3dType KtDb3dPolyline::polyType() const
{
    return poly3dReadImp(this)->polyType();
}

Tavo::ErrorStatus KtDb3dPolyline::setPolyType(KtDb::Poly3dType type)
{
    return poly3dWriteImp(this)->setPolyType(type);
}

Tavo::ErrorStatus KtDb3dPolyline::convertToPolyType(KtDb::Poly3dType type)
{
    return poly3dWriteImp(this)->convertToPolyType(type);
}

Tavo::ErrorStatus KtDb3dPolyline::makeClosed()
{
    // The facade takes no status from the implementation here, so the caller gets eOk whenever the
    // call returns; makeOpen works the same way.
    poly3dWriteImp(this)->makeClosed();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolyline::makeOpen()
{
    poly3dWriteImp(this)->makeOpen();
    return Tavo::eOk;
}

// ---- Fitting ----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolyline::straighten()
{
    return poly3dWriteImp(this)->straighten();
}

Tavo::ErrorStatus KtDb3dPolyline::splineFit()
{
    return poly3dWriteImp(this)->splineFit();
}

Tavo::ErrorStatus KtDb3dPolyline::splineFit(KtDb::Poly3dType splineType, short splineSegs)
{
    return poly3dWriteImp(this)->splineFit(splineType, splineSegs);
}

// ---- The vertex chain -------------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolyline::appendVertex(KtDb3dPolylineVertex *vertex)
{
    return poly3dWriteImp(this)->appendVertex(vertex);
}

Tavo::ErrorStatus KtDb3dPolyline::appendVertex(KtDbObjectId &vertexId, KtDb3dPolylineVertex *vertex)
{
    return poly3dWriteImp(this)->appendVertex(vertexId, vertex);
}

Tavo::ErrorStatus KtDb3dPolyline::insertVertexAt(const KtDb3dPolylineVertex *indexVertex,
                                                 KtDb3dPolylineVertex *newVertex)
{
    return poly3dWriteImp(this)->insertVertexAt(indexVertex, newVertex);
}

Tavo::ErrorStatus KtDb3dPolyline::insertVertexAt(KtDbObjectId &newVertexId,
                                                 KtDbObjectId indexVertexId,
                                                 KtDb3dPolylineVertex *newVertex)
{
    return poly3dWriteImp(this)->insertVertexAt(newVertexId, indexVertexId, newVertex);
}

Tavo::ErrorStatus KtDb3dPolyline::openVertex(KtDb3dPolylineVertex *&vertex, KtDbObjectId vertexId,
                                             KtDb::OpenMode mode, bool openErased)
{
    // Only read access to the polyline is checked, even when mode asks for the vertex to be opened
    // for write: the mode applies to the vertex, not to its owner.
    return poly3dReadImp(this)->openVertex(vertex, vertexId, mode, openErased);
}

Tavo::ErrorStatus KtDb3dPolyline::openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode)
{
    return poly3dReadImp(this)->openSequenceEnd(seqEnd, mode);
}

KtDbObjectIterator *KtDb3dPolyline::vertexIterator() const
{
    // The caller owns the iterator and must delete it; the curve protocol extension holds it in a
    // unique_ptr. The implementation's own walks pass true here instead of false.
    return poly3dReadImp(this)->vertexIterator(false);
}

// ---- The curve protocol -----------------------------------------------------------------------

bool KtDb3dPolyline::isClosed() const
{
    return poly3dReadImp(this)->isClosed();
}

bool KtDb3dPolyline::isPeriodic() const
{
    // A closed polyline is not periodic either, so callers must ask isClosed to learn whether the
    // last vertex joins the first.
    return false;
}

bool KtDb3dPolyline::isPlanar() const
{
    return poly3dReadImp(this)->isPlanar();
}

Tavo::ErrorStatus KtDb3dPolyline::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return poly3dReadImp(this)->getPlane(plane, planarity);
}

Tavo::ErrorStatus KtDb3dPolyline::getStartParam(double &param) const
{
    // The parameter range starts at 0 whatever the vertices are, so the implementation is not
    // consulted and no read check takes place.
    param = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolyline::getOffsetCurves(double, KtArray<void *> &) const
{
    // The output array is left untouched. Offsets of a 3D polyline are made by
    // KtDb3dPolylineCurvePE, which works from the plane of the curve.
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDb3dPolyline::getSpline(KtDbSpline *&spline) const
{
    return poly3dReadImp(this)->getSpline(spline);
}

Tavo::ErrorStatus KtDb3dPolyline::extend(double)
{
    // A parameter gives no way to extend this curve; the overload that takes a point is the one
    // that forwards.
    return Tavo::eNotApplicable;
}

Tavo::ErrorStatus KtDb3dPolyline::extend(bool extendStart, const KtGePoint3d &toPoint)
{
    return poly3dImpOf(this)->extend(extendStart, toPoint);
}

// ---- The entity protocol ----------------------------------------------------------------------

Tavo::ErrorStatus KtDb3dPolyline::getClassID(GUID *classId) const
{
    return poly3dImpOf(this)->getClassID(classId);
}

Tavo::ErrorStatus KtDb3dPolyline::transformBy(const KtGeMatrix3d &xform)
{
    return poly3dImpOf(this)->transformBy(xform);
}

bool KtDb3dPolyline::worldDraw(KtGiWorldDraw *worldDraw)
{
    return poly3dReadImp(this)->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDb3dPolyline::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                                KtArray<int> &osnapModes,
                                                KtArray<int> &geomIds) const
{
    return poly3dReadImp(this)->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDb3dPolyline::moveGripPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    // Goes through the unchecked lookup because the implementation asserts write access itself as
    // its first step.
    return poly3dImpOf(this)->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDb3dPolyline::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                                 const KtGePoint3d &pickPoint,
                                                 const KtGePoint3d &lastPoint,
                                                 const KtGeMatrix3d &viewXform,
                                                 KtArray<KtGePoint3d> &snapPoints) const
{
    // The unnamed integer argument is not forwarded, so the snap points are computed over the
    // whole polyline and not for one picked part of it.
    return poly3dReadImp(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                               snapPoints);
}

Tavo::ErrorStatus KtDb3dPolyline::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                                 const KtGePoint3d &pickPoint,
                                                 const KtGePoint3d &lastPoint,
                                                 const KtGeMatrix3d &viewXform,
                                                 KtArray<KtGePoint3d> &snapPoints,
                                                 KtArray<int> &) const
{
    // Gives the same points as the overload above; the trailing integer array is never filled, so
    // callers must not expect an entry in it for each snap point.
    return poly3dReadImp(this)->getOsnapPoints(osnapMode, pickPoint, lastPoint, viewXform,
                                               snapPoints);
}
