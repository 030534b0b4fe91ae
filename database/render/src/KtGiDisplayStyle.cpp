#include "KtGiDisplayStyle.h"

KTRX_DEFINE_CLASS(KtGiDisplayStyle, KtRxObject, L"AcGiDisplayStyle", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiEdgeStyle, KtRxObject, L"AcGiEdgeStyle", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiFaceStyle, KtRxObject, L"AcGiFaceStyle", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KtGiDisplayStyle::~KtGiDisplayStyle() = default;

KtGiEdgeStyle::~KtGiEdgeStyle() = default;

KtGiFaceStyle::~KtGiFaceStyle() = default;
