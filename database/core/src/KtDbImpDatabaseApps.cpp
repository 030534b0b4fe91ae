// A database's side of module loading and unloading: placeholders come back to life when their
// classes arrive, and objects of classes that go become placeholders.

#include "KtDbAppAware.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbProxyConversion.h"
#include "KtDbStub.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"

#include <vector>

namespace {

// Looks the linker up in the system registry on each call and keeps no pointer to it. The result
// is null without a module global, a registry or a DynamicLinker entry, so callers must test it.
KtRxDynamicLinkerImp *appLinker()
{
    KtRxDictionary *registry = KtRxModuleGlobal::GetInstance() ? ktrxSysRegistry() : nullptr;
    return registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
}

// Compares class descriptors for identity, so an object of a class derived from a placeholder
// class does not count. A null class gives false.
bool appIsUndead(const KtRxClass *cls)
{
    return cls && (cls == KtDbUndeadEntity::desc() || cls == KtDbUndeadObject::desc());
}

} // namespace

void KtDbAppAware::rxAppLoaded(const wchar_t *moduleName)
{
    // The notice carries over to the database's implementation object; when of() yields null it is
    // dropped.
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase))
        imp->appLoaded(moduleName);
}

void KtDbAppAware::rxAppWillBeUnloaded(const wchar_t *moduleName)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase))
        imp->appWillBeUnloaded(moduleName);
}

void KtDbAppAware::rxAppUnloaded(const wchar_t *moduleName)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase))
        imp->appUnloaded(moduleName);
}

void KtDbAppAware::rxAppUnloadAborted(const wchar_t *moduleName)
{
    if (KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase))
        imp->appUnloadAborted(moduleName);
}

void KtDbImpDatabase::registerAppAware()
{
    KtRxDynamicLinkerImp *linker = appLinker();
    // A second call while registered changes nothing, so the database holds at most one notifier.
    // Without a linker none is made.
    if (!linker || m_pAppAware)
        return;
    m_pAppAware = new KtDbAppAware(m_pOwner);
    linker->addDbAppAware(m_pAppAware);
}

void KtDbImpDatabase::unregisterAppAware()
{
    // Comes before the early return so that recorded graphics are freed even when no notifier was
    // ever registered.
    clearUnloadMap();
    if (!m_pAppAware)
        return;
    // The linker must let go of the notifier before it is deleted, or it would keep a dangling
    // pointer. With no linker left, the deletion still happens.
    if (KtRxDynamicLinkerImp *linker = appLinker())
        linker->removeDbAppAware(m_pAppAware);
    delete m_pAppAware;
    m_pAppAware = nullptr;
}

void KtDbImpDatabase::clearUnloadMap()
{
    // The map owns its buffers. A null value stands for an object without recorded graphics, and
    // deleting it does nothing.
    for (auto &entry : m_unloadMap)
        delete entry.second;
    m_unloadMap.clear();
}

void KtDbImpDatabase::appLoaded(const wchar_t *)
{
    // Classes come first: the handle table is walked only when at least one class was resurrected.
    if (m_pHandleTable && m_pClassDictionary && m_pClassDictionary->resurrectClasses() > 0)
        tryToResurrectObjects();
}

// Notes which loaded objects belong to the departing module and records their graphics while the
// classes are still there. The result waits in m_unloadMap until appUnloaded uses it or
// appUnloadAborted drops it.
void KtDbImpDatabase::appWillBeUnloaded(const wchar_t *moduleName)
{
    clearUnloadMap();
    if (!m_pHandleTable || !m_pClassDictionary)
        return;
    KtRxDynamicLinkerImp *linker = appLinker();
    KtRxDynLoadModuleProxy *module =
            linker && moduleName ? linker->findRxModuleProxyByModuleName(moduleName, false)
                                 : nullptr;
    KtArray<KtRxClass *> classes;
    if (!module || m_pClassDictionary->findClassesFromModuleProxy(module, classes) == 0)
        return;
    const PvDbProxyGraphicsHooks &hooks = PvDbProxyGraphicsHooks::current();
    KtDbStubTableIterator it(m_pHandleTable, true);
    for (KtDbStub *stub = it.stub(); stub; stub = it.next(true)) {
        KtDbObject *object = stub->object();
        // The match is on the object's exact class: one derived from a listed class is taken only
        // if its own class is listed too.
        if (!object || appIsUndead(object->isA()) || !classes.contains(object->isA()))
            continue;
        // Assigning to an existing entry would lose its buffer without freeing it.
        if (m_unloadMap.count(stub))
            continue;
        KtArray<unsigned char> *graphics = nullptr;
        if (ktrxIsKindOf(object, KtDbEntity::desc()) && hooks.recordGraphics) {
            std::vector<unsigned char> bytes;
            if (hooks.recordGraphics(static_cast<KtDbEntity *>(object), 2, bytes)) {
                graphics = new KtArray<unsigned char>;
                for (unsigned char byte : bytes)
                    graphics->append(byte);
            }
        }
        // The stub is entered even with null graphics. If the module has one entity that records
        // 40 bytes and one non-entity object, the map gets two entries: a 40-byte buffer and a
        // null.
        m_unloadMap[stub] = graphics;
    }
}

void KtDbImpDatabase::appUnloaded(const wchar_t *)
{
    // With no class killed, there is nothing to turn into placeholders and the recordings are only
    // freed.
    if (m_pHandleTable && m_pClassDictionary && m_pClassDictionary->killClasses() > 0)
        tryToDoomedObjects();
    else
        clearUnloadMap();
}

void KtDbImpDatabase::appUnloadAborted(const wchar_t *)
{
    clearUnloadMap();
}

void KtDbImpDatabase::tryToDoomedObjects()
{
    // Entry by entry, in id order; each entry's buffer goes with it.
    while (!m_unloadMap.empty()) {
        auto first = m_unloadMap.begin();
        KtDbStub *stub = first->first;
        KtArray<unsigned char> *graphics = first->second;
        // The entry leaves the map before the object is doomed, so the loop always advances and
        // clearUnloadMap cannot free this buffer a second time.
        m_unloadMap.erase(first);
        std::vector<unsigned char> bytes;
        if (graphics) {
            for (int i = 0; i < graphics->length(); ++i)
                bytes.push_back((*graphics)[i]);
            delete graphics;
        }
        (void)pvDbDoomObject(KtDbObjectId(stub), graphics ? &bytes : nullptr);
    }
}

void KtDbImpDatabase::tryToResurrectObjects()
{
    if (!m_pHandleTable)
        return;
    // The walk first: a resurrection changes what the stubs hold.
    std::vector<KtDbStub *> undead;
    KtDbStubTableIterator it(m_pHandleTable, true);
    for (KtDbStub *stub = it.stub(); stub; stub = it.next(true)) {
        // Objects not yet read from the file are passed over.
        if (stub->isSet(KtDbStub::kStillInFile))
            continue;
        KtDbObject *object = stub->object();
        if (object && appIsUndead(object->isA()))
            undead.push_back(stub);
    }
    // Each result is ignored, so one placeholder that cannot be revived does not hold up the rest.
    for (KtDbStub *stub : undead)
        (void)pvDbResurrectPlaceholder(KtDbObjectId(stub));
}
