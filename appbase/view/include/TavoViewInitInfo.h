// What a graphics-system view is set up with for one viewport.
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class KtDbObject;
class KtDbViewport;
class KtDbViewportTableRecord;
class KtDbViewTableRecord;
class KtGeMatrix3d;
class KtGsView;

/// The camera, device area, border, render mode and visibility of one viewport, as a plain
/// record copied by value. Filled from a viewport record, a named view or a paper-space viewport
/// (initValueWith) and applied to a view by InitializeViewWithInformation.
class PVAPPBASE_EXPORT TavoViewInitInfo
{
public:
    KtGeVector3d viewDirection{0.0, 0.0, 1.0}; ///< from the target towards the camera
    KtGePoint3d target{0.0, 0.0, 0.0};
    KtGePoint2d lowerLeft{0.0, 0.0};  ///< normalised window coordinates, 0 to 1
    KtGePoint2d upperRight{1.0, 1.0}; ///< normalised window coordinates, 0 to 1
    KtGePoint2d center{10.5, 4.5};    ///< view centre in the view's display coordinates
    double twist = 0.0;               ///< radians
    double height = 9.0;              ///< drawing units
    double lensLength = 50.0;         ///< millimetres; filled but not applied to a view
    double deviceWidth = 900.0;       ///< pixels
    double deviceHeight = 700.0;      ///< pixels
    int renderMode = 0;
    bool perspective = false;

    /// Explicit device rectangle of the viewport, pixels, y downwards; used when hasDeviceRect.
    struct DeviceRect
    {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
    } deviceRect;

    std::uint32_t borderColor = 0;
    int borderWeight = 1; ///< pixels
    bool hasDeviceRect = false;
    bool isOn = true;

    TavoViewInitInfo() = default;

    /// Fills the record from object by its exact class: a viewport record, a named view or a
    /// paper-space viewport; any other object (or null) leaves the record unchanged.
    void initValueWith(const KtDbObject *object);
    void initValueWith(const KtDbViewportTableRecord *record);
    void initValueWith(const KtDbViewTableRecord *view);
    /// From a paper-space viewport. The overall viewport (number 1) is set up without twist;
    /// the entity itself is not changed. A viewport without a view and without width keeps the
    /// default device height of 600.
    void initValueWith(const KtDbViewport *viewport);
    /// From a paper-space viewport whose device rectangle is its outline through
    /// paperToDevice (paper space to device pixels); the twist is kept.
    void initValueWith(const KtDbViewport *viewport, const KtGeMatrix3d &paperToDevice);
};

/// Sets view up with info: its corners, device rectangle and border, camera, render mode and
/// visibility; true. The caller gives a non-zero deviceHeight. False, nothing done, for a null
/// view.
PVAPPBASE_EXPORT bool InitializeViewWithInformation(KtGsView *view, const TavoViewInitInfo &info);
