// The candidates that the object-snap engine adds from its remembered centres and from the
// intersections of the entities under the aperture.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoOSnapManager.h"

class KtGsView;
class PvOsnapCenterPtList;
class TavoBestOSnapPointPolicy;

/// Remembers the centre of record (its WCS point, class, ids, path and marker) unless list holds
/// an equal one; whether it was added.
PVAPPBASE_EXPORT bool tavoOSnapRememberCenter(PvOsnapCenterPtList &list,
                                              const TavoOSnapContext::Output &record);

/// Offers to policy, as centre candidates, the remembered centres that lie in the aperture
/// square around cursor (screen pixels of view), oldest first; the number offered.
PVAPPBASE_EXPORT int tavoOSnapOfferCenters(const PvOsnapCenterPtList &list, KtGsView *view,
                                           const KtGePoint3d &cursor,
                                           TavoBestOSnapPointPolicy &policy);
