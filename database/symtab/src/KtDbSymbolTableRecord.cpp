// The runtime class of KtDbSymbolTableRecord.

#include "KtDbSymbolTableRecord.h"

#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbSymbolTableRecord, KtDbObject, L"AcDbSymbolTableRecord", L"AcDbObject", 0, 0,
                  0, nullptr, nullptr, nullptr)

Tavo::ErrorStatus KtDbSymbolTableRecord::getName(const wchar_t *&name) const
{
    name = m_name.c_str();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSymbolTableRecord::setName(const wchar_t *name)
{
    if (name == nullptr || *name == L'\0')
        return Tavo::eInvalidInput;
    m_name = name;
    return Tavo::eOk;
}
