#pragma once

// Small helpers the xref managers and the xref graph share: the implementation of a block
// record, its xref state bits, closing what is still open, and iterators over symbol tables.

#include "KtDbBlockTableRecord.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrefManager.h"

#include <cstdint>
#include <memory>

/// The implementation of record; null for null.
inline KtDbImpBlockTableRecord *xrefBlockImp(KtDbBlockTableRecord *record)
{
    return record ? static_cast<KtDbImpBlockTableRecord *>(
                   KtDbSystemInternals::getImpObject(record))
                  : nullptr;
}

/// Sets or clears an xref state bit of a record open for write; the change is marked on it like
/// any other. A record that is not writable is left as it is.
inline void xrefSetBlockState(KtDbBlockTableRecord *record, std::uint16_t bit, bool on)
{
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    if (imp->assertWriteEnabled(false, true) != Tavo::eOk)
        return;
    imp->setBlockFlag(bit, on);
}

/// Closes object when it is open at all; null is allowed.
inline void xrefCloseIfOpen(KtDbObject *object)
{
    if (object && (object->isReadEnabled() || object->isWriteEnabled()))
        (void)object->close();
}

/// A new iterator from the start of table (erased records skipped when skipErased); the table is
/// closed again whatever the answer. The iterator may be null even with eOk.
inline Tavo::ErrorStatus xrefTableIterator(KtDbSymbolTable *table, bool skipErased,
                                           std::unique_ptr<KtDbSymbolTableIterator> &it)
{
    KtDbSymbolTableIterator *raw = nullptr;
    const Tavo::ErrorStatus es = table->newIterator(raw, true, skipErased);
    it.reset(raw);
    (void)table->close();
    return es;
}

/// The same over the table of tableId, opened for read; eInvalidInput for a null id.
inline Tavo::ErrorStatus xrefTableIterator(KtDbObjectId tableId, bool skipErased,
                                           std::unique_ptr<KtDbSymbolTableIterator> &it)
{
    it.reset();
    if (tableId.isNull())
        return Tavo::eInvalidInput;
    KtDbSymbolTable *table = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(tableId, table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    return xrefTableIterator(table, skipErased, it);
}

/// What a manager does with the record after openXrefFile: a record that was looked for stops
/// being "not found" (the block of the first pass becomes the result), then status decides. A
/// read file goes to fileLoaded(); an unloaded or unreferenced xref is made unresolved; an
/// unusable file leaves its path as text in the block, which is made unresolved; a missing file
/// marks the record, which keeps its contents and its resolved flags.
template <class FileLoaded>
Tavo::ErrorStatus xrefAfterOpenFile(KtDbXrefManager &manager, KtDbXrefManager::FileStaus status,
                                    KtDbBlockTableRecord *&record, int iteration,
                                    KtDbObjectId &result, FileLoaded fileLoaded)
{
    if (!manager.currentXrefBlock().isNull() && record) {
        xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefFileNotFound, false);
        if (iteration <= 1 && result.isNull())
            result = manager.currentXrefBlock();
        (void)record->removeTempXrefPath();
    }
    switch (status) {
    case KtDbXrefManager::kXrefFileRead:
        return fileLoaded();
    case KtDbXrefManager::kXrefUnloaded:
    case KtDbXrefManager::kXrefNoReference:
        if (record)
            (void)manager.processXrefUnresolved(record);
        return Tavo::eOk;
    case KtDbXrefManager::kXrefUnusable:
        if (!record)
            return Tavo::eOk;
        (void)manager.createXrefPathTextToBlock(record);
        return manager.processXrefUnresolved(record);
    case KtDbXrefManager::kXrefNotFound:
        if (record)
            xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefFileNotFound, true);
        return Tavo::eOk;
    default:
        return Tavo::eOk;
    }
}

/// The file of record was read into xrefDb: resolver (manager when null) resolves the xref with
/// the drawing ready for attaching; the block of the first pass becomes the result. When that
/// fails the record is made unresolved and the drawing, which is not linked to its block, still
/// goes to the host, so that it is deleted with it and no reference into it stays with the host's
/// blocks. A name that is taken or too long is no failure of the run.
inline Tavo::ErrorStatus xrefResolveReadFile(KtDbXrefManager &manager, KtDbDatabase *&xrefDb,
                                             KtDbBlockTableRecord *&record,
                                             KtDbXrefManager *resolver, int iteration,
                                             KtDbObjectId &result)
{
    KtDbImpDatabase *xrefImp = KtDbSystemInternals::getImpDatabase(xrefDb);
    if (xrefImp)
        (void)xrefImp->readyAttachXref(true);
    const Tavo::ErrorStatus es = (resolver ? resolver : &manager)->resolveXref(xrefDb, record);
    if (xrefImp)
        (void)xrefImp->readyAttachXref(false);
    if (es == Tavo::eOk) {
        if (iteration <= 1 && result.isNull())
            result = manager.currentXrefBlock();
        return Tavo::eOk;
    }
    if (record)
        (void)manager.processXrefUnresolved(record);
    if (xrefDb)
        (void)manager.removeBlockReferencesFromXrefDb(xrefDb);
    if (es == Tavo::eDuplicateRecordName || es == Tavo::eStringTooLong)
        return Tavo::eOk;
    return es;
}
