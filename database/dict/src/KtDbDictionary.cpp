// The runtime class of KtDbDictionary.

#include "KtDbDictionary.h"

#include "KtDbDatabase.h"
#include "KtRxClass.h"

#include <cwctype>

namespace {
KtRxObject *makeKtDbDictionary()
{
    return new KtDbDictionary;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbDictionary, KtDbObject, L"AcDbDictionary", L"AcDbObject", 19, 0, 0,
                  makeKtDbDictionary, L"DICTIONARY", L"VuzoduDED Classes")

namespace {
bool dictionaryKeysEqual(const std::wstring &a, const wchar_t *b)
{
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == L'\0' || std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    }
    return b[i] == L'\0';
}
} // namespace

std::vector<std::pair<std::wstring, KtDbObjectId>>::const_iterator
KtDbDictionary::find(const wchar_t *key) const
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (dictionaryKeysEqual(it->first, key))
            return it;
    }
    return m_entries.end();
}

Tavo::ErrorStatus KtDbDictionary::getAt(const wchar_t *key, KtDbObjectId &id) const
{
    id = KtDbObjectId();
    if (key == nullptr || *key == L'\0')
        return Tavo::eInvalidKey;
    const auto it = find(key);
    if (it == m_entries.end())
        return Tavo::eKeyNotFound;
    id = it->second;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDictionary::getAt(const wchar_t *key, KtDbObject *&object,
                                        KtDb::OpenMode mode) const
{
    object = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = getAt(key, id);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenKtDbObject(object, id, mode, false);
}

bool KtDbDictionary::has(const wchar_t *key) const
{
    return key != nullptr && *key != L'\0' && find(key) != m_entries.end();
}

bool KtDbDictionary::has(KtDbObjectId id) const
{
    if (id.isNull())
        return false;
    for (const auto &entry : m_entries) {
        if (entry.second == id)
            return true;
    }
    return false;
}

Tavo::ErrorStatus KtDbDictionary::setAt(const wchar_t *key, KtDbObject *object, KtDbObjectId &id)
{
    id = KtDbObjectId();
    if (!isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    if (key == nullptr || *key == L'\0')
        return Tavo::eInvalidKey;
    if (object == nullptr)
        return Tavo::eInvalidInput;
    KtDbDatabase *db = database();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    KtDbObjectId objectId = object->objectId();
    if (objectId.isNull()) {
        const Tavo::ErrorStatus es = db->addKtDbObject(objectId, object);
        if (es != Tavo::eOk)
            return es;
    }
    object->setOwnerId(this->objectId());
    const auto it = find(key);
    if (it != m_entries.end())
        m_entries[static_cast<std::size_t>(it - m_entries.begin())].second = objectId;
    else
        m_entries.emplace_back(key, objectId);
    id = objectId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDictionary::remove(const wchar_t *key)
{
    if (key == nullptr || *key == L'\0')
        return Tavo::eInvalidKey;
    const auto it = find(key);
    if (it == m_entries.end())
        return Tavo::eKeyNotFound;
    m_entries.erase(it);
    return Tavo::eOk;
}
