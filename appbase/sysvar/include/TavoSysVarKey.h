// The key of the system-variable name maps: a name's length and its text, which the map does
// not copy, and the hash the maps use.
#pragma once

#include "PvAppBaseExport.h"

#include <cstddef>
#include <cwchar>

/// A name as a key: the text belongs to the row the map points at and outlives the map.
struct TavoSysVarKey
{
    std::size_t length;
    const wchar_t *text;

    /// Equal when the texts are identical, character for character.
    bool operator==(const TavoSysVarKey &other) const
    {
        return length == other.length && std::wmemcmp(text, other.text, length) == 0;
    }
};

/// The hash of a name: 5361, then h * 33 + c for each character c, in unsigned 32-bit arithmetic.
struct PVAPPBASE_EXPORT PvSysVarKeyHashOp
{
    std::size_t operator()(const TavoSysVarKey &key) const;
};
