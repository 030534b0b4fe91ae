// The runtime class of KtDbSymbolTableRecord.

#include "KtDbSymbolTableRecord.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbSymbolTableRecord, KtDbObject, L"AcDbSymbolTableRecord", L"AcDbObject", 0, 0,
                  0, nullptr, nullptr, nullptr)
