#pragma once

// What the loader's fuzz harness does with one image file, shared with the test that replays
// the harness's seeds: the loader's GDAL image loads the file (with its bitonal ink detection)
// and paints it into small scan-line buffers, axis-aligned and rotated, with and without a clip
// boundary and an adjustment.

#include "PvDbGdalImage.h"
#include "PvGdalImageUtil.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PvFastImageFuzz {

/// Paints the image into a 40 × 30 buffer of bytesPerPixel; reSample's answer.
inline int paint(PvDbGdalImage &image, std::uint32_t bytesPerPixel, const KtGePoint2d &origin,
                 const KtGePoint2d &uPoint, const KtGePoint2d &vPoint,
                 const KtArray<KtGePoint2d> *boundary, double brightness, unsigned mode)
{
    const std::uint32_t width = 40;
    const std::uint32_t height = 30;
    const std::uint32_t stride = (width * bytesPerPixel + 3) & ~3u;
    std::vector<std::uint8_t> pixels(std::size_t(stride) * height);
    Fyil::ImageBuf buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.bytesPerPixel = bytesPerPixel;
    buffer.stride = stride;
    buffer.pixels = pixels.data();
    return image.reSample(true, false, buffer, width, height, 0, 0, origin, uPoint, vPoint,
                          boundary, brightness, 60.0, 10.0, mode);
}

/// Loads the file and paints it twice; false when the loader did not open it. The drivers are
/// registered first, as loading the module does: the harness and the replay run the loader's
/// code without the module.
inline bool runOne(const std::string &path)
{
    static const bool registered = (pvRegisterGdalDrivers(), true);
    (void)registered;
    PvDbGdalImage image;
    if (image.loadPic(FyString(std::wstring(path.begin(), path.end())), false, false) != 0)
        return false;
    image.checkAndSetImageBkAndFrClr(tagRGBQUAD{0, 0, 0, 255}, tagRGBQUAD{255, 255, 255, 255});
    (void)paint(image, 4, KtGePoint2d(0, 0), KtGePoint2d(40, 0), KtGePoint2d(0, 30), nullptr, 50.0,
                1);
    KtArray<KtGePoint2d> frame;
    frame.append(KtGePoint2d(2, 28));
    frame.append(KtGePoint2d(5, 3));
    frame.append(KtGePoint2d(37, 6));
    frame.append(KtGePoint2d(30, 25));
    frame.append(KtGePoint2d(2, 28));
    (void)paint(image, 3, KtGePoint2d(20, -5), KtGePoint2d(45, 15), KtGePoint2d(0, 20), &frame,
                30.0, 3);
    return true;
}

} // namespace PvFastImageFuzz
