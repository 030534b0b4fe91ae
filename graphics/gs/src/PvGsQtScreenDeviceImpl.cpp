// The device of a drawing view.
#include "PvGsQtScreenDeviceImpl.h"

#include "ITavoGrRenderer.h"
#include "ITavoGraphics.h"
#include "KtGsView.h"
#include "PvDoDrawInfo.h"
#include "PvDoManager.h"
#include "PvGiPaperHelper.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrRenderer.h"
#include "PvGsHostServices.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"
#include "TavoSpaceIndexTree.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CGrPolygonRegion.h"

namespace {

constexpr unsigned int kPaperSurround = 0xA9A9A9; // the grey around the sheet
constexpr int kSolidBrush = 0;
constexpr int kSolidPen = 0;
constexpr int kDashedPen = 1;
constexpr unsigned int kRgbMask = 0xFFFFFF;

/// The first four points of an outline, in paper-space units, as whole pixels of the device
/// through the sheet's world-to-device matrix; the first repeated at the end. False when the
/// outline has fewer, or a point lies beyond what a pixel coordinate holds.
bool outlinePixels(const KtArray<KtGePoint3d> &outline, const KtGeMatrix3d &toDevice,
                   tagPOINT (&out)[5])
{
    if (outline.length() < 4)
        return false;
    // Far beyond any screen, yet well inside the renderer's coordinates.
    constexpr double kFar = 1.0e7;
    for (int i = 0; i < 4; ++i) {
        KtGePoint3d point = outline[i];
        point.transformBy(toDevice);
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return false;
        out[i].x = static_cast<LONG>(std::lround(std::clamp(point.x, -kFar, kFar)));
        out[i].y = static_cast<LONG>(std::lround(std::clamp(point.y, -kFar, kFar)));
    }
    out[4] = out[0];
    return true;
}

void fillPolygon(ITavoGrRenderer &renderer, const tagPOINT *points, unsigned int color)
{
    (void)renderer.setBrush(color, kSolidBrush);
    (void)renderer.polygonOut(points, 4, true);
}

// The timer of an idle step. It never outlives the application (a post routine deletes it
// first, while the event loop can still stop it) nor this library (the timer's holder deletes it
// when the library is unloaded): a step due later is dropped, never run in unloaded code.
struct IdleStepTimer
{
    void (*step)();
    void (*drop)(); ///< deletes the timer: the post routine
    QTimer *timer = nullptr;

    IdleStepTimer(void (*stepFunction)(), void (*dropFunction)())
        : step(stepFunction), drop(dropFunction)
    {}

    IdleStepTimer(const IdleStepTimer &) = delete;
    IdleStepTimer &operator=(const IdleStepTimer &) = delete;

    ~IdleStepTimer()
    {
        if (!timer)
            return;
        qRemovePostRoutine(drop);
        drop();
    }

    /// The step after ms, unless it is due already; nothing without an application.
    void startSoon(int ms)
    {
        if (!QCoreApplication::instance())
            return;
        if (!timer) {
            timer = new QTimer;
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, step);
            qAddPostRoutine(drop);
        }
        if (!timer->isActive())
            timer->start(ms);
    }

    /// The step again after ms, when the timer is there.
    void again(int ms)
    {
        if (timer)
            timer->start(ms);
    }
};

// Entities the spatial index places in one idle step: a few milliseconds of work, so that input
// that comes meanwhile does not wait long.
constexpr int kHeldIndexSlice = 16384;
// The first step waits this long after the update that ended the regeneration: the paint that
// shows its frame on the screen may still be on its way.
constexpr int kHeldIndexFirstStepMs = 50;

void placeHeldIndexSlice();

IdleStepTimer g_heldIndexStep(&placeHeldIndexSlice, [] {
    delete g_heldIndexStep.timer;
    g_heldIndexStep.timer = nullptr;
});

void placeHeldIndexSlice()
{
    if (tavoPlaceHeldIndexEntriesAfterRegen(kHeldIndexSlice))
        g_heldIndexStep.again(0);
}

// Once a frame is drawn, the entities that the regeneration before it held back from the
// spatial index are placed, a slice in each idle step. A search, pick or removal that comes
// first places them all itself.
void placeHeldIndexEntriesSoon()
{
    if (tavoPlaceHeldIndexEntriesAfterRegen(0))
        g_heldIndexStep.startSoon(kHeldIndexFirstStepMs);
}

// A device whose first frame drew only the visible field regenerates within the whole boundary
// once that frame is on the screen. The first try waits as the spatial index's first step does;
// a device that is not the application's active one then is tried again later.
constexpr int kWidenFirstStepMs = kHeldIndexFirstStepMs;
constexpr int kWidenAgainMs = 250;

/// The devices waiting to regenerate within the whole boundary. A device destroyed after the
/// list (late in the process's exit) leaves it alone.
std::vector<PvGsQtScreenDeviceImpl *> g_narrowedDevices;
bool g_narrowedDevicesGone = false;

struct NarrowedDevicesEnd
{
    NarrowedDevicesEnd() = default;
    NarrowedDevicesEnd(const NarrowedDevicesEnd &) = delete;
    NarrowedDevicesEnd &operator=(const NarrowedDevicesEnd &) = delete;

    ~NarrowedDevicesEnd() { g_narrowedDevicesGone = true; }
} g_narrowedDevicesEnd;

void widenNarrowedDevices();

IdleStepTimer g_widenStep(&widenNarrowedDevices, [] {
    delete g_widenStep.timer;
    g_widenStep.timer = nullptr;
});

void widenNarrowedDevices()
{
    std::vector<PvGsQtScreenDeviceImpl *> &waiting = g_narrowedDevices;
    // A view regenerated meanwhile (a move, a regeneration asked for) needs nothing more.
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [](const PvGsQtScreenDeviceImpl *device) {
                                     return !device->hasNarrowedView();
                                 }),
                  waiting.end());
    PvGsHostServices &host = PvGsHostServices::instance();
    if (!host.activeGsView || !host.invalidateActiveGraphics) {
        // No application draws over the picture: each device updates itself.
        const std::vector<PvGsQtScreenDeviceImpl *> devices = std::move(waiting);
        waiting.clear();
        for (PvGsQtScreenDeviceImpl *device : devices)
            if (device->widenViews())
                (void)device->update(nullptr);
        return;
    }
    // The application repairs its active device: the repair puts back what it draws over the
    // picture (the cursor, snap marks, temporary graphics).
    const auto *active = dynamic_cast<const PvGsViewImpl *>(host.activeGsView());
    PvGsDeviceImpl *activeDevice = active ? active->getDevice() : nullptr;
    const auto found = std::find_if(waiting.begin(), waiting.end(),
                                    [activeDevice](const PvGsQtScreenDeviceImpl *device) {
                                        return device == activeDevice;
                                    });
    if (found != waiting.end()) {
        PvGsQtScreenDeviceImpl *device = *found;
        waiting.erase(found);
        if (device->widenViews())
            host.invalidateActiveGraphics(ITavoGraphics::kDirtyDevice, true, true);
    }
    if (!waiting.empty())
        g_widenStep.again(kWidenAgainMs);
}

} // namespace

PvGsQtScreenDeviceImpl::PvGsQtScreenDeviceImpl(PvGrQtDoubleBufferImage *image)
    : PvGsDeviceImpl(image, nullptr, false)
{
    if (!image)
        return;
    m_width = image->width();
    m_height = image->height();
    auto *renderer = new PvGrQtPainterBufferRenderer(image);
    m_pRenderer = renderer;
    renderer->setDevice(this);
    (void)renderer->create(m_width, m_height, image->getHPalette());
}

PvGsQtScreenDeviceImpl::~PvGsQtScreenDeviceImpl()
{
    if (!g_narrowedDevicesGone) {
        std::vector<PvGsQtScreenDeviceImpl *> &devices = g_narrowedDevices;
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    }
    delete m_pRenderer;
    m_pRenderer = nullptr;
}

void PvGsQtScreenDeviceImpl::drawPaper(const KtGsDCRect *rect)
{
    KtGsView *overall = overallView();
    const auto *paper = dynamic_cast<const PvGiPaperHelper *>(m_properties.getAt(L"PaperInfo"));
    if (!overall || !paper || !m_pRenderer)
        return;
    ITavoGrRenderer &renderer = *m_pRenderer;
    int width = 0;
    int height = 0;
    getSize(width, height);
    // The application gives the paper in paper-space units: the sheet's view places it, so that
    // it follows every zoom and pan of the sheet.
    const auto *sheet = dynamic_cast<const PvGsViewImpl *>(overall);
    const KtGeMatrix3d toDevice = sheet ? sheet->worldToDeviceMatrix() : KtGeMatrix3d::kIdentity;
    renderer.beginDraw(overall);
    CGrPolygonRegion clip(kPolygonRegion);
    if (rect) {
        (void)clip.createFromRect(static_cast<int>(rect->m_min.x), static_cast<int>(rect->m_min.y),
                                  static_cast<int>(rect->m_max.x), static_cast<int>(rect->m_max.y),
                                  kPolygonRegion, 1);
        renderer.setClipRgn(&clip);
    }

    const tagPOINT surface[4] = {{0, 0}, {0, height}, {width, height}, {width, 0}};
    const unsigned int foreground = getRGBColor(7);
    tagPOINT outline[5];
    if (paper->showBackground) {
        fillPolygon(renderer, surface, kPaperSurround);
        if (paper->showShadow && outlinePixels(paper->shadowOutline, toDevice, outline))
            fillPolygon(renderer, outline, foreground);
        if (outlinePixels(paper->paperOutline, toDevice, outline)) {
            fillPolygon(renderer, outline, m_background);
            (void)renderer.setPen(foreground, 1, kSolidPen, 0);
            (void)renderer.polylineOut(outline, 5);
        }
    } else {
        fillPolygon(renderer, surface, m_background);
    }
    if (paper->showPlotableArea && outlinePixels(paper->printableArea, toDevice, outline)) {
        const bool gdi = renderer.useGDI(true);
        (void)renderer.setPen(foreground, 1, kDashedPen, 0);
        (void)renderer.polylineOut(outline, 5);
        (void)renderer.useGDI(gdi);
    }

    if (rect)
        renderer.setClipRgn(nullptr);
    renderer.endDraw();
}

void PvGsQtScreenDeviceImpl::drawViewportBorder()
{
    if (!m_pRenderer)
        return;
    ITavoGrRenderer &renderer = *m_pRenderer;
    int weight = 1; // a view without its own weight keeps the one before
    for (int i = 0; i < numViews(); ++i) {
        auto *view = dynamic_cast<PvGsViewImpl *>(viewAt(i));
        if (!view || !view->isViewportBorderVisible())
            continue;
        if (overallView()) {
            view->drawViewportFrame();
            continue;
        }
        KtGsColor color = 0;
        view->getViewportBorderProperties(color, weight);
        KtGsDCRect box;
        view->getViewport(box);
        const int half = weight / 2;
        const int odd = weight - 2 * half;
        const LONG x0 = static_cast<LONG>(box.m_min.x - half - odd);
        const LONG y0 = static_cast<LONG>(box.m_min.y - half - odd);
        const LONG x1 = static_cast<LONG>(box.m_max.x + half);
        const LONG y1 = static_cast<LONG>(box.m_max.y + half);
        const tagPOINT frame[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        renderer.beginDraw(view);
        (void)renderer.setPen(color & kRgbMask, weight, kSolidPen, 0);
        (void)renderer.polylineOut(frame, 5);
        renderer.endDraw();
    }
}

// The frames of a motion.

namespace {

/// How far beyond a newly shown strip an entity may still reach into it: half the widest line
/// a screen draws, with room to spare.
constexpr double kStripReach = 8.0;

/// Coefficients this small count as zero in a camera's change; scales and shifts this close to a
/// whole pixel move the picture by whole pixels.
constexpr double kTransformTolerance = 1e-9;
constexpr double kWholePixel = 1e-3;

struct PixelRect
{
    int left, top, right, bottom; // right and bottom exclusive

    bool empty() const { return left >= right || top >= bottom; }
};

void copyRows(const std::uint32_t *from, int fromStride, std::uint32_t *to, int toStride,
              const PixelRect &rect)
{
    if (rect.empty())
        return;
    const std::size_t bytes = std::size_t(rect.right - rect.left) * sizeof(std::uint32_t);
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(to + std::size_t(y) * toStride + rect.left,
                    from + std::size_t(y) * fromStride + rect.left, bytes);
}

/// Exactly the same numbers: the same camera gives the same matrix, any change another one.
bool sameMatrix(const KtGeMatrix3d &a, const KtGeMatrix3d &b)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (a(row, column) != b(row, column))
                return false;
    return true;
}

} // namespace

PvGrRenderer *PvGsQtScreenDeviceImpl::pixels() const
{
    return dynamic_cast<PvGrRenderer *>(m_pRenderer);
}

PvGsViewImpl *PvGsQtScreenDeviceImpl::movableView() const
{
    if (numViews() != 1 || overallView() || maximizedView() || !m_pManager)
        return nullptr;
    auto *view = dynamic_cast<PvGsViewImpl *>(viewAt(0));
    if (!view || !view->isVisible() || !view->isValid() || view->isPerspective()
        || view->hasInvalidScreenGraphCache() || !view->drawInfo())
        return nullptr;
    // Only the database's own roots: what else a view shows may change from frame to frame.
    for (const PvGsViewImpl::ScreenGraphPair &pair : view->screenGraphs())
        if (!pair.isDatabaseRoot)
            return nullptr;
    KtGsDCRect box;
    view->getViewport(box);
    if (box.m_min.x != 0 || box.m_min.y != 0 || box.m_max.x != m_width || box.m_max.y != m_height)
        return nullptr;
    PvDoManager *objects = m_pManager->displayObjectManager();
    return objects && objects->getDisplayObjectWithView(view) ? view : nullptr;
}

void PvGsQtScreenDeviceImpl::keepFrame(PvGsViewImpl *view)
{
    m_frame.valid = false;
    unsigned char *bits = nullptr;
    int stride = 0, width = 0, height = 0;
    if (!view || !pixels() || !pixels()->pixelBuffer(bits, stride, width, height) || !bits
        || stride % 4 != 0 || width < m_width || height < m_height)
        return;
    m_frame.width = m_width;
    m_frame.height = m_height;
    m_frame.stride = stride / 4;
    m_frame.pixels.resize(std::size_t(m_frame.stride) * height);
    std::memcpy(m_frame.pixels.data(), bits, std::size_t(stride) * height);
    m_frame.worldToDevice = view->worldToDeviceMatrix();
    m_frame.view = view;
    m_frame.root = m_pManager->displayObjectManager()->getDisplayObjectWithView(view);
    m_frame.background = m_background;
    m_frame.valid = true;
}

bool PvGsQtScreenDeviceImpl::paintMovedPicture()
{
    PvGsViewImpl *view = movableView();
    if (!view || !m_frame.valid || m_frame.view != view || m_frame.background != m_background
        || !view->isAtMotionCamera() || hasDrawableNeedRegen())
        return false;
    PvDoManager *objects = m_pManager->displayObjectManager();
    if (objects->getDisplayObjectWithView(view) != m_frame.root)
        return false;
    const KtGeMatrix3d now = view->worldToDeviceMatrix();
    // A camera at rest since the last picture: the motion is over, everything is drawn again.
    if (m_shownKnown && sameMatrix(now, m_shownWorldToDevice))
        return false;
    unsigned char *bits = nullptr;
    int strideBytes = 0, width = 0, height = 0;
    if (!pixels() || !pixels()->pixelBuffer(bits, strideBytes, width, height) || !bits
        || strideBytes / 4 != m_frame.stride || width < m_frame.width || height < m_frame.height
        || m_frame.width != m_width || m_frame.height != m_height)
        return false;

    // The kept picture's pixels to the present ones: a plan view zoomed and moved scales and
    // shifts them alike in x and y. Anything else (a turn, a tilt) is drawn in full.
    const KtGeMatrix3d change = now * m_frame.worldToDevice.inverse();
    const double scale = change(0, 0);
    if (!(scale > 0.0) || std::fabs(change(1, 1) - scale) > kTransformTolerance * scale
        || std::fabs(change(0, 1)) > kTransformTolerance * scale
        || std::fabs(change(1, 0)) > kTransformTolerance * scale
        || std::fabs(change(0, 2)) > kTransformTolerance * scale
        || std::fabs(change(1, 2)) > kTransformTolerance * scale)
        return false;
    const double shiftX = change(0, 3), shiftY = change(1, 3);
    const int w = m_frame.width, h = m_frame.height, stride = m_frame.stride;
    const double coveredRight = shiftX + scale * w, coveredBottom = shiftY + scale * h;
    if (!std::isfinite(coveredRight) || !std::isfinite(coveredBottom))
        return false;
    const PixelRect covered = {std::clamp(int(std::ceil(std::max(shiftX, -1.0))), 0, w),
                               std::clamp(int(std::ceil(std::max(shiftY, -1.0))), 0, h),
                               std::clamp(int(std::floor(std::min(coveredRight, w + 1.0))), 0, w),
                               std::clamp(int(std::floor(std::min(coveredBottom, h + 1.0))), 0, h)};
    // Too little of the old picture is left to be worth moving.
    if (covered.empty()
        || 4LL * (covered.right - covered.left) * (covered.bottom - covered.top) < 1LL * w * h)
        return false;
    const bool wholePixels = std::fabs(scale - 1.0) < kTransformTolerance
                             && std::fabs(shiftX - std::round(shiftX)) < kWholePixel
                             && std::fabs(shiftY - std::round(shiftY)) < kWholePixel;

    // What comes into view, each strip drawn in full from the display objects, entities
    // wholly outside it left out.
    const PixelRect strips[4] = {{0, 0, w, covered.top},
                                 {0, covered.bottom, w, h},
                                 {0, covered.top, covered.left, covered.bottom},
                                 {covered.right, covered.top, w, covered.bottom}};
    auto *target = reinterpret_cast<std::uint32_t *>(bits);
    m_compose.resize(std::size_t(stride) * h);
    PvDoDrawInfo *info = view->drawInfo();
    bool stripDrawn = false;
    m_composing = true;
    for (const PixelRect &strip : strips) {
        if (strip.empty())
            continue;
        KtGsDCRect rect;
        rect.m_min.x = strip.left;
        rect.m_min.y = strip.top;
        rect.m_max.x = strip.right;
        rect.m_max.y = strip.bottom;
        info->repaintLimited = true;
        info->repaintMinX = strip.left - kStripReach;
        info->repaintMinY = strip.top - kStripReach;
        info->repaintMaxX = strip.right + kStripReach;
        info->repaintMaxY = strip.bottom + kStripReach;
        const bool drawn = PvGsDeviceImpl::update(&rect);
        info->repaintLimited = false;
        if (!drawn) {
            m_composing = false;
            return false;
        }
        copyRows(target, stride, m_compose.data(), stride, strip);
        stripDrawn = true;
    }
    m_composing = false;

    // The kept picture moved into the rest, over what the strips' entities drew beyond them;
    // the strips are put back after it.
    std::uint32_t *into = target;
    if (wholePixels) {
        const int dx = int(std::lround(shiftX)), dy = int(std::lround(shiftY));
        const PixelRect inside = {std::max(0, dx), std::max(0, dy), std::min(w, w + dx),
                                  std::min(h, h + dy)};
        const std::size_t bytes = std::size_t(inside.right - inside.left) * sizeof(std::uint32_t);
        for (int y = inside.top; y < inside.bottom; ++y)
            std::memmove(into + std::size_t(y) * stride + inside.left,
                         m_frame.pixels.data() + std::size_t(y - dy) * stride + inside.left - dx,
                         bytes);
    } else {
        const QImage from(reinterpret_cast<const uchar *>(m_frame.pixels.data()), w, h, stride * 4,
                          QImage::Format_ARGB32_Premultiplied);
        QImage to(reinterpret_cast<uchar *>(into), w, h, stride * 4,
                  QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&to);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRect(QRect(covered.left, covered.top, covered.right - covered.left,
                                  covered.bottom - covered.top));
        painter.setTransform(QTransform(scale, 0.0, 0.0, scale, shiftX, shiftY));
        painter.drawImage(0, 0, from);
    }
    if (stripDrawn)
        for (const PixelRect &strip : strips)
            copyRows(m_compose.data(), stride, target, stride, strip);
    // The whole surface is new, as after a full update's clearing.
    if (const auto &syncCursor = PvGsHostServices::instance().syncCursorState)
        syncCursor(this, nullptr, true);

    m_shownWorldToDevice = now;
    m_shownKnown = true;
    // A picture moved by whole pixels is the picture of the new camera: the next frame moves it.
    if (wholePixels)
        keepFrame(view);
    (void)PvGsDeviceImpl::invalidate();
    return true;
}

bool PvGsQtScreenDeviceImpl::update(const KtGsDCRect *rect)
{
    m_movedPicture = false;
    if (!rect && paintMovedPicture()) {
        m_movedPicture = true;
        return true;
    }
    if (!rect && m_narrowsFirstRegeneration)
        for (int i = 0; i < numViews(); ++i)
            if (auto *view = dynamic_cast<PvGsViewImpl *>(viewAt(i));
                view && !view->hasRegenerated())
                view->narrowNextBoundary();
    const bool painted = PvGsDeviceImpl::update(rect);
    if (painted) {
        std::vector<PvGsQtScreenDeviceImpl *> &devices = g_narrowedDevices;
        if (!hasNarrowedView()) {
            placeHeldIndexEntriesSoon();
        } else if (std::find(devices.begin(), devices.end(), this) == devices.end()) {
            // The regeneration within the whole boundary fills the index anew; until then a
            // search places what is held.
            devices.push_back(this);
            g_widenStep.startSoon(kWidenFirstStepMs);
        }
    }
    PvGsViewImpl *view = movableView();
    if (rect || !painted || !view) {
        // Part of the surface drawn again: the kept picture no longer shows what the surface does.
        m_frame.valid = false;
        m_shownKnown = false;
        return painted;
    }
    keepFrame(view);
    m_shownWorldToDevice = m_frame.worldToDevice;
    m_shownKnown = m_frame.valid;
    return painted;
}

bool PvGsQtScreenDeviceImpl::hasNarrowedView() const
{
    for (int i = 0; i < numViews(); ++i)
        if (const auto *view = dynamic_cast<const PvGsViewImpl *>(viewAt(i));
            view && view->isBoundaryNarrowed() && view->isValid())
            return true;
    return false;
}

bool PvGsQtScreenDeviceImpl::widenViews()
{
    bool widened = false;
    for (int i = 0; i < numViews(); ++i)
        if (auto *view = dynamic_cast<PvGsViewImpl *>(viewAt(i));
            view && view->isBoundaryNarrowed() && view->isValid()) {
            view->widenBoundary();
            widened = true;
        }
    return widened;
}

bool PvGsQtScreenDeviceImpl::invalidate()
{
    return m_composing || PvGsDeviceImpl::invalidate();
}

bool PvGsQtScreenDeviceImpl::erase(KtGsView *view)
{
    if (view && view == m_frame.view) {
        m_frame.valid = false;
        m_frame.view = nullptr;
        m_shownKnown = false;
    }
    return PvGsDeviceImpl::erase(view);
}
