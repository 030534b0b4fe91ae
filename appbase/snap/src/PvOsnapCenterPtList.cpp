/*
 * Keeps a bounded, owning list of remembered centre points and finds where the entities of a
 * selection set cross. New centres join the list at the back and push out the front ones once it
 * is full, and a square search projects the survivors through a viewport and hands out borrowed
 * pointers to them. The crossing search first turns each set entry into an open operand with
 * geometry in world coordinates, then intersects the pairs whose boxes come close enough, then the
 * kinds that can cross themselves. Its points go straight to the caller's callback, and it shares
 * no state with the list.
 */
#include "PvOsnapCenterPtList.h"

#include "ITavoViewport.h"
#include "KtArray.h"
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbLeader.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbWipeout.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "TavoOSnapManager.h"
#include "TavoSelectSet.h"

#include <memory>
#include <vector>

// ---- PvOsnapCenterPtData / PvOsnapCenterPtList ------------------------------------------------

bool PvOsnapCenterPtData::isEqual(const PvOsnapCenterPtData &other) const
{
    return isEqual(other.point, other.entityId, other.subEntityId, other.gsMarker);
}

// Points match within the geometry library's tolerance, while ids and marker must match exactly.
// The same location reached through two entities therefore counts as two different entries.
bool PvOsnapCenterPtData::isEqual(const KtGePoint3d &otherPoint, const KtDbObjectId &otherEntity,
                                  const KtDbObjectId &otherSubEntity, int otherMarker) const
{
    return point.isEqualTo(otherPoint) && entityId == otherEntity && subEntityId == otherSubEntity
           && gsMarker == otherMarker;
}

PvOsnapCenterPtList::PvOsnapCenterPtList() : m_entries(kMaxLength, 8) {}

PvOsnapCenterPtList::~PvOsnapCenterPtList()
{
    clearList();
}

// The list owns the entry only when this returns true and deletes it later. On false, for null or
// an entry equal to a stored one, ownership stays with the caller.
bool PvOsnapCenterPtList::addToList(PvOsnapCenterPtData *entry)
{
    if (!entry || find(*entry) >= 0)
        return false;
    // Eviction starts at index 0, the longest-held entry, so a full list loses one entry for each
    // one added. A rejected duplicate has returned before this and evicts nothing.
    while (m_entries.length() >= kMaxLength)
        (void)removeFromList(0);
    m_entries.push_back(entry);
    return true;
}

int PvOsnapCenterPtList::find(const PvOsnapCenterPtData &entry) const
{
    return find(entry.point, entry.entityId, entry.subEntityId, entry.gsMarker);
}

int PvOsnapCenterPtList::find(const KtGePoint3d &point, const KtDbObjectId &entityId,
                              const KtDbObjectId &subEntityId, int gsMarker) const
{
    for (int i = 0; i < m_entries.length(); ++i) {
        if (m_entries[i]->isEqual(point, entityId, subEntityId, gsMarker))
            return i;
    }
    return -1;
}

// Deletes the entry as well as its slot, so pointers obtained from at() or the square search
// dangle afterwards, and the indexes behind it drop by one.
bool PvOsnapCenterPtList::removeFromList(int index)
{
    if (index < 0 || index >= m_entries.length())
        return false;
    delete m_entries[index];
    m_entries.removeAt(index);
    return true;
}

void PvOsnapCenterPtList::clearList()
{
    // The array holds raw pointers, so the entries must be deleted before the length is reset. The
    // list can be filled again afterwards.
    for (int i = 0; i < m_entries.length(); ++i)
        delete m_entries[i];
    m_entries.setLogicalLength(0);
}

const PvOsnapCenterPtData *PvOsnapCenterPtList::at(int index) const
{
    return index >= 0 && index < m_entries.length() ? m_entries[index] : nullptr;
}

// The class is compared exactly, so a class derived from one of these three gets the origin too.
// The origin can thus mean either a real centre there or no centre, and the caller has to know the
// kind of curve beforehand.
KtGePoint3d getCenter(const KtDbCurve *curve)
{
    if (!curve)
        return KtGePoint3d::kOrigin;
    KtRxClass *cls = curve->isA();
    if (cls == KtDbCircle::desc())
        return static_cast<const KtDbCircle *>(curve)->center();
    if (cls == KtDbArc::desc())
        return static_cast<const KtDbArc *>(curve)->center();
    if (cls == KtDbEllipse::desc())
        return static_cast<const KtDbEllipse *>(curve)->center();
    return KtGePoint3d::kOrigin;
}

void tavoOSnapCentersInSquare(const PvOsnapCenterPtList &list, const ITavoViewport &viewport,
                              const KtGePoint3d &low, const KtGePoint3d &high,
                              std::vector<const PvOsnapCenterPtData *> &out)
{
    // Matches are appended to out without clearing it. The bounds are inclusive and z is ignored:
    // with low (10, 10) and high (20, 20), a projection at (20, 12) is taken and one at (20.5, 12)
    // is not.
    for (int i = 0; i < list.length(); ++i) {
        const PvOsnapCenterPtData *entry = list.at(i);
        const KtGePoint3d projected = viewport.wcs2rpp(entry->point);
        if (projected.x >= low.x && projected.x <= high.x && projected.y >= low.y
            && projected.y <= high.y)
            out.push_back(entry);
    }
}

// ---- The intersection snap --------------------------------------------------------------------

namespace {

// An entity of the set, opened for read, and its transformed clone when it is nested.
struct CrossSnapOperand
{
    KtDbEntity *opened = nullptr;
    std::unique_ptr<KtDbEntity> clone;
    TavoOSnapCrossEntity entity;
    bool custom = false;

    // Closing happens here on each path, including a resolve that fails after the open. Since the
    // operands live until the crossing search returns, their entities are still open for read
    // while the callback runs.
    ~CrossSnapOperand()
    {
        clone.reset();
        if (opened)
            (void)opened->close();
    }

    const KtDbEntity *geometry() const { return clone ? clone.get() : opened; }
};

// Opens the entry at position (its hit entity when nested, as a clone in WCS); false when it
// cannot take part.
bool crossSnapResolve(TavoSelectSet &set, std::int32_t position, CrossSnapOperand &operand)
{
    const TavoSelectSet::Iterator it = set.iteratorAt(position);
    const selected_entity *entry = it.get();
    if (!entry)
        return false;
    const bool nested = it.isNestedEnt();
    operand.entity.entityId = entry->mainId;
    operand.entity.subEntityId = entry->subentId;
    operand.entity.gsMarker = static_cast<int>(entry->gsMarker);
    // A nested hit has its geometry in the sub-entity, while a direct hit is the main entity
    // itself. Both ids are recorded above in either case for the callback.
    const KtDbObjectId id = nested ? entry->subentId : entry->mainId;
    if (nested)
        (void)it.getFilteredNestedFullPath(operand.entity.path);
    if (ktdbOpenObjectAs(id, operand.opened, KtDb::kForRead) != Tavo::eOk || !operand.opened) {
        // Cleared so that the destructor does not close an entity whose open failed.
        operand.opened = nullptr;
        return false;
    }
    operand.custom = ktdbIsCustomObject(id);
    if (nested) {
        // Nested geometry is stored in its block's coordinates, so it has to be brought into world
        // coordinates before it can be intersected with other entries.
        KtGeMatrix3d toWorld;
        (void)ktdbGetModelToWorldTransform(operand.entity.path, toWorld, false);
        KtDbEntity *copy = nullptr;
        if (operand.opened->getTransformedCopy(toWorld, copy) != Tavo::eOk || !copy) {
            // Covers a failing status that still produced a copy; deleting null is harmless.
            delete copy;
            return false;
        }
        operand.clone.reset(copy);
    }
    return true;
}

// Whether two boxes lie apart by more than the point tolerance along some axis.
bool crossSnapBoxesApart(const KtDbExtents &first, const KtDbExtents &second)
{
    const double tol = KtGeContext::gTol.pointTol();
    const KtGePoint3d lo1 = first.minPoint();
    const KtGePoint3d hi1 = first.maxPoint();
    const KtGePoint3d lo2 = second.minPoint();
    const KtGePoint3d hi2 = second.maxPoint();
    for (int axis = 0; axis < 3; ++axis) {
        // Boxes that only touch are kept, so contact at a shared end is still found. For x ranges
        // 0 to 5 and 5 to 9, neither test holds; for 0 to 5 and 6 to 9, 6 - tol > 5 separates them
        // for a tolerance below 1.
        if (lo1[axis] - tol > hi2[axis] || lo2[axis] - tol > hi1[axis])
            return true;
    }
    return false;
}

// Whether the entity may cross itself: the polyline-like kinds.
bool crossSnapSelfCrossing(const KtDbEntity *entity)
{
    return KtDbPolyline::cast(entity) || KtDb2dPolyline::cast(entity)
           || KtDb3dPolyline::cast(entity) || KtDbSpline::cast(entity) || KtDbSolid::cast(entity)
           || KtDbWipeout::cast(entity) || KtDbRasterImage::cast(entity)
           || KtDbLeader::cast(entity);
}

} // namespace

// True means that the whole pass ran, even if no point turned up. False means an empty set or a
// stop request, and points offered before the stop are not withdrawn.
bool tavoOSnapCrossPoints(const TavoSelectSet &constSet,
                          const std::function<bool()> &shouldContinue,
                          const TavoOSnapCrossOffer &offer)
{
    const auto goOn = [&shouldContinue] { return !shouldContinue || shouldContinue(); };
    if (!goOn() || constSet.isEmpty())
        return false;
    // The iterators read entries through a non-const set; nothing is changed.
    TavoSelectSet &set = const_cast<TavoSelectSet &>(constSet);
    const std::int32_t count = set.length();
    // Every entry is opened (and cloned when nested) once, with its box: two entities whose
    // boxes lie apart cannot cross, so such a pair is not intersected.
    std::vector<std::unique_ptr<CrossSnapOperand>> operands(static_cast<std::size_t>(count));
    std::vector<KtDbExtents> boxes(static_cast<std::size_t>(count));
    std::vector<char> boxed(static_cast<std::size_t>(count), 0);
    for (std::int32_t i = 0; i < count; ++i) {
        auto operand = std::make_unique<CrossSnapOperand>();
        if (!crossSnapResolve(set, i, *operand))
            continue;
        const auto at = static_cast<std::size_t>(i);
        // An entity without extents keeps its operand but is never excluded by the box test, so it
        // is intersected with each partner. A slot left null marks an entry that could not be
        // resolved.
        boxed[at] = operand->geometry()->getGeomExtents(boxes[at]) == Tavo::eOk;
        operands[at] = std::move(operand);
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (!operands[static_cast<std::size_t>(i)])
            continue;
        const CrossSnapOperand &a = *operands[static_cast<std::size_t>(i)];
        // Starting at i + 1 visits each pair once: four usable entries give at most six
        // intersections.
        for (std::int32_t j = i + 1; j < count; ++j) {
            if (!goOn())
                return false;
            if (!operands[static_cast<std::size_t>(j)])
                continue;
            const CrossSnapOperand &b = *operands[static_cast<std::size_t>(j)];
            if (boxed[static_cast<std::size_t>(i)] && boxed[static_cast<std::size_t>(j)]
                && crossSnapBoxesApart(boxes[static_cast<std::size_t>(i)],
                                       boxes[static_cast<std::size_t>(j)]))
                continue;
            // A custom b is the object asked to intersect, also when both are custom; otherwise a
            // is asked. The callback still receives a first and b second, whichever one was asked.
            const KtDbEntity *receiver = b.custom ? b.geometry() : a.geometry();
            const KtDbEntity *argument = b.custom ? a.geometry() : b.geometry();
            KtArray<KtGePoint3d> points;
            // A failing status still offers what the call appended.
            (void)receiver->intersectWith(argument, KtDb::kExtendNeither, points, a.entity.gsMarker,
                                          b.entity.gsMarker);
            if (offer) {
                for (const KtGePoint3d &point : points)
                    offer(point, a.entity, &b.entity);
            }
        }
        // The null second entity tells the callback that the point is a self-crossing of a.
        if (crossSnapSelfCrossing(a.geometry())) {
            KtArray<KtGePoint3d> points;
            (void)a.geometry()->intersectWith(a.geometry(), KtDb::kExtendNeither, points,
                                              a.entity.gsMarker, a.entity.gsMarker);
            if (offer) {
                for (const KtGePoint3d &point : points)
                    offer(point, a.entity, nullptr);
            }
        }
    }
    return true;
}
