/*
 * Implements three value classes for materials: a colour, a texture mapper and a map that combines
 * a source, a blend factor, a texture and a mapper. Each public object owns one heap
 * implementation object for its whole life, and its accessors read and write the fields there.
 * Copying transfers values between implementations and does not share them, so two objects never
 * point at the same state. The map builds on the mapper's own copy and comparison and keeps a
 * private clone of its texture. Some fields stay out of copies and comparisons on purpose, so
 * equal objects can still differ in those.
 */
#include "KtGiMapper.h"
#include "KtGiMaterialColor.h"
#include "KtGiMaterialTexture.h"

#include <string>

// The two wide strings name the class and its parent. The parent is looked up by that name when
// the class hierarchy is built, so the string has to match the name the parent registers.
KTRX_DEFINE_CLASS(KtGiMaterialColor, KtRxObject, L"AcGiMaterialColor", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiMapper, KtRxObject, L"AcGiMapper", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtGiMaterialMap, KtRxObject, L"AcGiMaterialMap", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

// The implementation objects hold the fields in the order the files and the traits know them.

class KtGiImpMaterialColor
{
public:
    std::int32_t m_method = KtGiMaterialColor::kInherit;
    double m_factor = 1.0;
    KtCmEntityColor m_color; // true colour 0, 0, 0
};

class KtGiImpMapper
{
public:
    virtual ~KtGiImpMapper() = default;

    /// Everything the copies and comparisons see, which leaves out the legacy tiling.
    void copyValues(const KtGiImpMapper &other)
    {
        // This list and the fields tested in KtGiMapper::operator== must stay the same. A field
        // copied but not compared would hide a change, and one compared but not copied would make
        // a fresh copy differ from its source.
        m_projection = other.m_projection;
        m_uTiling = other.m_uTiling;
        m_vTiling = other.m_vTiling;
        m_autoTransform = other.m_autoTransform;
        m_transform = other.m_transform;
    }

    std::int32_t m_projection = KtGiMapper::kPlanar;
    // Only setTiling() and tiling() touch this value; it is independent of the two per-axis values
    // below.
    std::int32_t m_tiling = KtGiMapper::kTile;
    std::int32_t m_uTiling = KtGiMapper::kTile;
    std::int32_t m_vTiling = KtGiMapper::kTile;
    std::int32_t m_autoTransform = KtGiMapper::kNone;
    KtGeMatrix3d m_transform;
};

class KtGiImpMaterialMap
{
public:
    // The raw owned pointer makes a memberwise copy of this class wrong, because both copies would
    // delete the same texture. KtGiMaterialMap therefore copies field by field.
    ~KtGiImpMaterialMap() { delete m_pTexture; }

    std::int32_t m_source = KtGiMaterialMap::kFile;
    std::wstring m_sourceFileName;
    double m_blendFactor = 1.0;
    std::int32_t m_filter = KtGiMaterialMap::kDefault;
    KtGiMaterialTexture *m_pTexture = nullptr; // owned
    KtGiMapper m_mapper;
};

// Built before and destroyed after anything that runs while the library is loaded.
const KtGiMaterialColor KtGiMaterialColor::kNull;
// Objects in one source file are constructed in the order of their definitions and destroyed in
// reverse, so this one exists before the null map below.
const KtGiMapper KtGiMapper::kIdentity;
const KtGiMaterialMap KtGiMaterialMap::kNull;

// KtGiMaterialColor

KtGiMaterialColor::KtGiMaterialColor() : m_pImp(new KtGiImpMaterialColor) {}

// The implementation is cloned memberwise, which suffices because it holds no owning raw pointer.
// The base is default-constructed and takes nothing from the source.
KtGiMaterialColor::KtGiMaterialColor(const KtGiMaterialColor &other)
    : KtRxObject(), m_pImp(new KtGiImpMaterialColor(*other.m_pImp))
{}

// Overwrites the existing implementation instead of replacing it, so a reference obtained earlier
// from color() stays valid and shows the new colour.
KtGiMaterialColor &KtGiMaterialColor::operator=(const KtGiMaterialColor &other)
{
    *m_pImp = *other.m_pImp;
    return *this;
}

KtGiMaterialColor::~KtGiMaterialColor()
{
    delete m_pImp;
}

// The factor is compared exactly, and the colours through the value color() returns.
bool KtGiMaterialColor::operator==(const KtGiMaterialColor &other) const
{
    return m_pImp->m_method == other.m_pImp->m_method && m_pImp->m_factor == other.m_pImp->m_factor
           && m_pImp->m_color.color() == other.m_pImp->m_color.color();
}

void KtGiMaterialColor::set(const KtGiMaterialColor &other)
{
    *this = other;
}

// The enum is kept as a 32-bit integer and cast back by method(), with no range check in either
// direction.
void KtGiMaterialColor::setMethod(Method method)
{
    m_pImp->m_method = method;
}

void KtGiMaterialColor::setFactor(double factor)
{
    m_pImp->m_factor = factor;
}

void KtGiMaterialColor::setColor(const KtCmEntityColor &color)
{
    m_pImp->m_color = color;
}

KtGiMaterialColor::Method KtGiMaterialColor::method() const
{
    return static_cast<Method>(m_pImp->m_method);
}

double KtGiMaterialColor::factor() const
{
    return m_pImp->m_factor;
}

// The reference points into this object: it follows later setColor() calls and dies with the
// object.
const KtCmEntityColor &KtGiMaterialColor::color() const
{
    return m_pImp->m_color;
}

// KtGiMapper

KtGiMapper::KtGiMapper() : m_pImp(new KtGiImpMapper) {}

// Starts from a default implementation, so the legacy tiling of the copy is kTile whatever the
// source holds, and the two still compare equal.
KtGiMapper::KtGiMapper(const KtGiMapper &other) : KtRxObject(), m_pImp(new KtGiImpMapper)
{
    m_pImp->copyValues(*other.m_pImp);
}

// Unlike the copy constructor, assignment leaves the target with the legacy tiling it already had.
// Self-assignment just rewrites the same values.
KtGiMapper &KtGiMapper::operator=(const KtGiMapper &other)
{
    m_pImp->copyValues(*other.m_pImp);
    return *this;
}

KtGiMapper::~KtGiMapper()
{
    delete m_pImp;
}

// Tests the four integer settings first and the sixteen matrix entries last. There is no
// tolerance: entries of 1.0 and 1.0000001 make two mappers unequal, and a NaN entry makes a mapper
// unequal even to itself.
bool KtGiMapper::operator==(const KtGiMapper &other) const
{
    const KtGiImpMapper &a = *m_pImp;
    const KtGiImpMapper &b = *other.m_pImp;
    if (a.m_projection != b.m_projection || a.m_uTiling != b.m_uTiling || a.m_vTiling != b.m_vTiling
        || a.m_autoTransform != b.m_autoTransform)
        return false;
    // Exact entries: a mapper record is written again whenever any entry changed at all.
    for (unsigned int row = 0; row < 4; ++row) {
        for (unsigned int col = 0; col < 4; ++col) {
            if (a.m_transform(row, col) != b.m_transform(row, col))
                return false;
        }
    }
    return true;
}

void KtGiMapper::set(const KtGiMapper &other)
{
    *this = other;
}

void KtGiMapper::setProjection(Projection projection)
{
    m_pImp->m_projection = projection;
}

// Sets the legacy value alone; uTiling() and vTiling() do not change, and neither does the result
// of a comparison.
void KtGiMapper::setTiling(Tiling tiling)
{
    m_pImp->m_tiling = tiling;
}

void KtGiMapper::setAutoTransform(AutoTransform autoTransform)
{
    m_pImp->m_autoTransform = autoTransform;
}

void KtGiMapper::setTransform(const KtGeMatrix3d &transform)
{
    m_pImp->m_transform = transform;
}

KtGiMapper::Projection KtGiMapper::projection() const
{
    return static_cast<Projection>(m_pImp->m_projection);
}

KtGiMapper::Tiling KtGiMapper::tiling() const
{
    return static_cast<Tiling>(m_pImp->m_tiling);
}

KtGiMapper::AutoTransform KtGiMapper::autoTransform() const
{
    return static_cast<AutoTransform>(m_pImp->m_autoTransform);
}

const KtGeMatrix3d &KtGiMapper::transform() const
{
    return m_pImp->m_transform;
}

void KtGiMapper::setUTiling(Tiling tiling)
{
    m_pImp->m_uTiling = tiling;
}

void KtGiMapper::setVTiling(Tiling tiling)
{
    m_pImp->m_vTiling = tiling;
}

KtGiMapper::Tiling KtGiMapper::uTiling() const
{
    return static_cast<Tiling>(m_pImp->m_uTiling);
}

KtGiMapper::Tiling KtGiMapper::vTiling() const
{
    return static_cast<Tiling>(m_pImp->m_vTiling);
}

// KtGiMaterialMap

KtGiMaterialMap::KtGiMaterialMap() : m_pImp(new KtGiImpMaterialMap) {}

// Goes through assignment so that the texture is cloned and not shared. The filter is not
// assigned, so a copy starts with kDefault.
KtGiMaterialMap::KtGiMaterialMap(const KtGiMaterialMap &other)
    : KtRxObject(), m_pImp(new KtGiImpMaterialMap)
{
    *this = other;
}

KtGiMaterialMap &KtGiMaterialMap::operator=(const KtGiMaterialMap &other)
{
    // Self-assignment would only clone the texture for nothing and invalidate pointers handed out
    // by texture().
    if (this == &other)
        return *this;
    // The filter belongs to the map it was set on and stays.
    m_pImp->m_source = other.m_pImp->m_source;
    m_pImp->m_sourceFileName = other.m_pImp->m_sourceFileName;
    m_pImp->m_blendFactor = other.m_pImp->m_blendFactor;
    m_pImp->m_mapper = other.m_pImp->m_mapper;
    // Passes the other map's texture only as a model to clone; a null one clears the texture held
    // here.
    setTexture(other.m_pImp->m_pTexture);
    return *this;
}

KtGiMaterialMap::~KtGiMaterialMap()
{
    delete m_pImp;
}

// Leaves the filter out, in line with assignment. Two maps that differ only in filter are equal.
bool KtGiMaterialMap::operator==(const KtGiMaterialMap &other) const
{
    const KtGiImpMaterialMap &a = *m_pImp;
    const KtGiImpMaterialMap &b = *other.m_pImp;
    if (a.m_source != b.m_source || a.m_sourceFileName != b.m_sourceFileName)
        return false;
    if (!(a.m_blendFactor == b.m_blendFactor))
        return false;
    if (a.m_mapper != b.m_mapper)
        return false;
    // Each map has its own clone, so equal maps hold different pointers; the textures have to be
    // compared by value. With only one texture present the maps differ, and with none they match.
    if (a.m_pTexture && b.m_pTexture)
        return *a.m_pTexture == *b.m_pTexture;
    return !a.m_pTexture && !b.m_pTexture;
}

void KtGiMaterialMap::set(const KtGiMaterialMap &other)
{
    *this = other;
}

void KtGiMaterialMap::setSource(Source source)
{
    m_pImp->m_source = source;
}

void KtGiMaterialMap::setSourceFileName(const wchar_t *fileName)
{
    // A null name is stored as an empty string, because building a std::wstring from null is
    // undefined.
    m_pImp->m_sourceFileName = fileName ? fileName : L"";
}

// Clones the argument and never takes ownership of it. The cast chain picks the concrete class to
// create, and a texture that matches none of the four leaves the map without one. A new texture
// class needs its own branch here, placed before any listed class it derives from.
void KtGiMaterialMap::setTexture(const KtGiMaterialTexture *texture)
{
    // The argument may be (part of) what the map owns, as when a map is assigned from a copy
    // of itself through another path: take the new copy before the old one goes.
    KtGiMaterialTexture *made = nullptr;
    if (!texture)
        made = nullptr;
    else if (KtGiGenericTexture::cast(texture))
        made = new KtGiGenericTexture;
    else if (KtGiWoodTexture::cast(texture))
        made = new KtGiWoodTexture;
    else if (KtGiMarbleTexture::cast(texture))
        made = new KtGiMarbleTexture;
    else if (KtGiImageFileTexture::cast(texture))
        made = new KtGiImageFileTexture;
    if (made)
        (void)made->copyFrom(texture);
    // Every pointer obtained earlier from texture() dangles from here on; deleting null is
    // harmless when there was no texture.
    delete m_pImp->m_pTexture;
    m_pImp->m_pTexture = made;
}

void KtGiMaterialMap::setBlendFactor(double blendFactor)
{
    m_pImp->m_blendFactor = blendFactor;
}

void KtGiMaterialMap::setMapper(const KtGiMapper &mapper)
{
    m_pImp->m_mapper = mapper;
}

KtGiMaterialMap::Source KtGiMaterialMap::source() const
{
    return static_cast<Source>(m_pImp->m_source);
}

// The pointer is into the stored string, so the next setSourceFileName() or assignment can
// invalidate it.
const wchar_t *KtGiMaterialMap::sourceFileName() const
{
    return m_pImp->m_sourceFileName.c_str();
}

// Null means no texture. The map remains the owner, so the caller must not delete the result.
const KtGiMaterialTexture *KtGiMaterialMap::texture() const
{
    return m_pImp->m_pTexture;
}

double KtGiMaterialMap::blendFactor() const
{
    return m_pImp->m_blendFactor;
}

const KtGiMapper &KtGiMaterialMap::mapper() const
{
    return m_pImp->m_mapper;
}

// The one setting that has to be set again on a copied map, since neither copying nor assignment
// carries it.
void KtGiMaterialMap::setFilter(Filter filter)
{
    m_pImp->m_filter = filter;
}

KtGiMaterialMap::Filter KtGiMaterialMap::filter() const
{
    return static_cast<Filter>(m_pImp->m_filter);
}
