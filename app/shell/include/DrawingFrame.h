// The sub-window that holds a drawing's view in the main window.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>

class QAction;
class QMenu;

namespace PvCc {
class MinMaxButton;
}

namespace PVUI {

/// The frame of one drawing: a sub-window of the MDI area, or a window of its own without one.
/// It deletes itself once closed, has an empty system menu and no title-bar button unless
/// addToolButton makes one.
class DrawingFrame : public QMdiSubWindow
{
    Q_OBJECT
public:
    /// The entries of the system menu.
    enum FrameStateAction { Restore = 0, Minimize = 1, Maximize = 2, StayOnTop = 3, Close = 4 };

    explicit DrawingFrame(QWidget *parent = nullptr);
    ~DrawingFrame() override;

    /// Adds an entry for state with text (translated as the sub-window's) connected to the
    /// frame's slot of signature (a SLOT() text); nothing without a system menu.
    QAction *addToSystemMenu(FrameStateAction state, const QString &text, const char *slot);

    /// The entry of state, or null.
    QAction *systemMenuAction(FrameStateAction state) const;

    /// Creates the hidden title-bar button strip; showToolButton shows it.
    void addToolButton();
    void showToolButton();

    PvCc::MinMaxButton *toolButton() const { return m_toolButton; }

    void addCustomControl() {}

    /// Called from closeRequested(): the drawing stays open, so the frame does not close.
    void keepOpen() { m_keepOpen = true; }

    /// True while the frame's close event runs.
    bool isClosing() const { return m_closing; }

signals:
    /// The frame became (true) or stopped being (false) the current drawing's frame.
    void activated(bool active);
    /// The frame is asked to close; the drawing window closes the drawing, or calls keepOpen.
    void closeRequested();

public slots:
    /// The mouse entered (true) or left the title-bar buttons: the view's cursor goes or comes
    /// back.
    void slotMouseEnter(bool entered);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    PvCc::MinMaxButton *m_toolButton = nullptr;
    QPointer<QAction> m_actions[5];
    QMenu *m_systemMenu = nullptr;
    bool m_keepOpen = false;
    bool m_closing = false;
};

} // namespace PVUI
