// The traits a viewport entity hands its lighting and background to.
#pragma once

#include "KtCmColor.h"
#include "KtGiDrawableTraits.h"

/// No class of the system implements it; a viewport entity tests whether its traits object is
/// one before it calls these.
class PVDATABASE_EXPORT KtGiViewportTraits : public KtGiDrawableTraits
{
    KTRX_DECLARE_CLASS(KtGiViewportTraits)
public:
    /// The lights used when the drawing has none of its own.
    enum DefaultLightingType : int {
        kOneDistantLight = 0,
        kTwoDistantLights = 1,
        kBackLighting = 2
    };

    ~KtGiViewportTraits() override;

    virtual void setBackground(const KtDbObjectId &backgroundId) = 0;
    virtual KtDbObjectId background() const = 0;
    virtual void setDefaultLightingOn(bool on) = 0;
    virtual bool isDefaultLightingOn() const = 0;
    virtual void setDefaultLightingType(DefaultLightingType type) = 0;
    virtual DefaultLightingType defaultLightingType() const = 0;
    virtual void setAmbientLightColor(const KtCmColor &color) = 0;
    virtual KtCmColor ambientLightColor() const = 0;
    virtual void setBrightness(double brightness) = 0;
    virtual double brightness() const = 0;
    virtual void setContrast(double contrast) = 0;
    virtual double contrast() const = 0;
    virtual void setRenderEnvironment(const KtDbObjectId &renderEnvironmentId) = 0;
    virtual KtDbObjectId renderEnvironment() const = 0;
    virtual void setRenderSettings(const KtDbObjectId &renderSettingsId) = 0;
    virtual KtDbObjectId renderSettings() const = 0;
};

/// Adds the exposure of photometric lighting.
class PVDATABASE_EXPORT KtGiViewportTraits2 : public KtGiViewportTraits
{
    KTRX_DECLARE_CLASS(KtGiViewportTraits2)
public:
    ~KtGiViewportTraits2() override;

    virtual void setExposure(double exposure) = 0;
    virtual double exposure() const = 0;
};
