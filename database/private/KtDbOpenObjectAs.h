#pragma once

// Not public: opening an object by id as the class the caller expects, and letting a new object
// go again.

#include "KtDbObject.h"
#include "KtDbObjectId.h"

/// Opens id in mode as a T (an erased object only with openErased); out is null on failure. An
/// object of another class is closed again (eNotThatKindOfClass); a null id gives eNullObjectId.
template <class T>
Tavo::ErrorStatus ktdbOpenObjectAs(KtDbObjectId id, T *&out, KtDb::OpenMode mode,
                                   bool openErased = false)
{
    out = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    out = T::cast(object);
    if (out == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

/// Gets rid of a new object a table or dictionary refused: one that never got an id is deleted,
/// one the database took on the way is erased and closed.
inline void ktdbDiscardNewObject(KtDbObject *object)
{
    if (!object)
        return;
    if (object->objectId().isNull()) {
        delete object;
        return;
    }
    (void)object->erase(true);
    (void)object->close();
}
