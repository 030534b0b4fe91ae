// Not public: for the library's folders and its tests.
// The maps between class numbers, class names, DXF names, class records and runtime classes.
#pragma once

#include "KtArray.h"
#include "KtDbDwgVersion.h"
#include "KtDbProxyClass.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class KtDbDxfFiler;
class KtRxClass;
class KtRxDynLoadModuleProxy;

/// Class numbers that no class has.
constexpr unsigned short kKtDbNoClassId = 0xFFFF;

/// The class records of a drawing by number, name, DXF name and runtime class. Records made
/// here are owned here; look-ups with unknown keys answer null or kKtDbNoClassId. Names are
/// compared exactly, case included.
class PVDATABASE_EXPORT KtDbClassDictionary
{
public:
    /// Empty, last class number 499; withPredefined adds the fixed classes of the DWG format and
    /// throws the wide text "KtDbClassDictionary - Initialize predefined class fail!" when one
    /// of them is not registered.
    explicit KtDbClassDictionary(bool withPredefined);
    virtual ~KtDbClassDictionary();
    KtDbClassDictionary(const KtDbClassDictionary &) = delete;
    KtDbClassDictionary &operator=(const KtDbClassDictionary &) = delete;

    virtual KtRxClass *getRxClassAtClassName(const wchar_t *className) const;
    virtual KtRxClass *getRxClassAtDxfName(const wchar_t *dxfName) const;
    virtual KtRxClass *getRxClassAtClassId(unsigned short classId) const;
    virtual KtRxClass *getRxClassAtProxyClass(const KtDbProxyClass *record) const;
    virtual KtDbProxyClass *getProxyClassAtClassName(const wchar_t *className) const;
    virtual KtDbProxyClass *getProxyClassAtDxfName(const wchar_t *dxfName) const;
    virtual KtDbProxyClass *getProxyClassAtClassId(unsigned short classId) const;
    virtual KtDbProxyClass *getProxyClassByRxClass(const KtRxClass *cls) const;
    virtual unsigned short getClassIdAtClassName(const wchar_t *className) const;
    virtual unsigned short getClassIdAtDxfName(const wchar_t *dxfName) const;
    virtual unsigned short getClassIdByProxyClass(const KtDbProxyClass *record) const;
    /// Found by the class's name, not through its runtime class.
    virtual unsigned short getClassIdByRxClass(const KtRxClass *cls) const;
    /// Binds a custom class record (number 500 or more) found by cls's DXF name to cls when the
    /// record's class name is cls's name; kKtDbNoClassId otherwise.
    virtual unsigned short getClassIdAndRegisterRxClass(const KtRxClass *cls);

    /// The record of number, made from cls when the number is free; null for a null cls.
    KtDbProxyClass *addPredefinedClass(KtRxClass *cls, unsigned short number);
    /// Numbers a class that has no record yet with the next class number.
    KtDbProxyClass *addClass(KtRxClass *cls);
    /// Records a class read from a file. With loadApplication a class that is not registered
    /// has its application demand-loaded first. Null for a null or empty class name; the record
    /// already holding number is returned unchanged.
    KtDbProxyClass *addClass(unsigned short number, const wchar_t *className,
                             const wchar_t *dxfName, const wchar_t *appName,
                             unsigned int proxyFlags, bool isAnEntity, bool wasAProxy,
                             int dwgVersion, int maintenanceRelease, bool loadApplication);
    /// A record of a class with no runtime class: unregistered, not in the runtime-class map.
    KtDbProxyClass *addUnrecognizedClass(unsigned short number, const wchar_t *className,
                                         const wchar_t *dxfName, const wchar_t *appName,
                                         unsigned int proxyFlags, bool isAnEntity, bool wasAProxy,
                                         int dwgVersion, int maintenanceRelease);
    /// A record of a registered class, named after cls.
    KtDbProxyClass *addRegistedClass(KtRxClass *cls, const wchar_t *dxfName, const wchar_t *appName,
                                     unsigned short number, unsigned int proxyFlags,
                                     bool isAnEntity, bool wasAProxy, int dwgVersion,
                                     int maintenanceRelease);

    /// eOk, or eKeyNotFound when no record has the key or the maps disagree about it (the
    /// record is then kept). The last class number never goes down.
    Tavo::ErrorStatus removeClass(unsigned short classId);
    Tavo::ErrorStatus removeClassByClassName(const wchar_t *className);
    Tavo::ErrorStatus removeClassByDxfName(const wchar_t *dxfName);
    /// The record bound to cls; one that only carries cls's name is not its record.
    Tavo::ErrorStatus removeClassByRxClass(const KtRxClass *cls);
    Tavo::ErrorStatus removeClassByPrxClass(const KtDbProxyClass *record);

    /// Each takes one entry out of one map and answers what it held (null or kKtDbNoClassId).
    KtDbProxyClass *removeFromCId2PrxCls(unsigned short classId);
    KtDbProxyClass *removeFromN2PrxCls(const wchar_t *className);
    KtDbProxyClass *removeFromDN2PrxCls(const wchar_t *dxfName);
    unsigned short removeFromPrxCls2CId(const KtDbProxyClass *record);
    KtDbProxyClass *removeFromRxCls2PrxCls(const KtRxClass *cls);

    /// Frees every record and empties the maps.
    void removeAll();

    /// Binds records whose class became registered; the number of bindings tried.
    unsigned short resurrectClasses();
    /// Unbinds the records of classes about to be destroyed; the number of entries removed.
    unsigned short killClasses();
    /// Appends the recorded classes that module defines; the number appended.
    int findClassesFromModuleProxy(KtRxDynLoadModuleProxy *module, KtArray<KtRxClass *> &out);

    /// The CLASSES section body: custom classes from 500 up, and for versions up to 23 the
    /// used classes among the later fixed ones. The filer status.
    Tavo::ErrorStatus dxfOut(KtDbDxfFiler *filer);
    /// Reads CLASS records until another group 0; a group out of order sets the filer's error.
    /// The filer status.
    Tavo::ErrorStatus dxfin(KtDbDxfFiler *filer);

    unsigned short lastClassId() const { return m_lastClassId; }

    /// Counts the changes of every class dictionary's maps, the process-wide map's included: a
    /// cache of look-ups is good while the count it was filled at still stands.
    static std::uint64_t mapsGeneration()
    {
        return s_mapsGeneration.load(std::memory_order_relaxed);
    }

protected:
    /// Every change of a map calls this.
    static void mapsChanged();

    /// Enters record in the four name and number maps and under cls (when not null).
    void enter(KtDbProxyClass *record, unsigned short number, KtRxClass *cls);
    /// The base look-ups alone, without a subclass's fall-back.
    KtDbProxyClass *ownAtClassName(const wchar_t *className) const;
    KtDbProxyClass *ownAtDxfName(const wchar_t *dxfName) const;
    KtDbProxyClass *ownAtClassId(unsigned short classId) const;
    KtDbProxyClass *ownByRxClass(const KtRxClass *cls) const;
    unsigned short ownIdByProxyClass(const KtDbProxyClass *record) const;
    unsigned short ownRegister(const KtRxClass *cls);

private:
    Tavo::ErrorStatus removeRecord(KtDbProxyClass *record);

    std::unordered_map<std::wstring, KtDbProxyClass *> m_byName;
    std::unordered_map<std::wstring, KtDbProxyClass *> m_byDxfName;
    std::unordered_map<unsigned short, KtDbProxyClass *> m_byId;
    std::unordered_map<const KtDbProxyClass *, unsigned short> m_idOf;
    std::unordered_map<const KtRxClass *, KtDbProxyClass *> m_byRxClass;
    unsigned short m_lastClassId = 499;

    static std::atomic<std::uint64_t> s_mapsGeneration;
};

/// A database's class dictionary: every look-up asks the process-wide class map first, so the
/// records of the fixed classes, and their instance counts, are shared by all databases.
class PVDATABASE_EXPORT KtDbClassDictionaryEx : public KtDbClassDictionary
{
public:
    KtDbClassDictionaryEx() : KtDbClassDictionary(false) {}

    KtRxClass *getRxClassAtClassName(const wchar_t *className) const override;
    KtRxClass *getRxClassAtDxfName(const wchar_t *dxfName) const override;
    KtRxClass *getRxClassAtClassId(unsigned short classId) const override;
    KtRxClass *getRxClassAtProxyClass(const KtDbProxyClass *record) const override;
    KtDbProxyClass *getProxyClassAtClassName(const wchar_t *className) const override;
    KtDbProxyClass *getProxyClassAtDxfName(const wchar_t *dxfName) const override;
    KtDbProxyClass *getProxyClassAtClassId(unsigned short classId) const override;
    KtDbProxyClass *getProxyClassByRxClass(const KtRxClass *cls) const override;
    unsigned short getClassIdAtClassName(const wchar_t *className) const override;
    unsigned short getClassIdAtDxfName(const wchar_t *dxfName) const override;
    unsigned short getClassIdByProxyClass(const KtDbProxyClass *record) const override;
    unsigned short getClassIdByRxClass(const KtRxClass *cls) const override;
    unsigned short getClassIdAndRegisterRxClass(const KtRxClass *cls) override;

    /// The record that this dictionary itself holds under cls's name, the process-wide map
    /// not asked; cls is numbered here (addClass) when there is none. Null for a null cls.
    KtDbProxyClass *ownClassRecord(KtRxClass *cls);

    /// getProxyClassByRxClass, answered from the last few classes found while no class
    /// dictionary (the process-wide map included) has changed since. Not for concurrent use.
    KtDbProxyClass *cachedProxyClassByRxClass(const KtRxClass *cls);

    /// The record cachedProxyClassByRxClass keeps for cls while no class dictionary has changed
    /// since; null otherwise. Never builds the process-wide map, so never throws.
    KtDbProxyClass *keptProxyClassByRxClass(const KtRxClass *cls) const
    {
        const RxClassCacheEntry &entry = m_rxClassCache[rxClassCacheSlot(cls)];
        return entry.cls == cls && cls != nullptr && m_rxClassCacheGeneration == mapsGeneration()
                       ? entry.record
                       : nullptr;
    }

private:
    static constexpr unsigned kRxClassCacheBits = 4;
    static constexpr std::size_t kRxClassCacheSize = std::size_t{1} << kRxClassCacheBits;

    struct RxClassCacheEntry
    {
        const KtRxClass *cls = nullptr;
        KtDbProxyClass *record = nullptr;
    };

    // Classes lie apart in memory at strides that share their low bits: the product's top bits
    // spread them over the slots.
    static std::size_t rxClassCacheSlot(const KtRxClass *cls)
    {
        return static_cast<std::size_t>(
                (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(cls))
                 * 0x9E3779B97F4A7C15ull)
                >> (64 - kRxClassCacheBits));
    }

    RxClassCacheEntry m_rxClassCache[kRxClassCacheSize];
    std::uint64_t m_rxClassCacheGeneration = 0;
};

/// The process-wide class map of the fixed classes.
class PVDATABASE_EXPORT KtDbDwgClassMap
{
public:
    /// Built on first call with the fixed classes; throws as the dictionary's constructor does,
    /// and then no map is kept.
    static KtDbClassDictionary *ktdbDwgClassMap();
    /// Destroys the map; the next ktdbDwgClassMap builds a new one.
    static void releaseDwgClassMap();
};

/// The entry name of the registry's "ClassDictionary" when it is a runtime class; exact name.
PVDATABASE_EXPORT KtRxClass *ktdbRuntimeClassNamed(const wchar_t *name);

/// Writes one CLASS record with appName as its application name. inUse: the class has
/// instances counted on another record of it.
PVDATABASE_EXPORT Tavo::ErrorStatus
writeClassInfo(KtDbDxfFiler *filer, const KtDbProxyClass *record, const wchar_t *appName,
               KtDb::KtDbDwgVersion version, bool inUse = false);
