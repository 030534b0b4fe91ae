// Stand-in bodies of the drawing view: a black widget whose framework half knows its document.
#include "DrawingDoc.h"
#include "DrawingView.h"
#include "DrawingViewPrivate.h"

namespace PVUI {

ViewTimer::ViewTimer(std::uint64_t id, QObject *parent) : QTimer(parent), m_id(id)
{
    connect(this, &QTimer::timeout, this, &ViewTimer::onTimeOut);
}

void ViewTimer::onTimeOut()
{
    emit timeout(m_id);
}

DrawingView::DrawingView(DrawingDoc *document, QWidget *parent, Qt::WindowFlags flags)
    : DrawingViewInterface(parent, flags), m_private(new DrawingViewPrivate(this))
{
    m_private->setDocument(document);
    if (document)
        document->SetDwgView(m_private);
}

DrawingView::~DrawingView() = default;

void DrawingView::setDrawingWindow(DrawingWindow *window, Workbench *workbench)
{
    m_drawingWindow = window;
    m_workbench = workbench;
}

DrawingDoc *DrawingView::dwgDoc() const
{
    return m_private->document();
}

void DrawingView::setDwgDoc(DrawingDoc *document)
{
    m_private->setDocument(document);
}

std::uint64_t DrawingView::InstallTimer(std::uint64_t id, unsigned int, TimerCallback, void *)
{
    return id;
}

bool DrawingView::IsTimerInstalled(std::uint64_t) const
{
    return false;
}

bool DrawingView::KillTimerByPtr(std::uint64_t)
{
    return true;
}

void DrawingView::activate(bool) {}

void DrawingView::eraseCursor() {}

void DrawingView::drawCursor() {}

void DrawingView::OnTimer(std::uint64_t) {}

void DrawingView::startDrag() {}

DrawingViewPrivate::DrawingViewPrivate(DrawingView *view) : m_view(view) {}

DrawingViewPrivate::~DrawingViewPrivate() = default;

CTavoDwgDoc *DrawingViewPrivate::GetDocument() const
{
    return m_document;
}

TavoGraphics *DrawingViewPrivate::GetGraphics() const
{
    return nullptr;
}

void DrawingViewPrivate::MakeActive() {}

void DrawingViewPrivate::update()
{
    if (m_view)
        m_view->update();
}

Tavo::ErrorStatus DrawingViewPrivate::initializeView()
{
    return m_document && m_document->GetDatabase() ? Tavo::eOk : Tavo::eNoDatabase;
}

} // namespace PVUI
