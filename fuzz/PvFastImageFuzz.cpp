// libFuzzer harness for the raster image loader: the bytes become an image file, which the
// loader's GDAL image loads (with its bitonal ink detection) and paints into small scan-line
// buffers, axis-aligned and rotated, with and without a clip boundary and an adjustment.
#include "PvDbGdalImage.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string fuzzImagePath()
{
    const char *base = std::getenv("TMPDIR");
    return std::string(base && *base ? base : "/tmp") + "/pvfastimage-fuzz-"
           + std::to_string(long(getpid())) + ".img";
}

void paint(PvDbGdalImage &image, std::uint32_t bytesPerPixel, const KtGePoint2d &origin,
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
    (void)image.reSample(true, false, buffer, width, height, 0, 0, origin, uPoint, vPoint,
                         boundary, brightness, 60.0, 10.0, mode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = fuzzImagePath();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (written) {
        PvDbGdalImage image;
        if (image.loadPic(FyString(std::wstring(path.begin(), path.end())), false, false) == 0) {
            image.checkAndSetImageBkAndFrClr(tagRGBQUAD{0, 0, 0, 255},
                                             tagRGBQUAD{255, 255, 255, 255});
            paint(image, 4, KtGePoint2d(0, 0), KtGePoint2d(40, 0), KtGePoint2d(0, 30), nullptr,
                  50.0, 1);
            KtArray<KtGePoint2d> frame;
            frame.append(KtGePoint2d(2, 28));
            frame.append(KtGePoint2d(5, 3));
            frame.append(KtGePoint2d(37, 6));
            frame.append(KtGePoint2d(30, 25));
            frame.append(KtGePoint2d(2, 28));
            paint(image, 3, KtGePoint2d(20, -5), KtGePoint2d(45, 15), KtGePoint2d(0, 20), &frame,
                  30.0, 3);
        }
    }
    std::remove(path.c_str());
    return 0;
}
