// The graphics system's device: colours, lineweights, size, renderer and properties.
#pragma once

#include "ITavoGsDevice.h"
#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtGsView.h"
#include "PvGraphicsExport.h"
#include "PvGsEnvironment.h"
#include "PvGsManagerImpl.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvWin32Types.h"
#include "TavoSpaceIndexTree.h"

#include <map>
#include <memory>
#include <vector>

#ifndef PV_WIN32_TAGPOINT_DEFINED
#define PV_WIN32_TAGPOINT_DEFINED
typedef POINT tagPOINT;
#endif

class CGrPolygonRegion;
class ITavoGrRenderer;
class PvGrLineWeightConverter;
class PvPlotConfigData;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbHostApplicationProgressMeter;
class PvGsViewImpl;
class TavoSnapshot;
class KtGsView;
struct _DOCINFOW;

/// One output device (screen window or plot). It owns its line-weight converter and its
/// properties; the renderer and the manager are not owned here.
class PVGRAPHICS_EXPORT PvGsDeviceImpl : public ITavoGsDevice
{
public:
    PvGsDeviceImpl();
    /// A device for window; the flag is kept, the configuration is not used.
    PvGsDeviceImpl(void *window, void *configuration, bool flag);
    /// Takes every view off the device (last first) and frees what the device owns; the
    /// renderer stays its owner's.
    ~PvGsDeviceImpl() override;
    PvGsDeviceImpl(const PvGsDeviceImpl &) = delete;
    PvGsDeviceImpl &operator=(const PvGsDeviceImpl &) = delete;

    /// The window and the flag the device was made with.
    void *window() const { return m_window; }

    bool constructionFlag() const { return m_constructionFlag; }

    PvGsProperties &properties() { return m_properties; }

    const PvGsProperties &properties() const { return m_properties; }

    /// The "Environment" entry of the properties, or null.
    PvGsEnvironment *environment() const;

    /// The device colour (0x00BBGGRR) of an entity colour: true colours by their channels, index
    /// 257 and the none method the background, other indexes the palette, the foreground method
    /// palette index 7, anything else 0. Flag 4 answers the background, flag 2 XORs with it.
    /// 0x40 multiplies the channels of true, index and foreground colours by the environment's
    /// layer-lock fade (1 when it is negative), 0x80 by its second fade as well (0.5 each
    /// without an environment); the background stays unfaded.
    virtual unsigned int getRGBColor(const KtCmEntityColor &color, unsigned int flags) const;
    /// Palette entry index - 1 as 0x00BBGGRR; 0 without palette or for an index outside it.
    virtual unsigned int getRGBColor(int index) const;
    KtGsColor getBackgroundColor() const override;
    void setBackgroundColor(KtGsColor color) override;
    /// Stores a new "PaperInfo" property (the one it replaces is deleted); the outlines are
    /// taken only for a cornerCount of 1 to 64.
    void setPaperInfo(bool showBackground, bool showShadow, bool showPlotableArea,
                      const KtGePoint3d *paperOutline, const KtGePoint3d *printableArea,
                      const KtGePoint3d *shadowOutline, int cornerCount) override;
    /// Keeps the rectangle in the "AlphaFillData" property, made there on first use; a null
    /// view only hides it, the corners stay. True.
    bool setAlphaFillRect(KtGsView *view, const KtGePoint3d &first, const KtGePoint3d &second,
                          bool modelSpace) override;
    /// Entries of four bytes (red, green, blue, unused); the palette is copied into the array
    /// kept when it is large enough (its count is then kept), else into a new one. Null or a
    /// count <= 0 removes the palette.
    void setLogicalPalette(const unsigned char *entries, int count);
    /// The same from colours, except that null or count <= 0 changes nothing.
    void setLogicalPalette(const KtGsColor *palette, int count) override;

    /// Installs the converter and deletes the previous one; false, nothing changed, for null.
    virtual bool initLineWeight(PvGrLineWeightConverter *converter);
    /// The pen width of a lineweight through the converter; 1 without one.
    virtual int getLineWeight(int lineweight) const;

    PvGrLineWeightConverter *lineWeightConverter() const { return m_pLineWeight; }

    void getSize(int &width, int &height) const override;
    /// The surface's new size in pixels: the renderer is resized with it, every view gets its
    /// rectangle for the new size, and the views other than the overall one follow the overall
    /// view's world-to-device matrix.
    void onSize(int width, int height) override;
    virtual ITavoGrRenderer *getRenderer();

    /// Replaces the renderer; the previous one is not deleted here.
    virtual void setRenderer(ITavoGrRenderer *renderer) { m_pRenderer = renderer; }

    /// Presents the whole surface (or the rectangle) through the renderer; false without one.
    bool invalidate() override;
    bool invalidate(const KtGsDCRect &rect) override;
    /// Clears the whole surface (whole true) or rect clamped to the surface, which is written to
    /// clamped. False, with nothing cleared, when the clamped area has no width or height (as for
    /// a rectangle wholly off the surface) or rect is null while whole is false.
    bool clearRenderArea(const KtGsDCRect *rect, KtGsDCRect &clamped, bool whole);
    /// The pixel rectangle of a view with normalised corners on a width x height surface: a view
    /// that fills the surface keeps its edges; any other stays 1.5 pixels off a neighbour's edge
    /// and 2 pixels inside the surface's edge, leaving room for the borders.
    static KtGsDCRectDouble viewDeviceRect(const KtGePoint2d &lowerLeft,
                                           const KtGePoint2d &upperRight, int width, int height);
    virtual PvGsManagerImpl *getManager() const;
    /// The device reads the manager's display objects, so only a PvGsManagerImpl is kept; any
    /// other manager is kept as null.
    virtual void setManager(KtGsManager *manager);

    /// Fill the region as a polygon region: with polygons one after another in points,
    /// counts[i] points each, with one polygon, or with a rectangle. False for a null region or
    /// null points, else the region's own answer.
    virtual bool createRegion(CGrPolygonRegion *region, const tagPOINT *points,
                              const unsigned int *counts, unsigned int polygonCount, int fillMode);
    virtual bool createRegion(CGrPolygonRegion *region, const tagPOINT *points, unsigned int count,
                              int fillMode);
    virtual bool createRegionFromRect(CGrPolygonRegion *region, int left, int top, int right,
                                      int bottom, int fillMode);
    /// New polygon regions filled as above, owned by the caller (deleteClipRegion); null when
    /// filling fails.
    CGrPolygonRegion *createRegion(const tagPOINT *points, const unsigned int *counts,
                                   unsigned int polygonCount, int fillMode);
    CGrPolygonRegion *createRegion(const tagPOINT *points, unsigned int count, int fillMode);
    CGrPolygonRegion *createRegionFromRect(int left, int top, int right, int bottom, int fillMode);
    /// Deletes a region made by the device; null is ignored.
    virtual void deleteClipRegion(CGrPolygonRegion *region);

    /// The changes the GS model queued for the views; the device empties it after each update.
    PvGsModifiedDrawableQueue &queue() { return m_queue; }

    const PvGsModifiedDrawableQueue &queue() const { return m_queue; }

    /// Appends the view to the views drawn in order and makes this its device; a view whose
    /// pixel rectangle was never set gets the one of its normalised corners (a device of size 0
    /// takes 900 x 600 first). The view showing the whole paper (window id 1) becomes the
    /// overall view. A view already there only leaves the supplement list. False for null.
    bool add(KtGsView *view) override;
    /// Takes the view off; one that still belongs to an application viewport is kept in the
    /// supplement list, where getGsViewByVpNumb still finds it. False for null or a view not on
    /// the device.
    virtual bool erase(KtGsView *view);
    /// Empties the views and the overall view; the supplement list stays.
    void eraseAll() override;
    /// Keeps (erased) or drops the view in the supplement list; true. A view without an
    /// application viewport is never kept.
    virtual bool syncSupplementState(KtGsView *view, bool erased);

    int numViews() const override { return static_cast<int>(m_views.size()); }

    /// The i-th view, or null outside 0 .. numViews() - 1.
    KtGsView *viewAt(int index) const override;
    /// The index of the view among the views, or -1.
    virtual int getViewNumbOf(const KtGsView *view) const;
    /// The first view, on the device and then among the supplement, with viewport number n;
    /// null for n <= 0 or when none has it.
    virtual KtGsView *getGsViewByVpNumb(int number) const;

    virtual KtGsView *overallView() const { return m_pOverallView; }

    const std::vector<KtGsView *> &supplementViews() const { return m_supplementViews; }

    /// Paints the surface into target through the renderer at width x height (the device size
    /// when either is below 1); false for a null target or without a renderer that can.
    bool snapshot(TavoSnapshot *target, int width, int height) override;

    /// The view of the maximised floating viewport, or null while none is maximised.
    KtGsView *maximizedView() const;

    bool hasMaximizedView() const { return maximizedView() != nullptr; }

    KtDbObjectId maximizedViewportId() const { return m_maximizedViewportId; }

    /// Copies count colours of the physical palette; it is only kept. Null or count <= 0 changes
    /// nothing.
    virtual void setPhysicalPalette(const KtGsColor *palette, int count);

    const KtGsColor *physicalPalette() const { return m_pPhysicalPalette.get(); }

    int physicalPaletteCount() const { return m_physicalPaletteCount; }

    /// The job operations of a print device. Any other device only logs the call and answers
    /// false or 0: a stray call must not end the program.
    virtual bool setPrintContex(PvPlotConfigData *config, void *dc);
    virtual int StartDoc(_DOCINFOW *info);
    virtual int EndDoc();
    virtual int StartPage();
    virtual int EndPage();

    /// The clip-region vertices kept for a view, or null. The count is the caller's.
    virtual KtGePoint3d *getViewClipRgnVertices(KtGsView *view) const;
    /// Keeps a copy of count points for the view (null points keep null), replacing any earlier
    /// array of that view.
    virtual void setViewClipRgnVertices(KtGsView *view, const KtGePoint3d *points, int count);
    /// Frees every kept array; each view keeps an entry holding null.
    virtual void clearAllViewClipRgn();

    /// The window and state of the regeneration progress display.
    virtual void setProgressRegenFlag(void *window, bool running);
    virtual void getProgressRegenFlag(void *&window, bool &running) const;
    /// Views already updated in the running update, and the progress of one view in percent.
    virtual void setProgressPercentData(int index, double step);
    virtual void getProgressPercentData(int &index, double &step) const;
    /// The block and entity count the progress of model space (paper space) is measured by.
    virtual void setModelSpaceIdAndEntNum(KtDbObjectId id, int count);
    virtual void getModelSpaceIdAndEntNum(KtDbObjectId &id, int &count) const;
    virtual void setPaperSpaceIdAndEntNum(KtDbObjectId id, int count);
    virtual void getPaperSpaceIdAndEntNum(KtDbObjectId &id, int &count) const;

    /// Shows model space id: a new spatial index is made for a non-null id on every call, and the
    /// one it replaces is destroyed.
    void setModelSpaceId(KtDbObjectId id) override;
    /// Shows paper space id: an existing paper-space index is handed to the new block (emptied
    /// when the block differs), otherwise one is made. The same id changes nothing.
    void setPaperSpaceId(KtDbObjectId id) override;

    virtual KtDbObjectId getModelSpaceId() const { return m_modelSpaceId; }

    KtDbObjectId getPaperSpaceId() const override { return m_paperSpaceId; }

    /// Counts the entities of the working database's model space and paper space for the
    /// regeneration progress, starts the progress when either has any and gives the meter (when
    /// given) the model-space count, or the paper-space count when model space is empty.
    /// Nothing without a working database.
    void setProgressRegenData(KtDbHostApplicationProgressMeter *meter);

    /// Whether update draws the highlight and grip pass; true from construction.
    virtual void setInternalDevice(bool internal) { m_internalDevice = internal; }

    bool isInternalDevice() const { return m_internalDevice; }

    /// Operations a device without its own surface kind answers neutrally.
    virtual void onRealizeForegroundPalette() {}

    virtual void onRealizeBackgroundPalette() {}

    virtual void onDisplayChange(int bitsPerPixel, int width, int height) {}

    virtual void redrawShortTermGraphics() {}

    virtual void setHighlightColor(KtGsColor color) {}

    virtual KtGsColor getHighlightColor() const { return 0; }

    virtual void setHighlightLinePattern(int pattern) {}

    virtual int getHighlightLinePattern() const { return 1; }

    virtual void setHighlightLineWeight(int weight) {}

    virtual int getHighlightLineWeight() const { return 0; }

    virtual double getLensLength() const { return 0.0; }

    virtual bool setLensLength(double length) { return false; }

    /// The spatial indexes of model space and paper space, or null; owned by the device.
    TavoModelSpaceIndexTree *modelSpaceIndex() const { return m_pModelSpaceIndex; }

    TavoPaperSpaceIndexTree *paperSpaceIndex() const { return m_pPaperSpaceIndex; }

    // Updating the surface.

    /// Repaints the damaged rectangle (the whole surface for null): clears it, refreshes the
    /// environment, draws the paper or the maximised viewport's surround, hands the queued
    /// changes to the views, updates each view the rectangle meets (the overall view last), draws
    /// highlights, grips and borders and presents the surface. False when the rectangle misses
    /// the surface (nothing drawn), and when there is no manager with display objects (the paper
    /// is drawn, but no view is updated and nothing presented).
    bool update(const KtGsDCRect *rect) override;
    /// Whether update redraws view for rect: a visible view whose pixel rectangle meets rect (any
    /// rectangle for an empty rect, left > right) and that is the maximised view while a
    /// viewport is maximised.
    bool isCanUpdateView(KtGsView *view, const KtGsDCRect &rect) const;
    /// False when any view's cached display objects were dropped.
    virtual bool isValid() const;
    /// True when any view lost the display object of a transient screen graph.
    bool hasInvalidScreenGraphCache() const override;
    /// True when changes wait in the queue or in a view's recorded queue.
    bool hasDrawableNeedRegen() const override;
    /// Hands the queued changes to every view, lets the manager's views that are off every device
    /// but still shown record them, and empties the queue.
    void processModifiedDrawableQueue() override;
    /// The manager's visible views that are not on the device but show a database viewport
    /// through an application viewport keep the queued changes for their next update.
    void recordModifiedDrawableQueue();
    /// The first view other than the overall view that contains the device point, else the
    /// overall view when it does, else null.
    virtual KtGsView *getTopGsViewOnDevicePoint(const KtGePoint2d &point) const;
    /// Each view update would redraw for rect draws its grips.
    virtual void drawGripNodeInAllVps(const KtGsDCRect &rect);
    /// The same for one view.
    virtual void drawGripNodeInVp(KtGsView *view, const KtGsDCRect &rect);

    /// What a kind of device draws around and over its views; nothing here.
    virtual void drawViewportBorder() {}

    virtual void drawPaper(const KtGsDCRect *rect) {}

    virtual void drawMaximizedViewportBorder(const KtGsDCRect *rect, int borderWidth) {}

    /// Maximises the view of the floating viewport id (nothing when no view shows it) and gives
    /// the device the background of model space.
    virtual void setViewMaximize(KtDbObjectId id);
    /// Gives the view of id its place in the layout back and the device the background of paper
    /// space; nothing when no view shows id.
    virtual void setViewMinimize(KtDbObjectId id);

    /// Records the parameters of the view numbered number for undo (op code 0x8009) when the
    /// host gives an undo record; nothing otherwise.
    virtual void writeViewToUndoController(int number);
    /// Puts back the view parameters of a record written by writeViewToUndoController, after
    /// recording the present ones so that the rollback can itself be undone.
    virtual void rollbackView(KtDbDwgFiler *filer);

    /// The undo op code of a view change.
    static constexpr unsigned short kViewUndoOpCode = 0x8009;

    // Operations this device answers neutrally.
    virtual void getSnapShot(void *image, const KtGsDCPoint &origin) {}

    virtual void setDeviceRenderer(void *renderer) {}

    virtual void *getDeviceRenderer() const { return nullptr; }

    virtual void setViewportRenderFlag(bool on) {}

    virtual bool displayImage(void *image, int x, int y) { return false; }

    virtual bool removeAnonymousGraphics(int viewportNumber) { return false; }

    virtual bool setCustomUpdateMethod(void *method) { return false; }

    virtual bool setViewParameters(int viewportNumber, const void *parameters) { return false; }

    virtual bool getViewParameters(int viewportNumber, void *parameters) const { return false; }

    virtual bool setView2D(int viewportNumber) { return false; }

    virtual bool getOrthoViewParameters(int viewportNumber, int view, KtGeVector3d *direction,
                                        KtGeVector3d *upVector) const
    {
        return false;
    }

protected:
    /// Lets an erased view forget the device unless the device still keeps it as a supplement
    /// view.
    void releaseView(KtGsView *view);

    PvGsProperties m_properties;
    PvGrLineWeightConverter *m_pLineWeight = nullptr;
    unsigned char *m_pPalette = nullptr; ///< four bytes an entry
    int m_paletteSize = 0;
    unsigned int m_background = 0;   ///< red, green and blue of the background colour
    KtGsColor m_backgroundColor = 0; ///< as given, filler byte included
    int m_width = 0;
    int m_height = 0;
    ITavoGrRenderer *m_pRenderer = nullptr;
    PvGsManagerImpl *m_pManager = nullptr;
    TavoModelSpaceIndexTree *m_pModelSpaceIndex = nullptr;
    TavoPaperSpaceIndexTree *m_pPaperSpaceIndex = nullptr;
    PvGsModifiedDrawableQueue m_queue;
    KtGsView *m_pOverallView = nullptr;
    std::map<KtGsView *, std::unique_ptr<KtGePoint3d[]>> m_viewClipVertices;
    std::vector<KtGsView *> m_views;
    std::vector<KtGsView *> m_supplementViews;
    std::unique_ptr<KtGsColor[]> m_pPhysicalPalette;
    int m_physicalPaletteCount = 0;
    void *m_progressWindow = nullptr;
    bool m_progressRegen = false;
    int m_progressIndex = 0;
    double m_progressStep = 0.0;
    KtDbObjectId m_modelSpaceId;
    int m_modelSpaceEntityCount = 0;
    KtDbObjectId m_paperSpaceId;
    int m_paperSpaceEntityCount = 0;
    KtDbObjectId m_paperSpaceCountId;
    bool m_internalDevice = true;
    KtDbObjectId m_maximizedViewportId;
    void *m_window = nullptr;
    bool m_constructionFlag = false;
};
