// The graphics-system view as the drawing interface knows it, and its device rectangles.
#pragma once

#include "PvGraphicsExport.h"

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

    KtGsView() = default;
    virtual ~KtGsView();

    /// The database viewport the view shows changed: the view takes over what the object's
    /// change flags mark. Nothing here; the graphics system's view does it.
    virtual void onDbViewportModify(KtDbViewportImp *viewport) { (void)viewport; }

    virtual void onDbViewportModify(KtDbViewportTableRecordImp *record) { (void)record; }

    KtGsView(const KtGsView &) = delete;
    KtGsView &operator=(const KtGsView &) = delete;
};
