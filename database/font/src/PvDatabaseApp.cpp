// Start-up and shut-down of the font system.

#include "PvDatabaseApp.h"

#include "KtFontServices.h"
#include "KtFontTable.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtTrueTypeEngine.h"

namespace {
// What start-up made: shut-down deletes these and nothing that someone else registered.
KtTrueTypeEngine *s_fontSysEngine = nullptr;
KtDbFontServices *s_fontSysService = nullptr;

/// Takes name out of the registry when it holds object there.
void fontSysRemove(KtRxDictionary *registry, const wchar_t *name, KtRxObject *object)
{
    if (registry->at(name) == object)
        (void)registry->remove(name);
}
} // namespace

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
    if (s_fontSysEngine == nullptr)
        s_fontSysEngine = new KtTrueTypeEngineFT;
    if (registry->at(L"TT_FONT_ENGINE") == nullptr)
        (void)registry->atPut(L"TT_FONT_ENGINE", s_fontSysEngine);
    KtFontTable::init();
    if (s_fontSysService == nullptr)
        s_fontSysService = new KtDbFontServices;
    if (registry->at(L"KtDbFontService") == nullptr)
        (void)registry->atPut(L"KtDbFontService", s_fontSysService);
}

void PvDatabaseApp::uninitFontSys()
{
    KtRxDictionary *registry = KtRxModuleGlobal::GetInstance() ? ktrxSysRegistry() : nullptr;
    if (registry != nullptr)
        fontSysRemove(registry, L"KtDbFontService", s_fontSysService);
    delete s_fontSysService;
    s_fontSysService = nullptr;
    if (registry != nullptr) {
        deleteKtRxClass(KtDbFontServices::desc());
        deleteKtRxClass(KtFontServices::desc());
        fontSysRemove(registry, L"TT_FONT_ENGINE", s_fontSysEngine);
    }
    delete s_fontSysEngine;
    s_fontSysEngine = nullptr;
    if (registry != nullptr) {
        deleteKtRxClass(KtTrueTypeEngineFT::desc());
        deleteKtRxClass(KtTrueTypeEngine::desc());
    }
    // The font table stays until the application calls uninitFontTable.
}
