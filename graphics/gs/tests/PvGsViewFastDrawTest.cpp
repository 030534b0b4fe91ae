// Fast drawing over a view and its short-term drawables: the renderer bracket and state, the views
// drawn into, the statuses, and the pixels of the front and back images.

#include "ITavoProcInterrupter.h"
#include "ITavoShortTermDrawable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtGiDrawable.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtGsModel.h"
#include "KtRxModuleGlobal.h"
#include "PvGiFastWorldDraw.h"
#include "PvGiTestDrawables.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtTestApp.h"
#include "PvGrStateTestRenderer.h"
#include "PvGsManagerImpl.h"
#include "PvGsQtScreenDeviceImpl.h"
#include "PvGsQtScreenScene.h"
#include "PvGsScreenTestHost.h"
#include "PvGsTestFakes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {

/// Records the renderer state that fast drawing changes and the lines painted, with the view
/// each line was painted for.
class FdRenderer : public PvGrStateTestRenderer
{
public:
    using PvGrBaseRenderer::setClipRgn;

    // Copies what the region says instead of keeping its pointer, so a test can still read the
    // clip after the draw. A null region gives clipSet false and clipEmpty true; a region that is
    // set but has no area gives true for both.
    void setClipRgn(CGrPolygonRegion *region) override
    {
        clipSet = region != nullptr;
        clipBox = CGrDCRect();
        clipEmpty = !region || region->isNull();
        // The box is asked for only when the region has an area. Otherwise clipBox keeps the
        // default value assigned above, so the box of an earlier clip cannot be taken for the
        // current one.
        if (region && !clipEmpty)
            region->getRegionBox(clipBox);
    }

    // Moves the recording on to another view inside a draw that has already begun. The mode and
    // flag parameters receive what setDrawMode and useGDI return. The forms that draw into all
    // views begin once but paint for several views, so beginDraw alone could not keep current
    // right for them.
    void changeStat(CGrPolygonRegion *, unsigned int &mode, bool &flag, KtGsView *view) override
    {
        current = view;
        mode = setDrawMode(8);
        flag = useGDI(true);
    }

    void beginDraw(KtGsView *view) override
    {
        ++begins;
        current = view;
        // The mode and the GDI flag are copied here because fast drawing puts them back before it
        // returns; after the call a test would see only the old values.
        modeAtBegin = drawMode;
        gdiAtBegin = gdi;
        // clipEmpty is also true when no clip is set at all, so clipSet is needed to tell an empty
        // region from a missing one.
        clipEmptyAtBegin = clipSet && clipEmpty;
    }

    void endDraw() override { ++ends; }

    using PvGrBaseRenderer::polylineOut;

    // Notes the line and paints nothing. Fewer than two points make no line: they are not
    // recorded, yet the answer is still true, so the caller sees no failure.
    bool polylineOut(const KtGePoint3d *points, int count, bool) override
    {
        if (count < 2)
            return true;
        // Credits the line to the view last named by beginDraw or changeStat. The order of the
        // entries is therefore the order in which the views were drawn into.
        lineViews.push_back(current);
        // The first point as it reaches the renderer shows whether a transform was applied: a line
        // from the origin moved by (5, 7, 0) leaves (5, 7, 0) here.
        lastStart = points[0];
        return true;
    }

    bool clipSet = false;
    bool clipEmpty = true;
    CGrDCRect clipBox;
    KtGsView *current = nullptr;
    int begins = 0;
    int ends = 0;
    unsigned int modeAtBegin = 0;
    bool gdiAtBegin = false;
    bool clipEmptyAtBegin = false;
    std::vector<KtGsView *> lineViews;
    KtGePoint3d lastStart;
};

/// Answers the same value every time and counts the questions.
class FdInterrupter : public ITavoProcInterrupter
{
public:
    // The tests use 1 as the answer that stops a draw and 0 as the answer that lets it go on.
    explicit FdInterrupter(int answer) : m_answer(answer) {}

    int procControllerCall() const override
    {
        ++calls;
        return m_answer;
    }

    // Mutable because the question is a const method that still has to count itself.
    mutable int calls = 0;

private:
    int m_answer;
};

/// A view with the window id of its client information.
std::unique_ptr<PvFakeGsView> fdView(std::int64_t windowId, int space)
{
    KtGsClientViewInfo info;
    info.tavoWindowId = windowId;
    auto view = std::make_unique<PvFakeGsView>(&info, false);
    view->setViewingSpace(space);
    // The view covers the same 200 × 100 pixels as the device of FdScene. Tests that check the
    // clip box set a smaller viewport afterwards.
    view->setViewport(0, 0, 200, 100);
    return view;
}

/// A 200 × 100 device with a manager and a recording renderer, showing the views the test adds.
struct FdScene
{
    FdScene()
    {
        host.setShort(L"DRAGMODE", 2);
        device.setManager(&manager);
        device.setRenderer(&renderer);
        device.setSize(200, 100);
        // The link is needed in both directions: the device was given its renderer above, and here
        // the renderer is given its device.
        renderer.setDevice(&device);
    }

    // The reference stays valid when more views are added, because the vector holds pointers and
    // only those move when it grows. The order of the calls matters: the tests expect the views to
    // be drawn in the order they were added.
    PvFakeGsView &add(std::int64_t windowId, int space)
    {
        views.push_back(fdView(windowId, space));
        EXPECT_TRUE(device.add(views.back().get()));
        return *views.back();
    }

    PvGsScreenTestHost host;
    PvGsManagerImpl manager;
    FdRenderer renderer;
    PvFakeGsDevice device;
    // Declared last and so destroyed first: the device was handed plain pointers to these views,
    // and it, the renderer and the manager still exist while the views go.
    std::vector<std::unique_ptr<PvFakeGsView>> views;
};

// Null entries are kept as they are, since one test needs a list with a gap in it.
PvVector<KtGiDrawable *> fdList(std::initializer_list<KtGiDrawable *> drawables)
{
    PvVector<KtGiDrawable *> list;
    for (KtGiDrawable *drawable : drawables)
        list.push_back(drawable);
    return list;
}

} // namespace

TEST(PvGsViewFastDraw, DrawsIntoTheFrontImageClippedToTheViewAndRestoresTheRenderer)
{
    FdScene s;
    PvFakeGsView &view = s.add(2, 0);
    // Smaller than the device and away from its corner, so that the clip box checked below, 10, 20
    // to 110, 70, cannot be mistaken for the whole device.
    view.setViewport(10, 20, 110, 70);
    PvGiTestLine line;
    // The mode and the GDI flag start with values that differ from the 8 and true used during the
    // draw, so a restore that did not happen would show.
    s.renderer.drawMode = 3;
    s.renderer.gdi = false;

    // Only the difference matters: views may have built their layer traits before this point.
    const int rebuildsBefore = view.layerRebuilds;
    view.fastDrawEntity(&line, nullptr, nullptr);
    EXPECT_EQ(s.renderer.begins, 1);
    EXPECT_EQ(s.renderer.ends, 1);
    EXPECT_EQ(s.renderer.modeAtBegin, 8u) << "the front image";
    EXPECT_TRUE(s.renderer.gdiAtBegin);
    ASSERT_EQ(s.renderer.lineViews.size(), 1u);
    EXPECT_EQ(s.renderer.lineViews[0], &view);
    EXPECT_EQ(s.renderer.drawMode, 3u);
    EXPECT_FALSE(s.renderer.clipSet) << "the clip region is cleared";
    EXPECT_FALSE(s.renderer.gdi);
    EXPECT_EQ(view.layerRebuilds, rebuildsBefore) << "the layer traits were up to date";

    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(5, 7, 0));
    view.fastDrawEntity(&line, &move, nullptr);
    ASSERT_EQ(s.renderer.lineViews.size(), 2u);
    EXPECT_TRUE(s.renderer.lastStart.isEqualTo(KtGePoint3d(5, 7, 0)))
            << s.renderer.lastStart.x << ", " << s.renderer.lastStart.y;
    // The same line without a matrix must start at the origin again. A transform left on the
    // renderer's stack would give (5, 7, 0) a second time.
    view.fastDrawEntity(&line, nullptr, nullptr);
    EXPECT_TRUE(s.renderer.lastStart.isEqualTo(KtGePoint3d(0, 0, 0))) << "the transform is gone";

    // The clip region during the draw is the device rectangle.
    struct ClipSeen : FdRenderer
    {
        // The clip is cleared at the end of the draw, which also resets clipBox, so the box has to
        // be copied while the draw is open.
        void beginDraw(KtGsView *view) override
        {
            FdRenderer::beginDraw(view);
            boxAtBegin = clipBox;
        }

        CGrDCRect boxAtBegin;
    };

    ClipSeen clipSeen;
    s.device.setRenderer(&clipSeen);
    (void)view.fastDrawEntities(fdList({&line, nullptr, &line}), nullptr, nullptr);
    EXPECT_EQ(clipSeen.boxAtBegin.left, 10);
    EXPECT_EQ(clipSeen.boxAtBegin.top, 20);
    EXPECT_EQ(clipSeen.boxAtBegin.right, 110);
    EXPECT_EQ(clipSeen.boxAtBegin.bottom, 70);
    EXPECT_EQ(clipSeen.lineViews.size(), 2u) << "the null entry is passed over";
    EXPECT_EQ(clipSeen.begins, 1) << "one bracket for the list";
    // clipSeen is destroyed before s, so the device gets its first renderer back and does not keep
    // a pointer to a destroyed one.
    s.device.setRenderer(&s.renderer);
}

TEST(PvGsViewFastDraw, NothingToDrawLeavesTheRendererAndTheLayerTraitsAlone)
{
    FdScene s;
    PvFakeGsView &view = s.add(2, 0);
    // Marks the traits as stale without rebuilding them. The four empty calls below must leave
    // that mark in place, because the first real draw is expected to act on it.
    view.rebuildLayerInfo();
    const int rebuildsBefore = view.layerRebuilds;
    view.fastDrawEntity(nullptr, nullptr, nullptr);
    (void)view.fastDrawEntities(PvVector<KtGiDrawable *>(), nullptr, nullptr);
    view.fastDrawEntityInAllView(nullptr, nullptr, nullptr);
    view.fastDrawEntitiesInAllView(PvVector<KtGiDrawable *>(), nullptr, nullptr);
    EXPECT_EQ(view.layerRebuilds, rebuildsBefore);
    EXPECT_EQ(s.renderer.begins, 0);

    // A hidden view draws nothing either, and a stale layer table is rebuilt by the next draw.
    PvGiTestLine line;
    view.hide();
    view.fastDrawEntity(&line, nullptr, nullptr);
    EXPECT_EQ(s.renderer.begins, 0);
    view.show();
    view.fastDrawEntity(&line, nullptr, nullptr);
    // Exactly one more: neither the empty calls nor the draw into the hidden view used up the
    // stale mark, and the visible draw did.
    EXPECT_EQ(view.layerRebuilds, rebuildsBefore + 1);
    EXPECT_EQ(view.rebuiltFrom, s.manager.getDatabase());
    EXPECT_EQ(s.renderer.lineViews.size(), 1u);
}

TEST(PvGsViewFastDraw, AnInterrupterAnsweringAtOnceStillBracketsTheDrawAndRestoresTheRenderer)
{
    FdScene s;
    PvFakeGsView &view = s.add(2, 0);
    PvGiTestLine line;
    FdInterrupter stop(1);
    s.renderer.drawMode = 5;
    // GDI starts on here, while the first test starts with it off. Together they show that the
    // earlier value comes back and not a fixed one.
    s.renderer.gdi = true;

    (void)view.fastDrawEntities(fdList({&line, &line}), nullptr, &stop);
    EXPECT_EQ(s.renderer.begins, 1);
    EXPECT_EQ(s.renderer.ends, 1);
    EXPECT_TRUE(s.renderer.lineViews.empty());
    // Two drawables are in the list but one question is asked, so the question comes before the
    // first drawable and its answer ends the loop.
    EXPECT_EQ(stop.calls, 1) << "the loop stops at the first question";
    EXPECT_EQ(s.renderer.drawMode, 5u);
    EXPECT_FALSE(s.renderer.clipSet);
    EXPECT_TRUE(s.renderer.gdi) << "the flag the renderer had";

    // The single form does not even begin a draw.
    view.fastDrawEntity(&line, nullptr, &stop);
    // The count is still the one from the list form above: the single form asks before it opens
    // the bracket, so there is nothing to end or restore.
    EXPECT_EQ(s.renderer.begins, 1);
    EXPECT_TRUE(s.renderer.lineViews.empty());
    EXPECT_EQ(s.renderer.drawMode, 5u);
    EXPECT_TRUE(s.renderer.gdi);

    // An interrupter that lets it go on is asked before every drawable.
    FdInterrupter go(0);
    (void)view.fastDrawEntities(fdList({&line, &line, &line}), nullptr, &go);
    EXPECT_EQ(s.renderer.lineViews.size(), 3u);
    // At least one question for each of the three drawables. The bound is not exact, so further
    // questions while drawing are allowed.
    EXPECT_GE(go.calls, 3);
}

TEST(PvGsViewFastDraw, AnEmptyDeviceRectangleLeavesGdiOff)
{
    FdScene s;
    PvFakeGsView &view = s.add(2, 0);
    // A viewport without area gives a clip region that is set but empty. The draw is still
    // bracketed, so one begin is expected below.
    view.setViewport(0, 0, 0, 0);
    PvGiTestLine line;
    // Starts on, because only then does the expected off at the end differ from a normal restore.
    s.renderer.gdi = true;
    view.fastDrawEntity(&line, nullptr, nullptr);
    EXPECT_TRUE(s.renderer.clipEmptyAtBegin) << "an empty clip region";
    EXPECT_EQ(s.renderer.begins, 1);
    EXPECT_FALSE(s.renderer.gdi) << "off afterwards, whatever it was before";
    EXPECT_FALSE(s.renderer.clipSet);
}

TEST(PvGsViewFastDraw, TheAllViewsFormsDrawIntoTheVisibleViewsOfTheSameSpace)
{
    FdScene s;
    PvFakeGsView &model1 = s.add(2, 0);
    PvFakeGsView &model2 = s.add(3, 0);
    PvFakeGsView &paper = s.add(1, 1);
    PvGiTestLine line;
    s.renderer.drawMode = 3;

    model1.fastDrawEntitiesInAllView(fdList({&line}), nullptr, nullptr);
    // Both model views appear although beginDraw ran once, in the order they were added; the paper
    // view has another viewing space and is left out.
    EXPECT_EQ(s.renderer.lineViews, (std::vector<KtGsView *>{&model1, &model2}));
    EXPECT_EQ(s.renderer.begins, 1);
    EXPECT_EQ(s.renderer.ends, 1);
    EXPECT_EQ(s.renderer.modeAtBegin, 8u);
    EXPECT_EQ(s.renderer.drawMode, 3u);

    s.renderer.lineViews.clear();
    // Asked through the second view, the list still starts with the first: the order comes from
    // the device and not from the view that was called.
    model2.fastDrawEntityInAllView(&line, nullptr, nullptr);
    EXPECT_EQ(s.renderer.lineViews, (std::vector<KtGsView *>{&model1, &model2}));

    // A hidden view and the paper-space overall view are left out; the overall view's own call
    // draws only into itself, as the one-view form does.
    s.renderer.lineViews.clear();
    model2.hide();
    model1.fastDrawEntityInAllView(&line, nullptr, nullptr);
    EXPECT_EQ(s.renderer.lineViews, (std::vector<KtGsView *>{&model1}));
    s.renderer.lineViews.clear();
    paper.fastDrawEntityInAllView(&line, nullptr, nullptr);
    EXPECT_EQ(s.renderer.lineViews, (std::vector<KtGsView *>{&paper}));
    EXPECT_FALSE(s.renderer.clipSet);
    EXPECT_EQ(s.renderer.drawMode, 3u);
}

TEST(PvGsViewFastDraw, TheBracketReusesItsWorldDrawAndEndsWhereItBegan)
{
    FdScene s;
    PvFakeGsView &view = s.add(2, 0);
    s.renderer.drawMode = 4;
    s.renderer.gdi = false;

    // Both variables start with values other than those expected back, true against false and 0
    // against 4, so the checks prove that the call wrote them.
    bool gdiFlag = true;
    unsigned drawMode = 0;
    // Switches the renderer to the front image and hands its earlier GDI flag and mode back
    // through the two references. The caller must keep them for endFastDraw, which restores the
    // renderer from them.
    KtGiViewportDraw *draw = view.beginFastDraw(gdiFlag, drawMode);
    ASSERT_NE(draw, nullptr);
    auto *fast = dynamic_cast<PvGiFastWorldDraw *>(draw);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->context()->database(), s.manager.getDatabase());
    EXPECT_EQ(s.renderer.begins, 1);
    EXPECT_EQ(s.renderer.drawMode, 8u);
    EXPECT_TRUE(s.renderer.gdi);
    EXPECT_TRUE(s.renderer.clipSet);
    EXPECT_EQ(drawMode, 4u);
    EXPECT_FALSE(gdiFlag);
    PvGiTestLine line;
    // Between begin and end the caller may draw straight through the returned object, and the line
    // reaches the recording renderer.
    EXPECT_TRUE(fast->draw(&line));
    EXPECT_EQ(s.renderer.lineViews.size(), 1u);
    view.endFastDraw(gdiFlag, drawMode);
    EXPECT_EQ(s.renderer.ends, 1);
    EXPECT_EQ(s.renderer.drawMode, 4u);
    EXPECT_FALSE(s.renderer.gdi);
    EXPECT_FALSE(s.renderer.clipSet);

    EXPECT_EQ(view.beginFastDraw(gdiFlag, drawMode), draw) << "made once per view";
    view.endFastDraw(gdiFlag, drawMode);

    // Without a renderer of this module there is no bracket.
    s.device.setRenderer(nullptr);
    // The begin answers null without a renderer, and the end that follows it here has to cope with
    // having nothing to restore.
    EXPECT_EQ(view.beginFastDraw(gdiFlag, drawMode), nullptr);
    view.endFastDraw(gdiFlag, drawMode);
    s.device.setRenderer(&s.renderer);
}

namespace {

/// A fast world draw without a drawing context, which the bracket cannot hand out.
class FdContextlessDraw : public PvGiFastWorldDraw
{
public:
    // The missing context is what makes the begin fail in the test below.
    PvGiContextImpl *context() override { return nullptr; }
};

class FdContextlessView : public PvFakeGsView
{
public:
    FdContextlessView(const KtGsClientViewInfo *info) : PvFakeGsView(info, false) {}

protected:
    // The view obtains its fast world draw from this method, so overriding it is enough to put the
    // contextless one into the bracket.
    PvGiFastWorldDraw *newFastWorldDraw() const override { return new FdContextlessDraw; }
};

} // namespace

// A begin that fails after it switched the renderer used to leave the clip, GDI on and the
// front-image mode behind, and its callers never end a failed begin.
TEST(PvGsViewFastDraw, ABracketThatCannotBeginLeavesTheRendererAsItWas)
{
    FdScene s;
    KtGsClientViewInfo info;
    info.tavoWindowId = 2;
    FdContextlessView view(&info);
    view.setViewport(0, 0, 200, 100);
    ASSERT_TRUE(s.device.add(&view));
    s.renderer.drawMode = 6;
    s.renderer.gdi = false;

    bool gdiFlag = true;
    unsigned drawMode = 99;
    // The failure is reported as null. No beginDraw has run by then, as the count below shows, so
    // a caller that skips endFastDraw leaves nothing open.
    EXPECT_EQ(view.beginFastDraw(gdiFlag, drawMode), nullptr);
    EXPECT_EQ(s.renderer.drawMode, 6u);
    EXPECT_FALSE(s.renderer.gdi);
    EXPECT_FALSE(s.renderer.clipSet);
    EXPECT_EQ(s.renderer.begins, 0);
}

namespace {

/// A short-term drawable answering a set status and logging the views it was drawn into.
class FdShortTerm : public ITavoShortTermDrawable
{
public:
    // Several drawables may share one log, which then shows the order of the draws across them.
    // Without a log only the status is given.
    explicit FdShortTerm(int status, std::vector<const ITavoGsView *> *log = nullptr)
        : m_status(status), m_log(log)
    {}

    // The renderer is checked on every draw because a drawable has nothing to draw with when it is
    // null; the viewport is not looked at.
    int draw(const ITavoGsView *view, const ITavoViewport *, ITavoScreenRenderer *renderer) override
    {
        if (m_log)
            m_log->push_back(view);
        EXPECT_NE(renderer, nullptr);
        return m_status;
    }

private:
    int m_status;
    std::vector<const ITavoGsView *> *m_log;
};

} // namespace

TEST(PvGsViewFastDraw, ShortTermStatusesFoldTo2OrElse0)
{
    FdScene s;
    PvFakeGsView &view = s.add(2, 0);
    FdShortTerm one(1), two(2), zero(0);

    struct Case
    {
        const char *name;
        std::vector<ITavoShortTermDrawable *> drawables;
        int expected;
    };

    const Case cases[] = {
            {"1, 2, 0", {&one, &two, &zero}, 2},
            {"1, 1", {&one, &one}, 0},
            {"null and 2", {nullptr, &two}, 2},
            {"none", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by all cases, so each one counts its brackets from here.
        const int begins = s.renderer.begins;
        // In the first case the 2 is followed by a 0 and still wins, so the result is not simply
        // the last status. In the second case two statuses of 1 fold to 0.
        EXPECT_EQ(view.drawShortTermDrawables(c.drawables), c.expected);
        EXPECT_EQ(view.drawShortTermDrawablesInAllView(c.drawables), c.expected);
        // One bracket each; an empty list still brackets this view but no view of the space.
        EXPECT_EQ(s.renderer.begins - begins, c.drawables.empty() ? 1 : 2);
    }
    EXPECT_EQ(view.drawShortTermDrawable(&one), 1) << "a single status passes unchanged";
    // The same drawable gives 1 through the one-view form and 0 here, because this form folds even
    // a single status: 2 stays 2 and anything else becomes 0.
    EXPECT_EQ(view.drawShortTermDrawableInAllView(&one), 0);
    EXPECT_EQ(view.drawShortTermDrawableInAllView(&two), 2);
    const int begins = s.renderer.begins;
    EXPECT_EQ(view.drawShortTermDrawable(nullptr), 0);
    EXPECT_EQ(s.renderer.begins - begins, 1) << "bracketed, nothing drawn";
    EXPECT_EQ(s.renderer.ends, s.renderer.begins);
    EXPECT_EQ(s.renderer.drawMode, 0u) << "the screen renderer gives the mode back";
}

TEST(PvGsViewFastDraw, ShortTermDrawablesGoToEveryViewOfTheSameSpace)
{
    FdScene s;
    PvFakeGsView &model1 = s.add(2, 0);
    // Added between the two model views, so that the views can only be told apart by their space
    // and not by their place in the device.
    PvFakeGsView &paper = s.add(1, 1);
    PvFakeGsView &model2 = s.add(3, 0);
    model2.hide();
    std::vector<const ITavoGsView *> log;
    FdShortTerm drawable(2, &log);

    EXPECT_EQ(model1.drawShortTermDrawableInAllView(&drawable), 2);
    EXPECT_EQ(log, (std::vector<const ITavoGsView *>{&model1, &model2}))
            << "hidden views are drawn into too";
    log.clear();
    // One view of that space and two entries for the same drawable give two draws into the paper
    // view.
    EXPECT_EQ(paper.drawShortTermDrawablesInAllView({&drawable, &drawable}), 2);
    EXPECT_EQ(log, (std::vector<const ITavoGsView *>{&paper, &paper}));
    log.clear();
    EXPECT_EQ(model2.drawShortTermDrawable(&drawable), 2);
    EXPECT_EQ(log, (std::vector<const ITavoGsView *>{&model2}));
}

namespace {

/// Whether two images hold the same words.
bool fdSameWords(const QImage &a, const QImage &b)
{
    // Size and format are compared first, because the byte comparison uses the length of the first
    // image for both and must not run past the end of a smaller second one.
    return a.size() == b.size() && a.format() == b.format()
           && std::memcmp(a.constBits(), b.constBits(), static_cast<std::size_t>(a.sizeInBytes()))
                      == 0;
}

} // namespace

TEST(PvGsViewFastDraw, ALineAppearsInTheFrontImageOnlyUntilTheNextRepair)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    PvGsScreenTestHost host;
    host.setShort(L"DRAGMODE", 1);
    PvGsQtScreenScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(64, 0, 0)));
    // One unit is ten pixels: the drawing spans x 0 .. 64, y -24 .. 24.
    ASSERT_NO_FATAL_FAILURE(
            scene.show(kWidth, kHeight, KtGePoint3d(32, 0, 10), KtGePoint3d(32, 0, 0), 64, 48));
    PvGsQtScreenDeviceImpl *device = scene.device;
    PvGsViewImpl *view = scene.view;
    PvGrQtDoubleBufferImage *image = scene.image;

    ASSERT_TRUE(device->update(nullptr));
    ASSERT_TRUE(device->invalidate());
    // The pictures are copied because later draws and repairs change the images in place.
    const QImage back = image->memImage()->copy();
    const QImage front = image->frontImage()->copy();
    ASSERT_FALSE(front.isNull());

    // A diagonal from the lower left to the upper right quarter, which the picture lacks.
    KtDbLine fast(KtGePoint3d(16, -12, 0), KtGePoint3d(48, 12, 0));
    fast.setDatabaseDefaults(scene.db.get());
    view->fastDrawEntity(&fast, nullptr, nullptr);

    const QImage after = image->frontImage()->copy();
    int changed = 0;
    int offLine = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Comparing with the front image from before the draw leaves only the pixels that the
            // fast line changed.
            if (after.pixel(x, y) == front.pixel(x, y))
                continue;
            ++changed;
            // Device pixels of the diagonal: x from 160 to 480 while y goes from 360 to 120.
            const double lineY = 360.0 - (x - 160.0) * 0.75;
            // With ten pixels a unit, world (16, -12) lies at pixel (160, 360) and (48, 12) at
            // (480, 120). At x 320 the line is at y 240. Five columns beyond the ends and four
            // rows beside the line are allowed for the width of the stroke.
            if (x < 155 || x > 485 || std::abs(y - lineY) > 4.0)
                ++offLine;
        }
    // A lower limit is needed because the check for stray pixels would also pass if nothing had
    // been drawn.
    EXPECT_GT(changed, 250) << "the diagonal is some 400 pixels long";
    EXPECT_EQ(offLine, 0);
    EXPECT_TRUE(fdSameWords(*image->memImage(), back)) << "the back image is untouched";

    // The repair brings the front image back from the back image, which never received the line.
    ASSERT_TRUE(device->invalidate());
    EXPECT_TRUE(fdSameWords(*image->frontImage(), front)) << "the repair removes the line";
}
