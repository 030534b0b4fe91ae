// KtValue
#include "KtValue.h"

#include "KtValueImp.h"

KTRX_DEFINE_CLASS(KtValue, KtRxObject, L"KtValue", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
