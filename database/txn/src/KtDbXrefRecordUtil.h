#pragma once

// Small helpers the xref managers and the xref graph share: the implementation of a block
// record, its xref state bits, closing what is still open, and iterators over symbol tables.

#include "KtDbBlockTableRecord.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"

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
