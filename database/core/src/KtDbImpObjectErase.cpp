// Erasure, hand-over and id swapping of objects, and the recording of their undo data.
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbBlockReference.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbEntityContainerHooks.h"
#include "KtDbExUtil.h"
#include "KtDbHandle.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtDbXData.h"
#include "KtGsModel.h"
#include "KtRxClass.h"
#include "PvDbCaughtStatus.h"
#include "TavoResBuf.h"

#include <utility>

namespace {

KtDbEntityContainerHooks g_ecHooks;

// Classes whose entity container follows the object that owns it.
bool ecHasEntityContainer(const KtDbObject *object)
{
    return ktrxIsKindOf(object, KtDb2dPolyline::desc())
           || ktrxIsKindOf(object, KtDb3dPolyline::desc())
           || ktrxIsKindOf(object, KtDbPolygonMesh::desc())
           || ktrxIsKindOf(object, KtDbPolyFaceMesh::desc())
           || ktrxIsKindOf(object, KtDbBlockReference::desc());
}

// The graphics model of db; null without database, services or model.
KtGsModel *ecGsModel(KtDbDatabase *db)
{
    KtDbObjectDatabaseServices *services = KtDbImpObject::databaseServices();
    return db && services ? services->gsModel(db) : nullptr;
}

// Keeps an object's fields in memory and gives them back with every id put through an id
// mapping: ids without a pair, or whose pair maps to the null id, come back unchanged.
class EcXlateFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit EcXlateFiler(const KtDbIdMapping &idMap) : m_idMap(idMap) {}

    int filerType() const override { return KtDb::kIdXlateFiler; }

    Tavo::ErrorStatus readHardOwnershipId(KtDbHardOwnershipId *id) override
    {
        return translated(KtDbDwgFilerBase::readHardOwnershipId(id), id);
    }

    Tavo::ErrorStatus readSoftOwnershipId(KtDbSoftOwnershipId *id) override
    {
        return translated(KtDbDwgFilerBase::readSoftOwnershipId(id), id);
    }

    Tavo::ErrorStatus readHardPointerId(KtDbHardPointerId *id) override
    {
        return translated(KtDbDwgFilerBase::readHardPointerId(id), id);
    }

    Tavo::ErrorStatus readSoftPointerId(KtDbSoftPointerId *id) override
    {
        return translated(KtDbDwgFilerBase::readSoftPointerId(id), id);
    }

    void rewind() { (void)buffer().setPosition(0); }

private:
    Tavo::ErrorStatus translated(Tavo::ErrorStatus es, KtDbObjectId *id) const
    {
        if (es != Tavo::eOk || !id || id->isNull())
            return es;
        KtDbIdPair pair(*id, KtDbObjectId(), false);
        if (m_idMap.compute(pair) && !pair.value().isNull())
            *id = pair.value();
        return es;
    }

    const KtDbIdMapping &m_idMap;
};

} // namespace

const KtDbEntityContainerHooks &KtDbEntityContainerHooks::current()
{
    return g_ecHooks;
}

KtDbEntityContainerHooks KtDbEntityContainerHooks::install(const KtDbEntityContainerHooks *hooks)
{
    const KtDbEntityContainerHooks former = g_ecHooks;
    g_ecHooks = hooks ? *hooks : KtDbEntityContainerHooks();
    return former;
}

// Undo recording.

bool KtDbImpObject::recordsUndo() const
{
    if (m_objectId.isNull() || (m_state & (kNewObject | kUndoDisabled | kCancelling)))
        return false;
    KtDbDatabase *db = database();
    KtDbObjectDatabaseServices *services = databaseServices();
    if (!db || !services || services->isUndoRecordingDisabled(db))
        return false;
    return !rollingBack();
}

Tavo::ErrorStatus KtDbImpObject::writeFullState(KtDbDwgFiler *recorder)
{
    // Classes that do not file yet leave the record without state; the record itself stands.
    // The image is the whole object, extended data included, as the replay reads it back.
    if (m_pFacade)
        (void)m_pFacade->dwgOut(recorder);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::_readyForRecordingModify(bool autoUndo, TavoUndo::OptionCode code)
{
    if (!recordsUndo())
        return Tavo::eOk;
    KtDbDatabase *db = database();
    KtDbDwgFiler *filer = getUndoFilerPtr();
    // Only the database's undo controller makes recorders, and it makes undo filers.
    if (filer && filer->filerType() != KtDb::kUndoFiler)
        return Tavo::eOk;
    auto *recorder = static_cast<KtDbDwgUndoFiler *>(filer);
    auto makeRecorder = [&]() -> bool {
        KtDbUndoController *controller = databaseServices()->undoController(db);
        recorder = controller ? controller->createDbUndoFiler(stub(), TavoUndo::kObjectRecord)
                              : nullptr;
        if (!recorder)
            return false;
        setUndoFilerPtr(recorder);
        return true;
    };

    if (isTransactionResident()) {
        const int depth = databaseServices()->transactionDepth(db);
        if (!recorder && !makeRecorder())
            return Tavo::eOutOfMemory;
        // Each open transaction level learns where its records begin. A level that starts here
        // gets a full state of its own, so that its abort finds the state it began with.
        const int position = static_cast<int>(recorder->tell());
        const int levels = recorder->getNumOfTransactionOffsets();
        const bool levelStarts = levels == 0 || levels < depth;
        while (recorder->getNumOfTransactionOffsets() < depth)
            recorder->pushTransactionOffset(position);
        if (!levelStarts && autoUndo && (m_state & kFullUndoWritten))
            return Tavo::eOk;
    } else if (autoUndo && (m_state & kFullUndoWritten)) {
        return Tavo::eOk;
    }
    if (!recorder && !makeRecorder())
        return Tavo::eOutOfMemory;

    if (recorder->m_curSubRecordStart >= 0) {
        const Tavo::ErrorStatus es = recorder->writeOffset(recorder->m_curSubRecordStart);
        if (es != Tavo::eOk)
            return es;
    }
    recorder->m_curSubRecordStart = static_cast<int>(recorder->tell());
    if (autoUndo) {
        const Tavo::ErrorStatus es = recorder->writeSubOpCode(TavoUndo::kFullState);
        if (es != Tavo::eOk)
            return es;
        (void)writeFullState(recorder);
        m_state |= kFullUndoWritten;
        return Tavo::eOk;
    }
    m_state |= kPartialUndoWritten;
    return recorder->writeSubOpCode(code);
}

void KtDbImpObject::saveObjectUndoData()
{
    // Most closes have no recorder, which the presence bits tell before the database is asked.
    if (!(presenceBits() & kHasUndoFiler) || m_objectId.isNull()
        || (m_state & (kUndoDisabled | kCancelling)) || rollingBack())
        return;
    KtDbDwgFiler *filer = getUndoFilerPtr();
    if (!filer)
        return;
    if (filer->filerType() == KtDb::kUndoFiler && filer->tell() > 0) {
        // A recorder whose data did not reach the controller stays, so nothing is lost.
        if (static_cast<KtDbDwgUndoFiler *>(filer)->flushOut() != Tavo::eOk)
            return;
    }
    deleteUndoFiler();
    m_state &= ~(kPartialUndoWritten | kFullUndoWritten);
}

Tavo::ErrorStatus KtDbImpObject::_handleCloseNewCreateObj()
{
    (void)assertWriteEnabled(false, false);
    return _readyForRecordingModify(false, TavoUndo::kAppend);
}

Tavo::ErrorStatus KtDbImpObject::_setStubRedirected(bool keepObject)
{
    const Tavo::ErrorStatus es = _readyForRecordingModify(false, TavoUndo::kStubRedirected);
    if (es != Tavo::eOk)
        return es;
    KtDbDwgFiler *recorder = getUndoFilerPtr();
    if (!recorder || !(m_state & kPartialUndoWritten))
        return Tavo::eOk;
    (void)recorder->writeBool(keepObject);
    if (keepObject) {
        (void)recorder->writeAddress(m_pFacade);
        return Tavo::eOk;
    }
    const KtRxClass *cls = m_pFacade ? m_pFacade->isA() : nullptr;
    (void)recorder->writeString(cls ? cls->name() : L"");
    return writeFullState(recorder);
}

Tavo::ErrorStatus KtDbImpObject::_setUndidStubRedirected(KtDbStub *target, bool keepObject)
{
    m_state &= ~kNewObject;
    const Tavo::ErrorStatus es = _readyForRecordingModify(false, TavoUndo::kStubRedirectionUndone);
    if (es != Tavo::eOk)
        return es;
    KtDbDwgFiler *recorder = getUndoFilerPtr();
    if (!recorder || !(m_state & kPartialUndoWritten))
        return Tavo::eOk;
    (void)recorder->writeBool(keepObject);
    (void)recorder->writeHardPointerId(KtDbObjectId(target));
    return Tavo::eOk;
}

KtDbDwgFiler *KtDbImpObject::beginPartialUndoRecord(const KtRxClass *cls, short code,
                                                    bool skipWhileCancelling)
{
    std::uint32_t skip = kUndoDisabled | kFullUndoWritten;
    if (skipWhileCancelling)
        skip |= kCancelling;
    if (isNewObject() || (m_state & skip) || !database())
        return nullptr;
    KtDbObjectDatabaseServices *services = databaseServices();
    if (!services || services->isUndoRecordingDisabled(database())
        || services->isRollingBack(database()))
        return nullptr;
    if (assertWriteEnabled(false, true) != Tavo::eOk)
        return nullptr;
    KtDbDwgFiler *filer = getUndoFilerPtr();
    if (!filer || !(m_state & kPartialUndoWritten))
        return nullptr;
    (void)filer->writeAddress(cls);
    (void)filer->writeInt16(code);
    return filer;
}

Tavo::ErrorStatus KtDbImpObject::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *)
{
    if (!undoFiler)
        return Tavo::eNullPtr;
    short code = 0;
    Tavo::ErrorStatus es = undoFiler->readInt16(&code);
    if (es != Tavo::eOk)
        return es;
    const auto opCode = static_cast<unsigned short>(code);
    // Reactor records are taken without restoring the reactor list.
    if (opCode == TavoUndo::kReactorRemoved || opCode == TavoUndo::kReactorAdded)
        return Tavo::eOk;
    if (opCode != TavoUndo::kIdSwap)
        return Tavo::eNotApplicable;
    KtDbHardPointerId otherId;
    bool swapXData = false;
    bool swapExtDicts = false;
    if ((es = undoFiler->readHardPointerId(&otherId)) != Tavo::eOk
        || (es = undoFiler->readBool(&swapXData)) != Tavo::eOk
        || (es = undoFiler->readBool(&swapExtDicts)) != Tavo::eOk)
        return es;
    (void)swapIdWith(otherId, swapXData, swapExtDicts);
    return Tavo::eOk;
}

// Erasure.

Tavo::ErrorStatus KtDbImpObject::erase(bool erasing)
{
    (void)assertWriteEnabled(false, false);
    if (m_objectId.isNull())
        return Tavo::eNoDatabase;
    if (!m_pFacade)
        return Tavo::ePermanentlyErased;
    KtDbStub *own = stub();
    if (own->isSet(KtDbStub::kErased) == erasing)
        return Tavo::eOk;
    Tavo::ErrorStatus es = m_pFacade->subErase(erasing);
    if (es != Tavo::eOk)
        return es;
    es = _readyForRecordingModify(false, erasing ? TavoUndo::kErase : TavoUndo::kUnerase);
    if (es != Tavo::eOk)
        return es;
    markStubModified();
    if (isAnEntity())
        m_state |= kGraphicsModified | kEraseDisplayPending;
    if (erasing)
        own->setBits(KtDbStub::kErased);
    else
        own->clearBits(KtDbStub::kErased);
    // The reactors hear of an erase at close; an unerase takes back an erase of this open, so
    // that erase then unerase in one open is no change they hear of.
    if (erasing)
        m_state |= kEraseToggled;
    else
        m_state &= ~kEraseToggled;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::subErase(bool erasing)
{
    KtDbDatabase *db = database();
    KtGsModel *model = ecGsModel(db);
    if (m_objectId.isNull() || m_ownerId.isNull() || !model)
        return Tavo::eOk;
    KtDbDatabase *ownerDb = m_ownerId.database();
    if (!ownerDb)
        return Tavo::eOk;
    KtDbObject *blockTable = nullptr;
    const Tavo::ErrorStatus es =
            ktdbOpenKtDbObject(blockTable, ownerDb->blockTableId(), KtDb::kForRead, false);
    if (es != Tavo::eOk)
        return es;
    KtDbObjectId parentId = m_ownerId;
    // An object of an xref stands, for the host, under the xref's block.
    if (db != ownerDb) {
        const KtDbImpDatabase *ownerImp = KtDbImpDatabase::of(ownerDb);
        if (ownerImp && m_ownerId == ownerImp->headerVar().modelSpace()
            && !ownerImp->xrefBlockId().isNull())
            parentId = ownerImp->xrefBlockId();
    }
    (void)blockTable->close();
    if (KtGiDrawable *drawable = m_pFacade ? m_pFacade->drawable() : nullptr) {
        if (erasing)
            model->onErased(drawable, parentId);
        else
            model->onAdded(drawable, parentId);
    }
    return Tavo::eOk;
}

// Hand-over.

Tavo::ErrorStatus KtDbImpObject::handOverTo(KtDbObject *newObject, bool keepXData, bool keepExtDict)
{
    if (isTransactionResident())
        return Tavo::eInvalidContext;
    KtDbImpObject *other = newObject ? KtDbSystemInternals::getImpObject(newObject) : nullptr;
    if (m_objectId.isNull() || !m_pFacade || (other && !other->m_objectId.isNull()))
        return Tavo::eIllegalReplacement;

    if (newObject && newObject->isA() != m_pFacade->isA())
        saveObjectUndoData();
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    saveObjectUndoData();
    es = _readyForRecordingModify(false, TavoUndo::kHandOver);
    if (es != Tavo::eOk)
        return es;
    if (KtDbDwgFiler *recorder = getUndoFilerPtr(); recorder && recordsUndo()) {
        // Undo recreates this object from its class.
        const KtRxClass *cls = m_pFacade->isA();
        (void)recorder->writeAddress(cls);
        (void)recorder->writeString(cls ? cls->name() : L"");
    }

    const KtDbObjectId formerOwner = m_ownerId;
    const KtDbObjectId formerOtherOwner = other ? other->m_ownerId : KtDbObjectId();
    es = m_pFacade->subHandOverTo(newObject);
    if (es == Tavo::eOk && !other)
        es = Tavo::eNullObjectPointer;
    if (es != Tavo::eOk) {
        m_ownerId = formerOwner;
        if (other)
            other->m_ownerId = formerOtherOwner;
        return es;
    }
    saveObjectUndoData();

    KtDbStub *own = stub();
    KtDbSpaceStub *space = nullptr;
    if (own->isSet(KtDbStub::kSpaceStub)) {
        space = static_cast<KtDbSpaceStub *>(own->pointer());
        own->setSpaceStub(nullptr);
    }
    // Only a database with a graphics model has anything to tell.
    const bool shown = ecGsModel(database()) != nullptr;
    KtDbObjectId graphicsOwner = shown ? ktdbEfficientOwner(formerOwner) : formerOwner;
    if (shown)
        ktdbSyncChangeToGraphic(this, graphicsOwner, kDbToGraphicErased);
    own->unbindObject();
    if (!own->bindObject(newObject, true)) {
        // The id must not be left without object: it stays with this one, shown again.
        (void)own->bindObject(m_pFacade, true);
        if (space)
            own->setSpaceStub(space);
        if (shown)
            ktdbSyncChangeToGraphic(this, graphicsOwner, kDbToGraphicAdded);
        m_ownerId = formerOwner;
        other->m_ownerId = formerOtherOwner;
        return Tavo::eIllegalReplacement;
    }
    if (space)
        own->setSpaceStub(space);
    if (other->isAnEntity())
        other->m_state |= kGraphicsModified;

    // This object is deleted next, so its members move rather than copy.
    if (keepXData) {
        if (KtDbXData *xdata = getXDataPtr()) {
            // Moved, not copied: this object lets go of the block before the other takes it.
            setMember(kHasXData, &xdata, sizeof xdata, true);
            other->setXDataPtr(xdata);
            if (m_state & kXDataModified)
                other->m_state |= kXDataModified;
        }
    }
    KtDbReactorCollection *reactors = getReactors();
    KtDbReactorCollection *none = nullptr;
    setMember(kHasReactors, &none, sizeof none, true);
    other->setReactors(reactors);
    if (reactors)
        own->setBits(KtDbStub::kHasReactors);
    else
        own->clearBits(KtDbStub::kHasReactors);
    if (keepExtDict) {
        other->setXDictionaryId(getXDictionaryId());
        setXDictionaryId(KtDbObjectId());
    }
    if (ecHasEntityContainer(newObject) && g_ecHooks.ownerReplaced)
        g_ecHooks.ownerReplaced(newObject);
    if (!(m_state & kNewObject))
        other->m_state &= ~kNewObject;
    if (shown) {
        KtDbObjectId newGraphicsOwner = ktdbEfficientOwner(other->m_ownerId);
        ktdbSyncChangeToGraphic(other, newGraphicsOwner, kDbToGraphicAdded);
    }
    other->m_state |= kModified;
    return Tavo::eObjectToBeDeleted;
}

Tavo::ErrorStatus KtDbImpObject::subHandOverTo(KtDbObject *newObject)
{
    if (!newObject)
        return Tavo::eNullObjectPointer;
    KtDbImpObject *other = KtDbSystemInternals::getImpObject(newObject);
    if (!other)
        return Tavo::eNullObjectPointer;
    if (other->isAnEntity())
        return Tavo::eIsAnEntity;
    other->m_ownerId = m_ownerId;
    m_ownerId = KtDbObjectId();
    return Tavo::eOk;
}

// Id swapping.

Tavo::ErrorStatus KtDbImpObject::swapIdWith(KtDbObjectId otherId, bool swapXData, bool swapExtDicts)
{
    (void)assertWriteEnabled(false, false);
    KtDbDatabase *db = database();
    KtDbDatabase *otherDb = otherId.database();
    if (!db || !otherDb || !m_pFacade)
        return Tavo::eNoDatabase;
    if (db != otherDb)
        return Tavo::eWrongDatabase;

    KtDbObject *otherObject = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(otherObject, otherId, KtDb::kForWrite, true);
    if (es != Tavo::eOk)
        return es;
    KtDbImpObject *other = KtDbSystemInternals::getImpObject(otherObject);

    KtDbObject *otherDict = nullptr;
    KtDbObject *ownDict = nullptr;
    auto closeDicts = [&]() {
        if (otherDict)
            (void)otherDict->close();
        if (ownDict)
            (void)ownDict->close();
        otherDict = ownDict = nullptr;
    };
    if (!swapExtDicts) {
        const KtDbObjectId otherDictId = other->getXDictionaryId();
        const KtDbObjectId ownDictId = getXDictionaryId();
        if (!otherDictId.isNull())
            es = ktdbOpenKtDbObject(otherDict, otherDictId, KtDb::kForWrite, false);
        if (es == Tavo::eOk && !ownDictId.isNull())
            es = ktdbOpenKtDbObject(ownDict, ownDictId, KtDb::kForWrite, false);
        if (es != Tavo::eOk) {
            closeDicts();
            (void)otherObject->close();
            return es;
        }
    }

    const KtDbObjectId formerOwner = m_ownerId;
    const KtDbObjectId formerOtherOwner = other->m_ownerId;
    (void)otherObject->close();
    es = m_pFacade->subSwapIdWith(otherId, swapXData, swapExtDicts);
    if (es != Tavo::eOk) {
        m_ownerId = formerOwner;
        other->m_ownerId = formerOtherOwner;
        closeDicts();
        return es;
    }
    es = ktdbOpenKtDbObject(otherObject, otherId, KtDb::kForWrite, true);
    if (es != Tavo::eOk) {
        closeDicts();
        return es;
    }
    other = KtDbSystemInternals::getImpObject(otherObject);

    if (swapXData) {
        KtDbXData *ownXData = getXDataPtr();
        KtDbXData *otherXData = other->getXDataPtr();
        // Exchanged, not deleted: each side lets go before taking the other's block.
        KtDbXData *none = nullptr;
        setMember(kHasXData, &none, sizeof none, true);
        other->setMember(kHasXData, &none, sizeof none, true);
        setXDataPtr(otherXData);
        other->setXDataPtr(ownXData);
    }
    const KtDbObjectId ownId = m_objectId;
    if (swapExtDicts) {
        const KtDbObjectId ownDictId = getXDictionaryId();
        setXDictionaryId(other->getXDictionaryId());
        other->setXDictionaryId(ownDictId);
    } else {
        // Each dictionary stays with its object, which now carries the other id.
        if (ownDict)
            ownDict->setOwnerId(otherId);
        if (otherDict)
            otherDict->setOwnerId(ownId);
        closeDicts();
    }

    KtDbReactorCollection *ownReactors = getReactors();
    KtDbReactorCollection *otherReactors = other->getReactors();
    setMember(kHasReactors, &otherReactors, sizeof otherReactors, otherReactors == nullptr);
    other->setMember(kHasReactors, &ownReactors, sizeof ownReactors, ownReactors == nullptr);

    std::swap(m_objectId, other->m_objectId);

    if (recordsUndo()) {
        (void)assertWriteEnabled(false, true);
        if (KtDbDwgFiler *recorder = getUndoFilerPtr()) {
            // Replaying the record swaps the two ids back.
            (void)recorder->writeAddress(KtDbObject::desc());
            (void)recorder->writeInt16(static_cast<short>(TavoUndo::kIdSwap));
            (void)recorder->writeHardPointerId(otherId);
            (void)recorder->writeBool(swapXData);
            (void)recorder->writeBool(swapExtDicts);
        }
    }

    static_cast<KtDbStub *>(ownId)->swap(otherId);
    if (isAnEntity())
        m_state |= kGraphicsModified;
    if (other->isAnEntity())
        other->m_state |= kGraphicsModified;
    if (KtGsModel *model = ecGsModel(db)) {
        // Each drawable leaves its former owner for the other's, as the host sees them.
        const KtDbObjectId ownHostOwner = ktdbEfficientOwner(formerOwner);
        const KtDbObjectId otherHostOwner = ktdbEfficientOwner(formerOtherOwner);
        if (KtGiDrawable *drawable = m_pFacade->drawable()) {
            model->onErased(drawable, ownHostOwner);
            model->onAdded(drawable, otherHostOwner);
        }
        if (KtGiDrawable *drawable = otherObject->drawable()) {
            model->onErased(drawable, otherHostOwner);
            model->onAdded(drawable, ownHostOwner);
        }
    }
    (void)otherObject->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::subSwapIdWith(KtDbObjectId otherId, bool, bool)
{
    KtDbObject *otherObject = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(otherObject, otherId, KtDb::kForWrite, true);
    if (es != Tavo::eOk)
        return es;
    KtDbImpObject *other = KtDbSystemInternals::getImpObject(otherObject);
    // The other object is closed on every path, refusal included.
    if (isAnEntity() != other->isAnEntity()) {
        (void)otherObject->close();
        return Tavo::eIllegalReplacement;
    }
    std::swap(m_ownerId, other->m_ownerId);
    (void)otherObject->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::swapReferences(const KtDbIdMapping &idMap)
{
    (void)assertWriteEnabled(true, true);
    if (KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(&idMap))
        imp->setIsCloning(false);
    return xlateObjReferenceShip(idMap, nullptr, true, true, true);
}

Tavo::ErrorStatus KtDbImpObject::xlateObjReferenceShip(const KtDbIdMapping &idMap, void *filer,
                                                       bool keepOwner, bool, bool keepOwner2)
{
    if (!keepOwner && !keepOwner2) {
        KtDbIdPair pair(m_objectId, KtDbObjectId(), true, false, true);
        if (!idMap.compute(pair))
            return Tavo::eOwnerNotSet;
        m_ownerId = pair.value();
    }
    if (!m_pFacade)
        return Tavo::eOk;
    if (filer) {
        // The clone operation's translation filer: the object goes out and back in through it.
        auto *xlate = static_cast<KtDbXlateFilerImp *>(filer);
        if (!xlate->idMapping())
            xlate->setIdMapping(const_cast<KtDbIdMapping *>(&idMap));
        xlate->translateObjectIds(m_pFacade);
        if (xlate->filerStatus() != Tavo::eOk)
            return xlate->filerStatus();
        return xlateXDataHandles(idMap);
    }
    // Every id the object files goes out and comes back through the mapping.
    EcXlateFiler xlate(idMap);
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        es = m_pFacade->dwgOutFields(&xlate);
        if (es != Tavo::eOk)
            return es;
        xlate.rewind();
        es = m_pFacade->dwgInFields(&xlate);
    } catch (const PvException &error) {
        es = pvDbCaughtStatus(error, Tavo::eFilerError);
    }
    if (es != Tavo::eOk)
        return es;
    return xlateXDataHandles(idMap);
}

Tavo::ErrorStatus KtDbImpObject::xlateXDataHandles(const KtDbIdMapping &idMap)
{
    KtDbDatabase *db = database();
    if (!getXDataPtr() || !db)
        return Tavo::eOk;
    // 1005 items keep a handle as text, which no filer sees as an id: each one naming a mapped
    // object is pointed at the object it maps to.
    resbuf *chain = xData(nullptr);
    bool changed = false;
    for (resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype != 1005 || !rb->resval.rstring)
            continue;
        const KtDbHandle handle(rb->resval.rstring);
        KtDbObjectId id;
        if (handle.isNull() || db->getKtDbObjectId(id, false, handle) != Tavo::eOk)
            continue;
        KtDbIdPair pair(id, KtDbObjectId(), false);
        if (!idMap.compute(pair) || pair.value().isNull() || pair.value() == id)
            continue;
        wchar_t text[17];
        pair.value().handle().getIntoAsciiBuffer(text);
        ktutFreeRbString(rb);
        ktutBuildRbString(rb, text);
        changed = true;
    }
    const Tavo::ErrorStatus es = changed ? setXData(chain, false) : Tavo::eOk;
    (void)ktutRelRb(chain);
    return es;
}
