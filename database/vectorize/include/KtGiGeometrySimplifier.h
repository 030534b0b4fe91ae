// The conveyor that breaks lightweight polylines and shell faces into simpler calls.
#pragma once

#include "KtArray.h"
#include "KtGeLineSeg2d.h"
#include "KtGiConveyorGeometry.h"

class KtGeCircArc2d;
class KtGiConveyorContext;

/// Reduces a lightweight polyline to point polylines, polylines, circular and elliptical arcs,
/// quadrilateral polygons and shells of its own interface: wide segments become filled outlines
/// joined to their neighbours, thick ones boxes. Every other proc does nothing here; derived
/// classes override the ones they consume and inherit plineProc.
class PVDATABASE_EXPORT KtGiGeometrySimplifier : public KtGiConveyorGeometry
{
public:
    KtGiGeometrySimplifier();
    ~KtGiGeometrySimplifier() override;
    KtGiGeometrySimplifier(const KtGiGeometrySimplifier &) = delete;
    KtGiGeometrySimplifier &operator=(const KtGiGeometrySimplifier &) = delete;

    /// numSegs is the end index (0: every segment from fromIndex on), not a count.
    void plineProc(const KtDbPolyline &polyline, const KtGeMatrix3d *transform,
                   std::uint32_t fromIndex, std::uint32_t numSegs) override;
    void polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                      const KtGeVector3d *extrusion, std::int64_t baseSubEntMarker) override;
    void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                     const KtGeVector3d *extrusion) override;
    void xlineProc(const KtGePoint3d &first, const KtGePoint3d &second) override;
    void rayProc(const KtGePoint3d &base, const KtGePoint3d &through) override;
    void meshProc(int rows, int columns, const KtGePoint3d *vertices, const KtGiEdgeData *edgeData,
                  const KtGiFaceData *faceData, const KtGiVertexData *vertexData) override;
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                   const KtGiVertexData *vertexData) override;
    void circleProc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                    const KtGeVector3d *extrusion) override;
    void circleProc(const KtGePoint3d &first, const KtGePoint3d &second, const KtGePoint3d &third,
                    const KtGeVector3d *extrusion) override;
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
    void polypointProc(int count, const KtGePoint3d *points, const KtGeVector3d *normals,
                       const KtGeVector3d *extrusions, const std::int64_t *subEntMarkers) override;

    /// One facet of the shell stored by setVertexData: face[0] is the vertex count n, face[1]
    /// to face[n] the indices. Hands the n points to polygonOut; a face that names a vertex the
    /// shell lacks is skipped. The edge indices are not used.
    virtual void facetOut(const int *face, const int *edgeIndices, const KtGeVector3d *normal);
    /// A shellProc of one face 0, 1, ..., count - 1, with the normal as its face data when
    /// given; nothing for fewer than 3 points.
    virtual void polygonOut(int count, const KtGePoint3d *points, const KtGeVector3d *normal);
    /// Walks the face list of the shell stored by setVertexData and hands each face of at most
    /// maxFacetVertices vertices to facetOut whole, and larger faces as triangles. Hole loops
    /// are skipped; the walk stops at the first count or index the list or the shell cannot
    /// hold. The normal of each facet is its face's entry of faceData, when given.
    virtual void generateShellFacets(int faceListSize, const int *faceList,
                                     const KtGiFaceData *faceData, int maxFacetVertices);

    /// Copies deviations (one per KtGiDeviationType) over the simplifier's own.
    void setDeviation(const KtArray<double> &deviations);
    /// The deviation of that type (0 to 4); the point is not used.
    double deviation(KtGiDeviationType type, const KtGePoint3d &point) const;
    /// Does nothing.
    void setDrawContext(KtGiConveyorContext *context);
    /// The shell facetOut reads; the arrays are borrowed.
    void setVertexData(int count, const KtGePoint3d *vertices, const KtGiVertexData *vertexData);
    /// The arc points as arc type arcType: 0 a polyline, 1 a polygon closed through center
    /// (appended to points), 2 a polygon closed by its chord; other types draw nothing.
    void drawTypedArc(KtGiArcType arcType, const KtGePoint3d &center, KtArray<KtGePoint3d> &points,
                      const KtGeVector3d *normal, const KtGeVector3d *extrusion);

protected:
    const KtArray<double> &deviations() const { return m_deviations; }

    KtArray<KtGePoint3d> &scratchPoints() { return m_scratch; }

    int shellVertexCount() const { return m_shellVertexCount; }

    const KtGePoint3d *shellVertices() const { return m_shellVertices; }

    const KtGiVertexData *shellVertexData() const { return m_shellVertexData; }

private:
    KtArray<KtGePoint3d> m_scratch;
    KtArray<double> m_deviations;
    int m_shellVertexCount = 0;
    const KtGePoint3d *m_shellVertices = nullptr;
    const KtGiVertexData *m_shellVertexData = nullptr;
};

/// The offset of sample i from the centre line of a wide curve segment.
class PVDATABASE_EXPORT WidthEvaluator
{
public:
    virtual ~WidthEvaluator();
    virtual KtGeVector3d halfWidthAt(int i) const = 0;
};

/// The width of a wide arc, growing linearly from k0 by k1 per sample, along the radius.
class PVDATABASE_EXPORT ArcWidthEval : public WidthEvaluator
{
public:
    ArcWidthEval(const KtArray<KtGePoint3d> &samples, const KtGePoint3d &center, double k0,
                 double k1)
        : m_samples(samples), m_center(center), m_k0(k0), m_k1(k1)
    {}

    /// (sample i - centre) * (k0 + i * k1).
    KtGeVector3d halfWidthAt(int i) const override;

private:
    const KtArray<KtGePoint3d> &m_samples;
    KtGePoint3d m_center;
    double m_k0;
    double m_k1;
};

/// The outline of one straight segment at the elevation: right start, left start, left end,
/// right end (entries 0 to 3, of 5). With both widths 0 or less the length becomes 4 and
/// nothing is written.
PVDATABASE_EXPORT void getPlineSegmentPoints(const KtGeLineSeg2d &segment, double startWidth,
                                             double endWidth, double elevation,
                                             KtArray<KtGePoint3d> &points);
/// Turns n sampled centre points into a closed outline of 2n points: out along the outer edge
/// (centre + offset), back along the inner one.
PVDATABASE_EXPORT void extendWidth(KtArray<KtGePoint3d> &points, const WidthEvaluator &width);
/// extendWidth with the width of an arc of that radius about center.
PVDATABASE_EXPORT void extendPlineArcSegmentWidth(KtArray<KtGePoint3d> &points, double startWidth,
                                                  double endWidth, double radius,
                                                  const KtGePoint3d &center);
