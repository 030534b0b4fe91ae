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
    void setTransparency(const KtCmTransparency &transparency) override;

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
    std::uint32_t attributeWord() const { return m_values.attributes; }

    void setAttributeWord(std::uint32_t attributes) { m_values.attributes = attributes; }

    /// The sub-entity marker of the next primitive.
    std::int32_t selectionMarker() const { return m_values.selectionMarker; }

    KtCmTransparency transparency() const override { return m_values.transparency; }

private:
    /// Copies mapper into the held mapper, making it on first use.
    void holdMapper(const KtGiMapper &mapper);

    // Every stored value but the mapper, copied whole: a holder is copied for every drawable
    // a world draw regenerates.
    struct Values
    {
        std::uint32_t attributes = 0;
        KtCmEntityColor color = KtCmEntityColor(0xC5000000u);
        KtDbObjectId layerId;
        KtDbObjectId lineTypeId;
        KtGiFillType fillType = kKtGiFillNever;
        KtDb::LineWeight lineWeight = static_cast<KtDb::LineWeight>(-3);
        double lineTypeScale = 1.0;
        double thickness = 0.0;
        KtDb::PlotStyleNameType plotStyleNameType = static_cast<KtDb::PlotStyleNameType>(2);
        KtDbObjectId plotStyleNameId;
        KtDbObjectId materialId;
        bool hasMapper = false;
        KtDbObjectId visualStyleId;
        KtCmTransparency transparency;
        std::uint32_t drawFlags = 0;
        bool selectionGeom = false;
        ShadowFlags shadowFlags = kShadowsCastAndReceive;
        bool sectionable = false;
        std::int32_t selectionMarker = 0;
    };

    Values m_values;
    // Made on the first mapper set or copied in; kept (unreported) when cleared.
    std::unique_ptr<KtGiMapper> m_pMapper;
};

inline KtGiSubEntityTraitsBase &
KtGiSubEntityTraitsBase::operator=(const KtGiSubEntityTraitsBase &other)
{
    if (this == &other)
        return *this;
    m_values = other.m_values;
    // A cleared mapper of the source is not reported, so its stale value need not travel.
    if (other.m_values.hasMapper)
        holdMapper(*other.m_pMapper);
    return *this;
}

// The traits every drawable sets and the world draw reads back for each one, inline.
inline void KtGiSubEntityTraitsBase::setTrueColor(const KtCmEntityColor &color)
{
    if (m_values.color.color() != color.color())
        m_values.color = color;
}

inline void KtGiSubEntityTraitsBase::setLayer(KtDbObjectId layerId)
{
    if (m_values.layerId != layerId)
        m_values.layerId = layerId;
}

inline void KtGiSubEntityTraitsBase::setLineType(KtDbObjectId lineTypeId)
{
    if (m_values.lineTypeId != lineTypeId)
        m_values.lineTypeId = lineTypeId;
}

inline void KtGiSubEntityTraitsBase::setLineWeight(KtDb::LineWeight lineWeight)
{
    if (m_values.lineWeight != lineWeight)
        m_values.lineWeight = lineWeight;
}

inline void KtGiSubEntityTraitsBase::setLineTypeScale(double scale)
{
    if (m_values.lineTypeScale != scale)
        m_values.lineTypeScale = scale;
}

inline void KtGiSubEntityTraitsBase::setThickness(double thickness)
{
    if (m_values.thickness != thickness)
        m_values.thickness = thickness;
}

inline void KtGiSubEntityTraitsBase::setPlotStyleName(KtDb::PlotStyleNameType type,
                                                      KtDbObjectId plotStyleNameId)
{
    if (m_values.plotStyleNameType == type && m_values.plotStyleNameId == plotStyleNameId)
        return;
    m_values.plotStyleNameType = type;
    m_values.plotStyleNameId = plotStyleNameId;
}

inline KtCmEntityColor KtGiSubEntityTraitsBase::trueColor() const
{
    return m_values.color;
}

inline KtDbObjectId KtGiSubEntityTraitsBase::layerId() const
{
    return m_values.layerId;
}

inline KtDbObjectId KtGiSubEntityTraitsBase::lineTypeId() const
{
    return m_values.lineTypeId;
}

inline KtDb::LineWeight KtGiSubEntityTraitsBase::lineWeight() const
{
    return m_values.lineWeight;
}

inline double KtGiSubEntityTraitsBase::lineTypeScale() const
{
    return m_values.lineTypeScale;
}

inline double KtGiSubEntityTraitsBase::thickness() const
{
    return m_values.thickness;
}

inline KtDb::PlotStyleNameType
KtGiSubEntityTraitsBase::getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const
{
    plotStyleNameId = m_values.plotStyleNameId;
    return m_values.plotStyleNameType;
}

inline KtGiFillType KtGiSubEntityTraitsBase::fillType() const
{
    return m_values.fillType;
}

inline void KtGiSubEntityTraitsBase::setFillType(KtGiFillType fillType)
{
    if (m_values.fillType != fillType)
        m_values.fillType = fillType;
}
