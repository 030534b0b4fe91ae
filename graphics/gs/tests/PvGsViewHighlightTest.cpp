// Drawing one entity over a view, the highlight bits and pass, the viewport frame, the display
// record spaces and the lineweight an entity is drawn with.

#include "ITavoProcInterrupter.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectPointer.h"
#include "KtDbViewport.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDisplayRecord.h"
#include "PvDoDrawInfo.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvGiTestDrawables.h"
#include "PvGrStateTestRenderer.h"
#include "PvGsAutoChangeLineType.h"
#include "PvGsEntityLineWeight.h"
#include "PvGsEnvironment.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pvhl {

/// Records the state calls of a draw over the view.
class Renderer : public PvGrStateTestRenderer
{
public:
    using PvGrBaseRenderer::setClipRgn;

    // Keeps the pointer as well as a copy of the box. A null region resets the box to its default,
    // which is how the tests see that the clip was taken off.
    void setClipRgn(CGrPolygonRegion *region) override
    {
        clip = region;
        clipBox = CGrDCRect();
        if (region)
            region->getRegionBox(clipBox);
    }

    void beginDraw(KtGsView *) override { ++begins; }

    void endDraw() override { ++ends; }

    // Only notes the rectangle and repaints nothing, so each request to repair the screen can be
    // checked by its position.
    bool invalidate(const KtGsDCRect &rect) override
    {
        invalidated.push_back(rect);
        return true;
    }

    // Counts the call and then lets the base do the real work, so the transform stack behaves as
    // usual while the tests compare pushes with pops.
    bool pushModelTransform(const KtGeMatrix3d &transform) override
    {
        ++pushes;
        return PvGrBaseRenderer::pushModelTransform(transform);
    }

    bool popModelTransform() override
    {
        ++pops;
        return PvGrBaseRenderer::popModelTransform();
    }

    CGrPolygonRegion *clip = nullptr;
    CGrDCRect clipBox;
    int begins = 0;
    int ends = 0;
    int pushes = 0;
    int pops = 0;
    std::vector<KtGsDCRect> invalidated;
};

/// What a display object saw of the draw info and the renderer when it was drawn.
struct Seen
{
    std::string name;
    KtDbObjectId entity;
    // A copy of the indexes, because the draw info's own filter is emptied again after the draw.
    std::vector<int> filter;
    unsigned int drawMode = 0;
    // Stays -1 when the draw info names no view, which no render mode checked here equals.
    int viewMode = -1;
    bool pass = false;
    int passMode = -1;
    bool in3d = false;
    bool bySubEntity = false;
    bool direct = false;
    bool clipped = false;
    const ITavoProcInterrupter *interrupter = nullptr;
};

/// A display object that logs its draws into a shared list.
class Probe : public PvDoDisplayObject
{
public:
    Probe(std::string name, std::vector<Seen> &log, Renderer &renderer)
        : m_name(std::move(name)), m_log(log), m_renderer(renderer)
    {}

    // Paints nothing and notes the state at the moment of the draw. The view puts the mode, clip,
    // filter and interrupter back before its call returns, so this is the only place where they
    // can be seen.
    bool draw(PvDoDrawInfo &info, std::vector<PvDoDisplayObject *> *) override
    {
        Seen s;
        s.name = m_name;
        s.entity = info.currentEntity;
        s.filter.assign(info.subEntityFilter.begin(), info.subEntityFilter.end());
        s.drawMode = m_renderer.drawMode;
        s.viewMode = info.view ? info.view->mode() : -1;
        s.pass = info.highlightPass;
        s.passMode = info.highlightMode;
        s.in3d = info.highlight3d;
        s.bySubEntity = info.subEntityFlag;
        s.direct = m_renderer.gdi;
        s.clipped = m_renderer.clip != nullptr;
        s.interrupter = info.getInterrupter();
        m_log.push_back(s);
        return true;
    }

    // Answers for the one id set in recordsOf and refuses all others. With it a probe can play a
    // parent whose records stand for a part that has no display object of its own.
    bool getRecordsWithId(KtDbObjectId id, PvVector<PvDoDisplayRecord *> &out) override
    {
        if (id != recordsOf)
            return false;
        for (auto *r : records)
            out.push_back(r);
        return true;
    }

    KtDbObjectId recordsOf;
    std::vector<PvDoDisplayRecord *> records; ///< not owned

private:
    std::string m_name;
    std::vector<Seen> &m_log;
    Renderer &m_renderer;
};

/// A record that says whether it is part of a polyline and keeps its flags.
class Record : public PvDoDisplayRecord
{
public:
    explicit Record(bool subPolyline) : m_sub(subPolyline) {}

    bool isSubPlineRecord() override { return m_sub; }

    unsigned int getFlag() override { return m_flags; }

    // Adds bits and leaves the others as they are, and removeFlag clears only the bits it is
    // given, so a test can see exactly which bits a highlight touches.
    void addFlag(int flag) override { m_flags |= static_cast<unsigned int>(flag); }

    void removeFlag(int flag) override { m_flags &= ~static_cast<unsigned int>(flag); }

    bool draw(PvDoDrawInfo &) override { return true; }

    // The copy keeps the kind of the record but starts with no flags.
    PvDoDisplayRecord *copy() override { return new Record(m_sub); }

    void transform(const PvGrMatrix3d &) override {}

    bool calExtents(KtGeExtents3d &, const PvGrMatrix3d &) override { return false; }

    bool isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &, long long &) override
    {
        return false;
    }

private:
    bool m_sub;
    unsigned int m_flags = 0;
};

/// A device whose pixel width of a lineweight is a fifth of it and that may name an overall
/// view.
class Device : public PvFakeGsDevice
{
public:
    // Whole-number division: a weight of 50 becomes 10 pixels.
    int getLineWeight(int lineweight) const override { return lineweight / 5; }

    KtGsView *overallView() const override { return overall; }

    // Null unless a test sets it, which stands for a device without an overall view.
    KtGsView *overall = nullptr;
};

/// A view that counts its updates and regenerates drawables into probes.
class View : public PvGsViewImpl
{
public:
    // Sets the device directly, without adding the view to it, so the device does not list this
    // view.
    void attach(PvGsDeviceImpl *device) { m_pDevice = device; }

    // Writes the mode field itself, so nothing else that a change of mode may set off happens in
    // the test.
    void setRenderMode(int mode) { m_mode = mode; }

    void setWindow(unsigned short id) { m_windowId = id; }

    /// The viewport number, as the window id and as the database viewport's number.
    void setNumber(int number)
    {
        m_windowId = static_cast<unsigned short>(number);
        m_viewNumb = number;
    }

    // Sets the two corners from which the limit matrices are computed.
    void setBoundary(const KtGePoint3d &low, const KtGePoint3d &high)
    {
        m_virtualMin = low;
        m_virtualMax = high;
    }

    void setShown(KtDbObjectId id) { m_clientViewInfo.viewportObjectId = id; }

    // Only counts. When drawEntity chooses to update the view instead of drawing over it, the
    // count goes up and no probe is drawn by the update itself.
    void updateGsView() override { ++updates; }

    // Notes the database and then builds the traits as usual, so that one entry in the list stands
    // for one build.
    bool initLayerInfo(KtDbDatabase *database) override
    {
        layerBuilds.push_back(database);
        return PvGsViewImpl::initLayerInfo(database);
    }

    using PvGsViewImpl::regenDrawable;

    // With makeProbe set, the base is not asked and the drawable is replaced by a new probe;
    // without it the real regeneration runs. The declaration above keeps the overload that takes
    // an id visible, which this override would otherwise hide.
    PvDoDisplayObject *regenDrawable(KtGiDrawable *drawable) override
    {
        ++regens;
        if (!makeProbe)
            return PvGsViewImpl::regenDrawable(drawable);
        return makeProbe();
    }

    // Hands out whatever the test has set. Null is the default, and regenerating by id then gives
    // nothing.
    void getWorldDraw(PvGiWorldDrawImpl **out) override { *out = worldDraw; }

    int updates = 0;
    int regens = 0;
    /// The databases the layer traits were built from.
    std::vector<KtDbDatabase *> layerBuilds;
    std::function<PvDoDisplayObject *()> makeProbe;
    PvGiWorldDrawImpl *worldDraw = nullptr;
};

/// A wireframe view of model space on a 200 × 100 device with a manager, a display-object root
/// holding [space, line] for three lines, and a recording renderer.
struct Scene
{
    Scene()
    {
        space = drawing.db->currentSpaceId();
        for (int i = 0; i < 3; ++i)
            lines[i] =
                    drawing.addLine(KtGePoint3d(10.0 * i, 0, 0), KtGePoint3d(10.0 * i + 5, 5, 0));
        // The device gets its manager and renderer before the view is attached to it, and the view
        // gets its viewport before its display-object root is made.
        device.setManager(&manager);
        device.setRenderer(&renderer);
        device.setSize(200, 100);
        renderer.setDevice(&device);
        view.attach(&device);
        view.setViewport(KtGsDCRect{{0, 0}, {200, 100}});
        // The root is stored by the assignment inside the call, so the scene and the manager refer
        // to the same object.
        doManager()->addViewAndDispplayObject(&view, root = doManager()->createDisplayObject());
        auto *spaceObject = new PvDoComplexDisplayObject;
        EXPECT_TRUE(root->addWorldDrawDisplayObject(space, spaceObject));
        spaceDo = spaceObject;
        for (int i = 0; i < 3; ++i) {
            probes[i] = new Probe("line" + std::to_string(i), log, renderer);
            // Each probe is filed under the id of its line, so a path of space and line leads from
            // the root through spaceDo to the probe.
            EXPECT_TRUE(spaceDo->addWorldDrawDisplayObject(lines[i], probes[i]));
        }
    }

    PvDoManager *doManager() { return manager.displayObjectManager(); }

    // The ids run from the outside in: the space first and the entity last. The view follows them
    // down the display objects in that order.
    PvVector<KtDbObjectId> path(int line) const
    {
        PvVector<KtDbObjectId> p;
        p.push_back(space);
        p.push_back(lines[line]);
        return p;
    }

    /// Records extents for the line as the regeneration would.
    void recordExtents(int line, const KtGeExtents3d &box)
    {
        KtDbObjectPointer<KtDbObject> object(lines[line], KtDb::kForRead);
        // A failure here ends this helper only and not the test that called it.
        ASSERT_EQ(object.openStatus(), Tavo::eOk);
        // The manager is given a local copy, so the caller's box stays as it was.
        KtGeExtents3d copy = box;
        doManager()->setDrawableExtent(object.object(), copy);
    }

    // Declared first and so destroyed last: the drawing outlives the manager, the view and the
    // renderer that work on its entities.
    PvDoTestDrawing drawing;
    PvGsManagerImpl manager;
    Renderer renderer;
    Device device;
    View view;
    std::vector<Seen> log;
    KtDbObjectId space;
    KtDbObjectId lines[3];
    PvDoDisplayObject *root = nullptr;
    PvDoDisplayObject *spaceDo = nullptr;
    Probe *probes[3] = {};
};

PvVector<int> ints(std::initializer_list<int> values)
{
    PvVector<int> v;
    for (int x : values)
        v.push_back(x);
    return v;
}

// Turns the indexes into a standard vector, so that they can be compared with a literal list.
std::vector<int> list(const PvVector<int> &v)
{
    return std::vector<int>(v.begin(), v.end());
}

/// drawEntity with sub-entity indexes.
void drawSub(PvGsViewImpl &view, const PvVector<KtDbObjectId> &path, unsigned int flags,
             std::initializer_list<int> indexes)
{
    // A named list is needed because drawEntity takes its address; it lives until the call has
    // returned.
    const PvVector<int> held = ints(indexes);
    view.drawEntity(path, flags, nullptr, &held);
}

/// An interrupter that never stops.
struct GoOn : ITavoProcInterrupter
{
    int procControllerCall() const override { return 0; }
};

TEST(PvGsViewHighlight, SubEntityListKeepsOrderDropsDuplicatesAndRemovesEmptiedEntries)
{
    Scene s;
    // Looks an entry up by its place in the list. When an earlier entry is removed, the later ones
    // move down, so the same index can stand for another path further on.
    auto info = [&](int i) { return list(s.view.highlightInfos()[i].subEntityIndexes); };

    drawSub(s.view, s.path(0), 0x21, {3, 5});
    // The path has an entry already and index 5 is in it, so neither a second entry nor a second 5
    // may appear.
    drawSub(s.view, s.path(0), 0x21, {5});
    ASSERT_EQ(s.view.highlightInfos().size(), 1u);
    EXPECT_EQ(info(0), (std::vector<int>{3, 5}));

    drawSub(s.view, s.path(1), 0x21, {7});
    // Without the lowest flag bit the call takes indexes away: from 3 and 5 the 3 goes and 5
    // remains, and the unknown 9 changes nothing.
    drawSub(s.view, s.path(0), 0x20, {3, 9}); // 9 is not held
    ASSERT_EQ(s.view.highlightInfos().size(), 2u);
    EXPECT_EQ(info(0), (std::vector<int>{5}));
    drawSub(s.view, s.path(0), 0x20, {5});
    ASSERT_EQ(s.view.highlightInfos().size(), 1u) << "emptied entry removed";
    // The entry of the second line has moved up to place 0, since that of the first line lost its
    // last index and was removed.
    EXPECT_EQ(info(0), (std::vector<int>{7}));

    drawSub(s.view, s.path(1), 0x21, {8});
    // The entry holds 7 and 8 but not 0. The index 0 is therefore not looked up like the others
    // but stands for the whole entity.
    drawSub(s.view, s.path(1), 0x20, {0});
    EXPECT_TRUE(s.view.highlightInfos().empty()) << "[0] removes the whole entry";
    drawSub(s.view, s.path(2), 0x20, {4});
    EXPECT_TRUE(s.view.highlightInfos().empty()) << "clearing without an entry adds none";

    // An entry with a longer path does not stand for a shorter one.
    const KtDbObjectId outer = s.drawing.addLine();
    // Gives the path a third level: a display object under the space that holds another probe for
    // the second line.
    auto *complex = new PvDoComplexDisplayObject;
    ASSERT_TRUE(complex->addWorldDrawDisplayObject(s.lines[1], new Probe("in", s.log, s.renderer)));
    ASSERT_TRUE(s.spaceDo->addWorldDrawDisplayObject(outer, complex));
    PvVector<KtDbObjectId> shorter;
    shorter.push_back(s.space);
    shorter.push_back(outer);
    PvVector<KtDbObjectId> longer = shorter;
    longer.push_back(s.lines[1]);
    drawSub(s.view, longer, 0x21, {1});
    // The shorter path is the beginning of the longer one. If a common beginning were enough to
    // match, the 2 would be added to the first entry and only one entry would exist.
    drawSub(s.view, shorter, 0x21, {2});
    ASSERT_EQ(s.view.highlightInfos().size(), 2u);
    EXPECT_EQ(info(0), (std::vector<int>{1}));
    EXPECT_EQ(info(1), (std::vector<int>{2}));
}

TEST(PvGsViewHighlight, DrawEntityDrawsOverTheScreenAndPutsEverythingBack)
{
    Scene s;
    s.view.setWindow(2); // a floating viewport draws directly
    // With extents on record the view can repair just the area around the entity; without them it
    // has to invalidate the whole viewport.
    s.recordExtents(1, KtGeExtents3d(KtGePoint3d(20.5, 30, 0), KtGePoint3d(30.5, 40, 0)));
    // One pixel a unit, device y = 100 - world y.
    s.view.setView(KtGePoint3d(100, 50, 1), KtGePoint3d(100, 50, 0), KtGeVector3d(0, 1, 0), 200,
                   100);
    GoOn goOn;
    const ITavoProcInterrupter *interrupter = &goOn;
    const ITavoProcInterrupter *before = s.view.drawInfo()->getInterrupter();
    // Differs from the 0x11 used during the draw, so the restore can be checked.
    s.renderer.drawMode = 4;

    KtGeMatrix3d shift;
    shift(0, 3) = 1.0;
    // The indexes reach the probe through the draw info's filter, which has to be empty again
    // after the call.
    const PvVector<int> indexes = ints({2, 6});
    s.view.drawEntity(s.path(1), 0x11, &shift, &indexes, interrupter);

    ASSERT_EQ(s.log.size(), 1u);
    const Seen &seen = s.log[0];
    EXPECT_EQ(seen.name, "line1");
    EXPECT_EQ(seen.drawMode, 0x11u) << "the flags are the draw mode";
    EXPECT_EQ(seen.viewMode, 0) << "drawn in mode 0";
    EXPECT_EQ(seen.filter, (std::vector<int>{2, 6}));
    EXPECT_TRUE(seen.bySubEntity);
    EXPECT_TRUE(seen.direct);
    EXPECT_TRUE(seen.clipped);
    EXPECT_EQ(seen.interrupter, interrupter);
    EXPECT_EQ(s.renderer.clipBox.right - s.renderer.clipBox.left, 0)
            << "the clip is taken off again";

    // Everything is put back.
    EXPECT_EQ(s.renderer.drawMode, 4u);
    EXPECT_FALSE(s.renderer.gdi);
    EXPECT_EQ(s.renderer.clip, nullptr);
    // One push for the matrix passed in and one pop for it. An unmatched push would shift
    // everything drawn later.
    EXPECT_EQ(s.renderer.pushes, 1);
    EXPECT_EQ(s.renderer.pops, 1);
    EXPECT_EQ(s.renderer.begins, 1);
    EXPECT_EQ(s.renderer.ends, 1);
    EXPECT_TRUE(s.view.drawInfo()->subEntityFilter.isEmpty());
    EXPECT_FALSE(s.view.drawInfo()->subEntityFlag);
    EXPECT_EQ(s.view.drawInfo()->getInterrupter(), before);
    // The draw info keeps a transform of its own beside the renderer's, and it must be gone as
    // well.
    EXPECT_EQ(s.view.drawInfo()->topModelTransform(), nullptr);

    // The entity's device box (20.5..30.5, 60..70) truncated, then two pixels of margin.
    ASSERT_EQ(s.renderer.invalidated.size(), 1u);
    // World y 30 to 40 becomes device y 70 to 60. In x, 20.5 and 30.5 are cut to 20 and 30. Two
    // pixels of margin then give 18 to 32 across and 58 to 72 down.
    const KtGsDCRect &r = s.renderer.invalidated[0];
    EXPECT_EQ(r.m_min.x, 18);
    EXPECT_EQ(r.m_min.y, 58);
    EXPECT_EQ(r.m_max.x, 32);
    EXPECT_EQ(r.m_max.y, 72);
}

TEST(PvGsViewHighlight, WhatDrawEntityDrawsDependsOnFlagsModeAndIndexes)
{
    struct Case
    {
        const char *what;
        int mode;
        bool perspective;
        unsigned int flags;
        bool indexes;
        int updates;    // the view updated instead
        size_t draws;   // the entity drawn over the screen
        bool wholeView; // the whole viewport invalidated
    };

    const Case cases[] = {
            {"shaded without indexes repaints", 3, false, 0x01, false, 1, 0, true},
            {"perspective without indexes repaints", 0, true, 0x01, false, 1, 0, true},
            {"0x02 draws over a shaded view", 3, false, 0x03, false, 0, 1, true},
            {"0x20 draws over a shaded view and keeps the screen", 3, false, 0x21, false, 0, 1,
             false},
            {"indexes in a shaded view update and run the pass", 3, false, 0x21, true, 1, 1, true},
            {"wireframe draws over, no extents: the whole view", 0, false, 0x01, false, 0, 1, true},
            {"0x08 keeps the screen", 0, false, 0x09, false, 0, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row, so that updates, draws and invalidated rectangles all start
        // from nothing.
        Scene s;
        s.view.setRenderMode(c.mode);
        if (c.perspective)
            s.view.setView(KtGePoint3d(0, 0, 10), KtGePoint3d::kOrigin, KtGeVector3d(0, 1, 0), 10,
                           10, KtGsView::kPerspective);
        const PvVector<int> one = ints({1});
        // The indexes are passed only where the row asks for them: in a shaded view a null list
        // leads to a repaint, while a given one leads to an update followed by the highlight pass.
        s.view.drawEntity(s.path(0), c.flags, nullptr, c.indexes ? &one : nullptr);
        EXPECT_EQ(s.view.updates, c.updates);
        EXPECT_EQ(s.log.size(), c.draws);
        // Looks at the last rectangle only, and only at its horizontal range: from 0 to 200 is the
        // full width of the viewport.
        const bool whole = !s.renderer.invalidated.empty()
                           && s.renderer.invalidated.back().m_max.x == 200
                           && s.renderer.invalidated.back().m_min.x == 0;
        EXPECT_EQ(whole, c.wholeView);
        // Rows that keep the screen must not invalidate even a small rectangle.
        if (!c.wholeView)
            EXPECT_TRUE(s.renderer.invalidated.empty());
        if (c.draws && !c.indexes)
            EXPECT_EQ(s.log[0].viewMode, 0) << "drawn over in mode 0";
        // Drawing over the view uses mode 0 for a while, so the mode of the row has to be back at
        // the end.
        EXPECT_EQ(s.view.mode(), c.mode);
    }
}

TEST(PvGsViewHighlight, MissingPiecesDrawNothing)
{
    Scene s;
    PvVector<KtDbObjectId> broken;
    broken.push_back(s.space);
    // The line exists in the drawing but was never given a display object, so the path breaks at
    // its last id.
    broken.push_back(s.drawing.addLine()); // no display object
    s.view.drawEntity(broken, 0x21);
    s.view.hide();
    // The path is good here. The hidden view alone has to stop the draw, just as the missing
    // renderer does below.
    s.view.drawEntity(s.path(0), 0x21);
    s.view.show();
    s.device.setRenderer(nullptr);
    s.view.drawEntity(s.path(0), 0x21);
    EXPECT_TRUE(s.log.empty());
    EXPECT_TRUE(s.renderer.invalidated.empty());

    // Each of these calls must return early, because without a device there is no renderer and no
    // manager to reach.
    View alone; // no device
    alone.drawEntity(s.path(0), 0x21);
    alone.drawHighlight();
    EXPECT_FALSE(alone.highlight(s.path(0), true, false));
    EXPECT_EQ(alone.regenDrawable(KtDbObjectId()), nullptr);
}

TEST(PvGsViewHighlight, LineweightGrowsTheInvalidatedRectangle)
{
    Scene s;
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(s.drawing.db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"Heavy"), Tavo::eOk);
    layer->setLineWeight(KtDb::kLnWt050);
    ASSERT_EQ(layers->add(layer), Tavo::eOk);
    const KtDbObjectId layerId = layer->objectId();
    ASSERT_EQ(layer->close(), Tavo::eOk);
    ASSERT_EQ(layers->close(), Tavo::eOk);
    {
        KtDbObjectPointer<KtDbEntity> line(s.lines[0], KtDb::kForWrite);
        ASSERT_EQ(line->setLayer(layerId), Tavo::eOk);
        // The line takes its weight from the layer, so the view has to look the layer up to find
        // the 50.
        ASSERT_EQ(line->setLineWeight(KtDb::kLnWtByLayer), Tavo::eOk);
    }
    s.recordExtents(0, KtGeExtents3d(KtGePoint3d(50, 40, 0), KtGePoint3d(60, 50, 0)));
    s.view.setView(KtGePoint3d(100, 50, 1), KtGePoint3d(100, 50, 0), KtGeVector3d(0, 1, 0), 200,
                   100); // one pixel per unit, y down from 100

    s.view.drawEntity(s.path(0), 0x01);
    // The only change between the two draws: the same line and extents are used, so the difference
    // between the rectangles comes from the lineweight alone.
    s.device.addEnvironment().lineWeightDisplay = true;
    s.view.drawEntity(s.path(0), 0x01);

    ASSERT_EQ(s.renderer.invalidated.size(), 2u);
    // Both draws are done before these references are taken, because a further entry could move
    // the vector's contents.
    const KtGsDCRect &plain = s.renderer.invalidated[0];
    const KtGsDCRect &heavy = s.renderer.invalidated[1];
    // The box runs from 50 to 60 in x, and the usual margin of two pixels gives 48 to 62.
    EXPECT_EQ(plain.m_min.x, 48);
    EXPECT_EQ(plain.m_max.x, 62);
    // Weight 50 is 10 pixels on this device: 5 on every side.
    EXPECT_EQ(heavy.m_min.x, plain.m_min.x - 5);
    EXPECT_EQ(heavy.m_max.x, plain.m_max.x + 5);
    EXPECT_EQ(heavy.m_min.y, plain.m_min.y - 5);
    EXPECT_EQ(heavy.m_max.y, plain.m_max.y + 5);
}

TEST(PvGsViewHighlight, EntityLineWeightFollowsLayerBlockAndReferencedEntities)
{
    PvDoTestDrawing drawing;
    KtDbDatabase *db = drawing.db.get();
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"L50"), Tavo::eOk);
    layer->setLineWeight(KtDb::kLnWt050);
    ASSERT_EQ(layers->add(layer), Tavo::eOk);
    const KtDbObjectId layer50 = layer->objectId();
    ASSERT_EQ(layer->close(), Tavo::eOk);
    ASSERT_EQ(layers->close(), Tavo::eOk);

    // A block holding a line of weight 100 and a by-block line; two blocks that hold a
    // reference to each other.
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId blockId;
    KtDbObjectId loopIds[2];
    auto *block = new KtDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"Heavy"), Tavo::eOk);
    ASSERT_EQ(blocks->add(blockId, block), Tavo::eOk);
    for (int i = 0; i < 2; ++i) {
        auto *loop = new KtDbBlockTableRecord;
        ASSERT_EQ(loop->setName(i ? L"LoopB" : L"LoopA"), Tavo::eOk);
        // Both blocks must exist before either is filled, since each will hold a reference that
        // needs the other's id.
        ASSERT_EQ(blocks->add(loopIds[i], loop), Tavo::eOk);
        ASSERT_EQ(loop->close(), Tavo::eOk);
    }
    ASSERT_EQ(blocks->close(), Tavo::eOk);
    for (KtDb::LineWeight w : {KtDb::kLnWt100, KtDb::kLnWtByBlock}) {
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        line->setDatabaseDefaults(db);
        ASSERT_EQ(line->setLineWeight(w), Tavo::eOk);
        ASSERT_EQ(block->appendKtDbEntity(line), Tavo::eOk);
        ASSERT_EQ(line->close(), Tavo::eOk);
    }
    ASSERT_EQ(block->close(), Tavo::eOk);
    for (int i = 0; i < 2; ++i) {
        KtDbObjectPointer<KtDbBlockTableRecord> loop(loopIds[i], KtDb::kForWrite);
        ASSERT_EQ(loop.openStatus(), Tavo::eOk);
        auto *other = new KtDbBlockReference(KtGePoint3d::kOrigin, loopIds[1 - i]);
        other->setDatabaseDefaults(db);
        // The reference inside the first block weighs 9 and the one inside the second weighs 30,
        // so the larger value is found only by going two levels deep.
        ASSERT_EQ(other->setLineWeight(i ? KtDb::kLnWt030 : KtDb::kLnWt009), Tavo::eOk);
        ASSERT_EQ(loop->appendKtDbEntity(other), Tavo::eOk);
        ASSERT_EQ(other->close(), Tavo::eOk);
    }

    KtDbLine line;
    line.setDatabaseDefaults(db);
    ASSERT_EQ(line.setLineWeight(KtDb::kLnWtByLayer), Tavo::eOk);
    ASSERT_EQ(line.setLayer(layer50), Tavo::eOk);
    // The second argument is the weight for by-block entities and the third is the default weight.
    // A by-layer line uses neither and gets the 50 of its layer.
    EXPECT_EQ(getEntityLineWeight(&line, KtDb::kLnWt013, KtDb::kLnWt018), KtDb::kLnWt050);
    ASSERT_EQ(line.setLineWeight(KtDb::kLnWtByBlock), Tavo::eOk);
    EXPECT_EQ(getEntityLineWeight(&line, KtDb::kLnWt013, KtDb::kLnWt018), KtDb::kLnWt013);
    // The line is by-block and the block's weight is itself the default marker, so the answer
    // falls through to the third argument.
    EXPECT_EQ(getEntityLineWeight(&line, KtDb::kLnWtByLwDefault, KtDb::kLnWt018), KtDb::kLnWt018);
    ASSERT_EQ(line.setLineWeight(KtDb::kLnWtByLwDefault), Tavo::eOk);
    EXPECT_EQ(getEntityLineWeight(&line, KtDb::kLnWt013, KtDb::kLnWt018), KtDb::kLnWt018);
    EXPECT_EQ(getEntityLineWeight(nullptr, KtDb::kLnWt013, KtDb::kLnWt018), KtDb::kLnWt000);

    KtDbBlockReference reference(KtGePoint3d::kOrigin, blockId);
    reference.setDatabaseDefaults(db);
    ASSERT_EQ(reference.setLineWeight(KtDb::kLnWt025), Tavo::eOk);
    // The reference weighs 25, its by-block line takes that 25 and the other line weighs 100. The
    // largest of them is the answer.
    EXPECT_EQ(getEntityLineWeight(&reference, KtDb::kLnWt013, KtDb::kLnWt018), KtDb::kLnWt100);
    ASSERT_EQ(reference.setLineWeight(KtDb::kLnWt120), Tavo::eOk);
    EXPECT_EQ(getEntityLineWeight(&reference, KtDb::kLnWt013, KtDb::kLnWt018), KtDb::kLnWt120)
            << "the by-block child takes the reference's weight";

    KtDbBlockReference looping(KtGePoint3d::kOrigin, loopIds[0]);
    looping.setDatabaseDefaults(db);
    ASSERT_EQ(looping.setLineWeight(KtDb::kLnWt020), Tavo::eOk);
    // Starting at 20, the first block adds 9 and the second 30. The second leads back to the
    // first, which is not entered again, so the search ends with 30.
    EXPECT_EQ(getEntityLineWeight(&looping, KtDb::kLnWt013, KtDb::kLnWt018), KtDb::kLnWt030)
            << "blocks holding each other are entered once";
}

TEST(PvGsViewHighlight, PathHighlightSetsTheBitsOrThoseOfTheParentsRecords)
{
    // One row is a call and the flags of the display object before and after it. Setting the plain
    // highlight clears the rollover bit, while setting rollover leaves the plain bit alone.
    // Clearing removes only the bit that was named.
    struct Case
    {
        bool highlight;
        bool rollover;
        unsigned int before;
        unsigned int after;
    };

    const unsigned int kHl = kPvDoHighlighted;
    const unsigned int kRo = kPvDoAlternateHighlight;
    const Case cases[] = {
            {true, false, kRo, kHl},        {true, true, 0, kRo},
            {false, false, kHl | kRo, kRo}, {false, true, kHl | kRo, kHl},
            {true, true, kHl, kHl | kRo},
    };
    for (const Case &c : cases) {
        Scene s;
        // All the low bits are cleared first, so that the comparison below sees only what the row
        // put in and what the call changed.
        s.probes[0]->removeFlags(0xffff);
        s.probes[0]->addFlags(c.before);
        EXPECT_TRUE(s.view.highlight(s.path(0), c.highlight, c.rollover));
        EXPECT_EQ(s.probes[0]->flags(), c.after) << c.highlight << c.rollover;
        EXPECT_TRUE(s.log.empty()) << "bits only, nothing drawn";
    }

    // The last id drawn by the parent's records: only sub-polyline records are marked.
    Scene s;
    // This entity gets no display object. It is reached through the records that the parent probe
    // returns for its id.
    const KtDbObjectId segment = s.drawing.addLine();
    Record sub1(true), sub2(true), other(false);
    s.probes[0]->recordsOf = segment;
    s.probes[0]->records = {&sub1, &other, &sub2};
    PvVector<KtDbObjectId> path = s.path(0);
    path.push_back(segment);
    s.probes[0]->removeFlags(0xffff);
    EXPECT_TRUE(s.view.highlight(path, true, false));
    EXPECT_EQ(sub1.getFlag(), 8u);
    EXPECT_EQ(sub2.getFlag(), 8u);
    EXPECT_EQ(other.getFlag(), 0u);
    // The parent is marked too, with one bit for its highlighted records and one for the highlight
    // itself, so a draw can tell that some of its records are affected.
    EXPECT_EQ(s.probes[0]->flags(), kPvDoSubRecordsHighlighted | kHl);
    EXPECT_TRUE(s.view.highlight(path, false, false));
    EXPECT_EQ(sub1.getFlag(), 0u);
    // Clearing takes back the marks of the records and both bits of the parent, which started
    // without flags.
    EXPECT_EQ(s.probes[0]->flags(), 0u);

    s.probes[0]->records = {&other};
    // The parent does answer for the id, but its only record is not part of a polyline, so nothing
    // is marked and the call reports that.
    EXPECT_FALSE(s.view.highlight(path, true, false)) << "no sub-polyline record changed";
    PvVector<KtDbObjectId> broken;
    // This line has no display object below the root, so the walk already fails at the first id.
    // Only a missing last id may be looked up in the parent's records.
    broken.push_back(s.drawing.addLine());
    broken.push_back(s.lines[0]);
    EXPECT_FALSE(s.view.highlight(broken, true, false)) << "broken before its last id";
}

TEST(PvGsViewHighlight, PathsAndSubObjectsHighlightAndDraw)
{
    Scene s;
    PvVector<PvVector<KtDbObjectId>> paths;
    paths.push_back(s.path(0));
    paths.push_back(s.path(2));
    // A count of 0 uses none of the paths, even though the list holds two.
    EXPECT_FALSE(s.view.highlight(paths, 0, true, false));
    EXPECT_FALSE(s.view.highlight(PvVector<PvVector<KtDbObjectId>>(), 1, true, false));
    // Five are asked for and two exist. The call handles those two, marks both probes and draws
    // each of them once.
    EXPECT_TRUE(s.view.highlight(paths, 5, true, false)) << "a count above the list is cut";
    EXPECT_NE(s.probes[0]->flags() & kPvDoHighlighted, 0u);
    EXPECT_NE(s.probes[2]->flags() & kPvDoHighlighted, 0u);
    EXPECT_EQ(s.probes[1]->flags() & kPvDoHighlighted, 0u);
    ASSERT_EQ(s.log.size(), 2u);
    EXPECT_EQ(s.log[0].drawMode, 0x21u);

    // Sub-objects of the space's display object, drawn under [model space, sub id].
    s.log.clear();
    // The sub-object is drawn through a path that starts with the model space id, so the device
    // has to know which block that is.
    s.device.setModelSpaceId(s.space);
    KtArray<KtDbObjectId> subs;
    subs.append(s.lines[1]);
    EXPECT_TRUE(s.view.highlight(s.space, subs, true, true));
    EXPECT_NE(s.probes[1]->flags() & kPvDoAlternateHighlight, 0u);
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].name, "line1");
    // The new line has no display object, so there is nothing in which the sub-objects could be
    // looked up.
    EXPECT_FALSE(s.view.highlight(s.drawing.addLine(), subs, true, true)) << "no such entity";

    EXPECT_TRUE(s.view.grayDraw(paths, 1, true));
    EXPECT_NE(s.probes[0]->flags() & kPvDoGrayed, 0u);
    // The count of 1 stops after the first path, so the line of the second one keeps its flags.
    EXPECT_EQ(s.probes[2]->flags() & kPvDoGrayed, 0u);
    EXPECT_FALSE(s.view.grayDraw(paths, 0, true));
}

TEST(PvGsViewHighlight, HighlightPassDrawsQueuedObjectsSubEntitiesAndTempDrawables)
{
    Scene s;
    s.view.setRenderMode(1);
    s.view.addHighlightDo(s.lines[0], s.probes[0]);
    s.view.addHighlightDo(s.lines[1], s.probes[1]);
    // An entry without a valid id is not queued.
    s.view.addHighlightDo(KtDbObjectId(), s.probes[2]); // ignored
    // Sub-entities of line 2, of a line whose display object is gone, and of line 1 again.
    drawSub(s.view, s.path(2), 0x21, {4});
    drawSub(s.view, s.path(0), 0x21, {6});
    drawSub(s.view, s.path(1), 0x21, {9});
    // The sub-entity entry for this line stays in the list while its display object is taken out.
    // The pass must find the path broken and go on with the next entry.
    ASSERT_TRUE(s.spaceDo->removeWorldDrawDisplayObject(s.lines[0]));
    s.probes[0] = nullptr;
    // Empties the queue, which still names the probe that has just been taken out, before new
    // objects are queued.
    s.view.clearHighlight();
    Probe *queued = new Probe("queued", s.log, s.renderer);
    s.view.addHighlightDo(s.lines[0], queued);
    s.view.addHighlightDo(s.lines[2], s.probes[2]);
    KtDbLine temp;
    s.view.addHighlightTempDrawable(&temp);
    s.view.addHighlightTempDrawable(nullptr);
    // Lets the view make a probe for the temporary drawable, so that its draw appears in the log
    // under its own name.
    s.view.makeProbe = [&] { return new Probe("temp", s.log, s.renderer); };
    s.log.clear();
    s.renderer.drawMode = 4;

    s.view.drawHighlight();
    // The second pass shows that the first one used nothing up: the queue, the sub-entity entries
    // and the regenerated temporary object are all still there.
    s.view.drawHighlight();

    std::vector<std::string> order;
    for (const Seen &seen : s.log)
        order.push_back(seen.name);
    // First the queue from its end: the third line, then the queued probe. Then the sub-entity
    // entries in the order they were made, without the first line. The temporary drawable comes
    // last.
    const std::vector<std::string> once = {"line2", "queued", "line2", "line1", "temp"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(order, twice) << "queued objects last first; the gone entry is passed over";
    EXPECT_EQ(s.view.regens, 1) << "the temporary drawable is regenerated once";
    ASSERT_EQ(s.log.size(), 10u);
    EXPECT_EQ(s.log[0].entity, s.lines[2]);
    EXPECT_EQ(s.log[2].filter, (std::vector<int>{4}));
    EXPECT_EQ(s.log[3].filter, (std::vector<int>{9}));
    // The line is not in a database and has no id, so its address serves as the id of the draw.
    EXPECT_EQ(s.log[4].entity.operator KtDbStub *(), reinterpret_cast<KtDbStub *>(&temp));
    for (const Seen &seen : s.log) {
        EXPECT_TRUE(seen.pass);
        EXPECT_EQ(seen.passMode, 1);
        EXPECT_TRUE(seen.in3d);
        EXPECT_EQ(seen.viewMode, 0);
        // The pass draws with its own mode 1, and the 4 the renderer had before is checked below.
        EXPECT_EQ(seen.drawMode, 1u);
    }
    EXPECT_EQ(s.view.mode(), 1);
    EXPECT_EQ(s.renderer.drawMode, 4u);
    EXPECT_FALSE(s.view.drawInfo()->highlightPass);
    EXPECT_EQ(s.view.drawInfo()->highlightMode, 8);
    // All the marks of the pass are taken off the draw info again, as ordinary draws use the same
    // object.
    EXPECT_FALSE(s.view.drawInfo()->highlight3d);
    EXPECT_TRUE(s.view.drawInfo()->subEntityFilter.isEmpty());
    EXPECT_NE(s.view.highlightTempDisplayObject(&temp), nullptr);

    s.view.clearHighlight();
    EXPECT_TRUE(s.view.highlightDisplayObjects().empty());
    delete queued; // the queue does not own what it held
}

TEST(PvGsViewHighlight, ViewportFrameIsDrawnThroughTheOverallViewUnlessHidden)
{
    Scene s;
    View overall;
    overall.attach(&s.device);
    // The frame belongs to the sheet, so it is looked for in the overall view's display objects
    // and not in those of the viewport itself.
    s.device.overall = &overall;
    KtDbObjectId paperSpace;
    {
        KtDbBlockTable *blocks = nullptr;
        ASSERT_EQ(s.drawing.db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
        ASSERT_EQ(blocks->getAt(L"*Paper_Space", paperSpace), Tavo::eOk);
        ASSERT_EQ(blocks->close(), Tavo::eOk);
    }
    KtDbObjectId viewportId;
    {
        KtDbObjectPointer<KtDbBlockTableRecord> sheet(paperSpace, KtDb::kForWrite);
        ASSERT_EQ(sheet.openStatus(), Tavo::eOk);
        auto *viewport = new KtDbViewport;
        viewport->setDatabaseDefaults(s.drawing.db.get());
        ASSERT_EQ(sheet->appendKtDbEntity(viewportId, viewport), Tavo::eOk);
        ASSERT_EQ(viewport->close(), Tavo::eOk);
    }
    // Tells the view which viewport entity it shows; that entity is what the frame is made from.
    s.view.setShown(viewportId);
    PvDoDisplayObject *overallRoot = s.doManager()->createDisplayObject();
    ASSERT_TRUE(s.doManager()->addViewAndDispplayObject(&overall, overallRoot));
    auto *sheetDo = new PvDoComplexDisplayObject;
    ASSERT_TRUE(overallRoot->addWorldDrawDisplayObject(paperSpace, sheetDo));
    overall.makeProbe = [&] { return new Probe("frame", s.log, s.renderer); };

    s.view.drawViewportFrame();
    EXPECT_TRUE(s.log.empty()) << "border hidden";
    EXPECT_EQ(overall.regens, 0);

    s.view.setViewportBorderVisibility(true);
    s.view.drawViewportFrame();
    // The frame was made, but the sheet has no place under the viewport's id yet. It is not kept,
    // and nothing is drawn.
    EXPECT_EQ(overall.regens, 1);
    EXPECT_TRUE(s.log.empty()) << "the sheet refused the frame: it is dropped, nothing drawn";

    // An entry without a display object makes room for the viewport. The next call can then put
    // the frame there.
    ASSERT_TRUE(sheetDo->addWorldDrawDisplayObject(viewportId, nullptr)); // regenerated later
    s.view.drawViewportFrame();
    s.view.drawViewportFrame();
    // One frame for the refused attempt and one for the first successful call. The second
    // successful call finds the frame under the sheet and makes none.
    EXPECT_EQ(overall.regens, 2) << "made once and kept under the sheet";
    ASSERT_EQ(s.log.size(), 2u);
    EXPECT_EQ(s.log[0].name, "frame");
    EXPECT_FALSE(s.log[0].clipped);
    // Only the two calls that drew opened a bracket; the hidden border and the refused frame did
    // not reach the renderer.
    EXPECT_EQ(s.renderer.begins, 2);
    EXPECT_EQ(s.renderer.ends, 2);

    s.device.overall = nullptr;
    s.view.drawViewportFrame();
    EXPECT_EQ(s.log.size(), 2u) << "no overall view";
}

TEST(PvGsViewHighlight, LimitSpaceFillsHalfTheIntegerRangeOnTheLongerSide)
{
    View view;
    view.setView(KtGePoint3d(0, 0, 5), KtGePoint3d::kOrigin, KtGeVector3d(0, 1, 0), 10, 10);
    view.setBoundary(KtGePoint3d(-100, 20, 0), KtGePoint3d(300, 120, 0)); // 400 × 100
    const PvGrMatrix3d &toLimit = view.wcsTo2dLimitMatrix(true);
    // Half the range on each side of zero, so that the longer side of the boundary spans from
    // minus this value to plus this value.
    const double half = 2147483647.5 / 2.0;
    // The middle of the boundary, (-100 + 300) / 2 and (20 + 120) / 2, has to land on zero.
    const KtGePoint3d centre = toLimit * KtGePoint3d(100, 70, 0);
    EXPECT_NEAR(centre.x, 0.0, 1e-6);
    EXPECT_NEAR(centre.y, 0.0, 1e-6);
    EXPECT_NEAR((toLimit * KtGePoint3d(300, 70, 0)).x, half, 1e-3);
    EXPECT_NEAR((toLimit * KtGePoint3d(-100, 70, 0)).x, -half, 1e-3);
    // One scale serves both directions: the half width of 200 fills the range, so the half height
    // of 50 reaches a quarter of it.
    EXPECT_NEAR((toLimit * KtGePoint3d(100, 120, 0)).y, half / 4.0, 1e-3);
    EXPECT_NEAR((toLimit * KtGePoint3d(0, 0, 2)).z, 2.0, 1e-9) << "z kept";

    const PvGrMatrix3d &back = view.limit2dToWcsMatrix(true);
    // Out to the limit space and back again. The two matrices have to be inverses of each other
    // even at this large scale.
    const KtGePoint3d round = back * (toLimit * KtGePoint3d(12, 34, 0));
    EXPECT_NEAR(round.x, 12.0, 1e-6);
    EXPECT_NEAR(round.y, 34.0, 1e-6);
    KtGeMatrix2d m2;
    view.rp2dTo2dLimitMatrix(m2);
    // The flat matrix has to place the right edge where the full one does: its scale times 300
    // plus its shift.
    EXPECT_NEAR(m2(0, 0) * 300 + m2(0, 2), half, 1e-3);

    // Without recomputing the stored matrix is answered; a boundary without size scales by 1.
    view.setBoundary(KtGePoint3d::kOrigin, KtGePoint3d::kOrigin);
    // The boundary has just been changed to nothing, yet the point still lands where the old one
    // put it, because false asks for no new computation.
    EXPECT_NEAR((view.wcsTo2dLimitMatrix(false) * KtGePoint3d(300, 70, 0)).x, half, 1e-3);
    const KtGePoint3d flat = view.wcsTo2dLimitMatrix(true) * KtGePoint3d(3, 4, 0);
    // Dividing by a size of zero is avoided by a scale of 1. The centre is the origin, so the
    // point comes back unchanged.
    EXPECT_DOUBLE_EQ(flat.x, 3.0);
    EXPECT_DOUBLE_EQ(flat.y, 4.0);
}

TEST(PvGsViewHighlight, RegularPlaneAndPixelMatricesAgreeWithTheCamera)
{
    View view;
    view.setViewport(KtGsDCRect{{0, 0}, {300, 200}});
    // Looking along -x with z up: the plane's x is world y, its y world z.
    view.setView(KtGePoint3d(10, 2, 3), KtGePoint3d(0, 2, 3), KtGeVector3d(0, 0, 1), 30, 20);
    const PvGrMatrix3d &toPlane = view.wcsTo2dRpMatrix();
    // World (4, 5, 6) gives plane (5, 6) with depth 4: y goes to x, z goes to y, and x, the axis
    // of sight, becomes the third value.
    const KtGePoint3d p = toPlane * KtGePoint3d(4, 5, 6);
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_NEAR(p.y, 6, 1e-12);
    EXPECT_NEAR(p.z, 4, 1e-12);

    // Plane to pixels after world to plane is world to device; pixels back to the eye.
    const KtGePoint3d world(1, 7, -2);
    // The matrices are applied from right to left, world to plane first and then plane to pixels.
    // The result must agree with the view's direct matrix.
    const KtGePoint3d viaPlane = view.rp2dToPixelMatrix() * (toPlane * world);
    KtGePoint3d direct = world;
    direct.transformBy(view.worldToDeviceMatrix());
    EXPECT_NEAR(viaPlane.x, direct.x, 1e-9);
    EXPECT_NEAR(viaPlane.y, direct.y, 1e-9);
    const KtGePoint3d eye = view.pixelToViewMatrix() * KtGePoint3d(150, 100, 0);
    EXPECT_NEAR(eye.x, 0, 1e-9) << "the centre pixel is on the line of sight";
    EXPECT_NEAR(eye.y, 0, 1e-9);
    // The field of 30 × 20 units covers 300 × 200 pixels. The pixel at the upper right is half the
    // field away from the centre: 15 to the right and 10 up.
    const KtGePoint3d corner = view.pixelToViewMatrix() * KtGePoint3d(300, 0, 0);
    EXPECT_NEAR(corner.x, 15, 1e-9);
    EXPECT_NEAR(corner.y, 10, 1e-9);

    // A model transform: object to device is world to device after it.
    KtGeMatrix3d shift;
    shift(0, 3) = 0.0;
    // Moves by 3 along y, so the object point (1, 4, -2) becomes the world point (1, 7, -2) used
    // above and has to reach the same pixel.
    shift(1, 3) = 3.0;
    view.setModelToWorldTransform(shift);
    KtGePoint3d viaModel = KtGePoint3d(1, 4, -2);
    viaModel.transformBy(view.objectToDeviceMatrix());
    EXPECT_NEAR(viaModel.x, direct.x, 1e-9);
    EXPECT_NEAR(viaModel.y, direct.y, 1e-9);
}

TEST(PvGsViewHighlight, RegenDrawableOpensAndRestoresTheContextDatabase)
{
    Scene s;
    PvGiWorldDrawImpl worldDraw;
    worldDraw.setCurrentGsView(&s.view);
    worldDraw.setDisplayObjectManager(s.doManager());
    s.view.worldDraw = &worldDraw;
    PvDoTestDrawing other;
    // Another drawing than the one the lines belong to, so that a database left switched after the
    // regeneration would be noticed.
    worldDraw.context()->setDatabase(other.db.get());

    EXPECT_EQ(s.view.regenDrawable(KtDbObjectId()), nullptr);
    // The caller owns the display object that comes back, so it is held by a unique pointer.
    std::unique_ptr<PvDoDisplayObject> made(s.view.regenDrawable(s.lines[0]));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(worldDraw.context()->database(), other.db.get());
    // The linetype scale set for the regeneration has to be back at 1 as well.
    EXPECT_DOUBLE_EQ(worldDraw.linetypeScaleFactor(), 1.0);
    EXPECT_TRUE(s.view.layerBuilds.empty()) << "the layer traits were not marked stale";

    // Marked stale, the traits are built once, from the context's database.
    s.view.rebuildLayerInfo();
    made.reset(s.view.regenDrawable(s.lines[0]));
    // The second regeneration finds the traits fresh, so the list below holds one database and not
    // two.
    made.reset(s.view.regenDrawable(s.lines[0]));
    EXPECT_EQ(s.view.layerBuilds, (std::vector<KtDbDatabase *>{other.db.get()}));

    s.view.worldDraw = nullptr;
    EXPECT_EQ(s.view.regenDrawable(s.lines[0]), nullptr) << "no world draw";
}

namespace {
// A drawable of the persistence and id a test gives, which notes the world draw's flags it is
// drawn under.
class FlagNotingDrawable : public PvGiTransientTestDrawable
{
public:
    std::uint32_t setAttributes(KtGiDrawableTraits *) override { return 0; }

    // The flags are read during the draw because regenDrawable puts them back before it returns.
    // The count goes up even if the world draw is of another class.
    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        if (auto *impl = dynamic_cast<PvGiWorldDrawImpl *>(worldDraw)) {
            databaseDrawing = impl->databaseDrawing();
            notify = impl->notifyMessages();
        }
        ++draws;
        return true;
    }

    bool isPersistent() const override { return persistent; }

    KtDbObjectId id() const override { return objectId; }

    bool persistent = false;
    KtDbObjectId objectId;
    int draws = 0;
    bool databaseDrawing = false;
    bool notify = false;
};
} // namespace

// A drawable draws as part of the database only when it is persistent and has an id, and is
// told whether the view wants notices; the world draw's own flags are back afterwards.
TEST(PvGsViewHighlight, RegenDrawableDrawsUnderTheDrawablesDatabaseAndNoticeFlags)
{
    Scene s;
    PvGiWorldDrawImpl worldDraw;
    worldDraw.setCurrentGsView(&s.view);
    worldDraw.setDisplayObjectManager(s.doManager());
    s.view.worldDraw = &worldDraw;
    // The cases rely on these starting values, so they are checked before the first one changes
    // them.
    ASSERT_TRUE(worldDraw.databaseDrawing());
    ASSERT_FALSE(worldDraw.notifyMessages());

    struct Case
    {
        const char *name;
        bool persistent;
        bool withId;
        bool flagBefore;
        bool notify;
        bool drawnAsDatabase;
    };

    const Case cases[] = {
            {"persistent with an id", true, true, true, true, true},
            {"transient", false, false, true, false, false},
            {"persistent without an id", true, false, true, true, false},
            {"transient with an id", false, true, true, false, false},
            {"flag clear before", true, true, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FlagNotingDrawable drawable;
        drawable.persistent = c.persistent;
        if (c.withId)
            drawable.objectId = s.lines[0];
        // Set again for each case, since all of them share one world draw.
        worldDraw.setDatabaseDrawing(c.flagBefore);
        s.view.setNotifyMsg(c.notify);
        // No probe maker is set in this test, so the view runs its real regeneration and the
        // drawable is drawn once.
        std::unique_ptr<PvDoDisplayObject> made(s.view.regenDrawable(&drawable));
        ASSERT_EQ(drawable.draws, 1);
        // The flag can be taken away but not added: it is seen only if it was set before and the
        // drawable is persistent and has an id. In the last case both conditions hold, yet the
        // flag stays clear.
        EXPECT_EQ(drawable.databaseDrawing, c.drawnAsDatabase);
        EXPECT_EQ(drawable.notify, c.notify);
        // The world draw must end with the value it had before and not with the one used for this
        // drawable.
        EXPECT_EQ(worldDraw.databaseDrawing(), c.flagBefore);
        EXPECT_FALSE(worldDraw.notifyMessages());
    }
}

TEST(PvGsViewHighlight, LinetypeGuardScalesForItsLifetime)
{
    PvDoTestDrawing drawing;
    ASSERT_EQ(drawing.db->setLtscale(2.0), Tavo::eOk);
    ASSERT_EQ(drawing.db->setPsltscale(true), Tavo::eOk);
    Device device;
    View floating;
    View overall;
    floating.attach(&device);
    device.overall = &overall;
    floating.setViewport(KtGsDCRect{{0, 0}, {100, 100}});
    overall.setViewport(KtGsDCRect{{0, 0}, {100, 100}});
    floating.setView(KtGePoint3d(0, 0, 1), KtGePoint3d::kOrigin, KtGeVector3d(0, 1, 0), 50, 50);
    // On the same 100 pixels the overall view shows 25 units and the floating one 50, so a unit is
    // 4 pixels in the first and 2 in the second.
    overall.setView(KtGePoint3d(0, 0, 1), KtGePoint3d::kOrigin, KtGeVector3d(0, 1, 0), 25, 25);
    PvGiWorldDrawImpl worldDraw;
    worldDraw.setCurrentGsView(&floating);

    {
        // The view has no viewport number yet, so the ratio between the two views plays no part
        // and only the drawing's factor of 2 applies.
        PvGsAutoChangeLineType guard(&worldDraw, drawing.db.get());
        EXPECT_DOUBLE_EQ(worldDraw.linetypeScaleFactor(), 2.0) << "a tiled view: LTSCALE only";
    }
    floating.setNumber(2);
    {
        PvGsAutoChangeLineType guard(&worldDraw, drawing.db.get());
        // The drawing's 2 is multiplied by the ratio of the overall view's 4 pixels a unit to the
        // floating view's 2, which gives 4.
        EXPECT_DOUBLE_EQ(worldDraw.linetypeScaleFactor(), 4.0) << "a floating viewport at half";
    }
    // Both guards have ended with their blocks, and each put the factor back, so the scales did
    // not pile up.
    EXPECT_DOUBLE_EQ(worldDraw.linetypeScaleFactor(), 1.0);
    {
        PvGsAutoChangeLineType none(&worldDraw, nullptr);
        EXPECT_DOUBLE_EQ(worldDraw.linetypeScaleFactor(), 1.0) << "no drawing, no scale";
    }
}

TEST(PvGsViewHighlight, DrawEntityBuildsStaleLayerTraitsOnce)
{
    Scene s;
    // The traits are built from the manager's database, so it has to be set before the first draw.
    s.manager.setDatabase(s.drawing.db.get());
    s.view.drawEntity(s.path(0), 0x08);
    EXPECT_TRUE(s.view.layerBuilds.empty());

    // From here the traits count as stale. The next draw has to build them and clear the mark, and
    // the one after it must not build again.
    s.view.rebuildLayerInfo();
    s.view.drawEntity(s.path(0), 0x08);
    s.view.drawEntity(s.path(1), 0x08);
    EXPECT_EQ(s.view.layerBuilds, (std::vector<KtDbDatabase *>{s.drawing.db.get()}));
    EXPECT_EQ(s.log.size(), 3u) << "every entity is still drawn";
}

} // namespace pvhl
