#pragma once

// Not public: finding a record of a symbol table by name, as the dimension filers do.

#include "KtDbDatabase.h"
#include "KtDbObjectId.h"

/// The id of name in the table that open opens; null when the table or the name is missing.
template <class Table>
KtDbObjectId ktdbDimTableLookUp(KtDbDatabase *db, const wchar_t *name,
                                Tavo::ErrorStatus (KtDbDatabase::*open)(Table *&, KtDb::OpenMode)
                                        const)
{
    KtDbObjectId id;
    Table *table = nullptr;
    if (!db || !name || (db->*open)(table, KtDb::kForRead) != Tavo::eOk || !table)
        return id;
    if (table->getAt(name, id) != Tavo::eOk)
        id = KtDbObjectId();
    (void)table->close();
    return id;
}
