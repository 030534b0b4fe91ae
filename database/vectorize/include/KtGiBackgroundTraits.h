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

    virtual void setEnable(bool value) = 0;
    virtual bool enable() const = 0;
    virtual void setIsBackground(bool value) = 0;
    virtual bool isBackground() const = 0;
    virtual void setFogColor(double red, double green, double blue) = 0;
    virtual void fogColor(double &red, double &green, double &blue) const = 0;
    virtual void setNearDensity(double value) = 0;
    virtual double nearDensity() const = 0;
    virtual void setFarDensity(double value) = 0;
    virtual double farDensity() const = 0;
    virtual void setNearDistance(double value) = 0;
    virtual double nearDistance() const = 0;
    virtual void setFarDistance(double value) = 0;
    virtual double farDistance() const = 0;
    virtual void setEnvironmentImageFileName(const wchar_t *value) = 0;
    virtual const wchar_t *environmentImageFileName() const = 0;
};

/// Receives the common render settings.
class PVDATABASE_EXPORT KtGiRenderSettingsTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiRenderSettingsTraits)
public:
    ~KtGiRenderSettingsTraits() override;

    virtual void setMaterialEnabled(bool value) = 0;
    virtual bool materialEnabled() const = 0;
    virtual void setTextureSampling(bool value) = 0;
    virtual bool textureSampling() const = 0;
    virtual void setBackFacesEnabled(bool value) = 0;
    virtual bool backFacesEnabled() const = 0;
    virtual void setShadowsEnabled(bool value) = 0;
    virtual bool shadowsEnabled() const = 0;
    virtual void setPreviewImageFileName(const wchar_t *value) = 0;
    virtual const wchar_t *previewImageFileName() const = 0;
    virtual void setDiagnosticBackgroundEnabled(bool value) = 0;
    virtual bool diagnosticBackgroundEnabled() const = 0;
};

/// Adds the settings of the ray-tracing renderer.
class PVDATABASE_EXPORT KtGiMentalRayRenderSettingsTraits : public KtGiRenderSettingsTraits
{
    KTRX_DECLARE_CLASS(KtGiMentalRayRenderSettingsTraits)
public:
    ~KtGiMentalRayRenderSettingsTraits() override;

    virtual void setSampling(int minimum, int maximum) = 0;
    virtual void sampling(int &minimum, int &maximum) const = 0;
    virtual void setSamplingFilter(int filter, double width, double height) = 0;
    virtual void samplingFilter(int &filter, double &width, double &height) const = 0;
    virtual void setSamplingContrastColor(double red, double green, double blue, double alpha) = 0;
    virtual void samplingContrastColor(double &red, double &green, double &blue,
                                       double &alpha) const = 0;
    virtual void setShadowMode(int value) = 0;
    virtual int shadowMode() const = 0;
    virtual void setShadowMapsEnabled(bool value) = 0;
    virtual bool shadowMapsEnabled() const = 0;
    virtual void setRayTracingEnabled(bool value) = 0;
    virtual bool rayTracingEnabled() const = 0;
    virtual void setRayTraceDepth(int reflection, int refraction, int sum) = 0;
    virtual void rayTraceDepth(int &reflection, int &refraction, int &sum) const = 0;
    virtual void setGlobalIlluminationEnabled(bool value) = 0;
    virtual bool globalIlluminationEnabled() const = 0;
    virtual void setGiSampleCount(int value) = 0;
    virtual int giSampleCount() const = 0;
    virtual void setGiSampleRadiusEnabled(bool value) = 0;
    virtual bool giSampleRadiusEnabled() const = 0;
    virtual void setGiSampleRadius(double value) = 0;
    virtual double giSampleRadius() const = 0;
    virtual void setGiPhotonsPerLight(int value) = 0;
    virtual int giPhotonsPerLight() const = 0;
    virtual void setPhotonTraceDepth(int reflection, int refraction, int sum) = 0;
    virtual void photonTraceDepth(int &reflection, int &refraction, int &sum) const = 0;
    virtual void setFinalGatheringEnabled(bool value) = 0;
    virtual bool finalGatheringEnabled() const = 0;
    virtual void setFgRayCount(int value) = 0;
    virtual int fgRayCount() const = 0;
    virtual void setFgRadiusState(bool useMinimum, bool useMaximum, bool inPixels) = 0;
    virtual void fgRadiusState(bool &useMinimum, bool &useMaximum, bool &inPixels) const = 0;
    virtual void setFgSampleRadius(double minimum, double maximum) = 0;
    virtual void fgSampleRadius(double &minimum, double &maximum) const = 0;
    virtual void setEnergyMultiplier(double value) = 0;
    virtual double energyMultiplier() const = 0;
    virtual void setDiagnosticMode(int value) = 0;
    virtual int diagnosticMode() const = 0;
    virtual void setDiagnosticGridMode(int mode, double size) = 0;
    virtual void diagnosticGridMode(int &mode, double &size) const = 0;
    virtual void setDiagnosticPhotonMode(int value) = 0;
    virtual int diagnosticPhotonMode() const = 0;
    virtual void setDiagnosticBspMode(int value) = 0;
    virtual int diagnosticBspMode() const = 0;
    virtual void setExportMiEnabled(bool value) = 0;
    virtual bool exportMiEnabled() const = 0;
    virtual void setExportMiFileName(const wchar_t *value) = 0;
    virtual const wchar_t *exportMiFileName() const = 0;
    virtual void setTileSize(int value) = 0;
    virtual int tileSize() const = 0;
    virtual void setTileOrder(int value) = 0;
    virtual int tileOrder() const = 0;
    virtual void setMemoryLimit(int value) = 0;
    virtual int memoryLimit() const = 0;
    virtual void setLightLuminanceScale(double value) = 0;
    virtual double lightLuminanceScale() const = 0;
    virtual void setShadowSamplingMultiplier(double value) = 0;
    virtual double shadowSamplingMultiplier() const = 0;
};

/// Adds further ray-tracing settings.
class PVDATABASE_EXPORT KtGiMentalRayRenderSettingsTraits2
    : public KtGiMentalRayRenderSettingsTraits
{
    KTRX_DECLARE_CLASS(KtGiMentalRayRenderSettingsTraits2)
public:
    ~KtGiMentalRayRenderSettingsTraits2() override;

    virtual void setFinalGatheringMode(int value) = 0;
    virtual int finalGatheringMode() const = 0;
    virtual void setExposureType(int value) = 0;
    virtual int exposureType() const = 0;
    virtual void setDisplayIndex(int value) = 0;
    virtual int displayIndex() const = 0;
};
