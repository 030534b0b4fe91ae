// The zoom utility's reading of the view's proportions.

#include "PvZoomUtil.h"

#include "PvBiCmdsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

/// A context whose active view is the test's and nothing else.
class RatioContext : public TavoImpBuildInCommandContext
{
public:
    // Returns whatever the test last stored in view, so one context serves both the sized cases
    // and the case with no view.
    KtGsView *activeGsView() override { return view; }

    KtGsView *view = nullptr;
};

} // namespace

TEST(PvZoomUtil, TheRatioOfTheViewWithTheFallbackNearZero)
{
    struct Case
    {
        const char *name;
        double width;
        double height;
        double ratio;
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fallback is 1.5. With a height of 1.0 the width is also the ratio: 0.99e-10 still gives
    // the fallback, while 1.01e-10 comes back as it is. A negative ratio keeps its sign, -3.0 /
    // 2.0 being -1.5. 0.0 / 0.0 is NaN, so it ends at the fallback like the quiet NaN width.
    const Case cases[] = {
            {"a plain view", 15.0, 10.0, 1.5},
            {"a tall view", 5.0, 10.0, 0.5},
            {"no width", 0.0, 10.0, 1.5},
            {"just inside the band", 0.99e-10, 1.0, 1.5},
            {"just outside the band", 1.01e-10, 1.0, 1.01e-10},
            {"negative inside the band", -0.99e-10, 1.0, 1.5},
            {"negative outside the band", -3.0, 2.0, -1.5},
            {"no field at all", 0.0, 0.0, 1.5},
            {"a field that is no number", nan, 1.0, 1.5},
    };
    PvBiCmdsTestView view;
    RatioContext context;
    context.view = &view;
    PvZoomUtil zoom(&context);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same zoom object is asked again after each change, so the ratio has to come from the
        // view's present size.
        view.width = c.width;
        view.height = c.height;
        EXPECT_DOUBLE_EQ(zoom.calcWidthHeightRatio(), c.ratio);
    }

    context.view = nullptr;
    EXPECT_DOUBLE_EQ(zoom.calcWidthHeightRatio(), 1.5) << "no view";
    EXPECT_DOUBLE_EQ(PvZoomUtil(nullptr).calcWidthHeightRatio(), 1.5) << "no context";
}
