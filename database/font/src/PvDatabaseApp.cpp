// Start-up and shut-down of the font system.

#include "PvDatabaseApp.h"

#include "KtFontServices.h"
#include "KtFontTable.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtTrueTypeEngine.h"

// What start-up made: shut-down deletes these and nothing that someone else registered.
KtTrueTypeEngineFT *KtTrueTypeEngineFT::m_s_pTTEngFT = nullptr;
KtDbFontServices *KtDbFontServices::m_s_pFontServices = nullptr;

namespace {
/// Takes name out of the registry when it holds object there.
void fontSysRemove(KtRxDictionary *registry, const wchar_t *name, KtRxObject *object)
{
    // Compares the object and not just the name, so an entry that another owner put there stays.
    if (registry->at(name) == object)
        (void)registry->remove(name);
}
} // namespace

// Initialises the classes, builds the hierarchy, then makes and registers the two objects. The
// null tests let a repeated call keep the objects that exist.
void PvDatabaseApp::initFontSys()
{
    KtRxDictionary *registry = KtRxModuleGlobal::GetInstance() ? ktrxSysRegistry() : nullptr;
    if (registry == nullptr)
        return;
    KtTrueTypeEngine::rxInit();
    KtTrueTypeEngineFT::rxInit();
    KtFontServices::rxInit();
    KtDbFontServices::rxInit();
    ktrxBuildClassHierarchy();
    if (KtTrueTypeEngineFT::m_s_pTTEngFT == nullptr)
        KtTrueTypeEngineFT::m_s_pTTEngFT = new KtTrueTypeEngineFT;
    // An engine already registered under this name keeps its place; the one made here is still
    // held in the static pointer until shut-down.
    if (registry->at(L"TT_FONT_ENGINE") == nullptr)
        (void)registry->atPut(L"TT_FONT_ENGINE", KtTrueTypeEngineFT::m_s_pTTEngFT);
    KtFontTable::init();
    if (KtDbFontServices::m_s_pFontServices == nullptr)
        KtDbFontServices::m_s_pFontServices = new KtDbFontServices;
    if (registry->at(L"KtDbFontService") == nullptr)
        (void)registry->atPut(L"KtDbFontService", KtDbFontServices::m_s_pFontServices);
}

// Undoes the start-up in reverse: services first, then the engine. Without a registry the two
// objects are still deleted, but entries and classes are left alone.
void PvDatabaseApp::uninitFontSys()
{
    KtRxDictionary *registry = KtRxModuleGlobal::GetInstance() ? ktrxSysRegistry() : nullptr;
    // Must come before the delete, or the registry would be left holding a dangling pointer.
    if (registry != nullptr)
        fontSysRemove(registry, L"KtDbFontService", KtDbFontServices::m_s_pFontServices);
    delete KtDbFontServices::m_s_pFontServices;
    KtDbFontServices::m_s_pFontServices = nullptr;
    if (registry != nullptr) {
        deleteKtRxClass(KtDbFontServices::desc());
        deleteKtRxClass(KtFontServices::desc());
        fontSysRemove(registry, L"TT_FONT_ENGINE", KtTrueTypeEngineFT::m_s_pTTEngFT);
    }
    delete KtTrueTypeEngineFT::m_s_pTTEngFT;
    KtTrueTypeEngineFT::m_s_pTTEngFT = nullptr;
    if (registry != nullptr) {
        // The class descriptions go only after their object is deleted, and the derived class goes
        // before its parent.
        deleteKtRxClass(KtTrueTypeEngineFT::desc());
        deleteKtRxClass(KtTrueTypeEngine::desc());
    }
    // The font table stays until the application calls uninitFontTable.
}
