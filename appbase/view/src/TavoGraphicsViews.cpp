// What the graphics ask of and answer about a view: its space, its snap settings, its
// matrices and rectangle, and the conversions between its screen and its coordinates. Every
// view of a device is the graphics system's KtGsView; it is reached through its virtual
// operations only; a null view or a view of another kind gets the neutral answer.

#include "ITavoGsView.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGsView.h"
#include "TavoDisplayState.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <cmath>

// The graphics system's view behind view; null for null and for a view of another kind.
static const KtGsView *viewsImpl(const KtGsView *view)
{
    return view ? view->asViewImpl() : nullptr;
}

static const KtGsView *viewsImpl(const ITavoGsView *view)
{
    return view ? view->asViewImpl() : nullptr;
}

bool TavoGraphics::isPaperSpaceView(const KtGsView *view) const
{
    return viewingSpaceId(view) == 1;
}

bool TavoGraphics::isActiveViewPerspective() const
{
    return isPerspectiveView(activeGsView());
}

KtGePoint2d TavoGraphics::screenToView(const KtGsView *view, int x, int y, bool &inside) const
{
    const KtGsView *impl = viewsImpl(view);
    if (!impl) {
        inside = true;
        return KtGePoint2d(double(x), double(y));
    }
    const KtGsDCPoint point = impl->screenToView(x, y, &inside);
    return KtGePoint2d(double(point.x), double(point.y));
}

// A coordinate of view pixels as an int: rounded, saturated at the ends of the range, 0 for NaN.
static int viewsPixel(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= 2147483647.0)
        return 2147483647;
    if (rounded <= -2147483648.0)
        return -2147483647 - 1;
    return int(rounded);
}

void TavoGraphics::viewToScreen(const KtGsView *view, const KtGePoint2d &point, int &x,
                                int &y) const
{
    x = viewsPixel(point.x);
    y = viewsPixel(point.y);
    if (const KtGsView *impl = viewsImpl(view)) {
        const KtGsDCPoint device = impl->viewToScreen(x, y);
        x = device.x;
        y = device.y;
    }
}

bool TavoGraphics::isViewLocked(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl && impl->isLocked();
}

int TavoGraphics::viewingSpaceId(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    if (!impl)
        return -1;
    const int space = impl->viewingSpace();
    return space == 0 || space == 1 ? space : -1;
}

bool TavoGraphics::isFloatingVp(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl && impl->isFloatingVp();
}

TavoViewport *TavoGraphics::viewportOfView(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    // The view keeps its viewport through the interface; the application's is a TavoViewport.
    return impl ? dynamic_cast<TavoViewport *>(const_cast<ITavoViewport *>(impl->getTavoViewport()))
                : nullptr;
}

int TavoGraphics::snapMode(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->snapMode() : 0;
}

double TavoGraphics::snapAngle(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->snapAngle() : 0.0;
}

bool TavoGraphics::isPerspectiveView(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl && impl->isPerspective();
}

void TavoGraphics::updateCoordinateDisplay(const wchar_t *) {}

KtGeMatrix3d TavoGraphics::viewScreenMatrix(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->screenMatrix() : KtGeMatrix3d::kIdentity;
}

KtGeMatrix3d TavoGraphics::viewWorldToDeviceMatrix(const KtGsView *view) const
{
    // One answer for both forms of the question: the view's own matrix.
    const KtGsView *impl = viewsImpl(view);
    return worldToDeviceMatrix(impl ? ktgsTavoViewOf(impl) : nullptr);
}

int TavoGraphics::snapStyle(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->snapStyle() : 0;
}

KtGePoint2d TavoGraphics::snapBase(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    const KtGePoint2d *base = impl ? impl->snapBase() : nullptr;
    return base ? *base : KtGePoint2d(0.0, 0.0);
}

KtGePoint2d TavoGraphics::snapUnit(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->snapUnit() : KtGePoint2d(0.0, 0.0);
}

void TavoGraphics::unitSquarePerPixel(const KtGsView *view, double &x, double *y,
                                      const KtGePoint3d *point, bool flag) const
{
    const KtGsView *impl = viewsImpl(view);
    if (!impl) {
        x = 1.0;
        if (y)
            *y = 1.0;
        return;
    }
    impl->unitSquarePerPixel(x, y, point ? *point : impl->target(), flag);
}

std::uint32_t TavoGraphics::getBKGColor(bool modelSpace) const
{
    return tavoRgbToDeviceColor(::getBKGColor(modelSpace));
}

KtGeMatrix3d TavoGraphics::worldToDeviceMatrix(const ITavoGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->worldToDeviceMatrix() : KtGeMatrix3d::kIdentity;
}

const ITavoViewport *TavoGraphics::getTavoViewport(const ITavoGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->getTavoViewport() : nullptr;
}

bool TavoGraphics::viewDeviceRect(const KtGsView *view, KtGsDCRect &rect) const
{
    const KtGsView *impl = viewsImpl(view);
    if (!impl)
        return false;
    impl->getViewport(rect);
    return true;
}

// What the cursor asks of the view it is drawn in.

bool TavoGraphics::pointInViewport(const KtGsView *view, const KtGePoint2d &point) const
{
    const KtGsView *impl = viewsImpl(view);
    return !impl || impl->pointInViewport(point);
}

double TavoGraphics::viewFieldHeight(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->fieldHeight() : 0.0;
}

std::uint32_t TavoGraphics::getUseCrossColor(bool modelSpace) const
{
    return tavoRgbToDeviceColor(::getUseCrossColor(modelSpace));
}

int TavoGraphics::snapIsoPair(const KtGsView *view) const
{
    const KtGsView *impl = viewsImpl(view);
    return impl ? impl->snapPair() : 0;
}
