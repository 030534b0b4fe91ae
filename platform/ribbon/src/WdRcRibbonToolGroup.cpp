/*
 * Lays out a titled block of tool buttons and embedded widgets in a grid under a header. Buttons
 * come from a direct addAction() call or from actions added to the widget, which arrive in
 * actionEvent() and are passed on to the same method. Widget actions supply their own widget
 * instead, which is remembered by action so that it can be handed back. The text and icon-size
 * switches belong to the whole group and are applied again to its buttons at each change.
 */
#include "WdRcRibbonToolGroup.h"

#include <QAction>
#include <QActionEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace WdRc {

namespace {

// Buttons and widgets fill rows of this many cells.
const int kGroupColumns = 3;

} // namespace

RibbonToolGroup::RibbonToolGroup(const QString &title, QWidget *parent)
    : QWidget(parent),
      m_titleLabel(new QLabel(title, this)),
      m_optionButton(new QToolButton(this)),
      m_cells(new QGridLayout)
{
    m_optionButton->setObjectName(QStringLiteral("optionButton"));
    m_optionButton->setAutoRaise(true);
    m_optionButton->setArrowType(Qt::DownArrow);
    m_optionButton->setPopupMode(QToolButton::InstantPopup);
    m_optionButton->setFixedSize(14, 14);
    // An explicit hide keeps the button hidden when the group itself is shown, until
    // setOptionButtonVisible(true).
    m_optionButton->hide();

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_titleLabel, 1);
    header->addWidget(m_optionButton);
    m_cells->setContentsMargins(0, 0, 0, 0);
    m_cells->setSpacing(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addLayout(m_cells);
}

RibbonToolGroup::~RibbonToolGroup() = default;

void RibbonToolGroup::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

QString RibbonToolGroup::title() const
{
    return m_titleLabel->text();
}

void RibbonToolGroup::setIcon(const QIcon &icon)
{
    m_icon = icon;
}

QIcon RibbonToolGroup::icon() const
{
    return m_icon;
}

// Returns null for a null action. The style is stored beside the button instead of being set
// directly, because it applies only while the group's text is on.
QToolButton *RibbonToolGroup::addAction(QAction *action, Qt::ToolButtonStyle style, QMenu *menu,
                                        QToolButton::ToolButtonPopupMode mode)
{
    if (!action)
        return nullptr;
    auto *button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    if (menu) {
        button->setMenu(menu);
        button->setPopupMode(mode);
    }
    button->setVisible(action->isVisible());
    // A tool button does not follow its default action's visibility by itself. Using the button as
    // context ends the connection when the button is destroyed.
    connect(action, &QAction::changed, button,
            [button, action] { button->setVisible(action->isVisible()); });
    m_buttons.append({button, style});
    styleButton(m_buttons.last());
    place(button);
    return button;
}

QList<QToolButton *> RibbonToolGroup::buttons() const
{
    QList<QToolButton *> list;
    // Removing an action schedules its button's deletion but leaves the entry in m_buttons, so
    // null pointers are skipped here and in the other loops.
    for (const Button &b : m_buttons)
        if (b.button)
            list.append(b.button);
    return list;
}

void RibbonToolGroup::setOptionButtonVisible(bool visible)
{
    // The wish is stored separately because isVisible() would also be false whenever the group or
    // a parent is hidden.
    m_optionVisible = visible;
    m_optionButton->setVisible(visible);
}

bool RibbonToolGroup::isOptionButtonVisible() const
{
    return m_optionVisible;
}

void RibbonToolGroup::setOptionButtonMenu(QMenu *menu)
{
    // QToolButton does not take ownership of the menu, so the caller must keep it alive.
    m_optionButton->setMenu(menu);
}

QMenu *RibbonToolGroup::optionButtonMenu() const
{
    return m_optionButton->menu();
}

void RibbonToolGroup::setAllButtonsTextOn(bool on)
{
    m_textOn = on;
    for (const Button &b : m_buttons)
        styleButton(b);
}

bool RibbonToolGroup::isAllButtonsTextOn() const
{
    return m_textOn;
}

void RibbonToolGroup::setAllButtonsLargeIcon(bool large)
{
    m_largeIcon = large;
    for (const Button &b : m_buttons)
        styleButton(b);
}

bool RibbonToolGroup::isAllButtonsLargeIcon() const
{
    return m_largeIcon;
}

void RibbonToolGroup::styleButton(const Button &b) const
{
    if (!b.button)
        return;
    b.button->setToolButtonStyle(m_textOn ? b.style : Qt::ToolButtonIconOnly);
    const int side = m_largeIcon ? 32 : 16;
    b.button->setIconSize(QSize(side, side));
}

// Cells fill from left to right: the fifth widget finds m_placed at 4 and lands in row 1, column
// 1. Removal does not lower the count, so later widgets never move into a freed cell.
void RibbonToolGroup::place(QWidget *widget)
{
    m_cells->addWidget(widget, m_placed / kGroupColumns, m_placed % kGroupColumns);
    ++m_placed;
}

void RibbonToolGroup::actionEvent(QActionEvent *event)
{
    QAction *action = event->action();
    auto *widgetAction = qobject_cast<QWidgetAction *>(action);
    switch (event->type()) {
    case QEvent::ActionAdded:
        if (!widgetAction) {
            // The stored style is icon only, so setAllButtonsTextOn(true) leaves these buttons
            // without text.
            addAction(action, Qt::ToolButtonIconOnly);
        } else if (QWidget *widget = widgetAction->requestWidget(this)) {
            m_actionWidgets.insert(action, widget);
            place(widget);
            widget->setVisible(action->isVisible());
        }
        break;
    case QEvent::ActionChanged:
        // Plain actions have no entry here; their buttons follow visibility through the connection
        // made in addAction().
        if (QWidget *widget = m_actionWidgets.value(action))
            widget->setVisible(action->isVisible());
        break;
    case QEvent::ActionRemoved:
        // Sent as well while the action is deleted: its widget goes back to it, and its button
        // goes later, since the action is still walking the list of its widgets.
        if (widgetAction) {
            if (QWidget *widget = m_actionWidgets.take(action))
                widgetAction->releaseWidget(widget);
        } else {
            for (const Button &b : m_buttons)
                if (b.button && b.button->defaultAction() == action)
                    b.button->deleteLater();
        }
        break;
    default:
        break;
    }
    QWidget::actionEvent(event);
}

} // namespace WdRc
