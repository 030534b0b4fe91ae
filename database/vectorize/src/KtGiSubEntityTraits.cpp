/*
 * Supplies the shared floor of the traits classes: run-time class registration, destructors, and
 * bodies for operations that a traits object may leave unsupported. The optional calls on
 * KtGiSubEntityTraits answer eNotImplementedYet, and a class that stores the value, as
 * KtGiSubEntityTraitsBase does for draw and shadow flags, replaces them. KtGiNonEntityTraits is a
 * null object: its setters drop their argument and its getters return constants, so drawing code
 * can talk to it with nothing behind it. No attribute is stored by these bodies.
 */
#include "KtGiSubEntityTraits.h"

#include "KtGiDrawableTraits.h"
#include "KtGiLayerTraits.h"
#include "KtGiNonEntityTraits.h"
#include "KtGiViewportTraits.h"
#include "TavoGiSubEntityTraits.h"

// In the definitions that follow, the fourth string repeats the third string of the C++ base's own
// definition: KtGiViewportTraits2 names L"AcGiViewportTraits", which KtGiViewportTraits registers.
// Keep the two in step when renaming.
KTRX_DEFINE_CLASS(KtGiSubEntityTraits, KtRxObject, L"AcGiSubEntityTraits", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiDrawableTraits, KtGiSubEntityTraits, L"AcGiDrawableTraits",
                  L"AcGiSubEntityTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiNonEntityTraits, KtGiDrawableTraits, L"AcGiNonEntityTraits",
                  L"AcGiDrawableTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiViewportTraits, KtGiDrawableTraits, L"AcGiViewportTraits",
                  L"AcGiDrawableTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiViewportTraits2, KtGiViewportTraits, L"AcGiViewportTraits2",
                  L"AcGiViewportTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoGiSubEntityTraits, KtGiDrawableTraits, L"TavoGiSubEntityTraits",
                  L"AcGiDrawableTraits", 0, 0, 0, nullptr, nullptr, nullptr)

KtGiSubEntityTraits::~KtGiSubEntityTraits() = default;

Tavo::ErrorStatus KtGiSubEntityTraits::setEdgeStyleOverride(std::uint32_t mask,
                                                            const KtGiEdgeStyle &style)
{
    (void)mask;
    (void)style;
    return Tavo::eNotImplementedYet;
}

// KtGiSubEntityTraitsBase replaces this and setShadowFlags with versions that store the value and
// return eOk, so the status tells a caller whether the flags were taken.
Tavo::ErrorStatus KtGiSubEntityTraits::setDrawFlags(std::uint32_t flags)
{
    (void)flags;
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtGiSubEntityTraits::setShadowFlags(ShadowFlags flags)
{
    (void)flags;
    return Tavo::eNotImplementedYet;
}

// Neither reference is written, so a caller must test the status before it reads mask or style.
Tavo::ErrorStatus KtGiSubEntityTraits::edgeStyleOverride(std::uint32_t &mask,
                                                         KtGiEdgeStyle &style) const
{
    (void)mask;
    (void)style;
    return Tavo::eNotImplementedYet;
}

// Answers with the enumerator of value 0 and leaves plotStyleNameId as the caller passed it.
KtDb::PlotStyleNameType KtGiSubEntityTraits::getPlotStyleNameId(KtDbObjectId &plotStyleNameId) const
{
    (void)plotStyleNameId;
    return static_cast<KtDb::PlotStyleNameType>(0);
}

KtGiDrawableTraits::~KtGiDrawableTraits() = default;

KtGiNonEntityTraits::~KtGiNonEntityTraits() = default;

// Nothing is remembered: after setColor(1), color() still returns 0. The same holds for the
// setters below, so a set value can't be read back.
void KtGiNonEntityTraits::setColor(std::uint16_t colorIndex)
{
    (void)colorIndex;
}

void KtGiNonEntityTraits::setTrueColor(const KtCmEntityColor &color)
{
    (void)color;
}

void KtGiNonEntityTraits::setLayer(KtDbObjectId layerId)
{
    (void)layerId;
}

void KtGiNonEntityTraits::setLineType(KtDbObjectId lineTypeId)
{
    (void)lineTypeId;
}

void KtGiNonEntityTraits::setSelectionMarker(std::int64_t marker)
{
    (void)marker;
}

void KtGiNonEntityTraits::setFillType(KtGiFillType fillType)
{
    (void)fillType;
}

void KtGiNonEntityTraits::setLineWeight(KtDb::LineWeight lineWeight)
{
    (void)lineWeight;
}

void KtGiNonEntityTraits::setLineTypeScale(double scale)
{
    (void)scale;
}

void KtGiNonEntityTraits::setThickness(double thickness)
{
    (void)thickness;
}

void KtGiNonEntityTraits::setMaterial(KtDbObjectId materialId)
{
    (void)materialId;
}

void KtGiNonEntityTraits::setSelectionGeom(bool selectionGeom)
{
    (void)selectionGeom;
}

// The pointer is not dereferenced, so a null entity is harmless.
void KtGiNonEntityTraits::setupForEntity(KtDbEntity *entity)
{
    (void)entity;
}

void KtGiNonEntityTraits::addLight(const KtDbObjectId &lightId)
{
    (void)lightId;
}

std::uint16_t KtGiNonEntityTraits::color() const
{
    return 0;
}

KtCmEntityColor KtGiNonEntityTraits::trueColor() const
{
    return KtCmEntityColor(0xC2000000u); // method kByColor, red, green and blue 0
}

// The id getters here answer with the null id, which a caller has to test for before opening
// anything by it.
KtDbObjectId KtGiNonEntityTraits::layerId() const
{
    return KtDbObjectId::kNull;
}

KtDbObjectId KtGiNonEntityTraits::lineTypeId() const
{
    return KtDbObjectId::kNull;
}

KtGiFillType KtGiNonEntityTraits::fillType() const
{
    return kKtGiFillAlways;
}

KtDb::LineWeight KtGiNonEntityTraits::lineWeight() const
{
    return static_cast<KtDb::LineWeight>(0);
}

double KtGiNonEntityTraits::lineTypeScale() const
{
    return 0.0;
}

double KtGiNonEntityTraits::thickness() const
{
    return 0.0;
}

KtDbObjectId KtGiNonEntityTraits::materialId() const
{
    return KtDbObjectId::kNull;
}

bool KtGiNonEntityTraits::selectionGeom() const
{
    return false;
}

KtGiLayerTraits::~KtGiLayerTraits() = default;

// Derived from trueColor() at each call rather than stored, so the index can't drift from the full
// colour; the cast narrows it to 16 bits.
std::uint16_t KtGiLayerTraits::color() const
{
    return static_cast<std::uint16_t>(trueColor().colorIndex());
}

KtGiViewportTraits::~KtGiViewportTraits() = default;

KtGiViewportTraits2::~KtGiViewportTraits2() = default;

TavoGiSubEntityTraits::~TavoGiSubEntityTraits() = default;
