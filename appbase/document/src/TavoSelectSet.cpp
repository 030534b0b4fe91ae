/*
 * Keeps object ids in insertion order, refusing null ids and out-of-range indexes while letting
 * duplicates in.
 */
#include "TavoSelectSet.h"

#include <cstddef>

bool TavoSelectSet::getAt(int index, KtDbObjectId &id) const
{
    if (index < 0 || index >= count())
        return false;
    id = m_ids[std::size_t(index)];
    return true;
}

void TavoSelectSet::append(const KtDbObjectId &id)
{
    if (!id.isNull())
        m_ids.push_back(id);
}
