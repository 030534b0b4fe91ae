#pragma once

// Finding the groups of an entity and rebuilding groups after a copy.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbGroup;
class KtDbIdMapping;
class KtDbObject;
class KtDbXData;

/// Groups are found through an entity's persistent reactors, which every group keeps on its
/// members, not by walking the group dictionary.
class PVDATABASE_EXPORT KtDbGroupUtil
{
public:
    KtDbGroupUtil() = delete;

    /// The id opens for read and is a group.
    static bool validateGroupId(const KtDbObjectId &id);
    /// Appends the groups among the object's persistent reactors, in reactor order. eNotInGroup
    /// when the object has no reactors at all; eOk otherwise, also when none is a group.
    static Tavo::ErrorStatus findGroupIdArrayByElement(const KtDbObject *object,
                                                       KtArray<KtDbObjectId> &groups);
    /// The same for an id: eNullEntityPointer for null, the open status.
    static Tavo::ErrorStatus findGroupIdArrayByElement(const KtDbObjectId &id,
                                                       KtArray<KtDbObjectId> &groups);
    /// The groups of id that group pickers may show (not marked not accessible).
    static Tavo::ErrorStatus findAccessableGroupIdArrayByElement(const KtDbObjectId &id,
                                                                 KtArray<KtDbObjectId> &groups);
    /// ids = the live members of the groups, each once, ascending by handle. eOk.
    static Tavo::ErrorStatus getEntitiesByGroups(const KtArray<KtDbObjectId> &groups,
                                                 KtArray<KtDbObjectId> &ids);
    /// A new unnamed selectable group of ids (each once) in db's group dictionary, with a copy of
    /// xdata when given; left open for write. eOk.
    static Tavo::ErrorStatus buildAnonymousGroup(KtDbGroup *&group, KtDbDatabase *db,
                                                 const KtArray<KtDbObjectId> &ids,
                                                 const KtDbXData *xdata);
    /// The same, closed; groupId is its id (null when none was made). eOk.
    static Tavo::ErrorStatus buildAnonymousGroup(KtDbObjectId &groupId, KtDbDatabase *db,
                                                 const KtArray<KtDbObjectId> &ids,
                                                 const KtDbXData *xdata);
    /// Points the 1005 items of the entity's extended data that name the old group at the new
    /// one; the entity is written only when something changed. eOk.
    static Tavo::ErrorStatus replaceGroupIdInXData(const KtDbObjectId &entity,
                                                   const KtDbObjectId &oldGroup,
                                                   const KtDbObjectId &newGroup, KtDbDatabase *db);
    /// A new unnamed group of the copies of source's members, when every member was copied;
    /// true then, with newGroup its id.
    static bool buildGroup(KtDbIdMapping &mapping, KtDbGroup *source, KtDbObjectId &newGroup,
                           bool replaceInXData, KtDbDatabase *db);
    /// After entities were copied: every selectable, accessible group of a copied entity whose
    /// members were all copied is built again for the copies, once.
    static void buildClonedEntsGroupFromSrcGroupDesc(KtDbIdMapping &mapping, bool replaceInXData,
                                                     KtDbDatabase *db);
    /// Takes every group out of the object's persistent reactors; the object is open for write.
    static void removePersistentGroupReactorOnObject(KtDbObject *object);
};
