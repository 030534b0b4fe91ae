// The multiline's geometry: segment directions, miters and element parameters, and the
// editing and queries built on them.

#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbFullSubentPath.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbMline.h"
#include "KtDbMlineImp.h"
#include "KtDbMlineStyle.h"
#include "KtDbMlineStyleImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeRay3d.h"
#include "KtRxModuleGlobal.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

const KtGeVector3d kMlineYAxis(0.0, 1.0, 0.0);

/// The open-end miter: axis turned about normal by angle, made unit.
KtGeVector3d mlineEndMiter(const KtGeVector3d &axis, const KtGeVector3d &normal, double angle)
{
    // With axis (1,0,0), normal (0,0,1) and an angle of pi/2 the result is (0,1,0): a square end
    // whose miter points to the left of travel.
    KtGeVector3d miter = axis;
    miter.rotateBy(angle, normal);
    (void)normalizeGetLength(miter);
    return miter;
}

/// Deletes every object of list.
void mlineDeleteAll(KtArray<KtRxObject *> &list)
{
    for (int i = 0; i < list.length(); ++i)
        delete list[i];
    list.setLogicalLength(0);
}

} // namespace

// Finds the unit miter at the corner where prevAxis turns into axis. The difference of two unit
// axes lies along the corner's bisector, so only its sign has to be settled, and it is chosen to
// point left of travel as seen with normal towards the viewer. From (1,0,0) to (0,1,0) with normal
// +Z the difference is (1,-1,0), its cross test gives -1, and the flipped result is
// (-0.707,0.707,0).
void CalcMiter(const KtGeVector3d &prevAxis, const KtGeVector3d &axis, const KtGeVector3d &normal,
               KtGeVector3d &miter)
{
    KtGeVector3d m = prevAxis - axis;
    // Equal axes leave no bisector, so a straight run takes the perpendicular: axis +X with normal
    // +Z gives +Y, the same side as at a corner.
    if (m.isZeroLength()) {
        m = axis.crossProduct(-normal);
    } else {
        const KtGeVector3d c = axis.crossProduct(m);
        // The line doubles back on itself, so neither side is left of it. The miter is made to
        // point against axis, which for a full reversal is the direction of prevAxis.
        if (c.isZeroLength()) {
            if (!(axis.dotProduct(m) < 0.0))
                m = -m;
        } else if (!(c.dotProduct(normal) > 0.0)) {
            m = -m;
        }
    }
    (void)normalizeGetLength(m);
    miter = m;
}

// Scales vector to unit length and returns the length it had. A vector too short to divide by is
// left unchanged and reported as 0, so callers that ignore the result still hold a zero vector
// which they can detect later.
double normalizeGetLength(KtGeVector3d &vector)
{
    const double length = vector.length();
    if (length > 1e-300) {
        vector /= length;
        return length;
    }
    return 0.0;
}

// Tells whether marker is one that a line of n vertices and e elements can carry on its edges. For
// n = 3 and e = 5 the accepted values are 1 to 5, 33 to 36, -1 to -2 and -32 to -33.
bool ktdbMlineCheckEdgeMarker(std::intptr_t marker, int n, int e)
{
    if (n <= 0)
        return false;
    if (marker >= 1 && marker <= e)
        return true;
    if (marker >= 33 && marker <= n + 33)
        return true;
    if (e > 1) {
        // Elements count in pairs for the negative ranges, so an odd one is dropped: 5 elements
        // give h = 2, and a single element has no negative markers.
        const int h = e / 2;
        if (marker <= -1 && marker >= -h)
            return true;
        if (marker <= -32 && marker >= -(31 + h))
            return true;
    }
    return false;
}

// ---- Style binding and the zero offset ------------------------------------------------------

void KtDbMlineImp::SetMLStyle2StandardOrSomething()
{
    // An existing binding is kept. This is what lets callers invoke the method freely before they
    // open the style.
    if (!m_style.isNull())
        return;
    KtDbDatabase *db = database();
    // A line without a database of its own looks for its style in the working database. With
    // neither, m_style stays null and a later call tries again.
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        return;
    KtDbDictionary *styles = nullptr;
    if (db->getMLStyleDictionary(styles, KtDb::kForRead) != Tavo::eOk || !styles)
        return;
    // An empty dictionary also leaves m_style null. Otherwise the entry named Standard wins, and
    // failing that the first one the iterator yields.
    if (styles->numEntries() > 0) {
        KtDbObjectId id;
        if (styles->getAt(L"Standard", id) == Tavo::eOk) {
            m_style = id;
        } else {
            (void)assertWriteEnabled(false, false);
            std::unique_ptr<KtDbDictionaryIterator> walk(styles->newIterator());
            if (walk && !walk->done())
                m_style = walk->objectId();
        }
    }
    (void)styles->close();
}

// Gives the style offset that falls on the vertex path. Justification 0 selects the largest
// element offset, 1 selects zero and other values the smallest. With offsets 0.5 and -0.5,
// justification 0 returns 0.5, so the elements end up at 0 and -1 from the path.
double KtDbMlineImp::zeroOffset()
{
    // The value is computed once and then served from m_zeroOffset, so a change of style or
    // justification takes effect here only after kZeroOffsetUnset has been put back.
    if (m_zeroOffset != kZeroOffsetUnset)
        return m_zeroOffset;
    SetMLStyle2StandardOrSomething();
    KtDbObject *opened = nullptr;
    const KtDbMlineStyleImp *style = openStyle(opened);
    // This 0.0 is not cached, so the next call tries the style again.
    if (!style)
        return 0.0;
    m_zeroOffset = 0.0;
    if (m_justification != 1 && !style->m_elements.empty()) {
        // The search is seeded from a real element and not from 0, because all offsets may lie on
        // one side of zero.
        m_zeroOffset = style->m_elements.front().offset;
        for (const KtDbMlineStyleImp::Segment &element : style->m_elements) {
            if (m_justification == 0 ? element.offset > m_zeroOffset
                                     : element.offset < m_zeroOffset)
                m_zeroOffset = element.offset;
        }
    }
    (void)opened->close();
    return m_zeroOffset;
}

// ---- Axes and miters ------------------------------------------------------------------------

bool KtDbMlineImp::calculateElementProperties(unsigned index, const KtDbMlineStyleImp *style)
{
    // Refreshes only what a change at vertex index can reach: the axes of the segments entering
    // and leaving it, then the miters around it. An axis is stored at the vertex where its segment
    // starts, so the incoming segment's axis belongs to the previous vertex.
    const int n = m_vertices.length();
    // The unsigned comparison also turns away a negative index from moveVertexAt, which arrives
    // here as a very large number.
    if (n == 0 || index >= static_cast<unsigned>(n))
        return false;
    const int i = static_cast<int>(index);
    if (n == 1) {
        m_vertices[0].axis = kMlineYAxis;
        m_vertices[0].miter = KtGeVector3d(0.0, -1.0, 0.0);
        return true;
    }
    const bool closed = closedMline();
    const KtGeVector3d &normal = m_normal;
    m_basePoint = m_vertices[0].position;
    {
        // Drops the vertex onto the plane through the first vertex, which needs a unit normal.
        // With normal +Z and a base at height 0, (3,4,5) becomes (3,4,0). For vertex 0 itself the
        // step changes nothing.
        KtGePoint3d &p = m_vertices[i].position;
        p -= normal * normal.dotProduct(p - m_basePoint);
    }
    // The first vertex of an open line has no incoming segment. In a closed line that segment
    // starts at the last vertex. If its two points coincide, it borrows the axis of the segment
    // before it, or the Y axis when there is none.
    if (i > 0 || closed) {
        const int prev = i > 0 ? i - 1 : n - 1;
        KtGeVector3d d = m_vertices[i].position - m_vertices[prev].position;
        if (!d.isZeroLength())
            (void)normalizeGetLength(d);
        else if (i >= 2)
            d = m_vertices[i - 2].axis;
        else if (i == 1)
            d = kMlineYAxis;
        else
            d = m_vertices[n - 2].axis;
        m_vertices[prev].axis = d;
    }
    {
        KtGeVector3d d;
        // No segment leaves the last vertex of an open line, so it repeats the axis of the segment
        // that arrives there. The incoming step above must therefore have run first.
        if (!closed && i == n - 1) {
            d = m_vertices[i - 1].axis;
        } else {
            const int next = i == n - 1 ? 0 : i + 1;
            d = m_vertices[next].position - m_vertices[i].position;
        }
        if (d.isZeroLength())
            d = i == 0 ? kMlineYAxis : m_vertices[i - 1].axis;
        else
            (void)normalizeGetLength(d);
        m_vertices[i].axis = d;
    }
    // Moving the next-to-last vertex turns the final segment, and the end vertex holds a copy of
    // that axis which has to follow.
    if (!closed && i == n - 2)
        m_vertices[n - 1].axis = m_vertices[i].axis;

    // Interior miters to redo: the vertex and its neighbours, clipped to 1 through n - 2 because
    // the ends are handled separately. For n = 6, index 3 gives 2 to 4 and index 0 gives just 1.
    // For n = 2 the range is empty.
    const int from = i >= 2 ? i - 1 : 1;
    const int to = i < n - 2 ? i + 1 : n - 2;
    // Without a style both ends are cut square, at pi/2.
    const double startAngle = style ? style->m_startAngle : 1.5707963267948966;
    const double endAngle = style ? style->m_endAngle : 1.5707963267948966;
    // The first miter depends on vertices 0 and 1, and in a closed line on the last vertex as
    // well. An open line uses the style's start angle, since there is no second segment to bisect
    // with.
    if (i <= 1 || (closed && i >= n - 2)) {
        if (closed)
            CalcMiter(m_vertices[n - 1].axis, m_vertices[0].axis, normal, m_vertices[0].miter);
        else
            m_vertices[0].miter = mlineEndMiter(m_vertices[0].axis, normal, startAngle);
    }
    if (i >= n - 2 || (closed && i <= 1)) {
        if (closed)
            CalcMiter(m_vertices[n - 2].axis, m_vertices[n - 1].axis, normal,
                      m_vertices[n - 1].miter);
        else
            m_vertices[n - 1].miter = mlineEndMiter(m_vertices[n - 1].axis, normal, endAngle);
    }
    for (int j = from; j <= to; ++j)
        CalcMiter(m_vertices[j - 1].axis, m_vertices[j].axis, normal, m_vertices[j].miter);
    return true;
}

// Rebuilds all axes and miters from the vertex positions. Unlike calculateElementProperties it
// does not project the vertices onto the plane, and it empties the element records of a vertex
// whose miter changed, leaving calculateSegments to make new ones. Returns false only for a line
// without vertices.
bool KtDbMlineImp::calculateProperties(const KtDbMlineStyleImp *style)
{
    const int n = m_vertices.length();
    if (n == 0)
        return false;
    const KtGeVector3d oneMiter(0.0, -1.0, 0.0);
    if (n == 1) {
        MLVertex &v = m_vertices[0];
        const KtGeVector3d previous = v.miter;
        v.axis = kMlineYAxis;
        v.miter = oneMiter;
        if (!v.segments.isEmpty() && !previous.isEqualTo(oneMiter))
            v.segments.setLogicalLength(0);
        return true;
    }
    const bool closed = closedMline();
    const KtGeVector3d &normal = m_normal;
    m_basePoint = m_vertices[0].position;
    for (int i = 0; i + 1 < n; ++i) {
        // Coincident vertices leave a zero axis here on purpose. The fill pass below finds these
        // and replaces them.
        KtGeVector3d d = m_vertices[i + 1].position - m_vertices[i].position;
        (void)normalizeGetLength(d);
        m_vertices[i].axis = d;
    }
    if (closed) {
        KtGeVector3d d = m_vertices[0].position - m_vertices[n - 1].position;
        (void)normalizeGetLength(d);
        m_vertices[n - 1].axis = d;
    } else {
        m_vertices[n - 1].axis = m_vertices[n - 2].axis;
    }

    // Zero axes take the direction of the next segment that has one (walking backwards).
    bool haveFill = false;
    KtGeVector3d fill;
    // Seeds the backward walk. If the last axis is itself zero, the first usable one from the
    // front serves, as though the walk had wrapped around. For points A, A, B the axes are zero,
    // AB, AB, and the first becomes AB.
    if (!m_vertices[n - 1].axis.isZeroLength()) {
        fill = m_vertices[n - 1].axis;
        haveFill = true;
    } else {
        for (int i = 0; i < n && !haveFill; ++i) {
            if (!m_vertices[i].axis.isZeroLength()) {
                fill = m_vertices[i].axis;
                (void)normalizeGetLength(fill);
                haveFill = true;
            }
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        MLVertex &v = m_vertices[i];
        // All vertices coincide, so no direction exists and the X axis is used for each of them.
        if (!haveFill)
            v.axis = KtGeVector3d::kXAxis;
        else if (!v.axis.isZeroLength())
            fill = v.axis;
        else
            v.axis = fill;
    }

    const double startAngle = style ? style->m_startAngle : 1.5707963267948966;
    const double endAngle = style ? style->m_endAngle : 1.5707963267948966;
    for (int i = 0; i < n; ++i) {
        MLVertex &v = m_vertices[i];
        // The old miter is read before it is overwritten, because the comparison below decides
        // whether the element records survive.
        const KtGeVector3d previous = v.miter;
        KtGeVector3d miter;
        if (i == 0) {
            if (closed)
                CalcMiter(m_vertices[n - 1].axis, v.axis, normal, miter);
            else
                miter = mlineEndMiter(v.axis, normal, startAngle);
        } else if (i == n - 1) {
            if (closed)
                CalcMiter(m_vertices[n - 2].axis, v.axis, normal, miter);
            else
                miter = mlineEndMiter(v.axis, normal, endAngle);
        } else {
            CalcMiter(m_vertices[i - 1].axis, v.axis, normal, miter);
        }
        v.miter = miter;
        // A new miter invalidates the breaks: the records are rebuilt without them.
        if (!miter.isEqualTo(previous) && !v.segments.isEmpty())
            v.segments.setLogicalLength(0);
    }
    return true;
}

// Turns the style's offsets into distances along each vertex's miter and stores them as the first
// element parameter. Axes and miters must be current. All vertices are visited, even when only one
// was recalculated.
void KtDbMlineImp::calculateSegments(const KtDbMlineStyleImp *style)
{
    if (!style)
        return;
    const int count = static_cast<int>(style->m_elements.size());
    const double zero = zeroOffset();
    for (int i = 0; i < m_vertices.length(); ++i) {
        MLVertex &v = m_vertices[i];
        // Lists made here get exactly the room they need: a drawing holds many of them.
        if (v.segments.isEmpty()) {
            v.segments.setPhysicalLength(count);
            v.segments.setLogicalLength(count);
        }
        // For unit vectors this is the sine of the angle between segment and miter. Dividing an
        // offset by it stretches the distance so that the element keeps its perpendicular spacing:
        // at a right-angle corner the sine is 0.7071, and an offset of 0.5 becomes about 0.7071
        // along the miter.
        double g = v.axis.crossProduct(v.miter).length();
        // A miter parallel to its segment, as at a lone vertex or a full reversal, would divide by
        // zero. The magnitude is held at 0.001, and an exact zero takes the negative sign.
        if (g >= -1e-10 && g <= 1e-10)
            g = g > 0.0 ? 0.001 : -0.001;
        // The element side: a miter to the right of the segment puts positive offsets on the
        // far side of it.
        if (v.miter.crossProduct(v.axis).isEqualTo(m_normal))
            g = -g;
        // Existing records may differ in number from the style's elements, so the loop stops at
        // the shorter of the two.
        for (int k = 0; k < count && k < v.segments.length(); ++k) {
            const double d = (style->m_elements[static_cast<size_t>(k)].offset - zero) / g;
            KtMLSegment &segment = v.segments[k];
            if (segment.elementParams.isEmpty()) {
                PvVector<double> params(2);
                params.push_back(d * m_scale);
                params.push_back(0.0);
                segment.elementParams = params;
                segment.areaFillParams.setLogicalLength(0);
            } else {
                // Only the distance is replaced. Later element parameters and the fill parameters
                // stay, so breaks survive an edit that kept the record.
                segment.elementParams[0] = d * m_scale;
            }
        }
    }
}

// Opens the line's style, binding a default one first if there is none. Properties are copied from
// the style only when this call did the binding. On a non-null result the caller must close
// opened; the returned pointer must not be used after that.
const KtDbMlineStyleImp *KtDbMlineImp::openBoundStyle(KtDbObject *&opened,
                                                      Tavo::ErrorStatus *status)
{
    // Noted before the binding call, which changes m_style and would hide that the line started
    // unbound.
    const bool bind = m_style.isNull();
    if (bind)
        SetMLStyle2StandardOrSomething();
    const KtDbMlineStyleImp *style = openStyle(opened, status);
    if (style && bind)
        setStyleProperties(style);
    return style;
}

// Brings the geometry up to date after a change at one vertex. If the style cannot be opened, the
// geometry stays as it was and the result is still eOk, whereas Recalculate passes the error on.
Tavo::ErrorStatus KtDbMlineImp::recalculateElement(unsigned index)
{
    if (m_vertices.isEmpty())
        return Tavo::eNotApplicable;
    KtDbObject *opened = nullptr;
    const KtDbMlineStyleImp *style = openBoundStyle(opened);
    if (!style)
        return Tavo::eOk;
    if (calculateElementProperties(index, style))
        calculateSegments(style);
    (void)opened->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::Recalculate()
{
    (void)assertWriteEnabled(false, false);
    KtDbObject *opened = nullptr;
    Tavo::ErrorStatus es = Tavo::eOk;
    const KtDbMlineStyleImp *style = openBoundStyle(opened, &es);
    if (!style)
        return es;
    if (calculateProperties(style))
        calculateSegments(style);
    (void)opened->close();
    return Tavo::eOk;
}

// ---- Editing --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMlineImp::appendSeg(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    // The first point also becomes the base point of the line's plane.
    if (m_vertices.isEmpty())
        m_basePoint = point;
    MLVertex vertex;
    vertex.position = point;
    // The vertex must be in the list before the recalculation, which then projects it onto the
    // plane, sets the axis of the segment leading to it and turns the former end miter into a
    // corner miter.
    m_vertices.push_back(vertex);
    (void)recalculateElement(static_cast<unsigned>(m_vertices.length() - 1));
    recordGraphicsModified(false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::removeLastSeg(KtGePoint3d &lastPoint)
{
    (void)assertWriteEnabled(true, true);
    if (m_vertices.isEmpty())
        return Tavo::eNotApplicable;
    // The position is copied out before the removal destroys the vertex.
    lastPoint = m_vertices.last().position;
    m_vertices.removeAt(m_vertices.length() - 1);
    // The vertex before it is now the end and needs an end miter in place of its corner miter.
    // Once the list is empty there is nothing to compute.
    if (!m_vertices.isEmpty()) {
        (void)recalculateElement(static_cast<unsigned>(m_vertices.length() - 1));
        recordGraphicsModified(false);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::moveVertexAt(int index, const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    // An index out of range moves nothing, and calculateElementProperties then rejects it too, so
    // the stored geometry is untouched.
    if (index >= 0 && index < m_vertices.length())
        m_vertices[index].position = point;
    if (m_vertices.isEmpty())
        return Tavo::eNotApplicable;
    KtDbObject *opened = nullptr;
    Tavo::ErrorStatus es = Tavo::eOk;
    const KtDbMlineStyleImp *style = openBoundStyle(opened, &es);
    if (!style)
        return es;
    if (calculateElementProperties(static_cast<unsigned>(index), style))
        calculateSegments(style);
    (void)opened->close();
    recordGraphicsModified(false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::setClosedMline(bool closed)
{
    // Two vertices cannot close, since the closing segment would run back over the only one there
    // is.
    if (closed && m_vertices.length() < 3)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    if (!closed) {
        m_flags &= ~kClosed;
        return Tavo::eOk;
    }
    // The flag has to be set before recalculating, because the calculation reads it to decide
    // whether the last vertex connects to the first. Index 0 is enough: it refreshes the closing
    // segment's axis and the miters at both of its ends.
    m_flags |= kClosed;
    (void)recalculateElement(0);
    recordGraphicsModified(false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    if (m_vertices.isEmpty())
        return Tavo::eDegenerateGeometry;
    // Grips are appended in vertex order. Starting from an empty array, a grip's index is its
    // vertex index, which is how moveGripPointsAt uses it.
    for (const MLVertex &vertex : m_vertices)
        gripPoints.append(vertex.position);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    // Each move recalculates its own surroundings, so neighbouring grips moved together pass
    // through intermediate shapes before the last one settles them.
    for (int k = 0; k < indices.length(); ++k)
        (void)moveVertexAt(indices[k], vertexAt(indices[k]) + offset);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::transformBy(const KtGeMatrix3d &xform)
{
    // Axes, miters and distances are transformed directly and share one scale factor, which holds
    // only when all directions scale alike and right angles are kept.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    const KtDbObject *self = facade();
    // Pending edits are worked into the geometry first, because the steps below transform the
    // stored axes, miters and parameters and do not derive them again from the vertices.
    if (self && self->isModifiedGraphics() && !self->isErased() && !self->isUndoing())
        (void)Recalculate();
    recordGraphicsModified(true);
    (void)assertWriteEnabled(true, true);
    const double factor = xform.scale();
    m_basePoint.transformBy(xform);
    m_normal.transformBy(xform);
    (void)normalizeGetLength(m_normal);
    // The scale grows together with the stored distances so that a later calculateSegments agrees
    // with them: under a factor of 2 a distance of 0.5 becomes 1.0, and 0.5 times the new scale of
    // 2 is 1.0 as well.
    m_scale *= factor;
    for (int i = 0; i < m_vertices.length(); ++i) {
        MLVertex &v = m_vertices[i];
        v.position.transformBy(xform);
        // Scaling stretches directions too, so axes and miters are made unit again. Otherwise the
        // factor would count twice, once in the miter and once in the distance along it.
        v.axis.transformBy(xform);
        (void)normalizeGetLength(v.axis);
        v.miter.transformBy(xform);
        (void)normalizeGetLength(v.miter);
        for (int k = 0; k < v.segments.length(); ++k) {
            KtMLSegment &segment = v.segments[k];
            for (int j = 0; j < segment.elementParams.length(); ++j)
                segment.elementParams[j] *= factor;
            for (int j = 0; j < segment.areaFillParams.length(); ++j)
                segment.areaFillParams[j] *= factor;
        }
    }
    const KtGeVector3d x = xform * KtGeVector3d::kXAxis;
    const KtGeVector3d y = xform * KtGeVector3d::kYAxis;
    if (x.crossProduct(y).dotProduct(KtGeVector3d::kZAxis) < 0.0)
        m_scale = -m_scale;
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// Breaks the line down in two steps: the base class yields the drawn entities, and each of those
// is exploded once more. The caller owns everything added to entitySet, and nothing is added if
// the first step fails.
Tavo::ErrorStatus KtDbMlineImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    KtArray<KtRxObject *> drawn;
    const Tavo::ErrorStatus es = KtDbEntityImp::explode(drawn);
    if (es != Tavo::eOk) {
        mlineDeleteAll(drawn);
        return es;
    }
    for (int i = 0; i < drawn.length(); ++i) {
        KtDbEntity *entity = KtDbEntity::cast(drawn[i]);
        if (!entity) {
            delete drawn[i];
            continue;
        }
        KtArray<KtRxObject *> pieces;
        // An entity that cannot be broken down further is handed over whole, after any pieces from
        // the failed attempt are freed.
        if (entity->explode(pieces) != Tavo::eOk) {
            mlineDeleteAll(pieces);
            entitySet.append(entity);
            continue;
        }
        for (int j = 0; j < pieces.length(); ++j) {
            if (KtDbEntity::cast(pieces[j]))
                entitySet.append(pieces[j]);
            else
                delete pieces[j];
        }
        // Its pieces have taken its place, so the intermediate entity is freed here and not passed
        // to the caller.
        delete entity;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                               const KtGePoint3d &pickPoint,
                                               const KtGePoint3d &lastPoint,
                                               const KtGeMatrix3d &viewXform,
                                               KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    // Snap points come from temporary simple entities that are asked in turn. A piece that fails
    // to answer is passed over, and all of them are freed before returning.
    KtArray<KtRxObject *> pieces;
    const Tavo::ErrorStatus es = explode(pieces);
    if (es != Tavo::eOk)
        return es;
    for (int i = 0; i < pieces.length(); ++i) {
        if (const KtDbEntity *piece = KtDbEntity::cast(pieces[i]))
            (void)piece->getOsnapPoints(mode, marker, pickPoint, lastPoint, viewXform, snapPoints);
    }
    mlineDeleteAll(pieces);
    return Tavo::eOk;
}

// Intersects by exploding the line and testing each piece against other. The first entity, the
// line's own marker and the two unnamed integers are not used; pieces are tested with marker 0 for
// their own side.
Tavo::ErrorStatus KtDbMlineImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              KtArray<KtGePoint3d> &points, std::intptr_t,
                                              std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    KtArray<KtRxObject *> pieces;
    const Tavo::ErrorStatus es = explode(pieces);
    if (es != Tavo::eOk)
        return es;
    for (int i = 0; i < pieces.length(); ++i) {
        if (const KtDbEntity *piece = KtDbEntity::cast(pieces[i]))
            (void)piece->intersectWith(other, ktdbIntersectNotExtendingThis(intType), points, 0,
                                       otherGsMarker);
    }
    mlineDeleteAll(pieces);
    return Tavo::eOk;
}

// The same procedure with the projection plane handed on to each piece.
Tavo::ErrorStatus KtDbMlineImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              const KtGePlane &projPlane,
                                              KtArray<KtGePoint3d> &points, std::intptr_t,
                                              std::intptr_t otherGsMarker, bool) const
{
    assertReadEnabled();
    KtArray<KtRxObject *> pieces;
    const Tavo::ErrorStatus es = explode(pieces);
    if (es != Tavo::eOk)
        return es;
    for (int i = 0; i < pieces.length(); ++i) {
        if (const KtDbEntity *piece = KtDbEntity::cast(pieces[i]))
            (void)piece->intersectWith(other, ktdbIntersectNotExtendingThis(intType), projPlane,
                                       points, 0, otherGsMarker);
    }
    mlineDeleteAll(pieces);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::getClosestPointTo(const KtGePoint3d &, KtGePoint3d &, bool) const
{
    assertReadEnabled();
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMlineImp::getClosestPointTo(const KtGePoint3d &point,
                                                  const KtGeVector3d &direction, KtGePoint3d &,
                                                  bool) const
{
    assertReadEnabled();
    const double along = direction.dotProduct(m_normal);
    if (direction.isZeroLength() || std::fabs(along) <= KtGeContext::gTol.vectorTol())
        return Tavo::eInvalidInput;
    (void)point;
    return Tavo::eNotImplementedYet;
}

// Returns the index of the element that passes through point, or -1. Drawn segments are tried
// first, then the closing segment or, for an open line, the extensions past both ends. Where
// several elements match in one segment, the lowest index wins.
int KtDbMlineImp::element(const KtGePoint3d &point) const
{
    assertReadEnabled();
    const int n = m_vertices.length();
    if (n < 2)
        return -1;
    auto elementPoint = [&](int v, int k) {
        const MLVertex &vertex = m_vertices[v];
        // An element crosses a vertex at the stored distance along the miter, the value that
        // calculateSegments wrote. Joining these points from vertex to vertex traces the element.
        return vertex.position
               + vertex.miter * KtMLSafeParamsArray::first(vertex.segments[k].elementParams);
    };
    auto onSegment = [&](int a, int b) {
        const int records =
                std::min(m_vertices[a].segments.length(), m_vertices[b].segments.length());
        for (int k = 0; k < records; ++k) {
            const KtGePoint3d p = elementPoint(a, k);
            const KtGePoint3d q = elementPoint(b, k);
            // When both points coincide there is no direction to build a segment from, so the
            // points are compared directly.
            if (p.isEqualTo(q) ? point.isEqualTo(p) : KtGeLineSeg3d(p, q).isOn(point))
                return k;
        }
        return -1;
    };
    for (int d = 1; d < n; ++d) {
        const int k = onSegment(d - 1, d);
        if (k >= 0)
            return k;
    }
    if (closedMline() && n > 2) {
        const int k = onSegment(n - 1, 0);
        if (k >= 0)
            return k;
    }
    if (!closedMline()) {
        auto onRay = [&](int from, int through) {
            const int records = std::min(m_vertices[from].segments.length(),
                                         m_vertices[through].segments.length());
            for (int k = 0; k < records; ++k) {
                const KtGePoint3d p = elementPoint(from, k);
                const KtGePoint3d q = elementPoint(through, k);
                if (!p.isEqualTo(q) && KtGeRay3d(p, q).isOn(point))
                    return k;
            }
            return -1;
        };
        // The ray starts at the second vertex and runs out through the first, so it covers the
        // extension before the start. The part between the two vertices was already ruled out
        // above.
        int k = onRay(1, 0);
        if (k >= 0)
            return k;
        k = onRay(n - 2, n - 1);
        if (k >= 0)
            return k;
    }
    return -1;
}

bool KtDbMlineImp::checkEdgeMarker(std::intptr_t marker) const
{
    const int n = m_vertices.length();
    if (n == 0)
        return false;
    // The two ends may hold different numbers of records, and the larger one sets the range of
    // element markers.
    const int e = std::max(m_vertices[0].segments.length(), m_vertices[n - 1].segments.length());
    return ktdbMlineCheckEdgeMarker(marker, n, e);
}

// Converts a marker to a subentity path. Type 1 has the single marker -48 with index 1. For type 2
// the index is the marker plus 48, so 1 becomes 49 and -2 becomes 46, and getGsMarkersAtSubentPath
// undoes this.
Tavo::ErrorStatus KtDbMlineImp::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t marker,
                                                         int &numPaths,
                                                         KtDbFullSubentPath *&paths) const
{
    assertReadEnabled();
    if (type == 1) {
        if (marker != -48)
            return Tavo::eInvalidInput;
    } else if (type == 2) {
        if (!checkEdgeMarker(marker))
            return Tavo::eInvalidIndex;
    } else {
        return Tavo::eWrongSubentityType;
    }
    // Output is produced only if paths comes in null. The array is made with new[], and the caller
    // takes it over. Otherwise both numPaths and paths are left alone.
    if (!paths) {
        paths = new KtDbFullSubentPath[1];
        paths[0] = KtDbFullSubentPath(objectId(), type,
                                      type == 2 ? static_cast<std::int64_t>(marker) + 48 : 1);
        numPaths = 1;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMlineImp::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                         KtArray<std::intptr_t> &markers) const
{
    assertReadEnabled();
    const std::uint32_t type = path.subentId().type();
    const std::int64_t index = path.subentId().index();
    if (type != 1 && type != 2)
        return Tavo::eWrongSubentityType;
    std::intptr_t marker = 0;
    if (type == 1) {
        if (index != 1)
            return Tavo::eInvalidInput;
        marker = -48;
    } else {
        // Reverses the shift of 48 and applies the same check as the forward conversion, so an
        // index is accepted only if its marker would be.
        marker = static_cast<std::intptr_t>(index - 48);
        if (!checkEdgeMarker(marker))
            return Tavo::eInvalidInput;
    }
    markers.append(marker);
    return Tavo::eOk;
}

bool KtDbMlineImp::ExplodeDrawGuts(KtGiWorldDraw *, MLineExplodeSet *, bool) const
{
    return true;
}

// ---- Line extension -------------------------------------------------------------------------

void CDbMlineiUtil::mlineExtend(const KtArray<KtDbEntity *> &first,
                                const KtArray<KtDbEntity *> &second, KtArray<KtGePoint3d> &points,
                                int intersectMode, bool skip)
{
    // Collects the points where the run of curves in first, prolonged past its start or past its
    // end, meets the curves in second. The start is handled before the end, and points come out in
    // that order.
    if (first.isEmpty() || second.isEmpty())
        return;
    // Reads a curve's end points. It fails for anything that is not a curve and for coincident
    // ends, which give no direction to prolong.
    auto ends = [](const KtDbEntity *entity, KtGePoint3d &start, KtGePoint3d &end) {
        const KtDbCurve *curve = KtDbCurve::cast(entity);
        if (!curve || curve->getStartPoint(start) != Tavo::eOk
            || curve->getEndPoint(end) != Tavo::eOk)
            return false;
        return !start.isEqualTo(end);
    };
    const int last = second.length() - 1;
    // One pass: the A curve's end beyond which the meeting must lie (atStart: before its
    // start), and the B curves in the order given.
    auto pass = [&](const KtDbEntity *a, bool atStart, int from, int to, int step) {
        KtGePoint3d aStart;
        KtGePoint3d aEnd;
        if (!ends(a, aStart, aEnd))
            return;
        const KtGeLine3d lineA(aStart, aEnd);
        const KtGeLineSeg3d segA(aStart, aEnd);
        const KtGeVector3d dirA = lineA.direction();
        for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
            KtGePoint3d bStart;
            KtGePoint3d bEnd;
            if (!ends(second[i], bStart, bEnd))
                continue;
            const KtGeLine3d lineB(bStart, bEnd);
            const KtGeLineSeg3d segB(bStart, bEnd);
            const KtGeVector3d dirB = lineB.direction();
            KtGePoint3d p;
            // The unbounded lines must meet, and outside curve A itself, since a meeting within A
            // needs no extension.
            if (!lineA.intersectWith(lineB, p) || segA.isOn(p))
                continue;
            // Keeps only meetings beyond the requested end. For A from (0,0) to (10,0) extended at
            // its start, p = (-2,0) gives (2,0), which runs along A and passes; p = (12,0) gives
            // (-12,0) and is dropped.
            const KtGeVector3d away = atStart ? (aStart - p) : (p - aStart);
            if (away.isZeroLength() || !away.normal().isEqualTo(dirA))
                continue;
            if (segB.isOn(p)) {
                points.append(p);
                continue;
            }
            // From here on p also misses curve B, which counts only in mode 3, where the outer
            // ends of the second run may be prolonged as well.
            if (intersectMode != 3)
                continue;
            const KtGeVector3d toStart = bStart - p;
            // Only the first B curve may reach back before its start and only the last past its
            // end. With a single B curve both tests apply, but p can satisfy just one of them.
            if (i == 0 && !toStart.isZeroLength() && toStart.normal().isEqualTo(dirB))
                points.append(p);
            const KtGeVector3d fromStart = p - bStart;
            if (i == last && !fromStart.isZeroLength() && fromStart.normal().isEqualTo(dirB))
                points.append(p);
        }
    };
    // With five curves in second and skip set, the first pass visits 2, 3, 4 and the second 3, 2,
    // 1, 0. If too few curves remain after skipping, the pass does nothing.
    pass(first[0], true, skip ? 2 : 0, last, 1);
    pass(first[first.length() - 1], false, last - (skip ? 1 : 0), 0, -1);
}

// Deletes the entities and the array that holds them. The set's pointer is cleared afterwards, so
// a second call on the same set returns at once.
void CDbMlineiUtil::freeEntArr(MLineExplodeSet &set)
{
    if (!set.entities)
        return;
    for (int i = 0; i < set.entities->length(); ++i) {
        delete (*set.entities)[i];
        (*set.entities)[i] = nullptr;
    }
    delete set.entities;
    set.entities = nullptr;
}
