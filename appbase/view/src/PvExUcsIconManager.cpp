// The UCS icons of the views of one drawing view's graphics.
#include "PvExUcsIconManager.h"

#include "ITavoConfigDataManager.h"
#include "ITavoGsManager.h"
#include "ITavoViewport.h"
#include "KtDbDatabase.h"
#include "KtGeMatrix3d.h"
#include "KtGsView.h"
#include "PvSysvarValue.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <set>

#include "OrelInterfaceGetters.h"

std::uint16_t PvExUcsIconManager::s_m_MSCOLOR = 7;
std::uint16_t PvExUcsIconManager::s_m_PSCOLOR = 7;
std::uint16_t PvExUcsIconManager::s_m_ICONSIZE = 15;
std::uint16_t PvExUcsIconManager::s_m_ICON2D3D = 1;
std::uint16_t PvExUcsIconManager::s_m_WEIGHT = 1;

namespace {

// The managers that exist, so that a view that goes finds the one that keeps its icon without
// asking graphics that may be gone before it.
std::set<PvExUcsIconManager *> &liveIconManagers()
{
    static std::set<PvExUcsIconManager *> managers;
    return managers;
}

// Every view handed to the manager is the graphics system's view; its operations are virtual,
// so nothing of that library is linked.
KtGsView *iconViewImpl(ITavoGsView *view)
{
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}

void readIconSetting(ITavoConfigDataManager *config, const wchar_t *name, std::uint16_t &setting)
{
    // The configuration services read the registry variables; a process without them (no
    // application contexts) reads the variables themselves.
    resbuf value{};
    if (config ? !config->tavoGetRegVar(name, &value) : !tavoGetRegVarValue(name, &value))
        return;
    if (value.restype == RTSHORT)
        setting = static_cast<std::uint16_t>(value.resval.rint);
    else if (value.restype == RTLONG)
        setting = static_cast<std::uint16_t>(value.resval.rlong);
}

// The settings live in the registry variables, which SETVAR and the configuration services
// change while the program runs; every refresh of an icon takes them anew.
void readIconSettings()
{
    ITavoConfigDataManager *config = getConfigDataManager();
    readIconSetting(config, L"UCSICONMSCOLOR", PvExUcsIconManager::s_m_MSCOLOR);
    readIconSetting(config, L"UCSICONPSCOLOR", PvExUcsIconManager::s_m_PSCOLOR);
    readIconSetting(config, L"UCSICONSIZE", PvExUcsIconManager::s_m_ICONSIZE);
    readIconSetting(config, L"UCSICON2D3D", PvExUcsIconManager::s_m_ICON2D3D);
}

PvExUcsIcon::UcsIconStyle iconStyleFor(const KtGsView &view)
{
    const bool threeD = PvExUcsIconManager::s_m_ICON2D3D == 1;
    if (view.viewingSpace() != 0)
        return threeD ? PvExUcsIcon::k3dPaper : PvExUcsIcon::k2dPaper;
    return threeD ? PvExUcsIcon::k3dModel : PvExUcsIcon::k2dModel;
}

} // namespace

PvExUcsIconManager::PvExUcsIconManager(TavoGraphics *graphics) : m_graphics(graphics)
{
    readIconSettings();
    liveIconManagers().insert(this);
}

PvExUcsIconManager::~PvExUcsIconManager()
{
    liveIconManagers().erase(this);
    clear();
}

void PvExUcsIconManager::forgetView(ITavoGsView *view)
{
    if (!view)
        return;
    for (PvExUcsIconManager *manager : liveIconManagers())
        if (manager->m_icons.count(view))
            manager->deleteUcsIcon(view);
}

void PvExUcsIconManager::update(ITavoGsView *view, bool layoutInit, bool rebuild)
{
    KtDbDatabase *db = m_graphics ? m_graphics->database() : nullptr;
    if (!db)
        return;
    if (!view) {
        view = m_graphics->activeTavoGsView();
        if (!view)
            return;
        layoutInit = true;
    }
    KtGsView *impl = iconViewImpl(view);
    if (!impl)
        return;
    const bool hidden = impl->isPerspective() || !impl->isVisible() || !impl->isUcsIconVisible()
                        || (!layoutInit && !db->tilemode());
    auto found = m_icons.find(view);
    PvExUcsIcon *icon = found != m_icons.end() ? found->second : nullptr;
    if (hidden) {
        if (icon)
            deleteUcsIcon(view);
        return;
    }
    readIconSettings();
    if (!icon)
        icon = createNewUcsIcon(view);
    if (!icon)
        return;
    const int motions = impl->realtimeMotions();
    bool regenerate =
            rebuild || icon->needRegenerateGraphic(static_cast<PvExUcsIcon::UcsIconFlags>(motions));
    const PvExUcsIcon::UcsIconStyle style = icon->style();
    const std::uint16_t size = icon->size();
    const std::uint16_t color = icon->color();
    updateUcsIcon(view, icon, impl->getDbViewportTarget(), motions, db->tilemode());
    // Changed settings change the graphics the view keeps of the icon.
    regenerate =
            regenerate || icon->style() != style || icon->size() != size || icon->color() != color;
    if (regenerate) {
        impl->invalidateScreenGraphCache(icon);
        icon->setDrawn(false);
    }
}

PvExUcsIcon *PvExUcsIconManager::createNewUcsIcon(ITavoGsView *view, int)
{
    KtGsView *impl = iconViewImpl(view);
    if (!impl)
        return nullptr;
    PvExUcsIcon *icon = PvExUcsIcon::createObject(
            iconStyleFor(*impl), static_cast<PvExUcsIcon::UcsIconFlags>(impl->realtimeMotions()),
            s_m_ICONSIZE, s_m_MSCOLOR, s_m_WEIGHT);
    attachUcsIcon(view, icon);
    m_icons[view] = icon;
    return icon;
}

void PvExUcsIconManager::updateUcsIcon(ITavoGsView *view, PvExUcsIcon *icon,
                                       const KtGePoint3d &target, int motions, bool tilemode)
{
    KtGsView *impl = iconViewImpl(view);
    if (!impl || !icon)
        return;
    // The visible area in a frame centred on target: x to the right, y up, z to the viewer.
    const KtGeVector3d yAxis = impl->upVector().normal();
    const KtGeVector3d zAxis = (impl->position() - impl->target()).normal();
    const KtGeVector3d xAxis = yAxis.crossProduct(zAxis);
    KtGeMatrix3d frame;
    frame.setCoordSystem(target, xAxis, yAxis, zAxis);
    const KtGeMatrix3d deviceToFrame = frame.inverse() * impl->worldToDeviceMatrix().inverse();
    int width = 0;
    int height = 0;
    if (m_graphics)
        m_graphics->getViewSize(width, height);
    icon->setVisibleArea(deviceToFrame * KtGePoint3d(0.0, double(height), 0.0),
                         deviceToFrame * KtGePoint3d(double(width), 0.0, 0.0));

    icon->m_visible = true;
    icon->m_atOriginRequested = (impl->ucsIcon() & 2) != 0;
    icon->m_flags = PvExUcsIcon::kWorldUcs;
    icon->m_facingCode = 1;
    KtGePoint3d origin;
    KtGeVector3d ucsX = KtGeVector3d::kXAxis;
    KtGeVector3d ucsY = KtGeVector3d::kYAxis;
    KtGeVector3d ucsZ = KtGeVector3d::kZAxis;
    if (const ITavoViewport *viewport = impl->getTavoViewport())
        (void)viewport->getUCS(origin, ucsX, ucsY, ucsZ);
    icon->setUcs(origin, ucsX, ucsY, ucsZ);
    icon->m_style = iconStyleFor(*impl);
    icon->m_motions = static_cast<PvExUcsIcon::UcsIconFlags>(motions);
    icon->m_size = s_m_ICONSIZE;
    icon->m_color = tilemode ? s_m_MSCOLOR : s_m_PSCOLOR;
    icon->m_weight = s_m_WEIGHT;
}

void PvExUcsIconManager::deleteUcsIcon(ITavoGsView *view)
{
    auto found = view ? m_icons.find(view) : m_icons.end();
    if (found == m_icons.end())
        return;
    PvExUcsIcon *icon = found->second;
    m_icons.erase(found);
    detachUcsIcon(view, icon);
    delete icon;
}

KtGiDrawable *PvExUcsIconManager::ucsIconDrawable(ITavoGsView *view) const
{
    auto found = view ? m_icons.find(view) : m_icons.end();
    return found != m_icons.end() ? found->second : nullptr;
}

void PvExUcsIconManager::attachUcsIcon(ITavoGsView *view, PvExUcsIcon *icon)
{
    KtGsView *impl = iconViewImpl(view);
    ITavoGsManager *manager = m_graphics ? m_graphics->getGsManager() : nullptr;
    if (impl && icon)
        (void)impl->add(icon, manager ? manager->getDBModel() : nullptr);
}

void PvExUcsIconManager::detachUcsIcon(ITavoGsView *view, PvExUcsIcon *icon)
{
    if (KtGsView *impl = iconViewImpl(view))
        (void)impl->erase(icon);
}

void PvExUcsIconManager::setUcsIconProps(std::uint16_t modelColor, std::uint16_t paperColor,
                                         std::uint16_t size, std::uint16_t icon2d3d,
                                         std::uint16_t weight)
{
    s_m_MSCOLOR = modelColor;
    s_m_PSCOLOR = paperColor;
    s_m_ICONSIZE = size;
    s_m_ICON2D3D = icon2d3d;
    if (weight != 0xFFFF)
        s_m_WEIGHT = weight;
}

void PvExUcsIconManager::clear()
{
    // Taken out of the map first: a view that goes while its icon is erased asks again.
    std::map<ITavoGsView *, PvExUcsIcon *> icons;
    icons.swap(m_icons);
    for (const auto &entry : icons) {
        detachUcsIcon(entry.first, entry.second);
        delete entry.second;
    }
}
