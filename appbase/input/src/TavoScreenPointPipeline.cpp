// The screen-point pipeline of the user interaction: from a pointer position to the input point.

#include "TavoUserInteraction.h"

void TavoUserInteraction::_handleScreenPoint(ITavoCoreUIOContext *) {}

bool TavoUserInteraction::_doSpaceSwitch(KtGsView *, KtGsView *)
{
    return false;
}

void TavoUserInteraction::calcOrthoPoint(const KtGePoint3d &, const KtGePoint3d &cursor,
                                         KtGePoint3d &out) const
{
    out = cursor;
}

bool TavoUserInteraction::_calTanPoint(const KtDbObjectId &, const KtGePoint3d &,
                                       const KtGePoint3d &, const KtGeMatrix3d &, KtGePoint3d &,
                                       bool &unsupported) const
{
    unsupported = false;
    return false;
}

TavoUserInteraction::TangentBaseResult
TavoUserInteraction::_updateRubberBandBasePoint(TavoGraphics *, const KtGePoint3d &)
{
    return kTangentBaseUnchanged;
}

void TavoUserInteraction::updateRubberBand(const KtGePoint3d &) {}

void TavoUserInteraction::setDisplayRubberband(bool) {}

void TavoUserInteraction::_updateCoordText(const KtGePoint3d &) {}
