// The grid snap of a drawing view and the interrupter of the snap and tracking computations.

#include "TavoGridSnapManager.h"

#include "KtGePoint2d.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoOsnapTrackInterrupter.h"

#include <cmath>

namespace {

// Values up to this count as not positive in the nearest-step rule.
constexpr double kGridSnapPositive = 1e-10;
// Steps below this divide into nonsense (or by zero): such a coordinate stays unsnapped.
constexpr double kGridSnapSmallestStep = 1e-10;

bool gridSnapUsableStep(double step)
{
    return std::isfinite(step) && std::fabs(step) >= kGridSnapSmallestStep;
}

struct GridSnapSettings
{
    int style = 0;
    KtGePoint2d base = KtGePoint2d::kOrigin;
    KtGePoint2d unit = KtGePoint2d::kOrigin;
    double angle = 0.0;
};

// The settings of view as the active graphics answer them; without graphics a grid of no
// steps, which leaves points where they are.
GridSnapSettings gridSnapSettings(KtGsView *view)
{
    GridSnapSettings settings;
    if (TavoGraphics *graphics = tavoGetActiveGraphics()) {
        settings.style = graphics->snapStyle(view);
        settings.base = graphics->snapBase(view);
        settings.unit = graphics->snapUnit(view);
        settings.angle = graphics->snapAngle(view);
    }
    // A drawing may carry settings that are not numbers: such an angle or base coordinate
    // counts as 0, so that a picked point never becomes one.
    if (!std::isfinite(settings.angle))
        settings.angle = 0.0;
    if (!std::isfinite(settings.base.x))
        settings.base.x = 0.0;
    if (!std::isfinite(settings.base.y))
        settings.base.y = 0.0;
    return settings;
}

int gridSnapActiveInput()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context && context->hasUnhandledInput() ? 1 : 0;
}

} // namespace

ITavoGridSnapManager::~ITavoGridSnapManager() = default;

double TavoGridSnapManager::nearestGridStep(double value, double step)
{
    if (!gridSnapUsableStep(step))
        return value;
    const double u = std::fabs(step);
    const double f = value > kGridSnapPositive ? 0.5 : -0.5;
    return std::trunc((value + f * u) / u) * u;
}

bool TavoGridSnapManager::doGridSnap(const KtGePoint3d &point, KtGsView *view, KtGePoint3d &result)
{
    result = point;
    KtGePoint3d grid = point;
    transUCS2GridCS(point, view, grid);
    grid.z = point.z;
    KtGePoint3d snapped = grid;
    if (gridSnapSettings(view).style == 1)
        doISOPlaneGridSnap(grid, view, snapped);
    else
        doRectGridSnap(grid, view, snapped);
    transGridCS2UCS(snapped, view, result);
    result.z = point.z;
    return true;
}

void TavoGridSnapManager::transUCS2GridCS(const KtGePoint3d &point, KtGsView *view,
                                          KtGePoint3d &result)
{
    const GridSnapSettings settings = gridSnapSettings(view);
    const double c = std::cos(settings.angle);
    const double s = std::sin(settings.angle);
    const double dx = point.x - settings.base.x;
    const double dy = point.y - settings.base.y;
    result.x = c * dx + s * dy;
    result.y = c * dy - s * dx;
}

void TavoGridSnapManager::transGridCS2UCS(const KtGePoint3d &point, KtGsView *view,
                                          KtGePoint3d &result)
{
    const GridSnapSettings settings = gridSnapSettings(view);
    const double c = std::cos(settings.angle);
    const double s = std::sin(settings.angle);
    result.x = c * point.x - s * point.y + settings.base.x;
    result.y = s * point.x + c * point.y + settings.base.y;
}

void TavoGridSnapManager::doRectGridSnap(const KtGePoint3d &point, KtGsView *view,
                                         KtGePoint3d &result)
{
    const GridSnapSettings settings = gridSnapSettings(view);
    result = point;
    result.x = nearestGridStep(point.x, settings.unit.x);
    result.y = nearestGridStep(point.y, settings.unit.y);
}

void TavoGridSnapManager::doISOPlaneGridSnap(const KtGePoint3d &point, KtGsView *view,
                                             KtGePoint3d &result)
{
    // Rows lie half a y-step apart; every other row is shifted by half an x-step.
    const GridSnapSettings settings = gridSnapSettings(view);
    result = point;
    const double half = settings.unit.y / 2.0;
    // Without a y-step there are no rows: y stays and x snaps as on an even row.
    bool oddRow = false;
    if (gridSnapUsableStep(half)) {
        const double h = std::fabs(half);
        const double f = point.y > kGridSnapPositive ? 0.5 : -0.5;
        const double n = std::trunc((point.y + f * h) / h);
        result.y = n * h;
        oddRow = std::fabs(std::fmod(n, 2.0)) > 1e-10;
    }
    if (!oddRow) {
        result.x = nearestGridStep(point.x, settings.unit.x);
        return;
    }
    if (!gridSnapUsableStep(settings.unit.x))
        return;
    // The nearest odd multiple of half an x-step.
    const double u = std::fabs(settings.unit.x);
    const double e = point.x > kGridSnapPositive ? u : 0.0;
    result.x = std::trunc((point.x + e) / u) * u - u / 2.0;
}

TavoGridSnapManager *tavoGetGridSnapManager()
{
    TavoGraphics *graphics = tavoGetActiveGraphics();
    return graphics ? graphics->gridSnapManager() : nullptr;
}

TavoOsnapTrackInterrupter::TavoOsnapTrackInterrupter() = default;

TavoOsnapTrackInterrupter::~TavoOsnapTrackInterrupter() = default;

int TavoOsnapTrackInterrupter::procControllerCall() const
{
    if (m_latched)
        return 1;
    m_latched = gridSnapActiveInput() != 0;
    return m_latched ? 1 : 0;
}

int ktedCheckInterrupt()
{
    return gridSnapActiveInput();
}
