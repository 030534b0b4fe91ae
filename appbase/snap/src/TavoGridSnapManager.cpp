// The grid snap of a drawing view.

#include "TavoGridSnapManager.h"

ITavoGridSnapManager::~ITavoGridSnapManager() = default;

bool TavoGridSnapManager::doGridSnap(const KtGePoint3d &point, KtGsView *, KtGePoint3d &result)
{
    result = point;
    return true;
}
