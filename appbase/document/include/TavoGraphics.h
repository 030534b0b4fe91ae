// The graphics of a drawing view as the document code reaches it.
#pragma once

#include "PvAppBaseExport.h"

class KtGsView;
class TavoViewport;
struct TavoUcsSaveList;

/// The graphics of one drawing view: its active graphics-system view and viewport. Every query
/// answers null or false here; the view's graphics overrides them.
class PVAPPBASE_EXPORT TavoGraphics
{
public:
    virtual ~TavoGraphics();
    /// The active view, or null.
    virtual KtGsView *activeGsView() const;
    /// The active viewport, or null.
    virtual TavoViewport *activeTavoViewport() const;
    /// Whether view shows a layout's paper space rather than model space.
    virtual bool isPaperSpaceView(const KtGsView *view) const;
    /// The UCS list view keeps for paper space, or null.
    virtual TavoUcsSaveList *ucsPaperSpaceSaveList(KtGsView *view) const;
};
