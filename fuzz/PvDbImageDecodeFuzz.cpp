// libFuzzer harness for the image modules' decoding of picture bytes held in memory (the path
// of the common library's CreateImage from data): the bytes are decoded through the image
// drivers, and a decoded picture is read, resampled and cropped.
#include "PvDbGdalImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CGDALFactory factory(1);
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
    Fyil::Image *part = factory.CreateImage(0u);
    (void)image->crop(1, 1, w - 1, h - 1, part);
    factory.DestoryImage(part);
    factory.DestoryImage(image);
    return 0;
}
