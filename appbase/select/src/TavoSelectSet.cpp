#include "TavoSelectSet.h"

#include "KtGePoint3d.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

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

bool tavoPickSelect(const double point[3], TavoSelectSet *set)
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics || !point || !set)
        return false;
    return graphics->pickEntity(KtGePoint3d(point[0], point[1], point[2]), set);
}
