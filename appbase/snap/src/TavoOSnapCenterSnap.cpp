/*
 * Remembers the centres met during object snapping and offers them again as candidates, along with
 * the points where picked entities cross. _addNewCenterSnapPoint puts a centre into the manager's
 * list; _centerSnap later takes the listed centres that lie in the aperture around the cursor and
 * feeds them to the policy, which keeps the best point. _crossSnap feeds the same policy with
 * intersection records. Because the list belongs to the manager and not to one search, a centre
 * stored earlier can still be offered after the cursor has left its entity.
 */
#include "TavoOSnapCenterSnap.h"

#include "PvOsnapCenterPtList.h"
#include "TavoBestOSnapPointPolicy.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <memory>
#include <vector>

namespace {

// The application viewport of view, else the active one; null without graphics.
const TavoViewport *centerSnapViewportOf(KtGsView *view)
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    if (!graphics)
        return nullptr;
    const TavoViewport *viewport = view ? graphics->viewportOfView(view) : nullptr;
    return viewport ? viewport : graphics->activeTavoViewport();
}

} // namespace

bool tavoOSnapRememberCenter(PvOsnapCenterPtList &list, const TavoOSnapContext::Output &record)
{
    // A centre already listed with the same point, ids and marker is refused, so hovering over one
    // entity does not pile up entries.
    if (list.find(record.point, record.entityId, record.subEntityId, record.gsMarker) >= 0)
        return false;
    auto entry = std::make_unique<PvOsnapCenterPtData>();
    entry->point = record.point;
    entry->entityClass = record.entityClass;
    entry->entityId = record.entityId;
    entry->subEntityId = record.subEntityId;
    entry->path = record.path;
    entry->gsMarker = record.gsMarker;
    // The list takes over the raw pointer when it accepts it. release() has to wait for that,
    // since after a refusal the unique_ptr must still free the entry.
    if (!list.addToList(entry.get()))
        return false;
    (void)entry.release();
    return true;
}

// Returns how many centres went to the policy, not whether one of them was chosen.
int tavoOSnapOfferCenters(const PvOsnapCenterPtList &list, KtGsView *view,
                          const KtGePoint3d &cursor, TavoBestOSnapPointPolicy &policy)
{
    if (list.length() == 0)
        return 0;
    const TavoViewport *viewport = centerSnapViewportOf(view);
    KtGePoint3d low;
    KtGePoint3d high;
    if (!viewport || !tavoOsnapApertureInProjection(view, cursor, low, high))
        return 0;
    std::vector<const PvOsnapCenterPtData *> inside;
    tavoOSnapCentersInSquare(list, *viewport, low, high, inside);
    for (const PvOsnapCenterPtData *entry : inside) {
        TavoOSnapContext::Output record;
        record.mode = TavoOSnapMode::kCenter;
        record.entityClass = entry->entityClass;
        record.entityId = entry->entityId;
        record.subEntityId = entry->subEntityId;
        record.path = entry->path;
        record.gsMarker = entry->gsMarker;
        record.point = entry->point;
        record.pointUcs = viewport->wcs2ucs(entry->point);
        policy.addNewSnapPoint(record);
    }
    return static_cast<int>(inside.size());
}

bool TavoOSnapManager::_crossSnap(KtGsView *view, const KtGePoint3d &, const TavoSelectSet &set,
                                  TavoBestOSnapPointPolicy &policy)
{
    const TavoViewport *viewport = centerSnapViewportOf(view);
    return tavoOSnapCrossPoints(
            set, [this] { return continueOsnapProc(); },
            [&](const KtGePoint3d &point, const TavoOSnapCrossEntity &first,
                const TavoOSnapCrossEntity *second) {
                TavoOSnapContext::Output record;
                record.mode = TavoOSnapMode::kIntersection;
                record.entityId = first.entityId;
                record.subEntityId = first.subEntityId;
                record.path = first.path;
                record.gsMarker = first.gsMarker;
                // For a crossing without a second entity the record keeps its default second ids
                // and path.
                if (second) {
                    record.secondEntityId = second->entityId;
                    record.secondSubEntityId = second->subEntityId;
                    record.secondPath = second->path;
                    record.secondGsMarker = second->gsMarker;
                }
                record.point = point;
                record.pointUcs = viewport ? viewport->wcs2ucs(point) : point;
                policy.addNewSnapPoint(record);
            });
}

// The result tells whether the search may go on, not whether the centre was stored: a duplicate
// still gives true unless the search is interrupted.
bool TavoOSnapManager::_addNewCenterSnapPoint(const TavoOSnapContext::Output &record,
                                              const KtGeMatrix3d *)
{
    if (!continueOsnapProc())
        return false;
    (void)tavoOSnapRememberCenter(getOsCenterPtList(), record);
    return continueOsnapProc();
}

bool TavoOSnapManager::_centerSnap(KtGsView *view, const KtGePoint3d &cursor,
                                   TavoBestOSnapPointPolicy &policy)
{
    (void)tavoOSnapOfferCenters(getOsCenterPtList(), view, cursor, policy);
    return true;
}
