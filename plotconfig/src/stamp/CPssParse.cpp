// Reading and writing plot-stamp settings files.

#include "CPssParse.h"

#include "PvCrtShims.h"

#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/spirit/include/classic_core.hpp>
#include <cstdio>
#include <string>

#include "PlotStampData.h"

namespace {

namespace sp = boost::spirit::classic;

// Stamp files are written at most four blocks deep; a deeper file is refused before its
// nesting can exhaust the reader's stack.
constexpr int kMaxBlockDepth = 64;

// Thrown by the value action when a value does not convert: the parse ends at once.
struct PssConversionFailed
{};

// Stores a key's id as the current field id.
struct RefConstRefActor
{
    int &current;
    int id;

    // Ignores the matched characters; it runs as soon as the key matches, so the id is in place
    // before the value after the equals sign is read.
    template <typename It> void operator()(It, It) const { current = id; }
};

// Stores one value text into the field the current id names.
struct PssParserActor
{
    PlotStampData &data;
    // A reference, because the actor is built once with the grammar while the id changes with
    // every key.
    const int &fieldId;
    // Which selection the next "selection" value fills; every read starts with the first.
    bool &isFirstSelection;

    template <typename It> void operator()(It first, It last) const
    {
        store(std::string(first, last));
    }

    // The whole text has to be an integer. The grammar's number rule also lets 1.5 and 1e3
    // through, and for an integer field such a value ends the parse here.
    static std::int32_t toInt(const std::string &text)
    {
        try {
            return boost::lexical_cast<std::int32_t>(text);
        } catch (const boost::bad_lexical_cast &) {
            throw PssConversionFailed();
        }
    }

    // Takes the same forms as the number rule, exponents included, and fails the parse on quoted
    // words given to a real field.
    static double toReal(const std::string &text)
    {
        try {
            return boost::lexical_cast<double>(text);
        } catch (const boost::bad_lexical_cast &) {
            throw PssConversionFailed();
        }
    }

    // The field decides the conversion, not the way the value was written: font=12 stores the text
    // 12, and units="1 stores the integer 1. Each store takes effect at once and is not undone if
    // the parse fails later.
    void store(const std::string &text) const
    {
        switch (fieldId) {
        case kPssDrawingName:
            data.drawing_name = toInt(text);
            break;
        case kPssLayoutName:
            data.layout_name = toInt(text);
            break;
        case kPssDateTime:
            data.date_time = toInt(text);
            break;
        case kPssLoginName:
            data.login_name = toInt(text);
            break;
        case kPssDeviceName:
            data.device_name = toInt(text);
            break;
        case kPssPaperSize:
            data.papersize = toInt(text);
            break;
        case kPssPlotScale:
            data.plotscale = toInt(text);
            break;
        case kPssLocation:
            data.location = toInt(text);
            break;
        case kPssOrientation:
            data.orientation = toInt(text);
            break;
        case kPssUpsideDown:
            data.upsidedown = toInt(text);
            break;
        case kPssRelativeOffset:
            data.relative_offset = toInt(text);
            break;
        case kPssTextFontPitch:
            data.textfontpitch = toInt(text);
            break;
        case kPssTextFontCharset:
            data.textfontcharset = toInt(text);
            break;
        case kPssSingleLine:
            data.single_line = toInt(text);
            break;
        case kPssUnits:
            data.units = toInt(text);
            break;
        case kPssCreateLogfile:
            data.create_logfile = toInt(text);
            break;
        case kPssXOffset:
            data.xoffset = toReal(text);
            break;
        case kPssYOffset:
            data.yoffset = toReal(text);
            break;
        case kPssDimensionalXOffset:
            data.dimensional_xoffset = toReal(text);
            break;
        case kPssDimensionalYOffset:
            data.dimensional_yoffset = toReal(text);
            break;
        case kPssNonDimensionalXOffset:
            data.non_dimensional_xoffset = toReal(text);
            break;
        case kPssNonDimensionalYOffset:
            data.non_dimensional_yoffset = toReal(text);
            break;
        case kPssFontHeight:
            data.font_height = toReal(text);
            break;
        case kPssDimensionalFontHeight:
            data.dimensional_font_height = toReal(text);
            break;
        case kPssNonDimensionalFontHeight:
            data.non_dimensional_font_height = toReal(text);
            break;
        // The digits after "str" are not used: the list takes the lines in file order.
        case kPssStrArray:
            data.strArray.append(KtString(text.c_str()));
            break;
        case kPssStr:
            data.str = text.c_str();
            break;
        case kPssFont:
            data.font = text.c_str();
            break;
        case kPssLogfileName:
            data.logfile_name = text.c_str();
            break;
        // Both combo blocks use the same key, so order alone separates them: the first value goes
        // to selection1, the second to selection2, and a third would overwrite selection1.
        case kPssSelection1:
            if (isFirstSelection)
                data.selection1 = text.c_str();
            else
                data.selection2 = text.c_str();
            isFirstSelection = !isFirstSelection;
            break;
        default:
            break;
        }
    }
};

// Counts the blocks open on the way in; refuses a block past the limit.
struct PssDepthStep
{
    // Refers to the counter in PssToPlotStampData, which all block levels of one parse share.
    int &depth;
    int step;

    // Runs on each matched brace with a step of 1 for an opening one and -1 for a closing one.
    void operator()(char) const { depth += step; }
};

struct PssDepthAllowed
{
    const int &depth;

    // Evaluated during the parse, after the opening brace has been counted: the 64th open block
    // passes and the 65th fails. No other rule fits at that point, so the whole parse fails with
    // it.
    bool operator()() const { return depth <= kMaxBlockDepth; }
};

struct PssGrammar : public sp::grammar<PssGrammar>
{
    // Holds references to the caller's record and working state, which therefore have to outlive
    // the grammar. They also let a const grammar change the record while it parses.
    PssGrammar(PlotStampData &record, int &id, bool &firstSelection, int &blockDepth)
        : data(record), fieldId(id), isFirstSelection(firstSelection), depth(blockDepth)
    {}

    PlotStampData &data;
    int &fieldId;
    bool &isFirstSelection;
    int &depth;

    template <typename ScannerT> struct definition
    {
        // Builds the rules for one scanner type. No skipper is in use, so each space or line end
        // has to be matched by white, and a text that starts with a blank does not match.
        explicit definition(const PssGrammar &self)
        {
            // Makes the action that records a key's id; it keeps a reference to the shared id, not
            // a copy.
            auto id = [&self](int value) { return RefConstRefActor{self.fieldId, value}; };
            const PssParserActor value{self.data, self.fieldId, self.isFirstSelection};

            white = +sp::space_p;
            // The first alternative that matches is kept, so pstamp_units has to stand before
            // pstamp: otherwise pstamp would match and the brace after it would fail. Any of these
            // names is accepted at any level, as nesting is not tied to the name.
            blockName = sp::str_p("pstamp_units") | "pstamp" | "fields" | "ud_fields" | "comment"
                        | "combo1" | "combo2" | "preview" | "text_prop" | "logfile";
            // Blank space is required after both braces, so even the last closing brace needs a
            // line end behind it. A block is tried before a value line: for logfile_name the name
            // logfile matches, the brace fails before anything is counted, and valueLine takes
            // over.
            block = blockName >> sp::ch_p('{')[PssDepthStep{self.depth, 1}]
                    >> sp::eps_p(PssDepthAllowed{self.depth}) >> white >> *(block | valueLine)
                    >> sp::ch_p('}')[PssDepthStep{self.depth, -1}] >> white;
            // Tried in this order as prefixes: "font_height" before "font", "str" with digits
            // before "str".
            key = sp::str_p("drawing_name")[id(kPssDrawingName)]
                  | sp::str_p("layout_name")[id(kPssLayoutName)]
                  | sp::str_p("date_time")[id(kPssDateTime)]
                  | sp::str_p("login_name")[id(kPssLoginName)]
                  | sp::str_p("device_name")[id(kPssDeviceName)]
                  | sp::str_p("papersize")[id(kPssPaperSize)]
                  | sp::str_p("plotscale")[id(kPssPlotScale)]
                  | (sp::str_p("str") >> +sp::digit_p)[id(kPssStrArray)]
                  | sp::str_p("str")[id(kPssStr)] | sp::str_p("selection")[id(kPssSelection1)]
                  | sp::str_p("location")[id(kPssLocation)]
                  | sp::str_p("orientation")[id(kPssOrientation)]
                  | sp::str_p("upsidedown")[id(kPssUpsideDown)]
                  | sp::str_p("xoffset")[id(kPssXOffset)] | sp::str_p("yoffset")[id(kPssYOffset)]
                  | sp::str_p("dimensional_xoffset")[id(kPssDimensionalXOffset)]
                  | sp::str_p("dimensional_yoffset")[id(kPssDimensionalYOffset)]
                  | sp::str_p("non_dimensional_xoffset")[id(kPssNonDimensionalXOffset)]
                  | sp::str_p("non_dimensional_yoffset")[id(kPssNonDimensionalYOffset)]
                  | sp::str_p("relative_offset")[id(kPssRelativeOffset)]
                  | sp::str_p("font_height")[id(kPssFontHeight)] | sp::str_p("font")[id(kPssFont)]
                  | sp::str_p("dimensional_font_height")[id(kPssDimensionalFontHeight)]
                  | sp::str_p("non_dimensional_font_height")[id(kPssNonDimensionalFontHeight)]
                  | sp::str_p("textfontpitch")[id(kPssTextFontPitch)]
                  | sp::str_p("textfontcharset")[id(kPssTextFontCharset)]
                  | sp::str_p("single_line")[id(kPssSingleLine)] | sp::str_p("units")[id(kPssUnits)]
                  | sp::str_p("create_logfile")[id(kPssCreateLogfile)]
                  | sp::str_p("logfile_name")[id(kPssLogfileName)];
            sign = sp::ch_p('+') | '-';
            // Accepts 12, 12.5, .5 and -3e-4. The exponent is needed because the writer prints
            // large reals in that form, such as 1.23457e+06.
            number = !sign >> ((+sp::digit_p >> !(sp::ch_p('.') >> *sp::digit_p))
                               | (sp::ch_p('.') >> +sp::digit_p))
                     >> !((sp::ch_p('e') | 'E') >> !sign >> +sp::digit_p);
            // A text value runs to the line end: a quote before it belongs to the value.
            valueLine = key >> ((sp::ch_p('=') >> '"' >> (*(sp::anychar_p - '\n'))[value])
                                | (sp::ch_p('=') >> number[value]))
                        >> !(white >> '(' >> *(sp::anychar_p - ')') >> ')') >> white;
            // Whatever follows the outermost block is accepted and ignored, so the result depends
            // on that block alone.
            file = block >> *sp::anychar_p;
        }

        const sp::rule<ScannerT> &start() const { return file; }

        sp::rule<ScannerT> file, block, blockName, valueLine, key, sign, number, white;
    };
};

// Shortens a printed real for display: 12.5000 becomes 12.5, 1.0000 becomes 1 and 0.2500 becomes
// 0.25. It is a template so that narrow and wide text share the same steps.
template <typename String> void trimRealText(String &text)
{
    using Char = typename String::value_type;
    // Leading zeros go first, so 007.5 becomes 7.5. A minus sign stops the search at once, which
    // leaves -0.5 its zero.
    const auto firstKept = text.find_first_not_of(Char('0'));
    text.erase(0, firstKept == String::npos ? text.size() : firstKept);
    const auto point = text.find(Char('.'));
    // Without a point the zeros at the end are significant, so 100 has to stay as it is.
    if (point == String::npos)
        return;
    // Puts back the zero that the first step took from a value below 1: .2500 becomes 0.2500.
    if (point == 0)
        text.insert(text.begin(), Char('0'));
    // Zeros have to go before the point: 3.000 becomes 3. here, and the next step then removes the
    // bare point to leave 3.
    const auto lastDigit = text.find_last_not_of(Char('0'));
    text.erase(lastDigit + 1);
    const auto lastKept = text.find_last_not_of(Char('.'));
    text.erase(lastKept == String::npos ? 0 : lastKept + 1);
}

// The narrow form of a text field; a text without one is written empty.
const char *narrow(const KtString &text)
{
    // The pointer belongs to the text, so it may be used only while that text exists unchanged.
    // The empty string keeps a null pointer out of the formatter.
    const char *bytes = text.kszPtr();
    return bytes ? bytes : "";
}

// The file up to and including the line that opens the user-defined list.
const char kPssHead[] = "pstamp{\n"
                        " fields{\n"
                        "  drawing_name=%1%\n"
                        "  layout_name=%2%\n"
                        "  date_time=%3%\n"
                        "  login_name=%4%\n"
                        "  device_name=%5%\n"
                        "  papersize=%6%\n"
                        "  plotscale=%7%\n"
                        " }\n"
                        " ud_fields{\n"
                        "  comment{\n";

// The rest of the file after the list's lines.
const char kPssTail[] = "   str=\"%1%\n"
                        "   combo1{\n"
                        "    selection=\"%2%\n"
                        "   }\n"
                        "   combo2{\n"
                        "    selection=\"%3%\n"
                        "   }\n"
                        "  }\n"
                        " }\n"
                        " preview{\n"
                        "  location=%4%\n"
                        "  orientation=%5%\n"
                        "  upsidedown=%6%\n"
                        "  xoffset=%7%\n"
                        "  yoffset=%8%\n"
                        "  dimensional_xoffset=%9%\n"
                        "  dimensional_yoffset=%10%\n"
                        "  non_dimensional_xoffset=%11%\n"
                        "  non_dimensional_yoffset=%12%\n"
                        "  relative_offset=%13%\n"
                        " }\n"
                        " text_prop{\n"
                        "  font=\"%14%\n"
                        "  font_height=%15%\n"
                        "  dimensional_font_height=%16%\n"
                        "  non_dimensional_font_height=%17%\n"
                        "  textfontpitch=%18%\n"
                        "  textfontcharset=%19%\n"
                        "  single_line=%20%\n"
                        " }\n"
                        " pstamp_units{\n"
                        "  units=%21%\n"
                        " }\n"
                        " logfile{\n"
                        "  create_logfile=%22%\n"
                        "  logfile_name=\"%23%\n"
                        " }\n"
                        "}\n";

} // namespace

// Builds the file in three parts: the head, one line for each list entry, and the tail. The layout
// is one that PssGrammar reads back, so a new key has to be added in both places.
bool CPssParse::PlotStampDataToPss(const PlotStampData &data, std::string &text)
{
    text.clear();
    // The arguments follow the numbered places in order, and boost::format throws if there are too
    // few or too many.
    text += (boost::format(kPssHead) % data.drawing_name % data.layout_name % data.date_time
             % data.login_name % data.device_name % data.papersize % data.plotscale)
                    .str();
    // The index keeps these lines apart from the plain str key: str0 and str1 are appended to the
    // list when read, whereas a line without digits would set str.
    for (int i = 0; i < data.strArray.length(); ++i)
        text += (boost::format("   str%1%=\"%2%\n") % i % narrow(data.strArray[i])).str();
    // Text values get an opening quote but no closing one, since the reader would take the latter
    // as part of the value. Reals are printed with six significant digits, so 1.23456789 is
    // written as 1.23457.
    text += (boost::format(kPssTail) % narrow(data.str) % narrow(data.selection1)
             % narrow(data.selection2) % data.location % data.orientation % data.upsidedown
             % data.xoffset % data.yoffset % data.dimensional_xoffset % data.dimensional_yoffset
             % data.non_dimensional_xoffset % data.non_dimensional_yoffset % data.relative_offset
             % narrow(data.font) % data.font_height % data.dimensional_font_height
             % data.non_dimensional_font_height % data.textfontpitch % data.textfontcharset
             % data.single_line % data.units % data.create_logfile % narrow(data.logfile_name))
                    .str();
    return true;
}

// Returns true when the text starts with a complete block. Empty text fails, and after a failure
// the record keeps whatever was stored before it, so callers should not treat it as unchanged.
bool CPssParse::PssToPlotStampData(const std::string &text, PlotStampData &data)
{
    // List lines are appended, so old entries would otherwise stay in front of the new ones. Other
    // fields are not reset here, which is why UpDatePlotStampFromPss sets the defaults first.
    data.strArray.removeAll();
    int fieldId = 0;
    // A fresh flag for each parse makes the first selection go to selection1, however many an
    // earlier text contained.
    bool isFirstSelection = true;
    int depth = 0;
    const PssGrammar grammar(data, fieldId, isFirstSelection, depth);
    try {
        // Tests hit, not full: a match of the grammar is enough. A value that does not convert
        // leaves the parser as an exception and is turned into an ordinary false below.
        return sp::parse(text.data(), text.data() + text.size(), grammar).hit;
    } catch (const PssConversionFailed &) {
        return false;
    }
}

// Reads the bytes as they are, without line-end translation. An empty file counts as a successful
// read and is turned down later by the parser.
int CPssParse::ReadPssStrFromFile(std::string &text, const CStdStr<wchar_t> &path)
{
    text.clear();
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return kReadCannotOpen;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, n);
    // fread returns 0 both at the end of the file and on an error, so the error flag has to be
    // asked for, and before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        // Drops the part already read, so that a failed read does not hand over half a file.
        text.clear();
        return kReadFailed;
    }
    return kReadOk;
}

// Opening with wb empties an existing file before anything is written, so a failed write does not
// leave the former contents in place.
bool CPssParse::WritePssStrToFile(const std::string &text, const CStdStr<wchar_t> &path)
{
    FILE *file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing comes first in the expression, so the file is closed even after a short write, and a
    // failure while flushing also makes the result false.
    return std::fclose(file) == 0 && written;
}

bool CPssParse::ZlibCompress(const unsigned char *, unsigned long, unsigned char *, unsigned long &)
{
    return false;
}

bool CPssParse::ZlibDeCompress(const unsigned char *, unsigned long, unsigned char *,
                               unsigned long &)
{
    return false;
}

// Mirrors the conversions in PssParserActor::store: flags and choices are read as integers, reals
// as doubles, and the text kinds are kept as text. A new field should get the same kind in both
// places.
int CPssParse::GetFieldType(int id)
{
    switch (id) {
    case kPssDrawingName:
    case kPssLayoutName:
    case kPssDateTime:
    case kPssLoginName:
    case kPssDeviceName:
    case kPssPaperSize:
    case kPssPlotScale:
    case kPssUpsideDown:
    case kPssRelativeOffset:
    case kPssSingleLine:
    case kPssCreateLogfile:
        return kFlag;
    // Also integers, but kept apart from the flags because they select among several values, as
    // location does with its four corners.
    case kPssLocation:
    case kPssOrientation:
    case kPssTextFontPitch:
    case kPssTextFontCharset:
    case kPssUnits:
        return kChoice;
    case kPssXOffset:
    case kPssYOffset:
    case kPssDimensionalXOffset:
    case kPssDimensionalYOffset:
    case kPssNonDimensionalXOffset:
    case kPssNonDimensionalYOffset:
    case kPssFontHeight:
    case kPssDimensionalFontHeight:
    case kPssNonDimensionalFontHeight:
        return kReal;
    // Both selections are listed, although the grammar gives every selection line the id
    // kPssSelection1.
    case kPssSelection1:
    case kPssSelection2:
    case kPssFont:
    case kPssLogfileName:
        return kText;
    case kPssStrArray:
        return kListText;
    // Ids without a case end here too; kPssStr is one of them.
    default:
        return kNone;
    }
}

void CPssParse::RealNumStrTrim(std::string &text)
{
    trimRealText(text);
}

// The trimming needs the standard string's find and erase calls, so the text is copied to a
// std::wstring and assigned back afterwards.
void CPssParse::RealNumStrTrim(CStdStr<wchar_t> &text)
{
    std::wstring wide = text.toStdWString();
    trimRealText(wide);
    text = wide;
}
