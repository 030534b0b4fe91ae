// The centres that the centre snap remembers between snaps, and the intersection candidates of
// the entities under the aperture.
#pragma once

#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "PvVector.h"

#include <functional>
#include <vector>

class ITavoViewport;
class KtDbCurve;
class KtGeMatrix3d;
class KtRxClass;
class TavoSelectSet;

/// One remembered centre: its WCS point and the entity it was found on.
struct PVAPPBASE_EXPORT PvOsnapCenterPtData
{
    KtGePoint3d point;
    KtRxClass *entityClass = nullptr;
    KtDbObjectId entityId;
    KtDbObjectId subEntityId;
    /// The containers of a nested entity, outermost first.
    PvVector<KtDbObjectId> path;
    int gsMarker = 0;

    /// Same point (within the global tolerance), entity, sub-entity and marker.
    bool isEqual(const PvOsnapCenterPtData &other) const;
    bool isEqual(const KtGePoint3d &point, const KtDbObjectId &entityId,
                 const KtDbObjectId &subEntityId, int gsMarker) const;
};

/// The last centres found, oldest first, at most kMaxLength; the list owns its entries.
class PVAPPBASE_EXPORT PvOsnapCenterPtList
{
public:
    static constexpr int kMaxLength = 6;

    PvOsnapCenterPtList();
    ~PvOsnapCenterPtList();
    PvOsnapCenterPtList(const PvOsnapCenterPtList &) = delete;
    PvOsnapCenterPtList &operator=(const PvOsnapCenterPtList &) = delete;

    /// Takes entry over, removing and destroying the oldest when the list is full; false (entry
    /// still the caller's) for null or an entry equal to one held.
    bool addToList(PvOsnapCenterPtData *entry);
    /// The index of the entry equal to entry, or -1.
    int find(const PvOsnapCenterPtData &entry) const;
    int find(const KtGePoint3d &point, const KtDbObjectId &entityId,
             const KtDbObjectId &subEntityId, int gsMarker) const;
    /// Removes and destroys the entry at index; false out of range.
    bool removeFromList(int index);
    /// Destroys every entry.
    void clearList();

    int length() const { return m_entries.length(); }

    /// The entry at index; null out of range.
    const PvOsnapCenterPtData *at(int index) const;

private:
    PvVector<PvOsnapCenterPtData *> m_entries;
};

/// The centre of a circle, arc or ellipse (the exact classes); the origin for any other curve
/// and for null.
PVAPPBASE_EXPORT KtGePoint3d getCenter(const KtDbCurve *curve);

/// The remembered centres whose point, taken to the view's projection space by viewport, lies in
/// the square from low to high (x and y, bounds included), oldest first.
PVAPPBASE_EXPORT void tavoOSnapCentersInSquare(const PvOsnapCenterPtList &list,
                                               const ITavoViewport &viewport,
                                               const KtGePoint3d &low, const KtGePoint3d &high,
                                               std::vector<const PvOsnapCenterPtData *> &out);

/// An entity of an intersection candidate as the selection set holds it.
struct PVAPPBASE_EXPORT TavoOSnapCrossEntity
{
    KtDbObjectId entityId;
    KtDbObjectId subEntityId;
    PvVector<KtDbObjectId> path;
    int gsMarker = 0;
};

/// What the intersection snap offers: a WCS point, the first entity and the second one (null for
/// a point where an entity crosses itself).
using TavoOSnapCrossOffer =
        std::function<void(const KtGePoint3d &point, const TavoOSnapCrossEntity &first,
                           const TavoOSnapCrossEntity *second)>;

/// Intersects every pair of the set's entities (nested ones in WCS, through clones moved by
/// their containers' transform) and the polyline-like ones with themselves, offering each point
/// once with the entities of its pair. shouldContinue is asked first and before each pair; false
/// when it said no or the set is empty, true otherwise.
PVAPPBASE_EXPORT bool tavoOSnapCrossPoints(const TavoSelectSet &set,
                                           const std::function<bool()> &shouldContinue,
                                           const TavoOSnapCrossOffer &offer);
