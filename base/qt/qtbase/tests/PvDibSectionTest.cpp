/*
 * Checks that CreateDIBSection turns a bitmap header into a handle backed by a QImage, and that it
 * refuses headers it cannot use. The tests fill a header through one helper, adjust it and pass it
 * in, then look the image up by its handle to read layout and colours through Qt. DeleteObject
 * ends the life of a handle, after which the lookup gives null.
 */
#include "PvDibSection.h"

#include "PvKernel32.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A header with room for a full 256-entry colour table after it.
struct Info
{
    tagBITMAPINFO info{};
    // The info structure already ends with one colour entry, so 255 more make 256.
    tagRGBQUAD more[255]{};
};

Info header(LONG width, LONG height, WORD bitCount)
{
    Info b;
    b.info.bmiHeader.biSize = 40;
    b.info.bmiHeader.biWidth = width;
    b.info.bmiHeader.biHeight = height;
    b.info.bmiHeader.biPlanes = 1;
    b.info.bmiHeader.biBitCount = bitCount;
    b.info.bmiHeader.biCompression = BI_RGB;
    return b;
}

} // namespace

TEST(PvDibSection, MakesAnImageOfEachDepthWithAlignedLines)
{
    struct Case
    {
        WORD bits;
        QImage::Format format;
        int bytesPerLine; // for a width of 3
    };

    // Lines are padded to a multiple of 4 bytes: three pixels take 3, 6, 9 and 12 bytes, which
    // become 4, 8, 12 and 12.
    const Case cases[] = {{8, QImage::Format_Indexed8, 4},
                          {16, QImage::Format_RGB16, 8},
                          {24, QImage::Format_RGB888, 12},
                          {32, QImage::Format_RGB32, 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        Info b = header(3, -2, c.bits); // a top-down height counts by its size
        void *bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &b.info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        QImage *image = pvDibSectionImage(bitmap);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->format(), c.format);
        EXPECT_EQ(image->width(), 3);
        EXPECT_EQ(image->height(), 2);
        EXPECT_EQ(image->bytesPerLine(), c.bytesPerLine);
        // The caller's pointer must be the image's own pixel memory, not a copy, so that drawing
        // through either one shows in both.
        EXPECT_EQ(bits, image->bits());
        EXPECT_TRUE(DeleteObject(bitmap));
        EXPECT_EQ(pvDibSectionImage(bitmap), nullptr);
        EXPECT_FALSE(DeleteObject(bitmap)) << "a freed bitmap is not freed twice";
    }
}

TEST(PvDibSection, EightBitImagesTakeTheHeadersColourTable)
{
    Info b = header(1, 1, 8);
    tagRGBQUAD *table = b.info.bmiColors;
    // Table entries are stored blue, green, red, while qRgb takes red first. Entry 200 holds blue
    // 200, green 55 and red 7, hence qRgb(7, 55, 200).
    for (int i = 0; i < 256; ++i)
        table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    // The pixel address is optional, and null is passed here because only the colours matter.
    HBITMAP bitmap = CreateDIBSection(nullptr, &b.info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    const QVector<QRgb> colours = pvDibSectionImage(bitmap)->colorTable();
    ASSERT_EQ(colours.size(), 256);
    EXPECT_EQ(colours[0], qRgb(7, 255, 0));
    EXPECT_EQ(colours[200], qRgb(7, 55, 200));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(PvDibSection, RefusesHeadersItCannotBack)
{
    struct Case
    {
        const char *name;
        LONG width, height;
        WORD bits, planes;
        DWORD size, compression;
    };

    // Each row spoils a header that would otherwise be accepted. The last one has valid fields,
    // but its byte count does not fit in 32 bits.
    const Case cases[] = {{"zero width", 0, 2, 32, 1, 40, BI_RGB},
                          {"zero height", 2, 0, 32, 1, 40, BI_RGB},
                          {"negative width", -2, 2, 32, 1, 40, BI_RGB},
                          {"4 bits a pixel", 2, 2, 4, 1, 40, BI_RGB},
                          {"two planes", 2, 2, 32, 2, 40, BI_RGB},
                          {"short header", 2, 2, 32, 1, 12, BI_RGB},
                          {"compressed", 2, 2, 32, 1, 40, 3},
                          {"too large", 0x7FFFFFFF, 0x7FFFFFFF, 32, 1, 40, BI_RGB}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Info b = header(c.width, c.height, c.bits);
        b.info.bmiHeader.biPlanes = c.planes;
        b.info.bmiHeader.biSize = c.size;
        b.info.bmiHeader.biCompression = c.compression;
        // Starting from a non-null address proves that a refused call resets the pointer.
        void *bits = &b;
        EXPECT_EQ(CreateDIBSection(nullptr, &b.info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    // The address of a plain int was never handed out as a bitmap, so deleting it must fail.
    int notABitmap = 0;
    EXPECT_FALSE(DeleteObject(&notABitmap));
    EXPECT_FALSE(DeleteObject(nullptr));
}
