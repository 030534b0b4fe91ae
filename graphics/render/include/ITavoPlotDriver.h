// The plot-driver interface of a plot driver module, its device ids and its module entry points.
#pragma once

#include "PvGraphicsExport.h"
#include "PvWin32Types.h"

#include <cstdint>
#include <cstring>

class CDC;
class ITavoGrRenderer;
class PvGrMatrix3d;
class PvPlotConfigData;
struct _DOCINFOW;
typedef struct _DOCINFOW DOCINFOW;

/// The id a plot driver answers for its kind of device: a GUID whose first group is widened to
/// 64 bits, followed by four zero bytes. Ids compare byte for byte over all 24 bytes, the zero
/// bytes included.
struct PvPlotDeviceId
{
    std::uint64_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
    std::uint32_t reserved;
};

static_assert(sizeof(PvPlotDeviceId) == 24, "a plot device id is 24 bytes without padding");

/// True when both ids are given and their 24 bytes are equal.
inline bool pvPlotDeviceIdEqual(const PvPlotDeviceId *a, const PvPlotDeviceId *b)
{
    return a && b && std::memcmp(a, b, sizeof(PvPlotDeviceId)) == 0;
}

/// {DACF71AB-FCFB-4F25-B999-07AB627CFB03}: a driver drawing on a device context.
inline constexpr PvPlotDeviceId gdideviceid = {
        0xDACF71ABu, 0xFCFB, 0x4F25, {0xB9, 0x99, 0x07, 0xAB, 0x62, 0x7C, 0xFB, 0x03}, 0};
/// {9340D07F-D781-4369-A04F-BF74DF29B6FE}: a raster driver, also drawing on a device context.
inline constexpr PvPlotDeviceId rasterdeviceid = {
        0x9340D07Fu, 0xD781, 0x4369, {0xA0, 0x4F, 0xBF, 0x74, 0xDF, 0x29, 0xB6, 0xFE}, 0};
/// {5F63C93E-D54C-49F9-8CD9-82D17F1069B0}: the PDF (Qt printer) driver.
inline constexpr PvPlotDeviceId pdfdeviceid = {
        0x5F63C93Eu, 0xD54C, 0x49F9, {0x8C, 0xD9, 0x82, 0xD1, 0x7F, 0x10, 0x69, 0xB0}, 0};

/// A plot driver: one device of a plot driver module, created and destroyed by the module's
/// entry points, never by its user. The print renderer calls GetGUID, SetProperties and
/// SetPrintMatrix; the print device calls the background colour and the document operations.
class PVGRAPHICS_EXPORT ITavoPlotDriver
{
public:
    /// The driver's constant device id, owned by the module; null when it has none.
    virtual const PvPlotDeviceId *GetGUID() const = 0;
    virtual bool GetDeviceBkColor(tagRGBQUAD *color) = 0;
    virtual bool SetDeviceBkColor(tagRGBQUAD color) = 0;
    virtual int GetDeviceCaps(int index) = 0;
    virtual int DeviceCapabilitiesW(unsigned short capability, wchar_t *output) = 0;
    virtual void ResetProperties() = 0;
    /// Copies the configuration and opens the configured device.
    virtual bool SetProperties(const PvPlotConfigData *data) = 0;
    virtual bool GetProperties(PvPlotConfigData *data) = 0;
    virtual bool GetDefaultProperties(PvPlotConfigData *data) = 0;
    virtual int PropertiesDialog(HWND parent, PvPlotConfigData *data) = 0;
    virtual int StartDoc(DOCINFOW *info) = 0;
    virtual int EndDoc() = 0;
    virtual int StartPage() = 0;
    virtual int EndPage() = 0;
    /// Takes the print matrix (analysed); a null matrix is ignored.
    virtual void SetPrintMatrix(PvGrMatrix3d *matrix) = 0;
    virtual void setLayer(long long layerId, const wchar_t *layerName) = 0;

protected:
    // Only the module that made a driver destroys it (through its ReleaseDriver).
    virtual ~ITavoPlotDriver() = default;
};

/// "RendererDriver": makes a driver and its renderer. The caller passes a third argument, the
/// drawing context (a CDC, or null) of a preview; a driver may ignore it.
typedef void (*PvRendererDriverProc)(ITavoPlotDriver **driver, ITavoGrRenderer **renderer, ...);
/// "ReleaseDriver": destroys a driver of the module, its renderer included; null is ignored.
typedef void (*PvReleaseDriverProc)(ITavoPlotDriver *driver);
/// "BackroundRenderDriver" of the background driver module: a driver, its renderer and a value
/// of the module's own.
typedef void (*PvBackroundRenderDriverProc)(ITavoPlotDriver **driver, ITavoGrRenderer **renderer,
                                            void **output);
