// The runtime class of KtDbCurve.

#include "KtDbCurve.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbCurve, KtDbEntity, L"AcDbCurve", L"AcDbEntity", 0, 0, 0, nullptr, nullptr,
                  nullptr)
