// The printer driver's device and the module's entry points.

#include "CDevice.h"

#include "KtGePoint3d.h"
#include "PvGrPoint2d.h"
#include "PvQtPrinterPainter.h"

#include <QPrinter>

#include <cmath>

#define PV_PRINTER_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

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
    m_pPaintDevice = data->printDevice;
    endDraw();
    m_pPainter.reset();
    m_pPainter.reset(new PvQtPrinterPainter(m_pPaintDevice));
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
