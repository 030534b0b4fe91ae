/*
 * Gives a visual style's settings two forms: face, edge and display style objects, and a numbered
 * list of traits that reads and writes the same fields. A stand-alone KtGiVisualStyle forwards
 * calls to an implementation object it owns; that implementation class derives from it and holds
 * the data itself, with a null pointer in the base. setTrait checks a value's kind against one
 * table, then storeValue routes it to its field, and trait takes the reverse route through
 * readValue. trait answers through one shared member, so a result must be used or copied before
 * the next call on the same style.
 */
#include "KtGiVisualStyle.h"

#include "KtCmColor.h"
#include "KtGiImpVisualStyle.h"
#include "KtString.h"
#include "PvException.h"

#include <cmath>

using namespace KtGiVisualStyleProperties;
using KtGiVisualStyleOperations::Operation;

namespace {

KtRxObject *makeKtGiVisualStyle()
{
    return new KtGiVisualStyle();
}

// Guards the indexes into the kind table and into m_operations. Valid numbers run from 0 to 57; 58
// is the count and already out of range.
bool visualStyleInRange(int property)
{
    return property >= 0 && property < kPropertyCount;
}

bool visualStyleIsFlagProperty(int property)
{
    return property == kFaceModifiers || property == kEdgeStyles || property == kEdgeModifiers
           || property == kDisplaySettings || property == kDisplayShadowType;
}

// A colour of the same method and value, without colour or book name.
KtCmColor visualStyleBareColor(const KtCmColor &color)
{
    // Property colours pass through here both when stored and when read, so names attached to a
    // colour never enter or leave by the trait calls.
    KtCmColor bare;
    (void)bare.setColor(color.color());
    return bare;
}

// Truncated toward zero, then the low 8 bits; values an integer cannot hold give 0 rather than
// an undefined conversion.
unsigned char visualStyleColorByte(double component)
{
    // Tested before the cast, because converting a NaN, an infinity or a number beyond the range
    // of long long is undefined. The limit 9.0e18 lies a little under the largest long long, about
    // 9.22e18.
    if (!std::isfinite(component) || std::fabs(component) >= 9.0e18)
        return 0;
    // The result wraps and does not clamp: 127.9 gives 127, 256.0 gives 0, 300.0 gives 44 and -1.0
    // gives 255.
    return static_cast<unsigned char>(static_cast<long long>(component) & 0xFF);
}

} // namespace

// Indexed by property number, so the order must follow the Property values exactly. setTrait
// accepts a value only if its kind equals the entry here: entry 4 is kDouble, so property 4
// refuses an int. storeValue and readValue must use the same kind for a number, or what is stored
// under one kind reads back as zero or false.
const KtGiVariant::VariantType g_giVisualStylePropTypes[kPropertyCount] = {
        // 0 to 9
        KtGiVariant::kInt, KtGiVariant::kInt, KtGiVariant::kInt, KtGiVariant::kInt,
        KtGiVariant::kDouble, KtGiVariant::kDouble, KtGiVariant::kColor, KtGiVariant::kInt,
        KtGiVariant::kInt, KtGiVariant::kColor,
        // 10 to 19
        KtGiVariant::kColor, KtGiVariant::kInt, KtGiVariant::kInt, KtGiVariant::kDouble,
        KtGiVariant::kInt, KtGiVariant::kColor, KtGiVariant::kDouble, KtGiVariant::kInt,
        KtGiVariant::kInt, KtGiVariant::kInt,
        // 20 to 29
        KtGiVariant::kColor, KtGiVariant::kInt, KtGiVariant::kInt, KtGiVariant::kInt,
        KtGiVariant::kBoolean, KtGiVariant::kInt, KtGiVariant::kDouble, KtGiVariant::kInt,
        KtGiVariant::kBoolean, KtGiVariant::kBoolean,
        // 30 to 39
        KtGiVariant::kBoolean, KtGiVariant::kBoolean, KtGiVariant::kBoolean, KtGiVariant::kBoolean,
        KtGiVariant::kBoolean, KtGiVariant::kBoolean, KtGiVariant::kBoolean, KtGiVariant::kInt,
        KtGiVariant::kDouble, KtGiVariant::kDouble,
        // 40 to 49
        KtGiVariant::kInt, KtGiVariant::kColor, KtGiVariant::kInt, KtGiVariant::kInt,
        KtGiVariant::kColor, KtGiVariant::kBoolean, KtGiVariant::kInt, KtGiVariant::kInt,
        KtGiVariant::kInt, KtGiVariant::kBoolean,
        // 50 to 57
        KtGiVariant::kInt, KtGiVariant::kColor, KtGiVariant::kDouble, KtGiVariant::kInt,
        KtGiVariant::kString, KtGiVariant::kBoolean, KtGiVariant::kDouble, KtGiVariant::kDouble};

KTRX_DEFINE_CLASS(KtGiVisualStyle, KtRxObject, L"AcGiVisualStyle", L"VuRuVuvuvu", 0, 0, 0,
                  makeKtGiVisualStyle, nullptr, nullptr)

// ---- The public class ---------------------------------------------------------------------------

// A stand-alone style owns an implementation object so that every operation has data to act on.
KtGiVisualStyle::KtGiVisualStyle() : m_pImpl(new KtGiImpVisualStyle()) {}

KtGiVisualStyle::KtGiVisualStyle(Type type) : KtGiVisualStyle()
{
    (void)m_pImpl->setType(type);
}

// Copies everything through copyAll, including the type and the operations, where operator=
// carries over only the face, edge and display styles. other may itself be an implementation
// object, hence imp() and not m_pImpl.
KtGiVisualStyle::KtGiVisualStyle(const KtGiVisualStyle &other) : KtGiVisualStyle()
{
    m_pImpl->copyAll(*other.imp());
}

KtGiVisualStyle::KtGiVisualStyle(KtGiImpVisualStyle *imp) : m_pImpl(imp) {}

KtGiVisualStyle::~KtGiVisualStyle()
{
    // For an implementation object the pointer is null and delete does nothing. Pointing it at the
    // object itself would make the object delete itself a second time while being destroyed.
    delete m_pImpl;
}

// Only the implementation object leaves the pointer null, and it is its own data.
KtGiImpVisualStyle *KtGiVisualStyle::imp()
{
    // The downcast is valid only because a null pointer marks a KtGiImpVisualStyle. Another
    // derived class that passed null to the constructor would make this undefined behaviour.
    return m_pImpl ? m_pImpl : static_cast<KtGiImpVisualStyle *>(this);
}

const KtGiImpVisualStyle *KtGiVisualStyle::imp() const
{
    return m_pImpl ? m_pImpl : static_cast<const KtGiImpVisualStyle *>(this);
}

KtGiVisualStyle::Type KtGiVisualStyle::type() const
{
    return imp()->type();
}

// imp() returns the derived type, so the call reaches KtGiImpVisualStyle::setType and not this
// function again. A new forwarder needs its own version in the derived class, or an implementation
// object would call itself without end.
bool KtGiVisualStyle::setType(Type type)
{
    return imp()->setType(type);
}

void KtGiVisualStyle::configureForType(Type type)
{
    imp()->configureForType(type);
}

const KtGiFaceStyle &KtGiVisualStyle::faceStyle() const
{
    return imp()->faceStyle();
}

KtGiFaceStyle &KtGiVisualStyle::faceStyle()
{
    return imp()->faceStyle();
}

const KtGiEdgeStyle &KtGiVisualStyle::edgeStyle() const
{
    return imp()->edgeStyle();
}

KtGiEdgeStyle &KtGiVisualStyle::edgeStyle()
{
    return imp()->edgeStyle();
}

const KtGiDisplayStyle &KtGiVisualStyle::displayStyle() const
{
    return imp()->displayStyle();
}

KtGiDisplayStyle &KtGiVisualStyle::displayStyle()
{
    return imp()->displayStyle();
}

void KtGiVisualStyle::setFaceStyle(const KtGiFaceStyle &style)
{
    imp()->setFaceStyle(style);
}

void KtGiVisualStyle::setEdgeStyle(const KtGiEdgeStyle &style)
{
    imp()->setEdgeStyle(style);
}

void KtGiVisualStyle::setDisplayStyle(const KtGiDisplayStyle &style)
{
    imp()->setDisplayStyle(style);
}

KtGiVisualStyle &KtGiVisualStyle::operator=(const KtGiVisualStyle &other)
{
    if (this != &other)
        *imp() = *other.imp();
    return *this;
}

bool KtGiVisualStyle::operator==(const KtGiVisualStyle &other) const
{
    return imp()->isEqualStyle(*other.imp());
}

// The trait calls use m_pImpl directly and not imp(): without an owned implementation object these
// base versions answer false, null or kInvalidOperation.
bool KtGiVisualStyle::setTrait(Property property, Operation operation)
{
    return m_pImpl && m_pImpl->setTrait(property, operation);
}

bool KtGiVisualStyle::setTrait(Property property, const KtGiVariant *value, Operation operation)
{
    return m_pImpl && m_pImpl->setTrait(property, value, operation);
}

bool KtGiVisualStyle::setTrait(Property property, int value, Operation operation)
{
    return m_pImpl && m_pImpl->setTrait(property, value, operation);
}

bool KtGiVisualStyle::setTrait(Property property, bool value, Operation operation)
{
    return m_pImpl && m_pImpl->setTrait(property, value, operation);
}

bool KtGiVisualStyle::setTrait(Property property, double value, Operation operation)
{
    return m_pImpl && m_pImpl->setTrait(property, value, operation);
}

bool KtGiVisualStyle::setTrait(Property property, double red, double green, double blue,
                               Operation operation)
{
    return m_pImpl && m_pImpl->setTrait(property, red, green, blue, operation);
}

bool KtGiVisualStyle::setTrait(Property property, const KtCmColor *value, Operation operation)
{
    return m_pImpl && m_pImpl->setTrait(property, value, operation);
}

bool KtGiVisualStyle::setTrait(Property property, const KtString *value, Operation operation)
{
    return m_pImpl && m_pImpl->setTrait(property, value, operation);
}

const KtGiVariant *KtGiVisualStyle::trait(Property property, Operation *operation) const
{
    return m_pImpl ? m_pImpl->trait(property, operation) : nullptr;
}

Operation KtGiVisualStyle::operation(Property property) const
{
    return m_pImpl ? m_pImpl->operation(property) : KtGiVisualStyleOperations::kInvalidOperation;
}

bool KtGiVisualStyle::setTraitFlag(Property property, unsigned int bits, bool on)
{
    return m_pImpl && m_pImpl->setTraitFlag(property, bits, on);
}

bool KtGiVisualStyle::traitFlag(Property property, unsigned int bits) const
{
    return m_pImpl && m_pImpl->traitFlag(property, bits);
}

// Throws for a number out of range, where setTrait answers false. The result tells a caller which
// kind of value setTrait will accept for the property.
KtGiVariant::VariantType KtGiVisualStyle::propertyType(Property property)
{
    if (!visualStyleInRange(property))
        throw PvErrorStatus(Tavo::eInvalidInput);
    return g_giVisualStylePropTypes[property];
}

const KtGiImpVisualStyle *KtGiVisualStyle::readImp() const
{
    return nullptr;
}

KtGiImpVisualStyle *KtGiVisualStyle::writeImp()
{
    return nullptr;
}

// ---- The implementation object ------------------------------------------------------------------

KtGiImpVisualStyle::KtGiImpVisualStyle()
    : KtGiVisualStyle(static_cast<KtGiImpVisualStyle *>(nullptr))
{
    // Every property starts as kSet; the two kInherit entries must come after this loop, which
    // would otherwise overwrite them.
    for (Operation &operation : m_operations)
        operation = KtGiVisualStyleOperations::kSet;
    m_operations[kPost2010Prop51] = KtGiVisualStyleOperations::kInherit;
    m_operations[kPost2010Prop52] = KtGiVisualStyleOperations::kInherit;
    (void)m_prop41.setRGB(0, 0, 0);
    (void)m_prop44.setRGB(0, 0, 255);
    (void)m_prop51.setColorIndex(256);
    m_prop54 = L"strokes_ogs.tif";
}

// Delegates so that the base gets its null pointer. The base's copy constructor would allocate a
// second implementation object instead, and imp() would then answer with that one and not with
// this object.
KtGiImpVisualStyle::KtGiImpVisualStyle(const KtGiImpVisualStyle &other) : KtGiImpVisualStyle()
{
    copyAll(other);
}

KtGiImpVisualStyle::~KtGiImpVisualStyle() = default;

// Assignment replaces the three style objects only. The type, the operations and the m_prop
// members keep their old values; copyAll is the call that carries those.
KtGiImpVisualStyle &KtGiImpVisualStyle::operator=(const KtGiImpVisualStyle &other)
{
    if (this == &other)
        return *this;
    setFaceStyle(other.m_faceStyle);
    setEdgeStyle(other.m_edgeStyle);
    setDisplayStyle(other.m_displayStyle);
    return *this;
}

// Runs the narrow assignment first and then adds the rest by hand. A new data member must be added
// here as well, or copied styles silently keep its default. m_traitValue is left out because it is
// only scratch space for trait.
void KtGiImpVisualStyle::copyAll(const KtGiImpVisualStyle &other)
{
    if (this == &other)
        return;
    *this = other;
    m_type = other.m_type;
    for (int i = 0; i < kPropertyCount; ++i)
        m_operations[i] = other.m_operations[i];
    m_prop28 = other.m_prop28;
    m_prop29 = other.m_prop29;
    m_prop30 = other.m_prop30;
    m_prop31 = other.m_prop31;
    m_prop32 = other.m_prop32;
    m_prop33 = other.m_prop33;
    m_prop34 = other.m_prop34;
    m_prop35 = other.m_prop35;
    m_prop36 = other.m_prop36;
    m_prop37 = other.m_prop37;
    m_prop38 = other.m_prop38;
    m_prop39 = other.m_prop39;
    m_prop40 = other.m_prop40;
    m_prop41 = other.m_prop41;
    m_prop42 = other.m_prop42;
    m_prop43 = other.m_prop43;
    m_prop44 = other.m_prop44;
    m_prop45 = other.m_prop45;
    m_prop46 = other.m_prop46;
    m_prop47 = other.m_prop47;
    m_prop48 = other.m_prop48;
    m_prop49 = other.m_prop49;
    m_prop50 = other.m_prop50;
    m_prop51 = other.m_prop51;
    m_prop52 = other.m_prop52;
    m_prop54 = other.m_prop54;
    m_prop55 = other.m_prop55;
    m_prop56 = other.m_prop56;
    m_prop57 = other.m_prop57;
}

// The type is recorded only after configureForType has succeeded, so m_type never names a type
// that was refused. Only PvErrorStatus becomes false; any other exception passes on to the caller.
bool KtGiImpVisualStyle::setType(Type type)
{
    try {
        configureForType(type);
    } catch (const PvErrorStatus &) {
        return false;
    }
    m_type = type;
    return true;
}

void KtGiImpVisualStyle::setFaceStyle(const KtGiFaceStyle &style)
{
    m_faceStyle = style;
}

void KtGiImpVisualStyle::setEdgeStyle(const KtGiEdgeStyle &style)
{
    m_edgeStyle = style;
}

void KtGiImpVisualStyle::setDisplayStyle(const KtGiDisplayStyle &style)
{
    m_displayStyle = style;
}

// Compares the same three parts that operator= copies, so two styles that differ only in type,
// operations or an m_prop member count as equal.
bool KtGiImpVisualStyle::isEqualStyle(const KtGiImpVisualStyle &other) const
{
    return m_faceStyle == other.m_faceStyle && m_edgeStyle == other.m_edgeStyle
           && m_displayStyle == other.m_displayStyle;
}

bool KtGiImpVisualStyle::setTrait(Property property, Operation operation)
{
    if (!visualStyleInRange(property))
        return false;
    m_operations[property] = operation;
    return true;
}

// All other overloads that carry a value end here. The range test must stand first, since the kind
// test indexes the table with the same number; a refusal leaves both value and operation as they
// were.
bool KtGiImpVisualStyle::setTrait(Property property, const KtGiVariant *value, Operation operation)
{
    if (!visualStyleInRange(property) || !value
        || value->type() != g_giVisualStylePropTypes[property])
        return false;
    storeValue(property, *value);
    m_operations[property] = operation;
    return true;
}

// The temporary variant gives the value its kind, here kInt, for the comparison with the table. It
// needs to live only until the call returns, because storeValue copies the value out.
bool KtGiImpVisualStyle::setTrait(Property property, int value, Operation operation)
{
    const KtGiVariant variant(value);
    return setTrait(property, &variant, operation);
}

// C++ overload choice decides the kind: setTrait(property, 1, operation) takes the int version and
// is refused for a kBoolean property, where true is accepted.
bool KtGiImpVisualStyle::setTrait(Property property, bool value, Operation operation)
{
    const KtGiVariant variant(value);
    return setTrait(property, &variant, operation);
}

bool KtGiImpVisualStyle::setTrait(Property property, double value, Operation operation)
{
    const KtGiVariant variant(value);
    return setTrait(property, &variant, operation);
}

// Components run from 0 to 255, not 0 to 1: passing 1.0 gives the byte 1. Through
// visualStyleColorByte, (300.0, -1.0, 127.9) becomes (44, 255, 127).
bool KtGiImpVisualStyle::setTrait(Property property, double red, double green, double blue,
                                  Operation operation)
{
    KtCmColor color;
    (void)color.setRGB(visualStyleColorByte(red), visualStyleColorByte(green),
                       visualStyleColorByte(blue));
    return setTrait(property, &color, operation);
}

bool KtGiImpVisualStyle::setTrait(Property property, const KtCmColor *value, Operation operation)
{
    if (!value)
        return false;
    const KtGiVariant variant(*value);
    return setTrait(property, &variant, operation);
}

// The variant takes its own copy of the text. Property 54 is the only entry of kind kString, so
// any other number makes this answer false.
bool KtGiImpVisualStyle::setTrait(Property property, const KtString *value, Operation operation)
{
    if (!value)
        return false;
    const KtGiVariant variant(value->kwszPtr());
    return setTrait(property, &variant, operation);
}

// The result points at m_traitValue, which this const method rewrites when it reads a property.
// Fetching a second property changes what the first pointer shows, and simultaneous reads of one
// style from several threads need a lock.
const KtGiVariant *KtGiImpVisualStyle::trait(Property property, Operation *operation) const
{
    // The pointer is never null, so it does not reveal a bad number: the previous content comes
    // back and *operation is not written.
    if (!visualStyleInRange(property))
        return &m_traitValue;
    readValue(property);
    if (operation)
        *operation = m_operations[property];
    return &m_traitValue;
}

Operation KtGiImpVisualStyle::operation(Property property) const
{
    if (!visualStyleInRange(property))
        return KtGiVisualStyleOperations::kInvalidOperation;
    return m_operations[property];
}

// A read, change and write of one integer property. A number out of range throws, while a valid
// property that holds no flags answers false.
bool KtGiImpVisualStyle::setTraitFlag(Property property, unsigned int bits, bool on)
{
    if (!visualStyleInRange(property))
        throw PvErrorStatus(Tavo::eInvalidInput);
    if (!visualStyleIsFlagProperty(property))
        return false;
    Operation operation = KtGiVisualStyleOperations::kSet;
    // trait also fills in the current operation, which goes back in with the new flags. Passing
    // kSet instead would turn an inherited property into a set one as a side effect.
    const unsigned int value = static_cast<unsigned int>(trait(property, &operation)->asInt());
    // From value 5, switching bits 2 on gives 7, and switching bits 4 off gives 1. Other bits stay
    // as they were.
    const unsigned int flags = on ? (value | bits) : (value & ~bits);
    return setTrait(property, static_cast<int>(flags), operation);
}

// Unlike setTraitFlag, the first number past the table (58) answers false; only those beyond throw.
bool KtGiImpVisualStyle::traitFlag(Property property, unsigned int bits) const
{
    if (property < 0 || property > kPropertyCount)
        throw PvErrorStatus(Tavo::eInvalidInput);
    // Number 58 gets past the check above and is turned away here, before trait could be asked for
    // it.
    if (!visualStyleIsFlagProperty(property))
        return false;
    const unsigned int value = static_cast<unsigned int>(trait(property)->asInt());
    // One matching bit is enough: value 4 with bits 6 answers true.
    return (value & bits) != 0;
}

void KtGiImpVisualStyle::setAllOperations(Operation operation)
{
    for (Operation &stored : m_operations)
        stored = operation;
}

void KtGiImpVisualStyle::storeValue(Property property, const KtGiVariant &value)
{
    // Setters with an enable argument get the current state of their modifier bit, so a value
    // stored through here never changes the face or edge modifiers.
    KtGiFaceStyle &face = m_faceStyle;
    KtGiEdgeStyle &edge = m_edgeStyle;
    const auto faceBit = [&face](KtGiFaceStyle::FaceModifier bit) {
        return face.isFaceModifierFlagSet(bit);
    };
    const auto edgeBit = [&edge](KtGiEdgeStyle::EdgeModifier bit) {
        return edge.isEdgeModifierFlagSet(bit);
    };
    // The kind was checked by setTrait. Calling this with another kind would not fail but store
    // zero, false or a default, because the variant's readers answer that way on a mismatch.
    switch (property) {
    case kFaceLightingModel:
        face.setLightingModel(static_cast<KtGiFaceStyle::LightingModel>(value.asInt()));
        break;
    case kFaceLightingQuality:
        face.setLightingQuality(static_cast<KtGiFaceStyle::LightingQuality>(value.asInt()));
        break;
    case kFaceColorMode:
        face.setFaceColorMode(static_cast<KtGiFaceStyle::FaceColorMode>(value.asInt()));
        break;
    // Replaces all face modifier bits at once; setTraitFlag merges single bits into the current
    // value before it comes here.
    case kFaceModifiers:
        face.setFaceModifiers(value.asUint());
        break;
    // Storing 0.5 while the opacity modifier is off keeps the modifier off. Turning it on takes a
    // separate change to kFaceModifiers.
    case kFaceOpacity:
        face.setOpacityLevel(value.asDouble(), faceBit(KtGiFaceStyle::kFaceOpacityModifier));
        break;
    case kFaceSpecular:
        face.setSpecularAmount(value.asDouble(), faceBit(KtGiFaceStyle::kSpecularModifier));
        break;
    case kFaceMonoColor:
        face.setMonoColor(visualStyleBareColor(value.asColor()), false);
        break;
    case kEdgeModel:
        edge.setEdgeModel(static_cast<KtGiEdgeStyle::EdgeModel>(value.asInt()));
        break;
    case kEdgeStyles:
        edge.setEdgeStyles(value.asUint());
        break;
    case kEdgeIntersectionColor:
        edge.setIntersectionColor(visualStyleBareColor(value.asColor()));
        break;
    case kEdgeObscuredColor:
        edge.setObscuredColor(visualStyleBareColor(value.asColor()));
        break;
    case kEdgeObscuredLinetype:
        edge.setObscuredLinetype(static_cast<KtGiEdgeStyle::Linetype>(value.asInt()));
        break;
    case kEdgeIntersectionLinetype:
        edge.setIntersectionLinetype(static_cast<KtGiEdgeStyle::Linetype>(value.asInt()));
        break;
    case kEdgeCreaseAngle:
        edge.setCreaseAngle(value.asDouble());
        break;
    case kEdgeModifiers:
        edge.setEdgeModifiers(value.asUint());
        break;
    case kEdgeColor:
        edge.setEdgeColor(visualStyleBareColor(value.asColor()),
                          edgeBit(KtGiEdgeStyle::kColorModifier));
        break;
    case kEdgeOpacity:
        edge.setOpacityLevel(value.asDouble(), edgeBit(KtGiEdgeStyle::kOpacityModifier));
        break;
    case kEdgeWidth:
        edge.setEdgeWidth(value.asInt(), edgeBit(KtGiEdgeStyle::kWidthModifier));
        break;
    case kEdgeOverhang:
        edge.setOverhangAmount(value.asInt(), edgeBit(KtGiEdgeStyle::kOverhangModifier));
        break;
    case kEdgeJitterAmount:
        edge.setJitterAmount(static_cast<KtGiEdgeStyle::JitterAmount>(value.asInt()),
                             edgeBit(KtGiEdgeStyle::kJitterModifier));
        break;
    case kEdgeSilhouetteColor:
        edge.setSilhouetteColor(visualStyleBareColor(value.asColor()));
        break;
    // Narrowed to 16 signed bits: 40000 would arrive as -25536.
    case kEdgeSilhouetteWidth:
        edge.setSilhouetteWidth(value.asShort());
        break;
    case kEdgeHaloGap:
        edge.setHaloGap(value.asInt(), edgeBit(KtGiEdgeStyle::kHaloGapModifier));
        break;
    // Narrowed to 16 unsigned bits: 70000 would arrive as 4464 and -1 as 65535.
    case kEdgeIsolines:
        edge.setIsolines(value.asUshort());
        break;
    case kEdgeHidePrecision:
        edge.setHidePrecision(value.asBoolean());
        break;
    case kDisplaySettings:
        m_displayStyle.setDisplaySettings(value.asUint());
        break;
    case kDisplayBrightness:
        m_displayStyle.setBrightness(value.asDouble());
        break;
    case kDisplayShadowType:
        m_displayStyle.setShadowType(static_cast<KtGiDisplayStyle::ShadowType>(value.asInt()));
        break;
    case kEdgeWiggleAmount:
        edge.setWiggleAmount(static_cast<KtGiEdgeStyle::WiggleAmount>(value.asInt()),
                             edgeBit(KtGiEdgeStyle::kWiggleModifier));
        break;
    // From here on the values live in plain members and not in the three style objects, so
    // operator= and isEqualStyle do not see them.
    case kPost2010Prop28:
        m_prop28 = value.asBoolean();
        break;
    case kPost2010Prop29:
        m_prop29 = value.asBoolean();
        break;
    case kPost2010Prop30:
        m_prop30 = value.asBoolean();
        break;
    case kPost2010Prop31:
        m_prop31 = value.asBoolean();
        break;
    case kPost2010Prop32:
        m_prop32 = value.asBoolean();
        break;
    case kPost2010Prop33:
        m_prop33 = value.asBoolean();
        break;
    case kPost2010Prop34:
        m_prop34 = value.asBoolean();
        break;
    case kPost2010Prop35:
        m_prop35 = value.asBoolean();
        break;
    case kPost2010Prop36:
        m_prop36 = value.asBoolean();
        break;
    case kPost2010Prop37:
        m_prop37 = value.asInt();
        break;
    case kPost2010Prop38:
        m_prop38 = value.asDouble();
        break;
    case kPost2010Prop39:
        m_prop39 = value.asDouble();
        break;
    case kPost2010Prop40:
        m_prop40 = value.asInt();
        break;
    case kPost2010Prop41:
        m_prop41 = visualStyleBareColor(value.asColor());
        break;
    case kPost2010Prop42:
        m_prop42 = value.asInt();
        break;
    case kPost2010Prop43:
        m_prop43 = value.asInt();
        break;
    case kPost2010Prop44:
        m_prop44 = visualStyleBareColor(value.asColor());
        break;
    case kPost2010Prop45:
        m_prop45 = value.asBoolean();
        break;
    case kPost2010Prop46:
        m_prop46 = value.asInt();
        break;
    case kPost2010Prop47:
        m_prop47 = value.asInt();
        break;
    case kPost2010Prop48:
        m_prop48 = value.asInt();
        break;
    case kPost2010Prop49:
        m_prop49 = value.asBoolean();
        break;
    case kPost2010Prop50:
        m_prop50 = value.asInt();
        break;
    case kPost2010Prop51:
        m_prop51 = visualStyleBareColor(value.asColor());
        break;
    case kPost2010Prop52:
        m_prop52 = value.asDouble();
        break;
    case kPost2010Prop54:
        m_prop54 = value.asString();
        break;
    case kPost2010Prop55:
        m_prop55 = value.asBoolean();
        break;
    case kPost2010Prop56:
        m_prop56 = value.asDouble();
        break;
    case kPost2010Prop57:
        m_prop57 = value.asDouble();
        break;
    }
}

// Mirrors storeValue case by case. Each case must produce the kind listed in the table, so that a
// value from trait can go straight back into setTrait.
void KtGiImpVisualStyle::readValue(Property property) const
{
    const KtGiFaceStyle &face = m_faceStyle;
    const KtGiEdgeStyle &edge = m_edgeStyle;
    KtGiVariant &out = m_traitValue;
    switch (property) {
    case kFaceLightingModel:
        out.set(static_cast<int>(face.lightingModel()));
        break;
    case kFaceLightingQuality:
        out.set(static_cast<int>(face.lightingQuality()));
        break;
    case kFaceColorMode:
        out.set(static_cast<int>(face.faceColorMode()));
        break;
    // The cast selects the int overload of set. An unsigned value converts equally well to bool,
    // int and double, and a call with one would be ambiguous.
    case kFaceModifiers:
        out.set(static_cast<int>(face.faceModifiers()));
        break;
    case kFaceOpacity:
        out.set(face.opacityLevel());
        break;
    case kFaceSpecular:
        out.set(face.specularAmount());
        break;
    // A colour that came in through setFaceStyle may still carry names, so it is stripped on the
    // way out as well.
    case kFaceMonoColor:
        out.set(visualStyleBareColor(face.monoColor()));
        break;
    case kEdgeModel:
        out.set(static_cast<int>(edge.edgeModel()));
        break;
    case kEdgeStyles:
        out.set(static_cast<int>(edge.edgeStyles()));
        break;
    case kEdgeIntersectionColor:
        out.set(visualStyleBareColor(edge.intersectionColor()));
        break;
    case kEdgeObscuredColor:
        out.set(visualStyleBareColor(edge.obscuredColor()));
        break;
    case kEdgeObscuredLinetype:
        out.set(static_cast<int>(edge.obscuredLinetype()));
        break;
    case kEdgeIntersectionLinetype:
        out.set(static_cast<int>(edge.intersectionLinetype()));
        break;
    case kEdgeCreaseAngle:
        out.set(edge.creaseAngle());
        break;
    case kEdgeModifiers:
        out.set(static_cast<int>(edge.edgeModifiers()));
        break;
    case kEdgeColor:
        out.set(visualStyleBareColor(edge.edgeColor()));
        break;
    case kEdgeOpacity:
        out.set(edge.opacityLevel());
        break;
    case kEdgeWidth:
        out.set(static_cast<int>(edge.edgeWidth()));
        break;
    case kEdgeOverhang:
        out.set(static_cast<int>(edge.overhangAmount()));
        break;
    case kEdgeJitterAmount:
        out.set(static_cast<int>(edge.jitterAmount()));
        break;
    case kEdgeSilhouetteColor:
        out.set(visualStyleBareColor(edge.silhouetteColor()));
        break;
    case kEdgeSilhouetteWidth:
        out.set(static_cast<int>(edge.silhouetteWidth()));
        break;
    case kEdgeHaloGap:
        out.set(static_cast<int>(edge.haloGap()));
        break;
    case kEdgeIsolines:
        out.set(static_cast<int>(edge.isolines()));
        break;
    case kEdgeHidePrecision:
        out.set(static_cast<bool>(edge.hidePrecision()));
        break;
    case kDisplaySettings:
        out.set(static_cast<int>(m_displayStyle.displaySettings()));
        break;
    case kDisplayBrightness:
        out.set(m_displayStyle.brightness());
        break;
    case kDisplayShadowType:
        out.set(static_cast<int>(m_displayStyle.shadowType()));
        break;
    case kEdgeWiggleAmount:
        out.set(static_cast<int>(edge.wiggleAmount()));
        break;
    // For these members the declared type picks the overload: bool gives kBoolean, int gives kInt,
    // double gives kDouble. Changing a member's type would change the kind and break the match
    // with the table.
    case kPost2010Prop28:
        out.set(m_prop28);
        break;
    case kPost2010Prop29:
        out.set(m_prop29);
        break;
    case kPost2010Prop30:
        out.set(m_prop30);
        break;
    case kPost2010Prop31:
        out.set(m_prop31);
        break;
    case kPost2010Prop32:
        out.set(m_prop32);
        break;
    case kPost2010Prop33:
        out.set(m_prop33);
        break;
    case kPost2010Prop34:
        out.set(m_prop34);
        break;
    case kPost2010Prop35:
        out.set(m_prop35);
        break;
    case kPost2010Prop36:
        out.set(m_prop36);
        break;
    case kPost2010Prop37:
        out.set(m_prop37);
        break;
    case kPost2010Prop38:
        out.set(m_prop38);
        break;
    case kPost2010Prop39:
        out.set(m_prop39);
        break;
    case kPost2010Prop40:
        out.set(m_prop40);
        break;
    case kPost2010Prop41:
        out.set(visualStyleBareColor(m_prop41));
        break;
    case kPost2010Prop42:
        out.set(m_prop42);
        break;
    case kPost2010Prop43:
        out.set(m_prop43);
        break;
    case kPost2010Prop44:
        out.set(visualStyleBareColor(m_prop44));
        break;
    case kPost2010Prop45:
        out.set(m_prop45);
        break;
    case kPost2010Prop46:
        out.set(m_prop46);
        break;
    case kPost2010Prop47:
        out.set(m_prop47);
        break;
    case kPost2010Prop48:
        out.set(m_prop48);
        break;
    case kPost2010Prop49:
        out.set(m_prop49);
        break;
    case kPost2010Prop50:
        out.set(m_prop50);
        break;
    // This colour starts from a colour index and not from RGB; the bare copy keeps the method, so
    // an index comes back as an index.
    case kPost2010Prop51:
        out.set(visualStyleBareColor(m_prop51));
        break;
    case kPost2010Prop52:
        out.set(m_prop52);
        break;
    // set copies the text into the variant, so the value survives a later change of m_prop54 until
    // the next trait call.
    case kPost2010Prop54:
        out.set(m_prop54.kwszPtr());
        break;
    case kPost2010Prop55:
        out.set(m_prop55);
        break;
    case kPost2010Prop56:
        out.set(m_prop56);
        break;
    case kPost2010Prop57:
        out.set(m_prop57);
        break;
    }
}
