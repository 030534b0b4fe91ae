#pragma once

// A polygon that hides what lies behind it: a raster image without a picture.

#include "KtDbRasterImage.h"

class KtGeBoundedPlane;
class KtGeMatrix2d;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// A closed polygon filled with the background colour, with or without its frame. It keeps the
/// raster image's orientation and clip boundary (the polygon, in the coordinates of a picture of
/// one by one pixel) but has no definition and ignores display options. Whether frames show is
/// set for the whole drawing by its wipeout variables.
class PVDATABASE_EXPORT KtDbWipeout : public KtDbRasterImage
{
    KTRX_DECLARE_CLASS(KtDbWipeout)
public:
    KtDbWipeout();
    ~KtDbWipeout() override;

    using KtDbRasterImage::getPlane;

    /// Sets orientation and polygon from a closed world polygon (last point equal to the first):
    /// the plane's normal (exactly +Z when along the z axis either way) and the bounding
    /// rectangle of the points in that plane. Nothing changes when no normal can be found.
    void setBoundary(const KtArray<KtGePoint3d> &boundary);
    /// A wipeout in a database gives its id; else it goes to the current space of the working
    /// database with that status.
    Tavo::ErrorStatus append(KtDbObjectId &id);
    /// Wipeouts have no definition: nothing is made. eOk.
    static Tavo::ErrorStatus createImageDefinition();
    /// Puts the points into the unit picture: corner gets the box's minimum and scale its larger
    /// side; each point becomes ((x − min x) / scale − 0.5, (y − min y) / scale − 0.5), y negated
    /// with flipY. eInvalidInput for no points.
    static Tavo::ErrorStatus fitPointsToImage(KtArray<KtGePoint2d> &points, KtGePoint2d &corner,
                                              double &scale, bool flipY = true);
    /// Whether the drawing's wipeout variables show frames; false without them.
    bool frame() const;
    /// Switches the frames of all wipeouts of the drawing, creating its wipeout variables when
    /// missing; 0 on success, 1 when they cannot be opened.
    Tavo::ErrorStatus setFrame(bool show);
    /// The variables exist and their frame setting equals 1 minus the lowest bit of the fade.
    bool isHighlighted() const;
    /// The bounded plane of origin, u and v.
    void getPlane(KtGeBoundedPlane &plane) const;
    /// The inverse of an affine 2D matrix.
    KtGeMatrix2d fastMatrixInvert(const KtGeMatrix2d &matrix) const;
    /// The matrix from the screen rectangle of the two corners (origin upper left, y down) to
    /// the pixel system of width × height. eInvalidInput for a rectangle without area.
    Tavo::ErrorStatus setDcToScreen(const KtGePoint2d &lowerLeft, const KtGePoint2d &upperRight,
                                    int width, int height, KtGeMatrix2d &matrix) const;
    /// Each edge i (from point i − 1 to point i) as a polygon of two points with marker i.
    void drawFrame(KtGiViewportDraw *draw, const KtArray<KtGePoint3d> &points) const;
    /// The drawable's extents: the box of the points.
    void setFrameExtents(KtGiWorldDraw *draw, const KtArray<KtGePoint3d> &points) const;

    KtRxObject *clone() const override;
    /// The polygon filled with the background colour and, when frames show, its edges.
    bool worldDraw(KtGiWorldDraw *draw) override;
    void viewportDraw(KtGiViewportDraw *draw) override;
    /// {4BA6860D-ADFA-4EB6-BF88-90132ACAFDFC}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// End points, middles of the edges and the insertion point; eOk.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
};
