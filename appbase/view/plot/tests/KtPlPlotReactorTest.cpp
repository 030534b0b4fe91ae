// The plot reactor interface is present but inert: there is no reactor manager.

#include "KtPlPlotReactor.h"

#include <gtest/gtest.h>

namespace {

class CountingReactor : public KtPlPlotReactor
{
public:
    void beginPlot(KtPlPlotProgress *, PlotType) override { ++calls; }

    void endPlot(KtPlPlotProgress::PlotCancelStatus) override { ++calls; }

    int calls = 0;
};

} // namespace

TEST(KtPlPlotReactor, ThereIsNoManagerToRegisterWith)
{
    EXPECT_EQ(ktplPlotReactorMgrPtr(), nullptr);
    CountingReactor reactor;
    KtPlPlotReactorMgr elsewhere;
    elsewhere.addReactor(&reactor);
    EXPECT_EQ(ktplPlotReactorMgrPtr(), nullptr);
    elsewhere.removeReactor(&reactor);
    EXPECT_EQ(reactor.calls, 0);

    // The base handlers do nothing and the reactor is deleted through its base.
    KtPlPlotReactor *base = new KtPlPlotReactor;
    base->beginPlot(nullptr, KtPlPlotReactor::kPlot);
    base->endPage(KtPlPlotProgress::kSheetContinue);
    base->plotCancelled();
    delete base;
}
