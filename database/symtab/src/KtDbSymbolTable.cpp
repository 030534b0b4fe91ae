// The runtime class of KtDbSymbolTable and its records by name.

#include "KtDbSymbolTable.h"

#include "KtDbDatabase.h"
#include "KtDbSymbolTableRecord.h"
#include "KtRxClass.h"

#include <cwctype>

KTRX_DEFINE_CLASS(KtDbSymbolTable, KtDbObject, L"AcDbSymbolTable", L"AcDbObject", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {
bool symbolNamesEqual(const std::wstring &a, const wchar_t *b)
{
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == L'\0' || std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    }
    return b[i] == L'\0';
}
} // namespace

Tavo::ErrorStatus KtDbSymbolTable::getAt(const wchar_t *name, KtDbObjectId &id,
                                         bool getErased) const
{
    id = KtDbObjectId();
    if (name == nullptr)
        return Tavo::eInvalidInput;
    for (const auto &entry : m_records) {
        if (!symbolNamesEqual(entry.first, name))
            continue;
        if (!getErased && entry.second.isErased())
            continue;
        id = entry.second;
        return Tavo::eOk;
    }
    return Tavo::eKeyNotFound;
}

bool KtDbSymbolTable::has(const wchar_t *name) const
{
    KtDbObjectId id;
    return getAt(name, id, false) == Tavo::eOk;
}

bool KtDbSymbolTable::has(KtDbObjectId id) const
{
    for (const auto &entry : m_records) {
        if (entry.second == id)
            return !id.isNull() && !id.isErased();
    }
    return false;
}

Tavo::ErrorStatus KtDbSymbolTable::add(KtDbSymbolTableRecord *record)
{
    KtDbObjectId id;
    return add(id, record);
}

Tavo::ErrorStatus KtDbSymbolTable::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    id = KtDbObjectId();
    if (!isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    const wchar_t *name = nullptr;
    if (record == nullptr || record->getName(name) != Tavo::eOk || *name == L'\0')
        return Tavo::eInvalidInput;
    if (has(name))
        return Tavo::eDuplicateRecordName;
    KtDbDatabase *db = database();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    KtDbObjectId recordId = record->objectId();
    if (recordId.isNull()) {
        const Tavo::ErrorStatus es = db->addKtDbObject(recordId, record);
        if (es != Tavo::eOk)
            return es;
    }
    record->setOwnerId(objectId());
    m_records.emplace_back(name, recordId);
    id = recordId;
    return Tavo::eOk;
}

KtDbObjectId KtDbSymbolTable::recordAt(int index) const
{
    if (index < 0 || index >= numRecords())
        return KtDbObjectId();
    return m_records[static_cast<std::size_t>(index)].second;
}

Tavo::ErrorStatus KtDbSymbolTable::getAtIndex(int index, KtDbObjectId &id) const
{
    id = recordAt(index);
    return id.isNull() ? Tavo::eRecordNotInTable : Tavo::eOk;
}

const wchar_t *KtDbSymbolTable::dxfTableTypeName() const
{
    return L"";
}
