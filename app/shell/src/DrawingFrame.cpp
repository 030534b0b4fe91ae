// The sub-window that holds a drawing's view in the main window.
#include "DrawingFrame.h"

#include "PvCcMinMaxButton.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>

#include "DrawingView.h"

namespace PVUI {

DrawingFrame::DrawingFrame(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(640, 400);
    m_systemMenu = new QMenu(this);
    addToSystemMenu(Restore, QStringLiteral("&Restore"), SLOT(showNormal()))
            ->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton, nullptr, this));
    addToSystemMenu(Minimize, QStringLiteral("Mi&nimize"), SLOT(showMinimized()))
            ->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton, nullptr, this));
    addToSystemMenu(Maximize, QStringLiteral("Ma&ximize"), SLOT(showMaximized()))
            ->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton, nullptr, this));
    addToSystemMenu(StayOnTop, QStringLiteral("Stay on &Top"), SLOT(_q_updateStaysOnTopHint()))
            ->setCheckable(true);
    QAction *close = addToSystemMenu(Close, QStringLiteral("&Close"), SLOT(close()));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    close->setShortcuts(QKeySequence::Close);
    // The drawings' frames offer none of the entries: the menu stays empty.
    for (const QPointer<QAction> &action : m_actions)
        if (action)
            action->setVisible(false);
    setSystemMenu(m_systemMenu);
}

DrawingFrame::~DrawingFrame() = default;

QAction *DrawingFrame::addToSystemMenu(FrameStateAction state, const QString &text,
                                       const char *slot)
{
    if (!m_systemMenu || state < Restore || state > Close)
        return nullptr;
    const QByteArray source = text.toUtf8();
    QAction *action = m_systemMenu->addAction(
            QCoreApplication::translate("QMdiSubWindow", source.constData()));
    if (slot)
        connect(action, SIGNAL(triggered()), this, slot);
    m_actions[state] = action;
    return action;
}

QAction *DrawingFrame::systemMenuAction(FrameStateAction state) const
{
    return state >= Restore && state <= Close ? m_actions[state].data() : nullptr;
}

void DrawingFrame::addToolButton()
{
    if (m_toolButton)
        return;
    m_toolButton = new PvCc::MinMaxButton(this);
    connect(m_toolButton, &PvCc::MinMaxButton::clickedClosed, this, &QWidget::close);
    connect(m_toolButton, &PvCc::MinMaxButton::clickedMin, this, &QWidget::showMinimized);
    connect(m_toolButton, &PvCc::MinMaxButton::clickedNormal, this, &QWidget::showNormal);
    connect(m_toolButton, &PvCc::MinMaxButton::enter, this, &DrawingFrame::slotMouseEnter);
    m_toolButton->hide();
}

void DrawingFrame::showToolButton()
{
    if (m_toolButton)
        m_toolButton->show();
}

void DrawingFrame::slotMouseEnter(bool entered)
{
    auto *view = qobject_cast<DrawingView *>(widget());
    if (!view)
        return;
    if (entered)
        view->eraseCursor();
    else
        view->drawCursor();
    view->update();
}

void DrawingFrame::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
}

void DrawingFrame::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    // An MDI area tells which of its frames is active; a frame that is a window of its own
    // hears it from the window system alone.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow())
        emit activated(true);
}

void DrawingFrame::closeEvent(QCloseEvent *event)
{
    // The drawing window is asked first: a drawing that stays open (a close typed to its
    // fiber, a cancelled save question) keeps its frame, which a later close can close.
    m_keepOpen = false;
    m_closing = true;
    emit closeRequested();
    m_closing = false;
    if (m_keepOpen) {
        m_keepOpen = false;
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace PVUI
