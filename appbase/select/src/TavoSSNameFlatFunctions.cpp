// The named-set functions of the function interface: a set is reached by its two-word name in
// the application's list, whose lock is held only for the call.
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbEntity.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolyline.h"
#include "KtEdFlatFunctions.h"
#include "KtEditorImp.h"
#include "KtGeMatrix3d.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"
#include "TavoPickfirstProc.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelectSet.h"
#include "TavoSelectSetList.h"

#include <algorithm>

namespace {

/// The application's list for the span of a call.
class LockedSetList
{
public:
    // The constructor takes the list through getInstance() and the destructor gives it back with
    // unlock(). A pointer obtained from list() or set() is therefore to be used only while this
    // object lives; code that works after the lock copies the set first, as ktedSSSetFirst and
    // ktedXformSS do.
    LockedSetList()
    {
        TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
        m_pList = handle ? handle->getDataPtr() : nullptr;
    }

    ~LockedSetList() { TavoSelectSetListManager::unlock(); }

    // Copying is ruled out because a second object would call unlock() again for a lock taken
    // once.
    LockedSetList(const LockedSetList &) = delete;
    LockedSetList &operator=(const LockedSetList &) = delete;

    TavoSelectSetList *list() const { return m_pList; }

    // A null name, a missing list and an unknown name give the same null result, so callers need a
    // single check. The set stays the property of the list.
    TavoSelectSet *set(const long long *name) const
    {
        return m_pList && name ? m_pList->getSSetByName(name) : nullptr;
    }

private:
    TavoSelectSetList *m_pList = nullptr;
};

/// The id an entity name names; false for a null or invalid name.
bool ssEntityId(const long long *name, KtDbObjectId &id)
{
    // The order matters: the name is validated before it is turned into an id, and && stops at the
    // first failure. A true result guarantees a non-null id, which ktedSSAdd relies on to tell a
    // given entity from an omitted one.
    return name && ktdbValKey(name) == Tavo::eOk && ktdbGetObjectId(id, name) == Tavo::eOk
           && !id.isNull();
}

/// Whether set holds id as a main member.
bool ssHoldsMain(TavoSelectSet &set, const KtDbObjectId &id)
{
    // The search goes by main id alone, so a member that was selected through one of its
    // subentities also counts as holding id.
    return set.findMain(id).isValid();
}

/// Appends an item of code to the chain; null when memory is exhausted.
resbuf *ssAppend(resbuf *&head, resbuf *&tail, int code)
{
    // When the allocation fails, head and tail stay as they were, so the chain remains well linked
    // and a later append continues it without the failed item.
    resbuf *item = ktutNewRb(code);
    if (!item)
        return nullptr;
    // The first item becomes head; later ones are linked behind tail. Both pointers must start as
    // null and be passed together to every append of one chain.
    if (tail)
        tail->rbnext = item;
    else
        head = item;
    tail = item;
    return item;
}

void ssAppendShort(resbuf *&head, resbuf *&tail, short value)
{
    if (resbuf *item = ssAppend(head, tail, RB_SHORT))
        item->resval.rint = value;
}

} // namespace

int ktedSSGet(const wchar_t *mode, const void *firstPoint, const void *secondPoint,
              const resbuf *filter, long long name[2])
{
    return ktedSSGetImpl(mode, firstPoint, secondPoint, filter, name, 0);
}

// The length is set to 0 before the set is looked up, so a caller that ignores the status reads 0
// for an unknown set. Only a null length pointer leaves nothing written.
int ktedSSLength(const long long *set, std::int32_t *length)
{
    if (!length)
        return Tavo::RTFAILED;
    *length = 0;
    LockedSetList sets;
    TavoSelectSet *named = sets.set(set);
    if (!named)
        return Tavo::RTFAILED;
    *length = named->length();
    return Tavo::RTNORMAL;
}

// Gives the entity name of one main member. Valid indexes run from 0 to length - 1: in a set of 3,
// index 2 succeeds while 3 and -1 return RTFAILED.
int ktedSSName(const long long *set, std::int32_t index, long long name[2])
{
    if (!name || index < 0)
        return Tavo::RTFAILED;
    LockedSetList sets;
    TavoSelectSet *named = sets.set(set);
    if (!named || index >= named->length())
        return Tavo::RTFAILED;
    KtDbObjectId mainId;
    // The cast makes the call on a const set, so a const getAt that fills in an id is chosen, not
    // a non-const one.
    if (!static_cast<const TavoSelectSet *>(named)->getAt(index, mainId)
        || ktdbGetHqsName(name, mainId) != Tavo::eOk)
        return Tavo::RTFAILED;
    return Tavo::RTNORMAL;
}

// Deleting succeeds for every non-null name, even when there is no list to delete from; callers
// cannot use the status to learn whether the set existed.
int ktedSSFree(const long long *set)
{
    if (!set)
        return Tavo::RTFAILED;
    LockedSetList sets;
    if (TavoSelectSetList *list = sets.list())
        list->delSelectSet(set);
    return Tavo::RTNORMAL;
}

// A null set asks for a new set whose name is returned in result; a null entity adds nothing. With
// both null the call simply creates an empty set. Adding an entity that is already a main member
// succeeds and leaves the set unchanged.
int ktedSSAdd(const long long *entity, const long long *set, long long result[2])
{
    if (!result)
        return Tavo::RTFAILED;
    KtDbObjectId id;
    // The entity is resolved before a set is created, so a bad entity name does not leave a new,
    // empty set behind in the list.
    if (entity && !ssEntityId(entity, id))
        return Tavo::RTFAILED;
    LockedSetList sets;
    TavoSelectSet *target = nullptr;
    if (set) {
        // The two words are copied before result is written, so result may be the same array as
        // set.
        const long long name[2] = {set[0], set[1]};
        target = sets.set(name);
        if (!target)
            return Tavo::RTFAILED;
        result[0] = name[0];
        result[1] = name[1];
    } else {
        target = sets.list() ? sets.list()->newSelectSet(result) : nullptr;
        if (!target)
            return Tavo::RTFAILED;
    }
    // A null id here can only mean that no entity was given, as ssEntityId has already refused
    // null ids.
    if (!id.isNull() && !ssHoldsMain(*target, id))
        target->append(id);
    return Tavo::RTNORMAL;
}

// Removing an entity that the set does not hold is reported as RTFAILED, the same status as for an
// unknown set or a bad entity name.
int ktedSSDel(const long long *entity, const long long *set)
{
    KtDbObjectId id;
    LockedSetList sets;
    TavoSelectSet *named = sets.set(set);
    if (!named || !ssEntityId(entity, id))
        return Tavo::RTFAILED;
    return named->remove(id) ? Tavo::RTNORMAL : Tavo::RTFAILED;
}

int ktedSSMemb(const long long *entity, const long long *set)
{
    KtDbObjectId id;
    LockedSetList sets;
    TavoSelectSet *named = sets.set(set);
    return named && ssEntityId(entity, id) && ssHoldsMain(*named, id) ? Tavo::RTNORMAL
                                                                      : Tavo::RTFAILED;
}

// Appends one member as a nested list: method, entity name, marker, then one sublist of 0 and a
// point for every point kept. With selType 1, selMode 1 and two points the chain reads (3 name
// marker (0 p1) (0 p2)). The caller keeps head and tail across members, so several records follow
// each other in one chain.
void ktedSetSelEntToResbuf(resbuf *&head, resbuf *&tail, const selected_entity &member,
                           unsigned int flags)
{
    // The selection method and which points of the record describe it.
    enum Points { kNone, kFirst, kCorners, kAll };

    // Without a selection record the method stays 0 and no points are written.
    short method = 0;
    Points points = kNone;
    if (const TavoSelectedEntInfo *info = member.info) {
        switch (info->selType) {
        case 0:
            method = 1;
            points = kFirst;
            break;
        // Here selMode 1 gives method 3 and every other mode gives 2, with all recorded points.
        // selType 2 below differs: modes 0 and 1 give 2 and 3, other modes give 0, and at most two
        // points are written.
        case 1:
            method = info->selMode == 1 ? 3 : 2;
            points = kAll;
            break;
        case 2:
            method = info->selMode == 0 ? 2 : info->selMode == 1 ? 3 : 0;
            points = kCorners;
            break;
        // The method stays 0 for this type, yet the points are still written.
        case 3:
            points = kAll;
            break;
        case 4:
            method = 4;
            points = kAll;
            break;
        default:
            break;
        }
    }
    (void)ssAppend(head, tail, RB_LIST_BEGIN);
    ssAppendShort(head, tail, method);
    if (resbuf *name = ssAppend(head, tail, RB_ENAME)) {
        // An id that cannot be named gets an initialised name key, so the group does not go out
        // with an unset name.
        if (ktdbGetHqsName(name->resval.rlname, member.mainId) != Tavo::eOk)
            ktdbInitHqsNameKey(name->resval.rlname);
    }
    // Bit 2 of flags chooses a 32-bit marker group. Without it the marker is narrowed to 16 bits,
    // so 40000 would come out as -25536; callers with large markers need the flag.
    if (flags & 2) {
        if (resbuf *marker = ssAppend(head, tail, RB_LONG))
            marker->resval.rlong = std::int32_t(member.gsMarker);
    } else {
        ssAppendShort(head, tail, short(member.gsMarker));
    }
    if (member.info && points != kNone) {
        const PvVector<KtGePoint3d> &given = member.info->points;
        // min() guards against records with fewer points than the method describes: a corner pair
        // with one recorded point writes one sublist, and one with four points writes two.
        const int count = points == kFirst     ? std::min(1, given.length())
                          : points == kCorners ? std::min(2, given.length())
                                               : given.length();
        for (int i = 0; i < count; ++i) {
            (void)ssAppend(head, tail, RB_LIST_BEGIN);
            ssAppendShort(head, tail, 0);
            if (resbuf *point = ssAppend(head, tail, RB_POINT3D)) {
                point->resval.rpoint[0] = given[i].x;
                point->resval.rpoint[1] = given[i].y;
                point->resval.rpoint[2] = given[i].z;
            }
            (void)ssAppend(head, tail, RB_LIST_END);
        }
    }
    (void)ssAppend(head, tail, RB_LIST_END);
}

int ktedSSNameX(resbuf **list, const long long *set, std::int32_t index)
{
    return ktedSSNameXEx(list, set, index, 0);
}

// Index -1 lists the whole set, another index lists that member alone. An unknown set or an index
// out of range still returns RTNORMAL with a null list, so callers must check the list itself. The
// chain is handed over to the caller.
int ktedSSNameXEx(resbuf **list, const long long *set, std::int32_t index, unsigned int flags)
{
    if (!list)
        return Tavo::RTFAILED;
    *list = nullptr;
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    // Without a set the result is a placeholder record of method -1, an initialised name key and
    // marker 0. Asking for all members of no set is refused instead.
    if (!set) {
        if (index == -1)
            return Tavo::RTFAILED;
        // An empty member: nothing selected it.
        (void)ssAppend(head, tail, RB_LIST_BEGIN);
        ssAppendShort(head, tail, -1);
        if (resbuf *name = ssAppend(head, tail, RB_ENAME))
            ktdbInitHqsNameKey(name->resval.rlname);
        ssAppendShort(head, tail, 0);
        (void)ssAppend(head, tail, RB_LIST_END);
        *list = head;
        return Tavo::RTNORMAL;
    }
    LockedSetList sets;
    if (TavoSelectSet *named = sets.set(set)) {
        const std::int32_t length = named->length();
        // The loop serves both uses: from 0 to the end for -1, or a single pass that the break
        // below ends. An index such as -5 fails i >= 0 at once, so nothing is appended.
        for (std::int32_t i = index == -1 ? 0 : index; i >= 0 && i < length; ++i) {
            if (const selected_entity *member = named->getAt(i))
                ktedSetSelEntToResbuf(head, tail, *member, flags);
            if (index != -1)
                break;
        }
    }
    *list = head;
    return Tavo::RTNORMAL;
}

// Fills a newly created named set from pickfirst and returns its name in a RB_PICKSET group. The
// set stays in the list for the caller to free with ktedSSFree. Where nothing is selected the new
// set is deleted again and pickfirst becomes a RB_NONE group. The grip set is reported as RB_NONE
// whenever it is asked for.
int ktedSSGetFirst(resbuf **gripSet, resbuf **pickfirst)
{
    if (!pickfirst)
        return Tavo::RTFAILED;
    *pickfirst = nullptr;
    if (gripSet)
        *gripSet = nullptr;
    LockedSetList sets;
    long long name[2] = {0, 0};
    TavoSelectSet *named = sets.list() ? sets.list()->newSelectSet(name) : nullptr;
    TavoPickfirstProc *proc = tavoGetPickfirstProc();
    // The status is ignored on purpose of the flow below: the number of members alone decides
    // whether the set is kept.
    if (named && proc)
        (void)proc->ssgetPickfirst(*named, Tavo::RTNONE);
    if (gripSet)
        *gripSet = ktutNewRb(RB_NONE);
    if (named && named->length() > 0) {
        if ((*pickfirst = ktutNewRb(RB_PICKSET))) {
            (*pickfirst)->resval.rlname[0] = name[0];
            (*pickfirst)->resval.rlname[1] = name[1];
        }
    } else {
        if (named)
            sets.list()->delSelectSet(name);
        *pickfirst = ktutNewRb(RB_NONE);
    }
    return Tavo::RTNORMAL;
}

// Makes pickfirst equal to the named set by difference. With A and B in pickfirst and B and C in
// the set, leaving receives A, and then B and C are passed for adding. A null or unknown set
// leaves wanted empty, so pickfirst is cleared; null returns 1 rather than RTNORMAL.
int ktedSSSetFirst(const long long *set)
{
    TavoSelectSet wanted;
    {
        // The inner scope releases the list's lock before the pickfirst calls and drawing start;
        // they work on the copy.
        LockedSetList sets;
        if (TavoSelectSet *named = sets.set(set))
            wanted = *named;
    }
    if (TavoPickfirstProc *proc = tavoGetPickfirstProc()) {
        // What pickfirst holds and the set does not goes; then the set's members are added.
        TavoSelectSet leaving;
        const TavoSelectSet *current = proc->getPickfirst();
        KtDbObjectId mainId, subId;
        // Members match only if both main and subentity ids agree, so two vertices of one polyline
        // count as different members. getAt returning false ends both loops.
        for (std::int32_t i = 0; current->getAt(i, mainId, subId); ++i) {
            bool kept = false;
            KtDbObjectId otherMain, otherSub;
            for (std::int32_t j = 0; !kept && wanted.getAt(j, otherMain, otherSub); ++j)
                kept = otherMain == mainId && otherSub == subId;
            if (!kept)
                leaving.append(mainId, subId);
        }
        // One repair of the whole screen once both steps are drawn.
        TavoDocContext *context = proc->docContext();
        TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
        TavoGraphics *graphics = data ? data->graphics() : nullptr;
        // The earlier state is remembered so that repairs are re-enabled only if this call
        // disabled them. A caller that had already switched them off keeps them off and does its
        // own repair.
        const bool wasDisabled = graphics && graphics->isRepairDisabled();
        if (graphics)
            graphics->disableRepairScreen(true);
        (void)proc->removeFromPickfirst(&leaving);
        (void)proc->appendToPickfirst(&wanted);
        ktedEditorPickfirstModified();
        if (graphics && !wasDisabled) {
            graphics->disableRepairScreen(false);
            graphics->repairScreenRect(nullptr);
        }
    }
    return set ? int(Tavo::RTNORMAL) : 1;
}

// Works on a copy so that the lock is not held while entities are opened and changed. An empty set
// is refused like an unknown one. The first entity that cannot be opened for write ends the call
// with RTFAILED, and the entities before it stay transformed.
int ktedXformSS(const long long *set, double matrix[4][4])
{
    if (!matrix)
        return Tavo::RTFAILED;
    TavoSelectSet members;
    {
        LockedSetList sets;
        TavoSelectSet *named = sets.set(set);
        if (!named || named->length() == 0)
            return Tavo::RTFAILED;
        members = *named;
    }
    KtGeMatrix3d xform;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            xform(row, column) = matrix[row][column];
    }
    KtDbObjectId id;
    for (std::int32_t i = 0; members.getAt(i, id); ++i) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(id, entity, KtDb::kForWrite) != Tavo::eOk || !entity)
            return Tavo::RTFAILED;
        const KtGeMatrix3d copy = xform;
        (void)entity->transformBy(copy);
        (void)entity->close();
    }
    return Tavo::RTNORMAL;
}

namespace {

/// The 1-based place of vertex among the vertices vertices walks (deleted with it); 0 when it is
/// not there.
std::int32_t ssVertexPlace(KtDbObjectIterator *vertices, const KtDbObjectId &vertex)
{
    // The loop stops at the first match, so place is then the vertex's position: the third vertex
    // gives 3. A null iterator gives 0, which lets the caller pass one for types without vertices.
    std::int32_t place = 0;
    std::int32_t found = 0;
    if (vertices) {
        for (vertices->start(); !vertices->done() && found == 0; vertices->step()) {
            ++place;
            if (vertices->objectId() == vertex)
                found = place;
        }
        delete vertices;
    }
    return found;
}

} // namespace

// Derives a marker from the member alone, with 0 meaning that none could be found. A subentity id
// takes precedence over a pick point, and an entity of no handled type also ends at 0.
std::int32_t getGsMarkerBySelInfo(const selected_entity &member)
{
    KtDbEntity *owner = nullptr;
    if (member.mainId.isNull()
        || ktdbOpenObjectAs(member.mainId, owner, KtDb::kForRead) != Tavo::eOk || !owner)
        return 0;
    std::int32_t marker = 0;
    if (!member.subentId.isNull()) {
        // A vertex of a polyline or mesh: the marker of the edge that starts at it.
        KtDbObjectIterator *vertices = nullptr;
        if (const KtDb2dPolyline *polyline = KtDb2dPolyline::cast(owner))
            vertices = polyline->vertexIterator();
        else if (const KtDb3dPolyline *polyline3d = KtDb3dPolyline::cast(owner))
            vertices = polyline3d->vertexIterator();
        else if (const KtDbPolyFaceMesh *faces = KtDbPolyFaceMesh::cast(owner))
            vertices = faces->vertexIterator();
        else if (const KtDbPolygonMesh *mesh = KtDbPolygonMesh::cast(owner))
            vertices = mesh->vertexIterator();
        marker = ssVertexPlace(vertices, member.subentId);
    } else if (const KtDbPolyline *polyline = KtDbPolyline::cast(owner)) {
        // A pick: the segment under the pick point, seen along the polyline's normal.
        const TavoSelectedEntInfo *info = member.info;
        KtGePoint3d closest;
        double param = 0.0;
        if (info && info->selType == 0 && info->points.length() > 0
            && polyline->getClosestPointTo(info->points[0], polyline->normal(), closest)
                       == Tavo::eOk
            && polyline->getParamAtPoint(closest, param) == Tavo::eOk && param >= 0.0) {
            // Markers count from 1 while parameters count from 0: parameter 2.6 lies on the third
            // segment and gives 3. The end parameter 4.0 of a closed polyline with 4 vertices
            // would give 5 and is held at 4. The inner max keeps the upper bound at 1 or more.
            const std::int32_t segments = std::int32_t(polyline->numVerts());
            marker = std::min(std::int32_t(param) + 1, std::max(segments, 1));
        }
    }
    (void)owner->close();
    return marker;
}
