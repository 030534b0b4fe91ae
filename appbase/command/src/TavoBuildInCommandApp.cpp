#include "TavoBuildInCommandApp.h"

#include "ITavoBuildInCommandContext.h"
#include "ITavoCoreUserIO.h"
#include "PvMRedoBuildInCommand.h"
#include "PvMorvaResource.h"
#include "PvRedoBuildInCommand.h"
#include "PvUBuildInCommand.h"
#include "PvUndoBuildInCommand.h"
#include "TavoDocContext.h"
#include "TavoFlatUtil.h"
#include "TavoPickfirstProc.h"
#include "TavoPostMessage.h"
#include "TavoRtCodes.h"

#include "CTavoDwgDoc.h"

namespace {

// Factories of this library name the program as their module.
const wchar_t kBicmdModuleName[] = L"MORVA.exe";

// CLOSEALL's 0x10 has no behaviour in the command machinery; REGEN's 0x06 takes the pickfirst
// set and highlights it again with its grips at the end.
constexpr unsigned int kBicmdCloseAllFlags = 0x10;
constexpr unsigned int kBicmdRegenFlags = kCmdFlagUsesPickfirst | kCmdFlagRedrawPickfirst;
constexpr unsigned int kBicmdCloseFlags = 0;

// "This command cannot be run in single-document mode."
constexpr unsigned int kBicmdSingleDocumentTextId = 1242;

} // namespace

PvBuildInCommandFactoryBase::PvBuildInCommandFactoryBase(const wchar_t *name,
                                                         const wchar_t *description,
                                                         unsigned int flags)
    : m_name(name), m_description(description), m_flags(flags)
{}

void PvBuildInCommandFactoryBase::addFlags(unsigned int bits, bool set)
{
    if (set)
        m_flags |= bits;
    else
        m_flags &= ~bits;
}

const wchar_t *PvBuildInCommandFactoryBase::module() const
{
    return kBicmdModuleName;
}

PvCloseAllCommandFactory::PvCloseAllCommandFactory()
    : PvBuildInCommandFactory(L"CLOSEALL", L"Internal Command CLOSEALL", kBicmdCloseAllFlags)
{}

PvRegenCommandFactory::PvRegenCommandFactory()
    : PvBuildInCommandFactory(L"REGEN", L"Internal Command REGEN", kBicmdRegenFlags)
{}

PvCloseCommandFactory::PvCloseCommandFactory()
    : PvBuildInCommandFactory(L"CLOSE", L"Internal Command CLOSE", kBicmdCloseFlags)
{}

int PvCloseAllBuildInCommand::execute(ITavoBuildInCommandContext *)
{
    CTavoApp *app = GetTavoAppInternal();
    ITavoAppInterface *shell = app ? app->GetTavoAppInterface() : nullptr;
    if (!shell)
        return 0;
    if (shell->GetTavoSDIMode() != 0) {
        // With one document there is nothing else to close: say so and close nothing.
        (void)ktutPrintf(L"%ls", pvGetMorvaResourceString(kBicmdSingleDocumentTextId).kwszPtr());
        return 0;
    }
    if (shell->GetTavoMainFrame())
        (void)app->PostMainWndMessage(kWmCommand, kCmdCloseAllDrawings, 0);
    return 0;
}

int PvRegenCommand::execute(ITavoBuildInCommandContext *context)
{
    if (!context)
        return 0;
    context->regenCurrentVp();
    // The regeneration drew the pickfirst set plain: highlight it again and draw its grips.
    if (TavoPickfirstProc *pickfirst = context->pickfirstProc())
        (void)pickfirst->doAction(TavoPickfirstProc::kHighlightAndDrawGrip);
    return 0;
}

int PvCloseBuildInCommand::execute(ITavoBuildInCommandContext *)
{
    // The shell closes the drawing window when it handles the message, after this command.
    (void)tavoPostMessageToWnd(kPostCloseDrawing, 16, 0, 0);
    if (ITavoCoreUserIO *input = GetTavoCoreUIO())
        input->closeRequested();
    return 0;
}

TavoBuildInCommandApp *TavoBuildInCommandApp::s_pInstance = nullptr;

TavoBuildInCommandApp::~TavoBuildInCommandApp()
{
    uninitialize();
}

bool TavoBuildInCommandApp::initialize()
{
    // A second call keeps the factories: the store may hold them already.
    if (!m_pCloseAllFactory)
        m_pCloseAllFactory = new PvCloseAllCommandFactory();
    if (!m_pRegenFactory)
        m_pRegenFactory = new PvRegenCommandFactory();
    if (!m_pCloseFactory)
        m_pCloseFactory = new PvCloseCommandFactory();
    if (!m_pUFactory)
        m_pUFactory = new PvUCommandFactory();
    if (!m_pUndoFactory)
        m_pUndoFactory = new PvUndoCommandFactory();
    if (!m_pRedoFactory)
        m_pRedoFactory = new PvRedoCommandFactory();
    if (!m_pMRedoFactory)
        m_pMRedoFactory = new PvMRedoCommandFactory();
    return true;
}

void TavoBuildInCommandApp::registCommand(ITavoCommandStore *store)
{
    if (!store)
        return;
    ITavoCommandFactory *factories[] = {m_pCloseAllFactory, m_pRegenFactory, m_pCloseFactory,
                                        m_pUFactory,        m_pUndoFactory,  m_pRedoFactory,
                                        m_pMRedoFactory};
    for (ITavoCommandFactory *factory : factories) {
        if (factory)
            (void)store->registCommand(factory, TavoCmd::kKeepRegistered);
    }
}

void TavoBuildInCommandApp::unregistCommand(ITavoCommandStore *store)
{
    if (!store)
        return;
    for (const wchar_t *name : {L"CLOSEALL", L"REGEN", L"CLOSE", L"U", L"UNDO", L"REDO", L"MREDO"})
        (void)store->unregistCommand(name);
}

void TavoBuildInCommandApp::uninitialize()
{
    delete m_pCloseAllFactory;
    m_pCloseAllFactory = nullptr;
    delete m_pRegenFactory;
    m_pRegenFactory = nullptr;
    delete m_pCloseFactory;
    m_pCloseFactory = nullptr;
    delete m_pUFactory;
    m_pUFactory = nullptr;
    delete m_pUndoFactory;
    m_pUndoFactory = nullptr;
    delete m_pRedoFactory;
    m_pRedoFactory = nullptr;
    delete m_pMRedoFactory;
    m_pMRedoFactory = nullptr;
}

long TavoBuildInCommandApp::sendMessage(TavoCmdAppMsg, void *, void *)
{
    return 0;
}

bool TavoBuildInCommandApp::initializeTavoCmds()
{
    // A second start-up keeps the application that is registered already.
    if (s_pInstance)
        return true;
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    if (!store)
        return false;
    s_pInstance = new TavoBuildInCommandApp();
    if (!s_pInstance->initialize()) {
        delete s_pInstance;
        s_pInstance = nullptr;
        return false;
    }
    s_pInstance->registCommand(store->openForRegist());
    (void)store->closeRegist();
    return true;
}

void TavoBuildInCommandApp::uninitializeTavoCmds()
{
    if (!s_pInstance)
        return;
    if (TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance()) {
        s_pInstance->unregistCommand(store->openForRegist());
        (void)store->closeRegist();
    }
    s_pInstance->uninitialize();
    delete s_pInstance;
    s_pInstance = nullptr;
}
