// The extended-data editor: a working copy split by application, and its edits.

#include "KtDbXDataEditor.h"

#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTable.h"
#include "KtDbObject.h"
#include "KtDbRegAppTable.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "KtDbXDataIterator.h"
#include "KtDbXDataIteratorImp.h"
#include "KtDbXDataNames.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

namespace {

// Null when no host services are set; freshWorkingBlock then makes a block without a database.
KtDbDatabase *xdeWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

/// The matrix without its translation.
KtGeMatrix3d xdeLinearPart(const KtGeMatrix3d &matrix)
{
    KtGeMatrix3d linear = matrix;
    linear(0, 3) = 0.0;
    linear(1, 3) = 0.0;
    linear(2, 3) = 0.0;
    return linear;
}

KtGeVector3d xdeVector(const double *v)
{
    return KtGeVector3d(v[0], v[1], v[2]);
}

/// A C-heap copy of text (null for null).
wchar_t *xdeCopyText(const wchar_t *text)
{
    if (!text)
        return nullptr;
    const std::size_t count = std::wcslen(text) + 1;
    // Taken with malloc, since resbufEx::releaseContentMemory gives the text back with free.
    auto *copy = static_cast<wchar_t *>(std::malloc(count * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, count);
    return copy;
}

/// An erased record that the items name is in use again, as when a block is copied.
void xdeReviveApplication(const KtDbObjectId &id)
{
    KtDbStub *stub = id;
    if (!stub || !stub->isSet(KtDbStub::kErased))
        return;
    stub->clearBits(KtDbStub::kErased);
    if (KtDbStub *end = stub->resolved())
        end->setBits(KtDbStub::kModified);
}

} // namespace

// ---- Application items --------------------------------------------------------------------------

KtDbXDataAppDataItem::KtDbXDataAppDataItem(KtDbXData *ownerBlock) : owner(ownerBlock) {}

// Reads this item's own bytes, not the working block, up to the length they have now. The caller
// deletes the iterator, which must not outlive the item. Without an owner the bytes are taken as
// the pre-R21 form, which is why the editor sets up a working block before it reads items.
KtDbXDataIterator *KtDbXDataAppDataItem::readIterator(bool treatLayerNameAsHandle) const
{
    auto *it = new KtDbXDataIterator(!owner || owner->isInR15Format());
    it->init(const_cast<KtArray<unsigned char> *>(&data), 0, static_cast<unsigned>(data.length()));
    it->setTreatLayerNameAsHandle(treatLayerNameAsHandle);
    return it;
}

KtDbXDataIterator *KtDbXDataAppDataItem::writeIterator(KtArray<unsigned char> *buffer,
                                                       bool preR21Form, bool treatLayerNameAsHandle)
{
    auto *it = new KtDbXDataIterator(preR21Form);
    initReadAppItemIterator(it, buffer, 0, 0, treatLayerNameAsHandle);
    return it;
}

void KtDbXDataAppDataItem::initReadAppItemIterator(KtDbXDataIterator *it,
                                                   KtArray<unsigned char> *buffer, unsigned start,
                                                   unsigned end, bool treatLayerNameAsHandle)
{
    if (!it)
        return;
    it->init(buffer, start, end);
    it->setTreatLayerNameAsHandle(treatLayerNameAsHandle);
}

// Appends one group: the writer starts at the present end of the bytes, in the form of the owner
// block.
Tavo::ErrorStatus KtDbXDataAppDataItem::addResbufItem(const resbuf &rb)
{
    KtDbXDataIterator writer(!owner || owner->isInR15Format());
    writer.init(&data, static_cast<unsigned>(data.length()), KtDbXDataIteratorImp::kNoEnd);
    // A shallow copy with the chain cut, so that only this group is written and the caller's list
    // stays linked. Its strings still belong to rb.
    resbuf single = rb;
    single.rbnext = nullptr;
    return writer.writeItem(&single, owner ? owner->database() : nullptr);
}

// Reads each item into a group, lets change alter it in place and writes it to a fresh buffer, as
// an item may change its size. The fresh bytes replace the old ones only if change returned true
// at least once, so a pass without a hit leaves the data untouched. The database passed to change
// is null when there is no owner.
template <class Change> bool KtDbXDataAppDataItem::rewrite(Change change)
{
    KtDbDatabase *db = owner ? owner->database() : nullptr;
    const bool preR21 = !owner || owner->isInR15Format();
    KtDbXDataIterator reader(preR21);
    reader.init(&data, 0, static_cast<unsigned>(data.length()));
    KtArray<unsigned char> fresh(0, 8);
    KtDbXDataIterator writer(preR21);
    writer.init(&fresh, 0, KtDbXDataIteratorImp::kNoEnd);
    bool changed = false;
    while (!reader.atEndOfApp()) {
        resbuf *rb = reader.readItem(db);
        if (!rb)
            break;
        if (change(*rb, db))
            changed = true;
        (void)writer.writeItem(rb, db);
        (void)ktutRelRb(rb);
    }
    if (changed)
        data = fresh;
    return changed;
}

// What the matrix does depends on the group code. A position (1011) takes all of it, a
// displacement (1012) and a direction (1013) take it without the translation, and 1041 and 1042
// are multiplied by one factor. Other groups stay as they are, the plain point 1010 and the plain
// real 1040 among them.
bool KtDbXDataAppDataItem::transformBy(const KtGeMatrix3d &matrix)
{
    const KtGeMatrix3d linear = xdeLinearPart(matrix);
    const bool identity = linear.isEqualTo(KtGeMatrix3d::kIdentity);
    const double det = matrix.det();
    // The cube root of the determinant gives one factor for all directions: scales of 1, 2 and 4
    // have the determinant 8 and so the factor 2, and a distance of 5 becomes 10.
    const double scale = det < 0.0 ? -std::cbrt(-det) : std::cbrt(det);
    return rewrite([&](resbuf &rb, KtDbDatabase *) {
        switch (rb.restype) {
        case 1011: {
            KtGePoint3d p(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            p.transformBy(matrix);
            rb.resval.rpoint[0] = p.x;
            rb.resval.rpoint[1] = p.y;
            rb.resval.rpoint[2] = p.z;
            return true;
        }
        case 1012:
        case 1013: {
            // A pure move leaves vectors alone, so they do not count as a change.
            if (identity)
                return false;
            KtGeVector3d v = xdeVector(rb.resval.rpoint);
            const double length = v.length();
            v.transformBy(linear);
            // A direction keeps its length: (1, 0, 0) scaled by 3 becomes (3, 0, 0) and is brought
            // back to length 1. The test guards against a division by zero.
            if (rb.restype == 1013 && v.length() > 0.0)
                v *= length / v.length();
            rb.resval.rpoint[0] = v.x;
            rb.resval.rpoint[1] = v.y;
            rb.resval.rpoint[2] = v.z;
            return true;
        }
        case 1041:
        case 1042:
            rb.resval.rreal *= scale;
            return true;
        default:
            return false;
        }
    });
}

// Handles are kept as text in 1005 groups. Each is resolved in the owner's database and compared
// by id, not by spelling, and a text that names no object there stays as it is.
bool KtDbXDataAppDataItem::replaceHandleInXData(const KtDbObjectId &oldId,
                                                const KtDbObjectId &newId)
{
    if (oldId.isNull())
        return false;
    return rewrite([&](resbuf &rb, KtDbDatabase *db) {
        if (rb.restype != 1005 || !rb.resval.rstring)
            return false;
        KtDbObjectId named;
        if (!ktdbValidateObjectIdFromHandle(named, KtDbHandle(rb.resval.rstring), db)
            || named != oldId)
            return false;
        wchar_t text[20] = {};
        newId.handle().getIntoAsciiBuffer(text);
        // The group owns its text, so the old one is released before the new one takes its place;
        // rewrite frees the group afterwards.
        ktutFreeRbString(&rb);
        ktutBuildRbString(&rb, text);
        return true;
    });
}

// ---- Editor -------------------------------------------------------------------------------------

KtDbXDataEditor::KtDbXDataEditor() = default;

KtDbXDataEditor::~KtDbXDataEditor()
{
    deleteAll();
}

KtDbXDataEditor::KtDbXDataEditor(const KtDbXDataEditor &other)
{
    copyFrom(other);
}

KtDbXDataEditor &KtDbXDataEditor::operator=(const KtDbXDataEditor &other)
{
    if (this != &other) {
        // copyFrom appends to m_applications and overwrites m_pWorking, so both are emptied first;
        // otherwise old applications would remain and the old block would leak.
        deleteAll();
        copyFrom(other);
    }
    return *this;
}

// A deep copy: the block and the bytes of each application are duplicated, and the new items point
// to the new block. The stepping position is not taken over, as it belongs to the other editor, so
// the copy needs its own prepareForStep before step.
void KtDbXDataEditor::copyFrom(const KtDbXDataEditor &other)
{
    m_state = other.m_state;
    m_object = other.m_object;
    m_current = other.m_current;
    m_itemsPreR21 = other.m_itemsPreR21;
    m_pWorking = other.m_pWorking ? new KtDbXData(*other.m_pWorking) : nullptr;
    for (int i = 0; i < other.m_applications.length(); ++i) {
        auto *item = new KtDbXDataAppDataItem(m_pWorking);
        item->data = other.m_applications[i]->data;
        item->appId = other.m_applications[i]->appId;
        m_applications.append(item);
    }
}

// The iterator goes first because it reads the items' bytes, the block last because the items
// point to it.
void KtDbXDataEditor::deleteAll()
{
    dropDataIterator();
    resetAppItems(m_applications);
    setWorkingBlock(nullptr);
}

// Takes ownership of the block and deletes the former one. m_itemsPreR21 remembers the form of the
// item bytes while there is no block, so that a later one can be given the same form.
void KtDbXDataEditor::setWorkingBlock(KtDbXData *block)
{
    if (m_pWorking && m_pWorking != block) {
        m_itemsPreR21 = m_pWorking->isInR15Format();
        delete m_pWorking;
    }
    m_pWorking = block;
    if (block)
        m_itemsPreR21 = block->isInR15Format();
    // The items read their form and database through the block: none may keep a dropped one.
    for (int i = 0; i < m_applications.length(); ++i)
        m_applications[i]->owner = block;
}

// The form is set before setWorkingBlock is called, because that copies the block's form into
// m_itemsPreR21 and would overwrite the remembered one.
KtDbXData *KtDbXDataEditor::freshWorkingBlock(KtDbDatabase *db)
{
    // Items that outlived the former block keep its form.
    auto *block = new KtDbXData;
    if (m_applications.length() > 0)
        block->setXDataFormatIsR15(m_itemsPreR21);
    if (db)
        (void)block->setDatabase(db);
    setWorkingBlock(block);
    return block;
}

void KtDbXDataEditor::dropDataIterator()
{
    delete m_pDataIterator;
    m_pDataIterator = nullptr;
}

// Starts an editor that belongs to no object, with an empty block in the working database if there
// is one. Applications already in the list stay. kChanged is set, so a later syncToKtDbObjectXData
// acts even if nothing was added.
Tavo::ErrorStatus KtDbXDataEditor::init()
{
    dropDataIterator();
    m_object = KtDbObjectId();
    (void)freshWorkingBlock(xdeWorkingDatabase());
    m_state |= kChanged;
    return Tavo::eOk;
}

// Drops all edits and loads a copy of the object's extended data, split by application; the object
// sees no edit before syncToKtDbObjectXData. A null object or one without data leaves no block and
// sets kNoData, and syncXDataFromObjectId makes a block when one is needed.
Tavo::ErrorStatus KtDbXDataEditor::syncFromKtDbObjectXData(const KtDbObject *object)
{
    m_state = 0;
    m_current = -1;
    dropDataIterator();
    resetAppItems(m_applications);
    setWorkingBlock(nullptr);
    m_object = object ? object->objectId() : KtDbObjectId();
    const KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : nullptr;
    const KtDbXData *xdata = imp ? imp->getXDataPtr() : nullptr;
    if (xdata && !xdata->isEmpty()) {
        setWorkingBlock(new KtDbXData(*xdata));
        if (KtDbDatabase *db = object->database())
            (void)m_pWorking->setDatabase(db);
        (void)unpackXDataToAppItems(m_applications);
    } else {
        m_state |= kNoData;
    }
    return Tavo::eOk;
}

// Acts only when an edit has set kChanged. The applications are packed into the working block
// first, and that is handed to the object. If no application has items, the object's block is
// taken away instead of an empty one being stored.
Tavo::ErrorStatus KtDbXDataEditor::syncToKtDbObjectXData(KtDbObject *object)
{
    if (!(m_state & kChanged) || !object)
        return Tavo::eOk;
    if (!m_pWorking)
        (void)syncXDataFromObjectId();
    // An application the object cannot take leaves its extended data as it was.
    const Tavo::ErrorStatus packed = packXDataFromAppItems(m_applications);
    if (packed != Tavo::eOk)
        return packed;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (!imp)
        return Tavo::eOk;
    if (m_pWorking->isEmpty()) {
        (void)imp->assertWriteEnabled(true, true);
        imp->setXDataPtr(nullptr);
        return Tavo::eOk;
    }
    return imp->setXData(*m_pWorking);
}

// Each block becomes an application item with its own copy of the bytes, appended to apps, so
// callers empty the list first. A name-headed block has no id; it is looked up by name when there
// is a database and may stay null.
Tavo::ErrorStatus KtDbXDataEditor::unpackXDataToAppItems(KtArray<KtDbXDataAppDataItem *> &apps)
{
    if (!m_pWorking)
        return Tavo::eOk;
    int offset = 0;
    KtDbXData::Item item;
    while (m_pWorking->nextItem(offset, item)) {
        auto *app = new KtDbXDataAppDataItem(m_pWorking);
        for (unsigned i = 0; i < item.length; ++i)
            app->data.append(item.data[i]);
        app->appId = item.appId;
        if (app->appId.isNull() && m_pWorking->database())
            app->appId = item.getAppId(m_pWorking->database());
        apps.append(app);
    }
    return Tavo::eOk;
}

void KtDbXDataEditor::resetAppItems(KtArray<KtDbXDataAppDataItem *> &apps)
{
    // The stepping position reads the items' data.
    if (&apps == &m_applications)
        dropDataIterator();
    for (int i = 0; i < apps.length(); ++i)
        delete apps[i];
    apps.setLogicalLength(0);
}

// The reverse of unpackXDataToAppItems. Applications without items are left out, so a list of
// empty ones packs to an empty block. The result is assigned into the existing working block,
// whose address stays the same, so the items' owner pointers remain valid.
Tavo::ErrorStatus
KtDbXDataEditor::packXDataFromAppItems(const KtArray<KtDbXDataAppDataItem *> &apps)
{
    if (!m_pWorking)
        return Tavo::eOk;
    for (int i = 0; i < apps.length(); ++i) {
        if (static_cast<unsigned>(apps[i]->data.length()) > KtDbXData::kMaxAppData)
            return Tavo::eXdataSizeExceeded;
    }
    // The blocks are built aside: a store that fails leaves the working block as it was.
    KtDbDatabase *db = m_pWorking->database();
    KtDbXData packed;
    // The item bytes are copied without conversion, so the new block must carry the form of the
    // working block.
    packed.setXDataFormatIsR15(m_pWorking->isInR15Format());
    if (db)
        (void)packed.setDatabase(db);
    for (int i = 0; i < apps.length(); ++i) {
        KtDbXData::Item item;
        item.appId = apps[i]->appId;
        // setNextItem goes by the id or by the name, depending on whether there is a database, so
        // both are filled in.
        item.appName = KtDbXData::Item::getRegAppName(apps[i]->appId);
        item.length = static_cast<std::uint16_t>(apps[i]->data.length());
        item.data = apps[i]->data.asArrayPtr();
        if (item.length == 0)
            continue;
        int end = packed.getBinaryData().length();
        const Tavo::ErrorStatus es = packed.setNextItem(end, item, db);
        if (es != Tavo::eOk)
            return es;
    }
    *m_pWorking = packed;
    return Tavo::eOk;
}

// Afterwards m_pWorking is not null, which callers rely on without a check; the result is true in
// every case. A block that exists is kept as it is. Otherwise an empty one is made, and if the
// object can be opened and has data, that is loaded and its applications replace those in the
// editor.
bool KtDbXDataEditor::syncXDataFromObjectId()
{
    if (m_pWorking)
        return true;
    if (m_object.isNull()) {
        (void)freshWorkingBlock(xdeWorkingDatabase());
        return true;
    }
    (void)freshWorkingBlock(m_object.database());
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_object, KtDb::kForRead, true) != Tavo::eOk || !object) {
        // The object is forgotten, so a later call makes a block without trying to open it again.
        m_object = KtDbObjectId();
        return true;
    }
    const KtDbXData *xdata = KtDbSystemInternals::getImpObject(object)->getXDataPtr();
    if (xdata && !xdata->isEmpty()) {
        *m_pWorking = *xdata;
        resetAppItems(m_applications);
        (void)unpackXDataToAppItems(m_applications);
    }
    (void)object->close();
    return true;
}

// Counts item bytes without headers: applications with 20 and 12 bytes give 32, although they take
// 52 once packed under ids. It is not const, since the data may have to be loaded first.
unsigned KtDbXDataEditor::size()
{
    if (m_state & kNoData)
        return 0;
    (void)syncXDataFromObjectId();
    unsigned total = 0;
    for (int i = 0; i < m_applications.length(); ++i)
        total += static_cast<unsigned>(m_applications[i]->data.length());
    return total;
}

int KtDbXDataEditor::findAppIdIndex(const KtDbObjectId &id) const
{
    for (int i = 0; i < m_applications.length(); ++i) {
        if (m_applications[i]->appId == id)
            return i;
    }
    return -1;
}

// Adds an empty application and makes it the current one, to which the next items go. An id that
// is there already is refused, so append looks for it beforehand. A block without a database takes
// that of the id.
Tavo::ErrorStatus KtDbXDataEditor::addApp(const KtDbObjectId &id, int *index)
{
    if (id.isNull())
        return Tavo::eInvalidInput;
    if (!m_pWorking)
        (void)syncXDataFromObjectId();
    // Ids of two databases never mix in one block.
    const Tavo::ErrorStatus es = m_pWorking->setDatabase(id.originalDatabase());
    if (es != Tavo::eOk)
        return es;
    if (findAppIdIndex(id) >= 0)
        return Tavo::eInvalidInput;
    auto *app = new KtDbXDataAppDataItem(m_pWorking);
    app->appId = id;
    m_applications.append(app);
    m_current = m_applications.length() - 1;
    if (index)
        *index = m_current;
    m_state |= kChanged;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXDataEditor::removeApp(const KtDbObjectId &id)
{
    // The index is found before anything is deleted: addResbufItem passes the appId of the very
    // item that goes, and that reference is dead after the delete.
    const int at = findAppIdIndex(id);
    if (at < 0)
        return Tavo::eOk;
    dropDataIterator();
    delete m_applications[at];
    m_applications.removeAt(at);
    // The current application stays the one it was; none when it was the one removed.
    if (m_current == at)
        m_current = -1;
    else if (m_current > at)
        --m_current;
    m_state |= kChanged;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXDataEditor::curAppId(KtDbObjectId &id) const
{
    if (m_current < 0 || m_current >= m_applications.length())
        return Tavo::eInvalidIndex;
    id = m_applications[m_current]->appId;
    return Tavo::eOk;
}

// kChanged is set only if the writer took the item. The index -1, which m_current has when no
// application is current, is refused.
Tavo::ErrorStatus KtDbXDataEditor::internalAddResbufItem(int index, const resbuf &rb)
{
    // The item is written in the working block's form, so there has to be one.
    if (!m_pWorking)
        (void)syncXDataFromObjectId();
    if (index < 0 || index >= m_applications.length())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = m_applications[index]->addResbufItem(rb);
    if (es == Tavo::eOk)
        m_state |= kChanged;
    return es;
}

// Here a 1001 group carries an object name in rlname, not text. If ktdbGetObjectId fails, the id
// stays null and addApp refuses it.
Tavo::ErrorStatus KtDbXDataEditor::addResbufItem(const resbuf &rb)
{
    if (rb.restype == 1001) {
        KtDbObjectId id;
        (void)ktdbGetObjectId(id, rb.resval.rlname);
        return addApp(id);
    }
    if (m_current < 0)
        return Tavo::eInvalidInput;
    return internalAddResbufItem(m_current, rb);
}

// Here a 1001 group carries the application's name as text, unlike in the overload without a
// database, and the name must be registered already. A block that has a database accepts only that
// one, so a null db then gives eWrongDatabase; with a block that has none it gives eNoDatabase.
Tavo::ErrorStatus KtDbXDataEditor::addResbufItem(const resbuf &rb, KtDbDatabase *db)
{
    if (!m_pWorking)
        (void)syncXDataFromObjectId();
    Tavo::ErrorStatus es = m_pWorking->setDatabase(db);
    if (es != Tavo::eOk)
        return es;
    if (rb.restype != 1001) {
        // Without a current application the id stays null; the overload called next checks
        // m_current itself and refuses the item.
        KtDbObjectId current;
        (void)curAppId(current);
        return addResbufItem(current, rb, m_pWorking->database());
    }
    KtDbObjectId found;
    KtDbRegAppTable *table = nullptr;
    KtDbDatabase *workDb = m_pWorking->database();
    if (workDb && rb.resval.rstring && workDb->getRegAppTable(table, KtDb::kForRead) == Tavo::eOk
        && table) {
        (void)table->getAt(rb.resval.rstring, found);
        (void)table->close();
    }
    if (found.isNull())
        return Tavo::eRegappIdNotFound;
    // An application left without items is dropped when the next one starts.
    if (m_current >= 0 && m_current < m_applications.length()
        && m_applications[m_current]->data.isEmpty())
        (void)removeApp(m_applications[m_current]->appId);
    return addApp(found);
}

// The id passed in is not used: the item goes to the application at m_current. Once setDatabase
// has succeeded the block has a database, so a layer name can be checked before anything is
// written.
Tavo::ErrorStatus KtDbXDataEditor::addResbufItem(const KtDbObjectId &, const resbuf &rb,
                                                 KtDbDatabase *db)
{
    if (!m_pWorking)
        (void)syncXDataFromObjectId();
    const Tavo::ErrorStatus es = m_pWorking->setDatabase(db);
    if (es != Tavo::eOk)
        return es;
    if (m_current < 0 || m_current >= m_applications.length())
        return Tavo::eInvalidInput;
    // The item writer turns layer names into layers itself; a name must name one.
    if (rb.restype == 1003 && rb.resval.rstring && m_pWorking->database()) {
        KtDbLayerTable *layers = nullptr;
        bool known = false;
        if (m_pWorking->database()->getLayerTable(layers, KtDb::kForRead) == Tavo::eOk && layers) {
            known = layers->has(rb.resval.rstring);
            (void)layers->close();
        }
        if (!known)
            return Tavo::eInvalidInput;
    }
    return internalAddResbufItem(m_current, rb);
}

Tavo::ErrorStatus KtDbXDataEditor::transformBy(const KtGeMatrix3d &matrix)
{
    // The items are read in the working block's form.
    if (!m_pWorking && m_applications.length() > 0)
        (void)syncXDataFromObjectId();
    for (int i = 0; i < m_applications.length(); ++i) {
        if (m_applications[i]->transformBy(matrix))
            m_state |= kChanged;
    }
    return Tavo::eOk;
}

// A block is set up only if there are items to read. The loop does not stop at the first hit,
// since several applications may refer to the same object.
bool KtDbXDataEditor::replaceHandleInXData(const KtDbObjectId &oldId, const KtDbObjectId &newId)
{
    if (!m_pWorking && m_applications.length() > 0)
        (void)syncXDataFromObjectId();
    bool changed = false;
    for (int i = 0; i < m_applications.length(); ++i) {
        if (m_applications[i]->replaceHandleInXData(oldId, newId))
            changed = true;
    }
    if (changed)
        m_state |= kChanged;
    return changed;
}

// Resets state, object and current index only; the applications and the working block stay.
void KtDbXDataEditor::clear()
{
    m_state = 0;
    m_object = KtDbObjectId();
    m_current = -1;
}

// The applications outlive the block here: they lose their owner, and m_itemsPreR21 keeps their
// form until there is a new block.
void KtDbXDataEditor::unInit()
{
    clear();
    dropDataIterator();
    setWorkingBlock(nullptr);
}

// A null id counts as inside, in line with syncXDataFromObjectId, which gives an editor without an
// object the working database.
bool KtDbXDataEditor::ownerObjectIsInWorkingDb(const KtDbObjectId &id) const
{
    return id.isNull() || id.database() == xdeWorkingDatabase();
}

// Adds a copy of the application and fails as addApp does, for instance when it is there already.
// Equal forms allow the bytes to be copied whole; otherwise each item is read in the source's form
// and written in this block's.
Tavo::ErrorStatus KtDbXDataEditor::copyAppDataItem(const KtDbXDataAppDataItem *item)
{
    if (!item)
        return Tavo::eInvalidInput;
    xdeReviveApplication(item->appId);
    int index = -1;
    const Tavo::ErrorStatus es = addApp(item->appId, &index);
    if (es != Tavo::eOk)
        return es;
    KtDbXDataAppDataItem *app = m_applications[index];
    const bool sourcePreR21 = !item->owner || item->owner->isInR15Format();
    if (sourcePreR21 == m_pWorking->isInR15Format()) {
        app->data = item->data;
        return Tavo::eOk;
    }
    // Items of the other form travel one by one, without database, so references keep their
    // handles.
    std::unique_ptr<KtDbXDataIterator> reader(item->readIterator(false));
    while (!reader->atEndOfApp()) {
        resbuf *rb = reader->readItem(nullptr);
        if (!rb)
            break;
        // A new writer for each item starts at the present end of the bytes, which keeps the items
        // in order.
        KtDbXDataIterator writer(m_pWorking->isInR15Format());
        writer.init(&app->data, static_cast<unsigned>(app->data.length()),
                    KtDbXDataIteratorImp::kNoEnd);
        (void)writer.writeItem(rb, nullptr);
        (void)ktutRelRb(rb);
    }
    return Tavo::eOk;
}

// ---- Stepping and appending ---------------------------------------------------------------------

void resbufEx::init()
{
    rbnext = nullptr;
    // Empty is -1 because 0 is taken: restype is the group code less 1000, so 0 means group 1000.
    restype = -1;
    std::memset(&value, 0, sizeof value);
}

// Only text (0) and binary data (4) own C-heap memory; the other kinds lie in the value itself.
// Resetting value and restype lets a second call free nothing.
void resbufEx::releaseContentMemory()
{
    if (restype == 0)
        std::free(value.text);
    else if (restype == 4)
        std::free(value.binary.bytes);
    std::memset(&value, 0, sizeof value);
    restype = -1;
}

KtDbXDataEditorDataIterator::KtDbXDataEditorDataIterator(KtDbXDataEditor *editor)
    : m_pEditor(editor)
{}

KtDbXDataEditorDataIterator::~KtDbXDataEditorDataIterator()
{
    delete m_pRead;
}

// Opens the first application from index on that has items. With byte counts of 0, 12 and 0,
// enter(0) stops at index 1, while enter(2) runs to index 3 without a read iterator, which done
// takes as the end.
void KtDbXDataEditorDataIterator::enter(int index)
{
    delete m_pRead;
    m_pRead = nullptr;
    const int count = m_pEditor ? m_pEditor->applications().length() : 0;
    for (m_appIndex = index; m_appIndex < count; ++m_appIndex) {
        m_pRead = m_pEditor->applications()[m_appIndex]->readIterator(false);
        if (!m_pRead->atEndOfApp())
            return;
        delete m_pRead;
        m_pRead = nullptr;
    }
}

void KtDbXDataEditorDataIterator::start()
{
    enter(0);
}

// Does nothing while the current application has items left.
void KtDbXDataEditorDataIterator::next()
{
    // Reading an item moved the read iterator past it already.
    if (m_pRead && m_pRead->atEndOfApp())
        enter(m_appIndex + 1);
}

bool KtDbXDataEditorDataIterator::done() const
{
    return !m_pEditor || !m_pRead || m_appIndex < 0
           || m_appIndex >= m_pEditor->applications().length();
}

// The caller releases the group. Reading moves on by one item, but next is still needed to get
// into the following application.
resbuf *KtDbXDataEditorDataIterator::readItem(KtDbDatabase *db)
{
    if (done())
        return nullptr;
    resbuf *rb = m_pRead->readItem(db);
    if (!rb)
        enter(m_pEditor->applications().length()); // a damaged item ends the walk
    return rb;
}

// Empties the editor for a run of append calls, but keeps the block's database and item form. Both
// are read beforehand, because KtDbXData::clear drops the database. m_current is -1 afterwards, so
// the first value appended has to start an application.
void KtDbXDataEditor::prepareForAppend(resbufEx *rbEx)
{
    (void)syncXDataFromObjectId();
    m_current = -1;
    resetAppItems(m_applications);
    KtDbDatabase *db = m_pWorking->database();
    const bool preR21 = m_pWorking->isInR15Format();
    m_pWorking->clear();
    m_pWorking->setXDataFormatIsR15(preR21);
    if (db)
        (void)m_pWorking->setDatabase(db);
    m_state &= ~static_cast<unsigned>(kNoData);
    m_state |= kChanged;
    if (rbEx)
        rbEx->clear();
}

// A value with restype 1 starts an application by its index or returns to one that is there; other
// values are written to the current application and are refused if there is none.
Tavo::ErrorStatus KtDbXDataEditor::append(resbufEx *rbEx, KtDbDatabase *db)
{
    (void)syncXDataFromObjectId();
    if (!rbEx || rbEx->restype < 0)
        return Tavo::eInvalidInput;
    // Look-ups use the caller's database, else the block's, else the working one. addApp still
    // holds the id to the block's own database.
    KtDbDatabase *useDb = db ? db : m_pWorking->database();
    if (!useDb)
        useDb = xdeWorkingDatabase();
    if (rbEx->restype == 1) {
        KtDbObjectId id;
        if (ktdbGetSymbolSvc()->regAppIndexToObjectId(id, rbEx->value.int16, useDb) != Tavo::eOk
            || id.isNull())
            return Tavo::eRegappIdNotFound;
        const int at = findAppIdIndex(id);
        if (at >= 0) {
            // Copying into an application that is there already goes on after its items.
            m_current = at;
            return Tavo::eOk;
        }
        return addApp(id);
    }
    // Holds copies built from rbEx. The writer turns them into bytes, so they are released whether
    // or not the item was accepted.
    resbuf rb{};
    if (!resbufExToResbuf(&rb, rbEx, useDb))
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es =
            m_current < 0 ? Tavo::eInvalidInput : internalAddResbufItem(m_current, rb);
    (void)ktutRelRbItemContent(rb);
    return es;
}

// Puts the stepping position on the first item. False means there is nothing to walk; the working
// block is then dropped as well and made again when needed.
bool KtDbXDataEditor::prepareForStep(resbufEx *rbEx)
{
    if (rbEx)
        rbEx->clear();
    if (!(m_state & kNoData))
        (void)syncXDataFromObjectId();
    if (!(m_state & kNoData) && size() > 0) {
        dropDataIterator();
        m_pDataIterator = new KtDbXDataEditorDataIterator(this);
        m_pDataIterator->start();
        return true;
    }
    dropDataIterator();
    setWorkingBlock(nullptr);
    return false;
}

// Fills rbEx with the next item and returns it, or null at the end and for an item that cannot be
// converted. rbEx is cleared on each call, so the caller must be done with its content before the
// next step.
resbufEx *KtDbXDataEditor::step(resbufEx *rbEx)
{
    if (!rbEx)
        return nullptr;
    rbEx->clear();
    if ((m_state & kNoData) || !m_pDataIterator || m_pDataIterator->done() || size() == 0)
        return nullptr;
    resbuf *rb = m_pDataIterator->readItem(m_pWorking ? m_pWorking->database() : nullptr);
    if (!rb)
        return nullptr;
    const bool converted =
            resbufToResbufEx(rbEx, rb, m_pWorking ? m_pWorking->database() : nullptr);
    (void)ktutRelRb(rb);
    if (!converted)
        return nullptr;
    // Needed after the last item of an application: it opens the next one with items, or leaves
    // none, so that done holds on the following call.
    m_pDataIterator->next();
    return rbEx;
}

// Steps through source and appends each value to destination until one has restype 1 and the
// wanted index. If none comes, such a value is made and appended to destination, so that it names
// the application for what follows. rbEx carries all these values, and its former content is lost.
bool KtDbXDataEditor::copyUtilApp(KtDbXDataEditor *source, KtDbXDataEditor *destination,
                                  resbufEx *rbEx, int appIndex)
{
    if (!rbEx)
        return false;
    if (source && source->prepareForStep(rbEx)) {
        while (resbufEx *item = source->step(rbEx)) {
            if (destination)
                (void)destination->append(item, nullptr);
            if (item->restype == 1 && item->value.int16 == appIndex)
                return true;
        }
    }
    if (!destination)
        return false;
    rbEx->clear();
    rbEx->restype = 1;
    rbEx->value.int16 = static_cast<short>(appIndex);
    (void)destination->append(rbEx, nullptr);
    return true;
}

// The index is sought in the database of the source's block, or in the working one if there is
// none; a name that is not found gives -1.
bool KtDbXDataEditor::copyUtilApp(KtDbXDataEditor *source, KtDbXDataEditor *destination,
                                  resbufEx *rbEx, const wchar_t *appName)
{
    KtDbDatabase *db = source && source->m_pWorking ? source->m_pWorking->database() : nullptr;
    int index = -1;
    if (ktdbGetSymbolSvc()->regAppNameToIndex(index, appName, db ? db : xdeWorkingDatabase())
        != Tavo::eOk)
        index = -1;
    return copyUtilApp(source, destination, rbEx, index);
}

// Copies values up to and including the first text equal to the given one, case included. The walk
// goes on from where source stands, so prepareForStep must have been called. Destination comes
// first in the parameters here, while copyUtilApp has source first.
bool KtDbXDataEditor::copyXDataUtilString(KtDbXDataEditor *destination, KtDbXDataEditor *source,
                                          resbufEx *rbEx, const wchar_t *text)
{
    if (!source || !rbEx)
        return false;
    while (resbufEx *item = source->step(rbEx)) {
        if (destination)
            (void)destination->append(item, nullptr);
        if (item->restype == 0 && item->value.text && text
            && std::wcscmp(item->value.text, text) == 0)
            return true;
    }
    return false;
}

// Turns a group into a compact value: an application becomes its index, a layer its handle value
// and a brace string a small number. Codes outside the switch give false. rb is altered too, as a
// 1000 group loses its text.
bool KtDbXDataEditor::resbufToResbufEx(resbufEx *rbEx, resbuf *rb, KtDbDatabase *db)
{
    if (!rbEx)
        return false;
    rbEx->clear();
    if (!rb)
        return false;
    const int code = rb->restype;
    switch (code) {
    case 1000:
        rbEx->value.text = xdeCopyText(rb->resval.rstring ? rb->resval.rstring : L"");
        if (!rbEx->value.text)
            return false;
        ktutFreeRbString(rb);
        break;
    case 1001: {
        KtDbObjectId id;
        int index = -1;
        if (ktdbGetObjectId(id, rb->resval.rlname) != Tavo::eOk
            || ktdbGetSymbolSvc()->regAppObjectIdToIndex(id, index, id.originalDatabase())
                       != Tavo::eOk)
            index = -1;
        // An application that is not found is stored as -1, and the conversion still succeeds.
        rbEx->value.int16 = static_cast<short>(index);
        break;
    }
    case 1002:
        rbEx->value.int16 = static_cast<short>(KtDbXDataUtils::stringIndex(rb->resval.rstring));
        break;
    case 1003: {
        KtDbDatabase *layerDb = db ? db : xdeWorkingDatabase();
        KtDbObjectId id;
        if (layerDb && rb->resval.rstring)
            id = KtDbXDataNames::current().layerId(layerDb, rb->resval.rstring);
        // A layer that is not found becomes 0, which resbufExToResbuf refuses on the way back.
        rbEx->value.int64 = id.isNull() ? 0 : static_cast<std::int64_t>(id.handle().value());
        break;
    }
    case 1070:
        rbEx->value.int16 = rb->resval.rint;
        break;
    case 1071:
        rbEx->value.int32 = rb->resval.rlong;
        break;
    case 1004: {
        // A null buffer or a count below 1 is taken as no data: the length is 0 and nothing is
        // allocated.
        const int length =
                rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0 ? rb->resval.rbinary.clen : 0;
        if (length > 0) {
            rbEx->value.binary.bytes = static_cast<unsigned char *>(std::malloc(length));
            if (!rbEx->value.binary.bytes)
                return false;
            std::memcpy(rbEx->value.binary.bytes, rb->resval.rbinary.buf, length);
        }
        rbEx->value.binary.length = length;
        break;
    }
    case 1005:
        // Handle text is hexadecimal, so 2F is stored as 47.
        rbEx->value.int64 = static_cast<std::int64_t>(
                KtDbHandle(rb->resval.rstring ? rb->resval.rstring : L"").value());
        break;
    case 1040:
    case 1041:
    case 1042:
        rbEx->value.real = rb->resval.rreal;
        break;
    case 1010:
    case 1011:
    case 1012:
    case 1013:
        for (int i = 0; i < 3; ++i)
            rbEx->value.point[i] = rb->resval.rpoint[i];
        break;
    default:
        return false;
    }
    // Set last, because releaseContentMemory goes by restype to tell whether there is memory to
    // free. Group 1070 gives 70.
    rbEx->restype = static_cast<short>(code - 1000);
    return true;
}

// Builds a group with strings and binary data of its own, which append releases after use. An
// empty value has restype -1, which makes the code 999 and ends in the default branch.
bool KtDbXDataEditor::resbufExToResbuf(resbuf *rb, resbufEx *rbEx, KtDbDatabase *db)
{
    if (!rb || !rbEx)
        return false;
    if (!db)
        db = xdeWorkingDatabase();
    const int code = rbEx->restype + 1000;
    switch (code) {
    case 1000:
        rb->resval.rstring = nullptr;
        if (!ktutBuildRbStringImp(rb, rbEx->value.text ? rbEx->value.text : L""))
            return false;
        break;
    case 1001: {
        KtDbObjectId id;
        // The group gets an object name in rlname, the form that the addResbufItem overload
        // without a database and resbufToResbufEx read.
        if (ktdbGetSymbolSvc()->regAppIndexToObjectId(id, rbEx->value.int16, db) != Tavo::eOk
            || ktdbGetHqsName(rb->resval.rlname, id) != Tavo::eOk)
            return false;
        break;
    }
    case 1002: {
        const wchar_t *text = KtDbXDataUtils::indexToString(rbEx->value.int16);
        rb->resval.rstring = nullptr;
        if (!text || !ktutBuildRbStringImp(rb, text))
            return false;
        break;
    }
    case 1003: {
        // Handle 0 means no layer; the value is emptied as well, so it does not count as an item
        // any more.
        if (rbEx->value.int64 == 0) {
            rbEx->releaseContentMemory();
            return false;
        }
        KtDbObjectId id;
        KtString name;
        // The group needs the layer's name, so the handle is turned into an id and the id into a
        // name. Either step may fail, and without a database neither is tried.
        if (!db
            || db->getKtDbObjectId(id, false,
                                   KtDbHandle(static_cast<std::uint64_t>(rbEx->value.int64)))
                       != Tavo::eOk
            || !KtDbXDataNames::current().layerName(id, name))
            return false;
        rb->resval.rstring = nullptr;
        if (!ktutBuildRbStringImp(rb, name.kwszPtr()))
            return false;
        break;
    }
    case 1070:
        rb->resval.rint = rbEx->value.int16;
        break;
    case 1071:
        rb->resval.rlong = rbEx->value.int32;
        break;
    case 1004:
        rb->resval.rbinary.clen = 0;
        rb->resval.rbinary.buf = nullptr;
        // Lengths over 32767 are refused before anything is built.
        if (rbEx->value.binary.length > 0x7FFF
            || !ktutBuildRbBinImp(rb, rbEx->value.binary.length,
                                  reinterpret_cast<const char *>(rbEx->value.binary.bytes)))
            return false;
        break;
    case 1005: {
        // Room for the 16 hexadecimal digits of a 64-bit handle and the closing zero.
        wchar_t text[20] = {};
        KtDbHandle(static_cast<std::uint64_t>(rbEx->value.int64)).getIntoAsciiBuffer(text);
        rb->resval.rstring = nullptr;
        if (!ktutBuildRbStringImp(rb, text))
            return false;
        break;
    }
    case 1040:
    case 1041:
    case 1042:
        rb->resval.rreal = rbEx->value.real;
        break;
    case 1010:
    case 1011:
    case 1012:
    case 1013:
        for (int i = 0; i < 3; ++i)
            rb->resval.rpoint[i] = rbEx->value.point[i];
        break;
    default:
        return false;
    }
    rb->restype = static_cast<short>(code);
    return true;
}

// ---- Utilities ----------------------------------------------------------------------------------

int KtDbXDataUtils::stringIndex(const wchar_t *text)
{
    // Null and unknown texts give -1; the match is exact, case included. The numbers must agree
    // with indexToString, because group 1002 goes through one method on the way out and the other
    // on the way back.
    if (!text)
        return -1;
    if (std::wcscmp(text, L"{") == 0)
        return 0;
    if (std::wcscmp(text, L"}") == 0)
        return 1;
    if (std::wcscmp(text, L"{POLY") == 0)
        return 2;
    return -1;
}

const wchar_t *KtDbXDataUtils::indexToString(short index)
{
    switch (index) {
    case 0:
        return L"{";
    case 1:
        return L"}";
    case 2:
        return L"{POLY";
    // Covers the -1 of stringIndex too; resbufExToResbuf turns the null into a failure.
    default:
        return nullptr;
    }
}

bool KtDbXDataUtils::testRegApp(const wchar_t *name, KtDbDatabase *db)
{
    KtDbRegAppTable *table = nullptr;
    if (!db || !name || db->getRegAppTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    // Kept aside so that the table is closed whatever the answer is.
    const bool known = table->has(name);
    (void)table->close();
    return known;
}

// The id counts as registered only if the look-up succeeds and gives an index other than -1. The
// index starts at -1, so a look-up that leaves it unset counts as unknown.
bool KtDbXDataUtils::testRegApp(const KtDbObjectId &id, KtDbDatabase *db)
{
    int index = -1;
    return ktdbGetSymbolSvc()->regAppObjectIdToIndex(id, index, db) == Tavo::eOk && index != -1;
}
