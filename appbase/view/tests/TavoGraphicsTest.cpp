// The graphics object of a drawing view.
#include "TavoGraphics.h"

#include "PvGsTestFakes.h"
#include "PvTestActiveDocument.h"

#include <gtest/gtest.h>

TEST(TavoGraphics, WithoutViewsItAnswersNothing)
{
    TavoGraphics graphics;
    EXPECT_EQ(graphics.activeGsView(), nullptr);
    EXPECT_EQ(graphics.activeTavoViewport(), nullptr);
}

namespace {
// Graphics whose active view the test gives.
class SpaceTestGraphics : public TavoGraphics
{
public:
    KtGsView *activeGsView() const override { return view; }

    KtGsView *view = nullptr;
};
} // namespace

// Each space is answered only by an active view that shows it: without graphics, without a
// view, or with a view of neither space, neither is shown.
TEST(TavoGraphics, TheSpaceShownIsTheActiveViewsViewingSpace)
{
    EXPECT_FALSE(isViewingModelSpace()) << "no graphics";
    EXPECT_FALSE(isViewingPaperSpace()) << "no graphics";

    SpaceTestGraphics graphics;
    PvTestActiveDocument document;
    document.activeGraphics = &graphics;
    EXPECT_FALSE(isViewingModelSpace()) << "no view";
    EXPECT_FALSE(isViewingPaperSpace()) << "no view";

    PvFakeGsView view;
    graphics.view = &view;

    struct Case
    {
        int space;
        bool model;
        bool paper;
    };

    const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.space);
        view.setViewingSpace(c.space);
        EXPECT_EQ(isViewingModelSpace(), c.model);
        EXPECT_EQ(isViewingPaperSpace(), c.paper);
    }
}
