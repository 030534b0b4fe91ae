// The parameters LIST's dialogue collects.
#include "ListParameters.h"

ListParameters::ListParameters() = default;

ListParameters::~ListParameters() = default;

void ListParameters::setObjectIdArray(KtArray<KtDbObjectId> ids)
{
    const int stored = m_ids.length();
    const int count = ids.length();
    if (count <= 0)
        return;
    if (m_ids.physicalLength() < stored + count)
        m_ids.setPhysicalLength(stored + count);
    for (int i = 0; i < count; ++i)
        m_ids.append(ids[i]);
}

void ListParameters::getObjectIdArray(KtArray<KtDbObjectId> &ids) const
{
    const int stored = m_ids.length();
    if (ids.physicalLength() < stored) {
        ids.setLogicalLength(0);
        ids.setPhysicalLength(stored);
    }
    ids.setLogicalLength(stored);
    for (int i = 0; i < stored; ++i)
        ids[i] = m_ids[i];
}
