// Purging: the filer that takes the references and the controller that runs the walk.

#include "KtDbPurgeFiler.h"

#include "KtDbDatabase.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbStub.h"

#include <set>
#include <utility>

namespace {
void markReferenced(const KtDbObjectId &id)
{
    KtDbStub *stub = id;
    if (stub != nullptr && id.isValid())
        stub->setBits(KtDbStub::kHardReferenced);
}
} // namespace

KtDbPurgeFiler::KtDbPurgeFiler(KtArray<KtDbObjectId> &ids, KtDbPurgeController *controller)
    : m_ids(ids), m_pController(controller)
{}

Tavo::ErrorStatus KtDbPurgeFiler::writeHardPointerId(const KtDbObjectId &id)
{
    if (id.isNull())
        return Tavo::eOk;
    for (int i = m_ids.length() - 1; i >= 0; --i) {
        if (m_ids[i] == id)
            m_ids.removeAt(i);
    }
    markReferenced(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeHardOwnershipId(const KtDbObjectId &id)
{
    if (id.isNull())
        return Tavo::eOk;
    markReferenced(id);
    m_owned.push_back(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeSoftOwnershipId(const KtDbObjectId &id)
{
    if (!id.isNull())
        m_owned.push_back(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeSoftPointerId(const KtDbObjectId &)
{
    return Tavo::eOk;
}

bool KtDbPurgeFiler::getNextOwnedObject(KtDbObjectId &id)
{
    if (m_owned.empty())
        return false;
    id = m_owned.front();
    m_owned.pop_front();
    return true;
}

KtDbCountFiler::KtDbCountFiler(std::map<KtDbObjectId, unsigned int *> counters,
                               KtDbPurgeController *controller)
    : KtDbPurgeFiler(m_none, controller), m_counters(std::move(counters))
{}

Tavo::ErrorStatus KtDbCountFiler::writeHardPointerId(const KtDbObjectId &id)
{
    const auto it = m_counters.find(id);
    if (it != m_counters.end())
        ++*it->second;
    return Tavo::eOk;
}

void KtDbPurgeController::clearReferencedMarks(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (imp == nullptr || imp->handleTable() == nullptr)
        return;
    KtDbStubTableIterator it(imp->handleTable());
    for (KtDbStub *stub = it.stub(); stub; stub = it.next())
        stub->clearBits(KtDbStub::kHardReferenced);
}

Tavo::ErrorStatus KtDbPurgeController::writeHeader(KtDbDatabase *, KtDbPurgeFiler *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeController::writeObject(KtDbObjectId id, KtDbPurgeFiler *)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    return object->close();
}

Tavo::ErrorStatus KtDbPurgeController::purge(KtDbDatabase *db, KtDbPurgeFiler *filer)
{
    if (db == nullptr)
        return Tavo::eNoDatabase;
    clearReferencedMarks(db);
    (void)writeHeader(db, filer);
    // Each owned object is visited once, however often it is owned.
    std::set<KtDbStub *> visited;
    KtDbObjectId id;
    while (filer->getNextOwnedObject(id)) {
        KtDbStub *stub = id;
        if (stub == nullptr || !id.isValid() || stub->isSet(KtDbStub::kStillInFile))
            continue;
        if (!visited.insert(stub).second)
            continue;
        (void)writeObject(id, filer);
    }
    return Tavo::eOk;
}
