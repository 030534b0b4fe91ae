// How an entity keeps the graphics model and its reactors told, its highlighting and its class
// identifier.

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbEntityImp.h"
#include "KtDbEntityReactor.h"
#include "KtDbExUtil.h"
#include "KtDbFullSubentPath.h"
#include "KtDbGuid.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbReactorCollection.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtGsModel.h"
#include "KtRxModuleGlobal.h"

namespace {

/// The entity class identifier {7BC619F9-DA39-49B0-A994-60C03997CDE8}.
constexpr _GUID kEntityGraphicsClassId = {
        0x7BC619F9, 0xDA39, 0x49B0, {0xA9, 0x94, 0x60, 0xC0, 0x39, 0x97, 0xCD, 0xE8}};

// Tells the reactors of imp that its graphics changed: out of line, so that the check of the
// presence bits in notifyModifiedGraphics, where most entities stop, costs no call.
__attribute__((noinline)) void entityTellModifiedGraphics(KtDbEntityImp &imp)
{
    const KtDbEntity *entity = static_cast<const KtDbEntity *>(imp.facade());
    KtDbReactorCollection *reactors = imp.reactors();
    if (!entity || !reactors || reactors->isEmpty() || !imp.objectId().isValid())
        return;
    imp.setIsNotifying(true);
    for (KtDbReactorCollectionIterator it(reactors); !it.done();) {
        const KtDbObjectReactorAdapter *entry = it.entry();
        if (entry->isTransient()) {
            if (KtDbEntityReactor *reactor = KtDbEntityReactor::cast(entry->transientReactor()))
                reactor->modifiedGraphics(entity);
        } else {
            KtDbObject *reactorObject = nullptr;
            if (ktdbOpenKtDbObject(reactorObject, entry->persistentId(), KtDb::kForNotify)
                        == Tavo::eOk
                && reactorObject) {
                reactorObject->modifiedGraphics(entity);
                (void)reactorObject->close();
            }
        }
        if (it.entry() == entry)
            it.step();
    }
    imp.setIsNotifying(false);
}

} // namespace

void KtDbEntityImp::notifyModifiedGraphics()
{
    // Most entities have no reactor list, which the presence bits tell without a look-up.
    if ((presenceBits() & kHasReactors) != 0)
        entityTellModifiedGraphics(*this);
}

void KtDbEntityImp::sendCloneToBeDeletedNotification(KtDbEntity *clone)
{
    const KtDbEntity *entity = static_cast<const KtDbEntity *>(facade());
    KtDbReactorCollection *reactors = this->reactors();
    if (!entity || !reactors || reactors->isEmpty())
        return;
    setIsNotifying(true);
    for (KtDbReactorCollectionIterator it(reactors); !it.done();) {
        const KtDbObjectReactorAdapter *entry = it.entry();
        if (entry->isTransient()) {
            if (KtDbEntityReactor *reactor = KtDbEntityReactor::cast(entry->transientReactor()))
                reactor->dragCloneToBeDeleted(entity, clone);
        }
        if (it.entry() == entry)
            it.step();
    }
    setIsNotifying(false);
}

void KtDbEntityImp::synchronizeToGraphicSystem()
{
    // Without a model in any database (a load's, mostly) there is none of this one's to tell.
    if (!KtDbImpDatabase::anyGsModel() || !isWriteEnabled() || isNotifying() || ownerId().isNull())
        return;
    KtDbDatabase *db = database();
    KtGsModel *model = db ? db->gsModel() : nullptr;
    if (!model)
        return;
    const KtDbObjectId parent = ktdbEfficientOwner(ownerId());
    if (isNewObject())
        model->onAdded(facade(), parent);
    else if (state() & kGraphicsModified)
        model->onModified(facade(), parent);
}

void KtDbEntityImp::recordGraphicsModified(bool setModified)
{
    if (setModified) {
        markGraphicsModified();
        return;
    }
    synchronizeToGraphicSystem();
    if (state() & kGraphicsModified) {
        notifyModifiedGraphics();
        clearStateBits(kGraphicsModified);
    }
}

Tavo::ErrorStatus KtDbEntityImp::queueForGraphicsFlush()
{
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNotInDatabase;
    if (!isWriteEnabled() || !(state() & kGraphicsModified))
        return Tavo::eOk;
    if (KtGsModel *model = db->gsModel())
        model->onModified(facade(), ktdbEfficientOwner(ownerId()));
    notifyModifiedGraphics();
    clearStateBits(kGraphicsModified);
    const KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
    return db == working ? Tavo::eOk : Tavo::eNotCurrentDatabase;
}

void KtDbEntityImp::processDisplayData(bool erased)
{
    if (objectId().isNull() || ownerId().isNull())
        return;
    KtDbDatabase *db = database();
    KtGsModel *model = db ? db->gsModel() : nullptr;
    if (!model)
        return;
    const KtDbObjectId parent = ktdbEfficientOwner(ownerId());
    if (erased)
        model->onErased(facade(), parent);
    else
        model->onAdded(facade(), parent);
}

void KtDbEntityImp::setModified(bool modified)
{
    KtDbStub *stub = static_cast<KtDbStub *>(objectId());
    if (!stub)
        return;
    stub = stub->resolved();
    if (!stub)
        return;
    if (modified)
        stub->setBits(KtDbStub::kModified);
    else
        stub->clearBits(KtDbStub::kModified);
}

Tavo::ErrorStatus KtDbEntityImp::subClose()
{
    // An entity open only for read or notify has no graphics to hand on.
    if (!(state() & (kOpenForWrite | kOpenForUndo)) || objectId().isNull())
        return Tavo::eOk;
    synchronizeToGraphicSystem();
    const std::uint32_t bits = state();
    const bool writeOpen = (bits & kOpenForUndo) != 0
                           || ((bits & kOpenForWrite) != 0 && (bits & kTransactionResident) == 0);
    if (writeOpen && (bits & kGraphicsModified)) {
        // The erase mark stays for the close notices: the object's reactors hear the erase
        // from it, and the close clears it afterwards.
        if (bits & kEraseToggled)
            processDisplayData(isErased());
        notifyModifiedGraphics();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::highlight(const KtDbFullSubentPath &path, bool highlightAll,
                                           bool on) const
{
    if (on)
        assertReadEnabled();
    const PvDbEntityDrawHooks &hooks = PvDbEntityDrawHooks::current();
    if (!s_pServices || !s_pServices->tavoInternalServices() || !hooks.highlight)
        return Tavo::eNotSupportedInDwgApi;
    if (path.subentId().type() == 0) {
        hooks.highlight(objectId(), highlightAll, on);
        return Tavo::eOk;
    }
    KtArray<std::intptr_t> markers;
    const Tavo::ErrorStatus es =
            static_cast<const KtDbEntity *>(facade())->getGsMarkersAtSubentPath(path, markers);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectIdArray &ids = path.objectIds();
    if (ids.isEmpty()) {
        hooks.highlight(objectId(), highlightAll, on);
        return Tavo::eOk;
    }
    for (int i = 0; i < ids.length(); ++i)
        hooks.highlight(ids[i], highlightAll, on);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kEntityGraphicsClassId;
    return Tavo::eOk;
}
