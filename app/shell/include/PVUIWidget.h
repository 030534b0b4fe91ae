// The frameless floating window that carries a tool window's widget while it is not docked.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <QPointer>

namespace PVUI {

/// A raised panel with a title bar above (vertical) or beside (horizontal) the wrapped widget. The
/// user moves it by dragging the title bar and resizes it by dragging an edge or a corner within
/// 6 pixels of the border; over a border the cursor shows the direction of the resize.
class Widget : public QFrame
{
    Q_OBJECT

public:
    /// What a drag acts on: a set of edge bits (corners combine two), or the whole window.
    enum HitPosition : int {
        NoHit = 0,
        LeftEdge = 1,
        TopEdge = 2,
        RightEdge = 4,
        BottomEdge = 8,
        /// The drag started on the title bar and moves the window.
        MoveWindow = 10,
    };

    /// The title bar: a label showing the wrapped widget's object name.
    class TitleBar : public QLabel
    {
    public:
        TitleBar(const QString &text, QWidget *parent) : QLabel(text, parent) {}
    };

    /// A frameless tool window around wrapped, which it takes into its layout (and so becomes its
    /// parent widget). The window flags given are replaced by those of a frameless tool window.
    explicit Widget(QWidget *wrapped, QWidget *parent = nullptr,
                    Qt::Orientation orientation = Qt::Vertical, Qt::WindowFlags flags = {});
    ~Widget() override;

    /// The wrapped widget; null once it has been deleted.
    QWidget *wrappedWidget() const;

    /// The edges within 6 pixels of point (in this widget's coordinates), summed as HitPosition
    /// bits; NoHit for a point outside the widget.
    int hitTest(const QPoint &point) const;
    /// The resize cursor for hit; the arrow for the window move, for no hit and for any value
    /// outside 1 to 12.
    static Qt::CursorShape cursorFromHitPosition(int hit);

    /// Moves the window by offset (hit position MoveWindow), or moves the edges that the current
    /// hit position names by it, within the window's minimum and maximum size.
    void adjustGeometry(const QPoint &offset);

protected:
    bool event(QEvent *event) override;
    /// Entering a watched widget (the title bar, or the wrapped widget when the owner installs
    /// this filter on it) ends the border hover: no hit, arrow cursor. Never filters an event out.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static Qt::WindowFlags windowFlags_sys();
    void setHitPosition(int hit);

    QPointer<QWidget> m_wrapped;
    TitleBar *m_titleBar;
    int m_hitPosition = NoHit;
    bool m_dragging = false;
    QPoint m_lastPosition;
};

} // namespace PVUI
