// A viewport and graphics for the tests of the view variables, around the graphics tests' fake
// view: the test sets what they answer.
#pragma once

#include "PvGsTestFakes.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

/// A viewport of view whose UCS the test sets (the world system until then); its conversions
/// are the base's.
class PvSysvarTestViewport : public TavoViewport
{
public:
    ITavoGsView *gsView() override { return view; }

    const ITavoGsView *gsView() const override { return view; }

    /// The test holds this viewport, so the end of its view leaves it alone.
    void gsViewHasTerminated() override {}

    Tavo::ErrorStatus getUCS(KtGePoint3d &o, KtGeVector3d &x, KtGeVector3d &y,
                             KtGeVector3d &z) const override
    {
        o = origin;
        x = xAxis;
        y = yAxis;
        z = zAxis;
        return Tavo::eOk;
    }

    PvGsViewImpl *view = nullptr;
    KtGePoint3d origin = KtGePoint3d::kOrigin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    KtGeVector3d zAxis = KtGeVector3d::kZAxis;
};

/// Graphics whose active view and viewport the test sets; the view shows paper space while
/// paper is set.
class PvSysvarTestGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return view; }

    TavoViewport *activeTavoViewport() const override { return viewport; }

    bool isPaperSpaceView(const KtGsView *shown) const override
    {
        return paper && shown && shown == view;
    }

    PvGsViewImpl *view = nullptr;
    TavoViewport *viewport = nullptr;
    bool paper = false;
};
