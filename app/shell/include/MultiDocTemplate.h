// The shell's document template.
#pragma once

#include <functional>

#include "CStringArray.h"
#include "CTavoDwgDoc.h"

namespace PVUI {

class DrawingWindow;
class Workbench;

/// Opens drawings into documents and windows made by the workbench, one at a time, and keeps
/// the queue of drawings waiting to be opened. The template keeps no list of documents.
class MultiDocTemplate : public CTavoDocTemplate
{
public:
    /// The workbench creates the documents; not owned.
    explicit MultiDocTemplate(Workbench *workbench);
    ~MultiDocTemplate() override;

    MultiDocTemplate(const MultiDocTemplate &) = delete;
    MultiDocTemplate &operator=(const MultiDocTemplate &) = delete;

    Workbench *workbench() const { return m_workbench; }

    /// Whether an open through this template runs.
    bool isBusy() const { return m_busy; }

    /// The opened document, or null while another open runs or when the drawing could not be
    /// opened; the first open after start-up may fall back to a new drawing.
    CTavoDwgDoc *OpenDocumentFile(const wchar_t *fileName, bool makeVisible) override;
    CTavoDwgDoc *OpenDocumentFile(const wchar_t *fileName, bool makeVisible, bool flag);
    /// Asks the layout tabs to refresh.
    void InitialUpdateFrame(void *frame, CTavoDwgDoc *document);

    void RemoveDocument(CTavoDwgDoc *) {}

    /// Titles document "MORVA - Untitled document".
    void SetDefaultTitle(CTavoDwgDoc *document);
    CTavoDwgDoc *NewDocumentByTemplate(const wchar_t *docName, const wchar_t *templateName,
                                       bool makeVisible) override;
    /// A position that is not null: callers stop at the first null document.
    TavoShellPosition GetFirstDocPosition() const override;
    /// Null; position stays.
    CTavoDwgDoc *GetNextDoc(TavoShellPosition &position) const override;
    /// Queues path (null: nothing) behind the waiting drawings.
    void AppendDropOpenFile(const wchar_t *path) override;
    /// Opens the oldest queued drawing, which leaves the queue whatever the result; its
    /// document, or null (also while an open runs or nothing waits). A failed open closes the
    /// document and window it created.
    CTavoDwgDoc *OpenExistMultiDocument();
    /// Opens a drawing chosen by the user; name is carried only.
    virtual CTavoDwgDoc *OpenExistDocument(const wchar_t *name);
    /// A new drawing: the first open after start-up, or from the template rules.
    CTavoDwgDoc *OpenNewDocument();
    /// 0 when the open dialog opened a drawing, -1 when not.
    int OpenExistsFileByGUI();

    int GetDocumentCount() const { return 1; }

    /// A document and window with initialised graphics and nothing loaded.
    CTavoDwgDoc *OpenDocumentFile_doBasicClass(bool flag1, bool flag2);

    /// The drawings waiting to be opened, oldest first.
    const CStringArray &queue() const { return m_queue; }

    /// Has the workbench create a document with its window and initialises the view's
    /// graphics; null without a workbench.
    CTavoDwgDoc *createDocument();
    /// Closes document (null: nothing) and its drawing window, the window without a question.
    void closeDocument(CTavoDwgDoc *document);
    /// Runs open, one of the opening operations; when it gives no document, closes the
    /// documents and drawing windows it made and left behind. The drawings open before stay,
    /// and so does what an open running already made (a refused, nested open).
    CTavoDwgDoc *openAndCloseIfFailed(const std::function<CTavoDwgDoc *()> &open);

private:
    bool m_busy = false;
    Workbench *m_workbench;
    CStringArray m_queue;
};

} // namespace PVUI
