// The runtime class of KtDbFrame.

#include "KtDbFrame.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbFrame, KtDbEntity, L"AcDbFrame", L"AcDbEntity", 0, 0, 0, nullptr, nullptr,
                  nullptr)
