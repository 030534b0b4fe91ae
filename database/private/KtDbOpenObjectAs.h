#pragma once

// Not public: opening an object by id as the class the caller expects.

#include "KtDbObject.h"
#include "KtDbObjectId.h"

/// Opens id in mode as a T; out is null on failure. An object of another class is closed again
/// (eNotThatKindOfClass); a null id gives eNullObjectId.
template <class T> Tavo::ErrorStatus ktdbOpenObjectAs(KtDbObjectId id, T *&out, KtDb::OpenMode mode)
{
    out = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, false);
    if (es != Tavo::eOk)
        return es;
    out = T::cast(object);
    if (out == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}
