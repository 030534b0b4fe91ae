// Tool windows: attaching a content widget to a main window in a container of the mode's kind,
// the dock-widget and tool-bar containers, and the factory of the internal tool windows.
#include "ToolWindow.h"

#include "PVUIWidget.h"

#include <QMainWindow>

#include "CommandLineToolWindow.h"
#include "DockWidgetToolWindow.h"
#include "LayerPropertiesToolWindow.h"
#include "OptionToolsToolWindow.h"
#include "RibbonWidgetToolWindow.h"
#include "SettingsHelper.h"
#include "ToolBarToolWindow.h"
#include "ToolWidgetAction.h"

namespace PVUI {

// Puts one content widget into a container that suits the main window's mode and takes it out
// again, so the same widget survives a switch to another main window. attachTo picks the create
// step by mode, with the dock and tool bar classes supplying the docked one; detach runs the
// matching destroy step, frees the container and keeps the widget. The mode stored while attaching
// decides which destroy step runs, so detach must come before the next attachTo. ToolWidgetAction
// lends the widget to a tool bar that must not delete it.
ToolWindow::ToolWindow(Workbench *workbench, QWidget *widget, QObject *parent)
    : QObject(parent), m_workbench(workbench), m_widget(widget)
{}

// Deletion does not go through detach, so the container's visibility is saved only if detach ran
// before.
ToolWindow::~ToolWindow()
{
    // Either may be gone already: a container destroyed with its main window takes a widget it
    // holds as a child with it. A tool bar gives the widget back when it goes.
    delete m_container.data();
    delete m_widget.data();
}

// The kind selects the class and is stamped on the result, which is how the workbench later finds
// kind 2 to show it again. Its loop over 0 to 10 gets four windows; the other numbers yield null
// and are skipped.
ToolWindow *ToolWindow::createInternalToolWindow(int kind, Workbench *workbench)
{
    if (!workbench)
        return nullptr;
    ToolWindow *window = nullptr;
    switch (kind) {
    case 0:
        window = new RibbonWidgetToolWindow(workbench);
        break;
    case 2:
        window = new LayerPropertiesToolWindow(workbench);
        break;
    case 3:
        window = new CommandLineToolWindow(workbench);
        break;
    case 4:
        window = new OptionToolsToolWindow(workbench);
        break;
    default:
        return nullptr;
    }
    window->setKind(kind);
    return window;
}

void ToolWindow::attachTo(QMainWindow *window, Workbench::UIMode mode)
{
    if (m_container || !window)
        return;
    m_mainWindow = window;
    m_mode = mode;
    // TranslucentMode takes the dock path too. A null container leaves the tool window unattached,
    // so a later attachTo tries again.
    m_container =
            mode == Workbench::TopLevelMode ? createToplevelContainer() : createDockContainer();
    if (!m_container)
        return;
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->setFocusProxy(window->centralWidget());
    SettingsHelper(m_workbench ? m_workbench->core() : nullptr).restoreVisible(m_container);
}

void ToolWindow::detach()
{
    if (m_container) {
        // Visibility is saved before the destroy step, because taking a dock widget or tool bar
        // out of its main window hides it.
        SettingsHelper(m_workbench ? m_workbench->core() : nullptr).saveVisible(m_container);
        if (m_mode == Workbench::TopLevelMode)
            destroyToplevelContainer();
        else
            destroyDockContainer();
        // Deleting a container deletes its children, so the widget must be without a parent by
        // then.
        if (m_widget)
            m_widget->setParent(nullptr);
        delete m_container.data();
    }
    m_container = nullptr;
    m_mainWindow = nullptr;
}

// The base class has no docked form: null makes attachTo stop before it touches focus or settings.
QWidget *ToolWindow::createDockContainer()
{
    return nullptr;
}

void ToolWindow::destroyDockContainer() {}

QWidget *ToolWindow::createToplevelContainer()
{
    if (!m_widget)
        return nullptr;
    auto *container = new Widget(m_widget, m_mainWindow, m_orientation);
    m_widget->installEventFilter(container);
    container->show();
    return container;
}

void ToolWindow::destroyToplevelContainer()
{
    if (m_widget && m_container)
        m_widget->removeEventFilter(m_container);
}

DockWidgetToolWindow::DockWidgetToolWindow(Workbench *workbench, QWidget *widget,
                                           Qt::DockWidgetArea area,
                                           Qt::DockWidgetAreas allowedAreas, QObject *parent)
    : ToolWindow(workbench, widget, parent), m_dockArea(area), m_allowedDockAreas(allowedAreas)
{}

DockWidgetToolWindow::~DockWidgetToolWindow() = default;

void DockWidgetToolWindow::slotClose()
{
    if (m_dockWidget)
        m_dockWidget->close();
}

QWidget *DockWidgetToolWindow::createDockContainer()
{
    if (!widget() || !mainwindow())
        return nullptr;
    m_dockWidget = createDockWidget();
    // QMainWindow matches saved layout entries by object name, so this must stay stable: content
    // named "layers" gives "layers_dock".
    m_dockWidget->setObjectName(widget()->objectName() + QStringLiteral("_dock"));
    m_dockWidget->setWindowTitle(widget()->windowTitle());
    m_dockWidget->setAllowedAreas(m_allowedDockAreas);
    mainwindow()->addDockWidget(m_dockArea, m_dockWidget);
    m_dockWidget->setWidget(widget());
    return m_dockWidget;
}

void DockWidgetToolWindow::destroyDockContainer()
{
    if (!m_dockWidget)
        return;
    m_dockWidget->setWidget(nullptr);
    if (mainwindow())
        mainwindow()->removeDockWidget(m_dockWidget);
}

QDockWidget *DockWidgetToolWindow::createDockWidget()
{
    return new QDockWidget(nullptr);
}

ToolWidgetAction::ToolWidgetAction(QObject *parent) : QWidgetAction(parent) {}

ToolWidgetAction::~ToolWidgetAction() = default;

QWidget *ToolWidgetAction::createWidget(QWidget *parent)
{
    if (!m_widget)
        return nullptr;
    m_widget->setParent(parent);
    return m_widget;
}

// Replaces the QWidgetAction default, which would schedule the widget for deletion; here it only
// loses its parent and can be lent again.
void ToolWidgetAction::deleteWidget(QWidget *widget)
{
    if (widget)
        widget->setParent(nullptr);
}

ToolBarToolWindow::ToolBarToolWindow(Workbench *workbench, QWidget *widget, Qt::ToolBarArea area,
                                     Qt::ToolBarAreas allowedAreas, QObject *parent)
    : ToolWindow(workbench, widget, parent),
      m_toolBarArea(area),
      m_allowedToolBarAreas(allowedAreas),
      m_action(new ToolWidgetAction(this))
{
    setOrientation(Qt::Horizontal);
}

ToolBarToolWindow::~ToolBarToolWindow() = default;

QWidget *ToolBarToolWindow::createDockContainer()
{
    if (!widget() || !mainwindow())
        return nullptr;
    m_toolBar = createToolBar();
    m_toolBar->setObjectName(widget()->objectName() + QStringLiteral("_toolbar"));
    m_toolBar->setWindowTitle(widget()->windowTitle());
    m_toolBar->setAllowedAreas(m_allowedToolBarAreas);
    mainwindow()->addToolBar(m_toolBarArea, m_toolBar);
    // The action needs its widget before addAction, since the tool bar calls createWidget at that
    // point and would show a plain button on null.
    m_action->setWidget(widget());
    m_toolBar->addAction(m_action);
    if (mainwindow()->toolBarArea(m_toolBar) == Qt::TopToolBarArea)
        m_toolBar->setContentsMargins(0, 0, 0, 1);
    if (widget()->objectName() == QLatin1String("toolControls"))
        m_toolBar->setMovable(false);
    m_toolBar->setVisible(true);
    return m_toolBar;
}

void ToolBarToolWindow::destroyDockContainer()
{
    if (!m_toolBar)
        return;
    // Removing the action makes the tool bar release the widget through deleteWidget, so this
    // comes before the action forgets it.
    m_toolBar->removeAction(m_action);
    m_action->setWidget(nullptr);
    if (mainwindow())
        mainwindow()->removeToolBar(m_toolBar);
}

QToolBar *ToolBarToolWindow::createToolBar()
{
    return new QToolBar(nullptr);
}

} // namespace PVUI
