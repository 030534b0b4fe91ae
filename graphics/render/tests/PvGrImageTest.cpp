// Row layout, ownership, row tables and flipping of pixel images.

#include "PvGrImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

// Builds pixel images through the different constructors and checks the resulting memory through
// imp(). The row size follows from width, format and alignment; the block at m_pData holds the
// rows, and the two row tables point into it from opposite ends. Flipping has to change the pixels
// and the tables together, so that a picture row keeps its content while its address moves. An
// image that cannot be built ends up empty, with null pointers and zero sizes, and flipping it
// must still work.
TEST(PvGrImage, RowBytesRoundUpToTheAlignment)
{
    struct Case
    {
        const char *name;
        int width;
        _eKRImageFormat format;
        int align;
        int rowBytes;
    } const cases[] = {
            {"24-bit, default alignment", 5, kKRImage24Bit, 0, 16},
            {"32-bit, exact", 10, kKRImage32Bit, 8, 40},
            {"16-bit, alignment 4", 3, kKRImage16Bit, 4, 8},
            {"8-bit, alignment 1", 7, kKRImage8Bit, 1, 7},
            {"negative alignment", 1, kKRImage8Bit, -3, 8},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGrImage image(c.width, 2, c.format, c.align, nullptr, false);
        EXPECT_EQ(image.imp()->m_rowBytes, c.rowBytes);
        ASSERT_NE(image.imp()->m_pData, nullptr);
        // Row 1 starts one padded row after the data. With a height of 2 it is also the last row,
        // and so the first entry of the reversed table.
        EXPECT_EQ(image.imp()->m_pRows[1], image.imp()->m_pData + c.rowBytes);
        EXPECT_EQ(image.imp()->m_pReversedRows[0], image.imp()->m_pData + c.rowBytes);
    }
    PvGrImage bitonal(17, 1, kKRImageBitonal, 8, nullptr, kKRBitonalDefault, false);
    // 17 pixels of one bit need 3 bytes, which the alignment rounds up to 8.
    EXPECT_EQ(bitonal.imp()->m_rowBytes, 8);
    EXPECT_EQ(bitonal.imp()->bitsPerPixel(), 1);
    EXPECT_EQ(bitonal.imp()->m_colorCount, 0u);
}

TEST(PvGrImage, FieldsOfEachForm)
{
    PvGrImage plain(4, 4, kKRImage16Bit, 0, nullptr, false);
    EXPECT_EQ(plain.imp()->m_colorCount, 256u);
    EXPECT_EQ(plain.imp()->m_packing, 0x2010003);
    EXPECT_EQ(plain.imp()->bitsPerPixel(), 16);
    EXPECT_EQ(plain.imp()->DeviceContext(), nullptr);

    // The palette forms take one byte a pixel whatever the format says.
    PvGrImage palette(4, 4, kKRImage32Bit, 0, nullptr, 16, false);
    EXPECT_EQ(palette.imp()->m_colorCount, 16u);
    EXPECT_EQ(palette.imp()->m_packing, 0);
    EXPECT_EQ(palette.imp()->m_rowBytes, 8);
    // A packing value given by the caller is stored as it is, without being replaced by a default.
    PvGrImage packed(4, 4, kKRImage8Bit, 0, nullptr, 2, static_cast<_eKRPacking>(7), false);
    EXPECT_EQ(packed.imp()->m_packing, 7);

    // Format 8 is one opaque block of the alignment's size, without row tables.
    PvGrImage block(100, 100, kKRImageBlock, 32, nullptr, false);
    EXPECT_NE(block.imp()->m_pData, nullptr);
    EXPECT_EQ(block.imp()->m_pRows, nullptr);
    EXPECT_EQ(block.imp()->m_pReversedRows, nullptr);
    // There are no rows to swap, so this must return without touching the null tables.
    block.flipImage();

    // A value no format gives, so the checks can tell that a failed lookup leaves the output
    // alone.
    float bpp = -1.0f;
    EXPECT_FALSE(pvutBytesPerPixel(bpp, kKRImageNone));
    EXPECT_FALSE(pvutBytesPerPixel(bpp, static_cast<_eKRImageFormat>(9)));
    EXPECT_EQ(bpp, -1.0f);
    EXPECT_TRUE(pvutBytesPerPixel(bpp, kKRImage24Bit));
    EXPECT_EQ(bpp, 3.0f);
}

TEST(PvGrImage, BorrowedDataStaysTheCallersCopiedDataDoesNot)
{
    std::vector<unsigned char> pixels(16, 0x11);
    {
        // The last argument says whether the image uses the caller's memory or makes a copy. The
        // block ends the image's life before the pixels are read again, so a destructor that freed
        // them would be noticed.
        PvGrImage borrowed(4, 2, kKRImage8Bit, 8, pixels.data(), true);
        EXPECT_EQ(borrowed.imp()->m_pData, pixels.data());
        EXPECT_TRUE(borrowed.imp()->m_bBorrowed);
    }
    EXPECT_EQ(pixels[0], 0x11); // still the caller's, still readable

    PvGrImage copied(4, 2, kKRImage8Bit, 8, pixels.data(), false);
    EXPECT_NE(copied.imp()->m_pData, pixels.data());
    EXPECT_FALSE(copied.imp()->m_bBorrowed);
    // Changing the source after construction shows that the copy does not share its memory.
    pixels[0] = 0x22;
    EXPECT_EQ(copied.imp()->m_pData[0], 0x11);
}

TEST(PvGrImage, FlipReversesTheMemoryOrderOfTheRows)
{
    // Rows of 4 bytes with an alignment of 4 have no padding, so the rows start at offsets 0, 4
    // and 8.
    const unsigned char abc[] = {'A', 'A', 'A', 'A', 'B', 'B', 'B', 'B', 'C', 'C', 'C', 'C'};
    PvGrImage image(4, 3, kKRImage8Bit, 4, abc, false);
    PvGrImageImp *imp = image.imp();
    // Kept from before the flip: the checks below show that the rows are exchanged within the same
    // block.
    unsigned char *memory = imp->m_pData;
    image.flipImage();
    EXPECT_EQ(memory[0], 'C');
    EXPECT_EQ(memory[4], 'B');
    EXPECT_EQ(memory[8], 'A');
    EXPECT_EQ(imp->m_pRows[0][0], 'A'); // picture row 0 is still A
    // Picture row 0 was moved to the end of the memory, and its table entry followed it. Code that
    // goes through m_pRows sees the same picture before and after.
    EXPECT_EQ(imp->m_pRows[0], memory + 8);
    // A second flip restores both the memory and the table.
    image.flipImage();
    EXPECT_EQ(memory[0], 'A');
    EXPECT_EQ(imp->m_pRows[0], memory);

    const unsigned char ab[] = {'A', 'A', 'A', 'A', 'B', 'B', 'B', 'B'};
    // The extra argument flips while copying, so the first row in memory is the source's last.
    PvGrImage flipCopy(4, 2, kKRImage8Bit, 4, ab, false, true);
    EXPECT_EQ(flipCopy.imp()->m_pData[0], 'B');
    EXPECT_EQ(flipCopy.imp()->m_pData[4], 'A');

    // With a height of zero there is no last row to swap with.
    PvGrImage empty(4, 0, kKRImage8Bit, 4, nullptr, false);
    empty.flipImage();
    EXPECT_EQ(empty.imp()->m_height, 0);
}

// Sizes are products of 32-bit values: computed in 64 bits, anything that does not fit gives
// an image without data rather than a buffer shorter than its rows.
TEST(PvGrImage, OversizedOrNegativeImagesHaveNoData)
{
    struct Case
    {
        const char *name;
        int width;
        int height;
        _eKRImageFormat format;
    } const cases[] = {
            {"rows past 2^31", 40000, 40000, kKRImage32Bit},
            {"one row past 2^31", INT_MAX / 2, 1, kKRImage32Bit},
            {"negative width", -5, 4, kKRImage8Bit},
            {"negative height", 5, -4, kKRImage8Bit},
            {"unsupported format", 5, 4, kKRImageNone},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char caller[16] = {};
        // The caller's buffer is offered as borrowed, and even so it is not kept: a pointer to 16
        // bytes beside a large height would invite reads past its end.
        PvGrImage image(c.width, c.height, c.format, 8, caller, true);
        const PvGrImageImp *imp = image.imp();
        EXPECT_EQ(imp->m_pData, nullptr);
        EXPECT_EQ(imp->m_pRows, nullptr);
        EXPECT_EQ(imp->m_pReversedRows, nullptr);
        EXPECT_EQ(imp->m_height, 0);
        EXPECT_EQ(imp->m_rowBytes, 0);
        // A refused image has to accept the same calls as a valid one.
        image.flipImage();
    }
}
