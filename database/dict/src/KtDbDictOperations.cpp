// Adding and removing dictionary entries through the flat function interface: the rules of
// each kind of dictionary, and the two exported functions.

#include "KtDbDictOperations.h"

#include "KtDbDatabase.h"
#include "KtDbDictFunctions.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbGroup.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbMlineStyle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlaceHolder.h"
#include "KtDbPlotSettings.h"
#include "KtDbStandardStyleIds.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolUtilities.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <cwchar>

// Sorts a dictionary id into the code that setupRules switches on: 2 for groups, 3 for layouts, 4
// for mline styles, 5 for plot settings, 6 for plot style names, and 0 for anything else, ordinary
// dictionaries included. It only compares ids with those the database reports, so the dictionary
// is not opened.
int ktdbDictType(KtDbObjectId dictId)
{
    KtDbDatabase *db = dictId.database();
    // The null test comes before the comparisons, so a null id cannot match a database dictionary
    // id that is itself null.
    if (db == nullptr || dictId.isNull())
        return 0;
    if (dictId == db->plotSettingsDictionaryId())
        return 5;
    if (dictId == db->layoutDictionaryId())
        return 3;
    if (dictId == db->mLStyleDictionaryId())
        return 4;
    if (dictId == db->groupDictionaryId())
        return 2;
    if (dictId == db->plotStyleNameDictionaryId())
        return 6;
    return 0;
}

// ---- Rules ----------------------------------------------------------------------------------

Tavo::ErrorStatus IDictNameRule::keyNameValidate(KtString &out, const wchar_t *key) const
{
    if (key == nullptr)
        return Tavo::eInvalidKey;
    out = key;
    return Tavo::eOk;
}

Tavo::ErrorStatus IDictShortNameRule::keyNameValidate(KtString &out, const wchar_t *key) const
{
    if (key == nullptr)
        return Tavo::eInvalidKey;
    out = key;
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    // out already holds the key here, so it is filled even when the services reject the name.
    // Without symbol services a non-null key passes unchecked.
    return services ? services->validatePreExtendedSymbolName(key, false) : Tavo::eOk;
}

Tavo::ErrorStatus IDictAddRule::keyExistCheck(const KtDbDictionary *dict, const wchar_t *key) const
{
    return dict != nullptr && dict->has(key) ? Tavo::eDuplicateKey : Tavo::eOk;
}

// Entities are refused before the class is looked at. With m_pClass set, the object must be of
// that class or derived from it; with no class, anything passes except a symbol table record.
bool IDictAddRule::valueTypeValidate(const KtDbObject *object) const
{
    if (object == nullptr || KtDbEntity::cast(object) != nullptr)
        return false;
    const KtRxClass *cls = object->isA();
    if (m_pClass != nullptr)
        return cls != nullptr && (cls == m_pClass || cls->isDerivedFrom(m_pClass));
    return KtDbSymbolTableRecord::cast(object) == nullptr;
}

Tavo::ErrorStatus IDictAddRule::postKeyAdded(KtDbObjectId, const wchar_t *, KtDbObjectId) const
{
    return Tavo::eOk;
}

// Keeps the style's own name equal to its key by opening the new entry for write and renaming it.
// The result is that of setName; the result of close is dropped.
Tavo::ErrorStatus MlineDictAddRule::postKeyAdded(KtDbObjectId, const wchar_t *key,
                                                 KtDbObjectId objectId) const
{
    KtDbMlineStyle *style = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(objectId, style, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus named = style->setName(key);
    (void)style->close();
    return named;
}

Tavo::ErrorStatus IDictRemoveRule::postKeyRemoved(KtDbObjectId, const wchar_t *, KtDbObjectId)
{
    return Tavo::eOk;
}

// Taking an entry out of a dictionary leaves its object alive, so the group is erased here, after
// the entry has gone.
Tavo::ErrorStatus GroupDictRemoveRule::postKeyRemoved(KtDbObjectId, const wchar_t *,
                                                      KtDbObjectId removedId)
{
    KtDbGroup *group = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(removedId, group, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus erased = group->erase(true);
    (void)group->close();
    return erased;
}

Tavo::ErrorStatus MlineDictRemoveRule::postKeyRemoved(KtDbObjectId dictId, const wchar_t *,
                                                      KtDbObjectId removedId)
{
    // The drawing keeps a current style: the standard one takes over from a removed current one.
    if (KtDbDatabase *db = removedId.database(); db && db->cmlstyleID() == removedId) {
        // This runs before the erase below, so that the database's current style does not refer to
        // an erased one. If no standard style is found, the method returns and the removed style
        // is not erased.
        KtDbObjectId standard;
        const Tavo::ErrorStatus es = ktdbStandardMlineStyleId(standard, dictId);
        if (es != Tavo::eOk)
            return es;
        (void)db->setCmlstyleID(standard);
    }
    KtDbMlineStyle *style = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(removedId, style, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus erased = style->erase(true);
    (void)style->close();
    return erased;
}

bool MlineDictRemoveRule::ableToRemoveKey(KtDbObjectId, const wchar_t *key) const
{
    if (key == nullptr || std::wcscmp(key, L"Standard") != 0)
        return false;
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    return ktdbIsMlStyleReferenced(db, key);
}

bool NameObjectDictRemoveRule::ableToRemoveKey(KtDbObjectId dictId, const wchar_t *key) const
{
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(dictId, dict, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbObjectId entry;
    const Tavo::ErrorStatus found = dict->getAt(key, entry);
    (void)dict->close();
    return found == Tavo::eOk && ktdbDictType(entry) > 1;
}

// ---- DictOperations -------------------------------------------------------------------------

DictOperations::DictOperations()
    : m_pRemoveRule(&m_removeRule), m_pAddRule(&m_addRule), m_pNameRule(&m_nameRule)
{}

// Picks the add and remove rules by the code from ktdbDictType. The rule pointers aim at members
// of this same object, so they hold only as long as it lives.
bool DictOperations::setupRules(KtDbObjectId dictId)
{
    switch (ktdbDictType(dictId)) {
    case 2:
        m_addRule = IDictAddRule(KtDbGroup::desc());
        m_pAddRule = &m_addRule;
        m_pRemoveRule = &m_groupRemoveRule;
        break;
    case 3:
        m_addRule = IDictAddRule(KtDbLayout::desc());
        m_pAddRule = &m_addRule;
        m_pRemoveRule = &m_forbidRemoveRule;
        break;
    case 4:
        // The mline rule has a member of its own because it overrides postKeyAdded; assigned to a
        // plain IDictAddRule it would be sliced and lose that override.
        m_mlineAddRule = MlineDictAddRule(KtDbMlineStyle::desc());
        m_pAddRule = &m_mlineAddRule;
        m_pRemoveRule = &m_mlineRemoveRule;
        break;
    case 5:
        m_addRule = IDictAddRule(KtDbPlotSettings::desc());
        m_pAddRule = &m_addRule;
        m_pRemoveRule = &m_forbidRemoveRule;
        break;
    case 6:
        m_addRule = IDictAddRule(KtDbPlaceHolder::desc());
        m_pAddRule = &m_addRule;
        m_pRemoveRule = &m_forbidRemoveRule;
        break;
    default:
        // Code 0 leaves the add and remove pointers as they were: the constructor's defaults on a
        // new object, but the previous dictionary's rules on one that was set up before. The
        // exported functions therefore build a new DictOperations for each call.
        break;
    }
    m_pNameRule = &m_nameRule;
    return true;
}

bool DictOperations::add(const long long *dictName, const wchar_t *key, const long long *objectName)
{
    KtDbObjectId dictId;
    KtDbObjectId objectId;
    if (dictName == nullptr || objectName == nullptr || key == nullptr
        || ktdbGetObjectId(dictId, dictName) != Tavo::eOk
        || ktdbGetObjectId(objectId, objectName) != Tavo::eOk)
        return false;
    KtDbDictionary *dict = nullptr;
    const Tavo::ErrorStatus dictOpen = ktdbOpenObjectAs(dictId, dict, KtDb::kForWrite);
    KtDbObject *object = nullptr;
    // The object is opened even when the dictionary could not be, so the two statuses are kept
    // apart and each one decides below whether its own pointer is closed.
    const Tavo::ErrorStatus objectOpen = ktdbOpenKtDbObject(object, objectId, KtDb::kForWrite);
    bool stored = false;
    // A key in use is refused here, so this path does not reach the branch of setAt that erases
    // the old object and swaps the entry's value. The add rule sees the open object before
    // anything is stored.
    if (dictOpen == Tavo::eOk && objectOpen == Tavo::eOk && !dict->has(key)
        && m_pAddRule->valueTypeValidate(object)) {
        KtDbObjectId id;
        stored = dict->setAt(key, object, id) == Tavo::eOk;
    }
    if (objectOpen == Tavo::eOk)
        (void)object->close();
    if (dictOpen == Tavo::eOk)
        (void)dict->close();
    return stored;
}

// Works in two stages: the dictionary gives up the entry, then the remove rule deals with the
// object that was in it. False can come from either stage, so it does not prove that the entry is
// still there.
bool DictOperations::remove(const long long *dictName, const wchar_t *key, long long *removedName)
{
    KtDbObjectId dictId;
    if (dictName == nullptr || key == nullptr || ktdbGetObjectId(dictId, dictName) != Tavo::eOk)
        return false;
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(dictId, dict, KtDb::kForWrite) != Tavo::eOk)
        return false;
    KtDbObjectId removedId;
    const Tavo::ErrorStatus removed = dict->remove(key, removedId);
    (void)dict->close();
    // The dictionary is closed by now, before the rule runs. The rule gets only dictId and may
    // need to open the dictionary itself, as when a standard mline style is looked up.
    if (removed != Tavo::eOk)
        return false;
    if (!removedId.isNull() && m_pRemoveRule->postKeyRemoved(dictId, key, removedId) != Tavo::eOk)
        return false;
    // The name is written as a pair of long long values, so a caller that passes removedName must
    // provide room for two, as ktdbDictRemove does.
    if (removedName != nullptr)
        (void)ktdbGetHqsName(removedName, removedId);
    return true;
}

// ---- The flat functions ---------------------------------------------------------------------

int ktdbDictAdd(const long long *dictName, const wchar_t *key, const long long *objectName)
{
    KtDbObjectId dictId;
    // The name is checked and resolved here because the rules depend on the dictionary's id; add
    // then resolves the same name again for itself.
    if (ktdbValKey(dictName) != Tavo::eOk || ktdbGetObjectId(dictId, dictName) != Tavo::eOk)
        return RS_ERROR;
    DictOperations operations;
    if (!operations.setupRules(dictId))
        return RS_ERROR;
    return operations.add(dictName, key, objectName) ? RS_NORMAL : RS_ERROR;
}

int ktdbDictRemove(const long long *dictName, const wchar_t *key)
{
    KtDbObjectId dictId;
    if (ktdbValKey(dictName) != Tavo::eOk || ktdbGetObjectId(dictId, dictName) != Tavo::eOk)
        return RS_ERROR;
    DictOperations operations;
    if (!operations.setupRules(dictId))
        return RS_ERROR;
    long long removed[2] = {0, 0};
    return operations.remove(dictName, key, removed) ? RS_NORMAL : RS_ERROR;
}
