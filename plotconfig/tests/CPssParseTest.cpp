// Plot-stamp settings files: the record, the writer, the reader and the field kinds.

#include "CPssParse.h"

#include "PvPssFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlotStampData.h"

namespace {

// Copies the characters, so that gtest compares and prints text instead of comparing two pointers.
std::wstring wide(const KtString &text)
{
    return text.kwszPtr();
}

// A settings file whose outer block holds `body`.
std::string pssFile(const std::string &body)
{
    // Every line of the body has to bring its own newline. The reader wants white space after a
    // value and after a closing brace, the last brace included, so the newline at the very end is
    // needed too.
    return "pstamp{\n" + body + "}\n";
}

// A record far from the defaults, so that a read shows every value it stores.
PlotStampData scrambled()
{
    PlotStampData data;
    // Flags that default to 1 are set to 0 here and the next line does the reverse. A key the
    // reader passes over therefore shows up as a wrong value instead of matching by luck.
    data.drawing_name = data.date_time = data.device_name = 0;
    data.layout_name = data.login_name = data.papersize = data.plotscale = 1;
    // This line must be gone after a read. It shows that the array is emptied before the lines of
    // the file are appended.
    data.strArray.append(KtString(L"left over"));
    data.str = L"s";
    data.selection1 = L"a";
    data.selection2 = L"b";
    data.location = 3;
    data.orientation = 0;
    data.upsidedown = 1;
    // 7.5 is none of the defaults that the layout test shows for these reals, which are 0.1, 2.54,
    // 0.2, 5.08 and 10.
    data.xoffset = data.yoffset = data.font_height = 7.5;
    data.dimensional_xoffset = data.dimensional_yoffset = 7.5;
    data.non_dimensional_xoffset = data.non_dimensional_yoffset = 7.5;
    data.dimensional_font_height = data.non_dimensional_font_height = 7.5;
    data.relative_offset = data.single_line = 1;
    data.font = L"romans.shx";
    data.textfontpitch = data.textfontcharset = 9;
    data.units = 2;
    data.create_logfile = 0;
    data.logfile_name = L"x";
    return data;
}

// Compares the listing made by OutPut with that of a fresh record, which covers the listed fields
// in one step. The literal font and log file names are checked as well, because two default
// records would still agree with each other if a default had changed.
void expectDefaults(const PlotStampData &data)
{
    const PlotStampData defaults;
    EXPECT_EQ(data.OutPut().toStdWString(), defaults.OutPut().toStdWString());
    EXPECT_EQ(data.strArray.length(), 0);
    EXPECT_EQ(wide(data.font), L"\u5B8B\u4F53");
    EXPECT_EQ(wide(data.logfile_name), L"plot.log");
}

} // namespace

TEST(CPssParse, WritesTheRecordInItsFixedLayout)
{
    PlotStampData data;
    data.font = L"simplex.shx";
    data.strArray.append(KtString(L"first"));
    data.strArray.append(KtString(L"second"));
    // Reals are written with six significant digits and switch to an exponent where that is
    // shorter. 0.00001 becomes 1e-05, and 1234567 becomes 1.23457e+06, which no longer holds the
    // exact value.
    data.non_dimensional_xoffset = 0.00001;
    data.non_dimensional_yoffset = 1234567;
    data.textfontpitch = -3;
    // The old content shows that the writer replaces the string and does not append to it.
    std::string text = "old";
    EXPECT_TRUE(CPssParse::PlotStampDataToPss(data, text));
    // A text value opens with a quote and ends at the line end, without a closing quote. Array
    // lines are numbered from 0 in array order, while str without a digit is a field of its own.
    // Both selections use the same key, so their order in the file matters to the reader.
    EXPECT_EQ(text, "pstamp{\n"
                    " fields{\n"
                    "  drawing_name=1\n"
                    "  layout_name=0\n"
                    "  date_time=1\n"
                    "  login_name=0\n"
                    "  device_name=1\n"
                    "  papersize=0\n"
                    "  plotscale=0\n"
                    " }\n"
                    " ud_fields{\n"
                    "  comment{\n"
                    "   str0=\"first\n"
                    "   str1=\"second\n"
                    "   str=\"\n"
                    "   combo1{\n"
                    "    selection=\"\n"
                    "   }\n"
                    "   combo2{\n"
                    "    selection=\"\n"
                    "   }\n"
                    "  }\n"
                    " }\n"
                    " preview{\n"
                    "  location=0\n"
                    "  orientation=1\n"
                    "  upsidedown=0\n"
                    "  xoffset=0.1\n"
                    "  yoffset=0.1\n"
                    "  dimensional_xoffset=2.54\n"
                    "  dimensional_yoffset=2.54\n"
                    "  non_dimensional_xoffset=1e-05\n"
                    "  non_dimensional_yoffset=1.23457e+06\n"
                    "  relative_offset=0\n"
                    " }\n"
                    " text_prop{\n"
                    "  font=\"simplex.shx\n"
                    "  font_height=0.2\n"
                    "  dimensional_font_height=5.08\n"
                    "  non_dimensional_font_height=10\n"
                    "  textfontpitch=-3\n"
                    "  textfontcharset=0\n"
                    "  single_line=0\n"
                    " }\n"
                    " pstamp_units{\n"
                    "  units=0\n"
                    " }\n"
                    " logfile{\n"
                    "  create_logfile=1\n"
                    "  logfile_name=\"plot.log\n"
                    " }\n"
                    "}\n");

    // Two lines afterwards, not three, prove that the line left over in the scrambled record was
    // dropped.
    PlotStampData back = scrambled();
    ASSERT_TRUE(CPssParse::PssToPlotStampData(text, back));
    ASSERT_EQ(back.strArray.length(), 2);
    EXPECT_EQ(wide(back.strArray[0]), L"first");
    EXPECT_EQ(wide(back.strArray[1]), L"second");
}

TEST(CPssParse, TheDefaultRecordComesBackAsWritten)
{
    std::string text;
    ASSERT_TRUE(CPssParse::PlotStampDataToPss(PlotStampData(), text));
    // Starting from scrambled values means that a default can only reappear by being read from the
    // text. The default font name is not ASCII, so the trip through the narrow string covers the
    // conversion in both directions too.
    PlotStampData back = scrambled();
    ASSERT_TRUE(CPssParse::PssToPlotStampData(text, back));
    expectDefaults(back);
    EXPECT_TRUE(back.selection1.isEmpty());
    EXPECT_TRUE(back.selection2.isEmpty());

    // Reals are read as doubles: what was written reads back as the same value, time after time.
    back.xoffset = 0.1;
    // The first write cuts one third to 0.333333. From then on the text and the double reproduce
    // each other, so the second and third pass must change nothing.
    back.yoffset = 1.0 / 3.0;
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(CPssParse::PlotStampDataToPss(back, text));
        ASSERT_TRUE(CPssParse::PssToPlotStampData(text, back));
    }
    // Exact equality is right here, since 0.1 is written as 0.1 and reads back as the double
    // nearest to it, the same one the literal gives.
    EXPECT_EQ(back.xoffset, 0.1);
    EXPECT_EQ(back.yoffset, 0.333333);
}

TEST(CPssParse, ReadsWhatTheGrammarAllowsAndRefusesTheRest)
{
    struct Case
    {
        const char *what;
        std::string text;
        bool ok;
    };

    // Only the result is checked, not what was stored. 2147483648 is one above the largest signed
    // 32-bit number. Known blocks may nest in any way shown here, so units is found inside preview
    // inside logfile. Once the outer block is closed and white space follows, the rest of the text
    // is not examined, whereas nothing at all may stand before that block.
    const Case cases[] = {
            {"whole number with a point", pssFile(" drawing_name=1.0\n"), false},
            {"whole number with an exponent", pssFile(" drawing_name=1e2\n"), false},
            {"whole number beyond 32 bits", pssFile(" units=2147483648\n"), false},
            {"text that is no number", pssFile(" units=\"x\n"), false},
            {"blank inside a text number", pssFile(" units=\" 1\n"), false},
            {"real text that is no number", pssFile(" xoffset=\"abc\n"), false},
            {"unknown key", pssFile(" colour=1\n"), false},
            {"longer key", pssFile(" fonts=\"a\n"), false},
            {"blank before the equals sign", pssFile(" units =1\n"), false},
            {"no white space after a value", "pstamp{\n units=1}\n", false},
            {"no white space after the last brace", "pstamp{\n units=1\n}", false},
            {"white space before the outer block", " pstamp{\n}\n", false},
            {"unknown block", "stamp{\n}\n", false},
            {"empty text", "", false},
            {"empty outer block", "pstamp{\n}\n", true},
            {"text after the outer block", "pstamp{\n}\nanything at all", true},
            {"any block may be the outer one", "logfile{\n preview{\n  units=1\n }\n}\n", true},
            {"note after a value", pssFile(" units=1 (millimetres)\n"), true},
            {"number with leading and trailing points", pssFile(" xoffset=.5\n yoffset=12.\n"),
             true},
            {"signed number with an exponent", pssFile(" xoffset=-1.5E-2\n"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case keeps a value stored by one case out of the next.
        PlotStampData data;
        EXPECT_EQ(CPssParse::PssToPlotStampData(c.text, data), c.ok);
    }
}

TEST(CPssParse, ValuesTakeTheFieldsTheirKeysName)
{
    PlotStampData data = scrambled();
    // The keys stand straight in the outer block, without their usual inner blocks, because the
    // key alone picks the field. The field also decides how a value is stored, with or without a
    // quote: layout_name="0 gives the number 0, and the bare 12 gives font the text 12. The note
    // in brackets after units is skipped.
    ASSERT_TRUE(CPssParse::PssToPlotStampData(pssFile(" drawing_name=+1\n"
                                                      " layout_name=\"0\n"
                                                      " units=1 (mm)\n"
                                                      " font=12\n"
                                                      " logfile_name=\"a\"\n"
                                                      " str7=\"seven\n"
                                                      " str2=\"two\n"
                                                      " xoffset=0.1\n"
                                                      " yoffset=-1.5E-2\n"
                                                      " font_height=.5\n"),
                                              data));
    EXPECT_EQ(data.drawing_name, 1);
    EXPECT_EQ(data.layout_name, 0);
    EXPECT_EQ(data.units, 1);
    EXPECT_EQ(wide(data.font), L"12");
    EXPECT_EQ(wide(data.logfile_name), L"a\""); // no closing quote: it belongs to the value
    ASSERT_EQ(data.strArray.length(), 2);       // file order, whatever the digits say
    EXPECT_EQ(wide(data.strArray[0]), L"seven");
    EXPECT_EQ(wide(data.strArray[1]), L"two");
    EXPECT_EQ(data.xoffset, 0.1);
    // An upper case exponent works as well: -1.5E-2 is -0.015.
    EXPECT_EQ(data.yoffset, -0.015);
    EXPECT_EQ(data.font_height, 0.5);
    EXPECT_EQ(data.orientation, 0); // not named: kept

    // Carriage returns stay at the end of text values; numbers read as usual.
    ASSERT_TRUE(CPssParse::PssToPlotStampData("pstamp{\r\n font=\"txt\r\n units=2\r\n}\r\n", data));
    EXPECT_EQ(wide(data.font), L"txt\r");
    // The carriage return counts as the white space that has to follow a number, so it does not
    // spoil the 2.
    EXPECT_EQ(data.units, 2);
}

TEST(CPssParse, AFailedValueEndsTheReadAndKeepsWhatCameBefore)
{
    PlotStampData data = scrambled();
    // A failed read is not undone. A caller that gets false holds a mix of new and old values and
    // must not take the record for untouched.
    EXPECT_FALSE(CPssParse::PssToPlotStampData(pssFile(" units=1\n"
                                                       " str0=\"kept\n"
                                                       " drawing_name=\"one\n"
                                                       " layout_name=0\n"),
                                               data));
    EXPECT_EQ(data.units, 1);
    ASSERT_EQ(data.strArray.length(), 1); // emptied first, then the one line read
    EXPECT_EQ(wide(data.strArray[0]), L"kept");
    // The text one is no whole number, so drawing_name keeps the 0 it had. The layout_name line
    // comes after the failure and is never reached, which leaves the 1 from the scrambled record.
    EXPECT_EQ(data.drawing_name, 0);
    EXPECT_EQ(data.layout_name, 1);
}

TEST(CPssParse, EveryReadStartsWithTheFirstSelection)
{
    PlotStampData data;
    // No combo block surrounds the key here, so the order of appearance decides: the first
    // selection in a read goes to selection1 and the second to selection2.
    const std::string one = pssFile(" selection=\"only\n");
    ASSERT_TRUE(CPssParse::PssToPlotStampData(one, data));
    EXPECT_EQ(wide(data.selection1), L"only");
    EXPECT_TRUE(data.selection2.isEmpty());

    // An odd count in one read does not move the next read's value into the second field.
    PlotStampData next;
    ASSERT_TRUE(CPssParse::PssToPlotStampData(one, next));
    EXPECT_EQ(wide(next.selection1), L"only");
    EXPECT_TRUE(next.selection2.isEmpty());

    // The record is reused on purpose. Its selection1 still holds the earlier text and must be
    // overwritten by a, not skipped because it is already filled.
    ASSERT_TRUE(CPssParse::PssToPlotStampData(pssFile(" selection=\"a\n selection=\"b\n"), next));
    EXPECT_EQ(wide(next.selection1), L"a");
    EXPECT_EQ(wide(next.selection2), L"b");
}

TEST(CPssParse, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // None of these blocks is closed, so the text is malformed at any depth. What matters is that
    // the call returns false instead of recursing 200000 levels deep.
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "fields{ ";
    PlotStampData data;
    EXPECT_FALSE(CPssParse::PssToPlotStampData(text, data));

    // Nesting as deep as a settings file may sensibly go still reads.
    std::string nested = "pstamp{\n";
    // Ten preview blocks inside pstamp make eleven open levels, and a depth limit in the reader
    // must stay above that.
    for (int i = 0; i < 10; ++i)
        nested += "preview{\n";
    nested += "units=1\n";
    for (int i = 0; i < 10; ++i)
        nested += "}\n";
    EXPECT_TRUE(CPssParse::PssToPlotStampData(nested + "}\n", data));
    EXPECT_EQ(data.units, 1);
}

TEST(CPssParse, FieldKinds)
{
    // Many ids sit where the kind changes: 12, 13 and 14 give 4, 5 and 3, so numbering that slips
    // by one is noticed. The negative id gets the same answer as 0 and 1, and must be handled
    // before it is used as an index.
    const struct
    {
        int id, kind;
    } cases[] = {{-1, 5}, {0, 5},  {1, 5},  {2, 0},  {4, 0},  {8, 0},  {12, 4}, {13, 5},
                 {14, 3}, {17, 3}, {18, 5}, {22, 1}, {24, 0}, {25, 2}, {30, 2}, {31, 0},
                 {34, 3}, {37, 2}, {38, 1}, {40, 0}, {43, 1}, {46, 0}, {47, 3}, {48, 5}};

    for (const auto &c : cases)
        EXPECT_EQ(CPssParse::GetFieldType(c.id), c.kind) << "id " << c.id;
}

TEST(CPssParse, RealNumStrTrimGivesTheShortForm)
{
    // Leading zeros go, then trailing zeros after a point, then a point left bare: 10.5000 gives
    // 10.5 and 1.0000 gives 1. A missing whole part is filled in, so .5 gives 0.5. Zeros without a
    // point after them are kept at the end, as 0100 gives 100. A lone 0 comes back empty, while
    // 0.0000 gives 0.
    const struct
    {
        const char *in, *out;
    } cases[] = {{"1.0000", "1"}, {"0.2500", "0.25"},  {"10.5000", "10.5"},
                 {"0.0000", "0"}, {"-0.5000", "-0.5"}, {"0100", "100"},
                 {"0", ""},       {".5", "0.5"},       {"12.", "12"},
                 {"", ""}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        std::string narrow = c.in;
        // The text is changed in place. The narrow and the wide form run on the same table because
        // they must give the same result.
        CPssParse::RealNumStrTrim(narrow);
        EXPECT_EQ(narrow, c.out);
        CStdStr<wchar_t> wideText(pvWiden(c.in));
        CPssParse::RealNumStrTrim(wideText);
        EXPECT_EQ(wideText.toStdWString(), pvWiden(c.out));
    }
}

TEST(CPssParse, FilesKeepTheTextUnchanged)
{
    PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    // Mixed line ends and bytes above 0x7F would reveal a file opened in text mode or a change of
    // encoding on the way.
    const std::string text = "pstamp{\r\n font=\"\xE5\xAE\x8B\n}\n";
    const CStdStr<wchar_t> path(dir.wpath("a.pss"));
    ASSERT_TRUE(CPssParse::WritePssStrToFile(text, path));
    std::string back = "old";
    EXPECT_EQ(CPssParse::ReadPssStrFromFile(back, path), CPssParse::kReadOk);
    EXPECT_EQ(back, text);

    EXPECT_EQ(CPssParse::ReadPssStrFromFile(back, CStdStr<wchar_t>(dir.wpath("none.pss"))),
              CPssParse::kReadCannotOpen);
    // A failed open clears the target, so text from an earlier read cannot be mistaken for the
    // content of this file.
    EXPECT_TRUE(back.empty());
    // The folder does not exist, and the writer reports that instead of creating it.
    EXPECT_FALSE(CPssParse::WritePssStrToFile(text, CStdStr<wchar_t>(dir.wpath("no/a.pss"))));

    unsigned long length = 4;
    unsigned char bytes[4] = {};
    // Both calls answer false for this input and leave the length as it was passed in.
    EXPECT_FALSE(CPssParse::ZlibCompress(bytes, 4, bytes, length));
    EXPECT_FALSE(CPssParse::ZlibDeCompress(bytes, 4, bytes, length));
    EXPECT_EQ(length, 4u);
}

TEST(CPssParse, FuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("pss");
    // Without this check an empty seed list would let the loop, and with it the test, pass without
    // running anything.
    ASSERT_FALSE(seeds.empty());
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzPssRead(seed.bytes.data(), seed.bytes.size()), 0);
    }
}

TEST(PlotStampData, ListingAndCopies)
{
    PlotStampData data;
    data.strArray.append(KtString(L"u1"));
    data.strArray.append(KtString(L"u2"));
    data.selection2 = L"sel";
    // Values that are not finite need their own spelling in the listing, here -nan and infinity.
    data.yoffset = -NAN;
    data.font_height = INFINITY;
    const std::wstring listing = data.OutPut().toStdWString();
    // The listing prints reals with 17 significant digits, so 0.1 shows as 0.10000000000000001,
    // unlike the six digits of the settings file. Each array line gets a strArray line of its own,
    // placed before str.
    for (const wchar_t *line :
         {L"drawing_name = 1\n", L"strArray = u1\nstrArray = u2\nstr = \n", L"selection1 = \n",
          L"selection2 = sel\n", L"xoffset = 0.10000000000000001\n", L"yoffset = -nan\n",
          L"font_height = infinity\n", L"logfile_name = plot.log\n"})
        EXPECT_NE(listing.find(line), std::wstring::npos) << std::wstring(line);
    // A reverse search from position 0 can match only at the very start, so this checks that
    // drawing_name comes first.
    EXPECT_EQ(listing.rfind(L"drawing_name = ", 0), 0u);

    PlotStampData copy(data);
    // Comparing listings also works for yoffset, which as a NaN would not be equal even to itself.
    EXPECT_EQ(copy.OutPut().toStdWString(), listing);
    // Self-assignment must not empty the array before copying from it.
    copy = copy;
    EXPECT_EQ(copy.strArray.length(), 2);
    // The copy holds two array lines, a selection and two values that are not finite, and the
    // reset has to clear them all.
    copy.SetDefault();
    expectDefaults(copy);
}
