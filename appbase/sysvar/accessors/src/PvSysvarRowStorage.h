// Values kept in a variable's row storage, for the accessors (not public).
#pragma once

#include "PvSysvarLink.h"

/// Copies the row's stored T into value; false, copying nothing, without row, storage or value.
template <typename T> bool pvSysvarRowGet(const PvSysvarLink *row, void *value)
{
    if (!row || !row->storage || !value)
        return false;
    *static_cast<T *>(value) = *static_cast<const T *>(row->storage);
    return true;
}

/// Stores the T that value points at in the row; false, storing nothing, without row, storage
/// or value.
template <typename T> bool pvSysvarRowSet(const PvSysvarLink *row, const void *value)
{
    if (!row || !row->storage || !value)
        return false;
    *static_cast<T *>(row->storage) = *static_cast<const T *>(value);
    return true;
}
