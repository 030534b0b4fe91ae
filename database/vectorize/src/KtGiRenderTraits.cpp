#include "KtGiBackgroundTraits.h"
#include "KtGiLightTraits.h"
#include "KtGiMaterialTraits.h"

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
                  L"AcGiViewportTraits", 0, 0, 0, nullptr, nullptr, nullptr)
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

KtGiStandardLightTraits::~KtGiStandardLightTraits() = default;

KtGiPointLightTraits::~KtGiPointLightTraits() = default;

KtGiPointLightTraits2::~KtGiPointLightTraits2() = default;

KtGiWebLightTraits::~KtGiWebLightTraits() = default;

KtGiSpotLightTraits::~KtGiSpotLightTraits() = default;

KtGiSpotLightTraits2::~KtGiSpotLightTraits2() = default;

KtGiDistantLightTraits::~KtGiDistantLightTraits() = default;

KtGiDistantLightTraits2::~KtGiDistantLightTraits2() = default;

KtGiSolidBackgroundTraits::~KtGiSolidBackgroundTraits() = default;

KtGiGradientBackgroundTraits::~KtGiGradientBackgroundTraits() = default;

KtGiImageBackgroundTraits::~KtGiImageBackgroundTraits() = default;

KtGiGroundPlaneBackgroundTraits::~KtGiGroundPlaneBackgroundTraits() = default;

KtGiSkyBackgroundTraits::~KtGiSkyBackgroundTraits() = default;

KtGiRenderEnvironmentTraits::~KtGiRenderEnvironmentTraits() = default;

KtGiRenderSettingsTraits::~KtGiRenderSettingsTraits() = default;

KtGiMentalRayRenderSettingsTraits::~KtGiMentalRayRenderSettingsTraits() = default;

KtGiMentalRayRenderSettingsTraits2::~KtGiMentalRayRenderSettingsTraits2() = default;

KtGiMaterialTraits::~KtGiMaterialTraits() = default;

KtGiMaterialTraits2::~KtGiMaterialTraits2() = default;
