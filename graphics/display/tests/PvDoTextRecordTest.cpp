// TrueType text output records with their fill paths, and the degrade records of shape-font
// text, replayed through the recording renderer and, for the filled outlines, into the screen
// buffer.

#include "KtShxFont.h"
#include "PvDoDisplayObject.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoRecordTestSupport.h"
#include "PvDoShxDegradeRecord.h"
#include "PvDoTextOutRecord.h"
#include "PvDoTextOutRecordInfo.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Sel = PvDoSelectionMethod;
using Call = PvDoRecordingRenderer::Call;

PvGrMatrix3d textRecTranslation(double x, double y)
{
    // The default matrix is the identity, and the offset goes into the last column, so points are
    // multiplied as columns.
    KtGeMatrix3d m;
    m(0, 3) = x;
    m(1, 3) = y;
    return PvGrMatrix3d(m);
}

PvGrMatrix3d textRecScale(double s)
{
    KtGeMatrix3d m;
    // z is scaled along with x and y; the world-space degrade record relies on that when its
    // corner goes from z 3 to 6.
    m(0, 0) = m(1, 1) = m(2, 2) = s;
    return PvGrMatrix3d(m);
}

/// One closed square contour of side size with its lower left corner at (x, y).
void textRecAddSquare(KtGiPolyPolygon3d &polygon, double x, double y, double size, bool reverse)
{
    // The first corner is repeated at the end to close the contour. That makes five points, which
    // is why a glyph drawn in full shows up as "polyline5" in the tests.
    std::vector<KtGePoint3d> square = {
            {x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}, {x, y, 0}};
    // Reversing the points keeps the shape and turns the winding around, as the inner contour of a
    // ring needs.
    if (reverse)
        std::reverse(square.begin(), square.end());
    polygon.points.insert(polygon.points.end(), square.begin(), square.end());
    // Each count covers the next run of points in order, so points and counts must be extended
    // together.
    polygon.counts.push_back(int(square.size()));
}

std::shared_ptr<const KtGiPolyPolygon3d> textRecSquare(double x, double y, double size)
{
    auto polygon = std::make_shared<KtGiPolyPolygon3d>();
    textRecAddSquare(*polygon, x, y, size, false);
    return polygon;
}

/// The box (lower left, lower right, upper right, upper left) of a text at (x, y).
std::vector<KtGePoint3d> textRecBox(double x, double y, double width, double height)
{
    return {{x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}};
}

/// A record with entries glyphs (one square each, side 2, placed 3 apart along x) and the box.
std::unique_ptr<PvDoTextOutRecord> textRecWithGlyphs(int entries, double height)
{
    auto record = std::make_unique<PvDoTextOutRecord>();
    auto *path = new PvDoFillPath;
    // All entries share this one outline, and only their placements differ. Glyph i starts at x =
    // 10 + 3i, so two glyphs reach from 10 to 15.
    const auto glyph = textRecSquare(0, 0, 2);
    for (int i = 0; i < entries; ++i)
        EXPECT_TRUE(
                path->addContourPointerArray(glyph, textRecTranslation(10 + 3 * i, 10).m_matrix));
    record->setFillPath(path);
    // The box is 30 wide however many glyphs there are. Its height decides whether the text is
    // degraded, while extents and selection are taken from the outlines.
    const std::vector<KtGePoint3d> box = textRecBox(10, 10, 30, height);
    record->setExtents(box.data());
    return record;
}

std::vector<std::string> textRecOutputs(const PvDoRecordingRenderer &renderer)
{
    // Each output becomes its operation name and point count, such as "polygon4". State calls such
    // as push or beginPath are not among outputs(), so they don't appear here.
    std::vector<std::string> out;
    for (const Call &c : renderer.outputs())
        out.push_back(c.op + std::to_string(c.points.size()));
    return out;
}

int textRecCount(const PvDoRecordingRenderer &renderer, const std::string &op)
{
    // Counts over all recorded calls, so it can also find push, pop and the path calls that
    // textRecOutputs leaves out.
    int n = 0;
    for (const Call &c : renderer.calls)
        n += c.op == op ? 1 : 0;
    return n;
}

/// The number of glyph entries (model-transform pushes) in each path, in order.
std::vector<int> textRecPathSizes(const PvDoRecordingRenderer &renderer)
{
    std::vector<int> sizes;
    // Pushes are counted only between beginPath and endPath, so a transform pushed outside a path
    // does not enlarge the last one.
    bool open = false;
    for (const Call &c : renderer.calls) {
        if (c.op == "beginPath") {
            sizes.push_back(0);
            open = true;
        } else if (c.op == "endPath") {
            open = false;
        } else if (c.op == "push" && open) {
            ++sizes.back();
        }
    }
    return sizes;
}

/// A display object that only lists records, for replaying them.
class TextRecListObject : public PvDoDisplayObject
{};

} // namespace

TEST(PvDoTextOutRecord, SmallTextDrawsItsDegradedForm)
{
    struct Case
    {
        const char *name;
        double width;
        double height;
        bool highlight;
        std::vector<std::string> outputs; ///< empty: the text is drawn in full
    };

    // The height is cut to whole pixels before the form is chosen. One pixel gives a filled box in
    // either mode; three or four give a filled box, or its outline when highlighted; zero gives
    // the baseline, or a point if the width is zero too. From five pixels on the glyphs are drawn.
    const Case cases[] = {
            {"one pixel high", 30, 1, false, {"polygon4"}},
            {"one pixel high, highlighted", 30, 1, true, {"polygon4"}},
            {"one pixel high, 1.9 counts as one", 30, 1.9, true, {"polygon4"}},
            {"three pixels high", 30, 3, false, {"polygon4"}},
            {"three pixels high, highlighted", 30, 3, true, {"polyline4"}},
            {"4.9 pixels high, highlighted", 30, 4.9, true, {"polyline4"}},
            {"no height but a width", 30, 0.5, false, {"polyline2"}},
            {"collapsed to a point", 0.5, 0.5, false, {"point1"}},
            {"five pixels high", 30, 5, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene;
        // Draw mode 1 is the highlight bit. It changes the result for heights of 3 and 4.9 but not
        // for 1 and 1.9.
        scene.renderer.setDrawMode(c.highlight ? 1 : 0);
        PvDoTextOutRecord record;
        auto *path = new PvDoFillPath;
        EXPECT_TRUE(path->addContourPointerArray(textRecSquare(10, 10, 2), KtGeMatrix3d()));
        record.setFillPath(path);
        const std::vector<KtGePoint3d> box = textRecBox(10, 10, c.width, c.height);
        record.setExtents(box.data());
        // The degraded and the full form both return true. The glyphs belong to the record itself,
        // so there are no later records to skip, unlike with the shape-font records below.
        EXPECT_TRUE(record.draw(scene.info));
        if (c.outputs.empty()) {
            EXPECT_EQ(textRecCount(scene.renderer, "beginPath"), 1);
            EXPECT_EQ(textRecOutputs(scene.renderer), std::vector<std::string>{"polyline5"});
        } else {
            EXPECT_EQ(textRecOutputs(scene.renderer), c.outputs);
            // A degraded form must not open a path: that would mean the outlines were replayed as
            // well.
            EXPECT_EQ(textRecCount(scene.renderer, "beginPath"), 0);
        }
    }
}

TEST(PvDoTextOutRecord, FullDrawWithoutDegradingWhenSwitchedOffOrUnset)
{
    {
        SCOPED_TRACE("degrade switch off");
        PvDoRecordScene scene;
        // The switch is set before setGsView hands the view to the draw info. The box is one pixel
        // high, so only the switch can be what keeps the glyphs.
        scene.device.addEnvironment().textDegrade = false;
        scene.info.setGsView(&scene.view, KtGeMatrix3d());
        auto record = textRecWithGlyphs(1, 1);
        EXPECT_TRUE(record->draw(scene.info));
        EXPECT_EQ(textRecOutputs(scene.renderer), std::vector<std::string>{"polyline5"});
    }
    {
        SCOPED_TRACE("degrade switch on");
        PvDoRecordScene scene;
        scene.device.addEnvironment().textDegrade = true;
        scene.info.setGsView(&scene.view, KtGeMatrix3d());
        // The same record with the switch on is the control: it must fall back to the box.
        auto record = textRecWithGlyphs(1, 1);
        EXPECT_TRUE(record->draw(scene.info));
        EXPECT_EQ(textRecOutputs(scene.renderer), std::vector<std::string>{"polygon4"});
    }
    {
        SCOPED_TRACE("corners never set");
        PvDoRecordScene scene;
        PvDoTextOutRecord record;
        auto *path = new PvDoFillPath;
        EXPECT_TRUE(path->addContourPointerArray(textRecSquare(0, 0, 2), KtGeMatrix3d()));
        record.setFillPath(path);
        // Until setExtents is called the corners hold a marker point. Drawing checks for it, since
        // measured as a real box the marker would give a meaningless height.
        EXPECT_TRUE(record.corners()[2].isEqualTo(PvDoTextOutRecord::availablePoint));
        EXPECT_TRUE(record.draw(scene.info));
        EXPECT_EQ(textRecOutputs(scene.renderer), std::vector<std::string>{"polyline5"});
        // Moving it keeps the box unset rather than turning the marker into a far box.
        record.transform(textRecScale(2));
        // A scale by 2 would move the marker to another point, and the next draw would no longer
        // recognise the box as unset.
        EXPECT_TRUE(record.corners()[0].isEqualTo(PvDoTextOutRecord::availablePoint));
        scene.renderer.calls.clear();
        EXPECT_TRUE(record.draw(scene.info));
        EXPECT_EQ(textRecOutputs(scene.renderer), std::vector<std::string>{"polyline5"});
    }
    {
        SCOPED_TRACE("selection geometry outside render mode 3");
        PvDoRecordScene scene;
        auto record = textRecWithGlyphs(1, 20);
        record->addFlag(kPvDoSelectionGeom);
        // The draw reports success although nothing is recorded, so a replay of the list carries
        // on past the skipped record.
        EXPECT_TRUE(record->draw(scene.info));
        EXPECT_TRUE(scene.renderer.calls.empty());
        // The mode is changed on the view between two draws with the same draw info, and the
        // second draw must pick it up.
        scene.view.setMode(3);
        EXPECT_TRUE(record->draw(scene.info));
        EXPECT_FALSE(scene.renderer.calls.empty());
    }
}

TEST(PvDoFillPath, FilledOutlinesDrawInPathsOfAtMost200Entries)
{
    struct Case
    {
        int entries;
        std::vector<int> paths;
    };

    // The limit is inclusive. 200 entries fill one path with no empty path after it, and 201 spill
    // a single entry into a second.
    const Case cases[] = {
            {1, {1}}, {200, {200}}, {201, {200, 1}}, {400, {200, 200}}, {401, {200, 200, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entries);
        PvDoRecordScene scene;
        // A box 20 units high keeps the text out of the degraded forms, so the outlines are what
        // is drawn.
        auto record = textRecWithGlyphs(c.entries, 20);
        EXPECT_TRUE(record->draw(scene.info));
        EXPECT_EQ(textRecPathSizes(scene.renderer), c.paths);
        EXPECT_EQ(textRecCount(scene.renderer, "strokeAndFillPath"), int(c.paths.size()));
        // Each entry's transform must be popped again, also where one path ends and the next
        // begins, or later glyphs would be placed on top of earlier transforms.
        EXPECT_EQ(textRecCount(scene.renderer, "pop"), c.entries);
    }
}

TEST(PvDoFillPath, AFilledPathTakesThePenColourAndHighlightFillsWithoutTheHighlightBit)
{
    struct Case
    {
        const char *name;
        unsigned int mode;
        int brushStyle;
        const char *fill;
    };

    // Plain text is stroked and filled with brush style 0. Highlighted text is filled without a
    // stroke, with style 10.
    const Case cases[] = {{"plain", 0, 0, "strokeAndFillPath"}, {"highlighted", 1, 10, "fillPath"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene;
        scene.renderer.setDrawMode(c.mode);
        // Neither value is a likely default, so the brush colour and the restored width below can
        // be traced back to this pen.
        scene.renderer.penColor = 0x00123456;
        scene.renderer.penWidth = 3;
        auto record = textRecWithGlyphs(1, 20);
        EXPECT_TRUE(record->draw(scene.info));
        std::vector<std::string> ops;
        for (const Call &call : scene.renderer.calls)
            ops.push_back(call.op);
        // The fill comes before endPath, which makes the painter wrapper drop its path.
        const std::vector<std::string> expected = {"beginPath", "penWidth", "push",
                                                   "polyline",  "pop",      "penWidth",
                                                   "brush",     c.fill,     "endPath"};
        // The checks below index into the calls, so the test has to stop here if the sequence
        // differs.
        ASSERT_EQ(ops, expected);
        const std::vector<Call> &calls = scene.renderer.calls;
        // Outlines go into the path at pen width 0, and the caller's width of 3 is back before the
        // fill, whose stroke uses it.
        EXPECT_EQ(calls[1].width, 0);
        EXPECT_EQ(calls[5].width, 3);
        // For the push and fill calls the recorder's color field holds the draw mode in force, and
        // for the brush call it holds the brush colour.
        EXPECT_EQ(calls[2].color, 0u);     // the outline is drawn without the highlight bit
        EXPECT_EQ(calls[7].color, c.mode); // and the mode is back for the fill
        EXPECT_EQ(calls[6].color, 0x00123456u);
        EXPECT_EQ(calls[6].style, c.brushStyle);
        // The mode was changed for the outlines, so the caller must find it as it was, or the next
        // record would lose its highlight.
        EXPECT_EQ(scene.renderer.getDrawMode(), c.mode);
    }
}

TEST(PvDoFillPath, OutlineTextNeverBuildsAPathNorDrawsNatively)
{
    PvDoRecordScene scene;
    scene.view.setField(100, 100);
    // The renderer would accept native text, and the field height and text height are both set.
    // That leaves the fill switch as the one reason for not asking it.
    scene.renderer.textOutAnswer = true;
    auto record = textRecWithGlyphs(2, 20);
    auto *info = new PvDoTextOutRecordInfo;
    info->height = 20;
    record->setTextOutInfo(info);
    record->setTextFill(false);
    scene.renderer.penWidth = 2;
    EXPECT_TRUE(record->draw(scene.info));
    std::vector<std::string> ops;
    for (const Call &call : scene.renderer.calls)
        ops.push_back(call.op);
    // The two glyphs are drawn one by one, each under its own transform, between a switch to pen
    // width 0 and the return to the caller's 2. No path is opened and textOut is not called.
    const std::vector<std::string> expected = {"penWidth", "push",     "polyline", "pop",
                                               "push",     "polyline", "pop",      "penWidth"};
    EXPECT_EQ(ops, expected);
    EXPECT_EQ(scene.renderer.calls.front().width, 0);
    EXPECT_EQ(scene.renderer.calls.back().width, 2);
}

TEST(PvDoFillPath, EntriesDrawUnderTheirPlacementAndSkipCountsBeyondThePoints)
{
    PvDoRecordScene scene;
    // Two good contours, then a count that runs past the points: the walk stops there.
    auto polygon = std::make_shared<KtGiPolyPolygon3d>();
    textRecAddSquare(*polygon, 0, 0, 2, false);
    polygon->points.push_back({0, 0, 0});
    polygon->points.push_back({1, 0, 0});
    polygon->counts.push_back(2);
    // The counts are now 5, 2 and 0 over seven points. A zero count uses up no points and draws
    // nothing.
    polygon->counts.push_back(0);
    polygon->counts.push_back(50);
    // This count comes after the one of 50, so it isn't reached: no points are left for 50, and
    // the walk ends there.
    polygon->counts.push_back(1);
    auto negative = std::make_shared<KtGiPolyPolygon3d>();
    negative->points.push_back({0, 0, 0});
    // A negative count draws nothing either, and the valid count after it yields no output. Even
    // so, the entry gets its push and pop, which is why two of each are counted below.
    negative->counts.push_back(-1);
    negative->counts.push_back(1);

    PvDoFillPath path;
    // A shear, as synthetic italic arrives: the record applies it once, through the placement.
    KtGeMatrix3d shear = textRecTranslation(20, 30).m_matrix;
    shear(0, 1) = 0.5;
    EXPECT_TRUE(path.addContourPointerArray(polygon, shear));
    EXPECT_TRUE(path.addContourPointerArray(negative, KtGeMatrix3d()));
    // A null outline is refused before either array grows. Outline and placement are matched by
    // position, so both arrays must stay the same length.
    EXPECT_FALSE(path.addContourPointerArray(nullptr, KtGeMatrix3d()));
    EXPECT_EQ(path.getContourPointerArray().length(), 2);
    EXPECT_EQ(path.getTransContourArray().length(), 2);
    EXPECT_TRUE(path.draw(scene.info, false));

    const std::vector<Call> outputs = scene.renderer.outputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].points[2].x, 23); // (2, 2) sheared by 0.5 y, then moved
    EXPECT_EQ(outputs[0].points[2].y, 32);
    EXPECT_EQ(outputs[1].points.size(), 2u);
    // The point (1, 0) has y = 0, so the shear adds nothing and only the move applies: 1 + 20 =
    // 21.
    EXPECT_EQ(outputs[1].points[1].x, 21);
    EXPECT_EQ(textRecCount(scene.renderer, "push"), 2);
    EXPECT_EQ(textRecCount(scene.renderer, "pop"), 2);

    // This draw info has no renderer set, and the draw must return false instead of using the
    // missing pointer.
    PvDoDrawInfo noRenderer;
    EXPECT_FALSE(path.draw(noRenderer, true));
}

TEST(PvDoFillPath, OutlinesOutliveTheFontThatAddedThemAndCopiesShareThem)
{
    PvDoRecordScene scene;
    auto record = std::make_unique<PvDoTextOutRecord>();
    {
        // The font's glyph cache holds the outline only while the font lives.
        auto cache = std::make_shared<KtGiPolyPolygon3d>();
        textRecAddSquare(*cache, 10, 10, 4, false);
        auto *path = new PvDoFillPath;
        EXPECT_TRUE(path->addContourPointerArray(cache, KtGeMatrix3d()));
        record->setFillPath(path);
    }
    std::unique_ptr<PvDoDisplayRecord> copy(record->copy());
    auto *copied = static_cast<PvDoTextOutRecord *>(copy.get());
    ASSERT_NE(copied->getFillPath(), nullptr);
    // Copies share the outline itself and not its values: both paths point to the same polygon.
    EXPECT_EQ(copied->getFillPath()->getContourPointerArray()[0].get(),
              record->getFillPath()->getContourPointerArray()[0].get());
    // The two holders are the record's path and the copy's path. The cache gave up its reference
    // at the end of the block above.
    EXPECT_EQ(record->getFillPath()->getContourPointerArray()[0].use_count(), 2);

    // With the original gone the copy is the last holder, and its draw must still find the points.
    record.reset();
    EXPECT_TRUE(copied->draw(scene.info));
    const std::vector<Call> outputs = scene.renderer.outputs();
    ASSERT_EQ(outputs.size(), 1u);
    // The square starts at 10 with side 4, so its upper right corner is (14, 14) under the
    // identity placement.
    EXPECT_EQ(outputs[0].points[2].x, 14);
    EXPECT_EQ(outputs[0].points[2].y, 14);
}

TEST(PvDoTextOutRecord, NativeTextStandsInForTheOutlinesWhenTheRendererDrawsIt)
{
    struct Case
    {
        const char *name;
        bool answer;
        unsigned int mode;
        double field;
        double height;
        bool asked;
        bool outlines;
    };

    // Native text is asked for when neither mode bit 2 nor 16 is set and both the field height and
    // the text height are above zero. Outlines are drawn when it is not asked for, or when the
    // renderer says no.
    const Case cases[] = {
            {"drawn natively", true, 0, 100, 20, true, false},
            {"renderer declines", false, 0, 100, 20, true, true},
            {"xor mode", true, 2, 100, 20, false, true},
            {"mode bit 16", true, 16, 100, 20, false, true},
            {"no field height", true, 0, 0, 20, false, true},
            {"no text height", true, 0, 100, 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene;
        scene.view.setField(100, c.field);
        scene.renderer.setDrawMode(c.mode);
        scene.renderer.textOutAnswer = c.answer;
        auto record = textRecWithGlyphs(1, 20);
        auto *info = new PvDoTextOutRecordInfo;
        info->height = c.height;
        record->setTextOutInfo(info);
        // The box reaches from y = 10 to 30, so y values of 8 and 32 tell the two lines apart from
        // each other and from the glyph.
        const KtGePoint3d under[2] = {{10, 8, 0}, {40, 8, 0}};
        const KtGePoint3d over[2] = {{10, 32, 0}, {40, 32, 0}};
        record->appendUnderOrOverLinePoints(under, true);
        record->appendUnderOrOverLinePoints(over, false);
        EXPECT_TRUE(record->draw(scene.info));
        EXPECT_EQ(textRecCount(scene.renderer, "textOut"), c.asked ? 1 : 0);
        if (c.asked) {
            // The renderer gets the record's own info object, not a copy of it.
            EXPECT_EQ(scene.renderer.textOutInfo, info);
        }
        EXPECT_EQ(textRecCount(scene.renderer, "push"), c.outlines ? 1 : 0);
        // The lines follow either way: under first, then over.
        const std::vector<Call> outputs = scene.renderer.outputs();
        // The two checks below count back from the end, and with fewer than two outputs the index
        // would wrap around.
        ASSERT_GE(outputs.size(), 2u);
        EXPECT_EQ(outputs[outputs.size() - 2].points[0].y, 8);
        EXPECT_EQ(outputs[outputs.size() - 1].points[0].y, 32);
    }
}

TEST(PvDoTextOutRecord, ACopyHasNoTextOutInfoAndDrawsItsOutlines)
{
    PvDoRecordScene scene;
    // Field height, text height and the renderer's answer would all allow native text, so the
    // missing info is what sends the copy to its outlines.
    scene.view.setField(100, 100);
    scene.renderer.textOutAnswer = true;
    auto record = textRecWithGlyphs(1, 20);
    auto *info = new PvDoTextOutRecordInfo;
    info->height = 20;
    info->setText(L"Ab", 2);
    record->setTextOutInfo(info);
    record->setTextFill(true);
    record->addFlag(kPvDoFlag2);
    record->setRecordMatrix(textRecScale(1));
    const KtGePoint3d under[2] = {{10, 8, 0}, {40, 8, 0}};
    record->appendUnderOrOverLinePoints(under, true);

    std::unique_ptr<PvDoDisplayRecord> copy(record->copy());
    auto *copied = static_cast<PvDoTextOutRecord *>(copy.get());
    EXPECT_EQ(copied->getTextOutInfo(), nullptr);
    // A copy belongs to no list yet. Taking over the link would tie it to the original's
    // neighbours.
    EXPECT_EQ(copied->getNext(), nullptr);
    EXPECT_EQ(copied->getFlag(), record->getFlag());
    EXPECT_TRUE(copied->textFill());
    EXPECT_TRUE(copied->corners()[2].isEqualTo(record->corners()[2]));
    ASSERT_NE(copied->getUnderAndOverLine(), nullptr);
    // The under and over lines are duplicated, unlike the glyph outlines, so moving one record
    // does not move the lines of the other.
    EXPECT_NE(copied->getUnderAndOverLine(), record->getUnderAndOverLine());
    EXPECT_EQ(copied->getUnderAndOverLine()->getUnderLineArray().length(), 1);

    EXPECT_TRUE(copied->draw(scene.info));
    EXPECT_EQ(textRecCount(scene.renderer, "textOut"), 0);
    EXPECT_EQ(textRecCount(scene.renderer, "push"), 1);
}

TEST(PvDoTextOutRecord, MovingCarriesOutlinesLinesAndBoxThroughTheRecordMatrix)
{
    // Scale 1 can't tell whether the record matrix is used at all. Scale 2 can: the drawing move
    // of 10 must become 5 in world units.
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto record = textRecWithGlyphs(1, 20);
        // World to drawing space: the record matrix scales by scale.
        record->setRecordMatrix(textRecScale(scale));
        for (double y : {8.0, 9.0}) {
            const KtGePoint3d under[2] = {{10, y, 0}, {40, y, 0}};
            record->appendUnderOrOverLinePoints(under, true);
        }
        const KtGePoint3d over[2] = {{10, 32, 0}, {40, 32, 0}};
        record->appendUnderOrOverLinePoints(over, false);

        // A move of 10 drawing units along x is 10 / scale world units.
        record->transform(textRecTranslation(10, 0));
        const double dx = 10 / scale;
        PvUnderAndOverLine *lines = record->getUnderAndOverLine();
        ASSERT_EQ(lines->getUnderLineArray().length(), 2);
        for (const TwoGePoint &line : lines->getUnderLineArray()) {
            EXPECT_DOUBLE_EQ(line.asArrayPtr()[0].x, 10 + dx);
            EXPECT_DOUBLE_EQ(line.asArrayPtr()[1].x, 40 + dx);
        }
        EXPECT_DOUBLE_EQ(lines->getOverLineArray()[0].asArrayPtr()[1].x, 40 + dx);
        EXPECT_DOUBLE_EQ(lines->getOverLineArray()[0].asArrayPtr()[1].y, 32);
        EXPECT_DOUBLE_EQ(record->corners()[1].x, 40 + dx);
        // The shared outline points stay as they are; a move changes the placement. Its x offset
        // goes from 10 to 15 at scale 2.
        EXPECT_DOUBLE_EQ(record->getFillPath()->getTransContourArray()[0](0, 3), 10 + dx);

        KtGeExtents3d ext;
        EXPECT_TRUE(record->calExtents(ext, PvGrMatrix3d()));
        // Extents come back in drawing space, with the record matrix applied. At scale 2 the left
        // edge is 15 * 2 = 30 and the top is 12 * 2 = 24.
        EXPECT_DOUBLE_EQ(ext.minPoint().x, (10 + dx) * scale);
        EXPECT_DOUBLE_EQ(ext.maxPoint().y, 12 * scale);
    }
}

TEST(PvDoTextOutRecord, ExtentsComeFromConsistentOutlinesOnly)
{
    auto record = textRecWithGlyphs(2, 20);
    KtGeExtents3d ext(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    EXPECT_TRUE(record->calExtents(ext, textRecTranslation(0, 100)));
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 0); // merged into the caller's box
    // The right edge is that of the second glyph, 13 + 2 = 15, not the text box's 40. The matrix
    // lifts the top from 12 to 112.
    EXPECT_DOUBLE_EQ(ext.maxPoint().x, 15);
    EXPECT_DOUBLE_EQ(ext.maxPoint().y, 112);

    // A fresh box takes the outlines' own minimum of 10, which shows that the 0 above came from
    // the caller.
    KtGeExtents3d empty;
    EXPECT_TRUE(record->calExtents(empty, PvGrMatrix3d()));
    EXPECT_DOUBLE_EQ(empty.minPoint().x, 10);

    // Now three placements stand against two outlines. The pairing is broken, so extents and
    // selection both refuse the record and the caller's box stays invalid.
    record->getFillPath()->getTransContourArray().push_back(KtGeMatrix3d());
    KtGeExtents3d unequal;
    EXPECT_FALSE(record->calExtents(unequal, PvGrMatrix3d()));
    EXPECT_FALSE(unequal.isValidExtents());
    long long marker = 5;
    EXPECT_FALSE(record->isSelected(pvDoTestWindow(Sel::kCrossing), PvGrMatrix3d(), marker));
    // The marker is reset to 0 even when the test fails, so a value left by an earlier record
    // can't be taken for a hit.
    EXPECT_EQ(marker, 0);

    PvDoTextOutRecord bare;
    EXPECT_FALSE(bare.calExtents(unequal, PvGrMatrix3d()));
    // A path without entries counts the same as no path at all.
    bare.setFillPath(new PvDoFillPath);
    EXPECT_FALSE(bare.calExtents(unequal, PvGrMatrix3d()));
}

TEST(PvDoTextOutRecord, InsideNeedsEveryGlyphAndCrossingOne)
{
    // The window is (0, 0)-(10, 10); each glyph is a square of side 2 at y = 4.
    struct Case
    {
        const char *name;
        Sel::SelectionMode mode;
        double firstX;
        double secondX;
        bool selected;
    };

    // Glyphs are 2 wide, so one at x = 9 covers 9 to 11 and cuts the window's edge at 10. Inside
    // mode rejects the text for that, while crossing mode accepts it even though the first glyph
    // is far away.
    const Case cases[] = {
            {"inside, both glyphs within", Sel::kInside, 2, 5, true},
            {"inside, one glyph reaching out", Sel::kInside, 2, 9, false},
            {"inside, one glyph outside", Sel::kInside, 2, 20, false},
            {"crossing, one glyph crossing", Sel::kCrossing, 20, 9, true},
            {"crossing, one glyph within", Sel::kCrossing, 20, 5, true},
            {"crossing, none touching", Sel::kCrossing, 20, 30, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No box is set on this record: selection works from the outlines alone.
        PvDoTextOutRecord record;
        auto *path = new PvDoFillPath;
        const auto glyph = textRecSquare(0, 0, 2);
        EXPECT_TRUE(path->addContourPointerArray(glyph, textRecTranslation(c.firstX, 4).m_matrix));
        EXPECT_TRUE(path->addContourPointerArray(glyph, textRecTranslation(c.secondX, 4).m_matrix));
        record.setFillPath(path);
        long long marker = 7;
        EXPECT_EQ(record.isSelected(pvDoTestWindow(c.mode), PvGrMatrix3d(), marker), c.selected);
        EXPECT_EQ(marker, 0);
        // The test's matrix carries the outlines: moved far away, nothing is inside.
        EXPECT_EQ(record.isSelected(pvDoTestWindow(c.mode), textRecTranslation(100, 0), marker),
                  false);
    }
}

TEST(PvDoShxDegrade3dRecord, DegradedFormsSkipTheStrokes)
{
    struct Case
    {
        const char *name;
        double width;
        double height;
        bool highlight;
        bool goOn;
        std::vector<std::string> outputs;
    };

    // The forms match those of the TrueType record, except that a box collapsed to a point draws
    // nothing. Here the result of draw has a meaning of its own: false skips the strokes that
    // follow, and true lets them be drawn.
    const Case cases[] = {
            {"one pixel high", 30, 1, false, false, {"polygon4"}},
            {"one pixel high, highlighted", 30, 1, true, false, {"polygon4"}},
            {"three pixels high", 30, 3, false, false, {"polygon4"}},
            {"three pixels high, highlighted", 30, 3, true, false, {"polyline4"}},
            {"baseline only", 30, 0.5, false, false, {"polyline2"}},
            {"collapsed to a point", 0.5, 0.5, false, false, {}},
            {"five pixels high", 30, 5, false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene(2);
        scene.renderer.setDrawMode(c.highlight ? 1 : 0);
        PvDoShxDegrade3dRecord record;
        const std::vector<KtGePoint3d> box = textRecBox(10, 10, c.width, c.height);
        record.setExtents(box.data());
        EXPECT_EQ(record.draw(scene.info), c.goOn);
        EXPECT_EQ(textRecOutputs(scene.renderer), c.outputs);
    }
}

TEST(PvDoShxDegrade2dRecords, DrawingSpaceFormsMeasureByTheDrawInfoPixel)
{
    // 1.5 device pixels are 16 drawing units: one pixel is 16 / 1.5 (10.67) in the integer form
    // and 10 (truncated) in the double form.
    struct Case
    {
        const char *name;
        bool longForm;
        double height;
        bool goOn;
        std::vector<std::string> outputs; ///< in highlight mode
    };

    // In the integer form 10 lies within one pixel of 10.67 and 11 does not; five pixels are
    // 53.33, so 53 is degraded and 54 is not. In the double form the limits are 10 and 50. Sizes
    // are not cut to whole pixels here, so 10.5 already counts as more than one.
    const Case cases[] = {
            {"long, one pixel", true, 10, false, {"polygon4"}},
            {"long, just over one pixel", true, 11, false, {"polyline4"}},
            {"long, collapsed", true, 0, false, {"polygon4"}},
            {"long, 5 pixels", true, 54, true, {}},
            {"long, under 5 pixels", true, 53, false, {"polyline4"}},
            {"double, one pixel", false, 10, false, {"polygon4"}},
            {"double, half over one pixel", false, 10.5, false, {"polyline4"}},
            {"double, collapsed", false, 0, false, {"polygon4"}},
            {"double, 5 pixels", false, 50, true, {}},
            {"double, under 5 pixels", false, 49.9, false, {"polyline4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene;
        scene.info.smallSizeInDrawing = 16;
        // Highlight mode makes the two forms distinguishable, with polygon4 up to one pixel and
        // polyline4 above it. In plain mode a box of either size may be filled.
        scene.renderer.setDrawMode(1);
        const std::vector<KtGePoint3d> box =
                textRecBox(100, 100, c.height == 0 ? 0 : 300, c.height);
        std::unique_ptr<PvDoDisplayRecord> record;
        // The setters have different names in the two classes, so each record is filled through
        // its own type before the base pointer takes it over.
        if (c.longForm) {
            auto *r = new PvDoShxDegrade2dLongRecord;
            r->setDegradeExtents(box.data());
            record.reset(r);
        } else {
            auto *r = new PvDoShxDegrade2dDoubleRecord;
            r->setExtents(box.data());
            record.reset(r);
        }
        EXPECT_EQ(record->draw(scene.info), c.goOn);
        EXPECT_EQ(textRecOutputs(scene.renderer), c.outputs);
    }
}

TEST(PvDoShxDegrade2dRecords, TextIsDrawnInFullWhenNotToBeDegraded)
{
    // The box is one unit high, small enough to be degraded, so the true results below are due to
    // the switch and the flag.
    std::vector<KtGePoint3d> box = textRecBox(10, 10, 30, 1);
    PvDoShxDegrade2dLongRecord longForm;
    longForm.setDegradeExtents(box.data());
    PvDoShxDegrade2dDoubleRecord doubleForm;
    doubleForm.setExtents(box.data());
    PvDoShxDegrade3dRecord worldForm;
    worldForm.setExtents(box.data());
    PvDoDisplayRecord *records[] = {&longForm, &doubleForm, &worldForm};

    {
        SCOPED_TRACE("degrade switch off");
        PvDoRecordScene scene;
        scene.device.addEnvironment().textDegrade = false;
        scene.info.setGsView(&scene.view, KtGeMatrix3d());
        for (PvDoDisplayRecord *r : records)
            EXPECT_TRUE(r->draw(scene.info));
        // The degrade records hold no strokes themselves. Drawing in full means that they record
        // nothing and return true.
        EXPECT_TRUE(scene.renderer.calls.empty());
    }
    {
        SCOPED_TRACE("selection geometry outside render mode 3");
        PvDoRecordScene scene;
        for (PvDoDisplayRecord *r : records) {
            // The flag stays on the shared records, so this block has to come last: before the
            // other one, it would hide whether the switch works.
            r->addFlag(kPvDoSelectionGeom);
            EXPECT_TRUE(r->draw(scene.info));
        }
        EXPECT_TRUE(scene.renderer.calls.empty());
    }
}

TEST(PvDoShxDegrade2dLongRecord, SetDegradeExtentsRoundsAndClamps)
{
    struct Case
    {
        double in;
        int out;
    };

    // Rounding adds 0.5 and then cuts toward zero: -1.7 gives -1.2 and so -1, and -2.5 gives -2.
    // Values out of range are clamped to plus or minus 2147483647, so the lower limit is one above
    // INT_MIN.
    const Case cases[] = {{2.5, 3}, {-2.5, -2},        {-1.7, -1},
                          {1.4, 1}, {3e9, 2147483647}, {-3e9, -2147483647}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        PvDoShxDegrade2dLongRecord record;
        // The input is spread over x and y of different corners, so a mixed-up axis or corner
        // would show. The z of 9 has no place in a 2D record.
        const KtGePoint3d corners[4] = {{c.in, 0, 0}, {0, c.in, 0}, {c.in, c.in, 0}, {0, 0, 9}};
        record.setDegradeExtents(corners);
        EXPECT_EQ(record.corners()[0].x, c.out);
        EXPECT_EQ(record.corners()[1].y, c.out);
        EXPECT_EQ(record.corners()[2].x, c.out);
        EXPECT_EQ(record.corners()[3].x, 0);
        // A null pointer is ignored, and the corners keep their last values.
        record.setDegradeExtents(nullptr);
        EXPECT_EQ(record.corners()[0].x, c.out);
    }
}

TEST(PvDoShxDegrade2dRecords, MovingFollowsTheMatrixTypeAndTheIntegerRounding)
{
    KtGeMatrix3d general;
    // Row 0 now gives x + y + 0.5, so the corner (1, 2) goes to x = 3.5, which the integer form
    // rounds to 4.
    general(0, 1) = 1;
    general(0, 3) = 0.5;
    KtGeMatrix3d perspective;
    // An entry in the bottom row makes the matrix a perspective one. For that type both records
    // set the corner to (0, 0) and do not project it.
    perspective(3, 2) = 0.1;

    struct Case
    {
        const char *name;
        PvGrMatrix3d m;
        PvGrPoint2d<double> doubleOut; ///< corner (1, 2)
        PvGrPoint2d<int> longOut;
    };

    // The integer form rounds the moved value by adding 0.5 and cutting: 1.5 gives 2, -0.5 gives
    // 0, 2.25 gives 2 and 4.5 gives 5.
    const Case cases[] = {
            {"identity", PvGrMatrix3d(), {1, 2}, {1, 2}},
            {"translation", textRecTranslation(0.5, -2.5), {1.5, -0.5}, {2, 0}},
            {"scale", textRecScale(2.25), {2.25, 4.5}, {2, 5}},
            {"general", PvGrMatrix3d(general), {3.5, 2}, {4, 2}},
            {"perspective", PvGrMatrix3d(perspective), {0, 0}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint3d corners[4] = {{1, 2, 0}, {1, 2, 0}, {1, 2, 0}, {1, 2, 0}};
        PvDoShxDegrade2dDoubleRecord doubleForm;
        doubleForm.setExtents(corners);
        doubleForm.transform(c.m);
        EXPECT_DOUBLE_EQ(doubleForm.corners()[3].x, c.doubleOut.x);
        EXPECT_DOUBLE_EQ(doubleForm.corners()[3].y, c.doubleOut.y);
        PvDoShxDegrade2dLongRecord longForm;
        longForm.setDegradeExtents(corners);
        longForm.transform(c.m);
        EXPECT_EQ(longForm.corners()[3].x, c.longOut.x);
        EXPECT_EQ(longForm.corners()[3].y, c.longOut.y);
    }

    PvDoShxDegrade3dRecord worldForm;
    // The world-space record keeps z as well, so a scale by 2 takes 3 to 6.
    const KtGePoint3d corners[4] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    worldForm.setExtents(corners);
    worldForm.transform(textRecScale(2));
    EXPECT_DOUBLE_EQ(worldForm.corners()[2].z, 6);
}

TEST(PvDoShxDegrade3dRecord, SkipsAreCountedAndASkipToItselfSkipsNothing)
{
    struct Case
    {
        const char *name;
        int skipTo; ///< the stroke skipped to; -1 the degrade record itself, -2 one elsewhere
        unsigned int count;
        std::vector<std::string> outputs;
    };

    // The count includes the target: skipping to the last of three strokes passes over three
    // records and leaves the box alone. A target that is the record itself, or that can't be
    // reached from it, counts as 0, so every stroke is drawn after the box.
    const Case cases[] = {
            {"skip to the last stroke", 2, 3, {"polygon4"}},
            {"skip to the second stroke", 1, 2, {"polygon4", "polyline2"}},
            {"skip to the first stroke", 0, 1, {"polygon4", "polyline2", "polyline2"}},
            {"skip to itself", -1, 0, {"polygon4", "polyline2", "polyline2", "polyline2"}},
            {"skip out of reach", -2, 0, {"polygon4", "polyline2", "polyline2", "polyline2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene;
        TextRecListObject object;
        auto *degrade = new PvDoShxDegrade2dLongRecord;
        const std::vector<KtGePoint3d> box = textRecBox(10, 10, 30, 3);
        degrade->setDegradeExtents(box.data());
        // The list takes over the degrade record and the strokes made with new. The raw pointers
        // kept in the test serve only as skip targets.
        EXPECT_TRUE(object.addWorldDrawRecord(degrade));
        std::vector<PvDoDisplayRecord *> strokes;
        for (int i = 0; i < 3; ++i) {
            auto *stroke = new PvDoLine2dLongRecord;
            const KtGePoint3d points[2] = {{10, 10.0 + i, 0}, {40, 10.0 + i, 0}};
            stroke->setVertexList(2, points);
            EXPECT_TRUE(object.addWorldDrawRecord(stroke));
            strokes.push_back(stroke);
        }
        // This record is in no list, so following the links from the degrade record can't arrive
        // at it.
        PvDoShxDegrade2dLongRecord elsewhere;
        // The skip target is set after all strokes are in the list, because the count is found by
        // following the links and is checked right away.
        if (c.skipTo >= 0)
            degrade->setSkipRecord(strokes[c.skipTo]);
        else
            degrade->setSkipRecord(c.skipTo == -1 ? degrade : &elsewhere);
        EXPECT_EQ(degrade->skipCount(), c.count);

        EXPECT_TRUE(object.draw(scene.info, nullptr));
        EXPECT_EQ(textRecOutputs(scene.renderer), c.outputs);

        // A copy keeps the count, so a copied list skips the same strokes.
        std::unique_ptr<PvDoDisplayRecord> copy(degrade->copy());
        // The count survives although the copy has no next record, so it is carried over as a
        // number and not worked out again.
        EXPECT_EQ(static_cast<PvDoShxDegrade2dLongRecord *>(copy.get())->skipCount(), c.count);
        EXPECT_EQ(copy->getNext(), nullptr);
    }
}

TEST(PvDoShxDegrade3dRecord, AddsNoExtentsAndIsNeverHit)
{
    PvDoShxDegrade2dLongRecord longForm;
    PvDoShxDegrade2dDoubleRecord doubleForm;
    PvDoShxDegrade3dRecord worldForm;
    // The box covers (1, 1) to (6, 6), inside the test window of 10 by 10, so a hit test on it
    // would succeed if these records took part in selection.
    const std::vector<KtGePoint3d> box = textRecBox(1, 1, 5, 5);
    longForm.setDegradeExtents(box.data());
    doubleForm.setExtents(box.data());
    worldForm.setExtents(box.data());
    worldForm.addFlag(kPvDoFlag2);
    std::unique_ptr<PvDoDisplayRecord> worldCopy(worldForm.copy());
    EXPECT_EQ(worldCopy->getFlag(), unsigned(kPvDoFlag2));
    EXPECT_DOUBLE_EQ(static_cast<PvDoShxDegrade3dRecord *>(worldCopy.get())->corners()[2].x, 6);
    for (PvDoDisplayRecord *r :
         std::vector<PvDoDisplayRecord *>{&longForm, &doubleForm, &worldForm}) {
        KtGeExtents3d ext;
        // The strokes that follow supply the extents and the hits; adding the box here could
        // enlarge them beyond the real text.
        EXPECT_FALSE(r->calExtents(ext, PvGrMatrix3d()));
        EXPECT_FALSE(ext.isValidExtents());
        long long marker = 3;
        EXPECT_FALSE(r->isSelected(pvDoTestWindow(Sel::kCrossing), PvGrMatrix3d(), marker));
        EXPECT_EQ(marker, 0);
    }
}

namespace {

// Pixels read back as alpha, red, green, blue. The background matches the bytes 0x20, 0x40, 0x60
// of the palette entry set below, and the ink is the opaque form of the red pen.
constexpr std::uint32_t kTextPixelBackground = 0xFF204060u;
constexpr std::uint32_t kTextPixelInk = 0xFFFF0000u;

// A text output record whose one glyph is a ring (outer square (10, 10)-(50, 50), inner square
// (20, 20)-(40, 40) wound the other way), replayed into a 100 × 100 screen buffer that maps
// world space to pixels one to one.
struct TextPixelReplay
{
    explicit TextPixelReplay(double boxHeight, unsigned int brush = 0x000000FFu)
        : buffer(new PvGrQtDoubleBufferImage(nullptr)), renderer(buffer)
    {
        pvGrEnsureQtApp();
        unsigned char palette[256 * 4] = {};
        // The table has 256 entries of four bytes, so offset 255 * 4 is the last one. The others
        // stay zero.
        palette[255 * 4 + 0] = 0x20; // index 256: the clear colour
        palette[255 * 4 + 1] = 0x40;
        palette[255 * 4 + 2] = 0x60;
        device.setLogicalPalette(palette, 256);
        device.setSize(100, 100);
        // Device and renderer refer to each other, and both links are set before create and before
        // the view is attached.
        device.setRenderer(&renderer);
        renderer.setDevice(&device);
        EXPECT_TRUE(renderer.create(100, 100, buffer->getHPalette()));
        view.setDevice(&device);
        view.setViewport(0, 0, 100, 100);
        // A field of 100 by 100 over a viewport of 100 by 100 makes one world unit one pixel, so
        // the tests can use world coordinates as pixel positions.
        view.setField(100, 100);

        auto ring = std::make_shared<KtGiPolyPolygon3d>();
        textRecAddSquare(*ring, 10, 10, 40, false);
        textRecAddSquare(*ring, 20, 20, 20, true);
        auto *path = new PvDoFillPath;
        EXPECT_TRUE(path->addContourPointerArray(ring, KtGeMatrix3d()));
        record.setFillPath(path);
        // The box height alone chooses what is drawn: 40 replays the ring, while 1 or 3 fills the
        // box, with the same path present each time.
        const std::vector<KtGePoint3d> box = textRecBox(10, 10, 40, boxHeight);
        record.setExtents(box.data());

        PvDoDrawInfo info;
        info.setGsView(&view, KtGeMatrix3d());
        // Clearing comes before beginDraw, so each pixel the record leaves alone still has the
        // background colour.
        EXPECT_TRUE(renderer.clear());
        renderer.beginDraw(&view);
        info.renderer = &renderer;
        info.view = &view;
        renderer.setPen(0x000000FFu, 1, 0, 0); // red, in the 0x00BBGGRR word
        // The brush is normally the same red as the pen. A test can pass another colour to see
        // which of the two ends up in the box.
        renderer.setBrush(brush, 0);
        EXPECT_TRUE(record.draw(info));
        renderer.endDraw();
    }

    std::uint32_t at(int x, int y) const
    {
        // The buffer is read as rows of 32-bit pixels, with x and y required to lie inside the 100
        // by 100 image.
        return reinterpret_cast<const std::uint32_t *>(
                renderer.memoryBits())[y * renderer.width() + x];
    }

    PvFakeGsDevice device;
    PvFakeGsView view;
    // Members are built in the order of declaration, and the renderer's constructor takes this
    // pointer, so buffer has to stay above renderer.
    PvGrQtDoubleBufferImage *buffer;
    PvGrQtPainterBufferRenderer renderer;
    PvDoTextOutRecord record;
};

} // namespace

TEST(PvDoTextOutRecordPixels, AFilledRingInksTheRingAndLeavesItsHoleAndASmallTextIsItsBox)
{
    {
        SCOPED_TRACE("40 pixels high");
        TextPixelReplay replay(40);
        // The samples lie midway in the ring's 10-pixel-wide sides, 10 to 20 and 40 to 50, so edge
        // pixels can't affect them.
        EXPECT_EQ(replay.at(15, 30), kTextPixelInk);        // left side of the ring
        EXPECT_EQ(replay.at(45, 30), kTextPixelInk);        // right side
        EXPECT_EQ(replay.at(30, 15), kTextPixelInk);        // bottom
        // The inner square is wound the other way, which is what keeps its middle unfilled.
        EXPECT_EQ(replay.at(30, 30), kTextPixelBackground); // the hole
        EXPECT_EQ(replay.at(5, 5), kTextPixelBackground);
        EXPECT_EQ(replay.at(60, 30), kTextPixelBackground);
    }
    {
        SCOPED_TRACE("1 pixel high");
        TextPixelReplay replay(1);
        EXPECT_EQ(replay.at(15, 30), kTextPixelBackground); // no outline drawn
        EXPECT_EQ(replay.at(30, 15), kTextPixelBackground);
        bool boxInked = false;
        // The box covers y = 10 to 11. Three rows are searched, since which row the thin box lands
        // on depends on how its edges are rasterised.
        for (int y = 9; y <= 11; ++y)
            boxInked = boxInked || replay.at(30, y) == kTextPixelInk;
        EXPECT_TRUE(boxInked);
    }
}

TEST(PvDoTextOutRecordPixels, ASmallTextBoxTakesThePenColourOverALeftBrushAndStaysInItsBox)
{
    constexpr std::uint32_t white = 0xFFFFFFFFu;
    // In plain mode heights of 1 and 3 both draw the filled box, so both have to replace the white
    // brush.
    for (double height : {1.0, 3.0}) {
        SCOPED_TRACE(height);
        TextPixelReplay replay(height, 0x00FFFFFFu); // an earlier fill left a white brush
        int inked = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const std::uint32_t pixel = replay.at(x, y);
                // The box must be filled in the pen colour; a white pixel would mean that the
                // leftover brush was used.
                EXPECT_NE(pixel, white) << x << "," << y;
                if (pixel == kTextPixelInk) {
                    ++inked;
                    // The larger box covers x from 10 to 50 and y from 10 to 13. The limits leave
                    // one pixel at the sides and two above and below for the outline.
                    EXPECT_TRUE(x >= 9 && x <= 51 && y >= 8 && y <= 15) << x << "," << y;
                }
            }
        }
        // One row of the 40-unit-wide box is the least that must be inked. Without this check an
        // empty picture would pass the loop.
        EXPECT_GE(inked, 40);
    }
}
