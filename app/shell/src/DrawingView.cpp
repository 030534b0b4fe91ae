// The drawing view widget: painting, the timers the framework installs, and the filtering of
// the space bar, the middle button, the wheel and gestures before the framework half.
#include "DrawingView.h"

#include "PvGrQtDoubleBufferImage.h"
#include "TavoGraphics.h"

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

#include "DrawingDoc.h"
#include "DrawingViewPrivate.h"
#include "MainWindow.h"
#include "Workbench.h"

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
    QPalette shades = palette();
    shades.setColor(QPalette::Window, Qt::black);
    setPalette(shades);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    if (document)
        document->SetDwgView(m_private);
    showMaximized();
    m_private->setDoubleBuffer(new PvGrQtDoubleBufferImage(this));
    m_dragTimer = new QTimer(this);
    m_dragTimer->setSingleShot(true);
    connect(m_dragTimer, &QTimer::timeout, this, &DrawingView::startDrag);
}

DrawingView::~DrawingView()
{
    m_dragTimer->stop();
    for (const _TimerPackage &package : qAsConst(m_timers))
        delete package.timer;
    m_timers.clear();
    // An open document still refers to its framework half: that goes with the drawing then.
    if (m_private->viewDestroyed())
        delete m_private;
    m_private = nullptr;
}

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

std::uint64_t DrawingView::InstallTimer(std::uint64_t id, unsigned int milliseconds,
                                        TimerCallback callback, void *data)
{
    const quint32 key = timerKey(id);
    auto it = m_timers.find(key);
    if (it != m_timers.end()) {
        it->timer->start(int(milliseconds));
        return id;
    }
    _TimerPackage package;
    package.callback = callback;
    package.data = data;
    package.timer = new ViewTimer(id, this);
    connect(package.timer, &ViewTimer::timeout, this, &DrawingView::OnTimer);
    package.timer->start(int(milliseconds));
    m_timers.insert(key, package);
    return id;
}

bool DrawingView::IsTimerInstalled(std::uint64_t id) const
{
    return id != 0 && m_timers.contains(timerKey(id));
}

bool DrawingView::KillTimerByPtr(std::uint64_t id)
{
    auto it = m_timers.find(timerKey(id));
    if (it == m_timers.end())
        return true;
    ViewTimer *timer = it->timer;
    m_timers.erase(it);
    timer->stop();
    // A timer may be killed from its own callback: it goes once its signal has returned.
    timer->deleteLater();
    return true;
}

void DrawingView::OnTimer(std::uint64_t id)
{
    auto it = m_timers.find(timerKey(id));
    if (it != m_timers.end() && it->callback)
        it->callback(id, it->data);
}

void DrawingView::activate(bool active)
{
    m_private->OnActivateView(active, this, this);
}

void DrawingView::eraseCursor()
{
    if (TavoGraphics *graphics = m_private->GetGraphics())
        graphics->eraseCursor();
}

void DrawingView::drawCursor()
{
    if (TavoGraphics *graphics = m_private->GetGraphics())
        graphics->drawCursor();
}

void DrawingView::startDrag()
{
    m_dragArmed = true;
}

bool DrawingView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture)
        return m_private->nativeGestureEvent(static_cast<QNativeGestureEvent *>(event));
    return QWidget::event(event);
}

void DrawingView::paintEvent(QPaintEvent *event)
{
    DrawingDoc *document = m_private->document();
    if (!document || !document->isInitialized())
        return;
    m_private->repairBeforePaint(event->rect().contains(rect()));
    QPainter painter(this);
    PvGrQtDoubleBufferImage *buffer = m_private->GetSafeHwnd();
    if (QImage *front = buffer ? buffer->frontImage() : nullptr)
        painter.drawImage(0, 0, *front);
    QPixmap coordinates(kCoordWidth, kCoordHeight);
    coordinates.fill(QColor(0, 0, 0, 1));
    MainWindow *main = m_workbench ? m_workbench->mainWindow() : nullptr;
    if (main) {
        QPainter text(&coordinates);
        text.setPen(QColor(250, 250, 250));
        text.drawText(coordinates.rect().adjusted(0, 0, -7, 0), Qt::AlignRight | Qt::AlignVCenter,
                      main->coordText());
    }
    painter.drawPixmap(width() - kCoordWidth, height() - kCoordHeight, coordinates);
}

void DrawingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_private->resize(width(), height());
}

void DrawingView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragArmed) {
        // The drag starts where the pointer was when the space bar went down, as a middle drag
        // starts at the press: the drawing then follows all the way the pointer went, the moves
        // made while the hold was being armed included.
        m_private->dragProcessStart(m_spaceFrom);
        m_dragArmed = false;
        m_dragging = true;
    }
    m_lastPointer = event->localPos().toPoint();
    m_pointerKnown = true;
    m_private->mouseMoveEvent(event);
}

void DrawingView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        if (!m_spaceHeld)
            m_private->dragProcessStart(event->localPos().toPoint());
        return;
    }
    m_private->mousePressEvent(event);
}

void DrawingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        if (!m_spaceHeld)
            m_private->dragProcessEnd(event->localPos().toPoint());
        return;
    }
    m_private->mouseReleaseEvent(event);
}

void DrawingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_private->mouseDoubleClickEvent(event);
}

void DrawingView::keyPressEvent(QKeyEvent *event)
{
    // Held keys repeat as press and release pairs on some platforms: only the first press and
    // the last release of the space bar count. A repeated press while the space bar is not held
    // (the view took the focus meanwhile) starts the hold as well, rather than typing a blank
    // each time.
    if (m_spaceHeld)
        return;
    if (event->key() == Qt::Key_Space) {
        m_spaceHeld = true;
        m_spaceFrom = m_pointerKnown ? m_lastPointer : mapFromGlobal(QCursor::pos());
        m_dragTimer->start(kSpaceDragDelay);
        return;
    }
    m_private->keyPressEvent(event);
}

void DrawingView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || !m_spaceHeld) {
        m_private->keyReleaseEvent(event);
        return;
    }
    if (event->isAutoRepeat())
        return;
    m_dragTimer->stop();
    if (m_dragging) {
        m_dragging = false;
        m_private->dragProcessEnd(mapFromGlobal(QCursor::pos()));
    } else {
        m_dragArmed = false;
        // A short tap types the blank.
        m_private->keyPressEvent(event);
    }
    m_spaceHeld = false;
}

void DrawingView::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    m_private->wheelEvent(event);
}

void DrawingView::leaveEvent(QEvent *event)
{
    // Where the pointer is next is known from the next move, or else from the cursor.
    m_pointerKnown = false;
    unsetCursor();
    QWidget::leaveEvent(event);
}

void DrawingView::focusOutEvent(QFocusEvent *event)
{
    unsetCursor();
    QWidget::focusOutEvent(event);
}

} // namespace PVUI
