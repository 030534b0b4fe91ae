// The class dictionary, the per-database variant, the process-wide class map and the CLASSES
// section of DXF files.

#include "KtDbClassDictionary.h"

#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbPredefinedClasses.h"
#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinker.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <set>
#include <string>

namespace {

// Bucket count and load factor of every map: sized for the fixed classes and a drawing's own.
constexpr std::size_t kClassMapBuckets = 193;

// Setting a load factor of 1 and at least 193 buckets up front lets each map take 193 entries
// before it has to rehash.
template <typename Map> void prepareMap(Map &map)
{
    map.max_load_factor(1.0f);
    map.rehash(kClassMapBuckets);
}

// Null and empty text count alike as no name, so the look-ups that ask here answer "not found"
// before a null pointer can reach the construction of a map key.
bool hasText(const wchar_t *text)
{
    return text && *text;
}

// Created on demand by ktdbDwgClassMap and deleted by releaseDwgClassMap; null before the first
// and after the second.
KtDbClassDictionary *g_pDwgClassMap = nullptr;

} // namespace

// Starts above the zero of a cache never filled.
std::atomic<std::uint64_t> KtDbClassDictionary::s_mapsGeneration{1};

// To be called on every change to a map of any dictionary, because cachedProxyClassByRxClass
// trusts its stored record pointers only while this count stands still. The count is shared by all
// dictionaries, so a change in one drawing also empties the caches of the others at their next
// miss. Relaxed order is enough for the number itself, but it publishes no map contents to other
// threads.
void KtDbClassDictionary::mapsChanged()
{
    s_mapsGeneration.fetch_add(1, std::memory_order_relaxed);
}

// Goes through the runtime registry at each call and keeps nothing, so a class registered or
// withdrawn between two calls is seen at once. A null result covers a null name, a missing
// registry and a missing "ClassDictionary" entry alike.
KtRxClass *ktdbRuntimeClassNamed(const wchar_t *name)
{
    if (!name)
        return nullptr;
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDictionary *classes =
            registry ? KtRxDictionary::cast(registry->at(L"ClassDictionary")) : nullptr;
    return classes ? KtRxClass::cast(classes->at(name)) : nullptr;
}

// With withPredefined set, the fixed classes are entered under the numbers of their table;
// otherwise the dictionary starts empty. It is all or nothing: one entry that cannot be added
// empties the maps again and ends the construction.
KtDbClassDictionary::KtDbClassDictionary(bool withPredefined)
{
    prepareMap(m_byName);
    prepareMap(m_byDxfName);
    prepareMap(m_byId);
    prepareMap(m_idOf);
    prepareMap(m_byRxClass);
    mapsChanged();
    if (!withPredefined)
        return;
    std::size_t count = 0;
    const KtDbPredefinedClass *classes = ktdbPredefinedClasses(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (addPredefinedClass(classes[i].desc(), classes[i].number))
            continue;
        // The destructor does not run for a throwing constructor.
        removeAll();
        // The thrown value is a const wchar_t pointer, so a handler for std::exception does not
        // catch it.
        throw L"KtDbClassDictionary - Initialize predefined class fail!";
    }
}

KtDbClassDictionary::~KtDbClassDictionary()
{
    removeAll();
}

KtRxClass *KtDbClassDictionary::getRxClassAtClassName(const wchar_t *className) const
{
    return ktdbRuntimeClassNamed(className);
}

KtRxClass *KtDbClassDictionary::getRxClassAtDxfName(const wchar_t *dxfName) const
{
    return getRxClassAtProxyClass(getProxyClassAtDxfName(dxfName));
}

KtRxClass *KtDbClassDictionary::getRxClassAtClassId(unsigned short classId) const
{
    return getRxClassAtProxyClass(getProxyClassAtClassId(classId));
}

// The record only supplies its class name; whether it belongs to this dictionary is not checked. A
// record of a class that is not registered at run time therefore gives null, though the record
// itself is valid.
KtRxClass *KtDbClassDictionary::getRxClassAtProxyClass(const KtDbProxyClass *record) const
{
    return record ? getRxClassAtClassName(record->m_pClassName) : nullptr;
}

KtDbProxyClass *KtDbClassDictionary::getProxyClassAtClassName(const wchar_t *className) const
{
    return ownAtClassName(className);
}

KtDbProxyClass *KtDbClassDictionary::getProxyClassAtDxfName(const wchar_t *dxfName) const
{
    return ownAtDxfName(dxfName);
}

KtDbProxyClass *KtDbClassDictionary::getProxyClassAtClassId(unsigned short classId) const
{
    return ownAtClassId(classId);
}

KtDbProxyClass *KtDbClassDictionary::getProxyClassByRxClass(const KtRxClass *cls) const
{
    return ownByRxClass(cls);
}

unsigned short KtDbClassDictionary::getClassIdAtClassName(const wchar_t *className) const
{
    return getClassIdByProxyClass(getProxyClassAtClassName(className));
}

unsigned short KtDbClassDictionary::getClassIdAtDxfName(const wchar_t *dxfName) const
{
    return getClassIdByProxyClass(getProxyClassAtDxfName(dxfName));
}

unsigned short KtDbClassDictionary::getClassIdByProxyClass(const KtDbProxyClass *record) const
{
    return ownIdByProxyClass(record);
}

// Works by the class's name and not by m_byRxClass, so a class that was never bound to its record
// still gets the number. It changes no map, unlike getClassIdAndRegisterRxClass.
unsigned short KtDbClassDictionary::getClassIdByRxClass(const KtRxClass *cls) const
{
    if (!cls)
        return kKtDbNoClassId;
    return getClassIdByProxyClass(getProxyClassAtClassName(cls->name()));
}

unsigned short KtDbClassDictionary::getClassIdAndRegisterRxClass(const KtRxClass *cls)
{
    return ownRegister(cls);
}

// The own... look-ups search the maps of this object alone. KtDbClassDictionaryEx relies on that
// to reach the drawing's own records after the process-wide map has been asked.
KtDbProxyClass *KtDbClassDictionary::ownAtClassName(const wchar_t *className) const
{
    if (!hasText(className))
        return nullptr;
    auto it = m_byName.find(className);
    return it == m_byName.end() ? nullptr : it->second;
}

KtDbProxyClass *KtDbClassDictionary::ownAtDxfName(const wchar_t *dxfName) const
{
    if (!hasText(dxfName))
        return nullptr;
    auto it = m_byDxfName.find(dxfName);
    return it == m_byDxfName.end() ? nullptr : it->second;
}

KtDbProxyClass *KtDbClassDictionary::ownAtClassId(unsigned short classId) const
{
    auto it = m_byId.find(classId);
    return it == m_byId.end() ? nullptr : it->second;
}

KtDbProxyClass *KtDbClassDictionary::ownByRxClass(const KtRxClass *cls) const
{
    auto it = m_byRxClass.find(cls);
    return it == m_byRxClass.end() ? nullptr : it->second;
}

unsigned short KtDbClassDictionary::ownIdByProxyClass(const KtDbProxyClass *record) const
{
    auto it = m_idOf.find(record);
    return it == m_idOf.end() ? kKtDbNoClassId : it->second;
}

// Returns the number of a class and, when it is not bound yet, binds it to the record found by its
// DXF name. For example, a class whose DXF name leads to record 503 is bound if the class names
// are equal too, and the next call finds it in m_byRxClass straight away. A record numbered 80 is
// refused here, whatever its name.
unsigned short KtDbClassDictionary::ownRegister(const KtRxClass *cls)
{
    if (!cls)
        return kKtDbNoClassId;
    if (KtDbProxyClass *bound = ownByRxClass(cls)) {
        unsigned short number = ownIdByProxyClass(bound);
        if (number != 0)
            return number;
    }
    // The DXF name only finds a candidate. Two applications may use the same DXF name for
    // different classes, so the class names are compared below before anything is bound.
    KtDbProxyClass *record = ownAtDxfName(cls->dxfName());
    if (!record)
        return kKtDbNoClassId;
    unsigned short number = ownIdByProxyClass(record);
    // Only custom classes bind late, and only to the class the drawing named.
    if (number == kKtDbNoClassId || number < 500 || !record->m_pClassName || !cls->name()
        || std::wcscmp(record->m_pClassName, cls->name()) != 0)
        return kKtDbNoClassId;
    m_byRxClass[cls] = record;
    mapsChanged();
    return number;
}

// The one place where a record goes into the maps. From here on the dictionary owns it, and
// removeRecord or removeAll deletes it. The caller must have made sure that the number is free.
// Names are not checked: a second record with the same class name takes over the entry in
// m_byName, while the first is still found by its number, and removeRecord then refuses the first
// because the maps no longer agree on it.
void KtDbClassDictionary::enter(KtDbProxyClass *record, unsigned short number, KtRxClass *cls)
{
    if (record->m_pClassName)
        m_byName[record->m_pClassName] = record;
    if (record->m_pDxfName)
        m_byDxfName[record->m_pDxfName] = record;
    m_byId[number] = record;
    m_idOf[record] = number;
    // Without a runtime class the record can still be found by name and number, and ownRegister
    // can bind it later.
    if (cls)
        m_byRxClass[cls] = record;
    mapsChanged();
    // The highest number only moves up, so records entered out of order cannot make a later
    // addClass hand out a number below one in use. After 510 and then 505, the next one is 511.
    if (number > m_lastClassId)
        m_lastClassId = number;
}

// A number already taken returns the record that holds it, unchanged, even if that record
// describes another class. Null comes back only for a null class, and the constructor treats that
// as a failure.
KtDbProxyClass *KtDbClassDictionary::addPredefinedClass(KtRxClass *cls, unsigned short number)
{
    if (!cls)
        return nullptr;
    if (KtDbProxyClass *existing = getProxyClassAtClassId(number))
        return existing;
    auto *record = new KtDbProxyClass;
    record->setName(cls->name());
    record->setDxfName(cls->dxfName());
    record->setAppName(cls->appName());
    record->m_proxyFlags = static_cast<unsigned int>(cls->proxyFlags());
    // Entities are told from other objects by descent from KtDbEntity; the flag is later written
    // as group 281 of the CLASSES section.
    record->m_isAnEntity = cls->isDerivedFrom(KtDbEntity::desc());
    int dwgVersion = 0;
    int maintenance = 0;
    cls->getClassVersion(dwgVersion, maintenance);
    record->m_dwgVersion = static_cast<unsigned int>(dwgVersion);
    record->m_maintenanceRelease = static_cast<unsigned int>(maintenance);
    enter(record, number, cls);
    return record;
}

// Adds a class under the next free number with the properties it reports itself. Only its name is
// passed on, and the overload below looks that name up in the runtime registry again, so a class
// not registered under its own name ends up as an unrecognized record.
KtDbProxyClass *KtDbClassDictionary::addClass(KtRxClass *cls)
{
    if (!cls)
        return nullptr;
    int dwgVersion = 0;
    int maintenance = 0;
    cls->getClassVersion(dwgVersion, maintenance);
    const unsigned short number = ++m_lastClassId;
    return addClass(number, cls->name(), cls->dxfName(), cls->appName(),
                    static_cast<unsigned int>(cls->proxyFlags()),
                    cls->isDerivedFrom(KtDbEntity::desc()), false, dwgVersion, maintenance, false);
}

// Adds a class as a file describes it. If the runtime knows the name, the record is bound to that
// class; if not, and loadApplication is set, the application is loaded and the name tried once
// more; failing that, an unrecognized record keeps the description so that it can be written out
// again. An empty class name adds nothing and returns null.
KtDbProxyClass *KtDbClassDictionary::addClass(unsigned short number, const wchar_t *className,
                                              const wchar_t *dxfName, const wchar_t *appName,
                                              unsigned int proxyFlags, bool isAnEntity,
                                              bool wasAProxy, int dwgVersion,
                                              int maintenanceRelease, bool loadApplication)
{
    if (!hasText(className))
        return nullptr;
    KtRxClass *cls = getRxClassAtClassName(className);
    if (!cls && loadApplication) {
        KtRxDictionary *registry = ktrxSysRegistry();
        KtRxDynamicLinker *linker =
                registry ? KtRxDynamicLinker::cast(registry->at(L"DynamicLinker")) : nullptr;
        // Demand load on proxy detection, quietly, as a command.
        if (linker && linker->loadApp(appName, static_cast<TavoApp::LoadReasons>(1), false, true))
            cls = getRxClassAtClassName(className);
    }
    if (cls)
        return addRegistedClass(cls, dxfName, appName, number, proxyFlags, isAnEntity, wasAProxy,
                                dwgVersion, maintenanceRelease);
    return addUnrecognizedClass(number, className, dxfName, appName, proxyFlags, isAnEntity,
                                wasAProxy, dwgVersion, maintenanceRelease);
}

namespace {

// Only fills in a record. Until enter takes it, it is in no map and nothing but the caller's
// pointer refers to it.
KtDbProxyClass *newClassRecord(const wchar_t *className, const wchar_t *dxfName,
                               const wchar_t *appName, unsigned int proxyFlags, bool isAnEntity,
                               bool wasAProxy, int dwgVersion, int maintenanceRelease)
{
    auto *record = new KtDbProxyClass;
    record->setName(className);
    record->setDxfName(dxfName);
    record->setAppName(appName);
    record->m_proxyFlags = proxyFlags;
    record->m_isAnEntity = isAnEntity;
    record->m_wasAProxy = wasAProxy;
    record->m_dwgVersion = static_cast<unsigned int>(dwgVersion);
    record->m_maintenanceRelease = static_cast<unsigned int>(maintenanceRelease);
    return record;
}

} // namespace

KtDbProxyClass *
KtDbClassDictionary::addUnrecognizedClass(unsigned short number, const wchar_t *className,
                                          const wchar_t *dxfName, const wchar_t *appName,
                                          unsigned int proxyFlags, bool isAnEntity, bool wasAProxy,
                                          int dwgVersion, int maintenanceRelease)
{
    if (KtDbProxyClass *existing = getProxyClassAtClassId(number))
        return existing;
    KtDbProxyClass *record = newClassRecord(className, dxfName, appName, proxyFlags, isAnEntity,
                                            wasAProxy, dwgVersion, maintenanceRelease);
    // Marks a record made without a runtime class; addRegistedClass leaves this flag alone.
    record->m_unregistered = true;
    enter(record, number, nullptr);
    return record;
}

// The class name comes from the runtime class, while the DXF name, application name and flags stay
// those of the caller, so a file's own description is kept even where the loaded class reports
// something else.
KtDbProxyClass *KtDbClassDictionary::addRegistedClass(KtRxClass *cls, const wchar_t *dxfName,
                                                      const wchar_t *appName, unsigned short number,
                                                      unsigned int proxyFlags, bool isAnEntity,
                                                      bool wasAProxy, int dwgVersion,
                                                      int maintenanceRelease)
{
    if (!cls)
        return nullptr;
    if (KtDbProxyClass *existing = getProxyClassAtClassId(number))
        return existing;
    KtDbProxyClass *record = newClassRecord(cls->name(), dxfName, appName, proxyFlags, isAnEntity,
                                            wasAProxy, dwgVersion, maintenanceRelease);
    enter(record, number, cls);
    return record;
}

// This and the four methods after it each take an entry out of one map only and delete nothing.
// The record stays in the other maps, and the caller has to bring them into line, since
// removeRecord refuses a record that the maps disagree on.
KtDbProxyClass *KtDbClassDictionary::removeFromCId2PrxCls(unsigned short classId)
{
    auto it = m_byId.find(classId);
    if (it == m_byId.end())
        return nullptr;
    KtDbProxyClass *record = it->second;
    m_byId.erase(it);
    mapsChanged();
    return record;
}

KtDbProxyClass *KtDbClassDictionary::removeFromN2PrxCls(const wchar_t *className)
{
    if (!className)
        return nullptr;
    auto it = m_byName.find(className);
    if (it == m_byName.end())
        return nullptr;
    KtDbProxyClass *record = it->second;
    m_byName.erase(it);
    mapsChanged();
    return record;
}

KtDbProxyClass *KtDbClassDictionary::removeFromDN2PrxCls(const wchar_t *dxfName)
{
    if (!dxfName)
        return nullptr;
    auto it = m_byDxfName.find(dxfName);
    if (it == m_byDxfName.end())
        return nullptr;
    KtDbProxyClass *record = it->second;
    m_byDxfName.erase(it);
    mapsChanged();
    return record;
}

// m_idOf is also the list by which removeAll deletes records. Once taken out here, a record is no
// longer deleted by the dictionary, so the caller must see to it.
unsigned short KtDbClassDictionary::removeFromPrxCls2CId(const KtDbProxyClass *record)
{
    auto it = m_idOf.find(record);
    if (it == m_idOf.end())
        return kKtDbNoClassId;
    unsigned short number = it->second;
    m_idOf.erase(it);
    mapsChanged();
    return number;
}

KtDbProxyClass *KtDbClassDictionary::removeFromRxCls2PrxCls(const KtRxClass *cls)
{
    auto it = m_byRxClass.find(cls);
    if (it == m_byRxClass.end())
        return nullptr;
    KtDbProxyClass *record = it->second;
    m_byRxClass.erase(it);
    mapsChanged();
    return record;
}

Tavo::ErrorStatus KtDbClassDictionary::removeRecord(KtDbProxyClass *record)
{
    // Every name and number map must hold this very record; when one holds another record or
    // none, the maps disagree and nothing is taken out, so no record is lost half-removed.
    if (!record)
        return Tavo::eKeyNotFound;
    // The pointer itself is looked up before any field of the record is read, so a pointer this
    // dictionary does not hold is turned away without being followed.
    auto idIt = m_idOf.find(record);
    if (idIt == m_idOf.end())
        return Tavo::eKeyNotFound;
    auto byId = m_byId.find(idIt->second);
    if (byId == m_byId.end() || byId->second != record)
        return Tavo::eKeyNotFound;
    // The end iterator stands for "the record has no such name". It is tested again before the
    // erase below, because erasing the end iterator is undefined.
    auto byName = m_byName.end();
    if (record->m_pClassName) {
        byName = m_byName.find(record->m_pClassName);
        if (byName == m_byName.end() || byName->second != record)
            return Tavo::eKeyNotFound;
    }
    auto byDxfName = m_byDxfName.end();
    if (record->m_pDxfName) {
        byDxfName = m_byDxfName.find(record->m_pDxfName);
        if (byDxfName == m_byDxfName.end() || byDxfName->second != record)
            return Tavo::eKeyNotFound;
    }
    // All checks have passed and nothing below can refuse any more. Raising the count here makes
    // cached pointers to this record stale.
    mapsChanged();
    m_idOf.erase(idIt);
    m_byId.erase(byId);
    if (byName != m_byName.end())
        m_byName.erase(byName);
    if (byDxfName != m_byDxfName.end())
        m_byDxfName.erase(byDxfName);
    // This map is keyed by runtime class, so the entries that lead to the record can only be found
    // by going through all of them. One left behind would point to a deleted record.
    for (auto it = m_byRxClass.begin(); it != m_byRxClass.end();) {
        if (it->second == record)
            it = m_byRxClass.erase(it);
        else
            ++it;
    }
    delete record;
    return Tavo::eOk;
}

// The removals by number, name and DXF name start from the own... look-ups, so a drawing's
// dictionary removes only its own records and never one of the process-wide map.
Tavo::ErrorStatus KtDbClassDictionary::removeClass(unsigned short classId)
{
    return removeRecord(ownAtClassId(classId));
}

Tavo::ErrorStatus KtDbClassDictionary::removeClassByClassName(const wchar_t *className)
{
    return removeRecord(ownAtClassName(className));
}

Tavo::ErrorStatus KtDbClassDictionary::removeClassByDxfName(const wchar_t *dxfName)
{
    return removeRecord(ownAtDxfName(dxfName));
}

Tavo::ErrorStatus KtDbClassDictionary::removeClassByRxClass(const KtRxClass *cls)
{
    // Only a record bound to cls goes: a record that merely shares its name stays.
    return removeRecord(cls ? ownByRxClass(cls) : nullptr);
}

Tavo::ErrorStatus KtDbClassDictionary::removeClassByPrxClass(const KtDbProxyClass *record)
{
    // The const_cast gives back the write access that removeRecord needs; the count check means it
    // is applied only to records held in this dictionary.
    return removeRecord(m_idOf.count(record) ? const_cast<KtDbProxyClass *>(record) : nullptr);
}

// Records are deleted through m_idOf because each one is a key there exactly once, even when
// another record has taken over its name in m_byName. The other maps hold bare pointers and are
// just cleared. m_lastClassId keeps its value, so numbering goes on from where it was.
void KtDbClassDictionary::removeAll()
{
    for (auto &entry : m_idOf)
        delete const_cast<KtDbProxyClass *>(entry.first);
    m_idOf.clear();
    m_byId.clear();
    m_byName.clear();
    m_byDxfName.clear();
    m_byRxClass.clear();
    mapsChanged();
}

// Tries to bind the records whose class has become available at run time. The result counts the
// attempts and not the bindings: ownRegister may still refuse a class, for instance when its
// number is below 500.
unsigned short KtDbClassDictionary::resurrectClasses()
{
    unsigned short calls = 0;
    for (const auto &entry : m_byName) {
        KtRxClass *cls = ktdbRuntimeClassNamed(entry.first.c_str());
        if (!cls || m_byRxClass.count(cls))
            continue;
        (void)getClassIdAndRegisterRxClass(cls);
        ++calls;
    }
    return calls;
}

// Cuts the ties to the doomed runtime classes but keeps their records, so that names and numbers
// still resolve. The keys of m_byRxClass are bare class pointers, and an entry must not outlive
// its class.
unsigned short KtDbClassDictionary::killClasses()
{
    unsigned short removed = 0;
    const int doomed = KtRxClassImp::getDoomedRxClassCount();
    for (int i = 0; i < doomed; ++i) {
        KtRxClass *cls = KtRxClassImp::getDoomedRxClass(i);
        if (!cls)
            continue;
        auto it = m_byRxClass.find(cls);
        if (it == m_byRxClass.end())
            continue;
        m_byRxClass.erase(it);
        mapsChanged();
        ++removed;
    }
    return removed;
}

// Appends to out without emptying it first; the result counts only what this call added.
int KtDbClassDictionary::findClassesFromModuleProxy(KtRxDynLoadModuleProxy *module,
                                                    KtArray<KtRxClass *> &out)
{
    if (!module)
        return 0;
    int appended = 0;
    for (const auto &entry : m_byName) {
        KtRxClass *cls = ktdbRuntimeClassNamed(entry.first.c_str());
        auto *imp = KtRxClassImp::cast(cls);
        if (!imp || imp->module() != module)
            continue;
        out.append(cls);
        ++appended;
    }
    return appended;
}

// Writes one CLASS entry. The groups go out in the order 1, 2, 3, 90, 91, 280, 281, and dxfin
// accepts no other order, so the two must change together. The results of the single writes are
// dropped because the filer's status is returned at the end.
Tavo::ErrorStatus writeClassInfo(KtDbDxfFiler *filer, const KtDbProxyClass *record,
                                 const wchar_t *appName, KtDb::KtDbDwgVersion version, bool inUse)
{
    if (!filer || !record)
        return Tavo::eInvalidInput;
    // The data table class has another DXF name in 2000 files; dxfin turns it back on reading.
    const wchar_t *dxfName = record->m_pDxfName;
    if (version == KtDb::kDwgAC1015 && dxfName && std::wcscmp(dxfName, L"DATATABLE") == 0)
        dxfName = L"ACDBDATATABLE";
    unsigned int flags = record->m_proxyFlags;
    // 2000 files mark the classes without instances in the flags; later ones write the count.
    if (version == KtDb::kDwgAC1015 && record->m_instanceCount == 0 && !inUse)
        flags |= 0x8000;
    (void)filer->writeString(0, L"CLASS");
    (void)filer->writeString(1, dxfName);
    (void)filer->writeString(2, record->m_pClassName);
    (void)filer->writeString(3, appName);
    (void)filer->writeInt32(90, static_cast<int>(flags));
    // Group 91 exists from version 24 on, and dxfin uses the same limit to decide whether to
    // expect it.
    if (version >= 24)
        (void)filer->writeInt32(91, static_cast<int>(record->m_instanceCount));
    (void)filer->writeBool(280, record->m_wasAProxy);
    (void)filer->writeBool(281, record->m_isAnEntity);
    return filer->filerStatus();
}

// Writes the drawing's classes, numbered from 500, and then, for versions up to 23, the fixed
// classes in use that were not listed yet. Version 21 considers the fixed numbers 76 to 82,
// version 22 only 80 to 82, and version 24 none.
Tavo::ErrorStatus KtDbClassDictionary::dxfOut(KtDbDxfFiler *filer)
{
    if (!filer)
        return Tavo::eInvalidInput;
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    // Files of versions up to 23 list the later fixed classes that the drawing uses, unless a
    // save numbered one among the drawing's classes already: a class is listed once, and the
    // drawing's classes keep their order, which numbers them when the file is read.
    const unsigned short firstListedFixed = version <= 21 ? 76 : 80;
    // Tells whether the fixed record of the same name has instances. They are counted on that
    // record, so the drawing's own record may show zero; without this check a 2000 file would mark
    // a class in use as having no instances.
    const auto fixedInUse = [&](const wchar_t *name) {
        if (version > 23 || !name)
            return false;
        for (unsigned short number = firstListedFixed; number <= 82; ++number) {
            const KtDbProxyClass *fixed = getProxyClassAtClassId(number);
            if (fixed && fixed->m_instanceCount != 0 && fixed->m_pClassName
                && std::wcscmp(fixed->m_pClassName, name) == 0)
                return true;
        }
        return false;
    };
    std::set<std::wstring> listed;
    for (unsigned int number = 500; number <= 0xFFFE; ++number) {
        const KtDbProxyClass *record = getProxyClassAtClassId(static_cast<unsigned short>(number));
        // The list ends at the first number without a record.
        if (!record)
            break;
        const wchar_t *name = record->m_pClassName;
        if (name
            && (std::wcscmp(name, L"AcDbDxfZombieObject") == 0
                || std::wcscmp(name, L"AcDbDxfZombieEntity") == 0))
            continue;
        if (name)
            listed.insert(name);
        const bool inUse = fixedInUse(name);
        KtRxClass *cls = version <= 30 ? getRxClassAtClassName(name) : nullptr;
        // A class may supply another application name for the target version. Above version 30, or
        // without a callback, the record's own name is written.
        AppNameChangeFuncPtr callback = cls ? cls->appNameCallbackPtr() : nullptr;
        if (!callback) {
            (void)writeClassInfo(filer, record, record->m_pAppName, version, inUse);
            continue;
        }
        wchar_t *newName = nullptr;
        callback(cls, newName, version);
        (void)writeClassInfo(filer, record, newName ? newName : record->m_pAppName, version, inUse);
        // The callback's buffer belongs to this method and is freed only after the entry has been
        // written from it. A null result means that the record's name was used and there is
        // nothing to free.
        if (newName) {
            void *buffer = newName;
            ktutDelBuffer(buffer);
        }
    }
    if (version <= 23) {
        for (unsigned short number = firstListedFixed; number <= 82; ++number) {
            const KtDbProxyClass *record = getProxyClassAtClassId(number);
            if (!record || record->m_instanceCount == 0
                || (record->m_pClassName && listed.count(record->m_pClassName) != 0))
                continue;
            // Fixed class 81 is written with this application name instead of the one in its
            // record.
            const wchar_t *appName = number == 81 ? L"PvVBA" : record->m_pAppName;
            (void)writeClassInfo(filer, record, appName, version);
        }
    }
    return filer->filerStatus();
}

namespace {

// Reads the next group and checks its code; false when reading fails or the code differs.
bool readClassGroup(KtDbDxfFiler *filer, resbuf &rb, short code)
{
    return filer->readResBuf(&rb) == Tavo::eOk && rb.restype == code;
}

// A std::wstring must not be built from a null pointer, so a group without text becomes an empty
// string.
std::wstring classGroupText(const resbuf &rb)
{
    return rb.resval.rstring ? std::wstring(rb.resval.rstring) : std::wstring();
}

} // namespace

// Reads CLASS entries until another group turns up. The groups of an entry must come in the order
// writeClassInfo uses; the first one missing or out of place sets an error on the filer and ends
// the load, while the classes added before it stay in the dictionary.
Tavo::ErrorStatus KtDbClassDictionary::dxfin(KtDbDxfFiler *filer)
{
    if (!filer)
        return Tavo::eInvalidInput;
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    resbuf rb{};
    Tavo::ErrorStatus es = filer->readResBuf(&rb);
    while (es == Tavo::eOk && rb.restype == 0 && rb.resval.rstring
           && std::wcscmp(rb.resval.rstring, L"CLASS") == 0) {
        if (!readClassGroup(filer, rb, 1)) {
            (void)filer->setError(L"");
            return filer->filerStatus();
        }
        std::wstring dxfName = classGroupText(rb);
        // The name 2000 files give the data table class (see writeClassInfo).
        if (version == KtDb::kDwgAC1015 && dxfName == L"ACDBDATATABLE")
            dxfName = L"DATATABLE";
        if (!readClassGroup(filer, rb, 2)) {
            (void)filer->setError(L"");
            return filer->filerStatus();
        }
        const std::wstring className = classGroupText(rb);
        if (!readClassGroup(filer, rb, 3)) {
            (void)filer->setError(L"");
            return filer->filerStatus();
        }
        const std::wstring appName = classGroupText(rb);
        if (!readClassGroup(filer, rb, 90)) {
            (void)filer->setError(L"");
            return filer->filerStatus();
        }
        // Bit 0x8000 is taken out below before the flags are stored, depending on the version. In
        // an R13 file 0x8401 becomes 0x0401, but 0x0401 without the bit becomes 0. In a 2000 file
        // of release 4 or later 0x8401 also becomes 0x0401, while an earlier release keeps it as
        // it is.
        unsigned int flags = static_cast<unsigned int>(rb.resval.rlong);
        // The instance count is read to stay in step with the groups, but its value is not stored.
        if (version >= 24 && !readClassGroup(filer, rb, 91)) {
            (void)filer->setError(L"");
            return filer->filerStatus();
        }
        if (!readClassGroup(filer, rb, 280)) {
            (void)filer->setError(L"");
            return filer->filerStatus();
        }
        const bool wasAProxy = rb.resval.rint != 0;
        if (!readClassGroup(filer, rb, 281)) {
            (void)filer->setError(L"");
            return filer->filerStatus();
        }
        const bool isAnEntity = rb.resval.rint != 0;
        // R13 files flag the flags as valid with bit 0x8000; 2000 files from release 4 on use
        // the bit to mark a class without instances.
        if (version == KtDb::kDwgAC1012)
            flags = (flags & 0x8000) ? (flags & 0x7FFF) : 0;
        else if (version == KtDb::kDwgAC1015 && release >= 4 && (flags & 0x8000))
            flags &= ~0x8000u;
        // The number follows the position in the file, as objects refer to their class by it. It
        // is used up even when addClass rejects an empty class name, so the classes after it keep
        // their places. No application is loaded at this point.
        const unsigned short number = ++m_lastClassId;
        (void)addClass(number, className.c_str(), dxfName.c_str(), appName.c_str(), flags,
                       isAnEntity, wasAProxy, version, release, false);
        es = filer->readResBuf(&rb);
    }
    // The loop has read one group too many, the one that ended it. It is put back for the next
    // reader, unless the filer has failed.
    if (filer->filerStatus() == Tavo::eOk)
        (void)filer->pushBackItem();
    return filer->filerStatus();
}

// Runtime classes are registered once for the whole process, so there is no second look-up in the
// drawing. The other look-ups of this class ask the process-wide map first and the drawing's own
// maps only after that, so a fixed class wins over a drawing's record of the same name.
KtRxClass *KtDbClassDictionaryEx::getRxClassAtClassName(const wchar_t *className) const
{
    return KtDbDwgClassMap::ktdbDwgClassMap()->getRxClassAtClassName(className);
}

KtRxClass *KtDbClassDictionaryEx::getRxClassAtDxfName(const wchar_t *dxfName) const
{
    if (KtRxClass *cls = KtDbDwgClassMap::ktdbDwgClassMap()->getRxClassAtDxfName(dxfName))
        return cls;
    return KtDbClassDictionary::getRxClassAtDxfName(dxfName);
}

KtRxClass *KtDbClassDictionaryEx::getRxClassAtClassId(unsigned short classId) const
{
    if (KtRxClass *cls = KtDbDwgClassMap::ktdbDwgClassMap()->getRxClassAtClassId(classId))
        return cls;
    return KtDbClassDictionary::getRxClassAtClassId(classId);
}

KtRxClass *KtDbClassDictionaryEx::getRxClassAtProxyClass(const KtDbProxyClass *record) const
{
    if (KtRxClass *cls = KtDbDwgClassMap::ktdbDwgClassMap()->getRxClassAtProxyClass(record))
        return cls;
    return KtDbClassDictionary::getRxClassAtProxyClass(record);
}

KtDbProxyClass *KtDbClassDictionaryEx::getProxyClassAtClassName(const wchar_t *className) const
{
    if (KtDbProxyClass *r = KtDbDwgClassMap::ktdbDwgClassMap()->getProxyClassAtClassName(className))
        return r;
    return ownAtClassName(className);
}

KtDbProxyClass *KtDbClassDictionaryEx::getProxyClassAtDxfName(const wchar_t *dxfName) const
{
    if (KtDbProxyClass *r = KtDbDwgClassMap::ktdbDwgClassMap()->getProxyClassAtDxfName(dxfName))
        return r;
    return ownAtDxfName(dxfName);
}

KtDbProxyClass *KtDbClassDictionaryEx::getProxyClassAtClassId(unsigned short classId) const
{
    if (KtDbProxyClass *r = KtDbDwgClassMap::ktdbDwgClassMap()->getProxyClassAtClassId(classId))
        return r;
    return ownAtClassId(classId);
}

KtDbProxyClass *KtDbClassDictionaryEx::getProxyClassByRxClass(const KtRxClass *cls) const
{
    if (KtDbProxyClass *r = KtDbDwgClassMap::ktdbDwgClassMap()->getProxyClassByRxClass(cls))
        return r;
    return ownByRxClass(cls);
}

// Looks a class up through a small cache whose entries hold only for one state of all maps. After
// any change the whole cache is emptied, since a stored pointer may belong to a deleted record. A
// class without a record is not remembered and is searched for again each time.
KtDbProxyClass *KtDbClassDictionaryEx::cachedProxyClassByRxClass(const KtRxClass *cls)
{
    if (KtDbProxyClass *record = keptProxyClassByRxClass(cls))
        return record;
    const std::uint64_t generation = mapsGeneration();
    if (generation != m_rxClassCacheGeneration) {
        for (RxClassCacheEntry &entry : m_rxClassCache)
            entry = RxClassCacheEntry{};
        m_rxClassCacheGeneration = generation;
    }
    KtDbProxyClass *record = getProxyClassByRxClass(cls);
    // The look-up may build the process-wide map, which changes the count.
    if (record && generation == mapsGeneration())
        m_rxClassCache[rxClassCacheSlot(cls)] = RxClassCacheEntry{cls, record};
    return record;
}

unsigned short KtDbClassDictionaryEx::getClassIdAtClassName(const wchar_t *className) const
{
    unsigned short id = KtDbDwgClassMap::ktdbDwgClassMap()->getClassIdAtClassName(className);
    return id != kKtDbNoClassId ? id : ownIdByProxyClass(ownAtClassName(className));
}

unsigned short KtDbClassDictionaryEx::getClassIdAtDxfName(const wchar_t *dxfName) const
{
    unsigned short id = KtDbDwgClassMap::ktdbDwgClassMap()->getClassIdAtDxfName(dxfName);
    return id != kKtDbNoClassId ? id : ownIdByProxyClass(ownAtDxfName(dxfName));
}

unsigned short KtDbClassDictionaryEx::getClassIdByProxyClass(const KtDbProxyClass *record) const
{
    unsigned short id = KtDbDwgClassMap::ktdbDwgClassMap()->getClassIdByProxyClass(record);
    return id != kKtDbNoClassId ? id : ownIdByProxyClass(record);
}

// The second look-up goes by name in the drawing's maps, so it also finds records that were never
// bound to the class.
unsigned short KtDbClassDictionaryEx::getClassIdByRxClass(const KtRxClass *cls) const
{
    unsigned short id = KtDbDwgClassMap::ktdbDwgClassMap()->getClassIdByRxClass(cls);
    if (id != kKtDbNoClassId || !cls)
        return id;
    return ownIdByProxyClass(ownAtClassName(cls->name()));
}

// The process-wide map has the first say, and the drawing's maps are bound only when it knows no
// number for the class.
unsigned short KtDbClassDictionaryEx::getClassIdAndRegisterRxClass(const KtRxClass *cls)
{
    unsigned short id = KtDbDwgClassMap::ktdbDwgClassMap()->getClassIdAndRegisterRxClass(cls);
    return id != kKtDbNoClassId ? id : ownRegister(cls);
}

// Gives the class a record in the drawing itself, even when the process-wide map already has one.
// A fixed class then holds a second number in the drawing, and dxfOut lists it once, among the
// drawing's classes.
KtDbProxyClass *KtDbClassDictionaryEx::ownClassRecord(KtRxClass *cls)
{
    if (!cls)
        return nullptr;
    if (KtDbProxyClass *own = ownAtClassName(cls->name()))
        return own;
    return addClass(cls);
}

// Built at the first call. If the constructor throws, the pointer stays null and the next call
// tries again.
KtDbClassDictionary *KtDbDwgClassMap::ktdbDwgClassMap()
{
    if (!g_pDwgClassMap)
        g_pDwgClassMap = new KtDbClassDictionary(true);
    return g_pDwgClassMap;
}

// Record pointers handed out by the process-wide map are invalid after this. The destructor raises
// the map count, which makes the drawings' caches stale, and a later ktdbDwgClassMap call builds a
// new map.
void KtDbDwgClassMap::releaseDwgClassMap()
{
    delete g_pDwgClassMap;
    g_pDwgClassMap = nullptr;
}
