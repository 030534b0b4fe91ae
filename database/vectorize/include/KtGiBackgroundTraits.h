// The traits backgrounds, the render environment and render settings hand their values to.
#pragma once

#include "KtGiNonEntityTraits.h"

/// Receives a solid background.
class PVDATABASE_EXPORT KtGiSolidBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiSolidBackgroundTraits)
public:
    ~KtGiSolidBackgroundTraits() override;
};

/// Receives a gradient background.
class PVDATABASE_EXPORT KtGiGradientBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiGradientBackgroundTraits)
public:
    ~KtGiGradientBackgroundTraits() override;
};

/// Receives an image background.
class PVDATABASE_EXPORT KtGiImageBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiImageBackgroundTraits)
public:
    ~KtGiImageBackgroundTraits() override;
};

/// Receives a ground-plane background.
class PVDATABASE_EXPORT KtGiGroundPlaneBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiGroundPlaneBackgroundTraits)
public:
    ~KtGiGroundPlaneBackgroundTraits() override;
};

/// Receives a sky background.
class PVDATABASE_EXPORT KtGiSkyBackgroundTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiSkyBackgroundTraits)
public:
    ~KtGiSkyBackgroundTraits() override;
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
