// The window side of one open drawing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "Workbench.h"

class QMainWindow;

namespace PVUI {

class DrawingDoc;
class DrawingFrame;
class DrawingView;

/// Ties one document to one drawing view and puts the view into the main window inside a
/// frame. The workbench creates it, lists it and attaches it to the main window of each
/// user-interface mode; the window names its frame after the drawing and runs the window side
/// of closing the drawing.
class DrawingWindow : public QObject
{
    Q_OBJECT
public:
    /// How closeAllDocument closes: at once, or as the quit, close or close-all command.
    enum E_CanCancleWhenClose { CloseAtOnce = 0, CloseForQuit = 1, CloseOne = 2, CloseAll = 3 };

    /// Creates the view for document (without parent) and tells it this window and workbench.
    DrawingWindow(DrawingDoc *document, Workbench *workbench, QObject *parent = nullptr);
    /// Deletes the view; the frame, when it is still there, leaves the main window and goes
    /// in a later pass of the event loop.
    ~DrawingWindow() override;

    Workbench *workbench() const { return m_workbench; }

    DrawingView *view() const;

    /// Null before the first attachTo, and once the frame has closed.
    DrawingFrame *frame() const;

    QMainWindow *mainWindow() const { return m_mainWindow; }

    /// Puts the view into window inside the frame, made on the first call; after a detach the
    /// kept frame goes back with its view. The mode is not used.
    void attachTo(QMainWindow *window, Workbench::UIMode mode);
    /// Takes the view out of its frame and the frame out of the main window; both are kept.
    void detach();
    /// Names the frame after the drawing's full path: the frame's file path is the path, its
    /// title the part after the last "/", and the main window's file path "MORVA Viewer -" and
    /// that part. Nothing without a frame.
    void setWindowTitle(const QString &title);
    /// The frame's window file path; empty without a frame.
    QString drawingFullPath() const;
    /// Closes the drawing: 1 when it closed (this window is deleted then), 0 when it stays
    /// open (no document, a close running already, a cancelled save question, nothing to type
    /// to), -1 when the close was typed to the document's fiber, which closes it. Modes other
    /// than CloseAtOnce ask the save question of a document holding a drawing first, unless it
    /// was answered No.
    int closeAllDocument(int mode);
    /// Closes the frame; force closes it without touching the document (the document of a
    /// failed opening, which its opener has closed).
    void closeDrawingWindow(bool force);

public slots:
    void activate(bool active);
    /// The frame is closing: the ordinary close of the drawing.
    void slotCloseWindow();

private:
    QPointer<DrawingView> m_view;
    Workbench *m_workbench;
    QPointer<DrawingFrame> m_frame;
    QPointer<QMainWindow> m_mainWindow;
    bool m_closeWithoutDocument = false;
};

} // namespace PVUI
