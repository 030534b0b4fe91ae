#pragma once

// Not public: the vectorisers that record what a drawable draws as a graphics metafile (proxy
// graphics), plainly or through a transform.

#include "KtCmEntityColor.h"
#include "KtCmTransparency.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix3d.h"
#include "KtGiBaseVectorizer.h"
#include "KtGiGeometrySimplifier.h"
#include "KtGiLayerTraitsTaker.h"
#include "KtGiMapper.h"
#include "KtGiSubEntityTraits.h"
#include "PvDatabaseExport.h"
#include "PvGrDataFormat.h"
#include "PvProxyFlatFiler.h"

#include <cstdint>
#include <memory>
#include <vector>

class KtDbDatabase;
class KtDbEntity;
class PvStreamBuf;

/// The plain record of sub-entity traits that the writers keep.
struct PVDATABASE_EXPORT KtGiSubEntityTraitsData
{
    std::uint32_t m_reserved = 0;
    KtCmEntityColor m_color{0xC5000000u};
    KtDbObjectId m_layerId;
    KtDbObjectId m_lineTypeId;
    std::int32_t m_fillType = 2;
    KtDb::LineWeight m_lineWeight = static_cast<KtDb::LineWeight>(-3);
    double m_lineTypeScale = 1.0;
    double m_thickness = 0.0;
    KtDb::PlotStyleNameType m_plotStyleNameType = static_cast<KtDb::PlotStyleNameType>(2);
    KtDbObjectId m_plotStyleNameId;
    KtDbObjectId m_materialId;
    bool m_hasMapper = false;
    KtGiMapper m_mapper;
    KtDbObjectId m_visualStyleId;
    KtCmTransparency m_transparency;
    std::uint32_t m_drawFlags = 0;
    bool m_selectionGeom = false;
    std::uint32_t m_shadowFlags = 0;
    bool m_sectionable = false;
};

/// The traits the records written so far have established; assignment keeps a mapper of its own.
struct PVDATABASE_EXPORT KtGiSubEntityTraitsDataSaver : KtGiSubEntityTraitsData
{
    KtGiSubEntityTraitsDataSaver &operator=(const KtGiSubEntityTraitsData &other);
};

/// Records each geometry call of a drawable as one metafile record, and each change of the traits
/// that matters for the next primitive as a traits record just before it. Every byte goes through
/// the flat filer, which owns the stream buffer it is given.
class PVDATABASE_EXPORT KtGrDataSaver : public KtGiBaseVectorizer,
                                        public PvProxyFlatFiler,
                                        public KtGiGeometrySimplifier,
                                        public KtGiSubEntityTraits
{
public:
    /// Change flag bits, one per trait.
    enum ChangeFlags : std::uint32_t {
        kColorChanged = 0x1,
        kLayerChanged = 0x2,
        kLineTypeChanged = 0x4,
        kFillTypeChanged = 0x8,
        kLineWeightChanged = 0x10,
        kLineTypeScaleChanged = 0x20,
        kThicknessChanged = 0x40,
        kPlotStyleChanged = 0x80,
        kMaterialChanged = 0x100,
        kMapperChanged = 0x200,
        kVisualStyleChanged = 0x400,
        kDrawFlagsChanged = 0x1000,
        kSelectionGeomChanged = 0x2000,
        kShadowFlagsChanged = 0x4000,
        kSectionableChanged = 0x8000
    };

    KtGrDataSaver();
    ~KtGrDataSaver() override;

    /// Keeps db (and hands it to the context), gives buffer to the filer, keeps the save type,
    /// takes db's original file version and makes the written traits the effective ones. Writes
    /// nothing: the caller writes the header.
    void init(PvStreamBuf *buffer, KtDbDatabase *db, KtDb::SaveType saveType);
    /// The bounds picture when the database's PROXYGRAPHICS is 0, else saveGraphics.
    Tavo::ErrorStatus save(KtDbEntity *entity);
    /// Lets the entity write its traits and draw itself on the writer.
    Tavo::ErrorStatus saveGraphics(KtDbEntity *entity);

    std::int32_t numObjects() const { return m_records; }

    int fileVersion() const { return m_fileVersion; }

    /// The version that chooses the record forms (31 when none is known).
    void setFileVersion(int version) { m_fileVersion = version; }

    /// The current traits resolved against the layer, by-block and by-layer values replaced.
    const KtGiSubEntityTraitsData &effectiveTraits();

    const KtGiSubEntityTraitsData &currentTraits() const { return m_current; }

    const KtGiSubEntityTraitsData &writtenTraits() const { return m_written; }

    std::uint32_t changeFlags() const { return m_changed; }

    // The draw faces.
    /// 6: the metafile writer.
    KtGiRegenType regenType() const override;
    KtGiSubEntityTraits &subEntityTraits() const override;
    using KtGiBaseVectorizer::deviation;
    bool isValidId(std::uint64_t viewportId) const override;

    // The geometry the writer records.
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
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex = 0,
               std::uint32_t segmentCount = 0) const override;
    bool pushClipBoundary(KtGiClipBoundary *boundary) override;
    void popClipBoundary() override;
    void setExtents(const KtGePoint3d *extents) const override;

    std::uint32_t setAttributes(KtGiDrawable *drawable) override;

    // The simplifier's outputs.
    void polygonOut(int count, const KtGePoint3d *points, const KtGeVector3d *normal) override;
    void polylineOut(int count, const KtGePoint3d *points);

    // The traits face.
    void setColor(std::uint16_t colorIndex) override;
    void setTrueColor(const KtCmEntityColor &color) override;
    void setLayer(KtDbObjectId layerId) override;
    void setLineType(KtDbObjectId lineTypeId) override;
    /// Ignored.
    void setSelectionMarker(std::int64_t marker) override;
    void setFillType(KtGiFillType fillType) override;
    void setLineWeight(KtDb::LineWeight lineWeight) override;
    void setLineTypeScale(double scale = 1.0) override;
    void setThickness(double thickness) override;
    void setVisualStyle(KtDbObjectId visualStyleId) override;
    /// Ignored; answers 1.
    Tavo::ErrorStatus setEdgeStyleOverride(std::uint32_t mask, const KtGiEdgeStyle &style) override;
    void setPlotStyleName(KtDb::PlotStyleNameType type,
                          KtDbObjectId plotStyleNameId = KtDbObjectId::kNull) override;
    void setMaterial(KtDbObjectId materialId) override;
    void setMapper(const KtGiMapper *mapper) override;
    void setSectionable(bool sectionable) override;
    /// eOk.
    Tavo::ErrorStatus setDrawFlags(std::uint32_t flags) override;
    /// eOk.
    Tavo::ErrorStatus setShadowFlags(ShadowFlags flags) override;
    void setSelectionGeom(bool selectionGeom) override;

    std::uint16_t color() const override;
    KtCmEntityColor trueColor() const override;
    KtDbObjectId layerId() const override;
    KtDbObjectId lineTypeId() const override;
    KtGiFillType fillType() const override;
    KtDb::LineWeight lineWeight() const override;
    double lineTypeScale() const override;
    double thickness() const override;
    KtDbObjectId visualStyle() const override;
    /// Answers 1.
    Tavo::ErrorStatus edgeStyleOverride(std::uint32_t &mask, KtGiEdgeStyle &style) const override;
    KtDb::PlotStyleNameType getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const override;
    KtDbObjectId materialId() const override;
    const KtGiMapper *mapper() const override;
    bool sectionable() const override;
    std::uint32_t drawFlags() const override;
    ShadowFlags shadowFlags() const override;
    bool selectionGeom() const override;

    // Single records, each counted.
    void writeColor(std::uint16_t colorIndex);
    void writeTrueColor(const KtCmEntityColor &color);
    void writeLayer(KtDbObjectId layerId);
    void writeLineType(KtDbObjectId lineTypeId);
    void writeFillType(std::int32_t fillType);
    void writeLineWeight(KtDb::LineWeight lineWeight);
    void writeLineTypeScale(double scale);
    void writeThickness(double thickness);
    void writePlotStyleName(KtDb::PlotStyleNameType type, KtDbObjectId id);
    void writeMaterial(KtDbObjectId materialId);
    void writeMapper(const KtGiMapper *mapper);
    /// Sixteen doubles row by row.
    void writeMatrix3d(const KtGeMatrix3d &matrix);
    /// text8 (the 8-bit form) below version 26, else text16.
    void writeKtString(const KtString &text);

    // The layer traits.
    const KtGiLayerTraitsData &effectiveLayerTraits() const;
    bool layerVisible(KtDbObjectId layerId) const;
    void updateLayerTraits(const KtGiSubEntityTraitsData &traits);

    bool isEntityTraitsDataChanged(std::uint32_t mask) const { return (m_changed & mask) != 0; }

    void clearEntityTraitsDataChanged() { m_changed = 0; }

protected:
    /// Writes the traits records the next primitive needs.
    void onTraitsModified() override;
    /// Writes the records the encoder holds through the filer and counts them.
    void emit(PvGrData::PvGrDataEncoder &records) const;

    KtDbDatabase *grDatabase() const { return m_pDatabase; }

private:
    void resolveEffectiveTraits();
    void takeLayer(KtDbObjectId layerId);
    std::uint32_t materialFlags(KtDbObjectId materialId);
    void attributeBlock(PvGrData::BlockKind kind, const void *data, std::uint64_t count,
                        PvGrData::AttributeBlock &block) const;
    std::int32_t plotStyleIndex(KtDbObjectId id) const;

    mutable std::int32_t m_records = 0;
    KtDb::SaveType m_saveType = static_cast<KtDb::SaveType>(2);
    int m_fileVersion = PvGrData::kDefaultFileVersion;
    KtGiSubEntityTraitsDataSaver m_written;
    KtDbDatabase *m_pDatabase = nullptr;
    KtGiSubEntityTraitsData m_current;
    KtGiLayerTraitsTaker m_taker;
    KtDbObjectId m_takerLayer;
    KtGiSubEntityTraitsData m_effective;
    const KtGiSubEntityTraitsData *m_pParentTraits = nullptr;
    std::uint32_t m_changed = 0;
    KtDbObjectId m_lastMaterial;
    KtDbObjectId m_byLayerMaterial;
    KtDbObjectId m_byBlockMaterial;
    std::uint32_t m_materialFlags = 0;
    KtDbObjectId m_lastLayerTaken;
};

/// Records every primitive through a transform.
class PVDATABASE_EXPORT KtGrDataTransformer : public KtGrDataSaver
{
public:
    explicit KtGrDataTransformer(const KtGeMatrix3d &transform);
    ~KtGrDataTransformer() override;

    const KtGeMatrix3d &transform() const { return m_transform; }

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
    bool xline(const KtGePoint3d &first, const KtGePoint3d &second) const override;
    bool ray(const KtGePoint3d &base, const KtGePoint3d &second) const override;
    bool pline(const KtDbPolyline &polyline, std::uint32_t fromIndex = 0,
               std::uint32_t segmentCount = 0) const override;
    void setExtents(const KtGePoint3d *extents) const override;

protected:
    KtGeMatrix3d m_transform;

private:
    std::vector<KtGePoint3d> transformed(std::uint32_t count, const KtGePoint3d *points) const;
};

/// The transformer of the layout before version 22: model transforms are folded into the
/// transform instead of being recorded.
class PVDATABASE_EXPORT KtGrDataSaverR14 : public KtGrDataTransformer
{
public:
    explicit KtGrDataSaverR14(const KtGeMatrix3d &transform);
    /// Frees every matrix left on the stack.
    ~KtGrDataSaverR14() override;

    bool pushModelTransform(const KtGeVector3d &normal) override;
    bool pushModelTransform(const KtGeMatrix3d &transform) override;
    bool popModelTransform() override;

private:
    struct Node
    {
        KtGeMatrix3d matrix;
        Node *next;
    };

    Node *m_pStack = nullptr;
};

/// Layer position of id in db's layer table; -1 when absent.
PVDATABASE_EXPORT int layerIndexById(KtDbObjectId id, KtDbDatabase *db);
/// Linetype position of id in db's linetype table; 32767 for by-layer or null, 32766 by block,
/// -1 when absent.
PVDATABASE_EXPORT int linetypeIndexById(KtDbObjectId id, KtDbDatabase *db);
