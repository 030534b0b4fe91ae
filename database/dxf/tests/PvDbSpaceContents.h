#pragma once

// What the corpus tests compare of a loaded drawing: the entities of a space counted by kind and
// the names of its layouts.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbLayout.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbUndeadEntity.h"
#include "KtRxClass.h"

#include <map>
#include <set>
#include <string>

/// Calls visit(record, name) for each record of the block table that opens for read, then closes
/// the record; name is the record's stored name, null when it has none.
template <typename Visit> inline void pvForEachBlockRecord(KtDbBlockTable *table, Visit visit)
{
    KtDbBlockTableIterator *it = nullptr;
    if (table)
        (void)table->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbBlockTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const wchar_t *name = nullptr;
        (void)record->getName(name);
        visit(record, name);
        (void)record->close();
    }
    delete it;
}

/// How many records the block table of db lists, whether they open or not; 0 where the table
/// does not open.
inline int pvBlockRecordCount(KtDbDatabase &db)
{
    int count = 0;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return count;
    KtDbBlockTableIterator *it = nullptr;
    (void)table->newIterator(it);
    for (; it && !it->done(); it->step())
        ++count;
    delete it;
    (void)table->close();
    return count;
}

/// What is wrong with the layout of the space record whose id is id: empty when that layout opens
/// and names the record back.
inline std::string pvSpaceLayoutFault(KtDbBlockTableRecord *record, KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, record->getLayoutId(), KtDb::kForRead) != Tavo::eOk)
        return "the layout does not open";
    const auto *layout = KtDbLayout::cast(object);
    const bool namesBack = layout && layout->getBlockTableRecordId() == id;
    (void)object->close();
    if (!layout)
        return "the layout is not a layout";
    return namesBack ? "" : "the layout names another block record";
}

/// Calls visit(entity) for each entity of the space record whose id is space that opens for
/// read, then closes the entity; nothing when the record does not open.
template <typename Visit> inline void pvForEachSpaceEntity(KtDbObjectId space, Visit visit)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, space, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (KtDbBlockTableRecord::cast(object)->newIterator(it) == Tavo::eOk) {
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            visit(entity);
            (void)entity->close();
        }
    }
    delete it;
    (void)object->close();
}

/// The id of db's model space record (paper space with paper set); null when the block table
/// does not open.
inline KtDbObjectId pvSpaceId(KtDbDatabase &db, bool paper = false)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId space = paper ? table->paperSpaceId() : table->modelSpaceId();
    (void)table->close();
    return space;
}

/// The entities of model space (paper space with paper set) counted by their DXF name; a
/// placeholder counts under the DXF name of the class it stands for.
inline std::map<std::wstring, int> pvSpaceCounts(KtDbDatabase &db, bool paper = false)
{
    std::map<std::wstring, int> counts;
    pvForEachSpaceEntity(pvSpaceId(db, paper), [&](KtDbEntity *entity) {
        const wchar_t *name = entity->isA()->dxfName();
        if (const auto *placeholder = KtDbUndeadEntity::cast(entity)) {
            if (const KtDbProxyClass *record = placeholder->proxyInfo().originalClass())
                name = record->m_pDxfName;
        }
        ++counts[name ? name : L"?"];
    });
    return counts;
}

/// The names of the entries of the layout dictionary that open as layouts.
inline std::set<std::wstring> pvLayoutNames(KtDbDatabase &db)
{
    std::set<std::wstring> names;
    KtDbDictionary *dict = nullptr;
    if (db.getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk)
        return names;
    KtDbDictionaryIterator *it = dict->newIterator();
    for (; it && !it->done(); it->next()) {
        KtDbObject *object = nullptr;
        if (it->getObject(object, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbLayout::cast(object))
            names.insert(it->name());
        (void)object->close();
    }
    delete it;
    (void)dict->close();
    return names;
}
