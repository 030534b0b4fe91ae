// The command line's input string indexer.
#include "TavoInputStringIndexer.h"

void TavoInputStringIndexer::addEntry(const wchar_t *text)
{
    if (!text || text[0] == L'\0')
        return;
    m_entries.insert(text);
}

bool TavoInputStringIndexer::contains(const wchar_t *text) const
{
    return text && m_entries.count(text) != 0;
}

TavoInputStringIndexer *tavoGetInputStringIndexer()
{
    static TavoInputStringIndexer s_indexer;
    return &s_indexer;
}
