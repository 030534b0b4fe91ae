// A part of the main window that is not a drawing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "Workbench.h"

class QMainWindow;

namespace PVUI {

/// A tool window: one content widget for the whole run, wrapped while attached in a container
/// that suits the mode: a dock widget or tool bar of the main window in the docked and
/// translucent modes, a frameless window in the top-level mode. Only the container is rebuilt
/// on a mode switch, so the widget keeps its state.
class ToolWindow : public QObject
{
    Q_OBJECT
public:
    /// Takes widget (may be null) for good: the destructor deletes it.
    ToolWindow(Workbench *workbench, QWidget *widget, QObject *parent);
    ~ToolWindow() override;

    /// The internal tool window of kind (0 ribbon, 2 layer manager, 3 command line, 4 option
    /// tools) with the workbench as parent; null for every other kind.
    static ToolWindow *createInternalToolWindow(int kind, Workbench *workbench);

    /// Wraps the widget in a container of mode's kind on window and restores the container's
    /// stored visibility. Nothing while attached, or without a window.
    virtual void attachTo(QMainWindow *window, Workbench::UIMode mode);
    /// Stores the container's visibility, takes the widget out and deletes the container. The
    /// widget is left without parent.
    virtual void detach();

    /// The container while attached; null when detached, or once the container went with its
    /// main window.
    QWidget *container() const { return m_container; }

    /// The content widget; null once it went with a container destroyed by its main window.
    QWidget *widget() const { return m_widget; }

    QMainWindow *mainwindow() const { return m_mainWindow; }

    void setOrientation(Qt::Orientation orientation) { m_orientation = orientation; }

    Qt::Orientation orientation() const { return m_orientation; }

    /// The mode of the last attachTo.
    Workbench::UIMode uiMode() const { return m_mode; }

    int kind() const { return m_kind; }

protected:
    /// The container of the docked and translucent modes, added to mainwindow() with the
    /// widget inside; null here.
    virtual QWidget *createDockContainer();
    virtual void destroyDockContainer();
    /// A frameless window around the widget with the main window as parent, shown.
    virtual QWidget *createToplevelContainer();
    virtual void destroyToplevelContainer();

    Workbench *workbench() const { return m_workbench; }

    void setKind(int kind) { m_kind = kind; }

private:
    Workbench *m_workbench;
    // Guarded: a container destroyed with its main window can take the widget with it.
    QPointer<QWidget> m_widget;
    QPointer<QMainWindow> m_mainWindow;
    QPointer<QWidget> m_container;
    Workbench::UIMode m_mode = Workbench::NeutralMode;
    Qt::Orientation m_orientation = Qt::Vertical;
    int m_kind = -1;
};

} // namespace PVUI
