#pragma once

// The per-pixel work of scan lines for pictures with an alpha channel and for 1-bit pictures:
// into the caller's buffer at the request's rectangle, or packed rows of a buffer of its own.

#include "PvDatabaseExport.h"

#include <cstdint>

class KtGiRequestScanLines;

namespace Fyil {
class Image;
}

/// Pixel organisations a pixel is written in.
enum KtGiImageOrgCode : int {
    kImageOrgRgba = 3,
    kImageOrgArgb = 5,
    kImageOrgAbgr = 6,
    kImageOrgRgb = 8
};

/// The colour of one pixel as the picture stores it: blue, green, red, alpha.
struct RGBQUADPIXEL
{
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};

/// The destination row of source row `row` of a rectangle starting at `offset`, in a buffer of
/// `height` rows counted from its last: height − 1 − (row − offset), or row − offset − height
/// when row equals height; negative (a row outside the buffer) as it comes.
PVDATABASE_EXPORT long ktdbRasterImagePosRowFlip(long row, long offset, long height);
/// Quarter turns and the flip flag of orientations 0 to 7; others leave both unchanged.
PVDATABASE_EXPORT void transToOrientFlip(int orientation, int &rotation, int &flip);

class PVDATABASE_EXPORT KtAlphaRenderPipeline
{
public:
    KtAlphaRenderPipeline(const KtGiRequestScanLines *request, Fyil::Image *image, bool transparent)
        : m_request(request), m_image(image), m_transparent(transparent)
    {}

    /// Into the caller's buffer of the request (its stride and row count), at its rectangle.
    void renderLocalPipeline(std::uint8_t *buffer, long x0, long y0, double rowScale,
                             double columnScale) const;
    /// Packed rows from the start of buffer; topDown 0 puts the last source row first.
    void renderPlotPipeline(std::uint8_t *buffer, long x0, long y0, double rowScale,
                            double columnScale, int topDown) const;

private:
    const KtGiRequestScanLines *m_request;
    Fyil::Image *m_image;
    bool m_transparent;
};

class PVDATABASE_EXPORT KtBitonalBitmapRenderPipeline
{
public:
    KtBitonalBitmapRenderPipeline(const KtGiRequestScanLines *request, Fyil::Image *image,
                                  bool transparent)
        : m_request(request), m_image(image), m_transparent(transparent)
    {}

    void renderLocalPipeline(std::uint8_t *buffer, long x0, long y0, double rowScale,
                             double columnScale) const;
    void renderPlotPipeline(std::uint8_t *buffer, long x0, long y0, double rowScale,
                            double columnScale, int topDown) const;
    /// Writes one pixel in the organisation's byte order and moves position past it (by step
    /// for organisations that copy the stored bytes).
    static void adjustImageOrg(int organisation, std::uint8_t *&position,
                               const RGBQUADPIXEL &colour, unsigned int step);

private:
    const KtGiRequestScanLines *m_request;
    Fyil::Image *m_image;
    bool m_transparent;
};
