// The graphics system's view as the records, display objects and renderers read it.
#pragma once

#include "ITavoGsView.h"
#include "KtArray.h"
#include "KtCmEntityColor.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGsView.h"
#include "PvDoSelectorLink.h"
#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"
#include "PvGsDeviceImpl.h"
#include "PvGsViewLayerInfo.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"
#include "TavoGrid.h"
#include "TavoSpaceIndexTree.h"
#include "TavoViewParam.h"
class ITavoGsEntitiesRefrshHelper;
class ITavoProcInterrupter;

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CGrPolygonRegion.h"

// The highlight pass and the extents queries.
#include "KtArray.h"
#include "KtGeExtents3d.h"
#include "KtGiViewportTraits.h"

#include <memory>
#include <utility>

class ITavoProcInterrupter;
class KtGiViewportDraw;
class KtGiVisualStyle;
class PvDoManager;

class KtGiDrawable;
class KtGsModel;
class KtGsNode;
class PvDoCommonMan;
class PvDoDisplayObject;
class PvDoDrawInfo;
class KtDbDatabase;
class KtDbDwgFiler;
class KtGiViewport;
class PvGiContextImpl;
class PvGiViewport;
class PvGiClipBoundaryBuilder;
class TavoSpaEntity;
class KtDbObject;
class KtDbViewport;
class KtDbViewportTableRecord;
class KtDbHatch;
class KtGiWorldDraw;
class KtGsManager;
class PvGiWorldDrawImpl;
class PvGiWorldDrawImplForHatchEvaluate;
class PvGsDeviceImpl;
class PvGsModifiedDrawableQueue;
class ITavoViewport;
struct PvGiLayerTraitsData;
class ITavoGraphics;
class KtGsModel;
class KtPsPlotStyleTable;
class PvDoManager;
class KtDbViewportImp;
class KtDbViewportTableRecordImp;
class KtGeCoordinateSystem;
struct TavoUcsSaveList;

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
    static constexpr std::uint32_t kObjectToDeviceBit = 0x200;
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
    void getViewport(KtGsDCRect &rect) const override;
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

    /// The transform of the model being drawn into the world, set by the world draw at every
    /// push and pop of a model transform; objectToDeviceMatrix follows it, computed when asked.
    virtual void setModelToWorldTransform(const KtGeMatrix3d &matrix);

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

    /// Rebuilds the layer traits: from database while an application viewport is attached,
    /// else from the databases of the view's drawings; true.
    virtual bool initLayerInfo(KtDbDatabase *database);
    /// Gives the layer a new record of default traits (plottable, default lineweight,
    /// foreground colour), replacing the record it read before.
    virtual void createDefaultLayerTraits(KtDbObjectId layerId);

    /// True when the drawing extents lay inside the virtual boundary when it was last computed.
    virtual bool isAllEntInRegenBoundary() const;

    /// Asks that the next full regeneration draw the visible field alone, so that the first
    /// frame of a drawing costs what it shows: its cull leaves out what lies wholly beyond the
    /// field and a margin of kNarrowMarginPixels (wider than any lineweight is drawn). The
    /// virtual boundary is computed as always and stays the view's: a motion is tried against
    /// it, and the records are kept in its limit space and form, so that what is drawn is what
    /// a regeneration of the whole boundary draws. Only a parallel view of model space that is
    /// not locked is narrowed, and only when the drawing's extents do not lie within the field
    /// already (there nothing would be left out). widenBoundary, or any change of the camera or
    /// of the view's rectangle, makes the view regenerate within the whole boundary.
    void narrowNextBoundary() { m_narrowNextBoundary = true; }

    /// Whether the last full regeneration drew the visible field alone.
    bool isBoundaryNarrowed() const { return m_boundaryNarrowed; }

    /// Where the cull leaves out what lies beyond: the visible field with its margin while the
    /// boundary is narrowed, else the virtual boundary.
    bool getCullBoundary(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const
    {
        if (!m_boundaryNarrowed)
            return getVirtualBoundary(minPoint, maxPoint);
        minPoint = m_narrowMin;
        maxPoint = m_narrowMax;
        return true;
    }

    /// Whether the view has had a full regeneration.
    bool hasRegenerated() const { return m_regenerated; }

    /// A view whose last full regeneration drew the visible field alone drops its cache: its
    /// next update regenerates within the whole boundary. Nothing for any other view.
    void widenBoundary();

    /// The margin around the visible field of a narrowed regeneration, in pixels.
    static constexpr double kNarrowMarginPixels = 16.0;

    virtual PvGsDeviceImpl *getDevice() const;
    /// The view's traits of the layer, or null.
    virtual const PvGiLayerTraitsData *getLayerTraits(KtDbObjectId layerId) const;
    /// The drawing context, or null.
    virtual PvGiContextImpl *userGiContext() const;
    virtual unsigned short tavoWindowId() const;

    /// Rebuilds the clip region of a floating viewport from its clip entity, through the
    /// paper-space view of the device; true when a non-rectangular boundary is in force.
    virtual bool buildClipBoundary();
    /// The clip region (device pixels), empty when the view has no clip outline.
    virtual CGrPolygonRegion *getClipRegion();
    /// The outline of the viewport clip in device coordinates, one point count per contour;
    /// both empty when the view has none. The vectors are shared with the view.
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
    /// The viewport number of the database viewport shown: a viewport entity's number, the
    /// stored number for a viewport table record, -1 for another object or one that cannot be
    /// read. A view that shows no database viewport answers the stored number.
    virtual int viewNumb() const;
    /// Binds the view to the viewport table record it shows (model space) and takes over the
    /// record's rectangle in the window, camera, render mode and settings; number becomes the
    /// stored viewport number unless it is -1. eOk; nothing is done for a null record.
    virtual Tavo::ErrorStatus setupGsView(const KtDbViewportTableRecord *record, short number);
    /// Binds the view to a viewport entity, viewingSpace 1 for the sheet of a layout and 0 for a
    /// floating viewport, and takes over its rectangle, camera and settings. The active viewport
    /// asks the graphics object to activate the view; any other gets a hidden black border. eOk;
    /// nothing is done for a null viewport.
    virtual Tavo::ErrorStatus setupGsView(const KtDbViewport *viewport, int viewingSpace);
    /// The system the view keeps its display objects in, as the application viewport reads it:
    /// 1 (its two-dimensional limit space) while the render mode is below 2, else 0 (the world).
    virtual bool getPersistentCS() const;
    /// The origin of the view's display coordinate system: the target of the database view it
    /// was last read from or written back to.
    virtual KtGePoint3d dcsOrigin() const;
    /// The camera's twist about its direction, in [0, 2 pi): the turn from the view's x axis to
    /// the direction's perpendicular, as the database views store it.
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
    /// The corners of the virtual boundary in the view's 2D regular plane, z 0; true.
    virtual bool getVirtualBoundary(KtGePoint3d &minPoint, KtGePoint3d &maxPoint) const;

    // What the device's update calls of its views.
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

    /// Forgets device when it is the view's, without telling it: the device has let the view go.
    void forgetDevice(const PvGsDeviceImpl *device)
    {
        if (m_pDevice == device)
            m_pDevice = nullptr;
    }

    // The view's parameters in an undo record.
    /// Writes the view's camera (without UCS) as a TavoViewParam; the status of its dwgOut.
    virtual Tavo::ErrorStatus writeToUndoFiler(KtDbDwgFiler *filer);
    /// Reads a record written by writeToUndoFiler and applies it; a record that cannot be read
    /// whole changes nothing.
    virtual void readFromUndoFiler(KtDbDwgFiler *filer);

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
    /// Asks the device to update its whole surface; nothing without a device.
    virtual void update();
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
    /// The bits of the virtual boundary (as canDolly's) that the device rectangle would reach or
    /// cross after moving the camera by vector (eye coordinates) and dividing the field by
    /// factor (when positive). The camera is left as it was.
    virtual int _getZoomParam(double factor, const KtGeVector3d &vector);
    /// Whether the camera is where the last zoom, dolly or pan left it: no other change of the
    /// view's camera or rectangle came after it. A repaint may then move the picture it had.
    bool isAtMotionCamera() const;
    /// 2 after zoom, 3 after dolly and pan, 10 after orbit and roll; 0 before any.
    virtual int realtimeMotions() const;
    virtual void setRealtimeMotions(int motions);
    /// Deletes the direct temporary drawables that were drawn, and, unless
    /// setIsClearTempDrawable(false) was called since the last time, the temporary drawables of
    /// the screen graphs; the next call clears again.
    virtual void updateTempDrawableList();

    // Copying a view.
    /// Sets other's parameters to this view's through other's own setters; nothing for null.
    virtual void viewParameters(PvGsViewImpl *other) const;
    void viewParameters(ITavoGsView *other) const;
    /// Copies other's camera, rectangles, matrices, flags and boundary fields into this view;
    /// the boundary and 2D limit matrices only when both views draw in the same render mode.
    virtual void setViewParametersWith(const PvGsViewImpl &other);
    void setViewParametersWith(const ITavoGsView &other);
    void setViewParametersWith(const KtGsView &other) override;
    /// A new view from the manager's class factory with this view's client information,
    /// optionally with its parameters and sharing its cached geometry; null without device,
    /// manager or created view. Owned by the caller.
    virtual KtGsView *clone(bool cloneViewParameters, bool cloneGeometry);

    /// One drawable the view draws, in drawing order: a space's block table record (its display
    /// objects live in the display-object manager's tree for the view), the UCS icon or
    /// transient graphics (their display object is kept here).
    struct ScreenGraphPair
    {
        KtGiDrawable *drawable = nullptr;
        KtGsModel *model = nullptr;
        /// Owned by the view unless isExternal.
        PvDoDisplayObject *displayObject = nullptr;
        bool isDatabaseRoot = false;
        /// The display object was given by the caller and stays the caller's.
        bool isExternal = false;
    };

    /// Adds the drawable from model at the end (addFront: at the front); a block table record
    /// becomes a database root. True, with nothing done, when either is null.
    bool add(KtGiDrawable *drawable, KtGsModel *model) override;
    virtual bool addFront(KtGiDrawable *drawable, KtGsModel *model);
    /// A drawable already added only loses its cached display object.
    virtual void addScreenGraph(KtGiDrawable *drawable, KtGsModel *model, bool isRoot,
                                bool atFront);
    /// Adds a drawable at the end with the caller's display object, which the view never
    /// deletes. A drawable added already keeps its place and model: its own display object is
    /// dropped (deleted when the view made it) and the given one shown in its place.
    virtual void addScreenGraph(KtGiDrawable *drawable, KtGsModel *model,
                                PvDoDisplayObject *displayObject);
    /// False for null.
    virtual bool erase(KtGiDrawable *drawable);
    void eraseAll() override;
    /// Takes the drawable off with its display objects; nothing for one never added.
    virtual void removeScreenGraph(KtGiDrawable *drawable);
    /// Takes every drawable and the grid off and deletes the view's display-object tree.
    virtual void removeAllScreenGraph();
    /// Regenerates the transient drawables that have no display object.
    virtual void generateScreenGraph();
    /// Drops the display objects of the transient drawables and of the grid.
    virtual void invalidateAllScreenGraphCache();
    /// Drops the drawable's display object (deleted unless a database root or external).
    virtual void invalidateScreenGraphCache(KtGiDrawable *drawable);
    /// A drawable was taken off since the last update, or a transient one lacks its display
    /// object.
    virtual bool hasInvalidScreenGraphCache() const;

    const std::vector<ScreenGraphPair> &screenGraphs() const { return m_screenGraphs; }

    /// The position of the drawable among screenGraphs, or -1.
    int screenGraphIndex(const KtGiDrawable *drawable) const;

    /// The nodes and models of the database roots, in the order they were added.
    const std::vector<std::pair<KtGsNode *, KtGsModel *>> &sceneGraphRoots() const
    {
        return m_sceneGraphRoots;
    }

    /// Paints the grid and every screen graph in order with drawInfo.
    virtual void drawScreenGraph(PvDoDrawInfo &drawInfo);
    /// Applies one database change (1 added, 2 modified, 3 erased) along the id path of the
    /// view's tree; false without device, GS manager or display-object manager, or for another
    /// method.
    virtual bool onChanged(const PvVector<KtDbObjectId> &path, int method);
    /// Grows the world extents by extents (nothing when it is empty on an axis) and publishes
    /// them in the view's own drawing.
    virtual void addWorldExtents(const KtGeExtents3d &extents);
    /// Replaces the world extents and publishes them in the view's own drawing: EXTMIN and
    /// EXTMAX for model space, PEXTMIN and PEXTMAX for paper space, stored raw, so that neither
    /// the undo record nor the drawing's modified state changes. Nothing is written without a
    /// device whose GS manager has a database, so a view never writes into another drawing.
    virtual void setWorldExtents(const KtGeExtents3d &extents);

    const KtGeExtents3d &worldExtents() const { return m_worldExtents; }

    /// The world extents through the viewing matrix.
    const KtGeExtents3d &viewExtents() const { return m_viewExtents; }

    /// Fills displayObject with the hidden-line image of what was collected while regenerating
    /// in render modes 8 and 9 and empties the work lists. This system has no solid modeler to
    /// hide lines: the collected edges are drawn unhidden, and the modeler entities through
    /// their own drawing under their model transforms. False, displayObject left empty, when
    /// nothing was collected or there is no display object.
    virtual bool createHidePrintDisplayObject(PvDoDisplayObject *displayObject);

    /// True while a full regeneration runs.
    virtual bool isAllEntUpdate() const { return m_allEntUpdate; }

    /// Model space only: registers the grid with the working drawing's model on first use and
    /// keeps its display object while the grid is on.
    virtual void generateGridGraph();

    // The clip outline of a floating viewport, in device coordinates.
    /// Stores contourCount contours, counts[i] points each, taken in turn from points, and
    /// builds the clip region from them rounded to whole pixels. The region of a viewport with
    /// a clip entity is cut to the view's rectangle. Nothing changes when counts and points
    /// equal the stored ones; no counts or points leave the view without a clip outline.
    virtual void setViewportClipRegion(int contourCount, const int *counts,
                                       const KtGePoint2d *points);
    /// The same from whole pixels; contourCount < 1 passes no points.
    virtual void setViewportClipRegion(int contourCount, const int *counts,
                                       const KtGsDCPoint *points);
    /// No clip outline: the view paints its rectangle.
    virtual void removeViewportClipRegion();
    /// The stored outline, each point rounded half away from zero.
    virtual void viewportClipRegion(PvVector<int> &counts, PvVector<KtGsDCPoint> &points) const;
    /// Whether the device point lies in the view: inside an odd number of the clip contours
    /// (so a hole is outside), or without contours inside the rectangle, borders included.
    virtual bool pointInViewport(const KtGePoint2d &point) const;
    /// Even-odd test of one closed contour of count points (the last closes to the first).
    static bool isInside(const KtGePoint2d *polygon, int count, const KtGePoint2d &point);

    // The virtual boundary: the part of the 2D regular plane around the field for which the
    // display objects are generated, so that pans and zooms inside it need no regeneration.
    /// Recomputes the virtual boundary, its size as a multiple of the field, the smallest field
    /// zooming may reach and whether the drawing extents lie inside; nothing without device or
    /// manager.
    virtual void recalVirtualBoundary();
    /// The virtual boundary's size as a multiple of the visible field.
    virtual double getVirtualViewSize() const;

    // The steps of the layer traits' rebuild.
    void rebuildLayerInfo() override;
    /// The traits of the databases of the view's drawings.
    virtual void initLayerInfoForUserView();
    /// Appends, without repeats and in drawing order, the database of each drawable of the
    /// view that is a block table record.
    virtual void collectDatabase(std::vector<KtDbDatabase *> &databases) const;
    /// The traits of database's layers and of its external references' layers, with the layers
    /// frozen in the view's viewport; false without layer table or block table.
    virtual bool initLayerInfoImp(KtDbDatabase *database);

    // Layers frozen in the view's viewport only. Each changes the view's viewport entity and
    // the frozen flag of the traits it affects; nothing without a window id or viewport entity.
    /// Freezes the layer in the viewport and sets its traits' frozen flag.
    virtual void freezeLayer(KtDbObjectId layerId);
    /// Thaws the layer in the viewport and clears its traits' frozen flag.
    virtual void thawLayer(KtDbObjectId layerId);
    /// Thaws every layer the viewport freezes, clearing their traits' frozen flag.
    virtual void clearFrozenLayers();
    /// The view's viewport entity opened for read (the caller closes it), or null.
    virtual KtDbViewport *getConnectedViewport() const;
    /// The viewport entity of id opened in mode (the caller closes it), or null.
    static KtDbViewport *getViewportByOldId(KtDbObjectId id, KtDb::OpenMode mode);
    /// The object of id opened in mode (the caller closes it), or null.
    static KtDbObject *getVpObjectByOldId(KtDbObjectId id, KtDb::OpenMode mode);

    // Selection never regenerates: the device's spatial index of the view's space gives the
    // candidates whose boxes meet (or lie inside) the world box of the selection rectangle,
    // and each candidate's cached display object is tested exactly. Corners are in projection
    // coordinates, corner1 the minimum and corner2 the maximum. A view without an application
    // viewport selects nothing.

    /// The entities under a cursor box, in draw order; false when the view cannot select or
    /// the walk was interrupted. ids is emptied first.
    virtual bool targetBoxHoverSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                      KtArray<KtDbObjectId> &ids,
                                      ITavoProcInterrupter *interrupter);
    /// The first entity of targetBoxHoverSelect (run without interrupter); false, id
    /// untouched, when there is none.
    virtual bool targetBoxPickSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                     KtDbObjectId &id, ITavoProcInterrupter *interrupter);
    /// false: object snapping does not select through the view; pathWithMarker untouched.
    virtual bool objectSnapingSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                     PvDoFullSubentPathGsMarker &pathWithMarker,
                                     ITavoProcInterrupter *interrupter);
    /// false: paths untouched.
    virtual bool complexSelect(char typeLetter, const KtGePoint3d *points, int count,
                               PvVector<PvDoFullSubentPathGsMarker> &paths,
                               ITavoProcInterrupter *interrupter);
    /// Window (inside) or crossing selection: one entry {[space, entity], marker 0} per hit,
    /// in the index's order. paths is emptied first; false when interrupted (the entries found
    /// so far stay).
    virtual bool windowSelect(const KtGePoint3d &corner1, const KtGePoint3d &corner2, bool inside,
                              PvVector<PvDoFullSubentPathGsMarker> &paths,
                              ITavoProcInterrupter *interrupter);
    /// The application's selection request: hits are registered in selectSet, as main,
    /// sub-entity (flags 1) or nested (flags 2, which wins) selections. The bool has no effect.
    virtual bool selectByParameter(const TavoEntSelectParameter &parameter,
                                   TavoSelectSet &selectSet, bool flag,
                                   ITavoProcInterrupter *interrupter);
    /// The exact test of one known entity, without the index; then every entry of selectSet
    /// that has an info record is rewritten as a pick at pickPoint. False only when stopped or
    /// without an application viewport.
    virtual bool selectByPickParam(const TavoEntSelectParameter &parameter,
                                   const KtGePoint3d &pickPoint, KtDbObjectId entityId,
                                   TavoSelectSet &selectSet, ITavoProcInterrupter *interrupter);
    /// The nested entities of the path's last entity under the selector, appended to paths
    /// (each path below the entity, prefixed with path[1..]; a polyline's vertex hits keep an
    /// empty path and their markers). stop: the selector's break flag.
    virtual bool selectNestedEntity(PvDoSelectorLink &selector, const PvVector<KtDbObjectId> &path,
                                    PvVector<PvDoFullSubentPathGsMarker> &paths, bool &stop);
    /// As selectNestedEntity, registering each hit by its last id with an emptied path.
    virtual bool selectSubEntity(PvDoSelectorLink &selector, const PvVector<KtDbObjectId> &path,
                                 PvVector<PvDoFullSubentPathGsMarker> &paths, bool &stop);
    /// selectMainEntity: what the hover callback asks.
    bool isSelected(PvDoSelectorLink &selector, const PvVector<KtDbObjectId> &path, bool &stop);
    /// Whether the display object at the end of path (walked from the view's root) is hit;
    /// a hit is registered in the selector's selection set when it has one.
    bool selectMainEntity(PvDoSelectorLink &selector, const PvVector<KtDbObjectId> &path,
                          bool &stop);
    /// Fills the view's select context and carries the selector into the space of the
    /// display records; false without a root display object.
    bool fillSelectContext(PvDoSelectorLink &selector);
    /// sorted = ids in draw order (sortByDrawOrder(ids)).
    void sortByDrawOrder(const KtArray<KtDbObjectId> &ids, KtArray<KtDbObjectId> &sorted) const;
    /// Sorts ids in place by the draw order of the space's sort-entities table, or by
    /// descending handle without one; unchanged for fewer than two ids or without device,
    /// manager, database, block table or space record.
    void sortByDrawOrder(KtArray<KtDbObjectId> &ids) const;
    /// A device, viewingSpace 0 or 1 and the device's index of that space.
    bool isSpaceIndexTreeAvailable() const;
    /// The device's indexes; null without device or index.
    TavoModelSpaceIndexTree *modelSpaceIndexTree() const;
    TavoPaperSpaceIndexTree *paperSpaceIndexTree() const;
    /// false, does nothing.
    bool selectEntities(PvDoSelectorLink &selector, KtArray<KtDbObjectId> &ids,
                        ITavoProcInterrupter *interrupter);

    /// The state of the running selection, owned by the view.
    PvDoSelectContext &selectContext() { return m_selectContext; }

    /// A new refresh helper for this view, owned by the caller; releaseRefreshHelper deletes
    /// it (nothing for null).
    ITavoGsEntitiesRefrshHelper *createRefreshHelper();
    void releaseRefreshHelper(ITavoGsEntitiesRefrshHelper *helper);

    /// Moves the object's screen graph to the end of the list, keeping its external display
    /// object; with a device that has a manager it is added again with the manager's database
    /// model, otherwise it is only taken off.
    virtual void resetDisplayObject(KtGiDrawable *object);
    /// The display object of the drawable's screen graph when the caller gave it (external);
    /// null otherwise.
    virtual PvDoDisplayObject *getExternalDo(KtGiDrawable *drawable) const;

    // Drawing one entity again over the screen, and the highlight pass after each paint.

    /// The highlighted parts of one entity: the path from the space's block table record to the
    /// entity and the indexes of its highlighted sub-entities.
    struct PvHighlightInfo
    {
        /// The path shares path's data; no sub-entity is highlighted yet.
        explicit PvHighlightInfo(const PvVector<KtDbObjectId> &idPath) : path(idPath) {}

        PvVector<KtDbObjectId> path;
        PvVector<int> subEntityIndexes;
    };

    /// Draws the entity at the end of path over the screen with the renderer's draw mode set to
    /// flags (0x01 highlight; 0x02, 0x08, 0x20 draw over even in a shaded or perspective view;
    /// 0x08, 0x20 leave its screen rectangle alone; 0x10 draws by sub-entities). Sub-entity
    /// indexes with 0x01 are added to the highlight list, without it they are taken off. A
    /// shaded or perspective view is updated instead of drawn over.
    virtual void drawEntity(const PvVector<KtDbObjectId> &path, unsigned int flags,
                            const KtGeMatrix3d *transform = nullptr,
                            const PvVector<int> *subEntityIndexes = nullptr,
                            const ITavoProcInterrupter *interrupter = nullptr);
    /// Switches the highlight bits of the first count paths and draws each again; false for no
    /// paths or without device, manager or display-object manager.
    virtual bool highlight(const PvVector<PvVector<KtDbObjectId>> &paths, int count, bool highlight,
                           bool rollover);
    /// Switches the highlight of sub-objects of one entity and draws the highlighted ones.
    virtual bool highlight(KtDbObjectId entityId, const KtArray<KtDbObjectId> &subIds,
                           bool highlight, bool rollover);
    /// Switches the highlight bits of one path without drawing; an entity drawn by records of
    /// its parent has those records marked.
    virtual bool highlight(const PvVector<KtDbObjectId> &path, bool highlight, bool rollover);
    virtual bool grayDraw(const PvVector<PvVector<KtDbObjectId>> &paths, int count, bool gray);
    virtual bool lightDraw(const PvVector<PvVector<KtDbObjectId>> &paths);
    /// Draws the border of the floating viewport the view shows through the device's overall
    /// view.
    virtual void drawViewportFrame();
    /// Opens the object for read and regenerates it; null for a null id or a failed open.
    PvDoDisplayObject *regenDrawable(KtDbObjectId id);

    /// The entities with highlighted sub-entities, in the order they were first highlighted.
    const std::vector<PvHighlightInfo> &highlightInfos() const { return m_highlightInfos; }

    /// The display objects queued for the next highlight pass, in the order they came.
    const std::vector<std::pair<KtDbObjectId, PvDoDisplayObject *>> &highlightDisplayObjects() const
    {
        return m_highlightDisplayObjects;
    }

    /// Appends a drawable to be drawn by the highlight passes until the first
    /// updateTempDrawableList after one of them drew it; its display object is made by the first
    /// pass that needs it and kept by the view. Null is ignored. Not owned.
    void addHighlightTempDrawable(KtGiDrawable *drawable);
    /// The cached display object of a drawable of the highlight pass, or null.
    PvDoDisplayObject *highlightTempDisplayObject(const KtGiDrawable *drawable) const;

    // Extents of the view and small queries.

    /// Transforms the eight corners of in by matrix (which must be analysed) into out, widening
    /// thin axes by the equal-point tolerance; false, out untouched, for an empty in.
    static bool transformExtents(const KtGeExtents3d &in, const PvGrMatrix3d &matrix,
                                 KtGeExtents3d &out);
    /// The world box of the rectangle between two points in projection coordinates (corner1 the
    /// minimum, corner2 the maximum), over the whole depth the view shows; false without an
    /// application viewport or a depth range.
    virtual bool getWCSExtentsByRPPExtents(const KtGePoint3d &corner1, const KtGePoint3d &corner2,
                                           KtGeExtents3d &box);
    /// The same for the bounding rectangle of count points; false for none.
    bool getWCSExtentsByRPPPoints(const KtGePoint3d *points, int count, KtGeExtents3d &box);
    /// The viewport rectangle in eye coordinates.
    virtual KtGeExtents3d getViewportViewingExtents() const;
    /// The viewport rectangle as a world box; empty without an application viewport.
    virtual KtGeExtents3d getViewportWorldExtents();
    /// Adds the two corners of the viewport rectangle, carried into eye coordinates, to box.
    void _getViewportViewingExtents(KtGeExtents3d &box) const;
    /// Adds the two corners of the viewport rectangle, carried into projection coordinates, to
    /// box.
    void _getViewportRppExtents(KtGeExtents3d &box) const;
    /// The extents recorded for the drawable when it was last regenerated.
    virtual bool getExtents(KtGiDrawable *drawable, KtGeExtents3d &box) const;
    /// The overall view's pixels per unit over this view's (y); 1 without an overall view.
    virtual double getPSLTScale() const;
    /// Whether the other view draws the same root display object.
    virtual bool isSameView(KtGsView *view) const;
    /// The display-object manager of the device's manager, or null.
    PvDoManager *getDoManager() const;
    bool copyAndTransformFrom(const PvVector<KtDbObjectId> &source,
                              const PvVector<KtDbObjectId> &target, const PvGrMatrix3d &matrix);
    /// The view's world draw as a viewport draw, or null.
    virtual KtGiViewportDraw *getViewportDraw();

    // Operations this graphics system does nothing for.
    virtual void setMaximumUpgrade(int degree);
    virtual void setMinimumDegrade(int degree);
    /// 0.
    virtual int maximumUpgrade() const;
    virtual int minimumDegrade() const;
    /// The view is not moved.
    virtual void zoomExtents(const KtGePoint3d &minPoint, const KtGePoint3d &maxPoint);
    virtual void zoomWindow(const KtGePoint2d &lowerLeft, const KtGePoint2d &upperRight);
    /// false.
    virtual bool pointInView(const KtGePoint3d &point) const;
    virtual bool extentsInView(const KtGePoint3d &minPoint, const KtGePoint3d &maxPoint) const;
    virtual void getSnapShot(void *image, const KtGsDCPoint &corner);
    /// false.
    virtual bool RenderToImage(void *image, KtGiDrawable *drawable, void *data,
                               const KtGsDCRect &rect, bool flag);
    virtual void setVisualStyle(KtDbObjectId visualStyleId);
    virtual void setVisualStyle(const KtGiVisualStyle &visualStyle);
    /// The null id.
    virtual KtDbObjectId visualStyle() const;
    /// false, visualStyle untouched.
    virtual bool visualStyle(KtGiVisualStyle &visualStyle) const;
    virtual void setBackground(KtDbObjectId backgroundId);
    /// The null id.
    virtual KtDbObjectId background() const;
    virtual void enableDefaultLighting(bool on, KtGiViewportTraits::DefaultLightingType type =
                                                        KtGiViewportTraits::kTwoDistantLights);
    virtual void changeRegenTypeForSaveProxy();
    /// null.
    PvDoDisplayObject *genDrawableObjll(KtGiDrawable *drawable);

protected:
    /// Whether the layer traits must be built again before the view draws.
    virtual bool layerInfoNeedRebuild() const { return m_layerInfo.needRebuild; }

    /// Invalidates the device rectangle of an entity drawn over the screen: its recorded
    /// extents grown by its lineweight when lineweights are shown and by two pixels; the whole
    /// viewport without extents.
    void invalidateEntityRect(KtDbObjectId entityId, const PvDoDisplayObject &object);
    /// The scale and shift of the 2D regular plane into the 2D limit space; scale receives the
    /// uniform factor.
    KtGeMatrix2d limitScaleAndShift(double &scale) const;

public:
    /// Prepares drawInfo for drawing grips over the view and starts drawing on the device's
    /// renderer; nothing without one. The device gets a lineweight converter for the view.
    virtual void beginCustomGripDraw(PvDoDrawInfo &drawInfo);
    /// Draws a custom grip's glyph between beginCustomGripDraw and endCustomGripDraw.
    virtual void drawCustomGripDO(PvDoDisplayObject *glyph, PvDoDrawInfo &drawInfo);
    virtual void endCustomGripDraw(PvDoDrawInfo &drawInfo);

    /// Whether the view is between beginCustomGripDraw and endCustomGripDraw.
    bool isCustomGripDrawing() const { return m_customGripDrawing; }

protected:
    int m_mode = 0;
    PvGrMatrix3d m_wcsTo2dLimit;
    PvGrMatrix3d m_limit2dToWcs;
    mutable PvGrMatrix3d m_wcsTo2dRp;
    mutable PvGrMatrix3d m_rp2dToPixel;
    mutable PvGrMatrix3d m_pixelToView;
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
    /// The visible field with its margin, in the 2D regular plane, and that plane, of a
    /// regeneration that drew the field alone.
    KtGePoint3d m_narrowMin;
    KtGePoint3d m_narrowMax;
    KtGeMatrix3d m_narrowedPlane;
    bool m_narrowNextBoundary = false;
    bool m_boundaryNarrowed = false;
    bool m_regenerated = false;
    /// Device pixels per world unit when the cache was last regenerated; 0 before that.
    double m_regenPixelsPerUnit = 0.0;
    KtGeMatrix3d m_modelToWorld;
    KtGePoint2d m_pixelsPerUnit{1.0, 1.0};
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
    mutable KtGeMatrix3d m_objectToDevice;
    PvVector<int> m_clipContourCounts;
    PvVector<KtGePoint2d> m_clipPoints;
    KtGsColor m_borderColor = 0;
    int m_borderWeight = 0;

    PvGsModifiedDrawableQueue *m_pRecordedQueue = nullptr; ///< owned, made on first use

    ITavoGraphics *m_pGraphics = nullptr;
    PvGiContextImpl *m_pOwnContext = nullptr; ///< made with the view, owned
    int m_realtimeMotions = 0;
    /// The world-to-device matrix the last zoom, dolly or pan left; valid once one ran.
    KtGeMatrix3d m_motionWorldToDevice;
    bool m_motionCameraKnown = false;
    bool m_cloneFlag = false;
    /// The display-object manager a clone shares its view's cached geometry through, when it has
    /// no device to reach it by.
    PvDoManager *m_pSharedDoManager = nullptr;

    /// pan (about the position) and orbit (about the target).
    void turnCamera(double x, double y, bool aboutTarget);
    /// Keeps the camera a zoom, dolly or pan has just made (isAtMotionCamera).
    void rememberMotionCamera();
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

    /// Deletes the world draws the view owns, whose class the view's header does not need.
    struct RegenDeleter
    {
        void operator()(PvGiWorldDrawImpl *worldDraw) const;
    };

    /// The work lists of render modes 8 and 9: the modeler entities with copies of their model
    /// transforms (owned, or null), the modeler bodies made of the figures (owned) and, among
    /// them, the regions that are faces.
    struct HiddenLineItems
    {
        HiddenLineItems() = default;
        HiddenLineItems(const HiddenLineItems &) = delete;
        HiddenLineItems &operator=(const HiddenLineItems &) = delete;

        ~HiddenLineItems() { clear(); }

        /// Frees the matrices and the bodies and empties the lists.
        void clear();

        std::vector<std::pair<KtGiDrawable *, KtGeMatrix3d *>> solids;
        std::vector<TavoSpaEntity *> bodies;
        std::vector<TavoSpaEntity *> faces;
    };

    std::vector<ScreenGraphPair> m_screenGraphs;
    std::map<const KtGiDrawable *, int> m_screenGraphIndex;
    std::vector<std::pair<KtGsNode *, KtGsModel *>> m_sceneGraphRoots;
    std::unique_ptr<PvGiWorldDrawImpl, RegenDeleter> m_pWorldDraw;
    std::unique_ptr<PvGiWorldDrawImpl, RegenDeleter> m_pHideWorldDraw;
    KtGeExtents3d m_worldExtents;
    KtGeExtents3d m_viewExtents;

    /// The geometric extents getWorldExtents measured of shown entities the display-object
    /// manager has none for, by drawable and the id it had; dropped at every update and every
    /// recorded change, which may move those entities or give the manager extents of its own.
    struct MeasuredExtents
    {
        KtDbObjectId id;
        KtGeExtents3d box;
    };

    mutable std::unordered_map<const KtGiDrawable *, MeasuredExtents> m_measuredExtents;

    /// Frees the measured extents, table and all: a clear would keep the buckets of a whole
    /// drawing, and sweep them at every update.
    void dropMeasuredExtents()
    {
        if (!m_measuredExtents.empty())
            std::unordered_map<const KtGiDrawable *, MeasuredExtents>().swap(m_measuredExtents);
    }

    std::vector<PvDoDisplayObject *> m_collectedDisplayObjects;
    bool m_allEntUpdate = false;
    bool m_screenGraphCacheInvalid = false;
    HiddenLineItems m_hiddenLineItems;
    PvDoDisplayObject *m_pGridDisplayObject = nullptr; ///< owned
    KtGsModel *m_pGridModel = nullptr;

    /// freezeLayer and thawLayer: the viewport's list and the view's traits.
    void setLayerFrozenInViewport(KtDbObjectId layerId, bool frozen);
    PvGsViewLayerInfo m_layerInfo;
    double m_virtualViewSize = 0.0;
    double m_minimumZoomField = 1e-9;

    /// The world draw that traces a clip entity, owned by the caller.
    virtual PvGiClipBoundaryBuilder *newClipBoundaryBuilder() const;

    PvDoSelectContext m_selectContext;

    struct PvDoDisplayObjectDeleter
    {
        void operator()(PvDoDisplayObject *object) const;
    };

    /// (entity, display object) queued by the paint for the highlight pass; not owned.
    std::vector<std::pair<KtDbObjectId, PvDoDisplayObject *>> m_highlightDisplayObjects;
    std::vector<PvHighlightInfo> m_highlightInfos;
    /// The drawables of the highlight pass and their display objects, owned by the view.
    std::vector<
            std::pair<KtGiDrawable *, std::unique_ptr<PvDoDisplayObject, PvDoDisplayObjectDeleter>>>
            m_highlightTempDrawables;

    bool m_customGripDrawing = false;

private:
    /// Marks every matrix dirty and refreshes the values derived from the camera and rectangle.
    void cameraChanged();
    /// Tells the application viewport that the scene and persistent systems changed.
    void notifyViewportChanged();
    /// |width / height| of the device rectangle, or fallback when its height is next to nothing.
    double deviceAspect(double fallback) const;
    /// The perspective eye distance of the current field and lens.
    double eyeDistance() const;

public:
    // What the application's graphics ask of a view about its lock and its pixels.
    /// Whether the view is locked (view flag kLockedFlag).
    virtual bool isLocked() const;
    /// The view pixel of the device point (x, y), clamped into the view's rectangle: a
    /// coordinate left of (above) it becomes its left (top) edge rounded, one right of (below)
    /// it its right (bottom) edge truncated. inside (may be null) tells whether nothing was
    /// clamped.
    virtual KtGsDCPoint screenToView(int x, int y, bool *inside) const;
    /// The device point of the view pixel (x, y): the rectangle's whole-pixel corner plus it.
    virtual KtGsDCPoint viewToScreen(int x, int y) const;

    /// This view, for the graphics handed it as a KtGsView or an ITavoGsView.
    const PvGsViewImpl *asViewImpl() const override { return this; }

    /// view when it is one of this system's, else null (also for null).
    static PvGsViewImpl *of(KtGsView *view)
    {
        return view ? const_cast<PvGsViewImpl *>(
                       static_cast<const PvGsViewImpl *>(view->asViewImpl()))
                    : nullptr;
    }

    static const PvGsViewImpl *of(const KtGsView *view)
    {
        return view ? static_cast<const PvGsViewImpl *>(view->asViewImpl()) : nullptr;
    }

    ITavoGsView *tavoGsView() override { return this; }

    const ITavoGsView *tavoGsView() const override { return this; }

    // Drawing over the view for the application's repair and cursor: short-term drawables and
    // the fast-draw bracket. They paint into the front image of the screen's double buffer, so
    // that the next repair removes what they drew.
    /// Paints drawable over this view through a screen renderer: the drawable's status (0
    /// nothing to draw, 1 nothing drawn, 2 drawn); 0 for a null drawable or without a device or
    /// renderer.
    virtual int drawShortTermDrawable(class ITavoShortTermDrawable *drawable);

    /// Paints drawable over every view of the device that shows this view's space (the
    /// paper-space overall view and hidden views among them): 2 when any of them reported 2,
    /// else 0.
    virtual int drawShortTermDrawableInAllView(class ITavoShortTermDrawable *drawable);

    /// Paints each drawable of drawables over every view of the device that shows this view's
    /// space, all of them in one renderer bracket per view: 2 when any reported 2, else 0.
    virtual int
    drawShortTermDrawablesInAllView(const std::vector<class ITavoShortTermDrawable *> &drawables);

    /// The viewport draw for transient drawing over this view, or null when the view is not
    /// visible or has no device, manager or renderer of this module; gdiFlag and drawMode are to
    /// be handed back to endFastDraw. Until then the renderer is clipped to the view's device
    /// rectangle and paints into the front image. After null the renderer has its draw mode and
    /// GDI flag back and no clip region, and there is nothing to end.
    virtual KtGiViewportDraw *beginFastDraw(bool &gdiFlag, unsigned &drawMode);

    /// Ends the fast draw begun with the values beginFastDraw gave.
    virtual void endFastDraw(bool gdiFlag, unsigned drawMode);

    // What the graphics object asks of a view when it switches the active viewport and when it
    // redisplays entities.
    /// Whether the view's UCS icon is shown: bit 1 of the UCS-icon bits.
    virtual bool isUcsIconVisible() const { return (ucsIcon() & 1) != 0; }

    /// Shows (sets bit 1 of the UCS-icon bits) or hides the UCS icon, keeping the other bits.
    virtual void setUcsIconVisible(bool visible)
    {
        const int bits = ucsIcon();
        if (visible && !(bits & 1))
            setUcsIcon(bits | 1);
        else if (!visible && (bits & 1))
            setUcsIcon((bits & 0xFFFF) & ~1);
    }

    /// Draws the view's UCS icon with its own draw info, the renderer's draw mode set to
    /// drawMode meanwhile.
    virtual void drawUcsIcon(unsigned int drawMode);

    /// Hides (hide) or shows again the cached display of the entity at path (ids below the
    /// view's root display object) and answers in extents the device box to repaint. Nothing
    /// changes, extents included, without device, manager or root display object, for an empty
    /// path or one that leads to no display object.
    virtual void hideEntityDisplay(const PvVector<KtDbObjectId> &path, bool hide,
                                   KtGeExtents3d &extents);

    // Temporary drawables, screen-graph queries and the world draws the view lends.
    /// Takes drawable over until updateTempDrawableList drops it. A direct one is drawn by the
    /// highlight passes; any other is regenerated at once and drawn as a screen graph of model
    /// with that display object. False, nothing taken, for null, for a drawable the view holds
    /// as a temporary one already, and for one that is not direct without a model.
    virtual bool addTempDrawable(KtGiDrawable *drawable, KtGsModel *model, bool direct);
    /// Takes off every temporary line, in both lists, whose end points equal those of the line
    /// given, and deletes the lines the view owns (the one given among them, when it is one).
    /// Only lines match: false for anything else, for null and when nothing was taken off.
    virtual bool removeTempDrawable(KtGiDrawable *drawable);
    /// false keeps the temporary drawables of the screen graphs through the next
    /// updateTempDrawableList, which sets the flag again.
    virtual void setIsClearTempDrawable(bool clear);

    bool isClearTempDrawable() const { return m_clearTempDrawable; }

    /// The temporary drawables drawn as screen graphs, in the order they were added.
    std::vector<KtGiDrawable *> tempGraphDrawables() const;
    /// Takes the entity out of the device's spatial index of the view's space (the paper-space
    /// index for viewing space 1, the model-space one for 0); true in every case.
    virtual bool removeEntIdFromSpaceIndexTree(const KtDbObjectId &id);
    bool hasScreenGraph(KtGiDrawable *drawable) const;
    /// The display object of the drawable's screen graph, or null.
    PvDoDisplayObject *getDrawableDo(KtGiDrawable *drawable) const;
    /// Draws the grid's display object (generated first, when due) without growing the world
    /// draw's extents.
    void drawGridGraph(PvDoDrawInfo &drawInfo);

    /// A new world draw bound to this view for database, with an empty display object current;
    /// owned by the caller, who gives it back with releaseCurrWorldDraw.
    virtual PvGiWorldDrawImpl *createWorldDrawImpl(KtDbDatabase *database);
    /// Prepares worldDraw (one of this module's) to regenerate object: the layer traits of its
    /// context's database, this view, a new empty current display object in place of the one it
    /// had and traits marked changed. False without a manager that has a root display object of
    /// this view.
    virtual bool beginRegen(KtDbObject *object, KtGsManager *manager, KtGiWorldDraw *worldDraw);
    /// Pops the display object that collected the object's graphics and makes it the object's
    /// screen graph with the database model of the device's manager, deleting the one the object
    /// had. The popped display object is deleted when it cannot be attached: without manager,
    /// object, device or the device's manager. False without manager or object.
    virtual bool endRegen(KtDbObject *object, KtGsManager *manager, KtGiWorldDraw *worldDraw);
    /// Deletes worldDraw and its current display object; nothing for null or a world draw of
    /// another kind.
    virtual void releaseCurrWorldDraw(KtGiWorldDraw *worldDraw);
    /// The view's world draw that evaluates the pattern lines of hatch, made on first use and
    /// owned by the view.
    virtual PvGiWorldDrawImplForHatchEvaluate *getEvaluateHatchWorldDraw(KtDbHatch *hatch);
    KtGiWorldDraw *hatchEvaluateWorldDraw(KtDbHatch *hatch) override;
    /// Sets the view's own camera again (position, target, up vector, projection and field),
    /// writes it back to the database viewport and, in the sheet's view, moves the other views
    /// with the sheet; true.
    virtual bool applyGsView();

protected:
    struct TempDrawableDeleter
    {
        void operator()(KtGiDrawable *drawable) const;
    };

    using OwnedTempDrawable = std::unique_ptr<KtGiDrawable, TempDrawableDeleter>;

    /// A temporary drawable of the screen graphs and the display object regenerated for it.
    struct TempGraphNode
    {
        OwnedTempDrawable drawable;
        std::unique_ptr<PvDoDisplayObject, PvDoDisplayObjectDeleter> displayObject;
    };

    /// Whether the view holds drawable as a temporary one.
    bool holdsTempDrawable(const KtGiDrawable *drawable) const;

    /// The direct temporary drawables the view owns; their nodes are m_highlightTempDrawables'.
    std::vector<OwnedTempDrawable> m_ownedDirectTempDrawables;
    std::vector<TempGraphNode> m_tempGraphNodes;
    bool m_clearTempDrawable = true;
    std::unique_ptr<PvGiWorldDrawImpl, RegenDeleter> m_pHatchEvaluateWorldDraw;

public:
    // Extents, draw order and conversions between device, model-space and paper-space display
    // coordinates; the caret line and the centre of the 3D orbit.
    /// The union of the extents of the database drawables the view shows (a block table record
    /// by its entities): those the display-object manager recorded, and the geometric extents
    /// of the entities it has none for, which the regeneration dropped; false, extents empty,
    /// when none has any. The flag is not used.
    virtual bool getWorldExtents(KtGeExtents3d &extents, bool unused = false) const;
    /// The world extents in the display coordinates of the view (its application viewport's,
    /// else the view's own getDCS): those of the last regeneration, or measured afresh with
    /// recompute. False, extents empty, when there are none.
    virtual bool dcsWorldExtend(KtGeExtents3d &extents, bool recompute) const;
    /// Whether showing fieldHeight around centre (display coordinates) would leave the area the
    /// last regeneration covered or zoom in too deep; always for a height next to nothing. The
    /// camera is left as it was.
    virtual bool isRegenRequiredAfterZoom(double fieldHeight, const KtGePoint2d &centre) const;
    /// The view's display coordinate system: dcsOrigin with the unit x axis and up vector; eOk.
    virtual Tavo::ErrorStatus getDCS(class KtGeCoordinateSystem &dcs) const;
    /// The view point of the device point, clamped into the device rectangle; inside (may be
    /// null) tells whether nothing was clamped.
    virtual KtGePoint2d screenToView(const KtGePoint2d &point, bool *inside) const;
    /// As screenToView(int, int, bool *).
    virtual KtGsDCPoint screenToView(const KtGsDCPoint &point, bool *inside) const;
    /// The device point of the view point: the rectangle's corner added.
    virtual KtGePoint2d viewToScreen(const KtGePoint2d &point) const;
    /// As viewToScreen(int, int).
    virtual KtGsDCPoint viewToScreen(const KtGsDCPoint &point) const;
    /// The centre of the device rectangle as a view point.
    virtual KtGePoint2d viewRectCenter() const;
    /// A point or vector in the model-space display coordinates of a floating viewport and its
    /// place on the sheet (paper-space display coordinates, z 0 for points), and back (z kept).
    /// False, out untouched, for any other view or a viewport entity that cannot be opened.
    virtual bool modelSpaceDCSToPaperSpaceDCS(const KtGePoint3d &in, KtGePoint3d &out) const;
    virtual bool paperSpaceDCSToModelSpaceDCS(const KtGePoint3d &in, KtGePoint3d &out) const;
    virtual bool modelSpaceDCSToPaperSpaceDCS(const KtGeVector3d &in, KtGeVector3d &out) const;
    virtual bool paperSpaceDCSToModelSpaceDCS(const KtGeVector3d &in, KtGeVector3d &out) const;
    /// The id drawn last, on top of the others: the first after sortByDrawOrder; the null id
    /// for none.
    KtDbObjectId getTopOfEntityId(const KtArray<KtDbObjectId> &ids);
    /// Width over height of the device rectangle for a shown floating viewport, else
    /// originalViewAspect.
    virtual double viewAspect() const;

    /// Paints the segment from start to end (UCS) over the screen in the foreground colour,
    /// clipped to the view; an end a million pixels or more away is drawn a million pixels
    /// away. False without renderer, application viewport or while the view is hidden.
    virtual bool drawCaretLine(KtGePoint3d start, KtGePoint3d end);
    /// The centre of the visible box corners of the implied selection, or without one of every
    /// entity the view shows: corners of boxes wholly inside the view count first, those of
    /// boxes partly inside only when there are none; the camera target when nothing is
    /// visible. True.
    bool CalculateRotateCenter(KtGePoint3d &centre) override;
    /// count = the corners of the entity's geometric box (minimum z first) that the view shows
    /// inside the device box (borders included); they are written to points[0..count), which
    /// grows as needed. 0 for an entity without extents.
    void _tavoCalInVp(class KtDbEntity *entity, int &count, KtArray<KtGePoint3d> &points, long left,
                      long top, long right, long bottom);
    /// Takes point to device coordinates in place; whether it lies in the device box.
    bool _isPtExtInVp(KtGePoint3d &point, long left, long top, long right, long bottom);

private:
    /// The virtual-boundary bits (canDolly's) of the device rectangle after moving the camera by
    /// pan (eye coordinates) and dividing the field by factor when it is positive; the camera is
    /// put back and the matrices left stale.
    int boundaryBitsAfterMove(const KtGeVector3d &pan, double factor);
    /// World to display coordinates: the application viewport's, else the view's own DCS.
    PvGrMatrix3d worldToDcsMatrix() const;
    /// Calls visit with each database drawable the view shows: a block table record's live
    /// entities (each open for read during the call), any other root drawable itself.
    void forEachShownDrawable(const std::function<void(KtGiDrawable *)> &visit) const;
    /// The geometric extents of a shown drawable the manager has none for, measured once
    /// between updates; false when it has none (not an entity, or nothing drawn).
    bool measuredExtents(KtGiDrawable *drawable, KtGeExtents3d &box) const;
    /// The scale from model-space display units to the sheet and the two pairs of corners;
    /// false for any view but a floating viewport whose entity opens.
    bool floatingViewportScale(double &toPaper, double &toModel, KtGePoint2d &modelLowerLeft,
                               KtGePoint2d &paperLowerLeft) const;

    // Fast drawing: drawables drawn straight to the renderer without display objects.
public:
    /// Draws drawable over this view through the fast world draw under transform (null: none),
    /// clipped to the view's device rectangle and into the front image; nothing when interrupter
    /// (may be null) answers 1 first, when the view is hidden or for a null drawable.
    void fastDrawEntity(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                        ITavoProcInterrupter *interrupter) override;
    /// The same for each drawable in order, asking interrupter before each one; 0.
    int fastDrawEntities(const PvVector<KtGiDrawable *> &drawables, const KtGeMatrix3d *transform,
                         ITavoProcInterrupter *interrupter) override;
    /// Draws drawable into every visible view of the device that shows this view's space,
    /// except the paper-space overall view; called on the overall view, or with only one view
    /// on the device, it is fastDrawEntity.
    void fastDrawEntityInAllView(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                 ITavoProcInterrupter *interrupter) override;
    /// The list form of fastDrawEntityInAllView.
    void fastDrawEntitiesInAllView(const PvVector<KtGiDrawable *> &drawables,
                                   const KtGeMatrix3d *transform,
                                   ITavoProcInterrupter *interrupter) override;
    /// Paints each drawable of drawables over this view in one renderer bracket: 2 when any
    /// reported 2, else 0. The list is read again after each drawable, which may change it.
    virtual int
    drawShortTermDrawables(const std::vector<class ITavoShortTermDrawable *> &drawables);
    /// The status of drawable drawn into view (not this view) with the view's application
    /// viewport through screen; 0 for a null drawable. The caller brackets it with the screen
    /// renderer's beginDraw and endDraw.
    int _drawSTDrawable(class ITavoShortTermDrawable *drawable, PvGsViewImpl *view,
                        class PvGrScreenRenderer *screen) const;

protected:
    /// The fast world draw of the fast-draw bracket, made on the first beginFastDraw; owned by
    /// the caller.
    virtual class PvGiFastWorldDraw *newFastWorldDraw() const;

private:
    struct FastDrawDeleter
    {
        void operator()(class PvGiFastWorldDraw *worldDraw) const;
        void operator()(class PvGiRenderWorldDraw *worldDraw) const;
    };

    /// The manager whose database fast drawing uses, after the view's layer traits were rebuilt
    /// when they had to be; null, nothing done, when the view is hidden or has no device or
    /// manager.
    class PvGsManagerImpl *fastDrawManager();
    /// Clips renderer to the view's device rectangle, with GDI on unless the rectangle is empty,
    /// and switches it to the front image; gdiFlag and drawMode receive what restoreFastDraw
    /// puts back.
    void clipFastDraw(class PvGrRenderer &renderer, bool &gdiFlag, unsigned &drawMode);
    /// Gives renderer back drawMode and gdiFlag, without a clip region.
    static void restoreFastDraw(class PvGrRenderer &renderer, bool gdiFlag, unsigned drawMode);
    /// The fast draw of fastDrawEntity and fastDrawEntities: nothing when none is set, else a
    /// fast world draw onto this view, prepare(fast, manager) readying it (false stops before
    /// drawing) and draw(fast, manager) drawing through it.
    template <class Prepare, class Draw>
    void fastDrawInView(bool none, Prepare prepare, Draw draw, ITavoProcInterrupter *interrupter);
    /// The fast draw of the two all-views forms: single draws in this view alone (the paper
    /// space overall view, or the device's only view), else as fastDrawInView onto each view
    /// that shows this one's space, in the front image when frontImage is set.
    template <class Single, class Prepare, class Draw>
    void fastDrawInAllViews(bool none, Single single, Prepare prepare, Draw draw,
                            ITavoProcInterrupter *interrupter, bool frontImage);

    /// Refilled from the device rectangle before each fast draw.
    CGrPolygonRegion m_fastDrawClipRegion;
    /// The pair of the fast-draw bracket: the fast world draw writes through the render one.
    std::unique_ptr<class PvGiFastWorldDraw, FastDrawDeleter> m_pFastWorldDraw;
    std::unique_ptr<class PvGiRenderWorldDraw, FastDrawDeleter> m_pRenderWorldDraw;

    // Hidden-line output: the work lists that the hidden-line world draw appends to.
public:
    /// The modeler entities met while regenerating, each with a copy of the model transform in
    /// force (owned by the view) or null.
    std::vector<std::pair<KtGiDrawable *, KtGeMatrix3d *>> &hiddenLineEntities()
    {
        return m_hiddenLineItems.solids;
    }

    /// The modeler bodies made of the figures drawn, owned by the view.
    std::vector<TavoSpaEntity *> &hiddenLineBodies() { return m_hiddenLineItems.bodies; }

    /// The regions among the bodies that are faces (filled polygons and shell triangles).
    std::vector<TavoSpaEntity *> &hiddenLineFaces() { return m_hiddenLineItems.faces; }

    /// The world draw of the modes other than 8 and 9, which also draws the hidden-line image:
    /// made on first use, keeping true curves when the device's renderer draws them itself.
    PvGiWorldDrawImpl *drawingWorldDraw();

    // Synchronisation with the database viewport the view mirrors.
public:
    /// Takes the rectangle, camera, render mode and settings of the viewport entity (tiled
    /// records: of the viewport table record) the view mirrors.
    void synchroFromDbView(const KtDbViewportImp *viewport);
    void synchroFromDbView(const KtDbViewportTableRecordImp *record);
    /// The render mode of the database object alone: 0 for a mode below 1, else the mode + 1,
    /// and at least 2 in perspective.
    void _setModeFromDb(const KtDbViewportImp *viewport);
    void _setModeFromDb(const KtDbViewportTableRecordImp *record);
    /// The mirrored object changed: the view takes over what its change mask marks (0x02
    /// direction, 0x01 view, 0x08 grid and snap, 0x04 UCS and UCS icon, 0x10 render mode, 0x20
    /// circle zoom percent, in that order) and tells its application viewport and graphics.
    void onDbViewportModify(KtDbViewportImp *viewport) override;
    void onDbViewportModify(KtDbViewportTableRecordImp *record) override;

private:
    /// What onDbViewportModify does for either kind of mirrored object.
    template <class Imp> void takeDbViewportChanges(Imp *imp);

public:
    /// Writes the camera, grid, snap and UCS-icon settings back into the mirrored object and
    /// then has the properties palette of the host's internal services, when one is registered,
    /// refresh; the status of opening it for write when that fails (nothing is written), else
    /// eOk. The grid's display object is dropped in any case.
    virtual Tavo::ErrorStatus synchroDbView() const;
    /// The target of the mirrored object; the origin without one or when it cannot be read.
    virtual KtGePoint3d getDbViewportTarget() const;
    /// The block the view shows: the device's paper-space block for a paper-space view, else
    /// its model-space block; the null id without a device.
    KtDbObjectId viewingSpaceId() const;
    /// The display system of a database view: origin its target, x axis the perpendicular of
    /// its direction turned by minus its twist about the direction, y axis direction x x axis.
    static void establishDBDCS(KtGeCoordinateSystem &dcs, const KtDbViewportTableRecord *record);
    static void establishDBDCS(KtGeCoordinateSystem &dcs, const KtDbViewport *viewport);
    /// The display system of view at origin: its unit x axis and up vector.
    static void establishDCS(KtGeCoordinateSystem &dcs, const PvGsViewImpl *view,
                             const KtGePoint3d &origin);
    /// A paper-space view's list of saved user systems (up to 10, none at first), made on the
    /// first call and kept by the view; null for a view of model space.
    virtual TavoUcsSaveList *ucsPaperSpaceSaveList();

    /// The database view's height and width-to-height ratio when it was last read, and their
    /// product.
    virtual double originalViewHigh() const { return m_baseViewHeight; }

    virtual double originalViewAspect() const { return m_baseViewAspect; }

    virtual double originalViewWidth() const { return m_baseViewHeight * m_baseViewAspect; }

    /// Whether a change of the mirrored object asked for the UCS icon to be shown again.
    bool isUcsIconUpdatePending() const { return m_ucsIconUpdatePending; }

    void setUcsIconUpdatePending(bool pending) { m_ucsIconUpdatePending = pending; }

    /// The database viewport's flag of the same name, as last read.
    virtual bool isUcsSavedWithViewport() const;
    virtual void setUcsSavedWithViewport(bool saved);

protected:
    /// The camera of a database view, for both forms: outside perspective the target moves to
    /// the view centre given in the display system; the field is aspect times height wide.
    void setCameraFromDb(const KtGeVector3d &direction, double twist, const KtGePoint2d &centre,
                         const KtGePoint3d &target, bool perspective, double height, double lens,
                         int renderMode, double aspect);

    struct UcsSaveListDeleter
    {
        void operator()(TavoUcsSaveList *list) const;
    };

    KtGePoint3d m_dcsOrigin;
    double m_baseViewHeight = 0.0;
    double m_baseViewAspect = 0.0;
    bool m_ucsIconUpdatePending = false;
    bool m_ucsSavedWithViewport = false;
    std::unique_ptr<TavoUcsSaveList, UcsSaveListDeleter> m_pUcsPaperSpaceSaveList;

    // View parameters and settings: the saved-view history, the undo records of the snap and
    // grid variables, and the state flags and UCS icon of the view. The snap and grid setters
    // above do nothing for the value in force (snap angle exactly, points within the global
    // tolerance); setSnapAngle, setSnapBase and setGridOn record the old value of SNAPANG,
    // SNAPBASE or GRIDMODE for undo and redraw, setGridOn and setSnapMode write the view back
    // to its database viewport, and a change of the grid's geometry drops the grid's display
    // object.
public:
    /// Saves the view's present parameters (with the viewport's UCS when withUcs and it has one)
    /// as the newest of at most kSavedViewportParamMax records, dropping the oldest of a full
    /// history; the stored record, owned by the view.
    virtual TavoViewParam *saveViewportParam(bool withUcs);
    /// Saves a copy of param the same way.
    virtual void saveViewportParam(const TavoViewParam &param);
    /// Copies the newest saved record into param; false, param untouched, for none.
    virtual bool lastSavedViewportParam(TavoViewParam &param) const;
    /// Drops the newest saved record, copied into param first when it is given; nothing for
    /// none.
    virtual void removeViewportLastParam(TavoViewParam *param);
    virtual int savedViewportParamCount() const;
    /// Drops the newest saved record and applies it, writing the camera back to the database
    /// viewport; false for none.
    virtual bool applyLastSavedViewportParam();
    /// Fills param from the view; its UCS only with withUcs and an application viewport that
    /// answers it.
    void _getViewportParam(TavoViewParam &param, bool withUcs) const;
    /// Applies param: its UCS when it holds one, the camera at the record's field height and
    /// the view's present proportions, the DCS origin. Lens length and mode stay the view's.
    void _setViewportParam(const TavoViewParam &param);
    /// Records the value at oldValue of the system variable name (kind 1 bool, 3 double, 23 2D
    /// point) for undo, as a write of the variable records it, and marks the step as needing a
    /// regeneration; nothing without an undo controller that has undo enabled.
    void recordSysVarUndoInfo(wchar_t *name, short kind, void *oldValue);
    static constexpr int kSavedViewportParamMax = 10;

    /// Makes origin the DCS origin.
    virtual void setDcsOrigin(const KtGePoint3d &origin);

    virtual void setFrontClipAtEye(bool atEye);
    virtual bool isNeedNotifyMsg() const;
    virtual void setNotifyMsg(bool wanted);
    /// Stores on and answers the value it replaces.
    virtual bool setAllEntUpdate(bool on);
    /// Sets or clears the locked bit; answers whether the view was locked.
    virtual bool setLocked(bool locked);
    /// Whether the graphics object holds this view as its active one; false without one.
    virtual bool isActive() const;
    /// Asks the graphics object to redraw at once; nothing without one.
    virtual void flushScreen();
    /// Draws the UCS icon's display object with drawInfo; nothing without a graphics object,
    /// its icon for the view or the icon's display object.
    virtual void drawUcsIcon(PvDoDrawInfo &drawInfo);
    /// The scratch region that fast drawing refills from the device rectangle before each draw
    /// and clips the renderer to (getClipRegion is the viewport's clip outline); owned by the
    /// view.
    virtual CGrPolygonRegion *getClipRgn();

protected:
    /// Moves the records down one place when the history is full, so that index count is free.
    void makeRoomForViewportParam();

    TavoViewParam m_savedViewportParams[kSavedViewportParamMax];
    int m_savedViewportParamCount = 0;
    bool m_needNotifyMsg = false;
};
