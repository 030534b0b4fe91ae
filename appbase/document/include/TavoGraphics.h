// The graphics of a drawing view as the document code reaches it.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>

class ITavoShortTermDrawable;
class KtGsView;
struct KtGsDCRect;
class TavoSelectSet;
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

    /// Appends drawable (not owned) to the drawables painted on top of the views; the new
    /// count. Nothing here: 0.
    virtual int addShortTermDrawable(ITavoShortTermDrawable *drawable);
    /// Takes drawable off that list; nothing here.
    virtual void removeShortTermDrawable(ITavoShortTermDrawable *drawable);
    /// Repaints rect of the screen (null: the whole screen); nothing here.
    virtual void repairScreenRect(const KtGsDCRect *rect);
    /// Paints the cursor again; nothing here.
    virtual void drawCursor();
    /// The cursor colour of the view's window (0xBBGGRR); white here.
    virtual std::uint32_t cursorColor() const;

    /// Takes the hover highlight off the entity under the cursor (redraw: repaint at once);
    /// nothing here.
    virtual void clearHoverHL(bool redraw);
    /// Stores a fresh picture of the current layout's view in the layout's snapshot; nothing
    /// here.
    virtual void snapshot();
    /// Highlights the entities of set (or takes their highlight off); nothing here.
    virtual void highlightSelectionSet(const TavoSelectSet *set, bool highlight);
};
