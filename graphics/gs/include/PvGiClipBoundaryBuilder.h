// The world draw that collects the outline of a viewport's clip entity.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

class KtDbMText;
class KtGiDrawable;

/// Lets a drawable draw itself and keeps only the outlines it draws as polylines, joined into
/// closed loops of world points; it writes no display records. Polygons, text, meshes, shells,
/// nested drawables, clip boundaries and the eye and device primitives are not collected.
class PVGRAPHICS_EXPORT PvGiClipBoundaryBuilder : public PvGiWorldDrawImpl
{
public:
    PvGiClipBoundaryBuilder() = default;
    ~PvGiClipBoundaryBuilder() override;

    /// Lets drawable draw itself into this builder, adding to the loops collected so far. True
    /// when at least one loop has been collected; false for null.
    virtual bool buildClipBoundary(KtGiDrawable *drawable);

    /// Collects count world points: a chain that starts on the last point collected and does
    /// not close on itself continues the current loop, anything else starts a loop of its own
    /// (a closed chain keeps its repeated closing point). Fewer than two points are ignored.
    /// normal, extrusion and marker are not used; true.
    bool polylineDraw(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                      const KtGeVector3d *extrusion, std::int64_t marker) override;

    // Everything else draws nothing.
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
              const KtGiEdgeData *edgeData = nullptr, const KtGiFaceData *faceData = nullptr,
              const KtGiVertexData *vertexData = nullptr,
              bool autoGenerateNormals = true) const override;
    bool shell(std::uint32_t vertexCount, const KtGePoint3d *vertices, std::uint32_t faceListSize,
               const int *faceList, const KtGiEdgeData *edgeData = nullptr,
               const KtGiFaceData *faceData = nullptr, const KtGiVertexData *vertexData = nullptr,
               const resbuf *xdata = nullptr, bool autoGenerateNormals = true) const override;
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, double height, double width, double oblique,
              const wchar_t *message) const override;
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override;
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    bool draw(KtGiDrawable *drawable) const override;
    bool pushClipBoundary(KtGiClipBoundary *boundary) override;
    void popClipBoundary() override;
    bool polylineEye(std::uint32_t count, const KtGePoint3d *points) const override;
    bool polygonEye(std::uint32_t count, const KtGePoint3d *points) const override;
    bool polylineDc(std::uint32_t count, const KtGePoint3d *points) const override;
    bool polygonDc(std::uint32_t count, const KtGePoint3d *points) const override;
    bool ownerDrawDc(int viewportNumber, int left, int top, int right, int bottom,
                     const OwnerDraw *ownerDraw) const override;
    bool createTraitRecord() override;
    bool createTraitsForRegenDraw(KtGiDrawable *drawable) override;
    void setFinalModelTransMatrix(const KtGeMatrix3d &matrix) override;
    bool polylineProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                      const KtGeVector3d *extrusion, std::int64_t marker) override;
    void polylineOut(int count, const KtGePoint3d *points) override;
    bool polygonDraw(int count, const KtGePoint3d *points) override;
    void polygonProc(int count, const KtGePoint3d *points, const KtGeVector3d *normal,
                     const KtGeVector3d *extrusion, bool solid) override;
    void polygonOut(int count, const KtGePoint3d *points) override;
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                   const KtGiVertexData *vertexData) override;
    void triangleOut(const int *indices, const KtGeVector3d *normal) override;
    bool affectTrait(PvGiSubEntityTraitsImpl &traits) override;
    void fillPath(std::shared_ptr<const KtGiPolyPolygon3d> contours, const KtGePoint3d *points,
                  bool under) override;
    void polylineOutForHide(int count, const KtGePoint3d *points) override;
    void textoutTTFRecordInfo(PvDoTextOutRecordInfo *info, PvGsViewImpl *view) override;

    // The builder's own operations, for a caller that holds a builder.
    using PvGiWorldDrawImpl::pline;
    /// Draws nothing: multiline text bounds no clip.
    virtual void mtext(const KtDbMText &text);
    /// Collects the outline of polyline under the current model transform, each straight
    /// segment as a two-point chain and each arc as its samples at the circle deviation. A 2D
    /// polyline entity is walked vertex by vertex, closed ones back to the first, and
    /// fromIndex and bound are not used; any other polyline gives segments fromIndex up to,
    /// not including, bound (0: the last segment). Segments that are neither lines nor arcs are
    /// passed over. True.
    virtual bool pline(const PvGiPolyline &polyline, std::uint32_t fromIndex, std::uint32_t bound);
    /// Measures nothing, outputs untouched; false.
    virtual bool textExtentsBox(const KtGiTextStyle &style, const wchar_t *text, int length,
                                unsigned int flags, KtGePoint3d &min, KtGePoint3d &max,
                                KtGePoint3d *endPoint = nullptr, KtGePoint3d *extentsMin = nullptr,
                                KtGePoint3d *extentsMax = nullptr);
    /// null: a viewport draw leaves no traits here.
    virtual PvDoDisplayObject *createTraitsForViewportDraw(KtGiDrawable *drawable);

    int loopCount = 0;                 ///< loops collected
    PvVector<int> loopSizes;           ///< points of each loop, in the order collected
    KtArray<KtGePoint3d> points{0, 8}; ///< all loops' points one after another
};
