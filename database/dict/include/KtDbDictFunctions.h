#pragma once

// Adding and removing dictionary entries through the flat function interface. Both answer
// RS_NORMAL on success and RS_ERROR otherwise, also for an entity name whose check word is wrong
// or that names nothing.

#include "PvDatabaseExport.h"

/// Stores the object of objectName under key in the dictionary of dictName, when the key is
/// new (letter case aside) and the dictionary takes objects of that kind: a group dictionary
/// only groups, the layout dictionary only layouts, and so on; no dictionary takes an entity,
/// and a plain one no symbol table record.
extern "C" PVDATABASE_EXPORT int ktdbDictAdd(const long long *dictName, const wchar_t *key,
                                             const long long *objectName);
/// Removes key from the dictionary of dictName; a removed group or multiline style is erased
/// (the standard style becomes current in place of a current one).
extern "C" PVDATABASE_EXPORT int ktdbDictRemove(const long long *dictName, const wchar_t *key);
