// The 3D orbit command target and its rotation handlers: free rotation on a virtual ball,
// turns about one screen axis from the arcball's handles, and roll about the viewing direction.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGi3dOrbitBase.h"
#include "KtGsView.h"
#include "PvAppBaseExport.h"
#include "TavoDragCmdTarget.h"

class KtGsView;

/// One rotation handler of 3D orbit: turns pointer steps of a drag into camera motions of the
/// active view about the rotation centre.
class PVAPPBASE_EXPORT Tavo3dOrbitCmdBase : public TavoDragCmdTarget
{
public:
    /// The handler kinds: the top and bottom handles, the left and right handles, roll, free.
    enum CURTYPE { kVerticalAxis = 0, kHorizontalAxis = 1, kRoll = 2, kFree = 3 };

    Tavo3dOrbitCmdBase();
    ~Tavo3dOrbitCmdBase() override;

    using TavoDragCmdTarget::setCursor;
    /// Keeps cursor as the handler's pointer and shows it.
    virtual void setCursor(void *cursor);
    /// The pointer vectors of the last and the current point on a screen of centre center and
    /// radius radius; this base leaves both unchanged.
    virtual void calLastAndNewVec(CPoint last, CPoint current, const KtGePoint2d &center,
                                  double radius, KtGeVector3d &lastVector,
                                  KtGeVector3d &currentVector);
    /// Turns the active view by the rotation from lastPoint to point, about rotateCenter.
    virtual void transformView(CPoint point);

    /// The pointer kept by setCursor.
    void *getCursor(CPoint point) const override;
    /// Fetches the graphics; false without a view or graphics, else the drag starts at point.
    bool beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    /// One rotation step; false for a step of no length.
    bool drag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void endDrag() override;
    /// Keeps center and works the screen centre and radius out from the active view's device
    /// rectangle: (0, 0) and 1 without an active view.
    void setRotCenter(const KtGePoint3d &center) override;

    void setCursorType(CURTYPE type) { cursorType = type; }

    CURTYPE getCursorType() const { return cursorType; }

    KtGePoint2d getScreenCenter() const { return screenCenter; }

    double getScreenRadius() const { return screenRadius; }

    KtGePoint3d getRotateCenter() const { return rotateCenter; }

    /// The rotation worked out by the last step.
    Tavo3dOrbit::Rotation lastRotation() const { return {axis, azimuth, polar, angle}; }

protected:
    /// Works azimuth, polar, angle and axis out for the step from lastPoint to point.
    void calculateRotation(CPoint point);
    /// The view the handler turns: the active GS view; null without one.
    static KtGsView *activeView();
    /// rotateCenter - the view's target in eye coordinates: the shift that makes the rotation
    /// centre the point the camera turns about.
    KtGeVector3d centreShift(const KtGsView &view) const;

    void *cursor = nullptr;
    CURTYPE cursorType = kFree;
    double azimuth = 0.0;
    double polar = 0.0;
    double angle = 0.0;
    KtGeVector3d axis;
    KtGePoint3d rotateCenter;
    KtGePoint2d screenCenter;
    double screenRadius = 1.0;
};

/// Free rotation: the pointer drags a point on a virtual ball; the large circle of the arcball.
class PVAPPBASE_EXPORT KtGi3dFreeOrbit : public KtGi3dOrbitBase, public Tavo3dOrbitCmdBase
{
public:
    explicit KtGi3dFreeOrbit(TavoDragCmdTarget *owner);
    void calLastAndNewVec(CPoint last, CPoint current, const KtGePoint2d &center, double radius,
                          KtGeVector3d &lastVector, KtGeVector3d &currentVector) override;
};

/// A turn about the vertical screen axis from horizontal motion (the left and right handles,
/// kind 1) or about the horizontal one from vertical motion (the top and bottom handles, kind
/// 0).
class PVAPPBASE_EXPORT KtGiXYAxisOrbit : public KtGi3dOrbitBase, public Tavo3dOrbitCmdBase
{
public:
    explicit KtGiXYAxisOrbit(TavoDragCmdTarget *owner);
    void calLastAndNewVec(CPoint last, CPoint current, const KtGePoint2d &center, double radius,
                          KtGeVector3d &lastVector, KtGeVector3d &currentVector) override;
};

/// Roll about the viewing direction, following the pointer's angle around the screen centre;
/// draws nothing.
class PVAPPBASE_EXPORT KtGiZAxisOrbit : public Tavo3dOrbitCmdBase
{
public:
    void transformView(CPoint point) override;
};

/// The 3D orbit command target (type 3): shows the arcball in front of the drawing, picks the
/// handler under the pointer, lets it turn the view while the left button drags, pans with the
/// middle button and repaints after wheel zooms.
class PVAPPBASE_EXPORT Tavo3dOrbitCmdTarget : public TavoDragCmdTarget
{
public:
    static constexpr int kType = 3;

    Tavo3dOrbitCmdTarget();
    ~Tavo3dOrbitCmdTarget() override;

    /// Takes the cursor and running object snap over and makes the handlers and the pan target.
    void initialize() override;
    /// Deletes the handlers and the pan target (taking the circles off the view first) and gives
    /// the cursor and object snap back.
    void unInitialize() override;
    /// The rotation centre of every handler.
    void setRotCenter(const KtGePoint3d &center) override;
    /// Shows the five circles in front of the drawing of the active view, or takes them off.
    void addGraphicsData();
    void removeGraphicsData();
    /// Places the circles on the active view's field; nothing without an active viewport.
    void update();

    bool beginDrag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    bool drag(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void endDrag() override;
    void MouseMove(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void MButtonDown(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void MButtonUp(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void MouseWheel(unsigned int flags, CPoint point, CTavoDwgView *view) override;
    void setCursor() override;
    void *getCursor(CPoint point) const override;
    int getType() const override;

    void setOldRenderMode(KtGsView::RenderMode mode) { oldRenderMode = mode; }

    KtGsView::RenderMode getOldRenderMode() const { return oldRenderMode; }

    void changeStartMethodByShift() { startMethod = 1; }

    void restoreStartMethodByCmd() { startMethod = 0; }

    bool isStartByCmd() const { return startMethod == 0; }

    /// The handler the next drag uses; the pan target during a middle-button pan.
    TavoDragCmdTarget *getCurrentHandler() const { return currentHandler; }

    KtGi3dFreeOrbit *getFreeOrbit() const { return freeOrbit; }

    KtGiXYAxisOrbit *getTopOrbit() const { return topOrbit; }

    KtGiXYAxisOrbit *getRightOrbit() const { return rightOrbit; }

    KtGiZAxisOrbit *getRollOrbit() const { return rollOrbit; }

    TavoPanCmdTarget *getPanTarget() const { return panTarget; }

    bool isPanning() const { return savedHandler != nullptr; }

private:
    /// Makes the handler under point current.
    void _changeOrbitTarget(CPoint point);
    /// The five circles in the order they are shown.
    void circles(KtGi3dOrbitBase *(&list)[5]) const;
    /// Marks the active view's device content stale and repaints the whole screen.
    void repaint();
    void deleteHandlers();

    TavoDragCmdTarget *currentHandler = nullptr;
    KtGi3dFreeOrbit *freeOrbit = nullptr;
    KtGiXYAxisOrbit *topOrbit = nullptr;
    KtGiXYAxisOrbit *bottomOrbit = nullptr;
    KtGiXYAxisOrbit *rightOrbit = nullptr;
    KtGiXYAxisOrbit *leftOrbit = nullptr;
    KtGiZAxisOrbit *rollOrbit = nullptr;
    TavoPanCmdTarget *panTarget = nullptr;
    Tavo3dOrbitCmdBase *savedHandler = nullptr;
    KtGePoint3d rotateCenter;
    void *verticalCursor = reinterpret_cast<void *>(kZoomCursor);
    void *horizontalCursor = reinterpret_cast<void *>(kMoveCursor);
    void *rollCursor = reinterpret_cast<void *>(kPanCursor);
    void *freeCursor = reinterpret_cast<void *>(kMoveCursor);
    KtGsView::RenderMode oldRenderMode = KtGsView::k2DOptimized;
    int startMethod = 0;
    /// Whether the circles are in the active view.
    bool circlesShown = false;
};
