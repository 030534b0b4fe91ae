// The tool bar that hosts the command line's bar.
#pragma once

#include <QPointer>
#include <QToolBar>

#include "CommandLineWidget.h"

namespace PVUI {

/// Hosts the command line; resizable by its edges while floating, and starts the history's
/// fading when the pointer leaves it.
class CommandLineToolBar : public QToolBar
{
    Q_OBJECT
public:
    /// Edges under the cursor.
    enum Edge : int { LeftEdge = 2, RightEdge = 3, NoEdge = 8 };

    CommandLineToolBar(CommandLineWidget *bar, QWidget *parent = nullptr);
    ~CommandLineToolBar() override;

    /// The edit line, the bar and the tool bar take visible; hiding also hides the history
    /// window and folds a full history.
    void setVisible(bool visible) override;

    CommandLineWidget *bar() const { return m_bar; }

    bool isHovered() const { return m_hovered; }

    int edge() const { return m_edge; }

signals:
    void geometryChanged();

public slots:
    void slotCloseBtn();
    /// Fed by the history window on every redraw: names the command that starts, fades the
    /// history when none runs and the user is elsewhere, and names "Command" again at the end.
    void slotCmdState(bool running);
    void slotEditFocus(bool focused);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool editorFocused() const;
    /// The edge under the global x of the cursor, and its cursor shape.
    void findEdge(int x);
    /// While docked: the move-all cursor over the handle area the style reports.
    void showHandleCursor(const QPoint &position);

    QPointer<CommandLineWidget> m_bar;
    bool m_hovered = false;
    bool m_pressing = false;
    int m_edge = NoEdge;

    static bool s_commandRunning;
};

} // namespace PVUI
