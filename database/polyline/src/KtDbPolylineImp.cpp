// The lightweight polyline's vertex arrays: reading rules, vertex editing, segments and
// properties.

#include "KtDbPolylineImp.h"

#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"

#include <algorithm>
#include <cmath>

namespace {

/// Bulges at or below this size make straight segments.
constexpr double kPlineArcBulgeTol = 1e-10;

/// Pads array with value up to length (never shortens it).
template <typename T> void plinePadTo(KtArray<T> &array, int length, const T &value)
{
    // The bulge, width and identifier arrays may be shorter than the vertex array. Padding them
    // with the value the getters report for a missing entry changes nothing a reader sees.
    while (array.length() < length)
        array.append(value);
}

/// Shortens array to length (never lengthens it).
template <typename T> void plineCutTo(KtArray<T> &array, int length)
{
    if (array.length() > length)
        array.setLogicalLength(length);
}

/// Gives array a storage of exactly its length.
template <typename T> void plineFitStorage(KtArray<T> &array)
{
    array.setPhysicalLength(array.length());
}

} // namespace

bool isZeroBulge(double bulge)
{
    // This bound is wider than the one segType uses: a bulge of 1e-8 is zero here but still makes
    // an arc there. A NaN fails both comparisons and so is not zero.
    return bulge > -1e-6 && bulge < 1e-6;
}

KtDbPolylineImp::KtDbPolylineImp(KtDbObject *facade) : KtDbCurveImp(facade) {}

KtDbPolylineImp::~KtDbPolylineImp() = default;

KtGeMatrix3d KtDbPolylineImp::ocsToWorld() const
{
    const KtGeVector3d n = getNormalVector();
    // Under the default normal the plane's axes are the world's axes, so no rotation has to be
    // built.
    if (NormalVectorEqualToDefVal(n))
        return KtGeMatrix3d::kIdentity;
    return KtGeMatrix3d::planeToWorld(n);
}

KtGePoint3d KtDbPolylineImp::toWorld(const KtGePoint2d &point) const
{
    // m_points holds plane coordinates only. The elevation is measured along the normal, so it
    // goes in as z before the rotation and not after it.
    KtGePoint3d world(point.x, point.y, m_elevation);
    const KtGeVector3d n = getNormalVector();
    if (!NormalVectorEqualToDefVal(n))
        world.transformBy(KtGeMatrix3d::planeToWorld(n));
    return world;
}

// Vertices.

unsigned int KtDbPolylineImp::numVerts() const
{
    assertReadEnabled();
    return static_cast<unsigned int>(m_points.length());
}

Tavo::ErrorStatus KtDbPolylineImp::getPointAt(unsigned int index, KtGePoint2d &point) const
{
    assertReadEnabled();
    // On a bad index the point passed in stays as it was.
    if (index >= static_cast<unsigned int>(m_points.length()))
        return Tavo::eInvalidIndex;
    point = m_points[static_cast<int>(index)];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getPointAt(unsigned int index, KtGePoint3d &point) const
{
    KtGePoint2d p;
    const Tavo::ErrorStatus es = getPointAt(index, p);
    if (es != Tavo::eOk)
        return es;
    point = toWorld(p);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getBulgeAt(unsigned int index, double &bulge) const
{
    assertReadEnabled();
    // Set before the index check, so that a caller who ignores the status reads 0, a straight
    // segment, instead of an uninitialised value.
    bulge = 0.0;
    if (index >= static_cast<unsigned int>(m_points.length()))
        return Tavo::eInvalidIndex;
    if (index < static_cast<unsigned int>(m_bulges.length()))
        bulge = m_bulges[static_cast<int>(index)];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getWidthsAt(unsigned int index, double &startWidth,
                                               double &endWidth) const
{
    assertReadEnabled();
    if (index >= static_cast<unsigned int>(m_points.length()))
        return Tavo::eInvalidIndex;
    // A vertex past the end of m_widths has the constant width at both ends. With two entries
    // stored and a constant width of 2, vertex 3 reads 2 and 2.
    if (index < static_cast<unsigned int>(m_widths.length())) {
        startWidth = m_widths[static_cast<int>(index)].x;
        endWidth = m_widths[static_cast<int>(index)].y;
    } else {
        startWidth = m_constantWidth;
        endWidth = m_constantWidth;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::addVertexAt(unsigned int index, const KtGePoint2d &point,
                                               double bulge, double startWidth, double endWidth,
                                               std::int32_t vertexIdentifier)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // An index equal to the number of vertices is accepted and appends.
    if (index > static_cast<unsigned int>(m_points.length()))
        return Tavo::eInvalidIndex;
    const int i = static_cast<int>(index);
    m_points.insertAt(i, point);
    // The padding puts the new bulge at the same index as its vertex. Inserting at 2 into three
    // vertices without stored bulges, with bulge 0.5, gives {0, 0, 0.5}; the vertex pushed to
    // index 3 has no entry and still reads 0.
    plinePadTo(m_bulges, i, 0.0);
    m_bulges.insertAt(i, bulge);
    // An identifier of 0 past the end of the array needs no entry, since a missing one reads as 0.
    // Within the array even a 0 must be inserted, or the later identifiers would slip to the wrong
    // vertices.
    if (i < m_identifiers.length() || vertexIdentifier != 0) {
        plinePadTo(m_identifiers, i, std::int32_t(0));
        m_identifiers.insertAt(i, vertexIdentifier);
    }
    // Widths that are not positive are stored only when the array already reaches past i, where
    // the later entries must shift along with their vertices. Otherwise nothing is stored and the
    // vertex reads the constant width. Negative widths are stored as 0.
    if (startWidth > 0.0 || endWidth > 0.0 || i < m_widths.length()) {
        plinePadTo(m_widths, i, KtGePoint2d(m_constantWidth, m_constantWidth));
        m_widths.insertAt(i, KtGePoint2d(std::max(startWidth, 0.0), std::max(endWidth, 0.0)));
    }
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::removeVertexAt(unsigned int index)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    const unsigned int count = static_cast<unsigned int>(m_points.length());
    // An empty polyline reports eDegenerateGeometry for whatever index is passed, because this
    // test comes before the range check.
    if (count == 0)
        return Tavo::eDegenerateGeometry;
    if (index >= count)
        return Tavo::eInvalidIndex;
    // The last remaining vertex cannot be removed, so a polyline that has vertices never becomes
    // empty through this method.
    if (count == 1)
        return Tavo::eDegenerateGeometry;
    recordGraphicsModified(true);
    const int i = static_cast<int>(index);
    m_points.removeAt(i);
    // Each optional array loses its entry only if it reaches that far; a shorter one holds nothing
    // for this vertex or the ones after it and stays aligned.
    if (i < m_bulges.length())
        m_bulges.removeAt(i);
    if (i < m_identifiers.length())
        m_identifiers.removeAt(i);
    if (i < m_widths.length())
        m_widths.removeAt(i);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::setPointAt(unsigned int index, const KtGePoint2d &point)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The setters for points, bulges and widths answer a bad index with eInvalidInput, while the
    // getters answer with eInvalidIndex. Code that compares status values has to tell them apart.
    if (index >= static_cast<unsigned int>(m_points.length()))
        return Tavo::eInvalidInput;
    m_points[static_cast<int>(index)] = point;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::setBulgeAt(unsigned int index, double bulge)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (index >= static_cast<unsigned int>(m_points.length()))
        return Tavo::eInvalidInput;
    const int i = static_cast<int>(index);
    // Padding to i + 1 makes sure the slot exists before it is written: setting index 3 on an
    // empty array gives three zeros and then the bulge.
    plinePadTo(m_bulges, i + 1, 0.0);
    m_bulges[i] = bulge;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::setWidthsAt(unsigned int index, double startWidth,
                                               double endWidth)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (index >= static_cast<unsigned int>(m_points.length()))
        return Tavo::eInvalidInput;
    const int i = static_cast<int>(index);
    // The vertices before i are filled with the constant width they have been reading so far. From
    // here on the array is not empty, so getConstantWidth reports eInvalidInput.
    plinePadTo(m_widths, i + 1, KtGePoint2d(m_constantWidth, m_constantWidth));
    m_widths[i] = KtGePoint2d(startWidth, endWidth);
    recordGraphicsModified(true);
    return Tavo::eOk;
}

std::int32_t KtDbPolylineImp::getVertexIdentifierAt(unsigned int index) const
{
    // The result 0 covers both a vertex without an identifier and an index out of range; the two
    // cannot be told apart here.
    if (index < static_cast<unsigned int>(m_identifiers.length()))
        return m_identifiers[static_cast<int>(index)];
    return 0;
}

Tavo::ErrorStatus KtDbPolylineImp::setVertexIdentifierAt(unsigned int index,
                                                         std::int32_t identifier)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The identifiers never outgrow the vertices.
    if (index >= static_cast<unsigned int>(m_points.length()))
        return Tavo::eInvalidIndex;
    const int i = static_cast<int>(index);
    plinePadTo(m_identifiers, i + 1, std::int32_t(0));
    m_identifiers[i] = identifier;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

bool KtDbPolylineImp::hasVertexIdentifiers() const
{
    // Looks at the values and not at the length, because padding can leave an array that holds
    // nothing but zeros.
    return std::any_of(m_identifiers.begin(), m_identifiers.end(),
                       [](std::int32_t id) { return id != 0; });
}

// Segments.

bool KtDbPolylineImp::segmentEnd(unsigned int index, unsigned int &next) const
{
    const unsigned int count = static_cast<unsigned int>(m_points.length());
    if (index >= count)
        return false;
    // next is written even when the answer is false, so callers may use it only after true.
    next = index + 1;
    if (next < count)
        return true;
    // Closing leads the last vertex back to 0: with three vertices, segment 2 ends at vertex 0.
    // The test for index 0 keeps a single closed vertex from forming a segment with itself.
    if (m_closed && index != 0) {
        next = 0;
        return true;
    }
    return false;
}

KtDbPolyline::SegType KtDbPolylineImp::segType(unsigned int index) const
{
    assertReadEnabled();
    if (index >= static_cast<unsigned int>(m_points.length()))
        return KtDbPolyline::kEmpty;
    unsigned int next = 0;
    // The last vertex of an open polyline starts no segment and counts as a point.
    if (!segmentEnd(index, next))
        return KtDbPolyline::kPoint;
    // Tested before the bulge, so a segment whose ends coincide is never reported as an arc,
    // whatever bulge is stored for it. getArcSegAt relies on this.
    if (m_points[static_cast<int>(index)].isEqualTo(m_points[static_cast<int>(next)]))
        return KtDbPolyline::kCoincident;
    double bulge = 0.0;
    (void)getBulgeAt(index, bulge);
    return std::fabs(bulge) > kPlineArcBulgeTol ? KtDbPolyline::kArc : KtDbPolyline::kLine;
}

Tavo::ErrorStatus KtDbPolylineImp::getLineSegAt(unsigned int index, KtGeLineSeg2d &line) const
{
    assertReadEnabled();
    unsigned int next = 0;
    if (!segmentEnd(index, next))
        return Tavo::eInvalidIndex;
    // The segment's type is not looked at: for an arc segment the result is its chord.
    line.set(m_points[static_cast<int>(index)], m_points[static_cast<int>(next)]);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getLineSegAt(unsigned int index, KtGeLineSeg3d &line) const
{
    assertReadEnabled();
    unsigned int next = 0;
    if (!segmentEnd(index, next))
        return Tavo::eInvalidIndex;
    line.set(toWorld(m_points[static_cast<int>(index)]), toWorld(m_points[static_cast<int>(next)]));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getArcSegAt(unsigned int index, KtGeCircArc2d &arc) const
{
    assertReadEnabled();
    unsigned int next = 0;
    if (!segmentEnd(index, next))
        return Tavo::eInvalidIndex;
    // A straight or zero-length segment has no arc: the arc passed in stays as it was.
    if (segType(index) != KtDbPolyline::kArc)
        return Tavo::eInvalidInput;
    double bulge = 0.0;
    (void)getBulgeAt(index, bulge);
    // A wide string thrown while the arc is being built becomes a status here; exceptions of other
    // types pass through to the caller.
    try {
        arc.set(m_points[static_cast<int>(index)], m_points[static_cast<int>(next)], bulge, false);
    } catch (const wchar_t *) {
        return Tavo::eInvalidInput;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::getArcSegAt(unsigned int index, KtGeCircArc3d &arc) const
{
    KtGeCircArc2d arc2d;
    // The 2D overload does all the checks, so on failure the 3D arc passed in stays unchanged.
    const Tavo::ErrorStatus es = getArcSegAt(index, arc2d);
    if (es != Tavo::eOk)
        return es;
    const KtGePoint2d c = arc2d.center();
    const KtGeVector2d ref = arc2d.refVec();
    // The centre is a position and takes the elevation as z; the reference vector is a direction
    // and takes 0.
    KtGePoint3d center(c.x, c.y, m_elevation);
    KtGeVector3d refVec(ref.x, ref.y, 0.0);
    KtGeVector3d n = getNormalVector();
    if (!NormalVectorEqualToDefVal(n)) {
        const KtGeMatrix3d toWorldMatrix = KtGeMatrix3d::planeToWorld(n);
        center.transformBy(toWorldMatrix);
        refVec.transformBy(toWorldMatrix);
    }
    // Seen against the reversed normal, a clockwise arc runs counter-clockwise, so the direction
    // goes into the normal and the angles are passed on unchanged. The flip has to follow the
    // rotation above, which needs the polyline's own normal.
    if (arc2d.isClockWise())
        n = -n;
    arc.set(center, n, refVec, arc2d.radius(), arc2d.startAng(), arc2d.endAng());
    return Tavo::eOk;
}

bool KtDbPolylineImp::onSegAt(unsigned int index, const KtGePoint2d &point, double &param) const
{
    assertReadEnabled();
    const unsigned int limit = static_cast<unsigned int>(m_points.length()) + (m_closed ? 1 : 0);
    if (index >= limit)
        return false;
    // Stays 0 when the index passes the check above but the point does not lie on the segment.
    param = 0.0;
    bool on = false;
    switch (segType(index)) {
    case KtDbPolyline::kLine: {
        KtGeLineSeg2d line;
        if (getLineSegAt(index, line) != Tavo::eOk)
            return false;
        on = line.isOn(point);
        break;
    }
    case KtDbPolyline::kArc: {
        KtGeCircArc2d arc;
        if (getArcSegAt(index, arc) != Tavo::eOk)
            return false;
        on = arc.isOn(point);
        break;
    }
    // Points, coincident ends and an empty type have no curve to lie on. On a closed polyline an
    // index equal to the number of vertices ends here too, since segType calls it empty.
    default:
        return false;
    }
    // The parameter is worked out only for a point on this segment, and from its world position,
    // since the plane coordinates lack elevation and normal.
    if (!on)
        return false;
    (void)getParamAtPoint(toWorld(point), param);
    return true;
}

Tavo::ErrorStatus KtDbPolylineImp::getStartParam(double &param)
{
    assertReadEnabled();
    param = 0.0;
    return Tavo::eOk;
}

// Properties.

bool KtDbPolylineImp::isClosed() const
{
    assertReadEnabled();
    return m_closed;
}

bool KtDbPolylineImp::isPeriodic() const
{
    return isClosed();
}

void KtDbPolylineImp::setClosed(bool closed)
{
    // The setters without a return value give no sign of a refused write; the old value simply
    // stays.
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return;
    recordGraphicsModified(true);
    // Only the flag changes. Opening the polyline keeps the last vertex's bulge and widths in the
    // arrays, so closing it again brings back the same closing segment.
    m_closed = closed;
}

bool KtDbPolylineImp::hasPlinegen() const
{
    assertReadEnabled();
    return m_plinegen;
}

void KtDbPolylineImp::setPlinegen(bool plinegen)
{
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return;
    recordGraphicsModified(true);
    m_plinegen = plinegen;
}

double KtDbPolylineImp::elevation() const
{
    assertReadEnabled();
    return m_elevation;
}

void KtDbPolylineImp::setElevation(double elevation)
{
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return;
    m_elevation = elevation;
}

double KtDbPolylineImp::thickness() const
{
    assertReadEnabled();
    return getEDThickness();
}

Tavo::ErrorStatus KtDbPolylineImp::setThickness(double thickness)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    setEDThickness(thickness);
    return Tavo::eOk;
}

KtGeVector3d KtDbPolylineImp::normal() const
{
    assertReadEnabled();
    return getNormalVector();
}

Tavo::ErrorStatus KtDbPolylineImp::setNormal(const KtGeVector3d &normal)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // The vertices and the elevation are not converted. They are relative to the plane, so a new
    // normal swings the whole polyline round in world space; transformBy is the method that
    // recomputes them.
    setNormalVector(normal);
    return Tavo::eOk;
}

double KtDbPolylineImp::getEDThickness() const
{
    // Unlike thickness(), this does not assert read access, so the code in this class can call it
    // once access has been settled.
    return optionalThickness();
}

void KtDbPolylineImp::setEDThickness(double thickness)
{
    storeOptionalThickness(thickness);
}

KtGeVector3d KtDbPolylineImp::getNormalVector() const
{
    return optionalNormal();
}

void KtDbPolylineImp::setNormalVector(const KtGeVector3d &normal)
{
    storeOptionalNormal(normal);
}

KtGeVector3d KtDbPolylineImp::NormalVectorDefVal()
{
    return KtGeVector3d::kZAxis;
}

bool KtDbPolylineImp::NormalVectorEqualToDefVal(const KtGeVector3d &normal)
{
    // For this normal toWorld, ocsToWorld and getArcSegAt leave out the plane rotation.
    return normal.isEqualTo(KtGeVector3d::kZAxis);
}

Tavo::ErrorStatus KtDbPolylineImp::getConstantWidth(double &width) const
{
    assertReadEnabled();
    // One stored entry is enough to refuse, even if it equals the constant width; the values are
    // not compared. On refusal width is left as it was.
    if (!m_widths.isEmpty() || m_constantWidth < 0.0)
        return Tavo::eInvalidInput;
    width = m_constantWidth;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::setConstantWidth(double width)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    if (width < 0.0)
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    m_constantWidth = width;
    // Vertices without an entry read m_constantWidth, so clearing the array gives the new width to
    // the whole polyline at once.
    m_widths.removeAll();
    return Tavo::eOk;
}

bool KtDbPolylineImp::hasWidth() const
{
    assertReadEnabled();
    // A NaN compares unequal to 0 and so counts as a width.
    return std::any_of(m_widths.begin(), m_widths.end(),
                       [](const KtGePoint2d &w) { return w.x != 0.0 || w.y != 0.0; });
}

bool KtDbPolylineImp::hasBulges() const
{
    assertReadEnabled();
    // Compared exactly with 0: a bulge of 1e-12 counts here, although segType still reports a line
    // for it.
    return std::any_of(m_bulges.begin(), m_bulges.end(), [](double b) { return b != 0.0; });
}

bool KtDbPolylineImp::isOnlyLines() const
{
    assertReadEnabled();
    return m_bulges.isEmpty() && !hasWidth();
}

Tavo::ErrorStatus KtDbPolylineImp::minimizeMemory()
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Only entries at the end can go, because an entry belongs to its vertex by position. The
    // bulges {0, 0.5, 0, 0} shrink to {0, 0.5}, and vertices 2 and 3 still read 0.
    while (!m_bulges.isEmpty() && m_bulges.last() == 0.0)
        m_bulges.removeLast();
    while (!m_identifiers.isEmpty() && m_identifiers.last() == 0)
        m_identifiers.removeLast();
    // The default for widths is the constant width, not 0. An entry goes only if both its start
    // and end width equal it.
    while (!m_widths.isEmpty() && m_widths.last().x == m_constantWidth
           && m_widths.last().y == m_constantWidth)
        m_widths.removeLast();
    // Done after the trimming, so that the storage shrinks to the shortened lengths.
    plineFitStorage(m_points);
    plineFitStorage(m_bulges);
    plineFitStorage(m_identifiers);
    plineFitStorage(m_widths);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineImp::maximizeMemory()
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    // Gives each vertex its own bulge and width entry, with the values it was already reading. The
    // identifiers are not padded.
    plinePadTo(m_bulges, m_points.length(), 0.0);
    plinePadTo(m_widths, m_points.length(), KtGePoint2d(m_constantWidth, m_constantWidth));
    return Tavo::eOk;
}

void KtDbPolylineImp::reset(bool reuse, unsigned int numVerts)
{
    if (assertWriteEnabled(true, true) != Tavo::eOk)
        return;
    m_closed = false;
    m_plinegen = false;
    // The cap keeps the conversion to int from overflowing. Without reuse n is 0 and the calls
    // below empty all four arrays. With reuse, numVerts 5 and three vertices present, the three
    // stay and two are added at the origin.
    const int n = reuse ? static_cast<int>(std::min<unsigned int>(numVerts, 0x7fffffffu)) : 0;
    plineCutTo(m_points, n);
    // Added vertices start at the origin, never at points an earlier use left in storage.
    plinePadTo(m_points, n, KtGePoint2d(0.0, 0.0));
    // Cut but not padded: entries past the last vertex must not survive, while missing ones read
    // as defaults. Elevation, constant width, normal and thickness are left as they are.
    plineCutTo(m_bulges, n);
    plineCutTo(m_widths, n);
    plineCutTo(m_identifiers, n);
}

// The entity protocol.

void KtDbPolylineImp::getEcs(KtGeMatrix3d &ecs) const
{
    assertReadEnabled();
    // Built from the normal alone, so the elevation is not part of the matrix; toWorld adds it as
    // z.
    ecs = KtGeMatrix3d::planeToWorld(getNormalVector());
}
