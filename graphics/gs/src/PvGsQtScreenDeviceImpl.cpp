// The device of a drawing view.
#include "PvGsQtScreenDeviceImpl.h"

#include "ITavoGrRenderer.h"
#include "KtGsView.h"
#include "PvGiPaperHelper.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGsViewImpl.h"

#include <algorithm>
#include <cmath>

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
