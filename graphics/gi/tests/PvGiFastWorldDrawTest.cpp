// The fast world draw: what reaches the renderer of a drag, and what is reduced to outlines or
// left out.

#include "PvGiFastWorldDraw.h"

#include "ITavoProcInterrupter.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbHatch.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbRasterImage.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtGeLineSeg2d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGiClipBoundary.h"
#include "KtGiFaceData.h"
#include "KtShxFont.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGiFastDrawSupport.h"
#include "PvGiFixtureSupport.h"
#include "PvGiRenderWorldDraw.h"
#include "PvGiTestDrawables.h"
#include "PvGsHostServices.h"
#include "PvTagFillOutInfo.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Points = std::vector<KtGePoint3d>;

/// Answers DRAGMODE with the value set, and puts the host's answers back when it goes.
class DragModeHost
{
public:
    // Member initialisers run in declaration order, so the whole set of host services is copied
    // before the body replaces one of its answers.
    explicit DragModeHost(short value) : m_saved(PvGsHostServices::instance()), m_value(value)
    {
        // The lambda reads m_value through this each time it is called, so it is valid only while
        // this object lives; the destructor takes it out again.
        PvGsHostServices::instance().ktedGetVar = [this](const wchar_t *name, resbuf *out) {
            // Any other variable is refused with RS_ERROR, so a caller cannot take the drag mode
            // value for the answer to a different question.
            if (std::wstring(name) != L"DRAGMODE")
                return RS_ERROR;
            // The type tag has to agree with the union member filled on the next line, since a
            // reader of a resbuf picks the member by restype.
            out->restype = RB_SHORT;
            out->resval.rint = m_value;
            return RS_NORMAL;
        };
    }

    ~DragModeHost() { PvGsHostServices::instance() = m_saved; }

    // A copy would carry a lambda that still points at the first object, and its destructor would
    // put the services back a second time.
    DragModeHost(const DragModeHost &) = delete;
    DragModeHost &operator=(const DragModeHost &) = delete;

private:
    PvGsHostServices m_saved;
    short m_value;
};

/// Answers 1 to stop when told to.
class SwitchInterrupter : public ITavoProcInterrupter
{
public:
    // The flag is read on every call, so a test can switch it after the interrupter has been
    // handed over.
    int procControllerCall() const override { return stop ? 1 : 0; }

    bool stop = false;
};

/// A drawable whose layer, colour, attribute flags and drawing the test sets; its drawing is a
/// line from (0, 0) to (1, 0).
class FastDrawable : public PvGiTransientTestDrawable
{
public:
    // The layer is passed on even when it is null. The colour is passed on only from 0 upwards,
    // because 0 already means by block; the default of -1 leaves the colour of the traits as it
    // was.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override
    {
        traits->setLayer(layer);
        if (colorIndex >= 0)
            traits->setColor(static_cast<std::uint16_t>(colorIndex));
        return flags;
    }

    // Counts the call first, then runs the body, then draws the line. Whatever the body draws
    // therefore reaches the renderer before this drawable's own line.
    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        ++draws;
        if (body)
            body();
        const KtGePoint3d line[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)};
        return worldDraw->geometry().polyline(2, line);
    }

    KtDbObjectId layer;
    int colorIndex = -1;
    std::uint32_t flags = 0;
    // Runs inside worldDraw when set; an empty function is skipped. A test nests another draw call
    // here.
    std::function<void()> body;
    int draws = 0;
};

/// A raster image of 4 × 3 pixels whose clip boundary the test gives as it stands, in pixels.
class SizedImage : public KtDbRasterImage
{
public:
    KtGeVector2d imageSize(bool) const override { return KtGeVector2d(4, 3); }

    // Returns the member and not what setClipBoundary stored, so a test can make the image count
    // as clipped and still choose the points that are read back.
    const KtArray<KtGePoint2d> &clipBoundary() const override { return clip; }

    KtArray<KtGePoint2d> clip;
};

/// A multiline text that notes when it is asked to draw itself.
class NotingMText : public KtDbMText
{
public:
    // Paints nothing, so a shape in the renderer while this text is drawn must come from the fast
    // draw itself.
    bool worldDraw(KtGiWorldDraw *) override
    {
        ++draws;
        return true;
    }

    int draws = 0;
};

KtArray<KtGePoint2d> pixelPoints(std::vector<KtGePoint2d> points)
{
    KtArray<KtGePoint2d> out;
    for (const KtGePoint2d &p : points)
        out.append(p);
    return out;
}

/// A plan view of a drawing, and a fast world draw painting through a render world draw into
/// the recording renderer.
class PvGiFastWorldDrawTest : public ::testing::Test
{
protected:
    // Wires the chain from the fast draw through the render world draw to the recording renderer.
    // Both draws get the same view, and the view and renderer share one device, so a colour
    // expected from that device can be compared with the pen recorded.
    void SetUp() override
    {
        PvGiFixtureSupport::lookDown(view, 0);
        view.setDevice(&device);
        view.setViewport(0, 0, 100, 100);
        view.setPixelsPerUnit(2, 2);
        renderer.setDevice(&device);
        output.setRenderer(&renderer);
        output.setCurrentGsView(&view);
        fast.setOutputWorldDraw(&output);
        fast.setCurrentGsView(&view);
        fast.context()->setDatabase(drawing.db.get());
    }

    /// The points of the one shape painted, or none.
    Points onlyShape(const char *op = "polyline")
    {
        // A count other than one is a failure that does not stop the test. The empty list returned
        // then fails the caller's point comparison as well, and shapes[0] is not touched.
        if (renderer.shapes.size() != 1) {
            ADD_FAILURE() << renderer.shapes.size() << " shapes painted";
            return {};
        }
        // The renderer logs a polyline flagged as closed under another name, so the default op
        // accepts only outlines that close by repeating their first point, or stay open.
        EXPECT_EQ(renderer.shapes[0].op, op);
        return renderer.shapes[0].points;
    }

    /// An entity of the drawing's paper space, closed; its id.
    KtDbObjectId addToPaperSpace(KtDbEntity *entity)
    {
        // The block is opened for write because an entity is appended to it. Both entity and block
        // are closed before returning, so that drawEntity can open the entity by its id.
        const KtDbObjectId paper =
                KtDbSymbolUtilities::servicesPtr106()->blockPaperSpaceId(drawing.db.get());
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, paper, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)object->close();
        return id;
    }

    /// Opens the entity for read, draws it through the fast world draw and closes it.
    bool drawEntity(KtDbObjectId id)
    {
        // Goes through the id and not a kept pointer, because the entities were closed after they
        // were set up.
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        const bool drawn = fast.draw(KtDbEntity::cast(object));
        (void)object->close();
        return drawn;
    }

    // Members are destroyed from the last to the first, so the fast draw goes before the output,
    // renderer, view and device whose addresses it or its output was given. Keep this order when
    // adding members.
    PvDoTestDrawing drawing;
    PvFakeGsDevice device;
    PvFakeGsView view;
    PvGiFastDrawRenderer renderer;
    PvGiRenderWorldDraw output;
    PvGiFastWorldDraw fast;
};

} // namespace

// Runs polygons through both fill types and checks the closing point, then the smallest inputs and
// a missing output.
TEST_F(PvGiFastWorldDrawTest, PolygonsAreClosedAndOutlinedForFillTypeNever)
{
    struct Case
    {
        const char *name;
        Points given;
        KtGiFillType fill;
        const char *op; // null: nothing painted
        Points painted;
    };

    const Points open = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    const Points closed = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 0, 0}};
    const Case cases[] = {
            {"closed already", closed, kKtGiFillAlways, "polygon", closed},
            {"closing point appended", open, kKtGiFillAlways, "polygon", closed},
            {"fill type never", open, kKtGiFillNever, "polyline", closed},
            {"two points", {{0, 0, 0}, {4, 0, 0}}, kKtGiFillAlways, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        renderer.shapes.clear();
        // The fill type stays in the traits from one call to the next, so each case sets its own.
        fast.subEntityTraits().setFillType(c.fill);
        fast.polygonOut(static_cast<int>(c.given.size()), c.given.data());
        // Two points enclose no area, so the polygon is dropped and not turned into a line.
        if (!c.op) {
            EXPECT_TRUE(renderer.shapes.empty());
            continue;
        }
        EXPECT_TRUE(pvGiSamePoints(onlyShape(c.op), c.painted));
    }

    // A single point makes no segment, so nothing may be painted for it.
    renderer.shapes.clear();
    fast.polylineOut(1, open.data());
    EXPECT_TRUE(renderer.shapes.empty());
    // A polyline carrying a sub-entity marker is painted like any other.
    EXPECT_TRUE(fast.polyline(3, open.data(), nullptr, 7));
    // Unlike a polygon, a polyline gets no closing point: three points go in and the same three
    // come out.
    EXPECT_TRUE(pvGiSamePoints(onlyShape(), open));
    renderer.shapes.clear();
    // The last case left the fill type at always, so the polygon call below takes the filled
    // branch with no output set, and the polyline call covers the other one.
    fast.setOutputWorldDraw(nullptr);
    fast.polygonOut(3, open.data()); // nothing to paint into
    fast.polylineOut(3, open.data());
    EXPECT_TRUE(renderer.shapes.empty());
}

// Follows a by-layer colour to the pen: index 256 leads to the entity's layer, the view answers
// index 5 for that layer, and the device turns 5 into the colour value the pen must have.
TEST_F(PvGiFastWorldDrawTest, ChangedTraitsBecomeThePenOfTheResolvedColour)
{
    // Only the id matters here. The line's id serves as the key under which the view keeps the
    // layer traits.
    const KtDbObjectId layer = drawing.addLine();
    PvGiLayerTraitsData traits;
    traits.color.setColorIndex(5);
    view.setLayer(layer, traits);

    PvGiSubEntityTraitsImpl &entity = fast.subEntityTraits();
    entity.setLayer(layer);
    entity.setColor(256); // by layer
    entity.setLineWeight(KtDb::kLnWt050);
    // A linetype that is not null, so that the null id expected after the call shows it was reset.
    entity.setLineType(drawing.addLine());
    entity.setTraitsChanged(true);
    EXPECT_TRUE(fast.createTraitRecord());
    KtCmEntityColor five;
    five.setColorIndex(5);
    // The expected value comes from the same device the renderer uses, so the test does not depend
    // on the contents of the palette.
    const std::vector<unsigned int> pens = {device.getRGBColor(five, 0)};
    EXPECT_EQ(renderer.penColors(), pens);
    // The flag stays, and linetypes and lineweights are off for what follows.
    EXPECT_TRUE(entity.traitsChanged());
    EXPECT_TRUE(entity.lineTypeId().isNull());
    EXPECT_EQ(entity.lineWeight(), KtDb::kLnWt000);

    // With the flag cleared the call answers false and sets no pen, so the count stays at the one
    // from before.
    entity.setTraitsChanged(false);
    EXPECT_FALSE(fast.createTraitRecord());
    EXPECT_EQ(renderer.penColors().size(), 1u);
}

TEST_F(PvGiFastWorldDrawTest, DeviationIsFourTimesTheRegenerations)
{
    // An ordinary world draw with the same view gives the base value, so the two draws differ only
    // in the factor of four.
    PvGiWorldDrawImpl regen;
    regen.setCurrentGsView(&view);
    for (KtGiDeviationType type : {kKtGiMaxDevForCircle, kKtGiMaxDevForCurve}) {
        const double base = regen.deviation(type, KtGePoint3d(3, 4, 0));
        // Rules out a huge or infinite base, for which the factor would prove nothing: four times
        // infinity is still infinity.
        ASSERT_LT(base, 1e99);
        EXPECT_DOUBLE_EQ(fast.deviation(type, KtGePoint3d(3, 4, 0)), 4.0 * base);
    }

    // The fast draw's own sampling count is the one its circles use, and its own block
    // reference slot draws nothing.
    const PvGiWorldDrawImpl &sampler = fast;
    // The arctangent of 1 is a quarter of pi, so eight times it is a full turn of two pi.
    const double fullTurn = 8.0 * std::atan(1.0);
    // The same call is made through the derived type and through a reference to its base. Both
    // must give one count, or circles would be sampled differently depending on how the draw is
    // reached.
    EXPECT_EQ(fast.GetNumSampleOfCurve(KtGe::kCircArc3d, 0.0, fullTurn, 5.0),
              sampler.GetNumSampleOfCurve(KtGe::kCircArc3d, 0.0, fullTurn, 5.0));
    EXPECT_FALSE(fast.createReference(nullptr, nullptr, nullptr, KtCmEntityColor(), 1,
                                      KtGeScale3d(), KtGeMatrix3d()));
    EXPECT_TRUE(renderer.shapes.empty());
}

TEST_F(PvGiFastWorldDrawTest, HatchLoopsAreOutlinedAndTheirArraysFreed)
{
    const Points square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    // The two lists run in parallel: counts[i] is the number of points in the array loops[i].
    PvVector<KtGePoint3d *> loops;
    PvVector<int> counts;
    // Each loop is allocated with new[] and is not deleted in this test, because hatchOut takes
    // the arrays over.
    loops.push_back(new KtGePoint3d[2]{{0, 0, 0}, {1, 0, 0}}); // too short to outline
    counts.push_back(2);
    auto *loop = new KtGePoint3d[5];
    std::copy(square.begin(), square.end(), loop);
    loops.push_back(loop);
    counts.push_back(5);
    fast.hatchOut(loops, counts, new PvTagFillOutInfo);
    // The two-point loop would have made a second shape, which onlyShape reports. The square
    // already repeats its first point and comes out unchanged with five.
    EXPECT_TRUE(pvGiSamePoints(onlyShape(), square));
    // Both lists must come back empty, so that the caller is left with no pointers to arrays it no
    // longer owns.
    EXPECT_TRUE(loops.isEmpty());
    EXPECT_TRUE(counts.isEmpty());
}

// Draws the same six entities with DRAGMODE 2 and then 0. With 0 the line and the circle vanish,
// while the hatch, image, viewport and long text still paint.
TEST_F(PvGiFastWorldDrawTest, DragModeZeroLeavesOnlyTheOutlines)
{
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId lineId = drawing.add(line);
    auto *circle = new KtDbCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 5.0);
    const KtDbObjectId circleId = drawing.add(circle);

    auto *hatch = new KtDbHatch;
    const KtDbObjectId hatchId = drawing.add(hatch);
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, hatchId, KtDb::kForWrite), Tavo::eOk);
        auto *h = KtDbHatch::cast(object);
        h->setDatabaseDefaults(drawing.db.get());
        ASSERT_EQ(h->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
        // Four corners go in without a repeated one, while the outline expected below has five
        // points: the drawing closes the loop.
        KtArray<KtGePoint2d> vertices = pixelPoints({{0, 0}, {6, 0}, {6, 6}, {0, 6}});
        ASSERT_EQ(h->appendLoop(1, vertices, KtArray<double>()), Tavo::eOk);
        (void)h->close();
    }

    auto *image = new SizedImage;
    // The origin (10, 20) with sides of 40 and 30 puts the opposite corner at (50, 50), which
    // gives the frame expected below.
    ASSERT_TRUE(image->setOrientation(KtGePoint3d(10, 20, 0), KtGeVector3d(40, 0, 0),
                                      KtGeVector3d(0, 30, 0)));
    const KtDbObjectId imageId = drawing.add(image);

    auto *viewport = new KtDbViewport;
    // A centre of (50, 40) with width 20 and height 10 spans 40 to 60 in x and 35 to 45 in y.
    ASSERT_EQ(viewport->setCenterPoint(KtGePoint3d(50, 40, 0)), Tavo::eOk);
    ASSERT_EQ(viewport->setWidth(20), Tavo::eOk);
    ASSERT_EQ(viewport->setHeight(10), Tavo::eOk);
    const KtDbObjectId viewportId = addToPaperSpace(viewport);

    auto *text = new KtDbMText;
    ASSERT_EQ(text->setLocation(KtGePoint3d(0, 50, 0)), Tavo::eOk);
    ASSERT_EQ(text->setWidth(30), Tavo::eOk);
    // One character more than the longest text still left to draw itself, so this text takes the
    // path that paints a box.
    ASSERT_EQ(text->setContents(std::wstring(841, L'x').c_str()), Tavo::eOk);
    const KtDbObjectId textId = drawing.add(text);

    struct Case
    {
        const char *name;
        KtDbObjectId id;
        bool drawnWithDragModeOff;
        // The circle's points depend on the sampling and the text's box on the font, so neither
        // has fixed points to compare.
        Points outline; // empty: only counted
    };

    const Case cases[] = {
            {"line", lineId, false, {{0, 0, 0}, {10, 0, 0}}},
            {"circle", circleId, false, {}},
            {"hatch", hatchId, true, {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}, {0, 0, 0}}},
            {"raster image",
             imageId,
             true,
             {{10, 20, 0}, {50, 20, 0}, {50, 50, 0}, {10, 50, 0}, {10, 20, 0}}},
            {"viewport",
             viewportId,
             true,
             {{40, 35, 0}, {40, 45, 0}, {60, 45, 0}, {60, 35, 0}, {40, 35, 0}}},
            {"long multiline text", textId, true, {}},
    };
    for (short dragMode : {short(2), short(0)}) {
        // Made anew for each mode, so the host's own answers return at the end of every pass, also
        // when an ASSERT leaves the test early.
        DragModeHost host(dragMode);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dragMode ? " shown" : " outlines only"));
            renderer.shapes.clear();
            // The result is true also for the line and circle under DRAGMODE 0, where nothing is
            // painted. It therefore does not tell whether something was drawn; the recorded shapes
            // do.
            EXPECT_TRUE(drawEntity(c.id));
            if (dragMode == 0 && !c.drawnWithDragModeOff) {
                EXPECT_TRUE(renderer.shapes.empty());
                continue;
            }
            // Must stop the test on failure, since shapes[0] is read next. Only the first shape is
            // compared, so an entity may paint more after its outline.
            ASSERT_FALSE(renderer.shapes.empty());
            if (!c.outline.empty())
                EXPECT_TRUE(pvGiSamePoints(renderer.shapes[0].points, c.outline));
        }
    }
}

TEST_F(PvGiFastWorldDrawTest, MultilineTextOf841CharactersIsDrawnAsItsBox)
{
    // The two lengths on either side of the limit: 840 characters still call the text's own
    // worldDraw, 841 do not.
    for (const std::size_t length : {std::size_t(840), std::size_t(841)}) {
        SCOPED_TRACE(length);
        renderer.shapes.clear();
        NotingMText text;
        ASSERT_EQ(text.setLocation(KtGePoint3d(0, 50, 0)), Tavo::eOk);
        ASSERT_EQ(text.setWidth(30), Tavo::eOk);
        ASSERT_EQ(text.setContents(std::wstring(length, L'x').c_str()), Tavo::eOk);
        EXPECT_TRUE(fast.draw(&text));
        if (length == 840) {
            EXPECT_EQ(text.draws, 1);
            EXPECT_TRUE(renderer.shapes.empty());
            continue;
        }
        EXPECT_EQ(text.draws, 0);
        KtArray<KtGePoint3d> corners;
        text.getBoundingPoints(corners);
        ASSERT_EQ(corners.length(), 4);
        // The corners are joined as 0, 1, 3, 2 and back to 0. They come in two rows, so taking
        // them in array order would give a path that crosses itself.
        EXPECT_TRUE(pvGiSamePoints(onlyShape(),
                                   {corners[0], corners[1], corners[3], corners[2], corners[0]}));
    }
}

// Checks the pixel to world mapping of the clip boundary, and that the frame is used instead when
// the clip is switched off.
TEST_F(PvGiFastWorldDrawTest, RasterImageShowsItsClipBoundaryOrItsFrame)
{
    // The 4 × 3 pixels span (10, 20)-(50, 50): a pixel is 10 units square, and pixel row 0 is
    // at the top.
    struct Case
    {
        const char *name;
        std::vector<KtGePoint2d> clip;
        bool shown;
        Points outline;
    };

    const Points frame = {{10, 20, 0}, {50, 20, 0}, {50, 50, 0}, {10, 50, 0}, {10, 20, 0}};
    // Whole numbers are pixel centres, so x is 10 + 10 * (px + 0.5) and y is 50 - 10 * (py + 0.5).
    // Pixel point (0.5, 0.5) becomes (20, 40) and (2.5, 1.5) becomes (40, 30), the two opposite
    // corners from which the rectangle is completed.
    const Case cases[] = {
            {"two points: the rectangle",
             {{0.5, 0.5}, {2.5, 1.5}},
             true,
             {{20, 40, 0}, {20, 30, 0}, {40, 30, 0}, {40, 40, 0}, {20, 40, 0}}},
            {"two points, clip not shown", {{0.5, 0.5}, {2.5, 1.5}}, false, frame},
            {"a polygon: its points",
             {{-0.5, 2.5}, {3.5, 2.5}, {-0.5, -0.5}, {-0.5, 2.5}},
             true,
             {{10, 20, 0}, {50, 20, 0}, {10, 50, 0}, {10, 20, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        renderer.shapes.clear();
        SizedImage image;
        ASSERT_TRUE(image.setOrientation(KtGePoint3d(10, 20, 0), KtGeVector3d(40, 0, 0),
                                         KtGeVector3d(0, 30, 0)));
        // The full image outline, running half a pixel beyond the outer pixel centres. It is set
        // only to make the image count as clipped.
        KtArray<KtGePoint2d> whole =
                pixelPoints({{-0.5, -0.5}, {3.5, -0.5}, {3.5, 2.5}, {-0.5, 2.5}, {-0.5, -0.5}});
        ASSERT_EQ(image.setClipBoundary(KtDbRasterImage::kRect, whole), Tavo::eOk);
        ASSERT_TRUE(image.isClipped());
        image.setDisplayOpt(KtDbRasterImage::kClip, c.shown);
        // From here on clipBoundary answers these points, while the clipped state stays as
        // setClipBoundary left it.
        image.clip = pixelPoints(c.clip);
        EXPECT_TRUE(fast.rasterImage(&image));
        EXPECT_TRUE(pvGiSamePoints(onlyShape(), c.outline));
    }
}

TEST_F(PvGiFastWorldDrawTest, NothingIsDrawnOnAFrozenOrOffLayerOrForAnInvisibleDrawable)
{
    struct Case
    {
        const char *name;
        int layerFlags;
        std::uint32_t drawableFlags;
        bool drawn;
    };

    const Case cases[] = {
            {"shown", PvGiLayerTraitsData::kPlottable, 0, true},
            {"frozen layer", PvGiLayerTraitsData::kFrozen, 0, false},
            {"layer off", PvGiLayerTraitsData::kOff, 0, false},
            {"invisible", PvGiLayerTraitsData::kPlottable, 0x10, false},
    };
    // A mode other than 0, so that an empty result can only come from the layer or the drawable's
    // own flags.
    DragModeHost host(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        renderer.shapes.clear();
        FastDrawable drawable;
        // A fresh id for every case keeps the layer traits of one case from answering for the
        // next.
        drawable.layer = drawing.addLine();
        drawable.flags = c.drawableFlags;
        PvGiLayerTraitsData layer;
        layer.flags = c.layerFlags;
        view.setLayer(drawable.layer, layer);
        // A skipped drawable makes draw answer false and its worldDraw is not called at all, so
        // the work of producing its geometry is saved too.
        EXPECT_EQ(fast.draw(&drawable), c.drawn);
        EXPECT_EQ(drawable.draws, c.drawn ? 1 : 0);
        EXPECT_EQ(renderer.shapes.size(), c.drawn ? 1u : 0u);
    }
}

// Nests one draw inside another on the same fast draw, to check that the outer drawable's colour
// is lent to by-block contents and taken back afterwards.
TEST_F(PvGiFastWorldDrawTest, ACompoundDrawableLendsItsTraitsToItsContents)
{
    DragModeHost host(1);
    FastDrawable inner;
    inner.colorIndex = 0; // by block
    FastDrawable outer;
    outer.flags = 0x04;
    outer.colorIndex = 3;
    // Runs within the outer worldDraw, so the inner drawable is drawn while the outer one's traits
    // are in force.
    outer.body = [&] { EXPECT_TRUE(fast.draw(&inner)); };
    EXPECT_TRUE(fast.draw(&outer));
    EXPECT_EQ(inner.draws, 1);
    KtCmEntityColor three;
    three.setColorIndex(3);
    // The contents take the block's colour; the block's own line after them keeps it too.
    const std::vector<unsigned int> pens = {device.getRGBColor(three, 0),
                                            device.getRGBColor(three, 0)};
    // The first pen belongs to the inner line, whose index 0 resolves to the outer 3. The second
    // is set for the outer line, drawn after the body returns.
    EXPECT_EQ(renderer.penColors(), pens);
    // Back at the default once the outer drawable is done; otherwise the next by-block drawable
    // would inherit colour 3.
    EXPECT_EQ(fast.getByBlockTraits().trueColor().colorIndex(),
              PvGiSubEntityTraitsImpl().trueColor().colorIndex());
}

TEST_F(PvGiFastWorldDrawTest, ShellsAreDrawnAsTheLoopsOfTheirVisibleFaces)
{
    const Points vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    // Two faces: the square, and a triangle that is hidden.
    const std::vector<int> faces = {4, 0, 1, 2, 3, 3, 1, 4, 2};
    // One entry for each face, not for each vertex: the square is shown, the triangle is not.
    std::uint8_t visibility[] = {1, 0};
    KtGiFaceData faceData;
    faceData.setVisibility(visibility);
    // The size passed is the length of the face list, 9 entries here, and not the number of faces,
    // which is 2.
    fast.shellProc(5, vertices.data(), static_cast<int>(faces.size()), faces.data(), nullptr,
                   &faceData, nullptr);
    EXPECT_TRUE(
            pvGiSamePoints(onlyShape(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    // The helper serves one shell only and must not stay current after the call.
    EXPECT_EQ(fast.currentShellHelper(), nullptr);

    struct Case
    {
        const char *name;
        std::vector<int> faces;
    };

    // The first list announces four indices and holds three. The second names vertex 7 where the
    // five vertices end at index 4. Neither may paint even part of a face.
    const Case broken[] = {
            {"a loop past the list", {4, 0, 1, 2}},
            {"a vertex that does not exist", {3, 0, 1, 7}},
    };
    for (const Case &c : broken) {
        SCOPED_TRACE(c.name);
        renderer.shapes.clear();
        fast.shellProc(5, vertices.data(), static_cast<int>(c.faces.size()), c.faces.data(),
                       nullptr, nullptr, nullptr);
        EXPECT_TRUE(renderer.shapes.empty());
    }

    SwitchInterrupter interrupter;
    interrupter.stop = true;
    fast.setInterrupter(&interrupter);
    EXPECT_TRUE(fast.regenAbort());
    renderer.shapes.clear();
    // The same faces without visibility data, so both would be painted; only the interrupter keeps
    // the renderer empty.
    fast.shellProc(5, vertices.data(), static_cast<int>(faces.size()), faces.data(), nullptr,
                   nullptr, nullptr);
    EXPECT_TRUE(renderer.shapes.empty());
    // The abort leaves the shell early, and the helper must be cleared on that way out too.
    EXPECT_EQ(fast.currentShellHelper(), nullptr);
}

// Contours and score lines take different routes. Contours keep model coordinates and rely on a
// transform pushed on the renderer, while score lines arrive already transformed.
TEST_F(PvGiFastWorldDrawTest, FillPathsAreOutlinedUnderTheModelTransform)
{
    KtGeMatrix3d shift;
    shift.setToTranslation(KtGeVector3d(5, 0, 0));
    ASSERT_TRUE(fast.pushModelTransform(shift));

    auto glyph = std::make_shared<KtGiPolyPolygon3d>();
    glyph->points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
    // The seven points are used up by 4 + 3, so nothing is left for the third count. The two
    // contours before it are still painted.
    glyph->counts = {4, 3, 9}; // the last count asks for more points than there are
    fast.fillPath(glyph, nullptr, false);
    // The contours go in model coordinates under the renderer's transform.
    EXPECT_EQ(renderer.log, std::vector<std::string>({"push", "polyline", "polyline", "pop"}));
    ASSERT_EQ(renderer.shapes.size(), 2u);
    // The second contour starts at point index 4. Its x is still 2 and not 7, which shows that the
    // shift was not applied to the points themselves.
    EXPECT_TRUE(pvGiSamePoints(renderer.shapes[1].points, {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}}));

    renderer.shapes.clear();
    const KtGePoint3d underline[2] = {KtGePoint3d(0, -1, 0), KtGePoint3d(3, -1, 0)};
    fast.fillPath(nullptr, underline, true);
    // The shift of 5 is applied to the line: x runs from 0 to 3 in the model and from 5 to 8 here.
    EXPECT_TRUE(pvGiSamePoints(onlyShape(), {{5, -1, 0}, {8, -1, 0}}));
    EXPECT_TRUE(fast.popModelTransform());

    // Under a clip boundary, outlines and lines are cut to it.
    KtGiClipBoundary boundary;
    // Two points stand for the opposite corners of a rectangle, here the square from (0, 0) to (2,
    // 2).
    boundary.m_points.append(KtGePoint2d(0, 0));
    boundary.m_points.append(KtGePoint2d(2, 2));
    ASSERT_TRUE(fast.pushClipBoundary(&boundary));
    renderer.shapes.clear();
    auto triangle = std::make_shared<KtGiPolyPolygon3d>();
    // The slanted side lies on x + y = 3 and cuts off the corner (2, 2), so the result is neither
    // the triangle nor the whole square. The test therefore checks only that each point lies
    // within the square.
    triangle->points = {{-1, -1, 0}, {4, -1, 0}, {-1, 4, 0}, {-1, -1, 0}};
    triangle->counts = {4};
    fast.fillPath(triangle, nullptr, false);
    ASSERT_EQ(renderer.shapes.size(), 1u);
    for (const KtGePoint3d &p : renderer.shapes[0].points) {
        EXPECT_TRUE(p.x > -1e-9 && p.x < 2 + 1e-9 && p.y > -1e-9 && p.y < 2 + 1e-9)
                << p.x << ", " << p.y;
    }
    renderer.shapes.clear();
    const KtGePoint3d across[2] = {KtGePoint3d(-1, 1, 0), KtGePoint3d(3, 1, 0)};
    fast.fillPath(nullptr, across, true);
    // The line from x = -1 to x = 3 is cut at both edges of the square, leaving 0 to 2.
    EXPECT_TRUE(pvGiSamePoints(onlyShape(), {{0, 1, 0}, {2, 1, 0}}));
    fast.popClipBoundary();
}

TEST_F(PvGiFastWorldDrawTest, APaperSpaceViewportClippedByAnEntityDrawsItself)
{
    auto *viewport = new KtDbViewport;
    ASSERT_EQ(viewport->setCenterPoint(KtGePoint3d(50, 40, 0)), Tavo::eOk);
    ASSERT_EQ(viewport->setWidth(20), Tavo::eOk);
    ASSERT_EQ(viewport->setHeight(10), Tavo::eOk);
    // The id of a line is enough here, since the test needs the viewport only to name a clip
    // entity and have that clipping on.
    ASSERT_EQ(viewport->setNonRectClipEntityId(drawing.addLine()), Tavo::eOk);
    ASSERT_EQ(viewport->setNonRectClipOn(), Tavo::eOk);
    const KtDbObjectId id = addToPaperSpace(viewport);
    // Its own drawing leaves the outline to the clip entity: no frame is drawn for it.
    EXPECT_TRUE(drawEntity(id));
    // The same viewport without a clip entity paints its frame in the DRAGMODE test, so the empty
    // list is due to the clip entity.
    EXPECT_TRUE(renderer.shapes.empty());
}
