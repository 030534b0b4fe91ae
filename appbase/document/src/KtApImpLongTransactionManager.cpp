// Reference editing: checking objects out of a block into a layout, back in, or throwing the
// edit away, for the current document; the reactors told of it and the class filter.

#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtApLongTransactionManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimension.h"
#include "KtDbEntity.h"
#include "KtDbFcf.h"
#include "KtDbIdMapping.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLeader.h"
#include "KtDbLongTransaction.h"
#include "KtDbTransactionManager.h"
#include "KtRxClass.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"

#include <memory>
#include <vector>

KTRX_DEFINE_CLASS(KtApLongTransactionManager, KtRxObject, L"AcApLongTransactionManager",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtApImpLongTransactionManager, KtApLongTransactionManager,
                  L"AcApImpLongTransactionManager", L"AcApLongTransactionManager", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtApLongTransactionReactor, KtRxObject, L"AcApLongTransactionReactor",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

/// The extension dictionary names of a layout's draw order, in use and set aside.
constexpr const wchar_t *kSortentsKey = L"ACAD_SORTENTS";
constexpr const wchar_t *kRefeditKey = L"ACAD_REFEDIT";

KtApDocument *ltCurrentDocument()
{
    KtApDocManager *manager = ktDocManagerPtr();
    return manager ? manager->curDocument() : GetTavoAppCtxActiveKtApDocument();
}

TavoDocData *ltDocDataOf(const KtApDocument *document)
{
    if (!document || !document->cDoc())
        return nullptr;
    auto *context = static_cast<TavoDocContext *>(document->contextPtr());
    return context ? ktedDocDataByDocContext(context) : nullptr;
}

/// In the extension dictionary of block: the entry removed is erased and the entry from takes
/// the name to; nothing without an extension dictionary or entry from.
void ltRenameDrawOrder(KtDbObjectId block, const wchar_t *removed, const wchar_t *from,
                       const wchar_t *to)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, block, KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbObjectId dictionaryId = object->extensionDictionary();
    (void)object->close();
    KtDbObject *dictionaryObject = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(dictionaryObject, dictionaryId, KtDb::kForWrite) != Tavo::eOk)
        return;
    if (KtDbDictionary *dictionary = KtDbDictionary::cast(dictionaryObject)) {
        KtDbObjectId removedId;
        if (dictionary->remove(removed, removedId) == Tavo::eOk) {
            // The entry's object has no owner left: it goes with its entry.
            KtDbObject *gone = nullptr;
            if (ktdbOpenKtDbObject(gone, removedId, KtDb::kForWrite) == Tavo::eOk) {
                (void)gone->erase(true);
                (void)gone->close();
            }
        }
        (void)dictionary->setName(from, to);
    }
    (void)dictionaryObject->close();
}

/// Unlocks every locked layer of db and appends it to unlocked.
void ltUnlockLayers(KtDbDatabase *db, KtArray<KtDbObjectId> &unlocked)
{
    KtDbLayerTable *table = nullptr;
    if (!db || db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbSymbolTableIterator *iterator = nullptr;
    if (table->newIterator(iterator) == Tavo::eOk) {
        std::unique_ptr<KtDbSymbolTableIterator> owned(iterator);
        for (; !iterator->done(); iterator->step()) {
            KtDbObjectId layerId;
            KtDbObject *layer = nullptr;
            if (iterator->getRecordId(layerId) != Tavo::eOk
                || ktdbOpenKtDbObject(layer, layerId, KtDb::kForRead) != Tavo::eOk)
                continue;
            auto *record = KtDbLayerTableRecord::cast(layer);
            if (record && record->isLocked() && layer->upgradeOpen() == Tavo::eOk) {
                record->setIsLocked(false);
                unlocked.append(layerId);
            }
            (void)layer->close();
        }
    }
    (void)table->close();
}

/// Locks the layers of ids again and empties the list.
void ltRelockLayers(KtArray<KtDbObjectId> &ids)
{
    for (int i = 0; i < ids.length(); ++i) {
        KtDbObject *layer = nullptr;
        if (ktdbOpenKtDbObject(layer, ids[i], KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (auto *record = KtDbLayerTableRecord::cast(layer))
            record->setIsLocked(true);
        (void)layer->close();
    }
    ids.setLogicalLength(0);
}

/// The active graphics regenerate and the cursor is drawn again.
void ltRefreshDisplay()
{
    if (TavoGraphics *graphics = GetActiveGraphics()) {
        graphics->invalidate(4, true, false);
        graphics->drawCursor();
    }
}

/// Objects whose extended data goes with their identity when swapped.
bool ltSwapsXData(const KtDbObject *object)
{
    return KtDbFcf::cast(object) || KtDbDimension::cast(object) || KtDbLeader::cast(object);
}

} // namespace

// ---- Reactor ------------------------------------------------------------------------------------

KtApLongTransactionReactor::~KtApLongTransactionReactor() = default;

void KtApLongTransactionReactor::beginCheckOut(KtDbLongTransaction &, KtArray<KtDbObjectId> &) {}

void KtApLongTransactionReactor::endCheckOut(KtDbLongTransaction &) {}

void KtApLongTransactionReactor::beginCheckIn(KtDbLongTransaction &) {}

void KtApLongTransactionReactor::endCheckIn(KtDbLongTransaction &) {}

void KtApLongTransactionReactor::abortLongTransaction(KtDbLongTransaction &) {}

Tavo::ErrorStatus KtApLongTransactionReactor::veto()
{
    if (!(m_flags & kVetoAllowed))
        return Tavo::eNotApplicable;
    m_flags |= kVetoed;
    return Tavo::eOk;
}

// ---- Manager ------------------------------------------------------------------------------------

KtApLongTransactionManager::~KtApLongTransactionManager() = default;

KtApImpLongTransactionManager *KtApImpLongTransactionManager::s_pLTMObj = nullptr;

KtApImpLongTransactionManager::KtApImpLongTransactionManager() = default;

KtApImpLongTransactionManager::~KtApImpLongTransactionManager()
{
    if (s_pLTMObj == this)
        s_pLTMObj = nullptr;
}

KtApImpLongTransactionManager *KtApImpLongTransactionManager::getLTMObj()
{
    return s_pLTMObj;
}

void KtApImpLongTransactionManager::setLTMObj(KtApImpLongTransactionManager *manager)
{
    s_pLTMObj = manager;
}

KtApLongTransactionManager *ktapLongTransactionManagerPtr()
{
    return KtApImpLongTransactionManager::getLTMObj();
}

KtDbObjectId
KtApImpLongTransactionManager::currentLongTransactionFor(const KtApDocument *document) const
{
    const TavoDocData *data = ltDocDataOf(document);
    return data ? data->curLongTransaction() : KtDbObjectId();
}

void KtApImpLongTransactionManager::addReactor(KtApLongTransactionReactor *reactor)
{
    if (reactor)
        m_reactors.insert(reactor);
}

void KtApImpLongTransactionManager::removeReactor(KtApLongTransactionReactor *reactor)
{
    m_reactors.erase(reactor);
}

Tavo::ErrorStatus KtApImpLongTransactionManager::addClassFilter(KtRxClass *type)
{
    if (!type)
        return Tavo::eNullObjectPointer;
    if (type == KtDbObject::desc() || type == KtDbEntity::desc())
        return Tavo::eWrongObjectType;
    if (!m_classFilter.contains(type))
        m_classFilter.append(type);
    return Tavo::eOk;
}

bool KtApImpLongTransactionManager::isFiltered(KtRxClass *type) const
{
    return type && m_classFilter.contains(type);
}

bool KtApImpLongTransactionManager::isFilteredEntity(const KtRxClass *type) const
{
    for (int i = 0; i < m_classFilter.length(); ++i) {
        if (type && type->isDerivedFrom(m_classFilter[i]))
            return true;
    }
    return false;
}

Tavo::ErrorStatus KtApImpLongTransactionManager::_eraseObjects(KtDbObjectId ownerBlock,
                                                               const KtArray<KtDbObjectId> &ids)
{
    if (ownerBlock.isNull())
        return Tavo::eNullObjectId;
    for (int i = 0; i < ids.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, ids[i], KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (object->ownerId() == ownerBlock)
            (void)object->erase(true);
        (void)object->close();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApImpLongTransactionManager::checkOut(KtDbObjectId &transId,
                                                          KtArray<KtDbObjectId> &ids,
                                                          KtDbObjectId destBlock,
                                                          KtDbIdMapping &errorMap,
                                                          KtDbObjectId blockRef)
{
    // The request.
    KtApDocument *document = ltCurrentDocument();
    if (ids.isEmpty() || !destBlock.isValid())
        return Tavo::eInvalidInput;
    KtDbDatabase *destDb = destBlock.database();
    if (!destDb || !destDb->xrefBlockId().isNull())
        return Tavo::eWrongDatabase;
    TavoDocData *data = ltDocDataOf(document);
    if (!data)
        return Tavo::eNoDocument;
    if (!data->curLongTransaction().isNull())
        return Tavo::eNotTopTransaction;
    KtDbObject *destination = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(destination, destBlock, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbBlockTableRecord *destRecord = KtDbBlockTableRecord::cast(destination);
    const bool isLayoutBlock = destRecord && destRecord->isLayout();
    (void)destination->close();
    if (!isLayoutBlock)
        return Tavo::eWrongObjectType;

    // The objects: one owner block; a null id starts the objects edited in place.
    m_primaryIds.setLogicalLength(0);
    m_secondaryIds.setLogicalLength(0);
    KtArray<KtDbObjectId> *current = &m_primaryIds;
    KtDbObjectId originBlock;
    bool filtered = false;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isNull()) {
            current = &m_secondaryIds;
            continue;
        }
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead) != Tavo::eOk)
            return Tavo::eNotAnEntity;
        const bool isEntity = KtDbEntity::cast(object) != nullptr;
        const KtDbObjectId owner = object->ownerId();
        const KtRxClass *type = object->isA();
        (void)object->close();
        if (!isEntity)
            return Tavo::eNotAnEntity;
        if (originBlock.isNull())
            originBlock = owner;
        if (owner.isNull() || owner != originBlock)
            return Tavo::eInvalidOwnerObject;
        if (isFilteredEntity(type)) {
            (void)errorMap.assign(KtDbIdPair(ids[i], KtDbObjectId(), false));
            filtered = true;
        }
        current->append(ids[i]);
    }
    if (filtered)
        return Tavo::eLongTransReferenceError;
    // Separators alone name no object: as empty a request as no ids at all.
    if (originBlock.isNull())
        return Tavo::eInvalidInput;

    // The long transaction.
    KtDbDatabase *originDb = originBlock.database();
    int type = KtDbLongTransaction::kUnrelatedDb;
    if (originDb == destDb)
        type = KtDbLongTransaction::kSameDb;
    else if (originDb && !originDb->xrefBlockId().isNull()
             && originDb->xrefBlockId().database() == destDb)
        type = KtDbLongTransaction::kXrefDb;
    auto cloneMap = std::make_unique<KtDbIdMapping>();
    auto *transaction = new KtDbLongTransaction;
    transaction->_setType(type);
    transaction->_setOriginBlock(originBlock);
    transaction->_setDestinationBlock(destBlock);
    transaction->_setActiveIdMap(cloneMap.get());
    es = destDb->addKtDbObject(transId, transaction);
    if (es != Tavo::eOk) {
        transaction->_setActiveIdMap(nullptr);
        delete transaction;
        transId.setNull();
        return es;
    }
    for (KtApLongTransactionReactor *reactor :
         std::vector<KtApLongTransactionReactor *>(m_reactors.begin(), m_reactors.end()))
        reactor->beginCheckOut(*transaction, ids);

    // The copies in the layout.
    if (type == KtDbLongTransaction::kSameDb) {
        es = originDb->deepCloneObjects(m_primaryIds, destBlock, *cloneMap);
    } else if (type == KtDbLongTransaction::kUnrelatedDb) {
        es = destDb->wblockCloneObjects(m_primaryIds, destBlock, *cloneMap, KtDb::kDrcMangleName);
    } else {
        (void)originDb->restoreOriginalXrefSymbols();
        es = destDb->wblockCloneObjects(m_primaryIds, destBlock, *cloneMap, KtDb::kDrcMangleName);
        (void)originDb->restoreForwardingXrefSymbols();
    }
    if (es == Tavo::eOk) {
        es = transaction->initWorkSet(m_primaryIds, m_secondaryIds);
        if (es != Tavo::eOk) {
            // The copies are made but not taken into a work set: the sources show again and
            // the copies go.
            (void)transaction->_renewDisplay();
            KtArray<KtDbObjectId> copies;
            KtDbIdMappingIter pairs(*cloneMap);
            for (pairs.start(); !pairs.done(); pairs.next()) {
                KtDbIdPair pair;
                if (pairs.getMap(pair) && pair.isCloned())
                    copies.append(pair.value());
            }
            (void)_eraseObjects(destBlock, copies);
        }
    }
    if (es != Tavo::eOk) {
        for (KtApLongTransactionReactor *reactor :
             std::vector<KtApLongTransactionReactor *>(m_reactors.begin(), m_reactors.end()))
            reactor->abortLongTransaction(*transaction);
        transaction->_setActiveIdMap(nullptr);
        (void)transaction->erase(true);
        (void)transaction->close();
        transId.setNull();
        return es;
    }
    // The layout's draw order is set aside while its objects are edited.
    ltRenameDrawOrder(destBlock, kRefeditKey, kSortentsKey, kRefeditKey);
    for (KtApLongTransactionReactor *reactor :
         std::vector<KtApLongTransactionReactor *>(m_reactors.begin(), m_reactors.end()))
        reactor->endCheckOut(*transaction);

    data->setCurLongTransaction(transId);
    if (!blockRef.isNull())
        (void)transaction->setBlockReferenceToRefEditLayer(true, blockRef);
    transaction->_setActiveIdMap(nullptr);
    (void)transaction->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApImpLongTransactionManager::checkIn(KtDbObjectId transId, KtDbIdMapping &,
                                                         bool keepObjects)
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, transId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    auto *transaction = KtDbLongTransaction::cast(object);
    if (!transaction) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    const std::vector<KtApLongTransactionReactor *> reactors(m_reactors.begin(), m_reactors.end());
    for (KtApLongTransactionReactor *reactor : reactors)
        reactor->beginCheckIn(*transaction);
    KtApDocument *document = ltCurrentDocument();
    KtDbTransactionManager *transactions = document ? document->transactionManager() : nullptr;
    if (transactions)
        (void)transactions->startTransaction();
    auto cloneMap = std::make_unique<KtDbIdMapping>();
    transaction->_setActiveIdMap(cloneMap.get());
    (void)transaction->_renewDisplay();

    const int type = transaction->type();
    const KtDbObjectId originBlock = transaction->originBlock();
    const KtDbObjectId destBlock = transaction->destinationBlock();
    KtDbDatabase *originDb = originBlock.database();
    bool symbolsSwapped = false;
    m_swappedIds.setLogicalLength(0);
    m_unlockedLayers.setLogicalLength(0);

    // Steps that fail end here: the document's transaction is aborted and the long transaction
    // stays current.
    auto fail = [&](Tavo::ErrorStatus status) {
        if (symbolsSwapped)
            (void)originDb->restoreForwardingXrefSymbols();
        ltRelockLayers(m_unlockedLayers);
        transaction->_setActiveIdMap(nullptr);
        (void)transaction->close();
        if (transactions)
            (void)transactions->abortTransaction();
        return status;
    };

    // The edited objects that go back.
    KtArray<KtDbObjectId> toOrigin;
    bool workSetEmpty = true;
    KtDbLongTransWorkSetIterator *iterator = nullptr;
    if (transaction->newWorkSetIterator(iterator, false, false) == Tavo::eOk) {
        std::unique_ptr<KtDbLongTransWorkSetIterator> owned(iterator);
        for (; !iterator->done(); iterator->step()) {
            workSetEmpty = false;
            const KtDbObjectId id = iterator->objectId();
            if (transaction->originObject(id) != id)
                toOrigin.append(id);
        }
    }
    if (workSetEmpty || originBlock.isNull() || !originDb)
        return fail(Tavo::eInvalidOwnerObject);
    if (!toOrigin.isEmpty()) {
        if (type == KtDbLongTransaction::kSameDb) {
            es = destBlock.database()->deepCloneObjects(toOrigin, originBlock, *cloneMap);
        } else {
            if (type == KtDbLongTransaction::kXrefDb) {
                (void)originDb->restoreOriginalXrefSymbols();
                symbolsSwapped = true;
            }
            es = originDb->wblockCloneObjects(toOrigin, originBlock, *cloneMap,
                                              KtDb::kDrcUnmangleName);
        }
        if (es != Tavo::eOk)
            return fail(es);
    }
    ltUnlockLayers(originDb, m_unlockedLayers);

    // The copies take over the identities of their origin objects, so that what refers to the
    // origin objects now finds the edited versions.
    KtDbIdMapping forward;
    KtDbIdMapping backward;
    std::vector<std::pair<KtDbObjectId, KtDbObjectId>> swapped;
    KtDbIdMappingIter pairs(*cloneMap);
    for (pairs.start(); !pairs.done(); pairs.next()) {
        KtDbIdPair pair;
        if (!pairs.getMap(pair) || !pair.isCloned() || !pair.isPrimary())
            continue;
        const KtDbObjectId originId = transaction->originObject(pair.key());
        if (originId.isNull() || originId.isErased())
            continue;
        KtDbObject *origin = nullptr;
        if (ktdbOpenKtDbObject(origin, originId, KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (origin->swapIdWith(pair.value(), ltSwapsXData(origin), false) != Tavo::eOk) {
            m_swappedIds.append(originId);
        } else {
            (void)forward.assign(KtDbIdPair(originId, pair.value(), true));
            (void)backward.assign(KtDbIdPair(pair.value(), originId, true));
            swapped.emplace_back(originId, pair.value());
            m_swappedIds.append(pair.value());
        }
        (void)origin->close();
    }
    for (const auto &ids : swapped) {
        // Under the origin's id now lives the edited copy, whose references name the other
        // copies; under the copy's id the former object, which names the origin ids.
        const struct
        {
            KtDbObjectId id;
            const KtDbIdMapping *mapping;
        } sides[] = {{ids.first, &backward}, {ids.second, &forward}};

        for (const auto &side : sides) {
            KtDbObject *swappedObject = nullptr;
            es = ktdbOpenKtDbObject(swappedObject, side.id, KtDb::kForWrite);
            if (es == Tavo::eOk) {
                es = swappedObject->swapReferences(*side.mapping);
                (void)swappedObject->close();
            }
            if (es != Tavo::eOk)
                return fail(es);
        }
    }

    // The layout's own draw order is back.
    ltRenameDrawOrder(destBlock, kSortentsKey, kRefeditKey, kSortentsKey);
    if (transaction->disallowDrawOrder())
        (void)transaction->setDisallowDrawOrder(false);

    // The objects left over: the former objects in the origin block, the origin objects of
    // entries taken out of the work set, and (unless kept) the copies in the layout.
    (void)_eraseObjects(originBlock, m_swappedIds);
    KtArray<KtDbObjectId> removedOrigins;
    KtArray<KtDbObjectId> copies;
    if (transaction->newWorkSetIterator(iterator, true, true) == Tavo::eOk) {
        std::unique_ptr<KtDbLongTransWorkSetIterator> owned(iterator);
        for (; !iterator->done(); iterator->step()) {
            const KtDbObjectId id = iterator->objectId();
            const KtDbObjectId origin = transaction->originObject(id);
            if (origin == id)
                continue;
            if (iterator->curObjectIsRemoved()) {
                if (!origin.isNull())
                    removedOrigins.append(origin);
            } else if (!keepObjects) {
                copies.append(id);
            }
        }
    }
    (void)_eraseObjects(originBlock, removedOrigins);
    (void)_eraseObjects(destBlock, copies);

    ltRelockLayers(m_unlockedLayers);
    for (KtApLongTransactionReactor *reactor : reactors)
        reactor->endCheckIn(*transaction);
    transaction->_setActiveIdMap(nullptr);
    (void)transaction->erase(true);
    if (TavoDocData *data = ltDocDataOf(document))
        data->setCurLongTransaction(KtDbObjectId());
    if (symbolsSwapped)
        (void)originDb->restoreForwardingXrefSymbols();
    (void)transaction->close();
    if (transactions)
        (void)transactions->endTransaction();
    ltRefreshDisplay();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApImpLongTransactionManager::abortLongTransaction(KtDbObjectId transId,
                                                                      bool keepObjects)
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, transId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    auto *transaction = KtDbLongTransaction::cast(object);
    if (!transaction) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    if (transaction->activeIdMap()) {
        (void)transaction->close();
        return Tavo::eInProcessOfCommitting;
    }
    for (KtApLongTransactionReactor *reactor :
         std::vector<KtApLongTransactionReactor *>(m_reactors.begin(), m_reactors.end()))
        reactor->abortLongTransaction(*transaction);

    (void)transaction->_renewDisplay();
    if (!keepObjects) {
        KtArray<KtDbObjectId> copies;
        KtDbLongTransWorkSetIterator *iterator = nullptr;
        if (transaction->newWorkSetIterator(iterator, true, true) == Tavo::eOk) {
            std::unique_ptr<KtDbLongTransWorkSetIterator> owned(iterator);
            for (; !iterator->done(); iterator->step()) {
                const KtDbObjectId id = iterator->objectId();
                const KtDbObjectId origin = transaction->originObject(id);
                if (origin == id)
                    continue;
                if (!iterator->curObjectIsRemoved()) {
                    if (!origin.isNull())
                        copies.append(id);
                    continue;
                }
                KtDbObject *removed = nullptr;
                if (ktdbOpenKtDbObject(removed, id, KtDb::kForRead, true) == Tavo::eOk) {
                    if (KtDbEntity::cast(removed))
                        copies.append(id);
                    (void)removed->close();
                }
            }
        }
        es = _eraseObjects(transaction->destinationBlock(), copies);
    }

    (void)transaction->erase(true);
    (void)transaction->close();
    if (TavoDocData *data = ltDocDataOf(ltCurrentDocument()))
        data->setCurLongTransaction(KtDbObjectId());
    ltRefreshDisplay();
    return es;
}
