#include "PVUIWidget.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>

namespace PVUI {

namespace {

// How close to the border, in pixels, a press grabs an edge.
const int kBorderGrip = 6;

} // namespace

Widget::Widget(QWidget *wrapped, QWidget *parent, Qt::Orientation orientation,
               Qt::WindowFlags flags)
    : QFrame(parent, flags), m_wrapped(wrapped)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setMidLineWidth(1);
    setWindowFlags(windowFlags_sys());
    // Hover over a border has to reach event() with no button held, to show the resize cursor.
    setMouseTracking(true);

    m_titleBar = new TitleBar(wrapped ? wrapped->objectName() : QString(), this);
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->installEventFilter(this);

    auto *layout = new QBoxLayout(
            orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->addWidget(m_titleBar);
    if (wrapped)
        layout->addWidget(wrapped);
    layout->setContentsMargins(2, 2, 2, 2);
}

Widget::~Widget() = default;

QWidget *Widget::wrappedWidget() const
{
    return m_wrapped;
}

int Widget::hitTest(const QPoint &point) const
{
    const QRect area = rect();
    if (!area.contains(point))
        return NoHit;
    int hit = NoHit;
    if (point.x() < kBorderGrip)
        hit |= LeftEdge;
    if (point.x() >= area.right() - (kBorderGrip - 1))
        hit |= RightEdge;
    if (point.y() < kBorderGrip)
        hit |= TopEdge;
    if (point.y() >= area.bottom() - (kBorderGrip - 1))
        hit |= BottomEdge;
    return hit;
}

Qt::CursorShape Widget::cursorFromHitPosition(int hit)
{
    switch (hit) {
    case LeftEdge:
    case RightEdge:
        return Qt::SizeHorCursor;
    case TopEdge:
    case BottomEdge:
        return Qt::SizeVerCursor;
    case LeftEdge | TopEdge:
    case RightEdge | BottomEdge:
        return Qt::SizeFDiagCursor;
    case RightEdge | TopEdge:
    case LeftEdge | BottomEdge:
        return Qt::SizeBDiagCursor;
    default:
        // Includes both edges of one direction at once (5, and 10, which is the move).
        return Qt::ArrowCursor;
    }
}

void Widget::adjustGeometry(const QPoint &offset)
{
    const int hit = m_hitPosition;
    if (hit == MoveWindow) {
        move(mapToGlobal(QPoint(0, 0)) + offset);
        return;
    }
    QPoint leftTop(hit & LeftEdge ? offset.x() : 0, hit & TopEdge ? offset.y() : 0);
    const QPoint rightBottom(hit & RightEdge ? offset.x() : 0, hit & BottomEdge ? offset.y() : 0);
    const QSize wanted(width() + rightBottom.x() - leftTop.x(),
                       height() + rightBottom.y() - leftTop.y());
    const QSize bounded =
            wanted.expandedTo(minimumSize().expandedTo(QSize(1, 1))).boundedTo(maximumSize());
    // A left or top edge dragged past the size limit stops there: moving the window by the whole
    // offset would push the opposite edge along.
    if ((hit & (LeftEdge | RightEdge)) == LeftEdge)
        leftTop.rx() += wanted.width() - bounded.width();
    if ((hit & (TopEdge | BottomEdge)) == TopEdge)
        leftTop.ry() += wanted.height() - bounded.height();

    setUpdatesEnabled(false);
    if (!leftTop.isNull())
        move(mapToGlobal(leftTop));
    if (bounded != size())
        resize(bounded);
    setUpdatesEnabled(true);
}

bool Widget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier)
            break;
        m_dragging = true;
        m_lastPosition = mouse->screenPos().toPoint();
        // Otherwise the edge or corner that the last hover found is dragged, or nothing.
        if (m_titleBar->rect().contains(m_titleBar->mapFromGlobal(m_lastPosition)))
            m_hitPosition = MoveWindow;
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release that went elsewhere (a grab taken by a popup, say) ends the drag here, so
        // that hovering never drags the window along.
        if (m_dragging && !(mouse->buttons() & Qt::LeftButton)) {
            m_dragging = false;
            m_hitPosition = NoHit;
        }
        if (m_dragging) {
            const QPoint global = mouse->screenPos().toPoint();
            const QPoint offset = global - m_lastPosition;
            if (offset.manhattanLength() > 0) {
                adjustGeometry(offset);
                m_lastPosition = global;
            }
        } else {
            const int hit = hitTest(mouse->localPos().toPoint());
            if (hit != m_hitPosition)
                setHitPosition(hit);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_dragging) {
            m_dragging = false;
            m_hitPosition = NoHit;
        }
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

bool Widget::eventFilter(QObject *watched, QEvent *event)
{
    // Children show this widget's cursor unless they set one: coming off a border into one of
    // them has to bring the arrow back. A running drag keeps its edge.
    if (event->type() == QEvent::Enter && !m_dragging)
        setHitPosition(NoHit);
    return QFrame::eventFilter(watched, event);
}

void Widget::setHitPosition(int hit)
{
    m_hitPosition = hit;
    setCursor(cursorFromHitPosition(hit));
}

} // namespace PVUI
