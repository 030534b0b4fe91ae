// The name a plot style id stands for, read from the database's plot-style-name dictionary.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbDictionaryWithDefault.h"

#include <string>

/// The name of the plot style id in the database's plot-style-name dictionary; empty without
/// a database, for a null id or when the dictionary does not hold it.
inline std::wstring pvGiPlotStyleName(KtDbDatabase *database, KtDbObjectId styleId)
{
    if (!database || styleId.isNull())
        return {};
    KtDbDictionaryWithDefault *dictionary = nullptr;
    if (database->getPlotStyleNameDictionary(dictionary, KtDb::kForRead) != Tavo::eOk
        || !dictionary)
        return {};
    std::wstring name;
    wchar_t *found = nullptr;
    if (dictionary->nameAt(styleId, found) == Tavo::eOk && found)
        name = found;
    delete[] found;
    (void)dictionary->close();
    return name;
}
