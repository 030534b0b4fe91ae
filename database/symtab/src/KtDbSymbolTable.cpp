// The runtime class of KtDbSymbolTable.

#include "KtDbSymbolTable.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbSymbolTable, KtDbObject, L"AcDbSymbolTable", L"AcDbObject", 0, 0, 0, nullptr,
                  nullptr, nullptr)
