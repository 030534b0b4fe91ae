#pragma once

// Not public: taking the dimension style data of a record given by id, as the objects that carry
// dimension variables do.

#include "KtDbDimStyleTableRecord.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"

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
