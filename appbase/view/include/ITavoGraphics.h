// The graphics object of one drawing view as every other module reaches it.
#pragma once

#include "PvVector.h"

#include <cstdint>
#include <vector>

// Forward declarations are enough here because the interface uses these types only through
// pointers, references and function signatures. A caller still needs the full header for what it
// touches: getAlphaPolygonUCSVertexAt returns a KtGePoint3d by value, so calling it requires that
// type's definition.
class AlphaWinStyle;
class ITavoGripManager;
class ITavoGsDevice;
class ITavoGsView;
class ITavoProcInterrupter;
class ITavoShortTermDrawable;
class ITavoViewport;
class KtDbEntity;
class KtDbObjectId;
class KtGeMatrix3d;
class KtGePoint3d;
class KtGiDrawable;
class KtGsDevice;
class KtGsView;
class TavoAutoSnapManager;
class TavoGridSnapManager;
class TavoOSnapManager;
class TavoSelectSet;
class TavoSnapshot;
class TavoViewportIterator;
struct KtGsDCRect;

/// The graphics object of one drawing view: its GS views and the active one, the screen repair,
/// the cursor, the selection window, the snap managers, the short-term drawables, highlight and
/// the per-layout snapshots. It carries no data; the graphics object is made with new and
/// deleted as itself by its owner, never through this interface.
class ITavoGraphics
{
public:
    /// What invalidate marks stale; the bits combine.
    enum BufferDirtyBits {
        // Each value is its own bit, so hover plus geometry is 1 | 4 = 5. Combining enumerators
        // gives an int, which is why invalidate takes an int instead of this enum. A further value
        // must take an unused bit, such as 8; 3 would read as hover plus device.
        kDirtyHover = 1,    ///< the hover highlight
        kDirtyDevice = 2,   ///< the display device's content
        kDirtyGeometry = 4, ///< the cached geometry of the views
    };

    // The bool is the only sign of whether out was produced; the interface promises nothing about
    // out after false, so read it only after true.
    virtual bool doPerspectiveTransformIfPossible(const KtGePoint3d &in, KtGePoint3d &out) = 0;
    virtual bool doInversePerspectiveTransformIfPossible(const KtGePoint3d &in,
                                                         KtGePoint3d &out) = 0;

    // The argument type picks the overload: an entity, one id, or a path of ids. A derived class
    // that declares only some of these overloads hides the others for calls made through its own
    // type.
    virtual void highlightEntity(const KtDbEntity *entity, const PvVector<int> &viewports,
                                 bool repair) = 0;
    virtual void highlightEntity(const KtDbObjectId &id, const PvVector<int> &viewports,
                                 bool repair) = 0;
    virtual void highlightEntity(const PvVector<KtDbObjectId> &path, const PvVector<int> &viewports,
                                 bool repair) = 0;
    virtual void dehighlightEntity(const KtDbEntity *entity, const PvVector<int> &viewports,
                                   bool repair) = 0;
    virtual void dehighlightEntity(const KtDbObjectId &id, const PvVector<int> &viewports,
                                   bool repair) = 0;
    virtual void dehighlightEntity(const PvVector<KtDbObjectId> &path,
                                   const PvVector<int> &viewports, bool repair) = 0;

    virtual void processModifiedDrawableQueue() = 0;
    // Constness carries through to the device here, unlike activeTavoViewport below, whose const
    // form still hands out a viewport that can be modified.
    virtual ITavoGsDevice *getDisplayDevice() = 0;
    virtual const ITavoGsDevice *getDisplayDevice() const = 0;

    // The iterator comes back as a bare pointer, so nothing releases it automatically. Code that
    // deletes it must include its full definition, since it is only declared here.
    virtual TavoViewportIterator *newTavoViewportIterator() const = 0;
    virtual ITavoViewport *activeTavoViewport() = 0;
    virtual ITavoViewport *activeTavoViewport() const = 0;
    virtual ITavoGsView *activateGsView(ITavoGsView *view, bool notify) = 0;
    /// The active GS view. (The graphics object keeps the name activeGsView for the form its
    /// older callers take, which answers the view's KtGsView interface.)
    virtual ITavoGsView *activeTavoGsView() = 0;
    // C++ cannot overload on return type alone, so this form needs a name of its own to exist
    // beside activeGsView.
    virtual ITavoGsView *activeTavoGsView() const = 0;

    virtual ITavoGripManager *gripManager() const = 0;
    virtual TavoOSnapManager *osnapManager() = 0;
    virtual TavoOSnapManager *osnapManager() const = 0;
    virtual TavoAutoSnapManager *autoSnapManager() = 0;
    virtual TavoAutoSnapManager *autoSnapManager() const = 0;
    virtual TavoGridSnapManager *gridSnapManager() = 0;
    virtual TavoGridSnapManager *gridSnapManager() const = 0;

    virtual ITavoViewport *setActiveTavoViewport(ITavoViewport *viewport) = 0;
    virtual bool isActiveTavoViewport(const ITavoViewport *viewport) const = 0;
    virtual bool isActiveGsView(const ITavoGsView *view) const = 0;

    virtual bool autoRepairScreen(const KtGsDCRect *rect) = 0;
    virtual void repairScreenRectC(const KtGsDCRect *rect) = 0;
    virtual void repairCurrentViewportC() = 0;
    virtual void repairScreenRect(const KtGsDCRect *rect) = 0;
    virtual void repairCurrentViewport() = 0;

    virtual void drawCursor() = 0;

    // The pointer carries no type, so the compiler cannot check a cast of it; a caller must cast
    // to exactly the type the implementing class stored.
    virtual void *graphicWindowData() = 0;
    virtual const void *graphicWindowData() const = 0;

    virtual bool beginWindowAlpha(const KtGePoint3d &corner) = 0;
    // The vertex is returned by value with no status, so a bad index cannot be reported through
    // the result.
    virtual KtGePoint3d getAlphaPolygonUCSVertexAt(int index) const = 0;
    virtual int getAlphaPolygonVertexesCount() const = 0;
    // Takes integer x and y, while beginWindowAlpha and addAlphaPolygonVertex take a KtGePoint3d;
    // the two forms are not interchangeable.
    virtual void updateAlphaPolygonLastVertex(int x, int y) = 0;
    virtual void addAlphaPolygonVertex(const KtGePoint3d &point) = 0;
    virtual void removeAlphaPolygonLastVertex() = 0;
    virtual void endWindowAlpha() = 0;
    virtual void setAlphaWindowStyle(const AlphaWinStyle &style) = 0;
    virtual AlphaWinStyle *alphaWindowStyle() const = 0;
    virtual AlphaWinStyle *alphaWindowStyle() = 0;

    virtual void updateCursorDisplay() = 0;
    virtual void updateCursorDisplay(int x, int y) = 0;
    virtual void updateCursorPosition(int x, int y) = 0;
    /// bits: BufferDirtyBits, combined.
    virtual void invalidate(int bits, bool allViews, bool repairNow) = 0;

    // The icon functions take the KtGsView interface, not the ITavoGsView that activeTavoGsView
    // returns.
    virtual void updateUcsIcon(KtGsView *view, bool first, bool second) = 0;
    virtual void deleteUcsIcon(KtGsView *view) = 0;
    virtual KtGiDrawable *ucsIconDrawable(KtGsView *view) = 0;

    virtual int addShortTermDrawable(ITavoShortTermDrawable *drawable) = 0;
    virtual int removeShortTermDrawable(ITavoShortTermDrawable *drawable) = 0;
    // One handle is returned for the whole vector: after a call with three drawables, the handle
    // cannot name just one of them. Keep it, because removeShortTermGiDrawable accepts nothing
    // else, whereas removeShortTermDrawable takes the drawable's own pointer.
    virtual std::int64_t addShortTermGiDrawable(const std::vector<KtGiDrawable *> &drawables,
                                                ITavoProcInterrupter *interrupter,
                                                const KtGeMatrix3d *matrix,
                                                const KtGsView *view) = 0;
    virtual void removeShortTermGiDrawable(std::int64_t handle) = 0;
    // Returns no handle, so there is nothing to pass to removeShortTermGiDrawable afterwards.
    virtual void directGenerate(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                ITavoProcInterrupter *interrupter) = 0;
    virtual void directGenerate(const std::vector<KtGiDrawable *> &drawables,
                                const KtGeMatrix3d *transform,
                                ITavoProcInterrupter *interrupter) = 0;
    virtual void directGenerateInAllView(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                         ITavoProcInterrupter *interrupter) = 0;
    virtual void directGenerateInAllView(const std::vector<KtGiDrawable *> &drawables,
                                         const KtGeMatrix3d *transform,
                                         ITavoProcInterrupter *interrupter) = 0;

    // One function covers both directions through its flag, where single entities have separate
    // highlight and dehighlight calls.
    virtual int highlightSelectionSet(const TavoSelectSet &selectSet, bool highlight) = 0;
    virtual int highlightSelectionSetAtVp(const TavoSelectSet &selectSet, ITavoGsView *view,
                                          bool highlight) = 0;
    // Views are given here as ints, as in highlightEntity, not as the view pointer
    // highlightSelectionSetAtVp takes.
    virtual int highlightSelectionSetAtVps(const TavoSelectSet &selectSet,
                                           const PvVector<int> &views, bool highlight) = 0;
    virtual int highlightSelectionSetInAllVp(const TavoSelectSet &selectSet, bool highlight) = 0;

    virtual int commitSnapshot() = 0;
    virtual bool getLayoutSnapshot(const wchar_t *name, TavoSnapshot *target) = 0;
    virtual bool snapshot() = 0;

    virtual int maximizedViewportPadding() const = 0;
    virtual void invalidateCursor() = 0;
    virtual void syncCursorState(const KtGsDevice *device, const KtGsDCRect &rect, bool whole) = 0;

    virtual int hideSelectionSetDisplayInAllVp(const TavoSelectSet &selectSet, bool hide) = 0;
    virtual int hideSelectionSetDisplayAtVp(const TavoSelectSet &selectSet, ITavoGsView *view,
                                            bool hide) = 0;

protected:
    // Construction and copying are protected so that only derived classes can use them; outside
    // code cannot copy a graphics object through this interface and slice off its derived part.
    ITavoGraphics() = default;
    ITavoGraphics(const ITavoGraphics &) = default;
    ITavoGraphics &operator=(const ITavoGraphics &) = default;
    // Protected and not virtual, so deleting through an ITavoGraphics pointer does not compile
    // outside the class hierarchy. Making it public without making it virtual would let such a
    // delete through, with undefined behaviour.
    ~ITavoGraphics() = default;
};
