#pragma once

// Not public: the object a metafile writer hands to a layer record to learn the layer's traits.

#include "KtCmEntityColor.h"
#include "KtCmTransparency.h"
#include "KtDbObjectId.h"
#include "KtGiDummyViewport.h"
#include "KtGiLayerTraits.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiViewportDrawBase.h"
#include "KtGiWorldDrawBase.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGiBaseVectorizer;

/// A second traits face whose colour index follows its true colour, like KtGiLayerTraits.
class PVDATABASE_EXPORT KtGiSubEntityTraits_ : public KtGiSubEntityTraits
{
public:
    ~KtGiSubEntityTraits_() override;

    /// The colour index of trueColor() (KtCmEntityColor::colorIndex).
    std::uint16_t color() const override;
};

/// The traits of a layer as a metafile writer resolves by-layer traits from them. A plain
/// record; resetToDefaults gives the values of a layer that could not be opened.
struct PVDATABASE_EXPORT KtGiLayerTraitsData
{
    /// The answer of the layer's setAttributes, stored by the writer.
    std::uint32_t m_flags = kDefaultFlags;
    KtDb::LineWeight m_lineWeight = static_cast<KtDb::LineWeight>(-3);
    KtDb::PlotStyleNameType m_plotStyleNameType = static_cast<KtDb::PlotStyleNameType>(3);
    /// Foreground (method byte 0xC5, the other bytes 0).
    KtCmEntityColor m_color{kDefaultColor};
    KtDbObjectId m_lineTypeId;
    KtDbObjectId m_plotStyleNameId;
    KtDbObjectId m_materialId;
    /// Method byte 0 (by layer).
    KtCmTransparency m_transparency;

    static constexpr std::uint32_t kDefaultFlags = 0x40000u;
    static constexpr unsigned int kDefaultColor = 0xC5000000u;

    void resetToDefaults() { *this = KtGiLayerTraitsData(); }
};

/// Plays a layer's drawable traits, its world draw and its viewport draw at once. As a draw
/// context it is inert: every query answers a fixed value, every geometry call draws nothing and
/// answers true (which tells a drawable to stop), and the drawing queries answer that drawing is
/// aborted. What a layer's setAttributes hands in through setTrueColor, setPlotStyleName,
/// setLineType, setLineWeight and setMaterial fills the data block, so that by-layer traits
/// resolve to the layer's own values; the taker's own trait queries answer fixed values
/// whatever was set. Per-viewport values that a layer's viewportDraw sets land in the member
/// traits holder and are not read back. Owned by its writer; no runtime class of its own.
class PVDATABASE_EXPORT KtGiLayerTraitsTaker : public KtGiLayerTraits,
                                               public KtGiWorldDrawBase,
                                               public KtGiViewportDrawBase,
                                               public KtGiSubEntityTraits_,
                                               public KtGiLayerTraitsData
{
public:
    KtGiLayerTraitsTaker();
    KtGiLayerTraitsTaker(const KtGiLayerTraitsTaker &) = delete;
    KtGiLayerTraitsTaker &operator=(const KtGiLayerTraitsTaker &) = delete;
    ~KtGiLayerTraitsTaker() override;

    // Both draw faces.
    /// 0.
    KtGiRegenType regenType() const override;
    /// true: a layer is not to draw anything into the taker.
    bool regenAbort() const override;
    /// The member traits holder, on either face.
    KtGiSubEntityTraits &subEntityTraits() const override;
    /// Null.
    KtGiGeometry *rawGeometry() const override;
    /// true.
    bool isDragging() const override;
    /// 0.0.
    double deviation(KtGiDeviationType type, const KtGePoint3d &point) const override;
    /// 0.
    std::uint32_t numberOfIsolines() const override;
    /// Null.
    KtGiContext *context() override;

    // The viewport draw face.
    /// The member dummy viewport.
    KtGiViewport &viewport() const override;
    /// 0.
    std::uint32_t sequenceNumber() const override;
    /// true.
    bool isValidId(std::uint64_t viewportId) const override;
    /// The null id.
    KtDbObjectId viewportObjectId() const override;

    // Geometry of both faces: nothing is drawn, drawing calls answer true.
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex = 0,
               std::uint32_t segmentCount = 0) const override;
    /// Leaves transform as it was.
    void getModelToWorldTransform(KtGeMatrix3d &transform) const override;
    /// Leaves transform as it was.
    void getWorldToModelTransform(KtGeMatrix3d &transform) const override;
    /// No transform stack; true.
    bool pushModelTransform(const KtGeVector3d &normal) override;
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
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
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override;
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    /// true; the drawable is not asked to draw.
    bool draw(KtGiDrawable *drawable) const override;
    /// true.
    bool pushClipBoundary(KtGiClipBoundary *boundary) override;
    /// Does nothing.
    void popClipBoundary() override;
    /// true, without drawing.
    bool worldLine(const KtGePoint3d points[2]) override;
    /// Does nothing.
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
    bool ownerDraw3d(KtGePoint3d &minBounds, KtGePoint3d &maxBounds,
                     OwnerDraw3d *ownerDraw) const override;

    // Both traits faces. The setters a layer calls fill the data block; the others keep nothing.
    /// No effect.
    void setColor(std::uint16_t colorIndex) override;
    /// The block's colour.
    void setTrueColor(const KtCmEntityColor &color) override;
    /// No effect.
    void setLayer(KtDbObjectId layerId) override;
    /// The block's linetype id.
    void setLineType(KtDbObjectId lineTypeId) override;
    /// No effect.
    void setSelectionMarker(std::int64_t marker) override;
    /// No effect.
    void setFillType(KtGiFillType fillType) override;
    /// The block's lineweight.
    void setLineWeight(KtDb::LineWeight lineWeight) override;
    /// No effect.
    void setLineTypeScale(double scale = 1.0) override;
    /// No effect.
    void setThickness(double thickness) override;
    /// No effect.
    void setVisualStyle(KtDbObjectId visualStyleId) override;
    /// The block's plot style name type and id.
    void setPlotStyleName(KtDb::PlotStyleNameType type,
                          KtDbObjectId plotStyleNameId = KtDbObjectId::kNull) override;
    /// The block's material id.
    void setMaterial(KtDbObjectId materialId) override;
    /// No effect.
    void setMapper(const KtGiMapper *mapper) override;
    /// No effect.
    void setSectionable(bool sectionable) override;
    /// No effect; eOk.
    Tavo::ErrorStatus setDrawFlags(std::uint32_t flags) override;
    /// No effect; eOk.
    Tavo::ErrorStatus setShadowFlags(ShadowFlags flags) override;
    /// No effect.
    void setSelectionGeom(bool selectionGeom) override;

    /// The colour index of trueColor().
    std::uint16_t color() const override;
    /// 0xC2000000: true colour black, whatever the block holds.
    KtCmEntityColor trueColor() const override;
    /// The null id.
    KtDbObjectId layerId() const override;
    /// The null id.
    KtDbObjectId lineTypeId() const override;
    /// 1.
    KtGiFillType fillType() const override;
    /// 0.
    KtDb::LineWeight lineWeight() const override;
    /// 1.0.
    double lineTypeScale() const override;
    /// 0.0.
    double thickness() const override;
    /// The null id.
    KtDbObjectId visualStyle() const override;
    /// The null id.
    KtDbObjectId materialId() const override;
    /// Null.
    const KtGiMapper *mapper() const override;
    /// true.
    bool sectionable() const override;
    /// 0.
    std::uint32_t drawFlags() const override;
    /// 0.
    ShadowFlags shadowFlags() const override;
    /// true.
    bool selectionGeom() const override;

    // Outside the interface; kept for symmetry with the layer's own setters.
    /// No effect.
    void setColor(const KtCmEntityColor &color);
    /// No effect.
    void setLineweight(KtDb::LineWeight lineWeight);
    /// No effect.
    void setLinetype(KtDbObjectId lineTypeId);
    /// No effect.
    void setTransparency(const KtCmTransparency &transparency) override;
    /// 0.
    KtDb::LineWeight lineweight() const;
    /// The null id.
    KtDbObjectId plotStyleNameId() const;
    /// Method byte 0.
    KtCmTransparency transparency() const override;
    /// true; the drawable is not asked to draw.
    bool drawHatch(const KtGiDrawable *hatch);

    /// The data block the writer reads back.
    KtGiLayerTraitsData &layerTraitsData() { return *this; }

    const KtGiLayerTraitsData &layerTraitsData() const { return *this; }

    /// The vectoriser that draws a layer into the taker; null until it sets itself. The taker
    /// never reads it.
    KtGiBaseVectorizer *vectorizer() const { return m_pVectorizer; }

    void setVectorizer(KtGiBaseVectorizer *vectorizer) { m_pVectorizer = vectorizer; }

private:
    KtGiBaseVectorizer *m_pVectorizer = nullptr;
    mutable KtGiDummyViewport m_viewport;
    mutable KtGiSubEntityTraitsBase m_traits;
};
