// A group of a ribbon tool page: a titled set of tool buttons and widgets.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include "RibbonControlsExport.h"

class QAction;
class QGridLayout;
class QLabel;
class QMenu;

namespace WdRc {

/// Tool buttons and widget actions under a title, with an optional option button beside the
/// title. Buttons and widgets follow one another in rows in the order they are added.
class RIBBONCONTROLS_EXPORT RibbonToolGroup : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonToolGroup(const QString &title = QString(), QWidget *parent = nullptr);
    ~RibbonToolGroup() override;

    void setTitle(const QString &title);
    QString title() const;
    void setIcon(const QIcon &icon);
    QIcon icon() const;

    /// A widget action added this way shows its widget in the group; any other action gets an
    /// icon-only tool button.
    using QWidget::addAction;
    /// A tool button after those added before it that triggers action and, with a menu, opens
    /// the menu from its arrow (as mode says). The button hides while the action is invisible.
    /// The group owns the button, not the action or the menu. Null for a null action.
    QToolButton *addAction(QAction *action, Qt::ToolButtonStyle style, QMenu *menu = nullptr,
                           QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup);
    /// The tool buttons, in the order added.
    QList<QToolButton *> buttons() const;

    /// The small button beside the title that opens the option menu; hidden until set visible.
    void setOptionButtonVisible(bool visible);
    bool isOptionButtonVisible() const;
    /// The menu the option button opens; not owned.
    void setOptionButtonMenu(QMenu *menu);
    QMenu *optionButtonMenu() const;

    /// Whether the buttons show their text in the style they were added with (true) or their icon
    /// only (false); true until set. Buttons added later follow.
    void setAllButtonsTextOn(bool on);
    bool isAllButtonsTextOn() const;
    /// Whether the buttons show 32 × 32 icons (true) or 16 × 16 ones; true until set.
    void setAllButtonsLargeIcon(bool large);
    bool isAllButtonsLargeIcon() const;

protected:
    void actionEvent(QActionEvent *event) override;

private:
    struct Button
    {
        QPointer<QToolButton> button;
        Qt::ToolButtonStyle style;
    };

    void place(QWidget *widget);
    void styleButton(const Button &button) const;

    QIcon m_icon;
    QLabel *m_titleLabel;
    QToolButton *m_optionButton;
    QGridLayout *m_cells;
    QList<Button> m_buttons;
    QHash<QAction *, QPointer<QWidget>> m_actionWidgets;
    int m_placed = 0;
    bool m_optionVisible = false;
    bool m_textOn = true;
    bool m_largeIcon = true;
};

} // namespace WdRc
