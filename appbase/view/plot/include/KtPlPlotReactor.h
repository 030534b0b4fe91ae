// The reactor that plug-in modules derive to follow the stages of a plot, and its manager.
#pragma once

#include "KtRxObject.h"
#include "PvAppBaseExport.h"

class KtPlPlotInfo;
class KtPlPlotPageInfo;

/// What a plot in progress reports about being cancelled.
class PVAPPBASE_EXPORT KtPlPlotProgress
{
public:
    enum SheetCancelStatus {
        kSheetContinue = 0,
        kSheetCancelledByCancelButton = 1,
        kSheetCancelledByCancelAllButton = 2,
        kSheetCancelledByCaller = 3
    };

    enum PlotCancelStatus {
        kPlotContinue = 0,
        kPlotCancelledByCaller = 1,
        kPlotCancelledByCancelAllButton = 2
    };

    virtual ~KtPlPlotProgress();
};

/// A listener to the stages of a plot. Every handler does nothing here; no plot of this system
/// calls them, and nothing holds or deletes a reactor but its owner.
class PVAPPBASE_EXPORT KtPlPlotReactor : public KtRxObject
{
public:
    enum PlotType { kPlot = 0, kPreview = 1, kBackgroundPackaging = 2, kBackgroundPlot = 3 };

    KtPlPlotReactor();
    ~KtPlPlotReactor() override;

    virtual void beginPlot(KtPlPlotProgress *progress, PlotType type);
    virtual void beginDocument(KtPlPlotInfo &plotInfo, const wchar_t *docName, long copies,
                               bool plotToFile, const wchar_t *fileName);
    virtual void beginPage(KtPlPlotPageInfo &pageInfo, KtPlPlotInfo &plotInfo, bool lastPage);
    virtual void endPage(KtPlPlotProgress::SheetCancelStatus status);
    virtual void endDocument(KtPlPlotProgress::PlotCancelStatus status);
    virtual void endPlot(KtPlPlotProgress::PlotCancelStatus status);
    virtual void plotCancelled();
    virtual void pageCancelled();
};

/// The register of plot reactors. There is none in this system: registering changes nothing.
class PVAPPBASE_EXPORT KtPlPlotReactorMgr
{
public:
    void addReactor(KtPlPlotReactor *reactor);
    void removeReactor(KtPlPlotReactor *reactor);
};

/// The reactor manager: always null, so a module that looks for it registers nothing.
PVAPPBASE_EXPORT KtPlPlotReactorMgr *ktplPlotReactorMgrPtr();
