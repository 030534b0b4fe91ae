/*
 * Runs one interactive grip edit: a picked grip is made hot, the owners of the hot grips join the
 * pickfirst set, and that set is dragged in one of five modes until the user picks a point, exits
 * or cancels. The dragger calls back through static functions that use m_mode to index two tables:
 * a sampler reads a point, distance, angle or keyword, and an updater applies the result to the
 * drag objects. Samplers leave their results in the drag context or in m_lastPoint, m_scaleFactor
 * and m_rotationAngle, where the updaters and the next sampler call find them. The UCS and cursor
 * are changed by beforeDrag and put back by afterDrag, so once beforeDrag has succeeded afterDrag
 * must follow. In copy mode a pick adds clones to the current space and the drag goes on.
 */
#include "TavoGripEditor.h"

#include "KtApDocument.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbGripData.h"
#include "KtDbListOutput.h"
#include "KtDbOpenObjectAs.h"
#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "KtEditorImp.h"
#include "KtGePlane.h"
#include "KtGsView.h"
#include "PvGsGrip.h"
#include "PvGsGripManager.h"
#include "PvMorvaResource.h"
#include "PvSysvarValue.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoAutoSnapManager.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoDragger.h"
#include "TavoEntityCmdEditor.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoOSnapManager.h"
#include "TavoPickfirstProc.h"
#include "TavoResourceManager.h"
#include "TavoSelectSet.h"
#include "TavoUndoController.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Requester statuses the samplers tell apart.
constexpr int kGripStatusNormal = 5100;
// The samplers treat this status as Enter: it steps to the next mode, or ends the edit in copy
// mode.
constexpr int kGripStatusNone = 5000;
constexpr int kGripStatusInterrupted = 5027;
constexpr int kGripStatusText = -5005;
constexpr int kGripStatusCancelled = -5002;
constexpr int kGripStatusFailed = -5001;

// Keyword numbers of both keyword lists.
constexpr int kGripKeywordBase = 5;
// Numbers below 5 are the modes themselves, because the samplers pass a returned keyword number
// straight to selectMode. The order of words in both keyword lists therefore has to agree with
// these constants and with the mode values.
constexpr int kGripKeywordCopy = 6;
constexpr int kGripKeywordUndo = 7;
constexpr int kGripKeywordX = 8;
constexpr int kGripKeywordExit = 9;
constexpr int kGripKeywordLast = 10; ///< dummy (18201) or Reference (18202)

// Requester flags of the samplers.
constexpr unsigned kGripStretchFlags = 0x4030003C;
constexpr unsigned kGripAfterEnterFlags = 0x300024;
constexpr unsigned kGripRotateFlags = 0x40300035;
constexpr unsigned kGripScaleFlags = 0x403000F5;
constexpr unsigned kGripBasePointFlags = 0x320028;
constexpr unsigned kGripReferenceLengthFlags = 0x13000E0;
constexpr unsigned kGripReferenceAngleFlags = 0x1300020;

// Texts of the string module.
constexpr unsigned kGripKeywordsId = 18201;
constexpr unsigned kGripKeywordsReferenceId = 18202;
// The three entries marked or used with a mode offset are runs of five consecutive ids: 18203 to
// 18207, 18208 to 18212 and 18213 to 18217. Rotate, mode 2, in copy mode thus takes title 18210
// and prompt 18215. A text inserted into a run would shift the later modes.
constexpr unsigned kGripTitleId = 18203;         ///< + mode
constexpr unsigned kGripMultipleTitleId = 18208; ///< + mode
constexpr unsigned kGripStretchPromptId = 18213;
constexpr unsigned kGripNewAnglePromptId = 18218;
constexpr unsigned kGripNewLengthPromptId = 18219;
constexpr unsigned kGripInputKeywordId = 18220;
constexpr unsigned kGripBasePointPromptId = 18221;
constexpr unsigned kGripReferenceAnglePromptId = 18222;
constexpr unsigned kGripReferenceLengthPromptId = 18223;
constexpr unsigned kGripEditLocalNameId = 18224;

// Grip draw types.
constexpr KtDbGripOperations::DrawType kGripWarm = KtDbGripOperations::kWarmGrip;
constexpr KtDbGripOperations::DrawType kGripHot = KtDbGripOperations::kHotGrip;

/// Grip data bit: the grip is drawn with the drag image.
constexpr unsigned kGripDataDrawnAtDragImage = 0x8;

/// The smallest scale factor the Scale mode drags with.
constexpr double kGripSmallestScale = 0.001;
/// Plan distances up to this cannot define a mirror line.
constexpr double kGripMirrorMinDistance = 1e-10;

// Indexed by mode. The last entry is null because the right-click mode announces no command.
const wchar_t *const kGripCommandNames[6] = {L"GRIP_STRETCH", L"GRIP_MOVE",   L"GRIP_ROTATE",
                                             L"GRIP_SCALE",   L"GRIP_MIRROR", nullptr};

/// The active viewport of graphics, or null.
TavoViewport *gripEditViewport(TavoGraphics *graphics)
{
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

// Without an active viewport the point comes back unchanged, as if UCS and world coincided.
KtGePoint3d gripEditToWorld(TavoGraphics *graphics, const KtGePoint3d &ucs)
{
    TavoViewport *viewport = gripEditViewport(graphics);
    return viewport ? viewport->ucs2wcs(ucs) : ucs;
}

KtGePoint3d gripEditToUcs(TavoGraphics *graphics, const KtGePoint3d &wcs)
{
    TavoViewport *viewport = gripEditViewport(graphics);
    return viewport ? viewport->wcs2ucs(wcs) : wcs;
}

/// The view the grip manager draws in and hit-tests, or null.
KtGsView *gripEditGsView(TavoGraphics *graphics)
{
    TavoViewport *viewport = gripEditViewport(graphics);
    return viewport ? ktgsViewOf(viewport->gsView()) : nullptr;
}

/// The id of the owner of grip when it is a database entity, else null.
KtDbObjectId gripEditOwnerId(const ITavoGrip *grip)
{
    KtGiDrawable *owner = grip ? grip->ownerDrawable() : nullptr;
    KtDbEntity *entity = owner ? KtDbEntity::cast(owner) : nullptr;
    return entity ? entity->objectId() : KtDbObjectId();
}

/// The main ids of set in order.
std::vector<KtDbObjectId> gripEditIdsOf(const TavoSelectSet &set)
{
    // Ids that cannot be read or are null are dropped, so the result can be shorter than the set.
    // Working on a copy also keeps a caller's loop independent of later changes to the set.
    std::vector<KtDbObjectId> ids;
    for (std::int32_t i = 0; i < set.length(); ++i) {
        KtDbObjectId id;
        if (set.getAt(i, id) && !id.isNull())
            ids.push_back(id);
    }
    return ids;
}

} // namespace

// Indexed by m_mode, so the order must follow the mode values. Stretch, Move and Mirror need a
// point and share one sampler; Rotate and Scale need a number and share the other.
const TavoGripEditor::Sampler TavoGripEditor::s_samplers[6] = {
        &TavoGripEditor::stretchSampler, &TavoGripEditor::stretchSampler,
        &TavoGripEditor::rotateSampler,  &TavoGripEditor::rotateSampler,
        &TavoGripEditor::stretchSampler, &TavoGripEditor::rightClickSampler};

// Must stay parallel to s_samplers: a mode's updater reads what that mode's sampler has stored.
const TavoGripEditor::Updater TavoGripEditor::s_updaters[6] = {
        &TavoGripEditor::stretchUpdater, &TavoGripEditor::moveUpdater,
        &TavoGripEditor::rotateUpdater,  &TavoGripEditor::scaleUpdater,
        &TavoGripEditor::mirrorUpdater,  &TavoGripEditor::rightClickUpdater};

// A null context leaves the editor without a grip manager or requester, and start then refuses to
// run. The editor owns the requester and the grip array, which the destructor deletes; graphics,
// grip manager and undo controller are borrowed.
TavoGripEditor::TavoGripEditor(TavoDocContext *context)
    : m_pDocContext(context), m_pDragImageGrips(new KtArray<ITavoGrip *>(0, 8))
{
    if (!context)
        return;
    TavoDocDataContext *data = context->tavoDocDataContext();
    m_pGraphics = data ? data->graphics() : nullptr;
    m_pGripManager = m_pGraphics ? m_pGraphics->gsGripManager() : nullptr;
    m_pInput = new TavoAcquireInput(context);
    m_pUndoController = curDocUndoController();
}

TavoGripEditor::~TavoGripEditor()
{
    delete m_pInput;
    delete m_pDragImageGrips;
}

const wchar_t *TavoGripEditor::gripCommandName(int mode)
{
    return mode >= 0 && mode < 6 ? kGripCommandNames[mode] : nullptr;
}

TavoDragger *TavoGripEditor::dragger() const
{
    return m_pDocContext ? m_pDocContext->dragger() : nullptr;
}

// ---- The edit ------------------------------------------------------------------------------

bool TavoGripEditor::start(ITavoGrip *grip, bool direct)
{
    TavoAppResourceScope resources;
    if (!grip || !m_pGripManager || !m_pDocContext)
        return false;
    // The grip has to be hot before the hot grips are collected below, since a direct start finds
    // them by their draw type.
    if (!m_pGripManager->setGripDrawType(grip, kGripHot, false))
        return false;
    m_pGripManager->drawGrips(grip);
    m_pGripManager->clearToolTipWnd();
    if (m_pGraphics)
        m_pGraphics->repairScreenRect(nullptr);

    KtGePoint3d basePoint = KtGePoint3d::kOrigin;
    KtArray<ITavoGrip *> hotGrips(0, 8);
    // Makes the first sampler call print the title and the prompt.
    m_promptPending = true;
    TavoPickfirstProc *pickfirst = m_pDocContext->pickfirstProc();
    // A direct start drags from the given grip at once. Otherwise gripSelecte lets the user change
    // the selection first, and may replace both grip and basePoint.
    if (direct) {
        basePoint = grip->position();
        (void)m_pGripManager->gripsWithDrawType(kGripHot, &hotGrips);
        if (hotGrips.length() == 0)
            return true;
    } else if (!gripSelecte(grip, pickfirst, basePoint, hotGrips)) {
        if (pickfirst)
            (void)pickfirst->doAction(TavoPickfirstProc::kClear);
        if (m_pGraphics)
            m_pGraphics->repairScreenRect(nullptr);
        return false;
    }
    // The combined bits of the hot grips decide below and in the samplers whether a menu replaces
    // the drag, whether modes can be changed and whether a rubber band is drawn.
    m_gripControlBits = m_pGripManager->getGripControlBits(hotGrips);

    TavoSelectSet selection;
    if (pickfirst) {
        // An owner missing from the pickfirst set is added first, so the set read back below
        // covers the entities whose grips are hot as well as those picked before.
        for (int i = 0; i < hotGrips.length(); ++i) {
            const KtDbObjectId owner = gripEditOwnerId(hotGrips[i]);
            if (!owner.isNull() && !pickfirst->getPickfirst()->findMain(owner).isValid())
                (void)pickfirst->appendToPickfirst(owner);
        }
        (void)pickfirst->getPickfirst(selection);
    }
    if (selection.isEmpty())
        return true;

    const KtString localName = pvGetMorvaResourceString(kGripEditLocalNameId);
    // Lives until start returns, so the drag and the clean-up after it both run inside this
    // command.
    TavoSessionCommandHelper command(m_pDocContext, L"GripEdit", localName.kwszPtr());
    if (!command.isCommandReadyToGo())
        return false;

    // Such a grip answers with its own menu instead of a drag. It goes back to warm afterwards,
    // since no drag follows that would use it as hot.
    if (m_gripControlBits & kCustomContextMenu) {
        rightClickGrip(grip);
        (void)grip->setDrawType(kGripWarm, false);
        if (m_pGraphics) {
            m_pGraphics->invalidate(2, true, false);
            m_pGraphics->repairScreenRect(nullptr);
        }
        return true;
    }

    // The mode is a member and may still hold the value of an earlier edit, which would be wrong
    // for grips that can only be stretched.
    if (m_gripControlBits & kNoModeKeywords)
        m_mode = kStretch;
    if (!beforeDrag(grip, basePoint, &selection))
        return false;
    // Has to come after beforeDrag, which may have changed the UCS: the dragger wants the base
    // point in the UCS that the drag runs in.
    const KtGePoint3d ucsBase = gripEditToUcs(m_pGraphics, basePoint);
    TavoDragger *engine = dragger();
    if (!engine
        || engine->init(true, ucsBase, &selection, this, &TavoGripEditor::samplerCB, this,
                        &TavoGripEditor::updaterCB, this, &TavoGripEditor::customDispCB)
                   != 0) {
        // beforeDrag has already changed the cursor and perhaps the UCS, so a failed init needs
        // the same restoring as a finished drag.
        afterDrag();
        return false;
    }
    const int status = engine->drag();
    afterDrag();
    // A drag that ended with -4 was accepted. After any other ending the grips of the pickfirst
    // entities are rebuilt from the entities as they now stand.
    if (status != -4 && pickfirst)
        updateGrips(pickfirst);
    if (pickfirst)
        (void)pickfirst->doAction(TavoPickfirstProc::kHighlight);
    return status == -4;
}

bool TavoGripEditor::gripSelecte(ITavoGrip *&grip, TavoPickfirstProc *pickfirst,
                                 KtGePoint3d &basePoint, KtArray<ITavoGrip *> &hotGrips)
{
    // Loops over picks until one lands on a grip without Shift. Picks elsewhere edit the pickfirst
    // set, and Shift picks on a grip toggle it. Returns true only if at least one grip is hot at
    // the end; grip and basePoint are then those of the last grip picked.
    if (!m_pGripManager || !m_pInput)
        return false;
    short gripSize = 5;
    if (!tavoGetShortSysvar(L"GRIPSIZE", gripSize))
        gripSize = 5;

    if (grip && grip->ownerDrawable()) {
        const KtDbObjectId owner = gripEditOwnerId(grip);
        if (pickfirst && !owner.isNull())
            (void)pickfirst->appendToPickfirst(owner);
        m_pGripManager->drawGrips(grip);
        if (m_pGraphics)
            m_pGraphics->repairScreenRect(nullptr);
    }

    m_pInput->resetContext();
    // Picks here choose grips and entities, so they should stay where the cursor is and not jump
    // to a snap point.
    m_pInput->setCtxFlags(m_pInput->ctxFlags() | TavoAcquireInput::kNoOsnap);
    for (;;) {
        double picked[3] = {0.0, 0.0, 0.0};
        const int status = m_pInput->getPoint(picked);
        // Enter alone selects nothing and asks again. Any other status except a normal point gives
        // up, and start then clears the pickfirst set.
        if (status == kGripStatusNone)
            continue;
        if (status != kGripStatusNormal)
            return false;
        // The grip hit test works in screen pixels, so the cursor position comes from the input
        // cache and not from the returned point. It is read at once, because the next request
        // replaces the input.
        const TavoUserInteraction::InputCache *cache = m_pInput->getInputCache();
        const int x = cache ? cache->screenX : 0;
        const int y = cache ? cache->screenY : 0;
        const bool shift = cache && (cache->modifiers & 0x3) != 0;
        const KtGePoint3d point(picked[0], picked[1], picked[2]);

        KtArray<ITavoGrip *> hits(0, 8);
        (void)m_pGripManager->hitTest(gripEditGsView(m_pGraphics), KtGePoint2d(x, y),
                                      double(gripSize), hits, nullptr);
        // No grip under the cursor: the point is tried on an entity first, and if none is there it
        // becomes the first corner of a selection window.
        if (hits.length() == 0) {
            if (!pickfirst || !m_pGraphics)
                continue;
            TavoSelectSet found;
            if (m_pGraphics->pickEntity(point, &found)) {
                for (const KtDbObjectId &id : gripEditIdsOf(found)) {
                    // A plain pick adds the entity and a Shift pick removes a member. Shift on an
                    // entity outside the set changes nothing.
                    const bool member = pickfirst->getPickfirst()->findMain(id).isValid();
                    if (shift && member)
                        (void)pickfirst->removeFromPickfirst(id, KtDbObjectId(), true);
                    else if (!shift)
                        (void)pickfirst->appendToPickfirst(id);
                }
                continue;
            }
            double corner[3] = {picked[0], picked[1], picked[2]};
            if (m_pInput->getWindow(picked, corner, true) != kGripStatusNormal)
                continue;
            // The second corner is a new input with its own key state, so Shift is read again
            // instead of reusing the value from the first corner.
            const TavoUserInteraction::InputCache *after = m_pInput->getInputCache();
            const bool windowShift = after && (after->modifiers & 0x3) != 0;
            const KtGePoint3d opposite(corner[0], corner[1], corner[2]);
            // The last argument below carries the direction of the window: corners at x 2 and then
            // x 7 pass true, the reverse order passes false.
            TavoSelectSet inside;
            (void)m_pGraphics->windowSelect(point, opposite, &inside, opposite.x > point.x);
            for (const KtDbObjectId &id : gripEditIdsOf(inside)) {
                const bool member = pickfirst->getPickfirst()->findMain(id).isValid();
                if (windowShift && member)
                    (void)pickfirst->removeFromPickfirst(id, KtDbObjectId(), true);
                else if (!member)
                    (void)pickfirst->appendToPickfirst(id);
            }
            continue;
        }

        ITavoGrip *first = hits[0];
        if (shift) {
            // Shift toggles the grip between warm and hot and the loop goes on, so several grips
            // can be made hot before a plain pick starts the drag.
            const bool wasHot = first->drawType() == kGripHot;
            const KtDbGripOperations::DrawType type = wasHot ? kGripWarm : kGripHot;
            const KtDbGripOperations::ReturnValue answer = first->setDrawType(type, true);
            // kNewGripPoints says that the entity's grips have changed, so they are rebuilt
            // instead of drawn. This branch does not touch first again, as the rebuild may have
            // replaced it.
            if (answer == KtDbGripOperations::kNewGripPoints && !wasHot) {
                (void)m_pGripManager->updateDrawable(first->ownerDrawable());
            } else if (first->drawType() == type) {
                m_pGripManager->drawGrips(first);
                if (m_pGraphics)
                    m_pGraphics->repairScreenRect(nullptr);
            }
            continue;
        }

        // A plain pick on a grip ends the loop and fixes the base point of the drag.
        basePoint = first->position();
        grip = first;
        hotGrips.setLogicalLength(0);
        (void)m_pGripManager->gripsWithDrawType(kGripHot, &hotGrips);
        // Grips made hot earlier are kept as the user chose them. With none hot, every grip under
        // the cursor is heated, so entities that share a point there move together.
        if (hotGrips.length() == 0) {
            for (int i = 0; i < hits.length(); ++i) {
                if (hits[i]->setDrawType(kGripHot, false) == KtDbGripOperations::kNewGripPoints)
                    (void)m_pGripManager->updateDrawable(hits[i]->ownerDrawable());
            }
            m_pGripManager->drawGrips(hits);
        }
        if (m_pGraphics)
            m_pGraphics->repairScreenRect(nullptr);
        break;
    }
    // Collected again, because the draw types may have changed since the list was last filled.
    hotGrips.setLogicalLength(0);
    (void)m_pGripManager->gripsWithDrawType(kGripHot, &hotGrips);
    return hotGrips.length() > 0;
}

// ---- UCS and cursor around the drag --------------------------------------------------------

bool TavoGripEditor::beforeDrag(ITavoGrip *grip, const KtGePoint3d &basePoint,
                                const TavoSelectSet *set)
{
    // Chooses the plane of the drag in m_ucsHandling: 1 keeps the current UCS, 2 keeps its axes
    // but raises the elevation to the base point, 0 switches to a UCS on the entity's plane. The
    // returns of false come before the UCS or cursor is touched, which is why start need not call
    // afterDrag for them.
    TavoViewport *viewport = gripEditViewport(m_pGraphics);
    if (!viewport)
        return false;
    KtGePoint3d origin;
    KtGeVector3d xAxis, yAxis, zAxis;
    viewport->getUCS(origin, xAxis, yAxis, zAxis);
    // Without a normal there is no UCS plane to compare the entity with.
    if (zAxis.isZeroLength())
        return false;
    const KtGePlane ucsPlane(origin, zAxis);
    m_ucsHandling = 1;

    KtDbObjectId entityId = gripEditOwnerId(grip);
    // A grip whose owner is no database entity takes its plane from the selection, provided that
    // holds exactly one entity and the choice is clear.
    if (entityId.isNull() && set && set->length() == 1)
        (void)set->getAt(0, entityId);
    KtGePlane entityPlane;
    if (!entityId.isNull()) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(entityId, entity, KtDb::kForRead) == Tavo::eOk && entity) {
            KtDb::Planarity planarity = KtDb::kNonPlanar;
            if (entity->isPlanar() && entity->getPlane(entityPlane, planarity) == Tavo::eOk) {
                if (planarity == KtDb::kPlanar) {
                    // With the world UCS at elevation 0, a circle drawn at z 0 gives 1, one at z 5
                    // is parallel but not coplanar and gives 2, and one standing upright gives 0.
                    if (entityPlane.isCoplanarTo(ucsPlane))
                        m_ucsHandling = 1;
                    else
                        m_ucsHandling = entityPlane.isParallelTo(ucsPlane) ? 2 : 0;
                } else if (planarity != KtDb::kNonPlanar) {
                    // A planarity of neither kind offers no plane to align with, so only the
                    // elevation follows the base point.
                    m_ucsHandling = 2;
                }
            }
            (void)entity->close();
        }
    }

    // The UCS in force now, to come back to.
    m_savedUcs = KtDbUCSInfo();
    (void)m_savedUcs.applyUcs(origin, xAxis, yAxis);
    m_savedUcs.setArbitraryElevation(viewport->arbitraryElevation());

    if (m_ucsHandling == 2) {
        // The elevation is measured along the UCS normal: a base point with UCS z 5 gives a drag
        // plane at elevation 5, so picked points fall level with the grip.
        const KtGePoint3d ucsBase = viewport->wcs2ucs(basePoint);
        m_savedElevation = viewport->arbitraryElevation();
        KtDbUCSInfo raised = m_savedUcs;
        raised.setArbitraryElevation(ucsBase.z);
        // A viewport that cannot take an elevation drags in the plane it has.
        if (viewport->changeUcs(raised) != Tavo::eOk)
            m_ucsHandling = 1;
    } else if (m_ucsHandling == 0) {
        // The x axis follows the arbitrary axis rule with its limit of 1/64. A normal of (0,0,1)
        // is near world Z, so x is Y cross n, (1,0,0), and y becomes (0,1,0). A normal of (0,-1,0)
        // is not, so x is Z cross n, again (1,0,0), and y becomes (0,0,1).
        const KtGeVector3d n = entityPlane.normal();
        KtGeVector3d x = std::fabs(n.x) < 0.015625 && std::fabs(n.y) < 0.015625
                                 ? KtGeVector3d::kYAxis.crossProduct(n)
                                 : KtGeVector3d::kZAxis.crossProduct(n);
        if (x.isZeroLength())
            return false;
        x.normalize();
        const KtGeVector3d y = n.crossProduct(x);
        // Taking the base point as origin puts it on the drag plane at z 0.
        KtDbUCSInfo entityUcs;
        (void)entityUcs.applyUcs(basePoint, x, y);
        KtDbDatabase *db = m_pDocContext && m_pDocContext->document()
                                   ? m_pDocContext->document()->database()
                                   : nullptr;
        // The UCS is changed only for the length of the drag, so the change is kept out of the
        // undo record. The earlier recording state is remembered and put back, since recording may
        // already have been off.
        const bool recording = db && db->undoRecording();
        if (db)
            db->disableUndoRecording(true);
        if (m_pGraphics)
            m_pGraphics->applyUCS(entityUcs, false);
        if (db)
            db->disableUndoRecording(!recording);
    }

    // Saved before it is overwritten, for afterDrag to restore.
    m_savedCursorType = m_pGraphics ? m_pGraphics->cursorType() : 1;
    if (m_pGraphics)
        m_pGraphics->setCursorType(6);
    return true;
}

void TavoGripEditor::afterDrag()
{
    // Undoes beforeDrag according to m_ucsHandling. Tracking and snap data gathered during the
    // drag are dropped first, as they belong to the drag's UCS. Setting m_ucsHandling back to 1
    // keeps a second call from restoring the UCS again.
    if (m_pGraphics) {
        if (TavoAutoSnapManager *tracking = m_pGraphics->autoSnapManager())
            tracking->clearAllContexData();
        if (TavoOSnapManager *snap = m_pGraphics->osnapManager())
            snap->clearOsnapContext();
    }
    if (m_ucsHandling == 0) {
        KtDbDatabase *db = m_pDocContext && m_pDocContext->document()
                                   ? m_pDocContext->document()->database()
                                   : nullptr;
        // The way back is hidden from undo just like the way in, so neither half of the temporary
        // change is recorded alone.
        const bool recording = db && db->undoRecording();
        if (db)
            db->disableUndoRecording(true);
        if (m_pGraphics)
            m_pGraphics->applyUCS(m_savedUcs, false);
        if (db)
            db->disableUndoRecording(!recording);
        m_ucsHandling = 1;
    } else if (m_ucsHandling == 2) {
        if (TavoViewport *viewport = gripEditViewport(m_pGraphics)) {
            // Mode 2 altered nothing but the viewport's elevation, so it is enough to give the
            // viewport the saved UCS with the old elevation.
            KtDbUCSInfo restored = m_savedUcs;
            restored.setArbitraryElevation(m_savedElevation);
            (void)viewport->changeUcs(restored);
        }
        m_savedElevation = 0.0;
        m_ucsHandling = 1;
    }
    if (m_pGraphics)
        m_pGraphics->setCursorType(m_savedCursorType);
}

// ---- The dragger's callbacks ---------------------------------------------------------------

int TavoGripEditor::samplerCB(void *data, KtGePoint3d &point, const DragContext *context)
{
    auto *editor = static_cast<TavoGripEditor *>(data);
    // The mode indexes a table of member pointers, so an out-of-range value has to be stopped
    // here; -2 reports the failure to the dragger.
    if (!editor || !context || editor->m_mode < 0 || editor->m_mode > kRightClick)
        return -2;
    return (editor->*s_samplers[editor->m_mode])(&point, context);
}

// Besides the dragger, refreshDragObjects calls this directly to bring the drag objects up to date
// before they are copied.
int TavoGripEditor::updaterCB(void *data, const DragContext *context)
{
    auto *editor = static_cast<TavoGripEditor *>(data);
    if (!editor || !context || editor->m_mode < 0 || editor->m_mode > kRightClick)
        return -2;
    return (editor->*s_updaters[editor->m_mode])(context);
}

int TavoGripEditor::customDispCB(void *data, const DragContext *context)
{
    auto *editor = static_cast<TavoGripEditor *>(data);
    if (!editor || !context || editor->m_mode < 0 || editor->m_mode > kRightClick)
        return -2;
    // Drawing does not depend on the mode: the list is filled by stretchUpdater, and an empty list
    // draws nothing.
    editor->drawGripsAtDragImage();
    return 0;
}

// ---- Prompts and keywords ------------------------------------------------------------------

void TavoGripEditor::printText(unsigned id)
{
    if (!m_pInput)
        return;
    const KtString text = pvGetMorvaResourceString(id);
    m_pInput->prompt(text.kwszPtr());
}

void TavoGripEditor::_initPromptAndKeyword()
{
    // Called at the start of every sampling, cursor moves included. The texts are printed only
    // while m_promptPending is set, or they would repeat with each move; the keyword list is set
    // each time because the context has just been reset.
    if (!m_pInput)
        return;
    m_pInput->resetContext();
    const int mode = m_mode >= kStretch && m_mode <= kMirror ? m_mode : kStretch;
    // Scale, mode 3, takes title 18206 and prompt 18216; in copy mode the title is 18211. Once a
    // reference has been given, the prompt for a new length or angle replaces the ordinary one.
    const unsigned title = (m_copyMode ? kGripMultipleTitleId : kGripTitleId) + unsigned(mode);
    unsigned option = kGripStretchPromptId + unsigned(mode);
    if (mode == kRotate && m_referenceAngle != kNoReference)
        option = kGripNewAnglePromptId;
    if (mode == kScale && m_referenceLength != kNoReference)
        option = kGripNewLengthPromptId;
    const unsigned keywords =
            mode == kRotate || mode == kScale ? kGripKeywordsReferenceId : kGripKeywordsId;
    if (m_promptPending) {
        printText(title);
        printText(option);
    }
    const KtString list = pvGetMorvaResourceString(keywords);
    m_pInput->setKeywordList(list.kwszPtr());
}

// The requester reports a normal status for cursor moves as well as for real input. This tells
// them apart: true means the user committed a point or value, false, also given without a cache,
// means that the sampler only follows the cursor.
bool TavoGripEditor::inputWasPickedOrTyped() const
{
    const TavoUserInteraction::InputCache *cache = m_pInput ? m_pInput->getInputCache() : nullptr;
    if (!cache)
        return false;
    return (cache->pointerKind & 0xFFFF) == 2
           || (cache->pointerKind & TavoUserInteraction::kTypedPointKind) != 0;
}

// The mode must be one of the five drag modes, because it indexes the name table without a check.
void TavoGripEditor::selectMode(int mode)
{
    m_mode = mode;
    m_promptPending = true;
    ktedEditorCommandWillStart(kGripCommandNames[mode]);
}

// Answers a mode change that the grips do not allow. Returning 0 keeps the drag going.
int TavoGripEditor::stayInStretch()
{
    m_mode = kStretch;
    printText(kGripInputKeywordId);
    return 0;
}

// Enter walks through Stretch, Move, Rotate, Scale and Mirror and back to Stretch. In copy mode
// Enter means the user is done, so -5 ends the drag.
int TavoGripEditor::nextModeOnEnter()
{
    if (m_gripControlBits & kNoModeKeywords)
        return stayInStretch();
    if (m_copyMode)
        return -5;
    // Mode 1 goes to 2, and mode 4, the last one, wraps to 0.
    selectMode(m_mode >= kMirror || m_mode < kStretch ? kStretch : m_mode + 1);
    // A reference belongs to one use of the mode: without this reset the new round would measure
    // against the old length or angle.
    if (m_mode == kScale)
        m_referenceLength = kNoReference;
    else if (m_mode == kRotate)
        m_referenceAngle = kNoReference;
    return 0;
}

// _appendDragSSetToDB sets one mark before each round of copies, so going back one mark removes
// exactly the copies of the last pick. With no mark left, Undo turns copy mode off instead.
void TavoGripEditor::undoLastCopy()
{
    if (!m_pUndoController || m_pUndoController->subCommandKnoteCount() <= 0)
        m_copyMode = false;
    else
        (void)m_pUndoController->undoInCommand(-1, true);
    m_promptPending = true;
}

// Serves both samplers, which have already checked m_pInput. Enter or cancel keeps the old base
// point and returns 0; a new point is stored in the context, and also in point when handOut is
// set, which the rotate-type sampler leaves out because it yields no point.
int TavoGripEditor::askBasePoint(const DragContext *context, KtGePoint3d *point, bool handOut)
{
    m_promptPending = true;
    m_pInput->resetContext();
    printText(kGripBasePointPromptId);
    m_pInput->setCtxFlags(kGripBasePointFlags);
    // The dragger hands out a const context, but a new base point has to be written into it. The
    // temporary graphics are removed first, as they were drawn from the old base point.
    auto *drag = const_cast<DragContext *>(context);
    drag->removeShorttermGraphics();
    if (m_pGraphics)
        m_pGraphics->invalidate(1, true, true);
    double picked[3] = {0.0, 0.0, 0.0};
    const int status = m_pInput->getPoint(picked);
    if (status == kGripStatusNone || status == kGripStatusCancelled)
        return 0;
    if (status != kGripStatusNormal)
        return -6;
    const KtGePoint3d base(picked[0], picked[1], picked[2]);
    drag->setBasePoint(base);
    if (handOut && point)
        *point = base;
    return -6;
}

// ---- Samplers ------------------------------------------------------------------------------

int TavoGripEditor::stretchSampler(KtGePoint3d *point, const DragContext *context)
{
    // Results used by the samplers: 0 asks for an update, -6 means nothing changed, -4 accepts the
    // drag, -5 ends it and -2 reports a failure.
    if (!m_pInput || !point)
        return -2;
    *point = m_lastPoint;
    _initPromptAndKeyword();
    const unsigned extra =
            (m_gripControlBits & kNoRubberBand) ? unsigned(TavoAcquireInput::kNoRubberBand) : 0u;
    m_pInput->setCtxFlags(kGripStretchFlags | extra);
    // Flags and base point are set after _initPromptAndKeyword, since that resets the requester's
    // context.
    m_pInput->setWCSBasePoint(context->basePointWcs());

    double picked[3] = {m_lastPoint.x, m_lastPoint.y, m_lastPoint.z};
    const int status = m_pInput->getPoint(picked);
    if (status == kGripStatusNormal) {
        const KtGePoint3d got(picked[0], picked[1], picked[2]);
        *point = got;
        if (inputWasPickedOrTyped()) {
            // A second point on the base point in plan defines no mirror line: it is refused
            // and the drag goes on.
            if (m_mode == kMirror
                && !tavoIsMirrorLineValid(context->basePointWcs(),
                                          gripEditToWorld(m_pGraphics, got))) {
                *point = m_lastPoint;
                return -6;
            }
            if (m_copyMode) {
                // The updater reads the drag point from the context, so it must hold the picked
                // point before the drag objects are refreshed and copied. Returning 0 instead of
                // -4 lets the user place further copies.
                const_cast<DragContext *>(context)->setDragPoint(got);
                refreshDragObjects(context);
                _appendDragSSetToDB(context);
                return 0;
            }
            return -4;
        }
        // The cursor has not moved. If a prompt was just printed, for instance after a mode
        // change, one update is still needed so the image shows the new mode; after that -6 saves
        // needless redraws.
        if (got.isEqualTo(m_lastPoint)) {
            if (m_promptPending) {
                m_promptPending = false;
                return 0;
            }
            return -6;
        }
        // Remembered in UCS coordinates to recognise an unmoved cursor next time, and used as the
        // answer when a later call gets no point.
        m_lastPoint = got;
        m_promptPending = false;
        return 0;
    }
    if (status == kGripStatusNone) {
        if (nextModeOnEnter() == -5)
            return -5;
        m_pInput->resetContext();
        m_pInput->setCtxFlags(kGripAfterEnterFlags | extra);
        m_pInput->setWCSBasePoint(context->basePointWcs());
        *point = m_lastPoint;
        return 0;
    }
    if (status == kGripStatusInterrupted || status == kGripStatusCancelled)
        return -5;
    // Text that matched no keyword. It is ignored, or answered with the input hint when the grips
    // allow only Stretch.
    if (status == kGripStatusText) {
        if (m_gripControlBits & kNoModeKeywords)
            return stayInStretch();
        return -6;
    }
    if (status == kGripStatusFailed)
        return -2;
    if (status < 0)
        return -6;
    // Errors are handled above, so a small number here is the position of a typed keyword.
    switch (status) {
    case kStretch:
    case kMove:
    case kRotate:
    case kScale:
    case kMirror:
    case kGripKeywordLast:
        if (m_gripControlBits & kNoModeKeywords)
            return stayInStretch();
        // Number 10 is only a filler in this keyword list and is taken as Stretch.
        selectMode(status == kGripKeywordLast ? kStretch : status);
        return 0;
    case kGripKeywordBase:
        return askBasePoint(context, point, true);
    case kGripKeywordCopy:
        m_copyMode = true;
        m_promptPending = true;
        return 0;
    case kGripKeywordUndo:
        undoLastCopy();
        return 0;
    case kGripKeywordX:
    case kGripKeywordExit:
        return -5;
    default:
        return -6;
    }
}

int TavoGripEditor::rotateSampler(KtGePoint3d *point, const DragContext *context)
{
    (void)point; // the rotate-type modes produce no point
    if (!m_pInput)
        return -2;
    TavoAppResourceScope resources;
    _initPromptAndKeyword();
    // Only the number asked for differs between the two modes: Scale reads a distance and Rotate
    // an angle. The result goes to m_scaleFactor or m_rotationAngle, where the matching updater
    // picks it up.
    const bool scale = m_mode == kScale;
    const unsigned extra =
            (m_gripControlBits & kNoRubberBand) ? unsigned(TavoAcquireInput::kNoRubberBand) : 0u;
    m_pInput->setCtxFlags((scale ? kGripScaleFlags : kGripRotateFlags) | extra);
    m_pInput->setWCSBasePoint(context->basePointWcs());

    double value = 0.0;
    int status = 0;
    if (scale) {
        status = m_pInput->getDistance(value);
        // With a reference length of 20, a distance of 30 gives the factor 1.5. A reference of
        // zero is passed over to avoid dividing by it, and the distance itself is then the factor.
        if (status == kGripStatusNormal && m_referenceLength != kNoReference
            && m_referenceLength != 0.0)
            value /= m_referenceLength;
    } else if (m_referenceAngle != kNoReference) {
        // The rotation is the difference from the reference: an angle of 1.25 against a reference
        // of 0.5 turns the entities by 0.75. On a status other than normal the value is not used.
        status = m_pInput->getOrtAngle(value);
        value -= m_referenceAngle;
    } else {
        status = m_pInput->getAngle(value);
    }

    if (status == kGripStatusNormal) {
        // Stored before anything else, because refreshDragObjects runs the updater, which reads
        // the members and not the local value.
        if (inputWasPickedOrTyped()) {
            if (scale)
                m_scaleFactor = value;
            else
                m_rotationAngle = value;
            if (m_copyMode) {
                refreshDragObjects(context);
                _appendDragSSetToDB(context);
                return 0;
            }
            return -4;
        }
        m_promptPending = false;
        if (m_mode != kScale && m_mode != kRotate)
            return -5;
        // A value equal to the stored one returns -6, so a cursor move that changes nothing causes
        // no update.
        double &stored = scale ? m_scaleFactor : m_rotationAngle;
        if (value != stored) {
            stored = value;
            return 0;
        }
        return -6;
    }
    if (status == kGripStatusNone) {
        return nextModeOnEnter() == -5 ? -5 : 0;
    }
    if (status == kGripStatusInterrupted)
        return -5;
    if (status < 0) {
        if (status == kGripStatusCancelled)
            return -5;
        if (status == kGripStatusFailed)
            return -2;
        return 0;
    }
    switch (status) {
    case kStretch:
    case kMove:
    case kRotate:
    case kScale:
    case kMirror:
        if (m_gripControlBits & kNoModeKeywords)
            return stayInStretch();
        selectMode(status);
        return 0;
    case kGripKeywordBase:
        return askBasePoint(context, nullptr, false);
    case kGripKeywordCopy:
        m_copyMode = true;
        m_promptPending = true;
        return 0;
    case kGripKeywordUndo:
        undoLastCopy();
        return 0;
    case kGripKeywordX:
    case kGripKeywordExit:
        return -5;
    // Reference is not finished inside the switch: it goes on to the second question below.
    case kGripKeywordLast:
        break;
    default:
        return 0;
    }

    // Reference: the length or angle the next value is measured against.
    if (m_pGraphics)
        m_pGraphics->invalidate(1, true, true);
    // The reference length of Scale (default 1) or angle of Rotate (default 0): Enter takes the
    // default, a value replaces it, and either asks for the drag point again.
    const double fallback = scale ? 1.0 : 0.0;
    const KtString text = pvGetMorvaResourceString(scale ? kGripReferenceLengthPromptId
                                                         : kGripReferenceAnglePromptId);
    (void)ktutPrintf(text.kwszPtr(), fallback);
    m_pInput->resetContext();
    m_pInput->setCtxFlags(scale ? kGripReferenceLengthFlags : kGripReferenceAngleFlags);
    // Starts with the default, so the requester has a defined value to work on whatever the answer
    // is.
    double reference = fallback;
    const int answer = scale ? m_pInput->getDistance(reference) : m_pInput->getOrtAngle(reference);
    if (answer == kGripStatusCancelled)
        return -5;
    // Any other answer leaves an earlier reference as it was.
    if (answer != kGripStatusNone && answer != kGripStatusNormal)
        return 0;
    (scale ? m_referenceLength : m_referenceAngle) =
            answer == kGripStatusNone ? fallback : reference;
    // The next sampling prints the prompt for a new length or angle, since a reference now exists.
    // That holds for Enter too: in Scale it stores 1, which leaves later distances unchanged as
    // factors.
    m_promptPending = true;
    return -6;
}

// start serves menu grips without a drag, so this entry and its updater mainly keep the two tables
// complete.
int TavoGripEditor::rightClickSampler(KtGePoint3d *, const DragContext *)
{
    return 0;
}

// ---- Updaters ------------------------------------------------------------------------------

int TavoGripEditor::moveUpdater(const DragContext *context)
{
    // This updater, like the rotate, scale and mirror ones, transforms whole entities and does not
    // list them. _appendDragSSetToDB reads an empty set as an order to copy every drag object, so
    // entries left from Stretch must go.
    context->updatedSSet()->clear();
    // The offset is always the full distance from the base point, not the step since the last
    // update.
    const KtGeVector3d offset = context->dragPointWcs() - context->basePointWcs();
    return updateDragEntities(context, KtGeMatrix3d::translation(offset));
}

int TavoGripEditor::rotateUpdater(const DragContext *context)
{
    context->updatedSSet()->clear();
    // Turns about the normal of the current UCS, so the entity stays in the drag plane. World Z
    // serves when there is no viewport or no usable normal.
    KtGeVector3d axis = KtGeVector3d::kZAxis;
    if (TavoViewport *viewport = gripEditViewport(m_pGraphics)) {
        KtGePoint3d origin;
        KtGeVector3d x, y, z;
        viewport->getUCS(origin, x, y, z);
        if (!z.isZeroLength())
            axis = z;
    }
    return updateDragEntities(
            context, KtGeMatrix3d::rotation(m_rotationAngle, axis, context->basePointWcs()));
}

int TavoGripEditor::scaleUpdater(const DragContext *context)
{
    context->updatedSSet()->clear();
    double factor = m_scaleFactor;
    // A zero factor, such as when the cursor rests on the base point, would collapse the entity
    // and give a matrix without inverse. Only values within 1e-10 of zero are replaced; 0.0005 or
    // a negative factor passes as it is.
    if (std::fabs(factor) <= 1e-10)
        factor = kGripSmallestScale;
    return updateDragEntities(context, KtGeMatrix3d::scaling(factor, context->basePointWcs()));
}

int TavoGripEditor::mirrorUpdater(const DragContext *context)
{
    context->updatedSSet()->clear();
    // Without a mirror line nothing changes, and no final update writes anything.
    if (!tavoIsMirrorLineValid(context->dragPointWcs(), context->basePointWcs()))
        return -6;
    // The two points only define the line, so their order does not matter: swapping them turns the
    // normal round and gives the same matrix.
    return updateDragEntities(context,
                              getMirrMatrix(context->dragPointWcs(), context->basePointWcs()));
}

int TavoGripEditor::rightClickUpdater(const DragContext *)
{
    return 0;
}

int TavoGripEditor::stretchUpdater(const DragContext *context)
{
    // Moves single grips instead of whole entities. With clones the clone is changed during the
    // drag and the database entity only in the final update; without clones the entity is opened
    // and changed directly.
    if (!context || !m_pGripManager)
        return -6;
    KtGeVector3d offset = context->dragPointWcs() - context->basePointWcs();
    const KtArray<DragContext::DragObjectPair> &pairs = context->dragObjects();
    if (pairs.length() == 0)
        return -6;
    TavoSelectSet *updated = context->updatedSSet();
    const bool clones = context->cloneObjects();
    const bool final = context->status() == -4;
    // Stays -6 if no entity was moved, becomes 0 once one was, and -4 once a final update has
    // written to a selected entity.
    int result = -6;
    for (int i = 0; i < pairs.length(); ++i) {
        const KtDbObjectId id = pairs[i].first;
        // Each entity starts from the common offset, because a grip's own function may alter it
        // for that entity alone.
        KtGeVector3d pairOffset = offset;
        KtDbEntity *entity = nullptr;
        bool opened = false;
        if (clones) {
            entity = pairs[i].second ? KtDbEntity::cast(pairs[i].second) : nullptr;
        } else {
            if (ktdbOpenObjectAs(id, entity, KtDb::kForWrite) != Tavo::eOk)
                return -2;
            // Remembers that this loop opened the entity and has to close it on the way out;
            // clones belong to the drag context and are left open.
            opened = true;
        }
        if (!entity)
            continue;
        KtArray<ITavoGrip *> grips(0, 8);
        if (!m_pGripManager->findGrips(static_cast<KtDbStub *>(id), &grips, true)
            || grips.length() == 0) {
            if (opened)
                (void)entity->close();
            continue;
        }
        // An entity with several hot grips is listed once, and one without hot grips not at all.
        // _appendDragSSetToDB later copies the listed entities.
        bool listed = false;
        auto listOnce = [&](const ITavoGrip *grip) {
            if (!listed && grip->drawType() == kGripHot) {
                updated->append(id);
                listed = true;
            }
        };
        // Grips with records move by their application data, the others by their indices; the
        // final update moves the selected object's grips the same way.
        const bool custom = grips[0]->hasCustomData();
        KtDbVoidPtrArray appData(0, 8);
        KtArray<int> indices(0, 8);
        KtDbGripData *pointData = nullptr; ///< the first record that may move the drag point
        for (int g = 0; g < grips.length(); ++g) {
            listOnce(grips[g]);
            if (!custom) {
                indices.append(grips[g]->index());
                continue;
            }
            KtDbGripData *data = grips[g]->customData();
            // A grip without a record still adds a null, so the array keeps one entry for each
            // grip, in the same order.
            appData.append(data ? data->appData() : nullptr);
            if (!pointData && data && data->inputPointFunc())
                pointData = data;
        }
        if (pointData) {
            // The function may redirect the drag point. With base (0,0,0) and drag point (3,1,0),
            // a function that holds y at 0 returns (3,0,0), and the entity moves by that instead.
            KtGePoint3d moved = context->dragPointWcs();
            if (procCustomGripPoint(id, pointData, moved))
                pairOffset = moved - context->basePointWcs();
        }
        auto moveGrips = [&](KtDbEntity *target) {
            if (custom)
                (void)target->moveGripPointsAt(appData, pairOffset, 0);
            else
                (void)target->moveGripPointsAt(indices, pairOffset);
        };
        moveGrips(entity);
        if (custom) {
            // Lists the hot grips that want to be shown with the moving image;
            // drawGripsAtDragImage draws them shifted by m_dragImageOffset.
            m_pDragImageGrips->setLogicalLength(0);
            for (int g = 0; g < grips.length(); ++g) {
                const KtDbGripData *data = grips[g]->customData();
                if (grips[g]->drawType() == kGripHot && data
                    && (data->bitFlags() & kGripDataDrawnAtDragImage))
                    m_pDragImageGrips->append(grips[g]);
            }
            m_dragImageOffset = pairOffset;
        }
        // So far only the clone has moved. The accepted drag repeats the same move, with the same
        // offset, on the entity in the database.
        if (clones && final) {
            KtDbEntity *selected = nullptr;
            if (ktdbOpenObjectAs(id, selected, KtDb::kForWrite) != Tavo::eOk)
                return -2;
            moveGrips(selected);
            (void)selected->close();
            result = -4;
        } else if (result != -4) {
            result = 0;
        }
        if (opened)
            (void)entity->close();
    }
    return result;
}

// ---- Copies, drag-image grips, pickfirst helpers --------------------------------------------

void TavoGripEditor::refreshDragObjects(const DragContext *context)
{
    auto *drag = const_cast<DragContext *>(context);
    // Updaters apply the whole offset from the base point, so clones first return to the state of
    // their source. A clone already moved by 5 and then moved by 7 would otherwise stand at 12
    // instead of 7.
    if (drag->cloneObjects()) {
        KtArray<DragContext::DragObjectPair> &pairs = drag->dragObjects();
        for (int i = 0; i < pairs.length(); ++i) {
            KtDbObject *source = nullptr;
            if (pairs[i].second
                && ktdbOpenObjectAs(pairs[i].first, source, KtDb::kForRead) == Tavo::eOk) {
                (void)drag->restoreObjectData(source, pairs[i].second);
                (void)source->close();
            }
        }
    }
    (void)updaterCB(this, context);
}

void TavoGripEditor::_appendDragSSetToDB(const DragContext *context)
{
    // The mark goes in before the copies, so that undoLastCopy can take back this round and no
    // other.
    if (m_pUndoController)
        (void)m_pUndoController->putSubCommandKnote();
    const KtArray<DragContext::DragObjectPair> &pairs = context->dragObjects();
    const TavoSelectSet *updated = context->updatedSSet();
    auto copyOf = [](KtDbObject *dragObject) {
        KtDbEntity *entity = dragObject ? KtDbEntity::cast(dragObject) : nullptr;
        // The drag object goes on being dragged, so a clone of it is added. The clone belongs to
        // this function until it has been added: it is deleted when the cast or the adding fails,
        // and only closed afterwards.
        KtRxObject *copy = entity ? entity->clone() : nullptr;
        KtDbEntity *clone = copy ? KtDbEntity::cast(copy) : nullptr;
        if (!clone) {
            delete copy;
            return;
        }
        KtDbObjectId id;
        if (addEntityToCurrentSpace(clone, id) != Tavo::eOk) {
            delete clone;
            return;
        }
        (void)clone->close();
    };
    // Stretch lists the entities whose hot grips were moved, and only those are copied. The other
    // modes leave the set empty, and then every drag object is copied.
    if (updated && updated->length() > 0) {
        for (const KtDbObjectId &id : gripEditIdsOf(*updated)) {
            for (int i = 0; i < pairs.length(); ++i) {
                if (pairs[i].first == id && pairs[i].second) {
                    copyOf(pairs[i].second);
                    break;
                }
            }
        }
    } else {
        for (int i = 0; i < pairs.length(); ++i)
            copyOf(pairs[i].second);
    }
    if (m_pGraphics)
        m_pGraphics->repairScreenRect(nullptr);
}

void TavoGripEditor::drawGripsAtDragImage()
{
    // The limit applies to the squared length, so offsets up to 0.00001 draw nothing; the grips
    // would cover those at their old place.
    if (!m_pDragImageGrips || m_pDragImageGrips->length() == 0
        || m_dragImageOffset.lengthSqrd() <= 1e-10 || !m_pGripManager)
        return;
    m_pGripManager->drawGrips(*m_pDragImageGrips, m_dragImageOffset);
    // Emptied after drawing, so the same grips are not drawn again until stretchUpdater has listed
    // them anew.
    m_pDragImageGrips->setLogicalLength(0);
}

void TavoGripEditor::appendGripToSSet(TavoPickfirstProc *pickfirst, ITavoGrip *grip)
{
    const KtDbObjectId owner = gripEditOwnerId(grip);
    if (pickfirst && !owner.isNull())
        (void)pickfirst->appendToPickfirst(owner);
}

void TavoGripEditor::removeGripFromSSet(TavoPickfirstProc *pickfirst, ITavoGrip *grip)
{
    const KtDbObjectId owner = gripEditOwnerId(grip);
    if (pickfirst && !owner.isNull())
        (void)pickfirst->removeFromPickfirst(owner, KtDbObjectId(), true);
}

void TavoGripEditor::updateGrips(TavoPickfirstProc *pickfirst)
{
    if (!pickfirst || !m_pGripManager)
        return;
    // Runs over a copy of the ids, so it does not depend on the set staying unchanged while grips
    // are rebuilt. Entities that cannot be opened are passed over.
    for (const KtDbObjectId &id : gripEditIdsOf(*pickfirst->getPickfirst())) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(id, entity, KtDb::kForRead) != Tavo::eOk || !entity)
            continue;
        (void)m_pGripManager->updateDrawable(entity);
        (void)entity->close();
    }
}

void TavoGripEditor::makeHotGripSSet(TavoSelectSet &out, const TavoSelectSet *)
{
    // Any earlier content is dropped even when there is no grip manager, so the caller never sees
    // old ids. Hot grips whose owner is no database entity add nothing.
    out.clear();
    if (!m_pGripManager)
        return;
    KtArray<ITavoGrip *> hot(0, 8);
    (void)m_pGripManager->gripsWithDrawType(kGripHot, &hot);
    for (int i = 0; i < hot.length(); ++i) {
        const KtDbObjectId owner = gripEditOwnerId(hot[i]);
        if (!owner.isNull())
            out.append(owner);
    }
}

void TavoGripEditor::rightClickGrip(ITavoGrip *grip)
{
    if (!grip || !m_pGripManager)
        return;
    void *menu = nullptr;
    const wchar_t *name = nullptr;
    KtDbGripMenuItemFn callback = nullptr;
    // Runs only when the grip supplies both a menu and a callback; otherwise the click has no
    // effect.
    if (m_pGripManager->getCustomContextMenu(grip, menu, name, callback) && menu && callback)
        callback(0);
}

int TavoGripEditor::trigContextMenu()
{
    return 0;
}

bool TavoGripEditor::procCustomGripPoint(const KtDbObjectId &id, KtDbGripData *data,
                                         KtGePoint3d &point)
{
    // Lets the grip's own function adjust point, which goes in as the drag point and comes back
    // changed. True is returned only if the function succeeded and reported a change, so the
    // caller otherwise keeps the plain offset.
    KtApDocument *document = m_pDocContext ? m_pDocContext->document() : nullptr;
    auto *points = document
                           ? dynamic_cast<KtEdImpInputPointManager *>(document->inputPointManager())
                           : nullptr;
    const KtDbGripInputPointFn inputPoint = data ? data->inputPointFunc() : nullptr;
    if (!points || !inputPoint)
        return false;
    // Without document data this stays a default point. Either way it is converted to the UCS
    // before it is handed over.
    KtGePoint3d lastPoint;
    if (TavoDocData *docData = ktedDocDataByDocContext(m_pDocContext))
        lastPoint = docData->_currentLastX().lastPoint;
    lastPoint = gripEditToUcs(m_pGraphics, lastPoint);

    bool gdiFlag = false;
    unsigned drawMode = 0;
    // The function may draw while it runs, so the fast drawing opened here must be closed again
    // with the same two values once it has returned.
    KtGiViewportDraw *draw = m_pGraphics ? m_pGraphics->beginFastDraw(gdiFlag, drawMode) : nullptr;
    bool changed = false;
    // The grip may depend on the viewport it is dragged in (a layout's viewport, a tiled one).
    const Tavo::ErrorStatus status =
            inputPoint(data, id, changed, point, draw, ktedActiveViewportId(), lastPoint,
                       points->description());
    if (m_pGraphics && draw)
        m_pGraphics->endFastDraw(gdiFlag, drawMode);
    return status == Tavo::eOk && changed;
}

// ---- Transforms ----------------------------------------------------------------------------

bool tavoIsMirrorLineValid(const KtGePoint3d &p, const KtGePoint3d &q)
{
    // Only the distance in plan counts: (1,2,0) and (1,2,9) lie above each other and define no
    // line.
    return std::hypot(q.x - p.x, q.y - p.y) > kGripMirrorMinDistance;
}

KtGeMatrix3d getMirrMatrix(const KtGePoint3d &p, const KtGePoint3d &q)
{
    KtGeMatrix3d matrix;
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    // Without a line there is no normal, and dividing by the length would fail, so the matrix is
    // returned as constructed. Written as a negation, the test also catches a length that is not a
    // number.
    if (!(length > kGripMirrorMinDistance))
        return matrix;
    // (nx, ny) is the unit normal of the line and d is twice the line's distance from the origin
    // along it. For p (1,0) and q (1,2) the normal is (1,0) and d is 2, so x becomes 2 - x and y
    // stays: (3,5) maps to (-1,5). z is left alone.
    const double nx = (q.y - p.y) / length;
    const double ny = (p.x - q.x) / length;
    const double d = 2.0 * (nx * p.x + ny * p.y);
    matrix(0, 0) = 1.0 - 2.0 * nx * nx;
    matrix(0, 1) = -2.0 * nx * ny;
    matrix(1, 0) = -2.0 * nx * ny;
    matrix(1, 1) = 1.0 - 2.0 * ny * ny;
    matrix(0, 3) = d * nx;
    matrix(1, 3) = d * ny;
    return matrix;
}

int updateDragEntities(const DragContext *context, const KtGeMatrix3d &matrix)
{
    // Applies one matrix to every drag object, whether or not its grips are hot. Clones and
    // results follow the same scheme as in stretchUpdater.
    if (!context || context->dragObjects().length() == 0)
        return -6;
    const KtArray<DragContext::DragObjectPair> &pairs = context->dragObjects();
    const bool clones = context->cloneObjects();
    int result = -6;
    for (int i = 0; i < pairs.length(); ++i) {
        KtDbEntity *entity = nullptr;
        bool opened = false;
        if (clones) {
            entity = pairs[i].second ? KtDbEntity::cast(pairs[i].second) : nullptr;
        } else {
            if (ktdbOpenObjectAs(pairs[i].first, entity, KtDb::kForWrite) != Tavo::eOk)
                return -2;
            opened = true;
        }
        if (!entity)
            continue;
        (void)entity->transformBy(matrix);
        if (result != -4)
            result = 0;
        if (opened)
            (void)entity->close();
        // The final update repeats the transformation on the database entity, which still has its
        // original shape because only the clone was changed. Without clones the entity itself has
        // just been transformed, and a second pass would double the effect.
        if (clones && context->status() == -4) {
            KtDbEntity *selected = nullptr;
            if (ktdbOpenObjectAs(pairs[i].first, selected, KtDb::kForWrite) != Tavo::eOk)
                return -2;
            (void)selected->transformBy(matrix);
            (void)selected->close();
            result = -4;
        }
    }
    return result;
}
