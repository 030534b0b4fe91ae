/*
 * Defines the runtime classes and destructors of the light, background, environment,
 * render-settings and material traits, and implements the value classes for shadows, light
 * attenuation and tone operators. The traits get no behaviour here beyond their place in the class
 * hierarchy. The value classes keep their fields in the object itself: setters store what they are
 * given without range checks, and getters return it unchanged. Their default constructors are
 * defaulted, so starting values come from the class declarations. Setters that return bool always
 * report true, so a caller cannot use the result to detect an unsuitable value.
 */
#include "KtGiBackgroundTraits.h"
#include "KtGiLightTraits.h"
#include "KtGiMaterialTraits.h"
#include "KtGiToneOperatorParameters.h"

// The shadow and attenuation values; nothing registers them, so their desc() stays null until a
// client does.
KTRX_DEFINE_CLASS(KtGiShadowParameters, KtRxObject, L"AcGiShadowParameters", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiShadowParameters2, KtGiShadowParameters, L"AcGiShadowParameters2",
                  L"AcGiShadowParameters", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiLightAttenuation, KtRxObject, L"AcGiLightAttenuation", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
// Views and viewports fill it from their tone-operator xrecord; nothing registers it either.
KTRX_DEFINE_CLASS(KtGiToneOperatorParameters, KtRxObject, L"AcGiToneOperatorParameters",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtGiLightTraits, KtGiNonEntityTraits, L"AcGiLightTraits", L"AcGiNonEntityTraits",
                  0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiStandardLightTraits, KtGiLightTraits, L"AcGiStandardLightTraits",
                  L"AcGiLightTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiPointLightTraits, KtGiStandardLightTraits, L"AcGiPointLightTraits",
                  L"AcGiStandardLightTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiPointLightTraits2, KtGiPointLightTraits, L"AcGiPointLightTraits2",
                  L"AcGiPointLightTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiWebLightTraits, KtGiPointLightTraits2, L"AcGiWebLightTraits",
                  L"AcGiPointLightTraits2", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiSpotLightTraits, KtGiStandardLightTraits, L"AcGiSpotLightTraits",
                  L"AcGiStandardLightTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiSpotLightTraits2, KtGiSpotLightTraits, L"AcGiSpotLightTraits2",
                  L"AcGiSpotLightTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiDistantLightTraits, KtGiStandardLightTraits, L"AcGiDistantLightTraits",
                  L"AcGiStandardLightTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiDistantLightTraits2, KtGiDistantLightTraits, L"AcGiDistantLightTraits2",
                  L"AcGiDistantLightTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiSolidBackgroundTraits, KtGiNonEntityTraits, L"AcGiSolidBackgroundTraits",
                  L"AcGiNonEntityTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiGradientBackgroundTraits, KtGiNonEntityTraits,
                  L"AcGiGradientBackgroundTraits", L"AcGiNonEntityTraits", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiImageBackgroundTraits, KtGiNonEntityTraits, L"AcGiImageBackgroundTraits",
                  L"AcGiNonEntityTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiGroundPlaneBackgroundTraits, KtGiNonEntityTraits,
                  L"AcGiGroundPlaneBackgroundTraits", L"AcGiNonEntityTraits", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiSkyBackgroundTraits, KtGiNonEntityTraits, L"AcGiSkyBackgroundTraits",
                  L"AcGiNonEntityTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiRenderEnvironmentTraits, KtGiNonEntityTraits, L"AcGiRenderEnvironmentTraits",
                  L"AcGiNonEntityTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiRenderSettingsTraits, KtGiNonEntityTraits, L"AcGiRenderSettingsTraits",
                  L"AcGiNonEntityTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiMentalRayRenderSettingsTraits, KtGiRenderSettingsTraits,
                  L"AcGiMentalRayRenderSettingsTraits", L"AcGiRenderSettingsTraits", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiMentalRayRenderSettingsTraits2, KtGiMentalRayRenderSettingsTraits,
                  L"AcGiMentalRayRenderSettingsTraits2", L"AcGiMentalRayRenderSettingsTraits", 0, 0,
                  0, nullptr, nullptr, nullptr)

// A material hands its values to these traits, but nothing registers them: desc() stays null.
KTRX_DEFINE_CLASS(KtGiMaterialTraits, KtGiNonEntityTraits, L"KtGiMaterialTraits",
                  L"AcGiNonEntityTraits", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiMaterialTraits2, KtGiMaterialTraits, L"KtGiMaterialTraits2",
                  L"KtGiMaterialTraits", 0, 0, 0, nullptr, nullptr, nullptr)

KtGiLightTraits::~KtGiLightTraits() = default;

// These destructors are defined out of line, which gives each a single compiled body here. A
// declared destructor without such a definition would stop the program from linking once a derived
// class uses it.
KtGiStandardLightTraits::~KtGiStandardLightTraits() = default;

KtGiPointLightTraits::~KtGiPointLightTraits() = default;

KtGiPointLightTraits2::~KtGiPointLightTraits2() = default;

// Web lights end the longest light chain. Destroying one runs this destructor and then those of
// KtGiPointLightTraits2, KtGiPointLightTraits, KtGiStandardLightTraits and KtGiLightTraits, in
// that order.
KtGiWebLightTraits::~KtGiWebLightTraits() = default;

KtGiSpotLightTraits::~KtGiSpotLightTraits() = default;

KtGiSpotLightTraits2::~KtGiSpotLightTraits2() = default;

KtGiDistantLightTraits::~KtGiDistantLightTraits() = default;

KtGiDistantLightTraits2::~KtGiDistantLightTraits2() = default;

// The solid, gradient, image, ground-plane and sky classes each name KtGiNonEntityTraits as their
// direct parent. There is no common background class between them, so code that accepts several
// kinds has to test for each one.
KtGiSolidBackgroundTraits::~KtGiSolidBackgroundTraits() = default;

KtGiGradientBackgroundTraits::~KtGiGradientBackgroundTraits() = default;

KtGiImageBackgroundTraits::~KtGiImageBackgroundTraits() = default;

KtGiGroundPlaneBackgroundTraits::~KtGiGroundPlaneBackgroundTraits() = default;

KtGiSkyBackgroundTraits::~KtGiSkyBackgroundTraits() = default;

KtGiRenderEnvironmentTraits::~KtGiRenderEnvironmentTraits() = default;

KtGiRenderSettingsTraits::~KtGiRenderSettingsTraits() = default;

// The two mental ray classes extend KtGiRenderSettingsTraits one after the other, so a cast to the
// plain settings class also accepts both of them.
KtGiMentalRayRenderSettingsTraits::~KtGiMentalRayRenderSettingsTraits() = default;

KtGiMentalRayRenderSettingsTraits2::~KtGiMentalRayRenderSettingsTraits2() = default;

KtGiMaterialTraits::~KtGiMaterialTraits() = default;

KtGiMaterialTraits2::~KtGiMaterialTraits2() = default;

// ---- Shadow parameters ----------------------------------------------------------------------

KtGiShadowParameters::KtGiShadowParameters() = default;

KtGiShadowParameters::~KtGiShadowParameters() = default;

// Switching shadows off leaves the type, map size and softness as they are, so switching them on
// again restores the earlier setup.
void KtGiShadowParameters::setShadowsOn(bool on)
{
    m_shadowsOn = on;
}

bool KtGiShadowParameters::shadowsOn() const
{
    return m_shadowsOn;
}

void KtGiShadowParameters::setShadowType(ShadowType type)
{
    m_shadowType = type;
}

KtGiShadowParameters::ShadowType KtGiShadowParameters::shadowType() const
{
    return m_shadowType;
}

// Any 16-bit value is stored, including 0 and sizes that are not powers of two. A larger integer
// is reduced modulo 65536 on conversion at the call, so 65536 arrives as 0.
bool KtGiShadowParameters::setShadowMapSize(std::uint16_t size)
{
    m_shadowMapSize = size;
    return true;
}

std::uint16_t KtGiShadowParameters::shadowMapSize() const
{
    return m_shadowMapSize;
}

// Takes the full range 0 to 255. As with the map size, an integer argument of 256 would already
// have become 0 before it gets here.
bool KtGiShadowParameters::setShadowMapSoftness(std::uint8_t softness)
{
    m_shadowMapSoftness = softness;
    return true;
}

std::uint8_t KtGiShadowParameters::shadowMapSoftness() const
{
    return m_shadowMapSoftness;
}

// The class check comes first so that objects whose isA() differs are never equal, even when the
// four shared values match. After that all four values must agree: the same size with softness 1
// and 2 gives false.
bool KtGiShadowParameters::operator==(const KtGiShadowParameters &other) const
{
    if (isA() != other.isA())
        return false;
    return m_shadowsOn == other.shadowsOn() && m_shadowType == other.shadowType()
           && m_shadowMapSize == other.shadowMapSize()
           && m_shadowMapSoftness == other.shadowMapSoftness();
}

KtGiShadowParameters2::KtGiShadowParameters2() = default;

// Builds the extended form from the basic one by reading the four shared values through the
// accessors of the argument. The values added by this class keep their defaults, even if the
// argument is really a KtGiShadowParameters2 seen through its base.
KtGiShadowParameters2::KtGiShadowParameters2(const KtGiShadowParameters &params)
    : KtGiShadowParameters()
{
    // The qualified names call the base setters directly, with no virtual dispatch, so the values
    // land in the base fields during construction.
    KtGiShadowParameters::setShadowsOn(params.shadowsOn());
    KtGiShadowParameters::setShadowType(params.shadowType());
    (void)KtGiShadowParameters::setShadowMapSize(params.shadowMapSize());
    (void)KtGiShadowParameters::setShadowMapSoftness(params.shadowMapSoftness());
}

KtGiShadowParameters2::~KtGiShadowParameters2() = default;

// Independent of the shadow map size in the base; setting one never adjusts the other.
bool KtGiShadowParameters2::setShadowSamples(std::uint16_t samples)
{
    m_shadowSamples = samples;
    return true;
}

std::uint16_t KtGiShadowParameters2::shadowSamples() const
{
    return m_shadowSamples;
}

void KtGiShadowParameters2::setShapeVisibility(bool visible)
{
    m_shapeVisibility = visible;
}

bool KtGiShadowParameters2::shapeVisibility() const
{
    return m_shapeVisibility;
}

// Selects the shape only. Length, width and radius are separate fields that keep their values, so
// switching from one shape to another and back loses no dimension.
bool KtGiShadowParameters2::setExtendedLightShape(ExtendedLightShape shape)
{
    m_extendedLightShape = shape;
    return true;
}

KtGiShadowParameters2::ExtendedLightShape KtGiShadowParameters2::extendedLightShape() const
{
    return m_extendedLightShape;
}

// Stored even if the current shape has no use for a length. Zero, negative and NaN values are
// accepted too, so code that computes with the length must allow for them.
bool KtGiShadowParameters2::setExtendedLightLength(double length)
{
    m_extendedLightLength = length;
    return true;
}

double KtGiShadowParameters2::extendedLightLength() const
{
    return m_extendedLightLength;
}

bool KtGiShadowParameters2::setExtendedLightWidth(double width)
{
    m_extendedLightWidth = width;
    return true;
}

double KtGiShadowParameters2::extendedLightWidth() const
{
    return m_extendedLightWidth;
}

// Does not touch length or width, and the setters of those do not touch the radius.
bool KtGiShadowParameters2::setExtendedLightRadius(double radius)
{
    m_extendedLightRadius = radius;
    return true;
}

double KtGiShadowParameters2::extendedLightRadius() const
{
    return m_extendedLightRadius;
}

// Compares the six values this class adds, with exact equality for the three doubles. The shadow
// switch, type, map size and softness belong to the comparison in KtGiShadowParameters.
bool KtGiShadowParameters2::operator==(const KtGiShadowParameters2 &other) const
{
    return m_shadowSamples == other.shadowSamples() && m_shapeVisibility == other.shapeVisibility()
           && m_extendedLightShape == other.extendedLightShape()
           && m_extendedLightLength == other.extendedLightLength()
           && m_extendedLightWidth == other.extendedLightWidth()
           && m_extendedLightRadius == other.extendedLightRadius();
}

// ---- Light attenuation ----------------------------------------------------------------------

KtGiLightAttenuation::KtGiLightAttenuation() = default;

KtGiLightAttenuation::~KtGiLightAttenuation() = default;

// Changes the type alone and leaves the limits and their switch untouched.
void KtGiLightAttenuation::setAttenuationType(AttenuationType type)
{
    m_attenuationType = type;
}

KtGiLightAttenuation::AttenuationType KtGiLightAttenuation::attenuationType() const
{
    return m_attenuationType;
}

// A switch kept apart from the limits themselves: turning it off does not clear them.
void KtGiLightAttenuation::setUseLimits(bool on)
{
    m_useLimits = on;
}

bool KtGiLightAttenuation::useLimits() const
{
    return m_useLimits;
}

// Sets both ends together but does not order them: setLimits(10, 2) stores a start of 10 and an
// end of 2. It does not turn the limits on either; that takes a separate setUseLimits(true).
void KtGiLightAttenuation::setLimits(double startLimit, double endLimit)
{
    m_startLimit = startLimit;
    m_endLimit = endLimit;
}

// Returns the stored number even while useLimits() is false, so a reader has to check that switch
// before applying the limit.
double KtGiLightAttenuation::startLimit() const
{
    return m_startLimit;
}

double KtGiLightAttenuation::endLimit() const
{
    return m_endLimit;
}

// ---- Tone-operator parameters -----------------------------------------------------------------

KtGiToneOperatorParameters::KtGiToneOperatorParameters() = default;

KtGiToneOperatorParameters::~KtGiToneOperatorParameters() = default;

// Only records the flag. The other parameters can be set and read in either state, and their
// values survive switching.
void KtGiToneOperatorParameters::setIsActive(bool active)
{
    m_active = active;
}

bool KtGiToneOperatorParameters::isActive() const
{
    return m_active;
}

void KtGiToneOperatorParameters::setChromaticAdaptation(bool enable)
{
    m_chromaticAdaptation = enable;
}

bool KtGiToneOperatorParameters::chromaticAdaptation() const
{
    return m_chromaticAdaptation;
}

void KtGiToneOperatorParameters::setColorDifferentiation(bool enable)
{
    m_colorDifferentiation = enable;
}

bool KtGiToneOperatorParameters::colorDifferentiation() const
{
    return m_colorDifferentiation;
}

// Keeps its own copy of the colour, so the caller's object may change or go away afterwards.
void KtGiToneOperatorParameters::setWhiteColor(const KtCmColor &color)
{
    m_whiteColor = color;
}

// Returns by value, so changing the result has no effect here; a new white has to go back through
// setWhiteColor().
KtCmColor KtGiToneOperatorParameters::whiteColor() const
{
    return m_whiteColor;
}

void KtGiToneOperatorParameters::setProcessBackground(bool process)
{
    m_processBackground = process;
}

bool KtGiToneOperatorParameters::processBackground() const
{
    return m_processBackground;
}

// No clamping for brightness, and none for contrast or mid tones below. A value read from a record
// comes back from the getter exactly as it was, and limits are left to the code that uses it.
void KtGiToneOperatorParameters::setBrightness(double brightness)
{
    m_brightness = brightness;
}

double KtGiToneOperatorParameters::brightness() const
{
    return m_brightness;
}

void KtGiToneOperatorParameters::setContrast(double contrast)
{
    m_contrast = contrast;
}

double KtGiToneOperatorParameters::contrast() const
{
    return m_contrast;
}

void KtGiToneOperatorParameters::setMidTones(double midTones)
{
    m_midTones = midTones;
}

double KtGiToneOperatorParameters::midTones() const
{
    return m_midTones;
}

// Held as a raw 16-bit number and not as a bool, so a reader gets back the exact mode that was
// stored and not just on or off.
void KtGiToneOperatorParameters::setExteriorDaylight(std::int16_t mode)
{
    m_exteriorDaylight = mode;
}

std::int16_t KtGiToneOperatorParameters::exteriorDaylight() const
{
    return m_exteriorDaylight;
}
