// The runtime class of KtDbProxyEntity.

#include "KtDbProxyEntity.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbProxyEntity, KtDbEntity, L"AcDbProxyEntity", L"AcDbEntity", 0, 0, 0, nullptr,
                  nullptr, nullptr)
