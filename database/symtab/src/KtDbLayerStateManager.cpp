// The layer states of a drawing: where they are stored, the manager's operations and the
// notifications they send, and the layer-state files.

#include "KtDbLayerStateManager.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFunctions.h"
#include "KtDbLayerStateData.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbSymbolTable.h"
#include "KtDbViewport.h"
#include "KtDbXrecord.h"
#include "PvFileSystem.h"
#include "PvStreamBuf.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <vector>

// Keeps named layer states as xrecords in a dictionary under the layer table's extension
// dictionary. The KtDbLayerState members take a database and mostly throw a status on failure; the
// KtDbLayerStateManager members use the manager's own database and mostly return one. Save,
// restore, delete and rename pass from the first to the second, because the manager holds the
// reactors to notify, while mask, description and export calls run the other way. Changes to a
// state's layers read its xrecord into a LayerStateData, alter that and write it back whole. A
// helper that returns an open xrecord or dictionary leaves the closing to its caller.
KTRX_DEFINE_CLASS(KtDbLayerStateManagerReactor, KtRxObject, L"KtDbLayerStateManagerReactor",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbLayerStateManager, KtRxObject, L"KtDbLayerStateManager", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)

/// What a manager keeps: its reactors in the order they were added, its database and the
/// name of the state it last restored.
class KtDbLayerStateManagerImp
{
public:
    // Plain pointers that the manager calls but never deletes, so a reactor has to be removed
    // before it is destroyed. The notification loops walk this vector directly; a reactor must not
    // add or remove reactors from inside a callback, since that would invalidate the loop's
    // iterators.
    std::vector<KtDbLayerStateManagerReactor *> reactors;
    // Not owned. It stays null until setDatabase is called, and the operations test for that
    // themselves or through the helpers.
    KtDbDatabase *db = nullptr;
    // Set by a successful restore and by nothing else. Rename and delete leave it alone, which is
    // why getLastRestoredLayerState looks the name up again.
    KtString lastRestored;
};

namespace {

// layerState and dictionaryId both search the extension dictionary with this key, so they have to
// share it to reach the same states.
const wchar_t *const kLayerStatesKey = L"ACAD_LAYERSTATES";

/// The "ACAD_LAYERSTATES" dictionary of db open in mode; null when there is none.
KtDbDictionary *layerStatesDictionary(KtDbDatabase *db, KtDb::OpenMode mode)
{
    // Passing false keeps a plain lookup from adding anything to the drawing.
    const KtDbObjectId id = KtDbLayerState::dictionaryId(db, false);
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode) != Tavo::eOk || !object)
        return nullptr;
    // The cast does not close what it rejects. An object of another class is closed here because
    // the caller gets null and has nothing left to close.
    auto *dictionary = KtDbDictionary::cast(object);
    if (!dictionary)
        (void)object->close();
    return dictionary;
}

/// The xrecord of the state open for read; null when the state is missing.
KtDbXrecord *layerStateForRead(KtDbDatabase *db, const KtString &name)
{
    // The dictionary is needed just to find the entry. It is closed before returning, while the
    // xrecord stays open for the caller to close.
    KtDbDictionary *states = layerStatesDictionary(db, KtDb::kForRead);
    if (!states)
        return nullptr;
    KtDbObject *object = nullptr;
    if (states->getAt(name.kwszPtr(), object, KtDb::kForRead) != Tavo::eOk)
        object = nullptr;
    (void)states->close();
    auto *xrecord = KtDbXrecord::cast(object);
    if (object && !xrecord)
        (void)object->close();
    return xrecord;
}

/// The items of the state's xrecord; throws eInvalidKey when the state is missing.
resbuf *layerStateItems(KtDbDatabase *db, const KtString &name)
{
    KtDbXrecord *xrecord = layerStateForRead(db, name);
    if (!xrecord)
        throw Tavo::eInvalidKey;
    // The chain is a list of its own that outlives the xrecord; whoever calls this releases it
    // with ktutRelRb.
    resbuf *chain = nullptr;
    const Tavo::ErrorStatus es = xrecord->rbChain(&chain, db);
    (void)xrecord->close();
    // Thrown after the close, so a failed read leaves no xrecord open.
    if (es != Tavo::eOk)
        throw es;
    return chain;
}

/// The first item of code in chain; null when there is none.
resbuf *layerStateItem(resbuf *chain, short code)
{
    // The first match wins. The codes looked up in this way are 91 for the mask, 290 for the
    // viewport data flag and 301 for the description.
    for (; chain; chain = chain->rbnext) {
        if (chain->restype == code)
            return chain;
    }
    return nullptr;
}

/// Gives item code of the state the value set by change; throws eInvalidKey for a missing
/// state and eInvalidResBuf for a missing item.
template <class Change>
void layerStateChangeItem(KtDbDatabase *db, const KtString &name, short code, Change change)
{
    // Uses layerState rather than layerStateForRead because the xrecord must be open for write;
    // false means that a missing state is not created.
    KtDbXrecord *xrecord = layerState(db, name, false);
    if (!xrecord)
        throw Tavo::eInvalidKey;
    resbuf *chain = nullptr;
    Tavo::ErrorStatus es = xrecord->rbChain(&chain, db);
    // Points into chain, not to a copy, so change edits the list in place and the list can then be
    // stored back whole with the other items as they were.
    resbuf *item = es == Tavo::eOk ? layerStateItem(chain, code) : nullptr;
    if (item) {
        change(*item);
        es = xrecord->setFromRbChain(*chain, db);
    }
    // From here on item dangles. It may still be tested for null, as below, but not dereferenced.
    ktutRelRb(chain);
    (void)xrecord->close();
    // A failed rbChain also ends here, because item is then null; the status thrown further down
    // can therefore come from setFromRbChain alone.
    if (!item)
        throw Tavo::eInvalidResBuf;
    if (es != Tavo::eOk)
        throw es;
}

/// The manager of db; throws eNoDatabase when there is none.
KtDbLayerStateManager *layerStateManagerOf(KtDbDatabase *db)
{
    // A null db and a database without a manager are treated alike.
    KtDbLayerStateManager *manager = db ? db->getLayerStateManager() : nullptr;
    if (!manager)
        throw Tavo::eNoDatabase;
    return manager;
}

// Bridges the two ways of reporting: the KtDbLayerState members wrap the manager's returned status
// in this to turn it into an exception. eOk passes silently.
void layerStateThrow(Tavo::ErrorStatus es)
{
    if (es != Tavo::eOk)
        throw es;
}

/// The state's data; eKeyNotFound when it is missing, eInvalidDxfCode when it is malformed.
Tavo::ErrorStatus layerStateRead(KtDbDatabase *db, const KtString &name, LayerStateData &data)
{
    KtDbXrecord *xrecord = layerStateForRead(db, name);
    if (!xrecord)
        return Tavo::eKeyNotFound;
    // The status is kept so that the xrecord can be closed before returning, whether or not the
    // data was readable.
    const Tavo::ErrorStatus es = data.readFrom(xrecord, db);
    (void)xrecord->close();
    return es;
}

/// Rewrites the state's xrecord with data; eInvalidKey when it is missing.
Tavo::ErrorStatus layerStateWrite(KtDbDatabase *db, const KtString &name,
                                  const LayerStateData &data)
{
    // Does not create the state. One that has gone since it was read is reported instead of being
    // brought back.
    KtDbXrecord *xrecord = layerState(db, name, false);
    if (!xrecord)
        return Tavo::eInvalidKey;
    data.writeTo(xrecord, db);
    (void)xrecord->close();
    return Tavo::eOk;
}

// The counterpart of layerStateThrow. A status that call returns passes through unchanged, but one
// that is thrown becomes eNotApplicable whatever it was: setMask throws eInvalidKey for a missing
// state, and setLayerStateMask then returns eNotApplicable. Exceptions of other types are not
// caught.
template <class Call> Tavo::ErrorStatus layerStateCaught(Call call)
{
    try {
        return call();
    } catch (Tavo::ErrorStatus) {
        return Tavo::eNotApplicable;
    }
}

} // namespace

// ---- Storage ---------------------------------------------------------------------------------

KtDbXrecord *layerState(KtDbDatabase *db, const KtString &name, bool create)
{
    // Walks from the layer table to its extension dictionary, to the states dictionary and to the
    // entry called name, closing each container once the next step no longer needs it. The result
    // is an xrecord that the caller must close, or null if a step fails. With create, missing
    // steps are added on the way, and a new xrecord is still empty, so the caller has to write its
    // data next.
    if (!db || name.isEmpty())
        return nullptr;
    KtDbSymbolTable *table = nullptr;
    // Write access is asked for just when creating, since adding an extension dictionary changes
    // the table while a lookup does not.
    if (db->getLayerTable(table, create ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk || !table)
        return nullptr;
    // The result can be ignored because the id is read again below, and a failure shows up there
    // as a null id.
    if (create && table->extensionDictionary().isNull())
        (void)table->createExtensionDictionary();
    const KtDbObjectId extensionId = table->extensionDictionary();
    (void)table->close();
    KtDbObject *object = nullptr;
    if (extensionId.isNull()
        || ktdbOpenKtDbObject(object, extensionId, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    auto *extension = KtDbDictionary::cast(object);
    if (!extension) {
        (void)object->close();
        return nullptr;
    }
    KtDbObject *statesObject = nullptr;
    // Opened for write even for a lookup; the same pointer serves for adding an entry later on.
    if (extension->getAt(kLayerStatesKey, statesObject, KtDb::kForWrite) != Tavo::eOk)
        statesObject = nullptr;
    auto *states = KtDbDictionary::cast(statesObject);
    if (statesObject && !states) {
        (void)statesObject->close();
        // Clearing the pointer makes an object of another class count as no entry, so with create
        // a new dictionary is set under the same key.
        statesObject = nullptr;
    }
    if (!states && create && !statesObject) {
        KtDbObjectId id;
        states = new KtDbDictionary;
        // The extension dictionary was opened for read and is upgraded at the moment something
        // must be added. The test order matters: setAt runs only after a successful upgrade.
        if (extension->upgradeOpen() != Tavo::eOk
            || extension->setAt(kLayerStatesKey, states, id) != Tavo::eOk) {
            // The dictionary did not take the new object over, so it still belongs to this
            // function and is deleted, not closed.
            delete states;
            states = nullptr;
        }
    }
    (void)extension->close();
    // Reached without create when the drawing has no states yet, or with create when the
    // dictionary could not be added.
    if (!states)
        return nullptr;
    KtDbObject *entry = nullptr;
    // Opened for write because callers go on to rewrite, change or erase the xrecord.
    if (states->getAt(name.kwszPtr(), entry, KtDb::kForWrite) != Tavo::eOk)
        entry = nullptr;
    auto *xrecord = KtDbXrecord::cast(entry);
    if (entry && !xrecord) {
        (void)entry->close();
        // As with the dictionary above, an entry that is no xrecord is treated as absent and gives
        // way to a new xrecord when creating.
        entry = nullptr;
    }
    if (!xrecord && !entry && create) {
        KtDbObjectId id;
        xrecord = new KtDbXrecord;
        xrecord->setMergeStyle(KtDb::kDrcIgnore);
        // On success the new xrecord stays open and is returned that way; on failure it has no
        // owner and is deleted.
        if (states->setAt(name.kwszPtr(), xrecord, id) != Tavo::eOk) {
            delete xrecord;
            xrecord = nullptr;
        }
    }
    (void)states->close();
    return xrecord;
}

// Looks up the id without opening the entry, so it neither needs the state to be free nor checks
// that it is an xrecord. A missing dictionary gives false.
bool KtDbLayerState::has(KtDbDatabase *db, const KtString &name)
{
    KtDbDictionary *states = layerStatesDictionary(db, KtDb::kForRead);
    if (!states)
        return false;
    KtDbObjectId id;
    // The empty name is tested first and so never reaches the lookup.
    const bool found = !name.isEmpty() && states->getAt(name.kwszPtr(), id) == Tavo::eOk;
    (void)states->close();
    return found;
}

// Hands back an id and leaves nothing open, so the caller chooses the mode in which to open the
// dictionary. The id is null when the database, the layer table or the extension dictionary cannot
// be had.
KtDbObjectId KtDbLayerState::dictionaryId(KtDbDatabase *db, bool create)
{
    KtDbObjectId id;
    KtDbSymbolTable *table = nullptr;
    if (!db || db->getLayerTable(table, create ? KtDb::kForWrite : KtDb::kForRead) != Tavo::eOk
        || !table)
        return id;
    if (create && table->extensionDictionary().isNull())
        (void)table->createExtensionDictionary();
    const KtDbObjectId extensionId = table->extensionDictionary();
    (void)table->close();
    KtDbObject *object = nullptr;
    if (extensionId.isNull()
        || ktdbOpenKtDbObject(object, extensionId, KtDb::kForRead) != Tavo::eOk)
        return id;
    if (auto *extension = KtDbDictionary::cast(object)) {
        if (extension->getAt(kLayerStatesKey, id) != Tavo::eOk) {
            // Resets whatever the failed lookup may have left in id, so that callers can rely on
            // isNull.
            id = KtDbObjectId();
        } else if ((id.isNull() || id.isErased()) && create
                   && extension->upgradeOpen() == Tavo::eOk) {
            auto *fresh = new KtDbDictionary;
            if (extension->setAt(kLayerStatesKey, fresh, id) == Tavo::eOk)
                (void)fresh->close();
            else
                delete fresh;
        }
    }
    (void)object->close();
    return id;
}

// ---- The throwing members --------------------------------------------------------------------

void KtDbLayerState::save(KtDbDatabase *db, const KtString &name, std::uint32_t mask,
                          const KtDbObjectId &viewportId)
{
    // Goes through the manager so that its reactors hear of the new state. A null db throws
    // eNoDatabase before anything is opened.
    layerStateThrow(layerStateManagerOf(db)->saveLayerState(name.kwszPtr(), mask, viewportId));
}

void KtDbLayerState::restore(KtDbDatabase *db, const KtString &name, int restoreFlags,
                             std::uint32_t mask, const KtDbObjectId &viewportId)
{
    // The address of mask is never null, so the given bits always apply here. The manager's
    // one-argument restore passes null instead and gets all bits.
    layerStateThrow(layerStateManagerOf(db)->restoreLayerState(name.kwszPtr(), viewportId,
                                                               restoreFlags, &mask));
}

void KtDbLayerState::setMask(KtDbDatabase *db, const KtString &name, std::uint32_t mask)
{
    // Edits item 91 alone and sends no notification. The cast keeps the bit pattern: a mask of
    // 0xFFFFFFFF is stored as -1, and getLayerStateMask casts it back to 0xFFFFFFFF.
    layerStateChangeItem(db, name, 91,
                         [mask](resbuf &item) { item.resval.rlong = static_cast<int>(mask); });
}

int KtDbLayerState::mask(KtDbDatabase *db, const KtString &name)
{
    resbuf *chain = layerStateItems(db, name);
    const resbuf *item = layerStateItem(chain, 91);
    // Copied out before the chain is released, because item points into it. The throw waits until
    // after the release so that the chain is not lost.
    const int value = item ? item->resval.rlong : 0;
    ktutRelRb(chain);
    if (!item)
        throw Tavo::eInvalidResBuf;
    return value;
}

void KtDbLayerState::setDescription(KtDbDatabase *db, const KtString &name, const KtString &text)
{
    layerStateChangeItem(db, name, 301, [&text](resbuf &item) {
        // The old string is freed before the pointer is overwritten by the new one, otherwise its
        // memory would be lost.
        ktutFreeRbString(&item);
        // A null text is stored as an empty string, so the item always holds a string.
        ktutBuildRbString(&item, text.kwszPtr() ? text.kwszPtr() : L"");
    });
}

KtString KtDbLayerState::description(KtDbDatabase *db, const KtString &name)
{
    resbuf *chain = layerStateItems(db, name);
    const resbuf *item = layerStateItem(chain, 301);
    // Makes its own copy of the characters before the chain goes. An item without a string reads
    // as an empty description, while a missing item throws below.
    const KtString value(item && item->resval.rstring ? item->resval.rstring : L"");
    ktutRelRb(chain);
    if (!item)
        throw Tavo::eInvalidResBuf;
    return value;
}

bool KtDbLayerState::hasViewportData(KtDbDatabase *db, const KtString &name)
{
    resbuf *chain = layerStateItems(db, name);
    const resbuf *item = layerStateItem(chain, 290);
    // The 0 for a missing item never reaches the caller, since that case throws once the chain is
    // released.
    const bool value = item && item->resval.rint != 0;
    ktutRelRb(chain);
    if (!item)
        throw Tavo::eInvalidResBuf;
    return value;
}

void KtDbLayerState::remove(KtDbDatabase *db, const KtString &name)
{
    // The manager tells the reactors before and after the erase, and its eKeyNotFound for a
    // missing state is thrown here as it is.
    layerStateThrow(layerStateManagerOf(db)->deleteLayerState(name.kwszPtr()));
}

void KtDbLayerState::rename(KtDbDatabase *db, const KtString &oldName, const KtString &newName)
{
    // Renaming an unknown state throws eKeyNotFound, the status the manager gives when the
    // dictionary refuses the change.
    layerStateThrow(
            layerStateManagerOf(db)->renameLayerState(oldName.kwszPtr(), newName.kwszPtr()));
}

void KtDbLayerState::exportData(KtDbDatabase *db, const KtString &name, const KtString &fileName)
{
    LayerStateData data;
    // The state is read before the file name is looked at and before a file is created, so a
    // missing or malformed state leaves the disk untouched.
    const Tavo::ErrorStatus read = layerStateRead(db, name, data);
    // Translated so that a missing state throws eInvalidKey, as it does in the mask and
    // description members.
    if (read == Tavo::eKeyNotFound)
        throw Tavo::eInvalidKey;
    layerStateThrow(read);
    if (fileName.isEmpty())
        throw Tavo::eNoFileName;
    // Collects the groups in memory first. The three written here are the header that
    // importLayerState expects in the same order: for a state "Plan" they are 0
    // LAYERSTATEDICTIONARY, 0 LAYERSTATE and 1 Plan, followed by the groups of data.
    KtDbLayerStateFileFiler filer;
    (void)filer.writeString(0, L"LAYERSTATEDICTIONARY");
    (void)filer.writeString(0, L"LAYERSTATE");
    (void)filer.writeString(1, name);
    data.dxfOut(&filer, db);
    // eCreateAlways replaces an existing file of that name. The unique_ptr destroys the stream on
    // the way out, also when writeGroups fails and its status is thrown.
    std::unique_ptr<PvStreamBuf> stream(PvFileSystem::createFileBuf(
            fileName.kwszPtr(), PvIO::eWrite, PvIO::eShareRead, PvIO::eCreateAlways));
    if (!stream)
        throw Tavo::eFileAccessErr;
    layerStateThrow(filer.writeGroups(stream.get()));
}

Tavo::ErrorStatus KtDbLayerState::addLayerStateLayers(const KtString &name,
                                                      const KtArray<KtDbObjectId> &layerIds)
{
    // Has to come before layerIds[0] is read. An empty list succeeds without checking that the
    // state exists.
    if (layerIds.length() == 0)
        return Tavo::eOk;
    // The first id decides which drawing's state is changed, so the ids should all come from one
    // database.
    KtDbDatabase *db = layerIds[0].database();
    LayerStateData data;
    const Tavo::ErrorStatus read = layerStateRead(db, name, data);
    if (read != Tavo::eOk)
        return read == Tavo::eKeyNotFound ? Tavo::eInvalidKey : read;
    for (int i = 0; i < layerIds.length(); ++i) {
        KtDbObject *object = nullptr;
        // A layer that cannot be opened is skipped, and the others are still added.
        if (ktdbOpenKtDbObject(object, layerIds[i], KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        if (auto *layer = KtDbLayerTableRecord::cast(object)) {
            LayerStateData::LayerState entry;
            entry.from(layer, nullptr);
            // The search also covers entries added earlier in this loop, so a layer listed twice
            // is compared with its own new entry.
            if (std::find(data.layers.begin(), data.layers.end(), entry) == data.layers.end())
                data.layers.push_back(entry);
        }
        (void)object->close();
    }
    // One rewrite after the loop, not one per layer; it also happens when no entry was added.
    return layerStateWrite(db, name, data);
}

Tavo::ErrorStatus KtDbLayerState::removeLayerStateLayers(KtDbDatabase *db, const KtString &name,
                                                         const KtArray<KtString> &layerNames)
{
    if (layerNames.length() == 0)
        return Tavo::eOk;
    LayerStateData data;
    const Tavo::ErrorStatus read = layerStateRead(db, name, data);
    if (read != Tavo::eOk)
        return read == Tavo::eKeyNotFound ? Tavo::eInvalidKey : read;
    // The index advances only when nothing was erased, because erasing moves the next entry into
    // the same place. With layers A, B, C and the name B, i is 1 when B goes; C then sits at 1 and
    // is examined next.
    for (std::size_t i = 0; i < data.layers.size();) {
        bool named = false;
        for (int n = 0; n < layerNames.length() && !named; ++n)
            named = data.layers[i].name.compare(layerNames[n]) == 0;
        // Names that match no entry are ignored and do not turn the result into an error.
        if (named)
            data.layers.erase(data.layers.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return layerStateWrite(db, name, data);
}

Tavo::ErrorStatus importLayerState(KtDbDatabase *db, const wchar_t *fileName, KtString &name,
                                   KtDbLayerState::ImportResult &result)
{
    // These checks come before the file is opened, and the out parameters name and result are
    // still untouched when they fail.
    if (!db)
        return Tavo::eNoDatabase;
    if (!fileName || !*fileName || !PvFileSystem::isFileExisting(fileName))
        return Tavo::eFileNotFound;
    PvStreamBuf *stream = PvFileSystem::createFileBuf(fileName, PvIO::eRead, PvIO::eShareRead,
                                                      PvIO::eOpenExisting);
    if (!stream)
        return Tavo::eFileAccessErr;
    KtDbLayerStateFileFiler filer;
    const Tavo::ErrorStatus es = filer.readGroups(stream);
    if (es != Tavo::eOk)
        return es;
    resbuf rb{};
    // Both markers must come first and in this order, each as a text group with exactly this
    // string; otherwise the file is refused as no layer-state file.
    for (const wchar_t *marker : {L"LAYERSTATEDICTIONARY", L"LAYERSTATE"}) {
        if (filer.readResBuf(&rb) != Tavo::eOk || ktdbGroupCodeToType(rb.restype) != KtDb::kDataText
            || !rb.resval.rstring || std::wcscmp(rb.resval.rstring, marker) != 0)
            return Tavo::eInvalidDxfCode;
    }
    if (filer.readResBuf(&rb) != Tavo::eOk || ktdbGroupCodeToType(rb.restype) != KtDb::kDataText
        || !rb.resval.rstring || !*rb.resval.rstring)
        return Tavo::eInvalidDxfCode;
    // Filled in before the check for an existing state, so the caller learns the name in that case
    // too.
    name = rb.resval.rstring;
    // An existing state is never overwritten. The status is still eOk, so result is what tells the
    // two outcomes apart.
    if (KtDbLayerState::has(db, name)) {
        result = KtDbLayerState::kAlreadyExists;
        return Tavo::eOk;
    }
    LayerStateData data;
    // The rest of the file is parsed completely before the drawing is touched, so a status thrown
    // by a malformed file leaves layers and states unchanged.
    try {
        data.dxfIn(&filer);
    } catch (Tavo::ErrorStatus) {
        return Tavo::eInvalidDxfCode;
    }
    // The layers named by the state are made first, so they exist by the time the state is stored.
    // No reactor is called for an import.
    data.createMissingLayersIn(db);
    KtDbXrecord *xrecord = layerState(db, name, true);
    if (!xrecord)
        return Tavo::eNullObjectPointer;
    data.writeTo(xrecord, db);
    (void)xrecord->close();
    result = KtDbLayerState::kImported;
    return Tavo::eOk;
}

// ---- The manager -----------------------------------------------------------------------------

KtDbLayerStateManager::KtDbLayerStateManager() : m_pImp(new KtDbLayerStateManagerImp) {}

KtDbLayerStateManager::~KtDbLayerStateManager()
{
    delete m_pImp;
}

void KtDbLayerStateManager::setDatabase(KtDbDatabase *db)
{
    m_pImp->db = db;
}

KtDbDatabase *KtDbLayerStateManager::getDatabase() const
{
    return m_pImp->db;
}

// Refusing null and duplicates means the loops need no null test and call a reactor once per
// event, in the order of adding.
bool KtDbLayerStateManager::addReactor(KtDbLayerStateManagerReactor *reactor)
{
    auto &list = m_pImp->reactors;
    if (!reactor || std::find(list.begin(), list.end(), reactor) != list.end())
        return false;
    list.push_back(reactor);
    return true;
}

// Returns false for a reactor that was not added; the reactor itself is not deleted.
bool KtDbLayerStateManager::removeReactor(KtDbLayerStateManagerReactor *reactor)
{
    auto &list = m_pImp->reactors;
    const auto found = std::find(list.begin(), list.end(), reactor);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

KtDbObjectId KtDbLayerStateManager::layerStatesDictionaryId(bool create)
{
    return KtDbLayerState::dictionaryId(m_pImp->db, create);
}

bool KtDbLayerStateManager::hasLayerState(const wchar_t *name)
{
    // The null test has to come first, since the name is converted only after it passes.
    return name && KtDbLayerState::has(m_pImp->db, KtString(name));
}

Tavo::ErrorStatus KtDbLayerStateManager::saveLayerState(const wchar_t *name, std::uint32_t mask)
{
    // A null viewport id means that the state is saved without a viewport's own layer settings.
    return saveLayerState(name, mask, KtDbObjectId());
}

Tavo::ErrorStatus KtDbLayerStateManager::saveLayerState(const wchar_t *name, std::uint32_t mask,
                                                        const KtDbObjectId &viewportId)
{
    return layerStateCaught([&]() {
        KtDbDatabase *db = m_pImp->db;
        if (!db)
            return Tavo::eNoDatabase;
        if (!name)
            return Tavo::eInvalidInput;
        KtDbObject *object = nullptr;
        // A viewport that cannot be opened does not fail the save; it goes on as if none had been
        // given.
        if (viewportId.isNull()
            || ktdbOpenKtDbObject(object, viewportId, KtDb::kForRead) != Tavo::eOk)
            object = nullptr;
        KtDbViewport *viewport = KtDbViewport::cast(object);
        LayerStateData data;
        // Saving again leaves the description empty.
        data.from(db, mask, KtString(), viewport);
        if (object)
            (void)object->close();
        // An existing state of that name is reused and its contents replaced, so saving twice does
        // not give two entries.
        KtDbXrecord *xrecord = layerState(db, KtString(name), true);
        if (!xrecord)
            return Tavo::eNullObjectPointer;
        data.writeTo(xrecord, db);
        const KtDbObjectId id = xrecord->objectId();
        // Called while the xrecord is still open here, and also when an existing state was
        // overwritten, so layerStateCreated does not prove that the name is new.
        for (KtDbLayerStateManagerReactor *reactor : m_pImp->reactors)
            reactor->layerStateCreated(name, id);
        (void)xrecord->close();
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbLayerStateManager::restoreLayerState(const wchar_t *name)
{
    // The null mask stands for all bits, and the null id for no viewport.
    return restoreLayerState(name, KtDbObjectId(), 0, nullptr);
}

Tavo::ErrorStatus KtDbLayerStateManager::restoreLayerState(const wchar_t *name,
                                                           const KtDbObjectId &viewportId, int,
                                                           const std::uint32_t *mask)
{
    return layerStateCaught([&]() {
        KtDbDatabase *db = m_pImp->db;
        if (!db)
            return Tavo::eNoDatabase;
        if (!name)
            return Tavo::eInvalidInput;
        // Stays open until the end, so the reactors are called while the state is in use here.
        KtDbXrecord *xrecord = layerState(db, KtString(name), false);
        if (!xrecord)
            return Tavo::eKeyNotFound;
        const KtDbObjectId id = xrecord->objectId();
        // Sent before the data is read. A reactor cannot count on layerStateRestored following, as
        // an unreadable state returns early.
        for (KtDbLayerStateManagerReactor *reactor : m_pImp->reactors)
            reactor->layerStateToBeRestored(name, id);
        LayerStateData data;
        // A malformed state changes no layer.
        const Tavo::ErrorStatus read = data.readFrom(xrecord, db);
        if (read != Tavo::eOk) {
            (void)xrecord->close();
            return read;
        }
        KtDbObject *object = nullptr;
        // Opened for write because restoring can change the viewport. As in saving, a failed open
        // means carrying on without one.
        if (viewportId.isNull()
            || ktdbOpenKtDbObject(object, viewportId, KtDb::kForWrite) != Tavo::eOk)
            object = nullptr;
        data.to(db, mask ? *mask : 0xFFFFFFFFu, KtDbViewport::cast(object));
        if (object)
            (void)object->close();
        for (KtDbLayerStateManagerReactor *reactor : m_pImp->reactors)
            reactor->layerStateRestored(name, id);
        // Set after the reactors have run, so one that asks for the last restored state during
        // layerStateRestored still gets the earlier name.
        m_pImp->lastRestored = name;
        (void)xrecord->close();
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbLayerStateManager::setLayerStateMask(const wchar_t *name, std::uint32_t mask)
{
    return layerStateCaught([&]() {
        KtDbLayerState::setMask(m_pImp->db, KtString(name), mask);
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbLayerStateManager::getLayerStateMask(const wchar_t *name, std::uint32_t &mask)
{
    return layerStateCaught([&]() {
        // The inner call throws before the assignment, so mask keeps its old value on failure.
        mask = static_cast<std::uint32_t>(KtDbLayerState::mask(m_pImp->db, KtString(name)));
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbLayerStateManager::deleteLayerState(const wchar_t *name)
{
    KtDbDatabase *db = m_pImp->db;
    if (!db)
        return Tavo::eNoDatabase;
    if (!name)
        return Tavo::eInvalidInput;
    KtDbXrecord *xrecord = layerState(db, KtString(name), false);
    if (!xrecord)
        return Tavo::eKeyNotFound;
    // Taken while the xrecord is open, because the abort notification below needs it after the
    // close.
    const KtDbObjectId id = xrecord->objectId();
    for (KtDbLayerStateManagerReactor *reactor : m_pImp->reactors)
        reactor->layerStateToBeDeleted(name, id);
    const Tavo::ErrorStatus es = xrecord->erase(true);
    (void)xrecord->close();
    // Reactors hear the outcome after the close. An aborted delete passes the id, as the state
    // still exists; a completed one passes just the name.
    if (es != Tavo::eOk) {
        for (KtDbLayerStateManagerReactor *reactor : m_pImp->reactors)
            reactor->abortLayerStateDelete(name, id);
        return es;
    }
    for (KtDbLayerStateManagerReactor *reactor : m_pImp->reactors)
        reactor->layerStateDeleted(name);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerStateManager::renameLayerState(const wchar_t *oldName,
                                                          const wchar_t *newName)
{
    for (KtDbLayerStateManagerReactor *reactor : m_pImp->reactors)
        reactor->layerStateToBeRenamed(oldName, newName);
    // Renaming changes the key in the dictionary, so that is what is opened for write; the xrecord
    // itself is not opened.
    KtDbDictionary *states = layerStatesDictionary(m_pImp->db, KtDb::kForWrite);
    if (!states)
        return Tavo::eNullObjectPointer;
    // setName runs only with both names present. Its refusal is reported as eKeyNotFound whatever
    // the cause.
    const bool renamed = oldName && newName && states->setName(oldName, newName);
    (void)states->close();
    // Runs after the dictionary is closed, so a reactor can open it again.
    for (KtDbLayerStateManagerReactor *reactor : m_pImp->reactors) {
        if (renamed)
            reactor->layerStateRenamed(oldName, newName);
        else
            reactor->abortLayerStateRename(oldName, newName);
    }
    return renamed ? Tavo::eOk : Tavo::eKeyNotFound;
}

Tavo::ErrorStatus KtDbLayerStateManager::importLayerState(const wchar_t *fileName)
{
    KtString name;
    // For callers that do not need the name found in the file.
    return importLayerState(fileName, name);
}

Tavo::ErrorStatus KtDbLayerStateManager::importLayerState(const wchar_t *fileName, KtString &name)
{
    KtDbLayerState::ImportResult result = KtDbLayerState::kImported;
    // The leading :: is needed because the member of the same name hides the free function. result
    // is dropped here, so a state that already exists returns eOk just like an imported one.
    return ::importLayerState(m_pImp->db, fileName, name, result);
}

Tavo::ErrorStatus KtDbLayerStateManager::exportLayerState(const wchar_t *name,
                                                          const wchar_t *fileName)
{
    return layerStateCaught([&]() {
        // The statuses exportData throws, such as eInvalidKey and eNoFileName, reach the caller as
        // eNotApplicable.
        KtDbLayerState::exportData(m_pImp->db, KtString(name), KtString(fileName));
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbLayerStateManager::setLayerStateDescription(const wchar_t *name,
                                                                  const wchar_t *description)
{
    return layerStateCaught([&]() {
        KtDbLayerState::setDescription(m_pImp->db, KtString(name), KtString(description));
        return Tavo::eOk;
    });
}

Tavo::ErrorStatus KtDbLayerStateManager::getLayerStateDescription(const wchar_t *name,
                                                                  wchar_t *&description)
{
    // Cleared first, so the caller finds null and not a stale pointer when the state or its
    // description is missing.
    description = nullptr;
    return layerStateCaught([&]() {
        const KtString text = KtDbLayerState::description(m_pImp->db, KtString(name));
        // A copy of its own: the caller's pointer need not point anywhere yet.
        return ktutNewString(text.kwszPtr() ? text.kwszPtr() : L"", description);
    });
}

bool KtDbLayerStateManager::layerStateHasViewportData(const wchar_t *name)
{
    // Not wrapped in layerStateCaught, because a bool has no room for an error: a missing state
    // throws eInvalidKey, a missing flag eInvalidResBuf, and the caller has to be ready for both.
    return KtDbLayerState::hasViewportData(m_pImp->db, KtString(name));
}

Tavo::ErrorStatus KtDbLayerStateManager::importLayerStateFromDb(const wchar_t *, KtDbDatabase *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbLayerStateManager::getLayerStateNames(KtArray<KtString> &names,
                                                            bool includeHidden, bool)
{
    KtDbDictionary *states = layerStatesDictionary(m_pImp->db, KtDb::kForRead);
    // Distinguishes a drawing without a states dictionary from one whose dictionary is empty,
    // which returns eOk and adds no names.
    if (!states)
        return Tavo::eNotInitializedYet;
    std::unique_ptr<KtDbDictionaryIterator> it(states->newIterator());
    for (; it && !it->done(); it->next()) {
        // Entries are opened just to test the hidden bit. With includeHidden the names are taken
        // straight from the dictionary.
        if (!includeHidden) {
            KtDbObject *object = nullptr;
            if (it->getObject(object, KtDb::kForRead) != Tavo::eOk || !object)
                continue;
            bool hidden = false;
            if (auto *xrecord = KtDbXrecord::cast(object)) {
                resbuf *chain = nullptr;
                if (xrecord->rbChain(&chain, m_pImp->db) == Tavo::eOk) {
                    const resbuf *item = layerStateItem(chain, 91);
                    // The bit is kept in the mask, item 91. A state without that item counts as
                    // visible.
                    hidden = item && (item->resval.rlong & kHidden) != 0;
                }
                ktutRelRb(chain);
            }
            (void)object->close();
            if (hidden)
                continue;
        }
        // Appends to what the caller passed in; names is not emptied first.
        names.append(KtString(it->name()));
    }
    (void)states->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerStateManager::getLastRestoredLayerState(KtString &name, KtDbObjectId &id)
{
    if (m_pImp->lastRestored.isEmpty())
        return Tavo::eKeyNotFound;
    KtDbDictionary *states = layerStatesDictionary(m_pImp->db, KtDb::kForRead);
    if (!states)
        return Tavo::eNotInitializedYet;
    name = m_pImp->lastRestored;
    // Confirms that the remembered name is still in the dictionary. If it is not, the result is
    // eKeyNotFound, although name has been filled in.
    const Tavo::ErrorStatus es = states->getAt(name.kwszPtr(), id);
    (void)states->close();
    return es == Tavo::eOk ? Tavo::eOk : Tavo::eKeyNotFound;
}

Tavo::ErrorStatus KtDbLayerStateManager::getLayerStateLayers(KtArray<KtString> &layers,
                                                             const wchar_t *name, bool invert)
{
    if (!name)
        return Tavo::eKeyNotFound;
    LayerStateData data;
    const Tavo::ErrorStatus read = layerStateRead(m_pImp->db, KtString(name), data);
    if (read != Tavo::eOk)
        return read;
    // The plain form answers from the stored data alone, so it can name layers that the table no
    // longer holds.
    if (!invert) {
        layers.setLogicalLength(0);
        for (const LayerStateData::LayerState &entry : data.layers)
            layers.append(entry.name);
        return Tavo::eOk;
    }
    KtDbSymbolTable *table = nullptr;
    if (m_pImp->db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::eOk;
    KtDbSymbolTableIterator *it = nullptr;
    // The two flags start at the beginning and skip erased layers.
    if (table->newIterator(it, true, true) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            const wchar_t *layerName = nullptr;
            if (record->getName(layerName) == Tavo::eOk && layerName) {
                // Keeps the table's layers that the state does not mention, ignoring case. With 0,
                // WALL and DOOR in the table and "wall" in the state, 0 and DOOR are appended.
                const bool held = std::any_of(data.layers.begin(), data.layers.end(),
                                              [layerName](const LayerStateData::LayerState &entry) {
                                                  return entry.name.compareNoCase(layerName) == 0;
                                              });
                if (!held)
                    layers.append(KtString(layerName));
            }
            (void)record->close();
        }
    }
    delete it;
    (void)table->close();
    return Tavo::eOk;
}

bool KtDbLayerStateManager::compareLayerStateToDb(const wchar_t *, const KtDbObjectId &)
{
    return false;
}

Tavo::ErrorStatus KtDbLayerStateManager::addLayerStateLayers(const wchar_t *name,
                                                             const KtArray<KtDbObjectId> &layerIds)
{
    const KtArray<KtDbObjectId> copy(layerIds);
    // The database comes from the first id here, not from the manager, unlike in
    // removeLayerStateLayers.
    return KtDbLayerState::addLayerStateLayers(KtString(name), copy);
}

Tavo::ErrorStatus KtDbLayerStateManager::removeLayerStateLayers(const wchar_t *name,
                                                                const KtArray<KtString> &layerNames)
{
    // Not wrapped either, so eInvalidKey for a missing state reaches the caller as it is.
    return KtDbLayerState::removeLayerStateLayers(m_pImp->db, KtString(name), layerNames);
}

bool KtDbLayerStateManager::isDependentLayerState(const wchar_t *)
{
    return false;
}
