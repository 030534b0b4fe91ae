// What the editor needs of one document's drawing: its database, view graphics, command line,
// selection set and per-document data.
#pragma once

#include "ITavoCoreUserIO.h"
#include "PvAppBaseExport.h"
#include "TavoCmdKeywordList.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoSelectSet.h"

class KtApDocument;
class KtDbDatabase;
class KtDbHeaderVar;
class KtEditorReactorSelectionWatcher;
class TavoDocData;
class TavoGraphics;
class TavoInputEditor;
class TavoViewport;

/// The data context of one document context. It owns the document data and the selection
/// watcher and registers both its reactors with the editor for its lifetime; the document,
/// graphics and current database are not owned.
class PVAPPBASE_EXPORT TavoDocDataContext
{
public:
    explicit TavoDocDataContext(KtApDocument *document);
    ~TavoDocDataContext();
    TavoDocDataContext(const TavoDocDataContext &) = delete;
    TavoDocDataContext &operator=(const TavoDocDataContext &) = delete;

    KtApDocument *document() { return m_document; }

    const KtApDocument *document() const { return m_document; }

    TavoDocData *docData() { return m_docData; }

    const TavoDocData *docData() const { return m_docData; }

    TavoCmdLineDataSrc *cmdLineDataSrc() { return &m_cmdLineDataSrc; }

    const TavoCmdLineDataSrc *cmdLineDataSrc() const { return &m_cmdLineDataSrc; }

    /// Always null.
    void *cmdContext() const { return nullptr; }

    /// The graphics of the shell's view of the document, asked for on first use and kept; null
    /// while the shell has no view of the document.
    TavoGraphics *graphics();
    TavoGraphics *graphics() const;

    /// The graphics' active viewport, or null.
    TavoViewport *activeTavoVP();
    TavoViewport *activeTavoVP() const;

    /// The header variables of the current database, or null without one.
    KtDbHeaderVar *headerVar();
    const KtDbHeaderVar *headerVar() const;

    KtDbDatabase *currentDatabase() const { return m_currentDb; }

    /// Makes db current here and the host services' working database.
    void setCurrentDatabase(KtDbDatabase *db);
    /// Makes the document's database current and working.
    void makeMyselfCurrent();

    /// The document's previous selection set (the one Previous selects again); it gives its
    /// storage back when cleared.
    TavoSelectSet *selectionSet() { return &m_selectSet; }

    KtEditorReactorSelectionWatcher *selectionWatcher() const { return m_selectionWatcher; }

    const TavoCoreUIO::InputEditorBlock &inputEditorBlock() const { return m_inputEditor; }

    void *dynamicInputBox() const { return m_dynamicInputBox; }

    void *inPlaceInputBox() const { return m_inPlaceInputBox; }

    /// There are no dynamic input boxes on this platform: both do nothing.
    void startDynamicInputBox(void *window, bool flag, int x, int y);
    void endDynamicInputBox(bool flag);

    /// The keywords of the last keyword list a requester of the document set, kept so that the
    /// keyword of an answer can be read back after the requester has moved on.
    TavoCmdKeywordList &lastKeywordList() { return m_lastKeywordList; }

    const TavoCmdKeywordList &lastKeywordList() const { return m_lastKeywordList; }

private:
    KtApDocument *m_document;
    mutable TavoGraphics *m_graphics = nullptr;
    TavoCmdLineDataSrc m_cmdLineDataSrc;
    void *m_dynamicInputBox = nullptr;
    void *m_inPlaceInputBox = nullptr;
    TavoCoreUIO::InputEditorBlock m_inputEditor;
    TavoSelectSet m_selectSet;
    TavoDocData *m_docData = nullptr;
    KtDbDatabase *m_currentDb = nullptr;
    KtEditorReactorSelectionWatcher *m_selectionWatcher = nullptr;
    TavoCmdKeywordList m_lastKeywordList;
};
