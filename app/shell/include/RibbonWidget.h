// The ribbon host: a combo box of page titles over one page at a time.
#pragma once

#include <QSize>
#include <QToolBar>
#include <QWidget>

class QEvent;
class QStackedWidget;

namespace PVUI {

class EnvironmentInterface;
class PageComboBox;

/// Shows the ribbon pages the environment loaded, one at a time, chosen by title. The page list
/// is read once, when the widget is made; pages loaded later do not appear. The pages stay the
/// environment's: the widget only holds them as children of its scroll areas.
class RibbonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonWidget(EnvironmentInterface *environment, QWidget *parent = nullptr);
    ~RibbonWidget() override;

    /// The stack's width and the combo box's and the stack's heights, within the margins.
    QSize sizeHint() const override;

public slots:
    /// Shows the page of index; follows the combo box.
    void setCurrentIndex(int index);

private:
    EnvironmentInterface *m_environment;
    PageComboBox *m_pPageComboBox;
    QStackedWidget *m_pPageStack;
};

/// The ribbon's tool bar, which stays vertical when it floats.
class RibbonToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit RibbonToolBar(RibbonWidget *ribbon, QWidget *parent = nullptr);
    ~RibbonToolBar() override;

public slots:
    /// Turns a floating bar back to vertical; a docked bar takes what its area gives it.
    void changeOrientation(Qt::Orientation orientation);

protected:
    bool event(QEvent *event) override;

private:
    RibbonWidget *m_ribbon;
    Qt::Orientation m_orientation = Qt::Vertical;
};

} // namespace PVUI
