// The tracking engine of a drawing view.

#include "TavoAutoSnapManager.h"

ITavoAutoSnapManager::~ITavoAutoSnapManager() = default;

bool TavoAutoSnapManager::doCalculateTrackPath(KtGsView *, const KtGePoint3d &, bool, int, bool,
                                               bool, KtGePoint3d &, int &)
{
    return false;
}

void TavoAutoSnapManager::resetAutoSnapContex() {}

void TavoAutoSnapManager::clearAllContexData() {}

bool TavoAutoSnapManager::isTrackResultChanged()
{
    return false;
}

bool TavoAutoSnapManager::addTemporaryTrackPoint(const KtGePoint3d &, const KtGePoint3d &)
{
    return false;
}
