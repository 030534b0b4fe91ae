// The view command targets that run a press, drag and release cycle against the graphics of the
// active document: the drag base, real-time pan and real-time zoom.
#pragma once

#include "ITavoCmdTarget.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class TavoGraphics;

/// The base of the drag targets: a left press starts a drag (saving the view for zoom previous
/// at the first press of a command), pointer moves drag while the view holds the capture, the
/// release ends it; Enter, Escape or space after a drag ends the command by posting the key to
/// the command input, and the camera is written back to the drawing once per command.
class PVAPPBASE_EXPORT TavoDragCmdTarget : public ITavoCmdTarget
{
public:
    /// The cursor tokens the drawing view shows as an open hand, a vertical resize arrow and a
    /// move arrow.
    static constexpr std::uintptr_t kPanCursor = 0;
    static constexpr std::uintptr_t kZoomCursor = 1;
    static constexpr std::uintptr_t kMoveCursor = 2;
    /// The cursor type for which the graphics draw no cursor.
    static constexpr std::uint32_t kHiddenCursorType = 20;

    TavoDragCmdTarget();
    ~TavoDragCmdTarget() override;

    bool isDragging() const override;
    void LButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void LButtonUp(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void MouseMove(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    /// Enter (13), Escape (27) or space (32) outside a drag end the command with that key;
    /// anything else is ignored.
    void Char(unsigned int nChar, unsigned int repeatCount, unsigned int flags,
              CTavoDwgView *view) override;
    /// Hides the graphics cursor and switches running object snap off, keeping what was on.
    void setCursor() override;
    /// Gives back the cursor type and object snap setCursor took; nothing without graphics.
    void revCursor() override;
    void *getCursor(CPoint point) const override;
    int getType() const override;
    long onIdle(long count) override;
    /// Ends a drag, posts exitChar to the command input and writes the camera back once.
    void exit() override;
    /// Fetches the active graphics; whether there are any.
    bool beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    bool drag(unsigned int flags, CPoint point, CTavoDwgView *view) override = 0;
    /// No motion in progress, the views repainted from their geometry, the drag over (also
    /// without graphics).
    void endDrag() override;
    void setRotCenter(const KtGePoint3d &center) override;
    void initialize() override;
    void unInitialize() override;

    /// exit.
    void OnExit();
    /// Make the pan (2) or zoom (1) target the active one, unless this target is of that type.
    void OnPan();
    void OnZoom();
    /// Posts Enter and then command as typed input, so that the next command starts; nothing
    /// for null.
    void switchToNextCmd(const wchar_t *command);

    bool isViewSynchronized() const { return viewSynchronized; }

    CPoint dragStartPoint() const { return startPoint; }

    CPoint dragLastPoint() const { return lastPoint; }

protected:
    /// Shows text (null: clears it) in the main window's information field, kept there until
    /// replaced; nothing without a main window.
    virtual void setInformText(const wchar_t *text);
    /// Makes the target of type the view's active one through the built-in command context.
    void activateTarget(int type);

    bool dragging = false;
    bool viewSynchronized = true;
    bool osnapWasOn = false;
    std::uint32_t exitChar = 27;
    CPoint startPoint;
    CPoint lastPoint;
    /// The graphics of the active document; not owned.
    TavoGraphics *graphics = nullptr;
    void *panCursor = reinterpret_cast<void *>(kPanCursor);
    void *zoomCursor = reinterpret_cast<void *>(kZoomCursor);
    void *moveCursor = reinterpret_cast<void *>(kMoveCursor);
    std::uint32_t savedCursorType = 0;
    /// Whether setCursor took the cursor over, so that revCursor has something to give back.
    bool cursorTaken = false;
};

/// Real-time pan (type 2): each drag step moves the view by the pointer's displacement. Serves
/// the PAN command with the left button and a middle-button pan under any command.
class PVAPPBASE_EXPORT TavoPanCmdTarget : public TavoDragCmdTarget
{
public:
    static constexpr int kType = 2;

    bool beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    bool drag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void endDrag() override;
    void MButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void MButtonUp(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void setCursor() override;
    void *getCursor(CPoint point) const override;
    int getType() const override;
    void initialize() override;
    void unInitialize() override;

    bool isInitializedByCommand() const { return initializedByCommand; }

protected:
    bool initializedByCommand = false;
};

/// Real-time zoom (type 1): moving the pointer up zooms in, down zooms out; a drag over the
/// whole client height doubles or halves the view.
class PVAPPBASE_EXPORT TavoZoomCmdTarget : public TavoDragCmdTarget
{
public:
    static constexpr int kType = 1;

    bool beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    bool drag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void setCursor() override;
    void *getCursor(CPoint point) const override;
    int getType() const override;

protected:
    std::int32_t clientHeight = 0;
    std::int32_t lastY = 0;
};
