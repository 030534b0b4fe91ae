// The block a linear dimension builds: made through the real flow (a dimension in a drawing,
// rebuilt when it closes) and read back from its "*D" block.

#include "KtDbAlignedDimension.h"
#include "KtDbAlignedDimensionImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbLayerTable.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbRotatedDimension.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGiWorldDrawForExtent.h"
#include "KtRotatedDimRecomputor.h"
#include "PvDimensionTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Serves both as the shortest length that still counts as a line and as the tolerance for
// coordinates expected to be exact. Positions that go through expectLinearBuildPoint get the wider
// 1e-6.
constexpr double kLinearBuildTestTol = 1e-9;

// One entity of a dimension block, as far as these tests look at it.
struct LinearBlockItem
{
    enum Kind { Line, Point, Text, Other } kind = Other;

    KtGePoint3d start;
    KtGePoint3d end;
    KtDbObjectId layer;
    // Starts at -1 so that an unread colour can't pass for index 0, which the definition point
    // test expects.
    short color = -1;
    KtDbObjectId linetype;
    std::wstring text;

    double length() const { return start.distanceTo(end); }

    // The length is tested first, so a line without extent never reaches the direction test, where
    // it would have no direction to compare.
    bool isLineAlong(const KtGeVector3d &direction) const
    {
        return kind == Line && length() > kLinearBuildTestTol
               && (end - start).isParallelTo(direction);
    }
};

// The caller owns the buffer that contents() hands out, so it is copied into the result and then
// released here. A null buffer gives an empty string.
std::wstring linearBuildTestText(const KtDbMText *text)
{
    wchar_t *contents = text->contents();
    std::wstring result(contents ? contents : L"");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return result;
}

// Copies the block's entities into plain values, in iterator order; the definition point test
// relies on that order when it looks at the last three. A block that can't be opened gives an
// empty list without recording a failure, so it shows up in the caller's counts.
std::vector<LinearBlockItem> linearBlockItems(const KtDbObjectId &blockId)
{
    std::vector<LinearBlockItem> items;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return items;
    KtDbBlockTableRecordIterator *it = nullptr;
    EXPECT_EQ(block->newIterator(it), Tavo::eOk);
    // The null check keeps a failed newIterator from crashing the run: the expectation above
    // reports it and the list stays empty.
    for (; it != nullptr && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        LinearBlockItem item;
        item.layer = entity->layerId();
        item.color = entity->colorIndex();
        item.linetype = entity->linetypeId();
        // What is neither a line, a point nor a multiline text keeps the kind Other. In these
        // blocks the tests take Other to mean an arrowhead, so a new kind of entity in the block
        // would disturb the arrowhead counts.
        if (const KtDbLine *line = KtDbLine::cast(entity)) {
            item.kind = LinearBlockItem::Line;
            item.start = line->startPoint();
            item.end = line->endPoint();
        } else if (const KtDbPoint *point = KtDbPoint::cast(entity)) {
            item.kind = LinearBlockItem::Point;
            item.start = point->position();
        } else if (const KtDbMText *text = KtDbMText::cast(entity)) {
            item.kind = LinearBlockItem::Text;
            item.start = text->location();
            item.text = linearBuildTestText(text);
        }
        items.push_back(item);
        (void)entity->close();
    }
    // The iterator goes before the block it walks is closed.
    delete it;
    EXPECT_EQ(block->close(), Tavo::eOk);
    return items;
}

int linearCount(const std::vector<LinearBlockItem> &items,
                const std::function<bool(const LinearBlockItem &)> &test)
{
    int count = 0;
    for (const LinearBlockItem &item : items)
        count += test(item) ? 1 : 0;
    return count;
}

// Non-fatal checks, so one run reports each coordinate that is off.
void expectLinearBuildPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

// Builds dimensions in the base fixture's drawing and reads their blocks back. buildHorizontal
// stores the new dimension in lastId and rebuild works on that one, so rebuild needs an earlier
// buildHorizontal and acts on the latest.
class KtLinearDimBuildTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        // Texts are measured through the extents service, as the application installs it.
        startedExtents = PvDbEntityDrawHooks::current().extents == nullptr;
        if (startedExtents)
            ktgiExtentsStartUp();
        styleId = addStandard();
    }

    void TearDown() override
    {
        if (startedExtents)
            ktgiExtentsShutDown();
        PvDimensionTest::TearDown();
    }

    /// A horizontal dimension from (0,0,0) to (length,0,0) with its line through y = 5,
    /// prepared by setUp before it joins the drawing; answers its block's entities.
    std::vector<LinearBlockItem>
    buildHorizontal(double length, const std::function<void(KtDbRotatedDimension &)> &setUp = {},
                    const wchar_t *text = nullptr)
    {
        // The rotation of 0 makes the dimension line horizontal, and the third point (length, 5,
        // 0) puts it at y = 5. Tests find the line by that height.
        auto *dimension = new KtDbRotatedDimension(0.0, {0, 0, 0}, {length, 0, 0}, {length, 5, 0},
                                                   text, styleId);
        // An empty function leaves the dimension with the values of its style. A failed ASSERT
        // inside such a function leaves that function, not the test that passed it.
        if (setUp)
            setUp(*dimension);
        lastId = appendToModelSpace(dimension);
        return blockOf(lastId);
    }

    /// Changes the dimension in the drawing (extended data such as the jog needs its
    /// database) and answers the block rebuilt when it closes.
    std::vector<LinearBlockItem> rebuild(const std::function<void(KtDbRotatedDimension &)> &change)
    {
        KtDbRotatedDimension *dimension = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(lastId, dimension, KtDb::kForWrite), Tavo::eOk);
        if (dimension == nullptr)
            return {};
        change(*dimension);
        // The close has to come before blockOf: it triggers the rebuild, and reading earlier would
        // show the old block.
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        return blockOf(lastId);
    }

    std::vector<LinearBlockItem> blockOf(const KtDbObjectId &id)
    {
        KtDbDimension *dimension = open(id, KtDb::kForRead);
        if (dimension == nullptr)
            return {};
        // The block id is taken while the dimension is open and used after it is closed, so the
        // dimension isn't held open while its block is read.
        const KtDbObjectId blockId = dimension->dimBlockId();
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        return linearBlockItems(blockId);
    }

    // Looks the layer up without creating it, and answers a null id when the table can't be opened
    // or has no such layer. The caller checks for null, since two null ids would compare equal.
    KtDbObjectId defpointsLayer()
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        if (table != nullptr) {
            EXPECT_EQ(table->getAt(L"Defpoints", id), Tavo::eOk);
            EXPECT_EQ(table->close(), Tavo::eOk);
        }
        return id;
    }

    KtDbObjectId styleId;
    // The dimension appended last by buildHorizontal; the jog test also opens it directly to ask
    // for the jog position.
    KtDbObjectId lastId;
    bool startedExtents = false;
};

} // namespace

TEST_F(KtLinearDimBuildTest, EndsWithTheThreeDefinitionPoints)
{
    struct Case
    {
        const char *name;
        bool aligned;
        KtGePoint3d x1, x2, dimLinePoint, expectedDimLinePoint;
    };

    const Case cases[] = {
            {"horizontal", false, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 5, 0}},
            {"horizontal, point off the line", false, {0, 0, 0}, {10, 4, 0}, {3, 7, 0}, {10, 7, 0}},
            {"aligned, slanted", true, {0, 0, 0}, {6, 8, 0}, {0, 10, 0}, {1.2, 11.6, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimension *dimension = nullptr;
        if (c.aligned)
            dimension = new KtDbAlignedDimension(c.x1, c.x2, c.dimLinePoint, nullptr, styleId);
        else
            dimension = new KtDbRotatedDimension(0.0, c.x1, c.x2, c.dimLinePoint, nullptr, styleId);
        const std::vector<LinearBlockItem> items = blockOf(appendToModelSpace(dimension));
        // Must be fatal: with fewer than three items the unsigned size() - 3 below would wrap
        // round and index far outside the list.
        ASSERT_GE(items.size(), 3u);
        const KtDbObjectId layer = defpointsLayer();
        EXPECT_FALSE(layer.isNull());
        const KtGePoint3d expected[3] = {c.x1, c.x2, c.expectedDimLinePoint};
        for (int i = 0; i < 3; ++i) {
            // Maps i = 0, 1, 2 to the last three entities, so with 9 items it reads indexes 6, 7
            // and 8. This fixes the order as well as the positions: origin 1, origin 2, dimension
            // line point.
            const LinearBlockItem &item = items[items.size() - 3 + i];
            ASSERT_EQ(item.kind, LinearBlockItem::Point);
            expectLinearBuildPoint(item.start, expected[i]);
            EXPECT_EQ(item.layer, layer);
            EXPECT_EQ(item.color, 0);
        }
        // Counting over the whole block shows that the three points at the end are the only ones.
        EXPECT_EQ(linearCount(items,
                              [](const LinearBlockItem &item) {
                                  return item.kind == LinearBlockItem::Point;
                              }),
                  3);
        EXPECT_EQ(linearCount(items,
                              [](const LinearBlockItem &item) {
                                  return item.kind == LinearBlockItem::Text;
                              }),
                  1);
    }
}

TEST_F(KtLinearDimBuildTest, TicksReplaceTheArrowheads)
{
    const std::vector<LinearBlockItem> arrows = buildHorizontal(10.0);
    const auto others = [](const LinearBlockItem &item) {
        return item.kind == LinearBlockItem::Other;
    };
    EXPECT_GE(linearCount(arrows, others), 2);

    const std::vector<LinearBlockItem> ticks = buildHorizontal(
            10.0, [](KtDbRotatedDimension &d) { ASSERT_EQ(d.setDimtsz(0.1), Tavo::eOk); });
    EXPECT_EQ(linearCount(ticks, others), 0);
    // A tick reaches DIMTSZ to each side of its centre in both x and y, so it spans 0.2 by 0.2 and
    // is 2 * sqrt(2) * 0.1, about 0.283, long.
    const double tickLength = 2.0 * std::sqrt(2.0) * 0.1;
    const KtGeVector3d diagonal(1, 1, 0);
    EXPECT_EQ(linearCount(ticks,
                          [&](const LinearBlockItem &item) {
                              return item.isLineAlong(diagonal)
                                     && std::fabs(item.length() - tickLength) < 1e-9;
                          }),
              2);
}

TEST_F(KtLinearDimBuildTest, SuppressingTheFirstExtensionLineLeavesTheSecondWithItsLinetype)
{
    // Despite its name this is the continuous linetype of the drawing. The test needs no dashes,
    // just a known id that must come back on the remaining line.
    const KtDbObjectId dashed = db->continuousLinetype();
    const std::vector<LinearBlockItem> items = buildHorizontal(10.0, [&](KtDbRotatedDimension &d) {
        ASSERT_EQ(d.setDimse1(true), Tavo::eOk);
        ASSERT_EQ(d.setDimltex2(dashed), Tavo::eOk);
    });
    std::vector<LinearBlockItem> extensionLines;
    // Under a horizontal dimension the extension lines run along Y, which separates them from the
    // dimension line along X.
    for (const LinearBlockItem &item : items)
        if (item.isLineAlong(KtGeVector3d::kYAxis))
            extensionLines.push_back(item);
    ASSERT_EQ(extensionLines.size(), 1u);
    // x = 10 is the second origin, so the line that remains is the second one and the suppressed
    // one is the first.
    EXPECT_NEAR(extensionLines[0].start.x, 10.0, kLinearBuildTestTol);
    EXPECT_EQ(extensionLines[0].linetype, dashed);
}

TEST_F(KtLinearDimBuildTest, SplitCodeMakesALowerTextOnlyAtTheDefaultPosition)
{
    const auto texts = [](const std::vector<LinearBlockItem> &items) {
        std::vector<LinearBlockItem> found;
        for (const LinearBlockItem &item : items)
            if (item.kind == LinearBlockItem::Text)
                found.push_back(item);
        return found;
    };

    // At the default position the text 12\X34 becomes two entities, the upper part first in the
    // block and the lower part after it. The index checks below depend on that order.
    const std::vector<LinearBlockItem> atDefault = texts(buildHorizontal(
            10.0, [](KtDbRotatedDimension &d) { ASSERT_EQ(d.setDimtad(1), Tavo::eOk); },
            L"12\\X34"));
    ASSERT_EQ(atDefault.size(), 2u);
    EXPECT_NE(atDefault[0].text.find(L"12"), std::wstring::npos);
    EXPECT_EQ(atDefault[0].text.find(L"34"), std::wstring::npos);
    EXPECT_NE(atDefault[1].text.find(L"34"), std::wstring::npos);
    EXPECT_GT(atDefault[0].start.y, atDefault[1].start.y);

    // With a position set by hand the text stays in one piece and the split code turns into the
    // paragraph break \P.
    const std::vector<LinearBlockItem> placed = texts(buildHorizontal(
            10.0,
            [](KtDbRotatedDimension &d) {
                ASSERT_EQ(d.setDimtad(1), Tavo::eOk);
                ASSERT_EQ(d.setTextPosition({5, 8, 0}), Tavo::eOk);
                d.useSetTextPosition();
            },
            L"12\\X34"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NE(placed[0].text.find(L"12\\P34"), std::wstring::npos);

    // A tail of nothing but spaces and tabs makes no second text, and the split code must not be
    // left in the first.
    const std::vector<LinearBlockItem> blankTail = texts(buildHorizontal(10.0, {}, L"12\\X \t "));
    ASSERT_EQ(blankTail.size(), 1u);
    EXPECT_NE(blankTail[0].text.find(L"12"), std::wstring::npos);
    EXPECT_EQ(blankTail[0].text.find(L"\\X"), std::wstring::npos);
}

TEST_F(KtLinearDimBuildTest, JogSitsAQuarterOfTheWayAndNeedsRoom)
{
    const auto lines = [](const std::vector<LinearBlockItem> &items) {
        return linearCount(items, [](const LinearBlockItem &item) {
            return item.kind == LinearBlockItem::Line;
        });
    };
    const auto jogOn = [](KtDbRotatedDimension &d) {
        ASSERT_EQ(d.setJogSymbolOn(true), Tavo::eOk);
    };
    // Text above the line: the engine keeps the jog clear of it, a quarter of the way along.
    const auto textAbove = [](KtDbRotatedDimension &d) { ASSERT_EQ(d.setDimtad(1), Tavo::eOk); };

    // The jog's own lines can't be told from the others by kind, so the test compares line counts
    // before and after the jog is switched on.
    const int plainLines = lines(buildHorizontal(10.0, textAbove));
    const std::vector<LinearBlockItem> jogged = rebuild(jogOn);
    EXPECT_GE(lines(jogged), plainLines + 3);
    KtDbRotatedDimension *dimension = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lastId, dimension, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(dimension->jogSymbolOn());
    // On the dimension line, a quarter of the way from origin 1 to origin 2 within the room the
    // arrowhead (DIMASZ 0.18) takes at its start.
    const KtGePoint3d jog = dimension->jogSymbolPosition();
    // A quarter of 10 is 2.5; the tolerance of one arrow size accepts 2.32 to 2.68.
    EXPECT_NEAR(jog.x, 2.5, 0.18);
    EXPECT_NEAR(jog.y, 5.0, 1e-9);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // Shorter than the jog height plus two arrow sizes: no jog is drawn.
    const int shortPlain = lines(buildHorizontal(0.3, textAbove));
    // Two arrow sizes are already 0.36, more than the length of 0.3, so there is no room whatever
    // the jog height. The rebuild acts on the short dimension, because the second buildHorizontal
    // replaced lastId.
    EXPECT_EQ(lines(rebuild(jogOn)), shortPlain);
}

TEST_F(KtLinearDimBuildTest, SuppressionFlagsDecideTheDimensionLineAndArrowheads)
{
    struct Case
    {
        const char *name;
        double length;
        std::function<void(KtDbRotatedDimension &)> setUp;
        bool dimLine;
        bool arrowheads;
    };

    const Case cases[] = {
            {"plain", 10.0, {}, true, true},
            {"both halves suppressed", 10.0,
             [](KtDbRotatedDimension &d) {
                 ASSERT_EQ(d.setDimsd1(true), Tavo::eOk);
                 ASSERT_EQ(d.setDimsd2(true), Tavo::eOk);
             },
             false, false},
            // Text over an extension line: the flags do not touch the line or arrowheads.
            {"both suppressed, text over extension line 1", 10.0,
             [](KtDbRotatedDimension &d) {
                 ASSERT_EQ(d.setDimsd1(true), Tavo::eOk);
                 ASSERT_EQ(d.setDimsd2(true), Tavo::eOk);
                 ASSERT_EQ(d.setDimjust(3), Tavo::eOk);
             },
             true, true},
            {"arrows outside with DIMSOXD and DIMTIX", 0.3,
             [](KtDbRotatedDimension &d) {
                 // At a length of 0.3 two arrowheads of 0.18 don't fit between the extension
                 // lines, which is the situation this case needs for DIMSOXD to matter.
                 ASSERT_EQ(d.setDimsoxd(true), Tavo::eOk);
                 ASSERT_EQ(d.setDimtix(true), Tavo::eOk);
             },
             false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LinearBlockItem> items = buildHorizontal(c.length, c.setUp);
        // Direction alone isn't enough, as other horizontal lines may be in the block; the height
        // y = 5 picks out those on the dimension line.
        const int dimLines = linearCount(items, [](const LinearBlockItem &item) {
            return item.isLineAlong(KtGeVector3d::kXAxis)
                   && std::fabs(item.start.y - 5.0) < kLinearBuildTestTol;
        });
        const int arrowheads = linearCount(items, [](const LinearBlockItem &item) {
            return item.kind == LinearBlockItem::Other;
        });
        // Tests presence, not a number, because the line may come in more than one piece; the
        // count is printed when the check fails. Arrowheads are compared exactly, as two or none.
        EXPECT_EQ(dimLines > 0, c.dimLine) << dimLines;
        EXPECT_EQ(arrowheads, c.arrowheads ? 2 : 0);
    }
}

TEST_F(KtLinearDimBuildTest, NegativeGapFramesTheLowerTextWithFourLines)
{
    // The minus sign on DIMGAP asks for the frame. Both dimensions share this setup and differ in
    // their text alone, so a frame around each half would show up as four extra lines in the split
    // one.
    const auto setUp = [](KtDbRotatedDimension &d) {
        ASSERT_EQ(d.setDimtad(1), Tavo::eOk);
        ASSERT_EQ(d.setDimgap(-0.09), Tavo::eOk);
    };
    const std::vector<LinearBlockItem> split = buildHorizontal(10.0, setUp, L"12\\X34");
    const std::vector<LinearBlockItem> single = buildHorizontal(10.0, setUp, L"12");
    const auto lines = [](const std::vector<LinearBlockItem> &items) {
        return linearCount(items, [](const LinearBlockItem &item) {
            return item.kind == LinearBlockItem::Line;
        });
    };
    // The single text gets the four lines of its text box, the split one those of its lower
    // part's box instead.
    EXPECT_EQ(lines(split), lines(single));
    EXPECT_EQ(linearCount(split,
                          [](const LinearBlockItem &item) {
                              return item.kind == LinearBlockItem::Text;
                          }),
              2);
}

TEST_F(KtLinearDimBuildTest, DrawnDirectlyItHasNoDefinitionPointsAndTakesItsOwnColour)
{
    auto *made = new KtDbRotatedDimension(0.0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, nullptr, styleId);
    // Colour index 0 stands for by block. The dimension line is given that colour while the entity
    // itself gets 3, so a 3 found on a line below must have come from the dimension's own colour.
    KtCmColor byBlock;
    ASSERT_EQ(byBlock.setColorIndex(0), Tavo::eOk);
    ASSERT_EQ(made->setDimclrd(byBlock), Tavo::eOk);
    ASSERT_EQ(made->setColorIndex(3), Tavo::eOk);
    const KtDbObjectId id = appendToModelSpace(made);

    KtDbDimension *dimension = open(id, KtDb::kForRead);
    ASSERT_NE(dimension, nullptr);
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct" : "for the block");
        // Each pass gets its own recomputor and entity list, so nothing from the block pass
        // carries over into the direct one.
        KtRotatedDimRecomputor recomputor(KtDbAlignedDimensionImp::of(dimension));
        KtArray<KtDbEntity *> entities;
        ASSERT_EQ(recomputor.recomputeForBuildBlock(entities, direct), Tavo::eOk);
        int points = 0;
        int lines = 0;
        int ownColour = 0;
        for (int i = 0; i < entities.length(); ++i) {
            if (KtDbPoint::cast(entities[i]) != nullptr)
                ++points;
            if (KtDbLine *line = KtDbLine::cast(entities[i])) {
                ++lines;
                ownColour += line->colorIndex() == 3 ? 1 : 0;
            }
            // The entities were never added to a database, so they belong to the test and are
            // deleted once looked at.
            delete entities[i];
        }
        EXPECT_EQ(points, direct ? 0 : 3);
        // Without this, a direct pass that made no lines would satisfy the colour check below with
        // 0 == 0.
        EXPECT_GT(lines, 0);
        EXPECT_EQ(ownColour, direct ? lines : 0);
    }
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtLinearDimBuildTest, ATextThatCannotBeMeasuredStaysNearTheDimension)
{
    // A font file that may be missing: the texts may have no size, never a place far away.
    KtDbTextStyleTableRecord *textStyle = nullptr;
    // The font is changed and the style closed before the dimension is made, so the block is built
    // with the new font name already in place.
    ASSERT_EQ(ktdbOpenObjectAs(db->textstyle(), textStyle, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(textStyle->setFileName(L"pv-no-such-font.shx"), Tavo::eOk);
    EXPECT_EQ(textStyle->close(), Tavo::eOk);
    const std::vector<LinearBlockItem> items = buildHorizontal(
            10.0, [](KtDbRotatedDimension &d) { ASSERT_EQ(d.setDimtad(1), Tavo::eOk); },
            L"12\\X34");
    int texts = 0;
    for (const LinearBlockItem &item : items) {
        if (item.kind != LinearBlockItem::Text)
            continue;
        ++texts;
        // (5,5) is the middle of the dimension line, and a distance under 10, the dimension's
        // length, counts as near. The check is deliberately loose, since the text's size isn't
        // known here.
        EXPECT_LT(item.start.distanceTo({5, 5, 0}), 10.0);
    }
    // Shows that the split still made both halves and that the distance check above ran for each.
    EXPECT_EQ(texts, 2);
}

TEST_F(KtLinearDimBuildTest, TextBeyondTheSecondExtensionLineGetsItsTextLine)
{
    // Too short for text and arrowheads: the text goes beyond extension line 2, with a line
    // out to it; above its line (DIMTAD 1) that line runs under the whole text.
    for (const int tad : {0, 1}) {
        SCOPED_TRACE(tad);
        // Of the 0.5 between the extension lines two arrowheads of 0.18 would leave 0.14, too
        // little for the text.
        const std::vector<LinearBlockItem> items = buildHorizontal(
                0.5, [tad](KtDbRotatedDimension &d) { ASSERT_EQ(d.setDimtad(tad), Tavo::eOk); });
        std::vector<LinearBlockItem> beyond;
        for (const LinearBlockItem &item : items) {
            if (item.isLineAlong({1, 0, 0}) && std::abs(item.start.y - 5.0) < 1e-9
                && std::min(item.start.x, item.end.x) > 0.5 - 1e-9)
                beyond.push_back(item);
        }
        ASSERT_EQ(beyond.size(), 1u);
        // With DIMTAD 0 the line stops after one arrow size, 0.18. With DIMTAD 1 it also runs
        // under the text, so it must be longer; the exact length depends on the text width and
        // isn't checked.
        if (tad == 0)
            EXPECT_NEAR(beyond.front().length(), 0.18, 1e-9);
        else
            EXPECT_GT(beyond.front().length(), 0.18 + 1e-6);
    }
}
