// The low-level geometry sink of the in-database vectorisers.
#pragma once

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiTypes.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGeBoundBlock3d;
class KtGeEllipArc3d;
class KtGeMatrix3d;
class KtGeNurbCurve3d;
class KtGePoint2d;
class KtGiRasterImage;

/// A vectoriser turns every drawing call into one of these calls ("procs"); the object that
/// implements them consumes the geometry. Normals, extrusions, transforms and attribute data
/// may be null. Only the secondary procs have bodies: each reduces to a primary one.
class PVDATABASE_EXPORT KtGiConveyorGeometry
{
public:
    virtual ~KtGiConveyorGeometry();

    virtual void plineProc(const KtDbPolyline &polyline, const KtGeMatrix3d *transform,
                           std::uint32_t fromIndex, std::uint32_t numSegs) = 0;
    virtual void polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                              const KtGeVector3d *extrusion, std::int64_t baseSubEntMarker) = 0;
    virtual void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                             const KtGeVector3d *extrusion) = 0;
    virtual void xlineProc(const KtGePoint3d &first, const KtGePoint3d &second) = 0;
    virtual void rayProc(const KtGePoint3d &base, const KtGePoint3d &through) = 0;
    virtual void meshProc(int rows, int columns, const KtGePoint3d *vertices,
                          const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                          const KtGiVertexData *vertexData) = 0;
    virtual void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                           const int *faceList, const KtGiEdgeData *edgeData,
                           const KtGiFaceData *faceData, const KtGiVertexData *vertexData) = 0;
    virtual void circleProc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                            const KtGeVector3d *extrusion) = 0;
    virtual void circleProc(const KtGePoint3d &first, const KtGePoint3d &second,
                            const KtGePoint3d &third, const KtGeVector3d *extrusion) = 0;
    virtual void circularArcProc(const KtGePoint3d &center, double radius,
                                 const KtGeVector3d &normal, const KtGeVector3d &startVector,
                                 double sweepAngle, KtGiArcType arcType,
                                 const KtGeVector3d *extrusion) = 0;
    virtual void circularArcProc(const KtGePoint3d &start, const KtGePoint3d &point,
                                 const KtGePoint3d &end, KtGiArcType arcType,
                                 const KtGeVector3d *extrusion) = 0;
    /// endPoints: overrides of the arc's two end points, or null.
    virtual void ellipArcProc(const KtGeEllipArc3d &arc, const KtGePoint3d *endPoints,
                              KtGiArcType arcType, const KtGeVector3d *extrusion) = 0;
    virtual void nurbsProc(const KtGeNurbCurve3d &curve) = 0;
    /// u and v are the text's x and y axes, carrying its size, width and obliquing.
    virtual void textProc(const KtGePoint3d &position, const KtGeVector3d &u, const KtGeVector3d &v,
                          const wchar_t *text, int length, bool raw, const KtGiTextStyle *style,
                          const KtGeVector3d *extrusion) = 0;
    /// textProc with the same arguments here.
    virtual void textProc2(const KtGePoint3d &position, const KtGeVector3d &u,
                           const KtGeVector3d &v, const wchar_t *text, int length, bool raw,
                           const KtGiTextStyle *style, const KtGeVector3d *extrusion);
    virtual void shapeProc(const KtGePoint3d &position, const KtGeVector3d &normal,
                           const KtGeVector3d &direction, int shapeNumber,
                           const KtGiTextStyle *style, const KtGeVector3d *extrusion) = 0;
    virtual void rasterImageProc(const KtGePoint3d &origin, const KtGeVector3d &u,
                                 const KtGeVector3d &v, const KtGiRasterImage *image,
                                 const KtGePoint2d *boundary, std::uint32_t boundaryCount,
                                 bool transparency, double brightness, double contrast,
                                 double fade) = 0;
    /// xlineProc through point and point + direction here.
    virtual void xlineProc2(const KtGePoint3d &point, const KtGeVector3d &direction);
    /// rayProc through point and point + direction here.
    virtual void rayProc2(const KtGePoint3d &point, const KtGeVector3d &direction);
    /// Does nothing here.
    virtual void setExtentsProc(const KtGePoint3d *corners, bool update);
    /// 0 here.
    virtual int ttfCharProcFlags() const;
    /// false here.
    virtual bool ttfCharProc(wchar_t character, const KtGePoint3d &position,
                             const KtGeBoundBlock3d *box);
    /// shellProc with the face data and no edge or vertex data here; the type list is ignored.
    virtual void ttfPolyDrawProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                                 const int *faceList, const std::uint8_t *types,
                                 const KtGiFaceData *faceData);
    /// Does nothing here.
    virtual void conveyorBoundaryInfoProc(const KtGeBoundBlock3d &box, std::uint32_t *outValue);
    /// normals, extrusions and markers: one entry per point, or null.
    virtual void polypointProc(int count, const KtGePoint3d *points, const KtGeVector3d *normals,
                               const KtGeVector3d *extrusions,
                               const std::int64_t *subEntMarkers) = 0;
};
