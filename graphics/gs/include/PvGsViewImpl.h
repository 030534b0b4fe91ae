// The graphics system's view as the records, display objects and renderers read it.
#pragma once

#include "ITavoGsView.h"
#include "KtDbObjectId.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"
#include "TavoGrid.h"

#include <cstdint>
#include <vector>

#include "CGrPolygonRegion.h"

class KtGiDrawable;
class PvDoCommonMan;
class PvDoDisplayObject;
class PvDoDrawInfo;
class KtDbDatabase;
class KtGiViewport;
class PvGiContextImpl;
class PvGiViewport;
class PvGiWorldDrawImpl;
class PvGsDeviceImpl;
class PvGsModifiedDrawableQueue;
class ITavoViewport;
struct PvGiLayerTraitsData;
// (camera)
class ITavoGraphics;
class KtGsModel;
class KtPsPlotStyleTable;
class PvDoManager;

// end (camera)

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

/// One view of a device. The camera and the regeneration belong to the graphics system; what is
/// declared here is what the replay and selection code reads. The operations are virtual so that
/// a view can answer from its camera, and the defaults answer the cached values below.
class PVGRAPHICS_EXPORT PvGsViewImpl : public KtGsView, public ITavoGsView
{
public:
    PvGsViewImpl();
    /// Takes the viewport id, window id and database viewport from info (zero when null); the
    /// flag is not used.
    PvGsViewImpl(const KtGsClientViewInfo *info, bool unused);
    ~PvGsViewImpl() override;

    // The view's flags (viewFlags).
    static constexpr std::uint32_t kPerspectiveFlag = 0x400;
    static constexpr std::uint32_t kBorderVisibleFlag = 0x800;
    static constexpr std::uint32_t kCacheInvalidFlag = 0x4000;
    static constexpr std::uint32_t kHiddenFlag = 0x10000;
    static constexpr std::uint32_t kLockedFlag = 0x400000;
    static constexpr std::uint32_t kMaximizedFlag = 0x800000;

    // The bits of the matrix caches (dirtyMatrixBits); every camera or rectangle change sets them
    // all.
    static constexpr std::uint32_t kWorldToDeviceBit = 0x01;
    static constexpr std::uint32_t kScreenBit = 0x02;
    static constexpr std::uint32_t kProjectionBit = 0x04;
    static constexpr std::uint32_t kViewingBit = 0x08;
    static constexpr std::uint32_t kWorldTo2dRpBit = 0x10;
    static constexpr std::uint32_t kRp2dToPixelBit = 0x20;
    static constexpr std::uint32_t kPixelToViewBit = 0x40;
    static constexpr std::uint32_t kWorldToViewBit = 0x80;
    static constexpr std::uint32_t kViewToWorldBit = 0x100;
    static constexpr std::uint32_t kAllMatrixBits = 0xffffffffu;

    // The viewport rectangles. Each setter keeps the corners when they are unchanged but always
    // marks the matrices dirty, drops the clip outline and tells the application viewport.
    void setViewport(const KtGePoint2d &lowerLeft, const KtGePoint2d &upperRight) override;
    void setViewport(const KtGsDCRect &rect) override;
    void setViewport(const KtGsDCRectDouble &rect) override;
    /// The normalized corners, 0..1 from the lower left.
    virtual void getViewport(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const;
    void setViewportBorderProperties(KtGsColor color, int weight) override;
    virtual void getViewportBorderProperties(KtGsColor &color, int &weight) const;
    void setViewportBorderVisibility(bool visible) override;
    virtual bool isViewportBorderVisible() const;
    void hide() override;
    void show() override;
    virtual bool isVisible() const;
    /// True when any bit of mask is set.
    virtual bool hasViewFlag(std::uint32_t mask) const;
    /// Sets or clears the bits of mask; the maximized bit is never touched.
    virtual void setViewFlag(std::uint32_t mask, bool on);

    // The camera.
    /// Changes nothing for a field that is not positive, tiny or huge, for huge coordinates and
    /// for a camera distance that is huge or next to nothing. The field is widened to the
    /// device's aspect so that the requested one fits.
    void setView(const KtGePoint3d &position, const KtGePoint3d &target,
                 const KtGeVector3d &upVector, double fieldWidth, double fieldHeight,
                 Projection projection = kParallel) override;
    virtual KtGePoint3d position() const;
    virtual KtGePoint3d target() const;
    /// Always the origin.
    virtual KtGePoint3d viewCenter() const;
    virtual double lensLength() const;
    void setLensLength(double length) override;
    // Clipping is stored and reported but never enabled.
    virtual void setEnableFrontClip(bool on);
    virtual void setEnableBackClip(bool on);
    virtual void setFrontClip(double distance);
    virtual double frontClip() const;
    virtual void setBackClip(double distance);
    virtual double backClip() const;
    /// Crossing between the wireframe modes (0 and 1) and the others drops the cached display
    /// objects first.
    void setMode(RenderMode mode) override;
    /// Marks the cached display objects invalid; isValid answers false until they are rebuilt.
    void invalidateCachedViewportGeometry() override;
    virtual bool isValid() const;
    /// World to view (eye z away from the viewer) and back.
    virtual KtGeMatrix3d worldToViewMatrix() const;
    virtual KtGeMatrix3d viewToWorldMatrix() const;
    /// World to device, or the object-to-device matrix while a model transform is in force.
    virtual KtGeMatrix3d objectToDeviceMatrix() const;
    /// Tells the application viewport that the view has terminated and forgets it.
    virtual void notifyZVPTerminate();

    // Calls of the interface that need nothing of this view.
    /// frameRate unchanged.
    virtual double beginInteractivity(double frameRate);
    virtual void endInteractivity();
    virtual void flush();
    /// false.
    virtual bool exceededBounds();
    virtual void enableStereo(bool on);
    /// false.
    virtual bool isStereoEnabled() const;
    virtual void setStereoParameters(double magnitude, double parallax);
    /// Leaves both outputs as they are.
    virtual void getStereoParameters(double &magnitude, double &parallax) const;

    /// x: field width per pixel; y (when given): field height per pixel.
    virtual void unitSquarePerPixel(double &x, double *y, const KtGePoint3d &point,
                                    bool includePerspective) const;

    /// The render mode (KtGsView::RenderMode) as an integer.
    virtual int mode() const;

    /// Queues (entity, display object) for the highlight pass; a null id or object is ignored.
    virtual void addHighlightDo(KtDbObjectId id, PvDoDisplayObject *object);
    /// The drawable's new display object, or null.
    virtual PvDoDisplayObject *regenDrawable(KtGiDrawable *drawable);
    virtual void beginRegenDrawable(bool rebuildIndex, PvGiWorldDrawImpl *worldDraw);
    virtual void endRegenDrawable(PvGiWorldDrawImpl *worldDraw);
    virtual void getWorldDraw(PvGiWorldDrawImpl **worldDraw);

    /// World to the 2D limit space (the drawing space of render modes 0 and 1) and back; true
    /// rebuilds the matrix first, false answers the cached one.
    virtual PvGrMatrix3d &wcsTo2dLimitMatrix(bool rebuild);
    virtual PvGrMatrix3d &limit2dToWcsMatrix(bool rebuild);
    /// World to the view plane used by text, and that plane to device pixels.
    virtual const PvGrMatrix3d &wcsTo2dRpMatrix() const;
    virtual const PvGrMatrix3d &rp2dToPixelMatrix() const;
    virtual KtGeMatrix2d &rp2dTo2dLimitMatrix(KtGeMatrix2d &matrix);
    /// Device pixels (x, y, 0) to eye coordinates.
    virtual const PvGrMatrix3d &pixelToViewMatrix() const;
    virtual KtGeMatrix3d worldToDeviceMatrix() const;
    virtual void getEyeToWorldTransform(KtGeMatrix3d &matrix) const;
    /// World to eye (z negated).
    virtual KtGeMatrix3d viewingMatrix() const;
    virtual KtGeVector3d viewDir() const;
    virtual KtGeVector3d upVector() const;
    virtual bool isPerspective() const;

    /// The viewport in device pixels: minimum x, minimum y, maximum x, maximum y.
    virtual void getViewport(KtGsDCRectDouble &rect) const;
    /// The same truncated to whole pixels.
    virtual void getViewport(KtGsDCRect &rect) const;
    virtual double fieldWidth() const;
    virtual double fieldHeight() const;

    virtual double lineweightToDcScale() const;
    /// Stores the scale, limited below by 0.
    virtual void setLineweightToDcScale(double scale);

    /// The application's viewport of the view, or null until the application sets it; not
    /// owned.
    virtual ITavoViewport *getTavoViewport();
    virtual const ITavoViewport *getTavoViewport() const;

    void setTavoViewport(ITavoViewport *viewport) { m_pViewport = viewport; }

    /// The transform of the model being drawn into the world, set by the world draw.
    virtual void setModelToWorldTransform(const KtGeMatrix3d &matrix) { m_modelToWorld = matrix; }

    const KtGeMatrix3d &modelToWorldTransform() const { return m_modelToWorld; }

    /// The pixels covered by a unit square at point, x and y (the cached value here).
    virtual void getNumPixelsInUnitSquare(const KtGePoint3d &point, KtGePoint2d &pixels,
                                          bool includePerspective = true) const;
    /// The corners of the viewport in device pixels.
    virtual void getViewportDcCorners(KtGePoint2d &lowerLeft, KtGePoint2d &upperRight) const;

    /// Whether id is the layer "0" of the view's database or of one of its external references.
    virtual bool isLayerZero(KtDbObjectId id) const;

    // The camera as the drawables see it through the view's viewport object.

    /// The viewport object of the view, built with the view and owned by it.
    KtGiViewport &getKtGiViewport();
    const KtGiViewport &getKtGiViewport() const;
    /// World to eye coordinates (z toward the viewer); the inverse of getEyeToWorldTransform.
    virtual void getWorldToEyeTransform(KtGeMatrix3d &matrix) const;
    /// Model to eye: world to eye after the model-to-world transform in force.
    virtual void getModelToEyeTransform(KtGeMatrix3d &matrix) const;
    /// The inverse of getModelToEyeTransform.
    virtual void getEyeToModelTransform(KtGeMatrix3d &matrix) const;
    /// Applies the projection to point in place: true and the point unchanged in a parallel
    /// view; in perspective false for a point at or behind the eye, else projected.
    virtual bool doPerspective(KtGePoint3d &point) const;
    virtual bool doInversePerspective(KtGePoint3d &point) const;
    virtual void getCameraLocation(KtGePoint3d &location) const;
    virtual void getCameraTarget(KtGePoint3d &target) const;
    virtual void getCameraUpVector(KtGeVector3d &upVector) const;
    /// The application's viewport id of the view.
    virtual std::uint64_t viewportId() const;
    /// Writes the front and back clip distances only; true when either clip is on.
    virtual bool getFrontAndBackClipValues(bool &frontOn, bool &backOn, double &front,
                                           double &back) const;
    /// 0.
    virtual double linetypeScaleMultiplier() const;
    /// Two pixels in world units at the origin; 0 without a pixel size.
    virtual double linetypeGenerationCriteria() const;
    /// Whether the view shows the layer: a layer the view has traits of that is neither off nor
    /// frozen; false for a layer it has no traits of.
    virtual bool layerVisible(const KtDbObjectId &layerId) const;

    // The view's layer traits.

    /// Rebuilds the layer traits from database; true. The view without a layer table keeps
    /// none.
    virtual bool initLayerInfo(KtDbDatabase *database);
    /// Adds default traits for the layer (plottable, default lineweight, foreground colour);
    /// the view without a layer table keeps none.
    virtual void createDefaultLayerTraits(KtDbObjectId layerId);

    /// True when every entity of the view lies inside its virtual boundary.
    virtual bool isAllEntInRegenBoundary() const { return m_allEntInRegenBoundary; }

    virtual PvGsDeviceImpl *getDevice() const;
    /// The view's traits of the layer, or null.
    virtual const PvGiLayerTraitsData *getLayerTraits(KtDbObjectId layerId) const;
    /// The drawing context, or null.
    virtual PvGiContextImpl *userGiContext() const;
    virtual unsigned short tavoWindowId() const;

    /// Builds the clip region from the viewport boundary; true when the view has one.
    virtual bool buildClipBoundary();
    /// The clip region (device pixels), possibly empty.
    virtual CGrPolygonRegion *getClipRegion();
    /// The outline of the viewport clip in device coordinates, one point count per contour;
    /// both empty when the view has none (the default).
    virtual void viewportClipRegion(PvVector<int> &counts, PvVector<KtGePoint2d> &points) const;

    /// The draw info of the view's replays, built with the view and owned by it.
    PvDoDrawInfo *drawInfo() const { return m_pDrawInfo; }

    // Shared block display objects: the view's table of them, built with the view and owned by
    // it; the view's update gives the table's counts back through FreeAll.
    PvDoCommonMan *commonMan() const { return m_pCommonMan; }

    // The drawing grid: the view's settings that its grid reads, and the grid itself.
    /// True while the grid is shown.
    virtual bool gridOn() const;
    virtual void setGridOn(bool on);
    /// 0 while the view shows model space, 1 for paper space.
    virtual int viewingSpace() const;
    /// Radians.
    virtual double snapAngle() const;
    virtual void setSnapAngle(double angle);
    /// The snap base in UCS coordinates; never null.
    virtual const KtGePoint2d *snapBase() const;
    virtual void setSnapBase(const KtGePoint2d &base);
    /// SNAPMODE: 1 while the cursor snaps.
    virtual int snapMode() const;
    virtual void setSnapMode(int mode);
    /// SNAPSTYL: 0 rectangular, 1 isometric.
    virtual int snapStyle() const;
    virtual void setSnapStyle(int style);
    /// SNAPISOPAIR: the isometric plane, 0 left, 1 top, 2 right.
    virtual int snapPair() const;
    virtual void setSnapPair(int pair);
    /// The snap spacing.
    virtual KtGePoint2d snapUnit() const;
    virtual void setSnapUnit(const KtGePoint2d &unit);

    /// The view's grid, built with the view.
    TavoGrid &grid() { return m_grid; }

    // The view's settings as the system variables read and write them.
    /// The viewport number of the database viewport shown; -1 while it is not known.
    virtual int viewNumb() const;
    /// Radians.
    virtual double viewTwist() const;
    /// Projection of the view coordinates.
    virtual KtGeMatrix3d projectionMatrix() const;
    /// Projected view coordinates to device pixels; the identity until the camera sets it.
    virtual KtGeMatrix3d screenMatrix() const;
    /// Width and height of the view in device pixels.
    virtual int getXDots() const;
    virtual int getYDots() const;
    virtual bool isFrontClipped() const;
    virtual bool isBackClipped() const;
    virtual bool frontClipAtEye() const;
    /// Camera position minus target.
    virtual KtGeVector3d viewDirOriginal() const;
    virtual bool ucsFollowModeOn() const;
    virtual void setUCSFollowMode(bool on);
    /// The UCSICON bits: 1 visible, 2 at the origin.
    virtual int ucsIcon() const;
    virtual void setUcsIcon(int icon);
    /// Asks the graphics to show the view's UCS icon again; nothing while the view has none.
    virtual void updateUcsIcon(int kind, bool force);
    /// Whether the view keeps a UCS of its own.
    virtual bool ucsPerVp() const;
    virtual void setUcsPerVp(bool perViewport);
    /// The grid spacing.
    virtual KtGePoint2d gridUnit() const;
    virtual void setGridUnit(const KtGePoint2d &unit);
    /// Fills info with the view's client information (a zeroed record from the caller).
    virtual void clientViewInfo(KtGsClientViewInfo &info) const;
    /// The database viewport the view shows, or the null id.
    virtual KtDbObjectId getDbViewportObjectId() const;
    /// The corners of the virtual boundary, in the view's virtual-screen coordinates; true.
    virtual bool getVirtualBoundary(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const;

    // What the device's update and the other parts of the view call of each other. Each is
    // neutral here until its own part gives it a body.
    /// Regenerates the cached display objects or brings them up to date, then paints them.
    virtual void updateGsView();
    /// Applies the queued database changes to the cached display objects; worldDraw may be null.
    virtual void processModifiedDrawableQueue(PvGsModifiedDrawableQueue &queue,
                                              PvGiWorldDrawImpl *worldDraw);
    /// Keeps the elements of queue that belong to the view's space for its next update.
    virtual void recordModifiedDrawableQueue(const PvGsModifiedDrawableQueue &queue);
    /// The changes kept for the next update; owned by the view.
    PvGsModifiedDrawableQueue &recordedQueue();
    /// Draws the highlighted display objects over the view.
    virtual void drawHighlight();
    /// Forgets the display objects queued for the highlight pass.
    virtual void clearHighlight();
    /// Draws the grips of the view.
    virtual void drawGripNode();
    virtual bool isMaximized() const;
    /// The pixels between a maximized viewport and the edge of the surface.
    virtual int maximizedBoderPadding() const;
    virtual void setMaximized(bool maximized);
    /// Moves the view's device rectangle with the overall view's world-to-device matrix.
    virtual void setViewportPosAdjustMatrix(const KtGeMatrix3d &matrix);
    /// Leaves the old device and joins the new one (either may be null).
    virtual void setDevice(PvGsDeviceImpl *device);

    // (camera) operations
    // The links of the view to the application and its drawing context.
    /// The application's graphics object that shows the view; not owned.
    virtual void setGraphics(ITavoGraphics *graphics);
    virtual ITavoGraphics *getGraphics() const;
    /// Makes context the one handed to drawables; null is ignored. The context the view made
    /// itself stays the view's and is deleted with it; one set here is not owned.
    virtual void setUserGiContext(PvGiContextImpl *context);
    /// Forwarded to the drawing context, when there is one.
    virtual void setPlotStyleTable2GiContext(const KtPsPlotStyleTable *table);
    virtual void setIsPlotGeneration2GiContext(bool plotting);
    /// Asks the graphics object to delete the view's UCS icon; nothing without one.
    virtual void deleteUcsIcon();
    /// Asks the device's renderer to present all of the surface, or rect; nothing without a
    /// device or renderer.
    virtual void invalidate();
    virtual void invalidate(const KtGsDCRect &rect);
    /// Deletes the grid's display object; the next paint generates it again.
    virtual void invalidateGridGraphCache();

    /// The grid's display object, or null; owned by the view. Setting one deletes the previous.
    PvDoDisplayObject *gridDisplayObject() const { return m_pGridDisplayObject; }

    void setGridDisplayObject(PvDoDisplayObject *object);
    /// A floating viewport of a layout: false while TILEMODE is 1 or without a current drawing,
    /// otherwise true unless the view shows the sheet itself.
    virtual bool isFloatingVp() const;
    /// The corners of the floating viewport entity the view shows, in paper-space world
    /// coordinates (z the centre's); the outputs are left alone for any other view.
    virtual void getViewportWcsCorners(KtGePoint3d &lowerLeft, KtGePoint3d &upperRight) const;
    /// The target of the database viewport the view shows; false, target untouched, when there
    /// is none or it cannot be opened.
    bool databaseViewportTarget(KtGePoint3d &target) const;

    // Interactive motions. None touches the cached display objects; each leaves every matrix
    // dirty and records itself in realtimeMotions.
    /// Moves position and target by v, given in eye coordinates.
    virtual void dolly(const KtGeVector3d &v);
    virtual void dolly(double x, double y, double z);
    /// Turns the camera about its position by x radians about the up vector, then y about the
    /// x axis: the target moves.
    virtual void pan(double x, double y);
    /// The same turns about the target: the position moves.
    virtual void orbit(double x, double y);
    /// Turns the up vector and the x axis by -angle about the view direction.
    virtual void roll(double angle);
    /// Divides the field by factor; a factor that is not positive moves nothing.
    virtual void zoom(double factor);
    /// The bits of the virtual boundary that the dolly would reach or cross: 0x1 left, 0x8
    /// bottom, 0x4 right, 0x2 top; 0 when it stays inside. The camera is left as it was.
    virtual int canDolly(const KtGeVector3d &v);
    /// Always 0.
    virtual int canDolly(double x, double y, double z);
    /// 0x10 when zooming in by factor would go below the minimum zoom field; otherwise 0, or with
    /// vector the zoom-parameter computation's answer.
    virtual int canZoom(double factor, const KtGeVector3d *vector = nullptr);
    /// The zoom-parameter computation behind canZoom; 0 here, as no view needs more yet.
    virtual int _getZoomParam(double factor, const KtGeVector3d &vector);
    /// 2 after zoom, 3 after dolly and pan, 10 after orbit and roll; 0 before any.
    virtual int realtimeMotions() const;
    virtual void setRealtimeMotions(int motions);
    /// Drops the temporary drawables marked for removal; nothing here until the view keeps any.
    virtual void updateTempDrawableList();

    // Copying a view.
    /// Sets other's parameters to this view's through other's own setters; nothing for null.
    virtual void viewParameters(PvGsViewImpl *other) const;
    void viewParameters(ITavoGsView *other) const;
    /// Copies other's camera, rectangles, matrices, flags and boundary fields into this view;
    /// the boundary and 2D limit matrices only when both views draw in the same render mode.
    virtual void setViewParametersWith(const PvGsViewImpl &other);
    void setViewParametersWith(const ITavoGsView &other);
    /// A new view from the manager's class factory with this view's client information,
    /// optionally with its parameters and sharing its cached geometry; null without device,
    /// manager or created view. Owned by the caller.
    virtual KtGsView *clone(bool cloneViewParameters, bool cloneGeometry);
    // end (camera)

    // (regen) operations
    // end (regen)

    // (clip) operations
    // end (clip)

    // (select) operations
    // end (select)

    // (highlight) operations
    // end (highlight)

    // (grips) operations
    // end (grips)

protected:
    int m_mode = 0;
    PvGrMatrix3d m_wcsTo2dLimit;
    PvGrMatrix3d m_limit2dToWcs;
    PvGrMatrix3d m_wcsTo2dRp;
    PvGrMatrix3d m_rp2dToPixel;
    PvGrMatrix3d m_pixelToView;
    KtGeMatrix2d m_rp2dTo2dLimit;
    mutable KtGeMatrix3d m_worldToDevice;
    KtGeMatrix3d m_eyeToWorld;
    mutable KtGeMatrix3d m_viewing;
    KtGeVector3d m_viewDir;
    KtGeVector3d m_upVector;
    bool m_perspective = false;
    KtGsDCRectDouble m_viewport;
    mutable double m_fieldWidth = 1.0;
    double m_fieldHeight = 1.0;
    double m_lineweightToDcScale = 0.0;
    PvGsDeviceImpl *m_pDevice = nullptr;
    PvGiContextImpl *m_pContext = nullptr;
    ITavoViewport *m_pViewport = nullptr;
    unsigned short m_windowId = 0;
    CGrPolygonRegion m_clipRegion;
    PvDoDrawInfo *m_pDrawInfo = nullptr;
    PvDoCommonMan *m_pCommonMan = nullptr; ///< shared block display objects

    // The drawing grid.
    bool m_gridOn = false;
    int m_viewingSpace = 0;
    double m_snapAngle = 0.0;
    KtGePoint2d m_snapBase;
    int m_snapMode = 0;
    int m_snapStyle = 0;
    int m_snapPair = 0;
    KtGePoint2d m_snapUnit{10.0, 10.0};
    TavoGrid m_grid{this};

    // The settings the system variables reach.
    int m_viewNumb = -1;
    double m_viewTwist = 0.0;
    mutable KtGeMatrix3d m_projection;
    bool m_frontClipped = false;
    bool m_backClipped = false;
    bool m_frontClipAtEye = false;
    KtGeVector3d m_viewDirOriginal;
    bool m_ucsFollowMode = false;
    int m_ucsIcon = 3;
    bool m_ucsPerVp = true;
    KtGePoint2d m_gridUnit{10.0, 10.0};
    KtGsClientViewInfo m_clientViewInfo;
    KtGePoint3d m_virtualMin;
    KtGePoint3d m_virtualMax;
    /// Set when the view recomputes its virtual boundary.
    bool m_allEntInRegenBoundary = false;
    KtGeMatrix3d m_modelToWorld;
    KtGePoint2d m_pixelsPerUnit{1.0, 1.0};
    /// The layer-0 ids, collected with the layer traits.
    std::vector<KtDbObjectId> m_layerZeroIds;
    KtGePoint3d m_position;
    KtGePoint3d m_target;
    double m_frontClip = 0.0;
    double m_backClip = 0.0;
    PvGiViewport *m_pGiViewport = nullptr; ///< owned

    // The camera and rectangles.
    KtGeVector3d m_xAxis;        ///< upVector x eyeDirection
    KtGeVector3d m_eyeDirection; ///< unit vector from target to position
    double m_lensLength = 50.0;
    KtGePoint2d m_normalizedMin{0.0, 0.0};
    KtGePoint2d m_normalizedMax{1.0, 1.0};
    std::uint32_t m_viewFlags = 0;
    /// The caches a test or caller sets directly stay in force until the camera or the rectangle
    /// first changes.
    mutable std::uint32_t m_dirtyMatrixBits = 0;
    mutable KtGeMatrix3d m_screen;
    mutable KtGeMatrix3d m_worldToView;
    mutable KtGeMatrix3d m_viewToWorld;
    KtGeMatrix3d m_objectToDevice;
    PvVector<int> m_clipContourCounts;
    PvVector<KtGePoint2d> m_clipPoints;
    KtGsColor m_borderColor = 0;
    int m_borderWeight = 0;

    PvGsModifiedDrawableQueue *m_pRecordedQueue = nullptr; ///< owned, made on first use

    // (camera) members
    ITavoGraphics *m_pGraphics = nullptr;
    PvGiContextImpl *m_pOwnContext = nullptr; ///< made with the view, owned
    int m_realtimeMotions = 0;
    PvDoDisplayObject *m_pGridDisplayObject = nullptr; ///< owned
    KtGsModel *m_pGridModel = nullptr;
    bool m_cloneFlag = false;
    double m_virtualViewSize = 0.0;
    double m_minimumZoomField = 1e-9;
    /// The display-object manager a clone shares its view's cached geometry through, when it has
    /// no device to reach it by.
    PvDoManager *m_pSharedDoManager = nullptr;

    /// pan (about the position) and orbit (about the target).
    void turnCamera(double x, double y, bool aboutTarget);
    /// In the sheet's view: every other view of the device follows the sheet's world-to-device
    /// matrix.
    void adjustFloatingViewports();
    /// Gives clone an entry without model or display object for each database root of this view
    /// other than a UCS icon; the roots' display objects are shared through the display-object
    /// manager.
    void copyDatabaseRootsTo(PvGsViewImpl &clone) const;
    /// The corners of the viewport entity the view shows (centre -/+ half its size); false,
    /// outputs untouched, when it shows none or it cannot be opened.
    bool floatingViewportCorners(KtGePoint3d &lowerLeft, KtGePoint3d &upperRight) const;
    // end (camera)

    // (regen) members
    // end (regen)

    // (clip) members
    // end (clip)

    // (select) members
    // end (select)

    // (highlight) members
    // end (highlight)

    // (grips) members
    // end (grips)

private:
    /// Marks every matrix dirty and refreshes the values derived from the camera and rectangle.
    void cameraChanged();
    /// Tells the application viewport that the scene and persistent systems changed.
    void notifyViewportChanged();
    /// |width / height| of the device rectangle, or fallback when its height is next to nothing.
    double deviceAspect(double fallback) const;
    /// The perspective eye distance of the current field and lens.
    double eyeDistance() const;
};
