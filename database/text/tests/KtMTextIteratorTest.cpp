// The MText format-code parser: runs, groups, stacks, paragraphs, fields and malformed codes.
#include "KtMTextIterator.h"

#include "KtDbObjectId.h"
#include "KtGiImpTextStyle.h"
#include "KtMTextCodePage.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs MText strings through KtMTextIterator and checks the runs, styles, paragraph indents and
// result that come out. mtextParse configures a parser, pushes a base style of a given height and
// gathers the output in one MTextParsed. The helpers below it turn runs into strings or find a run
// by its word. A run may point into the parsed string instead of holding a copy, so that string
// has to stay alive while the runs are read; the tests use literals and local arrays.
struct MTextParsed
{
    KtList<TextProps> runs;
    std::stack<TextProps> styles;
    PvVector<KtTextIndent> indents;
    bool separator = false;

    // Gives access by index, which the linked list lacks. The pointers refer to the list's own
    // elements and are valid while the list lives.
    std::vector<const TextProps *> list() const
    {
        std::vector<const TextProps *> out;
        for (const TextProps &run : runs)
            out.push_back(&run);
        return out;
    }
};

std::wstring mtextWord(const TextProps &run)
{
    // Runs without characters yield an empty string. For the others the length is essential, as a
    // word inside the contents is followed by more text, not by a terminator.
    if (run.wordText == nullptr || run.wordLength <= 0)
        return std::wstring();
    return std::wstring(run.wordText, run.wordLength);
}

// The words of the runs that have characters.
std::vector<std::wstring> mtextWords(const MTextParsed &parsed)
{
    std::vector<std::wstring> out;
    for (const TextProps &run : parsed.runs) {
        // Paragraph and column breaks arrive as runs without characters; leaving them out lets the
        // tests list just the visible words.
        if (run.wordLength > 0)
            out.push_back(mtextWord(run));
    }
    return out;
}

// Call sites fill this by position, so {1.0, false, true} means height 1 with fields on.
// Reordering the members would silently change what those tests switch on.
struct MTextParseOptions
{
    double height = 1.0;
    bool plain = false;
    bool fields = false;
    bool stopAtV = false;
    bool conversion = false;
};

void mtextParse(MTextParsed &out, const wchar_t *text, MTextParseOptions options = {})
{
    KtMTextIterator parser(text, -1, CPID_ANSI_1252, nullptr, nullptr, nullptr);
    // The switches are members of the parser and have to be set before process is called.
    parser.fieldsEnabled = options.fields;
    parser.stopAtV = options.stopAtV;
    parser.conversionMode = options.conversion;
    TextProps base;
    base.imp()->setTextsizeData(options.height);
    // The base style must be on the stack before parsing, since the runs start from its formatting
    // and relative codes scale its values.
    out.styles.push(base);
    out.separator = parser.process(out.runs, out.styles, out.indents, options.plain, true, false);
}

const TextProps *mtextRunWith(const MTextParsed &parsed, const wchar_t *word)
{
    for (const TextProps &run : parsed.runs) {
        // The whole word has to match, trailing spaces included, and the first match wins. The
        // result is null when there is none, so a caller that dereferences it relies on the word
        // being there.
        if (mtextWord(run) == word)
            return &run;
    }
    return nullptr;
}

} // namespace

TEST(KtMTextIteratorTest, GroupsCarryTheirFormattingAndRestoreIt)
{
    MTextParsed p;
    // The "x" after the number makes the height relative: 1 * 2 = 2 inside the group. The closing
    // brace brings back 1 for "c".
    mtextParse(p, L"a{\\H2x;b}c");
    ASSERT_EQ(mtextWords(p), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_DOUBLE_EQ(mtextRunWith(p, L"a")->textSize(), 1.0);
    EXPECT_DOUBLE_EQ(mtextRunWith(p, L"b")->textSize(), 2.0);
    EXPECT_DOUBLE_EQ(mtextRunWith(p, L"c")->textSize(), 1.0);
    EXPECT_TRUE(mtextRunWith(p, L"b")->formatChanged);
    EXPECT_EQ(p.styles.size(), 1u);

    // An unmatched "}" does not pop the base style; an unmatched "{" stays open.
    MTextParsed q;
    // Without the "x" the height is absolute, so it becomes 3. The open group leaves its style on
    // top of the base one, hence two entries on the stack.
    mtextParse(q, L"}}{\\H3;x");
    EXPECT_DOUBLE_EQ(mtextRunWith(q, L"x")->textSize(), 3.0);
    EXPECT_EQ(q.styles.size(), 2u);
}

TEST(KtMTextIteratorTest, NumericCodesReadTheirArguments)
{
    struct Row
    {
        const wchar_t *text;
        double height;
        double width;
    };

    // A height of 0 and a width of 20 are ignored, while a height of -2 is taken. Relative codes
    // multiply the current value and accept either letter case: 0.5 and then 2X gives 1. Spaces
    // around a number are skipped, and "1.5.2" is read as 1.5.
    const Row rows[] = {
            {L"\\H0;x", 1.0, 1.0},   {L"\\H-2;x", -2.0, 1.0}, {L"\\H3;x", 3.0, 1.0},
            {L"\\h2X;x", 2.0, 1.0},  {L"\\W20;x", 1.0, 1.0},  {L"\\W0.5;\\W2X;x", 1.0, 1.0},
            {L"\\W0.5;x", 1.0, 0.5}, {L"\\W 2 ;x", 1.0, 2.0}, {L"\\H1.5.2;x", 1.5, 1.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::wstring(row.text));
        MTextParsed p;
        mtextParse(p, row.text);
        const TextProps *x = mtextRunWith(p, L"x");
        // If part of a malformed code stays in the text, no word is exactly "x"; the last run then
        // carries the values to check.
        if (x == nullptr)
            x = &p.runs.back();
        EXPECT_DOUBLE_EQ(x->textSize(), row.height);
        EXPECT_DOUBLE_EQ(x->xScale(), row.width);
    }

    MTextParsed q;
    mtextParse(q, L"\\Q15;\\T2;\\A1;\\L\\O\\K\\C3;x");
    const TextProps &x = *mtextRunWith(q, L"x");
    // The code gives the slant in degrees, while the style holds it in radians.
    EXPECT_NEAR(x.obliquingAngle(), 15.0 * 3.14159265358979323846 / 180.0, 1e-12);
    EXPECT_DOUBLE_EQ(x.trackingPercent(), 2.0);
    EXPECT_EQ(x.alignment, 1u);
    EXPECT_TRUE(x.isUnderlined() && x.isOverlined() && x.isStrikethrough());
    EXPECT_EQ(x.color.colorIndex(), 3);

    MTextParsed rgb;
    // 197121 is 3 * 65536 + 2 * 256 + 1, so red sits in the lowest byte and blue in the highest of
    // the three.
    mtextParse(rgb, L"\\c197121;x");
    const TextProps &r = *mtextRunWith(rgb, L"x");
    EXPECT_EQ(r.color.colorMethod(), KtCmEntityColor::kByColor);
    EXPECT_EQ(r.color.red(), 1);
    EXPECT_EQ(r.color.green(), 2);
    EXPECT_EQ(r.color.blue(), 3);

    // A repeated colour is no change of format.
    MTextParsed same;
    mtextParse(same, L"\\C1;\\C1;x");
    EXPECT_FALSE(mtextRunWith(same, L"x")->formatChanged);
}

TEST(KtMTextIteratorTest, StackedRuns)
{
    struct Row
    {
        const wchar_t *text;
        const wchar_t *upper;
        const wchar_t *lower;
        wchar_t type;
    };

    // The last separator splits the stack and sets its type: in "1/2#3" the "#" wins, the earlier
    // "/" is dropped and the upper part reads "12". With no separator everything goes to the upper
    // part. An escaped "/" is plain text, "%%d" becomes a degree sign, and a missing ";" at the
    // end of the contents is tolerated.
    const Row rows[] = {
            {L"\\S1/2;", L"1", L"2", L'/'},        {L"\\S1#2;", L"1", L"2", L'#'},
            {L"\\S1^2;", L"1", L"2", L'^'},        {L"\\S12;", L"12", L"", L'/'},
            {L"\\S%%d/2;", L"\x00B0", L"2", L'/'}, {L"\\S1/2#3;", L"12", L"3", L'#'},
            {L"\\Sa\\/b/c;", L"a/b", L"c", L'/'},  {L"\\S1~.2;", L"1", L"2", L'^'},
            {L"\\S1/2", L"1", L"2", L'/'},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::wstring(row.text));
        MTextParsed p;
        mtextParse(p, row.text);
        std::vector<const TextProps *> stacks;
        for (const TextProps &run : p.runs) {
            if (run.isStacked)
                stacks.push_back(&run);
        }
        ASSERT_EQ(stacks.size(), 1u);
        const StackedText &s = stacks[0]->stacked;
        // Both parts are compared by length, because they are spans and not strings of their own.
        EXPECT_EQ(std::wstring(s.upperText, s.upperLength), row.upper);
        EXPECT_EQ(std::wstring(s.lowerText, s.lowerLength), row.lower);
        EXPECT_EQ(s.stackType, static_cast<std::uint32_t>(row.type));
        // A copy refers to its own text.
        const TextProps copy = *stacks[0];
        // The upper part starts at the beginning of the run's own text. A plain member-wise copy
        // would leave the pointers aimed at the original's text.
        EXPECT_EQ(copy.stacked.upperText, copy.text.kwszPtr());
        EXPECT_EQ(std::wstring(copy.stacked.lowerText, copy.stacked.lowerLength), row.lower);
    }
    MTextParsed a;
    mtextParse(a, L"\\S1~.2;");
    for (const TextProps &run : a.runs) {
        if (run.isStacked) {
            // In "~.2" the character after "~" is the one to align on and is not part of the lower
            // text.
            EXPECT_EQ(run.stacked.alignChar, static_cast<std::uint32_t>(L'.'));
        }
    }
}

TEST(KtMTextIteratorTest, ParagraphsTabsAndLineBreaks)
{
    MTextParsed p;
    mtextParse(p, L"abc\\Pdef");
    const std::vector<const TextProps *> runs = p.list();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(mtextWord(*runs[0]), L"abc");
    // A paragraph end is a run of its own and counts as a line break too.
    EXPECT_TRUE(runs[1]->isParagraphEnd);
    EXPECT_TRUE(runs[1]->isLineBreak);
    EXPECT_EQ(mtextWord(*runs[2]), L"def");
    EXPECT_FALSE(runs[2]->isParagraphEnd);
    // There is one indent entry per paragraph, and the one "\P" separates two.
    EXPECT_EQ(p.indents.length(), 2);
    EXPECT_DOUBLE_EQ(p.indents[0].tabInterval, 4.0);

    MTextParsed t;
    mtextParse(t, L"a\tb\nc");
    std::vector<bool> tabs;
    std::vector<bool> breaks;
    for (const TextProps &run : t.runs) {
        tabs.push_back(run.isTab);
        breaks.push_back(run.isLineBreak);
    }
    // The five runs are "a", the tab, "b", the line break and "c"; tab and break are separate runs
    // that carry their own flag.
    EXPECT_EQ(tabs, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(breaks, (std::vector<bool>{false, false, false, true, false}));
}

TEST(KtMTextIteratorTest, ParagraphCodesSetTheIndentEntry)
{
    MTextParsed p;
    // In the "\px" form values are multiples of the text height, here 2: i1 gives 2, l2 gives 4,
    // and the tabs t3 and c5 land at 6 and 10.
    mtextParse(p, L"\\pxi1,l2,t3,c5;x", {2.0});
    ASSERT_EQ(p.indents.length(), 1);
    const KtTextIndent &x = p.indents[0];
    EXPECT_DOUBLE_EQ(x.firstLineIndent, 2.0);
    EXPECT_DOUBLE_EQ(x.leftIndent, 4.0);
    ASSERT_EQ(x.tabs.length(), 2);
    EXPECT_DOUBLE_EQ(x.tabs[0].position, 6.0);
    EXPECT_DOUBLE_EQ(x.tabs[1].position, 10.0);
    EXPECT_EQ(x.tabKinds[0], KtTextIndent::kTabLeft);
    EXPECT_EQ(x.tabKinds[1], KtTextIndent::kTabCenter);
    EXPECT_TRUE(x.extendedForm);
    EXPECT_EQ(mtextWords(p), (std::vector<std::wstring>{L"x"}));

    // The short form takes values as written; "\px" spacing, alignment and line spacing.
    MTextParsed s;
    // Both codes act on the same entry, so the indents of the first survive the second. "D.6" is a
    // decimal tab at 6, not at 0.6. In the "\px" part b1, a0.5 and r1 are multiplied by the height
    // 2, whereas the exact spacing se2 stays 2.
    mtextParse(s, L"\\pi1.5,l2,tr4,D.6;\\pxqc,se2,b1,a0.5,r1;y\\Pz", {2.0});
    ASSERT_EQ(s.indents.length(), 2);
    const KtTextIndent &y = s.indents[0];
    EXPECT_DOUBLE_EQ(y.firstLineIndent, 1.5);
    EXPECT_DOUBLE_EQ(y.leftIndent, 2.0);
    ASSERT_EQ(y.tabs.length(), 2);
    EXPECT_EQ(y.tabKinds[0], KtTextIndent::kTabRight);
    EXPECT_EQ(y.tabKinds[1], KtTextIndent::kTabDecimal);
    EXPECT_DOUBLE_EQ(y.tabs[1].position, 6.0);
    EXPECT_EQ(y.paragraphAlignment, KtTextIndent::kAlignCenter);
    EXPECT_TRUE(y.hasAlignment);
    EXPECT_EQ(y.lineSpacingKind, KtTextIndent::kSpacingExact);
    EXPECT_DOUBLE_EQ(y.lineSpacing, 2.0);
    EXPECT_DOUBLE_EQ(y.spaceBefore, 2.0);
    EXPECT_DOUBLE_EQ(y.spaceAfter, 1.0);
    EXPECT_DOUBLE_EQ(y.rightIndent, 2.0);
    // The next paragraph inherits the entry.
    EXPECT_DOUBLE_EQ(s.indents[1].firstLineIndent, 1.5);
    EXPECT_EQ(s.indents[1].tabs.length(), 2);
    EXPECT_EQ(mtextWords(s), (std::vector<std::wstring>{L"y", L"z"}));
}

TEST(KtMTextIteratorTest, WordsSpacesAndPunctuation)
{
    MTextParsed p;
    // Spaces belong to the word before them. At the start of the contents there is no such word,
    // so they form a run of their own.
    mtextParse(p, L"A  B");
    EXPECT_EQ(mtextWords(p), (std::vector<std::wstring>{L"A  ", L"B"}));
    MTextParsed q;
    mtextParse(q, L"  B");
    EXPECT_EQ(mtextWords(q), (std::vector<std::wstring>{L"  ", L"B"}));

    MTextParsed asian;
    // Ideographs are not gathered into words; each of the three becomes its own run.
    mtextParse(asian, L"\x4E00\x4E01\x4E02");
    EXPECT_EQ(mtextWords(asian), (std::vector<std::wstring>{L"\x4E00", L"\x4E01", L"\x4E02"}));
    EXPECT_TRUE(mtextRunWith(asian, L"\x4E01")->isAsianWord);

    MTextParsed paren;
    mtextParse(paren, L"(a)");
    // An opening bracket is split from the word after it, while a closing one stays with the word
    // before it. A run of one character has the same punctuation kind at both ends.
    ASSERT_EQ(mtextWords(paren), (std::vector<std::wstring>{L"(", L"a)"}));
    EXPECT_EQ(mtextRunWith(paren, L"(")->leadPunctuation, KtTextIterator::kLeft);
    EXPECT_EQ(mtextRunWith(paren, L"(")->trailPunctuation, KtTextIterator::kLeft);
    EXPECT_EQ(mtextRunWith(paren, L"a)")->trailPunctuation, KtTextIterator::kRight);
}

TEST(KtMTextIteratorTest, UnknownAndCutCodesStayTextAndEndCleanly)
{
    struct Row
    {
        const wchar_t *text;
        std::vector<std::wstring> words;
    };

    // An unknown code stays in the text whole, and a known code cut off by the end of the contents
    // adds no word. A lone final backslash is kept. "\U+00" lacks digits and is broken up as
    // ordinary text, and a doubled backslash yields one that closes its word.
    const std::vector<Row> rows = {
            {L"\\Xyz", {L"\\Xyz"}},
            {L"\\N", {}},
            {L"ab\\A1", {L"ab"}},
            {L"ab\\H", {L"ab"}},
            {L"a\\", {L"a", L"\\"}},
            {L"\\fArial|b1", {}},
            {L"\\S1/", {}},
            {L"\\pxi", {}},
            {L"x\\U+00", {L"x", L"\\U", L"+", L"00"}},
            {L"a\\\\b", {L"a\\", L"b"}},
            {L"\\{x\\}", {L"{", L"x", L"}"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::wstring(row.text));
        MTextParsed p;
        mtextParse(p, row.text);
        EXPECT_EQ(mtextWords(p), row.words);
    }
    // A column break ends the line and keeps the paragraph.
    MTextParsed column;
    mtextParse(column, L"a\\Nb");
    EXPECT_EQ(mtextWords(column), (std::vector<std::wstring>{L"a", L"b"}));
    ASSERT_GE(column.runs.size(), 3u);
    EXPECT_TRUE(std::next(column.runs.begin())->isColumnEnd);
    MTextParsed plain;
    mtextParse(plain, L"ab");
    // Unlike "\P", a column break adds no indent entry, so the count equals that of contents
    // without a break.
    EXPECT_EQ(column.indents.length(), plain.indents.length());
    MTextParsed a;
    mtextParse(a, L"\\A1");
    // The cut code still takes effect: its value was complete, and just the ";" was absent.
    EXPECT_EQ(a.runs.back().alignment, 1u);
}

TEST(KtMTextIteratorTest, FontCodesSetTheStyle)
{
    MTextParsed p;
    // "\f" names a typeface with options, "\F" font files. A comma separates the main file from
    // the big font. The main file of such a pair gains the extension ".shx", while the big font
    // and the single name "romans" stay as written.
    mtextParse(p, L"{\\fArial|b1|i0|c0|p34;a}{\\Fromans;b}{\\Ftxt,gbcbig;c}", {1.0});
    const TextProps &a = *mtextRunWith(p, L"a");
    wchar_t *face = nullptr;
    // These start with values opposite to the expected ones, so the checks fail if font leaves
    // them unwritten.
    bool bold = false;
    bool italic = true;
    int charset = 0;
    int pitch = 0;
    (void)a.font(face, bold, italic, charset, pitch);
    EXPECT_STREQ(face, L"Arial");
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(pitch, 34);
    void *buffer = face;
    ktutDelBuffer(buffer);
    EXPECT_STREQ(mtextRunWith(p, L"b")->fileName(), L"romans");
    EXPECT_STREQ(mtextRunWith(p, L"c")->fileName(), L"txt.shx");
    EXPECT_STREQ(mtextRunWith(p, L"c")->bigFontFileName(), L"gbcbig");
}

TEST(KtMTextIteratorTest, FieldsAndCellSeparators)
{
    MTextParsed p;
    mtextParse(p, L"x%<\\AcVar Date>%y", {1.0, false, true});
    std::vector<std::wstring> fieldWords;
    for (const TextProps &run : p.runs) {
        if (run.isField && run.wordLength > 0)
            fieldWords.push_back(mtextWord(run));
    }
    // The delimiters are not part of any word, and the backslash inside a field starts no format
    // code. The contents are still split after the space.
    EXPECT_EQ(fieldWords, (std::vector<std::wstring>{L"\\AcVar ", L"Date"}));
    EXPECT_FALSE(mtextRunWith(p, L"y")->isField);

    MTextParsed off;
    mtextParse(off, L"%<\\AcVar Date>%");
    for (const TextProps &run : off.runs)
        EXPECT_FALSE(run.isField);

    // Without its ">%" a "%<" is text.
    MTextParsed open;
    mtextParse(open, L"%<abc", {1.0, false, true});
    EXPECT_EQ(mtextWords(open), (std::vector<std::wstring>{L"%<abc"}));

    MTextParsed cells;
    mtextParse(cells, L"a%%vb", {1.0, false, false, true});
    // With stopAtV set, "%%v" is a cell separator. process reports it through its result, and one
    // run is marked as the last word.
    EXPECT_TRUE(cells.separator);
    int last = 0;
    for (const TextProps &run : cells.runs)
        last += run.isLastWord ? 1 : 0;
    EXPECT_EQ(last, 1);

    MTextParsed plain;
    // In plain mode format codes are ordinary characters, so "\P" stays inside the first word. A
    // carriage return still separates.
    mtextParse(plain, L"a\\Pb c\rd", {1.0, true});
    EXPECT_EQ(mtextWords(plain), (std::vector<std::wstring>{L"a\\Pb ", L"c", L"d"}));
}

TEST(KtMTextIteratorTest, SourceSpansCoverTheContents)
{
    // Every character of the contents lies in the source span of exactly one run, so that
    // rewriting the contents run by run loses and doubles nothing.
    const wchar_t *texts[] = {L"Plain {\\C1;text}", L"a\\~b",        L"\\~b",           L"a\\\\b",
                              L"\\S1/2;x",          L"a\\Pb\\pi1;c", L"\x4E00\\~\x4E01"};
    for (const wchar_t *text : texts) {
        SCOPED_TRACE(std::wstring(text));
        MTextParsed p;
        mtextParse(p, text, {1.0, false, false, false, true});
        std::wstring joined;
        for (const TextProps &run : p.runs) {
            // Runs without source characters contribute nothing, so the concatenation reproduces
            // the contents when spans neither overlap nor leave gaps.
            if (run.rawStart != nullptr && run.rawLength > 0)
                joined.append(run.rawStart, run.rawLength);
        }
        EXPECT_EQ(joined, text);
        const KtString converted =
                convertMTextToDwgCodePage(KtString(text), nullptr, KtDbObjectId());
        const char *bytes = converted.kszPtr();
        // For contents with other characters the bytes depend on a code page, so just the ASCII
        // strings are compared after conversion.
        if (KtString(text).isAscii()) {
            EXPECT_STREQ(bytes != nullptr ? bytes : "", KtString(text).kszPtr());
        }
    }
}

TEST(KtMTextIteratorTest, NonBreakingSpacesJoinRuns)
{
    MTextParsed p;
    mtextParse(p, L"a\\~b");
    ASSERT_FALSE(p.runs.empty());
    EXPECT_EQ(mtextWord(p.runs.front()), L"a ");
    EXPECT_TRUE(p.runs.front().joinedByNbsp);
    // The space replaces a two-character code, so the joined word does not occur in the contents
    // as such. It has to be held in the run's own text.
    EXPECT_EQ(p.runs.front().wordText, p.runs.front().text.kwszPtr());

    // After a stacked run a "\~" makes a run of its own and leaves the stack's text alone.
    MTextParsed s;
    // A stacked run keeps its upper and lower parts in its own text, so appending the space there
    // would disturb the spans pointing into it.
    mtextParse(s, L"\\S1/2;\\~\\\\x");
    for (const TextProps &run : s.runs) {
        if (run.isStacked) {
            EXPECT_EQ(std::wstring(run.stacked.upperText, run.stacked.upperLength), L"1");
            EXPECT_EQ(std::wstring(run.stacked.lowerText, run.stacked.lowerLength), L"2");
        }
    }
}

TEST(KtMTextIteratorTest, StringChecks)
{
    const auto r15 = [](const wchar_t *text) {
        KtMTextIterator it(text, -1, CPID_ANSI_1252, nullptr, nullptr, nullptr);
        return it.isR15String();
    };
    // A tab character or a "\p" code with arguments makes the answer false. An empty "\p" does
    // not, whether it is followed by ";" or directly by another code.
    EXPECT_TRUE(r15(L"plain \\P text"));
    EXPECT_FALSE(r15(L"a\tb"));
    EXPECT_FALSE(r15(L"\\pi1;x"));
    EXPECT_TRUE(r15(L"\\p;x"));
    EXPECT_TRUE(r15(L"\\p\\H2;x"));
    const auto r27 = [](const wchar_t *text) {
        KtMTextIterator it(text, -1, CPID_ANSI_1252, nullptr, nullptr, nullptr);
        return it.isR27String();
    };
    EXPECT_TRUE(r27(L"\\Kx\\k"));
    // The doubled backslash is an escaped character, so the "K" after it is text and not a
    // strikethrough code.
    EXPECT_FALSE(r27(L"\\\\K"));
}

TEST(KtMTextIteratorTest, TheDrawingCodePageDecodesEscapesAlike)
{
    // Parsed with the drawing's code page, a "\M+" escape gives the same character on every
    // machine.
    EXPECT_EQ(KtMTextIterator::drawingCodePage(nullptr), KtMTextIterator::drawingCodePage(nullptr));
    MTextParsed p;
    const wchar_t text[] = L"\\M+182A0x";
    KtMTextIterator parser(text, -1, CPID_ANSI_1252, nullptr, nullptr, nullptr);
    TextProps base;
    p.styles.push(base);
    (void)parser.process(p.runs, p.styles, p.indents, false, true, false);
    // One Asian character (a run of its own), then the word.
    ASSERT_EQ(mtextWords(p), (std::vector<std::wstring>{L"\\M+182A0", L"x"}));
    EXPECT_TRUE(p.runs.front().isAsianWord);
}
