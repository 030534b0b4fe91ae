// The UCS icons that the graphics of a drawing view show in their views.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"
#include "PvExUcsIcon.h"

#include <cstdint>
#include <map>

class ITavoGsView;
class KtGiDrawable;
class TavoGraphics;

/// Keeps one UCS icon per GS view of its graphics: creates, refreshes and removes them. The
/// icon settings (UCSICONMSCOLOR, UCSICONPSCOLOR, UCSICONSIZE, UCSICON2D3D) are shared by all
/// managers and read when a manager is made and at every refresh of an icon.
class PVAPPBASE_EXPORT PvExUcsIconManager
{
public:
    explicit PvExUcsIconManager(TavoGraphics *graphics);
    /// Takes every icon off its view (clear).
    virtual ~PvExUcsIconManager();

    PvExUcsIconManager(const PvExUcsIconManager &) = delete;
    PvExUcsIconManager &operator=(const PvExUcsIconManager &) = delete;

    /// Refreshes the icon of view (null: the active view, as after a layout set-up) after a
    /// layout set-up (layoutInit) or a change of its view: the settings are read, the icon is
    /// made, set up again and, with rebuild, when the motion kind or the icon's style, size or
    /// colour changed, regenerated; it is removed when the view
    /// is in perspective, hidden, has its icon off, or, unless layoutInit, the drawing shows a
    /// layout. Nothing without a drawing or a view.
    virtual void update(ITavoGsView *view, bool layoutInit, bool rebuild);
    /// A new icon for view, added to it with the manager's database model and kept.
    virtual PvExUcsIcon *createNewUcsIcon(ITavoGsView *view, int unused = 0);
    /// Sets icon up for view: its visible area about target, its UCS, style, size, colour of
    /// model space (tilemode) or of layouts, and weight.
    virtual void updateUcsIcon(ITavoGsView *view, PvExUcsIcon *icon, const KtGePoint3d &target,
                               int motions, bool tilemode);
    /// Takes the icon of view off the view and deletes it.
    virtual void deleteUcsIcon(ITavoGsView *view);
    /// The icon of view; null for a null view or a view without icon.
    virtual KtGiDrawable *ucsIconDrawable(ITavoGsView *view) const;
    /// Adds icon to view with the database model, or takes it off.
    virtual void attachUcsIcon(ITavoGsView *view, PvExUcsIcon *icon);
    virtual void detachUcsIcon(ITavoGsView *view, PvExUcsIcon *icon);
    /// Sets the shared settings; a weight of 0xFFFF keeps the weight.
    static void setUcsIconProps(std::uint16_t modelColor, std::uint16_t paperColor,
                                std::uint16_t size, std::uint16_t icon2d3d, std::uint16_t weight);
    /// Takes every icon off its view and deletes it.
    virtual void clear();
    /// Deletes the icon that any manager keeps for view, which is going; nothing for a view
    /// without icon, also when the graphics it belonged to are gone already.
    static void forgetView(ITavoGsView *view);

    /// The graphics that own the manager.
    TavoGraphics *graphics() const { return m_graphics; }

    /// The number of views that have an icon.
    std::size_t iconCount() const { return m_icons.size(); }

    static std::uint16_t s_m_MSCOLOR;
    static std::uint16_t s_m_PSCOLOR;
    static std::uint16_t s_m_ICONSIZE;
    static std::uint16_t s_m_ICON2D3D;
    static std::uint16_t s_m_WEIGHT;

private:
    std::map<ITavoGsView *, PvExUcsIcon *> m_icons;
    TavoGraphics *m_graphics = nullptr;
};
