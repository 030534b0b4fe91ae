// The stand-in converter hands modeler data on byte for byte.

#include "PvAcisBuilder.h"

#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <string>

TEST(PvAcisBuilder, DataGoesThroughUnchanged)
{
    const std::string text = "20800 13 2 0 \n16 Test modeler 1.0\t \nEnd-of-ACIS-data \n";
    PvFlatMemBuf input;
    input.writeBytes(text.data(), static_cast<std::uint32_t>(text.size()));
    // In starts at the buffer's current position, so it has to be back at the first byte.
    input.rewind();
    PvFlatMemBuf output;
    ACIS::File *file = new ACIS::File;
    ASSERT_TRUE(file->In(&input, nullptr, true, true));
    ASSERT_TRUE(file->Out(&output, ACIS::File::kText700, true));
    file->dispose();
    output.rewind();
    // Sized from what Out wrote, so a missing or extra byte also fails the comparison.
    std::string back(static_cast<std::size_t>(output.length()), '\0');
    output.readBytes(&back[0], static_cast<std::uint32_t>(back.size()));
    EXPECT_EQ(back, text);

    ACIS::File *nothing = new ACIS::File;
    EXPECT_FALSE(nothing->In(nullptr, nullptr, true, true));
    // The output is usable here, so the false comes from the In that failed before it.
    EXPECT_FALSE(nothing->Out(&output, ACIS::File::kBinary700, true));
    nothing->dispose();
}
