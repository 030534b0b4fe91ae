// What a graphics-system view is set up with for one viewport.
#include "TavoViewInitInfo.h"

#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtGsView.h"

#include <cmath>

namespace {

// The width and height of a view's device rectangle.
void viewInitDeviceSizeOf(const KtGsView *view, double &width, double &height)
{
    KtGsDCRect rect;
    view->getViewport(rect);
    // Converted to double before subtracting, so that coordinates near the integer limits cannot
    // overflow. The absolute value accepts a rectangle whose corners are swapped.
    width = std::fabs(static_cast<double>(rect.m_max.x) - rect.m_min.x);
    height = std::fabs(static_cast<double>(rect.m_max.y) - rect.m_min.y);
}

// The part of a paper-space viewport both forms read alike.
void viewInitCommonOfViewport(TavoViewInitInfo &info, const KtDbViewport *viewport)
{
    // The device size and hasDeviceRect are left to the callers, which obtain them in different
    // ways.
    info.viewDirection = viewport->viewDirection();
    info.target = viewport->viewTarget();
    info.lowerLeft = KtGePoint2d(0.0, 0.0);
    info.upperRight = KtGePoint2d(1.0, 1.0);
    info.center = viewport->viewCenter();
    info.twist = viewport->twistAngle();
    info.height = viewport->viewHeight();
    info.lensLength = viewport->lensLength();
    info.renderMode = static_cast<int>(viewport->renderMode());
    info.perspective = viewport->isPerspectiveOn();
    info.isOn = viewport->isOn();
}

// Truncation toward zero to whole pixels; far values saturate instead of overflowing.
int viewInitPixel(double value)
{
    // NaN is the one value that does not equal itself; converting it to int would be undefined.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    // The result is written as a subtraction because 2147483648 does not fit an int, so its
    // negative would be of a wider type.
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    // Both ends are in range by now: 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int>(value);
}

} // namespace

void TavoViewInitInfo::initValueWith(const KtDbObject *object)
{
    // Exact classes only; before the runtime classes are registered no class is known.
    const KtRxClass *cls = object ? object->isA() : nullptr;
    if (!cls)
        return;
    // Comparing descriptors makes the static casts valid. An object of some other class, derived
    // ones included, leaves the values as they were.
    if (cls == KtDbViewportTableRecord::desc())
        initValueWith(static_cast<const KtDbViewportTableRecord *>(object));
    else if (cls == KtDbViewTableRecord::desc())
        initValueWith(static_cast<const KtDbViewTableRecord *>(object));
    else if (cls == KtDbViewport::desc())
        initValueWith(static_cast<const KtDbViewport *>(object));
}

void TavoViewInitInfo::initValueWith(const KtDbViewportTableRecord *record)
{
    if (!record)
        return;
    viewDirection = record->viewDirection();
    target = record->target();
    lowerLeft = record->lowerLeftCorner();
    upperRight = record->upperRightCorner();
    // A live view supplies its real pixel size; without one, 900 by 600 is assumed, which fixes
    // the aspect at 1.5.
    if (const KtGsView *view = record->gsView()) {
        viewInitDeviceSizeOf(view, deviceWidth, deviceHeight);
    } else {
        deviceWidth = 900.0;
        deviceHeight = 600.0;
    }
    center = record->centerPoint();
    twist = record->viewTwist();
    height = record->height();
    lensLength = record->lensLength();
    renderMode = static_cast<int>(record->renderMode());
    perspective = record->perspectiveEnabled();
    // Tells InitializeViewWithInformation to work out the pixel rectangle from the corners and the
    // device size.
    hasDeviceRect = false;
    isOn = true;
}

void TavoViewInitInfo::initValueWith(const KtDbViewTableRecord *view)
{
    if (!view)
        return;
    viewDirection = view->viewDirection();
    target = view->target();
    // A saved view has no place on the screen, so it is given the whole area.
    lowerLeft = KtGePoint2d(0.0, 0.0);
    upperRight = KtGePoint2d(1.0, 1.0);
    deviceWidth = 900.0;
    deviceHeight = 600.0;
    center = view->centerPoint();
    twist = view->viewTwist();
    height = view->height();
    lensLength = view->lensLength();
    renderMode = static_cast<int>(view->renderMode());
    perspective = view->perspectiveEnabled();
    hasDeviceRect = false;
    isOn = true;
}

void TavoViewInitInfo::initValueWith(const KtDbViewport *viewport)
{
    if (!viewport)
        return;
    viewInitCommonOfViewport(*this, viewport);
    if (const KtGsView *view = viewport->getGsView()) {
        viewInitDeviceSizeOf(view, deviceWidth, deviceHeight);
    } else {
        deviceWidth = 900.0;
        // A viewport without width keeps the default aspect rather than dividing by zero.
        const double width = viewport->width();
        // Scales the viewport's height to the assumed width of 900: a viewport 200 wide and 100
        // high gives 900 by 450.
        deviceHeight = std::fabs(width) > 1e-10 ? viewport->height() * 900.0 / width : 600.0;
    }
    // The overall viewport is set up without twist. Only the record is changed: the viewport
    // may be open for read (plotting) and must not be written.
    if (std::fabs(twist) > 1e-10 && viewport->number() == 1)
        twist = 0.0;
    hasDeviceRect = false;
}

// The form for a known paper-to-device transform: the device rectangle comes from the viewport's
// outline on paper instead of from a graphics view.
void TavoViewInitInfo::initValueWith(const KtDbViewport *viewport,
                                     const KtGeMatrix3d &paperToDevice)
{
    if (!viewport)
        return;
    viewInitCommonOfViewport(*this, viewport);
    const KtGePoint3d centre = viewport->centerPoint();
    const double w = viewport->width();
    const double h = viewport->height();
    // Upper left on paper, paired with lower right below. If the transform sends (x, y) to (10x,
    // 1000 - 10y), a 40 by 20 viewport centred at (100,50) gives (800,400) and (1200,600), so a
    // width of 400 and a height of 200, both positive.
    const KtGePoint3d a =
            paperToDevice * KtGePoint3d(centre.x - w / 2.0, centre.y + h / 2.0, centre.z);
    const KtGePoint3d b =
            paperToDevice * KtGePoint3d(centre.x + w / 2.0, centre.y - h / 2.0, centre.z);
    deviceRect.x1 = a.x;
    deviceRect.y1 = a.y;
    deviceRect.x2 = b.x;
    deviceRect.y2 = b.y;
    deviceWidth = b.x - a.x;
    deviceHeight = b.y - a.y;
    hasDeviceRect = true;
}

// Applies the collected values to a view in order: screen rectangle and border, camera, render
// mode, visibility. Info has to be filled by one of the initValueWith forms first. False means
// that there is no view.
bool InitializeViewWithInformation(KtGsView *view, const TavoViewInitInfo &info)
{
    if (!view)
        return false;
    const double w = info.deviceWidth;
    const double h = info.deviceHeight;
    const double eps = 1.1920928955078125e-07; // 2^-23

    view->setViewport(info.lowerLeft, info.upperRight);
    if (info.hasDeviceRect) {
        KtGsDCRect rect;
        rect.m_min.x = viewInitPixel(info.deviceRect.x1);
        rect.m_min.y = viewInitPixel(info.deviceRect.y1);
        rect.m_max.x = viewInitPixel(info.deviceRect.x2);
        rect.m_max.y = viewInitPixel(info.deviceRect.y2);
        view->setViewport(rect);
        // With a given device rectangle, a border of weight 1 or less stays hidden.
        view->setViewportBorderVisibility(info.borderWeight > 1);
        view->setViewportBorderProperties(info.borderColor, info.borderWeight);
    } else {
        const double lx = info.lowerLeft.x;
        const double ly = info.lowerLeft.y;
        const double ux = info.upperRight.x;
        const double uy = info.upperRight.y;
        // Left and bottom also accept values below 0, while right and top have to lie close to 1.
        const bool left = lx < eps;
        const bool right = std::fabs(ux - 1.0) < eps;
        const bool bottom = ly < eps;
        const bool top = std::fabs(uy - 1.0) < eps;
        KtGsDCRect rect;
        // A viewport filling the whole area needs neither border nor inset.
        if (left && right && bottom && top) {
            rect.m_min.x = viewInitPixel(lx * w);
            rect.m_min.y = viewInitPixel((1.0 - uy) * h);
            rect.m_max.x = viewInitPixel(ux * w);
            rect.m_max.y = viewInitPixel((1.0 - ly) * h);
            view->setViewport(rect);
            view->setViewportBorderVisibility(false);
        } else {
            // Device y grows downwards: the minimum y is the top edge. Inner edges leave room
            // for the neighbour's border.
            rect.m_min.x = left ? 2 : viewInitPixel(lx * w + 1.5);
            // Left half of 900 by 600: x from 2 to 448 (448.5 truncated) and y from 2 to 598. The
            // right half starts at 451 (451.5 truncated), which leaves a gap between the two for
            // the borders.
            rect.m_min.y = viewInitPixel((1.0 - uy) * h + (top ? 2.0 : 1.5));
            rect.m_max.x = viewInitPixel(ux * w - (right ? 2.0 : 1.5));
            rect.m_max.y = viewInitPixel((1.0 - ly) * h - (bottom ? 2.0 : 1.5));
            view->setViewport(rect);
            view->setViewportBorderVisibility(true);
            view->setViewportBorderProperties(info.borderColor, info.borderWeight);
        }
    }

    KtGePoint3d target = info.target;
    // The centre is an offset on the screen, so in a parallel view it is turned into a shift of
    // the target. A perspective view keeps its target.
    if (!info.perspective && !info.center.isEqualTo(KtGePoint2d(0.0, 0.0))) {
        const KtGeVector3d n = info.viewDirection.normal();
        KtGeVector3d x = n.perpVector().normal();
        // The same rule as pvGsDbViewXAxis: a perpendicular of the direction, turned by minus the
        // twist. Both places must agree, or the centre would be shifted along the wrong axes.
        x.rotateBy(-info.twist, n);
        const KtGeVector3d y = n.crossProduct(x);
        // Looking along +Z without twist, with x along world X, a centre of (5,3) moves a target
        // at the origin to (5,3,0).
        target = target + x.normal() * info.center.x + y.normal() * info.center.y;
    }
    // The direction points from the target to the eye and its length is the viewing distance, so
    // it is added without normalizing. Target and eye shift together, which keeps the direction.
    const KtGePoint3d position = target + info.viewDirection;
    KtGeVector3d side = info.viewDirection.perpVector().normal();
    side.rotateBy(-info.twist, info.viewDirection);
    const KtGeVector3d up = info.viewDirection.crossProduct(side);
    // The field width takes the device's proportions: at 900 by 600, a height of 10 gives a width
    // of 15.
    view->setView(position, target, up, w * info.height / h, info.height,
                  info.perspective ? KtGsView::kPerspective : KtGsView::kParallel);

    int mode = info.renderMode;
    // Modes below 2 are raised to 2 for a perspective view; a parallel view keeps its mode.
    if (mode < 2 && info.perspective)
        mode = 2;
    view->setMode(static_cast<KtGsView::RenderMode>(mode));
    if (info.isOn)
        view->show();
    else
        view->hide();
    return true;
}
