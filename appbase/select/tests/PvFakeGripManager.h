// A grip manager for tests of the application layer: the grips of each entity at its grip
// points, hit-tested in drawing units (the harness's screen pixels) and drawn by counting.
#pragma once

#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "PvGsGrip.h"
#include "PvGsGripManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

/// One grip of the fake manager: a point of its owner with a draw type.
class PvFakeGrip : public ITavoGrip
{
public:
    PvFakeGrip(KtGiDrawable *owner, int index, const KtGePoint3d &position)
        : owner(owner), gripIndex(index), at(position)
    {}

    KtGePoint3d position() const override { return at; }

    KtDbGripOperations::DrawType drawType() const override { return type; }

    // A refused change leaves the draw type as it was, so a test can set refuseHot and check that
    // a warm grip stays warm. The flag argument has no effect.
    KtDbGripOperations::ReturnValue setDrawType(KtDbGripOperations::DrawType to, bool) override
    {
        if (refuseHot && to == KtDbGripOperations::kHotGrip)
            return KtDbGripOperations::kHotRefused;
        type = to;
        return KtDbGripOperations::kSuccess;
    }

    bool hitTest(PvGsViewImpl *, KtGePoint2d &point, double tolerance) const override
    {
        // The hit area is a square with its edges included, and z is ignored. For a grip at (10,
        // 10) and tolerance 3, the point (13, 7) hits, while (13.5, 10) misses because 3.5 exceeds
        // 3.
        return std::fabs(point.x - at.x) <= tolerance && std::fabs(point.y - at.y) <= tolerance;
    }

    bool hasCustomData() const override { return false; }

    KtDbGripData *customData() override { return nullptr; }

    const KtDbGripData *customData() const override { return nullptr; }

    KtGiDrawable *ownerDrawable() const override { return owner; }

    int index() const override { return gripIndex; }

    void draw(PvGsViewImpl *, PvDoDrawInfo *, const KtGeVector3d *, int) override {}

    // Grips at the same point are not linked to each other; each stands alone, which is why
    // isShared answers false as well.
    ITavoGrip *nextSharedGrip() override { return nullptr; }

    const ITavoGrip *nextSharedGrip() const override { return nullptr; }

    bool isShared() const override { return false; }

    bool isTriggerGrip() const override { return false; }

    void setIsTriggerGrip(bool) override {}

    unsigned int getControlBit() const override { return controlBits; }

    bool getCustomRtClkHandler(KtDbGripRightClickFn &, KtDbGripDataPtrArray *,
                               KtArray<KtDbObjectId> *) const override
    {
        return false;
    }

    bool doHoverCB() override { return false; }

    void drawThis(PvGsViewImpl *, PvDoDrawInfo *, const KtGeVector3d *, int) override {}

    // Goes through setDrawType, so refuseHot applies here too.
    KtDbGripOperations::ReturnValue setThisDrawType(KtDbGripOperations::DrawType to, bool flag,
                                                    int) override
    {
        return setDrawType(to, flag);
    }

    // Not owned. The manager matches grips to drawables by this address, and ownerId casts through
    // it, so the drawable must outlive its grips or be removed from the manager first.
    KtGiDrawable *owner;
    // The position in the array that getGripPoints filled when the grip was made; updateDrawable
    // uses it to find the grip's new point.
    int gripIndex;
    KtGePoint3d at;
    KtDbGripOperations::DrawType type = KtDbGripOperations::kWarmGrip;
    unsigned controlBits = 0;
    bool refuseHot = false;
};

/// The grip manager: grips in the order their entities were added.
class PvFakeGripManager : public ITavoGripManager
{
public:
    ~PvFakeGripManager() override = default;

    /// The object ids of the entities that have grips, in the order they were added.
    std::vector<KtDbObjectId> grippedIds() const
    {
        std::vector<KtDbObjectId> ids;
        for (const auto &grip : grips) {
            const KtDbObjectId id = ownerId(grip.get());
            // The linear search keeps the order of first appearance: grips owned by A, A, B give
            // A, B. Grips without an entity as owner share the null id, which is listed once.
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
        return ids;
    }

    /// The grip of the entity id at position index, or null.
    PvFakeGrip *grip(const KtDbObjectId &id, int index) const
    {
        // The result stays owned by the manager and is valid until its grip is removed or the list
        // is cleared.
        for (const auto &g : grips)
            if (ownerId(g.get()) == id && g->gripIndex == index)
                return g.get();
        return nullptr;
    }

    // A null grip, a null owner and an owner that is no entity all give the null id, so callers
    // can compare ids without checking first.
    static KtDbObjectId ownerId(const PvFakeGrip *grip)
    {
        KtDbEntity *entity = grip && grip->owner ? KtDbEntity::cast(grip->owner) : nullptr;
        return entity ? entity->objectId() : KtDbObjectId();
    }

    // Returns the first hit in list order, not the nearest. With grips at x = 0 and x = 4 on one
    // row and tolerance 3, a point at x = 3 gives the first, although the second is closer. The
    // hitTests counter counts only the overload that collects hits.
    ITavoGrip *hitTest(KtGsView *view, const KtGePoint2d &point, double tolerance,
                       const ITavoProcInterrupter *) override
    {
        // The fake grips stand in one plane for every view.
        for (const auto &g : grips) {
            // A copy is needed because the grip's hitTest takes a non-const reference and point is
            // const.
            KtGePoint2d p = point;
            if (g->hitTest(nullptr, p, tolerance))
                return g.get();
        }
        return nullptr;
    }

    // Hits are appended to what the array already holds, and the result is its whole length: with
    // two entries on entry and one new hit it returns 3.
    int hitTest(KtGsView *view, const KtGePoint2d &point, double tolerance,
                KtArray<ITavoGrip *> &hits, const ITavoProcInterrupter *) override
    {
        ++hitTests;
        for (const auto &g : grips) {
            KtGePoint2d p = point;
            if (g->hitTest(nullptr, p, tolerance))
                hits.append(g.get());
        }
        return hits.length();
    }

    ITavoGrip *snapGrip(KtGsView *, const KtGePoint3d &, double,
                        const ITavoProcInterrupter *) override
    {
        return nullptr;
    }

    Tavo::ErrorStatus addDrawableGrip(KtGiDrawable *drawable) override
    {
        if (!drawable)
            return Tavo::eNullEntityPointer;
        // Adding a drawable twice succeeds without duplicating its grips. The null array makes
        // findGrips a plain existence check.
        if (findGrips(drawable, nullptr))
            return Tavo::eOk;
        KtDbEntity *entity = KtDbEntity::cast(drawable);
        KtArray<KtGePoint3d> points;
        KtArray<int> modes, geomIds;
        if (!entity || entity->getGripPoints(points, modes, geomIds) != Tavo::eOk)
            return Tavo::eNotApplicable;
        // An entity with no grip points still answers eOk but adds nothing to the list.
        for (int i = 0; i < points.length(); ++i)
            grips.push_back(std::make_unique<PvFakeGrip>(drawable, i, points[i]));
        return Tavo::eOk;
    }

    bool removeDrawableGrip(KtGiDrawable *drawable) override
    {
        // The size is kept because the erase itself does not tell whether something matched; the
        // result is true only if at least one grip went. Erased grips are destroyed, so pointers
        // to them handed out earlier become invalid.
        const std::size_t before = grips.size();
        grips.erase(std::remove_if(grips.begin(), grips.end(),
                                   [drawable](const std::unique_ptr<PvFakeGrip> &g) {
                                       return g->owner == drawable;
                                   }),
                    grips.end());
        return grips.size() != before;
    }

    bool removeEntityGrip(const KtDbObjectId &) override { return false; }

    // Moves the existing grips in place, so their addresses and draw types survive. The call is
    // counted even when it fails.
    Tavo::ErrorStatus updateDrawable(KtGiDrawable *drawable) override
    {
        ++updates;
        KtDbEntity *entity = drawable ? KtDbEntity::cast(drawable) : nullptr;
        KtArray<KtGePoint3d> points;
        KtArray<int> modes, geomIds;
        if (!entity || entity->getGripPoints(points, modes, geomIds) != Tavo::eOk)
            return Tavo::eNotApplicable;
        // No grips are added or dropped here. If an entity with three grips now reports two
        // points, the grip with index 2 keeps its old position.
        for (const auto &g : grips)
            if (g->owner == drawable && g->gripIndex < points.length())
                g->at = points[g->gripIndex];
        return Tavo::eOk;
    }

    Tavo::ErrorStatus updateEntityGrip(const KtDbObjectId &) override { return Tavo::eOk; }

    bool findGrips(KtGiDrawable *drawable, KtArray<ITavoGrip *> *out) override
    {
        bool any = false;
        for (const auto &g : grips) {
            if (g->owner != drawable)
                continue;
            any = true;
            // Without an array to fill, one match settles the answer.
            if (!out)
                return true;
            out->append(g.get());
        }
        return any;
    }

    // Matches by object id instead of by drawable address, and with hotOnly a warm grip does not
    // count as found.
    bool findGrips(KtDbStub *stub, KtArray<ITavoGrip *> *out, bool hotOnly) override
    {
        bool any = false;
        for (const auto &g : grips) {
            if (ownerId(g.get()) != KtDbObjectId(stub))
                continue;
            if (hotOnly && g->type != KtDbGripOperations::kHotGrip)
                continue;
            any = true;
            if (out)
                out->append(g.get());
        }
        return any;
    }

    int gripsWithDrawType(KtDbGripOperations::DrawType type, KtArray<ITavoGrip *> *out) override
    {
        int n = 0;
        for (const auto &g : grips) {
            if (g->type != type)
                continue;
            ++n;
            if (out)
                out->append(g.get());
        }
        return n;
    }

    // Destroys the grips but leaves the counters as they are.
    void clear() override { grips.clear(); }

    // Only the draw type goes back to warm; positions, control bits and refuseHot stay.
    void reset() override
    {
        for (const auto &g : grips)
            g->type = KtDbGripOperations::kWarmGrip;
    }

    // All the drawGrips overloads share this one counter, so it tells how many draw calls came,
    // not which form was used or which grips were passed.
    void drawGrips(KtGsView *) override { ++draws; }

    void drawGrips(KtGsView *, KtGiDrawable *) override { ++draws; }

    void drawGrips(KtGsView *, ITavoGrip *) override { ++draws; }

    void drawGrips(KtGsView *, const KtArray<ITavoGrip *> &) override { ++draws; }

    void drawGrips(KtGsView *, const KtArray<ITavoGrip *> &, const KtGeVector3d &) override
    {
        ++draws;
    }

    void drawGrips(const KtArray<ITavoGrip *> &, const KtGeVector3d &) override { ++draws; }

    void drawGrips() override { ++draws; }

    void drawGrips(KtGiDrawable *) override { ++draws; }

    void drawGrips(ITavoGrip *) override { ++draws; }

    void drawGrips(const KtArray<ITavoGrip *> &) override { ++draws; }

    int numbGrips() override { return int(grips.size()); }

    void notifyGripOperatorStatus(KtDbGripOperations::GripStatus, int) override {}

    ITavoGrip *magneticGrip() override { return nullptr; }

    bool setMagneticGrip(KtGsView *, ITavoGrip *) override { return false; }

    // False for a null grip as well as for a refused change to hot.
    bool setGripDrawType(ITavoGrip *g, KtDbGripOperations::DrawType type, bool flag) override
    {
        return g && g->setDrawType(type, flag) == KtDbGripOperations::kSuccess;
    }

    // The bits are combined with OR: grips with 1 and 4 give 5, and an empty array gives 0.
    // Entries must not be null.
    unsigned int getGripControlBits(const KtArray<ITavoGrip *> &of) override
    {
        unsigned bits = 0;
        for (int i = 0; i < of.length(); ++i)
            bits |= of[i]->getControlBit();
        return bits;
    }

    // The outputs are written even when the answer is false, and the answer depends on contextMenu
    // alone, not on the grip or the callback.
    bool getCustomContextMenu(ITavoGrip *, void *&menu, const wchar_t *&name,
                              KtDbGripMenuItemFn &callback) override
    {
        menu = contextMenu;
        name = nullptr;
        callback = menuCallback;
        return contextMenu != nullptr;
    }

    void clearToolTipWnd() override { ++tipClears; }

    // Owns the grips. Each is allocated separately, so pointers handed out stay valid while the
    // vector grows.
    std::vector<std::unique_ptr<PvFakeGrip>> grips;
    // The manager only ever increments its counters, so a test that reuses it should compare
    // differences or zero them itself.
    int draws = 0;
    int updates = 0;
    int hitTests = 0;
    int tipClears = 0;
    /// What getCustomContextMenu answers.
    void *contextMenu = nullptr;
    KtDbGripMenuItemFn menuCallback = nullptr;
};
