// The conveyor that swallows every call.
#pragma once

#include "KtGiConveyorGeometry.h"

/// Stands in wherever a conveyor has no destination: every primary proc does nothing and the
/// secondary ones keep the interface's bodies.
class PVDATABASE_EXPORT KtGiEmptyGeometry : public KtGiConveyorGeometry
{
public:
    // Runs only for instances made separately from kVoid, which is never freed. Code holding a
    // destination that may be kVoid must not delete it.
    ~KtGiEmptyGeometry() override;

    // Unlike KtGiGeometrySimplifier's version, this does not break the polyline down, so no arc,
    // polygon or shell calls follow from it.
    void plineProc(const KtDbPolyline &polyline, const KtGeMatrix3d *transform,
                   std::uint32_t fromIndex, std::uint32_t numSegs) override;
    // The return type is void, so a caller gets no sign that its points went nowhere.
    void polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                      const KtGeVector3d *extrusion, std::int64_t baseSubEntMarker) override;
    void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                     const KtGeVector3d *extrusion) override;
    void xlineProc(const KtGePoint3d &first, const KtGePoint3d &second) override;
    void rayProc(const KtGePoint3d &base, const KtGePoint3d &through) override;
    // Rows and columns count vertices: 3 by 4 means 12 vertices, 4*2 + 3*3 = 17 edge entries and
    // 2*3 = 6 face entries.
    void meshProc(int rows, int columns, const KtGePoint3d *vertices, const KtGiEdgeData *edgeData,
                  const KtGiFaceData *faceData, const KtGiVertexData *vertexData) override;
    // A face list of 4,0,1,2,3,-3,4,5,6 has size 9 and describes one quad with a triangular hole:
    // one face entry, seven edge entries.
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                   const KtGiVertexData *vertexData) override;
    // Both circle overloads are declared together, because overriding just one would hide the
    // other from calls made through this class.
    void circleProc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                    const KtGeVector3d *extrusion) override;
    void circleProc(const KtGePoint3d &first, const KtGePoint3d &second, const KtGePoint3d &third,
                    const KtGeVector3d *extrusion) override;
    // The same hiding rule ties this centre form to the three-point form below.
    void circularArcProc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                         const KtGeVector3d &startVector, double sweepAngle, KtGiArcType arcType,
                         const KtGeVector3d *extrusion) override;
    void circularArcProc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                         KtGiArcType arcType, const KtGeVector3d *extrusion) override;
    void ellipArcProc(const KtGeEllipArc3d &arc, const KtGePoint3d *endPoints, KtGiArcType arcType,
                      const KtGeVector3d *extrusion) override;
    void nurbsProc(const KtGeNurbCurve3d &curve) override;
    void textProc(const KtGePoint3d &position, const KtGeVector3d &u, const KtGeVector3d &v,
                  const wchar_t *text, int length, bool raw, const KtGiTextStyle *style,
                  const KtGeVector3d *extrusion) override;
    void shapeProc(const KtGePoint3d &position, const KtGeVector3d &normal,
                   const KtGeVector3d &direction, int shapeNumber, const KtGiTextStyle *style,
                   const KtGeVector3d *extrusion) override;
    void rasterImageProc(const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
                         const KtGiRasterImage *image, const KtGePoint2d *boundary,
                         std::uint32_t boundaryCount, bool transparency, double brightness,
                         double contrast, double fade) override;
    // Swallowed directly, whereas KtGiGeometry::polypoint turns each point into a zero-length
    // polyline; nothing reaches polylineProc from here.
    void polypointProc(int count, const KtGePoint3d *points, const KtGeVector3d *normals,
                       const KtGeVector3d *extrusions, const std::int64_t *subEntMarkers) override;

    /// The shared instance; it lives as long as the library and is never freed.
    static KtGiEmptyGeometry &kVoid;
};
