/*
 * Gives the plot stages empty bodies, so that a derived reactor overrides just those it follows,
 * and answers null to a module asking for the reactor manager.
 */
#include "KtPlPlotReactor.h"

KtPlPlotProgress::~KtPlPlotProgress() = default;

KtPlPlotReactor::KtPlPlotReactor() = default;

KtPlPlotReactor::~KtPlPlotReactor() = default;

void KtPlPlotReactor::beginPlot(KtPlPlotProgress *, PlotType) {}

void KtPlPlotReactor::beginDocument(KtPlPlotInfo &, const wchar_t *, long, bool, const wchar_t *) {}

void KtPlPlotReactor::beginPage(KtPlPlotPageInfo &, KtPlPlotInfo &, bool) {}

void KtPlPlotReactor::endPage(KtPlPlotProgress::SheetCancelStatus) {}

void KtPlPlotReactor::endDocument(KtPlPlotProgress::PlotCancelStatus) {}

void KtPlPlotReactor::endPlot(KtPlPlotProgress::PlotCancelStatus) {}

void KtPlPlotReactor::plotCancelled() {}

void KtPlPlotReactor::pageCancelled() {}

// The pointer is not kept, so a reactor may be deleted without being removed first.
void KtPlPlotReactorMgr::addReactor(KtPlPlotReactor *) {}

void KtPlPlotReactorMgr::removeReactor(KtPlPlotReactor *) {}

KtPlPlotReactorMgr *ktplPlotReactorMgrPtr()
{
    return nullptr;
}
