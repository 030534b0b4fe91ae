// The application's string module: its table of texts by id, built while the module loads.

#include <cstdint>
#include <map>

#include "MORVAResTable.h"

#define PV_RES_EXPORT __attribute__((visibility("default")))

using MorvaResTable = std::map<std::int32_t, const wchar_t *>;

extern "C" {

// Every string module exports the same three names. A reference of this module's own code
// through the exported data name binds to the first module of that name in the loader's global
// scope, which may be another module's table; the hidden name always binds here.
__attribute__((visibility("hidden"))) MorvaResTable *pvMorvaResTable = nullptr;

/// The table, id to a text of the module's own constant data; built while the module loads.
PV_RES_EXPORT extern MorvaResTable *m_ResTable __attribute__((alias("pvMorvaResTable")));

/// The load-time initialiser: creates the table and inserts every row.
PV_RES_EXPORT __attribute__((constructor)) void my_init()
{
    if (pvMorvaResTable)
        return;
    pvMorvaResTable = new MorvaResTable();
    for (std::size_t i = 0; i < pvmorvares::kRowCount; ++i)
        pvMorvaResTable->emplace(pvmorvares::kRows[i].id, pvmorvares::kRows[i].text);
}

/// The text of the id, or null for an id the table lacks: an exception must not leave the
/// module, because the callers reach it through a plain function pointer.
PV_RES_EXPORT const wchar_t *loadstring(unsigned int id)
{
    if (!pvMorvaResTable)
        return nullptr;
    // The loaders call every string module through one pointer type.
    const auto found = pvMorvaResTable->find(static_cast<std::int32_t>(id));
    return found == pvMorvaResTable->end() ? nullptr : found->second;
}

} // extern "C"

namespace {

// Released when the module is unloaded; the texts themselves are the module's constants.
__attribute__((destructor)) void releaseMorvaResTable()
{
    delete pvMorvaResTable;
    pvMorvaResTable = nullptr;
}

} // namespace
