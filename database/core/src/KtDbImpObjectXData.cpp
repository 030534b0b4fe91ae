// An object's extended data as resbuf lists, its extension dictionary, and the audit of both.
#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfCode.h"
#include "KtDbFunctions.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbReactorCollection.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbXData.h"
#include "KtDbXDataIterator.h"
#include "KtDbXDataIteratorImp.h"
#include "KtDbXDataNames.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// One application's items, encoded and waiting to be stored.
struct XoPendingApp
{
    KtDbObjectId appId;
    KtString name;
    KtArray<unsigned char> items;
};

// A list of group 1001 and every value of the block; null when a value cannot be read.
resbuf *xoAppList(KtDbXData::Item &item, KtDbDatabase *db)
{
    resbuf *head = ktutNewRb(1001);
    if (!head)
        return nullptr;
    ktutBuildRbString(head, item.name().kwszPtr());
    resbuf *tail = head;
    KtDbXDataIterator *items = item.getReadIterator(false);
    while (items && !items->atEndOfApp()) {
        resbuf *rb = items->readItem(db);
        if (!rb) {
            (void)ktutRelRb(head);
            head = nullptr;
            break;
        }
        tail->rbnext = rb;
        tail = rb;
    }
    delete items;
    return head;
}

bool xoIsAppGroup(const resbuf *rb, bool byId)
{
    return rb && rb->restype == (byId ? 5006 : 1001);
}

} // namespace

resbuf *KtDbImpObject::xData(const wchar_t *regappName) const
{
    KtDbXData *xdata = getXDataPtr();
    if (!xdata || xdata->isEmpty())
        return nullptr;
    KtDbDatabase *db = database() ? database() : xdata->database();
    KtDbXData::Item item;
    if (regappName && *regappName) {
        if (!xdata->find(regappName, item))
            return nullptr;
        return xoAppList(item, db);
    }
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    int offset = 0;
    while (xdata->nextItem(offset, item)) {
        if (item.name().isEmpty())
            break;
        resbuf *list = xoAppList(item, db);
        if (!list)
            continue; // an application with an unreadable value is left out
        (tail ? tail->rbnext : head) = list;
        tail = ktutLastResBuf(list);
    }
    return head;
}

Tavo::ErrorStatus KtDbImpObject::setXData(const resbuf *xdata, bool byId)
{
    const Tavo::ErrorStatus open = assertWriteEnabled(true, true);
    if (open != Tavo::eOk)
        return open;
    setStateBits(kXDataModified);
    if (!xdata)
        return Tavo::eOk;
    const resbuf *rb = xdata;
    if (rb->restype == -3)
        rb = rb->rbnext;
    if (!xoIsAppGroup(rb, byId))
        return Tavo::eInvalidResBuf;

    KtDbDatabase *db = database();
    KtDbXData *current = getXDataPtr();
    const bool preR21 = current && current->isInR15Format();
    const bool byIdHeaders =
            current && !current->isEmpty() ? current->getAppAsIdFlag() : db != nullptr;
    // Every application is encoded first: a list that cannot be stored changes nothing.
    std::vector<XoPendingApp> pending;
    while (rb) {
        XoPendingApp app;
        if (byId) {
            KtDbObjectId id;
            if (ktdbGetObjectId(id, rb->resval.rlname) != Tavo::eOk)
                return Tavo::eRegappIdNotFound;
            app.appId = id;
            app.name = KtDbXData::Item::getRegAppName(id);
            if (app.name.isEmpty())
                return Tavo::eRegappIdNotFound;
        } else {
            app.name = rb->resval.rstring ? rb->resval.rstring : L"";
            if (db)
                app.appId = KtDbXDataNames::current().regAppId(db, app.name.kwszPtr());
        }
        // Without a record the application could neither be found nor written.
        if (byIdHeaders && app.appId.isNull())
            return Tavo::eRegappIdNotFound;
        KtDbXDataIterator writer(preR21);
        writer.init(&app.items, 0, KtDbXDataIteratorImp::kNoEnd);
        for (rb = rb->rbnext; rb && !xoIsAppGroup(rb, byId); rb = rb->rbnext) {
            (void)writer.writeItem(rb, db);
            if (app.items.length() > static_cast<int>(KtDbXData::kMaxAppData))
                return Tavo::eXdataSizeExceeded;
        }
        pending.push_back(app);
    }

    if (!current) {
        current = new KtDbXData;
        setXDataPtr(current);
    }
    for (XoPendingApp &app : pending) {
        KtDbXData::Item item;
        item.appId = app.appId;
        item.appName = app.name;
        item.length = static_cast<std::uint16_t>(app.items.length());
        item.data = app.items.asArrayPtr();
        int offset = current->find(app.name.kwszPtr());
        (void)current->setNextItem(offset, item, db);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::setXData(const KtDbXData &source)
{
    const Tavo::ErrorStatus open = assertWriteEnabled(true, true);
    if (open != Tavo::eOk)
        return open;
    setStateBits(kXDataModified);
    if (KtDbXData *current = getXDataPtr()) {
        *current = source;
        return Tavo::eOk;
    }
    setXDataPtr(new KtDbXData(source));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::xDataTransformBy(const KtGeMatrix3d &xform)
{
    KtDbXData *xdata = getXDataPtr();
    if (!xdata)
        return Tavo::eOk;
    int offset = 0;
    KtDbXData::Item item;
    while (xdata->nextItem(offset, item)) {
        KtDbXDataIterator *items = item.getReadIterator(false);
        for (; items && !items->atEndOfApp(); items->next()) {
            const int code = items->curRestype();
            if (code < 1011 || (code > 1013 && code != 1041 && code != 1042))
                continue;
            (void)assertWriteEnabled(true, true);
            setStateBits(kXDataModified);
            if (code == 1041 || code == 1042) {
                items->setDouble(code, items->getDouble() * xform.scale());
                continue;
            }
            KtGePoint3d value;
            items->getPoint3d(value);
            if (code == 1011) {
                value.transformBy(xform);
            } else {
                KtGeVector3d vector(value.x, value.y, value.z);
                vector.transformBy(xform);
                if (code == 1013)
                    vector.normalize();
                value.set(vector.x, vector.y, vector.z);
            }
            items->setPoint3d(code, value);
        }
        delete items;
    }
    return Tavo::eOk;
}

bool KtDbImpObject::isAnnotativeByXdata() const
{
    resbuf *list = xData(L"AcadAnnotative");
    if (!list)
        list = xData(L"AcadAnnotativeDecomposition");
    const resbuf *fifth = list;
    for (int i = 0; fifth && i < 4; ++i)
        fifth = fifth->rbnext;
    const bool annotative = fifth && fifth->restype == 1070 && fifth->resval.rint == 1;
    (void)ktutRelRb(list);
    return annotative;
}

// Extension dictionary.

Tavo::ErrorStatus KtDbImpObject::createExtensionDictionary()
{
    const KtDbObjectId existing = getXDictionaryId();
    if (!existing.isNull()) {
        if (!existing.isErased())
            return Tavo::eAlreadyInDb;
        KtDbObject *dict = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(dict, existing, KtDb::kForWrite, true);
        if (es != Tavo::eOk)
            return es;
        (void)assertWriteEnabled(true, true);
        const Tavo::ErrorStatus unerased = dict->erase(false);
        (void)dict->close();
        return unerased;
    }
    const Tavo::ErrorStatus open = assertWriteEnabled(true, true);
    if (open != Tavo::eOk)
        return open;
    KtDbDatabase *db = database();
    if (m_objectId.isNull() || !db)
        return Tavo::eNoDatabase;
    auto *dict = new KtDbDictionary;
    KtDbObjectId dictId;
    const Tavo::ErrorStatus es = db->addKtDbObject(dictId, dict);
    if (es != Tavo::eOk) {
        setXDictionaryId(KtDbObjectId());
        delete dict;
        return es;
    }
    setXDictionaryId(dictId);
    dict->setOwnerId(m_objectId);
    dict->setTreatElementsAsHard(true);
    (void)dict->close();
    return Tavo::eOk;
}

KtDbObjectId KtDbImpObject::extensionDictionary() const
{
    const KtDbObjectId id = getXDictionaryId();
    if (m_objectId.isNull() || id.isNull() || id.isErased())
        return KtDbObjectId();
    return id;
}

Tavo::ErrorStatus KtDbImpObject::releaseExtensionDictionary()
{
    const KtDbObjectId id = getXDictionaryId();
    if (m_objectId.isNull() || id.isNull())
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    KtDbDictionary *dict = KtDbDictionary::cast(object);
    if (dict && dict->numEntries() > 0) {
        (void)object->close();
        return Tavo::eContainerNotEmpty;
    }
    Tavo::ErrorStatus es = object->upgradeOpen();
    if (es == Tavo::eOk)
        es = object->erase(true);
    (void)object->close();
    return es;
}

Tavo::ErrorStatus KtDbImpObject::clearExtensionDictionary()
{
    const Tavo::ErrorStatus open = assertWriteEnabled(true, true);
    if (open != Tavo::eOk)
        return open;
    setXDictionaryId(KtDbObjectId());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpObject::setExtensionDictionary(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (!KtDbDictionary::cast(object)) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    if (!object->ownerId().isNull()) {
        (void)object->close();
        return Tavo::eInvalidOwnerObject;
    }
    es = assertWriteEnabled(true, true);
    if (es == Tavo::eOk) {
        setXDictionaryId(id);
        object->setOwnerId(m_objectId);
    }
    (void)object->close();
    return es;
}

// Audit.

namespace {

// Makes a record called name at the id's stub, which has no object, and adds it to the
// application table.
void xoBindRegApp(KtDbDatabase *db, const KtDbObjectId &id, const KtString &name)
{
    KtDbSymbolTable *table = nullptr;
    if (db->getRegAppTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
        return;
    auto *record = new KtDbRegAppTableRecord;
    KtDbObjectId bound;
    if (record->setName(name.kwszPtr()) != Tavo::eOk
        || db->addKtDbObjectAtKtDbHandle(&bound, record, id.handle()) != Tavo::eOk) {
        delete record;
        (void)table->close();
        return;
    }
    record->setOwnerId(table->objectId());
    (void)table->add(record);
    (void)record->close();
    (void)table->close();
}

// Gives the block at offset an application record. Blocks headed by ids get their erased record
// back, or else the record of their name (made when missing) in place of the id; blocks headed
// by names get their record made, or go when they have no name. True when the blocks changed.
bool xoFixRegApp(KtDbDatabase *db, KtDbXData &xdata, int offset, KtDbXData::Item &item,
                 const KtString &name)
{
    const KtDbXDataNames &names = KtDbXDataNames::current();
    const KtDbObjectId appId = item.appId;
    if (!xdata.getAppAsIdFlag()) {
        if (name.isEmpty()) {
            KtDbXData::Item none;
            none.appName = item.appName;
            int at = offset;
            return xdata.setNextItem(at, none, nullptr) == Tavo::eOk;
        }
        KtDbObjectId added;
        (void)names.addRegApp(db, name.kwszPtr(), added);
        return false;
    }
    if (!appId.isNull() && appId.isErased()) {
        KtDbObject *record = nullptr;
        if (ktdbOpenKtDbObject(record, appId, KtDb::kForWrite, true) == Tavo::eOk) {
            const bool revived = record->erase(false) == Tavo::eOk;
            (void)record->close();
            if (revived && !KtDbXData::Item::getRegAppName(appId).isEmpty())
                return false;
        }
    }
    const KtString recordName = name.isEmpty() ? ktdbAuditGenName(appId) : name;
    if (recordName.isEmpty())
        return false;
    KtDbObjectId recordId = names.regAppId(db, recordName.kwszPtr());
    if (recordId.isNull()) {
        KtDbStub *stub = appId;
        if (stub && !appId.isErased() && !stub->object()) {
            // The id stands for no object: the record made takes its place.
            xoBindRegApp(db, appId, recordName);
            return false;
        }
        if (names.addRegApp(db, recordName.kwszPtr(), recordId) != Tavo::eOk || recordId.isNull())
            return false;
    }
    KtDbXData::Item moved;
    moved.appId = recordId;
    moved.length = item.length;
    moved.data = item.data;
    int at = offset;
    return xdata.setNextItem(at, moved, db) == Tavo::eOk;
}

// Errors found and fixed are counted; any left unfixed make the result eLeftErrorsUnfixed.
Tavo::ErrorStatus xoAuditResult(KtDbAuditInfo *info, int errors, int fixed)
{
    if (errors == 0)
        return Tavo::eOk;
    info->errorsFound(errors);
    if (!info->fixErrors())
        return Tavo::eLeftErrorsUnfixed;
    if (fixed > 0)
        info->errorsFixed(fixed);
    return fixed >= errors ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed;
}

// Applies one fix of the audit with write access. An object open for read (or notifying) is
// upgraded first, and closed and opened for read again after the fix, so that it ends in the
// mode in which the audit found it. False when the upgrade failed: the fix was skipped.
template <class Fix> bool xoFixWithWriteAccess(KtDbImpObject &imp, Fix fix)
{
    const bool upgrade = !imp.objectId().isNull() && !imp.isWriteEnabled()
                         && (imp.isReadEnabled() || imp.isNotifying());
    if (upgrade && imp.upgradeOpen(true) != Tavo::eOk)
        return false;
    (void)imp.assertWriteEnabled(true, true);
    fix();
    if (upgrade) {
        (void)imp.close();
        (void)imp.open(KtDb::kForRead, true);
    }
    return true;
}

} // namespace

Tavo::ErrorStatus KtDbImpObject::audit(KtDbAuditInfo *info)
{
    if (!info)
        return Tavo::eInvalidInput;
    int errors = 0;
    int fixed = 0;
    const KtDbObjectId dictId = getXDictionaryId();
    if (!dictId.isNull() && !dictId.isErased()) {
        KtDbObject *object = nullptr;
        const bool opened = ktdbOpenKtDbObject(object, dictId, KtDb::kForRead) == Tavo::eOk;
        KtDbDatabase *db = database();
        const bool invalid = !opened || !KtDbDictionary::cast(object)
                             || (db && db->namedObjectsDictionaryId() == dictId);
        KtString shown = opened ? ktdbGetObjectHName(object) : ktdbGetObjectHNameI(dictId);
        if (opened)
            (void)object->close();
        if (invalid) {
            KtString value;
            value.format(L"Extension dictionary Id %ls", shown.kwszPtr());
            info->printError(m_pFacade, value.kwszPtr(), L"Invalid", L"Set to Null");
            ++errors;
            if (info->fixErrors()
                && xoFixWithWriteAccess(*this, [this] { setXDictionaryId(KtDbObjectId()); }))
                ++fixed;
        }
    }
    if (KtDbReactorCollection *list = reactors()) {
        for (int i = 0; i < list->length();) {
            const KtDbObjectReactorAdapter *entry = list->entry(i);
            const KtDbObjectId reactorId = entry ? entry->persistentId() : KtDbObjectId();
            if (reactorId.isNull()) {
                ++i;
                continue;
            }
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, reactorId, KtDb::kForRead, true) == Tavo::eOk) {
                (void)object->close();
                ++i;
                continue;
            }
            KtString value;
            value.format(L"Reactor Id %ls", ktdbGetObjectHNameI(reactorId).kwszPtr());
            info->printError(m_pFacade, value.kwszPtr(), L"Invalid", L"Removed");
            ++errors;
            if (!info->fixErrors() || !xoFixWithWriteAccess(*this, [this, &reactorId] {
                    (void)forceRemovePersistentReactor(reactorId);
                })) {
                ++i;
                continue;
            }
            ++fixed;
            list = reactors();
            if (!list)
                break;
        }
    }
    const Tavo::ErrorStatus own = xoAuditResult(info, errors, fixed);
    const Tavo::ErrorStatus xdata = auditXData(info);
    return own > xdata ? own : xdata;
}

Tavo::ErrorStatus KtDbImpObject::auditXData(KtDbAuditInfo *info)
{
    if (!info)
        return Tavo::eInvalidInput;
    KtDbXData *xdata = getXDataPtr();
    KtDbDatabase *db = database();
    const KtDbXDataNames &names = KtDbXDataNames::current();
    if (!xdata || xdata->isEmpty() || !db || !names.hasRegAppTable(db))
        return Tavo::eOk;
    const bool fix = info->fixErrors();
    int errors = 0;
    int fixed = 0;
    int offset = 0;
    KtDbXData::Item item;
    while (true) {
        const int at = offset;
        if (!xdata->nextItem(offset, item))
            break;
        std::unique_ptr<KtDbXDataIterator> items(item.getReadIterator(false));
        if (!items)
            break;
        // Points far out of range.
        for (; !items->atEndOfApp(); items->next()) {
            if (KtDbDxfCode::_getType(items->curRestype()) != KtDbDxfCode::kPoint)
                continue;
            KtGePoint3d p;
            items->getPoint3d(p);
            if (std::fabs(p.x) < 1e100 && std::fabs(p.y) < 1e100 && std::fabs(p.z) < 1e100)
                continue;
            KtString value;
            value.format(L"XData %d (%g,%g,%g)", items->curRestype() - 1, p.x, p.y, p.z);
            info->printError(m_pFacade, value.kwszPtr(), L"Invalid", L"Set to 0");
            ++errors;
            p.set(std::fabs(p.x) >= 1e100 ? 0.0 : p.x, std::fabs(p.y) >= 1e100 ? 0.0 : p.y,
                  std::fabs(p.z) >= 1e100 ? 0.0 : p.z);
            if (fix && xoFixWithWriteAccess(*this, [&items, &p] {
                    items->setPoint3d(items->curRestype(), p);
                }))
                ++fixed;
        }
        // The application must have its record.
        const KtString name = item.name();
        const KtDbObjectId appId = item.getAppId(db);
        if (appId.isNull() || appId.isErased() || name.isEmpty()) {
            KtString value;
            value.format(L"XData item RegApp \"%ls\"",
                         (appId.isNull() ? name : ktdbGetObjectHNameI(appId)).kwszPtr());
            info->printError(m_pFacade, value.kwszPtr(), L"Invalid", L"Created");
            ++errors;
            bool rewritten = false;
            if (fix && xoFixWithWriteAccess(*this, [&] {
                    rewritten = xoFixRegApp(db, *xdata, at, item, name);
                    if (rewritten)
                        setStateBits(kXDataModified);
                }))
                ++fixed;
            if (rewritten) {
                // The block was rewritten or removed: audit what stands there now.
                offset = at;
                continue;
            }
        }
        // Every code must have a type; the first that has none ends the walk of this block.
        int badCode = 0;
        bool damaged = false;
        items.reset(item.getReadIterator(false));
        for (; !items->atEndOfApp(); items->next()) {
            const int code = items->curRestype();
            if (KtDbDxfCode::_getType(code) == KtDbDxfCode::kInvalid) {
                badCode = code;
                damaged = true;
                break;
            }
            badCode = code;
        }
        damaged = damaged || items->status() != Tavo::eOk;
        if (damaged) {
            KtString value;
            value.format(L"XData contains invalid groupcode %d", badCode);
            info->printError(m_pFacade, value.kwszPtr(), L"Invalid", L"Removed");
            ++errors;
            if (fix && xoFixWithWriteAccess(*this, [&] {
                    setStateBits(kXDataModified);
                    KtDbXData::Item none;
                    none.appId = item.appId;
                    none.appName = item.appName;
                    int removeAt = at;
                    (void)xdata->setNextItem(removeAt, none, nullptr);
                })) {
                ++fixed;
                offset = at;
            }
            continue;
        }
        // Handles must name objects of the database.
        items.reset(item.getReadIterator(false));
        for (; !items->atEndOfApp(); items->next()) {
            if (KtDbDxfCode::_getType(items->curRestype()) != KtDbDxfCode::kHandleText)
                continue;
            const KtDbHandle handle = items->getHandle();
            if (handle.isNull())
                continue;
            // An object open elsewhere is still there: only a missing or erased one is bad.
            KtDbObjectId target;
            if (db->getKtDbObjectId(target, false, handle) == Tavo::eOk && target.isValid()
                && !target.isErased())
                continue;
            KtString value;
            value.format(L"XData handle %ls", ktdbGetHandleName(handle).kwszPtr());
            info->printError(m_pFacade, value.kwszPtr(), L"Invalid", L"Set to Null");
            ++errors;
            if (fix && xoFixWithWriteAccess(*this, [&] {
                    setStateBits(kXDataModified);
                    items->setHandle(items->curRestype(), KtDbHandle());
                }))
                ++fixed;
        }
    }
    return xoAuditResult(info, errors, fixed);
}
