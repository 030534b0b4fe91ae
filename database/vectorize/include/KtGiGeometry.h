// The geometry calls a drawable makes, common to world and viewport geometry.
#pragma once

#include "KtGiTypes.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGeMatrix3d;
class KtGePoint3d;
class KtGeVector3d;
class KtGiDrawable;

/// The sink a drawable emits its geometry into. A true answer from a drawing call tells the
/// drawable to stop drawing. Each pushModelTransform is matched by one popModelTransform, and
/// pushClipBoundary by popClipBoundary. Owned by the vectoriser.
class PVDATABASE_EXPORT KtGiGeometry : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiGeometry)
public:
    ~KtGiGeometry() override;

    virtual void getModelToWorldTransform(KtGeMatrix3d &transform) const = 0;
    virtual void getWorldToModelTransform(KtGeMatrix3d &transform) const = 0;
    /// Pushes the transform of the plane with this normal (the arbitrary-axis frame).
    virtual bool pushModelTransform(const KtGeVector3d &normal) = 0;
    virtual bool pushModelTransform(const KtGeMatrix3d &transform) = 0;
    virtual bool popModelTransform() = 0;

    virtual bool circle(const KtGePoint3d &center, double radius,
                        const KtGeVector3d &normal) const = 0;
    /// The circle through three points.
    virtual bool circle(const KtGePoint3d &first, const KtGePoint3d &second,
                        const KtGePoint3d &third) const = 0;
    /// sweepAngle in radians, counter-clockwise about normal from startVector.
    virtual bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                             const KtGeVector3d &startVector, double sweepAngle,
                             KtGiArcType arcType = kKtGiArcSimple) const = 0;
    virtual bool circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                             const KtGePoint3d &end,
                             KtGiArcType arcType = kKtGiArcSimple) const = 0;
    /// normal may be null; marker -1 means no sub-entity marker.
    virtual bool polyline(std::uint32_t count, const KtGePoint3d *points,
                          const KtGeVector3d *normal = nullptr,
                          std::int64_t subEntityMarker = -1) const = 0;
    virtual bool polygon(std::uint32_t count, const KtGePoint3d *points) const = 0;
    /// rows * columns vertices, row by row; each data argument may be null.
    virtual bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
                      const KtGiEdgeData *edgeData = nullptr,
                      const KtGiFaceData *faceData = nullptr,
                      const KtGiVertexData *vertexData = nullptr,
                      bool autoGenerateNormals = true) const = 0;
    /// faceList holds, per face, a vertex count and as many vertex indices; a negative count
    /// starts a hole loop. Each data argument may be null.
    virtual bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                       std::uint32_t faceListSize, const int *faceList,
                       const KtGiEdgeData *edgeData = nullptr,
                       const KtGiFaceData *faceData = nullptr,
                       const KtGiVertexData *vertexData = nullptr, const resbuf *xdata = nullptr,
                       bool autoGenerateNormals = true) const = 0;
    /// Text in the current text style with its height, width factor and oblique angle.
    virtual bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
                      const KtGeVector3d &direction, double height, double width, double oblique,
                      const wchar_t *message) const = 0;
    /// length -1 for a terminated text; raw text has no special sequences expanded.
    virtual bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
                      const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
                      const KtGiTextStyle &style) const = 0;
    /// The infinite line through both points.
    virtual bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const = 0;
    /// The half line from base through second.
    virtual bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const = 0;
    /// segmentCount 0 draws every segment from fromIndex on.
    virtual bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex = 0,
                       std::uint32_t segmentCount = 0) const = 0;
    /// Draws a nested drawable with the current transforms and traits.
    virtual bool draw(KtGiDrawable *drawable) const = 0;
    virtual bool pushClipBoundary(KtGiClipBoundary *boundary) = 0;
    virtual void popClipBoundary() = 0;

    /// The segment between two world points, mapped to model coordinates and drawn with
    /// polyline (no normal, marker -1); answers polyline's result.
    virtual bool worldLine(const KtGePoint3d points[2]);
    /// Each point as a zero-length polyline with its normal and marker (-1 without markers);
    /// stops at and answers the first true answer. normals and markers may be null.
    virtual bool polypoint(std::uint32_t count, const KtGePoint3d *points,
                           const KtGeVector3d *normals = nullptr,
                           const std::int64_t *subEntityMarkers = nullptr) const;
};
