// The sub-window that holds a drawing's view in the main window.
#pragma once

#include <QMdiSubWindow>

namespace PVUI {

/// The frame of one drawing: a sub-window of the MDI area, or a window of its own without one.
/// This form has no title-bar button or system menu yet; it carries the signals the main window
/// and the drawing window exchange.
class DrawingFrame : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit DrawingFrame(QWidget *parent = nullptr) : QMdiSubWindow(parent) {}

signals:
    /// The frame became (true) or stopped being (false) the current drawing's frame.
    void activated(bool active);
    void closeRequested();
};

} // namespace PVUI
