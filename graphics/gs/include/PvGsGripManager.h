// The grips of every entity that the views of one graphics-system manager show.
#pragma once

#include "KtArray.h"
#include "KtDbGripData.h"
#include "KtDbObjectId.h"
#include "KtGeExtents3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDoDrawInfo.h"
#include "PvGraphicsExport.h"
#include "TavoErrorStatus.h"

class ITavoGrip;
class ITavoProcInterrupter;
class KtDbStub;
class KtGiDrawable;
class PvGsManagerImpl;
class KtGsView;
class PvGsViewImpl;

/// The grip manager as the application drives it.
class PVGRAPHICS_EXPORT ITavoGripManager
{
public:
    /// The grip nearest to the device point within tolerance pixels, or null.
    virtual ITavoGrip *hitTest(KtGsView *view, const KtGePoint2d &point, double tolerance,
                               const ITavoProcInterrupter *interrupter) = 0;
    /// Appends the nearest grip within tolerance and its shared grips to grips; the length of
    /// grips.
    virtual int hitTest(KtGsView *view, const KtGePoint2d &point, double tolerance,
                        KtArray<ITavoGrip *> &grips, const ITavoProcInterrupter *interrupter) = 0;
    /// The grip nearest to the world point as seen in view, depth breaking ties; or null.
    virtual ITavoGrip *snapGrip(KtGsView *view, const KtGePoint3d &point, double tolerance,
                                const ITavoProcInterrupter *interrupter) = 0;
    virtual Tavo::ErrorStatus addDrawableGrip(KtGiDrawable *drawable) = 0;
    virtual bool removeDrawableGrip(KtGiDrawable *drawable) = 0;
    virtual bool removeEntityGrip(const KtDbObjectId &id) = 0;
    virtual Tavo::ErrorStatus updateDrawable(KtGiDrawable *drawable) = 0;
    virtual Tavo::ErrorStatus updateEntityGrip(const KtDbObjectId &id) = 0;
    virtual bool findGrips(KtGiDrawable *drawable, KtArray<ITavoGrip *> *grips) = 0;
    virtual bool findGrips(KtDbStub *stub, KtArray<ITavoGrip *> *grips, bool hotOnly) = 0;
    virtual int gripsWithDrawType(KtDbGripOperations::DrawType type,
                                  KtArray<ITavoGrip *> *grips) = 0;
    virtual void clear() = 0;
    virtual void reset() = 0;
    virtual void drawGrips(KtGsView *view) = 0;
    virtual void drawGrips(KtGsView *view, KtGiDrawable *drawable) = 0;
    virtual void drawGrips(KtGsView *view, ITavoGrip *grip) = 0;
    virtual void drawGrips(KtGsView *view, const KtArray<ITavoGrip *> &grips) = 0;
    virtual void drawGrips(KtGsView *view, const KtArray<ITavoGrip *> &grips,
                           const KtGeVector3d &offset) = 0;
    virtual void drawGrips(const KtArray<ITavoGrip *> &grips, const KtGeVector3d &offset) = 0;
    virtual void drawGrips() = 0;
    virtual void drawGrips(KtGiDrawable *drawable) = 0;
    virtual void drawGrips(ITavoGrip *grip) = 0;
    virtual void drawGrips(const KtArray<ITavoGrip *> &grips) = 0;
    virtual int numbGrips() = 0;
    virtual void notifyGripOperatorStatus(KtDbGripOperations::GripStatus status, int value) = 0;
    virtual ITavoGrip *magneticGrip() = 0;
    /// Called as the cursor moves: grip is the grip under it, or null. True when a grip was
    /// drawn again.
    virtual bool setMagneticGrip(KtGsView *view, ITavoGrip *grip) = 0;
    virtual bool setGripDrawType(ITavoGrip *grip, KtDbGripOperations::DrawType type, bool flag) = 0;
    virtual unsigned int getGripControlBits(const KtArray<ITavoGrip *> &grips) = 0;
    virtual bool getCustomContextMenu(ITavoGrip *grip, void *&menu, const wchar_t *&name,
                                      KtDbGripMenuItemFn &callback) = 0;
    virtual void clearToolTipWnd() = 0;

protected:
    virtual ~ITavoGripManager() = default;
};

/// The grip manager of a GS manager, embedded in it: the first grip of every grip position in
/// one list (grips at the same point chained behind it), the box of their positions and the
/// space they belong to.
class PVGRAPHICS_EXPORT PvGsGripManager : public ITavoGripManager
{
public:
    // The application's forms: the view as it hands it, for a view of this system.
    ITavoGrip *hitTest(KtGsView *view, const KtGePoint2d &point, double tolerance,
                       const ITavoProcInterrupter *interrupter) override;
    int hitTest(KtGsView *view, const KtGePoint2d &point, double tolerance,
                KtArray<ITavoGrip *> &grips, const ITavoProcInterrupter *interrupter) override;
    ITavoGrip *snapGrip(KtGsView *view, const KtGePoint3d &point, double tolerance,
                        const ITavoProcInterrupter *interrupter) override;
    void drawGrips(KtGsView *view) override;
    void drawGrips(KtGsView *view, KtGiDrawable *drawable) override;
    void drawGrips(KtGsView *view, ITavoGrip *grip) override;
    void drawGrips(KtGsView *view, const KtArray<ITavoGrip *> &grips) override;
    void drawGrips(KtGsView *view, const KtArray<ITavoGrip *> &grips,
                   const KtGeVector3d &offset) override;
    bool setMagneticGrip(KtGsView *view, ITavoGrip *grip) override;

    explicit PvGsGripManager(PvGsManagerImpl *manager);
    /// clear.
    ~PvGsGripManager() override;
    PvGsGripManager(const PvGsGripManager &) = delete;
    PvGsGripManager &operator=(const PvGsGripManager &) = delete;

    /// The owning manager; not owned.
    PvGsManagerImpl *manager() const { return m_pManager; }

    ITavoGrip *hitTest(PvGsViewImpl *view, const KtGePoint2d &point, double tolerance,
                       const ITavoProcInterrupter *interrupter);
    int hitTest(PvGsViewImpl *view, const KtGePoint2d &point, double tolerance,
                KtArray<ITavoGrip *> &grips, const ITavoProcInterrupter *interrupter);
    ITavoGrip *snapGrip(PvGsViewImpl *view, const KtGePoint3d &point, double tolerance,
                        const ITavoProcInterrupter *interrupter);
    /// Asks the entity for its grips (grip data first, plain points otherwise) and files them;
    /// eOk when the drawable has grips already. eNullEntityPointer for null; the entity's
    /// status when it has no grip points.
    Tavo::ErrorStatus addDrawableGrip(KtGiDrawable *drawable) override;
    /// Deletes the drawable's grips, promoting a shared grip in place of a removed first one;
    /// false when nothing could be looked at.
    bool removeDrawableGrip(KtGiDrawable *drawable) override;
    bool removeEntityGrip(const KtDbObjectId &id) override;
    /// Fetches the grips of a drawable that has grips again.
    Tavo::ErrorStatus updateDrawable(KtGiDrawable *drawable) override;
    Tavo::ErrorStatus updateEntityGrip(const KtDbObjectId &id) override;
    /// Appends every grip (shared ones too) of drawable; with no array true at the first one.
    bool findGrips(KtGiDrawable *drawable, KtArray<ITavoGrip *> *grips) override;
    /// The same by the owner's object id; hotOnly keeps only hot grips.
    bool findGrips(KtDbStub *stub, KtArray<ITavoGrip *> *grips, bool hotOnly) override;
    int gripsWithDrawType(KtDbGripOperations::DrawType type, KtArray<ITavoGrip *> *grips) override;
    /// Deletes every grip; the entities hear gripStatus 1 before and 0 after.
    void clear() override;
    /// Hot grips become warm and are drawn again.
    void reset() override;
    void drawGrips(PvGsViewImpl *view);
    void drawGrips(PvGsViewImpl *view, KtGiDrawable *drawable);
    void drawGrips(PvGsViewImpl *view, ITavoGrip *grip);
    void drawGrips(PvGsViewImpl *view, const KtArray<ITavoGrip *> &grips);
    void drawGrips(PvGsViewImpl *view, const KtArray<ITavoGrip *> &grips,
                   const KtGeVector3d &offset);
    /// In every view of the GUI device, drawing straight to the front buffer.
    void drawGrips(const KtArray<ITavoGrip *> &grips, const KtGeVector3d &offset) override;
    void drawGrips() override;
    void drawGrips(KtGiDrawable *drawable) override;
    void drawGrips(ITavoGrip *grip) override;
    void drawGrips(const KtArray<ITavoGrip *> &grips) override;
    /// Every grip, shared ones included.
    int numbGrips() override;
    void notifyGripOperatorStatus(KtDbGripOperations::GripStatus status, int value) override;

    ITavoGrip *magneticGrip() override { return m_pMagneticGrip; }

    bool setMagneticGrip(PvGsViewImpl *view, ITavoGrip *grip);
    /// True when the grip took the state; kNewGripPoints fetches the owner's grips again.
    bool setGripDrawType(ITavoGrip *grip, KtDbGripOperations::DrawType type, bool flag) override;
    unsigned int getGripControlBits(const KtArray<ITavoGrip *> &grips) override;
    bool getCustomContextMenu(ITavoGrip *grip, void *&menu, const wchar_t *&name,
                              KtDbGripMenuItemFn &callback) override;

    /// Nothing: there is no tip window.
    void clearToolTipWnd() override {}

    /// The first grip of the list at point (global tolerance), or null.
    ITavoGrip *findGripsSharePosition(const KtGePoint3d &point);
    /// Reads GRIPSIZE, GRIPCOLOR, GRIPHOT, GRIPHOVER and GRIPTIPS; a value that cannot be read
    /// stays as it was.
    static void updateGripVars();
    /// The tool tip of a grip without shared grips: a copy in text (the caller frees it with
    /// ktutDelBuffer), true; text null and false otherwise.
    bool getGripTipString(ITavoGrip *grip, wchar_t *&text);
    /// The grip's draw with the manager's draw information, without beginning or ending it.
    void optimizedDrawGrips(PvGsViewImpl *view, ITavoGrip *grip);
    void optimizedDrawGrips(PvGsViewImpl *view, ITavoGrip *grip, const KtGeVector3d &offset);

    // The list as it stands.
    const KtArray<ITavoGrip *> &grips() const { return m_grips; }

    const KtGeExtents3d &gripExtents() const { return m_gripExtents; }

    /// -1 without grips, 0 model space, 1 paper space.
    int gripSpace() const { return m_gripSpace; }

    // The grip settings shared by all managers.
    static short gripSize() { return s_gripSize; }

    static short gripWarmColor() { return s_gripWarmClr; }

    static short gripHotColor() { return s_gripHotClr; }

    static short gripHoverColor() { return s_gripHoverClr; }

    static bool gripTips() { return s_gripTips; }

private:
    /// The part of the view's world that it shows in x and y, reaching over all grips in depth;
    /// false when it cannot be had.
    bool viewportWorldExtents(PvGsViewImpl *view, KtGeExtents3d &box) const;
    /// The visible world box, widened, that a hit test of more than nine grips is limited to;
    /// false when the grips are not culled.
    bool cullBox(PvGsViewImpl *view, KtGeExtents3d &box) const;
    /// The grip of the list nearest to the device point (integer squared distance d2), or null.
    ITavoGrip *nearestGrip(PvGsViewImpl *view, const KtGePoint2d &point,
                           const ITavoProcInterrupter *interrupter, long long &d2);
    /// Whether view shows the grips' space.
    bool showsGripSpace(PvGsViewImpl *view) const;
    /// The views of the GUI device that show the grips' space.
    KtArray<PvGsViewImpl *> gripViews() const;
    void deleteGrip(ITavoGrip *grip);

    PvGsManagerImpl *m_pManager = nullptr;
    KtArray<ITavoGrip *> m_grips{0, 8};
    KtGeExtents3d m_gripExtents;
    int m_gripSpace = -1;
    ITavoGrip *m_pMagneticGrip = nullptr;
    bool m_updating = false;
    void *m_pTipWnd = nullptr; ///< always null
    PvDoDrawInfo m_gripDrawInfo;

    static short s_gripSize;
    static short s_gripWarmClr;
    static short s_gripHotClr;
    static short s_gripHoverClr;
    static bool s_gripTips;
};
