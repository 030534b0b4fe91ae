// The runtime class of KtDbEntity.

#include "KtDbEntity.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbEntity, KtDbObject, L"AcDbEntity", L"AcDbObject", 0, 0, 0, nullptr, nullptr,
                  nullptr)
