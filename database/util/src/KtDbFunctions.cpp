// Free functions of the database interface: opens, id and handle tests, message texts.

#include "KtDbFunctions.h"

#include "KtApDocManager.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbExUtil.h"
#include "KtDbGroup.h"
#include "KtDbHandle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbObject.h"
#include "KtDbProxyConversion.h"
#include "KtDbProxyInfo.h"
#include "KtDbReactorCollection.h"
#include "KtDbReservedStringHooks.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtRxObject.h"
#include "KtStringImp.h"
#include "PvFormat.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "TavoFlatUtil.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cstdarg>
#include <cwchar>
#include <string>

Tavo::ErrorStatus ktdbOpenKtDbObject(KtDbObject *&obj, KtDbObjectId id, KtDb::OpenMode mode,
                                     const KtRxClass *cls, bool openErased)
{
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(obj, id, mode, openErased);
    if (es != Tavo::eOk || !cls || ktrxIsKindOf(obj, cls))
        return es;
    const Tavo::ErrorStatus closed = obj->close();
    obj = nullptr;
    if (closed != Tavo::eOk)
        throw closed;
    return Tavo::eNotThatKindOfClass;
}

Tavo::ErrorStatus ktdbOpenKtDbEntity(KtDbEntity *&ent, KtDbObjectId id, KtDb::OpenMode mode,
                                     bool openErased)
{
    ent = nullptr;
    // The stub is opened here as ktdbOpenKtDbObject opens it, and the kind told after.
    KtDbStub *stub = id;
    if (!stub)
        return Tavo::eNullObjectId;
    KtDbObject *obj = nullptr;
    const Tavo::ErrorStatus es = stub->openObject(obj, mode, openErased, false, true);
    if (es != Tavo::eOk)
        return es == Tavo::eNotThatKindOfClass ? Tavo::eNotAnEntity : es;
    if (ktrxIsKindOf(obj, KtDbEntity::desc())) {
        ent = static_cast<KtDbEntity *>(obj);
        return Tavo::eOk;
    }
    const Tavo::ErrorStatus closed = obj->close();
    if (closed != Tavo::eOk)
        throw closed;
    return Tavo::eNotAnEntity;
}

Tavo::ErrorStatus ktdbOpenKtDbObjectEx(KtDbObject *&obj, KtDbObjectId id, KtDb::OpenMode mode,
                                       bool openErased, bool ignoreLockedLayer)
{
    if (mode != KtDb::kForWrite || !ignoreLockedLayer)
        return ktdbOpenKtDbObject(obj, id, mode, openErased);
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(obj, id, KtDb::kForRead, openErased);
    if (es != Tavo::eOk)
        return es;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(obj);
    imp->markOpenIgnoreLockedLayer(true);
    es = obj->upgradeOpen();
    imp->markOpenIgnoreLockedLayer(false);
    if (es == Tavo::eOk)
        return es;
    (void)obj->close();
    obj = nullptr;
    return es;
}

Tavo::ErrorStatus ktdbForceOpenObjectOnLockedLayer(KtDbObject *&obj, KtDbObjectId id,
                                                   KtDb::OpenMode mode, bool openErased)
{
    return ktdbOpenKtDbObjectEx(obj, id, mode, openErased, true);
}

bool isLockViolation(KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp && imp->isLockViolation();
}

bool ktdbValidateObjectIdFromHandle(KtDbObjectId &id, const KtDbHandle &handle, KtDbDatabase *db)
{
    id = KtDbObjectId::kNull;
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (!db)
        return false;
    KtDbObjectId found;
    if (db->getKtDbObjectId(found, false, handle) != Tavo::eOk || found.isNull())
        return false;
    KtDbStub *stub = found;
    if (stub->isSet(KtDbStub::kUnappended))
        return false;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = stub->openObject(object, KtDb::kForRead, true, false, true);
    if (es == Tavo::eOk)
        (void)object->close();
    else if (es == Tavo::eWasOpenForWrite || es == Tavo::eWasOpenForNotify)
        return false;
    id = found;
    return true;
}

bool ktdbIsCustomObject(const KtDbObjectId &id)
{
    KtDbStub *stub = id;
    if (!stub || stub->isSet(KtDbStub::kStillInFile))
        return false;
    const KtDbObject *object = stub->object();
    const KtDbImpDatabase *imp = object ? KtDbImpDatabase::of(object->database()) : nullptr;
    const KtDbClassDictionaryEx *classes = imp ? imp->classDictionary() : nullptr;
    if (!classes)
        return false;
    const unsigned short number = classes->getClassIdByRxClass(object->isA());
    return number != kKtDbNoClassId && number > 499;
}

bool ktdbIsInLongTransaction(KtDbObjectId id)
{
    const KtDbStub *stub = id;
    return stub && stub->isSet(KtDbStub::kLongTransaction);
}

int ktdbNamedObjDict(long long *name)
{
    if (!name || !s_pServices || !s_pServices->workingDatabase())
        return RS_ERROR;
    const KtDbObjectId dict = s_pServices->workingDatabase()->namedObjectsDictionaryId();
    if (dict.isNull())
        return RS_ERROR;
    return ktdbGetHqsName(name, dict) == Tavo::eOk ? RS_NORMAL : RS_ERROR;
}

namespace {

bool isUndead(const KtDbObject *object)
{
    return ktrxIsKindOf(object, KtDbUndeadObject::desc())
           || ktrxIsKindOf(object, KtDbUndeadEntity::desc());
}

} // namespace

Tavo::ErrorStatus ktdbGetProxyInfo(KtDbObject *obj, wchar_t *&dxfName, wchar_t *&className,
                                   wchar_t *&appName)
{
    if (!obj)
        return Tavo::eNullObjectPointer;
    KtDbImpDatabase *impDb = KtDbImpDatabase::of(obj->database());
    if (!impDb)
        return Tavo::eNoDatabase;
    if (!isUndead(obj))
        return Tavo::eWrongObjectType;
    unsigned short number = kKtDbNoClassId;
    if (const auto *entity = KtDbUndeadEntity::cast(obj))
        number = entity->classId4DwgOut(entity->proxyInfo().drawingFormat());
    else if (const auto *plain = KtDbUndeadObject::cast(obj))
        number = plain->classId4DwgOut(plain->proxyInfo().drawingFormat());
    const KtDbProxyClass *record =
            impDb->classDictionary() ? impDb->classDictionary()->getProxyClassAtClassId(number)
                                     : nullptr;
    if (!record)
        return Tavo::eNoClassId;
    (void)ktutNewString(record->m_pDxfName ? record->m_pDxfName : L"", dxfName);
    (void)ktutNewString(record->m_pClassName ? record->m_pClassName : L"", className);
    (void)ktutNewString(record->m_pAppName ? record->m_pAppName : L"", appName);
    return Tavo::eOk;
}

namespace {

// Makes the document of db current for the time of a conversion and the former one current
// again afterwards.
class ProxyDocumentScope
{
public:
    explicit ProxyDocumentScope(const KtDbDatabase *db)
    {
        KtApDocManager *manager = ktdbDocManager();
        if (!manager)
            return;
        KtApDocument *document = manager->document(db);
        KtApDocument *current = manager->curDocument();
        if (!document || !current || document == current)
            return;
        m_pManager = manager;
        m_pFormer = current;
        m_failed = manager->setCurDocument(document, KtAp::kDocLockWrite, false) != Tavo::eOk;
    }

    ~ProxyDocumentScope()
    {
        if (m_pManager)
            (void)m_pManager->setCurDocument(m_pFormer, KtAp::kDocLockWrite, false);
    }

    ProxyDocumentScope(const ProxyDocumentScope &) = delete;
    ProxyDocumentScope &operator=(const ProxyDocumentScope &) = delete;

    bool failed() const { return m_failed; }

private:
    KtApDocManager *m_pManager = nullptr;
    KtApDocument *m_pFormer = nullptr;
    bool m_failed = false;
};

} // namespace

Tavo::ErrorStatus ktdbResurrectMeNow(const KtDbObjectId &id)
{
    KtDbStub *stub = id;
    if (!stub)
        return Tavo::eInvalidInput;
    if (!KtDbImpDatabase::of(id.database()))
        return Tavo::eOk;
    const ProxyDocumentScope scope(id.database());
    if (scope.failed())
        return Tavo::eInvalidContext;
    // Only an object already in memory is looked at; nothing is paged in for this.
    if (stub->isSet(KtDbStub::kStillInFile) || !isUndead(stub->object()))
        return Tavo::eOk;
    return pvDbResurrectPlaceholder(id);
}

KtString ktdbGetHandleName(const KtDbHandle &handle)
{
    wchar_t text[17];
    handle.getIntoAsciiBuffer(text);
    return KtString(text);
}

KtString ktdbGetObjectHNameI(KtDbObjectId id)
{
    std::wstring text = L"(";
    text += ktdbGetHandleName(id.handle()).kwszPtr();
    text += L")";
    return KtString(text.c_str());
}

KtString ktdbGetObjectHName(const KtDbObject *obj)
{
    if (!obj)
        return KtString();
    std::wstring text;
    if (const KtRxClass *cls = obj->isA())
        text = cls->name();
    text += ktdbGetObjectHNameI(obj->objectId()).kwszPtr();
    return KtString(text.c_str());
}

KtString ktdbAuditGenName(const KtDbObjectId &id)
{
    std::wstring text = L"$KTDB_AUDIT_GENERATED_";
    text += ktdbGetHandleName(id.handle()).kwszPtr();
    return KtString(text.c_str());
}

KtString ktdbFormatErrMessage(const wchar_t *format, ...)
{
    if (!format || !*format)
        return KtString();
    wchar_t buffer[512] = {};
    va_list args;
    va_start(args, format);
    wchar_t *cursor = buffer;
    // The sized formatter never writes past the 512 characters.
    const int n = OutputWithFormat(&cursor, 512, format, &args);
    va_end(args);
    return KtString(n < 1 ? format : buffer);
}

void ktdbFail(const wchar_t *text)
{
    (void)ktdbPrintf(L"Error: %s\n", text ? text : L"");
}

Tavo::ErrorStatus ktdbRemovePersistentGroupReactorOnEntity(KtDbEntity *ent)
{
    const KtDbReactorCollection *list = ent ? ent->reactors() : nullptr;
    if (!list)
        return Tavo::eOk;
    // Collected first: removing changes the list being walked.
    KtArray<KtDbObjectId> groups;
    for (int i = 0; i < list->length(); ++i) {
        const KtDbObjectReactorAdapter *entry = list->entry(i);
        if (entry && entry->isPersistent()
            && ktdbIsKindOfObjectTypeById(entry->persistentId(), KtDbGroup::desc()))
            groups.append(entry->persistentId());
    }
    for (const KtDbObjectId &group : groups)
        (void)ent->removePersistentReactor(group);
    return Tavo::eOk;
}

int ktGetUniStringFromMIFCIF(wchar_t *text)
{
    return KtStringImp::MIFCIFStrToUniStr(text);
}

int replace(KtString &text, const wchar_t *from, const wchar_t *to)
{
    if (!from || !*from)
        return 0;
    const std::wstring source = text.kwszPtr() ? text.kwszPtr() : L"";
    const std::wstring pattern = from;
    const std::wstring replacement = to ? to : L"";
    std::wstring result;
    int count = 0;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = source.find(pattern, pos)) != std::wstring::npos;) {
        result.append(source, pos, hit - pos);
        result += replacement;
        pos = hit + pattern.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(source, pos, std::wstring::npos);
    text = result.c_str();
    return count;
}

bool ktdbMatchLayerName(const KtDbLayerTableRecord *layer, const wchar_t *name, bool ignoreCase)
{
    if (!layer || !name)
        return false;
    const wchar_t *layerName = nullptr;
    if (layer->getName(layerName) != Tavo::eOk || !layerName)
        return false;
    if (!ignoreCase)
        return std::wcscmp(layerName, name) == 0;
    for (; *layerName && *name; ++layerName, ++name) {
        if (ktutToUpper(*layerName) != ktutToUpper(*name))
            return false;
    }
    return *layerName == *name;
}

bool ktdbIsDefPointsLayer(const KtDbLayerTableRecord *layer)
{
    return ktdbMatchLayerName(layer, L"Defpoints", true);
}

namespace {

KtDbReservedStringHooks g_fnReservedHooks;

const wchar_t *fnReserved(int index, bool localised)
{
    if (index < 0 || index >= KtDb::kReservedStringCount || !g_fnReservedHooks.reservedString)
        return nullptr;
    return g_fnReservedHooks.reservedString(index, localised);
}

bool fnEqualNoCase(const wchar_t *a, const wchar_t *b)
{
    for (; *a && *b; ++a, ++b) {
        if (ktutToUpper(*a) != ktutToUpper(*b))
            return false;
    }
    return *a == *b;
}

} // namespace

const KtDbReservedStringHooks &KtDbReservedStringHooks::current()
{
    return g_fnReservedHooks;
}

KtDbReservedStringHooks KtDbReservedStringHooks::install(const KtDbReservedStringHooks *hooks)
{
    const KtDbReservedStringHooks former = g_fnReservedHooks;
    g_fnReservedHooks = hooks ? *hooks : KtDbReservedStringHooks();
    return former;
}

const wchar_t *ktdbGetReservedString(KtDb::reservedStringEnumType index, bool localised)
{
    return fnReserved(index, localised);
}

bool ktdbIsReservedString(const wchar_t *text, KtDb::reservedStringEnumType index)
{
    if (!text)
        return false;
    for (bool localised : {false, true}) {
        const wchar_t *entry = fnReserved(index, localised);
        if (entry && std::wcscmp(entry, text) == 0)
            return true;
    }
    return false;
}

const wchar_t *ktdbXlateReservedString(const wchar_t *text, bool fromLocal)
{
    if (!text || !*text)
        return nullptr;
    for (int index = 0; index < KtDb::kReservedStringCount; ++index) {
        const wchar_t *entry = fnReserved(index, fromLocal);
        if (entry && fnEqualNoCase(entry, text))
            return fnReserved(index, !fromLocal);
    }
    return nullptr;
}

bool ktdbIsPersistentReactor(void *reactor)
{
    return KtDbImpDatabase::isPersistentReactor(reactor);
}

KtDbObjectId ktdbPersistentReactorObjectId(void *reactor)
{
    return KtDbImpDatabase::persistentReactorObjectId(reactor);
}

Tavo::ErrorStatus ktdbGetExtnames(bool &value, KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return Tavo::eInvalidInput;
    value = imp->headerVar().extnames();
    return Tavo::eOk;
}

Tavo::ErrorStatus ktdbSetExtnames(KtDbDatabase *db, bool value)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (!imp)
        return Tavo::eInvalidInput;
    return imp->headerVar().setExtNames(value);
}

int ktdbHostAppMinorVersion()
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    return internal ? internal->morvaReleaseMinorVer() : 1;
}

HINSTANCE ktdbResourceHandle()
{
    // The module stays loaded for the process once found.
    static HINSTANCE module = [] {
        HINSTANCE found = GetModuleHandle(L"PvDatabaseRes.dll");
        return found ? found : loadResourceDll(L"PvDatabaseRes.dll");
    }();
    return module;
}

KtDbCustomOsnapManager *ktdbCustomOsnapManager()
{
    return nullptr;
}

Tavo::ErrorStatus ktdbGetThumbnailBitmapFromDxfFile(const wchar_t *, void *&)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbForceTextAdjust(const KtArray<KtDbObjectId> &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbValidateSetup(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbCleanUp()
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId ktdbGetViewportVisualStyle()
{
    return KtDbObjectId::kNull;
}

Tavo::ErrorStatus ktdbSetViewportVisualStyle(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

void ktdbSetDefaultKtGiContext(KtGiContext *) {}

const wchar_t *ktdbOriginalXrefFullPathFor(const KtDbDatabase *)
{
    return nullptr;
}
