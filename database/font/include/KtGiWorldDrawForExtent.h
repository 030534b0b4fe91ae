// A world draw that only measures: every geometry call grows its extents.
#pragma once

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGiWorldDrawImp.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <vector>

class KtGePoint3d;
class KtGiTextStyle;

/// Regen type kKtGiForExtents, never aborts, draws nothing: the points of what it is given,
/// mapped through the model transforms pushed on it, are added to its extents. Its context is
/// a KtGiContextForExtent. Measures text through the text style's implementation.
class PVDATABASE_EXPORT KtGiWorldDrawForExtent : public KtGiWorldDrawImp
{
public:
    KtGiWorldDrawForExtent();
    ~KtGiWorldDrawForExtent() override;

    /// The extents collected since the last reset (empty when nothing was given).
    const KtGeExtents3d &extents() const { return m_extents; }

    void resetExtents() { m_extents = KtGeExtents3d(); }

    /// Measures text with style: the style's textExtentsBox with this world draw.
    Tavo::ErrorStatus textExtentsBox(const KtGiTextStyle &style, const wchar_t *text, int length,
                                     unsigned flags, KtGePoint3d &min, KtGePoint3d &max,
                                     KtGePoint3d *endPoint = nullptr,
                                     KtGePoint3d *extentsMin = nullptr,
                                     KtGePoint3d *extentsMax = nullptr);

    KtGiRegenType regenType() const override;
    bool regenAbort() const override;
    double deviation(KtGiDeviationType type, const KtGePoint3d &point) const override;

    void getModelToWorldTransform(KtGeMatrix3d &transform) const override;
    void getWorldToModelTransform(KtGeMatrix3d &transform) const override;
    bool pushModelTransform(const KtGeVector3d &normal) override;
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    bool popModelTransform() override;
    bool circle(const KtGePoint3d &center, double radius,
                const KtGeVector3d &normal) const override;
    bool circle(const KtGePoint3d &first, const KtGePoint3d &second,
                const KtGePoint3d &third) const override;
    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &startVector, double sweepAngle,
                     KtGiArcType arcType) const override;
    bool circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                     KtGiArcType arcType) const override;
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t subEntityMarker) const override;
    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override;
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
              const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
              const KtGiVertexData *vertexData, bool autoGenerateNormals) const override;
    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
               const KtGiVertexData *vertexData, const resbuf *xdata,
               bool autoGenerateNormals) const override;
    /// Adds the position only.
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, double height, double width, double oblique,
              const wchar_t *message) const override;
    /// Adds the measured box of the text placed at position along direction.
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override;
    /// Unbounded: adds nothing.
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    /// Unbounded: adds nothing.
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    /// Adds nothing.
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
               std::uint32_t segmentCount) const override;
    /// Has the drawable draw itself into this world draw.
    bool draw(KtGiDrawable *drawable) const override;
    bool pushClipBoundary(KtGiClipBoundary *boundary) override;
    void popClipBoundary() override;
    /// Adds both corners.
    void setExtents(const KtGePoint3d *extents) const override;

private:
    void addModelPoint(const KtGePoint3d &point) const;

    mutable KtGeExtents3d m_extents;
    std::vector<KtGeMatrix3d> m_modelStack;
};
