/*
 * Registers the material texture classes and implements copying, comparison and property access
 * for them. An image file, wood or marble texture owns a heap implementation object, created in
 * its constructor and deleted in its destructor, and its property calls end up there; a generic
 * texture holds its variant directly. copyFrom takes an object of unknown class, casts it and
 * reports a mismatch by status, while assignment takes the same class and returns a reference.
 * Equality first demands the same runtime class, then compares data. The m_pImp pointers are used
 * without a null check, so they must stay set for the whole life of a texture.
 */
#include "KtGiMaterialTexture.h"

#include <string>

// The strings differ from the C++ names, for instance KtGiWoodTexture goes in as AcGiWoodTexture,
// so renaming a C++ class must leave them alone.
KTRX_DEFINE_CLASS(KtGiMaterialTexture, KtRxObject, L"AcGiMaterialTexture", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
// The image textures hang below the root in the registered tree, as files and plug-ins know it.
KTRX_DEFINE_CLASS(KtGiImageTexture, KtGiMaterialTexture, L"AcGiImageTexture", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiImageFileTexture, KtGiImageTexture, L"AcGiImageFileTexture", L"VuRuVuvuvu", 0,
                  0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiProceduralTexture, KtGiMaterialTexture, L"AcGiProceduralTexture",
                  L"AcGiMaterialTexture", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiWoodTexture, KtGiProceduralTexture, L"AcGiWoodTexture",
                  L"AcGiProceduralTexture", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiMarbleTexture, KtGiProceduralTexture, L"AcGiMarbleTexture",
                  L"AcGiProceduralTexture", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiGenericTexture, KtGiProceduralTexture, L"AcGiGenericTexture",
                  L"AcGiProceduralTexture", 0, 0, 0, nullptr, nullptr, nullptr)

class KtGiImpImageFileTexture
{
public:
    std::wstring m_sourceFileName;
};

// The wood and marble implementations are called through tables of their own, so that a
// plug-in's implementation object can stand in for them.

class KtGiImpWoodTexture
{
public:
    // Deleted through a KtGiImpWoodTexture pointer, so the destructor has to be virtual for a
    // derived implementation to be destroyed fully. The order of the virtual functions from here
    // on fixes their places in the table; moving or inserting one would break implementations
    // built against the old order.
    virtual ~KtGiImpWoodTexture() = default;

    virtual bool operator==(const KtGiImpWoodTexture &other) const
    {
        // Doubles are compared exactly, with no tolerance: grain thicknesses 0.5 and 0.5000001
        // make two textures unequal, and a NaN value makes a texture unequal even to itself.
        return m_color1 == other.m_color1 && m_color2 == other.m_color2
               && m_radialNoise == other.m_radialNoise && m_axialNoise == other.m_axialNoise
               && m_grainThickness == other.m_grainThickness;
    }

    virtual void copyFrom(const KtGiImpWoodTexture &other)
    {
        // Both sides go through the virtual accessors, so the values are right even where an
        // implementation overrides them and keeps its data elsewhere. A new property needs a line
        // here, in operator== and in KtGiWoodTexture::copyFrom.
        setColor1(other.color1());
        setColor2(other.color2());
        setRadialNoise(other.radialNoise());
        setAxialNoise(other.axialNoise());
        setGrainThickness(other.grainThickness());
    }

    virtual void setColor1(const KtGiMaterialColor &color) { m_color1 = color; }

    virtual const KtGiMaterialColor &color1() const { return m_color1; }

    virtual void setColor2(const KtGiMaterialColor &color) { m_color2 = color; }

    virtual const KtGiMaterialColor &color2() const { return m_color2; }

    virtual void setRadialNoise(double noise) { m_radialNoise = noise; }

    virtual double radialNoise() const { return m_radialNoise; }

    virtual void setAxialNoise(double noise) { m_axialNoise = noise; }

    virtual double axialNoise() const { return m_axialNoise; }

    virtual void setGrainThickness(double thickness) { m_grainThickness = thickness; }

    virtual double grainThickness() const { return m_grainThickness; }

private:
    KtGiMaterialColor m_color1;
    KtGiMaterialColor m_color2;
    // Zero until set; the setters check no range, so negative values are stored as given.
    double m_radialNoise = 0.0;
    double m_axialNoise = 0.0;
    double m_grainThickness = 0.0;
};

// Built like the wood implementation, with the same dependence on virtual function order and the
// same exact comparison of doubles.
class KtGiImpMarbleTexture
{
public:
    virtual ~KtGiImpMarbleTexture() = default;

    virtual bool operator==(const KtGiImpMarbleTexture &other) const
    {
        return m_stoneColor == other.m_stoneColor && m_veinColor == other.m_veinColor
               && m_veinSpacing == other.m_veinSpacing && m_veinWidth == other.m_veinWidth;
    }

    virtual void copyFrom(const KtGiImpMarbleTexture &other)
    {
        setStoneColor(other.stoneColor());
        setVeinColor(other.veinColor());
        setVeinSpacing(other.veinSpacing());
        setVeinWidth(other.veinWidth());
    }

    virtual void setStoneColor(const KtGiMaterialColor &color) { m_stoneColor = color; }

    virtual const KtGiMaterialColor &stoneColor() const { return m_stoneColor; }

    virtual void setVeinColor(const KtGiMaterialColor &color) { m_veinColor = color; }

    virtual const KtGiMaterialColor &veinColor() const { return m_veinColor; }

    virtual void setVeinSpacing(double spacing) { m_veinSpacing = spacing; }

    virtual double veinSpacing() const { return m_veinSpacing; }

    virtual void setVeinWidth(double width) { m_veinWidth = width; }

    virtual double veinWidth() const { return m_veinWidth; }

private:
    KtGiMaterialColor m_stoneColor;
    KtGiMaterialColor m_veinColor;
    double m_veinSpacing = 0.0;
    double m_veinWidth = 0.0;
};

// KtGiMaterialTexture, KtGiImageTexture, KtGiProceduralTexture

KtGiMaterialTexture::~KtGiMaterialTexture() = default;

// Compares the class only, so at this level two textures of one class are equal whatever they
// hold. The classes with data override it.
bool KtGiMaterialTexture::operator==(const KtGiMaterialTexture &texture) const
{
    return isA() == texture.isA();
}

KtGiImageTexture::~KtGiImageTexture() = default;

KtGiProceduralTexture::~KtGiProceduralTexture() = default;

// KtGiImageFileTexture

KtGiImageFileTexture::KtGiImageFileTexture() : m_pImp(new KtGiImpImageFileTexture) {}

// Makes a deep copy: sharing the pointer would let both destructors delete the same object.
KtGiImageFileTexture::KtGiImageFileTexture(const KtGiImageFileTexture &other)
    : KtGiImageTexture(), m_pImp(new KtGiImpImageFileTexture(*other.m_pImp))
{}

// Copies the contents and keeps the existing implementation object, so nothing is leaked and
// assigning a texture to itself does no harm.
KtGiImageFileTexture &KtGiImageFileTexture::operator=(const KtGiImageFileTexture &other)
{
    *m_pImp = *other.m_pImp;
    return *this;
}

KtGiImageFileTexture::~KtGiImageFileTexture()
{
    delete m_pImp;
}

// On a failed cast the texture is left unchanged and eNotApplicable is returned.
Tavo::ErrorStatus KtGiImageFileTexture::copyFrom(const KtRxObject *other)
{
    const KtGiImageFileTexture *texture = KtGiImageFileTexture::cast(other);
    if (!texture)
        return Tavo::eNotApplicable;
    setSourceFileName(texture->sourceFileName());
    return Tavo::eOk;
}

bool KtGiImageFileTexture::operator==(const KtGiMaterialTexture &texture) const
{
    if (isA() != texture.isA())
        return false;
    // The cast is unchecked and relies on the class test above.
    const auto &other = static_cast<const KtGiImageFileTexture &>(texture);
    return m_pImp->m_sourceFileName == other.m_pImp->m_sourceFileName;
}

void KtGiImageFileTexture::setSourceFileName(const wchar_t *fileName)
{
    // A std::wstring may not be assigned a null pointer, so null is replaced by a literal first.
    m_pImp->m_sourceFileName = fileName ? fileName : L"";
}

// Never returns null. The pointer belongs to this texture and stays valid only until the name is
// next changed or the texture is destroyed; callers that need it longer must copy the text.
const wchar_t *KtGiImageFileTexture::sourceFileName() const
{
    return m_pImp->m_sourceFileName.c_str();
}

// KtGiWoodTexture

KtGiWoodTexture::KtGiWoodTexture() : m_pImp(new KtGiImpWoodTexture) {}

// Starts with a default implementation and transfers the five values, so a special implementation
// class behind the other texture is not carried over.
KtGiWoodTexture::KtGiWoodTexture(const KtGiWoodTexture &other)
    : KtGiProceduralTexture(), m_pImp(new KtGiImpWoodTexture)
{
    m_pImp->copyFrom(*other.m_pImp);
}

// Keeps this texture's own implementation object and changes only its values.
KtGiWoodTexture &KtGiWoodTexture::operator=(const KtGiWoodTexture &other)
{
    m_pImp->copyFrom(*other.m_pImp);
    return *this;
}

KtGiWoodTexture::~KtGiWoodTexture()
{
    delete m_pImp;
}

Tavo::ErrorStatus KtGiWoodTexture::copyFrom(const KtRxObject *other)
{
    const KtGiWoodTexture *texture = KtGiWoodTexture::cast(other);
    if (!texture)
        return Tavo::eNotApplicable;
    setColor1(texture->color1());
    setColor2(texture->color2());
    setRadialNoise(texture->radialNoise());
    setAxialNoise(texture->axialNoise());
    setGrainThickness(texture->grainThickness());
    return Tavo::eOk;
}

bool KtGiWoodTexture::operator==(const KtGiMaterialTexture &texture) const
{
    if (isA() != texture.isA())
        return false;
    // The implementation on the left side decides, as its operator== is virtual.
    return *m_pImp == *static_cast<const KtGiWoodTexture &>(texture).m_pImp;
}

KtGiProceduralTexture::Type KtGiWoodTexture::type() const
{
    return kWood;
}

void KtGiWoodTexture::setColor1(const KtGiMaterialColor &color)
{
    m_pImp->setColor1(color);
}

// The reference comes straight from the implementation: it can show later changes and must not
// outlive the texture, so copy the colour to keep it.
const KtGiMaterialColor &KtGiWoodTexture::color1() const
{
    return m_pImp->color1();
}

void KtGiWoodTexture::setColor2(const KtGiMaterialColor &color)
{
    m_pImp->setColor2(color);
}

const KtGiMaterialColor &KtGiWoodTexture::color2() const
{
    return m_pImp->color2();
}

void KtGiWoodTexture::setRadialNoise(double noise)
{
    m_pImp->setRadialNoise(noise);
}

double KtGiWoodTexture::radialNoise() const
{
    return m_pImp->radialNoise();
}

void KtGiWoodTexture::setAxialNoise(double noise)
{
    m_pImp->setAxialNoise(noise);
}

double KtGiWoodTexture::axialNoise() const
{
    return m_pImp->axialNoise();
}

void KtGiWoodTexture::setGrainThickness(double thickness)
{
    m_pImp->setGrainThickness(thickness);
}

double KtGiWoodTexture::grainThickness() const
{
    return m_pImp->grainThickness();
}

// KtGiMarbleTexture

KtGiMarbleTexture::KtGiMarbleTexture() : m_pImp(new KtGiImpMarbleTexture) {}

// As with wood, the copy gets a default implementation of its own, filled with the four values.
KtGiMarbleTexture::KtGiMarbleTexture(const KtGiMarbleTexture &other)
    : KtGiProceduralTexture(), m_pImp(new KtGiImpMarbleTexture)
{
    m_pImp->copyFrom(*other.m_pImp);
}

KtGiMarbleTexture &KtGiMarbleTexture::operator=(const KtGiMarbleTexture &other)
{
    m_pImp->copyFrom(*other.m_pImp);
    return *this;
}

KtGiMarbleTexture::~KtGiMarbleTexture()
{
    delete m_pImp;
}

// A property added to marble must be copied here as well as in the implementation's copyFrom and
// operator==.
Tavo::ErrorStatus KtGiMarbleTexture::copyFrom(const KtRxObject *other)
{
    const KtGiMarbleTexture *texture = KtGiMarbleTexture::cast(other);
    if (!texture)
        return Tavo::eNotApplicable;
    setStoneColor(texture->stoneColor());
    setVeinColor(texture->veinColor());
    setVeinSpacing(texture->veinSpacing());
    setVeinWidth(texture->veinWidth());
    return Tavo::eOk;
}

bool KtGiMarbleTexture::operator==(const KtGiMaterialTexture &texture) const
{
    if (isA() != texture.isA())
        return false;
    return *m_pImp == *static_cast<const KtGiMarbleTexture &>(texture).m_pImp;
}

KtGiProceduralTexture::Type KtGiMarbleTexture::type() const
{
    return kMarble;
}

void KtGiMarbleTexture::setStoneColor(const KtGiMaterialColor &color)
{
    m_pImp->setStoneColor(color);
}

const KtGiMaterialColor &KtGiMarbleTexture::stoneColor() const
{
    return m_pImp->stoneColor();
}

void KtGiMarbleTexture::setVeinColor(const KtGiMaterialColor &color)
{
    m_pImp->setVeinColor(color);
}

const KtGiMaterialColor &KtGiMarbleTexture::veinColor() const
{
    return m_pImp->veinColor();
}

void KtGiMarbleTexture::setVeinSpacing(double spacing)
{
    m_pImp->setVeinSpacing(spacing);
}

double KtGiMarbleTexture::veinSpacing() const
{
    return m_pImp->veinSpacing();
}

void KtGiMarbleTexture::setVeinWidth(double width)
{
    m_pImp->setVeinWidth(width);
}

double KtGiMarbleTexture::veinWidth() const
{
    return m_pImp->veinWidth();
}

// KtGiGenericTexture

KtGiGenericTexture::KtGiGenericTexture() = default;

// The variant is a plain member, so the copy is independent without an implementation object, and
// the destructor has nothing to delete by hand.
KtGiGenericTexture::KtGiGenericTexture(const KtGiGenericTexture &other)
    : KtGiProceduralTexture(), m_definition(other.m_definition)
{}

// Goes through setDefinition for its self-assignment test. The status is dropped because an
// assignment can't return it; call copyFrom where the result matters.
KtGiGenericTexture &KtGiGenericTexture::operator=(const KtGiGenericTexture &other)
{
    (void)setDefinition(other.m_definition);
    return *this;
}

KtGiGenericTexture::~KtGiGenericTexture() = default;

Tavo::ErrorStatus KtGiGenericTexture::copyFrom(const KtRxObject *other)
{
    const KtGiGenericTexture *texture = KtGiGenericTexture::cast(other);
    if (!texture)
        return Tavo::eNotApplicable;
    // Unlike the wood and marble versions, this can fail after a successful cast, since the
    // variant's own copy status is passed on.
    return setDefinition(texture->m_definition);
}

bool KtGiGenericTexture::operator==(const KtGiMaterialTexture &texture) const
{
    if (isA() != texture.isA())
        return false;
    return m_definition == static_cast<const KtGiGenericTexture &>(texture).m_definition;
}

KtGiProceduralTexture::Type KtGiGenericTexture::type() const
{
    return kGeneric;
}

Tavo::ErrorStatus KtGiGenericTexture::setDefinition(const KtGiVariant &definition)
{
    // A table copied onto itself would be released before it is read.
    if (&definition == &m_definition)
        return Tavo::eOk;
    return m_definition.copyFrom(&definition);
}

// Returns a copy, so the caller may change it without affecting the texture.
KtGiVariant KtGiGenericTexture::definition() const
{
    return m_definition;
}

// The pointer is both input and output, so it must be initialised. If null, a new variant is
// allocated that the caller must delete, even when the copy then returns an error; otherwise the
// caller's variant is overwritten in place.
Tavo::ErrorStatus KtGiGenericTexture::definition(KtGiVariant *&definition) const
{
    if (!definition)
        definition = new KtGiVariant;
    // Guards against the self-copy described in setDefinition; a variant just allocated above can
    // never match.
    if (definition == &m_definition)
        return Tavo::eOk;
    return definition->copyFrom(&m_definition);
}
