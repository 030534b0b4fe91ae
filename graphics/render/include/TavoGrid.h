// The drawing grid of a graphics view and the settings of one of its drawings.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtGiDrawable.h"
#include "PvGrMatrix3d.h"
#include "PvGraphicsExport.h"

#include <cstdint>

class KtDbDatabase;
class KtDbViewport;
class KtDbViewportTableRecord;
class KtGeExtents3d;
class PvGsViewImpl;

/// Everything one grid drawing needs, gathered afresh from the viewport object, the view and
/// the drawing for every viewport drawing. Lengths are world units; grid coordinates are those
/// of the system gridMatrix maps to world coordinates.
struct GridContext
{
    /// A rectangle as minimum x, minimum y, maximum x, maximum y.
    struct Rect
    {
        double minX;
        double minY;
        double maxX;
        double maxY;
    };

    GridContext();

    /// Grid coordinates to world coordinates.
    PvGrMatrix3d gridMatrix;
    /// The view's viewport in device coordinates.
    Rect dcRect;
    /// The area to fill with grid lines, in grid coordinates.
    Rect gridRect;
    KtGeVector3d viewDirection;
    /// The current UCS of the view.
    KtGePoint3d ucsOrigin;
    KtGeVector3d ucsXAxis;
    KtGeVector3d ucsYAxis;
    KtGeVector3d ucsZAxis;
    /// The drawing limits, z = 0.
    KtGePoint3d limitsMin;
    KtGePoint3d limitsMax;
    /// Grid coordinates of the first and last minor and major lines in x and in y.
    double minorXFirst;
    double minorXLast;
    double minorYFirst;
    double minorYLast;
    double majorXFirst;
    double majorXLast;
    double majorYFirst;
    double majorYLast;
    /// The distance between neighbouring grid lines.
    KtGeVector2d gridSpacing;
    KtGeVector2d snapSpacing;
    /// The view's snap base in UCS coordinates.
    KtGePoint2d snapBase;
    /// Radians, in [0, 2 pi).
    double snapAngle;
    /// Along the UCS z axis.
    double elevation;
    /// A layout tab is current (tilemode off).
    bool layoutActive;
    /// The grid covers the drawing limits only.
    bool boundToLimits;
    /// The spacing adapts to the zoom.
    bool adaptive;
    /// Adaptive spacing never goes below the grid spacing.
    bool subdivisionRestricted;
    /// The UCS plane is seen nearly edge-on: nothing is drawn.
    bool edgeOn;
    KtCmEntityColor xAxisColor;
    KtCmEntityColor yAxisColor;
    KtCmEntityColor majorColor;
    KtCmEntityColor minorColor;
    /// Every gridMajor-th line is a major line.
    std::int16_t gridMajor;
};

/// The grid of one view: thin lines in the plane of the view's UCS, every gridMajor-th line
/// stronger and the positive x and y axes in colours of their own, drawn as two-point eye
/// polylines through a viewport draw. It keeps nothing between drawings. Owned by its view,
/// which it does not own.
class PVGRAPHICS_EXPORT TavoGrid : public KtGiDrawable
{
    KTRX_DECLARE_CLASS(TavoGrid)
public:
    /// Attribute bits answered by setAttributes.
    enum AttributeBits : std::uint32_t { kGridShown = 8, kGridHidden = 16 };

    explicit TavoGrid(PvGsViewImpl *view);
    TavoGrid(const TavoGrid &) = delete;
    TavoGrid &operator=(const TavoGrid &) = delete;
    ~TavoGrid() override;

    /// kGridShown when the view's grid is on, kGridHidden otherwise; traits are not touched.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;
    /// What the world draw's regenAbort answers, so that the viewport drawing follows unless
    /// the regeneration is aborted.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// Draws the grid of the viewport object being drawn when it belongs to this grid's view,
    /// the view's grid is on and the view shows model space; otherwise nothing.
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    /// false.
    bool isPersistent() const override;
    /// The null id.
    KtDbObjectId id() const override;
    void setGsNode(KtGsNode *node) override;
    KtGsNode *gsNode() const override;

    PvGsViewImpl *view() const { return m_view; }

    /// Fills context from a paper-space viewport entity and the view; the entity's grid takes
    /// the lighter colours. The entity is open for read.
    void updateContext(GridContext &context, const KtDbViewport &viewport) const;
    /// Fills context from a tiled viewport's record and the view, keeping the initial colours.
    void updateContext(GridContext &context, const KtDbViewportTableRecord &record) const;
    /// Emits the grid of context through viewportDraw; nothing when the plane is edge-on or
    /// calculateGridRect answers false.
    void generate(KtGiViewportDraw *viewportDraw, GridContext &context) const;
    /// Computes gridRect, the final spacings and the line ranges of context; false when no grid
    /// is to be drawn (a failed projection, limits outside the view or seen edge-on, or more
    /// than 220 cells across and up together).
    bool calculateGridRect(GridContext &context) const;
    /// The world box of the four corners projected along the view direction onto the grid
    /// plane, into extents; false when a corner does not meet the plane.
    bool vportWcsCornerProject2GridUcsPlane(const GridContext &context,
                                            const KtGePoint3d corners[4],
                                            KtGeExtents3d &extents) const;
    /// True when the UCS z axis is within 2.5 degrees of perpendicular to the view direction,
    /// measured about the view's up vector.
    bool isGridUCSXYPlanAlmostPerpendicularToRpPlane(const KtGeVector3d &ucsZAxis,
                                                     const KtGeVector3d &viewDirection) const;
    /// True when the UCS z axis is within 2.5 degrees of perpendicular to the world z axis.
    static bool isGridUCSXYPlanAlmostPerpendicularToWcsXYPlane(const KtGeVector3d &ucsZAxis);

private:
    /// What the view and the drawing give: the snap angle and base, the viewport, the limits
    /// and, from those, the grid matrix.
    void completeContext(GridContext &context, const KtDbDatabase *database) const;

    PvGsViewImpl *m_view;
    KtGsNode *m_gsNode = nullptr;
};
