// The graphics-system view as the drawing interface knows it, and its device rectangles.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGsDevice.h"
#include "PvGraphicsExport.h"

class KtGiDrawable;
class KtGsModel;
class PvGsViewImpl;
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
    virtual ~KtGsView();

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
    /// This view as the graphics system's own view, or null for a view of another kind.
    virtual const PvGsViewImpl *asViewImpl() const { return nullptr; }
};
