// A part of the main window that is not a drawing.
#pragma once

#include <QObject>

#include "Workbench.h"

class QMainWindow;
class QWidget;

namespace PVUI {

/// A tool window: one content widget, wrapped while attached in a container that suits the
/// mode. The internal tool windows are not built yet: the factory answers null.
class ToolWindow : public QObject
{
    Q_OBJECT
public:
    ToolWindow(Workbench *workbench, QWidget *widget, QObject *parent);
    ~ToolWindow() override;

    /// The internal tool window of kind, or null.
    static ToolWindow *createInternalToolWindow(int kind, Workbench *workbench);

    virtual void attachTo(QMainWindow *window, Workbench::UIMode mode);
    virtual void detach();

    QWidget *container() const { return m_container; }

    QWidget *widget() const { return m_widget; }

    QMainWindow *mainwindow() const { return m_mainWindow; }

    int kind() const { return m_kind; }

private:
    Workbench *m_workbench;
    QWidget *m_widget;
    QMainWindow *m_mainWindow = nullptr;
    QWidget *m_container = nullptr;
    int m_kind = -1;
};

} // namespace PVUI
