// The device of a print job.
#pragma once

#include "PvGsDeviceImpl.h"

/// Paints for the plot driver of a print job; its background is white. Its renderer exists from
/// setPrintContex on and is owned by the device. In a monochrome preview every colour is the
/// foreground colour.
class PVGRAPHICS_EXPORT PvGsPrintDeviceImpl : public PvGsDeviceImpl
{
public:
    PvGsPrintDeviceImpl();
    ~PvGsPrintDeviceImpl() override;

    /// Updates the page as any device does.
    bool update(const KtGsDCRect *rect) override;
    /// The new size; the renderer follows it, the views' rectangles stay.
    void onSize(int width, int height) override;
    /// The driver's background too (the colour itself in a preview, else white), then the
    /// device's.
    void setBackgroundColor(KtGsColor color) override;
    /// The foreground (palette index 7) whatever is asked while the plot record is a monochrome
    /// preview; otherwise as any device.
    unsigned int getRGBColor(const KtCmEntityColor &color, unsigned int flags) const override;
    unsigned int getRGBColor(int index) const override;

    /// Binds the device to the plot record and drawing context of a job: a new print renderer
    /// replaces (and deletes) the one before, with an empty clip region. True.
    bool setPrintContex(PvPlotConfigData *config, void *dc) override;
    /// The document and page operations of the renderer's plot driver, and its answers; 0
    /// before setPrintContex or without a driver.
    int StartDoc(_DOCINFOW *info) override;
    int EndDoc() override;
    int StartPage() override;
    int EndPage() override;

    PvPlotConfigData *getPrinterConfig() const { return m_pPlotConfig; }

    void *printDc() const { return m_pPrintDc; }

private:
    bool monochromePreview() const;

    PvPlotConfigData *m_pPlotConfig = nullptr; ///< the job's record, borrowed
    void *m_pUnused = nullptr;
    void *m_pPrintDc = nullptr; ///< the job's drawing context, borrowed
};
