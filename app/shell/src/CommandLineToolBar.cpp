// The command line's tool bar: command state, fading, and resizing by its edges.
#include "CommandLineToolBar.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolBar>

#include "CommandLineEditor.h"
#include "CommandLineHistory.h"
#include "CommandLineWidget.h"
#include "QKtEditorReactor.h"

namespace PVUI {

// The last state seen, shared by all tool bars of this class; slotCmdState compares with it to
// find where a command starts or ends.
bool CommandLineToolBar::s_commandRunning = false;

CommandLineToolBar::CommandLineToolBar(CommandLineWidget *bar, QWidget *parent)
    : QToolBar(parent), m_bar(bar)
{
    (void)QKtEditorReactor::instance();
    setMinimumWidth(300);
    setMouseTracking(false);
    setMovable(false);
    setContentsMargins(0, 0, 0, 0);
    // Hover events tell when the pointer is over the bar.
    setAttribute(Qt::WA_Hover);
    // Without a bar nothing is connected, and the other methods test m_bar before they use it.
    if (!m_bar)
        return;
    CommandLineHistory *history = m_bar->history();
    connect(this, &CommandLineToolBar::geometryChanged, history,
            &CommandLineHistory::adjustGeometry);
    connect(m_bar, &CommandLineWidget::closePress, this, &CommandLineToolBar::slotCloseBtn);
    connect(history, &CommandLineHistory::cmdStateChange, this, &CommandLineToolBar::slotCmdState);
    connect(m_bar->editor(), &CommandLineEditor::focusState, this,
            &CommandLineToolBar::slotEditFocus);
}

CommandLineToolBar::~CommandLineToolBar()
{
    // The bar outlives its tool bar: its edit line loses the focus while this one goes.
    if (!m_bar)
        return;
    // QObject would cut these connections only in its own destructor, when the members the slots
    // use are already gone.
    disconnect(m_bar->editor(), nullptr, this, nullptr);
    disconnect(m_bar->history(), nullptr, this, nullptr);
    disconnect(m_bar, nullptr, this, nullptr);
}

bool CommandLineToolBar::editorFocused() const
{
    return m_bar && m_bar->editor()->hasFocus();
}

// Closing hides the widget through setVisible(false), which takes the edit line and the history
// along.
void CommandLineToolBar::slotCloseBtn()
{
    close();
}

// The history emits the state on its updates, changed or not, so the name is set only on a change:
// the command's name in lower case at the start, "Command" at the end. Repeated idle reports do no
// harm, as fading that already runs is not started again.
void CommandLineToolBar::slotCmdState(bool running)
{
    if (!m_bar)
        return;
    if (running && !s_commandRunning) {
        const wchar_t *name = QKtEditorReactor::commandName();
        m_bar->setCommandName(name ? QString::fromWCharArray(name).toLower() : QString());
    }
    if (!running && !editorFocused() && !m_hovered)
        m_bar->history()->startFading();
    if (s_commandRunning && !running)
        m_bar->setCommandName(QStringLiteral("Command"));
    // Stored last, since both comparisons above need the previous state.
    s_commandRunning = running;
}

// Losing the focus starts the fading only when no command runs and the pointer is off the bar;
// otherwise slotCmdState or the hover leave starts it later.
void CommandLineToolBar::slotEditFocus(bool focused)
{
    if (m_bar && !focused && !QKtEditorReactor::getCmdState() && !m_hovered)
        m_bar->history()->startFading();
}

void CommandLineToolBar::setVisible(bool visible)
{
    if (m_bar) {
        // The edit line changes first because the history shows itself only while its editor is
        // visible. Folding below asks the history to show again, and with the edit line already
        // hidden that request comes to nothing.
        m_bar->editor()->setVisible(visible);
        if (!visible) {
            CommandLineHistory *history = m_bar->history();
            history->hide();
            if (history->currentIndex() == 1)
                m_bar->editor()->folderClicked();
        }
        m_bar->setVisible(visible);
    }
    QToolBar::setVisible(visible);
}

bool CommandLineToolBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize: {
        // The base class handles the change first, so that the history adjusts to the new
        // geometry.
        const bool handled = QToolBar::event(event);
        emit geometryChanged();
        return handled;
    }
    case QEvent::HoverEnter:
        m_hovered = true;
        if (m_bar)
            m_bar->history()->stopFading();
        return QToolBar::event(event);
    // Entering set the lines back to full opacity, so fading starts anew from 255. At 5 less every
    // 100 ms a line is down to 5 after 50 ticks and goes on the next, about five seconds in all.
    case QEvent::HoverLeave:
        m_hovered = false;
        if (m_bar && !editorFocused() && !QKtEditorReactor::getCmdState())
            m_bar->history()->startFading();
        return QToolBar::event(event);
    case QEvent::HoverMove: {
        // Without mouse tracking, moves with no button pressed arrive only as hover moves.
        const QPoint at = static_cast<QHoverEvent *>(event)->pos();
        // A floating bar is a window whose geometry is in screen coordinates, so the local hover
        // position is mapped before findEdge compares it.
        if (isFloating())
            findEdge(mapToGlobal(at).x());
        else
            showHandleCursor(at);
        return QWidget::event(event);
    }
    default:
        return QToolBar::event(event);
    }
}

// Each edge zone is five pixels wide. With left at 100 and a width of 300, right is 399, so 100 to
// 104 is the left edge and 395 to 399 the right. The result stays in m_edge for the drag that may
// follow.
void CommandLineToolBar::findEdge(int x)
{
    const QRect frame = geometry();
    if (x >= frame.left() && x <= frame.left() + 4)
        m_edge = LeftEdge;
    else if (x >= frame.right() - 4 && x <= frame.right())
        m_edge = RightEdge;
    else
        m_edge = NoEdge;
    setCursor(m_edge == NoEdge ? Qt::ArrowCursor : Qt::SizeHorCursor);
}

void CommandLineToolBar::showHandleCursor(const QPoint &position)
{
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const QRect handle = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    if (handle.contains(position))
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

// Only notes that a drag may begin; which edge it pulls was settled by findEdge while the pointer
// moved there.
void CommandLineToolBar::mousePressEvent(QMouseEvent *event)
{
    if (!isFloating() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressing = true;
}

void CommandLineToolBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QToolBar::mouseReleaseEvent(event);
        return;
    }
    m_pressing = false;
    if (m_edge != NoEdge) {
        releaseMouse();
        setCursor(Qt::ArrowCursor);
    }
}

void CommandLineToolBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!isFloating()) {
        showHandleCursor(event->pos());
        QToolBar::mouseMoveEvent(event);
        return;
    }
    // Screen coordinates keep the drag steady, as a local position would shift whenever the left
    // edge moves.
    const int x = event->globalPos().x();
    QRect frame = geometry();
    if (event->buttons() == Qt::NoButton) {
        findEdge(x);
        return;
    }
    if (!m_pressing || m_edge == NoEdge) {
        QToolBar::mouseMoveEvent(event);
        return;
    }
    // The left edge needs the width test: setGeometry keeps the minimum width by pushing the right
    // edge out, so the bar would slide along with the pointer. With right at 699 and a minimum of
    // 300, x at 398 is taken and 399 is ignored.
    if (m_edge == RightEdge) {
        frame.setRight(x - 1);
        setGeometry(frame);
    } else if (frame.right() - x > minimumWidth()) {
        frame.setLeft(x);
        setGeometry(frame);
    }
}

} // namespace PVUI
