// The groups of an entity, found through its reactors, and groups rebuilt for copies.

#include "KtDbGroupUtil.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbGroup.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbReactorCollection.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "KtDbXDataEditor.h"
#include "KtRxModuleGlobal.h"

#include <algorithm>
#include <vector>

namespace {

/// Opens id for read as a group; null when it is none (or erased).
KtDbGroup *gutOpenGroup(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    // The null id is turned away before the open call, and the pointer is tested as well as the
    // status, so the cast that follows has an object to work on.
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk
        || !object)
        return nullptr;
    // A group goes back still open for read and the caller has to close it; an object of another
    // class is closed here first.
    if (KtDbGroup *group = KtDbGroup::cast(object))
        return group;
    (void)object->close();
    return nullptr;
}

} // namespace

// Erased groups pass this test too, because the object is opened with the erased flag set, while
// gutOpenGroup refuses them. An id can therefore be valid here and still yield no group there.
bool KtDbGroupUtil::validateGroupId(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) != Tavo::eOk || !object)
        return false;
    // The answer is taken before the close, since the pointer must not be used afterwards.
    const bool group = KtDbGroup::cast(object) != nullptr;
    (void)object->close();
    return group;
}

// Ids are appended to groups without clearing it, so results of several calls can be gathered in
// one array.
Tavo::ErrorStatus KtDbGroupUtil::findGroupIdArrayByElement(const KtDbObject *object,
                                                           KtArray<KtDbObjectId> &groups)
{
    // A null object is treated like an object without reactors: both end in eNotInGroup.
    const KtDbReactorCollection *reactors = object ? object->reactors() : nullptr;
    if (!reactors)
        return Tavo::eNotInGroup;
    for (int i = 0; i < reactors->length(); ++i) {
        // The reactor list mixes entries of several kinds. Those that give no object id, and ids
        // that belong to something other than a group, are passed over.
        const KtDbObjectId id = KtDbImpDatabase::persistentReactorObjectId(reactors->entry(i));
        if (!id.isNull() && validateGroupId(id))
            groups.append(id);
    }
    // This status comes back even when none of the reactors was a group, so a caller that needs a
    // group must look at the length of the array.
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGroupUtil::findGroupIdArrayByElement(const KtDbObjectId &id,
                                                           KtArray<KtDbObjectId> &groups)
{
    if (id.isNull())
        return Tavo::eNullEntityPointer;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead, true);
    if (es != Tavo::eOk)
        return es;
    // The status is kept until the object is closed, so that eNotInGroup reaches the caller
    // without leaving the object open.
    const Tavo::ErrorStatus found = findGroupIdArrayByElement(object, groups);
    (void)object->close();
    return found;
}

// Works in two passes: the group ids are gathered in a local array while the object is open, then
// each group is opened by itself. Erased groups drop out in the second pass because gutOpenGroup
// does not open them.
Tavo::ErrorStatus KtDbGroupUtil::findAccessableGroupIdArrayByElement(const KtDbObjectId &id,
                                                                     KtArray<KtDbObjectId> &groups)
{
    if (id.isNull())
        return Tavo::eNullEntityPointer;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead, true);
    if (es != Tavo::eOk)
        return es;
    KtArray<KtDbObjectId> all;
    // An object without reactors leaves through the status test below with eNotInGroup, and groups
    // is then untouched.
    es = findGroupIdArrayByElement(object, all);
    (void)object->close();
    if (es != Tavo::eOk)
        return es;
    for (int i = 0; i < all.length(); ++i) {
        if (KtDbGroup *group = gutOpenGroup(all[i])) {
            if (!group->isNotAccessible())
                groups.append(all[i]);
            (void)group->close();
        }
    }
    return Tavo::eOk;
}

// Builds the union of the members, ordered by handle value and not by group or position. Groups
// with handles {5, 3} and {3, 9} give 3, 5, 9. A group that cannot be opened is skipped without an
// error.
Tavo::ErrorStatus KtDbGroupUtil::getEntitiesByGroups(const KtArray<KtDbObjectId> &groups,
                                                     KtArray<KtDbObjectId> &ids)
{
    ids.setLogicalLength(0);
    std::vector<KtDbObjectId> sorted;
    // The handle value alone decides order and equality, so the ids are expected to come from one
    // database.
    const auto less = [](const KtDbObjectId &a, const KtDbObjectId &b) {
        return a.handle().value() < b.handle().value();
    };
    for (int g = 0; g < groups.length(); ++g) {
        KtDbGroup *group = gutOpenGroup(groups[g]);
        if (!group)
            continue;
        KtArray<KtDbObjectId> members;
        (void)group->allEntityIds(members);
        (void)group->close();
        for (int i = 0; i < members.length(); ++i) {
            // The vector stays sorted after each insertion, which lower_bound depends on. It
            // yields the first entry not less than the member, so one comparison there is enough
            // to detect a duplicate.
            const auto at = std::lower_bound(sorted.begin(), sorted.end(), members[i], less);
            if (at == sorted.end() || at->handle().value() != members[i].handle().value())
                sorted.insert(at, members[i]);
        }
    }
    for (const KtDbObjectId &id : sorted)
        ids.append(id);
    return Tavo::eOk;
}

// Failure shows as a null group, not in the status, which is eOk on every path. A group that was
// made is handed over open, and the caller closes it.
Tavo::ErrorStatus KtDbGroupUtil::buildAnonymousGroup(KtDbGroup *&group, KtDbDatabase *db,
                                                     const KtArray<KtDbObjectId> &ids,
                                                     const KtDbXData *xdata)
{
    group = nullptr;
    KtDbDictionary *groups = nullptr;
    if (!db || db->getGroupDictionary(groups, KtDb::kForWrite) != Tavo::eOk || !groups)
        return Tavo::eOk;
    auto *made = new KtDbGroup;
    KtDbObjectId id;
    // The group enters the dictionary before its members and extended data are set; the steps
    // after this one work on a group that already has its place in the database.
    const Tavo::ErrorStatus es = groups->setAt(L"*", made, id);
    (void)groups->close();
    if (es != Tavo::eOk) {
        // The dictionary did not take the group, so it is still owned here.
        delete made;
        return Tavo::eOk;
    }
    (void)made->append(ids);
    (void)made->setAnonymous();
    if (xdata)
        (void)made->setXData(*xdata);
    group = made;
    return Tavo::eOk;
}

// Wraps the pointer form for callers that need just the id: the group is closed here, and a null
// id is the sign of failure.
Tavo::ErrorStatus KtDbGroupUtil::buildAnonymousGroup(KtDbObjectId &groupId, KtDbDatabase *db,
                                                     const KtArray<KtDbObjectId> &ids,
                                                     const KtDbXData *xdata)
{
    groupId = KtDbObjectId();
    KtDbGroup *group = nullptr;
    (void)buildAnonymousGroup(group, db, ids, xdata);
    if (group) {
        groupId = group->objectId();
        (void)group->close();
    }
    return Tavo::eOk;
}

// The extended data is copied into the editor, changed there, and written back just when a handle
// was replaced, so an entity without a reference to the old group keeps its data as it is.
Tavo::ErrorStatus KtDbGroupUtil::replaceGroupIdInXData(const KtDbObjectId &entity,
                                                       const KtDbObjectId &oldGroup,
                                                       const KtDbObjectId &newGroup, KtDbDatabase *)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObjectEx(object, entity, KtDb::kForWrite, true, false) != Tavo::eOk || !object)
        return Tavo::eOk;
    KtDbXDataEditor editor;
    (void)editor.syncFromKtDbObjectXData(object);
    if (editor.replaceHandleInXData(oldGroup, newGroup))
        (void)editor.syncToKtDbObjectXData(object);
    (void)object->close();
    return Tavo::eOk;
}

// Makes a new group from the copies of the members of source. It succeeds only when the mapping
// marks each member as cloned: with two of three members copied it returns false and makes
// nothing.
bool KtDbGroupUtil::buildGroup(KtDbIdMapping &mapping, KtDbGroup *source, KtDbObjectId &newGroup,
                               bool replaceInXData, KtDbDatabase *db)
{
    newGroup = KtDbObjectId();
    if (!source)
        return false;
    KtArray<KtDbObjectId> members;
    if (source->allEntityIds(members) == 0)
        return false;
    KtArray<KtDbObjectId> copies;
    for (int i = 0; i < members.length(); ++i) {
        KtDbIdPair pair(members[i], KtDbObjectId(), false);
        if (!mapping.compute(pair) || !pair.isCloned())
            return false;
        // A copy that is null or erased by now is left out without failing the group, so three
        // cloned members with one erased copy give a group of two.
        if (!pair.value().isNull() && !pair.value().isErased())
            copies.append(pair.value());
    }
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    KtDbGroup *group = nullptr;
    (void)buildAnonymousGroup(group, db, copies, nullptr);
    if (!group)
        return false;
    // The id is passed on before the references are changed, because replaceGroupIdInXData needs
    // it as the replacement.
    newGroup = group->objectId();
    // The copies' extended data may refer to the source group: it is to refer to the new one.
    if (replaceInXData) {
        for (int i = 0; i < copies.length(); ++i)
            (void)replaceGroupIdInXData(copies[i], source->objectId(), newGroup, db);
    }
    const KtDbImpObject *sourceImp = KtDbSystemInternals::getImpObject(source);
    // The group was built without extended data, so that of the source is put on it here, unless
    // it is empty.
    if (const KtDbXData *xdata = sourceImp ? sourceImp->getXDataPtr() : nullptr) {
        if (!xdata->isEmpty())
            (void)group->setXData(*xdata);
    }
    (void)group->close();
    return true;
}

// Goes from the cloned pairs back to the source entities and from those to their groups, and hands
// each selectable group to buildGroup. A group found through several entities is rebuilt once.
void KtDbGroupUtil::buildClonedEntsGroupFromSrcGroupDesc(KtDbIdMapping &mapping,
                                                         bool replaceInXData, KtDbDatabase *db)
{
    std::vector<KtDbObjectId> handled;
    KtDbIdMappingIter it(mapping);
    for (it.start(); !it.done(); it.next()) {
        KtDbIdPair pair;
        if (!it.getMap(pair) || !pair.isCloned())
            continue;
        KtArray<KtDbObjectId> groups;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, pair.key(), KtDb::kForRead, false) != Tavo::eOk || !object)
            continue;
        // The object is closed before the group search, which opens it again by its id.
        const bool entity = KtDbEntity::cast(object) != nullptr;
        (void)object->close();
        if (entity)
            (void)findAccessableGroupIdArrayByElement(pair.key(), groups);
        for (int g = 0; g < groups.length(); ++g) {
            if (std::find(handled.begin(), handled.end(), groups[g]) != handled.end())
                continue;
            // The group is noted before it is opened or built, so one that fails or is not
            // selectable is not tried again for its next member.
            handled.push_back(groups[g]);
            KtDbGroup *group = gutOpenGroup(groups[g]);
            if (!group)
                continue;
            if (group->isSelectable()) {
                KtDbObjectId made;
                (void)buildGroup(mapping, group, made, replaceInXData, db);
            }
            (void)group->close();
        }
    }
}

void KtDbGroupUtil::removePersistentGroupReactorOnObject(KtDbObject *object)
{
    // The ids are collected first because removing a reactor while walking the reactor list would
    // shift its entries. For a null object the list stays empty and the loop does not touch the
    // pointer.
    KtArray<KtDbObjectId> groups;
    (void)findGroupIdArrayByElement(object, groups);
    for (int i = 0; i < groups.length(); ++i)
        (void)object->removePersistentReactor(groups[i]);
}
