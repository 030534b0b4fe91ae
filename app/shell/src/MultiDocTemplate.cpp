// The shell's document template: which strategy opens a drawing, and the queue of drawings
// waiting to be opened.
#include "MultiDocTemplate.h"

#include "TavoDocTemplateHelper.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoOpenDwgFileUtil.h"

#include <QMdiArea>
#include <QPointer>

#include <cstdint>

#include "DrawingDoc.h"
#include "DrawingFrame.h"
#include "DrawingView.h"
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
    if (!m_workbench)
        return;
    m_workbench->drawingReadyToShow();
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
    // Nobody else closes what a failed open from the queue left behind.
    CTavoDwgDoc *document =
            openAndCloseIfFailed([this, &name] { return OpenDocumentFile(name.c_str(), true); });
    if (!m_queue.IsEmpty())
        m_queue.RemoveAt(0);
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
    CTavoDwgDoc *document = m_workbench->createDrawingDoc();
    CTavoDwgView *view = document ? document->GetDwgView() : nullptr;
    if (TavoGraphics *graphics = view ? view->GetGraphics() : nullptr)
        (void)graphics->initGraphics();
    return document;
}

void MultiDocTemplate::closeDocument(CTavoDwgDoc *document)
{
    if (!document || !DrawingDoc::isLive(document))
        return;
    DrawingWindow *window = nullptr;
    if (m_workbench) {
        for (DrawingWindow *candidate : m_workbench->drawingWindows())
            if (candidate->view() && candidate->view()->dwgDoc() == document)
                window = candidate;
    }
    // The window and its view go first; the document must not point at the view afterwards.
    document->SetDwgView(nullptr);
    if (window) {
        const QPointer<DrawingWindow> guard = window;
        window->closeDrawingWindow(true);
        if (guard && m_workbench) {
            m_workbench->removeDrawingWindow(window);
            delete window;
        }
    }
    if (DrawingDoc::isLive(document))
        document->OnCloseDocument();
}

CTavoDwgDoc *MultiDocTemplate::openAndCloseIfFailed(const std::function<CTavoDwgDoc *()> &open)
{
    if (!open)
        return nullptr;
    // Guarded: a window that goes while the drawing opens cannot pass for a new one.
    QList<QPointer<DrawingWindow>> before;
    if (m_workbench)
        for (DrawingWindow *window : m_workbench->drawingWindows())
            before.append(window);
    // The drawing shown before, and how its frame sat: the new window's frame takes the area
    // over while the drawing opens.
    const QPointer<DrawingWindow> shown =
            m_workbench ? m_workbench->currentDrawingWindow() : nullptr;
    const QPointer<DrawingFrame> shownFrame = shown ? shown->frame() : nullptr;
    const bool shownMaximized = shownFrame && shownFrame->isMaximized();
    CTavoDwgDoc *document = open();
    // The refusals' lines were written for the user on a failure only.
    const KtString refusedLines = TavoOpenDwgFileUtil::takeRefusedDrawingLines();
    if (document || !m_workbench)
        return document;
    QList<QPointer<DrawingWindow>> left;
    for (DrawingWindow *window : m_workbench->drawingWindows())
        if (!before.contains(window))
            left.append(window);
    for (const QPointer<DrawingWindow> &window : qAsConst(left)) {
        if (!window)
            continue;
        DrawingDoc *drawing = window->view() ? window->view()->dwgDoc() : nullptr;
        if (DrawingDoc::isLive(drawing))
            closeDocument(drawing);
        else
            window->closeDrawingWindow(true);
    }
    // The drawing shown before comes back as it sat, with its document's context, which the
    // failed open left without one, and its command line hears why the open failed: the failed
    // document's own went with it.
    if (shown && shownFrame && shown->frame() == shownFrame) {
        if (shownMaximized && !shownFrame->isMaximized())
            shownFrame->showMaximized();
        if (QMdiArea *area = shownFrame->mdiArea())
            area->setActiveSubWindow(shownFrame);
        shown->activate(true);
        if (DrawingView *view = shown->view())
            view->activate(true);
    }
    if (!refusedLines.isEmpty())
        (void)ktutPrintf(L"%ls", refusedLines.kwszPtr());
    return nullptr;
}

} // namespace PVUI
