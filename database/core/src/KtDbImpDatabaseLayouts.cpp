// A database's bookkeeping beside its objects: new layout names, paper-space viewports and
// their VX table, the recompose set, the state kept while serving as an external reference,
// and undo recording.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFilesUtil.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbObject.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtDbVXTable.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableImp.h"
#include "KtDbXrecord.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDatabaseApp.h"
#include "PvHeap.h"
#include "TavoInternalServices.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// The prefix of new layout names: the string module's text, "Layout" without it.
std::wstring layoutsNamePrefix()
{
    KtString text;
    // loadString's success is not enough: an empty text would also give unusable names, so null
    // and empty both fall through to the built-in word. layoutsModelName below guards in the same
    // way.
    if (text.loadString(hKtDbResDll, 1020) && text.kwszPtr() && *text.kwszPtr())
        return text.kwszPtr();
    return L"Layout";
}

// The name of the model-space layout: the string module's text, "Model" without it.
std::wstring layoutsModelName()
{
    KtString text;
    if (text.loadString(hKtDbResDll, 1019) && text.kwszPtr() && *text.kwszPtr())
        return text.kwszPtr();
    return L"Model";
}

// Makes the layout of a space block that has none: named name, tab order order.
void layoutsAddFor(KtDbDatabase *db, KtDbObjectId recordId, const wchar_t *name, int order)
{
    auto *layout = new KtDbLayout;
    // The name is set before addToLayoutDict, while the layout still belongs to this function. A
    // null name, such as getNextNewLayoutName gives on failure, stops here and no layout is made.
    if (name == nullptr || layout->setLayoutName(name) != Tavo::eOk
        || layout->addToLayoutDict(db, recordId) != Tavo::eOk) {
        // An object id means the database took the layout in before the failure, so it may only be
        // closed. With a null id nobody else owns it and it must be deleted.
        if (layout->objectId().isNull())
            delete layout;
        else
            (void)layout->close();
        return;
    }
    (void)layout->setTabOrder(order);
    (void)layout->close();
}

} // namespace

// Repairs the links between the layout dictionary and the space blocks in two passes. The first
// goes from dictionary entries to blocks and drops or corrects entries. The second goes from
// blocks to layouts, relists lost ones and makes missing ones. The order matters: the second pass
// takes a layout listed in the dictionary as good without looking at it again.
void KtAdjustLayouts(KtDbDatabase *db)
{
    if (db == nullptr)
        return;
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(db->layoutDictionaryId(), dict, KtDb::kForWrite) != Tavo::eOk)
        return;
    // Layouts whose block is gone are erased, blocks that lost their layout get it back, and
    // entries that are no layouts leave the dictionary (their objects stay).
    std::vector<KtDbObjectId> strays;
    // Both lists are only collected during the walk and acted on after it, so neither the
    // dictionary nor its layouts are removed under the live iterator.
    std::vector<KtDbObjectId> orphans;
    {
        std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
        for (; it && !it->done(); it->next()) {
            KtDbLayout *layout = nullptr;
            if (ktdbOpenObjectAs(it->objectId(), layout, KtDb::kForRead) != Tavo::eOk) {
                strays.push_back(it->objectId());
                continue;
            }
            KtDbBlockTableRecord *record = nullptr;
            if (ktdbOpenObjectAs(layout->getBlockTableRecordId(), record, KtDb::kForRead)
                != Tavo::eOk) {
                orphans.push_back(layout->objectId());
            } else {
                // The layout's reference to the block wins: a block pointing elsewhere is turned
                // back to this layout. The record is open for read and is upgraded only on a
                // mismatch, so blocks that already agree are not modified.
                if (record->getLayoutId() != layout->objectId()
                    && record->upgradeOpen() == Tavo::eOk)
                    (void)record->setLayoutId(layout->objectId());
                (void)record->close();
            }
            (void)layout->close();
        }
    }
    for (const KtDbObjectId &id : strays)
        (void)dict->remove(id);
    (void)dict->close();
    // The dictionary is closed by now, so erasing a layout does not meet it still open for write
    // from this function.
    for (const KtDbObjectId &id : orphans) {
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(id, layout, KtDb::kForWrite) == Tavo::eOk) {
            (void)layout->erase();
            (void)layout->close();
        }
    }

    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return;
    // New layouts are numbered from the entry count left after the first pass. With three entries
    // left, the first layout made gets tab order 3 and the next 4. If the dictionary does not
    // open, counting starts at 0.
    int order = 0;
    if (ktdbOpenObjectAs(db->layoutDictionaryId(), dict, KtDb::kForRead) == Tavo::eOk) {
        order = dict->numEntries();
        (void)dict->close();
    }
    const KtDbSymbolUtilities::Services *names = ktdbGetSymbolSvc();
    KtDbBlockTableIterator *walk = nullptr;
    if (table->newIterator(walk) != Tavo::eOk)
        walk = nullptr;
    // newIterator hands over a raw pointer that the caller must delete, so it is put in a
    // unique_ptr. The walk goes on after the table itself is closed.
    std::unique_ptr<KtDbBlockTableIterator> records(walk);
    (void)table->close();
    for (; records && !records->done(); records->step()) {
        KtDbBlockTableRecord *record = nullptr;
        if (records->getRecord(record, KtDb::kForRead) != Tavo::eOk)
            continue;
        const KtDbObjectId layoutId = record->getLayoutId();
        // Stays true in two cases: the block names no layout, or it names one that is neither
        // listed nor can be opened, for instance because it is erased.
        bool needsLayout = true;
        if (!layoutId.isNull()) {
            bool listed = false;
            if (ktdbOpenObjectAs(db->layoutDictionaryId(), dict, KtDb::kForRead) == Tavo::eOk) {
                // Looked up by object id, not by name, so a renamed layout still counts as listed.
                listed = dict->has(layoutId);
                (void)dict->close();
            }
            KtDbObject *object = nullptr;
            if (listed) {
                needsLayout = false;
            } else if (ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite, false) == Tavo::eOk) {
                needsLayout = false;
                if (KtDbLayout *layout = KtDbLayout::cast(object)) {
                    // A layout the dictionary lost: listed again under its own name.
                    const wchar_t *name = nullptr;
                    (void)layout->getLayoutName(name);
                    // The name is copied because the layout is closed on the next line, before the
                    // dictionary is opened for write.
                    const std::wstring key = name ? name : L"";
                    (void)object->close();
                    if (!key.empty()
                        && ktdbOpenObjectAs(db->layoutDictionaryId(), dict, KtDb::kForWrite)
                                   == Tavo::eOk) {
                        // An entry already using the name keeps it; the lost layout is then left
                        // unlisted rather than replacing the other. Only when the name is free is
                        // the layout opened again and handed to setAt.
                        if (!dict->has(key.c_str())
                            && ktdbOpenKtDbObject(object, layoutId, KtDb::kForWrite, false)
                                       == Tavo::eOk) {
                            KtDbObjectId stored;
                            (void)dict->setAt(key.c_str(), object, stored);
                            (void)object->close();
                        }
                        (void)dict->close();
                    }
                } else {
                    (void)object->close();
                    if (record->upgradeOpen() == Tavo::eOk)
                        (void)record->setLayoutId(KtDbObjectId());
                }
            }
        }
        if (!needsLayout) {
            (void)record->close();
            continue;
        }
        const wchar_t *recordName = nullptr;
        (void)record->getName(recordName);
        // The name and id are copied before the record is closed, since the layout is added to the
        // block through its id with the record no longer open here.
        const std::wstring name = recordName ? recordName : L"";
        const KtDbObjectId recordId = record->objectId();
        (void)record->close();
        if (names == nullptr)
            continue;
        // Only model-space and paper-space blocks get a layout. An ordinary block definition also
        // arrives here with a null layout id and passes both tests untouched.
        if (names->isBlockModelSpaceName(name.c_str())) {
            layoutsAddFor(db, recordId, layoutsModelName().c_str(), order++);
        } else if (names->isBlockPaperSpaceName(name.c_str())) {
            // The name is asked for afresh for each block, after the previous layout was added, so
            // two paper-space blocks without layouts do not get the same one. The string is on the
            // _pvMalloc heap and is released with _pvFree.
            wchar_t *fresh = KtDbImpDatabase::getNextNewLayoutName(db);
            layoutsAddFor(db, recordId, fresh, order++);
            _pvFree(fresh);
        }
    }
}

// Returns the first free numbered name, or null when there is no database, no layout dictionary or
// no memory. A null db stands for the working database. The caller owns the string and must free
// it with _pvFree. The name is not reserved: a second call before the layout is added gives the
// same answer.
wchar_t *KtDbImpDatabase::getNextNewLayoutName(KtDbDatabase *db)
{
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    if (db == nullptr)
        return nullptr;
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(db->layoutDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    const std::wstring prefix = layoutsNamePrefix();
    std::wstring name;
    // Counting starts at 1 each time, so gaps are filled. With the prefix "Layout" and the entries
    // Layout1 and Layout3, the result is Layout2.
    for (unsigned n = 1;; ++n) {
        name = prefix + std::to_wstring(n);
        // Names are at most 255 characters; a prefix that long leaves no room to count.
        if (name.size() > 255) {
            // The empty name carries the failure out of the loop, so that the dictionary is closed
            // before null is returned.
            name.clear();
            break;
        }
        if (!dict->has(name.c_str()))
            break;
    }
    (void)dict->close();
    if (name.empty())
        return nullptr;
    // The extra element is for the terminating null, which the copy below takes along from
    // c_str().
    wchar_t *copy = static_cast<wchar_t *>(_pvMalloc((name.size() + 1) * sizeof(wchar_t)));
    if (copy != nullptr)
        std::wmemcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

// Appends the block's viewports to ids in iteration order and does not clear ids first, which lets
// getViewportArray gather several blocks in one array. Fails only when the block does not open;
// entities that cannot be opened are passed over.
Tavo::ErrorStatus KtDbImpDatabase::getViewportArrayInBTR(KtDbObjectId blockRecordId,
                                                         KtArray<KtDbObjectId> &ids,
                                                         bool includeFirst) const
{
    KtDbBlockTableRecord *record = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(blockRecordId, record, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (record->newIterator(it) == Tavo::eOk && it != nullptr) {
        bool first = true;
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) != Tavo::eOk)
                continue;
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, false) != Tavo::eOk)
                continue;
            const bool isViewport = KtDbViewport::cast(object) != nullptr;
            (void)object->close();
            if (!isViewport)
                continue;
            // In a layout block the first viewport is the sheet's overall view.
            if (first && !includeFirst) {
                first = false;
                continue;
            }
            first = false;
            ids.append(id);
        }
        // The iterator is owned here and is deleted while the record it walks is still open.
        delete it;
    }
    (void)record->close();
    return Tavo::eOk;
}

// Gathers the viewports of each layout's block through getViewportArrayInBTR. includeFirst
// therefore applies per block, not once for the whole array: two layouts with three viewports each
// give four ids when it is false. A layout or block that does not open is skipped and the result
// is still eOk.
Tavo::ErrorStatus KtDbImpDatabase::getViewportArray(KtArray<KtDbObjectId> &ids,
                                                    bool includeFirst) const
{
    KtDbDictionary *dict = nullptr;
    const Tavo::ErrorStatus es =
            ktdbOpenObjectAs(m_pOwner->layoutDictionaryId(), dict, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), layout, KtDb::kForRead) != Tavo::eOk)
            continue;
        const KtDbObjectId block = layout->getBlockTableRecordId();
        (void)layout->close();
        (void)getViewportArrayInBTR(block, ids, includeFirst);
    }
    // Releases the iterator before the dictionary it walks is closed.
    it.reset();
    (void)dict->close();
    return Tavo::eOk;
}

void KtDbImpDatabase::clearRecomposeSet()
{
    m_recomposeSet.clear();
}

void KtDbImpDatabase::addToRecompose(KtDbObjectId id)
{
    // The set holds stub pointers and lives in memory only. isRecomposed does not consult it; that
    // method reads the record stored in the drawing.
    if (!id.isNull())
        m_recomposeSet.insert(static_cast<KtDbStub *>(id));
}

// Answers from the stored recompose record, not from m_recomposeSet. An id added with
// addToRecompose alone is not reported here. A missing or unreadable record counts as not
// recomposed.
bool KtDbImpDatabase::isRecomposed(KtDbObjectId id) const
{
    if (id.isNull())
        return false;
    KtDbDictionary *named = nullptr;
    if (ktdbOpenObjectAs(namedObjectsDictionaryId(), named, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbObjectId entry;
    const Tavo::ErrorStatus es = named->getAt(L"ACDB_RECOMPOSE_DATA", entry);
    (void)named->close();
    if (es != Tavo::eOk)
        return false;
    KtDbXrecord *record = nullptr;
    if (ktdbOpenObjectAs(entry, record, KtDb::kForRead) != Tavo::eOk)
        return false;
    resbuf *chain = nullptr;
    const Tavo::ErrorStatus chainStatus = record->rbChain(&chain, m_pOwner);
    (void)record->close();
    if (chainStatus != Tavo::eOk)
        return false;
    bool found = false;
    // Compared by handle, the identity that is kept in the drawing, as unlistRecomposed and
    // writeRecomposeListForSave also do.
    const KtDbHandle wanted = id.handle();
    for (const resbuf *rb = chain; rb != nullptr && !found; rb = rb->rbnext) {
        if (rb->restype != 330)
            continue;
        // The group holds the name of the object, not its id.
        KtDbObjectId listed;
        found = ktdbGetObjectId(listed, rb->resval.rlname) == Tavo::eOk && !listed.isNull()
                && listed.handle() == wanted;
    }
    (void)ktutRelRb(chain);
    return found;
}

namespace {

const wchar_t kLayoutsRecomposeKey[] = L"ACDB_RECOMPOSE_DATA";

// The recompose record of the named-object dictionary, opened in mode (the caller closes it),
// the dictionary itself only read; null when either does not open.
KtDbXrecord *layoutsOpenRecomposeRecord(KtDbObjectId namedId, KtDb::OpenMode mode)
{
    KtDbDictionary *named = nullptr;
    if (ktdbOpenObjectAs(namedId, named, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbObjectId entry;
    const Tavo::ErrorStatus es = named->getAt(kLayoutsRecomposeKey, entry);
    (void)named->close();
    KtDbXrecord *record = nullptr;
    if (es != Tavo::eOk || ktdbOpenObjectAs(entry, record, mode) != Tavo::eOk)
        return nullptr;
    return record;
}

// The objects the recompose record of the named-object dictionary lists, in order; false when
// there is no such record.
bool layoutsRecomposeList(KtDbDatabase *owner, KtDbObjectId namedId,
                          std::vector<KtDbObjectId> &listed)
{
    listed.clear();
    KtDbXrecord *record = layoutsOpenRecomposeRecord(namedId, KtDb::kForRead);
    if (record == nullptr)
        return false;
    // If rbChain fails, chain stays null, the loop does nothing and the list is empty. The result
    // is still true, because it tells only whether a record exists.
    resbuf *chain = nullptr;
    (void)record->rbChain(&chain, owner);
    (void)record->close();
    for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        KtDbObjectId id;
        if (rb->restype == 330 && ktdbGetObjectId(id, rb->resval.rlname) == Tavo::eOk
            && !id.isNull())
            listed.push_back(id);
    }
    (void)ktutRelRb(chain);
    return true;
}

// The record's groups for listed: a handle group for each, in order; the caller frees it. It
// stops short where no group can be had, and is null for none.
resbuf *layoutsRecomposeChain(const std::vector<KtDbObjectId> &listed)
{
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (const KtDbObjectId &id : listed) {
        resbuf *item = ktutNewRb(330);
        if (item == nullptr)
            break;
        (void)ktdbGetHqsName(item->resval.rlname, id);
        if (head == nullptr)
            head = item;
        else
            tail->rbnext = item;
        // The tail is kept so that each group is appended in constant time and the record keeps
        // the order of listed.
        tail = item;
    }
    return head;
}

// Makes the record list exactly listed; it goes when listed is empty. False when the
// named-object dictionary does not open for write.
bool layoutsSetRecomposeList(KtDbDatabase *owner, KtDbObjectId namedId,
                             const std::vector<KtDbObjectId> &listed)
{
    KtDbDictionary *named = nullptr;
    if (ktdbOpenObjectAs(namedId, named, KtDb::kForWrite) != Tavo::eOk)
        return false;
    // Opens the entry for write along with the dictionary. entry stays null when the key is
    // absent, and record is also null when the entry is some other kind of object; the two cases
    // part below.
    KtDbObject *entry = nullptr;
    (void)named->getAt(kLayoutsRecomposeKey, entry, KtDb::kForWrite);
    KtDbXrecord *record = entry != nullptr ? KtDbXrecord::cast(entry) : nullptr;
    if (listed.empty()) {
        if (entry != nullptr) {
            (void)entry->erase(true);
            (void)entry->close();
        }
        (void)named->close();
        return true;
    }
    // An entry that is not an xrecord is closed, and setAt then puts a new xrecord under the key
    // in its place.
    if (record == nullptr) {
        if (entry != nullptr)
            (void)entry->close();
        record = new KtDbXrecord;
        KtDbObjectId recordId;
        if (named->setAt(kLayoutsRecomposeKey, record, recordId) != Tavo::eOk) {
            // setAt failed, so the database did not take the new record and it is still owned
            // here. After success it is closed like any resident object.
            delete record;
            (void)named->close();
            return false;
        }
    }
    resbuf *head = layoutsRecomposeChain(listed);
    if (head != nullptr)
        (void)record->setFromRbChain(*head, owner);
    (void)ktutRelRb(head);
    (void)record->close();
    (void)named->close();
    return true;
}

} // namespace

// Records the id twice: in the set for this session, and in m_recomposeListed, from which
// writeRecomposeListForSave extends the stored record. The second is a vector, searched first so
// that each id enters once and keeps its order.
void KtDbImpDatabase::listForRecompose(KtDbObjectId id)
{
    if (id.isNull())
        return;
    addToRecompose(id);
    if (std::find(m_recomposeListed.begin(), m_recomposeListed.end(), id)
        == m_recomposeListed.end())
        m_recomposeListed.push_back(id);
}

// Takes id out of the stored record only; m_recomposeSet and m_recomposeListed are left alone.
// Nothing is written when there is no record or it does not list id.
void KtDbImpDatabase::unlistRecomposed(KtDbObjectId id)
{
    std::vector<KtDbObjectId> listed;
    if (id.isNull() || !layoutsRecomposeList(m_pOwner, namedObjectsDictionaryId(), listed))
        return;
    // Every group with this handle goes, duplicates included: handles 2A, 30, 2A with 2A removed
    // leave just 30.
    const auto stays = std::remove_if(listed.begin(), listed.end(), [&id](const KtDbObjectId &x) {
        return x.handle() == id.handle();
    });
    if (stays == listed.end())
        return;
    listed.erase(stays, listed.end());
    if (layoutsSetRecomposeList(m_pOwner, namedObjectsDictionaryId(), listed))
        return;
    // A load may be reading the dictionary still: the record changes on its own then.
    KtDbXrecord *record = layoutsOpenRecomposeRecord(namedObjectsDictionaryId(), KtDb::kForWrite);
    if (record == nullptr)
        return;
    // The dictionary is not touched on this path. An empty list gives a null chain, and the record
    // is then erased itself instead of being emptied.
    resbuf *head = layoutsRecomposeChain(listed);
    if (head != nullptr)
        (void)record->setFromRbChain(*head, m_pOwner);
    else
        (void)record->erase(true);
    (void)ktutRelRb(head);
    (void)record->close();
}

// Adds the ids noted by listForRecompose to the stored record for the duration of a save, keeping
// the earlier content in m_recomposeListPrior. restoreRecomposeListAfterSave must follow to put it
// back.
void KtDbImpDatabase::writeRecomposeListForSave()
{
    // The second test protects the saved state: a repeated call before the restore would read the
    // already extended record as the prior one.
    if (m_recomposeListed.empty() || m_recomposeListWritten)
        return;
    std::vector<KtDbObjectId> listed;
    // True when no record existed, so that the restore removes the record instead of writing back
    // an empty list.
    m_recomposeListMade =
            !layoutsRecomposeList(m_pOwner, namedObjectsDictionaryId(), m_recomposeListPrior);
    listed = m_recomposeListPrior;
    for (const KtDbObjectId &id : m_recomposeListed) {
        // Merges by handle with the old entries first: a record of 2A, 30 and noted ids 30, 31
        // give 2A, 30, 31. The restore then returns it to 2A, 30.
        const bool known = std::any_of(listed.begin(), listed.end(), [&id](const KtDbObjectId &x) {
            return x.handle() == id.handle();
        });
        if (!known)
            listed.push_back(id);
    }
    m_recomposeListWritten = layoutsSetRecomposeList(m_pOwner, namedObjectsDictionaryId(), listed);
}

// Undoes writeRecomposeListForSave and resets its state. The record is touched only if it was
// really written, but the noted ids are dropped in either case, so the next save starts from an
// empty list.
void KtDbImpDatabase::restoreRecomposeListAfterSave()
{
    if (m_recomposeListWritten) {
        // An empty list makes layoutsSetRecomposeList erase the record that the save brought in.
        if (m_recomposeListMade)
            (void)layoutsSetRecomposeList(m_pOwner, namedObjectsDictionaryId(), {});
        else
            (void)layoutsSetRecomposeList(m_pOwner, namedObjectsDictionaryId(),
                                          m_recomposeListPrior);
    }
    m_recomposeListed.clear();
    m_recomposeListPrior.clear();
    m_recomposeListMade = false;
    m_recomposeListWritten = false;
}

bool KtDbImpDatabase::isUndoRecordingDisabled() const
{
    return m_pUndoController == nullptr || !m_pUndoController->isUndoRecording();
}

bool KtDbImpDatabase::undoRecording() const
{
    // With no controller this answers true, and so does isUndoRecordingDisabled, so neither can be
    // replaced by the negation of the other. They also ask the controller different questions.
    return m_pUndoController == nullptr || m_pUndoController->undoRecording();
}

void KtDbImpDatabase::disableUndoRecording(bool disable)
{
    if (m_pUndoController == nullptr)
        return;
    if (disable)
        m_pUndoController->stopUndoRecording();
    else
        m_pUndoController->enableUndoRecording();
}

// Appends db at the end of a chain of databases linked through m_pXrefDatabase. The database
// itself is refused, and a db that already has a link of its own is accepted with eOk but not
// stored.
Tavo::ErrorStatus KtDbImpDatabase::setXrefDatabase(KtDbDatabase *db)
{
    if (db == m_pOwner)
        return Tavo::eInvalidInput;
    KtDbImpDatabase *other = of(db);
    if (other != nullptr && other->m_pXrefDatabase != nullptr)
        return Tavo::eOk;
    if (m_pXrefDatabase != nullptr) {
        // This link is taken, so the request passes to the database it points to, and so on until
        // one has no link. If A links to B, then A.setXrefDatabase(C) stores C in B.
        KtDbImpDatabase *next = of(m_pXrefDatabase);
        return next != nullptr ? next->setXrefDatabase(db) : Tavo::eInvalidInput;
    }
    m_pXrefDatabase = db;
    return Tavo::eOk;
}

bool KtDbImpDatabase::hasActiveXref() const
{
    // A link to the database itself is the mark for active; it is not a place in the chain.
    // setXrefDatabase refuses to store that value.
    return m_pXrefDatabase == m_pOwner;
}

void KtDbImpDatabase::setOriginalXrefFullPath(const wchar_t *path)
{
    // The stored path is a private copy from std::malloc and must be released with std::free,
    // unlike the _pvMalloc string of getNextNewLayoutName. The pointer is nulled at once, so a
    // null path or a failed allocation leaves no path rather than a dangling one.
    std::free(m_originalXrefFullPath);
    m_originalXrefFullPath = nullptr;
    if (path == nullptr)
        return;
    const std::size_t length = std::wcslen(path);
    m_originalXrefFullPath = static_cast<wchar_t *>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (m_originalXrefFullPath != nullptr)
        std::wmemcpy(m_originalXrefFullPath, path, length + 1);
}

// Brackets the attaching of this drawing as an external reference. The call with true comes while
// m_xrefBlockId is still null; the call with false is accepted only once that id is set and
// m_xrefUndo is still on. A second closing call therefore fails with eInvalidInput.
Tavo::ErrorStatus KtDbImpDatabase::readyAttachXref(bool begin)
{
    if (!begin) {
        if (m_pUndoController == nullptr || m_xrefBlockId.isNull() || !m_xrefUndo)
            return Tavo::eInvalidInput;
        m_xrefUndo = false;
        return Tavo::eOk;
    }
    // An existing controller is kept and only its kind is checked. m_xrefUndo is not set on this
    // path, as no controller was made here.
    if (m_pUndoController != nullptr)
        return m_pUndoController->isNonDocumenController() ? Tavo::eOk : Tavo::eInvalidInput;
    if (!m_xrefBlockId.isNull())
        return Tavo::eInvalidInput;
    // A drawing read for attaching records its undo in a controller of its own.
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    if (internal == nullptr)
        return Tavo::eInvalidInput;
    KtDbUndoController *controller = internal->createDBUndoController(true, m_pOwner);
    if (controller == nullptr)
        return Tavo::eOutOfMemory;
    setUndoController(controller);
    m_xrefUndo = true;
    return Tavo::eOk;
}

// Builds table's records for the listed viewports or, when none are listed, for those found in the
// block, the first one included. Returns true in the second case, which tells
// buildVXTableAssocLayout that the layout's own viewport list has yet to be filled.
bool KtDbImpDatabase::buildVXTableRecordsFor(KtDbVXTable *table,
                                             const KtArray<KtDbObjectId> &listed,
                                             KtDbObjectId blockId,
                                             KtDbObjectId activeViewportId) const
{
    auto *tableImp =
            table != nullptr
                    ? static_cast<KtDbVXTableImp *>(KtDbSystemInternals::getImpObject(table))
                    : nullptr;
    const bool fromBlock = listed.isEmpty();
    // A working copy: listed is const and may have to be replaced by what the block holds.
    KtArray<KtDbObjectId> viewports = listed;
    if (fromBlock)
        (void)getViewportArrayInBTR(blockId, viewports, true);
    if (tableImp == nullptr)
        return fromBlock;
    for (int i = 0; i < viewports.length(); ++i) {
        KtDbViewport *viewport = nullptr;
        if (ktdbOpenObjectAs(viewports[i], viewport, KtDb::kForRead) != Tavo::eOk)
            continue;
        (void)tableImp->buildVXTableRecords(viewport, activeViewportId, KtDbObjectId(),
                                            KtDbObjectId());
        (void)viewport->close();
    }
    return fromBlock;
}

// Ties the VX table to the layout of the *Paper_Space block and fills it from that layout's
// viewports. Both ways of getting the table leave it open for write, so each exit after that point
// has to close it.
Tavo::ErrorStatus KtDbImpDatabase::buildVXTableAssocLayout()
{
    // The VX table: the drawing's own, else a new one.
    KtDbVXTable *table = nullptr;
    KtDbObjectId tableId = VXTableId();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (tableId.isNull()) {
        table = new KtDbVXTable;
        es = addKtDbObject(tableId, table);
        if (es != Tavo::eOk) {
            // The database did not take the table, so it is still owned here. VXTableId is set
            // only after success and never names a deleted object.
            delete table;
            return es;
        }
        setVXTableId(tableId);
    } else if ((es = ktdbOpenObjectAs(tableId, table, KtDb::kForWrite)) != Tavo::eOk) {
        return es;
    }

    // The paper-space block and its layout.
    KtDbObjectId paperId;
    KtDbBlockTable *blocks = nullptr;
    es = m_pOwner->getBlockTable(blocks, KtDb::kForRead);
    if (es == Tavo::eOk) {
        es = blocks->getAt(L"*Paper_Space", paperId);
        (void)blocks->close();
    }
    KtDbObjectId layoutId;
    KtDbBlockTableRecord *paper = nullptr;
    // es carries the first failure through the steps: each runs only while it is eOk, and a single
    // test below closes the table for all of them.
    if (es == Tavo::eOk && (es = ktdbOpenObjectAs(paperId, paper, KtDb::kForRead)) == Tavo::eOk) {
        layoutId = paper->getLayoutId();
        (void)paper->close();
    }
    KtDbLayout *layout = nullptr;
    if (es == Tavo::eOk)
        es = ktdbOpenObjectAs(layoutId, layout, KtDb::kForWrite);
    if (es != Tavo::eOk) {
        (void)table->close();
        return es;
    }

    auto *layoutImp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    // The layout learns the table's id before the records are built, so that buildVPsFromVXTab can
    // find the table afterwards.
    layoutImp->setVXTable(tableId);
    const KtArray<KtDbObjectId> listed = layout->getViewportArray();
    const bool fromBlock =
            buildVXTableRecordsFor(table, listed, paperId, layoutImp->getActiveVpId());
    // The layout reads the table back: it must not be open for write any more.
    (void)table->close();
    if (fromBlock)
        (void)layoutImp->buildVPsFromVXTab();
    (void)layout->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::loadLineTypeFile(const wchar_t *names, const wchar_t *fileName)
{
    // Uses 2 for duplicates when the caller gives none.
    return loadLineTypeFile(names, fileName, 2);
}

Tavo::ErrorStatus KtDbImpDatabase::loadLineTypeFile(const wchar_t *names, const wchar_t *fileName,
                                                    int duplicates)
{
    KtDbObjectId unused;
    // The callee takes the file first and the names second, the reverse of this method's order.
    // The id it gives back is not passed on.
    return ktdbLoadLinetypeFromFile(fileName, names, unused, m_pOwner, duplicates);
}

// Removes from the layout dictionary the entries whose objects belong to another database. A
// dictionary passed in must be open for write and stays open for the caller; with null, the
// drawing's own is opened and closed here.
Tavo::ErrorStatus KtDbImpDatabase::clearNonCurrentDbLayoutInLayoutDict(KtDbDictionary *dict)
{
    KtDbDictionary *opened = nullptr;
    if (dict == nullptr) {
        const Tavo::ErrorStatus es =
                ktdbOpenObjectAs(m_pOwner->layoutDictionaryId(), opened, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        dict = opened;
    }
    // The names first: the dictionary is not changed under its iterator.
    std::vector<std::wstring> foreign;
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next())
        if (it->objectId().database() != m_pOwner && it->name() != nullptr)
            foreign.emplace_back(it->name());
    it.reset();
    Tavo::ErrorStatus es = Tavo::eOk;
    for (const std::wstring &name : foreign)
        es = dict->remove(name.c_str());
    // opened is set only when this method opened the dictionary itself.
    if (opened != nullptr)
        (void)opened->close();
    return es;
}
