// The runtime class of KtDbVertex.

#include "KtDbVertex.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbVertex, KtDbEntity, L"AcDbVertex", L"AcDbEntity", 0, 0, 0, nullptr, nullptr,
                  nullptr)
