// The widget in which one drawing is shown and through which its input arrives.
#pragma once

#include <QMap>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class QTimer;

namespace PVUI {

class DrawingDoc;
class DrawingViewPrivate;
class DrawingWindow;
class Workbench;

/// What a drawing window asks of its view widget.
class DrawingViewInterface : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setDrawingWindow(DrawingWindow *window, Workbench *workbench) = 0;
};

/// A repeating timer that reports its own 64-bit id.
class ViewTimer : public QTimer
{
    Q_OBJECT
public:
    explicit ViewTimer(std::uint64_t id, QObject *parent = nullptr);

    std::uint64_t id() const { return m_id; }

signals:
    void timeout(std::uint64_t id);

private slots:
    void onTimeOut();

private:
    std::uint64_t m_id;
};

/// Paints the graphics' double buffer of one drawing, keeps the timers the framework installs
/// and hands its mouse, key, wheel and gesture events to its framework half. The space bar held
/// for 400 ms and then moved drags the view as the middle button does, from where the pointer
/// was when the bar went down; a shorter tap types a blank.
class DrawingView : public DrawingViewInterface
{
    Q_OBJECT
public:
    /// What a timer of the view calls: its id and the data it was installed with.
    typedef void (*TimerCallback)(std::uint64_t id, void *data);

    /// How long the space bar is held before a mouse move drags the view.
    static constexpr int kSpaceDragDelay = 400;
    /// The box of the coordinate text in the lower right corner.
    static constexpr int kCoordWidth = 240;
    static constexpr int kCoordHeight = 20;

    DrawingView(DrawingDoc *document, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    /// Deletes the timers; the framework half goes with the widget once its document has closed
    /// (else when the document closes).
    ~DrawingView() override;

    void setDrawingWindow(DrawingWindow *window, Workbench *workbench) override;

    DrawingWindow *drawingWindow() const { return m_drawingWindow; }

    Workbench *workbench() const { return m_workbench; }

    /// The framework half of the view.
    DrawingViewPrivate *viewPrivate() const { return m_private; }

    DrawingDoc *dwgDoc() const;
    void setDwgDoc(DrawingDoc *document);

    /// Starts (or restarts with the new interval) the timer of id; answers id.
    std::uint64_t InstallTimer(std::uint64_t id, unsigned int milliseconds, TimerCallback callback,
                               void *data);
    /// False for 0.
    bool IsTimerInstalled(std::uint64_t id) const;
    /// Stops and deletes the timer of id; true whether or not it was known.
    bool KillTimerByPtr(std::uint64_t id);

    /// Whether the space bar is down and not yet delivered, the drag is armed, a drag runs.
    bool isSpaceHeld() const { return m_spaceHeld; }

    bool isDragArmed() const { return m_dragArmed; }

    bool isDragging() const { return m_dragging; }

public slots:
    void activate(bool active);
    void eraseCursor();
    void drawCursor();
    void OnTimer(std::uint64_t id);
    void startDrag();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct _TimerPackage
    {
        TimerCallback callback = nullptr;
        void *data = nullptr;
        ViewTimer *timer = nullptr;
    };

    /// The key of id in the timer map: its low 32 bits.
    static quint32 timerKey(std::uint64_t id) { return static_cast<quint32>(id); }

    DrawingWindow *m_drawingWindow = nullptr;
    Workbench *m_workbench = nullptr;
    QMap<quint32, _TimerPackage> m_timers;
    bool m_spaceHeld = false;
    bool m_dragArmed = false;
    bool m_dragging = false;
    /// Where the space bar went down, in the view: the start of its drag.
    QPoint m_spaceFrom;
    /// The pointer's position at the last move over the view, while it is known.
    QPoint m_lastPointer;
    bool m_pointerKnown = false;
    QTimer *m_dragTimer = nullptr;
    DrawingViewPrivate *m_private = nullptr;
};

} // namespace PVUI
