// The text filing of the 2004 filers: an unsigned 16-bit count, so long texts keep their length,
// and the file filer's refusal of wide-character texts.
#include "KtString.h"
#include "PvDwgR18FSplitStreamFiler.h"
#include "PvDwgR18FileStreamFiler.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Writes text and a mark behind it with a fresh filer of type F, reads both back with another.
template <class F> void r18sfRoundTrip(const std::string &text, std::size_t keep, bool tooLong)
{
    PvFlatMemBuf buffer;
    {
        F filer;
        filer.openW(&buffer, nullptr);
        EXPECT_EQ(filer.writeString(KtString(text.c_str())), Tavo::eOk);
        (void)filer.writeInt32(0x1234567);
        EXPECT_EQ(filer.filerStatus(), tooLong ? Tavo::eStringTooLong : Tavo::eOk);
        filer.close();
    }
    buffer.rewind();
    F filer;
    filer.openR(&buffer, nullptr);
    KtString read;
    EXPECT_EQ(filer.readString(read), Tavo::eOk);
    EXPECT_EQ(std::string(read.kszPtr()), text.substr(0, keep));
    int mark = 0;
    (void)filer.readInt32(mark);
    EXPECT_EQ(mark, 0x1234567) << "the count and the bytes agree";
}

} // namespace

TEST(PvDwgR18StreamFiler, TextsKeepTheirLengthUpToTheUnsignedCount)
{
    struct Case
    {
        const char *name;
        std::size_t length;
        std::size_t keep;
        bool tooLong;
    };

    const Case cases[] = {{"empty", 0, 0, false},
                          {"short", 5, 5, false},
                          {"over the signed count", 40000, 40000, false},
                          {"the longest", 0xFFFF, 0xFFFF, false},
                          {"cut to the longest", 0x10000 + 7, 0xFFFF, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text(c.length, 'x');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        {
            SCOPED_TRACE("split filer");
            r18sfRoundTrip<PvDwgR18FSplitStreamFiler>(text, c.keep, c.tooLong);
        }
        {
            SCOPED_TRACE("file filer");
            r18sfRoundTrip<PvDwgR18FileStreamFiler>(text, c.keep, c.tooLong);
        }
    }
}

TEST(PvDwgR18StreamFiler, FileFilerLeavesWideTextsAlone)
{
    PvFlatMemBuf buffer;
    PvDwgR18FileStreamFiler filer;
    filer.openW(&buffer, nullptr);
    EXPECT_EQ(filer.writeString(L"wide"), Tavo::eNotImplementedYet);
    EXPECT_EQ(filer.tellBit(), 0);
    filer.close();
    buffer.rewind();
    filer.openR(&buffer, nullptr);
    wchar_t *text = nullptr;
    EXPECT_EQ(filer.readString(&text), Tavo::eNotImplementedYet);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(filer.tellBit(), 0);
}
