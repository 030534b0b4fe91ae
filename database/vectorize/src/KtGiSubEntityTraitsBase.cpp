#include "KtGiSubEntityTraitsBase.h"

KtGiSubEntityTraitsBase::KtGiSubEntityTraitsBase()
    : m_color(0xC5000000u),
      m_lineWeight(static_cast<KtDb::LineWeight>(-3)),
      m_plotStyleNameType(static_cast<KtDb::PlotStyleNameType>(2))
{}

KtGiSubEntityTraitsBase::KtGiSubEntityTraitsBase(const KtGiSubEntityTraitsBase &other)
    : KtGiDrawableTraits()
{
    *this = other;
}

KtGiSubEntityTraitsBase &KtGiSubEntityTraitsBase::operator=(const KtGiSubEntityTraitsBase &other)
{
    if (this == &other)
        return *this;
    m_attributes = other.m_attributes;
    m_color = other.m_color;
    m_layerId = other.m_layerId;
    m_lineTypeId = other.m_lineTypeId;
    m_fillType = other.m_fillType;
    m_lineWeight = other.m_lineWeight;
    m_lineTypeScale = other.m_lineTypeScale;
    m_thickness = other.m_thickness;
    m_plotStyleNameType = other.m_plotStyleNameType;
    m_plotStyleNameId = other.m_plotStyleNameId;
    m_materialId = other.m_materialId;
    // A cleared mapper of the source is not reported, so its stale value need not travel.
    m_hasMapper = other.m_hasMapper;
    if (other.m_hasMapper)
        holdMapper(*other.m_pMapper);
    m_visualStyleId = other.m_visualStyleId;
    m_transparency = other.m_transparency;
    m_drawFlags = other.m_drawFlags;
    m_selectionGeom = other.m_selectionGeom;
    m_shadowFlags = other.m_shadowFlags;
    m_sectionable = other.m_sectionable;
    m_selectionMarker = other.m_selectionMarker;
    return *this;
}

KtGiSubEntityTraitsBase::~KtGiSubEntityTraitsBase() = default;

void KtGiSubEntityTraitsBase::setColor(std::uint16_t colorIndex)
{
    if (static_cast<std::uint16_t>(m_color.colorIndex()) != colorIndex)
        (void)m_color.setColorIndex(static_cast<short>(colorIndex));
}

void KtGiSubEntityTraitsBase::setTrueColor(const KtCmEntityColor &color)
{
    if (m_color.color() != color.color())
        m_color = color;
}

void KtGiSubEntityTraitsBase::setLayer(KtDbObjectId layerId)
{
    if (m_layerId != layerId)
        m_layerId = layerId;
}

void KtGiSubEntityTraitsBase::setLineType(KtDbObjectId lineTypeId)
{
    if (m_lineTypeId != lineTypeId)
        m_lineTypeId = lineTypeId;
}

void KtGiSubEntityTraitsBase::setSelectionMarker(std::int64_t marker)
{
    // The marker is stored in 32 bits; wider markers keep their low half.
    if (static_cast<std::int64_t>(m_selectionMarker) != marker)
        m_selectionMarker = static_cast<std::int32_t>(static_cast<std::uint32_t>(marker));
}

void KtGiSubEntityTraitsBase::setFillType(KtGiFillType fillType)
{
    if (m_fillType != fillType)
        m_fillType = fillType;
}

void KtGiSubEntityTraitsBase::setLineWeight(KtDb::LineWeight lineWeight)
{
    if (m_lineWeight != lineWeight)
        m_lineWeight = lineWeight;
}

void KtGiSubEntityTraitsBase::setLineTypeScale(double scale)
{
    if (m_lineTypeScale != scale)
        m_lineTypeScale = scale;
}

void KtGiSubEntityTraitsBase::setThickness(double thickness)
{
    if (m_thickness != thickness)
        m_thickness = thickness;
}

void KtGiSubEntityTraitsBase::setVisualStyle(KtDbObjectId visualStyleId)
{
    if (m_visualStyleId != visualStyleId)
        m_visualStyleId = visualStyleId;
}

void KtGiSubEntityTraitsBase::setPlotStyleName(KtDb::PlotStyleNameType type,
                                               KtDbObjectId plotStyleNameId)
{
    if (m_plotStyleNameType == type && m_plotStyleNameId == plotStyleNameId)
        return;
    m_plotStyleNameType = type;
    m_plotStyleNameId = plotStyleNameId;
}

void KtGiSubEntityTraitsBase::setMaterial(KtDbObjectId materialId)
{
    if (m_materialId != materialId)
        m_materialId = materialId;
}

void KtGiSubEntityTraitsBase::setMapper(const KtGiMapper *mapper)
{
    if (mapper == this->mapper())
        return;
    m_hasMapper = mapper != nullptr;
    if (mapper)
        holdMapper(*mapper);
}

void KtGiSubEntityTraitsBase::holdMapper(const KtGiMapper &mapper)
{
    // A held mapper's legacy tiling is never set, so it stays kTile either way.
    if (m_pMapper)
        *m_pMapper = mapper;
    else
        m_pMapper = std::make_unique<KtGiMapper>(mapper);
}

void KtGiSubEntityTraitsBase::setSectionable(bool sectionable)
{
    m_sectionable = sectionable;
}

Tavo::ErrorStatus KtGiSubEntityTraitsBase::setDrawFlags(std::uint32_t flags)
{
    m_drawFlags = flags;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGiSubEntityTraitsBase::setShadowFlags(ShadowFlags flags)
{
    m_shadowFlags = flags;
    return Tavo::eOk;
}

void KtGiSubEntityTraitsBase::setSelectionGeom(bool selectionGeom)
{
    m_selectionGeom = selectionGeom;
}

std::uint16_t KtGiSubEntityTraitsBase::color() const
{
    return static_cast<std::uint16_t>(m_color.colorIndex());
}

KtCmEntityColor KtGiSubEntityTraitsBase::trueColor() const
{
    return m_color;
}

KtDbObjectId KtGiSubEntityTraitsBase::layerId() const
{
    return m_layerId;
}

KtDbObjectId KtGiSubEntityTraitsBase::lineTypeId() const
{
    return m_lineTypeId;
}

KtGiFillType KtGiSubEntityTraitsBase::fillType() const
{
    return m_fillType;
}

KtDb::LineWeight KtGiSubEntityTraitsBase::lineWeight() const
{
    return m_lineWeight;
}

double KtGiSubEntityTraitsBase::lineTypeScale() const
{
    return m_lineTypeScale;
}

double KtGiSubEntityTraitsBase::thickness() const
{
    return m_thickness;
}

KtDbObjectId KtGiSubEntityTraitsBase::visualStyle() const
{
    return m_visualStyleId;
}

KtDb::PlotStyleNameType
KtGiSubEntityTraitsBase::getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const
{
    plotStyleNameId = m_plotStyleNameId;
    return m_plotStyleNameType;
}

KtDbObjectId KtGiSubEntityTraitsBase::materialId() const
{
    return m_materialId;
}

const KtGiMapper *KtGiSubEntityTraitsBase::mapper() const
{
    return m_hasMapper ? m_pMapper.get() : nullptr;
}

bool KtGiSubEntityTraitsBase::sectionable() const
{
    return m_sectionable;
}

std::uint32_t KtGiSubEntityTraitsBase::drawFlags() const
{
    return m_drawFlags;
}

KtGiSubEntityTraits::ShadowFlags KtGiSubEntityTraitsBase::shadowFlags() const
{
    return m_shadowFlags;
}

bool KtGiSubEntityTraitsBase::selectionGeom() const
{
    return m_selectionGeom;
}
