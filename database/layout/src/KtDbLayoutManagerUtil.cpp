// Look-ups of layouts by name and id, and the working database.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtRxModuleGlobal.h"
#include "PvDbNameCopy.h"

#include <cstdint>

// Resolves layout names, layout ids and block ids into one another for a given database, and picks
// a layout that could become active next. Name look-ups go through the layout dictionary in
// layoutId, on which layoutAndBTRId and layoutBTRId build; the current layout is found from the
// other side, from the block table and the tilemode. No state is kept between calls apart from the
// shared services pointer, which may be null. Each look-up closes the objects it opened before it
// returns, so only ids and copied text leave it.
KtDbDatabase *ktdbWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

Tavo::ErrorStatus ktdbDoSetupForLayouts(KtDbDatabase *, std::uintptr_t &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbClearSetupForLayouts(std::uintptr_t)
{
    return Tavo::eNotImplementedYet;
}

// On success the caller receives a copy of the text; on failure name keeps its old value.
Tavo::ErrorStatus KtDbLayoutUtil::layoutName(wchar_t *&name, const KtDbObjectId &layoutId,
                                             KtDbDatabase *)
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbLayout *layout = KtDbLayout::cast(object);
    const wchar_t *text = nullptr;
    es = layout ? layout->getLayoutName(text) : Tavo::eNotThatKindOfClass;
    // The copy has to come before the close, because text belongs to the open layout.
    if (es == Tavo::eOk)
        name = pvDbTextCopy(text);
    (void)object->close();
    return es;
}

Tavo::ErrorStatus KtDbLayoutUtil::layoutId(KtDbObjectId &layoutId, const wchar_t *name,
                                           KtDbDatabase *db)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbDictionary *dict = nullptr;
    // A dictionary that cannot be had counts as success with layoutId left as it was, so a caller
    // must start from a null id and test it afterwards, as layoutAndBTRId does.
    if (db->getLayoutDictionary(dict, KtDb::kForRead) != Tavo::eOk || !dict)
        return Tavo::eOk;
    // A null name gives an error code instead of an early return, so that the dictionary is still
    // closed.
    const Tavo::ErrorStatus es = name ? dict->getAt(name, layoutId) : Tavo::eInvalidInput;
    (void)dict->close();
    return es;
}

Tavo::ErrorStatus KtDbLayoutUtil::layoutBTRId(KtDbObjectId &blockId, const wchar_t *name,
                                              KtDbDatabase *db)
{
    KtDbObjectId id;
    return layoutAndBTRId(&id, &blockId, name, db);
}

Tavo::ErrorStatus KtDbLayoutUtil::layoutAndBTRId(KtDbObjectId *layoutId, KtDbObjectId *blockId,
                                                 const wchar_t *name, KtDbDatabase *db)
{
    KtDbObjectId id;
    Tavo::ErrorStatus es = KtDbLayoutUtil::layoutId(id, name, db);
    if (es != Tavo::eOk || !blockId)
        return es;
    // A dictionary that did not open finds nothing.
    if (id.isNull())
        return Tavo::eKeyNotFound;
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbLayout *layout = KtDbLayout::cast(object);
    // The block id is read while the layout is still open. An object of another class leaves both
    // outputs untouched.
    if (layout)
        *blockId = layout->getBlockTableRecordId();
    (void)object->close();
    if (!layout)
        return Tavo::eNotThatKindOfClass;
    if (layoutId)
        *layoutId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayoutUtil::currentLayoutAndBTRId(KtDbObjectId *layoutId,
                                                        KtDbObjectId *blockId, KtDbDatabase *db)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    // With tilemode on, the current block is model space, otherwise paper space. The id is copied
    // out, so the table can be closed before the block is opened.
    const KtDbObjectId current = db->tilemode() ? table->modelSpaceId() : table->paperSpaceId();
    (void)table->close();
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, current, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    // A null id here means either a failed cast or a block without a layout; only the failed cast
    // is reported as an error below.
    const KtDbObjectId layout = block ? block->getLayoutId() : KtDbObjectId();
    (void)object->close();
    if (!block)
        return Tavo::eNotThatKindOfClass;
    if (blockId)
        *blockId = current;
    if (layoutId)
        *layoutId = layout;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayoutUtil::candidateActivateLayout(KtDbObjectId &layoutId, KtDbDatabase *db,
                                                          const KtDbObjectId *excludedId)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbObjectId excluded;
    if (excludedId) {
        excluded = *excludedId;
    } else {
        // Without an explicit exclusion the current layout is the one to skip, and failing to find
        // it ends the search.
        const Tavo::ErrorStatus es = currentLayoutAndBTRId(&excluded, nullptr, db);
        if (es != Tavo::eOk)
            return es;
    }
    // Stays null if model space cannot be opened; the filter below then has no model layout to
    // drop.
    KtDbObjectId modelLayout;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, table->modelSpaceId(), KtDb::kForRead) == Tavo::eOk) {
            if (const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object))
                modelLayout = block->getLayoutId();
            (void)object->close();
        }
        (void)table->close();
    }
    KtDbObjectId candidate;
    KtDbDictionary *dict = nullptr;
    if (db->getLayoutDictionary(dict, KtDb::kForRead) == Tavo::eOk && dict) {
        KtDbDictionaryIterator *it = dict->newIterator();
        for (; it && !it->done(); it->next()) {
            const KtDbObjectId id = it->objectId();
            if (id.isNull() || id.isErased() || id == modelLayout || id == excluded)
                continue;
            // Each match overwrites the one before, so the last one in iteration order wins: with
            // model, A, B, C in the dictionary and C excluded, the result is B.
            candidate = id;
        }
        delete it;
        (void)dict->close();
    }
    // Written even when nothing was found, so the caller's old id is then replaced by a null one.
    layoutId = candidate;
    return candidate.isNull() ? Tavo::eNullObjectId : Tavo::eOk;
}
