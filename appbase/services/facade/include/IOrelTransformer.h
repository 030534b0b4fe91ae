// The internal interface layer's service of view and UCS transformation matrices.
#pragma once

#include "KtGsView.h"
#include "PvAppBaseExport.h"

class KtDbObjectId;
class KtGeMatrix3d;
class KtGePoint3d;

/// Conversions between world, UCS and screen coordinates of a view, for callers that hold only
/// a KtGsView. A view of another kind than the graphics system's gives the identity (or the
/// point as it came).
class PVAPPBASE_EXPORT IOrelTransformer
{
public:
    virtual ~IOrelTransformer();

    /// The device pixel of a world point, rounded half away from zero; (0, 0) for a null view
    /// or a point off the range of a pixel coordinate.
    virtual KtGsDCPoint UdWcsToScreen(const KtGePoint3d &point, KtGsView *view) = 0;
    /// The view's world-to-device matrix.
    virtual void UdWcsToScreenTransform(KtGeMatrix3d &matrix, KtGsView *view) = 0;
    /// The world-to-UCS matrix of the view's viewport.
    virtual void UdWcsToUcsTransform(KtGeMatrix3d &matrix, KtGsView *view) = 0;
    /// The screen-to-UCS matrix of the view's viewport.
    virtual void UdScreenToUcsTransform(KtGeMatrix3d &matrix, KtGsView *view) = 0;
    /// The UCS point of a device pixel; point is (x, y, 0) of the pixel without a viewport.
    /// Answers point.
    virtual KtGePoint3d &UdScreenToUcsElev(KtGePoint3d &point, const KtGsDCPoint &pixel,
                                           KtGsView *view) = 0;
    /// The UCS-to-world matrix of the viewport of the database viewport id (a viewport entity or
    /// a viewport-configuration record), else of the active view's.
    virtual void UdUcsToWcsTransform(KtGeMatrix3d &matrix, const KtDbObjectId &id) = 0;
    /// The UCS-to-world matrix of the view's viewport.
    virtual void UdUcsToWcsTransform(KtGeMatrix3d &matrix, KtGsView *view) = 0;
};
