// Runs and fragments: measuring, stacked parts, decoration lines, and their formatting written
// back as MText codes; paragraph indents and tab stops.
#include "KtCmColor.h"
#include "KtGiContext.h"
#include "KtGiImpTextStyle.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDraw.h"
#include "KtMTextIterator.h"
#include "KtTextIndent.h"
#include "PvDbTextBoxFont.h"
#include "PvGiRecordingGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// One text call as the geometry received it, with the colour the traits held then.
struct RunsTestText
{
    KtGePoint3d position;
    KtGeVector3d direction;
    std::wstring text;
    double size = 0.0;
    bool raw = false;
    KtCmEntityColor color;
};

class RunsTestGeometry : public PvGiRecordingGeometry
{
public:
    mutable std::vector<RunsTestText> texts;
    // Must be set before the first text call, which reads it without a check; RunsTestDraw does so
    // in its constructor.
    KtGiSubEntityTraits *traits = nullptr;

    bool text(const KtGePoint3d &position, const KtGeVector3d &, const KtGeVector3d &direction,
              const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override
    {
        // The message is taken by its length, not up to a terminator. The colour is copied during
        // the call, since the traits may hold another one by the time the test looks.
        texts.push_back({position, direction, std::wstring(message, std::size_t(length)),
                         style.textSize(), raw, traits->trueColor()});
        return false;
    }
};

class RunsTestDraw : public KtGiWorldDraw
{
public:
    // The constructor body runs after all members are built, so m_traits already exists here
    // although it is declared after the geometry.
    RunsTestDraw() { geometryRecord.traits = &m_traits; }

    KtGiRegenType regenType() const override { return kKtGiStandardDisplay; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return m_traits; }

    KtGiGeometry *rawGeometry() const override { return &geometryRecord; }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    // Gives the same record as rawGeometry, so a call is recorded whichever of the two the drawing
    // goes through.
    KtGiWorldGeometry &geometry() const override { return geometryRecord; }

    mutable RunsTestGeometry geometryRecord;

private:
    // Mutable, like the geometry, because const accessors hand out references and pointers that
    // can be written through.
    mutable KtGiSubEntityTraitsBase m_traits;
    KtGiContextBase m_context;
};

class KtTextRunsTest : public PvDbTextBoxFixture
{
protected:
    // A run of the box font (each character 0.6 x size wide, size high) over word.
    TextProps boxRun(const wchar_t *word, double size)
    {
        TextProps run;
        run.imp()->setFontPtr(&font);
        run.imp()->setTextsizeData(size);
        run.text = word;
        // wordText points into the string held by text, so it is taken only after text is set.
        run.wordText = run.text.kwszPtr();
        run.wordLength = run.text.length();
        return run;
    }

    // The stacked run of contents "\S<code>;" parsed with the box font, measured.
    TextProps boxStack(const wchar_t *contents, double size)
    {
        // The parser gets only a pointer, so the contents are kept in a member that outlives this
        // call. The next call overwrites them.
        m_contents = contents;
        KtMTextIterator parser(m_contents.c_str(), -1, CPID_ANSI_1252, nullptr, &font, nullptr);
        KtList<TextProps> runs;
        std::stack<TextProps> styles;
        // The style stack must not be empty when parsing starts: its top gives the runs their font
        // and size. The word pointer is cleared, as a style has no text of its own.
        styles.push(boxRun(L"", size));
        styles.top().wordText = nullptr;
        (void)parser.process(runs, styles, false, false, false);
        // The first stacked run is the one returned; it is measured before it leaves, so the tests
        // can read its sizes at once.
        for (TextProps &run : runs) {
            if (run.isStacked) {
                run.calculateSize(db.get(), true);
                return run;
            }
        }
        // ADD_FAILURE records the failure and goes on, which lets a function with a return value
        // use it; the empty run only satisfies the return type.
        ADD_FAILURE() << "no stacked run";
        return TextProps();
    }

private:
    std::wstring m_contents;
};

} // namespace

TEST_F(KtTextRunsTest, RunsMeasureTheirBoxAndTrailingSpaces)
{
    // Four characters of 0.6 make 2.4, and the two spaces at the end account for 1.2 of that. The
    // spaces count in the ink width as well.
    TextProps word = boxRun(L"ab  ", 1.0);
    word.calculateSize(db.get(), false);
    EXPECT_NEAR(word.width, 2.4, 1e-9);
    EXPECT_NEAR(word.height, 1.0, 1e-9);
    EXPECT_NEAR(word.lineHeight, 1.0, 1e-9);
    EXPECT_NEAR(word.inkWidth, 2.4, 1e-9);
    EXPECT_NEAR(word.trailingSpaceWidth, 1.2, 1e-9);
    EXPECT_NEAR(word.endX, 2.4, 1e-9);

    // With nothing but spaces the whole ink width is trailing space.
    TextProps spaces = boxRun(L"   ", 1.0);
    spaces.calculateSize(db.get(), false);
    EXPECT_GT(spaces.inkWidth, 0.0);
    EXPECT_DOUBLE_EQ(spaces.trailingSpaceWidth, spaces.inkWidth);

    // An empty run is not measured.
    TextProps empty = boxRun(L"", 1.0);
    empty.calculateSize(db.get(), false);
    EXPECT_EQ(empty.width, 0.0);
    EXPECT_FALSE(empty.isHasText());

    // Underlined, the box reaches down to the underline; the line spans the run.
    TextProps under = boxRun(L"ab", 1.0);
    under.setUnderlined(true);
    under.calculateSize(db.get(), false);
    EXPECT_TRUE(under.isUnderlined());
    EXPECT_NEAR(under.boxMin.y, font.getUnderlinePos(1.0), 1e-9);
    EXPECT_NEAR(under.underlineFrom, 0.0, 1e-9);
    EXPECT_NEAR(under.underlineTo, 1.2, 1e-9);
    // Copied before the position is set, so the 10 and 5 found in the line below can only come
    // from the run handed to makeUnderline. The ends are the run's offsets moved there: 10 + 0 and
    // 10 + 1.2.
    KtMTextFragmentData line = under;
    under.position.set(10.0, 5.0, 0.0);
    line.makeUnderline(under);
    EXPECT_TRUE(line.hasUnderline);
    // Once the line has its end points, the underline property is off on the fragment that carries
    // it.
    EXPECT_FALSE(line.isUnderlined());
    EXPECT_NEAR(line.underlineStart.x, 10.0, 1e-9);
    EXPECT_NEAR(line.underlineEnd.x, 11.2, 1e-9);
    EXPECT_NEAR(line.underlineEnd.y, 5.0 + font.getUnderlinePos(1.0), 1e-9);

    TextProps struck = boxRun(L"ab", 2.0);
    struck.setStrikethrough(true);
    struck.calculateSize(db.get(), false);
    KtMTextFragmentData strike;
    strike.makeStrike(struck);
    EXPECT_TRUE(strike.hasStrike);
    // The strike lies at half the text size: 2.0 / 2 = 1.0 above the baseline at 0.
    EXPECT_NEAR(strike.strikeStart.y, 1.0, 1e-9);

    // Heights the line layout asks for.
    EXPECT_DOUBLE_EQ(word.getActualHeight(true), word.lineHeight);
    // These runs were never measured, so the height comes from the text size.
    EXPECT_DOUBLE_EQ(boxRun(L"x", 3.0).getActualHeight(false), 3.0);
    EXPECT_DOUBLE_EQ(boxRun(L"x", 3.0).getHeightForAligned(false), 3.0);
}

TEST_F(KtTextRunsTest, StackedRunsMeasureAndPlaceTheirParts)
{
    // Each part is one character, 0.6 wide and 1 high. Stacked, they share the width 0.6 and reach
    // 1 + 1 + 1/3 high, the third being the gap between them. The diagonal form sets them side by
    // side, hence 0.6 + 0.6 = 1.2.
    const TextProps fraction = boxStack(L"\\S1/2;", 1.0);
    const TextProps diagonal = boxStack(L"\\S1#2;", 1.0);
    EXPECT_NEAR(fraction.stacked.upperWidth, 0.6, 1e-9);
    EXPECT_NEAR(fraction.stacked.stackWidth, 0.6, 1e-9);
    EXPECT_NEAR(fraction.stacked.totalHeight, 2.0 + 1.0 / 3.0, 1e-9);
    EXPECT_GT(diagonal.width, fraction.width);
    EXPECT_NEAR(diagonal.width, 1.2, 1e-9);
    EXPECT_TRUE(fraction.isHasText());
    EXPECT_DOUBLE_EQ(fraction.getActualHeight(false), fraction.stacked.totalHeight);

    KtMTextFragmentData upper;
    KtMTextFragmentData lower;
    fraction.getStackedFragments(upper, lower);
    EXPECT_STREQ(upper.text.kwszPtr(), L"1");
    EXPECT_STREQ(lower.text.kwszPtr(), L"2");
    EXPECT_TRUE(upper.isStackTop);
    EXPECT_TRUE(lower.isStackBottom);
    EXPECT_TRUE(upper.extentsDone);
    // Half of 7/3 is 7/6. The gap is split evenly around it, so the lower part starts at 7/6 - 1/6
    // - 1 = 0 and the upper one at 7/6 + 1/6 = 4/3.
    const double c = fraction.stacked.totalHeight / 2.0;
    // The bar is the upper part's underline, across the stack at half its height.
    ASSERT_TRUE(upper.hasUnderline);
    EXPECT_NEAR(upper.underlineStart.y, c, 1e-9);
    EXPECT_NEAR(upper.underlineEnd.x - upper.underlineStart.x, 0.6, 1e-9);
    EXPECT_NEAR(lower.position.y, c - 1.0 / 6.0 - 1.0, 1e-9);
    EXPECT_NEAR(upper.position.y, c + 1.0 / 6.0, 1e-9);
    EXPECT_FALSE(upper.isEqualToProperty(lower));

    KtMTextFragmentData dUpper;
    KtMTextFragmentData dLower;
    diagonal.getStackedFragments(dUpper, dLower);
    ASSERT_TRUE(dUpper.hasUnderline);
    EXPECT_NEAR(dUpper.underlineEnd.x - dUpper.underlineStart.x, 2 * 0.5735765089253603, 1e-12);
    // The diagonal's lower part starts after the upper one's width and a gap of 1/3.
    EXPECT_NEAR(dLower.position.x, 0.6 + 1.0 / 3.0, 1e-9);

    // Without a lower part the bar is not drawn under the upper one; the text reads back.
    const TextProps single = boxStack(L"\\S12;", 1.0);
    // With no separator all of the contents go to the upper part. Written back, a slash is added,
    // so the text differs from the source but still has no lower part.
    EXPECT_EQ(single.stacked.lowerLength, 0);
    EXPECT_STREQ(single.stacked.getContentString().kwszPtr(), L"\\S12/;");
    EXPECT_STREQ(diagonal.stacked.getContentString().kwszPtr(), L"\\S1#2;");
}

TEST_F(KtTextRunsTest, StackedRunsDrawTheirPartsAndBar)
{
    const KtGeMatrix3d shift = KtGeMatrix3d::translation(KtGeVector3d(10.0, 0.0, 0.0));
    // The same move as the matrix, as a vector: the fragments below are not transformed, so their
    // points are shifted by it before they are compared.
    const KtGeVector3d by(10.0, 0.0, 0.0);

    struct Case
    {
        const wchar_t *contents;
        std::size_t bars;
    };

    // The separator decides on the bar: the slash and the hash sign have one, the caret has none.
    // The last case has an empty upper part and still needs its bar.
    const Case cases[] = {{L"\\S1/2;", 1}, {L"\\S1^2;", 0}, {L"\\S1#2;", 1}, {L"\\S/2;", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.contents));
        TextProps run = boxStack(c.contents, 1.0);
        // The position is set after measuring but before the fragments are taken, because they
        // hold places that already include it.
        run.position.set(2.0, 3.0, 0.0);
        (void)run.color.setColorIndex(3);
        KtMTextFragmentData upper;
        KtMTextFragmentData lower;
        // The fragments serve as the expected values here; their own numbers are checked in
        // StackedRunsMeasureAndPlaceTheirParts. Drawing must agree with them part by part.
        run.getStackedFragments(upper, lower);

        RunsTestDraw draw;
        run.drawAsStacked(&draw, run, shift);
        const std::vector<RunsTestText> &texts = draw.geometryRecord.texts;
        // An empty part draws no text.
        std::vector<const KtMTextFragmentData *> parts;
        // The order matters, since texts are compared by index: the upper part is drawn first,
        // then the lower one. For \S/2; only the lower one is left.
        for (const KtMTextFragmentData *part : {&upper, &lower})
            if (!part->text.isEmpty())
                parts.push_back(part);
        // A fatal check, since the loop indexes both lists by the same i.
        ASSERT_EQ(texts.size(), parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(texts[i].text, std::wstring(parts[i]->text.kwszPtr()));
            EXPECT_TRUE(texts[i].position.isEqualTo(parts[i]->position + by));
            EXPECT_TRUE(texts[i].direction.isEqualTo(KtGeVector3d::kXAxis));
            // The parts keep the run's size and colour and are drawn as they stand.
            EXPECT_DOUBLE_EQ(texts[i].size, 1.0);
            EXPECT_TRUE(texts[i].raw);
            EXPECT_EQ(texts[i].color.colorIndex(), 3);
        }
        const auto &lines = draw.geometryRecord.polylines;
        ASSERT_EQ(lines.size(), c.bars);
        if (c.bars == 0)
            continue;
        ASSERT_EQ(lines[0].points.size(), 2u);
        // The bar is stored on just one of the two parts, so its ends are read from whichever
        // holds it.
        const bool onUpper = upper.hasUnderline;
        const KtGePoint3d from = onUpper ? upper.underlineStart : lower.overlineStart;
        const KtGePoint3d to = onUpper ? upper.underlineEnd : lower.overlineEnd;
        EXPECT_TRUE(lines[0].points[0].isEqualTo(from + by));
        EXPECT_TRUE(lines[0].points[1].isEqualTo(to + by));
        // Without an upper part the bar is the lower part's overline.
        EXPECT_EQ(onUpper, run.stacked.upperLength > 0);
    }
    // The fraction bar runs across the stack at half its height.
    TextProps fraction = boxStack(L"\\S1/2;", 1.0);
    fraction.position.set(2.0, 3.0, 0.0);
    RunsTestDraw draw;
    fraction.drawAsStacked(&draw, fraction, KtGeMatrix3d::kIdentity);
    ASSERT_EQ(draw.geometryRecord.polylines.size(), 1u);
    // The bar lies at 3 + 7/6 and runs from x = 2 over the stack width of 0.6 to 2.6.
    const double c = 3.0 + fraction.stacked.totalHeight / 2.0;
    EXPECT_TRUE(draw.geometryRecord.polylines[0].points[0].isEqualTo(KtGePoint3d(2.0, c, 0.0)));
    EXPECT_TRUE(draw.geometryRecord.polylines[0].points[1].isEqualTo(KtGePoint3d(2.6, c, 0.0)));
    // Without a draw object the call has to return quietly.
    fraction.drawAsStacked(nullptr, fraction, KtGeMatrix3d::kIdentity);
}

TEST_F(KtTextRunsTest, NonBreakingRunsParseTheirCodesAgain)
{
    // The codes are left in the run's text: the run is one unbroken word to the layout, and its
    // formatting is only worked out when the fragments are asked for.
    TextProps run = boxRun(L"ab\\H2x;cd", 1.0);
    run.position.set(5.0, 1.0, 0.0);
    run.leftBearing = 0.25;
    (void)run.color.setColorIndex(2);

    PvVector<KtMTextFragmentData> fragments;
    run.getNonBreakingFragments(db.get(), fragments, false);
    ASSERT_EQ(fragments.length(), 2);
    EXPECT_STREQ(fragments[0].text.kwszPtr(), L"ab");
    EXPECT_STREQ(fragments[1].text.kwszPtr(), L"cd");
    EXPECT_DOUBLE_EQ(fragments[0].textSize(), 1.0);
    // The height code is a factor on the run's own size: 2 x 1.0 = 2.0. The colour has no code in
    // the text, so both fragments take it from the run.
    EXPECT_DOUBLE_EQ(fragments[1].textSize(), 2.0);
    EXPECT_EQ(fragments[1].color.colorIndex(), 2);
    // The first at the run's place; the next one by the bearings, and by the pen ends before it.
    EXPECT_TRUE(fragments[0].position.isEqualTo(KtGePoint3d(5.0, 1.0, 0.0)));
    EXPECT_TRUE(fragments[1].position.isEqualTo(KtGePoint3d(5.25, 1.0 + 1.2, 0.0)));

    // Plain text keeps the codes as characters: one fragment.
    PvVector<KtMTextFragmentData> plain;
    // The last argument switches the parsing off; the size code then stays in the text and changes
    // nothing.
    run.getNonBreakingFragments(db.get(), plain, true);
    ASSERT_EQ(plain.length(), 1);
    EXPECT_STREQ(plain[0].text.kwszPtr(), L"ab\\H2x;cd");

    // Drawing gives the same fragments through the text call, moved by the matrix.
    RunsTestDraw draw;
    // The arguments match those of the first getNonBreakingFragments call, so the recorded texts
    // can be held against those fragments, moved by 4 along z.
    run.drawAsNonBreaking(&draw, db.get(), run,
                          KtGeMatrix3d::translation(KtGeVector3d(0.0, 0.0, 4.0)), false);
    const std::vector<RunsTestText> &texts = draw.geometryRecord.texts;
    ASSERT_EQ(texts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const KtMTextFragmentData &f = fragments[static_cast<int>(i)];
        EXPECT_EQ(texts[i].text, std::wstring(f.text.kwszPtr()));
        EXPECT_TRUE(texts[i].position.isEqualTo(f.position + KtGeVector3d(0.0, 0.0, 4.0)));
        EXPECT_DOUBLE_EQ(texts[i].size, f.textSize());
        EXPECT_EQ(texts[i].color.colorIndex(), 2);
    }
    // No part of the run is underlined, overlined or struck through, so no lines may appear.
    EXPECT_TRUE(draw.geometryRecord.polylines.empty());

    // A run without text gives nothing.
    PvVector<KtMTextFragmentData> none;
    boxRun(L"", 1.0).getNonBreakingFragments(db.get(), none, false);
    EXPECT_EQ(none.length(), 0);
    run.drawAsNonBreaking(nullptr, db.get(), run, KtGeMatrix3d::kIdentity, false);
}

TEST_F(KtTextRunsTest, FormattingIsWrittenBackAsCodes)
{
    KtMTextFragmentData previous;
    previous.imp()->setTextsizeData(2.5);
    KtMTextFragmentData next;
    next.imp()->setTextsizeData(5.0);
    next.setUnderlined(true);
    (void)next.color.setColorIndex(1);
    // The height is written as a ratio to the previous size, 5.0 / 2.5 = 2, with an x after it.
    // Then come the underline and the colour index.
    EXPECT_STREQ(next.getStylePrefix(previous).kwszPtr(), L"\\H2.00000x;\\L\\C1;");
    // Against itself a fragment has nothing to change, so no code is written.
    EXPECT_TRUE(previous.getStylePrefix(previous).isEmpty());

    KtMTextFragmentData more = previous;
    more.alignment = 2;
    more.setXScale(2.0);
    more.setTrackingPercent(1.5);
    // The angle is set in radians but written in degrees, as \Q10.
    more.setObliquingAngle(10.0 * 3.14159265358979323846 / 180.0);
    more.setOverlined(true);
    more.setStrikethrough(true);
    (void)more.color.setRGB(1, 2, 3);
    // Codes come out in a fixed order, whatever the order of the setters. Width is a ratio like
    // height, while alignment, angle and tracking are plain values. The true colour is one decimal
    // number with red in the low byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_STREQ(more.getStylePrefix(previous).kwszPtr(),
                 L"\\A2;\\Q10.00000;\\W2.00000x;\\T1.50000;\\O\\K\\c197121;");
    // Going back, the lower-case letters switch the lines off, and the width is the inverse ratio,
    // 1 / 2 = 0.5.
    EXPECT_STREQ(previous.getStylePrefix(more).kwszPtr(),
                 L"\\A0;\\Q0.00000;\\W0.50000x;\\T1.00000;\\o\\k\\c0;");
    // A previous height of 0 gives the height as it is, not a ratio.
    KtMTextFragmentData flat;
    flat.imp()->setTextsizeData(0.0);
    EXPECT_STREQ(previous.getStylePrefix(flat).kwszPtr(), L"\\H2.50000;");

    KtMTextFragmentData arial;
    (void)arial.setFont(L"Arial", true, false, 0, 34);
    // The flags and numbers follow the order of the setFont arguments: bold, italic, then 0 and
    // 34. A font set by file name uses \F with the bare name instead.
    EXPECT_STREQ(arial.getFontPrefix().kwszPtr(), L"\\fArial|b1|i0|c0|p34;");
    KtMTextFragmentData romans;
    romans.setFileName(L"romans.shx");
    EXPECT_STREQ(romans.getFontPrefix().kwszPtr(), L"\\Fromans.shx;");
    KtMTextFragmentData unnamed;
    unnamed.setFileName(L"");
    EXPECT_TRUE(unnamed.getFontPrefix().isEmpty());
}

TEST_F(KtTextRunsTest, SpacesOfAGivenWidth)
{
    // At this size a space of the box font advances by 1.
    TextProps run = boxRun(L"x", 10.0 / 6.0);
    run.setFileName(L"box.shx");
    // The font is set again after the name, so the box font is the one measured whatever
    // setFileName does to the pointer.
    run.imp()->setFontPtr(&font);
    // A width as small as 0.05 is not worth a space and gives nothing.
    EXPECT_TRUE(run.getWSpace(0.05, db.get(), true).isEmpty());
    const std::wstring prefix = run.getFontPrefix().kwszPtr();
    // One space stretched 2.5 times fills the width. The braces keep the font and width codes from
    // reaching the text after it.
    EXPECT_EQ(std::wstring(run.getWSpace(2.5, db.get(), true).kwszPtr()),
              L"{" + prefix + L"\\W2.50000; }");
    // A wider gap is shared among several spaces: 25 over three of them is 8.33333 each.
    EXPECT_EQ(std::wstring(run.getWSpace(25.0, db.get(), true).kwszPtr()),
              L"{" + prefix + L"\\W8.33333;   }");
    // With the last argument false the width becomes a paragraph indent instead of spaces.
    EXPECT_STREQ(run.getWSpace(2.5, db.get(), false).kwszPtr(), L"\\pi2.50000;");
    // getSpaces does not stretch: only whole spaces of width 1 are used, three for 3.2 and none
    // for 0.4.
    EXPECT_STREQ(run.getSpaces(3.2, db.get()).kwszPtr(), L"   ");
    EXPECT_TRUE(run.getSpaces(0.4, db.get()).isEmpty());
}

TEST_F(KtTextRunsTest, WordsAreRebuiltInGroups)
{
    // The style the surrounding text has; a word that matches it needs no group.
    TextProps base = boxRun(L"", 1.0);
    TextProps plain = boxRun(L"a\\b", 1.0);
    TextProps big = boxRun(L"c", 2.0);
    TextProps big2 = boxRun(L"d", 2.0);
    // Names the run whose brace group is open, or null. It is carried from call to call and points
    // at the caller's runs, so these must outlive the sequence.
    const TextProps *open = nullptr;
    KtString out;
    out.append(plain.formatWord(open, base));
    out.append(big.formatWord(open, base));
    out.append(big2.formatWord(open, base));
    out.append(plain.formatWord(open, base));
    // The first word matches the base and is written bare, with its backslash doubled. c opens a
    // group and d, equal to the open run, joins it without new codes. The brace is closed only by
    // the next word that does not fit, so the last call here leaves open null.
    EXPECT_STREQ(out.kwszPtr(), L"a\\\\b{\\H2.00000x;cd}a\\\\b");
    EXPECT_EQ(open, nullptr);
}

TEST(KtTextIndentTest, TabStops)
{
    KtTextIndent indent;
    indent.tabInterval = 4.0;
    // The next multiple of the interval is taken, and it must lie beyond x: 5 goes to 8, but 8
    // itself goes on to 12.
    EXPECT_DOUBLE_EQ(indent.getTabPosition(5.0), 8.0);
    EXPECT_DOUBLE_EQ(indent.getTabPosition(8.0), 12.0);
    // Starts at a value no call here returns, so the -1 below is known to be written by the call.
    // It means the position comes from the interval, not from a stop.
    int index = 7;
    EXPECT_DOUBLE_EQ(indent.getTabPosition(8.0, 100.0, 0.0, index), 12.0);
    EXPECT_EQ(index, -1);
    // The third argument is a position the tab must also pass: from 1 alone the result would be 4,
    // but 5 pushes it to 8.
    EXPECT_DOUBLE_EQ(indent.getTabPosition(1.0, 100.0, 5.0, index), 8.0);

    KtTabulation stop;
    stop.position = 3.0;
    indent.tabs.append(stop);
    stop.position = 10.0;
    indent.tabs.append(stop);
    // A set stop takes precedence over the interval, which would have given 8.
    EXPECT_DOUBLE_EQ(indent.getTabPosition(5.0), 10.0);
    // The second argument limits which stops count: the one at 10 lies past 9, so the interval
    // decides again. With a limit of 11 it is chosen, and index names its place in tabs.
    EXPECT_DOUBLE_EQ(indent.getTabPosition(5.0, 9.0, 0.0, index), 8.0);
    EXPECT_EQ(index, -1);
    EXPECT_DOUBLE_EQ(indent.getTabPosition(5.0, 11.0, 0.0, index), 10.0);
    EXPECT_EQ(index, 1);
    KtTabulation tab;
    indent.getTabulation(4.0, 0.0, tab);
    EXPECT_DOUBLE_EQ(tab.position, 10.0);
    // The last stop is at 10 and does not count from 10 itself, so the interval takes over with 12
    // and no flags.
    indent.getTabulation(10.0, 0.0, tab);
    EXPECT_DOUBLE_EQ(tab.position, 12.0);
    EXPECT_EQ(tab.flags, 0);
    EXPECT_EQ(indent.getTabSpaces(123.0), 1);

    // Far out, where a step no longer changes x, a tab still ends beyond it.
    KtTextIndent far;
    far.tabInterval = 4.0;
    // Near 2e20 neighbouring doubles are 32768 apart, so x + 4 is x again. A search that adds the
    // interval until it passes x would never end there.
    for (const double x : {2e20, 1e300}) {
        EXPECT_GT(far.getTabPosition(x), x);
        EXPECT_GT(far.getTabPosition(x, HUGE_VAL, 0.0, index), x);
        far.getTabulation(x, x, tab);
        EXPECT_GT(tab.position, x);
    }
    // Nothing lies beyond infinity, so it is returned as it is.
    EXPECT_EQ(far.getTabPosition(HUGE_VAL), HUGE_VAL);

    // Without an interval a tab moves by the tolerance only.
    KtTextIndent none;
    EXPECT_DOUBLE_EQ(none.getTabPosition(5.0), 5.0 + 1e-5);
    none.getTabulation(5.0, 0.0, tab);
    EXPECT_DOUBLE_EQ(tab.position, 5.0 + 1e-5);
}

TEST(KtTextIndentTest, ParagraphCodes)
{
    // Trailing zeros go, and the point with them when no decimals are left; a comma is added for
    // the next parameter. Text without a point is returned untouched, without a comma.
    EXPECT_STREQ(KtTextIndent::trimZero(KtString(L"i1.500000")).kwszPtr(), L"i1.5,");
    EXPECT_STREQ(KtTextIndent::trimZero(KtString(L"t4.000000")).kwszPtr(), L"t4,");
    EXPECT_STREQ(KtTextIndent::trimZero(KtString(L"12")).kwszPtr(), L"12");

    KtTextIndent indent;
    indent.firstLineIndent = 2.5;
    indent.tabInterval = 10.0;
    KtTabulation stop;
    stop.position = 5.0;
    indent.tabs.append(stop);
    // Each stop needs its kind at the same index in tabKinds.
    indent.tabKinds.push_back(KtTextIndent::kTabLeft);
    // The lengths are written in units of a quarter of the tab interval, here 10 / 4 = 2.5: the
    // indent is 2.5 / 2.5 = 1 and the stop 5 / 2.5 = 2. With true the indent keeps its own value
    // and the x is dropped, while the stop is still scaled.
    EXPECT_STREQ(indent.getParamAsString(false).kwszPtr(), L"\\pxi1,t2;");
    EXPECT_STREQ(indent.getParamAsString(true).kwszPtr(), L"\\pi2.5,t2;");
    EXPECT_TRUE(KtTextIndent().getParamAsString(false).isEmpty());

    KtTextIndent full;
    // An interval of 4 makes the unit 1, so the indents read as they were set.
    full.tabInterval = 4.0;
    full.leftIndent = 2.0;
    full.rightIndent = 3.0;
    // Spacing, line spacing and alignment each have a flag of their own that is set along with the
    // value.
    full.hasSpacing = true;
    full.spaceBefore = 0.5;
    full.hasLineSpacing = true;
    full.lineSpacingKind = KtTextIndent::kSpacingMultiple;
    full.lineSpacing = 1.5;
    full.hasAlignment = true;
    full.paragraphAlignment = KtTextIndent::kAlignJustify;
    // The parameters come in a fixed order and the comma after the last one gives way to the
    // semicolon. In sm1.5 the m stands for the multiple kind, and qj is justified.
    EXPECT_STREQ(full.getParamAsString(false).kwszPtr(), L"\\pxl2,r3,b0.5,sm1.5,qj;");

    // A copy owns its stops.
    KtTextIndent copy = indent;
    copy.tabs[0].position = 7.0;
    EXPECT_DOUBLE_EQ(indent.tabs[0].position, 5.0);
}
