// The drawing grid: its context from the viewport object and the view, its rectangle and spacing,
// and its lines.

#include "TavoGrid.h"

#include "KtDbDatabase.h"
#include "KtDbObject.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeContext.h"
#include "KtGeExtents3d.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGsView.h"
#include "PvGsViewImpl.h"
#include "TavoDisplayState.h"
#include "TavoViewport.h"

#include <cmath>
#include <limits>

KTRX_DEFINE_CLASS(TavoGrid, KtGiDrawable, L"TavoGrid", L"AcGiDrawable", 0, 0, 0, nullptr, nullptr,
                  nullptr)

namespace {

constexpr double kGridTwoPi = 6.283185307179586;
constexpr double kGridDegreesPerRadian = 57.29577951308232;
// Within this of 90 or 270 degrees the UCS plane counts as seen edge-on.
constexpr double kGridEdgeOnDegrees = 2.5;
// Spacings and line positions closer than this count as equal (or, for a spacing, as zero).
constexpr double kGridZero = 1e-10;
// More columns plus rows than this and the grid is too dense to be worth drawing.
constexpr unsigned int kGridMaxCells = 220;
// Restricted adaptive spacing coarsens at most this many times before it gives up.
constexpr int kGridMaxCoarsenings = 5;
// An adaptive grid without restriction is refined until this many cells fit across.
constexpr double kGridMinCellsAcross = 10.0;
// A matrix whose determinant is no larger than this has no inverse: no grid can be placed.
constexpr double kGridSingular = std::numeric_limits<double>::min();

// The angle in [0, 2 pi); one too large to have a fraction (or infinite) is 0.
double gridNormalizeAngle(double angle)
{
    if (angle - 1.0 == angle)
        return 0.0;
    angle -= kGridTwoPi * std::trunc(angle / kGridTwoPi);
    if (angle < 0.0)
        angle += kGridTwoPi;
    if (angle >= kGridTwoPi)
        angle -= kGridTwoPi;
    return angle;
}

// True when the angle from vector to other, seen about reference, lies within the edge-on band
// around 90 or 270 degrees.
bool gridIsAlmostPerpendicular(const KtGeVector3d &vector, const KtGeVector3d &other,
                               const KtGeVector3d &reference)
{
    const double degrees =
            gridNormalizeAngle(vector.angleTo(other, reference)) * kGridDegreesPerRadian;
    return std::fabs(90.0 - degrees) < kGridEdgeOnDegrees
           || std::fabs(270.0 - degrees) < kGridEdgeOnDegrees;
}

// The count of cells is truncated to a 32-bit integer and compared unsigned, so a negative
// count, or one beyond 32 bits, is too many as well. Done in doubles: a NaN or out-of-range
// value must not reach the integer conversion.
bool gridTooManyCells(double count)
{
    if (!(count > -1.0 && count < 2147483648.0))
        return true;
    return static_cast<unsigned int>(static_cast<int>(count)) > kGridMaxCells;
}

bool gridIsZero(double value)
{
    return std::fabs(value) <= kGridZero;
}

// A major factor of 0 would make the major spacing 0 and every range below it undefined (a
// division by zero); such a grid is drawn with every line minor, as with a factor of 1.
double gridMajorFactor(const GridContext &context)
{
    return context.gridMajor == 0 ? 1.0 : double(context.gridMajor);
}

// Each of red, green and blue halfway from c towards the background, halves rounded up.
unsigned char gridBlendHalf(unsigned char colour, unsigned char background)
{
    const double value = colour + (double(background) - colour) * 0.5;
    const double whole = std::floor(value);
    return static_cast<unsigned char>(whole + (value - whole >= 0.5 ? 1.0 : 0.0));
}

// Draws a two-point line between grid points (x0, y0) and (x1, y1).
void gridLine(KtGiViewportDraw *draw, const PvGrMatrix3d &toEye, double x0, double y0, double x1,
              double y1)
{
    const KtGePoint3d points[2] = {toEye * KtGePoint3d(x0, y0, 0.0),
                                   toEye * KtGePoint3d(x1, y1, 0.0)};
    (void)draw->geometry().polylineEye(2, points);
}

// Calls line(v) for each minor line position from first to last. With a major factor of 2 or
// more the walk skips the major positions: until it meets the first one it tests each new
// position against the major spacing, then it jumps over every factor-th position. A step
// that no longer moves the position (a spacing lost against large coordinates, or one that is
// not positive) ends the walk instead of looping forever.
template <class Line>
void gridWalkMinor(double first, double last, double spacing, double majorSpacing, int factor,
                   Line line)
{
    bool counting = false;
    int sinceMajor = 0;
    for (double v = first; v <= last;) {
        line(v);
        double next = v + spacing;
        if (factor >= 2) {
            if (!counting) {
                double whole = 0.0;
                if (std::fabs(std::modf(next / majorSpacing, &whole)) <= kGridZero) {
                    next += spacing;
                    counting = true;
                    sinceMajor = 0;
                }
            } else if (++sinceMajor == factor - 1) {
                sinceMajor = 0;
                next += spacing;
            }
        }
        if (!(next > v))
            break;
        v = next;
    }
}

// Calls line(v) from first to last in steps of spacing; the same guard as the minor walk.
template <class Line> void gridWalkMajor(double first, double last, double spacing, Line line)
{
    for (double v = first; v <= last;) {
        line(v);
        const double next = v + spacing;
        if (!(next > v))
            break;
        v = next;
    }
}

} // namespace

GridContext::GridContext()
    : dcRect{0.0, 0.0, 900.0, 600.0},
      gridRect{0.0, 0.0, 0.0, 0.0},
      viewDirection(0.0, 0.0, 1.0),
      ucsOrigin(KtGePoint3d::kOrigin),
      ucsXAxis(KtGeVector3d::kXAxis),
      ucsYAxis(KtGeVector3d::kYAxis),
      ucsZAxis(KtGeVector3d::kZAxis),
      minorXFirst(0.0),
      minorXLast(0.0),
      minorYFirst(0.0),
      minorYLast(0.0),
      majorXFirst(0.0),
      majorXLast(0.0),
      majorYFirst(0.0),
      majorYLast(0.0),
      gridSpacing(10.0, 10.0),
      snapSpacing(10.0, 10.0),
      snapBase(0.0, 0.0),
      snapAngle(0.0),
      elevation(0.0),
      layoutActive(false),
      boundToLimits(false),
      adaptive(false),
      subdivisionRestricted(false),
      edgeOn(false),
      gridMajor(5)
{
    (void)xAxisColor.setRGB(100, 0, 0);
    (void)yAxisColor.setRGB(0, 100, 0);
    (void)majorColor.setRGB(45, 45, 45);
    (void)minorColor.setRGB(28, 28, 28);
}

TavoGrid::TavoGrid(PvGsViewImpl *view) : m_view(view) {}

TavoGrid::~TavoGrid() = default;

std::uint32_t TavoGrid::setAttributes(KtGiDrawableTraits *)
{
    return m_view && m_view->gridOn() ? kGridShown : kGridHidden;
}

bool TavoGrid::worldDraw(KtGiWorldDraw *worldDraw)
{
    return !worldDraw || worldDraw->regenAbort();
}

void TavoGrid::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    // A view that shows paper space has no grid.
    if (!viewportDraw || !m_view || !m_view->gridOn() || m_view->viewingSpace() != 0)
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, viewportDraw->viewportObjectId(), KtDb::kForRead, false)
                != Tavo::eOk
        || !object)
        return;
    const KtGsView *mine = m_view;
    GridContext context;
    bool draw = false;
    if (const KtDbViewport *viewport = KtDbViewport::cast(object)) {
        if (viewport->getGsView() == mine) {
            updateContext(context, *viewport);
            draw = true;
        }
    } else if (const KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object)) {
        if (record->gsView() == mine) {
            updateContext(context, *record);
            draw = true;
        }
    }
    (void)object->close();
    if (draw)
        generate(viewportDraw, context);
}

bool TavoGrid::isPersistent() const
{
    return false;
}

KtDbObjectId TavoGrid::id() const
{
    return KtDbObjectId::kNull;
}

void TavoGrid::setGsNode(KtGsNode *node)
{
    m_gsNode = node;
}

KtGsNode *TavoGrid::gsNode() const
{
    return m_gsNode;
}

void TavoGrid::updateContext(GridContext &context, const KtDbViewport &viewport) const
{
    const KtGeVector2d grid = viewport.gridIncrement();
    const KtGeVector2d snap = viewport.snapIncrement();
    context.gridSpacing = grid;
    context.snapSpacing = snap;
    if (m_view && m_view->getTavoViewport())
        m_view->getTavoViewport()->getUCS(context.ucsOrigin, context.ucsXAxis, context.ucsYAxis,
                                          context.ucsZAxis);
    context.viewDirection = viewport.viewDirection();
    if (isGridUCSXYPlanAlmostPerpendicularToRpPlane(context.ucsZAxis, context.viewDirection)) {
        context.edgeOn = true;
        return;
    }
    context.elevation = viewport.elevation();
    // The entity stores the factor unsigned; the context keeps the 16-bit pattern signed.
    context.gridMajor = static_cast<std::int16_t>(viewport.gridMajor());
    context.adaptive = viewport.isGridAdaptive();
    context.boundToLimits = viewport.isGridBoundToLimits();
    context.subdivisionRestricted = viewport.isGridSubdivisionRestricted();
    const KtDbDatabase *database = viewport.database();
    context.layoutActive = database && !database->tilemode();
    completeContext(context, database);
    // A paper-space viewport's grid lies on the sheet: lighter colours than model space's.
    (void)context.majorColor.setRGB(160, 160, 160);
    (void)context.minorColor.setRGB(195, 195, 195);
    (void)context.xAxisColor.setRGB(150, 0, 0);
    (void)context.yAxisColor.setRGB(0, 150, 0);
}

void TavoGrid::updateContext(GridContext &context, const KtDbViewportTableRecord &record) const
{
    const KtGePoint2d grid = record.gridIncrements();
    const KtGePoint2d snap = record.snapIncrements();
    context.gridSpacing = KtGeVector2d(grid.x, grid.y);
    context.snapSpacing = KtGeVector2d(snap.x, snap.y);
    if (m_view && m_view->getTavoViewport())
        m_view->getTavoViewport()->getUCS(context.ucsOrigin, context.ucsXAxis, context.ucsYAxis,
                                          context.ucsZAxis);
    context.viewDirection = record.viewDirection();
    if (isGridUCSXYPlanAlmostPerpendicularToRpPlane(context.ucsZAxis, context.viewDirection)) {
        context.edgeOn = true;
        return;
    }
    context.elevation = record.elevation();
    context.gridMajor = record.gridMajor();
    context.adaptive = record.isGridAdaptive();
    context.boundToLimits = record.isGridBoundToLimits();
    context.subdivisionRestricted = record.isGridSubdivisionRestricted();
    const KtDbDatabase *database = record.database();
    context.layoutActive = database && !database->tilemode();
    completeContext(context, database);
}

void TavoGrid::completeContext(GridContext &context, const KtDbDatabase *database) const
{
    if (m_view) {
        context.snapAngle = gridNormalizeAngle(m_view->snapAngle());
        KtGsDCRectDouble rect;
        m_view->getViewport(rect);
        context.dcRect = {rect.m_min.x, rect.m_min.y, rect.m_max.x, rect.m_max.y};
        if (const KtGePoint2d *base = m_view->snapBase())
            context.snapBase = *base;
    }
    if (database) {
        const KtGePoint2d limitsMin = database->limmin();
        const KtGePoint2d limitsMax = database->limmax();
        context.limitsMin = KtGePoint3d(limitsMin.x, limitsMin.y, 0.0);
        context.limitsMax = KtGePoint3d(limitsMax.x, limitsMax.y, 0.0);
    }
    // Grid coordinates: UCS coordinates moved to the snap base, lifted by the elevation and
    // turned by the snap angle.
    const KtGePoint3d origin = context.ucsOrigin + context.ucsZAxis * context.elevation
                               + context.ucsXAxis * context.snapBase.x
                               + context.ucsYAxis * context.snapBase.y;
    KtGeMatrix3d matrix;
    matrix.setCoordSystem(origin, context.ucsXAxis, context.ucsYAxis, context.ucsZAxis);
    matrix *= KtGeMatrix3d::rotation(context.snapAngle, KtGeVector3d::kZAxis, KtGePoint3d::kOrigin);
    context.gridMatrix = matrix;
}

bool TavoGrid::isGridUCSXYPlanAlmostPerpendicularToRpPlane(const KtGeVector3d &ucsZAxis,
                                                           const KtGeVector3d &viewDirection) const
{
    KtGeVector3d up = m_view ? m_view->upVector() : KtGeVector3d::kYAxis;
    up.normalize();
    const KtGeVector3d reference = up.crossProduct(viewDirection).normal();
    return gridIsAlmostPerpendicular(viewDirection, ucsZAxis, reference);
}

bool TavoGrid::isGridUCSXYPlanAlmostPerpendicularToWcsXYPlane(const KtGeVector3d &ucsZAxis)
{
    return gridIsAlmostPerpendicular(KtGeVector3d::kZAxis, ucsZAxis, KtGeVector3d::kYAxis);
}

bool TavoGrid::vportWcsCornerProject2GridUcsPlane(const GridContext &context,
                                                  const KtGePoint3d corners[4],
                                                  KtGeExtents3d &extents) const
{
    const KtGePlane plane(context.ucsOrigin + context.ucsZAxis * context.elevation,
                          context.ucsZAxis);
    KtGeExtents3d box;
    for (int i = 0; i < 4; ++i) {
        KtGePoint3d onPlane;
        if (!plane.intersectWith(KtGeLine3d(corners[i], context.viewDirection), onPlane,
                                 KtGeContext::gTol))
            return false;
        box.addPoint(onPlane);
    }
    extents = box;
    return true;
}

bool TavoGrid::calculateGridRect(GridContext &context) const
{
    if (!m_view)
        return false;
    // The visible box: the viewport's corners in world coordinates, projected onto the grid
    // plane and taken into grid coordinates.
    KtGeMatrix3d deviceToWorld;
    if (!m_view->worldToDeviceMatrix().inverse(deviceToWorld, kGridSingular))
        return false;
    const GridContext::Rect &dc = context.dcRect;
    KtGePoint3d corners[4] = {
            KtGePoint3d(dc.minX, dc.minY, 0.0), KtGePoint3d(dc.maxX, dc.minY, 0.0),
            KtGePoint3d(dc.maxX, dc.maxY, 0.0), KtGePoint3d(dc.minX, dc.maxY, 0.0)};
    for (KtGePoint3d &corner : corners)
        corner.transformBy(deviceToWorld);
    KtGeExtents3d worldBox;
    if (!vportWcsCornerProject2GridUcsPlane(context, corners, worldBox))
        return false;
    KtGeMatrix3d worldToGrid;
    if (!context.gridMatrix.m_matrix.inverse(worldToGrid, kGridSingular))
        return false;
    KtGeExtents3d box;
    if (!transformExtents(worldBox, worldToGrid, box))
        return false;

    if (context.boundToLimits) {
        if (isGridUCSXYPlanAlmostPerpendicularToWcsXYPlane(context.ucsZAxis))
            return false;
        const KtGePlane plane(context.ucsOrigin + context.ucsZAxis * context.elevation,
                              context.ucsZAxis);
        const KtGePoint3d &lo = context.limitsMin;
        const KtGePoint3d &hi = context.limitsMax;
        const KtGePoint3d limits[4] = {KtGePoint3d(lo.x, lo.y, 0.0), KtGePoint3d(hi.x, hi.y, 0.0),
                                       KtGePoint3d(lo.x, hi.y, 0.0), KtGePoint3d(hi.x, lo.y, 0.0)};
        KtGeExtents3d limitsBox;
        for (const KtGePoint3d &corner : limits) {
            KtGePoint3d onPlane;
            if (!plane.intersectWith(KtGeLine3d(corner, KtGeVector3d::kZAxis), onPlane,
                                     KtGeContext::gTol))
                return false;
            onPlane.transformBy(worldToGrid);
            limitsBox.addPoint(onPlane);
        }
        const double tol = KtGeContext::gTol.pointTol();
        const KtGePoint3d &lmin = limitsBox.minPoint();
        const KtGePoint3d &lmax = limitsBox.maxPoint();
        const KtGePoint3d &vmin = box.minPoint();
        const KtGePoint3d &vmax = box.maxPoint();
        if (lmin.x > vmax.x + tol || lmax.x < vmin.x - tol || lmin.y > vmax.y + tol
            || lmax.y < vmin.y - tol)
            return false;
        // The whole limits are covered, also where they reach beyond the view.
        box = limitsBox;
    }

    double &sx = context.gridSpacing.x;
    double &sy = context.gridSpacing.y;
    if (!context.layoutActive && (gridIsZero(sx) || gridIsZero(sy))) {
        sx = context.snapSpacing.x;
        sy = context.snapSpacing.y;
    }
    if (gridIsZero(sx) || gridIsZero(sy)) {
        sx = 5.0;
        sy = 5.0;
    }

    const double width = box.maxPoint().x - box.minPoint().x;
    const double height = box.maxPoint().y - box.minPoint().y;
    if (context.adaptive) {
        const double factor = context.gridMajor < 2 ? 2.0 : double(context.gridMajor);
        if (context.subdivisionRestricted) {
            for (int coarsened = 0; gridTooManyCells(width / sx + height / sy); ++coarsened) {
                sx *= factor;
                sy *= factor;
                if (coarsened == kGridMaxCoarsenings)
                    return false;
            }
        } else {
            // Dividing ends at the latest when the spacing underflows to zero.
            while (kGridMinCellsAcross * sx > width) {
                sx /= factor;
                sy /= factor;
            }
        }
    }
    if (gridTooManyCells(width / sx + height / sy))
        return false;

    const double majorX = sx * gridMajorFactor(context);
    const double majorY = sy * gridMajorFactor(context);
    const double minX = box.minPoint().x;
    const double minY = box.minPoint().y;
    const double maxX = box.maxPoint().x;
    const double maxY = box.maxPoint().y;
    if (context.boundToLimits) {
        context.gridRect = {minX, minY, maxX, maxY};
        context.majorXFirst = majorX * std::ceil(minX / majorX);
        context.majorXLast = majorX * std::floor(maxX / majorX);
        context.majorYFirst = majorY * std::ceil(minY / majorY);
        context.majorYLast = majorY * std::floor(maxY / majorY);
        context.minorXFirst = sx * std::ceil(minX / sx);
        context.minorXLast = sx * std::floor(maxX / sx);
        context.minorYFirst = sy * std::ceil(minY / sy);
        context.minorYLast = sy * std::floor(maxY / sy);
        if (std::fabs(context.minorXFirst - context.majorXFirst) <= kGridZero)
            context.minorXFirst += sx;
        if (std::fabs(context.minorXLast - context.majorXLast) <= kGridZero)
            context.minorXLast -= sx;
        if (std::fabs(context.minorYFirst - context.majorYFirst) <= kGridZero)
            context.minorYFirst += sy;
        if (std::fabs(context.minorYLast - context.majorYLast) <= kGridZero)
            context.minorYLast -= sy;
        return true;
    }
    // One major cell beyond the visible box on every side, so that panning a little shows no
    // edge. The integer parts are taken in doubles: the quotients may exceed any integer type.
    context.gridRect = {
            (std::trunc(minX / majorX) - 1.0) * majorX, (std::trunc(minY / majorY) - 1.0) * majorY,
            (std::trunc(maxX / majorX) + 1.0) * majorX, (std::trunc(maxY / majorY) + 1.0) * majorY};
    context.majorXFirst = context.gridRect.minX;
    context.majorXLast = context.gridRect.maxX;
    context.majorYFirst = context.gridRect.minY;
    context.majorYLast = context.gridRect.maxY;
    context.minorXFirst = context.gridRect.minX + sx;
    context.minorXLast = context.gridRect.maxX - sx;
    context.minorYFirst = context.gridRect.minY + sy;
    context.minorYLast = context.gridRect.maxY - sy;
    return true;
}

void TavoGrid::generate(KtGiViewportDraw *viewportDraw, GridContext &context) const
{
    if (!viewportDraw || context.edgeOn || !calculateGridRect(context))
        return;
    KtGeMatrix3d worldToEye;
    viewportDraw->viewport().getWorldToEyeTransform(worldToEye);
    const PvGrMatrix3d toEye(worldToEye * context.gridMatrix.m_matrix);
    KtGiSubEntityTraits &traits = viewportDraw->subEntityTraits();
    const GridContext::Rect &rect = context.gridRect;
    const double sx = context.gridSpacing.x;
    const double sy = context.gridSpacing.y;
    const double majorX = sx * gridMajorFactor(context);
    const double majorY = sy * gridMajorFactor(context);
    const int factor = context.gridMajor;

    // Minor lines fade halfway into the model-space background.
    const std::uint32_t background = getBKGColor(true);
    KtCmEntityColor minor;
    (void)minor.setRGB(gridBlendHalf(context.minorColor.red(), (background >> 16) & 0xFF),
                       gridBlendHalf(context.minorColor.green(), (background >> 8) & 0xFF),
                       gridBlendHalf(context.minorColor.blue(), background & 0xFF));
    traits.setLineWeight(KtDb::kLnWt000);
    traits.setTrueColor(minor);
    gridWalkMinor(context.minorYFirst, context.minorYLast, sy, majorY, factor,
                  [&](double y) { gridLine(viewportDraw, toEye, rect.minX, y, rect.maxX, y); });
    gridWalkMinor(context.minorXFirst, context.minorXLast, sx, majorX, factor,
                  [&](double x) { gridLine(viewportDraw, toEye, x, rect.minY, x, rect.maxY); });

    if (factor >= 2) {
        traits.setTrueColor(context.majorColor);
        gridWalkMajor(context.majorYFirst, context.majorYLast, majorY,
                      [&](double y) { gridLine(viewportDraw, toEye, rect.minX, y, rect.maxX, y); });
        // Limits rarely fall on major lines: their edges are drawn as major lines too.
        if (context.boundToLimits) {
            if (std::fabs(rect.minY - context.majorYFirst) > kGridZero)
                gridLine(viewportDraw, toEye, rect.minX, rect.minY, rect.maxX, rect.minY);
            if (std::fabs(rect.maxY - context.majorYLast) > kGridZero)
                gridLine(viewportDraw, toEye, rect.minX, rect.maxY, rect.maxX, rect.maxY);
        }
        gridWalkMajor(context.majorXFirst, context.majorXLast, majorX,
                      [&](double x) { gridLine(viewportDraw, toEye, x, rect.minY, x, rect.maxY); });
        if (context.boundToLimits) {
            if (std::fabs(rect.minX - context.majorXFirst) > kGridZero)
                gridLine(viewportDraw, toEye, rect.minX, rect.minY, rect.minX, rect.maxY);
            if (std::fabs(rect.maxX - context.majorXLast) > kGridZero)
                gridLine(viewportDraw, toEye, rect.maxX, rect.minY, rect.maxX, rect.maxY);
        }
    }

    // Only the positive half-axes, from the grid origin wherever it lies.
    traits.setTrueColor(context.xAxisColor);
    gridLine(viewportDraw, toEye, 0.0, 0.0, rect.maxX, 0.0);
    traits.setTrueColor(context.yAxisColor);
    gridLine(viewportDraw, toEye, 0.0, 0.0, 0.0, rect.maxY);
}
