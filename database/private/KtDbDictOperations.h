#pragma once

// Not public: the rules by which the flat function interface adds entries to dictionaries and
// removes them, chosen by the kind of the dictionary.

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDictionary;
class KtDbObject;
class KtRxClass;

/// The kind of dictionary id in its database: 5 plot settings, 3 layouts, 4 multiline styles,
/// 2 groups, 6 plot style names, 0 any other (also without database). The named-objects
/// dictionary (1) is never answered.
PVDATABASE_EXPORT int ktdbDictType(KtDbObjectId dictId);

/// Keys taken as they are.
class PVDATABASE_EXPORT IDictNameRule
{
public:
    /// eInvalidKey for a null key; otherwise out = key, eOk.
    Tavo::ErrorStatus keyNameValidate(KtString &out, const wchar_t *key) const;
};

/// Keys under the short symbol-name rules.
class PVDATABASE_EXPORT IDictShortNameRule
{
public:
    /// eInvalidKey for a null key; otherwise out = key and the status of the short-name check.
    Tavo::ErrorStatus keyNameValidate(KtString &out, const wchar_t *key) const;
};

/// What a dictionary takes: objects of one class (or derived), or, without a class, any
/// object but entities and symbol table records.
class PVDATABASE_EXPORT IDictAddRule
{
public:
    explicit IDictAddRule(const KtRxClass *valueClass = nullptr) : m_pClass(valueClass) {}

    /// eDuplicateKey when dict has key (letter case aside), else eOk.
    Tavo::ErrorStatus keyExistCheck(const KtDbDictionary *dict, const wchar_t *key) const;
    /// Whether object may become an entry; never a null object or an entity.
    bool valueTypeValidate(const KtDbObject *object) const;
    /// Nothing; eOk.
    Tavo::ErrorStatus postKeyAdded(KtDbObjectId dictId, const wchar_t *key,
                                   KtDbObjectId objectId) const;

    const KtRxClass *valueClass() const { return m_pClass; }

private:
    const KtRxClass *m_pClass;
};

/// The multiline style dictionary: a style added takes its key as its name.
class PVDATABASE_EXPORT MlineDictAddRule : public IDictAddRule
{
public:
    using IDictAddRule::IDictAddRule;

    /// setName(key) on the style opened for write; that status or the open's.
    Tavo::ErrorStatus postKeyAdded(KtDbObjectId dictId, const wchar_t *key,
                                   KtDbObjectId objectId) const;
};

/// The follow-up after an entry is removed: nothing in the base.
class PVDATABASE_EXPORT IDictRemoveRule
{
public:
    virtual ~IDictRemoveRule() = default;
    virtual Tavo::ErrorStatus postKeyRemoved(KtDbObjectId dictId, const wchar_t *key,
                                             KtDbObjectId removedId);
};

/// A group removed from the group dictionary is erased.
class PVDATABASE_EXPORT GroupDictRemoveRule : public IDictRemoveRule
{
public:
    Tavo::ErrorStatus postKeyRemoved(KtDbObjectId dictId, const wchar_t *key,
                                     KtDbObjectId removedId) override;
};

/// A multiline style removed is erased; when it was current, the standard style becomes so.
class PVDATABASE_EXPORT MlineDictRemoveRule : public IDictRemoveRule
{
public:
    Tavo::ErrorStatus postKeyRemoved(KtDbObjectId dictId, const wchar_t *key,
                                     KtDbObjectId removedId) override;
    /// False unless key is "Standard" (with case); then whether a multiline of the working
    /// database uses that style.
    bool ableToRemoveKey(KtDbObjectId dictId, const wchar_t *key) const;
};

/// The named-objects dictionary.
class PVDATABASE_EXPORT NameObjectDictRemoveRule : public IDictRemoveRule
{
public:
    /// Whether the entry of key is one of the special dictionaries; false when the dictionary
    /// does not open or has no such entry.
    bool ableToRemoveKey(KtDbObjectId dictId, const wchar_t *key) const;
};

/// The dictionaries whose removed entries are left alone.
class PVDATABASE_EXPORT ForbidRemoveRule : public IDictRemoveRule
{};

/// Adding and removing entries of one dictionary by the rules of its kind.
class PVDATABASE_EXPORT DictOperations
{
public:
    DictOperations();
    ~DictOperations() = default;
    DictOperations(const DictOperations &) = delete;
    DictOperations &operator=(const DictOperations &) = delete;

    /// Picks the rules of the dictionary's kind; always true.
    bool setupRules(KtDbObjectId dictId);
    /// Stores the object of objectName under key in the dictionary of dictName when the key is
    /// new and the dictionary's rule takes the object. True when it was stored.
    bool add(const long long *dictName, const wchar_t *key, const long long *objectName);
    /// Removes key from the dictionary of dictName and runs the follow-up of its kind; out
    /// names the removed object. True when both succeeded.
    bool remove(const long long *dictName, const wchar_t *key, long long *removedName);

    /// Nothing.
    void clearRules() {}

    const IDictAddRule *addRule() const { return m_pAddRule; }

    const IDictRemoveRule *removeRule() const { return m_pRemoveRule; }

    const IDictNameRule *nameRule() const { return m_pNameRule; }

private:
    IDictRemoveRule *m_pRemoveRule;
    IDictAddRule *m_pAddRule;
    IDictNameRule *m_pNameRule;

    // The rule objects the pointers point to; setupRules replaces them in place.
    IDictNameRule m_nameRule;
    IDictAddRule m_addRule;
    MlineDictAddRule m_mlineAddRule;
    IDictRemoveRule m_removeRule;
    GroupDictRemoveRule m_groupRemoveRule;
    MlineDictRemoveRule m_mlineRemoveRule;
    ForbidRemoveRule m_forbidRemoveRule;
};
