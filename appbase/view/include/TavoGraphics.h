// The graphics of a drawing view as the document code reaches it.
#pragma once

#include "ITavoGraphics.h"
#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtEdFlatFunctions.h"
#include "KtGePoint2d.h"
#include "KtGiShortTermDrawable.h"
#include "PvAppBaseExport.h"
#include "PvExUcsIconManager.h"
#include "PvVector.h"
#include "TavoAlphaWindow.h"
#include "TavoAutoSnapManager.h"
#include "TavoBlipMarkerManager.h"
#include "TavoCursor.h"
#include "TavoCycleSelectSet.h"
#include "TavoDragInterrupter.h"
#include "TavoErrorStatus.h"
#include "TavoGraphicsProcInter.h"
#include "TavoGridSnapManager.h"
#include "TavoOSnapManager.h"
#include "TavoShortTermGiList.h"
#include "TavoViewport.h"
#include "TavoViewportManager.h"

#include <cstdint>
#include <string>
#include <vector>

class AlphaWinStyle;
class CTavoDwgView;
class ITavoGsDevice;
class ITavoGsManager;
class KtGsModel;
class ITavoGsView;
class ITavoProcInterrupter;
class ITavoCmdTarget;
class ITavoShortTermDrawable;
class ITavoViewport;
class KtDbDatabase;
class KtDbEntity;
class KtDbUCSInfo;
class KtGeMatrix3d;
class KtGePoint2d;
class KtGePoint3d;
class KtGiDrawable;
class KtGiViewportDraw;
class KtGsDevice;
class KtGsView;
class TavoAlphaWindow;
class TavoAutoSnapManager;
class TavoCycleSelectSet;
class TavoGridSnapManager;
class TavoOSnapManager;
class TavoDwgUndoFiler;
class TavoUndoController;
struct KtGsDCRect;
class TavoSelectSet;
class TavoCycleSelectSet;
struct TavoEntSelectParameter;
class TavoViewport;
struct TavoUcsSaveList;

/// The graphics object of one drawing view: it owns the view's GS manager (and through it the
/// screen device, the database model and every GS view) and keeps the view-level state that
/// commands, input, selection and snapping work through. Without a GS manager, device or active
/// view its operations do nothing and answer null, false or 0.
class PVAPPBASE_EXPORT TavoGraphics : public ITavoGraphics
{
public:
    virtual ~TavoGraphics();
    /// The active view (the one activeTavoGsView answers) through its KtGsView interface, or
    /// null.
    virtual KtGsView *activeGsView() const;
    /// The application viewport of the active view, or null without an active view.
    virtual TavoViewport *activeTavoViewport() const;
    /// Whether view shows a layout's paper space rather than model space.
    virtual bool isPaperSpaceView(const KtGsView *view) const;
    /// The UCS list view keeps for paper space, or null.
    virtual TavoUcsSaveList *ucsPaperSpaceSaveList(KtGsView *view) const;

    /// Appends drawable (not owned) to the drawables painted on top of the views; the new
    /// count.
    virtual int addShortTermDrawable(ITavoShortTermDrawable *drawable);
    /// Takes the first entry equal to drawable off that list, keeping the order of the rest;
    /// the count before the call, also when drawable was not in the list.
    virtual int removeShortTermDrawable(ITavoShortTermDrawable *drawable);
    /// The repair of rect (null: the whole screen): dropped while repairs are disabled, only
    /// recorded during a graphic edit; otherwise the display device brought up to date or
    /// repainted, the overlays drawn over it, and the drawing view asked to repaint.
    virtual void repairScreenRect(const KtGsDCRect *rect);
    /// Draws the cursor at its position, then asks the drawing view to repaint.
    virtual void drawCursor();
    /// Lets the cursor work its hairs out again at its next draw (the view, the UCS or the type
    /// changed).
    virtual void invalidateCursor();
    /// The cursor colour of the view's window (0xBBGGRR): the configured cross-hair colour of
    /// model space, or of layouts while the drawing shows one.
    virtual std::uint32_t cursorColor() const;

    // What the command loop asks of the display device, the object-snap and grip managers and
    // the active view.
    /// Whether the display device holds drawables that wait for a regeneration; false without
    /// one.
    virtual bool hasDrawableNeedRegen() const;
    /// Lets the object-snap manager, when there is one, take the running snap modes from OSMODE.
    virtual void applySysOsMode();
    /// The grip manager's hit test at the screen position (x, y) of view, within aperture
    /// pixels: the number of grips hit (the nearest and those sharing its position); 0 without
    /// view or grip manager.
    virtual int hitTestGrips(KtGsView *view, double x, double y, int aperture);
    /// Takes the grips off the views: the grip manager's clear, when there is one.
    virtual void clearGrips();
    /// The flag form of invalidate(bits, allViewports, repairNow): redraw is the hover bit and
    /// regenerate repairs at once.
    virtual void invalidate(bool redraw, bool allViewports, bool regenerate);
    /// Whether the active view is a perspective view; false without one.
    virtual bool isActiveViewPerspective() const;
    /// Takes the hover highlight off the entity under the cursor, if any (redraw: draw the
    /// cursor again).
    virtual void clearHoverHL(bool redraw);
    /// Captures the active layout's screen into its snapshot; false when no layout is active or
    /// the device cannot paint it.
    virtual bool snapshot();
    /// Commits the current layout's snapshot to the document's snapshot manager (keeping it)
    /// and answers its id; -1 when no layout is active, it has no snapshot or there is no
    /// snapshot manager.
    virtual int commitSnapshot();
    /// Replays a view record of the display device (record type 0x8009); eNotImplementedYet
    /// without a display device, eNullPtr without a filer.
    virtual Tavo::ErrorStatus rollbackView(TavoDwgUndoFiler *filer);
    /// Replays a viewport-switch record (record type 0x8018) for controller: the view that was
    /// active becomes active again with its borders, and the inverse record is written.
    /// eNullPtr without controller, filer or display device; 511 for a view number the device
    /// does not have; eInvalidInput for a count the record cannot hold; a read failure answers
    /// the filer's status.
    virtual Tavo::ErrorStatus switchViewportUndoHandler(TavoUndoController *controller,
                                                        TavoDwgUndoFiler *filer);
    /// Highlights the entities of set in the active view (or takes their highlight off);
    /// nothing for a null set.
    virtual void highlightSelectionSet(const TavoSelectSet *set, bool highlight);

    // Input point manager
    /// Begins a fast draw on the active view for transient graphics: its viewport draw context,
    /// or null without an active view, when the view is not visible or has no device. gdiFlag
    /// and drawMode are to be handed back to endFastDraw.
    virtual KtGiViewportDraw *beginFastDraw(bool &gdiFlag, unsigned &drawMode);
    /// Ends, on the active view, the fast draw begun with the values beginFastDraw gave.
    virtual void endFastDraw(bool gdiFlag, unsigned drawMode);

    // What built-in commands ask of the graphics.
    /// Makes the GS view of viewport the active view; nothing for a null viewport or one
    /// without GS view.
    virtual void setActiveTavoViewport(TavoViewport *viewport);
    /// Marks stale what bits (BufferDirtyBits) name: the hover highlight (1), the device's
    /// content (2), the cached geometry of every view (allViewports) or of the active one (4);
    /// repairNow then repairs the whole screen. Other bits are ignored.
    virtual void invalidate(int bits, bool allViewports, bool repairNow);
    /// Repairs the active view's rectangle; nothing without an active view.
    virtual void repairCurrentViewport();
    /// Draws the drawables at once over the active view (the view's fast drawing), with matrix
    /// and interrupter (either may be null); nothing without an active view.
    virtual void directGenerate(const std::vector<KtGiDrawable *> &drawables,
                                const KtGeMatrix3d *matrix, ITavoProcInterrupter *interrupter);
    /// The same over every view of the active view's device that shows its space.
    virtual void directGenerateInAllView(const std::vector<KtGiDrawable *> &drawables,
                                         const KtGeMatrix3d *matrix,
                                         ITavoProcInterrupter *interrupter);
    /// The writable-entity forms of regenEntity (allViews non-zero: every view), drawEntity
    /// (markers: the sub-entity indexes, may be null) and eraseEntityDisplay further down.
    virtual void regenEntity(KtDbEntity *entity, int allViews);
    virtual void drawEntity(KtDbEntity *entity, int mode, bool allViews, const KtGeMatrix3d *matrix,
                            const std::vector<int> *markers);
    virtual void eraseEntityDisplay(KtDbEntity *entity, bool allViews, bool repair);
    /// The id form: nothing unless id opens as an entity.
    virtual void eraseEntityDisplay(const KtDbObjectId &id, bool allViews, bool repair);
    /// The grip manager of the GS manager, which keeps the grips shown in the views; null
    /// without a GS manager.
    virtual ITavoGripManager *gripManager() const;
    /// The object snap of this view (the member manager).
    virtual TavoOSnapManager *osnapManager() const;
    virtual void setRubberbandWidth(double startWidth, double endWidth);
    virtual void setRubberbandDisplayWidth(bool display);
    virtual double rubberbandStartWidth() const;
    virtual double rubberbandEndWidth() const;
    /// Applies ucs to the active viewport, as a temporary UCS when further is set, else by
    /// dropping a temporary UCS in force; turns the views of the same space that follow the UCS
    /// to plan view, writes the UCS header variables of that space and announces UCSNAME.
    /// Nothing without an active viewport (TavoUcsFunctions.cpp).
    virtual void applyUCS(const KtDbUCSInfo &ucs, bool further);

    // Screen-point pipeline: views, snaps, magnets, cursor and screen repair
    /// The topmost view of the display device under the device position (x, y), or null
    /// without display device or view there.
    virtual KtGsView *getGsViewByScreenPoint(int x, int y) const;
    /// Activates view the way a click does, with the CVPORT notices (activateGsView below).
    /// Only a view of the display device is taken; any other view does nothing.
    virtual void activateGsView(KtGsView *view);
    /// Moves the number of view, a view of the display device, to the end of the viewport
    /// history; any other view does nothing.
    virtual void saveLastActiveViewport(KtGsView *view);
    /// Repairs rect (null: the whole screen) unless, for the whole screen, the display device
    /// has nothing to regenerate and no stale screen cache; whether it repaired now (false too
    /// when the repair was postponed).
    virtual bool autoRepairScreen(const KtGsDCRect *rect);
    /// Repairs the whole screen (rect is not used), then draws the cursor.
    virtual void repairScreenRectC(const KtGsDCRect *rect);
    /// Moves the screen position onto the grip of the active view within 6 pixels of it, writing
    /// the grip's world point to gripPoint when given; whether it moved. False, the point
    /// unchanged, without grip manager, grips, active view or a grip hit.
    virtual bool gripMagnetic(KtGePoint2d &screenPoint, KtGePoint3d *gripPoint);
    /// Tells the grip manager whether the cursor was drawn onto a grip (the one the last
    /// gripMagnetic hit); whether the manager drew a grip again, so that the screen needs
    /// repair. False without grip manager or active view.
    virtual bool notifyGripMagnet(bool attracted);
    /// Rollover highlighting at the device point (x, y): the entities under the cursor box are
    /// drawn over the screen until input is pending; cycling steps to the next candidate at the
    /// same point. Nothing while disabled, during a graphic edit or with SELECTIONPREVIEW's bit 1
    /// clear.
    virtual void hoverHLProc(int x, int y, bool cycling, bool enabled);
    /// Draws the cursor at (x, y), erasing it first where it was; nothing when it is drawn
    /// there already, except on the first call.
    virtual void updateCursorDisplay(int x, int y);
    /// Erases the cursor and stores (x, y) as its position without drawing it.
    virtual void updateCursorPosition(int x, int y);
    /// true: sets the short-term GI drawables aside (after any set aside already, so none is
    /// lost); false: makes the set-aside ones current again, before any added meanwhile.
    virtual void bypassShortTermGiDrawable(bool bypass);
    /// Whether short-term GI drawables are set aside.
    virtual bool isShortTermGiDrawableBypassed() const;
    /// The grid snap and the auto-snap and tracking engine of this view (the member managers).
    virtual TavoGridSnapManager *gridSnapManager() const;
    virtual TavoAutoSnapManager *autoSnapManager() const;
    /// view's screen position (x, y) in view coordinates, clamped into the view; inside tells
    /// whether it lay in the view. Unchanged and inside for a view that is not the graphics system's.
    virtual KtGePoint2d screenToView(const KtGsView *view, int x, int y, bool &inside) const;
    /// A point of view coordinates as view's screen position; rounded alone for a view that is not the graphics system's.
    virtual void viewToScreen(const KtGsView *view, const KtGePoint2d &point, int &x, int &y) const;
    /// Whether view is locked; false for a view that is not the graphics system's.
    virtual bool isViewLocked(const KtGsView *view) const;
    /// 1 for the paper-space view of a layout, 0 for a model-space view or floating viewport,
    /// -1 when view shows neither or is not the graphics system's.
    virtual int viewingSpaceId(const KtGsView *view) const;
    /// Whether view is a floating viewport of a layout; false for a view that is not the graphics system's.
    virtual bool isFloatingVp(const KtGsView *view) const;
    /// The application viewport of view, or null.
    virtual TavoViewport *viewportOfView(const KtGsView *view) const;
    /// view's snap mode (1 on), snap angle (radians) and whether it is a perspective view;
    /// 0, 0 and false for a view that is not the graphics system's.
    virtual int snapMode(const KtGsView *view) const;
    virtual double snapAngle(const KtGsView *view) const;
    virtual bool isPerspectiveView(const KtGsView *view) const;
    /// Shows text in the application's coordinate display; nothing here.
    virtual void updateCoordinateDisplay(const wchar_t *text);
    /// Picks the entity at point (active viewport's UCS) into set: the cycled hover candidate
    /// when there is one, else the top entity under the cursor box; whether one was picked.
    virtual bool pickEntity(const KtGePoint3d &point, TavoSelectSet *set);

    // What the layout managers ask of the graphics and its display device.
    /// Rebuilds the views after the shown layout or space changed, reusing the model and the
    /// views stored in the database objects, and refreshes the screen; false without database,
    /// display device, a space block record or (paper space) the sheet's viewport.
    virtual bool updateLayout();
    /// Whether the graphics has a display device.
    virtual bool hasDisplayDevice() const;
    /// Lets the display device take the paper of db's current layout (none while db shows model
    /// space); the sheet's own plot rotation turns it, so rotated (PLOTROTMODE is 2) is not
    /// used. Nothing without database or display device.
    virtual void updateDevicePaperInfo(KtDbDatabase *db, bool rotated);
    /// Converts paperPoint from the paper-space view's world coordinates to device coordinates
    /// and appends to ids the viewport of every other view of the device whose area holds that
    /// device point. False (ids untouched) when the display device, the paper-space view or its
    /// viewport is missing.
    virtual bool viewportsAtPaperPoint(const KtGePoint3d &paperPoint,
                                       std::vector<KtDbObjectId> &ids);

    // What the input requester asks of the graphics
    /// The type of the cursor shown in the views (1, the cross-hair, at first).
    virtual std::uint32_t cursorType() const;
    /// Shows the cursor of type: erased, its cached shape dropped when the type changes, the
    /// type stored and the cursor drawn again.
    virtual void setCursorType(std::uint32_t type);
    /// Whether a translucent selection window is being drawn: the area of alphaWindow is
    /// active (false without one).
    virtual bool isAlphaDrawing() const;

    // What the dispatcher asks of the graphics: the translucent window
    /// Starts the translucent window at corner (current UCS): the area's first vertex, and the
    /// area active. False, adding nothing, without area or while it is active already.
    virtual bool beginWindowAlpha(const KtGePoint3d &corner);
    /// Paints the window up to the opposite corner at the screen position (x, y).
    virtual void updateAlphaWndOppositeCornerPoint(int x, int y);
    /// Ends the translucent window while it is drawn: the area inactive and empty, the screen
    /// repaired and the cursor drawn again. Nothing while the area is idle.
    virtual void endWindowAlpha();

    // The translucent selection area. The graphics of a drawing view own one TavoAlphaWindow
    // and answer it here; every operation below (and the three window calls above) drives that
    // area, and does nothing (answering null, 0 or the origin) while there is none.
    /// The area of the views (the member window).
    virtual TavoAlphaWindow *alphaWindow() const;
    /// The style of the area (the caller may adjust it), or null without area.
    virtual AlphaWinStyle *alphaWindowStyle() const;
    /// Replaces the style of the area.
    virtual void setAlphaWindowStyle(const AlphaWinStyle &style);
    /// Appends a polygon vertex (UCS) to the area.
    virtual void addAlphaPolygonVertex(const KtGePoint3d &point);
    /// Moves the polygon's rubber end to the screen position (x, y); a polygon area is not
    /// painted translucently, so only the cursor is kept.
    virtual void updateAlphaPolygonLastVertex(int x, int y);
    /// Removes the last polygon vertex; the screen is repaired when two were left.
    virtual void removeAlphaPolygonLastVertex();
    /// Vertex index of the area (the last one for an index out of range, the origin without
    /// vertices).
    virtual KtGePoint3d getAlphaPolygonUCSVertexAt(int index) const;
    virtual int getAlphaPolygonVertexesCount() const;
    /// Recomputes the screen vertices while the area is active (after a zoom, pan or view
    /// activation).
    virtual void updateAlphaWindowVertexes();

    // Entity selection of the selection modes and the pickfirst processor. Points are in the
    // active viewport's UCS, except the parameter's, which are in the view's selection
    // coordinates; every hit is appended to set with how it was selected.
    /// Selects into set, in the active view, the entities entirely inside the window of corner1
    /// and corner2 when the window was dragged to the right (in the viewport's regular plane),
    /// else those it crosses or holds; each hit records a window (type 2, flag 1 when crossing)
    /// with both corners in world coordinates, and the members of hit groups and hatches
    /// follow. useInterrupter hands the window-select interrupter to the view. False without an
    /// active view, when a corner cannot be converted or when the view could not select.
    virtual bool windowSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                              TavoSelectSet *set, bool useInterrupter);
    /// Selects what a pick at point hits, within the parameter's sub-entity and nested flags,
    /// into set: the top entity under the cursor box, tested by the view as a crossing box (type
    /// 2, mode 1) around point. The view's answer; false without active viewport or view, or
    /// when no entity lies under the box. multiple is not consulted.
    virtual bool selectByPick(const TavoEntSelectParameter &parameter, const KtGePoint3d &point,
                              TavoSelectSet *set, bool multiple);
    /// Selects by the parameter's geometry (window, polygon, fence or circle, inside or
    /// crossing) into set; a box (mode 3) selects inside when its second point lies right of
    /// the first, else crossing. Whether the active view could select; false without one.
    virtual bool selectByParameter(const TavoEntSelectParameter &parameter, TavoSelectSet *set,
                                   bool multiple);
    /// The candidates under the cursor that the hover highlighting collected, which pickEntity
    /// answers first and Shift+Space steps.
    virtual TavoCycleSelectSet *cycleSelectSet();

    /// The number (viewNumb) of the active viewport's view; -1 without one.
    virtual int activeViewNumber() const;

    // What the pickfirst process and the selection cycling ask of the graphics.
    /// Highlights the entries of set in every view of the display device (or takes their
    /// highlight off); 0 when it was drawn, else a non-zero status: 1 without a set or an
    /// active view.
    virtual int highlightSelectionSetInAllVp(const TavoSelectSet *set, bool highlight);
    /// Highlights the entity id in the views of viewport numbers (empty: every view) or takes
    /// its highlight off, repairing at once.
    virtual void highlightEntity(const KtDbObjectId &id, const std::vector<int> &viewports,
                                 bool highlight);
    /// Takes the highlight of the entity id off in every view, repairing at once.
    virtual void dehighlightEntity(const KtDbObjectId &id);
    /// Lets the display device of the active view, when it has one, draw the grip nodes of every
    /// viewport within rect.
    virtual void drawGripNodeInAllVps(const KtGsDCRect &rect);
    /// The view's screen matrix: projection space to screen pixels; the identity for a view that is not the graphics system's.
    virtual KtGeMatrix3d viewScreenMatrix(const KtGsView *view) const;
    /// The view's world-to-device matrix: world coordinates to screen pixels; the identity
    /// for a view that is not the graphics system's.
    virtual KtGeMatrix3d viewWorldToDeviceMatrix(const KtGsView *view) const;
    /// Selects by the parameter's geometry in view (its projection space) into set, asking
    /// interrupter whether to go on; a box (mode 3) decides by its direction as in
    /// selectByParameter. Whether the view could select; false for a null view or set.
    virtual bool selectInViewByParameter(KtGsView *view, const TavoEntSelectParameter &parameter,
                                         TavoSelectSet *set, bool multiple,
                                         ITavoProcInterrupter *interrupter);
    // The snap settings of a view and the painting of short-term drawables.
    /// The grid-snap settings of view: SNAPSTYL (0 rectangular, 1 isometric), the snap base
    /// and the snap spacing in drawing units; 0, the origin and (0, 0) for a view that is not the graphics system's.
    virtual int snapStyle(const KtGsView *view) const;
    virtual KtGePoint2d snapBase(const KtGsView *view) const;
    virtual KtGePoint2d snapUnit(const KtGsView *view) const;
    /// The size of one pixel of view in drawing units at point (null: the view's target), x and
    /// y (when given); one unit per pixel for a view that is not the graphics system's.
    virtual void unitSquarePerPixel(const KtGsView *view, double &x, double *y,
                                    const KtGePoint3d *point, bool flag) const;
    /// The view as short-term drawables are attached to it and drawn into it (the one their
    /// draw receives): the graphics system's view for the active view or a view of the display
    /// device, null for any other.
    virtual const ITavoGsView *shortTermView(const KtGsView *view) const;
    /// Paints drawable at once: into view when given (nothing when it is not a view of this
    /// graphics), else into the view the drawable names, else into every view from the active
    /// one; the view's answer (2 drawn), 0 for a null drawable or without a view.
    virtual int drawShortTermDrawable(KtGsView *view, ITavoShortTermDrawable *drawable);

    // Blips and what the rubber band and the blips ask of a view they are drawn in.
    /// The blips of the picked points (the member manager).
    virtual TavoBlipMarkerManager *blipMarkerManager();
    /// The background colour of model space (true) or of paper space as 0x00BBGGRR (getBKGColor
    /// of the display state in the device's byte order).
    virtual std::uint32_t getBKGColor(bool modelSpace) const;
    /// The matrix from world coordinates to the screen pixels of view; the identity for a view
    /// that is not the graphics system's.
    virtual KtGeMatrix3d worldToDeviceMatrix(const class ITavoGsView *view) const;
    /// The application viewport of view, or null.
    virtual const class ITavoViewport *getTavoViewport(const class ITavoGsView *view) const;

    /// Shows drawables as one short-term drawable of the views, drawn with interrupter (may be
    /// null) through matrix (null: none) in view (null: every view); its handle, -1 for an
    /// empty list. Handles count from 0 and stay valid until their drawable is removed.
    virtual std::int64_t addShortTermGiDrawable(const std::vector<KtGiDrawable *> &drawables,
                                                ITavoProcInterrupter *interrupter,
                                                const KtGeMatrix3d *matrix, const KtGsView *view);
    /// Takes the short-term drawable of handle off the views and deletes it, current or set
    /// aside; an unknown handle does nothing.
    virtual void removeShortTermGiDrawable(std::int64_t handle);
    /// view's rectangle in whole pixels (minimum and maximum corner) into rect; false, rect
    /// untouched, for a view that is not the graphics system's.
    virtual bool viewDeviceRect(const KtGsView *view, KtGsDCRect &rect) const;
    /// The GS manager's grip manager, as gripManager; null without a GS manager.
    virtual ITavoGripManager *gsGripManager() const;

    // The graphics object's life: the GS manager it owns (made through the bound graphics
    // module when the object is made), the screen device and database model made through that
    // manager, and the plain accessors of the drawing view it belongs to.

    /// Makes the graphics of view (not owned; null for graphics of no drawing view) with a GS
    /// manager of the bound graphics module, or none while no module is bound. No device, model
    /// or view exists yet.
    explicit TavoGraphics(CTavoDwgView *view = nullptr);
    TavoGraphics(const TavoGraphics &) = delete;
    TavoGraphics &operator=(const TavoGraphics &) = delete;

    /// Makes the screen device for the drawing view's window the manager's GUI device; false
    /// without a drawing view or manager, or when the manager makes no device.
    bool initGraphics();
    /// The same for window.
    bool createGsDevice(void *window);
    /// Makes a database model the manager's and db's GS model; true (nothing is made without a
    /// manager).
    bool initDBModel(KtDbDatabase *db);
    /// A new model of renderType from the manager, or null without one.
    KtGsModel *createModel(int renderType);
    /// Empties the GUI device's views, detaches the database model from the manager's database
    /// and deletes the manager with everything it made; nothing without one.
    void releaseGsManager();

    /// The owned manager, or null.
    ITavoGsManager *getGsManager() const { return gsManager; }

    /// The manager's GUI device, or null.
    virtual ITavoGsDevice *getDisplayDevice();
    virtual const ITavoGsDevice *getDisplayDevice() const;
    /// The manager's database, or null.
    KtDbDatabase *database() const;

    /// The drawing view that made this object, or null.
    CTavoDwgView *drawingView() const { return dwgView; }

    /// The drawing view's size in pixels; 0, 0 without one.
    void getViewSize(int &width, int &height) const;
    /// The drawing view's window data, or null without a drawing view.
    virtual void *graphicWindowData();
    virtual const void *graphicWindowData() const;
    /// Pixels kept around a maximized viewport: 10.
    virtual int maximizedViewportPadding() const;

    // The forms of the interface's questions for a graphics object that is not const; each
    // answers what its const form answers, which the graphics of a drawing view overrides.
    TavoViewport *activeTavoViewport() override;
    ITavoGsView *activeTavoGsView() override;
    TavoOSnapManager *osnapManager() override;
    TavoAutoSnapManager *autoSnapManager() override;
    TavoGridSnapManager *gridSnapManager() override;
    AlphaWinStyle *alphaWindowStyle() override;
    /// The device point of the last real-time pan step: x in the low half, y in the high half.
    std::uint64_t getLastMousePoint() const;

    // Notifications of the shell that the graphics take no action on.
    void beginRedraw() {}

    void endRedraw() {}

    void beginRegen() {}

    void endRegen() {}

    static void beginPrint() {}

    static void endPrint() {}

    void setRegenCursor() {}

    void UpdateViewScrollBar() {}

    void drawSystemIcon() {}

    void setShowSystemIcon(bool show) { (void)show; }

    /// True; nothing is stored.
    bool addSystemIcon() { return true; }

    /// False.
    bool isHoverOnSystemIcon(int x, int y, bool flag) const
    {
        (void)x;
        (void)y;
        (void)flag;
        return false;
    }

protected:
    /// The view's GS manager, owned; null while no graphics module is bound.
    ITavoGsManager *gsManager = nullptr;
    /// Object snap, auto-snap and tracking, and grid snap of this view.
    TavoOSnapManager osnapMgr;
    TavoAutoSnapManager autoSnapMgr;
    TavoGridSnapManager gridSnapMgr;
    /// The drawing view that made this object; not owned.
    CTavoDwgView *dwgView = nullptr;
    /// The GS view of the zoom/pan sequence in progress; null when none. Not owned.
    ITavoGsView *intelliView = nullptr;
    /// The viewport-number lists, made with the GS manager.
    TavoVpArrayManager vpArrayManager;
    /// The device point of the last real-time pan step.
    std::int32_t lastMousePointX = 0;
    std::int32_t lastMousePointY = 0;
    /// The handle of the running zoom/pan timer; 0 when none.
    std::uint64_t intelliTimerId = 0;
    /// Whether the zoom/pan sequence opened an undo group that the timer must close.
    bool intelliUndoGroupOpen = false;
    /// The screen cursor: its type, pick box, cross-hair box and drawn flag.
    TavoCursor cursor;
    /// The translucent selection window or polygon.
    TavoAlphaWindow m_alphaWindow;
    /// The blip markers of picked points.
    TavoBlipMarkerManager m_blipMarkerManager;

public:
    // Layouts, their GS views, the paper behind a layout and the per-layout snapshots.
    /// A layout shown by this graphics and its picture (owned; null until taken).
    struct LayoutSnapshotEntry
    {
        std::wstring name;
        class TavoSnapshot *snapshot = nullptr;
    };

    using LayoutSnapshotList = std::vector<LayoutSnapshotEntry>;

    /// Builds the model, the scene roots and a view for every viewport of the shown space (the
    /// tiled viewports of the active configuration, or a layout's sheet and floating
    /// viewports); false, with what was opened closed, without document, database, display
    /// device, a space block record, a table or an iterator.
    virtual bool initLayout();
    /// Stores the paper of db's active layout (paperSpace) or none (model space) in device;
    /// nothing for a null database or device, and no paper when the layout cannot be opened.
    static void updateDevicePaperInfo(KtDbDatabase *db, class KtGsDevice *device, bool paperSpace);
    /// The sheet, printable-area and shadow outlines of a layout, four corners each, from the
    /// paper's corners (paperLowerLeft, paperUpperRight), the printable area's corners and the
    /// plot rotation (quarter turns 0 to 3).
    static void paperOutlines(const KtGePoint2d &paperLowerLeft, const KtGePoint2d &paperUpperRight,
                              const KtGePoint2d &printLowerLeft, const KtGePoint2d &printUpperRight,
                              int plotRotation, std::vector<KtGePoint3d> &paperOutline,
                              std::vector<KtGePoint3d> &printableArea,
                              std::vector<KtGePoint3d> &shadowOutline);
    /// Attaches a view for a floating viewport added after the layout was set up: eOk, or the
    /// status of opening the viewport or the model-space block record.
    virtual Tavo::ErrorStatus addViewport(const KtDbObjectId &viewportId);
    /// Creates and attaches a view for a viewport entity or a viewport table record; false for
    /// another object or one that does not open.
    virtual bool initGsViewForViewport(const KtDbObjectId &id);
    /// The drawing view's new size: the display device follows and a full update is due; the
    /// selection window is invalidated in any case.
    virtual void onSize(int width, int height);

    /// Attaches the view of a tiled viewport: the view stored in record (or a new one of the GS
    /// manager) is added to the display device, stored in record, bound to it with number and
    /// given a new TavoViewport of this graphics, the view and the drawing window's device
    /// context (keepViewport: only when it has none). The view, or null (nothing changed)
    /// without record, GS manager or display device, or when no view can be made.
    ITavoGsView *attachGsView(class KtDbViewportTableRecord *record, int number,
                              bool keepViewport = false);
    /// The same for a viewport entity, bound with viewingSpace (1 the sheet of a layout, 0 a
    /// floating viewport).
    ITavoGsView *attachGsView(class KtDbViewport *viewport, int viewingSpace,
                              bool keepViewport = false);
    /// Updates the display device for rect (null: all of it) unless a graphic edit is on, then
    /// clears the need for a full update and tells the cursor; the drawing view is updated in
    /// any case.
    void updateGraphics(const KtGsDCRect *rect);

    /// Names the layout shown (null or empty: nothing), adding an entry without snapshot when
    /// it has none.
    void setActiveLayoutName(const wchar_t *name);

    const std::wstring &activeLayoutName() const { return m_activeLayoutName; }

    /// The first entry named name in any letter case; end() for a null or empty name or none.
    LayoutSnapshotList::iterator findLayout(const wchar_t *name);
    /// Removes the entry named name (its snapshot deleted); the active name is emptied when it
    /// was the active layout.
    void removeLayoutName(const wchar_t *name);

    const LayoutSnapshotList &layoutSnapshots() const { return m_layoutSnapshots.entries; }

    /// Copies the snapshot of layout name into target; false for a null or empty name, a null
    /// target, an unknown layout, or a layout not shown that has no snapshot yet.
    bool getLayoutSnapshot(const wchar_t *name, class TavoSnapshot *target);
    /// getLayoutSnapshot of the active layout; false for a null target or no active layout.
    bool getCurrentSnapshot(class TavoSnapshot *target);
    /// Deletes every snapshot and empties the list.
    void clearSnapshots();

    /// The UCS icon manager's update for view, unless view is not the active view and shows
    /// another space than it.
    virtual void updateUcsIcon(KtGsView *view, bool first, bool second);
    virtual void deleteUcsIcon(KtGsView *view);
    virtual KtGiDrawable *ucsIconDrawable(KtGsView *view);
    /// The active view's perspective transform of in into out; false without active view.
    virtual bool doPerspectiveTransformIfPossible(const KtGePoint3d &in, KtGePoint3d &out);
    virtual bool doInversePerspectiveTransformIfPossible(const KtGePoint3d &in, KtGePoint3d &out);
    /// A new iterator over the display device's views, owned by the caller; null without GS
    /// manager or display device.
    virtual class TavoViewportIterator *newTavoViewportIterator() const;
    /// The active view's real-time motions (ITavoGsView's motion kinds); nothing without one.
    virtual void setRealtimeMotions(int motions);

protected:
    /// The UCS icons of the views.
    virtual PvExUcsIconManager *ucsIconManager();
    /// Gives view a new TavoViewport (keepViewport: only when it has none), replacing the one it
    /// had.
    void giveTavoViewport(ITavoGsView *view, bool keepViewport);
    /// The views of the active tiled configuration of db ("*ACTIVE" records), each showing
    /// modelSpace with model; initial: the first set-up (borders, new viewports and UCS icons).
    /// False when the viewport table or its iterator cannot be had.
    bool attachTiledViews(KtDbDatabase *db, class KtDbBlockTableRecord *modelSpace,
                          KtGsModel *model, bool initial);
    /// The view of a layout's sheet, showing paperSpace; null when none can be made.
    ITavoGsView *attachSheetView(class KtDbViewport *sheet, class KtDbBlockTableRecord *paperSpace,
                                 KtGsModel *model, bool initial);
    /// Sets the sheet's view impl on the whole paper of the layout layoutId, centred, in the
    /// proportions of the drawing view; false, with nothing done, when the layout keeps no paper.
    bool fitSheetToPaper(KtGsView *impl, const KtDbObjectId &layoutId);
    /// The drawing view's size in pixels, or the display device's while the view has none yet;
    /// 0 by 0 when neither knows.
    void viewPixelSize(int &width, int &height);
    /// When the tiled viewport record recordId holds no view the drawing saved, frames what its
    /// view impl shows as ZOOM Extents does, in the proportions of the drawing view, and writes
    /// the framing to the record (unrecorded: opening changes nothing of the drawing); the record
    /// then holds it as its own view. Nothing for any other record.
    void frameViewNotSaved(KtGsView *impl, const KtDbObjectId &recordId);
    /// The view of a floating viewport, showing modelSpace.
    void attachFloatingView(class KtDbViewport *viewport, class KtDbBlockTableRecord *modelSpace,
                            KtGsModel *model, bool initial);
    /// The first set-up of a layout from the viewport-entity table: the sheet first, then the
    /// floating viewports in table order; false without the table or its iterator, and false
    /// with nothing attached when the table holds no sheet.
    bool attachPaperViewsOfVXTable(KtDbDatabase *db, class KtDbBlockTableRecord *modelSpace,
                                   class KtDbBlockTableRecord *paperSpace, KtGsModel *model);
    /// The views of a layout from paperSpace: the database's paper-space viewport (else the
    /// one numbered 1), then every other viewport of paperSpace; false when the sheet does not
    /// open. Not initial (a rebuild): the device keeps its size through an onSize.
    bool attachPaperViewsOfSpace(KtDbDatabase *db, class KtDbBlockTableRecord *modelSpace,
                                 class KtDbBlockTableRecord *paperSpace, KtGsModel *model,
                                 bool initial);
    /// Creates entry's snapshot when missing (through the active document's snapshot manager)
    /// and lets the display device paint the active layout into it; whether it painted.
    bool takeLayoutSnapshot(LayoutSnapshotEntry &entry);

    /// The entries, whose snapshots go with the graphics.
    struct LayoutSnapshotStore
    {
        LayoutSnapshotList entries;
        LayoutSnapshotStore() = default;
        LayoutSnapshotStore(const LayoutSnapshotStore &) = delete;
        LayoutSnapshotStore &operator=(const LayoutSnapshotStore &) = delete;
        ~LayoutSnapshotStore();
    };

    LayoutSnapshotStore m_layoutSnapshots;
    std::wstring m_activeLayoutName;
    /// The layout whose sheet is in the view; null while model space is shown.
    KtDbObjectId m_sheetShownLayoutId;
    /// Whether the sheet's view stands fitted in for the view the drawing saved, which was
    /// m_sheetSavedCentre and m_sheetSavedHeight then.
    bool m_sheetFitted = false;
    KtGePoint2d m_sheetSavedCentre;
    double m_sheetSavedHeight = 0.0;
    PvExUcsIconManager m_ucsIconManager{this};

public:
    // Repair, invalidation, the cursor and the overlays painted over the views.

    /// What the device part of a repair did.
    enum class DeviceRepair {
        kNoDevice,  ///< there is no display device
        kRefreshed, ///< the device repaints from its image
        kUpdated,   ///< the device was brought up to date
    };

    /// Repairs the active view's rectangle, then draws the cursor.
    virtual void repairCurrentViewportC();
    /// With kDirtyGeometry and an active view, whether that view is valid; otherwise true,
    /// except that with kDirtyDevice it is false until a repair has brought the device up to
    /// date.
    virtual bool isBufferValid(int bits) const;
    /// Lets the display device, when there is one, hand its queue of modified drawables to its
    /// views.
    virtual void processModifiedDrawableQueue();
    /// Ends a graphic edit: repairs the whole screen once when a repair was postponed.
    virtual void endGraphicEdit();
    /// Drops repairs (true) until called with false; nothing is postponed meanwhile.
    virtual void disableRepairScreen(bool disable);

    /// While a graphic edit is on, repairs are only recorded and endGraphicEdit performs one.
    void setGraphicEditing(bool editing) { m_graphicEditing = editing; }

    bool isGraphicEditing() const { return m_graphicEditing; }

    /// Whether a repair was postponed by a graphic edit.
    bool isRepairPending() const { return m_repairPending; }

    /// Whether repairs are dropped.
    bool isRepairDisabled() const { return m_repairDisabled; }

    /// Whether the next repair must bring the display device up to date.
    bool needsFullUpdate() const { return m_needFullUpdate; }

    /// Lets the next repair bring the display device up to date; only such a repair clears it.
    void setNeedFullUpdate() { m_needFullUpdate = true; }

    /// The device position at which the cursor was last drawn; (0, 0) at first.
    int cursorX() const { return m_cursorX; }

    int cursorY() const { return m_cursorY; }

    /// Stores (x, y) as the cursor position and draws the cursor there.
    virtual void drawCursor(int x, int y);
    /// Erases the cursor where it was drawn, when it is drawn.
    virtual void eraseCursor();
    /// Draws the cursor again at its position.
    virtual void updateCursorDisplay();
    /// The type the cursor showed at its last draw: its type, or 2 (the arrow) outside the view
    /// or its viewport.
    virtual std::uint32_t sysCursorType() const;
    /// Called by the screen device when it clears rect (whole: its whole area): marks the
    /// cursor for a redraw when it is drawn inside the active view of device and inside rect.
    virtual void syncCursorState(const KtGsDevice *device, const KtGsDCRect &rect, bool whole);
    /// Lets the screen devices of services reach syncCursorState of the active graphics when they
    /// clear their render area (a null rectangle: the whole area).
    static void fillCursorHostServices(struct PvGsHostServices &services);
    /// Fills what the graphics system asks of the graphics objects: the cursor as above, the
    /// active view and the invalidation of the active graphics, a view's maximized-viewport
    /// padding and the selection sets the views register their hits in.
    static void fillHostServices(PvGsHostServices &services);

    /// Repaints the translucent selection window.
    virtual void updateAlphaDisplay();
    /// Recomputes the selection window's screen vertices after the view changed.
    virtual void updateSelWindow();
    /// Draws the object-snap marker and the tracking marks in the active view.
    virtual void drawOSnapMarks();
    /// Draws the blip markers in the active view while BLIPMODE is on.
    virtual void drawBlipMarks();
    /// Draws the short-term drawables in every view.
    virtual void drawShortTermDrawables();
    /// Draws the short-term GI drawables in order until the drag interrupter reports input.
    virtual void drawShortTermGiDrawables();
    /// Empties the list of short-term drawables without telling them.
    virtual void clearShortTermDrawables();

    /// The short-term drawables, in the order they were added (not owned).
    const std::vector<ITavoShortTermDrawable *> &shortTermDrawables() const
    {
        return m_shortTermDrawables;
    }

protected:
    /// The device part of a repair of rect (null: the whole device): pushes pending layer
    /// changes, then brings the display device up to date when it needs it (needsFullUpdate, a
    /// drawable to regenerate or a stale screen cache) with the working database's undo
    /// recording off and the reference-edit working set light-drawn in every view, or else has
    /// it repaint rect from its image. kNoDevice without a display device.
    virtual DeviceRepair repairDisplayDevice(const KtGsDCRect *rect);
    /// Tells the cursor that the graphics under it were renewed: it is no longer drawn.
    virtual void markCursorGraphicsUpdated();
    /// Whether the display device has a stale screen-graph cache; false without one.
    virtual bool hasInvalidScreenGraphCache() const;
    /// Whether the cursor is drawn.
    virtual bool isCursorDrawn() const;
    /// The cursor's own drawing at (x, y): drawn, or erased when erase.
    virtual void paintCursor(int x, int y, bool erase);
    /// Stores type in the cursor.
    virtual void storeCursorType(std::uint32_t type);
    /// Drops the cached geometry of every view of the GS manager (allViews) or of the active
    /// view.
    virtual void invalidateViewGeometry(bool allViews);
    /// The device view draws on, for the active view or a view of the display device; null for
    /// any other view.
    virtual const KtGsDevice *deviceOfView(const KtGsView *view) const;
    /// Asks the drawing view to repaint; nothing without one.
    virtual void repaintDrawingView();

private:
    std::vector<ITavoShortTermDrawable *> m_shortTermDrawables;
    /// The owned short-term GI drawables under their handles, with the set-aside list.
    TavoShortTermGiList<KtGiShortTermDrawable> m_giDrawables;
    /// Handed to the short-term GI drawables; cleared before each overlay pass.
    TavoDragInterrupter m_dragInterrupter;
    bool m_needFullUpdate = true;
    bool m_graphicEditing = false;
    bool m_repairPending = false;
    bool m_repairDisabled = false;
    bool m_firstCursorDraw = true;
    int m_cursorX = 0;
    int m_cursorY = 0;

public:
    // What the cursor asks of the graphics and of the view it is drawn in.
    /// Whether the device point (x, y) lies in view's viewport (a floating viewport's area);
    /// true for a view that is not the graphics system's.
    virtual bool pointInViewport(const KtGsView *view, const KtGePoint2d &point) const;
    /// The height of view's field in drawing units; 0 (unknown) for a view that is not the graphics system's.
    virtual double viewFieldHeight(const KtGsView *view) const;
    /// The cross-hair colour of model space (true) or of paper space as 0x00BBGGRR
    /// (getUseCrossColor of the display state in the device's byte order).
    virtual std::uint32_t getUseCrossColor(bool modelSpace) const;
    /// view's isometric snap plane (SNAPISOPAIR: 0 left, 1 top, 2 right); 0 for a view that is not the graphics system's.
    virtual int snapIsoPair(const KtGsView *view) const;

    /// Searches the active view for the entities under the cursor box around the device point
    /// (x, y), in draw order, into ids, and keeps the point and ids as the cycling candidates
    /// whether or not anything was hit; whether something was hit. False without an active
    /// view.
    virtual bool _hoverHLSel(int x, int y, KtArray<KtDbObjectId> &ids);
    /// Picks in the viewport under pickPoint (UCS of the active viewport) as seen through view:
    /// the topmost GS view of the display device at that point answers viewportId and selects
    /// the entity under a box of PICKBOX pixels (0 taken as 5) into set. False when view is null
    /// or no GS view lies under the point; true otherwise, also when nothing was hit.
    virtual bool pickEntityInViewPort(ITavoGsView *view, const KtGePoint3d &pickPoint,
                                      TavoSelectSet *set, KtDbObjectId &viewportId,
                                      ITavoProcInterrupter *interrupter);
    /// Lets the grip manager, when there is one, take its grips back to their initial state.
    virtual void resetGrips();

protected:
    /// Empties hoverPath, invalidates the hover highlight of every view and repairs at once.
    void clearHoverPath();
    /// Empties hoverPath (bit 1 of invalidate).
    virtual void forgetHoverPath();

    /// The hover-highlighted entity as (space block id, entity id); empty when none.
    PvVector<KtDbObjectId> hoverPath;
    /// Stops a hover-highlight pass when input is pending.
    TavoHoverHighlightingProcInter hoverInterrupter{this};
    /// Handed to the view by a window selection that asks for an interrupter.
    TavoWindowSelectProcInter windowSelectInterrupter{this};
    /// The point and the candidates of the last hover search, which cycleSelectSet answers.
    TavoCycleSelectSet m_cycleSelectSet;
    /// The grip the last gripMagnetic moved the cursor onto; null after a miss. Not owned.
    class ITavoGrip *m_magnetGrip = nullptr;

public:
    // The active GS view. Real views are the graphics system's KtGsView; the KtGsView forms
    // above stay for the callers that still hold that interface.
    /// The active GS view, or null.
    virtual ITavoGsView *activeTavoGsView() const;
    /// Makes view (may be null) the active view and marks the cursor for a redraw; nothing else
    /// (no notice, no layout change, no undo record).
    virtual void setActiveGsView(ITavoGsView *view);
    /// Makes the GS view of viewport the active view; the application viewport that was active.
    /// Null, and nothing changes, for a null viewport or one without GS view.
    virtual ITavoViewport *setActiveTavoViewport(ITavoViewport *viewport);
    virtual bool isActiveGsView(const ITavoGsView *view) const;
    /// False for null.
    virtual bool isActiveTavoViewport(const ITavoViewport *viewport) const;
    /// Activates the view under the device point (x, y), with the CVPORT notices.
    virtual ITavoGsView *activateGsViewByScreePoint(int x, int y);
    /// Makes view the active view the way a click does: the layout's active viewport, an undo
    /// record 0x8018, the borders, the UCS icons and (notify) the CVPORT notices. view when it
    /// became active; null for null, a view without application viewport, the active view or
    /// without a layout manager or active layout.
    virtual ITavoGsView *activateGsView(ITavoGsView *view, bool notify);
    /// Moves view's number to the end of the history of model-space views.
    virtual void saveLastActiveViewport(ITavoGsView *view);
    /// The most recently active view that still exists and is visible, or null.
    virtual ITavoGsView *getLastActiveViewport();

    /// The viewport numbers of the history, the most recently active last.
    const PvVector<int> &viewportHistory() const { return m_viewportHistory; }

    /// Writes record 0x8018 for a switch from the view from to the view to; nothing without
    /// the current document's undo controller or a filer.
    virtual void switchViewportUndoBackup(const ITavoGsView *from, const ITavoGsView *to,
                                          bool notify);

    // Highlight and redisplay of entities. View lists are positions in the display device's
    // view list for the draw and selection-set forms and viewport numbers for highlightEntity
    // and dehighlightEntity; an empty list means every view. Statuses: 0 done, 2 a view refused
    // the highlight, 16 no space id, 506 no view.
    /// Marks entity modified in the active view (allViews: every view) so that it is rebuilt;
    /// an entity outside the database is drawn at once.
    virtual void regenEntity(const KtDbEntity *entity, bool allViews);
    virtual void drawEntity(const KtDbEntity *entity, int mode, const PvVector<int> &views,
                            const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes);
    virtual void drawEntity(const KtDbEntity *entity, int mode, bool allViews,
                            const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes);
    virtual void drawEntity(const KtDbObjectId &id, int mode, const PvVector<int> &views,
                            const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes);
    virtual void drawEntity(const KtDbObjectId &id, int mode, bool allViews,
                            const KtGeMatrix3d *transform, const PvVector<int> *subEntityIndexes);
    /// Erases what the views show of entity and drops its display objects; repair: repaint the
    /// device afterwards.
    virtual void eraseEntityDisplay(const KtDbEntity *entity, bool allViews, bool repair);
    /// Generates drawable at once in the active view (InAllView: in every view).
    virtual void directGenerate(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                ITavoProcInterrupter *interrupter);
    virtual void directGenerateInAllView(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                         ITavoProcInterrupter *interrupter);
    /// The ids from the space block down to entity: 0 model space, 1 paper space, -1 neither
    /// (or no display device).
    virtual int _getEntityPath(const KtDbEntity *entity, PvVector<KtDbObjectId> &path) const;
    /// Highlights entity in the views of viewport numbers (empty: every view); repair: repaint
    /// at once.
    virtual void highlightEntity(const KtDbEntity *entity, const PvVector<int> &viewports,
                                 bool repair);
    virtual void highlightEntity(const KtDbObjectId &id, const PvVector<int> &viewports,
                                 bool repair);
    /// path: the ids below the space block, its first entity owned by the space block.
    virtual void highlightEntity(const PvVector<KtDbObjectId> &path, const PvVector<int> &viewports,
                                 bool repair);
    virtual void dehighlightEntity(const KtDbEntity *entity, const PvVector<int> &viewports,
                                   bool repair);
    virtual void dehighlightEntity(const KtDbObjectId &id, const PvVector<int> &viewports,
                                   bool repair);
    virtual void dehighlightEntity(const PvVector<KtDbObjectId> &path,
                                   const PvVector<int> &viewports, bool repair);
    /// Highlights id in view (or takes its highlight off); rollover: the hover highlight.
    virtual int highlightEntityAtVp(const KtDbObjectId &id, ITavoGsView *view, bool highlight,
                                    bool rollover);
    /// The same in every view of the display device; the status of the last view.
    virtual int highlightEntityInAllVp(const KtDbObjectId &id, bool highlight, bool rollover);
    virtual int highlightSelectionSet(const TavoSelectSet &selectSet, bool highlight);
    virtual int highlightSelectionSetAtVp(const TavoSelectSet &selectSet, ITavoGsView *view,
                                          bool highlight);
    virtual int highlightSelectionSetAtVps(const TavoSelectSet &selectSet,
                                           const PvVector<int> &views, bool highlight);
    virtual int highlightSelectionSetInAllVp(const TavoSelectSet &selectSet, bool highlight);
    /// The repair after a highlight: view's device, overlays and grips within rect (null: all).
    virtual void repairScreenRectWhenHighlight(ITavoGsView *view, const KtGsDCRect *rect);
    /// Draws the entities of selectSet once with mode in the active view, a view, the listed
    /// views or every view.
    virtual int drawSelectionSet(const TavoSelectSet &selectSet, int mode);
    virtual int drawSelectionSetAtVp(const TavoSelectSet &selectSet, ITavoGsView *view, int mode);
    virtual int drawSelectionSetAtVps(const TavoSelectSet &selectSet, const PvVector<int> &views,
                                      int mode);
    virtual int drawSelectionSetInAllVp(const TavoSelectSet &selectSet, int mode);
    /// Hides (or shows again) the entities of selectSet in view or every view.
    virtual int hideSelectionSetDisplayAtVp(const TavoSelectSet &selectSet, ITavoGsView *view,
                                            bool hide);
    virtual int hideSelectionSetDisplayInAllVp(const TavoSelectSet &selectSet, bool hide);

protected:
    /// The active GS view; not owned.
    ITavoGsView *m_activeView = nullptr;
    /// Numbers of model-space views in the order of activation, the most recent last.
    PvVector<int> m_viewportHistory;

public:
    // Wheel zoom, real-time pan and the zoom/pan timer that closes a burst of them.
    /// The id and the period (milliseconds) of the zoom/pan timer.
    static constexpr std::uint64_t kIntelliTimerId = 4951;
    static constexpr unsigned int kIntelliTimerPeriod = 200;
    /// Zooms the active view by wheel delta about the device point (x, y), which stays on its
    /// pixel: 0 zoomed (or no active view), 0x10 a zoom in (delta > 0) refused, 0x20 a zoom out
    /// or a zero delta refused. The first motion of a burst opens the undo group "Intellizoom"
    /// and saves the view for zoom previous; the timer ends the burst.
    virtual int zoom(int delta, int x, int y);
    /// The zoom factor of a wheel delta under ZOOMFACTOR and ZOOMWHEEL; false and 1 for a zero
    /// delta.
    virtual bool calculateZoomFactor(int delta, double &factor) const;
    /// Zooms the active view about its centre by factor (above 1 magnifies), with no undo
    /// group and no timer: 0, or 0x10 / 0x20 when the view refused the factor.
    virtual int zoom(double factor);
    /// Pans the active view by the pointer's displacement from the last mouse point to (x, y):
    /// 0 moved freely, 256 the pointer has not moved, else the view's boundary bits (0x1 left,
    /// 0x2 top, 0x4 right, 0x8 bottom) of the refused axis. A burst as for zoom ("Intellipan").
    virtual int dolly(int x, int y);
    /// (Re)starts the zoom/pan timer on the drawing view; both are the same.
    virtual void establishIntelliTimer();
    virtual void resetIntelliTimer();
    /// Ends the burst: writes the view back to its database viewport, closes the undo group the
    /// burst opened and repairs the screen. Nothing while the document cannot be locked: the
    /// timer stays and tries again.
    virtual void onIntelliTimer();
    /// Stops the timer without ending the burst: true when none ran, else the drawing view's
    /// answer.
    virtual bool killIntelliTimer();

    /// The drawing view stores the press point of the middle button and every pointer position
    /// here.
    void setLastMousePoint(int x, int y)
    {
        lastMousePointX = x;
        lastMousePointY = y;
    }

    /// Whether a zoom/pan burst is running.
    bool isIntelliTimerRunning() const { return intelliTimerId != 0; }

    /// Locks the current document for writing a view back (lock mode 4 under name): false when
    /// it could not be locked; true, with locked false, without a document manager or current
    /// document. unlockViewDocument undoes what a lock that set locked took.
    static bool lockViewDocument(const wchar_t *name, bool &locked);
    static void unlockViewDocument(bool locked);

protected:
    /// Opens the burst's undo group and saves the view for zoom previous at the first motion,
    /// then (re)starts the timer; groupName names the undo group.
    void beginIntelliMotion(const wchar_t *groupName);
};

/// The zoom/pan timer's callback: data is the graphics object whose burst ends.
PVAPPBASE_EXPORT void _TavoGraphicIntelliTimerCB(std::uint64_t id, void *data);

/// Lets the entity base highlight through the active graphics: KtDbEntity::highlight then
/// highlights in the active view or in every view. The other entity hooks are kept.
PVAPPBASE_EXPORT void tavoInstallEntityHighlightHook();
/// Takes that hook away again when it is still the one installed.
PVAPPBASE_EXPORT void tavoRemoveEntityHighlightHook();

/// Whether the active view of the active graphics shows a layout's paper space; false without
/// graphics or view.
PVAPPBASE_EXPORT bool isViewingPaperSpace();
/// Whether it shows model space (a tiled viewport or a floating viewport's model space); false
/// without graphics or view.
PVAPPBASE_EXPORT bool isViewingModelSpace();

/// The active command target of the application's current drawing view; null without a view
/// or while no target is active.
PVAPPBASE_EXPORT ITavoCmdTarget *tavoActiveCmdTarget();
