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

/// Stores the 16-bit value that value points at in the row when it lies in 0 to maximum,
/// compared unsigned so that negative values fail too; false, storing nothing, for any other
/// value or without row, storage or value. When onlyChange, an equal value is not written again.
inline bool pvSysvarRowSetUpTo(const PvSysvarLink *row, const void *value, unsigned maximum,
                               bool onlyChange)
{
    if (!row || !row->storage || !value)
        return false;
    const short v = *static_cast<const short *>(value);
    if (static_cast<unsigned short>(v) > maximum)
        return false;
    auto *stored = static_cast<short *>(row->storage);
    if (!onlyChange || *stored != v)
        *stored = v;
    return true;
}
