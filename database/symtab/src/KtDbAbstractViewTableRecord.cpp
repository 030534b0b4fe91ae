// The runtime class of KtDbAbstractViewTableRecord.

#include "KtDbAbstractViewTableRecord.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbAbstractViewTableRecord, KtDbSymbolTableRecord,
                  L"AcDbAbstractViewTableRecord", L"AcDbSymbolTableRecord", 0, 0, 0, nullptr,
                  nullptr, nullptr)
