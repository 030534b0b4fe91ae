// Multiline text layout through a shape font whose glyphs are all 0.6 x 1 text units: line
// breaking, indents and tab stops, line spacing, vertical columns, the text box, the drawing
// with its background mask, and the fragment export.

#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtMTextLayout.h"
#include "KtShxFont.h"
#include "KtTrueTypeEngine.h"
#include "PvDbMTextRecordingDraw.h"
#include "PvDbTextBoxFont.h"
#include "PvShxFontFuzzDriver.h"
#include "PvTestTrueTypeFont.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stack>
#include <string>
#include <vector>

namespace {

// Absolute tolerance for laid-out positions and sizes. Values such as 0.6 have no exact double
// form, so sums of advances are compared within it and not for equality.
constexpr double kLayoutTestTol = 1e-9;

/// Every printable ASCII character a box 6 wide and 10 high over an advance of 6; the space an
/// advance of 6 without ink. Above 10, so a glyph is as high as the text size.
PvShxFontFuzz::Bytes layoutTestShxBytes()
{
    // The shapes are given in design units. With 10 units above the base line, text of size 1
    // scales them by 1/10, so the advance of 6 becomes the 0.6 that the expected numbers below are
    // built from.
    std::vector<PvShxFontFuzz::Shape> shapes;
    shapes.push_back({0, "info", {10, 2, 0}});
    shapes.push_back({' ', "space", {0x02, 0x60, 0}});
    for (std::uint16_t c = '!'; c <= '~'; ++c)
        shapes.push_back({c, "box", {0xA4, 0x60, 0xAC, 0}});
    return PvShxFontFuzz::fontFile("SHXFMT-086 fonts 1.0\r\n\x1A", shapes);
}

/// A font that writes down a column as well: each printable character a box 6 wide and 10 high.
/// Across, the pen moves 6 to the right; down a column the box hangs 2 below the pen and the pen
/// moves 12 down, so a character's cell is 12 long and its ink 10.
PvShxFontFuzz::Bytes layoutTestVerticalShxBytes()
{
    // At text size 1 the cell of 12 becomes a step of 1.2 down the column and the ink of 10
    // becomes 1.0. A column of n characters is therefore (n - 1) * 1.2 + 1.0 long, for example 2.2
    // for two.
    std::vector<PvShxFontFuzz::Shape> shapes;
    // Above 10, below 2, and the mode bit that lets the font write vertically.
    shapes.push_back({0, "info", {10, 2, 2, 0}});
    // Pen up; across 6 right; down the column back and 12 down.
    shapes.push_back({' ', "space", {0x02, 0x60, 0x0E, 0x08, 0xFA, 0xF4, 0}});
    for (std::uint16_t c = '!'; c <= '~'; ++c)
        shapes.push_back({c,
                          "box",
                          {0x02, 0x0E, 0x08, 0x00, 0xF4, 0x01, 0xA4, 0x60, 0xAC, 0x02, 0x0E, 0x08,
                           0xFA, 0x00, 0}});
    return PvShxFontFuzz::fontFile("SHXFMT-086 fonts 1.0\r\n\x1A", shapes);
}

// Owns the two shape fonts and lends them to the font service of the base fixture as plain
// pointers. Tests may switch service.font to another font, provided that the font lives until the
// service lets go of it.
class KtDbMTextLayoutTest : public PvDbTextBoxFixture
{
protected:
    // The base fixture is set up first, then its font is replaced by the horizontal shape font. A
    // failed ASSERT here keeps the test body from running, so tests use both fonts without a null
    // check.
    void SetUp() override
    {
        PvDbTextBoxFixture::SetUp();
        m_shx.reset(PvShxFontFuzz::load(layoutTestShxBytes()));
        ASSERT_NE(m_shx, nullptr);
        m_verticalShx.reset(PvShxFontFuzz::load(layoutTestVerticalShxBytes()));
        ASSERT_NE(m_verticalShx, nullptr);
        service.font = m_shx.get();
    }

    // The service is pointed back at the base fixture's own font before the base is torn down. The
    // shape fonts are members and go only after this method, so the service is not left holding a
    // released font.
    void TearDown() override
    {
        service.font = &font;
        PvDbTextBoxFixture::TearDown();
    }

    /// A text in the database with contents, text height and width at the origin.
    KtDbMText *makeText(const wchar_t *contents, double height, double width)
    {
        // EXPECT is used throughout because ASSERT needs a function that returns void. The text is
        // handed back still open and belongs to the database, so a caller ends with close() and
        // not with delete.
        auto *text = new KtDbMText;
        EXPECT_EQ(text->setContents(contents), Tavo::eOk);
        EXPECT_EQ(text->setTextHeight(height), Tavo::eOk);
        EXPECT_EQ(text->setWidth(width), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
        return text;
    }

    // Gives access to makeFragments(), fragments() and drawMText(), which the tests call on the
    // implementation object behind the text.
    static KtDbMTextImp *imp(KtDbMText *text)
    {
        return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text));
    }

    /// The laid-out fragments that carry text, as (x, y, text).
    static std::vector<std::pair<KtGePoint3d, std::wstring>> pieces(KtDbMText *text)
    {
        (void)imp(text)->makeFragments();
        // The strings and points are copied, so the result stays valid after the text is closed or
        // laid out again. A line in a single format comes out as one piece, which lets tests read
        // the size of the result as the number of lines or columns.
        std::vector<std::pair<KtGePoint3d, std::wstring>> out;
        for (const KtMTextFragmentData &f : imp(text)->fragments())
            if (!f.text.isEmpty())
                out.emplace_back(f.position, f.text.kwszPtr());
        return out;
    }

    /// Contents parsed with the shape font and broken into paragraphs at width.
    struct Parsed
    {
        std::wstring contents;
        TextProps base;
        KtList<TextProps> runs;
        std::stack<TextProps> styles;
        PvVector<KtTextIndent> indents;
        PvVector<KtMTextParagraph> paragraphs;
    };

    // Runs the parser and the paragraph breaking without a KtDbMText, so that tests can look at
    // lines and spans directly. Fill a fresh Parsed with it once and read out.paragraphs
    // afterwards.
    void parse(Parsed &out, const wchar_t *contents, double height, double width)
    {
        // Copied before the parser is built, because the parser is given a pointer to this buffer
        // and not to the argument.
        out.contents = contents;
        out.base.imp()->setFontPtr(m_shx.get());
        out.base.setTextSize(height);
        // The stack takes a copy, so font and size must be in the base run before this push; a
        // later change to out.base would not reach the format that parsing starts from.
        out.styles.push(out.base);
        KtMTextIterator parser(out.contents.c_str(), -1, KtMTextIterator::drawingCodePage(db.get()),
                               db.get(), m_shx.get(), nullptr);
        parser.database = db.get();
        parser.baseHeight = height;
        (void)parser.process(out.runs, out.styles, out.indents, false, true, false);
        // The layout gets the same height as the parser. Different values would let relative
        // heights and line spacing start from different sizes.
        KtMTextRendererData data;
        data.m_width = width;
        data.m_textHeight = height;
        getParagraphs(nullptr, db.get(), data, out.runs, out.indents, out.paragraphs);
    }

    struct ShxDelete
    {
        // Fonts are given back through KtFont::release and not deleted directly. unique_ptr does
        // not call this for a null pointer, so a font that failed to load needs no special case.
        void operator()(KtShxFont *f) const { KtFont::release(f); }
    };

    std::unique_ptr<KtShxFont, ShxDelete> m_shx;
    std::unique_ptr<KtShxFont, ShxDelete> m_verticalShx;
};

} // namespace

TEST_F(KtDbMTextLayoutTest, LinesBreakBetweenWordsAndParagraphsStartNewLines)
{
    // Width 0: each paragraph on one line.
    KtDbMText *wide = makeText(L"aa bb cc\\Pdd", 1.0, 0.0);
    // The first base line lies one text height under the top, at -1. The next is 5/3 lower, which
    // makes the whole text 1 + 5/3 high, and the eight characters of the longer paragraph give a
    // width of 8 * 0.6 = 4.8.
    auto lines = pieces(wide);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, L"aa bb cc");
    EXPECT_NEAR(lines[0].first.y, -1.0, kLayoutTestTol);
    EXPECT_NEAR(lines[1].first.y, -1.0 - 5.0 / 3.0, kLayoutTestTol);
    EXPECT_NEAR(wide->actualWidth(), 4.8, kLayoutTestTol);
    EXPECT_NEAR(wide->actualHeight(), 1.0 + 5.0 / 3.0, kLayoutTestTol);
    (void)wide->close();

    // Width 3: a word moves to the next line; trailing blanks never break.
    KtDbMText *narrow = makeText(L"aa bb cc", 1.0, 3.0);
    lines = pieces(narrow);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, L"aa bb ");
    EXPECT_EQ(lines[1].second, L"cc");
    EXPECT_NEAR(lines[1].first.x, 0.0, kLayoutTestTol);
    EXPECT_NEAR(narrow->actualWidth(), 3.0, kLayoutTestTol);
    (void)narrow->close();

    // First-line indent 2 with left indent 1.
    KtDbMText *indented = makeText(L"\\pi2,l1;aaaa aaaa aaaa", 1.0, 5.5);
    lines = pieces(indented);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].first.x, 3.0, kLayoutTestTol);
    EXPECT_NEAR(lines[1].first.x, 1.0, kLayoutTestTol);
    EXPECT_NEAR(lines[2].first.x, 1.0, kLayoutTestTol);
    (void)indented->close();
}

/// The box font with characters twice as far apart.
class LayoutWideBoxFont : public PvDbTextBoxFont
{
public:
    // Calls the base first and then doubles the advance it reports. The extents are passed on as
    // they are, so characters move apart without growing.
    Tavo::ErrorStatus drawCharacter(wchar_t ch, KtGePoint2d &advance, KtGiGeometry *geometry,
                                    KtGeExtents3d &extents, KtGeMatrix3d *matrix,
                                    PvTextProperties &properties, int mode) override
    {
        const Tavo::ErrorStatus es = PvDbTextBoxFont::drawCharacter(ch, advance, geometry, extents,
                                                                    matrix, properties, mode);
        advance.x *= 2.0;
        return es;
    }
};

// A text keeps its fragments between calls, so a change in the style it refers to has to make them
// out of date. The text is closed while the style changes and is opened again only for reading.
TEST_F(KtDbMTextLayoutTest, ChangingTheTextStyleLaysTheTextOutAgain)
{
    KtDbTextStyleTable *table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbTextStyleTableRecord;
    (void)record->setName(L"Notes");
    (void)record->setFileName(L"shapes.shx");
    KtDbObjectId styleId;
    ASSERT_EQ(table->add(styleId, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();

    KtDbMText *text = makeText(L"aa bb", 1.0, 0.0);
    ASSERT_EQ(text->setTextStyle(styleId), Tavo::eOk);
    (void)imp(text)->makeFragments();
    // The width under the shape font, read before the style changes. If the old fragments were
    // kept later on, the second reading would be equal to this one.
    const double before = text->actualWidth();
    // The id is taken while the text is still open, since the pointer is not used again after
    // close().
    const KtDbObjectId textId = text->objectId();
    (void)text->close();

    // The style now takes a font whose characters are twice as wide.
    LayoutWideBoxFont wide;
    // Set before the style gets its new file name, so that a font lookup caused by that change
    // already finds the wide font.
    service.font = &wide;
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, styleId, KtDb::kForWrite), Tavo::eOk);
    (void)KtDbTextStyleTableRecord::cast(object)->setFileName(L"box.ttf");
    (void)object->close();

    ASSERT_EQ(ktdbOpenKtDbObject(object, textId, KtDb::kForRead), Tavo::eOk);
    auto *again = KtDbMText::cast(object);
    ASSERT_NE(again, nullptr);
    (void)imp(again)->makeFragments();
    EXPECT_GT(again->actualWidth(), before + kLayoutTestTol);
    (void)object->close();
    // The wide font is a local object, so the service must drop its pointer before the test
    // returns.
    service.font = &font;
}

// 2.5 * 5/3 = 25/6. The two styles agree here because no line has anything taller than the text
// height; with another glyph height, "at least" may give a different advance than "exactly".
TEST_F(KtDbMTextLayoutTest, UniformTextIsSpacedFiveThirdsOfItsHeightUnderBothStyles)
{
    for (const KtDb::LineSpacingStyle style : {KtDb::kAtLeast, KtDb::kExactly}) {
        KtDbMText *text = makeText(L"a\\Pb\\Pc", 2.5, 0.0);
        ASSERT_EQ(text->setLineSpacingStyle(style), Tavo::eOk);
        const auto lines = pieces(text);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NEAR(lines[0].first.y, -2.5, kLayoutTestTol);
        EXPECT_NEAR(lines[0].first.y - lines[1].first.y, 25.0 / 6.0, kLayoutTestTol);
        EXPECT_NEAR(lines[1].first.y - lines[2].first.y, 25.0 / 6.0, kLayoutTestTol);
        (void)text->close();
    }
}

TEST_F(KtDbMTextLayoutTest, TabStopsSizeTheTabRun)
{
    KtMTextRendererData data;
    data.m_width = 20.0;
    data.m_textHeight = 1.0;

    // One tab run: the distance between default stops, whether a left stop at 10 is set as well,
    // the x at which the tab starts, and the width it should get.
    struct Case
    {
        double interval;
        bool withStop;
        double x;
        double width;
    };

    // An explicit stop wins over the default ones: from 4 the tab goes to 10 and not to 8. A tab
    // that starts exactly on a default stop moves on to the next, so from 4 it is 4 wide. With an
    // interval of 0 and no stop it still gets a tiny width instead of 0.
    const Case cases[] = {
            {4.0, true, 4.0, 6.0}, // the left stop at 10
            {4.0, false, 4.0, 4.0},
            {4.0, false, 5.0, 3.0}, // both go to 8
            {0.0, false, 4.0, 1e-5},
    };
    for (const Case &c : cases) {
        // Made anew for each case, so that the stop of the first case does not carry over to the
        // next ones.
        KtMTextParagraph paragraph;
        paragraph.indent.tabInterval = c.interval;
        if (c.withStop) {
            // Positions and kinds are held in two separate lists, so each stop needs one entry in
            // both, at the same index.
            KtTabulation stop;
            stop.position = 10.0;
            paragraph.indent.tabs.append(stop);
            paragraph.indent.tabKinds.push_back(KtTextIndent::kTabLeft);
        }
        TextProps tab;
        tab.isTab = true;
        KtMTextComplexWord word;
        // The word holds a pointer to the run. The width computed through the copy in words
        // therefore arrives in tab, where it is checked below.
        word.addWord(&tab);
        PvVector<KtMTextComplexWord> words;
        words.push_back(word);
        EXPECT_FALSE(paragraph.setTableCharWidth(false, c.x, 0.0, 20.0, words[0], words, 0, data));
        EXPECT_NEAR(tab.width, c.width, 1e-12) << c.interval << " " << c.x;
    }
}

TEST_F(KtDbMTextLayoutTest, ParagraphSpacingExactlyCarriesTheRestBelowTheLine)
{
    KtMTextRendererData data;
    data.m_textHeight = 1.0;
    TextProps run;
    run.imp()->setFontPtr(m_shx.get());
    run.setTextSize(1.0);
    run.text = L"a";
    // Taken after the text is assigned, so it refers to the final string. The font, the size and
    // the word length must be set as well before calculateSize, which measures the run from them.
    run.wordText = run.text.kwszPtr();
    run.wordLength = 1;
    run.calculateSize(db.get(), true);
    KtMTextComplexWord word;
    word.addWord(&run);
    KtTextIndent indent;
    indent.hasLineSpacing = true;
    indent.lineSpacingKind = KtTextIndent::kSpacingExact;
    indent.lineSpacing = 1.5;
    // Both lines hold the same word and use the same indent. Their results differ because the
    // second call is told that it is not the first line and is given the line above.
    KtMTextLine first;
    first.addWord(word);
    KtMTextLine second;
    second.addWord(word);
    // The order matters: the second line reads values of the first, so the first must have been
    // computed already.
    first.calcLineParam(true, data, nullptr, indent, true);
    second.calcLineParam(false, data, &first, indent, true);
    EXPECT_NEAR(first.lineSpace, 1.5, kLayoutTestTol);
    EXPECT_NEAR(second.lineSpace, 2.5, kLayoutTestTol);
    // Shows that the spacing of the paragraph was taken over, as no style was set in the renderer
    // data.
    EXPECT_EQ(second.spacingStyle, 1);
}

// A font without the glyphs measures runs as 0 wide: character breaking in table text still
// puts at least one character on a line and ends.
TEST_F(KtDbMTextLayoutTest, RunsWithoutAdvanceBreakAndEnd)
{
    // A local font without glyphs. The runs refer to it, and everything that uses them ends within
    // this test.
    PvTestFakeFont blank;
    TextProps run;
    run.imp()->setFontPtr(&blank);
    run.setTextSize(1.0);
    run.text = L"abcde";
    run.wordText = run.text.kwszPtr();
    run.wordLength = 5;
    run.calculateSize(db.get(), true);
    EXPECT_EQ(run.width, 0.0);
    KtList<TextProps> list;
    KtMTextComplexWord word;
    word.addWord(&run);
    PvVector<KtMTextLine> lines;
    // With a width of 0 no character can use up the room, so a loop that waits for a line to
    // overflow would not end. That the call returns at all is part of what is tested.
    const KtMTextComplexWord rest = breakComplexWordToLines(word, lines, 1.0, list, db.get());
    EXPECT_FALSE(rest.isEmpty());

    // Through the whole layout in a table cell.
    KtMTextParagraph paragraph;
    KtMTextRendererData data;
    data.m_width = 0.5;
    data.m_textHeight = 0.1;
    // Marks the text as table text, the mode in which a word may be cut between characters.
    data.m_tableOwner = 1;
    PvVector<KtMTextComplexWord> words;
    words.push_back(word);
    paragraph.breakToLines(words, data, list, db.get());
    EXPECT_FALSE(paragraph.lines.isEmpty());
}

// The word has no blank at which it could break, so the cuts come from measuring characters alone.
// A fourth character would bring a line to 2.4, over the width of 2.
TEST_F(KtDbMTextLayoutTest, TableTextCutsAnOverlongWordByCharacters)
{
    KtMTextParagraph paragraph;
    KtMTextRendererData data;
    data.m_width = 2.0;
    data.m_textHeight = 1.0;
    data.m_tableOwner = 1;
    TextProps run;
    run.imp()->setFontPtr(m_shx.get());
    run.setTextSize(1.0);
    run.text = L"abcdefghij";
    run.wordText = run.text.kwszPtr();
    run.wordLength = 10;
    run.calculateSize(db.get(), true);
    KtMTextComplexWord word;
    word.addWord(&run);
    PvVector<KtMTextComplexWord> words;
    words.push_back(word);
    KtList<TextProps> list;
    paragraph.breakToLines(words, data, list, db.get());
    // Three characters (1.8) fit in 2: lines of 3, 3, 3 and the rest 1.
    ASSERT_EQ(paragraph.lines.length(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(paragraph.lines[i].spans[0].runs[0]->wordLength, 3);
    EXPECT_EQ(paragraph.lines[3].spans[0].runs[0]->wordLength, 1);
}

// Under "exactly" the step between columns is twice the text height, here 2.0, whatever the
// breadth of the glyphs. Columns follow each other to the right and hang from the same top.
TEST_F(KtDbMTextLayoutTest, VerticalColumnsAdvanceTwiceTheHeightSpacedExactly)
{
    KtDbMText *text = makeText(L"ab\\Pcd\\Pef", 1.0, 0.0);
    ASSERT_EQ(text->setFlowDirection(KtDbMText::kTtoB), Tavo::eOk);
    ASSERT_EQ(text->setLineSpacingStyle(KtDb::kExactly), Tavo::eOk);
    const auto columns = pieces(text);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_NEAR(columns[1].first.x - columns[0].first.x, 2.0, kLayoutTestTol);
    EXPECT_NEAR(columns[2].first.x - columns[1].first.x, 2.0, kLayoutTestTol);
    EXPECT_EQ(columns[0].second, L"ab");
    EXPECT_NEAR(columns[0].first.y, columns[1].first.y, kLayoutTestTol);
    (void)text->close();
}

TEST_F(KtDbMTextLayoutTest, TheTextBoxAndTheAttachmentMoveUseTheLaidOutHeight)
{
    // One line of 3-high glyphs: the laid-out height is 3.
    KtDbMText *text = makeText(L"a", 3.0, 10.0);
    // No makeFragments() call comes before this, so asking for the height has to lay the text out
    // by itself.
    EXPECT_NEAR(text->actualHeight(), 3.0, kLayoutTestTol);
    ASSERT_EQ(text->setAttachment(KtDbMText::kMiddleCenter), Tavo::eOk);
    KtArray<KtGePoint3d> box;
    text->getBoundingPoints(box);
    ASSERT_EQ(box.length(), 4);
    // The corners come as top left, top right, bottom left, bottom right. The box takes the
    // defined width of 10, not the 1.8 of the single glyph, so centring gives 5 to each side and
    // 1.5 up and down.
    const KtGePoint3d expected[4] = {{-5, 1.5, 0}, {5, 1.5, 0}, {-5, -1.5, 0}, {5, -1.5, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(box[i].isEqualTo(expected[i])) << i << ": " << box[i].x << " " << box[i].y;

    ASSERT_EQ(text->setAttachment(KtDbMText::kTopLeft), Tavo::eOk);
    const KtGePoint3d start(1, 2, 0);
    ASSERT_EQ(text->setLocation(start), Tavo::eOk);
    // Moves the location to the new attachment corner so that the box stays where it is: from (1,
    // 2) go 10 right and 3 down to (11, -1). Moving back must give the start again.
    ASSERT_EQ(text->setAttachmentMovingLocation(KtDbMText::kBottomRight), Tavo::eOk);
    EXPECT_TRUE(text->location().isEqualTo(KtGePoint3d(11, -1, 0)));
    ASSERT_EQ(text->setAttachmentMovingLocation(KtDbMText::kTopLeft), Tavo::eOk);
    EXPECT_TRUE(text->location().isEqualTo(start));
    // The step from corner to corner turns with the text. (10, -3) turned by a quarter becomes (3,
    // 10), so the location goes from (1, 2) to (4, 12).
    ASSERT_EQ(text->setRotation(3.14159265358979323846 / 2), Tavo::eOk);
    ASSERT_EQ(text->setAttachmentMovingLocation(KtDbMText::kBottomRight), Tavo::eOk);
    EXPECT_TRUE(text->location().isEqualTo(KtGePoint3d(4, 12, 0)));
    // Neither value is an accepted attachment point, so both are refused with an error.
    for (const int bad : {0, 10})
        EXPECT_EQ(text->setAttachmentMovingLocation(static_cast<KtDbMText::AttachmentPoint>(bad)),
                  Tavo::eInvalidInput);
    (void)text->close();
}

TEST_F(KtDbMTextLayoutTest, TheBackgroundMaskLiesOutsideTheBox)
{
    // The scale factor set on the text, how far the mask reaches beyond the box on every side, and
    // how much higher still its top edge lies.
    struct Case
    {
        double scale;
        double outside;
        double raisedTop;
    };

    // With 1.5 the border is (1.5 - 1) * 2 = 1 for a text height of 2. With the negative factor
    // the mask is no longer even: 0.2 beyond the box on three sides and 0.2 + 1.6 = 1.8 above it.
    for (const Case &c : {Case{1.5, 1.0, 0.0}, Case{-2.2, 0.2, 1.6}}) {
        KtDbMText *text = makeText(L"abc", 2.0, 10.0);
        ASSERT_EQ(text->setBackgroundFill(true), Tavo::eOk);
        ASSERT_EQ(text->setBackgroundScaleFactor(c.scale), Tavo::eOk);
        LayoutTestDraw draw(kKtGiStandardDisplay, db.get());
        EXPECT_TRUE(text->worldDraw(&draw));
        ASSERT_EQ(draw.calls.polygons.size(), 1u);
        // The corners run from top left down, across to the right and up again. The mask spans the
        // defined width of 10, although "abc" is only 3.6 wide.
        const std::vector<KtGePoint3d> &mask = draw.calls.polygons[0];
        ASSERT_EQ(mask.size(), 4u);
        // Box: x 0..10, y -2..0 (top left attachment, one line 2 high).
        EXPECT_NEAR(mask[0].x, -c.outside, kLayoutTestTol);
        EXPECT_NEAR(mask[0].y, c.outside + c.raisedTop, kLayoutTestTol);
        EXPECT_NEAR(mask[1].y, -2.0 - c.outside, kLayoutTestTol);
        EXPECT_NEAR(mask[2].x, 10.0 + c.outside, kLayoutTestTol);
        EXPECT_NEAR(mask[3].y, c.outside + c.raisedTop, kLayoutTestTol);
        EXPECT_EQ(draw.calls.texts.size(), 1u);

        // An extents draw records the mask only.
        LayoutTestDraw extents(kKtGiForExtents, db.get());
        EXPECT_TRUE(text->worldDraw(&extents));
        EXPECT_EQ(extents.calls.polygons.size(), 1u);
        EXPECT_TRUE(extents.calls.texts.empty());
        (void)text->close();
    }
}

TEST_F(KtDbMTextLayoutTest, DrawingNeedsFontServicesAndDrawsUnderlinesAsLines)
{
    KtDbMText *text = makeText(L"\\Labc\\l def", 1.0, 0.0);
    LayoutTestDraw draw(kKtGiStandardDisplay, db.get());
    EXPECT_TRUE(text->worldDraw(&draw));
    ASSERT_FALSE(draw.calls.texts.empty());
    ASSERT_EQ(draw.calls.polylines.size(), 1u);
    // The line covers "abc", 3 * 0.6 = 1.8. The blank and "def" come after the code that ends the
    // underline and get none.
    EXPECT_NEAR(draw.calls.polylines[0][1].x - draw.calls.polylines[0][0].x, 1.8, 1e-9);

    // The registry is shared by the whole process, so the service is kept and put back below. The
    // checks in between are EXPECT because an ASSERT would return early and leave later tests
    // without fonts.
    KtRxObject *services = ktrxSysRegistry()->remove(L"KtDbFontService");
    LayoutTestDraw none(kKtGiStandardDisplay, db.get());
    EXPECT_FALSE(text->worldDraw(&none));
    EXPECT_TRUE(none.calls.texts.empty());
    (void)ktrxSysRegistry()->atPut(L"KtDbFontService", services);
    (void)text->close();
}

TEST_F(KtDbMTextLayoutTest, TheExportStopsWhenTheCallbackAnswersZero)
{
    KtDbMText *text = makeText(L"aa\\Pbb\\Pcc", 1.0, 0.0);
    // The callbacks capture nothing so that they can be passed as plain functions; the counter
    // travels through the untyped argument instead.
    int seen = 0;
    text->explodeFragments(
            [](KtDbMTextFragment *fragment, void *count) {
                EXPECT_NE(fragment->text, nullptr);
                ++*static_cast<int *>(count);
                return 0;
            },
            &seen);
    EXPECT_EQ(seen, 1);
    seen = 0;
    text->explodeFragments(
            [](KtDbMTextFragment *, void *count) {
                ++*static_cast<int *>(count);
                return 1;
            },
            &seen);
    // A lower bound, because a line may be exported in more than one fragment.
    EXPECT_GE(seen, 3);
    (void)text->close();
}

// The times are printed and not checked, so a slow machine does not fail the test. Measuring the
// same words one by one gives the base that both ratios are relative to.
TEST_F(KtDbMTextLayoutTest, BenchmarkLayoutAgainstMeasuringWords)
{
    std::wstring words;
    // Each word with its blank is 3.0 wide, so 33 of them fill a line of width 100.
    for (int i = 0; i < 5000; ++i)
        words += i % 2 ? L"word " : L"text ";
    KtDbMText *text = makeText(words.c_str(), 1.0, 100.0);
    const auto t0 = std::chrono::steady_clock::now();
    (void)imp(text)->makeFragments();
    const auto t1 = std::chrono::steady_clock::now();
    KtGiTextStyle style;
    style.imp()->setFontPtr(m_shx.get());
    style.setTextSize(1.0);
    for (int i = 0; i < 5000; ++i) {
        KtGePoint3d lo;
        KtGePoint3d hi;
        (void)style.imp()->textExtentsBox(i % 2 ? L"word " : L"text ", 5, 0, lo, hi,
                                          getMtextExtentWorldDraw());
    }
    const auto t2 = std::chrono::steady_clock::now();

    KtMTextParagraph paragraph;
    KtMTextRendererData data;
    data.m_width = 100.0;
    data.m_textHeight = 1.0;
    data.m_tableOwner = 1;
    // 166 characters take 99.6 of the width of 100, so 2000 of them need 13 lines. The time for
    // this part also includes building and measuring the run.
    const std::wstring longWord(2000, L'x');
    TextProps run;
    run.imp()->setFontPtr(m_shx.get());
    run.setTextSize(1.0);
    run.text = longWord.c_str();
    run.wordText = run.text.kwszPtr();
    run.wordLength = 2000;
    run.calculateSize(db.get(), true);
    KtMTextComplexWord word;
    word.addWord(&run);
    PvVector<KtMTextComplexWord> list;
    list.push_back(word);
    KtList<TextProps> runs;
    paragraph.breakToLines(list, data, runs, db.get());
    const auto t3 = std::chrono::steady_clock::now();
    EXPECT_GT(paragraph.lines.length(), 10);

    const double layout = std::chrono::duration<double>(t1 - t0).count();
    const double measure = std::chrono::duration<double>(t2 - t1).count();
    const double cut = std::chrono::duration<double>(t3 - t2).count();
    std::printf("layout of 5000 words %.4f s, measuring them %.4f s (ratio %.2f); "
                "character breaking of 2000 characters %.4f s (ratio %.2f)\n",
                layout, measure, layout / measure, cut, cut / measure);
    (void)text->close();
}

TEST_F(KtDbMTextLayoutTest, LinesGoBackAsContents)
{
    struct Case
    {
        const wchar_t *contents;
        double width;
        std::vector<std::wstring> lines;
    };

    // Relative heights come back with five decimals, and a stack gets a group of its own. A line
    // that ends by wrapping keeps its blank and gets no code, while one that ends at a line feed
    // gets \p. A literal backslash is escaped again.
    const Case cases[] = {
            {L"ab{\\H2x;cd}ef", 0.0, {L"ab{\\H2.00000x;cd}ef"}},
            {L"aaa bbb", 3.0, {L"aaa ", L"bbb"}},
            {L"x\\S1/2;", 0.0, {L"x{\\S1/2;}"}},
            {L"a\nb", 0.0, {L"a\\p", L"b"}},
            {L"a\tb", 0.0, {L"a\tb"}},
            {L"a\\\\b", 0.0, {L"a\\\\b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::string(c.contents, c.contents + std::wcslen(c.contents)));
        Parsed parsed;
        parse(parsed, c.contents, 1.0, c.width);
        std::vector<std::wstring> lines;
        for (KtMTextParagraph &paragraph : parsed.paragraphs)
            for (const KtMTextLine &line : paragraph.lines) {
                // Each line starts from a fresh copy of the base format, so its string stands
                // alone and does not depend on the format the line before it ended in.
                KtMTextFragmentData current = parsed.base;
                lines.push_back(line.getContentString(current, db.get(), false).kwszPtr());
            }
        EXPECT_EQ(lines, c.lines);
    }

    // A column break ends the contents and closes the group its run opened.
    Parsed columns;
    parse(columns, L"a{\\H2x;b}c", 1.0, 0.0);
    // The change of height splits the line into three spans, "a", "b" and "c", so the middle one
    // can be marked on its own.
    KtMTextLine &broken = columns.paragraphs[0].lines[0];
    ASSERT_EQ(broken.spans.length(), 3);
    broken.spans[1].runs[0]->isColumnEnd = true;
    KtMTextFragmentData base = columns.base;
    // "c" is missing from the result since it follows the column break, and \N stands inside the
    // group, before the closing brace.
    EXPECT_STREQ(broken.getContentString(base, db.get(), false).kwszPtr(), L"a{\\H2.00000x;b\\N}");

    // A tab as blanks that fill its advance.
    Parsed tabbed;
    parse(tabbed, L"a\tb", 1.0, 0.0);
    ASSERT_EQ(tabbed.paragraphs.length(), 1);
    KtMTextLine &line = tabbed.paragraphs[0].lines[0];
    KtMTextFragmentData current = tabbed.base;
    const std::wstring spaced = line.getContentString(current, db.get(), true).kwszPtr();
    ASSERT_GE(spaced.size(), 3u);
    EXPECT_EQ(spaced.front(), L'a');
    EXPECT_EQ(spaced.back(), L'b');
    // From the second character on, the first that is not a blank must be the last one, so nothing
    // but blanks stands between "a" and "b". Their number is left open.
    EXPECT_EQ(spaced.find_first_not_of(L' ', 1), spaced.size() - 1);
}

TEST_F(KtDbMTextLayoutTest, AlignedSpansGiveCharactersOrPiecesSpreadApart)
{
    TextProps first;
    TextProps second;
    // Both runs get their font and size before they are measured, and the word length counts the
    // trailing blank of "ab ".
    for (auto [run, text] : {std::pair<TextProps *, const wchar_t *>{&first, L"ab "},
                             std::pair<TextProps *, const wchar_t *>{&second, L"cd"}}) {
        run->imp()->setFontPtr(m_shx.get());
        run->setTextSize(1.0);
        run->text = text;
        run->wordText = run->text.kwszPtr();
        run->wordLength = static_cast<int>(std::wcslen(text));
        run->calculateSize(db.get(), true);
    }
    KtMTextComplexWord span;
    span.addWord(&first);
    span.addWord(&second);

    PvVector<KtMTextFragmentData> distributed;
    // Distributing takes the runs apart into characters and adds 0.5 after each one.
    span.getFragmentsAligned(KtGePoint3d(1, 2, 0), distributed, true, false, 0.5,
                             KtTextIndent::kAlignDistribute);
    ASSERT_EQ(distributed.length(), 5);
    // Each letter moves the next character by 0.6 + 0.5 = 1.1, while the blank adds just the 0.5,
    // which takes 3.2 to 3.7.
    const double xs[5] = {1.0, 2.1, 3.2, 3.7, 4.8}; // a blank has no extents
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(distributed[i].position.x, xs[i], kLayoutTestTol) << i;
        EXPECT_NEAR(distributed[i].position.y, 2.0, kLayoutTestTol);
        // The paragraph end that was asked for goes to the first of the five characters and is not
        // repeated on the others.
        EXPECT_EQ(distributed[i].isParagraphEnd, i == 0);
    }
    EXPECT_STREQ(distributed[2].text.kwszPtr(), L" ");

    PvVector<KtMTextFragmentData> justified;
    // Justifying keeps each run whole and puts the extra 0.5 between runs. The trailing blank of
    // "ab " adds nothing, so the second run starts at 1 + 1.2 + 0.5 = 2.7.
    span.getFragmentsAligned(KtGePoint3d(1, 2, 0), justified, false, false, 0.5,
                             KtTextIndent::kAlignJustify);
    ASSERT_EQ(justified.length(), 2);
    EXPECT_STREQ(justified[0].text.kwszPtr(), L"ab ");
    EXPECT_STREQ(justified[1].text.kwszPtr(), L"cd");
    EXPECT_NEAR(justified[1].position.x, 1.0 + 1.2 + 0.5, kLayoutTestTol);

    PvVector<KtMTextFragmentData> none;
    // Left alignment spreads nothing apart, so this method gives no fragments for it.
    span.getFragmentsAligned(KtGePoint3d(), none, false, false, 0.5, KtTextIndent::kAlignLeft);
    EXPECT_TRUE(none.isEmpty());
}

// Reactive text lays out and draws from renderer data alone, with its own fragments.
TEST_F(KtDbMTextLayoutTest, RendererDataAloneLaysOutAndDraws)
{
    // Its own contents must not show up in the drawings below; the text only lends its
    // implementation object.
    KtDbMText *text = makeText(L"other", 1.0, 0.0);
    KtMTextRendererData data;
    data.m_contents = L"ab\\Lcd";
    data.m_textHeight = 1.0;
    PvVector<KtMTextFragmentData> fragments;
    LayoutTestDraw draw(kKtGiStandardDisplay, db.get());
    imp(text)->drawMText(&draw, data, KtDbObjectId(), false, &fragments, true);
    // The extents are written back into the renderer data: four characters of 0.6 make 2.4, and
    // the 0.2 down to the underline is added to the text height of 1.
    EXPECT_NEAR(data.m_extentsWidth, 2.4, kLayoutTestTol);
    EXPECT_NEAR(data.m_extentsHeight, 1.2, kLayoutTestTol); // the underline lies 0.2 below
    EXPECT_EQ(data.m_vertical, 0);
    ASSERT_EQ(draw.calls.texts.size(), 2u);
    EXPECT_EQ(draw.calls.texts[0].second, L"ab");
    EXPECT_EQ(draw.calls.texts[1].second, L"cd");
    EXPECT_NEAR(draw.calls.texts[1].first.x, 1.2, kLayoutTestTol);
    ASSERT_EQ(draw.calls.polylines.size(), 1u); // the underline
    // The layout went into the vector of the caller, so the text itself still has no fragments.
    EXPECT_TRUE(imp(text)->fragments().isEmpty());

    // Kept fragments are drawn again without a new layout.
    data.m_contents = L"changed";
    LayoutTestDraw again(kKtGiStandardDisplay, db.get());
    // The vector is not empty, so it is drawn as it stands and the new contents are ignored. A
    // caller who wants a new layout has to clear the vector first.
    imp(text)->drawMText(&again, data, KtDbObjectId(), false, &fragments, true);
    ASSERT_EQ(again.calls.texts.size(), 2u);
    EXPECT_EQ(again.calls.texts[0].second, L"ab");

    // Plain text keeps its codes as characters; without a vector nothing is kept.
    data.m_contents = L"ab\\Lcd";
    LayoutTestDraw plain(kKtGiStandardDisplay, db.get());
    imp(text)->drawMText(&plain, data, KtDbObjectId(), true, nullptr, true);
    ASSERT_EQ(plain.calls.texts.size(), 1u);
    EXPECT_EQ(plain.calls.texts[0].second, L"ab\\Lcd");
    EXPECT_TRUE(plain.calls.polylines.empty());

    // Layout only: nothing drawn.
    PvVector<KtMTextFragmentData> quiet;
    LayoutTestDraw none(kKtGiStandardDisplay, db.get());
    imp(text)->drawMText(&none, data, KtDbObjectId(), false, &quiet, false);
    EXPECT_FALSE(quiet.isEmpty());
    EXPECT_TRUE(none.calls.texts.empty());
    (void)text->close();
}

// A TrueType face made by the host's graphics module lays text out by its own advances.
TEST_F(KtDbMTextLayoutTest, ATrueTypeFaceBreaksByItsOwnAdvances)
{
    const char *const file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "DejaVu fonts are not installed";
    // Declared outside the block, because the face has to outlive the host that makes it.
    KtFont *face = nullptr;
    {
        PvTestTrueTypeHostScope trueType;
        trueType.host.setWorkingDatabase(db.get());
        KtTrueTypeEngineFT engine;
        PvTtfDescriptor descriptor;
        face = engine.createFont(KtString(std::filesystem::path(file).wstring().c_str()),
                                 descriptor);
        // Shows that the face was made by the graphics module of this host.
        EXPECT_EQ(trueType.host.trueType.fontsMade, 1);
        // The host lets go of the database before it goes itself. After the block the fixture's
        // own host is made the current one again for the layout that follows.
        trueType.host.setWorkingDatabase(nullptr);
    }
    (void)ktdbSetHostApplicationServices(&scope.host);
    ASSERT_NE(face, nullptr);
    ASSERT_FALSE(face->isShxFont());
    service.font = face;

    KtGiTextStyle style;
    style.imp()->setFontPtr(face);
    style.setTextSize(1.0);
    // Returns where the pen ends, not how far the ink reaches, so a trailing blank counts. These
    // advances serve as bounds, which keeps the test independent of the exact metrics of the face.
    auto advance = [&](const wchar_t *text) {
        KtGePoint3d lo;
        KtGePoint3d hi;
        KtGePoint3d end;
        (void)style.imp()->textExtentsBox(text, -1, 0, lo, hi, getMtextExtentWorldDraw(), &end);
        return end.x;
    };
    const double firstTwo = advance(L"Lorem ipsum ");
    const double all = advance(L"Lorem ipsum dolor");
    ASSERT_GT(firstTwo, 1.0);

    KtDbMText *text = makeText(L"Lorem ipsum dolor", 1.0, 0.0);
    auto lines = pieces(text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(text->actualWidth(), firstTwo);
    // The ink may end a little before the pen does, so the full advance is an upper bound and not
    // an exact value.
    EXPECT_LE(text->actualWidth(), all + 1e-9);

    // Room for the first two words only: the third goes to a line of its own, which starts
    // where the first does.
    ASSERT_EQ(text->setWidth((firstTwo + all) / 2.0), Tavo::eOk);
    lines = pieces(text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, L"Lorem ipsum ");
    EXPECT_EQ(lines[1].second, L"dolor");
    EXPECT_LT(lines[1].first.y, lines[0].first.y - 1.0);
    EXPECT_NEAR(lines[1].first.x, lines[0].first.x, 0.2);
    // The blank after the second word does not count, so the width stays within the advance that
    // includes it.
    EXPECT_LE(text->actualWidth(), firstTwo);

    // The fragments refer to the face: drop them before it goes.
    ASSERT_EQ(text->setContents(L"x"), Tavo::eOk);
    (void)text->close();
    // The service lets go of the face before it is released on the next line; in the other order
    // it would hold a released font for a moment.
    service.font = m_shx.get();
    KtFont::release(face);
}

// Vertical text wraps into columns only when the width exceeds a tenth of the text height, one
// run longer than the column is not split, and a no-break space starts no column.
TEST_F(KtDbMTextLayoutTest, VerticalColumnsWrapOnlyWithRoom)
{
    struct Case
    {
        const wchar_t *contents;
        double height;
        double width;
        std::size_t columns;
    };

    // In the first case a tenth of the height is 2.0, more than the width of 1. At 3.5 there is
    // room to wrap but no blank to wrap at. With width 0 the blanks start no column, so \P alone
    // makes the second one.
    const Case cases[] = {
            {L"abcdef", 20.0, 1.0, 1u}, // a width under a tenth of the height: no wrapping
            {L"abcdef", 1.0, 0.0, 1u},        {L"abc\\~def", 1.0, 0.0, 1u},
            {L"abcdef", 1.0, 3.5, 1u}, // one run longer than the column is not split
            {L"ab cd ef\\Pgh", 1.0, 0.0, 2u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.width);
        KtDbMText *text = makeText(c.contents, c.height, c.width);
        ASSERT_EQ(text->setFlowDirection(KtDbMText::kTtoB), Tavo::eOk);
        const auto columns = pieces(text);
        EXPECT_EQ(columns.size(), c.columns);
        for (std::size_t i = 1; i < columns.size(); ++i)
            EXPECT_GT(columns[i].first.x, columns[i - 1].first.x);
        (void)text->close();
    }
}

// Down a column a run is as long as its ink and as thick as its breadth: one column of "ab" is
// 2.2 long and 0.6 thick, the "at least" advance follows the breadth, wrapping and a run too
// long for the column go by the ink's length, and each column hangs from its own end.
TEST_F(KtDbMTextLayoutTest, VerticalColumnsMeasureRunsAlongTheColumn)
{
    struct Case
    {
        const char *name;
        const wchar_t *contents;
        // For vertical text this is the room along the column, not across it.
        double width;
        KtDb::LineSpacingStyle spacing;
        KtDbMText::AttachmentPoint attachment;
        std::vector<KtGePoint3d> columns; // where each column's text starts
        double extentsWidth;
        double extentsHeight;
    };

    // "ab cd" would be 5.8 long, over the 5.0 allowed, so each word gets its own column. "abcde"
    // is 5.8 as well but stays whole in a room of 3. At the bottom, "abcd" starts at 4.6 and "a"
    // at 1.0, so that both end at 0. The width is the last column's x plus its breadth of 0.6, for
    // example 1.3 + 0.6 = 1.9.
    const Case cases[] = {
            {"one column", L"ab", 0.0, KtDb::kAtLeast, KtDbMText::kTopLeft, {{0, 0, 0}}, 0.6, 2.2},
            {"at least spacing",
             L"ab\\Pcd",
             0.0,
             KtDb::kAtLeast,
             KtDbMText::kTopLeft,
             {{0, 0, 0}, {1.3, 0, 0}},
             1.9,
             2.2},
            {"wrapping by the ink",
             L"ab cd ef",
             5.0,
             KtDb::kExactly,
             KtDbMText::kTopLeft,
             {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}},
             4.6,
             2.2},
            {"a run longer than the column",
             L"abcde",
             3.0,
             KtDb::kExactly,
             KtDbMText::kTopLeft,
             {{0, 0, 0}},
             0.6,
             5.8},
            {"bottom left",
             L"abcd\\Pa",
             0.0,
             KtDb::kExactly,
             KtDbMText::kBottomLeft,
             {{0, 4.6, 0}, {2, 1.0, 0}},
             2.6,
             4.6},
    };
    // Replaces the horizontal font for the whole test. TearDown puts the fixture's own font back.
    service.font = m_verticalShx.get();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbMText *text = makeText(c.contents, 1.0, c.width);
        ASSERT_EQ(text->setFlowDirection(KtDbMText::kTtoB), Tavo::eOk);
        ASSERT_EQ(text->setLineSpacingStyle(c.spacing), Tavo::eOk);
        ASSERT_EQ(text->setAttachment(c.attachment), Tavo::eOk);
        const auto columns = pieces(text);
        ASSERT_EQ(columns.size(), c.columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_NEAR(columns[i].first.x, c.columns[i].x, kLayoutTestTol) << i;
            EXPECT_NEAR(columns[i].first.y, c.columns[i].y, kLayoutTestTol) << i;
        }
        EXPECT_NEAR(text->actualWidth(), c.extentsWidth, kLayoutTestTol);
        EXPECT_NEAR(text->actualHeight(), c.extentsHeight, kLayoutTestTol);
        // The fragments refer to the font: drop them before it goes.
        ASSERT_EQ(text->setContents(L"x"), Tavo::eOk);
        (void)text->close();
    }
}
