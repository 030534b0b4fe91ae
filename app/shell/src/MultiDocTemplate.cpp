// The shell's document template: which strategy opens a drawing, and the queue of drawings
// waiting to be opened.
#include "MultiDocTemplate.h"

#include "TavoDocTemplateHelper.h"
#include "TavoGraphics.h"

#include <cstdint>

#include "DrawingDoc.h"
#include "DrawingWindow.h"
#include "Workbench.h"

namespace PVUI {

namespace {

const wchar_t kUntitledTitle[] = L"MORVA - Untitled document";

// Clears the template's busy flag however the open ends.
class BusyScope
{
public:
    explicit BusyScope(bool &busy) : m_busy(busy) { m_busy = true; }

    ~BusyScope() { m_busy = false; }

    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_busy;
};

} // namespace

MultiDocTemplate::MultiDocTemplate(Workbench *workbench) : m_workbench(workbench) {}

MultiDocTemplate::~MultiDocTemplate() = default;

CTavoDwgDoc *MultiDocTemplate::OpenDocumentFile(const wchar_t *fileName, bool makeVisible)
{
    if (m_busy)
        return nullptr;
    BusyScope busy(m_busy);
    if (g_bFirstOpenDoc) {
        TavoDocTemplateHelperFirstOpen helper;
        return helper.OpenTavoDocument(this, fileName, nullptr, makeVisible, true, true, true,
                                       false, false);
    }
    TavoDocTemplateHelperOpenExistName helper;
    return helper.OpenTavoDocument(this, fileName, nullptr, makeVisible, true, true, true, false,
                                   false);
}

CTavoDwgDoc *MultiDocTemplate::OpenDocumentFile(const wchar_t *fileName, bool makeVisible,
                                                bool flag)
{
    if (m_busy)
        return nullptr;
    BusyScope busy(m_busy);
    if (g_bFirstOpenDoc) {
        TavoDocTemplateHelperFirstOpen helper;
        return helper.OpenTavoDocument(this, fileName, nullptr, flag, makeVisible, true, true,
                                       false, false);
    }
    TavoDocTemplateHelperOpenExistName helper;
    return helper.OpenTavoDocument(this, fileName, nullptr, flag, makeVisible, true, true, false,
                                   false);
}

void MultiDocTemplate::InitialUpdateFrame(void *, CTavoDwgDoc *)
{
    if (m_workbench)
        emit m_workbench->layoutItemsChanged();
}

void MultiDocTemplate::SetDefaultTitle(CTavoDwgDoc *document)
{
    if (document)
        document->setTitle(kUntitledTitle);
}

CTavoDwgDoc *MultiDocTemplate::NewDocumentByTemplate(const wchar_t *docName,
                                                     const wchar_t *templateName, bool makeVisible)
{
    if (m_busy)
        return nullptr;
    BusyScope busy(m_busy);
    TavoDocTemplateHelperByTemplate helper;
    return helper.OpenTavoDocument(this, docName, templateName, makeVisible, false, false, false,
                                   false, false);
}

TavoShellPosition MultiDocTemplate::GetFirstDocPosition() const
{
    return reinterpret_cast<TavoShellPosition>(~std::uintptr_t(0));
}

CTavoDwgDoc *MultiDocTemplate::GetNextDoc(TavoShellPosition &) const
{
    return nullptr;
}

void MultiDocTemplate::AppendDropOpenFile(const wchar_t *path)
{
    if (path)
        (void)m_queue.Add(path);
}

CTavoDwgDoc *MultiDocTemplate::OpenExistMultiDocument()
{
    if (m_busy || m_queue.IsEmpty())
        return nullptr;
    // A copy: the queue may grow while the drawing opens.
    const CStdStr<wchar_t> name = m_queue[0];
    m_createdDocument = nullptr;
    m_createdWindow = nullptr;
    CTavoDwgDoc *document = OpenDocumentFile(name.c_str(), true);
    if (!m_queue.IsEmpty())
        m_queue.RemoveAt(0);
    // Nobody else closes what a failed open from the queue left behind.
    if (!document)
        closeDocument(m_createdDocument);
    return document;
}

CTavoDwgDoc *MultiDocTemplate::OpenExistDocument(const wchar_t *name)
{
    if (m_busy)
        return nullptr;
    BusyScope busy(m_busy);
    TavoDocTemplateHelperAskForPath helper;
    return helper.OpenTavoDocument(this, name, nullptr, true, true, true, true, false, false);
}

CTavoDwgDoc *MultiDocTemplate::OpenNewDocument()
{
    if (m_busy)
        return nullptr;
    BusyScope busy(m_busy);
    if (g_bFirstOpenDoc) {
        TavoDocTemplateHelperFirstOpen helper;
        return helper.OpenTavoDocument(this, nullptr, nullptr, true, true, true, true, false,
                                       false);
    }
    TavoDocTemplateHelperByTemplate helper;
    return helper.OpenTavoDocument(this, nullptr, nullptr, true, true, true, true, false, false);
}

int MultiDocTemplate::OpenExistsFileByGUI()
{
    if (m_busy)
        return -1;
    BusyScope busy(m_busy);
    TavoDocTemplateHelperAskForPath helper;
    return helper.OpenTavoDocument(this, nullptr, nullptr, true, true, true, true, false, false)
                   ? 0
                   : -1;
}

CTavoDwgDoc *MultiDocTemplate::OpenDocumentFile_doBasicClass(bool, bool)
{
    return createDocument();
}

CTavoDwgDoc *MultiDocTemplate::createDocument()
{
    if (!m_workbench)
        return nullptr;
    const int windows = m_workbench->drawingWindows().size();
    CTavoDwgDoc *document = m_workbench->createDrawingDoc();
    m_createdDocument = document;
    // The workbench appends the new document's window to its list.
    m_createdWindow = document && m_workbench->drawingWindows().size() == windows + 1
                              ? m_workbench->drawingWindows().last()
                              : nullptr;
    CTavoDwgView *view = document ? document->GetDwgView() : nullptr;
    if (TavoGraphics *graphics = view ? view->GetGraphics() : nullptr)
        (void)graphics->initGraphics();
    return document;
}

void MultiDocTemplate::closeDocument(CTavoDwgDoc *document)
{
    if (!document || !DrawingDoc::isLive(document))
        return;
    QPointer<QObject> window = document == m_createdDocument ? m_createdWindow : nullptr;
    if (document == m_createdDocument) {
        m_createdDocument = nullptr;
        m_createdWindow = nullptr;
    }
    // The window and its view go first; the document must not point at the view afterwards.
    document->SetDwgView(nullptr);
    if (auto *drawingWindow = qobject_cast<DrawingWindow *>(window.data())) {
        drawingWindow->closeDrawingWindow(true);
        // A window without a frame does not close itself.
        if (window && m_workbench) {
            m_workbench->removeDrawingWindow(drawingWindow);
            delete drawingWindow;
        }
    }
    if (DrawingDoc::isLive(document))
        document->OnCloseDocument();
}

} // namespace PVUI
