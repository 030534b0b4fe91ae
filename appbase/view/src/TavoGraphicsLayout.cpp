// The layouts of the graphics: the GS views of the shown space, the paper behind a layout and
// the per-layout snapshots.

#include "ITavoGsDevice.h"
#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLayout.h"
#include "KtEdFlatFunctions.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoRtCodes.h"
#include "TavoSnapshot.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

// Case-insensitive equality of two layout names.
bool layoutNameEquals(const std::wstring &a, const wchar_t *b)
{
    const std::size_t length = std::wcslen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// Whether the 16-bit system variable name is not 0.
bool layoutSysVarOn(const wchar_t *name)
{
    resbuf value = {};
    return ktedGetVar(name, &value) == RTNORM && value.resval.rint != 0;
}

// The layout of db's active layout block and its plot rotation; false when it does not open.
bool openActiveLayoutOf(KtDbDatabase *db, KtDbObjectId &layoutId, int &rotation)
{
    KtApLayoutManagerImp *manager = KtApLayoutManagerImp::getInstance();
    if (!manager)
        return false;
    KtDbObjectId blockId = manager->getActiveLayoutBTRId();
    if (blockId.isNull())
        blockId = manager->getActiveLayoutBTRId(db);
    KtDbObject *object = nullptr;
    if (blockId.isNull() || ktdbOpenKtDbObject(object, blockId, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(object);
    layoutId = block ? block->getLayoutId() : KtDbObjectId();
    (void)object->close();
    object = nullptr;
    if (layoutId.isNull() || ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbLayout *layout = KtDbLayout::cast(object);
    if (layout)
        rotation = static_cast<int>(layout->plotRotation());
    (void)object->close();
    return layout != nullptr;
}

} // namespace

TavoGraphics::LayoutSnapshotStore::~LayoutSnapshotStore()
{
    for (LayoutSnapshotEntry &entry : entries)
        delete entry.snapshot;
}

bool TavoGraphics::initLayout()
{
    // The views are built on the GS manager and display device of the graphics object; without
    // them there is nothing to set up.
    return false;
}

void TavoGraphics::paperOutlines(const KtGePoint2d &paperLowerLeft,
                                 const KtGePoint2d &paperUpperRight,
                                 const KtGePoint2d &printLowerLeft,
                                 const KtGePoint2d &printUpperRight, int plotRotation,
                                 std::vector<KtGePoint3d> &paperOutline,
                                 std::vector<KtGePoint3d> &printableArea,
                                 std::vector<KtGePoint3d> &shadowOutline)
{
    const KtGePoint2d &l = paperLowerLeft;
    const KtGePoint2d &u = paperUpperRight;
    const KtGePoint2d &p = printLowerLeft;
    const KtGePoint2d &q = printUpperRight;
    paperOutline = {{l.x, l.y, 0.0}, {u.x, l.y, 0.0}, {u.x, u.y, 0.0}, {l.x, u.y, 0.0}};
    printableArea = {{p.x, p.y, 0.0}, {p.x, q.y, 0.0}, {q.x, q.y, 0.0}, {q.x, p.y, 0.0}};
    const double w = std::fabs(u.x - l.x);
    const double h = std::fabs(u.y - l.y);
    const double s = 0.008 * std::min(w, h);
    const double ax = l.x + w - s;
    const double ay = l.y + h - s;
    // The shadow falls to the lower right of the sheet as it is turned on the paper.
    const bool turned = plotRotation == 2 || plotRotation == 3;
    const double dx = turned ? -s : 2.0 * s;
    const double dy = turned ? 2.0 * s : -s;
    shadowOutline = {{l.x + dx, l.y + dy, 0.0},
                     {ax + dx, l.y + dy, 0.0},
                     {ax + dx, ay + dy, 0.0},
                     {l.x + dx, ay + dy, 0.0}};
}

void TavoGraphics::updateDevicePaperInfo(KtDbDatabase *db, KtGsDevice *device, bool paperSpace)
{
    if (!db || !device)
        return;
    bool showBackground = false;
    bool showShadow = false;
    bool showPlotableArea = false;
    std::vector<KtGePoint3d> paper;
    std::vector<KtGePoint3d> printable;
    std::vector<KtGePoint3d> shadow;
    if (paperSpace) {
        showBackground = layoutSysVarOn(L"_PV_DISPAPERBACKGROUND");
        showShadow = layoutSysVarOn(L"_PV_DISPAPERSHADOW");
        showPlotableArea = layoutSysVarOn(L"_PV_DISPLOTABLEAREA");
        KtDbObjectId layoutId;
        int rotation = 0;
        if (!openActiveLayoutOf(db, layoutId, rotation))
            return; // no paper is stored
        double l[2] = {0.0, 0.0};
        double u[2] = {0.0, 0.0};
        double p[2] = {0.0, 0.0};
        double q[2] = {0.0, 0.0};
        if (KtApLayoutManagerImp::getBorders(layoutId, l, u, p, q) == Tavo::eOk)
            paperOutlines(KtGePoint2d(l[0], l[1]), KtGePoint2d(u[0], u[1]), KtGePoint2d(p[0], p[1]),
                          KtGePoint2d(q[0], q[1]), rotation, paper, printable, shadow);
    }
    device->setPaperInfo(showBackground, showShadow, showPlotableArea,
                         paper.empty() ? nullptr : paper.data(),
                         printable.empty() ? nullptr : printable.data(),
                         shadow.empty() ? nullptr : shadow.data(), static_cast<int>(paper.size()));
}

Tavo::ErrorStatus TavoGraphics::addViewport(const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

bool TavoGraphics::initGsViewForViewport(const KtDbObjectId &)
{
    return false;
}

void TavoGraphics::onSize(int width, int height)
{
    if (ITavoGsDevice *device = getDisplayDevice())
        device->onSize(width, height);
}

void TavoGraphics::setActiveLayoutName(const wchar_t *name)
{
    if (!name || !*name)
        return;
    m_activeLayoutName = name;
    if (findLayout(name) == m_layoutSnapshots.entries.end())
        m_layoutSnapshots.entries.push_back({name, nullptr});
}

TavoGraphics::LayoutSnapshotList::iterator TavoGraphics::findLayout(const wchar_t *name)
{
    LayoutSnapshotList &entries = m_layoutSnapshots.entries;
    if (!name || !*name)
        return entries.end();
    return std::find_if(entries.begin(), entries.end(), [name](const LayoutSnapshotEntry &entry) {
        return layoutNameEquals(entry.name, name);
    });
}

void TavoGraphics::removeLayoutName(const wchar_t *name)
{
    const auto found = findLayout(name);
    if (found == m_layoutSnapshots.entries.end())
        return;
    if (layoutNameEquals(m_activeLayoutName, found->name.c_str()))
        m_activeLayoutName.clear();
    delete found->snapshot;
    m_layoutSnapshots.entries.erase(found);
}

bool TavoGraphics::getLayoutSnapshot(const wchar_t *name, TavoSnapshot *target)
{
    if (!name || !target || !*name)
        return false;
    const auto found = findLayout(name);
    if (found == m_layoutSnapshots.entries.end())
        return false;
    if (!found->snapshot) {
        // A layout not shown is captured only while it is the active one.
        if (!layoutNameEquals(m_activeLayoutName, name) || !takeLayoutSnapshot(*found))
            return false;
    }
    *target = *found->snapshot;
    return true;
}

bool TavoGraphics::takeLayoutSnapshot(LayoutSnapshotEntry &entry)
{
    if (!entry.snapshot) {
        TavoDocContext *context = GetTavoAppCtxActiveDocContext();
        TavoSnapshotManager *manager = context ? context->snapshotManager() : nullptr;
        entry.snapshot = manager ? manager->createSnapshot() : nullptr;
        if (!entry.snapshot)
            return false;
    }
    ITavoGsDevice *device = getDisplayDevice();
    return device && device->snapshot(entry.snapshot, 0, 0);
}

bool TavoGraphics::getCurrentSnapshot(TavoSnapshot *target)
{
    if (!target || m_activeLayoutName.empty())
        return false;
    return getLayoutSnapshot(m_activeLayoutName.c_str(), target);
}

void TavoGraphics::clearSnapshots()
{
    for (LayoutSnapshotEntry &entry : m_layoutSnapshots.entries)
        delete entry.snapshot;
    m_layoutSnapshots.entries.clear();
}

void TavoGraphics::updateUcsIcon(KtGsView *, bool, bool) {}

void TavoGraphics::deleteUcsIcon(KtGsView *) {}

KtGiDrawable *TavoGraphics::ucsIconDrawable(KtGsView *)
{
    return nullptr;
}

bool TavoGraphics::doPerspectiveTransformIfPossible(const KtGePoint3d &, KtGePoint3d &)
{
    return false;
}

bool TavoGraphics::doInversePerspectiveTransformIfPossible(const KtGePoint3d &, KtGePoint3d &)
{
    return false;
}

TavoViewportIterator *TavoGraphics::newTavoViewportIterator() const
{
    return nullptr;
}

TavoUcsSaveList *TavoGraphics::ucsPaperSpaceSaveList(KtGsView *) const
{
    return nullptr;
}

void TavoGraphics::snapshot()
{
    const auto found = findLayout(m_activeLayoutName.c_str());
    if (found == m_layoutSnapshots.entries.end())
        return;
    (void)takeLayoutSnapshot(*found);
}

int TavoGraphics::commitSnapshot()
{
    const auto found = findLayout(m_activeLayoutName.c_str());
    if (found == m_layoutSnapshots.entries.end() || !found->snapshot)
        return -1;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoSnapshotManager *manager = context ? context->snapshotManager() : nullptr;
    return manager ? manager->commitSnapshot(found->snapshot, false) : -1;
}

Tavo::ErrorStatus TavoGraphics::rollbackView(TavoDwgUndoFiler *)
{
    return Tavo::eNotImplementedYet;
}

void TavoGraphics::updateLayout() {}

bool TavoGraphics::hasDisplayDevice() const
{
    return false;
}

void TavoGraphics::updateDevicePaperInfo(KtDbDatabase *db, bool)
{
    // The layout manager asks while a layout is shown and passes whether the plot is rotated;
    // the sheet's own plot rotation turns the shadow, so the paper is stored for the space the
    // drawing shows.
    if (db)
        updateDevicePaperInfo(db, getDisplayDevice(), !db->tilemode());
}

bool TavoGraphics::viewportsAtPaperPoint(const KtGePoint3d &, std::vector<KtDbObjectId> &)
{
    return false;
}
