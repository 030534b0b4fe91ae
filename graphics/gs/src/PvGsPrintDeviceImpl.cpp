// The device of a print job.
#include "PvGsPrintDeviceImpl.h"

#include "ITavoPlotDriver.h"
#include "PvGrPrintRenderer.h"
#include "PvPlotConfigData.h"

#include "CGrPolygonRegion.h"

namespace {

constexpr int kForegroundIndex = 7;

} // namespace

PvGsPrintDeviceImpl::PvGsPrintDeviceImpl() : PvGsDeviceImpl(nullptr, nullptr, false)
{
    // The qualified call sets the base colour directly; there is no renderer yet whose driver
    // would need it.
    PvGsDeviceImpl::setBackgroundColor(0xFFFFFFu);
}

PvGsPrintDeviceImpl::~PvGsPrintDeviceImpl()
{
    delete m_pRenderer;
    m_pRenderer = nullptr;
}

bool PvGsPrintDeviceImpl::update(const KtGsDCRect *rect)
{
    return PvGsDeviceImpl::update(rect);
}

void PvGsPrintDeviceImpl::onSize(int width, int height)
{
    // The size is kept even when there is no renderer to resize.
    m_width = width;
    m_height = height;
    if (m_pRenderer)
        (void)m_pRenderer->resize(width, height);
}

void PvGsPrintDeviceImpl::setBackgroundColor(KtGsColor color)
{
    if (ITavoPlotDriver *driver = m_pRenderer ? m_pRenderer->renderDriver() : nullptr) {
        // The driver gets white paper unless the job is a preview; only then does the requested
        // colour reach it.
        tagRGBQUAD background = {255, 255, 255, 0};
        if (m_pPlotConfig && m_pPlotConfig->previewMode) {
            // Red is in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
            background.rgbRed = static_cast<BYTE>(color & 0xFF);
            background.rgbGreen = static_cast<BYTE>((color >> 8) & 0xFF);
            background.rgbBlue = static_cast<BYTE>((color >> 16) & 0xFF);
        }
        (void)driver->SetDeviceBkColor(background);
    }
    // The base class records the requested colour in any case, also when the driver was given
    // white.
    PvGsDeviceImpl::setBackgroundColor(color);
}

// Both settings must be exactly 1 and preview mode on. Without a plot configuration the answer is
// false.
bool PvGsPrintDeviceImpl::monochromePreview() const
{
    // The two print settings that follow the resolution select the preview's colours.
    return m_pPlotConfig && m_pPlotConfig->deviceCapsMore[0] == 1
           && m_pPlotConfig->deviceCapsMore[1] == 1 && m_pPlotConfig->previewMode;
}

unsigned int PvGsPrintDeviceImpl::getRGBColor(const KtCmEntityColor &color,
                                              unsigned int flags) const
{
    // In such a preview the requested colour and its flags are ignored, and everything gets the
    // foreground colour.
    if (monochromePreview())
        return PvGsDeviceImpl::getRGBColor(kForegroundIndex);
    return PvGsDeviceImpl::getRGBColor(color, flags);
}

unsigned int PvGsPrintDeviceImpl::getRGBColor(int index) const
{
    return PvGsDeviceImpl::getRGBColor(monochromePreview() ? kForegroundIndex : index);
}

// Replaces the renderer with one for this configuration and device context. The configuration is
// only pointed to and is read again by later colour calls, so it must outlive its use here; the
// destructor deletes the renderer alone.
bool PvGsPrintDeviceImpl::setPrintContex(PvPlotConfigData *config, void *dc)
{
    m_pPlotConfig = config;
    delete m_pRenderer;
    auto *renderer = new PvGrPrintRenderer(config, static_cast<CDC *>(dc));
    m_pRenderer = renderer;
    renderer->setDevice(this);
    CGrPolygonRegion empty(kPolygonRegion);
    empty.setNull();
    renderer->setClipRgn(&empty);
    m_pPrintDc = dc;
    return true;
}

// The four document and page calls go straight to the renderer's driver and return its result, or
// 0 when there is no renderer or driver.
int PvGsPrintDeviceImpl::StartDoc(_DOCINFOW *info)
{
    ITavoPlotDriver *driver = m_pRenderer ? m_pRenderer->renderDriver() : nullptr;
    return driver ? driver->StartDoc(info) : 0;
}

int PvGsPrintDeviceImpl::EndDoc()
{
    ITavoPlotDriver *driver = m_pRenderer ? m_pRenderer->renderDriver() : nullptr;
    return driver ? driver->EndDoc() : 0;
}

int PvGsPrintDeviceImpl::StartPage()
{
    ITavoPlotDriver *driver = m_pRenderer ? m_pRenderer->renderDriver() : nullptr;
    return driver ? driver->StartPage() : 0;
}

int PvGsPrintDeviceImpl::EndPage()
{
    ITavoPlotDriver *driver = m_pRenderer ? m_pRenderer->renderDriver() : nullptr;
    return driver ? driver->EndPage() : 0;
}
