// Trait, layer-trait and plot-style trait records: pens, brushes, layers, the trait cache and
// the plot-style colour arithmetic.

#include "PvDoTraitRecord.h"

#include "KtGeExtents2d.h"
#include "KtGeMatrix2d.h"
#include "KtGePoint2d.h"
#include "PvDoDisplayObject.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoRecordTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// A display object that only lists records.
class TraitListObject : public PvDoDisplayObject
{};

// The record comes back as a raw heap pointer. Records put into a display object are left to it,
// while one that is never added must be deleted by the test. Layer 0 stands for a null layer id.
PvDoTraitRecord *traitOn(unsigned long layer, short colorIndex = 1)
{
    auto *trait = new PvDoTraitRecord;
    trait->setLayer(layer ? pvDoTestId(layer) : KtDbObjectId());
    KtCmEntityColor color;
    (void)color.setColorIndex(colorIndex);
    trait->setColor(color);
    return trait;
}

// The line runs level at the given y, so a test can tell from the y of the first output point
// which record was drawn.
PvDoLine2dLongRecord *traitLine(double y)
{
    const KtGePoint3d pts[2] = {{1, y, 0}, {9, y, 0}};
    auto *line = new PvDoLine2dLongRecord;
    line->setVertexList(2, pts);
    return line;
}

// Colour index 3 is the value the by-layer colour checks look for, so changing it here breaks
// them.
PvGiLayerTraitsData traitLayer(unsigned int flags, const wchar_t *name = L"L")
{
    PvGiLayerTraitsData traits;
    traits.flags = flags;
    traits.name = name;
    (void)traits.color.setColorIndex(3);
    return traits;
}

// The whole op string must match. Layer calls carry the layer name, so "layer:" alone counts only
// a layer with an empty name.
long traitCount(const PvDoRecordingRenderer &renderer, const std::string &op)
{
    const auto ops = renderer.ops();
    return std::count(ops.begin(), ops.end(), op);
}

// The display colours in these tests hold red in the low byte, so this colour shows up there as
// 0x0000FF.
KtCmEntityColor traitRed()
{
    KtCmEntityColor red;
    (void)red.setRGB(255, 0, 0);
    return red;
}

} // namespace

TEST(PvDoTraitRecord, OffLayerSkipsItsRunUpToTheNextTraitRecord)
{
    PvDoRecordScene scene;
    scene.view.setLayer(pvDoTestId(1), traitLayer(PvGiLayerTraitsData::kOff));
    scene.view.setLayer(pvDoTestId(2), traitLayer(PvGiLayerTraitsData::kPlottable, L"Shown"));
    TraitListObject object;
    // The raw pointers are kept so that the end of the skipped run can be compared by address once
    // the object has the records.
    PvDoTraitRecord *off = traitOn(1);
    PvDoLine2dLongRecord *last = traitLine(1);
    object.addWorldDrawRecord(off);
    object.addWorldDrawRecord(traitLine(1));
    object.addWorldDrawRecord(last);
    object.addWorldDrawRecord(traitOn(2));
    object.addWorldDrawRecord(traitLine(7));

    // The run ends at the last record before the next trait record, not at that trait record
    // itself, so the replay goes on with the trait for layer 2.
    EXPECT_EQ(off->getSkipRecord(), last);
    EXPECT_FALSE(off->draw(scene.info));
    // A refused trait also leaves the cache invalid, so traits set before it can't be taken as
    // current.
    EXPECT_FALSE(scene.info.traitCache.valid);

    // Both lines at y 1 belong to the hidden layer's run, so the only output is the line at y 7.
    EXPECT_TRUE(object.draw(scene.info, nullptr));
    const auto out = scene.renderer.outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].points[0].y, 7);
    EXPECT_EQ(traitCount(scene.renderer, "layer:Shown"), 1);
    EXPECT_TRUE(scene.info.traitCache.valid);

    // A trait record at the end of the list is its own run end; a layer without traits in the
    // view counts as not shown.
    PvDoTraitRecord *alone = traitOn(3);
    EXPECT_EQ(alone->getSkipRecord(), alone);
    EXPECT_FALSE(alone->draw(scene.info));
    delete alone;
}

TEST(PvDoTraitRecord, EqualTraitsSetThePenOnce)
{
    PvDoRecordScene scene;
    TraitListObject object;
    object.addWorldDrawRecord(traitOn(0, 5));
    object.addWorldDrawRecord(traitLine(1));
    // This record equals the first one, so the cache answers it and neither pen nor brush is set a
    // second time.
    object.addWorldDrawRecord(traitOn(0, 5));
    object.addWorldDrawRecord(traitLine(2));
    object.draw(scene.info, nullptr);
    EXPECT_EQ(traitCount(scene.renderer, "pen"), 1);
    EXPECT_EQ(traitCount(scene.renderer, "brush"), 1);

    // A change of the faded state sets it again, with the fade flag in the colour.
    const unsigned int plain = scene.renderer.calls[0].color;
    EXPECT_EQ(plain, scene.device.getRGBColor(5));
    // Nothing in the records changes here. The faded state alone makes the cached traits stale:
    // the first trait sets the pen again and the second matches the cache, which takes the count
    // from 1 to 2.
    scene.info.grayed = true;
    object.draw(scene.info, nullptr);
    EXPECT_EQ(traitCount(scene.renderer, "pen"), 2);
    KtCmEntityColor five;
    (void)five.setColorIndex(5);
    const auto &calls = scene.renderer.calls;
    // The call list still holds the brush of the first draw, so the search runs backwards to find
    // the latest one.
    const auto brush =
            std::find_if(calls.rbegin(), calls.rend(),
                         [](const PvDoRecordingRenderer::Call &c) { return c.op == "brush"; });
    ASSERT_NE(brush, calls.rend());
    EXPECT_EQ(brush->color, scene.device.getRGBColor(five, 0x80));
    EXPECT_NE(brush->color, plain);
}

// A marker missing from a non-empty filter makes draw answer false and invalidates the cache that
// the accepted record had just filled.
TEST(PvDoTraitRecord, SubEntityFilterPassesListedMarkersOnly)
{
    PvDoRecordScene scene;
    scene.info.subEntityFilter.push_back(5);
    PvDoTraitRecord five;
    five.setSelectionMarker(5);
    PvDoTraitRecord six;
    six.setSelectionMarker(6);
    EXPECT_TRUE(five.draw(scene.info));
    EXPECT_TRUE(scene.info.traitCache.valid);
    EXPECT_FALSE(six.draw(scene.info));
    EXPECT_FALSE(scene.info.traitCache.valid);
}

TEST(PvDoTraitRecord, ColoursByLayerLockedLayersAndIgnoredLayers)
{
    PvDoRecordScene scene;
    PvDoTraitRecord byLayer;
    byLayer.setLayer(pvDoTestId(4));
    // With this raw value the record takes its colour from its layer's traits, which is why the
    // expected colours below change with the layer and not with the record.
    byLayer.setColor(KtCmEntityColor(0xC0000000u));

    // With layers ignored, a layer without traits gives colour index 7; otherwise it skips.
    scene.info.layersIgnored = true;
    EXPECT_TRUE(byLayer.draw(scene.info));
    EXPECT_EQ(scene.renderer.calls[0].color, scene.device.getRGBColor(7));
    EXPECT_EQ(traitCount(scene.renderer, "layer:"), 0);
    scene.info.layersIgnored = false;
    // The draw above left the cache valid. Clearing it makes the next draw look at the layer
    // again.
    scene.info.traitCache.valid = false;
    EXPECT_FALSE(byLayer.draw(scene.info));

    // The layer's colour, faded on a locked layer except while plotting.
    scene.view.setLayer(pvDoTestId(4), traitLayer(PvGiLayerTraitsData::kLocked, L"Locked"));
    KtCmEntityColor three;
    (void)three.setColorIndex(3);
    EXPECT_TRUE(byLayer.draw(scene.info));
    EXPECT_EQ(scene.renderer.calls.back().op, "layer:Locked");
    const unsigned int faded = scene.device.getRGBColor(three, 0x40);
    EXPECT_NE(faded, scene.device.getRGBColor(3));
    // One pen comes from the draw with layers ignored and one from the locked layer. The refused
    // draw between them set none.
    EXPECT_EQ(traitCount(scene.renderer, "pen"), 2);
    // The layer call is the last one, so the colour set by this draw is read three calls from the
    // end.
    EXPECT_EQ(scene.renderer.calls[scene.renderer.calls.size() - 3].color, faded);

    PvGiContextImpl plot;
    plot.setPlotGeneration(true);
    scene.view.setContext(&plot);
    // The record and its layer are the same as in the last draw and only the context differs, so
    // the cache is cleared to have the pen set again.
    scene.info.traitCache.valid = false;
    byLayer.draw(scene.info);
    EXPECT_EQ(scene.renderer.calls[scene.renderer.calls.size() - 3].color,
              scene.device.getRGBColor(3));

    unsigned int rgb = 0;
    EXPECT_TRUE(byLayer.getValidRGBColor(scene.info, rgb));
    scene.view.setLayer(pvDoTestId(4), traitLayer(PvGiLayerTraitsData::kOff));
    EXPECT_FALSE(byLayer.getValidRGBColor(scene.info, rgb));
    // The start value 7 shows that the method really writes its result. The return value says that
    // the record decided the question, and 0 is the decision: not displayed.
    int displayed = 7;
    EXPECT_TRUE(byLayer.checkCurrentSegmentDisplay(scene.info, displayed));
    EXPECT_EQ(displayed, 0);
}

TEST(PvDoTraitRecord, SelectionAnswersTheMarkerAndTheLayerState)
{
    PvDoTraitRecord trait;
    trait.setSelectionMarker(-1);
    // The marker starts at a value other than the record's own, which proves that isSelected fills
    // it in even though it answers false.
    long long marker = 0;
    EXPECT_FALSE(trait.isSelected(pvDoTestWindow(PvDoSelectionMethod::kCrossing), PvGrMatrix3d(),
                                  marker));
    EXPECT_EQ(marker, -1);
    KtGeExtents3d ext;
    // A trait record has no geometry, so it must leave the extents as they were, here still
    // invalid.
    EXPECT_FALSE(trait.calExtents(ext, PvGrMatrix3d()));
    EXPECT_FALSE(ext.isValidExtents());
    EXPECT_TRUE(trait.isTraitRecord());

    PvDoRecordScene scene;
    PvDoSelectContext context;
    // The return value tells whether the record decides, and the flag holds the decision. It
    // starts as false so that the undecided case can be seen setting it to true.
    bool selectable = false;
    EXPECT_FALSE(trait.checkCurrentSegmentSelect(context, selectable)); // no view: undecided
    EXPECT_TRUE(selectable);
    context.view = &scene.view;
    trait.setLayer(pvDoTestId(8));
    // Layer 8 has no traits in the view yet, which counts as decided and not selectable, the same
    // as a layer that is off.
    EXPECT_TRUE(trait.checkCurrentSegmentSelect(context, selectable));
    EXPECT_FALSE(selectable);
    scene.view.setLayer(pvDoTestId(8), traitLayer(PvGiLayerTraitsData::kOff));
    EXPECT_TRUE(trait.checkCurrentSegmentSelect(context, selectable));
    EXPECT_FALSE(selectable);
    context.includeInvisible = true;
    EXPECT_TRUE(trait.checkCurrentSegmentSelect(context, selectable));
    EXPECT_TRUE(selectable);
}

TEST(PvDoTraitRecord, CopiesCarryTheirFieldsButNotTheLinetype)
{
    PvDoPlotStyleTraitRecord style;
    style.setColor(traitRed());
    style.setLayer(pvDoTestId(2));
    style.setLineWeight(50);
    style.setSelectionMarker(3);
    // The two setLineType overloads fill separate fields. This id is the object linetype, which a
    // copy drops, while the KtPs::LineType set below survives copying.
    style.setLineType(pvDoTestId(9));
    style.setScreeing(40);
    style.setGray(true);
    style.setLineType(KtPs::LineType(5));
    style.setEndStyle(KtPs::kEndStyleSquare);
    style.setJoinStyle(KtPs::kJoinStyleMiter);
    style.setFillStyle(KtPs::FillStyle(66));
    std::unique_ptr<PvDoDisplayRecord> copy(style.copy());
    // The cast checks that copy, called through the base type, yields the plot-style record with
    // its extra fields and not a plain trait record.
    auto *c = dynamic_cast<PvDoPlotStyleTraitRecord *>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->color(), traitRed());
    EXPECT_EQ(c->layer(), pvDoTestId(2));
    EXPECT_EQ(c->lineWeight(), 50);
    EXPECT_EQ(c->selectionMarker(), 3);
    EXPECT_TRUE(c->lineType().isNull());
    EXPECT_EQ(c->screening(), 40);
    EXPECT_TRUE(c->gray());
    EXPECT_EQ(c->plotLineType(), 5);
    EXPECT_EQ(c->endStyle(), KtPs::kEndStyleSquare);
    EXPECT_EQ(c->joinStyle(), KtPs::kJoinStyleMiter);
    EXPECT_EQ(c->fillStyle(), 66);

    PvDoLayerTraitRecord layer;
    layer.m_byte1 = 4;
    std::unique_ptr<PvDoDisplayRecord> layerCopy(layer.copy());
    EXPECT_EQ(dynamic_cast<PvDoLayerTraitRecord &>(*layerCopy).m_byte1, 4);
    PvDoRecordScene scene;
    // The layer trait record answers true, so its run isn't skipped, yet it sends nothing to the
    // renderer.
    EXPECT_TRUE(layer.draw(scene.info));
    EXPECT_EQ(scene.renderer.callCount, 0);
}

TEST(PvDoPlotStyleTraitRecord, ScreeningGrayAndFillStyle)
{
    // Each channel is mixed as colour times screening plus background times the rest, in percent.
    // At 50 over white, green is 0 + 127.5, rounded to 128 or 0x80. At 0 and outside 0 to 100 the
    // result is white whatever lies beneath, as the rows with a black background show.
    const struct
    {
        int screening;
        unsigned int over;
        unsigned int expected;
    } screens[] = {
            {50, 0xFFFFFF, 0x8080FF}, // (255, 128, 128): 127.5 rounds up
            {0, 0x000000, 0xFFFFFF},   {101, 0x000000, 0xFFFFFF}, {-3, 0x123456, 0xFFFFFF},
            {100, 0xFFFFFF, 0x0000FF}, {25, 0x000000, 0x000040}, // 63.75 rounds up
    };

    for (const auto &s : screens) {
        SCOPED_TRACE(s.screening);
        EXPECT_EQ(PvDoPlotStyleTraitRecord::screenColor(0x0000FF, s.over, s.screening), s.expected);
    }
    EXPECT_EQ(PvDoPlotStyleTraitRecord::grayColor(0x0000FF), 0x4C4C4Cu); // 76
    EXPECT_EQ(PvDoPlotStyleTraitRecord::brushStyle(KtPs::FillStyle(66)), 2);
    EXPECT_EQ(PvDoPlotStyleTraitRecord::brushStyle(KtPs::kFsUseObject), 0);

    // The replay: screened over the device background, pen style bits, brush style.
    PvDoRecordScene scene;
    // A white background repeats the first row of the table, so the pen must come out as 0x8080FF.
    scene.device.setBackgroundColor(0xFFFFFF);
    PvDoPlotStyleTraitRecord style;
    style.setColor(traitRed());
    style.setScreeing(50);
    style.setLineType(KtPs::LineType(5));
    style.setEndStyle(KtPs::kEndStyleSquare);
    style.setJoinStyle(KtPs::kJoinStyleMiter);
    style.setFillStyle(KtPs::FillStyle(66));
    EXPECT_TRUE(style.draw(scene.info));
    ASSERT_EQ(scene.renderer.calls.size(), 2u);
    EXPECT_EQ(scene.renderer.calls[0].color, 0x8080FFu);
    // The parts are separate bits joined into one value, 0x12107. The plot linetype number isn't
    // part of it and travels in the pattern.
    EXPECT_EQ(scene.renderer.calls[0].style, 7 | 0x100 | 0x2000 | 0x10000);
    EXPECT_EQ(scene.renderer.calls[0].pattern, 5);
    EXPECT_EQ(scene.renderer.calls[1].style, 2);
    EXPECT_TRUE(scene.info.traitCache.valid);

    // Gray and the thin plot pen; the object linetype is passed as 0.
    PvGiContextImpl plot;
    plot.setPlotGeneration(true);
    scene.view.setContext(&plot);
    PvDoPlotStyleTraitRecord gray;
    gray.setColor(traitRed());
    gray.setGray(true);
    EXPECT_TRUE(gray.draw(scene.info));
    // Each draw in this test adds a pen call and then a brush call, so the second draw owns calls
    // 2 and 3 and the third starts at 4.
    EXPECT_EQ(scene.renderer.calls[2].color, 0x4C4C4Cu);
    EXPECT_EQ(scene.renderer.calls[2].style, 0);
    EXPECT_EQ(scene.renderer.calls[2].pattern, 0);
    EXPECT_EQ(scene.renderer.calls[3].style, 0);

    // With plot styles off it is a plain trait record; without a view it answers false.
    scene.info.plotStylesOff = true;
    scene.info.traitCache.valid = false;
    EXPECT_TRUE(style.draw(scene.info));
    // The colour is plain red again: the screening of 50 is still set on the record but no longer
    // applied.
    EXPECT_EQ(scene.renderer.calls[4].color, 0x0000FFu);
    EXPECT_EQ(scene.renderer.calls[4].style, 0);
    scene.info.plotStylesOff = false;
    scene.info.view = nullptr;
    EXPECT_FALSE(style.draw(scene.info));
}

TEST(PvDoPlotStyleTraitRecord, CoordinateHelpers)
{
    // Both helpers round halves up, as 2.5 gives 3, and clamp instead of wrapping. roundPtToNoNeg
    // keeps to 0 up to the largest unsigned 32-bit value, setIntPt2d to the range of a signed
    // 32-bit int, so 5e9 ends at a different limit in each.
    const struct
    {
        double in;
        double noNeg;
        int rounded;
    } cases[] = {
            {-3.7, 0, -4},
            {5e-11, 0, 0},
            {2.5, 3, 3},
            {7.2, 7, 7},
            {5e9, 4294967295.0, 2147483647},
            {-5e9, 0, int(-2147483647 - 1)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        KtGePoint2d p(c.in, c.in);
        roundPtToNoNeg(p);
        EXPECT_EQ(p.x, c.noNeg);
        int out[2] = {};
        setIntPt2d(out, KtGePoint2d(c.in, -c.in));
        EXPECT_EQ(out[0], c.rounded);
    }

    KtGeMatrix3d m;
    // Each entry spells its own row and column, 21 being row 2, column 1, so a misplaced element
    // shows where it came from.
    for (unsigned int r = 0; r < 4; ++r)
        for (unsigned int col = 0; col < 4; ++col)
            m(r, col) = 10.0 * r + col;
    KtGeMatrix2d m2;
    zrutMatrix2dFromMatrix3d(m2, m);
    // Rows keep their index, but the last column of the 2d matrix is taken from column 3 of the 3d
    // one, so column 2 is left out.
    EXPECT_EQ(m2(0, 2), 3.0);
    EXPECT_EQ(m2(2, 1), 21.0);
    EXPECT_EQ(m2(1, 2), 13.0);

    KtGePoint2d inside(5, 5);
    // The return value tells whether the point had to be moved. One already within the limits
    // gives false.
    EXPECT_FALSE(fixPoint(inside, 10, 10));
    KtGePoint2d beyond(-1, 12);
    EXPECT_TRUE(fixPoint(beyond, 10, 10));
    EXPECT_EQ(beyond.x, 0.0);
    EXPECT_EQ(beyond.y, 10.0);
    KtGeExtents2d rect(KtGePoint2d(2, -4), KtGePoint2d(30, 8));
    EXPECT_TRUE(fixScreenRect(rect, 20, 10));
    EXPECT_EQ(rect.minPoint().y, 0.0);
    EXPECT_EQ(rect.maxPoint().x, 20.0);
    // The first call cut the rectangle to the 20 by 10 area, moving y from -4 to 0 and x from 30
    // to 20. A second call finds nothing left to change.
    EXPECT_FALSE(fixScreenRect(rect, 20, 10));
}
