// The ribbon host: a combo box of page titles over one page at a time.
#pragma once

#include <QToolBar>
#include <QWidget>

namespace PVUI {

class EnvironmentInterface;

/// Shows the ribbon pages the environment loaded, one at a time, chosen by title.
class RibbonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RibbonWidget(EnvironmentInterface *environment, QWidget *parent = nullptr);
    ~RibbonWidget() override;

public slots:
    void setCurrentIndex(int index);

private:
    EnvironmentInterface *m_environment;
};

/// The ribbon's tool bar, which stays vertical when it floats.
class RibbonToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit RibbonToolBar(RibbonWidget *ribbon, QWidget *parent = nullptr);
    ~RibbonToolBar() override;

private:
    RibbonWidget *m_ribbon;
};

} // namespace PVUI
