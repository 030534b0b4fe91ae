/*
 * Ties a document to its data, selection set, input editor block, graphics and current database.
 * The constructor builds the document data and registers two reactors with the editor, and the
 * destructor takes them off again. Graphics are looked up through the application's view on demand
 * and cached once found. Making a context current also changes the host's working database, and
 * the selection watcher empties the set when a database it refers to is about to go.
 */
#include "TavoDocDataContext.h"

#include "KtApDocument.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtEditorImp.h"
#include "KtEditorReactorSelectionWatcher.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoInputEditor.h"

#include "CTavoDwgDoc.h"

namespace {

// Without host services there is no working database to set, and the call does nothing.
void tavoDataContextMakeWorking(KtDbDatabase *db)
{
    if (s_pServices)
        s_pServices->setWorkingDatabase(db);
}

} // namespace

TavoDocDataContext::TavoDocDataContext(KtApDocument *document)
    : m_document(document), m_selectSet(true)
{
    // The core user-input object edits the input buffer through the input editor's handlers:
    // state {1, 0}, the table, its highest index and mode 1.
    m_inputEditor.state[0] = 1;
    m_inputEditor.state[1] = 0;
    m_inputEditor.handlerTable = TavoInputEditor::_sHandlerMapper;
    m_inputEditor.capacity = 256;
    m_inputEditor.enabled = 1;
    // The new data object asks this context for its document at once, which works because the
    // initializer list has already set it.
    m_docData = new TavoDocData(this);
    m_currentDb = nullptr;
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    // The watcher class is registered once, by the first context made after its base class is
    // known. The hierarchy has to be rebuilt afterwards for the new class to take its place in it.
    if (!KtEditorReactorSelectionWatcher::desc() && KtEditorReactor::desc()) {
        (void)KtEditorReactorSelectionWatcher::rxInit();
        ktrxBuildClassHierarchy();
    }
    m_selectionWatcher = new KtEditorReactorSelectionWatcher(this);
    m_cmdLineDataSrc.editorReactor()->setDataContext(this);
    // Without an editor (before the editor module starts) nobody fires editor events.
    if (editor) {
        editor->addReactor(m_selectionWatcher);
        editor->addReactor(m_cmdLineDataSrc.editorReactor());
    }
}

TavoDocDataContext::~TavoDocDataContext()
{
    delete m_docData;
    m_docData = nullptr;
    KtEditorImp *editor = KtEditorImp::getKtEditorObj();
    if (editor) {
        // Both reactors leave the editor before the watcher is deleted, or the editor would keep a
        // pointer to a freed object.
        editor->removeReactor(m_cmdLineDataSrc.editorReactor());
        editor->removeReactor(m_selectionWatcher);
    }
    delete m_selectionWatcher;
    m_selectionWatcher = nullptr;
    m_selectSet.clear();
    m_inputEditor = TavoCoreUIO::InputEditorBlock();
    m_inputEditor.handlerTable = nullptr;
}

TavoGraphics *TavoDocDataContext::graphics()
{
    return static_cast<const TavoDocDataContext *>(this)->graphics();
}

TavoGraphics *TavoDocDataContext::graphics() const
{
    // Only a found graphics object is cached. While the document has no view yet, each call looks
    // again, so an early null does not stick.
    if (m_graphics)
        return m_graphics;
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDwgView *view = app ? app->GetTavoDwgViewOf(m_document) : nullptr;
    if (view)
        m_graphics = view->GetGraphics();
    return m_graphics;
}

TavoViewport *TavoDocDataContext::activeTavoVP()
{
    return static_cast<const TavoDocDataContext *>(this)->activeTavoVP();
}

TavoViewport *TavoDocDataContext::activeTavoVP() const
{
    TavoGraphics *graphics = this->graphics();
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

KtDbHeaderVar *TavoDocDataContext::headerVar()
{
    // The header variables belong to the current database, so the pointer is null without one and
    // must be fetched again after setCurrentDatabase.
    KtDbImpDatabase *imp = m_currentDb ? KtDbSystemInternals::getImpDatabase(m_currentDb) : nullptr;
    return imp ? &imp->headerVar() : nullptr;
}

const KtDbHeaderVar *TavoDocDataContext::headerVar() const
{
    return const_cast<TavoDocDataContext *>(this)->headerVar();
}

void TavoDocDataContext::setCurrentDatabase(KtDbDatabase *db)
{
    // The member and the host's working database are set together so that they agree; null clears
    // both.
    m_currentDb = db;
    tavoDataContextMakeWorking(db);
}

void TavoDocDataContext::makeMyselfCurrent()
{
    setCurrentDatabase(m_document ? m_document->database() : nullptr);
}

void TavoDocDataContext::startDynamicInputBox(void *, bool, int, int) {}

void TavoDocDataContext::endDynamicInputBox(bool) {}

KTRX_DEFINE_CLASS(KtEditorReactorSelectionWatcher, KtEditorReactor,
                  L"KtEditorReactorSelectionWatcher", L"AcEditorReactor", 0, 0, 0, nullptr, nullptr,
                  nullptr)

KtEditorReactorSelectionWatcher::~KtEditorReactorSelectionWatcher() = default;

void KtEditorReactorSelectionWatcher::databaseToBeDestroyed(KtDbDatabase *db)
{
    if (!db || !m_dataContext)
        return;
    TavoSelectSet *set = m_dataContext->selectionSet();
    // The current database's selection is left alone, and an empty set needs no work.
    if (db == m_dataContext->currentDatabase() || set->length() == 0)
        return;
    KtDbObjectId first;
    // The first id alone decides: when it lies in the dying database the whole set is emptied.
    if (set->getAt(0, first) && first.database() == db)
        set->clear();
}
