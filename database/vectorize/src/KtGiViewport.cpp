/*
 * Registers the run-time classes of the viewport and its two contextual colour interfaces, each
 * base before the class derived from it, and defines their destructors together with that of
 * KtGiRasterImage.
 */
#include "KtGiViewport.h"

#include "KtGiContextualColors.h"
#include "KtGiRasterImage.h"

KTRX_DEFINE_CLASS(KtGiViewport, KtRxObject, L"AcGiViewport", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiContextualColors, KtRxObject, L"AcGiContextualColors", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiContextualColors2, KtGiContextualColors, L"AcGiContextualColors2",
                  L"AcGiContextualColors", 0, 0, 0, nullptr, nullptr, nullptr)

KtGiViewport::~KtGiViewport() = default;

KtGiContextualColors::~KtGiContextualColors() = default;

KtGiContextualColors2::~KtGiContextualColors2() = default;

KtGiRasterImage::~KtGiRasterImage() = default;
