#pragma once

// Not public: where the database functions find the tables of reserved names, installed by the
// module that keeps them.

#include "PvDatabaseExport.h"

/// The lookup of the reserved-name tables (20 global names and their localised forms). Until
/// the module that keeps the tables installs it, there are no reserved names: lookups answer
/// null and tests answer false.
struct PVDATABASE_EXPORT KtDbReservedStringHooks
{
    /// The entry index (0 to 19) of the localised or the global table; null when it is empty.
    const wchar_t *(*reservedString)(int index, bool localised) = nullptr;

    /// The installed lookup; null until installed.
    static const KtDbReservedStringHooks &current();
    /// Installs hooks (null takes them away); answers the former ones.
    static KtDbReservedStringHooks install(const KtDbReservedStringHooks *hooks);
};
