// A database's bookkeeping beside its objects: new layout names, paper-space viewports, the
// recompose set, the state kept while serving as an external reference, and undo recording.

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbObject.h"
#include "KtDbUndoController.h"
#include "KtDbViewport.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "PvDatabaseApp.h"
#include "PvHeap.h"
#include "TavoResBuf.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace {

// Opens id in mode as a T; a T of another class is closed again.
template <class T> Tavo::ErrorStatus layoutsOpenAs(KtDbObjectId id, T *&out, KtDb::OpenMode mode)
{
    out = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, false);
    if (es != Tavo::eOk)
        return es;
    out = T::cast(object);
    if (out == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

// The prefix of new layout names: the string module's text, "Layout" without it.
std::wstring layoutsNamePrefix()
{
    KtString text;
    if (text.loadString(hKtDbResDll, 1020) && text.kwszPtr() && *text.kwszPtr())
        return text.kwszPtr();
    return L"Layout";
}

} // namespace

wchar_t *KtDbImpDatabase::getNextNewLayoutName(KtDbDatabase *db)
{
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    if (db == nullptr)
        return nullptr;
    KtDbDictionary *dict = nullptr;
    if (layoutsOpenAs(db->layoutDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    const std::wstring prefix = layoutsNamePrefix();
    std::wstring name;
    for (unsigned n = 1;; ++n) {
        name = prefix + std::to_wstring(n);
        // Names are at most 255 characters; a prefix that long leaves no room to count.
        if (name.size() > 255) {
            name.clear();
            break;
        }
        if (!dict->has(name.c_str()))
            break;
    }
    (void)dict->close();
    if (name.empty())
        return nullptr;
    wchar_t *copy = static_cast<wchar_t *>(_pvMalloc((name.size() + 1) * sizeof(wchar_t)));
    if (copy != nullptr)
        std::wmemcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

Tavo::ErrorStatus KtDbImpDatabase::getViewportArrayInBTR(KtDbObjectId blockRecordId,
                                                         KtArray<KtDbObjectId> &ids,
                                                         bool includeFirst) const
{
    KtDbBlockTableRecord *record = nullptr;
    const Tavo::ErrorStatus es = layoutsOpenAs(blockRecordId, record, KtDb::kForRead);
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
        delete it;
    }
    (void)record->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpDatabase::getViewportArray(KtArray<KtDbObjectId> &ids,
                                                    bool includeFirst) const
{
    KtDbDictionary *dict = nullptr;
    const Tavo::ErrorStatus es =
            layoutsOpenAs(m_pOwner->layoutDictionaryId(), dict, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        KtDbLayout *layout = nullptr;
        if (layoutsOpenAs(it->objectId(), layout, KtDb::kForRead) != Tavo::eOk)
            continue;
        const KtDbObjectId block = layout->getBlockTableRecordId();
        (void)layout->close();
        (void)getViewportArrayInBTR(block, ids, includeFirst);
    }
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
    if (!id.isNull())
        m_recomposeSet.insert(static_cast<KtDbStub *>(id));
}

bool KtDbImpDatabase::isRecomposed(KtDbObjectId id) const
{
    if (id.isNull())
        return false;
    KtDbDictionary *named = nullptr;
    if (layoutsOpenAs(namedObjectsDictionaryId(), named, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbObjectId entry;
    const Tavo::ErrorStatus es = named->getAt(L"ACDB_RECOMPOSE_DATA", entry);
    (void)named->close();
    if (es != Tavo::eOk)
        return false;
    KtDbXrecord *record = nullptr;
    if (layoutsOpenAs(entry, record, KtDb::kForRead) != Tavo::eOk)
        return false;
    resbuf *chain = nullptr;
    const Tavo::ErrorStatus chainStatus = record->rbChain(&chain, m_pOwner);
    (void)record->close();
    if (chainStatus != Tavo::eOk)
        return false;
    bool found = false;
    const KtDbHandle wanted = id.handle();
    for (const resbuf *rb = chain; rb != nullptr && !found; rb = rb->rbnext) {
        if (rb->restype != 330)
            continue;
        KtDbObjectId listed;
        std::memcpy(&listed, &rb->resval.rlname[0], sizeof(listed));
        found = !listed.isNull() && listed.handle() == wanted;
    }
    (void)ktutRelRb(chain);
    return found;
}

bool KtDbImpDatabase::isUndoRecordingDisabled() const
{
    return m_pUndoController == nullptr || !m_pUndoController->isUndoRecording();
}

bool KtDbImpDatabase::undoRecording() const
{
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

Tavo::ErrorStatus KtDbImpDatabase::setXrefDatabase(KtDbDatabase *db)
{
    if (db == m_pOwner)
        return Tavo::eInvalidInput;
    KtDbImpDatabase *other = of(db);
    if (other != nullptr && other->m_pXrefDatabase != nullptr)
        return Tavo::eOk;
    if (m_pXrefDatabase != nullptr) {
        KtDbImpDatabase *next = of(m_pXrefDatabase);
        return next != nullptr ? next->setXrefDatabase(db) : Tavo::eInvalidInput;
    }
    m_pXrefDatabase = db;
    return Tavo::eOk;
}

bool KtDbImpDatabase::hasActiveXref() const
{
    return m_pXrefDatabase == m_pOwner;
}

void KtDbImpDatabase::setOriginalXrefFullPath(const wchar_t *path)
{
    std::free(m_originalXrefFullPath);
    m_originalXrefFullPath = nullptr;
    if (path == nullptr)
        return;
    const std::size_t length = std::wcslen(path);
    m_originalXrefFullPath = static_cast<wchar_t *>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (m_originalXrefFullPath != nullptr)
        std::wmemcpy(m_originalXrefFullPath, path, length + 1);
}

Tavo::ErrorStatus KtDbImpDatabase::readyAttachXref(bool begin)
{
    if (!begin) {
        if (m_pUndoController == nullptr || m_xrefBlockId.isNull() || !m_xrefUndo)
            return Tavo::eInvalidInput;
        m_xrefUndo = false;
        return Tavo::eOk;
    }
    if (m_pUndoController != nullptr)
        return m_pUndoController->isNonDocumenController() ? Tavo::eOk : Tavo::eInvalidInput;
    // The host's internal services make no database undo controller here, so an xref cannot
    // be made ready for attaching without one set beforehand.
    return Tavo::eInvalidInput;
}
