// Tests of RTF text converted into MText contents.
#include "KtDbRtfConverter.h"

#include "KtDbMText.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result starts as "untouched", so a failed conversion that leaves it alone can be told from
// one that clears it. The return type copies the characters, since the KtString they come from
// ends with this function.
std::wstring rtfConvTestMText(const wchar_t *rtf, Tavo::ErrorStatus expected = Tavo::eOk)
{
    KtString result(L"untouched");
    EXPECT_EQ(ktDbConvertRtfToMText(result, rtf), expected);
    return result.kwszPtr();
}

struct RtfConvCase
{
    const char *name;
    const wchar_t *rtf;
    const wchar_t *mtext;
};

} // namespace

// Switches are held back until a character needs them. Turning underline on and off before x
// therefore writes nothing, and switches after the last character are lost.
TEST(KtDbRtfConverter, WritesMTextCodesForTheRtf)
{
    // Distances are divided by 240 twips, so \sa200 gives 0.83333 and \fi360 gives 1.5. Sizes are
    // relative to 24 half-points at first: \fs22 gives 22/24, or 0.91667, and going from \fs48
    // back to \fs24 gives 0.5. The colour 1, 2, 3 packs as 1 + 2*256 + 3*65536 = 197121. A font's
    // p value adds family and pitch, 16 + 2 = 18 for the roman one.
    const RtfConvCase cases[] = {
            {"paragraph switch goes to the paragraph start", L"{\\pard Hello \\qc World\\par}",
             L"{\\pqc;Hello World\\P}"},
            {"fonts and colours from the tables",
             L"{\\rtf1{\\fonttbl{\\f0 Sans;}{\\f1\\froman\\fprq2 Serif;}}"
             L"{\\colortbl;\\red1\\green2\\blue3;}\\f1\\b\\cf1 A\\b0\\cf0 B}",
             L"{\\fSerif|b1|i0|c1|p18;\\c197121;A\\fSerif|b0|i0|c1|p18;\\C256;B}"},
            {"size and spacing; the default font is set silently",
             L"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Sans;}}\\pard\\sa200\\fs22 "
             L"Hello\\par}",
             L"{\\pxa0.83333;\\H0.91667x;Hello\\P}"},
            {"list text in braces, no paragraph switch inside",
             L"{\\pard{\\listtext\\qc\\b 1.\\tab}Item\\par}", L"{{1.\t}Item\\P}"},
            {"braces and backslash escaped", L"{a\\{b\\}c\\\\d}", L"{a\\{b\\}c\\\\d}"},
            {"unicode and hex escapes", L"{\\u8220?x\\'e9\\ldblquote}", L"{\u201Cx\u00E9\u201C}"},
            {"underline and strike-through in one burst", L"{\\ul\\strike x\\ulnone y}",
             L"{\\L\\Kx\\ly}"},
            {"a switch back to the last written one is dropped", L"{\\ul\\ul0 x}", L"{x}"},
            {"an equal font switch is not repeated",
             L"{{\\fonttbl{\\f0\\fmodern Mono;}}\\f0 a\\b\\b0 b\\i c}",
             L"{\\fMono|b0|i0|c1|p48;ab\\fMono|b0|i1|c1|p48;c}"},
            {"black and colour 0 are ByLayer, written when the last colour differs",
             L"{{\\colortbl;\\red0\\green0\\blue0;\\red1\\green2\\blue3;}\\cf1 a\\cf2 b\\cf0 c}",
             L"{a\\c197121;b\\C256;c}"},
            {"height factors relative to the height in effect", L"{\\fs24 a\\fs48 b\\fs24 c}",
             L"{a\\H2.00000x;b\\H0.50000x;c}"},
            {"indents: first switch at the start, later ones appended, zero as 0",
             L"{\\fi360 x\\li-360\\fi0 y}", L"{\\pi1.50000;x\\pi0,l-1.50000;y}"},
            {"justification and right indent", L"{\\ri480\\qr a\\qj b\\pard c}",
             L"{\\pr2.00000,qr;a\\pqj;b\\pr0,ql;c}"},
            {"line spacing as lines or as a distance",
             L"{\\sb240\\sl360\\slmult1 a\\sl240\\slmult0 b}",
             L"{\\pxb1.00000,sm1.50000;a\\pxsa1.00000;b}"},
            {"a font name beyond Latin-1", L"{{\\fonttbl{\\f0 \\u20013?A;}}\\f0 x\\u20013?}",
             L"{\\f\u4E2DA|b0|i0|c1|p0;x\u4E2D}"},
            {"bold with no font set writes no switch", L"{\\b x}", L"{x}"},
            {"pending switches at the end are dropped", L"{x\\b\\ul\\fs48}", L"{x}"},
            {"unknown and skipped groups write nothing", L"{\\uldb a{\\*\\shp b}{\\pict c}d}",
             L"{ad}"},
            {"empty text", L"", L"{}"},
            {"null text", nullptr, L"{}"},
    };
    for (const RtfConvCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtfConvTestMText(c.rtf), c.mtext);
    }
}

// Keywords that their target lacks, colour numbers outside the table and parameters beyond
// 32 bits must neither read nor write outside what the RTF defines.
TEST(KtDbRtfConverter, OutOfPlaceKeywordsAndNumbersAreSafe)
{
    // The indents clamp to the ends of a signed 32-bit number before the division by 240:
    // 2147483647 gives 8947848.52917 and -2147483648 gives -8947848.53333. Colours 9 and -1 fall
    // back to 256, ByLayer. With no table at all nothing is written, because ByLayer is already in
    // effect.
    const RtfConvCase cases[] = {
            {"colour number beyond the table and negative",
             L"{{\\colortbl;\\red1\\green2\\blue3;}\\cf1 a\\cf9 b\\cf1 c\\cf-1 d}",
             L"{\\c197121;a\\C256;b\\c197121;c\\C256;d}"},
            {"colour number with no table", L"{\\cf5 a}", L"{a}"},
            {"red in body text", L"{\\red255\\green3\\fcharset2\\fprq1\\froman x}", L"{x}"},
            {"character keywords in the colour table",
             L"{{\\colortbl;\\cf1\\b\\red1\\fs48;}\\cf1 x}", L"{\\c1;x}"},
            {"indent beyond 32 bits clamps", L"{\\li99999999999 x}", L"{\\pl8947848.52917;x}"},
            {"negative indent beyond 32 bits clamps", L"{\\li-99999999999 x}",
             L"{\\pl-8947848.53333;x}"},
            {"a size of 0 sets no height and later sizes still work", L"{\\fs0 a\\fs48 b}",
             L"{a\\H2.00000x;b}"},
    };
    for (const RtfConvCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtfConvTestMText(c.rtf), c.mtext);
    }
}

TEST(KtDbRtfConverter, SurrogatesBecomeOneCharacter)
{
    // \u-10179 and \u-8704 are the two halves of U+1F600.
    EXPECT_EQ(rtfConvTestMText(L"{\\u-10179?\\u-8704?}"),
              std::wstring(L"{") + wchar_t(0x1F600) + L"}");
    // A first half followed by an ordinary character has no partner, so U+FFFD takes its place and
    // the x is kept.
    EXPECT_EQ(rtfConvTestMText(L"{\\u-10179?x}"), L"{\uFFFDx}");
    EXPECT_EQ(rtfConvTestMText(L"{\\u-3913?}"), L"{\uF0B7}");
}

// A pair handed over as two units is still one character, and half a pair is none.
TEST(KtDbRtfConverter, SurrogateUnitsHandedOverAreJoined)
{
    // Drives the converter without any RTF, so the steps must be called in the parser's order. The
    // braces in the result come from the begin and end calls, as no group is fed in.
    KtDbRtfConverter converter;
    converter.doParseBegin();
    const wchar_t low = 0xDE00;
    // The second argument carries the other half when there is one and is null for a single unit.
    // Here 0x10000 + (0x3D << 10) + 0x200 gives 0x1F600.
    converter.doDecodedCharOutput(0xD83D, &low);
    converter.doDecodedCharOutput(L'a', nullptr);
    converter.doDecodedCharOutput(0xDE00, nullptr);
    converter.doDecodedCharOutput(0xD83D, nullptr);
    converter.doParseEnd();
    EXPECT_EQ(std::wstring(converter.m_writer.getBuffer(nullptr, true)),
              std::wstring(L"{") + wchar_t(0x1F600) + L"a\uFFFD\uFFFD}");
}

TEST(KtDbRtfConverter, ReadErrorsLeaveTheResultUnchanged)
{
    // Three kinds of broken input, each with its own status: digits that are not hexadecimal, a
    // group never closed, and a text that ends right after a backslash.
    EXPECT_EQ(rtfConvTestMText(L"{\\'zz}", Tavo::eInvalidIndex), L"untouched");
    EXPECT_EQ(rtfConvTestMText(L"{x", Tavo::eOutOfRange), L"untouched");
    EXPECT_EQ(rtfConvTestMText(L"{x\\", Tavo::eEndOfFile), L"untouched");
}

TEST(KtDbRtfWriter, AppendsInsertsAndTerminates)
{
    KtDbRtfWriter writer;
    int length = -1;
    EXPECT_STREQ(writer.getBuffer(&length, true), L"");
    EXPECT_EQ(length, 0);
    // Asking for a terminated buffer put a NUL into it as an element. It is taken off again, or
    // the text written next would come after it and be cut off for a reader.
    writer.m_buffer.setLogicalLength(0);

    writer.writeString(L"abc", 3);
    // A null pointer writes nothing even with a count of 2, and so does a count of 0 on the next
    // line.
    writer.writeString(nullptr, 2);
    writer.writeString(L"zz", 0);
    // Inserts before index 1, turning abc into aXYbc. The next call appends at the end again.
    writer.writeString(1, L"XY", 2);
    writer.writeString(L"d", 1);
    EXPECT_STREQ(writer.getBuffer(&length, true), L"aXYbcd");
    EXPECT_EQ(length, 6);
    // A second call finds the NUL already there.
    (void)writer.getBuffer(&length, true);
    // Six characters and one NUL. A second terminator would make it 8, while the reported length
    // leaves the NUL out.
    EXPECT_EQ(writer.m_buffer.length(), 7);
    EXPECT_EQ(length, 6);
}

class KtDbRtfConverterMTextTest : public PvEntityDatabaseTest
{};

TEST_F(KtDbRtfConverterMTextTest, SetContentsRtfStoresTheConvertedText)
{
    KtDbMText text;
    ASSERT_EQ(text.setContents(L"before"), Tavo::eOk);
    ASSERT_EQ(text.setContentsRTF(L"{\\rtf1 x\\par y}"), Tavo::eOk);
    // contents hands out a buffer the caller must free. It goes through a void pointer because
    // ktutDelBuffer takes one.
    wchar_t *contents = text.contents();
    EXPECT_STREQ(contents, L"{x\\Py}");
    void *buffer = contents;
    ktutDelBuffer(buffer);

    // The text reports eOk here although the conversion itself gives eInvalidIndex for the same
    // input. Only the unchanged contents show that the RTF was not taken.
    EXPECT_EQ(text.setContentsRTF(L"{\\'zz}"), Tavo::eOk);
    contents = text.contents();
    EXPECT_STREQ(contents, L"{x\\Py}");
    buffer = contents;
    ktutDelBuffer(buffer);
}
