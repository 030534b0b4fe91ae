// A tool window whose container in the docked and translucent modes is a dock widget.
#pragma once

#include <QDockWidget>
#include <QPointer>

#include "ToolWindow.h"

namespace PVUI {

/// Puts the widget into a dock widget named after it ("<name>_dock") in its dock area.
class DockWidgetToolWindow : public ToolWindow
{
    Q_OBJECT
public:
    DockWidgetToolWindow(Workbench *workbench, QWidget *widget, Qt::DockWidgetArea area,
                         Qt::DockWidgetAreas allowedAreas, QObject *parent);
    ~DockWidgetToolWindow() override;

    QDockWidget *dockWidget() const { return m_dockWidget; }

    Qt::DockWidgetArea dockArea() const { return m_dockArea; }

    Qt::DockWidgetAreas allowedDockAreas() const { return m_allowedDockAreas; }

public slots:
    /// Closes the dock widget, if there is one.
    void slotClose();

protected:
    QWidget *createDockContainer() override;
    void destroyDockContainer() override;
    /// A new dock widget without parent.
    virtual QDockWidget *createDockWidget();

private:
    Qt::DockWidgetArea m_dockArea;
    Qt::DockWidgetAreas m_allowedDockAreas;
    QPointer<QDockWidget> m_dockWidget;
};

} // namespace PVUI
