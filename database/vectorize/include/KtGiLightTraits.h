// The shadow and attenuation values of lights and the traits a light hands its settings to.
#pragma once

#include "KtCmColor.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiNonEntityTraits.h"
#include "KtString.h"

#include <cstdint>

/// How a light or the sun casts shadows. Setters store what they are given, unchecked.
class PVDATABASE_EXPORT KtGiShadowParameters : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiShadowParameters)
public:
    enum ShadowType : int { kShadowsRayTraced = 0, kShadowMaps = 1, kAreaSampled = 2 };

    /// Shadows on, type 0, map size 256, softness 1.
    KtGiShadowParameters();
    KtGiShadowParameters(const KtGiShadowParameters &other) = default;
    KtGiShadowParameters &operator=(const KtGiShadowParameters &other) = default;
    ~KtGiShadowParameters() override;

    virtual void setShadowsOn(bool on);
    virtual bool shadowsOn() const;
    virtual void setShadowType(ShadowType type);
    virtual ShadowType shadowType() const;
    /// true.
    virtual bool setShadowMapSize(std::uint16_t size);
    virtual std::uint16_t shadowMapSize() const;
    /// true.
    virtual bool setShadowMapSoftness(std::uint8_t softness);
    virtual std::uint8_t shadowMapSoftness() const;

    /// False for objects of different runtime classes; else the four values compared through
    /// other's getters.
    bool operator==(const KtGiShadowParameters &other) const;

    bool operator!=(const KtGiShadowParameters &other) const { return !(*this == other); }

private:
    bool m_shadowsOn = true;
    ShadowType m_shadowType = kShadowsRayTraced;
    std::uint16_t m_shadowMapSize = 256;
    std::uint8_t m_shadowMapSoftness = 1;
};

/// Adds the sampling and the extended light shape of photometric lights.
class PVDATABASE_EXPORT KtGiShadowParameters2 : public KtGiShadowParameters
{
    KTRX_DECLARE_CLASS(KtGiShadowParameters2)
public:
    enum ExtendedLightShape : int {
        kLinear = 0,
        kRectangle = 1,
        kDisk = 2,
        kCylinder = 3,
        kSphere = 4
    };

    /// The base defaults, 16 samples, shape hidden, a sphere of length, width and radius 0.
    KtGiShadowParameters2();
    /// The four base values of params; the values of this class take their defaults.
    explicit KtGiShadowParameters2(const KtGiShadowParameters &params);
    KtGiShadowParameters2(const KtGiShadowParameters2 &other) = default;
    KtGiShadowParameters2 &operator=(const KtGiShadowParameters2 &other) = default;
    ~KtGiShadowParameters2() override;

    /// true.
    virtual bool setShadowSamples(std::uint16_t samples);
    virtual std::uint16_t shadowSamples() const;
    virtual void setShapeVisibility(bool visible);
    virtual bool shapeVisibility() const;
    /// true.
    virtual bool setExtendedLightShape(ExtendedLightShape shape);
    virtual ExtendedLightShape extendedLightShape() const;
    /// true.
    virtual bool setExtendedLightLength(double length);
    virtual double extendedLightLength() const;
    /// true.
    virtual bool setExtendedLightWidth(double width);
    virtual double extendedLightWidth() const;
    /// true.
    virtual bool setExtendedLightRadius(double radius);
    virtual double extendedLightRadius() const;

    /// The six values of this class alone, the doubles compared exactly; the base values are
    /// not looked at.
    bool operator==(const KtGiShadowParameters2 &other) const;

    bool operator!=(const KtGiShadowParameters2 &other) const { return !(*this == other); }

private:
    std::uint16_t m_shadowSamples = 16;
    bool m_shapeVisibility = false;
    ExtendedLightShape m_extendedLightShape = kSphere;
    double m_extendedLightLength = 0.0;
    double m_extendedLightWidth = 0.0;
    double m_extendedLightRadius = 0.0;
};

/// How a light fades with distance. Setters store what they are given, unchecked.
class PVDATABASE_EXPORT KtGiLightAttenuation : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiLightAttenuation)
public:
    enum AttenuationType : int { kNone = 0, kInverseLinear = 1, kInverseSquare = 2 };

    /// Type none, no limits, start 1.0, end 10.0.
    KtGiLightAttenuation();
    KtGiLightAttenuation(const KtGiLightAttenuation &other) = default;
    KtGiLightAttenuation &operator=(const KtGiLightAttenuation &other) = default;
    ~KtGiLightAttenuation() override;

    virtual void setAttenuationType(AttenuationType type);
    virtual AttenuationType attenuationType() const;
    virtual void setUseLimits(bool on);
    virtual bool useLimits() const;
    virtual void setLimits(double startLimit, double endLimit);
    virtual double startLimit() const;
    virtual double endLimit() const;

private:
    AttenuationType m_attenuationType = kNone;
    bool m_useLimits = false;
    double m_startLimit = 1.0;
    double m_endLimit = 10.0;
};

// The traits below are what a renderer would be handed; nothing in the system implements them.

/// Receives what every light has.
class PVDATABASE_EXPORT KtGiLightTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiLightTraits)
public:
    ~KtGiLightTraits() override;

    virtual void setOn(bool on) = 0;
    virtual bool isOn() const = 0;
};

/// Adds intensity, colour and shadows.
class PVDATABASE_EXPORT KtGiStandardLightTraits : public KtGiLightTraits
{
    KTRX_DECLARE_CLASS(KtGiStandardLightTraits)
public:
    ~KtGiStandardLightTraits() override;

    virtual void setIntensity(double intensity) = 0;
    virtual double intensity() const = 0;
    virtual void setLightColor(const KtCmColor &color) = 0;
    virtual KtCmColor lightColor() const = 0;
    virtual void setShadowParameters(const KtGiShadowParameters &params) = 0;
    virtual void shadowParameters(KtGiShadowParameters &params) const = 0;
};

/// Adds position and attenuation.
class PVDATABASE_EXPORT KtGiPointLightTraits : public KtGiStandardLightTraits
{
    KTRX_DECLARE_CLASS(KtGiPointLightTraits)
public:
    ~KtGiPointLightTraits() override;

    virtual void setPosition(const KtGePoint3d &position) = 0;
    virtual KtGePoint3d position() const = 0;
    virtual void setAttenuation(const KtGiLightAttenuation &attenuation) = 0;
    virtual KtGiLightAttenuation attenuation() const = 0;
};

/// Adds photometric settings.
class PVDATABASE_EXPORT KtGiPointLightTraits2 : public KtGiPointLightTraits
{
    KTRX_DECLARE_CLASS(KtGiPointLightTraits2)
public:
    ~KtGiPointLightTraits2() override;

    virtual void setPhysicalIntensity(double intensity) = 0;
    virtual double physicalIntensity() const = 0;
    /// Red, green and blue from 0.0 to 1.0.
    virtual void setLampColor(double red, double green, double blue) = 0;
    virtual void lampColor(double &red, double &green, double &blue) const = 0;
    virtual void setShadowParameters2(const KtGiShadowParameters2 &params) = 0;
    virtual void shadowParameters2(KtGiShadowParameters2 &params) const = 0;
    virtual void setHasTarget(bool hasTarget) = 0;
    virtual bool hasTarget() const = 0;
    virtual void setTargetLocation(const KtGePoint3d &target) = 0;
    virtual KtGePoint3d targetLocation() const = 0;
};

/// Adds the web file and its rotation.
class PVDATABASE_EXPORT KtGiWebLightTraits : public KtGiPointLightTraits2
{
    KTRX_DECLARE_CLASS(KtGiWebLightTraits)
public:
    ~KtGiWebLightTraits() override;

    virtual void setWebFile(const KtString &path) = 0;
    virtual KtString webFile() const = 0;
    virtual void setWebRotation(const KtGeVector3d &rotation) = 0;
    virtual KtGeVector3d webRotation() const = 0;
    virtual void setWebFlux(double flux) = 0;
    virtual double webFlux() const = 0;
    virtual void setWebFileType(int type) = 0;
    virtual int webFileType() const = 0;
    virtual void setWebSymmetry(int symmetry) = 0;
    virtual int webSymmetry() const = 0;
    virtual void setWebHorizontalAngle90To270(bool on) = 0;
    virtual bool webHorizontalAngle90To270() const = 0;
};

/// Adds target, hotspot and falloff.
class PVDATABASE_EXPORT KtGiSpotLightTraits : public KtGiStandardLightTraits
{
    KTRX_DECLARE_CLASS(KtGiSpotLightTraits)
public:
    ~KtGiSpotLightTraits() override;

    virtual void setPosition(const KtGePoint3d &position) = 0;
    virtual KtGePoint3d position() const = 0;
    virtual void setTargetLocation(const KtGePoint3d &target) = 0;
    virtual KtGePoint3d targetLocation() const = 0;
    /// Radians; false when they do not fit together.
    virtual bool setHotspotAndFalloff(double hotspot, double falloff) = 0;
    virtual double hotspot() const = 0;
    virtual double falloff() const = 0;
    virtual void setAttenuation(const KtGiLightAttenuation &attenuation) = 0;
    virtual KtGiLightAttenuation attenuation() const = 0;
};

/// Adds photometric settings.
class PVDATABASE_EXPORT KtGiSpotLightTraits2 : public KtGiSpotLightTraits
{
    KTRX_DECLARE_CLASS(KtGiSpotLightTraits2)
public:
    ~KtGiSpotLightTraits2() override;

    virtual void setPhysicalIntensity(double intensity) = 0;
    virtual double physicalIntensity() const = 0;
    virtual void setLampColor(double red, double green, double blue) = 0;
    virtual void lampColor(double &red, double &green, double &blue) const = 0;
    virtual void setShadowParameters2(const KtGiShadowParameters2 &params) = 0;
    virtual void shadowParameters2(KtGiShadowParameters2 &params) const = 0;
};

/// Adds the direction of a light at infinity.
class PVDATABASE_EXPORT KtGiDistantLightTraits : public KtGiStandardLightTraits
{
    KTRX_DECLARE_CLASS(KtGiDistantLightTraits)
public:
    ~KtGiDistantLightTraits() override;

    virtual void setLightDirection(const KtGeVector3d &direction) = 0;
    virtual KtGeVector3d lightDirection() const = 0;
    virtual void setIsSunlight(bool isSunlight) = 0;
    virtual bool isSunlight() const = 0;
};

/// Adds photometric settings.
class PVDATABASE_EXPORT KtGiDistantLightTraits2 : public KtGiDistantLightTraits
{
    KTRX_DECLARE_CLASS(KtGiDistantLightTraits2)
public:
    ~KtGiDistantLightTraits2() override;

    virtual void setPhysicalIntensity(double intensity) = 0;
    virtual double physicalIntensity() const = 0;
    virtual void setLampColor(double red, double green, double blue) = 0;
    virtual void lampColor(double &red, double &green, double &blue) const = 0;
    virtual void setShadowParameters2(const KtGiShadowParameters2 &params) = 0;
    virtual void shadowParameters2(KtGiShadowParameters2 &params) const = 0;
    virtual void setIlluminanceDistance(double distance) = 0;
    virtual double illuminanceDistance() const = 0;
};
