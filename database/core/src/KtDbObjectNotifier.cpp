// The object notifier: the reactor walk bound to database objects.

#include "KtDbObjectNotifier.h"

#include "KtDbImpObject.h"
#include "KtDbNotifierWalk.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbSystemInternals.h"

namespace {

struct ObjectNotifierTraits
{
    using Object = KtDbObject;
    using Reactor = KtDbObjectReactor;

    static KtDbImpObject *imp(const KtDbObject *object)
    {
        return const_cast<KtDbImpObject *>(KtDbSystemInternals::getImpObject(object));
    }

    static KtDbReactorCollection *reactors(KtDbObject *object) { return imp(object)->reactors(); }

    // An object without database, or whose database has no services yet, answers as if it
    // were still being read, which lets a reactor object left in the file be read in.
    static bool readsFromFile(KtDbObject *object)
    {
        KtDbDatabase *db = object->database();
        KtDbObjectDatabaseServices *services = KtDbImpObject::databaseServices();
        return !db || !services || services->isReadingFromFile(db);
    }

    static bool notReadingDxf(KtDbObject *object)
    {
        KtDbDatabase *db = object->database();
        KtDbObjectDatabaseServices *services = KtDbImpObject::databaseServices();
        return !db || !services || !services->isReadingDxf(db);
    }

    static void setIsNotifying(KtDbObject *object, bool notifying)
    {
        imp(object)->setIsNotifying(notifying);
    }

    static Tavo::ErrorStatus openForNotify(KtDbObject *&reactor, KtDbObjectId id)
    {
        return ktdbOpenKtDbObject(reactor, id, KtDb::kForNotify, true);
    }

    static void close(KtDbObject *reactor) { (void)reactor->close(); }

    static void forceRemovePersistentReactor(KtDbObject *object, KtDbObjectId id)
    {
        (void)imp(object)->forceRemovePersistentReactor(id);
    }

    static bool isEntityReactor(KtDbObjectReactor *reactor)
    {
        // Looked up by name: the entity reactor class belongs to the entity layer.
        static KtRxClass *entityReactor = nullptr;
        if (!entityReactor)
            entityReactor = ktrxFindClass(L"AcDbEntityReactor");
        return entityReactor && ktrxIsKindOf(reactor, entityReactor);
    }

    static std::uint32_t state(const KtDbObject *object) { return imp(object)->state(); }

    static bool isErased(const KtDbObject *object) { return imp(object)->isErased(); }
};

} // namespace

void KtDbObjectNotifier::notify()
{
    if (!m_pObject || !KtDbSystemInternals::getImpObject(m_pObject))
        return;
    KtDbObjectNotification<ObjectNotifierTraits> notification;
    notification.object = m_pObject;
    notification.persistentOp = m_persistentOp;
    notification.transientOp = m_transientOp;
    notification.persistentOp2 = m_persistentOp2;
    notification.transientOp2 = m_transientOp2;
    notification.kind = m_kind;
    notification.extra = m_pExtra;
    notification.send(m_pObject->objectId());
}
