// The display, edge and face styles: their runtime classes, facades and data.

#include "KtGiDisplayStyle.h"

#include "KtGiImpDisplayStyle.h"
#include "KtRxClass.h"

// Registers three runtime classes and implements the styles behind them, each as a facade that
// owns one implementation object through m_pImp. Calls on a facade pass to that object, which
// holds the values and the flag words. Copying writes into the existing implementation, so two
// facades do not share data, and equality compares the stored values. Some setters also switch on
// a modifier bit or a colour mode when their enabled argument is true; with false they store the
// value and leave that state alone. Values are stored as given, without range checks.
KTRX_DEFINE_CLASS(KtGiDisplayStyle, KtRxObject, L"AcGiDisplayStyle", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiEdgeStyle, KtRxObject, L"AcGiEdgeStyle", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiFaceStyle, KtRxObject, L"AcGiFaceStyle", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {
// Returns the new word and leaves storing it to the caller. With set 5 and bits 6, enabled gives 7
// and disabled gives 1; bits of 0 change nothing. Several flags can be switched in one call.
std::uint32_t giStyleFlags(std::uint32_t set, std::uint32_t bits, bool enabled)
{
    return enabled ? (set | bits) : (set & ~bits);
}

// Stored values are compared exactly: a copy equals its source, anything else does not, and a
// NaN equals nothing.
bool giStyleSameDouble(double a, double b)
{
    // Gives the same answer as ==, so 0.0 and -0.0 are equal. A style holding a NaN in such a
    // field is therefore unequal even to itself.
    return a <= b && b <= a;
}
} // namespace

// ---- display style --------------------------------------------------------------------------

KtGiImpDisplayStyle::~KtGiImpDisplayStyle() = default;

// Copies through the setters. Copying from itself needs no test, since each plain value is written
// back to its own field.
void KtGiImpDisplayStyle::set(const KtGiImpDisplayStyle &other)
{
    setDisplaySettings(other.displaySettings());
    setBrightness(other.brightness());
    setShadowType(other.shadowType());
}

KtGiImpDisplayStyle &KtGiImpDisplayStyle::operator=(const KtGiImpDisplayStyle &other)
{
    set(other);
    return *this;
}

// Compares the complete state that set copies, so a new field has to be added in both places.
bool KtGiImpDisplayStyle::operator==(const KtGiImpDisplayStyle &other) const
{
    return m_displaySettings == other.m_displaySettings && m_shadowType == other.m_shadowType
           && giStyleSameDouble(m_brightness, other.m_brightness);
}

// Replaces the whole word, so flags switched on earlier are lost unless settings contains them.
void KtGiImpDisplayStyle::setDisplaySettings(std::uint32_t settings)
{
    m_displaySettings = settings;
}

// Touches just the given bits and keeps the others.
void KtGiImpDisplayStyle::setDisplaySettingsFlag(std::uint32_t bits, bool enabled)
{
    m_displaySettings = giStyleFlags(m_displaySettings, bits, enabled);
}

std::uint32_t KtGiImpDisplayStyle::displaySettings() const
{
    return m_displaySettings;
}

// True when at least one of the bits is set, not necessarily all: settings 4 and bits 6 give true.
// Bits of 0 give false.
bool KtGiImpDisplayStyle::isDisplaySettingsFlagSet(std::uint32_t bits) const
{
    return (m_displaySettings & bits) != 0;
}

// No clamping takes place; the number comes back from brightness() exactly as passed.
void KtGiImpDisplayStyle::setBrightness(double value)
{
    m_brightness = value;
}

double KtGiImpDisplayStyle::brightness() const
{
    return m_brightness;
}

void KtGiImpDisplayStyle::setShadowType(KtGiDisplayStyle::ShadowType type)
{
    m_shadowType = type;
}

KtGiDisplayStyle::ShadowType KtGiImpDisplayStyle::shadowType() const
{
    return m_shadowType;
}

// The facade owns this object from here until its destructor; no method replaces the pointer.
KtGiDisplayStyle::KtGiDisplayStyle() : m_pImp(new KtGiImpDisplayStyle()) {}

// Delegating to the default constructor first gives the copy an implementation of its own, which
// set() then fills. It also means the object counts as constructed, so its destructor frees m_pImp
// should set() throw.
KtGiDisplayStyle::KtGiDisplayStyle(const KtGiDisplayStyle &other) : KtGiDisplayStyle()
{
    set(other);
}

KtGiDisplayStyle::~KtGiDisplayStyle()
{
    delete m_pImp;
}

// Copies the values into the implementation already held. A source without an implementation, or
// the object itself, leaves everything as it was.
void KtGiDisplayStyle::set(const KtGiDisplayStyle &other)
{
    if (other.m_pImp && &other != this)
        m_pImp->set(*other.m_pImp);
}

KtGiDisplayStyle &KtGiDisplayStyle::operator=(const KtGiDisplayStyle &other)
{
    set(other);
    return *this;
}

// Compares contents, not pointers, so two separate styles with equal values are equal. Both sides
// must hold an implementation.
bool KtGiDisplayStyle::operator==(const KtGiDisplayStyle &other) const
{
    return *m_pImp == *other.m_pImp;
}

void KtGiDisplayStyle::setDisplaySettings(std::uint32_t settings)
{
    m_pImp->setDisplaySettings(settings);
}

void KtGiDisplayStyle::setDisplaySettingsFlag(std::uint32_t bits, bool enabled)
{
    m_pImp->setDisplaySettingsFlag(bits, enabled);
}

std::uint32_t KtGiDisplayStyle::displaySettings() const
{
    return m_pImp->displaySettings();
}

// Pass one bit to ask about one flag; with a combined mask the answer only says that some flag in
// it is set.
bool KtGiDisplayStyle::isDisplaySettingsFlagSet(std::uint32_t bits) const
{
    return m_pImp->isDisplaySettingsFlagSet(bits);
}

void KtGiDisplayStyle::setBrightness(double value)
{
    m_pImp->setBrightness(value);
}

double KtGiDisplayStyle::brightness() const
{
    return m_pImp->brightness();
}

void KtGiDisplayStyle::setShadowType(ShadowType type)
{
    m_pImp->setShadowType(type);
}

KtGiDisplayStyle::ShadowType KtGiDisplayStyle::shadowType() const
{
    return m_pImp->shadowType();
}

// ---- edge style -----------------------------------------------------------------------------

// The colour word of method foreground (index 7 in the low bits, as the colour layer itself
// writes it); the colour's own setColorMethod turns foreground into colour index 7.
constexpr unsigned int kGiEdgeForegroundWord = 0xC5000007u;

// Edge, silhouette and intersection colours start as foreground, written as a whole colour word so
// that the method is kept. The obscured colour starts with method kNone instead.
KtGiImpEdgeStyle::KtGiImpEdgeStyle()
{
    (void)m_edgeColor.setColor(kGiEdgeForegroundWord);
    (void)m_silhouetteColor.setColor(kGiEdgeForegroundWord);
    (void)m_intersectionColor.setColor(kGiEdgeForegroundWord);
    (void)m_obscuredColor.setColorMethod(KtCmEntityColor::kNone);
}

KtGiImpEdgeStyle::~KtGiImpEdgeStyle() = default;

// Copies all twenty fields. A new field must also go into operator= and operator== below, or
// copies lose it and comparisons overlook it.
void KtGiImpEdgeStyle::set(const KtGiImpEdgeStyle &other)
{
    if (&other == this)
        return;
    m_edgeColor = other.m_edgeColor;
    m_silhouetteColor = other.m_silhouetteColor;
    m_intersectionColor = other.m_intersectionColor;
    m_obscuredColor = other.m_obscuredColor;
    m_creaseAngle = other.m_creaseAngle;
    m_opacityLevel = other.m_opacityLevel;
    m_edgeStyleApply = other.m_edgeStyleApply;
    m_jitterAmount = other.m_jitterAmount;
    m_edgeModel = other.m_edgeModel;
    m_edgeStyles = other.m_edgeStyles;
    m_obscuredLinetype = other.m_obscuredLinetype;
    m_intersectionLinetype = other.m_intersectionLinetype;
    // The modifier word is copied as it stands. Going through setters with enabled true would
    // switch on bits that the source does not have.
    m_edgeModifiers = other.m_edgeModifiers;
    m_overhangAmount = other.m_overhangAmount;
    m_edgeWidth = other.m_edgeWidth;
    m_haloGap = other.m_haloGap;
    m_silhouetteWidth = other.m_silhouetteWidth;
    m_isolines = other.m_isolines;
    m_hidePrecision = other.m_hidePrecision;
    m_wiggleAmount = other.m_wiggleAmount;
}

// Takes the facade, not another implementation, and reads it through its public getters. If that
// facade owns this very object, every field is assigned to itself and nothing changes.
KtGiImpEdgeStyle &KtGiImpEdgeStyle::operator=(const KtGiEdgeStyle &other)
{
    m_edgeColor = other.edgeColor();
    m_silhouetteColor = other.silhouetteColor();
    m_intersectionColor = other.intersectionColor();
    m_obscuredColor = other.obscuredColor();
    m_creaseAngle = other.creaseAngle();
    m_opacityLevel = other.opacityLevel();
    m_edgeStyleApply = other.edgeStyleApply();
    m_jitterAmount = other.jitterAmount();
    m_edgeModel = other.edgeModel();
    m_edgeStyles = other.edgeStyles();
    m_obscuredLinetype = other.obscuredLinetype();
    m_intersectionLinetype = other.intersectionLinetype();
    m_edgeModifiers = other.edgeModifiers();
    m_overhangAmount = other.overhangAmount();
    m_edgeWidth = other.edgeWidth();
    m_haloGap = other.haloGap();
    m_silhouetteWidth = other.silhouetteWidth();
    m_isolines = other.isolines();
    m_hidePrecision = other.hidePrecision();
    m_wiggleAmount = other.wiggleAmount();
    return *this;
}

// The modifier word counts too: two styles with the same colours and widths differ when one has a
// modifier bit the other lacks. Crease angle and opacity use the exact comparison for doubles, so
// tiny rounding differences make styles unequal.
bool KtGiImpEdgeStyle::operator==(const KtGiImpEdgeStyle &other) const
{
    return m_overhangAmount == other.m_overhangAmount && m_jitterAmount == other.m_jitterAmount
           && m_silhouetteWidth == other.m_silhouetteWidth && m_haloGap == other.m_haloGap
           && m_isolines == other.m_isolines && m_hidePrecision == other.m_hidePrecision
           && m_edgeModel == other.m_edgeModel && m_edgeStyles == other.m_edgeStyles
           && m_obscuredLinetype == other.m_obscuredLinetype
           && m_intersectionLinetype == other.m_intersectionLinetype
           && giStyleSameDouble(m_creaseAngle, other.m_creaseAngle)
           && m_edgeModifiers == other.m_edgeModifiers
           && giStyleSameDouble(m_opacityLevel, other.m_opacityLevel)
           && m_edgeWidth == other.m_edgeWidth && m_edgeColor == other.m_edgeColor
           && m_silhouetteColor == other.m_silhouetteColor
           && m_intersectionColor == other.m_intersectionColor
           && m_obscuredColor == other.m_obscuredColor && m_edgeStyleApply == other.m_edgeStyleApply
           && m_wiggleAmount == other.m_wiggleAmount;
}

void KtGiImpEdgeStyle::setEdgeModel(KtGiEdgeStyle::EdgeModel model)
{
    m_edgeModel = model;
}

KtGiEdgeStyle::EdgeModel KtGiImpEdgeStyle::edgeModel() const
{
    return m_edgeModel;
}

void KtGiImpEdgeStyle::setEdgeStyles(std::uint32_t styles)
{
    m_edgeStyles = styles;
}

// Changes the edge style word alone; the modifier word is separate and has its own flag method.
void KtGiImpEdgeStyle::setEdgeStyleFlag(std::uint32_t bits, bool enabled)
{
    m_edgeStyles = giStyleFlags(m_edgeStyles, bits, enabled);
}

std::uint32_t KtGiImpEdgeStyle::edgeStyles() const
{
    return m_edgeStyles;
}

// Any overlap with the mask is enough for true.
bool KtGiImpEdgeStyle::isEdgeStyleFlagSet(std::uint32_t bits) const
{
    return (m_edgeStyles & bits) != 0;
}

// Stores the colour without touching the modifier word, unlike setEdgeColor.
void KtGiImpEdgeStyle::setIntersectionColor(const KtCmColor &color)
{
    m_intersectionColor = color;
}

const KtCmColor &KtGiImpEdgeStyle::intersectionColor() const
{
    return m_intersectionColor;
}

// Overload for a style that can be changed: the caller edits the stored colour in place. C++ picks
// it for a non-const object even when the caller just reads.
KtCmColor &KtGiImpEdgeStyle::intersectionColor()
{
    return m_intersectionColor;
}

void KtGiImpEdgeStyle::setObscuredColor(const KtCmColor &color)
{
    m_obscuredColor = color;
}

const KtCmColor &KtGiImpEdgeStyle::obscuredColor() const
{
    return m_obscuredColor;
}

KtCmColor &KtGiImpEdgeStyle::obscuredColor()
{
    return m_obscuredColor;
}

void KtGiImpEdgeStyle::setObscuredLinetype(KtGiEdgeStyle::Linetype linetype)
{
    m_obscuredLinetype = linetype;
}

KtGiEdgeStyle::Linetype KtGiImpEdgeStyle::obscuredLinetype() const
{
    return m_obscuredLinetype;
}

void KtGiImpEdgeStyle::setIntersectionLinetype(KtGiEdgeStyle::Linetype linetype)
{
    m_intersectionLinetype = linetype;
}

KtGiEdgeStyle::Linetype KtGiImpEdgeStyle::intersectionLinetype() const
{
    return m_intersectionLinetype;
}

void KtGiImpEdgeStyle::setCreaseAngle(double angle)
{
    m_creaseAngle = angle;
}

double KtGiImpEdgeStyle::creaseAngle() const
{
    return m_creaseAngle;
}

// Overwrites every bit, including those the value setters switched on. After setEdgeColor(c, true)
// and setEdgeModifiers(0) the colour is still stored but its modifier bit is off, so a full word
// has to be set before the single values.
void KtGiImpEdgeStyle::setEdgeModifiers(std::uint32_t modifiers)
{
    m_edgeModifiers = modifiers;
}

// This is the way to switch a modifier off, since the value setters below can only add their bit.
void KtGiImpEdgeStyle::setEdgeModifierFlag(std::uint32_t bits, bool enabled)
{
    m_edgeModifiers = giStyleFlags(m_edgeModifiers, bits, enabled);
}

std::uint32_t KtGiImpEdgeStyle::edgeModifiers() const
{
    return m_edgeModifiers;
}

bool KtGiImpEdgeStyle::isEdgeModifierFlagSet(std::uint32_t bits) const
{
    return (m_edgeModifiers & bits) != 0;
}

// True for enabled adds the colour modifier. False does not remove it: a bit set by an earlier
// call stays set.
void KtGiImpEdgeStyle::setEdgeColor(const KtCmColor &color, bool enabled)
{
    m_edgeColor = color;
    if (enabled)
        m_edgeModifiers |= KtGiEdgeStyle::kColorModifier;
}

const KtCmColor &KtGiImpEdgeStyle::edgeColor() const
{
    return m_edgeColor;
}

// A colour changed through this reference leaves the colour modifier as it is; setEdgeColor with
// enabled true sets both.
KtCmColor &KtGiImpEdgeStyle::edgeColor()
{
    return m_edgeColor;
}

// The level is stored even when enabled is false, so it can be prepared first and its modifier bit
// switched on later.
void KtGiImpEdgeStyle::setOpacityLevel(double level, bool enabled)
{
    m_opacityLevel = level;
    if (enabled)
        m_edgeModifiers |= KtGiEdgeStyle::kOpacityModifier;
}

double KtGiImpEdgeStyle::opacityLevel() const
{
    return m_opacityLevel;
}

// The width and its bit are independent: a width of 0 with enabled true still sets the width
// modifier.
void KtGiImpEdgeStyle::setEdgeWidth(int width, bool enabled)
{
    m_edgeWidth = width;
    if (enabled)
        m_edgeModifiers |= KtGiEdgeStyle::kWidthModifier;
}

int KtGiImpEdgeStyle::edgeWidth() const
{
    return m_edgeWidth;
}

// Adds the overhang bit to the word by or, so modifiers set for other values remain.
void KtGiImpEdgeStyle::setOverhangAmount(int amount, bool enabled)
{
    m_overhangAmount = amount;
    if (enabled)
        m_edgeModifiers |= KtGiEdgeStyle::kOverhangModifier;
}

int KtGiImpEdgeStyle::overhangAmount() const
{
    return m_overhangAmount;
}

// Jitter has a bit of its own, apart from the one for wiggle, so each can be on without the other.
void KtGiImpEdgeStyle::setJitterAmount(KtGiEdgeStyle::JitterAmount amount, bool enabled)
{
    m_jitterAmount = amount;
    if (enabled)
        m_edgeModifiers |= KtGiEdgeStyle::kJitterModifier;
}

KtGiEdgeStyle::JitterAmount KtGiImpEdgeStyle::jitterAmount() const
{
    return m_jitterAmount;
}

// Follows the same rule as the jitter setter, with the wiggle bit.
void KtGiImpEdgeStyle::setWiggleAmount(KtGiEdgeStyle::WiggleAmount amount, bool enabled)
{
    m_wiggleAmount = amount;
    if (enabled)
        m_edgeModifiers |= KtGiEdgeStyle::kWiggleModifier;
}

KtGiEdgeStyle::WiggleAmount KtGiImpEdgeStyle::wiggleAmount() const
{
    return m_wiggleAmount;
}

// Has no enabled argument and sets no modifier bit; the same holds for the silhouette width.
void KtGiImpEdgeStyle::setSilhouetteColor(const KtCmColor &color)
{
    m_silhouetteColor = color;
}

const KtCmColor &KtGiImpEdgeStyle::silhouetteColor() const
{
    return m_silhouetteColor;
}

KtCmColor &KtGiImpEdgeStyle::silhouetteColor()
{
    return m_silhouetteColor;
}

// The width is a short here, while the edge width is an int, so a caller passing a larger number
// has it narrowed before the call.
void KtGiImpEdgeStyle::setSilhouetteWidth(short width)
{
    m_silhouetteWidth = width;
}

short KtGiImpEdgeStyle::silhouetteWidth() const
{
    return m_silhouetteWidth;
}

// The last of the setters that add to the edge modifier word; edgeModifiers() shows the sum of
// them all.
void KtGiImpEdgeStyle::setHaloGap(int gap, bool enabled)
{
    m_haloGap = gap;
    if (enabled)
        m_edgeModifiers |= KtGiEdgeStyle::kHaloGapModifier;
}

int KtGiImpEdgeStyle::haloGap() const
{
    return m_haloGap;
}

// The parameter is unsigned, so a negative count is converted on the way in; with 16 bits, -1
// arrives as 65535.
void KtGiImpEdgeStyle::setIsolines(unsigned short isolines)
{
    m_isolines = isolines;
}

unsigned short KtGiImpEdgeStyle::isolines() const
{
    return m_isolines;
}

void KtGiImpEdgeStyle::setHidePrecision(bool hidePrecision)
{
    m_hidePrecision = hidePrecision;
}

bool KtGiImpEdgeStyle::hidePrecision() const
{
    return m_hidePrecision;
}

// Just records the choice; no other field of the edge style changes with it.
void KtGiImpEdgeStyle::setEdgeStyleApply(KtGiEdgeStyle::EdgeStyleApply apply)
{
    m_edgeStyleApply = apply;
}

KtGiEdgeStyle::EdgeStyleApply KtGiImpEdgeStyle::edgeStyleApply() const
{
    return m_edgeStyleApply;
}

// Creates the implementation with its constructor's colours, so a fresh facade can be read
// straight away.
KtGiEdgeStyle::KtGiEdgeStyle() : m_pImp(new KtGiImpEdgeStyle()) {}

// The copy begins with default values and then takes over those of other; if other has no
// implementation, the defaults remain.
KtGiEdgeStyle::KtGiEdgeStyle(const KtGiEdgeStyle &other) : KtGiEdgeStyle()
{
    set(other);
}

// References handed out by the colour getters point into this object and end with it.
KtGiEdgeStyle::~KtGiEdgeStyle()
{
    delete m_pImp;
}

// The implementation object stays the same, so a colour reference obtained earlier remains valid
// and shows the copied colour afterwards.
void KtGiEdgeStyle::set(const KtGiEdgeStyle &other)
{
    if (other.m_pImp && &other != this)
        m_pImp->set(*other.m_pImp);
}

KtGiEdgeStyle &KtGiEdgeStyle::operator=(const KtGiEdgeStyle &other)
{
    set(other);
    return *this;
}

// The result covers all the fields that set copies, modifier bits included.
bool KtGiEdgeStyle::operator==(const KtGiEdgeStyle &other) const
{
    return *m_pImp == *other.m_pImp;
}

void KtGiEdgeStyle::setEdgeModel(EdgeModel model)
{
    m_pImp->setEdgeModel(model);
}

KtGiEdgeStyle::EdgeModel KtGiEdgeStyle::edgeModel() const
{
    return m_pImp->edgeModel();
}

void KtGiEdgeStyle::setEdgeStyles(std::uint32_t styles)
{
    m_pImp->setEdgeStyles(styles);
}

void KtGiEdgeStyle::setEdgeStyleFlag(std::uint32_t bits, bool enabled)
{
    m_pImp->setEdgeStyleFlag(bits, enabled);
}

std::uint32_t KtGiEdgeStyle::edgeStyles() const
{
    return m_pImp->edgeStyles();
}

bool KtGiEdgeStyle::isEdgeStyleFlagSet(std::uint32_t bits) const
{
    return m_pImp->isEdgeStyleFlagSet(bits);
}

void KtGiEdgeStyle::setIntersectionColor(const KtCmColor &color)
{
    m_pImp->setIntersectionColor(color);
}

const KtCmColor &KtGiEdgeStyle::intersectionColor() const
{
    return m_pImp->intersectionColor();
}

// The reference leads into the implementation, so a change made through it shows at once in the
// const getter.
KtCmColor &KtGiEdgeStyle::intersectionColor()
{
    return m_pImp->intersectionColor();
}

void KtGiEdgeStyle::setObscuredColor(const KtCmColor &color)
{
    m_pImp->setObscuredColor(color);
}

const KtCmColor &KtGiEdgeStyle::obscuredColor() const
{
    return m_pImp->obscuredColor();
}

KtCmColor &KtGiEdgeStyle::obscuredColor()
{
    return m_pImp->obscuredColor();
}

void KtGiEdgeStyle::setObscuredLinetype(KtGiEdgeStyle::Linetype linetype)
{
    m_pImp->setObscuredLinetype(linetype);
}

KtGiEdgeStyle::Linetype KtGiEdgeStyle::obscuredLinetype() const
{
    return m_pImp->obscuredLinetype();
}

void KtGiEdgeStyle::setIntersectionLinetype(KtGiEdgeStyle::Linetype linetype)
{
    m_pImp->setIntersectionLinetype(linetype);
}

KtGiEdgeStyle::Linetype KtGiEdgeStyle::intersectionLinetype() const
{
    return m_pImp->intersectionLinetype();
}

void KtGiEdgeStyle::setCreaseAngle(double angle)
{
    m_pImp->setCreaseAngle(angle);
}

double KtGiEdgeStyle::creaseAngle() const
{
    return m_pImp->creaseAngle();
}

// Call this before setters with enabled true, not after them, unless their bits are meant to be
// replaced.
void KtGiEdgeStyle::setEdgeModifiers(std::uint32_t modifiers)
{
    m_pImp->setEdgeModifiers(modifiers);
}

// Passing false here withdraws a modifier while the value it belongs to stays stored.
void KtGiEdgeStyle::setEdgeModifierFlag(std::uint32_t bits, bool enabled)
{
    m_pImp->setEdgeModifierFlag(bits, enabled);
}

std::uint32_t KtGiEdgeStyle::edgeModifiers() const
{
    return m_pImp->edgeModifiers();
}

bool KtGiEdgeStyle::isEdgeModifierFlagSet(std::uint32_t bits) const
{
    return m_pImp->isEdgeModifierFlagSet(bits);
}

// The enabled argument goes through unchanged; its effect on the modifier word is decided in the
// implementation.
void KtGiEdgeStyle::setEdgeColor(const KtCmColor &color, bool enabled)
{
    m_pImp->setEdgeColor(color, enabled);
}

const KtCmColor &KtGiEdgeStyle::edgeColor() const
{
    return m_pImp->edgeColor();
}

KtCmColor &KtGiEdgeStyle::edgeColor()
{
    return m_pImp->edgeColor();
}

void KtGiEdgeStyle::setOpacityLevel(double level, bool enabled)
{
    m_pImp->setOpacityLevel(level, enabled);
}

double KtGiEdgeStyle::opacityLevel() const
{
    return m_pImp->opacityLevel();
}

void KtGiEdgeStyle::setEdgeWidth(int width, bool enabled)
{
    m_pImp->setEdgeWidth(width, enabled);
}

int KtGiEdgeStyle::edgeWidth() const
{
    return m_pImp->edgeWidth();
}

void KtGiEdgeStyle::setOverhangAmount(int amount, bool enabled)
{
    m_pImp->setOverhangAmount(amount, enabled);
}

int KtGiEdgeStyle::overhangAmount() const
{
    return m_pImp->overhangAmount();
}

void KtGiEdgeStyle::setJitterAmount(KtGiEdgeStyle::JitterAmount amount, bool enabled)
{
    m_pImp->setJitterAmount(amount, enabled);
}

KtGiEdgeStyle::JitterAmount KtGiEdgeStyle::jitterAmount() const
{
    return m_pImp->jitterAmount();
}

void KtGiEdgeStyle::setWiggleAmount(KtGiEdgeStyle::WiggleAmount amount, bool enabled)
{
    m_pImp->setWiggleAmount(amount, enabled);
}

KtGiEdgeStyle::WiggleAmount KtGiEdgeStyle::wiggleAmount() const
{
    return m_pImp->wiggleAmount();
}

void KtGiEdgeStyle::setSilhouetteColor(const KtCmColor &color)
{
    m_pImp->setSilhouetteColor(color);
}

const KtCmColor &KtGiEdgeStyle::silhouetteColor() const
{
    return m_pImp->silhouetteColor();
}

// Editing through this reference has no modifier side effect to miss, since the silhouette colour
// has no bit in its setter either.
KtCmColor &KtGiEdgeStyle::silhouetteColor()
{
    return m_pImp->silhouetteColor();
}

void KtGiEdgeStyle::setSilhouetteWidth(short width)
{
    m_pImp->setSilhouetteWidth(width);
}

short KtGiEdgeStyle::silhouetteWidth() const
{
    return m_pImp->silhouetteWidth();
}

void KtGiEdgeStyle::setHaloGap(int gap, bool enabled)
{
    m_pImp->setHaloGap(gap, enabled);
}

int KtGiEdgeStyle::haloGap() const
{
    return m_pImp->haloGap();
}

void KtGiEdgeStyle::setIsolines(unsigned short isolines)
{
    m_pImp->setIsolines(isolines);
}

unsigned short KtGiEdgeStyle::isolines() const
{
    return m_pImp->isolines();
}

void KtGiEdgeStyle::setHidePrecision(bool hidePrecision)
{
    m_pImp->setHidePrecision(hidePrecision);
}

bool KtGiEdgeStyle::hidePrecision() const
{
    return m_pImp->hidePrecision();
}

void KtGiEdgeStyle::setEdgeStyleApply(KtGiEdgeStyle::EdgeStyleApply apply)
{
    m_pImp->setEdgeStyleApply(apply);
}

KtGiEdgeStyle::EdgeStyleApply KtGiEdgeStyle::edgeStyleApply() const
{
    return m_pImp->edgeStyleApply();
}

// ---- face style -----------------------------------------------------------------------------

KtGiImpFaceStyle::KtGiImpFaceStyle()
{
    (void)m_monoColor.setRGB(255, 255, 255);
}

KtGiImpFaceStyle::~KtGiImpFaceStyle() = default;

// Copies all seven fields, colour mode and modifier word included, directly and without the
// setters, so neither is altered by storing opacity, specular amount or colour.
void KtGiImpFaceStyle::set(const KtGiImpFaceStyle &other)
{
    if (&other == this)
        return;
    m_faceModifiers = other.m_faceModifiers;
    m_lightingModel = other.m_lightingModel;
    m_lightingQuality = other.m_lightingQuality;
    m_faceColorMode = other.m_faceColorMode;
    m_opacityLevel = other.m_opacityLevel;
    m_specularAmount = other.m_specularAmount;
    m_monoColor = other.m_monoColor;
}

// Reads a facade through its getters. The colour mode and the monochrome colour are assigned
// separately, so a source whose mode is not monochrome keeps that mode in the copy.
KtGiImpFaceStyle &KtGiImpFaceStyle::operator=(const KtGiFaceStyle &other)
{
    m_faceModifiers = other.faceModifiers();
    m_lightingModel = other.lightingModel();
    m_lightingQuality = other.lightingQuality();
    m_faceColorMode = other.faceColorMode();
    m_opacityLevel = other.opacityLevel();
    m_specularAmount = other.specularAmount();
    m_monoColor = other.monoColor();
    return *this;
}

// The monochrome colour is compared whatever the colour mode is, so two styles can differ by a
// colour even when neither is in kMonoColorMode.
bool KtGiImpFaceStyle::operator==(const KtGiImpFaceStyle &other) const
{
    return m_faceModifiers == other.m_faceModifiers && m_lightingModel == other.m_lightingModel
           && m_lightingQuality == other.m_lightingQuality
           && m_faceColorMode == other.m_faceColorMode
           && giStyleSameDouble(m_opacityLevel, other.m_opacityLevel)
           && giStyleSameDouble(m_specularAmount, other.m_specularAmount)
           && m_monoColor == other.m_monoColor;
}

void KtGiImpFaceStyle::setLightingModel(KtGiFaceStyle::LightingModel model)
{
    m_lightingModel = model;
}

KtGiFaceStyle::LightingModel KtGiImpFaceStyle::lightingModel() const
{
    return m_lightingModel;
}

void KtGiImpFaceStyle::setLightingQuality(KtGiFaceStyle::LightingQuality quality)
{
    m_lightingQuality = quality;
}

KtGiFaceStyle::LightingQuality KtGiImpFaceStyle::lightingQuality() const
{
    return m_lightingQuality;
}

// Changes the mode alone. The stored monochrome colour survives a change to another mode and is
// there again on return.
void KtGiImpFaceStyle::setFaceColorMode(KtGiFaceStyle::FaceColorMode mode)
{
    m_faceColorMode = mode;
}

KtGiFaceStyle::FaceColorMode KtGiImpFaceStyle::faceColorMode() const
{
    return m_faceColorMode;
}

// Drops the opacity and specular bits too unless modifiers contains them; the two amounts stay
// stored.
void KtGiImpFaceStyle::setFaceModifiers(std::uint32_t modifiers)
{
    m_faceModifiers = modifiers;
}

// Lets a caller clear the opacity or specular bit, which their setters do not do when enabled is
// false.
void KtGiImpFaceStyle::setFaceModifierFlag(std::uint32_t bits, bool enabled)
{
    m_faceModifiers = giStyleFlags(m_faceModifiers, bits, enabled);
}

std::uint32_t KtGiImpFaceStyle::faceModifiers() const
{
    return m_faceModifiers;
}

// For a mask holding both the opacity and the specular bit, one of them being set is enough for
// true.
bool KtGiImpFaceStyle::isFaceModifierFlagSet(std::uint32_t bits) const
{
    return (m_faceModifiers & bits) != 0;
}

// Uses the face's own opacity bit in the face modifier word; the edge style keeps a separate level
// and bit.
void KtGiImpFaceStyle::setOpacityLevel(double level, bool enabled)
{
    m_opacityLevel = level;
    if (enabled)
        m_faceModifiers |= KtGiFaceStyle::kFaceOpacityModifier;
}

double KtGiImpFaceStyle::opacityLevel() const
{
    return m_opacityLevel;
}

// As with opacity, false stores the amount and leaves a bit set earlier in place.
void KtGiImpFaceStyle::setSpecularAmount(double amount, bool enabled)
{
    m_specularAmount = amount;
    if (enabled)
        m_faceModifiers |= KtGiFaceStyle::kSpecularModifier;
}

double KtGiImpFaceStyle::specularAmount() const
{
    return m_specularAmount;
}

// Here enabled acts on the colour mode, not on the modifier word: true replaces whatever mode was
// set with kMonoColorMode. False keeps the current mode, so calling it with false later does not
// lead back to the previous one.
void KtGiImpFaceStyle::setMonoColor(const KtCmColor &color, bool enabled)
{
    m_monoColor = color;
    if (enabled)
        m_faceColorMode = KtGiFaceStyle::kMonoColorMode;
}

const KtCmColor &KtGiImpFaceStyle::monoColor() const
{
    return m_monoColor;
}

// Changing the colour through this reference does not switch the mode to monochrome.
KtCmColor &KtGiImpFaceStyle::monoColor()
{
    return m_monoColor;
}

KtGiFaceStyle::KtGiFaceStyle() : m_pImp(new KtGiImpFaceStyle()) {}

// Builds a separate implementation first and then copies the values, so later changes to either
// style do not reach the other.
KtGiFaceStyle::KtGiFaceStyle(const KtGiFaceStyle &other) : KtGiFaceStyle()
{
    set(other);
}

KtGiFaceStyle::~KtGiFaceStyle()
{
    delete m_pImp;
}

// Skips a source without an implementation and the style itself; otherwise m_pImp keeps its
// address and only the contents change.
void KtGiFaceStyle::set(const KtGiFaceStyle &other)
{
    if (other.m_pImp && &other != this)
        m_pImp->set(*other.m_pImp);
}

KtGiFaceStyle &KtGiFaceStyle::operator=(const KtGiFaceStyle &other)
{
    set(other);
    return *this;
}

// Needs an implementation on both sides, and answers by value.
bool KtGiFaceStyle::operator==(const KtGiFaceStyle &other) const
{
    return *m_pImp == *other.m_pImp;
}

void KtGiFaceStyle::setLightingModel(KtGiFaceStyle::LightingModel model)
{
    m_pImp->setLightingModel(model);
}

KtGiFaceStyle::LightingModel KtGiFaceStyle::lightingModel() const
{
    return m_pImp->lightingModel();
}

void KtGiFaceStyle::setLightingQuality(KtGiFaceStyle::LightingQuality quality)
{
    m_pImp->setLightingQuality(quality);
}

KtGiFaceStyle::LightingQuality KtGiFaceStyle::lightingQuality() const
{
    return m_pImp->lightingQuality();
}

// When a colour and a mode other than monochrome are both wanted, call this after setMonoColor
// with enabled true, or pass false there.
void KtGiFaceStyle::setFaceColorMode(KtGiFaceStyle::FaceColorMode mode)
{
    m_pImp->setFaceColorMode(mode);
}

KtGiFaceStyle::FaceColorMode KtGiFaceStyle::faceColorMode() const
{
    return m_pImp->faceColorMode();
}

void KtGiFaceStyle::setFaceModifiers(std::uint32_t modifiers)
{
    m_pImp->setFaceModifiers(modifiers);
}

void KtGiFaceStyle::setFaceModifierFlag(std::uint32_t bits, bool enabled)
{
    m_pImp->setFaceModifierFlag(bits, enabled);
}

std::uint32_t KtGiFaceStyle::faceModifiers() const
{
    return m_pImp->faceModifiers();
}

bool KtGiFaceStyle::isFaceModifierFlagSet(std::uint32_t bits) const
{
    return m_pImp->isFaceModifierFlagSet(bits);
}

void KtGiFaceStyle::setOpacityLevel(double level, bool enabled)
{
    m_pImp->setOpacityLevel(level, enabled);
}

double KtGiFaceStyle::opacityLevel() const
{
    return m_pImp->opacityLevel();
}

void KtGiFaceStyle::setSpecularAmount(double amount, bool enabled)
{
    m_pImp->setSpecularAmount(amount, enabled);
}

double KtGiFaceStyle::specularAmount() const
{
    return m_pImp->specularAmount();
}

// With enabled true this changes two properties at once, so faceColorMode() also returns a new
// answer afterwards.
void KtGiFaceStyle::setMonoColor(const KtCmColor &color, bool enabled)
{
    m_pImp->setMonoColor(color, enabled);
}

const KtCmColor &KtGiFaceStyle::monoColor() const
{
    return m_pImp->monoColor();
}

// The reference stays usable as long as this facade lives, because the implementation is not
// exchanged on assignment.
KtCmColor &KtGiFaceStyle::monoColor()
{
    return m_pImp->monoColor();
}
