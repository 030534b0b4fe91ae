// The colour library: base palette, colour object and the colour-book lookup by name.
#include "PvColor.h"

#include "KtCmColor.h"
#include "KtPalette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

TEST(PvBasePalette, EntryBeforeEachIndexHoldsItsRedGreenBlue)
{
    const unsigned char *entries = GetBasePaletteColors();
    ASSERT_NE(entries, nullptr);

    struct Case
    {
        int index;
        unsigned char red, green, blue;
    };

    // Index 256 is covered only here, because the loop below stops at 255.
    const Case cases[] = {
            {1, 255, 0, 0},     {5, 0, 0, 255},       {7, 255, 255, 255},
            {8, 128, 128, 128}, {256, 255, 255, 255}, // by layer shows as the foreground
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        const unsigned char *entry = entries + (c.index - 1) * kPvBasePaletteEntrySize;
        EXPECT_EQ(entry[0], c.red);
        EXPECT_EQ(entry[1], c.green);
        EXPECT_EQ(entry[2], c.blue);
    }
    // Every index up to 255 is the database's dark palette entry, red first.
    for (int index = 1; index < 256; ++index) {
        // The database packs red in the lowest byte, while the table stores red, green and blue as
        // successive bytes. Index 1 holds 255, 0, 0, which reassembles to 0x0000FF; the mask drops
        // the bits above blue.
        const unsigned int bgr = TavoR15DarkPalColors[index];
        const unsigned char *entry = entries + (index - 1) * kPvBasePaletteEntrySize;
        ASSERT_EQ(entry[0] | entry[1] << 8 | entry[2] << 16, static_cast<int>(bgr & 0xFFFFFF))
                << index;
    }
}

TEST(CpvColor, SetByIndexOrComponents)
{
    // The same object goes through all the steps, so each one also checks that the state left by
    // the step before is replaced or, after a refusal, kept.
    CpvColor color;
    EXPECT_TRUE(color.IsByLayer());

    ASSERT_TRUE(color.SetColor(CpvColor::kTrueColor, 0, 0x302010, L"Sky"));
    EXPECT_TRUE(color.IsTrueColor());
    EXPECT_EQ(color.GetColorMethod(), CpvColor::kTrueColor);
    EXPECT_EQ(color.Red(), 0x10);
    EXPECT_EQ(color.Green(), 0x20);
    EXPECT_EQ(color.Blue(), 0x30);
    EXPECT_EQ(color.GetRGB(), 0x302010ul);
    EXPECT_STREQ(color.GetName(), L"Sky");
    EXPECT_TRUE(color.ktColor().isByColor());

    // A null name has to remove the "Sky" set above, not leave it in place.
    ASSERT_TRUE(color.SetColor(CpvColor::kByIndex, 0, 0, nullptr));
    EXPECT_TRUE(color.IsByBlock());
    EXPECT_EQ(color.GetColorIndex(), 0);
    EXPECT_EQ(color.GetRGB(), 0xFFFFFFul); // by block shows as index 7
    EXPECT_EQ(color.GetName(), nullptr);

    ASSERT_TRUE(color.SetColor(CpvColor::kByIndex, 1, 0, nullptr));
    EXPECT_EQ(color.GetColorIndex(), 1);
    // Pure red reads as 0x0000FF because red is the lowest byte.
    EXPECT_EQ(color.GetRGB(), 0x0000FFul);

    // Refusals leave colour and name as they were.
    EXPECT_FALSE(color.SetColor(CpvColor::kByIndex, 257, 0, L"x"));
    EXPECT_FALSE(color.SetColor(CpvColor::kByIndex, -1, 0, L"x"));
    // Here the index is valid and the method is not. All three refused calls pass a name, so one
    // stored before the arguments were checked would show up below as a non-null name.
    EXPECT_FALSE(color.SetColor(7, 1, 0, L"x"));
    EXPECT_EQ(color.GetColorIndex(), 1);
    EXPECT_EQ(color.GetName(), nullptr);

    const CpvColor copy(color);
    EXPECT_EQ(copy.GetColorIndex(), 1);
}

// The database opens the library by its module name from beside the program.
TEST(PvColorBooks, DatabaseLookupThroughTheLibraryFindsNoBook)
{
    KtCmColor colour;
    ASSERT_EQ(colour.setColorIndex(3), Tavo::eOk);
    // Starts true so that a failed lookup which cleared it would be noticed.
    bool flag = true;
    EXPECT_FALSE(GetColorFromColorBookName(L"BOOK", L"Sky", colour, &flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(colour.colorIndex(), 3);

    // The database's own function treats a failed lookup differently: it sets the colour to none,
    // where the library call left index 3. The check of index 3 must therefore come first.
    EXPECT_EQ(ktcmGetColorFromColorBookName(colour, L"BOOK", L"Sky"), Tavo::eInvalidInput);
    EXPECT_TRUE(colour.isNone());
}

// Colour books come from a text file; malformed lines are skipped, names match whatever their
// case.
TEST(PvColorBooks, BooksAreReadFromATextFile)
{
    // The process id keeps test programs running at the same time out of each other's folder.
    const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("pvcolorbooks" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "books.txt";
    {
        // Binary mode keeps the mix of \r\n and \n endings exactly as written. The enclosing block
        // closes the stream, so the text is on disk before it is loaded.
        std::ofstream out(file, std::ios::binary);
        out << "# comment\r\n"
               "Sea\tFoam\t240,250,255\r\n"
               "\n"
               "Sea\tBad\t256,0,0\n" // out of range
               "Sea\tShort\t1,2\n"   // two components
               "NoTabs 1,2,3\n"      // no fields
               "\tNameless\t1,2,3\n" // no book
               "Land\tMoss Green\t10,20,30\n";
    }
    // Foam and Moss Green are the two colours accepted; the comment, the blank line and the four
    // malformed lines add nothing to the count.
    ASSERT_EQ(PvLoadColorBooks(file.wstring().c_str()), 2);
    EXPECT_TRUE(IsColorBookNameInBookList(L"SEA"));
    EXPECT_TRUE(IsColorBookNameInBookList(L"land"));
    EXPECT_FALSE(IsColorBookNameInBookList(L"Sky"));
    EXPECT_FALSE(IsColorBookNameInBookList(nullptr));
    EXPECT_TRUE(IsColorNameInColorBook(L"LAND", L"MOSS GREEN"));
    // The book Sea exists through Foam, so this fails on the colour alone: its 256 is above the
    // largest component, 255.
    EXPECT_FALSE(IsColorNameInColorBook(L"Sea", L"Bad"));
    EXPECT_FALSE(IsColorNameInColorBook(L"Sea", nullptr));

    KtCmColor colour;
    // Lower-case names find the entry, but the colour gets the spelling of the file. The last
    // argument may be null.
    ASSERT_TRUE(GetColorFromColorBookName(L"land", L"moss green", colour, nullptr));
    EXPECT_EQ(colour.red(), 10);
    EXPECT_EQ(colour.green(), 20);
    EXPECT_EQ(colour.blue(), 30);
    EXPECT_STREQ(colour.bookName(), L"Land");
    EXPECT_STREQ(colour.colorName(), L"Moss Green");

    // A failed load answers -1 and also drops the books loaded before, so Sea is gone afterwards.
    EXPECT_EQ(PvLoadColorBooks((folder / "missing.txt").wstring().c_str()), -1);
    EXPECT_FALSE(IsColorBookNameInBookList(L"Sea"));
    // A null path counts as no books, not as a failure.
    EXPECT_EQ(PvLoadColorBooks(nullptr), 0);
    std::error_code error;
    // The overload with an error code does not throw on a file system error, so a failed clean-up
    // does not fail the test.
    std::filesystem::remove_all(folder, error);
}
