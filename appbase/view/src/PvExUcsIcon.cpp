// The UCS icon one view shows: its glyphs in icon units, carried into eye coordinates.
#include "PvExUcsIcon.h"

#include "KtGeMatrix3d.h"
#include "KtGiDrawableTraits.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

KTRX_DEFINE_CLASS(PvExUcsIcon, KtGiDrawable, L"PvExUcsIcon", L"AcGiDrawable", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {

// The tripod's axes are this long in icon units; a size of 100 per cent makes them the view's
// smaller side.
constexpr double kAxisLength = 72.0;

struct Glyph2d
{
    double x;
    double y;
};

} // namespace

// Collects segments in eye coordinates: through M for points of the UCS plane, or from an anchor
// carried through M with offsets scaled by S in eye space for glyphs that face the screen.
struct PvExUcsIcon::Builder
{
    // Carries icon units all the way to eye coordinates, size included.
    KtGeMatrix3d m;
    double scale = 1.0;
    // Two entries make one segment, start then end, and nothing joins one pair to the next;
    // render() walks the list in steps of two.
    std::vector<KtGePoint3d> points;

    Builder() { points.reserve(64); }

    KtGePoint3d carry(double x, double y, double z = 0.0) const { return m * KtGePoint3d(x, y, z); }

    void segment(const KtGePoint3d &a, const KtGePoint3d &b)
    {
        points.push_back(a);
        points.push_back(b);
    }

    void segment(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        segment(carry(x0, y0, z0), carry(x1, y1, z1));
    }

    // Joins the vertices in order, so n vertices give n - 1 segments and a single one gives none.
    // A closed outline has to repeat its first vertex at the end.
    void line(std::initializer_list<Glyph2d> glyph)
    {
        const Glyph2d *previous = nullptr;
        for (const Glyph2d &p : glyph) {
            if (previous)
                segment(carry(previous->x, previous->y), carry(p.x, p.y));
            previous = &p;
        }
    }

    void line3d(std::initializer_list<KtGePoint3d> glyph)
    {
        const KtGePoint3d *previous = nullptr;
        for (const KtGePoint3d &p : glyph) {
            if (previous)
                segment(carry(previous->x, previous->y, previous->z), carry(p.x, p.y, p.z));
            previous = &p;
        }
    }

    // The offset is added after the anchor has been carried into eye space, so the glyph stays
    // upright however the UCS is turned. z stays at the anchor's depth.
    KtGePoint3d facing(const KtGePoint3d &anchor, const Glyph2d &offset) const
    {
        return KtGePoint3d(anchor.x + offset.x * scale, anchor.y + offset.y * scale, anchor.z);
    }

    void facingSegment(const KtGePoint3d &anchor, const Glyph2d &a, const Glyph2d &b)
    {
        segment(facing(anchor, a), facing(anchor, b));
    }

    void facingLine(const KtGePoint3d &anchor, std::initializer_list<Glyph2d> glyph)
    {
        const Glyph2d *previous = nullptr;
        for (const Glyph2d &p : glyph) {
            if (previous)
                facingSegment(anchor, *previous, p);
            previous = &p;
        }
    }
};

// Returns a new object that the caller takes over. The UCS and the visible area are not among the
// arguments and come through setUcs and setVisibleArea.
PvExUcsIcon *PvExUcsIcon::createObject(UcsIconStyle style, UcsIconFlags motions, std::uint16_t size,
                                       std::uint16_t color, std::uint16_t weight)
{
    auto *icon = new PvExUcsIcon;
    icon->m_style = style;
    icon->m_motions = motions;
    icon->m_size = size;
    icon->m_color = color;
    icon->m_weight = weight;
    return icon;
}

PvExUcsIcon::~PvExUcsIcon() = default;

std::uint32_t PvExUcsIcon::setAttributes(KtGiDrawableTraits *traits)
{
    // A hidden icon returns before the traits are touched.
    if (!m_visible)
        return 16;
    if (traits) {
        traits->setColor(m_color);
        // A pixel weight is passed less 256, so a weight of 1 becomes -255.
        traits->setLineWeight(static_cast<KtDb::LineWeight>(int(m_weight) - 256));
        traits->setLayer(KtDbObjectId());
    }
    return m_motions == kPanMotion ? 8 : 256;
}

bool PvExUcsIcon::worldDraw(KtGiWorldDraw *worldDraw)
{
    return worldDraw && worldDraw->regenAbort();
}

bool PvExUcsIcon::isPersistent() const
{
    return false;
}

KtDbObjectId PvExUcsIcon::id() const
{
    return KtDbObjectId();
}

void PvExUcsIcon::setGsNode(KtGsNode *node)
{
    m_gsNode = node;
}

KtGsNode *PvExUcsIcon::gsNode() const
{
    return m_gsNode;
}

// True when the icon has been drawn and the change goes into or out of pure panning, the same
// condition that switches the result of setAttributes. A change between two other motions gives
// false, as does any change before the first draw.
bool PvExUcsIcon::needRegenerateGraphic(UcsIconFlags motions) const
{
    return m_drawn && ((motions == kPanMotion) != (m_motions == kPanMotion));
}

// The axes are stored as given and become the columns of the UCS matrix in viewportDraw, so the
// icon keeps its intended size and shape only with perpendicular unit vectors.
void PvExUcsIcon::setUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                         const KtGeVector3d &yAxis, const KtGeVector3d &zAxis)
{
    m_origin = origin;
    m_xAxis = xAxis;
    m_yAxis = yAxis;
    m_zAxis = zAxis;
}

// adjust() narrows this area in place at every draw and does not widen it, so a view that has
// grown needs this call again.
void PvExUcsIcon::setVisibleArea(const KtGePoint3d &lower, const KtGePoint3d &upper)
{
    m_extMin = lower;
    m_extMax = upper;
}

// Derives the flags and the facing code from the UCS and the view direction. It has to run before
// anything is built, because the style, the letters and the shafts all depend on the flags.
void PvExUcsIcon::update(const KtGiViewport &viewport)
{
    const KtGeVector3d d = viewport.viewDir();
    // The flags start out set and the tests below clear those that do not hold. The early return
    // for a flat icon therefore leaves kEdgeOn set, which viewportDraw reads as the sign to draw
    // the pencil.
    m_flags = m_atOriginRequested ? 0x7F : 0x7D;
    m_facingCode = 1;
    const bool flat = m_style == k2dModel || m_style == k2dPaper || m_style == k3dPaper;
    if (flat && m_zAxis.isPerpendicularTo(d))
        return;
    m_flags &= ~std::uint32_t(kEdgeOn);
    // The small negative limit counts a view along the UCS plane, give or take rounding, as not
    // from below.
    if (m_zAxis.dotProduct(d) >= -1e-10)
        m_flags &= ~std::uint32_t(kFromBelow);
    // Z needs no test of its own, since in a right-handed system it follows from X and Y.
    if (!(m_xAxis.isEqualTo(KtGeVector3d::kXAxis) && m_yAxis.isEqualTo(KtGeVector3d::kYAxis)
          && m_origin.isEqualTo(KtGePoint3d::kOrigin)))
        m_flags &= ~std::uint32_t(kWorldUcs);
    // An axis along the view direction would shrink to a point, so its shaft is dropped. In a plan
    // view of the world system Z points at the viewer, which gives code 1 and clears kShowZ; code
    // 0 means that no axis is along the view.
    if (m_xAxis.isParallelTo(d)) {
        m_facingCode = m_xAxis.isCodirectionalTo(d) ? 5 : 6;
        m_flags &= ~std::uint32_t(kShowX);
    } else if (m_yAxis.isParallelTo(d)) {
        m_facingCode = m_yAxis.isCodirectionalTo(d) ? 3 : 4;
        m_flags &= ~std::uint32_t(kShowY);
    } else if (m_zAxis.isParallelTo(d)) {
        m_facingCode = m_zAxis.isCodirectionalTo(d) ? 1 : 2;
        m_flags &= ~std::uint32_t(kShowZ);
    } else {
        m_facingCode = 0;
    }
}

void PvExUcsIcon::adjust(const KtGiViewport &viewport)
{
    KtGePoint2d lowerLeft;
    KtGePoint2d upperRight;
    viewport.getViewportDcCorners(lowerLeft, upperRight);
    // The result is the overlap of the area with the viewport: an area from 0 to 100 and corners
    // at 10 and 80 leave 10 to 80.
    m_extMin =
            KtGePoint3d(std::max(m_extMin.x, lowerLeft.x), std::max(m_extMin.y, lowerLeft.y), 0.0);
    m_extMax = KtGePoint3d(std::min(m_extMax.x, upperRight.x), std::min(m_extMax.y, upperRight.y),
                           0.0);
}

void PvExUcsIcon::extents(const std::vector<KtGePoint3d> &points, KtGePoint2d &lower,
                          KtGePoint2d &upper)
{
    lower = KtGePoint2d(0.0, 0.0);
    upper = KtGePoint2d(0.0, 0.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const KtGePoint2d p = convert2d(points[i]);
        // The first point seeds both corners. Starting from zero instead would pull the origin
        // into the box: (5,5) and (7,9) have to give a lower corner of (5,5). An empty list keeps
        // the zero box.
        if (i == 0) {
            lower = upper = p;
            continue;
        }
        lower = KtGePoint2d(std::min(lower.x, p.x), std::min(lower.y, p.y));
        upper = KtGePoint2d(std::max(upper.x, p.x), std::max(upper.y, p.y));
    }
}

KtGePoint2d PvExUcsIcon::convert2d(const KtGePoint3d &point)
{
    return KtGePoint2d(point.x, point.y);
}

namespace {

bool ucsIconBoxInside(const std::vector<KtGePoint3d> &points, const KtGePoint3d &lower,
                      const KtGePoint3d &upper)
{
    KtGePoint2d boxMin;
    KtGePoint2d boxMax;
    PvExUcsIcon::extents(points, boxMin, boxMax);
    // The limits are inclusive, so a box that touches the edge counts as inside.
    return boxMin.x >= lower.x && boxMin.y >= lower.y && boxMax.x <= upper.x && boxMax.y <= upper.y;
}

} // namespace

// Each draw runs in a fixed order: flags, choice of style, visible area, segments in eye
// coordinates, then render() to place and send them.
void PvExUcsIcon::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    if (!viewportDraw || viewportDraw->regenAbort())
        return;
    const KtGiViewport &viewport = viewportDraw->viewport();
    update(viewport);

    // Edge-on, the flat icons give way to the broken pencil for this draw only.
    const UcsIconStyle keptStyle = m_style;
    const std::uint16_t keptSize = m_size;
    const bool keptAtOrigin = m_atOriginRequested;
    const bool pencil = (m_flags & kEdgeOn) != 0;
    // The style, the size and the request for the origin are replaced only until the end of this
    // call. A return added between here and the place that restores them would leave the icon a
    // pencil for good.
    if (pencil) {
        m_style = kBrokenPencil;
        m_size = 12;
        // With the request off, render() moves the pencil to the corner of the view.
        m_atOriginRequested = false;
    }

    KtGeMatrix3d worldToEye;
    viewport.getWorldToEyeTransform(worldToEye);
    KtGeMatrix3d eyeToWorld;
    viewport.getEyeToWorldTransform(eyeToWorld);
    adjust(viewport);
    KtGePoint2d lowerLeft;
    KtGePoint2d upperRight;
    viewport.getViewportDcCorners(lowerLeft, upperRight);
    const double w = upperRight.x - lowerLeft.x;
    const double h = upperRight.y - lowerLeft.y;

    // The smaller side along its own axis, measured in the world.
    const KtGeVector3d side = h > w ? KtGeVector3d(w, 0.0, 0.0) : KtGeVector3d(0.0, h, 0.0);
    // 7200 is the axis length of 72 times 100 per cent. A size of 12 in a view whose smaller side
    // is 600 gives a scale of 1, so an axis is 72 long, which is 12 per cent of 600.
    const double scale = double(m_size) * (eyeToWorld * side).length() / 7200.0;

    Builder builder;
    KtGeMatrix3d ucs;
    ucs.setCoordSystem(m_origin, m_xAxis, m_yAxis, m_zAxis);
    // Read from the right: icon units are scaled first, then placed in the UCS, then taken to the
    // eye. The separate scale serves the facing glyphs, whose offsets do not pass through this
    // matrix.
    builder.m = worldToEye * ucs * KtGeMatrix3d::scaling(scale);
    builder.scale = scale;
    if (m_style == k3dModel)
        buildTripod(builder);
    else
        buildFlat(builder);

    render(viewportDraw->geometry(), builder.points);
    if (pencil) {
        m_style = keptStyle;
        m_size = keptSize;
        m_atOriginRequested = keptAtOrigin;
    }
    m_drawn = true;
}

// Builds the icons that lie in the UCS plane, and the pencil. The outlines go through the matrix
// and are foreshortened with the plane.
void PvExUcsIcon::buildFlat(Builder &b)
{
    const bool world = (m_flags & kWorldUcs) != 0;
    switch (m_style) {
    case k2dModel:
        b.line({{0, 56},
                {-15, 41},
                {-10, 41},
                {-10, -10},
                {41, -10},
                {41, -15},
                {56, 0},
                {41, 15},
                {41, 10},
                {10, 10},
                {10, 41},
                {15, 41},
                {0, 56}});
        b.line({{36, 5}, {46, -5}});
        b.line({{46, 5}, {36, -5}});
        b.line({{-4.5, 45}, {0, 40}});
        b.line({{4.5, 45}, {0, 40}});
        b.line({{0, 40}, {0, 35}});
        // The two strokes that close the square at the corner of the arrows are left out when the
        // plane is seen from below.
        if (!(m_flags & kFromBelow))
            b.line({{-10, 10}, {10, 10}, {10, -10}});
        if (world)
            b.line({{-5, 25}, {-5, 15}, {0, 20}, {5, 15}, {5, 25}});
        break;
    case k2dPaper:
        b.line({{-10, 55}, {-10, -10}, {30, -10}, {-10, 55}});
        b.line({{-10, 10}, {10, 10}, {10, -10}});
        b.line({{15, 0}, {20, -5}});
        b.line({{20, 0}, {15, -5}});
        if (world)
            b.line({{-5, 23.75}, {-5, 13.75}, {0, 17.5}, {5, 13.75}, {5, 23.75}});
        break;
    case k3dPaper:
        b.line({{-10, -10}, {30, -10}, {-10, 55}, {-10, -10}});
        if (world)
            b.line({{-10, 0}, {0, 0}, {0, -10}});
        b.line({{-10, 35}, {-5, 30}});
        b.line({{0, 35}, {-5, 30}});
        b.line({{-5, 30}, {-5, 25}});
        b.line({{10, 0}, {20, -10}});
        b.line({{20, 0}, {10, -10}});
        break;
    case kBrokenPencil: {
        // Edge-on the UCS plane collapses to a line, so only the anchor goes through the matrix
        // and the drawing itself is laid out facing the screen.
        const KtGePoint3d anchor = b.carry(0, 0);
        b.facingLine(anchor, {{0, 0}, {74, 0}, {74, 74}, {0, 74}, {0, 0}});
        b.facingLine(anchor, {{5, 70}, {10, 58}, {35, 34}, {32, 42}, {37, 42}, {16, 63}, {5, 70}});
        b.facingLine(
                anchor,
                {{48, 21}, {58, 11}, {63, 6}, {69, 11}, {64, 16}, {48, 32}, {53, 22}, {48, 21}});
        b.facingSegment(anchor, {10, 58}, {16, 63});
        b.facingSegment(anchor, {32, 42}, {16, 58});
        b.facingSegment(anchor, {58, 11}, {64, 16});
        b.facingSegment(anchor, {53, 22}, {57, 17});
        break;
    }
    default:
        break;
    }
}

// Builds arrowheads and letters first, then decides whether the icon fits at the origin, and draws
// the shafts last because their starting points depend on that decision.
void PvExUcsIcon::buildTripod(Builder &b)
{
    const KtGePoint3d origin = b.carry(0, 0, 0);
    if ((m_flags & (kShowX | kShowY | kShowZ)) == (kShowX | kShowY | kShowZ)) {
        // Two shafts that point the same way on the screen: the more foreshortened one goes.
        const KtGeVector3d onScreen[3] = {b.carry(kAxisLength, 0, 0) - origin,
                                          b.carry(0, kAxisLength, 0) - origin,
                                          b.carry(0, 0, kAxisLength) - origin};
        // Drops the depth, which leaves the length the shaft has on the screen.
        auto flat = [&](int i) { return KtGeVector3d(onScreen[i].x, onScreen[i].y, 0.0); };
        auto sameWay = [&](int i, int j) {
            const KtGeVector3d a = flat(i);
            const KtGeVector3d c = flat(j);
            // A shaft without length on the screen has no direction to compare, so it is ruled out
            // before isCodirectionalTo is asked.
            return a.length() > 1e-10 && c.length() > 1e-10 && a.isCodirectionalTo(c);
        };
        const std::uint32_t bit[3] = {kShowX, kShowY, kShowZ};
        // Pairs (X, Y), (Y, Z), (Z, X): the first is hidden when the second is longer.
        const int pairs[3][2] = {{1, 0}, {2, 1}, {0, 2}};
        for (const auto &pair : pairs) {
            const int longer = pair[0];
            const int other = pair[1];
            // A pair with a shaft already hidden is skipped, so an axis hidden by one pair cannot
            // cause another to go.
            if (!(m_flags & bit[longer]) || !(m_flags & bit[other]) || !sameWay(longer, other))
                continue;
            // Despite its name, longer is only a candidate until this test. With Y at 72 and X at
            // 30 on the screen X goes; with equal lengths the else branch hides the candidate,
            // here Y.
            if (flat(longer).length() - flat(other).length() > 1e-10)
                m_flags &= ~bit[other];
            else
                m_flags &= ~bit[longer];
        }
    }
    const bool world = (m_flags & kWorldUcs) != 0;
    // Read only now, after the loop above may have cleared some of these bits.
    const bool showX = (m_flags & kShowX) != 0;
    const bool showY = (m_flags & kShowY) != 0;
    const bool showZ = (m_flags & kShowZ) != 0;
    if (showX) {
        b.line3d({{58, -5, 0}, {72, 0, 0}, {58, 5, 0}});
        // The letters sit at 90, beyond the arrow tip at 72, and are drawn facing the screen so
        // that they stay readable from any direction.
        const KtGePoint3d tip = b.carry(90, 0, 0);
        b.facingSegment(tip, {5, 7}, {-5, -7});
        b.facingSegment(tip, {-5, 7}, {5, -7});
    }
    if (showY) {
        b.line3d({{-5, 58, 0}, {0, 72, 0}, {5, 58, 0}});
        const KtGePoint3d tip = b.carry(0, 90, 0);
        b.facingSegment(tip, {-5, 7}, {0, 0});
        b.facingSegment(tip, {5, 7}, {0, 0});
        b.facingSegment(tip, {0, 0}, {0, -7});
    }
    if (showZ)
        b.facingLine(b.carry(0, 0, 90), {{-5, 7}, {5, 7}, {-5, -7}, {5, -7}});
    // Codes up to 2 mean that neither X nor Y lies along the view, so the square in their plane
    // does not collapse to a line.
    if (world && m_facingCode <= 2)
        b.line({{-6, 6}, {6, 6}, {6, -6}, {-6, -6}, {-6, 6}});

    if (m_atOriginRequested) {
        // The shafts are not built yet, so their ends are added to a copy for the test alone; put
        // into b.points they would be drawn as segments.
        std::vector<KtGePoint3d> atOrigin = b.points;
        atOrigin.push_back(b.carry(-6, 0, 0));
        atOrigin.push_back(b.carry(kAxisLength, 0, 0));
        atOrigin.push_back(b.carry(0, -6, 0));
        atOrigin.push_back(b.carry(0, kAxisLength, 0));
        atOrigin.push_back(origin);
        atOrigin.push_back(b.carry(0, 0, kAxisLength));
        if (!ucsIconBoxInside(atOrigin, m_extMin, m_extMax))
            m_flags &= ~std::uint32_t(kAtOrigin);
    } else {
        m_flags &= ~std::uint32_t(kAtOrigin);
    }

    double startX = 0.0;
    double startY = 0.0;
    bool dashedZ = false;
    // From below, the shafts of a world UCS start at 6, on the edge of the square, and others at
    // 0. At the origin they start at -6 and cross there. A world icon that was meant for the
    // origin but does not fit starts at 6 again.
    if (m_flags & kFromBelow) {
        startX = startY = world ? 6.0 : 0.0;
        dashedZ = true;
    } else if (m_flags & kAtOrigin) {
        startX = startY = -6.0;
    } else if (world && m_facingCode <= 2) {
        startX = startY = m_atOriginRequested ? 6.0 : 0.0;
    }
    if (showX)
        b.segment(startX, 0, 0, kAxisLength, 0, 0);
    if (showY)
        b.segment(0, startY, 0, 0, kAxisLength, 0);
    if (showZ && !dashedZ) {
        b.segment(0, 0, 0, 0, 0, kAxisLength);
    } else if (showZ) {
        // Dashes between the multiples of 3.6, held in single precision as the icon keeps them.
        static const float kDashes[10][2] = {
                {0.0f, 7.2f},   {10.8f, 14.4f}, {18.0f, 21.6f}, {25.2f, 28.8f}, {32.4f, 36.0f},
                {39.6f, 43.2f}, {46.8f, 50.4f}, {54.0f, 57.6f}, {61.2f, 64.8f}, {68.4f, 72.0f}};
        // The first dash is 7.2 long, the rest are 3.6 with gaps of 3.6 between them, and the last
        // ends at 72, the full axis length.
        for (const auto &dash : kDashes)
            b.segment(0, 0, double(dash[0]), 0, 0, double(dash[1]));
    }
}

// Draws the segments where they are if the icon was asked for at the origin and fits in the
// visible area; otherwise moves them all to the lower left corner first. The points are changed in
// place.
void PvExUcsIcon::render(const KtGiViewportGeometry &geometry, std::vector<KtGePoint3d> &points)
{
    if (!(m_atOriginRequested && ucsIconBoxInside(points, m_extMin, m_extMax)))
        m_flags &= ~std::uint32_t(kAtOrigin);
    if (!(m_flags & kAtOrigin) && !points.empty()) {
        KtGePoint2d boxMin;
        KtGePoint2d boxMax;
        extents(points, boxMin, boxMax);
        // In an area of 600 by 400 starting at (0,0) the margin is 8. A box whose lower corner is
        // at (250,190) then moves by (-242,-182), which puts that corner at (8,8).
        const double margin = 0.02 * std::min(m_extMax.x - m_extMin.x, m_extMax.y - m_extMin.y);
        const double dx = m_extMin.x + margin - boxMin.x;
        const double dy = m_extMin.y + margin - boxMin.y;
        for (KtGePoint3d &p : points) {
            p.x += dx;
            p.y += dy;
        }
    }
    // Each pair is sent as a line of two points, which relies on the vector keeping them next to
    // each other. The bound i + 1 also covers an empty list, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        (void)geometry.polylineEye(2, &points[i]);
}
