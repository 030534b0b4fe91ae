// The UCS icons that the graphics of a drawing view show in their views.
#pragma once

#include "PvAppBaseExport.h"

class ITavoGsView;
class KtGiDrawable;
class TavoGraphics;

/// Keeps one UCS icon per GS view of its graphics: creates, refreshes and removes them. The
/// icons themselves are not drawn yet, so a view has none: update keeps nothing, and
/// ucsIconDrawable answers null.
class PVAPPBASE_EXPORT PvExUcsIconManager
{
public:
    explicit PvExUcsIconManager(TavoGraphics *graphics) : m_graphics(graphics) {}

    virtual ~PvExUcsIconManager() = default;

    PvExUcsIconManager(const PvExUcsIconManager &) = delete;
    PvExUcsIconManager &operator=(const PvExUcsIconManager &) = delete;

    /// Refreshes the icon of view after a layout set-up (layoutInit) or a change of its view,
    /// rebuilding it when rebuild.
    virtual void update(ITavoGsView *view, bool layoutInit, bool rebuild)
    {
        (void)view;
        (void)layoutInit;
        (void)rebuild;
    }

    /// Takes the icon of view off the view and deletes it.
    virtual void deleteUcsIcon(ITavoGsView *view) { (void)view; }

    /// The icon of view; null for a null view or a view without icon.
    virtual KtGiDrawable *ucsIconDrawable(ITavoGsView *view) const
    {
        (void)view;
        return nullptr;
    }

    /// The graphics that own the manager.
    TavoGraphics *graphics() const { return m_graphics; }

private:
    TavoGraphics *m_graphics = nullptr;
};
