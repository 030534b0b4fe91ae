// libFuzzer harness for the image decoding of picture bytes held in memory (the path of the
// outside image library's CreateImage from data): the bytes are decoded through the image
// drivers, and a decoded picture is read, resampled, painted into a buffer and cropped.
#include "PvCxPicture.h"
#include "PvCxPictureFactory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static PvCxPictureFactory factory;
    Fyil::Image *image =
            factory.CreateImage(const_cast<unsigned char *>(data), static_cast<long>(size), 0);
    if (!image)
        return 0;
    const long w = image->width();
    const long h = image->height();
    (void)image->getPixelColor(w - 1, h - 1, true);
    (void)image->getPixelIndex(w / 2, h / 2);
    Fyil::Image *small = nullptr;
    if (image->reSample(7, 5, 1, small) == 0)
        factory.DestoryImage(small);
    std::vector<std::uint8_t> pixels(16 * 9 * 4);
    Fyil::ImageBuf buffer;
    buffer.width = 16;
    buffer.height = 9;
    buffer.bytesPerPixel = 4;
    buffer.stride = 16 * 4;
    buffer.pixels = pixels.data();
    (void)image->reSample(false, false, buffer, 16, 9, 0, 0, KtGePoint2d(1, 1), KtGePoint2d(14, 2),
                          KtGePoint2d(0, 8), nullptr, 50.0, 50.0, 0.0, 1);
    Fyil::Image *part = factory.CreateImage(0u);
    (void)image->crop(1, 1, w - 1, h - 1, part);
    factory.DestoryImage(part);
    factory.DestoryImage(image);
    return 0;
}
