// Start-up and shut-down of the font system.

#include "PvDatabaseApp.h"

#include "KtFontServices.h"
#include "KtFontTable.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "KtTrueTypeEngine.h"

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
    if (registry->at(L"TT_FONT_ENGINE") == nullptr)
        (void)registry->atPut(L"TT_FONT_ENGINE", new KtTrueTypeEngineFT);
    KtFontTable::init();
    if (registry->at(L"KtDbFontService") == nullptr)
        (void)registry->atPut(L"KtDbFontService", new KtDbFontServices);
}

void PvDatabaseApp::uninitFontSys()
{
    KtRxDictionary *registry = KtRxModuleGlobal::GetInstance() ? ktrxSysRegistry() : nullptr;
    if (registry == nullptr)
        return;
    delete registry->remove(L"KtDbFontService");
    deleteKtRxClass(KtDbFontServices::desc());
    deleteKtRxClass(KtFontServices::desc());
    delete registry->remove(L"TT_FONT_ENGINE");
    deleteKtRxClass(KtTrueTypeEngineFT::desc());
    deleteKtRxClass(KtTrueTypeEngine::desc());
    KtFontTable::uninit();
}
