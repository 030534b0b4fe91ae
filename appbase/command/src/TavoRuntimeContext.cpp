#include "TavoRuntimeContext.h"

#include "PvFiberLibrary.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"

void *TavoRuntimeContext::s_appRTContext = nullptr;

TavoRuntimeContext::~TavoRuntimeContext() = default;

TavoWin32RuntimeContext::TavoWin32RuntimeContext(KtApDocument *document) : m_pDocument(document) {}

TavoWin32RuntimeContext::~TavoWin32RuntimeContext()
{
    PvFiberLibrary::KtDeleteFiber(m_pDocFiber);
}

bool TavoWin32RuntimeContext::createApplicationContext()
{
    if (s_appRTContext)
        return false;
    s_appRTContext = PvFiberLibrary::KtConvertThreadToFiber(nullptr);
    return s_appRTContext != nullptr;
}

void TavoWin32RuntimeContext::createDocRuntimeContext()
{
    if (m_pDocFiber)
        return;
    m_pDocFiber = PvFiberLibrary::KtCreateFiber(0, TavoCommandContextEntryPoint, this);
    // The next switch back from the application fiber starts the new fiber.
    m_pResumeFiber = m_pDocFiber;
}

void TavoWin32RuntimeContext::switchToAppContext()
{
    m_pResumeFiber = PvFiberLibrary::KtGetCurrentFiber();
    PvFiberLibrary::KtSwitchToFiber(s_appRTContext);
}

void TavoWin32RuntimeContext::switchBackFromAppContext()
{
    if (!m_pResumeFiber || !isInAppContext())
        return;
    void *fiber = m_pResumeFiber;
    m_pResumeFiber = nullptr;
    PvFiberLibrary::KtSwitchToFiber(fiber);
}

void *TavoWin32RuntimeContext::currentRTContext()
{
    return PvFiberLibrary::KtGetCurrentFiber();
}

void *TavoWin32RuntimeContext::documentRTContext()
{
    return m_pDocFiber;
}

bool TavoWin32RuntimeContext::isInAppContext()
{
    return IsInApplicationContext();
}

bool TavoWin32RuntimeContext::isInDocContext()
{
    return PvFiberLibrary::KtGetCurrentFiber() == m_pDocFiber;
}

KtApDocument *TavoWin32RuntimeContext::document()
{
    return m_pDocument;
}

bool IsInApplicationContext()
{
    void *app = TavoRuntimeContext::s_appRTContext;
    return app && PvFiberLibrary::KtGetCurrentFiber() == app;
}

TavoWin32RuntimeContext *tavoGetCurrentRuntimeContext()
{
    if (TavoActiveDocument *document = tavoActiveDocument())
        return document->runtimeContext();
    return GetTavoAppCtxActiveRTContext();
}

void *ktedGetCurrentRTContext()
{
    return PvFiberLibrary::KtGetCurrentFiber();
}
