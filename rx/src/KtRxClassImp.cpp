// Class descriptors: registration by name, linking by parent name and deferred destruction.
#include "KtRxClassImp.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxDictionaryImp.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxLinkedList.h"
#include "KtRxModuleGlobal.h"
#include "KtRxPEClassMap.h"
#include "KtRxString.h"
#include "PvHeap.h"
#include "PvRxFatalText.h"
#include "TavoInternalServices.h"

#include <vector>

KTRX_DEFINE_CLASS(KtRxClass, KtRxObject, L"AcRxClass", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtRxClassImp, KtRxClass, L"KtRxClassImp", L"AcRxClass", 0, 0, 0, nullptr, nullptr,
                  nullptr)

KtArray<KtRxClass *> KtRxClassImp::smDoomedRxClassArray(0, 8);
bool KtRxClassImp::smCheckDoomDependency = true;

namespace {
const wchar_t kRootClassName[] = L"VuRuVuvuvu";

// Kept for the life of the process, like the per-class caches: a second start-up must not
// meet a root class that has gone.
KtRxClass *s_pRootClass = nullptr;

KtRxDictionaryImp *classDictionary()
{
    KtRxModuleGlobal *global = KtRxModuleGlobal::GetInstance();
    return global ? global->m_pClassDictionary : nullptr;
}

KtRxClassImp *asImp(const KtRxObject *object)
{
    return KtRxClassImp::cast(object);
}

// Registrations that wait for the runtime system or for their parents. A plain array: a library
// may add to it from its static initialiser, before or after this one's, and take itself out
// from its static destructor.
using PendingRegistration = bool (*)();
constexpr int kMaxPendingRegistrations = 16;
PendingRegistration s_pendingRegistrations[kMaxPendingRegistrations] = {};
bool s_runningPendingRegistrations = false;

// Each kept registration that now succeeds is forgotten. One that builds the hierarchy itself
// comes back to ktrxBuildClassHierarchy, which then runs none of them again.
void runPendingRegistrations()
{
    if (s_runningPendingRegistrations || !classDictionary())
        return;
    s_runningPendingRegistrations = true;
    try {
        for (PendingRegistration &pending : s_pendingRegistrations) {
            PendingRegistration registerClasses = pending;
            if (registerClasses && registerClasses())
                pending = nullptr;
        }
    } catch (...) {
        s_runningPendingRegistrations = false;
        throw;
    }
    s_runningPendingRegistrations = false;
}
} // namespace

bool ktrxRegisterClassesWhenReady(bool (*registerClasses)())
{
    if (!registerClasses)
        return false;
    if (classDictionary() && registerClasses()) {
        ktrxForgetPendingClasses(registerClasses);
        return true;
    }
    for (PendingRegistration pending : s_pendingRegistrations) {
        if (pending == registerClasses)
            return true;
    }
    for (PendingRegistration &pending : s_pendingRegistrations) {
        if (!pending) {
            pending = registerClasses;
            return true;
        }
    }
    return false;
}

void ktrxForgetPendingClasses(bool (*registerClasses)())
{
    if (!registerClasses)
        return;
    for (PendingRegistration &pending : s_pendingRegistrations) {
        if (pending == registerClasses)
            pending = nullptr;
    }
}

KtRxClass *KtRxObject::desc()
{
    return s_pRootClass;
}

KtRxObject *_DummyRxObjectProducer()
{
    return nullptr;
}

KtRxClass *newKtRxClass(const wchar_t *name, const wchar_t *parentName, int proxyFlags,
                        KtRxObjectFactory factory, const wchar_t *dxfName, const wchar_t *appName)
{
    return KtRxClassImp::createClass(name, parentName, 0, 0, proxyFlags, factory, dxfName, appName,
                                     nullptr);
}

KtRxClass *newKtRxClass(const wchar_t *name, const wchar_t *parentName, int dwgVersion,
                        int maintenanceVersion, int proxyFlags, KtRxObjectFactory factory,
                        const wchar_t *dxfName, const wchar_t *appName,
                        AppNameChangeFuncPtr callback)
{
    return KtRxClassImp::createClass(name, parentName, dwgVersion, maintenanceVersion, proxyFlags,
                                     factory, dxfName, appName, callback);
}

void ktrxBuildClassHierarchy()
{
    KtRxDictionaryImp *classes = classDictionary();
    if (!classes)
        return;
    runPendingRegistrations();
    KtRxDictionaryIterator *it = classes->newIterator(KtRx::kDictSorted);
    try {
        for (; !it->done(); it->next())
            KtRxClassImp::initializeHierarchy(static_cast<KtRxClass *>(it->object()), classes);
    } catch (...) {
        delete it;
        throw;
    }
    delete it;
}

void deleteKtRxClass(KtRxClass *cls)
{
    if (cls)
        KtRxClassImp::cacheDoomedRxClass(cls);
}

KtRxClass *InitRxRootObject()
{
    if (s_pRootClass)
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kRootClassExists);
    s_pRootClass = KtRxClassImp::createClass(kRootClassName, nullptr, 0, 0, 0, nullptr, nullptr,
                                             nullptr, nullptr);
    return s_pRootClass;
}

KtRxClass *KtRxClassImp::createClass(const wchar_t *name, const wchar_t *parentName, int dwgVersion,
                                     int maintenanceVersion, int proxyFlags,
                                     KtRxObjectFactory factory, const wchar_t *dxfName,
                                     const wchar_t *appName, AppNameChangeFuncPtr callback)
{
    KtRxDictionaryImp *classes = classDictionary();
    if (!name || !*name || !classes)
        return nullptr;
    KtRxClassImp *cls = new KtRxClassImp;
    cls->m_pName = _pvStrdup(name);
    cls->m_pParentName = parentName ? _pvStrdup(parentName) : nullptr;
    cls->m_pDxfName = dxfName ? _pvStrdup(dxfName) : nullptr;
    cls->m_pAppName = appName ? _pvStrdup(appName) : nullptr;
    cls->m_factory = factory ? factory : _DummyRxObjectProducer;
    cls->m_appNameCallback = callback;
    cls->m_dwgVersion = dwgVersion;
    cls->m_maintenanceVersion = maintenanceVersion;
    cls->m_proxyFlags = proxyFlags;

    unsigned int id = 0;
    KtRxObject *previous = classes->atPut(name, cls, id);
    if (previous) {
        // The name was taken (the dictionary ignores case): the registered class stays.
        KtRxObject *fresh = classes->atPut(name, previous, id);
        delete fresh;
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kClassRegisteredTwice);
    }

    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    KtRxDynLoadModuleProxy *module = internal ? internal->getCurrentLoadingModule() : nullptr;
    if (module && module->isInitialising())
        cls->m_pModule = module;
    return cls;
}

void KtRxClassImp::initializeHierarchy(KtRxClass *cls, KtRxDictionaryImp *classDictionary)
{
    KtRxClassImp *imp = asImp(cls);
    if (!imp || !imp->m_pParentName)
        return;
    KtRxClass *parent = static_cast<KtRxClass *>(classDictionary->at(imp->m_pParentName));
    if (!parent) {
        if (cls == s_pRootClass)
            return;
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kClassRegisterOrder);
    }
    imp->m_pParent = parent;
    _pvStrdupFree(imp->m_pParentName);
    imp->m_pParentName = nullptr;
    if (KtRxClassImp *parentImp = asImp(parent))
        parentImp->addSubRxClass(cls);
}

void KtRxClassImp::addSubRxClass(KtRxClass *child)
{
    if (!m_pChildren)
        m_pChildren = new KtRxLinkedList;
    m_pChildren->addTail(child);
    KtRxClassImp *childImp = asImp(child);
    if (!m_pPEMap || !childImp)
        return;
    for (const auto &entry : m_pPEMap->store())
        childImp->subAddX(static_cast<const KtRxClass *>(entry.first), entry.second, entry.second);
}

void KtRxClassImp::cacheDoomedRxClass(KtRxClass *cls)
{
    smDoomedRxClassArray.append(cls);
}

void KtRxClassImp::reprieveDoomedRxClass(KtRxClass *cls)
{
    for (KtRxClass *kept = cls; kept; kept = kept->myParent()) {
        for (int i = smDoomedRxClassArray.logicalLength() - 1; i >= 0; --i) {
            if (smDoomedRxClassArray[i] == kept)
                smDoomedRxClassArray.removeAt(i);
        }
    }
}

void KtRxClassImp::clearDoomedRxClasses()
{
    smDoomedRxClassArray.setLogicalLength(0);
}

int KtRxClassImp::getDoomedRxClassCount()
{
    return smDoomedRxClassArray.logicalLength();
}

KtRxClass *KtRxClassImp::getDoomedRxClass(int index)
{
    if (index < 0 || index >= smDoomedRxClassArray.logicalLength())
        return nullptr;
    return smDoomedRxClassArray[index];
}

void KtRxClassImp::checkDoomDependency()
{
    if (m_pChildren && m_pChildren->count() != 0)
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kClassDeleteOrder);
}

void KtRxClassImp::destroyDoomedRxClasses(bool checkDependency)
{
    struct FlagRestorer
    {
        bool saved;

        ~FlagRestorer() { smCheckDoomDependency = saved; }
    } restorer{smCheckDoomDependency};

    smCheckDoomDependency = checkDependency;

    KtRxDictionaryImp *classes = classDictionary();
    int done = 0;
    try {
        for (; done < smDoomedRxClassArray.logicalLength(); ++done) {
            KtRxClass *cls = smDoomedRxClassArray[done];
            if (!cls)
                continue;
            // A class doomed twice stays in the list twice; destroy it once.
            for (int later = done + 1; later < smDoomedRxClassArray.logicalLength(); ++later) {
                if (smDoomedRxClassArray[later] == cls)
                    smDoomedRxClassArray[later] = nullptr;
            }
            // The order check runs before anything is taken apart, so a wrong order is an
            // ordinary fatal error and leaves the class registered and whole.
            // Without the check (shut-down) the descriptor of KtRxClassImp itself may be gone,
            // so the kind test is made only with it.
            if (smCheckDoomDependency) {
                if (KtRxClassImp *imp = asImp(cls))
                    imp->checkDoomDependency();
            }
            if (classes && classes->at(cls->name()) == cls)
                classes->remove(cls->name());
            delete cls;
        }
    } catch (...) {
        // Keep the classes not yet destroyed; the destroyed ones must never be met again.
        for (int i = 0; i < done; ++i)
            smDoomedRxClassArray.removeAt(0);
        throw;
    }
    smDoomedRxClassArray.setLogicalLength(0);
}

KtRxClassImp::~KtRxClassImp()
{
    if (smCheckDoomDependency) {
        if (KtRxClassImp *parent = asImp(m_pParent)) {
            if (parent->m_pChildren)
                parent->m_pChildren->removeAt(static_cast<KtRxObject *>(this));
        }
        if (m_extensionKey) {
            if (KtRxDictionaryImp *classes = classDictionary()) {
                KtRxDictionaryIterator *it = classes->newIterator(KtRx::kDictCollated);
                for (; !it->done(); it->next()) {
                    KtRxClassImp *other = asImp(it->object());
                    if (other && other->m_pPEMap)
                        other->m_pPEMap->remove(this);
                }
                delete it;
            }
        }
    }
    delete m_pChildren;
    delete m_pPEMap;
    _pvStrdupFree(m_pParentName);
    _pvStrdupFree(m_pName);
    _pvStrdupFree(m_pDxfName);
    _pvStrdupFree(m_pAppName);
    m_pParent = nullptr;
    m_pChildren = nullptr;
    m_pPEMap = nullptr;
    m_pModule = nullptr;
}

void KtRxClassImp::getClassVersion(int &dwgVersion, int &maintenanceVersion) const
{
    dwgVersion = m_dwgVersion;
    maintenanceVersion = m_maintenanceVersion;
}

bool KtRxClassImp::isDerivedFrom(const KtRxClass *other) const
{
    return derives(this, other);
}

int KtRxClassImp::comparedTo(const KtRxObject *other) const
{
    if (!other)
        return KtRx::kNotOrderable;
    if (other == this)
        return KtRx::kEqual;
    const KtRxClassImp *imp = asImp(other);
    if (!imp)
        return KtRx::kNotOrderable;
    KtRxString mine(m_pName, false);
    KtRxString theirs(imp->m_pName, false);
    return mine.comparedTo(&theirs);
}

KtRxPEClassMap *KtRxClassImp::getPEObjectMap()
{
    if (!m_pPEMap)
        m_pPEMap = new KtRxPEClassMap;
    return m_pPEMap;
}

const KtRxPEClassMap *KtRxClassImp::getPEObjectMap() const
{
    return const_cast<KtRxClassImp *>(this)->getPEObjectMap();
}

KtRxObject *KtRxClassImp::queryX(const KtRxClass *key)
{
    if (!key || !m_pPEMap)
        return nullptr;
    return m_pPEMap->find(key);
}

KtRxObject *KtRxClassImp::getX(const KtRxClass *key)
{
    KtRxObject *ext = queryX(key);
    if (!ext)
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kNoProtocolExtension);
    return ext;
}

KtRxObject *KtRxClassImp::delX(KtRxClass *key)
{
    return addX(key, nullptr);
}

KtRxObject *KtRxClassImp::addX(KtRxClass *key, KtRxObject *ext)
{
    if (!key)
        return nullptr;
    // Removing an extension falls back to what the class inherits.
    if (!ext)
        ext = m_pParent ? m_pParent->queryX(key) : nullptr;
    KtRxObject *old = queryX(key);
    subAddX(key, ext, old);
    return old;
}

void KtRxClassImp::subAddX(const KtRxClass *key, KtRxObject *newObj, KtRxObject *oldObj)
{
    KtRxPEClassMap *map = getPEObjectMap();
    KtRxObject *current = map->find(key);
    bool hasOwn = current && current != oldObj;
    if (!hasOwn) {
        if (KtRxClassImp *keyImp = asImp(key))
            keyImp->m_extensionKey = 1;
        map->setAt(key, newObj);
    }
    if (!m_pChildren)
        return;
    KtRxIterator *it = m_pChildren->newIterator();
    for (; !it->done(); it->next()) {
        if (KtRxClassImp *child = asImp(it->object()))
            child->subAddX(key, newObj, oldObj);
    }
    delete it;
}

bool KtRxClassImp::addObjectContextMenu(const KtRxObject *context, const void *data)
{
    if (!context || !data)
        return false;
    for (const auto &entry : m_contextMenus) {
        if (entry.second == data)
            return false;
    }
    m_contextMenus.emplace(context, data);
    return true;
}

bool KtRxClassImp::removeObjectContextMenu(const KtRxObject *context)
{
    return context && m_contextMenus.erase(context) != 0;
}
