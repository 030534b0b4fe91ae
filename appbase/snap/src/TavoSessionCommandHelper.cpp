/*
 * Brackets a piece of work as a command for as long as the object lives. The constructor raises
 * the command depth, announces the start, opens an undo command if none is open, locks the
 * document and records the name. The destructor takes back the steps whose flags were set, so a
 * constructor that stops halfway is still balanced.
 */
#include "KtApDocImpManager.h"
#include "KtEditorImp.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoEntityCmdEditor.h"
#include "TavoUndoController.h"

namespace {

const wchar_t kSessionCommandDefaultName[] = L"Command Group";

} // namespace

TavoSessionCommandHelper::TavoSessionCommandHelper(TavoDocContext *context,
                                                   const wchar_t *globalName,
                                                   const wchar_t *localName)
    : m_pDocContext(context), m_globalName(globalName), m_localName(localName)
{
    if (!context || !context->document())
        return;
    // The names are kept as pointers, so the caller's strings must outlive this object. The global
    // name is settled first because the local one falls back to it.
    if (!m_globalName || !*m_globalName)
        m_globalName = kSessionCommandDefaultName;
    if (!m_localName || !*m_localName)
        m_localName = m_globalName;

    context->setCmdDepth(context->cmdDepth() + 1);
    m_counted = true;
    ktedEditorCommandWillStart(m_globalName);

    m_pUndoController = curDocUndoController();
    // With a record already open, the work joins it, and the destructor leaves closing it to its
    // owner.
    if (m_pUndoController && m_pUndoController->isUndoEnabled()
        && !m_pUndoController->currentRecord()) {
        m_undoCommandOpened =
                m_pUndoController->beginCommand(m_globalName, m_localName, false, 3) == Tavo::eOk;
    }

    KtApDocImpManager *manager = getKtApDocImpManager();
    // Without the lock m_readyToGo is not set here, yet the depth, the start notice and any undo
    // command are still taken back by the destructor.
    if (!manager
        || manager->lockCurDocument(m_globalName, KtAp::kDocLockWrite, true, false) != Tavo::eOk)
        return;
    m_documentLocked = true;

    if (TavoDocData *data = ktedDocDataByDocContext(context)) {
        data->_currentCommand = m_globalName;
        data->pushActiveCommand(m_globalName);
        m_namePushed = true;
    }
    m_readyToGo = true;
}

TavoSessionCommandHelper::~TavoSessionCommandHelper()
{
    if (!m_counted)
        return;
    TavoDocData *data = ktedDocDataByDocContext(m_pDocContext);
    if (data) {
        data->_currentCommand.clear();
        // The command leaves the list of the active commands as it came.
        if (m_namePushed && data->activeCommandCount() > 0)
            data->popActiveCommand();
    }
    ktedEditorCommandEnded(m_globalName);
    if (m_documentLocked) {
        if (KtApDocImpManager *manager = getKtApDocImpManager())
            (void)manager->unlockCurDocument();
    }
    if (m_undoCommandOpened && m_pUndoController)
        (void)m_pUndoController->endCommand(false);
    // The context is used without a test, so it must outlive this object.
    m_pDocContext->setCmdDepth(m_pDocContext->cmdDepth() - 1);
}
