// The process-wide global variables and tolerances.

#include "TavoGlobalVars.h"

#include "KtDbUCSInfo.h"
#include "KtString.h"
#include "PvKernel32.h"
#include "PvMorvaResource.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCommandGlobal.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoPrecision.h"

#include "COrelInternalInterfaces.h"
#include "COrelInternalServicesManager.h"
#include "OrelString.h"

namespace {

constexpr int kStdColorCount = 9;

const wchar_t *const kStdColorGlobalNames[kStdColorCount] = {L"BYLAYER", L"BYBLOCK", L"RED",
                                                             L"YELLOW",  L"GREEN",   L"CYAN",
                                                             L"BLUE",    L"MAGENTA", L"WHITE"};

// The ids of the nine names in the application string module, in colour-index order.
constexpr std::int32_t kStdColorFirstId = 504;

// The local names, loaded once per process: they outlive any one global-variables object.
KtString s_stdColorLocalNames[kStdColorCount];
bool s_stdColorLocalNamesLoaded = false;

} // namespace

double TavoPrecision::s_dynamicFuzzy = 1e-10;
double TavoPrecision::s_dynamicFuzzySqr = 1e-20;
double TavoPrecision::s_dynamicJoinFuzz = 0.0;

TavoGlobalVars::TavoGlobalVars()
{
    for (int i = 0; i < kStdColorCount; ++i)
        m_colorNameIds[i] = kStdColorFirstId + i;
    m_pServicesManager = new COrelInternalServicesManager();
    m_pInterfaces = new COrelInternalInterfaces(m_pServicesManager);
}

TavoGlobalVars::~TavoGlobalVars()
{
    // The command machinery's shared state goes with the application's globals at shut-down.
    TavoCommandGlobal::releaseInstance();
    delete m_pTextBoard;
    m_pTextBoard = nullptr;
    delete m_pUserInterrupter;
    m_pUserInterrupter = nullptr;
    if (m_pServicesManager) {
        m_pServicesManager->Deinitialize();
        delete m_pServicesManager;
        m_pServicesManager = nullptr;
    }
    delete m_pInterfaces;
    m_pInterfaces = nullptr;
    delete m_pUcsToApply;
    m_pUcsToApply = nullptr;
    clearWindowProperties();
}

void TavoGlobalVars::setUcsToApply(const KtDbUCSInfo *ucs)
{
    if (!ucs) {
        delete m_pUcsToApply;
        m_pUcsToApply = nullptr;
        return;
    }
    if (m_pUcsToApply)
        *m_pUcsToApply = *ucs;
    else
        m_pUcsToApply = new KtDbUCSInfo(*ucs);
}

const wchar_t *TavoGlobalVars::getStdIndexedColor(int index, bool local)
{
    if (index < 0 || index >= kStdColorCount)
        return nullptr;
    if (!local)
        return kStdColorGlobalNames[index];
    if (!s_stdColorLocalNamesLoaded) {
        {
            const TavoAppResourceScope texts;
            for (int i = 0; i < kStdColorCount; ++i) {
                OrelString text;
                text.loadString(static_cast<unsigned int>(m_colorNameIds[i]));
                s_stdColorLocalNames[i] = KtString(text.WChar_str());
            }
        }
        s_stdColorLocalNamesLoaded = true;
    }
    return s_stdColorLocalNames[index].kwszPtr();
}

TavoCommandGlobal *TavoGlobalVars::getCommandGlobal() const
{
    return TavoCommandGlobal::getInstance();
}

TavoTextBoard *TavoGlobalVars::textBoard()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    if (!context)
        return nullptr;
    if (!m_pTextBoard)
        m_pTextBoard = new TavoTextBoard();
    // Bound on every request, so that the board follows the document that is active now.
    TavoDocDataContext *data = context->tavoDocDataContext();
    m_pTextBoard->setCommandLineDataSource(data ? data->cmdLineDataSrc() : nullptr);
    return m_pTextBoard;
}

TavoUserInterrupter *TavoGlobalVars::userInterrupter()
{
    if (!m_pUserInterrupter)
        m_pUserInterrupter = new TavoUserInterrupter();
    return m_pUserInterrupter;
}

TavoGlobalVars::WindowProperties *TavoGlobalVars::getWindowProperties(int category)
{
    if (category < 0 || category >= kWindowCategoryCount)
        return nullptr;
    if (!m_windowProperties[category])
        m_windowProperties[category] = new WindowProperties();
    return m_windowProperties[category];
}

void TavoGlobalVars::loadWindowsFont(int, HFONT &) {}

void TavoGlobalVars::clearWindowProperties()
{
    for (WindowProperties *&record : m_windowProperties) {
        if (!record)
            continue;
        if (record->font)
            (void)DeleteObject(record->font);
        delete record;
        record = nullptr;
    }
}
