// The state of one replay of display objects into a renderer.
#pragma once

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvGrMatrix3d.h"
#include "PvGrPoint2d.h"
#include "PvGraphicsExport.h"
#include "PvVector.h"

#include <cstdint>
#include <vector>

class ITavoGrRenderer;
class ITavoProcInterrupter;
class PvDoDisplayObject;
class PvGiWorldDrawImpl;
class PvGsEnvironment;
class PvGsViewImpl;

/// What a replay needs besides the display objects: the view, the renderer, the matrices from
/// world and drawing space to device pixels, the viewport and size thresholds for culling, the
/// model-transform stack of nested references, the kind of drawing in force and the traits last
/// applied. Drawing space is the view's 2D limit space in render modes 0 and 1 and world space
/// above. The view (or a caller with a job of its own) fills it and calls setGsView before each
/// replay; display objects and records read and write the public fields as they go.
///
/// The draw info owns its transform stack and its sub-entity filter; everything it points to
/// belongs to others. It is neither copied nor assigned.
class PVGRAPHICS_EXPORT PvDoDrawInfo
{
public:
    /// The traits of the last trait record applied to the renderer.
    struct TraitCache
    {
        KtDbObjectId layer;
        unsigned int style = 0;
        KtCmEntityColor color = KtCmEntityColor(0xC2000000u);
        std::uint32_t transparency = 0; ///< the record's word, unresolved
        /// The fields describe the renderer's current state; cleared when a renderer begins.
        bool valid = false;
        unsigned int flags = 0;
        bool faded = false; ///< grayed or not lit
    };

    PvDoDrawInfo();
    ~PvDoDrawInfo();
    PvDoDrawInfo(const PvDoDrawInfo &) = delete;
    PvDoDrawInfo &operator=(const PvDoDrawInfo &) = delete;

    /// Stores the interrupter and returns the one stored before, for the caller to restore.
    const ITavoProcInterrupter *setInterrupter(const ITavoProcInterrupter *interrupter);

    const ITavoProcInterrupter *getInterrupter() const { return m_pInterrupter; }

    /// An interrupter is stored and answers 1.
    bool isInterrupt() const;

    /// Prepares a replay of the view under the model matrix (the views pass the identity): the
    /// matrices, the viewport clipped to the device, the culling rectangles and the size
    /// thresholds. A null view changes nothing.
    void setGsView(PvGsViewImpl *view, const KtGeMatrix3d &model);
    /// Recomputes the outer and inner rectangles (the viewport grown and shrunk by half a pixel)
    /// in the space from which the matrix maps to device pixels.
    void prePareCurScreenRectVir(const PvGrMatrix3d &toDevice);

    /// Where the box (drawing space) lies: 0 outside the viewport, 1 wholly inside, 2 partly
    /// inside; small tells whether it is below the size thresholds.
    int isDoInView(const KtGePoint3d &min, const KtGePoint3d &max, bool &small) const;
    /// The same for integer corners; the drawing-space method only outside a 3D highlight.
    int isSimpleDoInView(const PvGrPoint2d<int> &min, const PvGrPoint2d<int> &max,
                         bool &small) const;
    int isSimpleDoInView(const PvGrPoint2d<int> &min, const PvGrPoint2d<int> &max) const;

    /// Opens a nested model transform: the accumulated transform goes on the stack and the
    /// drawing-to-device matrix follows it; the renderer prepares again.
    void pushModelTransform(const KtGeMatrix3d &matrix);
    /// Closes the innermost model transform; an empty stack stays empty.
    void popModelTransform();
    /// The accumulated transform on top of the stack, or null when it is empty.
    const PvGrMatrix3d *topModelTransform() const;

    ITavoGrRenderer *renderer = nullptr;
    PvGsViewImpl *view = nullptr;
    KtDbObjectId currentEntity;
    PvDoDisplayObject *currentDisplayObject = nullptr;
    PvGiWorldDrawImpl *worldDraw = nullptr;
    /// The viewport grown by half a pixel, in drawing space.
    KtGePoint3d outerMin;
    KtGePoint3d outerMax;
    /// The viewport shrunk by half a pixel, in drawing space.
    KtGePoint3d innerMin;
    KtGePoint3d innerMax;
    PvGrMatrix3d worldToDevice;
    /// Drawing space, under the current model transform, to device pixels.
    PvGrMatrix3d drawingToDevice;
    /// The integer part of 1.5 device pixels in x, measured in drawing space.
    int smallSizeInDrawing = 1;
    /// 1.5 device pixels in x, measured in world space.
    double worldPixelSize = 1.0;
    /// 1.5 times the sum of the absolute components of the normalised view direction.
    double smallSizeInPixels = 1.0;
    /// The viewport in device pixels, clipped to the device.
    double viewportMinX = 0.0;
    double viewportMinY = 0.0;
    double viewportMaxX = 0.0;
    double viewportMaxY = 0.0;
    /// While only part of the viewport is repainted (device pixels, clipped to the viewport):
    /// boxes wholly outside it are left out as boxes outside the viewport are. What is drawn,
    /// and how, stays as it is.
    bool repaintLimited = false;
    double repaintMinX = 0.0;
    double repaintMinY = 0.0;
    double repaintMaxX = 0.0;
    double repaintMaxY = 0.0;
    /// Extents may be tested in drawing space against the two rectangles (no perspective and
    /// no model transform).
    bool simpleView = true;
    bool plotStylesOff = false;
    bool grayed = false;
    bool lit = true;
    /// When not empty, only records after a trait record whose sub-entity number is listed draw.
    PvVector<int> subEntityFilter;
    /// Set while a view draws one entity by its sub-entities.
    bool subEntityFlag = false;
    bool fillOutlines = false;
    PvGsEnvironment *environment = nullptr;
    PvGrMatrix3d referenceTransform;
    bool degradeDrawn = false;
    bool degradeEnabled = false;
    bool excludeEnabled = false;
    bool layersIgnored = false;
    TraitCache traitCache;
    bool highlight3d = false;
    bool highlightPass = false;
    int highlightMode = 8;
    /// Set by the view for a paint while it has no application viewport.
    bool withoutAppViewport = false;
    /// While a floating viewport that is not the current one paints: the list its display
    /// objects are collected into (the view's). Null otherwise; not owned.
    std::vector<PvDoDisplayObject *> *collectedDisplayObjects = nullptr;

private:
    struct StackEntry
    {
        PvGrMatrix3d matrix;
        StackEntry *below = nullptr;
    };

    /// World to device times the transform (times limit to world in the 2D render modes).
    void updateDrawingToDevice(const PvGrMatrix3d *transform);
    void notifyRenderer();
    int classifyInDevice(KtGePoint3d a, KtGePoint3d b, bool *small) const;
    /// The device rectangle outside which a box is left out: the viewport, within the repaint
    /// limit while one is set.
    void rejectBounds(double &left, double &top, double &right, double &bottom) const;

    bool m_savedSimpleView = true;
    StackEntry *m_pStack = nullptr;
    const ITavoProcInterrupter *m_pInterrupter = nullptr;
};
