// Render pipelines of alpha and 1-bit pictures.

#include "KtDbImageRenderPipeline.h"

#include "KtGiScanLines.h"
#include "PvDbCommonRasterImageDef.h"

#include <cstring>

namespace {
/// What every variant derives from the request once.
struct PipelineFrame
{
    long bytesPerPixel = 1;
    long width = 0;
    long rows = 0;
    long stride = 0;
    // Height of the whole destination buffer, used both to mirror rows and to clip them.
    long flipRows = 0;
    long firstColumn = 0;
    long firstRow = 0;
    std::uint32_t transparent = 0;

    explicit PipelineFrame(const KtGiRequestScanLines &request)
    {
        // Depths below 8 bits still take one whole byte per pixel: 1 bit gives 1, 24 bits give 3
        // and 32 bits give 4.
        bytesPerPixel = request.m_bitsPerPixel < 8 ? 1 : request.m_bitsPerPixel / 8;
        // Both bounds are inclusive, so columns 10 to 19 make a width of 10.
        width = long(request.m_pixelMaxX) - long(request.m_pixelMinX) + 1;
        rows = long(request.m_pixelMaxY) - long(request.m_pixelMinY) + 1;
        // A reversed range becomes zero, and the loops below then write nothing.
        if (width < 0)
            width = 0;
        if (rows < 0)
            rows = 0;
        stride = long(request.m_bufferStride);
        flipRows = long(request.m_bufferHeight);
        firstColumn = long(request.m_pixelMinX);
        firstRow = long(request.m_pixelMinY);
        // Packed as 0x00RRGGBB: red 255, green 128, blue 0 gives 0xFF8000. The 1-bit pipelines
        // compare it with a colour whose top byte is masked off.
        transparent = (std::uint32_t(request.m_transparentColor.red) << 16)
                      | (std::uint32_t(request.m_transparentColor.green) << 8)
                      | std::uint32_t(request.m_transparentColor.blue);
    }
};

long pipelineSource(long origin, long index, double scale)
{
    // The origin is scaled together with the index, so it counts in destination pixels: origin 10,
    // index 3 and scale 0.5 give 6.5, cut to 6.
    return static_cast<long>((origin + index) * scale);
}

void pipelineCopy(std::uint8_t *to, std::uint32_t colour, long bytes)
{
    // Copies at most the four bytes of the colour. On a little-endian machine a count of 3 leaves
    // out the top byte.
    std::memcpy(to, &colour, std::size_t(bytes < 4 ? bytes : 4));
}

/// Writes one row of the local variant: the destination row clipped to the caller's buffer, the
/// columns to its stride.
template <class Pixel>
void pipelineLocal(const PipelineFrame &f, std::uint8_t *buffer, long x0, long y0, double rowScale,
                   double columnScale, Pixel pixel)
{
    if (!buffer || f.stride <= 0 || f.flipRows <= 0)
        return;
    for (long i = 0; i < f.rows; ++i) {
        const long row = ktdbRasterImagePosRowFlip(f.firstRow + i, f.firstRow, f.flipRows);
        // Skips rather than stops, because a later row may still fall inside the buffer.
        if (row < 0 || row >= f.flipRows)
            continue;
        std::uint8_t *line = buffer + row * f.stride;
        const long sy = pipelineSource(y0, i, rowScale);
        for (long k = 0; k < f.width; ++k) {
            const long offset = (f.firstColumn + k) * f.bytesPerPixel;
            // Offsets only grow along the row, so the first pixel that does not fit ends it. With
            // stride 12 and 4 bytes per pixel, offsets 0, 4 and 8 fit.
            if (offset + f.bytesPerPixel > f.stride)
                break;
            pixel(line + offset, pipelineSource(x0, k, columnScale), sy);
        }
    }
}

// Unlike the local variant, this writes rows packed without padding from the start of the buffer
// and ignores the request's stride and height. The caller must provide rows * width *
// bytesPerPixel bytes.
template <class Pixel>
void pipelinePlot(const PipelineFrame &f, std::uint8_t *buffer, long x0, long y0, double rowScale,
                  double columnScale, int topDown, Pixel pixel)
{
    if (!buffer)
        return;
    const long rowLength = f.bytesPerPixel * f.width;
    for (long out = 0; out < f.rows; ++out) {
        // With topDown 0 the order is reversed: for four rows, output rows 0 to 3 take source
        // indices 3, 2, 1, 0.
        const long i = topDown != 0 ? out : f.rows - 1 - out;
        std::uint8_t *line = buffer + out * rowLength;
        const long sy = pipelineSource(y0, i, rowScale);
        for (long k = 0; k < f.width; ++k)
            pixel(line + k * f.bytesPerPixel, pipelineSource(x0, k, columnScale), sy);
    }
}
} // namespace

long ktdbRasterImagePosRowFlip(long row, long offset, long height)
{
    // Mirrors the row within the height: with offset 10 and height 100, row 10 goes to 99 and row
    // 12 to 97.
    if (row != height)
        return height - 1 - (row - offset);
    return row - offset - height;
}

void transToOrientFlip(int orientation, int &rotation, int &flip)
{
    static const int kTurns[8][2] = {{0, 0}, {0, 1}, {2, 1}, {2, 0},
                                     {1, 1}, {3, 0}, {1, 0}, {3, 1}};
    // Outside 0 to 7 both outputs keep the caller's values, so they should be set beforehand.
    // Orientation 4, for example, gives rotation 1 and flip 1.
    if (orientation < 0 || orientation > 7)
        return;
    rotation = kTurns[orientation][0];
    flip = kTurns[orientation][1];
}

void KtAlphaRenderPipeline::renderLocalPipeline(std::uint8_t *buffer, long x0, long y0,
                                                double rowScale, double columnScale) const
{
    if (!m_request || !m_image)
        return;
    const PipelineFrame f(*m_request);
    // With transparency on, a pixel whose alpha is below 6 is not written, so the buffer shows
    // what was there before. Without it each pixel is written and alpha is not consulted.
    pipelineLocal(f, buffer, x0, y0, rowScale, columnScale, [&](std::uint8_t *to, long x, long y) {
        if (!m_transparent)
            pipelineCopy(to, pvQuadToArgb(m_image->getPixelColor(x, y, false)), f.bytesPerPixel);
        else if (m_image->alphaGet(x, y) >= 6)
            pipelineCopy(to, pvQuadToArgb(m_image->getPixelColor(x, y, true)), f.bytesPerPixel);
    });
}

void KtAlphaRenderPipeline::renderPlotPipeline(std::uint8_t *buffer, long x0, long y0,
                                               double rowScale, double columnScale,
                                               int topDown) const
{
    if (!m_request || !m_image)
        return;
    const PipelineFrame f(*m_request);
    pipelinePlot(f, buffer, x0, y0, rowScale, columnScale, topDown,
                 [&](std::uint8_t *to, long x, long y) {
                     // The same alpha limit of 6 as the local variant, but the colour is requested
                     // with false in both cases.
                     if (!m_transparent || m_image->alphaGet(x, y) >= 6)
                         pipelineCopy(to, pvQuadToArgb(m_image->getPixelColor(x, y, false)),
                                      f.bytesPerPixel);
                 });
}

void KtBitonalBitmapRenderPipeline::renderLocalPipeline(std::uint8_t *buffer, long x0, long y0,
                                                        double rowScale, double columnScale) const
{
    if (!m_request || !m_image)
        return;
    const PipelineFrame f(*m_request);
    pipelineLocal(f, buffer, x0, y0, rowScale, columnScale, [&](std::uint8_t *to, long x, long y) {
        const std::uint32_t colour = pvQuadToArgb(m_image->getPixelColor(x, y, false));
        // The top byte is masked off before comparing, so 0xFF000000 matches a transparent black
        // of 0. Matching pixels leave the buffer as it was.
        if (!m_transparent || (colour & 0x00FFFFFFu) != f.transparent)
            pipelineCopy(to, colour, f.bytesPerPixel);
    });
}

void KtBitonalBitmapRenderPipeline::renderPlotPipeline(std::uint8_t *buffer, long x0, long y0,
                                                       double rowScale, double columnScale,
                                                       int topDown) const
{
    if (!m_request || !m_image)
        return;
    const PipelineFrame f(*m_request);
    pipelinePlot(f, buffer, x0, y0, rowScale, columnScale, topDown,
                 [&](std::uint8_t *to, long x, long y) {
                     // Read once, before the test, because the colour itself decides whether the
                     // pixel is drawn.
                     const std::uint32_t colour = pvQuadToArgb(m_image->getPixelColor(x, y, false));
                     if (!m_transparent || (colour & 0x00FFFFFFu) != f.transparent)
                         pipelineCopy(to, colour, f.bytesPerPixel);
                 });
}

// Writes one pixel and moves the caller's pointer past it, so repeated calls fill a row. The
// four-byte orders advance by 4, RGB by 3 and other values by step.
void KtBitonalBitmapRenderPipeline::adjustImageOrg(int organisation, std::uint8_t *&position,
                                                   const RGBQUADPIXEL &colour, unsigned int step)
{
    if (!position)
        return;
    switch (organisation) {
    case kImageOrgRgba:
        *position++ = colour.rgbRed;
        *position++ = colour.rgbGreen;
        *position++ = colour.rgbBlue;
        *position++ = colour.rgbReserved;
        break;
    case kImageOrgArgb:
        *position++ = colour.rgbReserved;
        *position++ = colour.rgbRed;
        *position++ = colour.rgbGreen;
        *position++ = colour.rgbBlue;
        break;
    case kImageOrgAbgr:
        *position++ = colour.rgbReserved;
        *position++ = colour.rgbBlue;
        *position++ = colour.rgbGreen;
        *position++ = colour.rgbRed;
        break;
    case kImageOrgRgb:
        *position++ = colour.rgbRed;
        *position++ = colour.rgbGreen;
        *position++ = colour.rgbBlue;
        break;
    default:
        // Four bytes are copied whatever the step, so four must be writable even for the last
        // pixel. With step 3 the next pixel overwrites the fourth byte.
        std::memcpy(position, &colour, 4);
        position += step;
        break;
    }
}
