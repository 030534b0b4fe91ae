// The path processes and drawing of the tracking engine until their bodies join: nothing is
// found and nothing is drawn.

#include "TavoAutoSnapManager.h"

void TavoAutoSnapManager::processPolarTrack(KtGsView *, const KtGePoint3d &, int) {}

bool TavoAutoSnapManager::processXtraAngle(KtGsView *, const KtGePoint3d &, int)
{
    return false;
}

void TavoAutoSnapManager::processExtend(KtGsView *, const KtGePoint3d &, int) {}

void TavoAutoSnapManager::processParallel(KtGsView *, const KtGePoint3d &, int) {}

void TavoAutoSnapManager::processAlignPath(KtGsView *, const KtGePoint3d &, int) {}

bool TavoAutoSnapManager::isHandleObjExtend(const PvAutoSnapTrackData *, unsigned) const
{
    return false;
}

void TavoAutoSnapManager::DrawTrackPath(bool, TavoAutoOSnapTraceLinesDrawable &,
                                        const ResultAutoSnap &)
{}

bool TavoAutoSnapManager::_getAngsFromArcPts(const KtGeEllipArc3d &, const KtGePoint3d &,
                                             const KtGePoint3d &, double &, double &)
{
    return true;
}

void TavoAutoSnapManager::drawOsnapTrackMarks(KtGsView *) {}

Tavo::ErrorStatus _fillExtDataFromEnt(PvTrackOsnapInfo *, const KtDbObjectId &, bool,
                                      const KtGeMatrix3d &, TavoAutoSnapManager *)
{
    return Tavo::eNotImplementedYet;
}
