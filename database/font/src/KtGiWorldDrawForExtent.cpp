// The measuring world draw.

#include "KtGiWorldDrawForExtent.h"

#include "KtGeExtents3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiContext.h"
#include "KtGiDrawable.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"

#include <cmath>

namespace {
/// Segments a circle or arc is measured with.
constexpr int kGiExtentArcSamples = 64;
// A full turn in radians, the sweep that makes circle a closed arc.
constexpr double kGiExtentTwoPi = 6.283185307179586;
} // namespace

KtGiWorldDrawForExtent::KtGiWorldDrawForExtent()
{
    setContext(new KtGiContextForExtent);
}

KtGiWorldDrawForExtent::~KtGiWorldDrawForExtent() = default;

// Passes itself as the world draw, so the text is laid out against the model transform in force
// here instead of the shared measuring draw.
Tavo::ErrorStatus KtGiWorldDrawForExtent::textExtentsBox(const KtGiTextStyle &style,
                                                         const wchar_t *text, int length,
                                                         unsigned flags, KtGePoint3d &min,
                                                         KtGePoint3d &max, KtGePoint3d *endPoint,
                                                         KtGePoint3d *extentsMin,
                                                         KtGePoint3d *extentsMax)
{
    return style.imp()->textExtentsBox(text, length, flags, min, max, this, endPoint, extentsMin,
                                       extentsMax);
}

// Lets drawables see that they are being measured and not displayed.
KtGiRegenType KtGiWorldDrawForExtent::regenType() const
{
    return kKtGiForExtents;
}

bool KtGiWorldDrawForExtent::regenAbort() const
{
    return false;
}

// Zero is returned for every type and point. The arcs below do not consult it, as they use a fixed
// number of segments.
double KtGiWorldDrawForExtent::deviation(KtGiDeviationType, const KtGePoint3d &) const
{
    return 0.0;
}

// The top entry already holds the product of all pushed transforms, so no walk through the stack
// is needed. An empty stack means the identity.
void KtGiWorldDrawForExtent::getModelToWorldTransform(KtGeMatrix3d &transform) const
{
    transform = m_modelStack.empty() ? KtGeMatrix3d() : m_modelStack.back();
}

void KtGiWorldDrawForExtent::getWorldToModelTransform(KtGeMatrix3d &transform) const
{
    transform = m_modelStack.empty() ? KtGeMatrix3d() : m_modelStack.back().inverse();
}

bool KtGiWorldDrawForExtent::pushModelTransform(const KtGeVector3d &normal)
{
    return pushModelTransform(KtGeMatrix3d::planeToWorld(normal));
}

bool KtGiWorldDrawForExtent::pushModelTransform(const KtGeMatrix3d &transform)
{
    KtGeMatrix3d top;
    getModelToWorldTransform(top);
    // The new transform acts first and the enclosing ones after it. With a move by 10 along x
    // pushed first and a scaling by 2 second, the point (1, 0, 0) becomes 2 and then 12.
    m_modelStack.push_back(top * transform);
    return false;
}

bool KtGiWorldDrawForExtent::popModelTransform()
{
    // A pop without a matching push is ignored.
    if (!m_modelStack.empty())
        m_modelStack.pop_back();
    return false;
}

// Geometry reaches the extents through here, so this is where the model transform is applied.
// Callers must pass untransformed points, or it would act twice.
void KtGiWorldDrawForExtent::addModelPoint(const KtGePoint3d &point) const
{
    m_extents.addPoint(m_modelStack.empty() ? point : m_modelStack.back() * point);
}

bool KtGiWorldDrawForExtent::circle(const KtGePoint3d &center, double radius,
                                    const KtGeVector3d &normal) const
{
    const KtGeVector3d n = normal.normal();
    // Any direction in the circle's plane will do as a start, because the sweep is a full turn.
    const KtGeVector3d start = n.perpVector().normal() * radius;
    return circularArc(center, radius, n, start, kGiExtentTwoPi, kKtGiArcSimple);
}

bool KtGiWorldDrawForExtent::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                                    const KtGePoint3d &third) const
{
    addModelPoint(first);
    addModelPoint(second);
    addModelPoint(third);
    return false;
}

// Samples the arc from start to end and adds each point. The vectors u and v span its plane and
// both have the radius as length, because n is a unit vector at right angles to u.
bool KtGiWorldDrawForExtent::circularArc(const KtGePoint3d &center, double radius,
                                         const KtGeVector3d &normal,
                                         const KtGeVector3d &startVector, double sweepAngle,
                                         KtGiArcType) const
{
    const KtGeVector3d n = normal.normal();
    const KtGeVector3d u = startVector.normal() * radius;
    const KtGeVector3d v = n.crossProduct(u);
    // The bound is inclusive, so 65 points are added and the exact end of the arc is among them.
    // For a quarter turn of radius 2, step 32 lies at 45 degrees, about 1.41 along both u and v.
    for (int i = 0; i <= kGiExtentArcSamples; ++i) {
        const double a = sweepAngle * i / kGiExtentArcSamples;
        addModelPoint(center + u * std::cos(a) + v * std::sin(a));
    }
    return false;
}

bool KtGiWorldDrawForExtent::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                         const KtGePoint3d &end, KtGiArcType) const
{
    addModelPoint(start);
    addModelPoint(point);
    addModelPoint(end);
    return false;
}

// A null array adds nothing. The normal is not needed, since only the positions affect the box.
bool KtGiWorldDrawForExtent::polyline(std::uint32_t count, const KtGePoint3d *points,
                                      const KtGeVector3d *, std::int64_t) const
{
    for (std::uint32_t i = 0; points != nullptr && i < count; ++i)
        addModelPoint(points[i]);
    return false;
}

// The closing edge runs between two points already added, so it cannot enlarge the box.
bool KtGiWorldDrawForExtent::polygon(std::uint32_t count, const KtGePoint3d *points) const
{
    return polyline(count, points, nullptr, -1);
}

// A grid of 3 rows and 4 columns is read as 12 consecutive vertices.
bool KtGiWorldDrawForExtent::mesh(std::uint32_t rows, std::uint32_t columns,
                                  const KtGePoint3d *vertices, const KtGiEdgeData *,
                                  const KtGiFaceData *, const KtGiVertexData *, bool) const
{
    return polyline(rows * columns, vertices, nullptr, -1);
}

// The face list is not read: flat faces lie within the box of their vertices.
bool KtGiWorldDrawForExtent::shell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                                   std::uint32_t, const int *, const KtGiEdgeData *,
                                   const KtGiFaceData *, const KtGiVertexData *, const resbuf *,
                                   bool) const
{
    return polyline(vertexCount, vertices, nullptr, -1);
}

bool KtGiWorldDrawForExtent::text(const KtGePoint3d &position, const KtGeVector3d &,
                                  const KtGeVector3d &, double, double, double,
                                  const wchar_t *) const
{
    addModelPoint(position);
    return false;
}

bool KtGiWorldDrawForExtent::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                                  const KtGeVector3d &direction, const wchar_t *message, int length,
                                  bool, const KtGiTextStyle &style) const
{
    KtGePoint3d minPt;
    KtGePoint3d maxPt;
    KtGePoint3d endPt;
    // No world draw is passed, so drawText measures with the shared one. This object's model
    // transform is then applied once, when the corners are added below. If the text cannot be
    // measured, nothing is added.
    if (style.imp()->drawText(message, length, KtGiImpTextStyle::kMeasure, minPt, maxPt, endPt,
                              nullptr, nullptr)
        != Tavo::eOk)
        return false;
    const KtGeVector3d z = normal.normal();
    const KtGeVector3d x = direction.normal();
    // Completes the text's own axes. With the normal along z and the direction along y, this axis
    // points to negative x, so a box 4 long and 1 high covers x from -1 to 0 and y from 0 to 4.
    const KtGeVector3d y = z.crossProduct(x);
    const double xs[2] = {minPt.x, maxPt.x};
    const double ys[2] = {minPt.y, maxPt.y};
    // All four corners are needed, because in rotated text any of them can be the outermost.
    for (double px : xs)
        for (double py : ys)
            addModelPoint(position + x * px + y * py);
    return false;
}

// A line without ends has no finite box, so the extents stay as they are.
bool KtGiWorldDrawForExtent::xline(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool KtGiWorldDrawForExtent::ray(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool KtGiWorldDrawForExtent::pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const
{
    return false;
}

// The drawable draws into this same object, so its geometry joins the extents collected so far.
// The cast is needed because worldDraw takes a draw that is not const.
bool KtGiWorldDrawForExtent::draw(KtGiDrawable *drawable) const
{
    if (drawable != nullptr)
        (void)drawable->worldDraw(const_cast<KtGiWorldDrawForExtent *>(this));
    return false;
}

// Boundaries are not recorded, so geometry counts in full even where a clip would hide it.
bool KtGiWorldDrawForExtent::pushClipBoundary(KtGiClipBoundary *)
{
    return false;
}

void KtGiWorldDrawForExtent::popClipBoundary() {}

// Enlarges the collected extents and does not replace them. The argument must point to two points,
// and both go through the current model transform.
void KtGiWorldDrawForExtent::setExtents(const KtGePoint3d *extents) const
{
    if (extents == nullptr)
        return;
    addModelPoint(extents[0]);
    addModelPoint(extents[1]);
}
