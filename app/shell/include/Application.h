// The application object.
#pragma once

#include <QApplication>

class QMainWindow;

namespace PVUI {

class Workbench;

/// The program's application: owns the framework's application object, the workbench and the
/// idle timer. This form keeps the main window only.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    Workbench *workbench() const { return m_workbench; }

    QMainWindow *mainWindow() const { return m_mainWindow; }

    /// Called by the workbench with each new main window, or null between two.
    void setMainWindow(QMainWindow *window);

private:
    Workbench *m_workbench = nullptr;
    QMainWindow *m_mainWindow = nullptr;
};

} // namespace PVUI
