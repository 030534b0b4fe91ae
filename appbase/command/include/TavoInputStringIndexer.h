// The names that command-line completion offers: commands and system variables.
#pragma once

#include "PvAppBaseExport.h"

#include <cstddef>
#include <set>
#include <string>

/// The command line's input string indexer. It keeps each name once.
class PVAPPBASE_EXPORT TavoInputStringIndexer
{
public:
    /// Adds a name that completion offers; a null or empty text adds nothing.
    void addEntry(const wchar_t *text);
    /// Whether text was added.
    bool contains(const wchar_t *text) const;

    /// The number of names kept.
    std::size_t count() const { return m_entries.size(); }

    /// Forgets every name.
    void clear() { m_entries.clear(); }

private:
    std::set<std::wstring> m_entries;
};

/// The indexer of the command line; it lives for the whole process.
PVAPPBASE_EXPORT TavoInputStringIndexer *tavoGetInputStringIndexer();
