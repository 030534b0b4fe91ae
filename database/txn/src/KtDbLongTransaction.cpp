// Long transactions: the work set of an in-place edit of a referenced block, the sources hidden
// while their copies are edited, and the reference-editing layer of the edited block reference.

#include "KtDbLongTransaction.h"

#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExUtil.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImpIdMapping.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLongTransWorkSetIteratorImp.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtGsModel.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <string>

namespace {

KtRxObject *makeKtDbLongTransaction()
{
    return new KtDbLongTransaction;
}

/// The pair of the mapping whose key is id, into pair; false when there is none.
bool ltFindPair(const KtDbIdMapping &mapping, KtDbObjectId id, KtDbIdPair &pair)
{
    pair = KtDbIdPair(id, KtDbObjectId(), false);
    return !id.isNull() && mapping.compute(pair);
}

/// Unlocks every locked layer of db and appends it to unlocked.
void ltUnlockLayersOf(KtDbDatabase *db, KtArray<KtDbObjectId> &unlocked)
{
    if (!db)
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db->layerTableId(), KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbSymbolTableIterator *iterator = nullptr;
    if (KtDbSymbolTable::cast(object)
        && KtDbSymbolTable::cast(object)->newIterator(iterator) == Tavo::eOk) {
        for (; !iterator->done(); iterator->step()) {
            KtDbObjectId layerId;
            if (iterator->getRecordId(layerId) != Tavo::eOk)
                continue;
            KtDbObject *layer = nullptr;
            if (ktdbOpenKtDbObject(layer, layerId, KtDb::kForRead) != Tavo::eOk)
                continue;
            KtDbLayerTableRecord *record = KtDbLayerTableRecord::cast(layer);
            if (record && record->isLocked() && layer->upgradeOpen() == Tavo::eOk) {
                record->setIsLocked(false);
                unlocked.append(layerId);
            }
            (void)layer->close();
        }
        delete iterator;
    }
    (void)object->close();
}

/// Locks every layer of ids again.
void ltRelockLayers(const KtArray<KtDbObjectId> &ids)
{
    for (int i = 0; i < ids.length(); ++i) {
        KtDbObject *layer = nullptr;
        if (ktdbOpenKtDbObject(layer, ids[i], KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (KtDbLayerTableRecord *record = KtDbLayerTableRecord::cast(layer))
            record->setIsLocked(true);
        (void)layer->close();
    }
}

} // namespace

/// The data of a long transaction. It files nothing of its own: a long transaction lives only
/// while its edit runs.
class KtDbLongTransactionImp : public KtDbImpObject
{
public:
    explicit KtDbLongTransactionImp(KtDbObject *facade) : KtDbImpObject(facade) {}

    ~KtDbLongTransactionImp() override
    {
        delete m_workSet;
        delete m_activeIdMap;
    }

    KtDbLongTransactionImp(const KtDbLongTransactionImp &) = delete;
    KtDbLongTransactionImp &operator=(const KtDbLongTransactionImp &) = delete;

    Tavo::ErrorStatus doInit(int count, const KtArray<KtDbObjectId> &primaryIds);
    Tavo::ErrorStatus renewDisplay();
    Tavo::ErrorStatus setBlockReferenceToRefEditLayer(bool on, KtDbObjectId blockRefId);
    Tavo::ErrorStatus lockBlockRef(KtDbBlockReference *reference);
    void eraseLayer(KtDbBlockReference *reference);
    void updateEntityDisplay(KtDbEntity *entity, KtDbDatabase *db);

    int m_type = -1;
    KtDbObjectId m_originBlock;
    KtDbObjectId m_destinationBlock;
    KtDbIdMapping *m_workSet = nullptr;
    /// Not owned while set by the manager, which clears it before it lets go of the object.
    KtDbIdMapping *m_activeIdMap = nullptr;
    KtArray<KtDbObjectId> m_hiddenSources;
    bool m_disallowDrawOrder = false;
    KtDbObjectId m_blockReference;
    KtDbObjectId m_formerLayer;
    KtDbObjectId m_temporaryLayer;
};

KTRX_DEFINE_CLASS(KtDbLongTransaction, KtDbObject, L"AcDbLongTransaction", L"AcDbObject", 22, 42, 0,
                  makeKtDbLongTransaction, L"LONG_TRANSACTION", L"VuzoduDED Classes")
KTRX_DEFINE_CLASS(KtDbLongTransWorkSetIterator, KtRxObject, L"KtDbLongTransWorkSetIterator",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbLongTransWorkSetIteratorImp, KtDbLongTransWorkSetIterator,
                  L"KtDbLongTransWorkSetIteratorImp", L"KtDbLongTransWorkSetIterator", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtDbLongTransWorkSetIterator::~KtDbLongTransWorkSetIterator() = default;

// ---- Work set -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLongTransactionImp::doInit(int count, const KtArray<KtDbObjectId> &primaryIds)
{
    m_workSet = new KtDbIdMapping;
    if (KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(m_workSet))
        imp->setDeepCloneContext(KtDb::kDcWblock);
    if (count == 0)
        return Tavo::eOk;
    KtArray<KtDbObjectId> unlocked;
    ltUnlockLayersOf(m_originBlock.database(), unlocked);
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbIdMappingIter iter(*m_activeIdMap);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair active;
        if (!iter.getMap(active) || !active.isCloned())
            continue;
        const KtDbObjectId sourceId = active.key();
        const KtDbObjectId cloneId = active.value();
        es = m_workSet->assign(
                KtDbIdPair(cloneId, sourceId, false, primaryIds.contains(sourceId), false));
        if (es != Tavo::eOk)
            break;
        KtDbObject *source = nullptr;
        es = ktdbOpenKtDbObject(source, sourceId, KtDb::kForWrite);
        if (es != Tavo::eOk)
            break;
        if (KtDbEntity *entity = KtDbEntity::cast(source)) {
            KtDbAttributeDefinition *definition = KtDbAttributeDefinition::cast(source);
            if (definition && !definition->isConstant()) {
                // A variable attribute definition stays visible: its prompt is edited in place.
                (void)source->close();
                KtDbLongTransaction::_setLongTransStatus(cloneId, true);
                continue;
            }
            if (entity->visibility() == 0 && active.isPrimary()
                && entity->setVisibility(1) == Tavo::eOk)
                m_hiddenSources.append(sourceId);
        }
        (void)source->close();
        KtDbLongTransaction::_setLongTransStatus(cloneId, true);
    }
    ltRelockLayers(unlocked);
    return es;
}

void KtDbLongTransactionImp::updateEntityDisplay(KtDbEntity *entity, KtDbDatabase *db)
{
    (void)entity->setVisibility(0);
    entity->recordGraphicsModified(false);
    if (KtGsModel *model = db ? db->gsModel() : nullptr)
        model->onModified(entity, ktdbEfficientOwner(entity->ownerId()));
}

Tavo::ErrorStatus KtDbLongTransactionImp::renewDisplay()
{
    KtDbDatabase *working = s_pServices ? s_pServices->workingDatabase() : nullptr;
    KtArray<KtDbObjectId> unlocked;
    bool layersUnlocked = false;
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < m_hiddenSources.length(); ++i) {
        KtDbObject *source = nullptr;
        es = ktdbOpenKtDbObject(source, m_hiddenSources[i], KtDb::kForWrite);
        if (es != Tavo::eOk)
            break;
        if (KtDbEntity *entity = KtDbEntity::cast(source)) {
            if (!layersUnlocked) {
                ltUnlockLayersOf(source->database(), unlocked);
                layersUnlocked = true;
            }
            updateEntityDisplay(entity, working);
        }
        (void)source->close();
    }
    ltRelockLayers(unlocked);
    return es;
}

// ---- Reference-editing layer --------------------------------------------------------------------

Tavo::ErrorStatus KtDbLongTransactionImp::setBlockReferenceToRefEditLayer(bool on,
                                                                          KtDbObjectId blockRefId)
{
    (void)assertWriteEnabled(true, true);
    if (!blockRefId.isNull() && m_blockReference.isNull())
        m_blockReference = blockRefId;
    if (m_blockReference.isNull())
        return on ? Tavo::eNullObjectId : Tavo::eOk;
    if (m_blockReference.database() != database())
        return Tavo::eWrongDatabase;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es =
            ktdbForceOpenObjectOnLockedLayer(object, m_blockReference, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockReference *reference = KtDbBlockReference::cast(object);
    if (!reference) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    if (on)
        es = lockBlockRef(reference);
    else
        eraseLayer(reference);
    (void)object->close();
    return es;
}

Tavo::ErrorStatus KtDbLongTransactionImp::lockBlockRef(KtDbBlockReference *reference)
{
    m_formerLayer = reference->layerId();
    KtDbObject *former = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(former, m_formerLayer, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbLayerTableRecord *formerLayer = KtDbLayerTableRecord::cast(former);
    KtDbObject *tableObject = nullptr;
    es = ktdbOpenKtDbObject(tableObject, database()->layerTableId(), KtDb::kForWrite);
    KtDbLayerTable *table = KtDbLayerTable::cast(tableObject);
    if (es != Tavo::eOk || !table || !formerLayer) {
        if (tableObject)
            (void)tableObject->close();
        (void)former->close();
        return es != Tavo::eOk ? es : Tavo::eNotThatKindOfClass;
    }
    const wchar_t *formerName = nullptr;
    (void)formerLayer->getName(formerName);
    const std::wstring base = std::wstring(formerName ? formerName : L"") + L"-RefEdit";
    std::wstring name;
    for (unsigned counter = 0;; ++counter) {
        name = base + std::to_wstring(counter);
        if (!table->has(name.c_str()))
            break;
    }
    auto *layer = new KtDbLayerTableRecord;
    KtDbObjectId layerId;
    es = layer->setName(name.c_str());
    if (es == Tavo::eOk)
        es = table->add(layerId, layer);
    if (es != Tavo::eOk) {
        delete layer;
        (void)tableObject->close();
        (void)former->close();
        return es;
    }
    (void)tableObject->close();
    (void)layer->setIsFrozen(formerLayer->isFrozen());
    layer->setIsOff(formerLayer->isOff());
    layer->setVPDFLT(formerLayer->VPDFLT());
    layer->setColor(formerLayer->color());
    layer->setLinetypeObjectId(formerLayer->linetypeObjectId());
    (void)layer->setIsPlottable(formerLayer->isPlottable());
    layer->setLineWeight(formerLayer->lineWeight());
    (void)layer->setPlotStyleName(formerLayer->plotStyleNameId());
    (void)former->close();
    layer->setIsLocked(true);
    m_temporaryLayer = layerId;
    (void)layer->close();
    return reference->setLayer(layerId, true, true);
}

void KtDbLongTransactionImp::eraseLayer(KtDbBlockReference *reference)
{
    if (!m_formerLayer.isNull())
        (void)reference->setLayer(m_formerLayer, true, true);
    if (m_temporaryLayer.isNull())
        return;
    KtArray<KtDbObjectId> candidates;
    candidates.append(m_temporaryLayer);
    if (database()->purge(candidates) != Tavo::eOk || !candidates.contains(m_temporaryLayer))
        return;
    KtDbObject *layer = nullptr;
    if (ktdbOpenKtDbObject(layer, m_temporaryLayer, KtDb::kForWrite) == Tavo::eOk) {
        (void)layer->erase(true);
        (void)layer->close();
    }
}

// ---- Facade -------------------------------------------------------------------------------------

KtDbLongTransaction::KtDbLongTransaction() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbLongTransactionImp(this));
}

KtDbLongTransaction::~KtDbLongTransaction() = default;

KtDbLongTransactionImp *KtDbLongTransaction::imp() const
{
    return static_cast<KtDbLongTransactionImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLongTransaction *>(this)));
}

Tavo::ErrorStatus KtDbLongTransaction::subErase(bool erasing)
{
    if (!isUndoing()) {
        if (!erasing)
            return Tavo::eCannotBeErasedByCaller;
        const Tavo::ErrorStatus es = imp()->setBlockReferenceToRefEditLayer(false, KtDbObjectId());
        if (es != Tavo::eOk)
            return es;
    }
    return KtDbObject::subErase(erasing);
}

int KtDbLongTransaction::type() const
{
    assertReadEnabled();
    return imp()->m_type;
}

KtDbObjectId KtDbLongTransaction::originBlock() const
{
    assertReadEnabled();
    return imp()->m_originBlock;
}

KtDbObjectId KtDbLongTransaction::destinationBlock() const
{
    assertReadEnabled();
    return imp()->m_destinationBlock;
}

KtDbIdMapping *KtDbLongTransaction::activeIdMap() const
{
    assertReadEnabled();
    return imp()->m_activeIdMap;
}

bool KtDbLongTransaction::disallowDrawOrder() const
{
    assertReadEnabled();
    return imp()->m_disallowDrawOrder;
}

KtDbObjectId KtDbLongTransaction::originObject(KtDbObjectId id) const
{
    assertReadEnabled();
    KtDbIdPair pair;
    if (!imp()->m_workSet || !ltFindPair(*imp()->m_workSet, id, pair))
        return KtDbObjectId();
    return pair.value();
}

Tavo::ErrorStatus KtDbLongTransaction::newWorkSetIterator(KtDbLongTransWorkSetIterator *&iterator,
                                                          bool includeErased,
                                                          bool includeRemoved) const
{
    assertReadEnabled();
    iterator = nullptr;
    if (!imp()->m_workSet)
        return Tavo::eNoWorkSet;
    iterator = new KtDbLongTransWorkSetIteratorImp(*imp()->m_workSet);
    iterator->start(includeErased, includeRemoved);
    return Tavo::eOk;
}

void KtDbLongTransaction::_setType(int type)
{
    assertWriteEnabled();
    imp()->m_type = type;
}

void KtDbLongTransaction::_setOriginBlock(KtDbObjectId id)
{
    assertWriteEnabled();
    imp()->m_originBlock = id;
}

void KtDbLongTransaction::_setDestinationBlock(KtDbObjectId id)
{
    assertWriteEnabled();
    imp()->m_destinationBlock = id;
}

void KtDbLongTransaction::_setActiveIdMap(KtDbIdMapping *idMap)
{
    assertWriteEnabled();
    imp()->m_activeIdMap = idMap;
}

Tavo::ErrorStatus KtDbLongTransaction::_setDisallowDrawOrder(bool disallow)
{
    assertWriteEnabled();
    imp()->m_disallowDrawOrder = disallow;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransaction::setDisallowDrawOrder(bool disallow)
{
    return _setDisallowDrawOrder(disallow);
}

Tavo::ErrorStatus KtDbLongTransaction::_checkoutInit(int clonedCount, int inPlaceCount)
{
    KtDbLongTransactionImp *data = imp();
    if (!data->m_activeIdMap)
        return Tavo::eInvalidIdMap;
    if (clonedCount == 0 && inPlaceCount == 0)
        return Tavo::eInvalidInput;
    if (data->m_workSet)
        return Tavo::eNotNewlyCreated;
    if (data->m_destinationBlock.isNull() || data->m_originBlock.isNull())
        return Tavo::eNullObjectId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransaction::_finishInit(int count,
                                                   const KtArray<KtDbObjectId> &inPlaceIds)
{
    KtDbIdMapping *workSet = imp()->m_workSet;
    if (!workSet)
        return Tavo::eNoWorkSet;
    for (int i = 0; i < count && i < inPlaceIds.length(); ++i) {
        const Tavo::ErrorStatus es =
                workSet->assign(KtDbIdPair(inPlaceIds[i], inPlaceIds[i], false, true, false));
        if (es != Tavo::eOk)
            return es;
        _setLongTransStatus(inPlaceIds[i], true);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLongTransaction::_initWorkSet(const KtArray<KtDbObjectId> &clonedPrimaryIds,
                                                    const KtArray<KtDbObjectId> &inPlaceIds)
{
    assertWriteEnabled();
    Tavo::ErrorStatus es = _checkoutInit(clonedPrimaryIds.length(), inPlaceIds.length());
    if (es != Tavo::eOk)
        return es;
    es = imp()->doInit(clonedPrimaryIds.length(), clonedPrimaryIds);
    if (es != Tavo::eOk)
        return es;
    return _finishInit(inPlaceIds.length(), inPlaceIds);
}

Tavo::ErrorStatus KtDbLongTransaction::initWorkSet(const KtArray<KtDbObjectId> &clonedPrimaryIds,
                                                   const KtArray<KtDbObjectId> &inPlaceIds)
{
    return _initWorkSet(clonedPrimaryIds, inPlaceIds);
}

Tavo::ErrorStatus KtDbLongTransaction::_renewDisplay()
{
    return imp()->renewDisplay();
}

Tavo::ErrorStatus KtDbLongTransaction::_setBlockReferenceToRefEditLayer(bool on,
                                                                        KtDbObjectId blockRefId)
{
    return imp()->setBlockReferenceToRefEditLayer(on, blockRefId);
}

Tavo::ErrorStatus KtDbLongTransaction::setBlockReferenceToRefEditLayer(bool on,
                                                                       KtDbObjectId blockRefId)
{
    return _setBlockReferenceToRefEditLayer(on, blockRefId);
}

void KtDbLongTransaction::_setLongTransStatus(KtDbObjectId id, bool on)
{
    KtDbStub *stub = id;
    if (!stub)
        return;
    if (on)
        stub->setBits(KtDbStub::kLongTransaction);
    else
        stub->clearBits(KtDbStub::kLongTransaction);
}
