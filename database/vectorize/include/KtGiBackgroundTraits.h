// The traits backgrounds, the render environment and render settings hand their values to.
// The background traits declare what a renderer would be handed; nothing in the system implements
// them, and the sky background passes its traits nothing.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGiNonEntityTraits.h"

class KtGiSkyParameters;

/// Receives a solid background.
class PVDATABASE_EXPORT KtGiSolidBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiSolidBackgroundTraits)
public:
    ~KtGiSolidBackgroundTraits() override;

    virtual void setColorSolid(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorSolid() const = 0;
};

/// Receives a gradient background.
class PVDATABASE_EXPORT KtGiGradientBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiGradientBackgroundTraits)
public:
    ~KtGiGradientBackgroundTraits() override;

    virtual void setColorTop(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorTop() const = 0;
    virtual void setColorMiddle(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorMiddle() const = 0;
    virtual void setColorBottom(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorBottom() const = 0;
    virtual void setHorizon(double horizon) = 0;
    virtual double horizon() const = 0;
    virtual void setHeight(double height) = 0;
    virtual double height() const = 0;
    virtual void setRotation(double rotation) = 0;
    virtual double rotation() const = 0;
};

/// Receives an image background.
class PVDATABASE_EXPORT KtGiImageBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiImageBackgroundTraits)
public:
    ~KtGiImageBackgroundTraits() override;

    virtual void setImageFilename(const wchar_t *fileName) = 0;
    virtual const wchar_t *imageFilename() const = 0;
    virtual void setFitToScreen(bool fit) = 0;
    virtual bool fitToScreen() const = 0;
    virtual void setMaintainAspectRatio(bool maintain) = 0;
    virtual bool maintainAspectRatio() const = 0;
    virtual void setUseTiling(bool tiling) = 0;
    virtual bool useTiling() const = 0;
    virtual void setXOffset(double offset) = 0;
    virtual double xOffset() const = 0;
    virtual void setYOffset(double offset) = 0;
    virtual double yOffset() const = 0;
    virtual void setXScale(double scale) = 0;
    virtual double xScale() const = 0;
    virtual void setYScale(double scale) = 0;
    virtual double yScale() const = 0;
};

/// Receives a ground-plane background.
class PVDATABASE_EXPORT KtGiGroundPlaneBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiGroundPlaneBackgroundTraits)
public:
    ~KtGiGroundPlaneBackgroundTraits() override;

    virtual void setColorSkyZenith(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorSkyZenith() const = 0;
    virtual void setColorSkyHorizon(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorSkyHorizon() const = 0;
    virtual void setColorUndergroundHorizon(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorUndergroundHorizon() const = 0;
    virtual void setColorUndergroundAzimuth(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorUndergroundAzimuth() const = 0;
    virtual void setColorGroundPlaneNear(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorGroundPlaneNear() const = 0;
    virtual void setColorGroundPlaneFar(const KtCmEntityColor &color) = 0;
    virtual KtCmEntityColor colorGroundPlaneFar() const = 0;
};

/// Receives a sky background.
class PVDATABASE_EXPORT KtGiSkyBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiSkyBackgroundTraits)
public:
    ~KtGiSkyBackgroundTraits() override;

    virtual void setSkyParameters(const KtGiSkyParameters &params) = 0;
    virtual void skyParameters(KtGiSkyParameters &params) const = 0;
};

/// Receives the render environment (fog).
class PVDATABASE_EXPORT KtGiRenderEnvironmentTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiRenderEnvironmentTraits)
public:
    ~KtGiRenderEnvironmentTraits() override;
};

/// Receives the common render settings.
class PVDATABASE_EXPORT KtGiRenderSettingsTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiRenderSettingsTraits)
public:
    ~KtGiRenderSettingsTraits() override;
};

/// Adds the settings of the ray-tracing renderer.
class PVDATABASE_EXPORT KtGiMentalRayRenderSettingsTraits : public KtGiRenderSettingsTraits
{
    KTRX_DECLARE_CLASS(KtGiMentalRayRenderSettingsTraits)
public:
    ~KtGiMentalRayRenderSettingsTraits() override;
};

/// Adds further ray-tracing settings.
class PVDATABASE_EXPORT KtGiMentalRayRenderSettingsTraits2
    : public KtGiMentalRayRenderSettingsTraits
{
    KTRX_DECLARE_CLASS(KtGiMentalRayRenderSettingsTraits2)
public:
    ~KtGiMentalRayRenderSettingsTraits2() override;
};
