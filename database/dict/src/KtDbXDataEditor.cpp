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
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "KtDbXDataIterator.h"
#include "KtDbXDataIteratorImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>

namespace {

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

} // namespace

// ---- Application items --------------------------------------------------------------------------

KtDbXDataAppDataItem::KtDbXDataAppDataItem(KtDbXData *ownerBlock) : owner(ownerBlock) {}

KtDbXDataIterator *KtDbXDataAppDataItem::readIterator(bool treatLayerNameAsHandle) const
{
    auto *it = new KtDbXDataIterator(!owner || owner->isInR15Format());
    it->init(const_cast<KtArray<unsigned char> *>(&data), 0, static_cast<unsigned>(data.length()));
    it->setTreatLayerNameAsHandle(treatLayerNameAsHandle);
    return it;
}

Tavo::ErrorStatus KtDbXDataAppDataItem::addResbufItem(const resbuf &rb)
{
    KtDbXDataIterator writer(!owner || owner->isInR15Format());
    writer.init(&data, static_cast<unsigned>(data.length()), KtDbXDataIteratorImp::kNoEnd);
    resbuf single = rb;
    single.rbnext = nullptr;
    return writer.writeItem(&single, owner ? owner->database() : nullptr);
}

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

bool KtDbXDataAppDataItem::transformBy(const KtGeMatrix3d &matrix)
{
    const KtGeMatrix3d linear = xdeLinearPart(matrix);
    const bool identity = linear.isEqualTo(KtGeMatrix3d::kIdentity);
    const double det = matrix.det();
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
            if (identity)
                return false;
            KtGeVector3d v = xdeVector(rb.resval.rpoint);
            const double length = v.length();
            v.transformBy(linear);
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
        deleteAll();
        copyFrom(other);
    }
    return *this;
}

void KtDbXDataEditor::copyFrom(const KtDbXDataEditor &other)
{
    m_state = other.m_state;
    m_object = other.m_object;
    m_current = other.m_current;
    m_pWorking = other.m_pWorking ? new KtDbXData(*other.m_pWorking) : nullptr;
    for (int i = 0; i < other.m_applications.length(); ++i) {
        auto *item = new KtDbXDataAppDataItem(m_pWorking);
        item->data = other.m_applications[i]->data;
        item->appId = other.m_applications[i]->appId;
        m_applications.append(item);
    }
}

void KtDbXDataEditor::deleteAll()
{
    resetAppItems(m_applications);
    delete m_pWorking;
    m_pWorking = nullptr;
}

Tavo::ErrorStatus KtDbXDataEditor::init()
{
    m_object = KtDbObjectId();
    delete m_pWorking;
    m_pWorking = new KtDbXData;
    if (KtDbDatabase *db = xdeWorkingDatabase())
        (void)m_pWorking->setDatabase(db);
    m_state |= kChanged;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXDataEditor::syncFromKtDbObjectXData(const KtDbObject *object)
{
    m_state = 0;
    m_current = -1;
    resetAppItems(m_applications);
    delete m_pWorking;
    m_pWorking = nullptr;
    m_object = object ? object->objectId() : KtDbObjectId();
    const KtDbImpObject *imp = object ? KtDbSystemInternals::getImpObject(object) : nullptr;
    const KtDbXData *xdata = imp ? imp->getXDataPtr() : nullptr;
    if (xdata && !xdata->isEmpty()) {
        m_pWorking = new KtDbXData(*xdata);
        if (KtDbDatabase *db = object->database())
            (void)m_pWorking->setDatabase(db);
        (void)unpackXDataToAppItems(m_applications);
    } else {
        m_state |= kNoData;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXDataEditor::syncToKtDbObjectXData(KtDbObject *object)
{
    if (!(m_state & kChanged) || !object)
        return Tavo::eOk;
    if (!m_pWorking)
        (void)syncXDataFromObjectId();
    (void)packXDataFromAppItems(m_applications);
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
    for (int i = 0; i < apps.length(); ++i)
        delete apps[i];
    apps.setLogicalLength(0);
}

Tavo::ErrorStatus
KtDbXDataEditor::packXDataFromAppItems(const KtArray<KtDbXDataAppDataItem *> &apps)
{
    if (!m_pWorking)
        return Tavo::eOk;
    KtDbDatabase *db = m_pWorking->database();
    const bool preR21 = m_pWorking->isInR15Format();
    m_pWorking->clear();
    m_pWorking->setXDataFormatIsR15(preR21);
    if (db)
        (void)m_pWorking->setDatabase(db);
    for (int i = 0; i < apps.length(); ++i) {
        KtDbXData::Item item;
        item.appId = apps[i]->appId;
        item.appName = KtDbXData::Item::getRegAppName(apps[i]->appId);
        item.length = static_cast<std::uint16_t>(apps[i]->data.length());
        item.data = apps[i]->data.asArrayPtr();
        if (item.length == 0)
            continue;
        int end = m_pWorking->getBinaryData().length();
        (void)m_pWorking->setNextItem(end, item, db);
    }
    return Tavo::eOk;
}

bool KtDbXDataEditor::syncXDataFromObjectId()
{
    if (m_pWorking)
        return true;
    m_pWorking = new KtDbXData;
    if (m_object.isNull()) {
        if (KtDbDatabase *db = xdeWorkingDatabase())
            (void)m_pWorking->setDatabase(db);
        return true;
    }
    if (KtDbDatabase *db = m_object.database())
        (void)m_pWorking->setDatabase(db);
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, m_object, KtDb::kForRead, true) != Tavo::eOk || !object) {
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
    const int at = findAppIdIndex(id);
    if (at < 0)
        return Tavo::eOk;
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

Tavo::ErrorStatus KtDbXDataEditor::internalAddResbufItem(int index, const resbuf &rb)
{
    if (index < 0 || index >= m_applications.length())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = m_applications[index]->addResbufItem(rb);
    if (es == Tavo::eOk)
        m_state |= kChanged;
    return es;
}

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

Tavo::ErrorStatus KtDbXDataEditor::addResbufItem(const resbuf &rb, KtDbDatabase *db)
{
    if (!m_pWorking)
        (void)syncXDataFromObjectId();
    Tavo::ErrorStatus es = m_pWorking->setDatabase(db);
    if (es != Tavo::eOk)
        return es;
    if (rb.restype != 1001) {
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
    for (int i = 0; i < m_applications.length(); ++i) {
        if (m_applications[i]->transformBy(matrix))
            m_state |= kChanged;
    }
    return Tavo::eOk;
}

bool KtDbXDataEditor::replaceHandleInXData(const KtDbObjectId &oldId, const KtDbObjectId &newId)
{
    bool changed = false;
    for (int i = 0; i < m_applications.length(); ++i) {
        if (m_applications[i]->replaceHandleInXData(oldId, newId))
            changed = true;
    }
    if (changed)
        m_state |= kChanged;
    return changed;
}

void KtDbXDataEditor::clear()
{
    m_state = 0;
    m_object = KtDbObjectId();
    m_current = -1;
}

void KtDbXDataEditor::unInit()
{
    clear();
    delete m_pWorking;
    m_pWorking = nullptr;
}

bool KtDbXDataEditor::ownerObjectIsInWorkingDb(const KtDbObjectId &id) const
{
    return id.isNull() || id.database() == xdeWorkingDatabase();
}

// ---- Utilities ----------------------------------------------------------------------------------

int KtDbXDataUtils::stringIndex(const wchar_t *text)
{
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
    default:
        return nullptr;
    }
}

bool KtDbXDataUtils::testRegApp(const wchar_t *name, KtDbDatabase *db)
{
    KtDbRegAppTable *table = nullptr;
    if (!db || !name || db->getRegAppTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    const bool known = table->has(name);
    (void)table->close();
    return known;
}
