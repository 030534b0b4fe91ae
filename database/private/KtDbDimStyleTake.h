#pragma once

// Not public: how the objects that carry dimension variables take a dimension style named in a
// DXF file, or the style data of a record given by id.

#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimTableLookUp.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"

/// Sets styleId to the dimension style of name in db; a style the drawing lacks (or no db or
/// name) leaves the one set before.
inline void ktdbTakeDimStyleNamed(KtDbDatabase *db, const wchar_t *name, KtDbObjectId &styleId)
{
    const KtDbObjectId id =
            ktdbDimTableLookUp<KtDbDimStyleTable>(db, name, &KtDbDatabase::getDimStyleTable);
    if (!id.isNull())
        styleId = id;
}

/// Opens recordId for read and hands it to take as a dimension style record (null where it is
/// another kind of object, for take to refuse), closing it after; the open's failure otherwise.
template <class Take> Tavo::ErrorStatus ktdbTakeDimStyleRecord(KtDbObjectId recordId, Take take)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, recordId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const Tavo::ErrorStatus result = take(KtDbDimStyleTableRecord::cast(object));
    (void)object->close();
    return result;
}
