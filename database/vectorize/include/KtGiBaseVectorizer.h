// The base of the in-database vectorisers: both draw faces, the conveyor face, a model-transform
// stack and the current attributes.
#pragma once

#include "KtArray.h"
#include "KtGeMatrix3d.h"
#include "KtGiConveyorContext.h"
#include "KtGiDummyViewport.h"
#include "KtGiViewportDrawBase.h"
#include "KtGiWorldDrawImp.h"

/// Its own geometry calls draw nothing and answer false; a derived vectoriser overrides the
/// calls it consumes. The current attributes follow the traits holder: they are refreshed from
/// it before a primitive is handed on (refreshCurrentAttributes), and reset by setAttributes.
class PVDATABASE_EXPORT KtGiBaseVectorizer : public KtGiWorldDrawImp,
                                             public KtGiViewportDrawBase,
                                             public KtGiConveyorContext
{
public:
    /// Values of the draw-context flags that let styled text through.
    enum DrawContextFlags : std::uint32_t { kDrawShxText = 4, kDrawTrueTypeText = 8 };

    KtGiBaseVectorizer();
    ~KtGiBaseVectorizer() override;

    // Both draw faces.
    /// kKtGiStandardDisplay (2).
    KtGiRegenType regenType() const override;
    /// false.
    bool regenAbort() const override;
    KtGiSubEntityTraits &subEntityTraits() const override;
    KtGiGeometry *rawGeometry() const override;
    bool isDragging() const override;
    /// 0.0 for every type and point.
    double deviation(KtGiDeviationType type, const KtGePoint3d &point) const override;
    std::uint32_t numberOfIsolines() const override;
    KtGiContext *context() override;
    bool secondaryCall() const override;

    // The viewport draw face.
    /// A dummy viewport that lives as long as the vectoriser.
    KtGiViewport &viewport() const override;
    /// 0.
    std::uint32_t sequenceNumber() const override;
    /// false.
    bool isValidId(std::uint64_t viewportId) const override;
    /// The null id.
    KtDbObjectId viewportObjectId() const override;

    // Geometry of both faces. Nothing is drawn; every call answers false.
    void setExtents(const KtGePoint3d *extents) const override;
    bool polylineEye(std::uint32_t count, const KtGePoint3d *points) const override;
    bool polygonEye(std::uint32_t count, const KtGePoint3d *points) const override;
    bool polylineDc(std::uint32_t count, const KtGePoint3d *points) const override;
    bool polygonDc(std::uint32_t count, const KtGePoint3d *points) const override;
    bool rasterImageDc(const KtGePoint3d &origin, const KtGeVector3d &u, const KtGeVector3d &v,
                       const KtGeMatrix2d &pixelToDc, KtDbObjectId entity, KtGiImageOrg imageOrg,
                       std::uint32_t imageWidth, std::uint32_t imageHeight, short imageColorDepth,
                       bool transparency, ImageSource source, const KtGeVector3d &unrotatedU,
                       KtGiImageOrg originalImageOrg, const KtGeMatrix2d &unrotatedPixelToDc,
                       std::uint32_t unrotatedImageWidth,
                       std::uint32_t unrotatedImageHeight) const override;
    bool ownerDrawDc(int viewportNumber, int left, int top, int right, int bottom,
                     const OwnerDraw *ownerDraw) const override;

    /// The top of the stack; transform unchanged when the stack is empty.
    void getModelToWorldTransform(KtGeMatrix3d &transform) const override;
    /// The inverse of the top; transform unchanged when the stack is empty.
    void getWorldToModelTransform(KtGeMatrix3d &transform) const override;
    /// Pushes the plane-to-world transform of normal through the matrix variant; true.
    bool pushModelTransform(const KtGeVector3d &normal) override;
    /// Pushes a copy of transform itself as the new top (not multiplied with the one below);
    /// true.
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    /// Removes the top if there is one; true in both cases.
    bool popModelTransform() override;

    bool circle(const KtGePoint3d &center, double radius,
                const KtGeVector3d &normal) const override;
    bool circle(const KtGePoint3d &first, const KtGePoint3d &second,
                const KtGePoint3d &third) const override;
    bool circularArc(const KtGePoint3d &center, double radius, const KtGeVector3d &normal,
                     const KtGeVector3d &startVector, double sweepAngle,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    bool circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end,
                     KtGiArcType arcType = kKtGiArcSimple) const override;
    bool polyline(std::uint32_t count, const KtGePoint3d *points,
                  const KtGeVector3d *normal = nullptr,
                  std::int64_t subEntityMarker = -1) const override;
    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override;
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
    /// Styled text: answers true in every case. Skipped when the current attribute word asks
    /// for a kind of text the draw-context flags do not allow, or when the drawing is aborted.
    /// Otherwise the traits are brought up to date and the style's size, width factor,
    /// obliquing and mirroring are turned into the text basis. A vectoriser for explode that is
    /// also a KtGiConveyorGeometry receives the position, the basis and a copy of the style
    /// without them in textProc; every other one draws nothing.
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override;
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex = 0,
               std::uint32_t segmentCount = 0) const override;
    /// Nested drawables are not drawn here.
    bool draw(KtGiDrawable *drawable) const override;
    bool pushClipBoundary(KtGiClipBoundary *boundary) override;
    void popClipBoundary() override;

    /// false; draws nothing.
    virtual bool drawHatch(KtGiDrawable *hatch);
    /// Resets the current attributes, then lets drawable write its traits into the holder (which
    /// is not reset) and answers what the drawable answers.
    virtual std::uint32_t setAttributes(KtGiDrawable *drawable);

    // The conveyor face.
    KtGiContext *giContext() const override;
    /// Null.
    KtGiDrawable *currentDrawable() const override;
    /// Null.
    KtGiViewport *giViewport() const override;
    /// Does nothing.
    void onTraitsModified() override;

    /// The flags that unlock styled text (kDrawShxText, kDrawTrueTypeText); the conveyor's
    /// drawContextFlags does not answer them.
    std::uint32_t drawContextFlagsValue() const { return m_drawContextFlags; }

    void setDrawContextFlags(std::uint32_t flags) { m_drawContextFlags = flags; }

    // The current attributes.
    double thickness() const { return m_current.thickness(); }

    std::uint16_t color() const { return m_current.color(); }

    KtCmEntityColor trueColor() const { return m_current.trueColor(); }

    KtDbObjectId layer() const { return m_current.layerId(); }

    KtDbObjectId lineType() const { return m_current.lineTypeId(); }

    KtGiFillType fillType() const { return m_current.fillType(); }

    KtDb::LineWeight lineWeight() const { return m_current.lineWeight(); }

    double lineTypeScale() const { return m_current.lineTypeScale(); }

    KtDb::PlotStyleNameType plotStyleNameType() const;
    KtDbObjectId plotStyleNameId() const;

    KtDbObjectId material() const { return m_current.materialId(); }

    /// The whole record, with the mapper, visual style, transparency and flags.
    const KtGiSubEntityTraitsBase &currentAttributes() const { return m_current; }

protected:
    /// Makes the current attributes equal to the traits holder. A derived vectoriser calls it
    /// before it hands a primitive on.
    void refreshCurrentAttributes() const;

private:
    std::uint32_t m_drawContextFlags = 0;
    mutable KtGiSubEntityTraitsBase m_current;
    KtArray<KtGeMatrix3d> m_modelTransforms{0, 8};
    mutable KtGiDummyViewport m_viewport;
};

/// The axes of a text line: xAxis along direction with length height * widthFactor, yAxis
/// along normal x direction with length height (zero when direction is parallel to normal).
/// A height or width factor within 1e-10 of 0 counts as 1. backward negates xAxis, upsideDown
/// yAxis. An obliquing angle (radians) within 85 degrees of 0 either way shears yAxis by
/// tan(angle) * xAxis / widthFactor; other angles leave it upright.
PVDATABASE_EXPORT void ktgiCalculateTextBasis(KtGeVector3d &xAxis, KtGeVector3d &yAxis,
                                              const KtGeVector3d &normal,
                                              const KtGeVector3d &direction, double height,
                                              double widthFactor, double obliquingAngle,
                                              bool backward, bool upsideDown);
