/*
 * Implements a conveyor geometry that discards whatever it is sent. Conveyor nodes use the shared
 * instance kVoid as their destination until a real one is set, and a source removed from a node is
 * pointed at it. This lets callers send geometry without testing for a null destination.
 */
#include "KtGiEmptyGeometry.h"

// Created once and not deleted here, so the reference stays usable for nodes that are destroyed
// late in program shutdown. Nodes hold its address and must not delete it.
KtGiEmptyGeometry &KtGiEmptyGeometry::kVoid = *new KtGiEmptyGeometry;

KtGiEmptyGeometry::~KtGiEmptyGeometry() = default;

void KtGiEmptyGeometry::plineProc(const KtDbPolyline &, const KtGeMatrix3d *, std::uint32_t,
                                  std::uint32_t)
{}

// The bodies have no side effects and read no argument, so zero counts and null arrays are
// accepted by this and the other calls.
void KtGiEmptyGeometry::polylineProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                     const KtGeVector3d *, std::int64_t)
{}

void KtGiEmptyGeometry::polygonProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                    const KtGeVector3d *)
{}

void KtGiEmptyGeometry::xlineProc(const KtGePoint3d &, const KtGePoint3d &) {}

void KtGiEmptyGeometry::rayProc(const KtGePoint3d &, const KtGePoint3d &) {}

// The vertex and face lists are not checked either, so malformed mesh or shell data goes unnoticed
// while a node is linked to the void geometry.
void KtGiEmptyGeometry::meshProc(int, int, const KtGePoint3d *, const KtGiEdgeData *,
                                 const KtGiFaceData *, const KtGiVertexData *)
{}

void KtGiEmptyGeometry::shellProc(int, const KtGePoint3d *, int, const int *, const KtGiEdgeData *,
                                  const KtGiFaceData *, const KtGiVertexData *)
{}

// Both circle forms are overridden, as are both arc forms below. Overriding one alone would hide
// the other for calls made through this class.
void KtGiEmptyGeometry::circleProc(const KtGePoint3d &, double, const KtGeVector3d &,
                                   const KtGeVector3d *)
{}

void KtGiEmptyGeometry::circleProc(const KtGePoint3d &, const KtGePoint3d &, const KtGePoint3d &,
                                   const KtGeVector3d *)
{}

void KtGiEmptyGeometry::circularArcProc(const KtGePoint3d &, double, const KtGeVector3d &,
                                        const KtGeVector3d &, double, KtGiArcType,
                                        const KtGeVector3d *)
{}

void KtGiEmptyGeometry::circularArcProc(const KtGePoint3d &, const KtGePoint3d &,
                                        const KtGePoint3d &, KtGiArcType, const KtGeVector3d *)
{}

void KtGiEmptyGeometry::ellipArcProc(const KtGeEllipArc3d &, const KtGePoint3d *, KtGiArcType,
                                     const KtGeVector3d *)
{}

void KtGiEmptyGeometry::nurbsProc(const KtGeNurbCurve3d &) {}

// textProc2() of the base class forwards here, so text sent in that form is discarded as well.
void KtGiEmptyGeometry::textProc(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                                 const wchar_t *, int, bool, const KtGiTextStyle *,
                                 const KtGeVector3d *)
{}

void KtGiEmptyGeometry::shapeProc(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                                  int, const KtGiTextStyle *, const KtGeVector3d *)
{}

void KtGiEmptyGeometry::rasterImageProc(const KtGePoint3d &, const KtGeVector3d &,
                                        const KtGeVector3d &, const KtGiRasterImage *,
                                        const KtGePoint2d *, std::uint32_t, bool, double, double,
                                        double)
{}

void KtGiEmptyGeometry::polypointProc(int, const KtGePoint3d *, const KtGeVector3d *,
                                      const KtGeVector3d *, const std::int64_t *)
{}
