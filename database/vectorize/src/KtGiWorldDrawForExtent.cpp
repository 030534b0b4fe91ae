// The measuring world draw.

#include "KtGiWorldDrawForExtent.h"

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPolyline.h"
#include "KtDbSystemInternals.h"
#include "KtFont.h"
#include "KtFontManager.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeExtents3d.h"
#include "KtGePoint2d.h"
#include "KtGeVector3d.h"
#include "KtGiContext.h"
#include "KtGiConveyorGeometry.h"
#include "KtGiDrawable.h"
#include "KtGiExtAccum.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextCodes.h"
#include "KtGiTextStyle.h"
#include "KtHeapOperators.h"
#include "KtReadUserDefBigfontIni.h"
#include "KtRxClass.h"
#include "PvCharMapper.h"
#include "PvCodePage.h"
#include "PvCrtShims.h"
#include "PvVector.h"
#include "TavoMemory.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

// The box of one pushed model transform, in that level's own coordinates. m_current points into
// the top node, or at m_root when nothing is pushed.
struct KtGiWorldDrawForExtent::BoxNode
{
    KtDbExtents box;
    BoxNode *next;
};

// One level of the transform stack. modelToWorld is the product of this level and those below it,
// so mapping out needs just the top node. The inverse is computed on first request.
struct KtGiWorldDrawForExtent::TransformNode
{
    KtGeMatrix3d modelToWorld;
    KtGeMatrix3d worldToModel;
    bool inverseValid;
    TransformNode *next;
};

namespace {
// Thicknesses, radii, text box diagonals and obliquing angles no larger than this count as zero.
constexpr double kExtentZero = 1e-10;
constexpr double kExtentTwoPi = 6.283185307179586;
// Obliquing within 85 degrees of upright either way shears the glyphs.
constexpr double kExtentMaxOblique = 1.4835298641951802;
// The bit of the text flags that asks for measuring only. The text() calls here pass 0 or 1 and so
// leave it clear.
constexpr unsigned kExtentMeasureOnly = 8;

// Raw heap memory with the node built in place, so a node must go back through extentFreeNode(),
// not delete. The empty parentheses zero the plain members, including next.
template <class Node> Node *extentNewNode()
{
    void *raw = KtHeapOperators::allocRawMem(sizeof(Node));
    if (raw == nullptr)
        throw std::bad_alloc();
    return new (raw) Node();
}

template <class Node> void extentFreeNode(Node *node)
{
    node->~Node();
    KtHeapOperators::freeRawMem(node);
}

// Two opposite corners are enough, because both the block and the box are aligned to the axes.
void extentAddBlock(KtDbExtents &box, const KtGeCurve3d &curve)
{
    KtGePoint3d lo;
    KtGePoint3d hi;
    curve.orthoBoundBlock().getMinMaxPoints(lo, hi);
    box.addPoint(lo);
    box.addPoint(hi);
}

// An untouched box has its minimum above its maximum and fails here, while a single point passes.
bool extentIsValid(const KtGePoint3d &lo, const KtGePoint3d &hi)
{
    return lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z;
}

// Sets only the diagonal and relies on a new matrix being the identity.
KtGeMatrix3d extentScaling(double x, double y, double z)
{
    KtGeMatrix3d m;
    m(0, 0) = x;
    m(1, 1) = y;
    m(2, 2) = z;
    return m;
}

/// The process code page the conversions fall back on: the drawing's, as its 8-bit text is.
int extentAnsiCodePage(KtDbDatabase *db)
{
    if (db != nullptr)
        if (const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db))
            return PvCodePageMapper::tavoCpToAnsiCp(imp->drawingCodePage());
    return static_cast<int>(GetACP());
}

// Gives 0 without a drawing, which GetCodePageFromCharset() also maps to 0.
int extentDatabaseCharset(KtDbDatabase *db)
{
    if (db == nullptr)
        return 0;
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    return imp != nullptr ? PvCharMapper::getCharSetByCodepageId(imp->drawingCodePage()) : 0;
}
} // namespace

KtGiWorldDrawForExtent::KtGiWorldDrawForExtent()
{
    // text() casts the context back to KtGiContextForExtent without checking, so a context of
    // another type must not be set here.
    setContext(new KtGiContextForExtent);
}

// Both lists are normally empty by now; nodes remain if a drawable pushed a transform and did not
// pop it.
KtGiWorldDrawForExtent::~KtGiWorldDrawForExtent()
{
    while (m_boxes != nullptr) {
        BoxNode *next = m_boxes->next;
        extentFreeNode(m_boxes);
        m_boxes = next;
    }
    while (m_transforms != nullptr) {
        TransformNode *next = m_transforms->next;
        extentFreeNode(m_transforms);
        m_transforms = next;
    }
}

// Reports m_root alone, so geometry drawn inside a transform is missing until that transform is
// popped.
void KtGiWorldDrawForExtent::getExtents(KtDbExtents &extents) const
{
    extents = m_root;
}

void KtGiWorldDrawForExtent::setDatabase(KtDbDatabase *db)
{
    if (auto *context = static_cast<KtGiContextBase *>(giContextPtr()))
        context->setDatabase(db);
}

KtGiRegenType KtGiWorldDrawForExtent::regenType() const
{
    return kKtGiForExtents;
}

// Lets a drawable that has called setExtents() see that further drawing is pointless.
bool KtGiWorldDrawForExtent::regenAbort() const
{
    return m_stopped;
}

double KtGiWorldDrawForExtent::deviation(KtGiDeviationType, const KtGePoint3d &) const
{
    return 0.0;
}

// ---- Model transforms -----------------------------------------------------------------------

void KtGiWorldDrawForExtent::getModelToWorldTransform(KtGeMatrix3d &transform) const
{
    transform = m_transforms != nullptr ? m_transforms->modelToWorld : KtGeMatrix3d::kIdentity;
}

void KtGiWorldDrawForExtent::getWorldToModelTransform(KtGeMatrix3d &transform) const
{
    if (m_transforms == nullptr) {
        transform = KtGeMatrix3d::kIdentity;
        return;
    }
    // The inverse is cached in the node. It can't go stale, since each push makes a new node and
    // modelToWorld isn't changed afterwards.
    if (!m_transforms->inverseValid) {
        m_transforms->worldToModel = m_transforms->modelToWorld.inverse();
        m_transforms->inverseValid = true;
    }
    transform = m_transforms->worldToModel;
}

bool KtGiWorldDrawForExtent::pushModelTransform(const KtGeVector3d &normal)
{
    return pushModelTransform(KtGeMatrix3d::planeToWorld(normal));
}

bool KtGiWorldDrawForExtent::pushModelTransform(const KtGeMatrix3d &transform)
{
    TransformNode *node = extentNewNode<TransformNode>();
    // The new transform stands on the right, so it acts first. With a shift of 10 along X pushed
    // first and a scaling by 2 second, x = 1 becomes 2 and then 12; the other order would give 22.
    node->modelToWorld =
            m_transforms != nullptr ? m_transforms->modelToWorld * transform : transform;
    node->inverseValid = false;
    node->next = m_transforms;
    m_transforms = node;

    BoxNode *box = extentNewNode<BoxNode>();
    box->next = m_boxes;
    m_boxes = box;
    // From here on geometry lands in the new level's box, in that level's coordinates.
    m_current = &box->box;
    return true;
}

bool KtGiWorldDrawForExtent::popModelTransform()
{
    // A pop without its push is the caller's error; there is no level to close.
    if (m_transforms == nullptr || m_boxes == nullptr)
        return true;
    // Must come before the transform node is released below, as it still needs that node's matrix.
    // The result goes to m_root rather than to the next level, whose own pop would map it a second
    // time.
    m_current->transformBy(m_transforms->modelToWorld);
    BoxNode *box = m_boxes;
    m_boxes = box->next;
    KtDbExtents *below = m_boxes != nullptr ? &m_boxes->box : &m_root;
    // Each level's box is mapped by the full product, so it lands in outermost coordinates.
    m_root.addExt(box->box);
    extentFreeNode(box);
    // m_current pointed into the node just freed, so it moves to the level below, or to m_root
    // after the last pop.
    m_current = below;

    TransformNode *node = m_transforms;
    m_transforms = node->next;
    extentFreeNode(node);
    return true;
}

// ---- Geometry -------------------------------------------------------------------------------

double KtGiWorldDrawForExtent::traitsThickness() const
{
    return subEntityTraits().thickness();
}

// Adds a local box to the current level, extended along sweep by the entity's thickness. A Z sweep
// with thickness 5 gives the vector (0, 0, 5); a negative thickness extends the opposite way, as
// fabs() serves only the zero test.
void KtGiWorldDrawForExtent::mergeThick(KtDbExtents &local, const KtGeVector3d &sweep) const
{
    const double thickness = traitsThickness();
    if (std::fabs(thickness) > kExtentZero)
        local.expandBy(sweep * thickness);
    m_current->addExt(local);
}

bool KtGiWorldDrawForExtent::circle(const KtGePoint3d &center, double radius,
                                    const KtGeVector3d &normal) const
{
    if (m_stopped)
        return false;
    // The start vector may be any perpendicular, because the sweep is a full turn. Radius 5 about
    // the origin in the XY plane gives (-5, -5, 0) to (5, 5, 0).
    const KtGeCircArc3d circle(center, normal, normal.perpVector(), radius, 0.0, kExtentTwoPi);
    KtDbExtents local;
    extentAddBlock(local, circle);
    mergeThick(local, circle.normal());
    return true;
}

bool KtGiWorldDrawForExtent::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                                    const KtGePoint3d &third) const
{
    if (m_stopped)
        return false;
    KtGeCircArc3d arc;
    KtGe::ErrorCondition error = KtGe::kOk;
    arc.set(first, second, third, error);
    KtDbExtents local;
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    // Points that define no circle, such as three on a line, are added themselves, with the Z axis
    // as the thickness direction.
    if (error != KtGe::kOk) {
        local.addPoint(first);
        local.addPoint(second);
        local.addPoint(third);
    } else {
        normal = arc.normal();
        // The arc through the points covers just the part from first to third, so a full circle is
        // rebuilt from its centre and radius before measuring.
        const KtGeCircArc3d full(arc.center(), normal, normal.perpVector(), arc.radius(), 0.0,
                                 kExtentTwoPi);
        extentAddBlock(local, full);
    }
    mergeThick(local, normal);
    return true;
}

bool KtGiWorldDrawForExtent::circularArc(const KtGePoint3d &center, double radius,
                                         const KtGeVector3d &normal,
                                         const KtGeVector3d &startVector, double sweepAngle,
                                         KtGiArcType arcType) const
{
    // A radius of practically zero is refused and adds nothing, not even the centre.
    if (m_stopped || std::fabs(radius) <= kExtentZero)
        return false;
    // A clockwise sweep is the same arc counter-clockwise about the reversed normal.
    const bool clockwise = sweepAngle < 0.0;
    const KtGeCircArc3d arc(center, clockwise ? -normal : normal, startVector, radius, 0.0,
                            std::fabs(sweepAngle));
    KtDbExtents local;
    extentAddBlock(local, arc);
    // A sector's straight sides reach the centre. For radius 2 from 45 to 135 degrees the arc
    // alone spans y from 1.41 to 2, and the centre extends that to 0. A chord lies between the
    // arc's ends and needs nothing extra.
    if (arcType == kKtGiArcSector)
        local.addPoint(center);
    // Uses the caller's normal, not the arc's, which is reversed for a clockwise sweep; the
    // thickness thus goes to the same side for either direction.
    mergeThick(local, normal.normal());
    return true;
}

bool KtGiWorldDrawForExtent::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                         const KtGePoint3d &end, KtGiArcType arcType) const
{
    if (m_stopped)
        return false;
    KtGeCircArc3d arc;
    KtGe::ErrorCondition error = KtGe::kOk;
    arc.set(start, point, end, error);
    if (error != KtGe::kOk) {
        m_current->addPoint(start);
        m_current->addPoint(point);
        m_current->addPoint(end);
        return true;
    }
    KtDbExtents local;
    extentAddBlock(local, arc);
    if (arcType == kKtGiArcSector)
        local.addPoint(arc.center());
    mergeThick(local, arc.normal());
    return true;
}

bool KtGiWorldDrawForExtent::polyline(std::uint32_t count, const KtGePoint3d *points,
                                      const KtGeVector3d *normal, std::int64_t) const
{
    if (m_stopped)
        return false;
    // Thickness needs a direction, so it is applied only when a normal is given. Otherwise the
    // points are added as they are through polygon().
    if (normal != nullptr && std::fabs(traitsThickness()) > kExtentZero) {
        KtDbExtents local;
        for (std::uint32_t i = 0; points != nullptr && i < count; ++i)
            local.addPoint(points[i]);
        mergeThick(local, *normal);
        return true;
    }
    return polygon(count, points);
}

bool KtGiWorldDrawForExtent::polygon(std::uint32_t count, const KtGePoint3d *points) const
{
    if (m_stopped)
        return false;
    for (std::uint32_t i = 0; points != nullptr && i < count; ++i)
        m_current->addPoint(points[i]);
    return true;
}

bool KtGiWorldDrawForExtent::mesh(std::uint32_t rows, std::uint32_t columns,
                                  const KtGePoint3d *vertices, const KtGiEdgeData *,
                                  const KtGiFaceData *, const KtGiVertexData *, bool) const
{
    if (m_stopped)
        return false;
    // Counted in 64 bits: rows x columns of two 32-bit counts overflows 32.
    const std::uint64_t n = static_cast<std::uint64_t>(rows) * columns;
    for (std::uint64_t i = 0; vertices != nullptr && i < n; ++i)
        m_current->addPoint(vertices[i]);
    return true;
}

// Adds just the vertices that some face refers to. The face list is a run of loops, each a count
// followed by that many indices; the count's sign is ignored here, so loops with a negative count
// are measured too.
bool KtGiWorldDrawForExtent::shell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                                   std::uint32_t faceListSize, const int *faceList,
                                   const KtGiEdgeData *, const KtGiFaceData *,
                                   const KtGiVertexData *, const resbuf *, bool) const
{
    if (m_stopped)
        return false;
    if (vertices == nullptr || faceList == nullptr)
        return true;
    const std::uint64_t size = faceListSize;
    std::uint64_t pos = 0;
    while (pos < size) {
        // Widened to 64 bits first, so negating the smallest int can't overflow. For the list 4,
        // 0, 1, 2, 3, -3, 4, 5, 6 the walk reads loops of 4 and 3 at positions 0 and 5 and ends at
        // 9.
        const std::int64_t c = faceList[pos];
        const std::uint64_t loop = static_cast<std::uint64_t>(c < 0 ? -c : c);
        if (pos + 1 + loop > size)
            break; // a loop the list cannot hold ends the walk
        for (std::uint64_t k = 1; k <= loop; ++k) {
            const int index = faceList[pos + k];
            // An index outside the vertex array is skipped, and the rest of its loop still counts.
            if (index >= 0 && static_cast<std::uint32_t>(index) < vertexCount)
                m_current->addPoint(vertices[index]);
        }
        // Moves by at least one even for a count of 0, so the walk always ends.
        pos += loop + 1;
    }
    return true;
}

bool KtGiWorldDrawForExtent::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                                  const KtGeVector3d &direction, double height, double width,
                                  double oblique, const wchar_t *message) const
{
    if (m_stopped)
        return false;
    KtGiTextStyle style;
    if (auto *context = static_cast<KtGiContextForExtent *>(giContextPtr()))
        context->getDefaultTextStyle(style);
    // Set after the default style is loaded, so that the caller's values win over the defaults.
    style.setTextSize(height);
    style.setXScale(width);
    style.setObliquingAngle(oblique);
    // A length of -1 means up to the terminator.
    return text(position, normal, direction, message, -1, true, style);
}

bool KtGiWorldDrawForExtent::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                                  const KtGeVector3d &direction, const wchar_t *message, int length,
                                  bool raw, const KtGiTextStyle &style) const
{
    if (m_stopped)
        return false;
    KtGePoint3d min;
    KtGePoint3d max;
    // textExtentsBox() isn't const, though this drawing call has to be.
    auto *self = const_cast<KtGiWorldDrawForExtent *>(this);
    (void)self->textExtentsBox(style, message, length, raw ? 1u : 0u, min, max);
    // Text that draws nothing comes back with both corners at the origin, which addTextExtents()
    // reports as false.
    return addTextExtents(min, max, position, normal, direction);
}

// An infinite line has no finite box, so this and ray() add nothing, not even their defining
// points.
bool KtGiWorldDrawForExtent::xline(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool KtGiWorldDrawForExtent::ray(const KtGePoint3d &, const KtGePoint3d &) const
{
    return false;
}

bool KtGiWorldDrawForExtent::pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
                                   std::uint32_t segmentCount) const
{
    if (m_stopped)
        return false;
    // The accumulator does the curve work for the chosen segments and is discarded afterwards. If
    // it collected nothing, getExtents() fails and the current box stays as it was.
    std::unique_ptr<KtGiExtAccum> accumulator(KtGiExtAccum::create());
    accumulator->geometry().plineProc(polyline, nullptr, fromIndex, segmentCount);
    KtDbExtents box;
    if (accumulator->getExtents(box))
        m_current->addExt(box);
    return true;
}

bool KtGiWorldDrawForExtent::pline(const KtDb3dPolyline &polyline) const
{
    if (m_stopped)
        return false;
    // A resident polyline's vertices are opened by id; a loose one's are its own.
    const bool resident = !polyline.objectId().isNull();
    std::vector<KtGePoint3d> positions;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    // Without an iterator the loop body never runs, and the accumulator below gets zero points.
    for (it ? it->start() : void(); it && !it->done(); it->step()) {
        KtDbObject *object = nullptr;
        if (resident) {
            if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                object = nullptr;
        } else {
            object = it->entity();
        }
        // A vertex that can't be opened is passed over, and the remaining ones are still measured.
        if (!object)
            continue;
        // Only a 3D polyline's own vertices have a world position to give.
        const KtDb3dPolylineVertex *vertex = KtDb3dPolylineVertex::cast(object);
        // Control vertices shape the curve but need not lie on it, so counting them could make the
        // box too large.
        if (vertex && vertex->vertexType() != KtDb::kControlVertex3d)
            positions.push_back(vertex->position());
        // Closes only what was opened by id above; a vertex taken from the iterator was not opened
        // here.
        if (resident)
            (void)object->close();
    }
    std::unique_ptr<KtGiExtAccum> accumulator(KtGiExtAccum::create());
    accumulator->geometry().polylineProc(static_cast<int>(positions.size()), positions.data(),
                                         nullptr, nullptr, -1);
    KtDbExtents box;
    if (accumulator->getExtents(box))
        m_current->addExt(box);
    return true;
}

// Measures one drawable: its attributes are set first, so that traits such as thickness are in
// place when worldDraw() sends geometry back into this object.
bool KtGiWorldDrawForExtent::draw(KtGiDrawable *drawable) const
{
    if (m_stopped || drawable == nullptr)
        return false;
    auto *self = const_cast<KtGiWorldDrawForExtent *>(this);
    (void)drawable->setAttributes(&self->traitsHolder());
    const bool result = drawable->worldDraw(self);
    // setExtents() ends the measuring of this drawable only. Without the reset, later drawables
    // would be refused by the test at the top.
    m_stopped = false;
    return result;
}

// Clipping is ignored, so clipped geometry counts in full; popClipBoundary() accordingly has
// nothing to undo.
bool KtGiWorldDrawForExtent::pushClipBoundary(KtGiClipBoundary *)
{
    return false;
}

void KtGiWorldDrawForExtent::popClipBoundary() {}

bool KtGiWorldDrawForExtent::drawHatch(KtGiDrawable *) const
{
    return false;
}

// Lets a drawable state its box by two corners instead of drawing. They are in the current model
// coordinates, and the null normal keeps thickness out.
void KtGiWorldDrawForExtent::setExtents(const KtGePoint3d *extents) const
{
    if (m_stopped || extents == nullptr)
        return;
    (void)polyline(2, extents, nullptr, -1);
    // Set after the polyline() call, which would otherwise refuse the corners.
    m_stopped = true;
}

// ---- Text -----------------------------------------------------------------------------------

bool KtGiWorldDrawForExtent::textExtentsBox(const KtGiTextStyle &style, const wchar_t *text,
                                            int length, unsigned flags, KtGePoint3d &min,
                                            KtGePoint3d &max, KtGePoint3d *endPosition,
                                            KtGePoint3d *secondMin, KtGePoint3d *secondMax)
{
    // Measures a copy without mirroring, so the box describes the text as if written upright; the
    // caller's style is left alone.
    KtGiTextStyle upright(style);
    upright.setBackward(false);
    upright.setUpsideDown(false);

    KtGePoint3d end = KtGePoint3d::kOrigin;
    KtDbExtents e1;
    KtDbExtents e2;
    // The second box repeats the measuring with the extents-only flag. It is skipped when the
    // caller measures only and gave nowhere to put it.
    const bool wantSecond = !((flags & kExtentMeasureOnly) != 0 && secondMin == nullptr);
    (void)drawText(end, text, length, e1, upright, flags, wantSecond ? &e2 : nullptr);
    if (endPosition != nullptr)
        *endPosition = end;

    auto corners = [](const KtDbExtents &box, KtGePoint3d &lo, KtGePoint3d &hi) {
        lo = box.minPoint();
        hi = box.maxPoint();
        // An inverted box means no glyph was measured; both corners then become the origin instead
        // of huge values.
        if (hi.x < lo.x || (hi.y < lo.y && hi.z < lo.z)) {
            lo = KtGePoint3d::kOrigin;
            hi = KtGePoint3d::kOrigin;
        }
    };
    corners(e1, min, max);
    if (secondMin != nullptr && secondMax != nullptr) {
        // The first pass already ran with the extents-only flag in this mode, so its box serves as
        // the second as well.
        if ((flags & kExtentMeasureOnly) != 0) {
            *secondMin = min;
            *secondMax = max;
        } else {
            corners(e2, *secondMin, *secondMax);
        }
    }
    return true;
}

// Moves a box from text coordinates, with the baseline along X, to its place in the model and adds
// it to the current level.
bool KtGiWorldDrawForExtent::addTextExtents(const KtGePoint3d &min, const KtGePoint3d &max,
                                            const KtGePoint3d &position, const KtGeVector3d &normal,
                                            const KtGeVector3d &direction) const
{
    KtDbExtents box(min, max);
    if ((max - min).length() > kExtentZero) {
        const double thickness = traitsThickness();
        if (std::fabs(thickness) > kExtentZero)
            box.expandBy(normal * thickness);
        KtGeMatrix3d placement;
        // The columns are the writing direction, the up direction and the normal. With direction Y
        // and normal Z, up is -X, so the text point (3, 1, 0) lands at position + (-1, 3, 0).
        placement.setCoordSystem(position, direction, normal.crossProduct(direction), normal);
        box.transformBy(placement);
        m_current->addExt(box);
        return true;
    }
    // This is the result for text that drew nothing, so there is nothing to add.
    if (min.isEqualTo(KtGePoint3d::kOrigin, KtGeContext::gTol))
        return false;
    m_current->addExt(box);
    return true;
}

// Walks the text glyph by glyph, collecting boxes in text units and leaving the end of the pen in
// endPosition. The main and big fonts have separate matrices, mm and mb, which hold scale, slant
// and pen position together and must advance in step. Returns false, with the outputs untouched,
// when there is no text or no main font.
bool KtGiWorldDrawForExtent::drawText(KtGePoint3d &endPosition, const wchar_t *text, int length,
                                      KtDbExtents &box, const KtGiTextStyle &style, unsigned flags,
                                      KtDbExtents *secondBox) const
{
    if (text == nullptr || length == 0 || text[0] == 0)
        return false;
    const KtGiImpTextStyle *imp = style.imp();
    KtFont *mainFont = imp != nullptr ? imp->getFont() : nullptr;
    if (mainFont == nullptr)
        return false;
    KtFont *bigFont = imp->getBigFont();
    KtDbDatabase *db = giContextPtr() != nullptr ? giContextPtr()->database() : nullptr;

    // Character matrices: font units to text units.
    const double textSize = style.textSize();
    const double xScale = style.xScale();
    const double above = mainFont->getAbove();
    // Scales the font's height above the baseline to the text size: above 8 and size 4 give 0.5. A
    // font reporting 0 is treated as 1 to avoid dividing by zero.
    const double s = textSize / (above == 0.0 ? 1.0 : above);
    KtGeMatrix3d mm = extentScaling(s * xScale, s, s);
    KtGeMatrix3d me = mm;
    double sb = s;
    KtGeMatrix3d mb;
    if (bigFont != nullptr) {
        const double bigAbove = bigFont->getAbove();
        sb = textSize / (bigAbove == 0.0 ? 1.0 : bigAbove);
        mb = extentScaling(sb * xScale, sb, sb);
    }
    const double oblique = style.obliquingAngle();
    // A backward slant may arrive as an angle just below a full turn: 350 degrees passes through
    // the second test as 10. An angle of 90 degrees fails both, which keeps tan() from exploding.
    if (oblique != 0.0
        && (oblique <= kExtentMaxOblique || kExtentTwoPi - oblique <= kExtentMaxOblique)) {
        KtGeMatrix3d shear;
        // Moves x by y times the tangent: at 45 degrees a point one unit above the baseline shifts
        // one unit. Multiplied from the left, it acts after the scaling, in text units.
        shear(0, 1) = std::tan(oblique);
        mm.preMultBy(shear);
        mb.preMultBy(shear);
    }
    if (style.isBackward() || style.isUpsideDown()) {
        const KtGeMatrix3d mirror = extentScaling(style.isBackward() ? -1.0 : 1.0,
                                                  style.isUpsideDown() ? -1.0 : 1.0, 1.0);
        mm.preMultBy(mirror);
        mb.preMultBy(mirror);
    }
    // The fonts place each glyph by this draw's model transform too; undoing it keeps the
    // boxes in text units, which the level's box then maps out once.
    KtGeMatrix3d undo;
    getWorldToModelTransform(undo);

    // The code page of the conversions.
    int codePage = 0;
    const bool shx = mainFont->isShxFont();
    if (shx) {
        // Shape fonts start from the drawing's code page. A big font known by its bare file name,
        // without the folder, replaces it with its own.
        codePage = extentAnsiCodePage(db);
        if (bigFont != nullptr) {
            const wchar_t *name = style.bigFontFileName();
            if (name != nullptr) {
                if (const wchar_t *slash = std::wcsrchr(name, L'\\'))
                    name = slash + 1;
                const code_page_id id =
                        PvCharMapper::getCpByBigFont(name, KtReadUserDefBigfontIni::GetInstance());
                if (id != CPID_UNDEFINED)
                    codePage = PvCodePageMapper::tavoCpToAnsiCp(id);
            }
        }
    } else {
        wchar_t *typeface = nullptr;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitchAndFamily = 0;
        (void)style.font(typeface, bold, italic, charset, pitchAndFamily);
        if (typeface != nullptr) {
            // font() hands over an allocated typeface name that isn't used here, so it is released
            // at once; only the charset matters.
            void *buffer = typeface;
            ktutDelBuffer(buffer);
        }
        codePage = GetCodePageFromCharset(charset);
        // A charset without an entry falls back to the drawing's charset, and codePage may still
        // end up 0.
        if (codePage == 0)
            codePage = GetCodePageFromCharset(extentDatabaseCharset(db));
    }

    PvTextProperties properties;
    properties.flags = 0;
    if (style.isVertical())
        properties.flags |= PvTextProperties::kTextVertical;
    if (style.isUnderlined())
        properties.flags |= PvTextProperties::kTextUnderline;
    if (style.isOverlined())
        properties.flags |= PvTextProperties::kTextOverline;
    if ((flags & kExtentMeasureOnly) != 0)
        properties.flags |= PvTextProperties::kTextExtentsOnly;
    if (style.isStrikethrough())
        properties.flags |= PvTextProperties::kTextStrikethrough;
    if (std::fabs(oblique) > kExtentZero)
        properties.flags |= PvTextProperties::kTextObliqued;
    properties.trackingFactor = style.trackingPercent();
    properties.segmentHint = 50;

    KtGiGeometry *geometry = rawGeometry();
    // One glyph: its box, dropped onto the baseline, into target; advance moves the pen.
    auto measure = [&](KtFont *font, wchar_t code, const KtGeMatrix3d &matrix, KtGePoint2d &advance,
                       KtDbExtents &target, std::uint16_t extraFlags) {
        // The extra flags apply to this one glyph; restoring them keeps the second pass from
        // affecting the next first pass.
        const std::uint16_t saved = properties.flags;
        properties.flags = static_cast<std::uint16_t>(properties.flags | extraFlags);
        // Starts inverted, so a glyph that draws nothing, such as a space, stays invalid and adds
        // no box, although the pen may still have advanced.
        KtGeExtents3d glyph(KtGePoint3d(1e20, 1e20, 1e20), KtGePoint3d(-1e20, -1e20, -1e20));
        KtGeMatrix3d placed = undo * matrix;
        (void)font->drawCharacter(code, advance, geometry, glyph, &placed, properties, 7);
        properties.flags = saved;
        KtGePoint3d lo = glyph.minPoint();
        KtGePoint3d hi = glyph.maxPoint();
        if (!extentIsValid(lo, hi))
            return;
        // A glyph from y = 2 to y = 5 counts as 0 to 3, while one reaching below the baseline
        // keeps its negative minimum.
        if (lo.y > 0.0) {
            hi.y -= lo.y;
            lo.y = 0.0;
        }
        target.addPoint(lo);
        target.addPoint(hi);
    };
    auto measureBoth = [&](KtFont *font, wchar_t code, const KtGeMatrix3d &matrix,
                           KtGePoint2d &advance) {
        // Both passes start from the same advance, and only the first one changes the caller's, so
        // measuring twice doesn't move the pen twice.
        const KtGePoint2d start = advance;
        measure(font, code, matrix, advance, box, 0);
        if (secondBox != nullptr) {
            KtGePoint2d again = start;
            measure(font, code, matrix, again, *secondBox, PvTextProperties::kTextExtentsOnly);
        }
    };

    const std::size_t available = std::wcslen(text);
    // A length beyond the terminator is cut: 10 for "abc" gives 3.
    const std::size_t count =
            length < 0 ? available
                       : std::min<std::size_t>(static_cast<std::size_t>(length), available);

    if (!shx && mainFont->isSupportReorder()) {
        PvVector<wchar_t> chars(static_cast<int>(std::min<std::size_t>(count, 1u << 20)));
        chars.append(text, static_cast<int>(count));
        PvVector<wchar_t> glyphs;
        mainFont->getGlyhpIndexes(chars, glyphs);
        for (int i = 0; i < glyphs.length(); ++i) {
            const wchar_t one[2] = {glyphs[i], 0};
            const wchar_t *cursor = one;
            const long code =
                    getCodeFromUnicode(&cursor, static_cast<unsigned>(codePage), true, mainFont);
            KtGePoint2d advance(0.0, 0.0);
            measureBoth(mainFont, static_cast<wchar_t>(code), mm, advance);
            me.postMultBy(KtGeMatrix3d::translation(KtGeVector3d(advance.x, advance.y, 0.0)));
        }
        endPosition = me * KtGePoint3d::kOrigin;
        return true;
    }

    // The copy puts a terminator right after the counted characters. The decoders look ahead, up
    // to seven characters past the cursor for "\M+n", and would otherwise read text the caller
    // excluded.
    std::vector<wchar_t> buffer(text, text + count);
    buffer.push_back(0);
    const wchar_t *cursor = buffer.data();
    KtGePoint2d advance(0.0, 0.0);
    // Remembers the matrix of the last glyph's font for the finishing call after the loop.
    const KtGeMatrix3d *last = &mm;
    while (*cursor != 0) {
        wchar_t code = 0;
        bool onBigFont = false;
        if (shx) {
            (void)getCodeFromUnicode(db, &cursor, mainFont, bigFont, codePage, false, onBigFont,
                                     code, true);
        } else {
            code = static_cast<wchar_t>(
                    getCodeFromUnicode(&cursor, static_cast<unsigned>(codePage), true, mainFont));
        }
        const bool big = onBigFont && bigFont != nullptr;
        // A character neither shape font holds measures as the text output draws it: from the
        // installed face that holds it, at the primary pen, scaled to the primary font.
        KtFont *fallback = shx && !big && !style.isVertical()
                                   ? KtFontManager::fallbackFontFor(code, mainFont)
                                   : nullptr;
        double ratio = 1.0;
        if (fallback != nullptr) {
            const double own = fallback->getAbove();
            // Brings the substitute face to the main font's height: above 8 against 2 gives 4. Its
            // advance is in its own units and takes the same factor in step below.
            ratio = (above == 0.0 ? 1.0 : above) / (own == 0.0 ? 1.0 : own);
            measureBoth(fallback, code, mm * KtGeMatrix3d::scaling(ratio), advance);
        } else {
            measureBoth(big ? bigFont : mainFont, code, big ? mb : mm, advance);
        }
        KtGeMatrix3d &matrix = big ? mb : mm;
        const KtGeVector3d step = KtGeVector3d(advance.x, advance.y, 0.0) * ratio;
        // Multiplied from the right, so the step is in font units and passes through scale and
        // slant like the glyph itself.
        matrix.postMultBy(KtGeMatrix3d::translation(step));
        if (bigFont != nullptr) {
            KtGeMatrix3d &other = big ? mm : mb;
            // The other font's pen must cover the same distance in text units. With s = 0.5 and sb
            // = 0.25, a main step of 6 is 3 text units, so mb steps 6 * 0.5 / 0.25 = 12, again 3.
            other.postMultBy(KtGeMatrix3d::translation(step * (big ? sb / s : s / sb)));
        }
        last = &matrix;
        // A conversion leaves the cursor on the last character it used; never past the end.
        if (*cursor == 0)
            break;
        ++cursor;
    }
    // Shape fonts get a closing call with the finish flag. Its box is thrown away so that it can't
    // enlarge the result.
    if (shx) {
        properties.flags |= PvTextProperties::kTextFinish;
        KtDbExtents discarded;
        measure(mainFont, 0, *last, advance, discarded, 0);
    }
    // mm serves even if the big font drew last, since each step moved both matrices.
    endPosition = mm * KtGePoint3d::kOrigin;
    return true;
}

// ---- The entity base's extents drawer -------------------------------------------------------

bool ktgiEntityGeomExtents(const KtDbEntity *entity, KtDbDatabase *db, KtDbExtents &extents)
{
    if (entity == nullptr)
        return false;
    // A fresh draw for each call, so no box, transform or stop flag carries over between entities.
    KtGiWorldDrawForExtent draw;
    draw.setDatabase(db);
    auto *drawable = const_cast<KtDbEntity *>(entity);
    (void)draw.draw(drawable);
    KtDbExtents box;
    draw.getExtents(box);
    // The draw's own result is ignored and the box decides. An entity that drew nothing leaves it
    // inverted, and the caller's extents then stay unchanged.
    if (!extentIsValid(box.minPoint(), box.maxPoint()))
        return false;
    extents = box;
    return true;
}

void ktgiExtentsStartUp()
{
    (void)KtGiConveyorNode::rxInit();
    (void)KtGiExtAccum::rxInit();
    // Starts from the hooks in force and replaces one member, so that hooks set by others survive
    // the install.
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    hooks.extents = ktgiEntityGeomExtents;
    (void)PvDbEntityDrawHooks::install(&hooks);
}

void ktgiExtentsShutDown()
{
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    // Clears the hook only while it is still this function, so a replacement installed later is
    // kept.
    if (hooks.extents == ktgiEntityGeomExtents) {
        hooks.extents = nullptr;
        (void)PvDbEntityDrawHooks::install(&hooks);
    }
    // The classes go in the reverse of the order in which start-up registered them, after the hook
    // that leads to them has been withdrawn.
    deleteKtRxClass(KtGiExtAccum::desc());
    deleteKtRxClass(KtGiConveyorNode::desc());
}
