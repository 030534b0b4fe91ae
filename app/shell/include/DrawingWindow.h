// The window side of one open drawing.
#pragma once

#include <QObject>
#include <QString>

#include "Workbench.h"

class QMainWindow;

namespace PVUI {

class DrawingDoc;

/// Ties a drawing to its view and puts it into the main window inside a frame. The view and
/// frame are not built yet: this form owns its document, remembers its main window, and a forced
/// close takes it out of the workbench and deletes it.
class DrawingWindow : public QObject
{
    Q_OBJECT
public:
    DrawingWindow(DrawingDoc *document, Workbench *workbench, QObject *parent = nullptr);
    ~DrawingWindow() override;

    Workbench *workbench() const { return m_workbench; }

    void attachTo(QMainWindow *window, Workbench::UIMode mode);
    void detach();
    void setWindowTitle(const QString &title);
    /// Closes the frame; forced, without the save question.
    void closeDrawingWindow(bool force);

public slots:
    void activate(bool active);

private:
    DrawingDoc *m_document;
    Workbench *m_workbench;
    QMainWindow *m_mainWindow = nullptr;
};

} // namespace PVUI
