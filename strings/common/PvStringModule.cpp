// The exports of a string module: the table, its load-time initialiser and the lookup.

#include "PvStringModule.h"

#include <map>
#include <stdexcept>

#define PV_RES_EXPORT __attribute__((visibility("default")))

using PvStringModuleTable = std::map<std::int32_t, const wchar_t *>;

extern "C" {

// Every string module exports the same three names. A reference of this module's own code
// through the exported data name binds to the first module of that name in the loader's global
// scope, which may be another module's table; the hidden name always binds here.
__attribute__((visibility("hidden"))) PvStringModuleTable *pvStringModuleTable = nullptr;

/// The table, id to a text of the module's own constant data; built while the module loads.
PV_RES_EXPORT extern PvStringModuleTable *m_ResTable __attribute__((alias("pvStringModuleTable")));

/// The load-time initialiser: creates the table and inserts every row.
PV_RES_EXPORT __attribute__((constructor)) void my_init()
{
    if (pvStringModuleTable)
        return;
    pvStringModuleTable = new PvStringModuleTable();
    std::size_t count = 0;
    const PvStringModuleRow *rows = pvStringModuleRows(count);
    for (std::size_t i = 0; i < count; ++i)
        pvStringModuleTable->emplace(rows[i].id, rows[i].text);
}

#if PV_STRING_MODULE_THROWS
/// The text of the id. An id the table lacks throws std::out_of_range, with the text the
/// standard map's own lookup gives; the lookups of the system catch it as "no text".
PV_RES_EXPORT const wchar_t *loadstring(unsigned int id)
{
    // The loaders call every string module through one pointer type.
    if (pvStringModuleTable) {
        const auto found = pvStringModuleTable->find(static_cast<std::int32_t>(id));
        if (found != pvStringModuleTable->end())
            return found->second;
    }
    throw std::out_of_range("map::at:  key not found");
}
#else
/// The text of the id, or null for an id the table lacks: an exception must not leave the
/// module, because the callers reach it through a plain function pointer.
PV_RES_EXPORT const wchar_t *loadstring(unsigned int id)
{
    if (!pvStringModuleTable)
        return nullptr;
    // The loaders call every string module through one pointer type.
    const auto found = pvStringModuleTable->find(static_cast<std::int32_t>(id));
    return found == pvStringModuleTable->end() ? nullptr : found->second;
}
#endif

} // extern "C"

namespace {

// Released when the module is unloaded; the texts themselves are the module's constants.
__attribute__((destructor)) void releaseStringModuleTable()
{
    delete pvStringModuleTable;
    pvStringModuleTable = nullptr;
}

} // namespace
