// The framework half of a drawing view.
#pragma once

#include "TavoErrorStatus.h"

#include <QCursor>
#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <map>

#include "CTavoDwgDoc.h"

class ITavoCmdTarget;
class ITavoGsView;
class KtDbDatabase;
class PvGrQtDoubleBufferImage;
class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;
class TavoGraphics;

namespace PVUI {

class DrawingDoc;
class DrawingView;

/// The framework's view of one drawing: owns the view's graphics, its window data, its double
/// buffer (until the screen device made for it takes it on) and its mouse command targets, turns
/// the widget's events into input records for the document and chooses the cursor.
///
/// Lifetime: the graphics hold the drawing's database, so they are released as that database
/// goes (the document's close deletes it), and the document is forgotten then. The object itself
/// goes with its widget when the document has closed by then; a widget that goes first leaves it
/// to the document, which still refers to it, and it goes when the drawing's database does, or
/// when the document itself goes (documentGone).
class DrawingViewPrivate : public CTavoDwgView
{
public:
    /// The command-target types of the view.
    enum CmdTargetType {
        kNoTarget = 0,
        kZoomTarget = 1,
        kPanTarget = 2,
        kOrbitTarget = 3,
        kSketchTarget = 6
    };

    /// The per-view window data the graphics reach through GetWindowsData: the view's size.
    struct WindowData
    {
        std::int16_t width = 0;
        std::int16_t height = 0;
    };

    explicit DrawingViewPrivate(DrawingView *view);
    ~DrawingViewPrivate() override;

    DrawingViewPrivate(const DrawingViewPrivate &) = delete;
    DrawingViewPrivate &operator=(const DrawingViewPrivate &) = delete;

    /// The widget; null once it has gone.
    DrawingView *view() const { return m_view; }

    DrawingDoc *document() const { return m_document; }

    void setDocument(DrawingDoc *document);

    // The framework's view interface.
    /// This object.
    const CTavoDwgView *GetCapture() const override;
    void SetCapture() override;
    /// The double buffer.
    PvGrQtDoubleBufferImage *GetSafeHwnd() const override;
    /// (0, 0) to the widget's width and height.
    void GetClientRect(CRect &rect) const override;
    CTavoDwgDoc *GetDocument() const override;
    TavoGraphics *GetGraphics() const override;
    void *GetWindowsData() const override;
    /// Activates the widget and repaints it.
    void MakeActive() override;
    /// The size kept in the window data.
    void GetViewSize(int &width, int &height) const override;
    void update() override;
    /// setActiveCmdTarget.
    int ActivateCmdTarget(int type) override;
    /// The active type's target; null for type 0.
    ITavoCmdTarget *getActiveCmdTarget() const override;
    std::uint64_t InstallTimer(std::uint64_t id, unsigned int milliseconds, TimerCallback callback,
                               void *data) override;
    bool KillTimerByPtr(std::uint64_t id) override;

    /// Whether the document's public document is the active document.
    bool IsActiveViewInTavoAppContext() const;
    /// Makes type active; the type active before.
    int setActiveCmdTarget(int type);

    int activeCmdTargetType() const { return m_activeType; }

    /// The target of type, or null.
    ITavoCmdTarget *cmdTarget(int type) const;
    /// Sizes and invalidates the graphics of a loaded drawing: eNoDatabase without a database,
    /// eSecInitializationFailure without graphics or when its layout does not initialise.
    Tavo::ErrorStatus initializeView();
    /// Takes the widget's double buffer over; the screen device made for it later takes it on.
    void setDoubleBuffer(PvGrQtDoubleBufferImage *buffer);

    /// The viewport view the last middle drag set aside, or null.
    ITavoGsView *setAsideView() const { return m_setAsideView; }

    // What the widget hands on.
    void OnActivateView(bool activate, DrawingView *activated, DrawingView *deactivated);
    void OnSetCursor(const QPoint &point);
    void mouseMoveEvent(QMouseEvent *event);
    void mousePressEvent(QMouseEvent *event);
    void mouseReleaseEvent(QMouseEvent *event);
    void mouseDoubleClickEvent(QMouseEvent *event);
    void keyPressEvent(QKeyEvent *event);
    /// Key releases type nothing.
    void keyReleaseEvent(QKeyEvent *event);
    /// A wheel event of a non-zero delta: zooms about its position inside the widget.
    void wheelEvent(QWheelEvent *event);
    /// The widget's new size; nothing when either is 0. The picture of a loaded drawing is
    /// redrawn at the new size by the next paint (repairBeforePaint), unless the graphics have
    /// something to regenerate: then at once, as a regeneration may let events in.
    void resize(int width, int height);
    /// Before the widget paints, and before anything reads its picture: the redraw a resize left
    /// for later. A paint of the whole widget shows the redrawn picture and asks for no other.
    void repairBeforePaint(bool wholeWidget);
    void dragProcessStart(const QPoint &point);
    void dragProcessEnd(const QPoint &point);
    /// A zoom gesture zooms about the cursor inside the widget; every gesture is handled.
    bool nativeGestureEvent(QNativeGestureEvent *event);
    /// The wheel delta of a pinch of scale under ZOOMFACTOR and ZOOMWHEEL.
    static int calculateZoomDelta(double scale);

    /// The graphics draw the cursor themselves: nothing to do.
    void UpdateCursor(int, int, int) {}

    /// The graphics decide what to redraw: nothing to do.
    void Invalidate() {}

    void initTavoWinData() {}

    void setCursor() {}

    void revCursor() {}

    /// The widget goes: nothing reaches it afterwards. Whether this object may go with it (its
    /// document has closed, or it never had one); otherwise it is kept, and goes when the
    /// drawing's database does.
    bool viewDestroyed();

    /// How many framework halves outlive their widget, waiting for their drawing to go.
    static std::size_t keptCount();
    /// The document has gone (its context with it): no half refers to it any more, and those it
    /// kept after their widgets went go too. A document that never had a drawing is what needs
    /// it: without a database its halves would stay for the life of the process.
    static void documentGone(const CTavoDwgDoc *document);

    /// Whether the document's close has been seen (its database went).
    bool documentClosed() const { return m_documentClosed; }

private:
    class DatabaseWatcher;

    /// The drawing's database goes: the graphics go first, the document is forgotten.
    void databaseGoing();
    void releaseGraphics();
    void zoomAt(int delta, const QPoint &point);
    void post(int kind, const QPoint &point, int modifiers, int value) const;

    DrawingView *m_view;
    std::map<int, ITavoCmdTarget *> m_targets;
    int m_activeType = kNoTarget;
    int m_savedType = kNoTarget;
    DrawingDoc *m_document = nullptr;
    TavoGraphics *m_graphics = nullptr;
    WindowData *m_windowData = nullptr;
    PvGrQtDoubleBufferImage *m_doubleBuffer = nullptr;
    ITavoGsView *m_setAsideView = nullptr;
    /// The database the graphics were set up with, watched for its end.
    KtDbDatabase *m_database = nullptr;
    DatabaseWatcher *m_watcher = nullptr;
    bool m_documentClosed = false;
    /// A resize left the picture to be redrawn at the next paint.
    bool m_repairPending = false;
    /// While a paint redraws the picture it is about to show, no further paint is asked for.
    bool m_holdUpdates = false;
    /// Left behind by its widget: it deletes itself when its drawing or document goes.
    bool m_kept = false;
    /// While the object goes, the graphics ask for no document.
    bool m_releasing = false;
};

/// Sets a locked paper-space viewport aside for a middle drag: the paper-space view becomes the
/// active graphics' active view; the viewport's view, or null when nothing was set aside.
ITavoGsView *makeViewportInactive();
/// Makes view the active graphics' active view; nothing without graphics.
void makeViewportActive(ITavoGsView *view);
/// The invisible cursor (a 2 x 2 picture of alpha 1).
QCursor GetNullCursor();

} // namespace PVUI
