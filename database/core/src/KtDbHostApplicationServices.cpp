// The members of the host services that make or reach database objects; the runtime class and
// with it the virtual table of the services live here.
#include "KtDbHostApplicationServices.h"

#include "KtDbAppSystemVariables.h"
#include "KtDbDatabase.h"
#include "KtDbGlobals.h"
#include "KtDbKrxProxyArray.h"
#include "KtDbModelTransform.h"
#include "KtPwdCacheImp.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "TavoMemory.h"

KTRX_DEFINE_CLASS(KtDbHostApplicationServices, KtRxObject, L"AcDbHostApplicationServices",
                  L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// Built when the library is loaded and destroyed at process exit.
KtDbGlobals g_defaultGlobals;

// What library code works with: the registered services' globals, else the default set.
KtDbGlobals *hostSvcWorkingGlobals()
{
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    return globals ? globals : &g_defaultGlobals;
}

} // namespace

KtDbGlobals::KtDbGlobals()
    : m_pModelTransform(new KtDbModelTransform), m_pProxyInfoContainer(new KtDbKrxProxyArray)
{}

KtDbGlobals::~KtDbGlobals() = default;

const KtDbLayerColorTable *KtDbGlobals::getLayerColorTable() const
{
    return nullptr;
}

KtDbGlobals *getDefaultGlobals()
{
    return &g_defaultGlobals;
}

KtDbHostApplicationServices::KtDbHostApplicationServices(int)
    : m_pAppSysVars(new KtDbAppSystemVariables),
      m_systemCodePage(_getDefaultSystemCodePage()),
      m_pPasswordCache(new KtPwdCacheImp)
{}

KtDbHostApplicationServices::~KtDbHostApplicationServices()
{
    delete m_pAppSysVars;
    delete m_pPasswordCache;
}

KtDbGlobals *KtDbHostApplicationServices::createWorkingGlobals()
{
    return new KtDbGlobals;
}

void KtDbHostApplicationServices::setWorkingDatabase(KtDbDatabase *db)
{
    m_pWorkingDatabase = db;
    // With services registered, the working globals then take the ids of "*Paper_Space" and
    // "*Model_Space" from db's block table. Until databases have symbol tables no block table
    // can be opened, which leaves the ids as they are, as a failed open does.
}

void KtDbHostApplicationServices::setWorkingProgressMeter(KtDbHostApplicationProgressMeter *meter)
{
    hostSvcWorkingGlobals()->setProgressMeter(meter);
}

bool KtDbHostApplicationServices::getSubstituteFont(wchar_t **fileName, const wchar_t *,
                                                    int fontType, int)
{
    if (!fileName)
        return false;
    wchar_t found[260] = {};
    const FindFileHint hint = (fontType & 2) ? kCompiledShapeFile : kFontFile;
    if (findFile(found, 259, *fileName, nullptr, hint) != Tavo::eOk)
        return false;
    found[259] = L'\0';
    wchar_t *copy = nullptr;
    if (ktutNewString(found, copy) != Tavo::eOk)
        return false;
    *fileName = copy;
    return true;
}
