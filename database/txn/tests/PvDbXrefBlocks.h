#pragma once

// What the tests of resolving and attaching xrefs build and read back: xref blocks with their
// inserts, layers, and the state of block records.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"

#include <memory>
#include <set>
#include <string>

/// Appends entity to the block record blockId and gives its id; a null id when a step fails (the
/// entity is deleted then).
inline KtDbObjectId pvXrefAppendEntity(KtDbObjectId blockId, KtDbEntity *entity)
{
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(blockId, record, KtDb::kForWrite) != Tavo::eOk) {
        delete entity;
        return KtDbObjectId();
    }
    KtDbObjectId id;
    if (record->appendKtDbEntity(id, entity) == Tavo::eOk)
        (void)entity->close();
    else
        delete entity;
    (void)record->close();
    return id;
}

/// Appends entity to the block record id; false when a step fails (the entity is deleted then).
inline bool pvXrefAppend(KtDbObjectId blockId, KtDbEntity *entity)
{
    return !pvXrefAppendEntity(blockId, entity).isNull();
}

/// The model space of db.
inline KtDbObjectId pvXrefModelSpace(KtDbDatabase &db)
{
    KtDbBlockTable *table = nullptr;
    KtDbObjectId id;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return id;
    (void)table->getAt(L"*Model_Space", id);
    (void)table->close();
    return id;
}

/// The block called name in db, null when there is none (erased records count with erased).
inline KtDbObjectId pvXrefBlock(KtDbDatabase &db, const wchar_t *name, bool erased = false)
{
    KtDbBlockTable *table = nullptr;
    KtDbObjectId id;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return id;
    (void)table->getAt(name, id, erased);
    (void)table->close();
    return id;
}

/// Adds an xref block called name with the saved path to db, and with insert a reference to it
/// in model space; the block's id, null on failure.
inline KtDbObjectId pvXrefAddBlock(KtDbDatabase &db, const wchar_t *name, const wchar_t *path,
                                   bool insert = true)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForWrite) != Tavo::eOk)
        return KtDbObjectId();
    auto *record = new KtDbBlockTableRecord;
    (void)record->setName(name);
    KtDbObjectId id;
    if (table->add(id, record) != Tavo::eOk) {
        (void)table->close();
        delete record;
        return KtDbObjectId();
    }
    (void)table->close();
    (void)record->setPathName(path);
    (void)record->setIsFromExternalReference(true);
    (void)record->close();
    if (insert && !pvXrefAppend(pvXrefModelSpace(db), new KtDbBlockReference(KtGePoint3d(), id)))
        return KtDbObjectId();
    return id;
}

/// Adds a layer called name to db.
inline bool pvXrefAddLayer(KtDbDatabase &db, const wchar_t *name)
{
    KtDbLayerTable *table = nullptr;
    if (db.getLayerTable(table, KtDb::kForWrite) != Tavo::eOk)
        return false;
    auto *layer = new KtDbLayerTableRecord;
    (void)layer->setName(name);
    const bool added = table->add(layer) == Tavo::eOk;
    if (added)
        (void)layer->close();
    else
        delete layer;
    (void)table->close();
    return added;
}

/// The names of the live records of the symbol table tableId.
inline std::set<std::wstring> pvXrefRecordNames(KtDbObjectId tableId)
{
    std::set<std::wstring> names;
    KtDbSymbolTable *table = nullptr;
    if (ktdbOpenObjectAs(tableId, table, KtDb::kForRead) != Tavo::eOk)
        return names;
    KtDbSymbolTableIterator *raw = nullptr;
    (void)table->newIterator(raw, true, true);
    std::unique_ptr<KtDbSymbolTableIterator> it(raw);
    (void)table->close();
    for (; it && !it->done(); it->step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const wchar_t *name = nullptr;
        if (record->getName(name) == Tavo::eOk && name)
            names.insert(name);
        (void)record->close();
    }
    return names;
}

/// What a test reads of an xref block record; valid false when it does not open.
struct PvXrefBlockState
{
    bool valid = false;
    bool erased = false;
    bool isXref = false;
    bool resolved = false;
    std::uint16_t state = 0;
    int entities = 0;
    KtDbDatabase *xrefDb = nullptr;
};

inline PvXrefBlockState pvXrefState(KtDbObjectId id)
{
    PvXrefBlockState out;
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(id, record, KtDb::kForRead, true) != Tavo::eOk)
        return out;
    out.valid = true;
    out.erased = record->isErased();
    out.isXref = record->isFromExternalReference();
    out.resolved = record->isResolved();
    out.state = static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record))
                        ->blockFlags();
    out.xrefDb = record->xrefDatabase(true);
    KtDbBlockTableRecordIterator *it = nullptr;
    if (record->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step())
            ++out.entities;
    }
    delete it;
    (void)record->close();
    return out;
}
