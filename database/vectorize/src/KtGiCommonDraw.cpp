/*
 * Defines the runtime class descriptors of the draw interfaces and their destructors. Each derived
 * entry names its parent by the name that parent registers under, not by its C++ name, so the two
 * strings must change together. No entry supplies a make function.
 */
#include "KtGiCommonDraw.h"

#include "KtGiViewportDraw.h"
#include "KtGiWorldDraw.h"
#include "TavoGiWorldDraw.h"

KTRX_DEFINE_CLASS(KtGiCommonDraw, KtRxObject, L"AcGiCommonDraw", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiWorldDraw, KtGiCommonDraw, L"AcGiWorldDraw", L"AcGiCommonDraw", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiViewportDraw, KtGiCommonDraw, L"AcGiViewportDraw", L"AcGiCommonDraw", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(TavoGiWorldDraw, KtGiWorldDraw, L"TavoGiWorldDraw", L"AcGiWorldDraw", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtGiCommonDraw::~KtGiCommonDraw() = default;

KtGiWorldDraw::~KtGiWorldDraw() = default;

KtGiViewportDraw::~KtGiViewportDraw() = default;

TavoGiWorldDraw::~TavoGiWorldDraw() = default;
