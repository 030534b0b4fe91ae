// The drawing pass of the tracking engine and the extension data of acquired entities until
// their bodies join: nothing is drawn and no data are found.

#include "TavoAutoSnapManager.h"

void TavoAutoSnapManager::drawOsnapTrackMarks(KtGsView *) {}

Tavo::ErrorStatus _fillExtDataFromEnt(PvTrackOsnapInfo *, const KtDbObjectId &, bool,
                                      const KtGeMatrix3d &, TavoAutoSnapManager *)
{
    return Tavo::eNotImplementedYet;
}
