// The graphics-system view as the drawing interface knows it, and its device rectangles.
#pragma once

#include "ITavoGsView.h"
#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGsDevice.h"
#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <vector>

class ITavoGraphics;
class ITavoGsDevice;
class ITavoGsView;
class ITavoProcInterrupter;
class ITavoShortTermDrawable;
class ITavoViewport;
class KtDbHatch;
class KtDbViewport;
class KtDbViewportTableRecord;
class KtGiDrawable;
class KtGiViewportDraw;
class KtGiVisualStyle;
class KtGiWorldDraw;
class KtPsPlotStyleTable;
class PvDoDrawInfo;
class TavoSelectSet;
class TavoViewParam;
struct PvDoFullSubentPathGsMarker;
struct TavoEntSelectParameter;
struct TavoUcsSaveList;
class KtGsModel;
class KtDbViewportImp;
class KtDbViewportTableRecordImp;

/// A device point in whole pixels.
struct KtGsDCPoint
{
    int x = 0;
    int y = 0;
};

/// A device rectangle: minimum then maximum corner, whole pixels.
struct KtGsDCRect
{
    KtGsDCPoint m_min;
    KtGsDCPoint m_max;
};

/// A device point in fractional pixels.
struct KtGsDCPointDouble
{
    double x = 0.0;
    double y = 0.0;
};

/// A device rectangle in fractional pixels: minimum then maximum corner.
struct KtGsDCRectDouble
{
    KtGsDCPointDouble m_min;
    KtGsDCPointDouble m_max;
};

/// What a view tells its client about itself: the application's viewport id, its window id, the
/// database viewport it shows (a viewport table record or a viewport entity) and the contextual
/// attributes.
struct KtGsClientViewInfo
{
    std::int64_t viewportId = 0;
    std::int64_t tavoWindowId = 0;
    KtDbObjectId viewportObjectId;
    std::int64_t contextualAttributes = 0;
};

/// The base of every view; the graphics system's own view is PvGsViewImpl.
class PVGRAPHICS_EXPORT KtGsView
{
public:
    /// How a view draws. 0 and 1 keep display records in the 2D forms, 2 and above in 3D.
    enum RenderMode : int {
        k2DOptimized = 0,
        kWireframe = 1,
        kHiddenLine = 2,
        kFlatShaded = 3,
        kGouraudShaded = 4,
        kFlatShadedWithWireframe = 5,
        kGouraudShadedWithWireframe = 6,
        kNone = 7,
        kHiddenLineRemoval = 8,
        kHiddenLineRemovalShaded = 9
    };

    /// How setView projects.
    enum Projection : int { kParallel = 0, kPerspective = 1 };

    KtGsView() = default;
    virtual ~KtGsView() = default;

    /// The database viewport the view shows changed: the view takes over what the object's
    /// change flags mark. Nothing here; the graphics system's view does it.
    virtual void onDbViewportModify(KtDbViewportImp *viewport) { (void)viewport; }

    /// Takes every drawable off the view; nothing here.
    virtual void eraseAll() {}

    virtual void onDbViewportModify(KtDbViewportTableRecordImp *record) { (void)record; }

    KtGsView(const KtGsView &) = delete;
    KtGsView &operator=(const KtGsView &) = delete;

    // What the manager sets up a view with. The bodies here do nothing; the graphics system's
    // view replaces them.

    /// The view's corners in the device, normalised 0..1 from the lower left.
    virtual void setViewport(const KtGePoint2d &lowerLeft, const KtGePoint2d &upperRight) {}

    /// The view's rectangle in device pixels.
    virtual void setViewport(const KtGsDCRect &rect) {}

    virtual void setViewport(const KtGsDCRectDouble &rect) {}

    /// The view's rectangle in whole device pixels; rect is left alone here.
    virtual void getViewport(KtGsDCRect &rect) const { (void)rect; }

    virtual void setViewportBorderProperties(KtGsColor color, int weight) {}

    virtual void setViewportBorderVisibility(bool visible) {}

    /// The camera; field sizes in world units.
    virtual void setView(const KtGePoint3d &position, const KtGePoint3d &target,
                         const KtGeVector3d &upVector, double fieldWidth, double fieldHeight,
                         Projection projection = kParallel)
    {}

    /// Millimetres.
    virtual void setLensLength(double length) {}

    virtual void setMode(RenderMode mode) {}

    virtual void hide() {}

    virtual void show() {}

    /// Adds a drawable that the view draws from its model; false when it is not taken.
    virtual bool add(KtGiDrawable *drawable, KtGsModel *model) { return false; }

    /// Drops the cached display objects; the next update regenerates them.
    virtual void invalidateCachedViewportGeometry() {}

    /// The layer traits are rebuilt at the next update.
    virtual void rebuildLayerInfo() {}

    // What the application's graphics ask of any view they are handed.
    /// This view when the graphics system made it, or null for a view of another kind.
    virtual const KtGsView *asViewImpl() const { return nullptr; }

    // What the application reads and drives of a view: its camera, matrices and pixels, its
    // links to the application's viewport and graphics, the grid, snap and UCS-icon settings,
    // saved view parameters, interactive motions, selection, highlighting and drawing over it.
    // The descriptions tell what the graphics system's view does; the bodies here answer as a
    // view that shows nothing (nothing done, false, 0, null or empty values), so that the
    // application reaches any view through this class and never needs the system's own.

    virtual bool addFront(KtGiDrawable *drawable, KtGsModel *model) { return false; }

    /// Takes drawable over until updateTempDrawableList drops it. A direct one is drawn by the
    /// highlight passes; any other is regenerated at once and drawn as a screen graph of model
    /// with that display object. False, nothing taken, for null, for a drawable the view holds
    /// as a temporary one already, and for one that is not direct without a model.
    virtual bool addTempDrawable(KtGiDrawable *drawable, KtGsModel *model, bool direct)
    {
        return false;
    }

    /// Sets the view's own camera again (position, target, up vector, projection and field),
    /// writes it back to the database viewport and, in the sheet's view, moves the other views
    /// with the sheet; true.
    virtual bool applyGsView() { return false; }

    /// Drops the newest saved record and applies it, writing the camera back to the database
    /// viewport; false for none.
    virtual bool applyLastSavedViewportParam() { return false; }

    virtual double backClip() const { return 0; }

    /// The point 3D orbit turns the view about, into centre: here the camera target; the
    /// graphics system's view looks at the selection and the shown entities first. True.
    virtual bool CalculateRotateCenter(KtGePoint3d &centre)
    {
        centre = target();
        return true;
    }

    /// The bits of the virtual boundary that the dolly would reach or cross: 0x1 left, 0x8
    /// bottom, 0x4 right, 0x2 top; 0 when it stays inside. The camera is left as it was.
    virtual int canDolly(const KtGeVector3d &v) { return 0; }

    /// Always 0.
    virtual int canDolly(double x, double y, double z) { return 0; }

    /// 0x10 when zooming in by factor would go below the minimum zoom field; otherwise 0, or with
    /// vector the zoom-parameter computation's answer.
    virtual int canZoom(double factor, const KtGeVector3d *vector = nullptr) { return 0; }

    /// Fills info with the view's client information (a zeroed record from the caller).
    virtual void clientViewInfo(KtGsClientViewInfo &info) const {}

    /// A new view from the manager's class factory with this view's client information,
    /// optionally with its parameters and sharing its cached geometry; null without device,
    /// manager or created view. Owned by the caller.
    virtual KtGsView *clone(bool cloneViewParameters, bool cloneGeometry) { return nullptr; }

    /// The world extents in the display coordinates of the view (its application viewport's,
    /// else the view's own getDCS): those of the last regeneration, or measured afresh with
    /// recompute. False, extents empty, when there are none.
    virtual bool dcsWorldExtend(KtGeExtents3d &extents, bool recompute) const { return false; }

    /// Moves position and target by v, given in eye coordinates.
    virtual void dolly(const KtGeVector3d &v) {}

    virtual void dolly(double x, double y, double z) {}

    /// Draws the entity at the end of path over the screen with the renderer's draw mode set to
    /// flags (0x01 highlight; 0x02, 0x08, 0x20 draw over even in a shaded or perspective view;
    /// 0x08, 0x20 leave its screen rectangle alone; 0x10 draws by sub-entities). Sub-entity
    /// indexes with 0x01 are added to the highlight list, without it they are taken off. A
    /// shaded or perspective view is updated instead of drawn over.
    virtual void drawEntity(const PvVector<KtDbObjectId> &path, unsigned int flags,
                            const KtGeMatrix3d *transform = nullptr,
                            const PvVector<int> *subEntityIndexes = nullptr,
                            const ITavoProcInterrupter *interrupter = nullptr)
    {}

    /// Paints drawable over this view through a screen renderer: the drawable's status (0
    /// nothing to draw, 1 nothing drawn, 2 drawn); 0 for a null drawable or without a device or
    /// renderer.
    virtual int drawShortTermDrawable(class ITavoShortTermDrawable *drawable) { return 0; }

    /// Draws the view's UCS icon with its own draw info, the renderer's draw mode set to
    /// drawMode meanwhile.
    virtual void drawUcsIcon(unsigned int drawMode) {}

    /// Draws the UCS icon's display object with drawInfo; nothing without a graphics object,
    /// its icon for the view or the icon's display object.
    virtual void drawUcsIcon(PvDoDrawInfo &drawInfo) {}

    /// False for null.
    virtual bool erase(KtGiDrawable *drawable) { return false; }

    virtual double fieldHeight() const { return 0; }

    virtual double fieldWidth() const { return 0; }

    virtual double frontClip() const { return 0; }

    virtual bool frontClipAtEye() const { return false; }

    /// The database viewport the view shows, or the null id.
    virtual KtDbObjectId getDbViewportObjectId() const { return {}; }

    /// The target of the mirrored object; the origin without one or when it cannot be read.
    virtual KtGePoint3d getDbViewportTarget() const { return {}; }

    virtual ITavoGsDevice *getDevice() const { return nullptr; }

    /// The application's viewport of the view, or null until the application sets it; not
    /// owned.
    virtual ITavoViewport *getTavoViewport() { return nullptr; }

    virtual const ITavoViewport *getTavoViewport() const { return nullptr; }

    virtual void getViewportBorderProperties(KtGsColor &color, int &weight) const {}

    /// The corners of the floating viewport entity the view shows, in paper-space world
    /// coordinates (z the centre's); the outputs are left alone for any other view.
    virtual void getViewportWcsCorners(KtGePoint3d &lowerLeft, KtGePoint3d &upperRight) const {}

    /// The corners of the virtual boundary in the view's 2D regular plane, z 0; true.
    virtual bool getVirtualBoundary(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const
    {
        return false;
    }

    /// Width and height of the view in device pixels.
    virtual int getXDots() const { return 0; }

    virtual int getYDots() const { return 0; }

    /// True while the grid is shown.
    virtual bool gridOn() const { return false; }

    /// The grid spacing.
    virtual KtGePoint2d gridUnit() const { return {}; }

    /// Hides (hide) or shows again the cached display of the entity at path (ids below the
    /// view's root display object) and answers in extents the device box to repaint. Nothing
    /// changes, extents included, without device, manager or root display object, for an empty
    /// path or one that leads to no display object.
    virtual void hideEntityDisplay(const PvVector<KtDbObjectId> &path, bool hide,
                                   KtGeExtents3d &extents)
    {}

    /// Switches the highlight bits of the first count paths and draws each again; false for no
    /// paths or without device, manager or display-object manager.
    virtual bool highlight(const PvVector<PvVector<KtDbObjectId>> &paths, int count, bool highlight,
                           bool rollover)
    {
        return false;
    }

    /// Switches the highlight of sub-objects of one entity and draws the highlighted ones.
    virtual bool highlight(KtDbObjectId entityId, const KtArray<KtDbObjectId> &subIds,
                           bool highlight, bool rollover)
    {
        return false;
    }

    /// Switches the highlight bits of one path without drawing; an entity drawn by records of
    /// its parent has those records marked.
    virtual bool highlight(const PvVector<KtDbObjectId> &path, bool highlight, bool rollover)
    {
        return false;
    }

    /// Drops the drawable's display object (deleted unless a database root or external).
    virtual void invalidateScreenGraphCache(KtGiDrawable *drawable) {}

    virtual bool isBackClipped() const { return false; }

    /// A floating viewport of a layout: false while TILEMODE is 1 or without a current drawing,
    /// otherwise true unless the view shows the sheet itself.
    virtual bool isFloatingVp() const { return false; }

    virtual bool isFrontClipped() const { return false; }

    /// Whether the view is locked (view flag kLockedFlag).
    virtual bool isLocked() const { return false; }

    virtual bool isPerspective() const { return false; }

    /// Whether showing fieldHeight around centre (display coordinates) would leave the area the
    /// last regeneration covered or zoom in too deep; always for a height next to nothing. The
    /// camera is left as it was.
    virtual bool isRegenRequiredAfterZoom(double fieldHeight, const KtGePoint2d &centre) const
    {
        return false;
    }

    /// Whether the view's UCS icon is shown: bit 1 of the UCS-icon bits.
    virtual bool isUcsIconVisible() const { return (ucsIcon() & 1) != 0; }

    virtual bool isViewportBorderVisible() const { return false; }

    virtual bool isVisible() const { return false; }

    /// Copies the newest saved record into param; false, param untouched, for none.
    virtual bool lastSavedViewportParam(TavoViewParam &param) const { return false; }

    virtual double lensLength() const { return 0; }

    virtual bool lightDraw(const PvVector<PvVector<KtDbObjectId>> &paths) { return false; }

    /// The render mode (KtGsView::RenderMode) as an integer.
    virtual int mode() const { return 0; }

    /// Applies one database change (1 added, 2 modified, 3 erased) along the id path of the
    /// view's tree; false without device, GS manager or display-object manager, or for another
    /// method.
    virtual bool onChanged(const PvVector<KtDbObjectId> &path, int method) { return false; }

    /// The same turns about the target: the position moves.
    virtual void orbit(double x, double y) {}

    /// Device pixels (x, y, 0) to eye coordinates.
    virtual const PvGrMatrix3d &pixelToViewMatrix() const { return m_noMatrix; }

    /// Whether the device point lies in the view: inside an odd number of the clip contours
    /// (so a hole is outside), or without contours inside the rectangle, borders included.
    virtual bool pointInViewport(const KtGePoint2d &point) const { return false; }

    virtual KtGePoint3d position() const { return {}; }

    /// Projection of the view coordinates.
    virtual KtGeMatrix3d projectionMatrix() const { return {}; }

    /// 2 after zoom, 3 after dolly and pan, 10 after orbit and roll; 0 before any.
    virtual int realtimeMotions() const { return 0; }

    /// Takes the entity out of the device's spatial index of the view's space (the paper-space
    /// index for viewing space 1, the model-space one for 0); true in every case.
    virtual bool removeEntIdFromSpaceIndexTree(const KtDbObjectId &id) { return false; }

    /// Takes off every temporary line, in both lists, whose end points equal those of the line
    /// given, and deletes the lines the view owns (the one given among them, when it is one).
    /// Only lines match: false for anything else, for null and when nothing was taken off.
    virtual bool removeTempDrawable(KtGiDrawable *drawable) { return false; }

    /// Drops the newest saved record, copied into param first when it is given; nothing for
    /// none.
    virtual void removeViewportLastParam(TavoViewParam *param) {}

    /// Turns the up vector and the x axis by -angle about the view direction.
    virtual void roll(double angle) {}

    /// Saves the view's present parameters (with the viewport's UCS when withUcs and it has one)
    /// as the newest of at most kSavedViewportParamMax records, dropping the oldest of a full
    /// history; the stored record, owned by the view.
    virtual TavoViewParam *saveViewportParam(bool withUcs) { return nullptr; }

    /// Saves a copy of param the same way.
    virtual void saveViewportParam(const TavoViewParam &param) {}

    /// Projected view coordinates to device pixels; the identity until the camera sets it.
    virtual KtGeMatrix3d screenMatrix() const { return {}; }

    /// The view pixel of the device point (x, y), clamped into the view's rectangle: a
    /// coordinate left of (above) it becomes its left (top) edge rounded, one right of (below)
    /// it its right (bottom) edge truncated. inside (may be null) tells whether nothing was
    /// clamped.
    virtual KtGsDCPoint screenToView(int x, int y, bool *inside) const { return {}; }

    /// The view point of the device point, clamped into the device rectangle; inside (may be
    /// null) tells whether nothing was clamped.
    virtual KtGePoint2d screenToView(const KtGePoint2d &point, bool *inside) const { return {}; }

    /// As screenToView(int, int, bool *).
    virtual KtGsDCPoint screenToView(const KtGsDCPoint &point, bool *inside) const { return {}; }

    /// The application's selection request: hits are registered in selectSet, as main,
    /// sub-entity (flags 1) or nested (flags 2, which wins) selections. The bool has no effect.
    virtual bool selectByParameter(const TavoEntSelectParameter &parameter,
                                   TavoSelectSet &selectSet, bool flag,
                                   ITavoProcInterrupter *interrupter)
    {
        return false;
    }

    /// The exact test of one known entity, without the index; then every entry of selectSet
    /// that has an info record is rewritten as a pick at pickPoint. False only when stopped or
    /// without an application viewport.
    virtual bool selectByPickParam(const TavoEntSelectParameter &parameter,
                                   const KtGePoint3d &pickPoint, KtDbObjectId entityId,
                                   TavoSelectSet &selectSet, ITavoProcInterrupter *interrupter)
    {
        return false;
    }

    virtual void setGridOn(bool on) {}

    virtual void setGridUnit(const KtGePoint2d &unit) {}

    /// false keeps the temporary drawables of the screen graphs through the next
    /// updateTempDrawableList, which sets the flag again.
    virtual void setIsClearTempDrawable(bool clear) {}

    virtual void setIsPlotGeneration2GiContext(bool plotting) {}

    /// Sets or clears the locked bit; answers whether the view was locked.
    virtual bool setLocked(bool locked) { return false; }

    /// Forwarded to the drawing context, when there is one.
    virtual void setPlotStyleTable2GiContext(const KtPsPlotStyleTable *table) {}

    virtual void setSnapAngle(double angle) {}

    virtual void setSnapBase(const KtGePoint2d &base) {}

    virtual void setSnapMode(int mode) {}

    virtual void setSnapPair(int pair) {}

    virtual void setSnapStyle(int style) {}

    virtual void setSnapUnit(const KtGePoint2d &unit) {}

    virtual void setTavoViewport(ITavoViewport *viewport) {}

    virtual void setUCSFollowMode(bool on) {}

    virtual void setUcsIcon(int icon) {}

    /// Shows (sets bit 1 of the UCS-icon bits) or hides the UCS icon, keeping the other bits.
    virtual void setUcsIconVisible(bool visible)
    {
        const int bits = ucsIcon();
        if (visible && !(bits & 1))
            setUcsIcon(bits | 1);
        else if (!visible && (bits & 1))
            setUcsIcon((bits & 0xFFFF) & ~1);
    }

    virtual void setUcsPerVp(bool perViewport) {}

    /// Binds the view to the viewport table record it shows (model space) and takes over the
    /// record's rectangle in the window, camera, render mode and settings; number becomes the
    /// stored viewport number unless it is -1. eOk; nothing is done for a null record.
    virtual Tavo::ErrorStatus setupGsView(const KtDbViewportTableRecord *record, short number)
    {
        return Tavo::eNotApplicable;
    }

    /// Binds the view to a viewport entity, viewingSpace 1 for the sheet of a layout and 0 for a
    /// floating viewport, and takes over its rectangle, camera and settings. The active viewport
    /// asks the graphics object to activate the view; any other gets a hidden black border. eOk;
    /// nothing is done for a null viewport.
    virtual Tavo::ErrorStatus setupGsView(const KtDbViewport *viewport, int viewingSpace)
    {
        return Tavo::eNotApplicable;
    }

    /// Radians.
    virtual double snapAngle() const { return 0; }

    /// The snap base in UCS coordinates; never null.
    virtual const KtGePoint2d *snapBase() const { return nullptr; }

    /// SNAPMODE: 1 while the cursor snaps.
    virtual int snapMode() const { return 0; }

    /// SNAPISOPAIR: the isometric plane, 0 left, 1 top, 2 right.
    virtual int snapPair() const { return 0; }

    /// SNAPSTYL: 0 rectangular, 1 isometric.
    virtual int snapStyle() const { return 0; }

    /// The snap spacing.
    virtual KtGePoint2d snapUnit() const { return {}; }

    /// Writes the camera, grid, snap and UCS-icon settings back into the mirrored object and
    /// then has the properties palette of the host's internal services, when one is registered,
    /// refresh; the status of opening it for write when that fails (nothing is written), else
    /// eOk. The grid's display object is dropped in any case.
    virtual Tavo::ErrorStatus synchroDbView() const { return Tavo::eNotApplicable; }

    virtual KtGePoint3d target() const { return {}; }

    /// The entities under a cursor box, in draw order; false when the view cannot select or
    /// the walk was interrupted. ids is emptied first.
    virtual bool targetBoxHoverSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                      KtArray<KtDbObjectId> &ids, ITavoProcInterrupter *interrupter)
    {
        return false;
    }

    /// The first entity of targetBoxHoverSelect (run without interrupter); false, id
    /// untouched, when there is none.
    virtual bool targetBoxPickSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                     KtDbObjectId &id, ITavoProcInterrupter *interrupter)
    {
        return false;
    }

    virtual unsigned short tavoWindowId() const { return 0; }

    virtual bool ucsFollowModeOn() const { return false; }

    /// The UCSICON bits: 1 visible, 2 at the origin.
    virtual int ucsIcon() const { return 0; }

    /// A paper-space view's list of saved user systems (up to 10, none at first), made on the
    /// first call and kept by the view; null for a view of model space.
    virtual TavoUcsSaveList *ucsPaperSpaceSaveList() { return nullptr; }

    /// Whether the view keeps a UCS of its own.
    virtual bool ucsPerVp() const { return false; }

    /// x: field width per pixel; y (when given): field height per pixel.
    virtual void unitSquarePerPixel(double &x, double *y, const KtGePoint3d &point,
                                    bool includePerspective) const
    {}

    virtual KtGeVector3d upVector() const { return {}; }

    /// Regenerates the cached display objects or brings them up to date, then paints them.
    virtual void updateGsView() {}

    /// Deletes the direct temporary drawables that were drawn, and, unless
    /// setIsClearTempDrawable(false) was called since the last time, the temporary drawables of
    /// the screen graphs; the next call clears again.
    virtual void updateTempDrawableList() {}

    /// Asks the graphics to show the view's UCS icon again; nothing while the view has none.
    virtual void updateUcsIcon(int kind, bool force) {}

    /// Always the origin.
    virtual KtGePoint3d viewCenter() const { return {}; }

    virtual KtGeVector3d viewDir() const { return {}; }

    /// Camera position minus target.
    virtual KtGeVector3d viewDirOriginal() const { return {}; }

    /// The viewport number of the database viewport shown: a viewport entity's number, the
    /// stored number for a viewport table record, -1 for another object or one that cannot be
    /// read. A view that shows no database viewport answers the stored number.
    virtual int viewNumb() const { return 0; }

    /// The centre of the device rectangle as a view point.
    virtual KtGePoint2d viewRectCenter() const { return {}; }

    /// The device point of the view pixel (x, y): the rectangle's whole-pixel corner plus it.
    virtual KtGsDCPoint viewToScreen(int x, int y) const { return {}; }

    /// The device point of the view point: the rectangle's corner added.
    virtual KtGePoint2d viewToScreen(const KtGePoint2d &point) const { return {}; }

    /// As viewToScreen(int, int).
    virtual KtGsDCPoint viewToScreen(const KtGsDCPoint &point) const { return {}; }

    /// The camera's twist about its direction, in [0, 2 pi): the turn from the view's x axis to
    /// the direction's perpendicular, as the database views store it.
    virtual double viewTwist() const { return 0; }

    /// World to eye (z negated).
    virtual KtGeMatrix3d viewingMatrix() const { return {}; }

    /// 0 while the view shows model space, 1 for paper space.
    virtual int viewingSpace() const { return 0; }

    /// Window (inside) or crossing selection: one entry {[space, entity], marker 0} per hit,
    /// in the index's order. paths is emptied first; false when interrupted (the entries found
    /// so far stay).
    virtual bool windowSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2, bool inside,
                              PvVector<PvDoFullSubentPathGsMarker> &paths,
                              ITavoProcInterrupter *interrupter)
    {
        return false;
    }

    virtual KtGeMatrix3d worldToDeviceMatrix() const { return {}; }

    /// Divides the field by factor; a factor that is not positive moves nothing.
    virtual void zoom(double factor) {}

    /// The null id.
    virtual KtDbObjectId background() const { return {}; }

    /// The viewport draw for transient drawing over this view, or null when the view is not
    /// visible or has no device, manager or renderer of this module; gdiFlag and drawMode are to
    /// be handed back to endFastDraw. Until then the renderer is clipped to the view's device
    /// rectangle and paints into the front image. After null the renderer has its draw mode and
    /// GDI flag back and no clip region, and there is nothing to end.
    virtual KtGiViewportDraw *beginFastDraw(bool &gdiFlag, unsigned &drawMode) { return nullptr; }

    /// Asks the graphics object to delete the view's UCS icon; nothing without one.
    virtual void deleteUcsIcon() {}

    virtual bool doInversePerspective(KtGePoint3d &point) const { return false; }

    /// Applies the projection to point in place: true and the point unchanged in a parallel
    /// view; in perspective false for a point at or behind the eye, else projected.
    virtual bool doPerspective(KtGePoint3d &point) const { return false; }

    /// Paints drawable over every view of the device that shows this view's space (the
    /// paper-space overall view and hidden views among them): 2 when any of them reported 2,
    /// else 0.
    virtual int drawShortTermDrawableInAllView(class ITavoShortTermDrawable *drawable) { return 0; }

    /// Ends the fast draw begun with the values beginFastDraw gave.
    virtual void endFastDraw(bool gdiFlag, unsigned drawMode) {}

    /// The system the view keeps its display objects in, as the application viewport reads it:
    /// 1 (its two-dimensional limit space) while the render mode is below 2, else 0 (the world).
    virtual bool getPersistentCS() const { return false; }

    /// A drawable was taken off since the last update, or a transient one lacks its display
    /// object.
    virtual bool hasInvalidScreenGraphCache() const { return false; }

    /// Whether the graphics object holds this view as its active one; false without one.
    virtual bool isActive() const { return false; }

    virtual bool isValid() const { return false; }

    virtual void setFrontClipAtEye(bool atEye) {}

    /// The application's graphics object that shows the view; not owned.
    virtual void setGraphics(ITavoGraphics *graphics) {}

    virtual void setRealtimeMotions(int motions) {}

    virtual void setVisualStyle(KtDbObjectId visualStyleId) {}

    virtual void setVisualStyle(const KtGiVisualStyle &visualStyle) {}

    /// The null id.
    virtual KtDbObjectId visualStyle() const { return {}; }

    /// false, visualStyle untouched.
    virtual bool visualStyle(KtGiVisualStyle &visualStyle) const { return false; }

    /// Asks the device's renderer to present all of the surface, or rect; nothing without a
    /// device or renderer.
    virtual void invalidate() {}

    virtual void invalidate(const KtGsDCRect &rect) {}

    /// Asks the device to update its whole surface; nothing without a device.
    virtual void update() {}

    /// The origin of the view's display coordinate system: the target of the database view it
    /// was last read from or written back to.
    virtual KtGePoint3d dcsOrigin() const { return {}; }

    /// World to the view plane used by text, and that plane to device pixels.
    virtual const PvGrMatrix3d &wcsTo2dRpMatrix() const { return m_noMatrix; }

    /// World to the 2D limit space (the drawing space of render modes 0 and 1) and back; true
    /// rebuilds the matrix first, false answers the cached one.
    virtual PvGrMatrix3d &wcsTo2dLimitMatrix(bool rebuild) { return m_noMatrix; }

    /// The normalized corners, 0..1 from the lower left.
    virtual void getViewport(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const {}

    /// The viewport in device pixels: minimum x, minimum y, maximum x, maximum y.
    virtual void getViewport(KtGsDCRectDouble &rect) const {}

    virtual ITavoGraphics *getGraphics() const { return nullptr; }

    /// The view's world draw that evaluates the pattern lines of hatch, owned by the view; null
    /// here.
    virtual KtGiWorldDraw *hatchEvaluateWorldDraw(KtDbHatch *hatch) { return nullptr; }

    /// Copies other's camera, rectangles, matrices and flags into this view; nothing here.
    virtual void setViewParametersWith(const KtGsView &other) {}

    /// Paints each drawable over every view of the device that shows this view's space, in
    /// one renderer bracket per view: 2 when any reported 2, else 0 (here).
    virtual int
    drawShortTermDrawablesInAllView(const std::vector<class ITavoShortTermDrawable *> &drawables)
    {
        return 0;
    }

    /// This view as the drawing interface's view, or null for a view of another kind.
    virtual ITavoGsView *tavoGsView() { return nullptr; }

    virtual const ITavoGsView *tavoGsView() const { return nullptr; }

private:
    // What the matrix readers answer by reference here. A member rather than a static of the
    // inline bodies: such a static would pin the module that holds it in memory.
    PvGrMatrix3d m_noMatrix;
};

/// The drawing interface's view of view: null for null and for a view of another kind.
inline ITavoGsView *ktgsTavoViewOf(KtGsView *view)
{
    return view ? view->tavoGsView() : nullptr;
}

inline const ITavoGsView *ktgsTavoViewOf(const KtGsView *view)
{
    return view ? view->tavoGsView() : nullptr;
}
