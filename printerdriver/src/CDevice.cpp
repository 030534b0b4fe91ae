// The printer driver's device and the module's entry points.

#include "CDevice.h"

#include "KtGePoint3d.h"
#include "PvGrPoint2d.h"
#include "PvGsViewImpl.h"
#include "PvQtPrinterPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QRect>

#include <cmath>
#include <vector>

#include "CGrPolygonRegion.h"

CDevice::CDevice() : PvGrQtPainterRenderer(nullptr) {}

CDevice::~CDevice()
{
    // A pass still open would keep pointing at the painter.
    endDraw();
    // The painter ends the job on the paint device, which the application still holds.
    m_pPainter.reset();
}

const PvPlotDeviceId *CDevice::GetGUID() const
{
    // A copy of the shared constant: its explicit zero fields leave no padding whose bytes a
    // byte-wise comparison would read.
    static const PvPlotDeviceId myid = pdfdeviceid;
    return &myid;
}

bool CDevice::GetDeviceBkColor(tagRGBQUAD *)
{
    return false;
}

bool CDevice::SetDeviceBkColor(tagRGBQUAD)
{
    return false;
}

int CDevice::GetDeviceCaps(int)
{
    return -1;
}

int CDevice::DeviceCapabilitiesW(unsigned short, wchar_t *)
{
    return -1;
}

void CDevice::ResetProperties() {}

bool CDevice::SetProperties(const PvPlotConfigData *data)
{
    // The print renderer never passes null; answering true keeps the driver's fixed answers.
    if (!data)
        return true;
    m_config = *data;
    // The record's copy leaves out the borrowed device, so it is taken from the caller's.
    openPainter(data->printDevice);
    return true;
}

bool CDevice::GetProperties(PvPlotConfigData *data)
{
    if (data)
        *data = m_config;
    return true;
}

bool CDevice::GetDefaultProperties(PvPlotConfigData *)
{
    return true;
}

int CDevice::PropertiesDialog(HWND, PvPlotConfigData *)
{
    return 1;
}

int CDevice::StartDoc(DOCINFOW *)
{
    return 1;
}

int CDevice::EndDoc()
{
    return 1;
}

int CDevice::StartPage()
{
    // One output unit is one point (1/72 inch) on the page.
    m_pageScale = 72.0 / static_cast<double>(m_config.dpiX);
    // The painter's begin started the first page; each later one needs its own sheet.
    if (m_pagesStarted++ > 0 && m_pPainter)
        if (auto *paged = dynamic_cast<QPagedPaintDevice *>(m_pPaintDevice))
            paged->newPage();
    return 1;
}

int CDevice::EndPage()
{
    return 1;
}

void CDevice::SetPrintMatrix(PvGrMatrix3d *matrix)
{
    if (!matrix)
        return;
    m_printMatrix.m_matrix = matrix->m_matrix;
    m_printMatrix.m_class = matrix->m_class;
}

void CDevice::setLayer(long long, const wchar_t *) {}

PvQtPainterWrapper *CDevice::getPainter()
{
    return m_pPainter.get();
}

void CDevice::beginDraw(KtGsView *view)
{
    // Not the Qt painter renderer's: its wrapper would begin the painter once more, while the
    // printer painter is active from SetProperties to the end of the job.
    PvGrBaseRenderer::beginDraw(view);
    if (!m_pCurrentPainter && m_pPainter && m_pPainter->beginDraw()) {
        m_pCurrentPainter = m_pPainter.get();
        // A printer paints in its own dots; the device draws in points.
        if (auto *paged = dynamic_cast<QPagedPaintDevice *>(m_pPaintDevice)) {
            const double sx = paged->logicalDpiX() / 72.0;
            const double sy = paged->logicalDpiY() / 72.0;
            if (sx > 0.0 && sy > 0.0 && (sx != 1.0 || sy != 1.0))
                m_pPainter->wrappedPainter()->scale(sx, sy);
        }
        // The printer painter starts with a black solid pen of width 0 and a black brush.
        m_penWidth = m_penStyle = m_penPattern = 0;
        m_penColor = m_brushColor = 0;
        m_brushStyle = 0;
        m_alpha = 255;
    }
    // Only a view the base read anew has a world-to-device matrix without the print matrix;
    // applying it to any other would scale the page once more on every pass.
    if (!dynamic_cast<PvGsViewImpl *>(view))
        return;
    m_worldToDevice = m_printMatrix.m_matrix * m_worldToDevice;
    updateDerivedMatrices();
}

void CDevice::endDraw()
{
    if (!m_pCurrentPainter)
        return;
    if (m_pPainter)
        (void)m_pPainter->endDraw();
    m_pCurrentPainter = nullptr;
    m_modeChanged = m_penChanged = m_brushChanged = true;
}

HDC CDevice::getHDC()
{
    return 0;
}

bool CDevice::CalculateTextoutInsertPoint(const PvDoTextOutRecordInfo *info, PvGsViewImpl *view,
                                          KtGePoint3d &out)
{
    if (!PvGrQtPainterRenderer::CalculateTextoutInsertPoint(info, view, out))
        return false;
    out.x *= m_pageScale;
    out.y *= m_pageScale;
    return true;
}

bool CDevice::CalculateTextoutFontHeight(const PvDoTextOutRecordInfo *info,
                                         const PvGsViewImpl *view, double &out)
{
    if (!PvGrQtPainterRenderer::CalculateTextoutFontHeight(info, view, out))
        return false;
    out *= m_pageScale;
    return true;
}

QPoint CDevice::textChunkOrigin(PvGsViewImpl *, const KtGePoint3d &at)
{
    const KtGePoint3d device = m_modelToDevice * at;
    return QPoint(toPage(device.x), toPage(device.y));
}

int CDevice::ExTextOut(PvQtPainterWrapper *painter, int x, int y, unsigned int options,
                       const CRect *rect, const wchar_t *text, int count, const int *advances)
{
    if (!painter || !painter->wrappedPainter()->isActive())
        return PvGrQtPainterRenderer::ExTextOut(painter, x, y, options, rect, text, count,
                                                advances);
    painter->save();
    // The print matrix turns the page as it turns the lines: the text's baseline turns with it.
    const KtGeMatrix3d &print = m_printMatrix.m_matrix;
    const double turn = std::atan2(print(1, 0), print(0, 0));
    if (turn != 0.0)
        painter->wrappedPainter()->rotate(turn * 180.0 / M_PI);
    painter->wrappedPainter()->scale(m_pageScale, m_pageScale);
    const int result =
            PvGrQtPainterRenderer::ExTextOut(painter, x, y, options, rect, text, count, advances);
    painter->restore();
    return result;
}

void CDevice::FillGradient(PvTagFillOutInfo *, const KtGeExtents3d &) {}

namespace {

// The far side of a point's square from v. Below one page unit per dot the square would close on
// itself and print nothing, so it reaches one page unit past v at least.
int pointSquareEnd(int v, double side)
{
    double end = std::trunc(v + side);
    if (!(end >= v + 1.0))
        end = v + 1.0;
    return end >= 2147483647.0 ? 2147483647 : static_cast<int>(end);
}

} // namespace

bool CDevice::pointOut(const tagPOINT &point)
{
    // y maps as in lines and polygons, so a point lands on the lines through it.
    const int x = toPage(point.x);
    const int y = toPage(point.y);
    const int right = pointSquareEnd(x, m_pageScale);
    const int bottom = pointSquareEnd(y, m_pageScale);
    const tagPOINT square[5] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}, {x, y}};
    return PvGrQtPainterRenderer::polylineOut(square, 5);
}

namespace {

bool sameTruncated(double ax, double ay, double bx, double by)
{
    return static_cast<long long>(ax) == static_cast<long long>(bx)
           && static_cast<long long>(ay) == static_cast<long long>(by);
}

} // namespace

bool CDevice::polylineOut(const PvGrPoint2d<int> *points, int count, bool close)
{
    if (!points || count <= 0)
        return true;
    std::vector<tagPOINT> page;
    page.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const PvGrPoint2d<double> p =
                m_limitToDevice * PvGrPoint2d<double>{double(points[i].x), double(points[i].y)};
        page.push_back({toPage(p.x), toPage(p.y)});
    }
    if (count == 2 && points[0].x == points[1].x && points[0].y == points[1].y) {
        // A zero-length segment would print nothing: a mark one page unit wide and high.
        const tagPOINT end = page[1];
        page[1] = {end.x + 1, end.y};
        page.push_back({end.x + 1, end.y + 1});
    } else if (close && count >= 3
               && (points[0].x != points[count - 1].x || points[0].y != points[count - 1].y)) {
        page.push_back(page[0]);
    }
    return PvGrQtPainterRenderer::polylineOut(page.data(), static_cast<int>(page.size()));
}

bool CDevice::polylineOut(const PvGrPoint2d<double> *points, int count, bool close)
{
    if (!points || count <= 0)
        return true;
    std::vector<tagPOINT> page;
    page.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const PvGrPoint2d<double> p = m_limitToDevice * points[i];
        page.push_back({toPage(p.x), toPage(p.y)});
    }
    if (close && !sameTruncated(points[0].x, points[0].y, points[count - 1].x, points[count - 1].y))
        page.push_back(page[0]);
    return PvGrQtPainterRenderer::polylineOut(page.data(), static_cast<int>(page.size()));
}

bool CDevice::polylineOut(const KtGePoint3d *points, int count, bool close)
{
    if (!points || count <= 0)
        return true;
    std::vector<tagPOINT> page;
    page.reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const KtGePoint3d p = m_modelToDevice * points[i];
        page.push_back({toPage(p.x), toPage(p.y)});
    }
    if (close && !sameTruncated(points[0].x, points[0].y, points[count - 1].x, points[count - 1].y))
        page.push_back(page[0]);
    return PvGrQtPainterRenderer::polylineOut(page.data(), static_cast<int>(page.size()));
}

bool CDevice::polygonOut(const PvGrPoint2d<int> *points, int count, bool noEdge)
{
    std::vector<tagPOINT> page;
    for (int i = 0; points && i < count; ++i) {
        const PvGrPoint2d<double> p =
                m_limitToDevice * PvGrPoint2d<double>{double(points[i].x), double(points[i].y)};
        page.push_back({toPage(p.x), toPage(p.y)});
    }
    return PvGrQtPainterRenderer::polygonOut(page.data(), static_cast<int>(page.size()), noEdge);
}

bool CDevice::polygonOut(const PvGrPoint2d<double> *points, int count, bool noEdge)
{
    std::vector<tagPOINT> page;
    for (int i = 0; points && i < count; ++i) {
        const PvGrPoint2d<double> p = m_limitToDevice * points[i];
        page.push_back({toPage(p.x), toPage(p.y)});
    }
    return PvGrQtPainterRenderer::polygonOut(page.data(), static_cast<int>(page.size()), noEdge);
}

bool CDevice::polygonOut(const KtGePoint3d *points, int count, bool noEdge)
{
    std::vector<tagPOINT> page;
    for (int i = 0; points && i < count; ++i) {
        const KtGePoint3d p = m_modelToDevice * points[i];
        page.push_back({toPage(p.x), toPage(p.y)});
    }
    return PvGrQtPainterRenderer::polygonOut(page.data(), static_cast<int>(page.size()), noEdge);
}

bool CDevice::shellFaceOut(int, int, const tagPOINT *, const int *, const unsigned int *,
                           const KtGeVector3d *)
{
    return true;
}

void CDevice::setClipRgn(CGrPolygonRegion *region)
{
    if (!region) {
        m_clipRegion.setNull();
        return;
    }
    m_clipRegion.copy(*region);
    tagPOINT *points = nullptr;
    unsigned *counts = nullptr;
    unsigned polygons = 0;
    m_clipRegion.getClipData(&points, &counts, &polygons);
    // The region's own polygons: a viewport's clip boundary need not be a rectangle.
    if (PvQtPainterWrapper *target = painter())
        target->setClipRegion(points, counts, polygons);
}

PV_PRINTER_DRIVER_EXPORT ITavoPlotDriver *Driver()
{
    return new CDevice;
}

PV_PRINTER_DRIVER_EXPORT void RendererDriver(ITavoPlotDriver **driver, ITavoGrRenderer **renderer,
                                             ...)
{
    // The third argument, the caller's drawing context, is of no use to a printer.
    CDevice *device = new CDevice;
    if (driver)
        *driver = device;
    if (renderer)
        *renderer = device;
    if (!driver && !renderer)
        delete device;
}

PV_PRINTER_DRIVER_EXPORT void ReleaseDriver(ITavoPlotDriver *driver)
{
    delete static_cast<CDevice *>(driver);
}

// A tolerance of at least |b| is taken as absolute, a smaller one as relative to b.
PV_PRINTER_DRIVER_EXPORT bool RealEqual(double a, double b, double tol)
{
    if (tol >= std::fabs(b))
        return std::fabs(a) <= tol;
    return std::fabs(a - b) <= std::fabs(b * tol);
}

#define PV_PRINTER_DRIVER_CPP_EXPORT __attribute__((visibility("default")))

PV_PRINTER_DRIVER_CPP_EXPORT bool IsSamePoint(const tagPOINT &a, const tagPOINT &b)
{
    return a.x == b.x && a.y == b.y;
}

// Points of doubles compare by their coordinates truncated toward zero; z plays no part.
PV_PRINTER_DRIVER_CPP_EXPORT bool IsSamePoint(const PvGrPoint2d<double> &a,
                                              const PvGrPoint2d<double> &b)
{
    return static_cast<long long>(a.x) == static_cast<long long>(b.x)
           && static_cast<long long>(a.y) == static_cast<long long>(b.y);
}

PV_PRINTER_DRIVER_CPP_EXPORT bool IsSamePoint(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return static_cast<long long>(a.x) == static_cast<long long>(b.x)
           && static_cast<long long>(a.y) == static_cast<long long>(b.y);
}
