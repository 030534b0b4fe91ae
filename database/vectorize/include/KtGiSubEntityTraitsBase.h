// The plain holder of sub-entity traits that the in-database vectorisers hand to drawables.
#pragma once

#include "KtCmTransparency.h"
#include "KtGiDrawableTraits.h"
#include "KtGiMapper.h"

#include <memory>

/// Stores every trait it is given and answers it back. A setter changes the stored value only
/// when the new one differs. The holder owns its mapper value, made when a mapper is first set
/// or copied in (holders without one, nearly all, make none), and holds ids, never opened
/// objects. Initially: colour method byte 0xC5 (by layer), null ids, fill type 2, lineweight -3,
/// linetype scale 1.0, thickness 0.0, plot style name type 2, no mapper, selection marker 0.
class PVDATABASE_EXPORT KtGiSubEntityTraitsBase : public KtGiDrawableTraits
{
public:
    KtGiSubEntityTraitsBase();
    /// Copies every field; the mapper value only when other has one, into a mapper of its own.
    KtGiSubEntityTraitsBase(const KtGiSubEntityTraitsBase &other);
    KtGiSubEntityTraitsBase &operator=(const KtGiSubEntityTraitsBase &other);
    ~KtGiSubEntityTraitsBase() override;

    void setColor(std::uint16_t colorIndex) override;
    void setTrueColor(const KtCmEntityColor &color) override;
    void setLayer(KtDbObjectId layerId) override;
    void setLineType(KtDbObjectId lineTypeId) override;
    /// Keeps the low 32 bits.
    void setSelectionMarker(std::int64_t marker) override;
    void setFillType(KtGiFillType fillType) override;
    void setLineWeight(KtDb::LineWeight lineWeight) override;
    void setLineTypeScale(double scale = 1.0) override;
    void setThickness(double thickness) override;
    void setVisualStyle(KtDbObjectId visualStyleId) override;
    void setPlotStyleName(KtDb::PlotStyleNameType type,
                          KtDbObjectId plotStyleNameId = KtDbObjectId::kNull) override;
    void setMaterial(KtDbObjectId materialId) override;
    /// Copies *mapper into the held mapper; null stops reporting it (the value stays).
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
    /// Writes the stored plot style name into plotStyleNameId and answers its type.
    KtDb::PlotStyleNameType getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const override;
    KtDbObjectId materialId() const override;
    /// The held mapper, or null when none is set.
    const KtGiMapper *mapper() const override;
    bool sectionable() const override;
    std::uint32_t drawFlags() const override;
    ShadowFlags shadowFlags() const override;
    bool selectionGeom() const override;

    /// Copied with the holder; no trait operation sets or reads it.
    std::uint32_t attributeWord() const { return m_attributes; }

    void setAttributeWord(std::uint32_t attributes) { m_attributes = attributes; }

    /// The sub-entity marker of the next primitive.
    std::int32_t selectionMarker() const { return m_selectionMarker; }

    const KtCmTransparency &transparency() const { return m_transparency; }

private:
    /// Copies mapper into the held mapper, making it on first use.
    void holdMapper(const KtGiMapper &mapper);

    std::uint32_t m_attributes = 0;
    KtCmEntityColor m_color;
    KtDbObjectId m_layerId;
    KtDbObjectId m_lineTypeId;
    KtGiFillType m_fillType = kKtGiFillNever;
    KtDb::LineWeight m_lineWeight;
    double m_lineTypeScale = 1.0;
    double m_thickness = 0.0;
    KtDb::PlotStyleNameType m_plotStyleNameType;
    KtDbObjectId m_plotStyleNameId;
    KtDbObjectId m_materialId;
    bool m_hasMapper = false;
    // Made on the first mapper set or copied in; kept (unreported) when cleared.
    std::unique_ptr<KtGiMapper> m_pMapper;
    KtDbObjectId m_visualStyleId;
    KtCmTransparency m_transparency;
    std::uint32_t m_drawFlags = 0;
    bool m_selectionGeom = false;
    ShadowFlags m_shadowFlags = kShadowsCastAndReceive;
    bool m_sectionable = false;
    std::int32_t m_selectionMarker = 0;
};
