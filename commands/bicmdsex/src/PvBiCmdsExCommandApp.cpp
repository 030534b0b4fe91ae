#include "PvBiCmdsExCommandApp.h"

#include "KtDbEntityInternalPE.h"
#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtRxModuleGlobal.h"

#include "UdEdJig.h"

const PvBiCmdsExCmdInfo g_areaCmdInfo = {L"PvBiCmdsEx.dll", L"AREA", L"AREA",
                                         L"Internal Command AREA"};
const PvBiCmdsExCmdInfo g_listCmdInfo = {L"PvBiCmdsEx.dll", L"LIST", L"LIST",
                                         L"Internal Command LIST"};

bool PvBiCmdsExCommandApp::initialize()
{
    if (!m_areaFactory)
        m_areaFactory = new PvAreaCommandFactory();
    if (!m_listFactory)
        m_listFactory = new PvListCommandFactory();
    if (!m_initialised) {
        // The jig class, registered with the measurement classes' hierarchy below.
        UdEdJig::rxInit();
        s_EntInternalPEMgr.rxInit();
        s_EntInternalPEMgr.addX();
        ktrxBuildClassHierarchy();
        m_initialised = true;
    }
    return true;
}

void PvBiCmdsExCommandApp::registCommand(ITavoCommandStore *store)
{
    if (store == nullptr)
        return;
    auto took = [](TavoCmd::CmdStoreResult result) {
        return result == TavoCmd::kCmdRegistered || result == TavoCmd::kCmdReplaced;
    };
    if (m_areaFactory)
        m_areaTaken = took(store->registCommand(m_areaFactory, TavoCmd::kKeepRegistered));
    if (m_listFactory)
        m_listTaken = took(store->registCommand(m_listFactory, TavoCmd::kKeepRegistered));
}

void PvBiCmdsExCommandApp::unregistCommand(ITavoCommandStore *store)
{
    if (store == nullptr)
        return;
    // The store removes by name, whoever's factory holds it.
    if (tavoStoreHoldsFactory(store, m_areaFactory, m_areaTaken))
        (void)store->unregistCommand(g_areaCmdInfo.globalName);
    m_areaTaken = false;
    if (tavoStoreHoldsFactory(store, m_listFactory, m_listTaken))
        (void)store->unregistCommand(g_listCmdInfo.globalName);
    m_listTaken = false;
}

void PvBiCmdsExCommandApp::uninitialize()
{
    delete m_areaFactory;
    m_areaFactory = nullptr;
    delete m_listFactory;
    m_listFactory = nullptr;
    // The runtime's deletion queue keeps a class handed over twice: only the uninitialisation
    // that matches an initialisation hands the classes back.
    if (!m_initialised)
        return;
    m_initialised = false;
    s_EntInternalPEMgr.rxUnInit();
    s_EntInternalPEMgr.delX();
    if (KtRxClass *jigClass = UdEdJig::desc())
        deleteKtRxClass(jigClass);
    // The classes go now, not with the next plug-in unload: their descriptors and factories live
    // in this library's code, and a later load of it registers the same names afresh.
    if (!KtRxModuleGlobal::GetInstance())
        return;
    try {
        KtRxClassImp::destroyDoomedRxClasses(true);
    } catch (const wchar_t *) {
    }
}

long PvBiCmdsExCommandApp::sendMessage(TavoCmdAppMsg, void *, void *)
{
    return 0;
}
