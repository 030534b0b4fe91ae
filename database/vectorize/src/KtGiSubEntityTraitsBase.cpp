/*
 * Stores sub-entity attributes in m_values, which the setters write and the getters read back. The
 * material mapper is the exception: its object lives behind m_pMapper, while m_values.hasMapper
 * says whether it counts. The setters and the copy constructor have to keep that pair consistent,
 * because mapper() trusts the flag.
 */
#include "KtGiSubEntityTraitsBase.h"

KtGiSubEntityTraitsBase::KtGiSubEntityTraitsBase() = default;

// Copying is deep for the mapper, so the two objects can change theirs independently.
KtGiSubEntityTraitsBase::KtGiSubEntityTraitsBase(const KtGiSubEntityTraitsBase &other)
    : KtGiDrawableTraits(), m_values(other.m_values)
{
    // m_values arrives with hasMapper already set, so m_pMapper must be filled here; otherwise
    // mapper() would return null despite the flag.
    if (other.m_values.hasMapper)
        holdMapper(*other.m_pMapper);
}

KtGiSubEntityTraitsBase::~KtGiSubEntityTraitsBase() = default;

void KtGiSubEntityTraitsBase::setColor(std::uint16_t colorIndex)
{
    if (static_cast<std::uint16_t>(m_values.color.colorIndex()) != colorIndex)
        (void)m_values.color.setColorIndex(static_cast<short>(colorIndex));
}

// A marker of 4294967301 (2^32 + 5) is kept as 5, while -1 survives as -1.
void KtGiSubEntityTraitsBase::setSelectionMarker(std::int64_t marker)
{
    // The marker is stored in 32 bits; wider markers keep their low half.
    if (static_cast<std::int64_t>(m_values.selectionMarker) != marker)
        m_values.selectionMarker = static_cast<std::int32_t>(static_cast<std::uint32_t>(marker));
}

void KtGiSubEntityTraitsBase::setVisualStyle(KtDbObjectId visualStyleId)
{
    if (m_values.visualStyleId != visualStyleId)
        m_values.visualStyleId = visualStyleId;
}

void KtGiSubEntityTraitsBase::setMaterial(KtDbObjectId materialId)
{
    if (m_values.materialId != materialId)
        m_values.materialId = materialId;
}

void KtGiSubEntityTraitsBase::setMapper(const KtGiMapper *mapper)
{
    // Returns early when the caller hands back the pointer mapper() gave, which spares a
    // self-assignment.
    if (mapper == this->mapper())
        return;
    // A null mapper only clears the flag; the allocated object stays in m_pMapper and holdMapper()
    // overwrites it at the next set.
    m_values.hasMapper = mapper != nullptr;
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
    m_values.sectionable = sectionable;
}

Tavo::ErrorStatus KtGiSubEntityTraitsBase::setDrawFlags(std::uint32_t flags)
{
    m_values.drawFlags = flags;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGiSubEntityTraitsBase::setShadowFlags(ShadowFlags flags)
{
    m_values.shadowFlags = flags;
    return Tavo::eOk;
}

void KtGiSubEntityTraitsBase::setSelectionGeom(bool selectionGeom)
{
    m_values.selectionGeom = selectionGeom;
}

std::uint16_t KtGiSubEntityTraitsBase::color() const
{
    return static_cast<std::uint16_t>(m_values.color.colorIndex());
}

KtDbObjectId KtGiSubEntityTraitsBase::visualStyle() const
{
    return m_values.visualStyleId;
}

KtDbObjectId KtGiSubEntityTraitsBase::materialId() const
{
    return m_values.materialId;
}

// Tests the flag first, since m_pMapper may still hold an object that was switched off. The
// pointer stays owned by this object.
const KtGiMapper *KtGiSubEntityTraitsBase::mapper() const
{
    return m_values.hasMapper ? m_pMapper.get() : nullptr;
}

bool KtGiSubEntityTraitsBase::sectionable() const
{
    return m_values.sectionable;
}

std::uint32_t KtGiSubEntityTraitsBase::drawFlags() const
{
    return m_values.drawFlags;
}

KtGiSubEntityTraits::ShadowFlags KtGiSubEntityTraitsBase::shadowFlags() const
{
    return m_values.shadowFlags;
}

void KtGiSubEntityTraitsBase::setTransparency(const KtCmTransparency &transparency)
{
    m_values.transparency = transparency;
}

bool KtGiSubEntityTraitsBase::selectionGeom() const
{
    return m_values.selectionGeom;
}
