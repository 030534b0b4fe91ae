// Deep clone and wblock clone of objects: begin, clone, end and abort steps over one id mapping.

#include "KtDbDeepClone.h"

#include "KtDbDatabase.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"

Tavo::ErrorStatus KtDbDatabase::deepCloneObjects(const KtArray<KtDbObjectId> &ids,
                                                 KtDbObjectId owner, KtDbIdMapping &idMap,
                                                 bool deferTranslation)
{
    return m_pImpl->deepCloneObjects(ids, owner, idMap, deferTranslation);
}

Tavo::ErrorStatus KtDbDatabase::wblockCloneObjects(const KtArray<KtDbObjectId> &ids,
                                                   KtDbObjectId owner, KtDbIdMapping &idMap,
                                                   int duplicateRule, bool deferTranslation)
{
    return m_pImpl->wblockCloneObjects(ids, owner, idMap, duplicateRule, deferTranslation);
}

void KtDbDatabase::abortDeepClone(KtDbIdMapping &idMap)
{
    m_pImpl->abortDeepClone(idMap);
}

Tavo::ErrorStatus KtDbImpDatabase::deepCloneObjects(const KtArray<KtDbObjectId> &, KtDbObjectId,
                                                    KtDbIdMapping &, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpDatabase::wblockCloneObjects(const KtArray<KtDbObjectId> &, KtDbObjectId,
                                                      KtDbIdMapping &, int, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpDatabase::beginDeepClone(KtDbIdMapping &, KtDbDatabase *, KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpDatabase::beginWblockClone(KtDbIdMapping &, KtDbDatabase *, KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpDatabase::doDeepCloneObjects(KtDbDatabase *, const KtArray<KtDbObjectId> &,
                                                      KtDbObject *, KtDbIdMapping &, bool,
                                                      KtDbBlockTableRecord *, KtDbDictionary *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpDatabase::endDeepClone(KtDbIdMapping &, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpDatabase::endWblockClone(KtDbIdMapping &, bool)
{
    return Tavo::eNotImplementedYet;
}

void KtDbImpDatabase::abortDeepClone(KtDbIdMapping &) {}

void KtDbImpDatabase::abortWblockClone(KtDbIdMapping &) {}

void xlateOwners(KtDbIdMapping &, PvVector<KtDbObject *> *) {}

void xlateObjects(KtDbIdMapping &) {}

Tavo::ErrorStatus cloneIfNotCloned(KtDbDatabase *, KtDbObjectId &, KtDbIdMapping &, KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus xlateDatabaseReference(KtDbDatabase *, KtDbDatabase *, KtDbDatabaseIdSetter,
                                         KtDbIdMapping &, KtDbDatabaseIdGetter)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus xlateImpDatabaseReference(KtDbImpDatabase *, KtDbImpDatabaseIdSetter,
                                            KtDbIdMapping &, KtDbImpDatabase *,
                                            KtDbImpDatabaseIdGetter)
{
    return Tavo::eNotImplementedYet;
}
