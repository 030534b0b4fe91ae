// The snap harness: the selection harness's document with a graphics that owns the object-snap
// engine, the tracking engine and the grid snap, answers a view's snap settings from public
// fields and paints short-term drawables (markers, traces, rubber bands) into a renderer that
// records every stroke with the state it was drawn in.
//
//   TEST_F(PvSnapHarness, Example)
//   {
//       addLine(10, 10, 50, 10);
//       TavoOSnapManager *engine = graphics.osnapManager();
//       ASSERT_TRUE(engine->doObjectSnap(graphics.activeGsView(), {11, 11, 0}));
//       EXPECT_EQ(engine->outputContext().point, KtGePoint3d(10, 10, 0));
//       ASSERT_FALSE(graphics.renderer.strokes.empty());
//       EXPECT_EQ(graphics.renderer.strokes.back().drawMode, 8u);
//   }
//
// As in the selection harness, screen pixels are drawing units (the viewport converts nothing)
// and the screen's y grows in the same direction as the drawing's.
#pragma once

#include "ITavoGsView.h"
#include "ITavoScreenRenderer.h"
#include "ITavoShortTermDrawable.h"
#include "PvSelectHarness.h"
#include "TavoAutoSnapManager.h"
#include "TavoGridSnapManager.h"
#include "TavoOSnapManager.h"

#include <gtest/gtest.h>

#include <vector>

/// A screen renderer that draws nothing and records every polyline and polygon with the colour,
/// line type, width and draw mode in force. Each setter answers the previous value, as the
/// renderer of a view does. A test may preset the state fields.
class RecordingScreenRenderer : public ITavoScreenRenderer
{
public:
    /// One polyline or polygon as it was drawn.
    struct Stroke
    {
        std::vector<tagPOINT> points;
        unsigned int colour = 0;
        int lineType = 0;
        int width = 0;
        unsigned int drawMode = 0;
        bool polygon = false;
    };

    /// Each state of the renderer at once.
    struct State
    {
        unsigned int colour;
        int lineType;
        int width;
        unsigned int drawMode;

        bool operator==(const State &other) const
        {
            return colour == other.colour && lineType == other.lineType && width == other.width
                   && drawMode == other.drawMode;
        }
    };

    virtual ~RecordingScreenRenderer() = default;

    bool polyline(const tagPOINT *points, int count) override
    {
        record(points, count, false);
        return true;
    }

    bool polygon(const tagPOINT *points, int count, bool) override
    {
        record(points, count, true);
        return true;
    }

    bool point(const tagPOINT &point) override
    {
        record(&point, 1, false);
        return true;
    }

    bool shellFaceOut(int, int, const tagPOINT *, const int *, const unsigned int *,
                      const KtGeVector3d *) override
    {
        return true;
    }

    bool polybezier(const tagPOINT *points, int count) override
    {
        record(points, count, false);
        return true;
    }

    bool beginPath() override { return true; }

    bool endPath() override { return true; }

    bool fillPath() override { return true; }

    bool strokePath() override { return true; }

    bool strokeAndFillPath() override { return true; }

    bool rasterImage(int, int, int, int, int, int, int, int, int, int, unsigned int) override
    {
        return true;
    }

    unsigned int setStrockColor(unsigned int value) override
    {
        ++setterCalls;
        return exchange(colour, value);
    }

    unsigned int setFillColor(unsigned int value) override
    {
        ++setterCalls;
        return exchange(fillColour, value);
    }

    int setStrockLineWidth(int value) override
    {
        ++setterCalls;
        return exchange(width, value);
    }

    int setStrockLineType(int value) override
    {
        ++setterCalls;
        return exchange(lineType, value);
    }

    unsigned int setDrawMode(unsigned int value) override
    {
        ++setterCalls;
        return exchange(mode, value);
    }

    unsigned int drawMode() override { return mode; }

    State state() const { return {colour, lineType, width, mode}; }

    /// The strokes' points as offsets from (x, y), for figures drawn around a point.
    static std::vector<std::vector<tagPOINT>> offsets(const std::vector<Stroke> &strokes, int x,
                                                      int y)
    {
        std::vector<std::vector<tagPOINT>> result;
        for (const Stroke &stroke : strokes) {
            std::vector<tagPOINT> points;
            for (const tagPOINT &p : stroke.points) {
                tagPOINT offset;
                offset.x = p.x - x;
                offset.y = p.y - y;
                points.push_back(offset);
            }
            result.push_back(points);
        }
        return result;
    }

    void clear() { strokes.clear(); }

    // The state in force; distinct from what a marker sets, so that a restore shows.
    unsigned int colour = 0x00102030;
    unsigned int fillColour = 0x00405060;
    int lineType = 3;
    int width = 5;
    unsigned int mode = 13;

    std::vector<Stroke> strokes;
    int setterCalls = 0;

private:
    template <typename T> static T exchange(T &field, T value)
    {
        const T previous = field;
        field = value;
        return previous;
    }

    void record(const tagPOINT *points, int count, bool polygon)
    {
        Stroke stroke;
        if (points && count > 0)
            stroke.points.assign(points, points + count);
        stroke.colour = colour;
        stroke.lineType = lineType;
        stroke.width = width;
        stroke.drawMode = mode;
        stroke.polygon = polygon;
        strokes.push_back(stroke);
    }
};

/// The view as short-term drawables see it: it only stands for a view.
class FakeSnapShortTermView : public ITavoGsView
{};

/// The graphics of the snap harness: FakeSelectGraphics owning the object-snap engine, the
/// tracking engine and the grid snap, with the active view's grid-snap settings and pixel size
/// in public fields, and a RecordingScreenRenderer that every short-term drawable is painted
/// into. The active view's short-term view is shortView; any other view has none.
class FakeSnapGraphics : public FakeSelectGraphics
{
public:
    /// One short-term drawable painted: the drawable, the view it was asked for and its result.
    struct ShortTermDraw
    {
        ITavoShortTermDrawable *drawable;
        KtGsView *view;
        int result;
    };

    TavoOSnapManager *osnapManager() const override
    {
        return const_cast<TavoOSnapManager *>(&osnap);
    }

    TavoAutoSnapManager *autoSnapManager() const override
    {
        return const_cast<TavoAutoSnapManager *>(&autoSnap);
    }

    TavoGridSnapManager *gridSnapManager() const override
    {
        return const_cast<TavoGridSnapManager *>(&gridSnap);
    }

    void applySysOsMode() override { osnap.applySysOsMode(); }

    int snapStyle(const KtGsView *) const override { return snapStyleValue; }

    KtGePoint2d snapBase(const KtGsView *) const override { return snapBaseValue; }

    KtGePoint2d snapUnit(const KtGsView *) const override { return snapUnitValue; }

    void unitSquarePerPixel(const KtGsView *, double &x, double *y, const KtGePoint3d *,
                            bool) const override
    {
        x = pixelSize;
        if (y)
            *y = pixelSize;
    }

    const ITavoGsView *shortTermView(const KtGsView *which) const override
    {
        return which && which == activeGsView() ? &shortView : nullptr;
    }

    /// Calls the drawable's draw with the short-term view, the active viewport and the
    /// recording renderer; 0 without drawable or without short-term view.
    int drawShortTermDrawable(KtGsView *which, ITavoShortTermDrawable *drawable) override
    {
        const ITavoGsView *target = shortTermView(which);
        int result = 0;
        if (drawable && target && !shortTermBypassed)
            result = drawable->draw(target, activeTavoViewport(), &renderer);
        shortTermDraws.push_back({drawable, which, result});
        return result;
    }

    /// Records the view and the interrupter, then selects as selectByParameter does.
    bool selectInViewByParameter(KtGsView *which, const TavoEntSelectParameter &parameter,
                                 TavoSelectSet *set, bool multiple,
                                 ITavoProcInterrupter *interrupter) override
    {
        selectionView = which;
        selectionInterrupter = interrupter;
        return selectByParameter(parameter, set, multiple);
    }

    void bypassShortTermGiDrawable(bool bypass) override { shortTermBypassed = bypass; }

    bool isShortTermGiDrawableBypassed() const override { return shortTermBypassed; }

    TavoOSnapManager osnap;
    TavoAutoSnapManager autoSnap;
    TavoGridSnapManager gridSnap;

    /// The active view's grid-snap settings: SNAPSTYL, the snap base and the spacing.
    int snapStyleValue = 0;
    KtGePoint2d snapBaseValue = KtGePoint2d(0.0, 0.0);
    KtGePoint2d snapUnitValue = KtGePoint2d(10.0, 10.0);
    /// Drawing units per pixel.
    double pixelSize = 1.0;
    bool shortTermBypassed = false;
    /// The view and the interrupter of the last selection in a view.
    KtGsView *selectionView = nullptr;
    ITavoProcInterrupter *selectionInterrupter = nullptr;

    FakeSnapShortTermView shortView;
    RecordingScreenRenderer renderer;
    std::vector<ShortTermDraw> shortTermDraws;
};

/// The selection harness with a FakeSnapGraphics in the document's view (its member graphics,
/// which hides the selection harness's).
class PvSnapHarness : public PvSelectHarness
{
public:
    void SetUp() override
    {
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        graphics.database = db();
        doc->view->graphics = &graphics;
    }

    /// The strokes painted since the last call, taken from the renderer.
    std::vector<RecordingScreenRenderer::Stroke> takeStrokes()
    {
        std::vector<RecordingScreenRenderer::Stroke> strokes;
        strokes.swap(graphics.renderer.strokes);
        return strokes;
    }

    /// The graphics in the document's view.
    FakeSnapGraphics graphics;
};
