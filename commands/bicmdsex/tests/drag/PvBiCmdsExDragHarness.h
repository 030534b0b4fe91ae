// The harness of the drag tests: the selection harness's document on the command fiber, whose
// graphics keep the real translucent area of the views (window or polygon, with its style), so
// that what a drag draws there can be read back. The records posted to the document's input are
// those the shell posts for the pointer and the keyboard; the program runs on an X server of its
// own (see PvBiCmdsExDragMain.cpp).
#pragma once

#include "PvSelectHarness.h"
#include "PvXServer.h"
#include "TavoAlphaWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AlphaWinStyle.h"

/// Selection graphics whose translucent area is the graphics' own: beginning, ending and the
/// polygon vertices drive it as in a drawing view. Every style set is recorded.
class PvDragTestGraphics : public FakeSelectGraphics
{
public:
    bool beginWindowAlpha(const KtGePoint3d &corner) override
    {
        (void)FakeSelectGraphics::beginWindowAlpha(corner);
        return TavoGraphics::beginWindowAlpha(corner);
    }

    void endWindowAlpha() override
    {
        FakeSelectGraphics::endWindowAlpha();
        TavoGraphics::endWindowAlpha();
    }

    void setAlphaWindowStyle(const AlphaWinStyle &style) override
    {
        stylesSet.push_back(style);
        TavoGraphics::setAlphaWindowStyle(style);
    }

    void updateAlphaPolygonLastVertex(int x, int y) override
    {
        polygonMoves.push_back(CPoint{x, y});
        TavoGraphics::updateAlphaPolygonLastVertex(x, y);
    }

    std::vector<AlphaWinStyle> stylesSet;
    std::vector<CPoint> polygonMoves;
};

/// A test of a real drag: skipped without an X server; the document's view shows the graphics
/// above.
class PvBiCmdsExDragHarness : public PvSelectHarness
{
public:
    void SetUp() override
    {
        if (PvSuiteXServer::display().isEmpty())
            GTEST_SKIP() << PvSuiteXServer::error();
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        dragGraphics.database = db();
        doc->view->graphics = &dragGraphics;
    }

    /// Runs drag on the command fiber, then feeds it the records of feed; whether it ended.
    bool runDrag(const std::function<void()> &drag, const std::function<void()> &feed)
    {
        start(drag);
        feed();
        return finished();
    }

    TavoAlphaWindow *area() { return dragGraphics.alphaWindow(); }

    PvDragTestGraphics dragGraphics;
};
