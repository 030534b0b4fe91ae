// The solid modeler's manager and the modeler functions of the database library.

#include "KtGeMatrix3d.h"
#include "PvDbModuleFile.h"
#include "PvKernel32.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerMgr.h"
#include "TavoSpaAcisSubEntity.h"

#include <string>

namespace {

// Loads the modeler module on demand and routes the database library's modeler calls to it. A
// single manager, made on first use, holds the module object and the library it came from; the
// free functions fetch the module through it, so even a plain query may load the library. Without
// a module they return an error status, false, 0.0 or a null id. A use count is kept beside this,
// but unloading happens when the manager is destroyed, whatever the count.
TavoSpaModelerMgr *g_spaModelerMgr = nullptr;
// Cleared by start() when the library or its entry point is not found. A later successful start()
// does not set it again; pvSetHasSpaModeler() does.
bool g_hasSpaModeler = true;
constexpr const wchar_t *kSpaModelerDefaultFile = L"PvSpaModeler.dll";
std::wstring g_spaModelerFile = kSpaModelerDefaultFile;

TavoSpaModeler *spaModelerOrNull()
{
    return getSpaModelerMgr()->getTavoSpaModeler();
}

} // namespace

TavoSpaModelerMgr::TavoSpaModelerMgr() = default;

TavoSpaModelerMgr::~TavoSpaModelerMgr()
{
    unload();
}

bool TavoSpaModelerMgr::start()
{
    // Also true for a module object that pvInstallSpaModeler() put in, so no library is loaded
    // over it.
    if (m_module)
        return true;
    const std::wstring file = pvDbModuleBesideLibrary(g_spaModelerFile.c_str());
    HMODULE library = file.empty() ? nullptr : LoadLibrary(file.c_str());
    if (!library) {
        g_hasSpaModeler = false;
        return false;
    }
    const auto create = reinterpret_cast<PvCreateTavoSpaModelerProc>(
            GetProcAddress(library, "createTavoSpaModeler"));
    if (!create) {
        FreeLibrary(library);
        g_hasSpaModeler = false;
        return false;
    }
    TavoSpaModeler *module = create();
    if (!module) {
        // The module is there but would not work: the flag stays as it was.
        FreeLibrary(library);
        return false;
    }
    // A test that took the module object away leaves the file loaded: one hold on it is kept.
    if (m_library)
        FreeLibrary(static_cast<HMODULE>(m_library));
    // Both members are set before initialize() runs, so a call that comes back to the manager from
    // there finds the module and does not load it a second time.
    m_module = module;
    m_library = library;
    if (m_module->initialize()) {
        try {
            (void)pvSpaPrepareTempFileName();
        } catch (...) {
            // The name is made again by the first transfer that needs it.
        }
    }
    return true;
}

TavoSpaModeler *TavoSpaModelerMgr::getTavoSpaModeler()
{
    if (!m_module)
        start();
    return m_module;
}

TavoSpaModeler *TavoSpaModelerMgr::loadSpaModeler()
{
    return getTavoSpaModeler();
}

void TavoSpaModelerMgr::startSpaModeler()
{
    // One start counts once: from a count of 0, two calls here and one endSpaModeler() go 0, 1, 1,
    // 0.
    if (m_started)
        return;
    if (m_count > 0 || m_module)
        ++m_count;
    else if (start() && m_module)
        ++m_count;
    m_started = true;
}

void TavoSpaModelerMgr::endSpaModeler()
{
    if (!m_started)
        return;
    if (m_count > 0)
        --m_count;
    m_started = false;
}

int TavoSpaModelerMgr::addSpaModelerCount()
{
    // Loads only if there is neither a count nor a module. A failed load returns 0 and leaves the
    // count at 0; otherwise the new count is returned, 1 for the first user and 2 for the next.
    if (m_count == 0 && !m_module && (!start() || !m_module))
        return 0;
    return ++m_count;
}

int TavoSpaModelerMgr::decrSpaModelerCount()
{
    // Entities may still hold bodies of the module when the count falls to 0; they free them
    // through it, so it is unloaded at shut-down only.
    if (m_count > 0)
        --m_count;
    return m_count;
}

void TavoSpaModelerMgr::unload()
{
    // A module object installed without a library is left alone here: it is neither terminated nor
    // deleted.
    if (!m_library)
        return;
    // The object was created by the library, so it is terminated and deleted while that code is
    // still mapped; FreeLibrary comes last.
    if (m_module) {
        m_module->terminate();
        delete m_module;
        m_module = nullptr;
    }
    FreeLibrary(static_cast<HMODULE>(m_library));
    m_library = nullptr;
}

TavoSpaModelerMgr *getSpaModelerMgr()
{
    if (!g_spaModelerMgr)
        g_spaModelerMgr = new TavoSpaModelerMgr;
    return g_spaModelerMgr;
}

void destroySharedData()
{
    // The destructor unloads the module. With the pointer back at null, the next
    // getSpaModelerMgr() makes a fresh manager with its own count.
    delete g_spaModelerMgr;
    g_spaModelerMgr = nullptr;
}

bool pvHasSpaModeler()
{
    return g_hasSpaModeler;
}

bool pvSetHasSpaModeler(bool has)
{
    // The old value is returned so that a caller can put it back afterwards.
    const bool old = g_hasSpaModeler;
    g_hasSpaModeler = has;
    return old;
}

void pvSetSpaModelerFileName(const wchar_t *fileName)
{
    // Null restores the default name. A module that is already loaded stays; the name is read at
    // the next load.
    g_spaModelerFile = fileName ? fileName : kSpaModelerDefaultFile;
}

const wchar_t *pvSpaModelerFileName()
{
    // Points into the global string, so it is valid until the name is next set.
    return g_spaModelerFile.c_str();
}

TavoSpaModeler *pvInstallSpaModeler(TavoSpaModeler *module)
{
    // Swaps the object alone and leaves the library hold as it is. The manager no longer deletes
    // the returned object; with null installed, the next request for the modeler runs start()
    // again.
    TavoSpaModelerMgr *manager = getSpaModelerMgr();
    TavoSpaModeler *old = manager->m_module;
    manager->m_module = module;
    return old;
}

int ktdbModelerStart()
{
    return getSpaModelerMgr()->addSpaModelerCount();
}

int ktdbModelerEnd()
{
    return getSpaModelerMgr()->decrSpaModelerCount();
}

bool ktdbIsModelerStarted()
{
    return getSpaModelerMgr()->isLoaded();
}

void ktdbCleanAcisData()
{
    // Tests the pointer itself, since getSpaModelerMgr() would create a manager just to destroy
    // it.
    if (!g_spaModelerMgr) {
        pvSpaReleaseTempFileName();
        return;
    }
    g_spaModelerMgr->decrSpaModelerCount();
    destroySharedData();
    pvSpaReleaseTempFileName();
}

void startSpaModeler()
{
    getSpaModelerMgr()->startSpaModeler();
}

void endSpaModeler()
{
    getSpaModelerMgr()->endSpaModeler();
}

Tavo::ErrorStatus ktdbAcisSaveEntityToDwgFiler(KtDbDwgFiler *filer, TavoSpaEntity *entity)
{
    if (!spaModelerOrNull())
        return Tavo::eGeneralModelingFailure;
    return pvSpaSaveEntToDwgFiler(filer, entity);
}

Tavo::ErrorStatus ktdbAcisRestoreEntityFromDwgFiler(TavoSpaEntity *&entity, KtDbDwgFiler *filer)
{
    // Cleared first, so that a missing modeler does not leave the caller with an old pointer.
    entity = nullptr;
    if (!spaModelerOrNull())
        return Tavo::eGeneralModelingFailure;
    return pvSpaReadEntFromDwgFiler(entity, filer);
}

Tavo::ErrorStatus ktdbAcisSaveEntityToDxfFiler(KtDbDxfFiler *filer, TavoSpaEntity *entity)
{
    if (!spaModelerOrNull())
        return Tavo::eGeneralModelingFailure;
    return pvSpaWriteEntToDxfFiler(entity, filer);
}

Tavo::ErrorStatus ktdbAcisRestoreEntityFromDxfFiler(TavoSpaEntity *&entity, KtDbDxfFiler *filer)
{
    entity = nullptr;
    if (!spaModelerOrNull())
        return Tavo::eGeneralModelingFailure;
    return pvSpaReadEntFromDxfFiler(entity, filer);
}

void ktdbAcisSetDeleteBulletins(bool on)
{
    if (TavoSpaModeler *modeler = spaModelerOrNull())
        modeler->setDeleteBulletins(on);
}

bool ktdbAcisGetDeleteBulletins()
{
    TavoSpaModeler *modeler = spaModelerOrNull();
    return modeler && modeler->getDeleteBulletins();
}

void ktdbAcisDeleteModelerBulletins()
{
    if (TavoSpaModeler *modeler = spaModelerOrNull())
        modeler->deleteBulletins();
}

bool ktdbSetAcisDwgVer(int version)
{
    TavoSpaModeler *modeler = spaModelerOrNull();
    // Asks whether the version can be saved and stores nothing here; false also stands for no
    // modeler.
    return modeler && modeler->isValidSaveVersion(version);
}

Tavo::ErrorStatus spaAcisTransformBy(TavoSpaBody *body, const KtGeMatrix3d &matrix, int)
{
    TavoSpaModeler *modeler = spaModelerOrNull();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->transformBody(body, matrix);
}

double spaAcisGetDistCriterion()
{
    TavoSpaModeler *modeler = spaModelerOrNull();
    return modeler ? modeler->getDistanceTolerance() : 0.0;
}

KtDbSubentId spaAcisGetSubEntIdFromEntity(TavoSpaAcisSubEntity *tables, TavoSpaEntity *entity)
{
    // Null arguments are turned away first, so they do not cause the module to be loaded.
    if (!tables || !entity || !spaModelerOrNull())
        return KtDbSubentId();
    return tables->getSubEntIdFromEntity(entity);
}

Tavo::ErrorStatus pvSpaAcisComputeHiddenLine(
        const TavoSpaEntityList &bodies, const TavoSpaEntityList &curves,
        const std::vector<std::pair<const KtDbEntity *, const KtGeMatrix3d *>> &entities,
        const KtGePoint3d &eye, const KtGePoint3d &target, double deviation, KtGiWorldDraw *draw,
        bool flag)
{
    TavoSpaModeler *modeler = spaModelerOrNull();
    if (!modeler)
        return Tavo::eGeneralModelingFailure;
    return modeler->computeHiddenLines(bodies, curves, entities, eye, target, deviation, draw,
                                       flag);
}
