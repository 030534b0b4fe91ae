/*
 * Keeps the grips of the drawables in one list, where an entry is the head of a chain of grips at
 * the same position. Grips come from the entity's own grip points; they are removed, refreshed or
 * cleared by drawable, and the entity is notified as its grips go. Hit testing and snapping
 * compare head positions in device pixels, and the state functions pass changes on to the head,
 * which carries them down its chain. Drawing goes to the views that show the space the grips
 * belong to. The list owns its grips, so pointers handed out die when their drawable is updated or
 * removed.
 */
#include "PvGsGripManager.h"

#include "ITavoGrRenderer.h"
#include "ITavoProcInterrupter.h"
#include "KtDbEntity.h"
#include "KtDbObject.h"
#include "KtGeContext.h"
#include "PvGrMatrix3d.h"
#include "PvGsDeviceImpl.h"
#include "PvGsGrip.h"
#include "PvGsHostServices.h"
#include "PvGsManagerImpl.h"
#include "PvGsViewImpl.h"
#include "TavoMemory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

using namespace KtDbGripOperations;

// These settings are static, so all managers share them. The values here hold until updateGripVars
// reads others from the host.
short PvGsGripManager::s_gripSize = 6;
short PvGsGripManager::s_gripWarmClr = 0;
short PvGsGripManager::s_gripHotClr = 0;
short PvGsGripManager::s_gripHoverClr = 0;
bool PvGsGripManager::s_gripTips = false;

namespace {

/// The function-interface answer of a variable that was read.
constexpr int kGripVarRead = 5100;
/// The draw-mode bit that sends a renderer's output straight to the front buffer.
constexpr unsigned int kGripFrontBufferMode = 8;

// The cast is unchecked, so a grip given to the manager must really be a PvGsGrip, as those it
// creates are.
PvGsGrip *asGrip(ITavoGrip *grip)
{
    return static_cast<PvGsGrip *>(grip);
}

KtGePoint3d managerTransformed(const KtGeMatrix3d &m, const KtGePoint3d &p)
{
    KtGePoint3d q = p;
    q.transformBy(m);
    return q;
}

/// A device coordinate truncated to an integer, kept small enough that squared distances of
/// two of them cannot overflow.
long long truncatedDevice(double v)
{
    // Two clamped values differ by at most 1e9, whose square is 1e18. The sum of two such squares,
    // 2e18, stays below the 64-bit limit of about 9.2e18.
    constexpr double kLimit = 5e8;
    if (!(v > -kLimit))
        return static_cast<long long>(-kLimit);
    if (!(v < kLimit))
        return static_cast<long long>(kLimit);
    return static_cast<long long>(v);
}

// Works on truncated coordinates, so distances are compared in whole pixels and ties are common:
// 10.9 against 7 counts as 3, just as 10.1 does.
long long squaredDistance(const KtGePoint3d &device, long long x, long long y)
{
    const long long dx = truncatedDevice(device.x) - x;
    const long long dy = truncatedDevice(device.y) - y;
    return dx * dx + dy * dy;
}

bool gripInBox(const KtGeExtents3d &box, const KtGePoint3d &p)
{
    const KtGePoint3d &lo = box.minPoint();
    const KtGePoint3d &hi = box.maxPoint();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool gripLoopInterrupted(const ITavoProcInterrupter *interrupter)
{
    // Only the answer 1 stops a loop; without an interrupter the loop runs to its end.
    return interrupter && interrupter->procControllerCall() == 1;
}

} // namespace

PvGsGripManager::PvGsGripManager(PvGsManagerImpl *manager) : m_pManager(manager) {}

PvGsGripManager::~PvGsGripManager()
{
    clear();
}

// Deletes the grip and those behind it, detaching the rest of the chain before each delete, since
// a grip's destructor does not follow its link. The caller must take the pointer out of m_grips
// itself.
void PvGsGripManager::deleteGrip(ITavoGrip *grip)
{
    PvGsGrip *g = asGrip(grip);
    while (g) {
        PvGsGrip *next = g->takeSharedChain();
        delete g;
        g = next;
    }
}

// ---- Adding and removing -----------------------------------------------------------------------

Tavo::ErrorStatus PvGsGripManager::addDrawableGrip(KtGiDrawable *drawable)
{
    if (!drawable)
        return Tavo::eNullEntityPointer;

    KtDbObject *object = KtDbObject::cast(drawable);
    const KtDbObjectId owner = object ? object->ownerId() : KtDbObjectId();
    PvGsDeviceImpl *device =
            m_pManager ? dynamic_cast<PvGsDeviceImpl *>(m_pManager->getGUIDevice()) : nullptr;
    // The first drawable with a known owner fixes the space for the whole list: 0 for model space,
    // 1 for any other. It stays so until the list is empty again and the value returns to -1.
    if (!owner.isNull() && device && m_gripSpace == -1)
        m_gripSpace = owner == device->getModelSpaceId() ? 0 : 1;

    // A drawable that already has grips is left as it is. To get fresh grips the old ones must go
    // first, which is what updateDrawable does.
    if (findGrips(drawable, nullptr))
        return Tavo::eOk;

    double unitSize = 0.0;
    KtGeVector3d viewDir;
    const PvGsHostServices &host = PvGsHostServices::instance();
    // Without an active view of this kind the entity is asked with a unit size of 0 and the
    // default direction.
    if (PvGsViewImpl *view = PvGsViewImpl::of(host.activeGsView ? host.activeGsView() : nullptr)) {
        view->unitSquarePerPixel(unitSize, nullptr, KtGePoint3d::kOrigin, true);
        viewDir = view->viewDir();
        if (!viewDir.isZeroLength())
            viewDir.normalize();
    }

    KtDbEntity *entity = KtDbEntity::cast(drawable);
    if (!entity)
        return Tavo::eNotThatKindOfClass;

    std::vector<PvGsGrip *> made;
    KtDbGripDataPtrArray data;
    // The entity is first asked for grips with data, which become custom grips. If that fails, its
    // plain grip points are used instead.
    if (entity->getGripPoints(data, unitSize, s_gripSize, viewDir, 0) == Tavo::eOk) {
        // The index is the place in the entity's own array, so a null entry leaves a gap: with the
        // second of three missing, the grips get 0 and 2.
        for (int i = 0; i < data.length(); ++i)
            if (data[i])
                made.push_back(new PvGsCustomGrip(drawable, i, data[i], kWarmGrip));
    } else {
        // Whatever the entity filled in before it failed is not kept.
        for (KtDbGripData *d : data) {
            if (d) {
                d->deleteAppData();
                delete d;
            }
        }
        KtArray<KtGePoint3d> points;
        KtArray<int> osnapModes;
        KtArray<int> geomIds;
        const Tavo::ErrorStatus es = entity->getGripPoints(points, osnapModes, geomIds);
        // Nothing has entered the list yet, so a failure here leaves the manager's grips
        // unchanged.
        if (es != Tavo::eOk)
            return es;
        for (int i = 0; i < points.length(); ++i)
            made.push_back(new PvGsGrip(drawable, i, points[i], nullptr, kWarmGrip));
    }

    for (PvGsGrip *grip : made) {
        // Heads appended earlier in this loop are searched too, so two coincident points of a
        // single entity also end up in one chain.
        if (ITavoGrip *first = findGripsSharePosition(grip->position())) {
            asGrip(first)->addSharedGrip(grip);
        } else {
            m_grips.append(grip);
            m_gripExtents.addPoint(grip->position());
        }
    }
    return Tavo::eOk;
}

// Removes the drawable's grips wherever they sit, as heads or inside chains of others. The entity
// hears kGripsToBeDeleted once, before the first deletion, and not at all if it has no grips here.
bool PvGsGripManager::removeDrawableGrip(KtGiDrawable *drawable)
{
    if (!drawable || m_grips.isEmpty())
        return false;
    KtDbEntity *entity = KtDbEntity::cast(drawable);
    if (!entity)
        return false;

    bool removed = false;
    auto aboutToRemove = [&](ITavoGrip *grip) {
        if (!removed) {
            removed = true;
            entity->gripStatus(KtDb::kGripsToBeDeleted);
        }
        // The magnetic grip is only borrowed from the list, so it must be forgotten before the
        // grip is deleted.
        if (grip == m_pMagneticGrip)
            m_pMagneticGrip = nullptr;
    };

    // The index moves on only when its slot keeps a grip. If the head at 2 is removed with none
    // behind it, the former entry 3 slides into 2 and is looked at next.
    for (int i = 0; i < m_grips.length();) {
        PvGsGrip *first = asGrip(m_grips[i]);
        for (PvGsGrip *g = first->nextShared(); g;) {
            // Read before the grip may be deleted, as its link is gone afterwards.
            PvGsGrip *next = g->nextShared();
            if (g->ownerDrawable() == drawable) {
                aboutToRemove(g);
                first->removeSharedGrip(g);
                delete g;
            }
            g = next;
        }
        if (first->ownerDrawable() != drawable) {
            ++i;
            continue;
        }
        aboutToRemove(first);
        // The next grip inherits the slot. It has to lose its shared mark, or it would draw
        // nothing and the position would appear to have no grip. By now the chain holds no other
        // grip of this drawable.
        if (PvGsGrip *next = first->takeSharedChain()) {
            next->setShared(false);
            m_grips[i] = next;
            ++i;
        } else {
            m_grips.removeAt(i);
        }
        delete first;
    }

    // During an update the old grips are only being replaced, so kGripsDone is held back.
    if (removed && !m_updating)
        entity->gripStatus(KtDb::kGripsDone);
    // While grips remain, the extents keep their size even if a removed grip defined them; they
    // may be larger than needed, but never too small. An empty list starts afresh.
    if (m_grips.isEmpty()) {
        m_gripExtents = KtGeExtents3d();
        m_gripSpace = -1;
    }
    return removed;
}

bool PvGsGripManager::removeEntityGrip(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) != Tavo::eOk || !object)
        return false;
    const bool removed = removeDrawableGrip(object->drawable());
    (void)object->close();
    return removed;
}

// Replaces the grips of a drawable that has some. One without grips gets none, and an erased
// object loses its grips for good; both cases answer eOk.
Tavo::ErrorStatus PvGsGripManager::updateDrawable(KtGiDrawable *drawable)
{
    if (!drawable)
        return Tavo::eNullObjectPointer;
    if (drawable->id().isNull())
        return Tavo::eNullObjectId;
    m_updating = true;
    const bool removed = removeDrawableGrip(drawable);
    m_updating = false;
    KtDbObject *object = KtDbObject::cast(drawable);
    if (removed && !(object && object->isErased()))
        return addDrawableGrip(drawable);
    return Tavo::eOk;
}

// The object stays open for reading until its new grips are made, and is closed whatever the
// outcome.
Tavo::ErrorStatus PvGsGripManager::updateEntityGrip(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead, true);
    if (es != Tavo::eOk || !object)
        return es != Tavo::eOk ? es : Tavo::eNullObjectPointer;
    const Tavo::ErrorStatus answer = updateDrawable(object->drawable());
    (void)object->close();
    return answer;
}

// Works in three passes: the entities are told that their grips are going, the grips are deleted,
// and then the entities hear that it is done. The list of those told ensures one notice of each
// kind per entity, however many grips it had.
void PvGsGripManager::clear()
{
    m_pMagneticGrip = nullptr;
    std::vector<KtDbEntity *> told;
    for (ITavoGrip *head : m_grips) {
        for (PvGsGrip *g = asGrip(head); g; g = g->nextShared()) {
            KtDbEntity *entity = KtDbEntity::cast(g->ownerDrawable());
            if (!entity || !entity->isReadEnabled())
                continue;
            if (std::find(told.begin(), told.end(), entity) == told.end()) {
                told.push_back(entity);
                entity->gripStatus(KtDb::kGripsToBeDeleted);
            }
        }
    }
    for (ITavoGrip *head : m_grips)
        deleteGrip(head);
    m_grips.setLogicalLength(0);
    m_grips.setPhysicalLength(0);
    // Whether the entity can be read is asked again, as its state may have changed since the first
    // pass.
    for (KtDbEntity *entity : told)
        if (entity->isReadEnabled())
            entity->gripStatus(KtDb::kGripsDone);
    m_gripExtents = KtGeExtents3d();
    m_gripSpace = -1;
}

// ---- Finding -----------------------------------------------------------------------------------

bool PvGsGripManager::findGrips(KtGiDrawable *drawable, KtArray<ITavoGrip *> *grips)
{
    if (!drawable)
        return false;
    bool found = false;
    for (ITavoGrip *head : m_grips) {
        for (PvGsGrip *g = asGrip(head); g; g = g->nextShared()) {
            if (g->ownerDrawable() != drawable)
                continue;
            // Without an array the caller only wants to know whether there is a grip, so the first
            // match ends the search.
            if (!grips)
                return true;
            grips->append(g);
            found = true;
        }
    }
    return found;
}

// Matches by the owner's object id instead of its address. With hotOnly set, grips that are not
// hot are passed over.
bool PvGsGripManager::findGrips(KtDbStub *stub, KtArray<ITavoGrip *> *grips, bool hotOnly)
{
    if (!stub)
        return false;
    const KtDbObjectId id(stub);
    bool found = false;
    for (ITavoGrip *head : m_grips) {
        for (PvGsGrip *g = asGrip(head); g; g = g->nextShared()) {
            if (g->ownerId() != id || (hotOnly && g->drawType() != kHotGrip))
                continue;
            if (!grips)
                return true;
            grips->append(g);
            found = true;
        }
    }
    return found;
}

// Counts members inside chains too, not only the heads, and collects them if an array is given.
int PvGsGripManager::gripsWithDrawType(DrawType type, KtArray<ITavoGrip *> *grips)
{
    int count = 0;
    for (ITavoGrip *head : m_grips) {
        for (PvGsGrip *g = asGrip(head); g; g = g->nextShared()) {
            if (g->drawType() != type)
                continue;
            ++count;
            if (grips)
                grips->append(g);
        }
    }
    return count;
}

int PvGsGripManager::numbGrips()
{
    int count = 0;
    for (ITavoGrip *head : m_grips)
        for (PvGsGrip *g = asGrip(head); g; g = g->nextShared())
            ++count;
    return count;
}

// Checking the heads is enough, because a grip joins a chain only when its position equals that of
// the head. The comparison allows the geometry library's tolerance.
ITavoGrip *PvGsGripManager::findGripsSharePosition(const KtGePoint3d &point)
{
    for (ITavoGrip *head : m_grips)
        if (head->position().isEqualTo(point))
            return head;
    return nullptr;
}

// ---- Hit testing -------------------------------------------------------------------------------

bool PvGsGripManager::viewportWorldExtents(PvGsViewImpl *view, KtGeExtents3d &box) const
{
    if (!view || !m_gripExtents.isValidExtents())
        return false;
    KtGeExtents3d viewing = view->getViewportViewingExtents();
    if (!viewing.isValidExtents())
        return false;
    PvGrMatrix3d toEye(view->viewingMatrix());
    toEye.analyse();
    KtGeExtents3d gripsInEye;
    if (!PvGsViewImpl::transformExtents(m_gripExtents, toEye, gripsInEye)
        || !gripsInEye.isValidExtents())
        return false;
    // Stretches the viewing box along the eye's z axis until it covers the depth of all grips,
    // leaving x and y alone. If the view spans 0 to 10 and the grips -50 to 40, the box becomes
    // -50 to 40, so depth alone does not cull a grip.
    const KtGePoint3d low = viewing.minPoint();
    viewing.addPoint(KtGePoint3d(low.x, low.y, gripsInEye.minPoint().z));
    viewing.addPoint(KtGePoint3d(low.x, low.y, gripsInEye.maxPoint().z));
    PvGrMatrix3d toWorld(view->viewingMatrix().inverse());
    toWorld.analyse();
    KtGeExtents3d world;
    if (!PvGsViewImpl::transformExtents(viewing, toWorld, world) || !world.isValidExtents())
        return false;
    // The output is written only on success.
    box = world;
    return true;
}

// False does not mean that nothing is visible: the callers then test every grip. That happens for
// lists of up to nine heads and whenever the box cannot be worked out.
bool PvGsGripManager::cullBox(PvGsViewImpl *view, KtGeExtents3d &box) const
{
    // Only a long list is culled, to the visible world box widened by the point tolerance.
    if (m_grips.length() <= 9 || !viewportWorldExtents(view, box))
        return false;
    // The margin keeps a grip lying right on the border from being lost to rounding in the
    // transforms.
    const double t = KtGeContext::gTol.pointTol();
    box = KtGeExtents3d(box.minPoint() - KtGeVector3d(t, t, t),
                        box.maxPoint() + KtGeVector3d(t, t, t));
    return true;
}

// Finds the head closest to the point in whole pixels, whatever the distance; the callers apply
// the tolerance. Without a candidate d2 stays at LLONG_MAX.
ITavoGrip *PvGsGripManager::nearestGrip(PvGsViewImpl *view, const KtGePoint2d &point,
                                        const ITavoProcInterrupter *interrupter, long long &d2)
{
    d2 = LLONG_MAX;
    if (!view || m_grips.isEmpty())
        return nullptr;
    KtGeExtents3d box;
    const bool cull = cullBox(view, box);
    const KtGeMatrix3d toDevice = view->worldToDeviceMatrix();
    const long long qx = truncatedDevice(point.x);
    const long long qy = truncatedDevice(point.y);
    ITavoGrip *best = nullptr;
    for (ITavoGrip *grip : m_grips) {
        const KtGePoint3d position = grip->position();
        if (!cull || gripInBox(box, position)) {
            const long long d = squaredDistance(managerTransformed(toDevice, position), qx, qy);
            // The strict comparison lets the earlier grip in the list win a tie.
            if (d < d2) {
                d2 = d;
                best = grip;
            }
        }
        // Asked after a grip has been handled, so an interrupted search still returns the best one
        // found so far.
        if (gripLoopInterrupted(interrupter))
            break;
    }
    return best;
}

// Compares squares, and the edge still counts: a grip 3 pixels across and 4 down has d2 = 25,
// which a tolerance of 5 just reaches.
ITavoGrip *PvGsGripManager::hitTest(PvGsViewImpl *view, const KtGePoint2d &point, double tolerance,
                                    const ITavoProcInterrupter *interrupter)
{
    long long d2 = 0;
    ITavoGrip *best = nearestGrip(view, point, interrupter, d2);
    return best && tolerance * tolerance >= static_cast<double>(d2) ? best : nullptr;
}

// Appends the whole chain at the nearest position, not only its head. The result is the length of
// the array, so entries it held before the call are counted too.
int PvGsGripManager::hitTest(PvGsViewImpl *view, const KtGePoint2d &point, double tolerance,
                             KtArray<ITavoGrip *> &grips, const ITavoProcInterrupter *interrupter)
{
    long long d2 = 0;
    ITavoGrip *best = nearestGrip(view, point, interrupter, d2);
    const double squared = tolerance * tolerance;
    // A double too large for a 64-bit integer must not be converted, so a huge tolerance becomes
    // the largest value. Truncation does no harm, as d2 is whole: 2.5 squared is 6.25, and a limit
    // of 6 admits the same distances.
    const long long limit = squared < 9e18 ? static_cast<long long>(squared) : LLONG_MAX;
    if (best && limit >= d2)
        for (PvGsGrip *g = asGrip(best); g; g = g->nextShared())
            grips.append(g);
    return grips.length();
}

// Takes a world point and snaps to the nearest head on the screen. Grips at the same pixel
// distance are told apart by depth: of two that cover the query pixel, 2 and 5 units away from it
// along the line of sight, the first wins.
ITavoGrip *PvGsGripManager::snapGrip(PvGsViewImpl *view, const KtGePoint3d &point, double tolerance,
                                     const ITavoProcInterrupter *interrupter)
{
    if (!view || m_grips.isEmpty())
        return nullptr;
    KtGeExtents3d box;
    const bool cull = cullBox(view, box);
    const KtGeMatrix3d toDevice = view->worldToDeviceMatrix();
    const KtGeMatrix3d toEye = view->viewingMatrix();
    const KtGePoint3d queryDevice = managerTransformed(toDevice, point);
    const double queryDepth = managerTransformed(toEye, point).z;
    const long long qx = truncatedDevice(queryDevice.x);
    const long long qy = truncatedDevice(queryDevice.y);
    ITavoGrip *best = nullptr;
    long long bestD = LLONG_MAX;
    double bestDepth = 0.0;
    for (ITavoGrip *grip : m_grips) {
        const KtGePoint3d position = grip->position();
        if (!cull || gripInBox(box, position)) {
            const long long d = squaredDistance(managerTransformed(toDevice, position), qx, qy);
            const double depth = std::fabs(managerTransformed(toEye, position).z - queryDepth);
            if (d < bestD || (d == bestD && depth < bestDepth)) {
                best = grip;
                bestD = d;
                bestDepth = depth;
            }
        }
        if (gripLoopInterrupted(interrupter))
            break;
    }
    return best && tolerance * tolerance >= static_cast<double>(bestD) ? best : nullptr;
}

// ---- State -------------------------------------------------------------------------------------

void PvGsGripManager::reset()
{
    // Looking at the heads is enough, because warming a head takes its whole chain along.
    for (int i = 0; i < m_grips.length(); ++i) {
        ITavoGrip *grip = m_grips[i];
        if (grip->drawType() != kHotGrip)
            continue;
        grip->setDrawType(kWarmGrip, false);
        drawGrips(grip);
    }
}

bool PvGsGripManager::setGripDrawType(ITavoGrip *grip, DrawType type, bool flag)
{
    if (!grip)
        return false;
    // Fetched first, because the grip is not to be relied on once its owner's grips are replaced.
    KtGiDrawable *owner = grip->ownerDrawable();
    const ReturnValue r = grip->setDrawType(type, flag);
    if (r == kSuccess)
        return true;
    // The owner has new grip points, so its grips are deleted and made again. The caller gets
    // false and must not use the grip pointer any more.
    if (r == kNewGripPoints)
        (void)updateDrawable(owner);
    return false;
}

// Follows the grip under the cursor. The first call with a grip only remembers it; a second call
// with the same grip runs the hover callbacks and may turn it to hover. Moving to another grip, or
// to null, cools the old one down.
bool PvGsGripManager::setMagneticGrip(PvGsViewImpl *view, ITavoGrip *grip)
{
    auto coolDown = [view](ITavoGrip *old) {
        // Only a hovering grip is cooled, so one that has become hot in the meantime stays hot.
        if (old->drawType() != kHoverGrip)
            return false;
        old->setDrawType(kWarmGrip, false);
        old->draw(view, nullptr, nullptr, -1);
        return true;
    };

    if (!grip) {
        if (!m_pMagneticGrip)
            return false;
        clearToolTipWnd();
        ITavoGrip *old = m_pMagneticGrip;
        m_pMagneticGrip = nullptr;
        return coolDown(old);
    }
    if (!m_pMagneticGrip) {
        m_pMagneticGrip = grip;
        return false;
    }
    if (grip != m_pMagneticGrip) {
        const bool redrawn = coolDown(m_pMagneticGrip);
        m_pMagneticGrip = grip;
        return redrawn;
    }
    if (grip->drawType() != kWarmGrip)
        return false;
    // If the hover callbacks veto the redraw, the grip stays warm, so the next call with it asks
    // them again.
    if (grip->doHoverCB()) {
        grip->setDrawType(kHoverGrip, false);
        // A grip with custom data leaves the redraw to the host, which refreshes the active
        // graphics; a plain grip is simply drawn over in this view.
        if (grip->hasCustomData()) {
            const PvGsHostServices &host = PvGsHostServices::instance();
            if (host.invalidateActiveGraphics)
                host.invalidateActiveGraphics(2, true, true);
        } else {
            grip->draw(view, nullptr, nullptr, -1);
        }
    }
    return true;
}

void PvGsGripManager::notifyGripOperatorStatus(GripStatus status, int value)
{
    for (ITavoGrip *grip : m_grips) {
        KtDbGripData *data = grip->customData();
        if (grip->drawType() != kHotGrip || !data || !data->gripOpStatFunc())
            continue;
        const KtDbObjectId id = asGrip(grip)->ownerId();
        // The cast turns a negative value into a very large one, so this single test admits just 0
        // to 9. Such a value is reported as a status of its own before the real status follows.
        if (static_cast<unsigned int>(value) <= 9)
            data->gripOpStatFunc()(data, id, static_cast<GripStatus>(value));
        data->gripOpStatFunc()(data, id, status);
    }
}

// ---- Custom data services ----------------------------------------------------------------------

unsigned int PvGsGripManager::getGripControlBits(const KtArray<ITavoGrip *> &grips)
{
    // Starting from all bits, each grip removes those it lacks, so only bits common to all remain.
    // Null entries are skipped, and an empty array answers with the full set.
    unsigned int bits = KtDbGripData::kControlBits;
    for (ITavoGrip *grip : grips) {
        if (!grip)
            continue;
        bits &= grip->getControlBit();
        if (bits == 0)
            return 0;
    }
    return bits;
}

// Only a hot grip that is not marked as shared can offer a menu; it speaks for its whole chain.
// The outputs are written only after the handler has succeeded.
bool PvGsGripManager::getCustomContextMenu(ITavoGrip *grip, void *&menu, const wchar_t *&name,
                                           KtDbGripMenuItemFn &callback)
{
    if (!grip || grip->isShared() || grip->drawType() != kHotGrip)
        return false;
    KtDbGripRightClickFn handler = nullptr;
    KtDbGripDataPtrArray data;
    KtArray<KtDbObjectId> ids;
    // The call also succeeds when no grip has a handler, hence the second test.
    if (!grip->getCustomRtClkHandler(handler, &data, &ids) || !handler)
        return false;
    void *madeMenu = nullptr;
    const wchar_t *madeName = nullptr;
    KtDbGripMenuItemFn madeCallback = nullptr;
    if (handler(data, ids, madeName, madeMenu, madeCallback) != kSuccess)
        return false;
    menu = madeMenu;
    name = madeName;
    callback = madeCallback;
    return true;
}

// A grip with others behind it gives no tip, since one position would then have several to choose
// from. On success text receives a new copy, and on failure it is null.
bool PvGsGripManager::getGripTipString(ITavoGrip *grip, wchar_t *&text)
{
    text = nullptr;
    if (!grip || grip->nextSharedGrip())
        return false;
    KtDbGripData *data = grip->customData();
    if (!data || !data->toolTipFunc())
        return false;
    const wchar_t *tip = data->toolTipFunc()(data);
    if (!tip || !*tip)
        return false;
    return ktutNewString(tip, text) == Tavo::eOk && text;
}

// A variable the host does not answer for keeps its earlier value.
void PvGsGripManager::updateGripVars()
{
    const PvGsHostServices &host = PvGsHostServices::instance();
    if (!host.getShortVar)
        return;
    short value = 0;
    if (host.getShortVar(L"GRIPSIZE", value) == kGripVarRead)
        s_gripSize = value;
    if (host.getShortVar(L"GRIPCOLOR", value) == kGripVarRead)
        s_gripWarmClr = value;
    if (host.getShortVar(L"GRIPHOT", value) == kGripVarRead)
        s_gripHotClr = value;
    if (host.getShortVar(L"GRIPHOVER", value) == kGripVarRead)
        s_gripHoverClr = value;
    if (host.getShortVar(L"GRIPTIPS", value) == kGripVarRead)
        s_gripTips = value != 0;
}

// ---- Drawing -----------------------------------------------------------------------------------

bool PvGsGripManager::showsGripSpace(PvGsViewImpl *view) const
{
    // With no grips in the list the space is normally -1; a null view shows no grips at all.
    return view && view->viewingSpace() == m_gripSpace;
}

KtArray<PvGsViewImpl *> PvGsGripManager::gripViews() const
{
    KtArray<PvGsViewImpl *> views;
    PvGsDeviceImpl *device =
            m_pManager ? dynamic_cast<PvGsDeviceImpl *>(m_pManager->getGUIDevice()) : nullptr;
    if (!device)
        return views;
    for (int i = 0; i < device->numViews(); ++i)
        if (auto *view = dynamic_cast<PvGsViewImpl *>(device->viewAt(i)))
            views.append(view);
    return views;
}

void PvGsGripManager::drawGrips(PvGsViewImpl *view, const KtArray<ITavoGrip *> &grips)
{
    if (!showsGripSpace(view))
        return;
    // All grips of the call share one pass, and m_gripDrawInfo carries its state from begin to
    // end. The type -1 passed below lets the grips use the colour of their own state.
    view->beginCustomGripDraw(m_gripDrawInfo);
    for (ITavoGrip *grip : grips)
        if (grip)
            grip->draw(view, &m_gripDrawInfo, nullptr, -1);
    view->endCustomGripDraw(m_gripDrawInfo);
}

void PvGsGripManager::drawGrips(PvGsViewImpl *view, const KtArray<ITavoGrip *> &grips,
                                const KtGeVector3d &offset)
{
    if (!showsGripSpace(view))
        return;
    // The same single pass as above, with the offset handed on so that custom grips draw their
    // drag images.
    view->beginCustomGripDraw(m_gripDrawInfo);
    for (ITavoGrip *grip : grips)
        if (grip)
            grip->draw(view, &m_gripDrawInfo, &offset, -1);
    view->endCustomGripDraw(m_gripDrawInfo);
}

void PvGsGripManager::drawGrips(PvGsViewImpl *view)
{
    drawGrips(view, m_grips);
}

void PvGsGripManager::drawGrips(PvGsViewImpl *view, KtGiDrawable *drawable)
{
    KtArray<ITavoGrip *> found;
    if (findGrips(drawable, &found))
        drawGrips(view, found);
}

void PvGsGripManager::drawGrips(PvGsViewImpl *view, ITavoGrip *grip)
{
    // No draw info is passed, so a custom grip begins and ends its own pass.
    if (grip && showsGripSpace(view))
        grip->draw(view, nullptr, nullptr, -1);
}

void PvGsGripManager::drawGrips(const KtArray<ITavoGrip *> &grips, const KtGeVector3d &offset)
{
    for (PvGsViewImpl *view : gripViews()) {
        PvGsDeviceImpl *device = view->getDevice();
        ITavoGrRenderer *renderer = device ? device->getRenderer() : nullptr;
        // The mode is read per view and set back after drawing, so that later output follows the
        // old path again. A mode of 1 becomes 9 for the grips and then returns to 1.
        const unsigned int mode = renderer ? renderer->getDrawMode() : 0;
        if (renderer)
            renderer->setDrawMode(mode | kGripFrontBufferMode);
        drawGrips(view, grips, offset);
        if (renderer)
            renderer->setDrawMode(mode);
    }
}

void PvGsGripManager::drawGrips()
{
    for (PvGsViewImpl *view : gripViews())
        drawGrips(view);
}

void PvGsGripManager::drawGrips(KtGiDrawable *drawable)
{
    for (PvGsViewImpl *view : gripViews())
        drawGrips(view, drawable);
}

void PvGsGripManager::drawGrips(ITavoGrip *grip)
{
    for (PvGsViewImpl *view : gripViews())
        drawGrips(view, grip);
}

void PvGsGripManager::drawGrips(const KtArray<ITavoGrip *> &grips)
{
    for (PvGsViewImpl *view : gripViews())
        drawGrips(view, grips);
}

// Draws with m_gripDrawInfo but neither begins nor ends the pass, and does not check the grips'
// space; the caller must see to both.
void PvGsGripManager::optimizedDrawGrips(PvGsViewImpl *view, ITavoGrip *grip)
{
    if (view && grip)
        grip->draw(view, &m_gripDrawInfo, nullptr, -1);
}

// The same conditions hold for the form with an offset.
void PvGsGripManager::optimizedDrawGrips(PvGsViewImpl *view, ITavoGrip *grip,
                                         const KtGeVector3d &offset)
{
    if (view && grip)
        grip->draw(view, &m_gripDrawInfo, &offset, -1);
}

// The application's forms take the view as it hands it; a view of another kind is none.

ITavoGrip *PvGsGripManager::hitTest(KtGsView *view, const KtGePoint2d &point, double tolerance,
                                    const ITavoProcInterrupter *interrupter)
{
    return hitTest(PvGsViewImpl::of(view), point, tolerance, interrupter);
}

int PvGsGripManager::hitTest(KtGsView *view, const KtGePoint2d &point, double tolerance,
                             KtArray<ITavoGrip *> &grips, const ITavoProcInterrupter *interrupter)
{
    // With a view of another kind the array is left alone, and the result is the length it already
    // had.
    return hitTest(PvGsViewImpl::of(view), point, tolerance, grips, interrupter);
}

ITavoGrip *PvGsGripManager::snapGrip(KtGsView *view, const KtGePoint3d &point, double tolerance,
                                     const ITavoProcInterrupter *interrupter)
{
    return snapGrip(PvGsViewImpl::of(view), point, tolerance, interrupter);
}

void PvGsGripManager::drawGrips(KtGsView *view)
{
    drawGrips(PvGsViewImpl::of(view));
}

void PvGsGripManager::drawGrips(KtGsView *view, KtGiDrawable *drawable)
{
    drawGrips(PvGsViewImpl::of(view), drawable);
}

void PvGsGripManager::drawGrips(KtGsView *view, ITavoGrip *grip)
{
    drawGrips(PvGsViewImpl::of(view), grip);
}

void PvGsGripManager::drawGrips(KtGsView *view, const KtArray<ITavoGrip *> &grips)
{
    drawGrips(PvGsViewImpl::of(view), grips);
}

void PvGsGripManager::drawGrips(KtGsView *view, const KtArray<ITavoGrip *> &grips,
                                const KtGeVector3d &offset)
{
    drawGrips(PvGsViewImpl::of(view), grips, offset);
}

bool PvGsGripManager::setMagneticGrip(KtGsView *view, ITavoGrip *grip)
{
    // Even with a null view the magnetic grip is tracked and changes state; the grip's own draw
    // call then simply returns.
    return setMagneticGrip(PvGsViewImpl::of(view), grip);
}
