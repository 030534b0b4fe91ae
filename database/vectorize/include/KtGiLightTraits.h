// The traits a light hands its settings to.
#pragma once

#include "KtGiNonEntityTraits.h"

/// Receives what every light has.
class PVDATABASE_EXPORT KtGiLightTraits : public KtGiNonEntityTraits
{
    KTRX_DECLARE_CLASS(KtGiLightTraits)
public:
    ~KtGiLightTraits() override;
};

/// Adds intensity, colour and shadows.
class PVDATABASE_EXPORT KtGiStandardLightTraits : public KtGiLightTraits
{
    KTRX_DECLARE_CLASS(KtGiStandardLightTraits)
public:
    ~KtGiStandardLightTraits() override;
};

/// Adds position and attenuation.
class PVDATABASE_EXPORT KtGiPointLightTraits : public KtGiStandardLightTraits
{
    KTRX_DECLARE_CLASS(KtGiPointLightTraits)
public:
    ~KtGiPointLightTraits() override;
};

/// Adds photometric settings.
class PVDATABASE_EXPORT KtGiPointLightTraits2 : public KtGiPointLightTraits
{
    KTRX_DECLARE_CLASS(KtGiPointLightTraits2)
public:
    ~KtGiPointLightTraits2() override;
};

/// Adds the web file and its rotation.
class PVDATABASE_EXPORT KtGiWebLightTraits : public KtGiPointLightTraits2
{
    KTRX_DECLARE_CLASS(KtGiWebLightTraits)
public:
    ~KtGiWebLightTraits() override;
};

/// Adds target, hotspot and falloff.
class PVDATABASE_EXPORT KtGiSpotLightTraits : public KtGiStandardLightTraits
{
    KTRX_DECLARE_CLASS(KtGiSpotLightTraits)
public:
    ~KtGiSpotLightTraits() override;
};

/// Adds photometric settings.
class PVDATABASE_EXPORT KtGiSpotLightTraits2 : public KtGiSpotLightTraits
{
    KTRX_DECLARE_CLASS(KtGiSpotLightTraits2)
public:
    ~KtGiSpotLightTraits2() override;
};

/// Adds the direction of a light at infinity.
class PVDATABASE_EXPORT KtGiDistantLightTraits : public KtGiStandardLightTraits
{
    KTRX_DECLARE_CLASS(KtGiDistantLightTraits)
public:
    ~KtGiDistantLightTraits() override;
};

/// Adds photometric settings. Registered below the viewport traits.
class PVDATABASE_EXPORT KtGiDistantLightTraits2 : public KtGiDistantLightTraits
{
    KTRX_DECLARE_CLASS(KtGiDistantLightTraits2)
public:
    ~KtGiDistantLightTraits2() override;
};
