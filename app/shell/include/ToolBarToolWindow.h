// A tool window whose container in the docked and translucent modes is a tool bar.
#pragma once

#include <QPointer>
#include <QToolBar>

#include "ToolWindow.h"

namespace PVUI {

class ToolWidgetAction;

/// Puts the widget into a tool bar named after it ("<name>_toolbar") in its tool bar area,
/// through a tool-widget action. Horizontal in the top-level mode.
class ToolBarToolWindow : public ToolWindow
{
    Q_OBJECT
public:
    ToolBarToolWindow(Workbench *workbench, QWidget *widget, Qt::ToolBarArea area,
                      Qt::ToolBarAreas allowedAreas, QObject *parent);
    ~ToolBarToolWindow() override;

    QToolBar *toolBar() const { return m_toolBar; }

    Qt::ToolBarArea toolBarArea() const { return m_toolBarArea; }

    Qt::ToolBarAreas allowedToolBarAreas() const { return m_allowedToolBarAreas; }

    ToolWidgetAction *widgetAction() const { return m_action; }

protected:
    QWidget *createDockContainer() override;
    void destroyDockContainer() override;
    /// A new tool bar without parent.
    virtual QToolBar *createToolBar();

private:
    Qt::ToolBarArea m_toolBarArea;
    Qt::ToolBarAreas m_allowedToolBarAreas;
    QPointer<QToolBar> m_toolBar;
    ToolWidgetAction *m_action;
};

} // namespace PVUI
