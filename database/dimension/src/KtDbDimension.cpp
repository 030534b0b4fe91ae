// The runtime class of KtDbDimension.

#include "KtDbDimension.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbDimension, KtDbEntity, L"AcDbDimension", L"AcDbEntity", 0, 0, 0, nullptr,
                  nullptr, nullptr)
