// What every string module is: a table of texts by numeric id, built while the module loads,
// and its lookup. A module compiles PvStringModule.cpp beside its rows, which it hands out
// through pvStringModuleRows; the three exports are the same in every module.
#pragma once

#include <cstddef>
#include <cstdint>

struct PvStringModuleRow
{
    std::int32_t id;
    const wchar_t *text; // the module's own constant data, never null
};

/// The module's rows and their number; the first row of an id wins. The callers' code holds
/// the ids as fixed numbers: an id never changes its text.
const PvStringModuleRow *pvStringModuleRows(std::size_t &count);
