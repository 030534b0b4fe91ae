// The layout manager: creating, copying, cloning, renaming, deleting and activating layouts,
// and telling the reactors before and after each change.

#include "KtDbLayoutManager.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbGroup.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbReactorCollection.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManager.h"
#include "KtDbViewport.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "TavoInternalServices.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <type_traits>
#include <vector>

KTRX_DEFINE_CLASS(KtDbLayoutManagerReactor, KtRxObject, L"AcDbLayoutManagerReactor", L"VuRuVuvuvu",
                  0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbLayoutManagerBase, KtRxObject, L"KtDbLayoutManagerBase", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)

namespace {

bool layoutNameTooLong(const wchar_t *name)
{
    return std::wcslen(name)
           > static_cast<std::size_t>(KtDbLayoutManagerBase::kMaxLayoutNameLength);
}

bool layoutNameUnusable(const wchar_t *name)
{
    return !name || !*name || layoutNameTooLong(name);
}

// The extended symbol-name rules of the symbol table services; eOk when no services exist.
Tavo::ErrorStatus validateLayoutSymbolName(const wchar_t *name)
{
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    return services ? services->validateSymbolName(name, false) : Tavo::eOk;
}

// The transaction manager of db, or the host's when the database has none.
KtDbTransactionManager *layoutTransactionManager(KtDbDatabase *db)
{
    if (KtDbTransactionManager *manager = db->transactionManager())
        return manager;
    return s_pServices ? s_pServices->workingTransactionManager() : nullptr;
}

// Sets TILEMODE of db. For the working database the value is stored in the database alone: its
// setter would ask the application to switch spaces, and the application switches them by making
// a layout current here again.
void setLayoutTilemode(KtDbDatabase *db, bool value)
{
    if (db != ktdbWorkingDatabase())
        (void)db->setTilemode(value);
    else
        (void)KtDbSystemInternals::getImpDatabase(db)->headerVar().setTilemodeOnlyDbValue(value,
                                                                                          true);
}

void eraseLayoutObjectById(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) == Tavo::eOk && object) {
        (void)object->erase(true);
        (void)object->close();
    }
}

// A clone belongs to none of its source's groups.
void removeGroupReactors(KtDbObject *object)
{
    KtArray<KtDbObjectId> groups;
    if (const KtDbReactorCollection *reactors = object->reactors()) {
        for (int i = 0; i < reactors->length(); ++i) {
            const KtDbObjectReactorAdapter *entry = reactors->entry(i);
            if (!entry || !entry->isPersistent())
                continue;
            KtDbObject *reactor = nullptr;
            if (ktdbOpenKtDbObject(reactor, entry->persistentId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbGroup::cast(reactor))
                groups.append(entry->persistentId());
            (void)reactor->close();
        }
    }
    for (int i = 0; i < groups.length(); ++i)
        (void)object->removePersistentReactor(groups[i]);
}

// Renames layout to newName. The layout dictionary takes no key that it holds already in other
// letter case, the layout's own included, so a change of case passes through a free key.
Tavo::ErrorStatus setLayoutNameThroughFreeKey(KtDbLayout *layout, const std::wstring &oldName,
                                              const std::wstring &newName)
{
    if (KtString(oldName.c_str()).compareNoCase(newName.c_str()) != 0 || oldName == newName)
        return layout->setLayoutName(newName.c_str());
    KtDbDictionary *dict = nullptr;
    KtDbDatabase *db = layout->database();
    if (!db || db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return layout->setLayoutName(newName.c_str());
    std::wstring free;
    for (int i = 1; free.empty() || dict->has(free.c_str()); ++i)
        free = newName.substr(0, 200) + L" " + std::to_wstring(i);
    (void)dict->close();
    Tavo::ErrorStatus es = layout->setLayoutName(free.c_str());
    if (es != Tavo::eOk)
        return es;
    es = layout->setLayoutName(newName.c_str());
    if (es != Tavo::eOk)
        (void)layout->setLayoutName(oldName.c_str());
    return es;
}

std::wstring layoutNameOf(const KtDbLayout *layout)
{
    const wchar_t *name = nullptr;
    if (!layout || layout->getLayoutName(name) != Tavo::eOk || !name)
        return std::wstring();
    return name;
}

} // namespace

void ktdbLayoutSpaceBlocks(KtDbDatabase *db, KtDbObjectId &modelSpace, KtDbObjectId &paperSpace)
{
    modelSpace = KtDbObjectId();
    paperSpace = KtDbObjectId();
    KtDbBlockTable *table = nullptr;
    if (!db || db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return;
    modelSpace = table->modelSpaceId();
    paperSpace = table->paperSpaceId();
    (void)table->close();
}

// ---- The reactor --------------------------------------------------------------------------------

KtDbLayoutManagerReactor::KtDbLayoutManagerReactor() = default;

KtDbLayoutManagerReactor::~KtDbLayoutManagerReactor() = default;

void KtDbLayoutManagerReactor::layoutCreated(const wchar_t *, const KtDbObjectId &) {}

void KtDbLayoutManagerReactor::layoutToBeRemoved(const wchar_t *, const KtDbObjectId &) {}

void KtDbLayoutManagerReactor::layoutRemoved(const wchar_t *, const KtDbObjectId &) {}

void KtDbLayoutManagerReactor::abortLayoutRemoved(const wchar_t *, const KtDbObjectId &) {}

void KtDbLayoutManagerReactor::layoutToBeCopied(const wchar_t *, const KtDbObjectId &) {}

void KtDbLayoutManagerReactor::layoutCopied(const wchar_t *, const KtDbObjectId &, const wchar_t *,
                                            const KtDbObjectId &)
{}

void KtDbLayoutManagerReactor::abortLayoutCopied(const wchar_t *, const KtDbObjectId &) {}

void KtDbLayoutManagerReactor::layoutToBeRenamed(const wchar_t *, const wchar_t *,
                                                 const KtDbObjectId &)
{}

void KtDbLayoutManagerReactor::layoutRenamed(const wchar_t *, const wchar_t *, const KtDbObjectId &)
{}

void KtDbLayoutManagerReactor::abortLayoutRename(const wchar_t *, const wchar_t *,
                                                 const KtDbObjectId &)
{}

void KtDbLayoutManagerReactor::layoutSwitched(const wchar_t *, const KtDbObjectId &) {}

void KtDbLayoutManagerReactor::plotStyleTableChanged(const wchar_t *, const KtDbObjectId &) {}

void KtDbLayoutManagerReactor::layoutsReordered() {}

// ---- Construction and reactors ------------------------------------------------------------------

KtDbLayoutManagerBase::KtDbLayoutManagerBase() : m_pReactors(new std::vector<KtRxObject *>) {}

KtDbLayoutManagerBase::~KtDbLayoutManagerBase()
{
    delete m_pReactors;
}

KtDbLayoutManager::KtDbLayoutManager() = default;

KtDbLayoutManager::~KtDbLayoutManager() = default;

void KtDbLayoutManagerBase::addReactor(KtDbLayoutManagerReactor *reactor)
{
    if (!reactor
        || std::find(m_pReactors->begin(), m_pReactors->end(), reactor) != m_pReactors->end())
        return;
    m_pReactors->push_back(reactor);
}

void KtDbLayoutManagerBase::removeReactor(KtDbLayoutManagerReactor *reactor)
{
    auto found = std::find(m_pReactors->begin(), m_pReactors->end(), reactor);
    if (found != m_pReactors->end())
        m_pReactors->erase(found);
}

template <typename Call> void KtDbLayoutManagerBase::notifyAll(Call call)
{
    // A reactor may remove itself while it is told: walk by index and re-read the length.
    for (std::size_t i = 0; i < m_pReactors->size(); ++i) {
        if (KtDbLayoutManagerReactor *reactor = KtDbLayoutManagerReactor::cast((*m_pReactors)[i]))
            call(reactor);
    }
}

void KtDbLayoutManagerBase::sendLayoutCreated(const wchar_t *name, const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->layoutCreated(name, id); });
}

void KtDbLayoutManagerBase::sendLayoutToBeRemoved(const wchar_t *name, const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->layoutToBeRemoved(name, id); });
}

void KtDbLayoutManagerBase::sendLayoutRemoved(const wchar_t *name, const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->layoutRemoved(name, id); });
}

void KtDbLayoutManagerBase::sendAbortLayoutRemove(const wchar_t *name, const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->abortLayoutRemoved(name, id); });
}

void KtDbLayoutManagerBase::sendLayoutToBeCopied(const wchar_t *name, const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->layoutToBeCopied(name, id); });
}

void KtDbLayoutManagerBase::sendLayoutCopied(const wchar_t *oldName, const KtDbObjectId &oldId,
                                             const wchar_t *newName, const KtDbObjectId &newId)
{
    notifyAll(
            [&](KtDbLayoutManagerReactor *r) { r->layoutCopied(oldName, oldId, newName, newId); });
}

void KtDbLayoutManagerBase::sendAbortLayoutCopy(const wchar_t *name, const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->abortLayoutCopied(name, id); });
}

void KtDbLayoutManagerBase::sendLayoutToBeRename(const wchar_t *oldName, const wchar_t *newName,
                                                 const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->layoutToBeRenamed(oldName, newName, id); });
}

void KtDbLayoutManagerBase::sendLayoutRenamed(const wchar_t *oldName, const wchar_t *newName,
                                              const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->layoutRenamed(oldName, newName, id); });
}

void KtDbLayoutManagerBase::sendAbortLayoutRename(const wchar_t *oldName, const wchar_t *newName,
                                                  const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->abortLayoutRename(oldName, newName, id); });
}

void KtDbLayoutManagerBase::sendLayoutSwitched(const wchar_t *name, const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->layoutSwitched(name, id); });
}

void KtDbLayoutManagerBase::sendPlotStyleTblChanged(const wchar_t *name, const KtDbObjectId &id)
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->plotStyleTableChanged(name, id); });
}

void KtDbLayoutManagerBase::sendLayoutsReordered()
{
    notifyAll([&](KtDbLayoutManagerReactor *r) { r->layoutsReordered(); });
}

// ---- Queries ------------------------------------------------------------------------------------

KtDbObjectId KtDbLayoutManagerBase::getActiveLayoutBTRId()
{
    return getActiveLayoutBTRId(ktdbWorkingDatabase());
}

KtDbObjectId KtDbLayoutManagerBase::getActiveLayoutBTRId(KtDbDatabase *db)
{
    if (!db)
        return KtDbObjectId();
    KtDbObjectId modelSpace, paperSpace;
    ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
    return db->tilemode() ? modelSpace : paperSpace;
}

const wchar_t *KtDbLayoutManagerBase::findActiveLayout(bool allowModel)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return nullptr;
    KtDbObjectId blockId;
    if (allowModel) {
        blockId = getActiveLayoutBTRId();
    } else {
        KtDbObjectId modelSpace;
        ktdbLayoutSpaceBlocks(db, modelSpace, blockId);
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    const bool isLayout = block && block->isLayout();
    const KtDbObjectId layoutId = block ? block->getLayoutId() : KtDbObjectId();
    (void)object->close();
    if (!block)
        return nullptr;
    if (!isLayout)
        return L"";
    if (ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    const wchar_t *name = nullptr;
    const KtDbLayout *layout = KtDbLayout::cast(object);
    if (!layout || layout->getLayoutName(name) != Tavo::eOk)
        name = nullptr;
    (void)object->close();
    return name;
}

KtDbLayout *KtDbLayoutManagerBase::findLayoutNamed(const wchar_t *name, bool forWrite)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db || !name)
        return nullptr;
    KtDbDictionary *dict = nullptr;
    if (db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = dict->getAt(name, object, KtDb::kForRead);
    (void)dict->close();
    if (es != Tavo::eOk || !object)
        return nullptr;
    KtDbLayout *layout = KtDbLayout::cast(object);
    if (!layout || (forWrite && layout->upgradeOpen() != Tavo::eOk)) {
        (void)object->close();
        return nullptr;
    }
    return layout;
}

int KtDbLayoutManagerBase::countLayouts(KtDbDatabase *db)
{
    if (!db)
        db = ktdbWorkingDatabase();
    KtDbDictionary *dict = nullptr;
    if (!db || db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return 0;
    const int count = dict->numEntries();
    (void)dict->close();
    return count;
}

Tavo::ErrorStatus KtDbLayoutManagerBase::candidateActivateLayout(KtDbObjectId &layoutId,
                                                                 bool &updateName, KtDbDatabase *db,
                                                                 const KtDbObjectId *excludedId)
{
    updateName = false;
    return KtDbLayoutUtil::candidateActivateLayout(layoutId, db, excludedId);
}

Tavo::ErrorStatus KtDbLayoutManagerBase::updateLayoutName(KtDbObjectId)
{
    return Tavo::eOk;
}

// ---- Activating ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutManagerBase::setCurrentLayoutId(KtDbObjectId layoutId)
{
    wchar_t *name = nullptr;
    const Tavo::ErrorStatus es = KtDbLayoutUtil::layoutName(name, layoutId, nullptr);
    if (es != Tavo::eOk)
        return es;
    const std::wstring text = name;
    delete[] name;
    return setCurrentLayout(text.c_str());
}

Tavo::ErrorStatus KtDbLayoutManagerBase::setCurrentLayout(const wchar_t *name)
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbObjectId layoutId, blockId, currentLayoutId;
    if (!name || KtDbLayoutUtil::layoutAndBTRId(&layoutId, &blockId, name, db) != Tavo::eOk
        || KtDbLayoutUtil::currentLayoutAndBTRId(&currentLayoutId, nullptr, db) != Tavo::eOk)
        return Tavo::eSetFailed;
    if (layoutId == currentLayoutId)
        return Tavo::eOk;
    KtDbObjectId modelSpace, paperSpace;
    ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
    if (blockId == modelSpace) {
        setLayoutTilemode(db, true);
    } else {
        if (db->tilemode())
            setLayoutTilemode(db, false);
        if (blockId != paperSpace) {
            TavoInternalServices *services =
                    s_pServices ? s_pServices->tavoInternalServices() : nullptr;
            Tavo::ErrorStatus es = services ? services->pvLoadLayoutViewports(db, layoutId)
                                            : Tavo::eNotImplementedYet;
            // Without a host that brings the viewports in, the database switches its paper
            // space itself.
            if (es == Tavo::eNotImplementedYet)
                es = exchangeLayout(db, blockId);
            ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
            if (paperSpace != blockId)
                return es != Tavo::eOk ? es : Tavo::eSetFailed;
        }
    }
    sendLayoutSwitched(name, layoutId);
    return Tavo::eOk;
}

// ---- Creating -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutManagerBase::createLayout(const wchar_t *name, KtDbObjectId &layoutId,
                                                      KtDbObjectId &blockId, KtDbDatabase *db)
{
    if (layoutNameUnusable(name))
        return Tavo::eRenameInvalidLayoutName;
    Tavo::ErrorStatus es = validateLayoutSymbolName(name);
    if (es != Tavo::eOk)
        return es;
    if (!db)
        db = ktdbWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    if (countLayouts(db) > kMaxLayoutCount)
        return Tavo::eMaxLayouts;
    KtDbTransactionManager *transactions = layoutTransactionManager(db);
    if (!transactions || !transactions->startTransaction())
        return Tavo::eInProcessOfCommitting;

    // The name is checked before anything is added, so that a refused name leaves no block
    // behind even where aborting cannot take the new block away again.
    KtDbDictionary *dict = nullptr;
    if (db->getLayoutDictionary(dict, KtDb::kForRead) == Tavo::eOk && dict) {
        const bool taken = dict->has(name);
        (void)dict->close();
        if (taken) {
            (void)transactions->abortTransaction();
            return Tavo::eDuplicateKey;
        }
    }

    KtDbBlockTable *table = nullptr;
    es = db->getBlockTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk) {
        (void)transactions->abortTransaction();
        return es;
    }
    auto *block = new KtDbBlockTableRecord;
    (void)block->setName(L"*Paper_Space");
    es = table->add(blockId, block);
    (void)table->close();
    if (es != Tavo::eOk) {
        ktdbDiscardNewObject(block);
        (void)transactions->abortTransaction();
        return es;
    }
    (void)block->close();

    auto *layout = new KtDbLayout;
    es = layout->setLayoutName(name);
    if (es == Tavo::eOk)
        es = layout->addToLayoutDict(db, blockId);
    if (es != Tavo::eOk) {
        ktdbDiscardNewObject(layout);
        eraseLayoutObjectById(blockId);
        (void)transactions->abortTransaction();
        return es;
    }
    layoutId = layout->objectId();
    (void)layout->close();
    es = transactions->endTransaction();
    if (es != Tavo::eOk)
        return es;
    sendLayoutCreated(name, layoutId);
    return Tavo::eOk;
}

// ---- Copying and cloning ------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutManagerBase::copyLayout(const wchar_t *sourceName,
                                                    const wchar_t *newName)
{
    if (!newName || layoutNameTooLong(newName))
        return Tavo::eRenameInvalidLayoutName;
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    if (countLayouts(db) > kMaxLayoutCount)
        return Tavo::eMaxLayouts;
    KtDbObjectId existing;
    if (KtDbLayoutUtil::layoutId(existing, newName, db) == Tavo::eOk && !existing.isNull())
        return Tavo::eCopyNameExists;
    KtDbLayout *layout = findLayoutNamed(sourceName, true);
    if (!layout)
        return Tavo::eCopyDoesNotExist;
    KtDbObjectId modelSpace, paperSpace;
    ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
    if (layout->getBlockTableRecordId() == modelSpace) {
        (void)layout->close();
        return Tavo::eCopyIsModelSpace;
    }
    return cloneLayout(layout, newName, 0);
}

Tavo::ErrorStatus KtDbLayoutManagerBase::cloneLayout(KtDbLayout *layout, const wchar_t *newName,
                                                     int tabOrder)
{
    if (!layout)
        return Tavo::eNullObjectPointer;
    KtDbDatabase *db = layout->database();
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbObjectId modelSpace, paperSpace;
    ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
    if (countLayouts(db) > kMaxLayoutCount)
        es = Tavo::eMaxLayouts;
    else if (layoutNameUnusable(newName))
        es = Tavo::eRenameInvalidLayoutName;
    else if ((es = validateLayoutSymbolName(newName)) != Tavo::eOk)
        ;
    else if (layout->getBlockTableRecordId() == modelSpace)
        es = Tavo::eCopyIsModelSpace;
    if (es == Tavo::eOk) {
        KtDbDictionary *dict = nullptr;
        if (!db || db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict) {
            es = Tavo::eCopyFailed;
        } else {
            if (dict->has(newName))
                es = Tavo::eCopyNameExists;
            (void)dict->close();
        }
    }
    if (es != Tavo::eOk) {
        (void)layout->close();
        return es;
    }
    return deepCloneLayoutAndBTR(layout, newName, tabOrder);
}

Tavo::ErrorStatus KtDbLayoutManagerBase::deepCloneLayoutAndBTR(KtDbLayout *layout,
                                                               const wchar_t *newName, int tabOrder)
{
    const std::wstring sourceName = layoutNameOf(layout);
    const KtDbObjectId sourceId = layout->objectId();
    const KtDbObjectId sourceBlockId = layout->getBlockTableRecordId();
    const int sourceTabOrder = layout->getTabOrder();
    KtDbDatabase *db = layout->database();
    sendLayoutToBeCopied(sourceName.c_str(), sourceId);

    // Every failure closes what is open, takes away what was made and answers eCopyFailed.
    KtDbBlockTableRecord *clonedBlock = nullptr;
    KtDbObject *clonedLayoutObject = nullptr;
    bool layoutOpen = true;
    auto fail = [&]() {
        if (clonedLayoutObject)
            ktdbDiscardNewObject(clonedLayoutObject);
        if (clonedBlock)
            ktdbDiscardNewObject(clonedBlock);
        if (layoutOpen)
            (void)layout->close();
        sendAbortLayoutCopy(sourceName.c_str(), sourceId);
        return Tavo::eCopyFailed;
    };

    KtDbIdMapping idMap;
    if (!db || idMap.setDestDb(db) != Tavo::eOk)
        return fail();

    // The block first: a new paper-space block in the block table that takes a clone of each
    // entity of the source block. Cloning the record itself would leave the source's entity
    // ids in its list, which only a translation pass of the whole clone could mend.
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk)
        return fail();
    clonedBlock = new KtDbBlockTableRecord;
    (void)clonedBlock->setName(L"*Paper_Space");
    KtDbObjectId clonedBlockId;
    Tavo::ErrorStatus es = table->add(clonedBlockId, clonedBlock);
    (void)table->close();
    if (es != Tavo::eOk)
        return fail();

    KtDbObject *sourceObject = nullptr;
    if (ktdbOpenKtDbObject(sourceObject, sourceBlockId, KtDb::kForRead) != Tavo::eOk)
        return fail();
    KtDbBlockTableRecord *sourceBlock = KtDbBlockTableRecord::cast(sourceObject);
    KtDbBlockTableRecordIterator *it = nullptr;
    if (!sourceBlock || sourceBlock->newIterator(it) != Tavo::eOk || !it) {
        (void)sourceObject->close();
        return fail();
    }
    for (; es == Tavo::eOk && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        KtDbObject *clone = nullptr;
        es = entity->deepClone(clonedBlock, clone, idMap, true);
        (void)entity->close();
        if (es != Tavo::eOk || !clone || clone == entity)
            continue;
        removeGroupReactors(clone);
        // The copy's viewports get their VX records when the copy becomes current.
        if (KtDbViewport *viewport = KtDbViewport::cast(clone))
            (void)viewport->setVxTableRecordId(KtDbObjectId());
        (void)clone->close();
    }
    delete it;
    (void)sourceObject->close();
    if (es != Tavo::eOk)
        return fail();
    (void)clonedBlock->close();
    clonedBlock = nullptr;

    // Then the layout, into the layout dictionary.
    KtDbDictionary *dict = nullptr;
    if (db->getLayoutDictionary(dict, KtDb::kForWrite) != Tavo::eOk || !dict) {
        eraseLayoutObjectById(clonedBlockId);
        return fail();
    }
    es = layout->deepClone(dict, clonedLayoutObject, idMap, true);
    KtDbLayout *clonedLayout = KtDbLayout::cast(clonedLayoutObject);
    if (es == Tavo::eOk && clonedLayout) {
        es = clonedLayout->setLayoutName(newName);
        KtDbLayoutImp *clonedImp =
                static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(clonedLayout));
        if (es == Tavo::eOk && clonedImp)
            clonedImp->setVXTable(KtDbObjectId());
        if (es == Tavo::eOk)
            es = clonedLayout->setTabOrder(tabOrder != 0 ? tabOrder : sourceTabOrder);
    } else if (es == Tavo::eOk) {
        es = Tavo::eCopyFailed;
    }
    (void)layout->close();
    layoutOpen = false;
    (void)dict->close();
    if (es == Tavo::eOk)
        es = clonedLayout->addToLayoutDict(db, clonedBlockId);
    // The viewport lists come from the cloned block, which the clone names only now.
    if (es == Tavo::eOk) {
        (void)static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(clonedLayout))
                ->validateLists();
    }
    if (es != Tavo::eOk) {
        eraseLayoutObjectById(clonedBlockId);
        return fail();
    }
    const KtDbObjectId newId = clonedLayout->objectId();
    (void)clonedLayout->close();
    clonedLayoutObject = nullptr;
    sendLayoutCopied(sourceName.c_str(), sourceId, newName, newId);
    return Tavo::eOk;
}

// ---- Deleting -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutManagerBase::deleteLayout(const wchar_t *name)
{
    if (layoutNameUnusable(name))
        return Tavo::eInvalidInput;
    KtDbDatabase *db = ktdbWorkingDatabase();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbObjectId layoutId, blockId;
    if (KtDbLayoutUtil::layoutAndBTRId(&layoutId, &blockId, name, db) != Tavo::eOk
        || blockId.isNull())
        return Tavo::eDelDoesNotExist;
    // The caller's text may live in the layout that goes away.
    const std::wstring layoutName = name;
    sendLayoutToBeRemoved(layoutName.c_str(), layoutId);

    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbObjectId modelSpace, paperSpace, candidate;
    bool updateName = false;
    ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
    if (blockId == modelSpace) {
        es = Tavo::eDelIsModelSpace;
    } else if (blockId == paperSpace) {
        if (candidateActivateLayout(candidate, updateName, db, &layoutId) != Tavo::eOk)
            es = Tavo::eDelLastLayout;
        else if (setCurrentLayoutId(candidate) != Tavo::eOk)
            es = Tavo::eDelUnableToSetCurrent;
    }
    if (es == Tavo::eOk) {
        KtDbObject *object = nullptr;
        es = ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite);
        if (es == Tavo::eOk) {
            es = object->erase(true);
            (void)object->close();
        }
    }
    if (es != Tavo::eOk) {
        sendAbortLayoutRemove(layoutName.c_str(), layoutId);
        return es;
    }
    if (updateName)
        (void)updateLayoutName(candidate);
    sendLayoutRemoved(layoutName.c_str(), layoutId);
    return Tavo::eOk;
}

// ---- Renaming -----------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutManagerBase::renameLayout(const wchar_t *oldName,
                                                      const wchar_t *newName)
{
    if (layoutNameUnusable(newName))
        return Tavo::eRenameInvalidLayoutName;
    if (!oldName)
        return Tavo::eRenameDoesNotExist;
    const std::wstring from = oldName;
    const std::wstring to = newName;
    if (KtString(from.c_str()).compareNoCase(to.c_str()) != 0) {
        if (KtDbLayout *other = findLayoutNamed(to.c_str(), false)) {
            (void)other->close();
            return Tavo::eRenameLayoutAlreadyExists;
        }
    }
    KtDbLayout *layout = findLayoutNamed(from.c_str(), true);
    if (!layout)
        return Tavo::eRenameDoesNotExist;
    const KtDbObjectId layoutId = layout->objectId();
    const KtDbObjectId blockId = layout->getBlockTableRecordId();
    KtDbDatabase *db = layout->database();
    (void)layout->close();
    KtDbObjectId modelSpace, paperSpace;
    ktdbLayoutSpaceBlocks(db, modelSpace, paperSpace);
    if (blockId == modelSpace)
        return Tavo::eRenameIsModelSpace;

    sendLayoutToBeRename(from.c_str(), to.c_str(), layoutId);
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite);
    if (es == Tavo::eOk) {
        KtDbLayout *opened = KtDbLayout::cast(object);
        es = opened ? setLayoutNameThroughFreeKey(opened, from, to) : Tavo::eNotThatKindOfClass;
        (void)object->close();
    }
    if (es != Tavo::eOk) {
        sendAbortLayoutRename(from.c_str(), to.c_str(), layoutId);
        return es;
    }
    sendLayoutRenamed(from.c_str(), to.c_str(), layoutId);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayoutManagerBase::renameLayout(KtDbObjectId layoutId, const wchar_t *newName)
{
    wchar_t *name = nullptr;
    if (KtDbLayoutUtil::layoutName(name, layoutId, nullptr) != Tavo::eOk)
        return Tavo::eRenameDoesNotExist;
    const std::wstring oldName = name;
    delete[] name;
    return renameLayout(oldName.c_str(), newName);
}
