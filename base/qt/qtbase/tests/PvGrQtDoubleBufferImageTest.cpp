// The memory and front images of a drawing view.
// The application object comes from the environment of PvQtPainterWrapperTest.cpp.

#include "PvGrQtDoubleBufferImage.h"

#include "PvQtPainterWrapper.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>

namespace {

bool allZero(const unsigned char *bits, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (bits[i] != 0)
            return false;
    return true;
}

void expectNoImages(const PvGrQtDoubleBufferImage &buffer)
{
    EXPECT_EQ(buffer.memBits(), nullptr);
    EXPECT_EQ(buffer.memImage(), nullptr);
    EXPECT_EQ(buffer.frontImage(), nullptr);
    EXPECT_EQ(buffer.memPainter()->wrappedDevice(), nullptr);
    EXPECT_EQ(buffer.frontPainter()->wrappedDevice(), nullptr);
    EXPECT_FALSE(buffer.memPainter()->beginDraw());
}

} // namespace

TEST(PvGrQtDoubleBufferImage, CreateImagesMakesClearImagesBoundToThePainters)
{
    QWidget widget;
    widget.resize(200, 100);
    PvGrQtDoubleBufferImage buffer(&widget);
    EXPECT_EQ(buffer.destinationWidget(), &widget);
    EXPECT_EQ(buffer.width(), 200);
    EXPECT_EQ(buffer.height(), 100);
    EXPECT_EQ(buffer.depth(), widget.depth());
    EXPECT_NE(buffer.getHPalette(), nullptr);
    EXPECT_EQ(buffer.backupBits(), nullptr);
    EXPECT_TRUE(buffer.beginDraw());
    EXPECT_TRUE(buffer.endDraw());
    expectNoImages(buffer);

    ASSERT_TRUE(buffer.createImages(200, 100, 4));
    QImage *mem = buffer.memImage();
    QImage *front = buffer.frontImage();
    ASSERT_NE(mem, nullptr);
    ASSERT_NE(front, nullptr);
    for (QImage *image : {mem, front}) {
        EXPECT_EQ(image->size(), QSize(200, 100));
        EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
    }
    EXPECT_EQ(mem->bytesPerLine(), 800);
    EXPECT_EQ(mem->constBits(), buffer.memBits()); // a view over the memory bits
    EXPECT_TRUE(allZero(buffer.memBits(), 200 * 100 * 4));
    EXPECT_TRUE(allZero(front->constBits(), 200 * 100 * 4));
    EXPECT_EQ(buffer.memPainter()->wrappedDevice(), mem);
    EXPECT_EQ(buffer.frontPainter()->wrappedDevice(), front);

    // Same size again: the images and the bits stay where they are.
    unsigned char *bits = buffer.memBits();
    ASSERT_TRUE(buffer.createImages(200, 100, 4));
    EXPECT_EQ(buffer.memBits(), bits);
    EXPECT_EQ(buffer.memImage(), mem);
    EXPECT_EQ(buffer.frontImage(), front);
}

TEST(PvGrQtDoubleBufferImage, ImagesAreFourBytesAPixelWhateverDepthIsAsked)
{
    for (int bytesPerPixel : {1, 2, 4}) {
        SCOPED_TRACE(bytesPerPixel);
        PvGrQtDoubleBufferImage buffer(nullptr);
        ASSERT_TRUE(buffer.createImages(64, 32, bytesPerPixel));
        EXPECT_EQ(buffer.memImage()->bytesPerLine(), 64 * 4);
        // The raster code's addressing of the last pixel stays inside the buffer.
        unsigned char *last = buffer.memBits() + (31 * 64 + 63) * 4;
        last[0] = 0xFF;
        last[3] = 0xFF;
        EXPECT_EQ(buffer.memImage()->pixel(63, 31), 0xFF0000FFu);
        // Drawing through the painter reaches the whole image too.
        ASSERT_TRUE(buffer.memPainter()->beginDraw());
        buffer.memPainter()->fillRect(QRect(0, 0, 64, 32), Qt::green);
        EXPECT_TRUE(buffer.memPainter()->endDraw());
        EXPECT_EQ(buffer.memImage()->pixel(63, 31), 0xFF00FF00u);
    }
}

TEST(PvGrQtDoubleBufferImage, TheImagesOwnSizeDecidesWhetherToRemake)
{
    // The widget already has its new size when the renderer asks for images of it.
    QWidget widget;
    widget.resize(64, 32);
    PvGrQtDoubleBufferImage buffer(&widget);
    ASSERT_TRUE(buffer.createImages(32, 16, 4));
    ASSERT_TRUE(buffer.createImages(64, 32, 4));
    EXPECT_EQ(buffer.memImage()->size(), QSize(64, 32));
    EXPECT_EQ(buffer.frontImage()->size(), QSize(64, 32));

    widget.resize(100, 100);
    ASSERT_TRUE(buffer.createImages(40, 20, 4));
    EXPECT_EQ(buffer.memImage()->size(), QSize(40, 20));
}

TEST(PvGrQtDoubleBufferImage, FailedCreateLeavesNoImages)
{
    struct Case
    {
        const char *name;
        int width;
        int height;
    };

    const Case cases[] = {
            {"zero width", 0, 10},
            {"negative height", 10, -1},
            {"row too long for 32-bit pixels", INT_MAX / 2, 1},
            {"more pixels than an image holds", 1 << 20, 1 << 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGrQtDoubleBufferImage buffer(nullptr);
        ASSERT_TRUE(buffer.createImages(16, 16, 4));
        EXPECT_FALSE(buffer.createImages(c.width, c.height, 4));
        expectNoImages(buffer);
        EXPECT_TRUE(buffer.createImages(16, 16, 4)); // usable again afterwards
    }
}

TEST(PvGrQtDoubleBufferImage, RepairCopiesTheMemoryImageOntoTheFront)
{
    PvGrQtDoubleBufferImage buffer(nullptr);
    buffer.repairFrontBuffer(); // no images: nothing to do
    ASSERT_TRUE(buffer.createImages(20, 20, 4));

    // An overlay on the front from the last frame, where the memory image stays clear.
    ASSERT_TRUE(buffer.frontPainter()->beginDraw());
    buffer.frontPainter()->fillRect(QRect(15, 15, 5, 5), Qt::green);
    ASSERT_TRUE(buffer.frontPainter()->endDraw());

    PvQtPainterWrapper *mem = buffer.memPainter();
    ASSERT_TRUE(mem->beginDraw());
    mem->setPen(5, 0, 0);
    mem->setBrush(0x0000FFu);
    const CRect rect = {2, 2, 9, 9};
    mem->drawAlphaRect(rect, 0x0000FF, 255);
    ASSERT_TRUE(mem->endDraw());

    buffer.repairFrontBuffer();
    const QImage &front = *buffer.frontImage();
    const QImage &image = *buffer.memImage();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                ASSERT_EQ(front.pixel(x, y), image.pixel(x, y)) << x << "," << y;
            }
    EXPECT_EQ(front.pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(front.pixel(17, 17), 0xFF00FF00u); // source-over keeps what the clear parts cover
    EXPECT_EQ(front.pixel(12, 12), 0u);
}

TEST(PvGrQtDoubleBufferImage, DestroyImagesIsRepeatableAndEndsRunningPasses)
{
    PvGrQtDoubleBufferImage buffer(nullptr);
    buffer.destroyImages(); // nothing yet
    ASSERT_TRUE(buffer.createImages(20, 20, 4));
    ASSERT_TRUE(buffer.memPainter()->beginDraw());
    buffer.destroyImages(); // a pass still running must not outlive its image
    EXPECT_FALSE(buffer.memPainter()->wrappedPainter()->isActive());
    expectNoImages(buffer);
    buffer.destroyImages();
    expectNoImages(buffer);
    EXPECT_EQ(buffer.backupBits(), nullptr);

    ASSERT_TRUE(buffer.createImages(20, 20, 4));
    ASSERT_TRUE(buffer.frontPainter()->beginDraw());
    // Destroyed with a pass running on the front: no painter is left on freed pixels.
}
