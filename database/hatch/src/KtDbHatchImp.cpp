// The hatch's data: loops, associativity, pattern settings and the gradient.

#include "KtDbHatchImp.h"

#include "KtCmEntityColor.h"
#include "KtDbObject.h"
#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGeCurve2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEntityId.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg2d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvException.h"

#include <cmath>
#include <cwctype>

namespace {
// The comparison ignores case, so "solid" and "_Solid" both match.
bool hatchIsSolidName(const KtString &name)
{
    return name.compareNoCase(L"SOLID") == 0 || name.compareNoCase(L"_SOLID") == 0;
}

/// Deep copies of edges: the geometry library's copy; a missing edge stays missing.
KtArray<KtGeCurve2d *> *hatchCopyEdges(const KtArray<KtGeCurve2d *> &edges)
{
    auto *copy = new KtArray<KtGeCurve2d *>(edges.length(), 8);
    // Null entries are appended too, which keeps each edge at the same index in the copy.
    for (const KtGeCurve2d *edge : edges)
        copy->append(edge ? static_cast<KtGeCurve2d *>(edge->copy()) : nullptr);
    return copy;
}

/// The edges of codes 1 to 4, in order; the others stay with the caller.
KtArray<KtGeCurve2d *> *hatchTakeEdges(const KtArray<void *> &edgePtrs,
                                       const KtArray<int> &edgeTypes)
{
    auto *edges = new KtArray<KtGeCurve2d *>(edgePtrs.length(), 8);
    for (int i = 0; i < edgePtrs.length(); ++i) {
        // The pointers are adopted, not copied, so the caller must not delete the ones taken. Type
        // codes 1, 7, 2 give a list of two edges, and the edge of code 7 remains the caller's;
        // positions in the result can therefore differ from the input.
        if (edgeTypes[i] >= KtDbHatch::kLine && edgeTypes[i] <= KtDbHatch::kSpline)
            edges->append(static_cast<KtGeCurve2d *>(edgePtrs[i]));
    }
    return edges;
}

// Builds a closed polyline, which the caller then owns. The closing side is implied by the closed
// flag and not by a repeated vertex.
KtGePolyline2dWithBulge *hatchMakePolyline(const KtArray<KtGePoint2d> &vertices,
                                           const KtArray<double> &bulges)
{
    auto *poly = new KtGePolyline2dWithBulge();
    poly->mVertices = vertices;
    poly->mBulges = bulges;
    const int n = poly->mVertices.length();
    // (0,0), (4,0), (4,3), (0,0) is stored as three vertices; keeping the fourth would add a
    // closing side of zero length. The bulges keep their given length and are read by vertex
    // index.
    if (n > 1 && poly->mVertices[0].isEqualTo(poly->mVertices[n - 1], KtGeContext::gTol))
        poly->mVertices.removeLast();
    poly->mClosed = true;
    // Comes after the vertex list and the closed flag are final, since both affect the lengths.
    poly->updateLengths();
    return poly;
}

/// Red, green and blue of a gradient colour; black for a method without its own channels.
void hatchChannels(const KtCmColor &color, double rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0.0;
    const KtCmEntityColor entity = color.entityColor();
    if (entity.isByColor()) {
        rgb[0] = color.red();
        rgb[1] = color.green();
        rgb[2] = color.blue();
    } else if (entity.isByACI()) {
        // An index colour is looked up in the palette, which returns the channels packed with red
        // in the high byte: 0xFF8000 unpacks to 255, 128, 0.
        const unsigned int packed =
                KtCmEntityColor::lookUpRGB(static_cast<unsigned char>(color.colorIndex() & 0xFF));
        rgb[0] = (packed >> 16) & 0xFF;
        rgb[1] = (packed >> 8) & 0xFF;
        rgb[2] = packed & 0xFF;
    }
}

// Linear mix, rounded half up. From 0 to 255 at t = 0.5 the value is 127.5, which becomes 128.
// With t between 0 and 1 the result stays within 0 to 255 and the mask cuts nothing off.
unsigned char hatchMixChannel(double c0, double c1, double t)
{
    const double v = c0 * (1.0 - t) + c1 * t;
    double rounded = std::floor(v);
    if (v - rounded >= 0.5)
        rounded += 1.0;
    return static_cast<unsigned char>(static_cast<long long>(rounded) & 0xFF);
}
} // namespace

// ---- Loop -----------------------------------------------------------------------------------

KtDbHatchImp::Loop::Loop() = default;

// Assignment frees whatever the loop holds, so the boundary pointers must already be null from
// their initializers when it runs here.
KtDbHatchImp::Loop::Loop(const Loop &other)
{
    *this = other;
}

// Deep copy: both loops own separate curves afterwards. Storing a Loop in m_loops goes through a
// copy like this, which is why the appendLoop and insertLoopAt overloads attach adopted curves
// only after the loop is stored.
KtDbHatchImp::Loop &KtDbHatchImp::Loop::operator=(const Loop &other)
{
    // Without this test clearBoundary() would free the very curves about to be copied.
    if (this == &other)
        return *this;
    clearBoundary();
    sourceIds = other.sourceIds;
    loopType = other.loopType;
    if (other.edges)
        edges = hatchCopyEdges(*other.edges);
    if (other.polyline)
        polyline = new KtGePolyline2dWithBulge(*other.polyline);
    flagged = other.flagged;
    return *this;
}

KtDbHatchImp::Loop::~Loop()
{
    clearBoundary();
}

// Frees the boundary in either form and nulls the pointers, so it can run again and the destructor
// finds nothing left to free twice. The loop type and the source ids are left alone.
void KtDbHatchImp::Loop::clearBoundary()
{
    delete polyline;
    polyline = nullptr;
    if (edges) {
        for (KtGeCurve2d *edge : *edges)
            delete edge;
        delete edges;
        edges = nullptr;
    }
}

// Takes ownership of the list and its curves; null becomes an empty list. It must not be given the
// list the loop already holds, which is freed first. The polyline bit of loopType is the caller's
// to clear.
void KtDbHatchImp::Loop::setEdges(KtArray<KtGeCurve2d *> *newEdges)
{
    clearBoundary();
    edges = newEdges ? newEdges : new KtArray<KtGeCurve2d *>(0, 8);
}

// Takes ownership; null leaves the loop without a boundary. As with setEdges(), the type bit is
// not touched.
void KtDbHatchImp::Loop::setPolyline(KtGePolyline2dWithBulge *newPolyline)
{
    clearBoundary();
    polyline = newPolyline;
}

// ---- Construction ---------------------------------------------------------------------------

KtDbHatchImp::KtDbHatchImp(KtDbObject *facade) : KtDbEntityImp(facade)
{
    createContextDataManager();
}

// The shell cache is owned through a raw pointer. The loops free their curves in their own
// destructor.
KtDbHatchImp::~KtDbHatchImp()
{
    delete m_shellCache;
}

// Drops the computed strokes and shell and marks the hatch as not evaluated. Loop edits and the
// pattern setters call it, because strokes computed from the former boundary or pattern no longer
// fit. A null hatch is accepted.
void KtDbHatchImp::clearStrokeCache(KtDbHatchImp *hatch)
{
    if (!hatch)
        return;
    hatch->m_lineStarts.setLogicalLength(0);
    hatch->m_lineEnds.setLogicalLength(0);
    hatch->setShellCache(nullptr);
    hatch->m_evaluated = false;
}

// The hatch owns the cache it is given and frees the previous one. Setting the same pointer again
// must not delete it, hence the comparison.
void KtDbHatchImp::setShellCache(KtDbHatchShellCache *cache)
{
    if (cache != m_shellCache)
        delete m_shellCache;
    m_shellCache = cache;
}

// The two arrays run in parallel: index i in both is one stroke in plane coordinates. They must
// always grow and shrink together.
void KtDbHatchImp::appendHatchLines(const KtGePoint2d &start, const KtGePoint2d &end)
{
    m_lineStarts.append(start);
    m_lineEnds.append(end);
}

// ---- Plane ----------------------------------------------------------------------------------

double KtDbHatchImp::elevation() const
{
    assertReadEnabled();
    return m_elevation;
}

Tavo::ErrorStatus KtDbHatchImp::setElevation(double elevation)
{
    (void)assertWriteEnabled(true, true);
    // The loops are stored as 2D points in the plane, so moving the plane along its normal leaves
    // them unchanged.
    m_elevation = elevation;
    return Tavo::eOk;
}

KtGeVector3d KtDbHatchImp::normal() const
{
    assertReadEnabled();
    return m_normal;
}

Tavo::ErrorStatus KtDbHatchImp::setNormal(const KtGeVector3d &normal)
{
    (void)assertWriteEnabled(true, true);
    // Expected to be of unit length: it is stored as given, and getPlane() multiplies it by the
    // elevation to find the plane's origin.
    m_normal = normal;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    // With normal (0,0,1) and elevation 5 the plane passes through (0,0,5).
    plane.set(KtGePoint3d::kOrigin + m_normal * m_elevation, m_normal);
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

// ---- Loops ----------------------------------------------------------------------------------

int KtDbHatchImp::numLoops() const
{
    assertReadEnabled();
    return m_loops.length();
}

int KtDbHatchImp::loopTypeAt(int index) const
{
    assertReadEnabled();
    // There is no status to return, so an index out of range answers 0.
    if (index < 0 || index >= m_loops.length())
        return 0;
    return m_loops[index].loopType;
}

Tavo::ErrorStatus KtDbHatchImp::getLoopAt(int index, int &loopType, KtArray<void *> &edgePtrs,
                                          KtArray<int> &edgeTypes) const
{
    assertReadEnabled();
    if (index < 0 || index >= m_loops.length())
        return Tavo::eInvalidIndex;
    const Loop &loop = m_loops[index];
    // Polyline loops are read through the overload with vertices and bulges. The output arguments
    // are untouched when an error is returned.
    if (loop.isPolyline())
        return Tavo::eNotApplicable;
    loopType = loop.loopType;
    if (loop.edges) {
        for (KtGeCurve2d *edge : *loop.edges) {
            if (!edge)
                continue;
            // These are the loop's own curves: the caller must not delete them, and they end with
            // the loop or its next boundary change. Entries are added to whatever the arrays
            // already hold, and missing edges are skipped, so positions may differ from the loop's
            // indices.
            edgePtrs.append(edge);
            edgeTypes.append(static_cast<int>(edge->type()));
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::getLoopAt(int index, int &loopType, KtArray<KtGePoint2d> &vertices,
                                          KtArray<double> &bulges) const
{
    assertReadEnabled();
    if (index < 0 || index >= m_loops.length())
        return Tavo::eInvalidIndex;
    const Loop &loop = m_loops[index];
    if (!loop.isPolyline())
        return Tavo::eNotApplicable;
    loopType = loop.loopType;
    if (loop.polyline) {
        // The caller gets copies that replace the former contents, unlike the edge overload, which
        // appends.
        vertices = loop.polyline->mVertices;
        bulges = loop.polyline->mBulges;
    } else {
        vertices.setLogicalLength(0);
        bulges.setLogicalLength(0);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::appendLoop(int loopType, const KtArray<void *> &edgePtrs,
                                           const KtArray<int> &edgeTypes)
{
    // On this error no pointer has been adopted, and all edges remain the caller's.
    if (edgePtrs.isEmpty() || edgePtrs.length() != edgeTypes.length())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    Loop loop;
    // An edge list under a type with the polyline bit would be read as a polyline, so the bit is
    // forced off whatever the caller passes.
    loop.loopType = loopType & ~KtDbHatch::kPolyline;
    // The empty loop is stored first and the edges are attached in place. Attached to the local
    // loop, they would be deep-copied into the array and the caller's curves deleted with the
    // local.
    m_loops.push_back(loop);
    m_loops.last().edges = hatchTakeEdges(edgePtrs, edgeTypes);
    clearStrokeCache(this);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::appendLoop(int loopType, const KtArray<KtGePoint2d> &vertices,
                                           const KtArray<double> &bulges)
{
    if (vertices.isEmpty())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    Loop loop;
    // The bit is set here for the same reason the edge overload clears it.
    loop.loopType = loopType | KtDbHatch::kPolyline;
    m_loops.push_back(loop);
    m_loops.last().polyline = hatchMakePolyline(vertices, bulges);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::appendLoop(int loopType, const KtArray<KtDbObjectId> &dbObjIds)
{
    Loop loop;
    // Built before the hatch is touched, so objects that form no loop leave the loops and the
    // strokes as they were.
    const Tavo::ErrorStatus es = buildLoopFromIds(loop, loopType, dbObjIds);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    m_loops.push_back(loop);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::insertLoopAt(int index, int loopType,
                                             const KtArray<void *> &edgePtrs,
                                             const KtArray<int> &edgeTypes)
{
    // An index equal to the number of loops is allowed and appends. Empty or mismatched edge
    // arrays are reported with the same code as a bad index.
    if (index < 0 || index > m_loops.length() || edgePtrs.isEmpty()
        || edgePtrs.length() != edgeTypes.length())
        return Tavo::eInvalidIndex;
    (void)assertWriteEnabled(true, true);
    Loop loop;
    loop.loopType = loopType & ~KtDbHatch::kPolyline;
    // Stored empty and filled in place, as in appendLoop(), so that the curves are adopted and not
    // copied.
    m_loops.insertAt(index, loop);
    m_loops[index].edges = hatchTakeEdges(edgePtrs, edgeTypes);
    clearStrokeCache(this);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::insertLoopAt(int index, int loopType,
                                             const KtArray<KtGePoint2d> &vertices,
                                             const KtArray<double> &bulges)
{
    // Here too the index may equal the loop count, and an empty vertex list returns the index
    // error.
    if (index < 0 || index > m_loops.length() || vertices.isEmpty())
        return Tavo::eInvalidIndex;
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    Loop loop;
    loop.loopType = loopType | KtDbHatch::kPolyline;
    m_loops.insertAt(index, loop);
    m_loops[index].polyline = hatchMakePolyline(vertices, bulges);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::insertLoopAt(int index, int loopType,
                                             const KtArray<KtDbObjectId> &dbObjIds)
{
    Loop loop;
    const Tavo::ErrorStatus es = buildLoopFromIds(loop, loopType, dbObjIds);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    if (index < 0 || index > m_loops.length())
        return Tavo::eInvalidIndex;
    m_loops.insertAt(index, loop);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::buildLoopFromIds(Loop &loop, int loopType,
                                                 const KtArray<KtDbObjectId> &dbObjIds) const
{
    // The same plane getPlane() reports. The objects are read against it, so normal and elevation
    // should be set before loops are added by id.
    const KtGePlane plane(KtGePoint3d::kOrigin + m_normal * m_elevation, m_normal);
    return loop.setFromIds(dbObjIds, plane, loopType, m_associative, objectId(), m_solidFill);
}

Tavo::ErrorStatus KtDbHatchImp::removeLoopAt(int index)
{
    if (index < 0 || index >= m_loops.length())
        return Tavo::eInvalidIndex;
    (void)assertWriteEnabled(true, true);
    // Later loops move down by one, so indices held by a caller are no longer valid.
    m_loops.removeAt(index);
    clearStrokeCache(this);
    return Tavo::eOk;
}

void KtDbHatchImp::getLoopPts(const Loop &loop, KtArray<KtGePoint2d> &points, double)
{
    // Required by the sampling calls but not used afterwards; only the points go back to the
    // caller.
    KtArray<double> params;
    if (loop.isPolyline()) {
        if (!loop.polyline)
            return;
        KtGeInterval range;
        loop.polyline->getInterval(range);
        loop.polyline->getSamplePoints(range.lowerBound(), range.upperBound(),
                                       KtGeContext::gTol.pointTol(), points, params);
        return;
    }
    if (!loop.edges)
        return;
    for (const KtGeCurve2d *edge : *loop.edges) {
        if (!edge)
            continue;
        KtGeInterval range;
        edge->getInterval(range);
        // Edges are sampled over their whole interval with 0.0, while the polyline above uses the
        // library's point tolerance.
        edge->getSamplePoints(range.lowerBound(), range.upperBound(), 0.0, points, params);
    }
}

// ---- Associativity --------------------------------------------------------------------------

bool KtDbHatchImp::associative() const
{
    assertReadEnabled();
    return m_associative;
}

// Switching on only sets the flag. Switching off also unhooks the hatch from its source objects
// and forgets their ids, so switching on again does not bring the links back.
Tavo::ErrorStatus KtDbHatchImp::setAssociative(bool isAssociative)
{
    // An unchanged flag returns before the write check, so it counts as no modification.
    if (isAssociative == m_associative)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    m_associative = isAssociative;
    if (isAssociative)
        return Tavo::eOk;
    const KtDbObjectId self = objectId();
    for (Loop &loop : m_loops) {
        for (const KtDbSoftPointerId &id : loop.sourceIds) {
            KtDbObject *source = nullptr;
            // A source that cannot be opened, for instance an erased one, is passed over; it must
            // not keep the others from being released.
            if (ktdbOpenKtDbObject(source, id, KtDb::kForWrite) != Tavo::eOk || !source)
                continue;
            (void)source->removePersistentReactor(self);
            (void)source->close();
        }
        // Emptied only after the loop above, which needs the ids to find the reactors.
        loop.sourceIds.setLogicalLength(0);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::getAssocObjIdsAt(int index, KtArray<KtDbObjectId> &dbObjIds) const
{
    assertReadEnabled();
    // Cleared before the index check, so the list is empty on error as well.
    dbObjIds.setLogicalLength(0);
    if (index < 0 || index >= m_loops.length())
        return Tavo::eInvalidIndex;
    for (const KtDbSoftPointerId &id : m_loops[index].sourceIds)
        dbObjIds.append(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::getAssocObjIds(KtArray<KtDbObjectId> &dbObjIds) const
{
    assertReadEnabled();
    dbObjIds.setLogicalLength(0);
    // Ids are gathered loop by loop without removing repeats: an object that bounds two loops is
    // listed twice.
    for (const Loop &loop : m_loops) {
        for (const KtDbSoftPointerId &id : loop.sourceIds)
            dbObjIds.append(id);
    }
    return Tavo::eOk;
}

// Empties the id lists and nothing more. The associative flag and the reactors on the source
// objects stay, whereas setAssociative(false) handles those too.
Tavo::ErrorStatus KtDbHatchImp::removeAssocObjIds()
{
    (void)assertWriteEnabled(true, true);
    for (Loop &loop : m_loops)
        loop.sourceIds.setLogicalLength(0);
    return Tavo::eOk;
}

// ---- Object type and gradient ---------------------------------------------------------------

KtDbHatch::HatchObjectType KtDbHatchImp::hatchObjectType() const
{
    assertReadEnabled();
    return m_gradientFlag == 1 ? KtDbHatch::kGradientObject : KtDbHatch::kHatchObject;
}

Tavo::ErrorStatus KtDbHatchImp::setHatchObjectType(KtDbHatch::HatchObjectType type)
{
    (void)assertWriteEnabled(true, true);
    m_gradientFlag = type == KtDbHatch::kGradientObject ? 1 : 0;
    // A gradient is also stored as a predefined solid fill, so code that tests m_solidFill takes
    // it as having no pattern lines. Going back to a plain hatch resets only the flag: the hatch
    // remains a solid fill until a pattern is set.
    if (m_gradientFlag) {
        m_solidFill = true;
        m_patternType = KtDbHatch::kPreDefined;
        m_patternName = L"SOLID";
    }
    return Tavo::eOk;
}

bool KtDbHatchImp::isGradient() const
{
    assertReadEnabled();
    return m_gradientFlag != 0;
}

bool KtDbHatchImp::isHatch() const
{
    return !isGradient();
}

// Derived from the name each time, not stored. One leading INV is skipped, so INVCURVED is looked
// up as CURVED and is predefined. The comparison is case-sensitive, and an unknown or empty name
// is user defined.
KtDbHatch::GradientPatternType KtDbHatchImp::gradientType() const
{
    assertReadEnabled();
    const wchar_t *name = m_gradientName.kwszPtr();
    if (std::wcsncmp(name, L"INV", 3) == 0)
        name += 3;
    for (const wchar_t *known : {L"LINEAR", L"CYLINDER", L"SPHERICAL", L"HEMISPHERICAL", L"CURVED"})
        if (std::wcscmp(name, known) == 0)
            return KtDbHatch::kPreDefinedGradient;
    return KtDbHatch::kUserDefinedGradient;
}

const wchar_t *KtDbHatchImp::gradientName() const
{
    assertReadEnabled();
    return m_gradientName.kwszPtr();
}

// The type argument is ignored because gradientType() works it out from the name. A null name is
// stored as an empty one.
Tavo::ErrorStatus KtDbHatchImp::setGradient(KtDbHatch::GradientPatternType, const wchar_t *name)
{
    if (!isGradient())
        return Tavo::eNotApplicable;
    (void)assertWriteEnabled(true, true);
    m_gradientName = name ? name : L"";
    return Tavo::eOk;
}

double KtDbHatchImp::gradientAngle() const
{
    assertReadEnabled();
    // Gradient and pattern share this one field, so patternAngle() returns the same number.
    return m_patternAngle;
}

Tavo::ErrorStatus KtDbHatchImp::setGradientAngle(double angle)
{
    if (!isGradient())
        return Tavo::eNotApplicable;
    (void)assertWriteEnabled(true, true);
    // Plain hatches are turned away above because they must use setPatternAngle(), which also
    // rebuilds the pattern lines.
    m_patternAngle = angle;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::getGradientColors(unsigned int &count, KtCmColor *&colors,
                                                  float *&values) const
{
    assertReadEnabled();
    if (!isGradient())
        return Tavo::eNotApplicable;
    count = static_cast<unsigned int>(m_gradientColors.length());
    // Both pointers lead into the hatch's own arrays. The caller must neither free nor write
    // through them, and they hold only until the colours are next changed.
    colors = const_cast<KtCmColor *>(m_gradientColors.asArrayPtr());
    values = const_cast<float *>(m_gradientValues.asArrayPtr());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::setGradientColors(unsigned int count, KtCmColor *colors,
                                                  float *values)
{
    (void)assertWriteEnabled(true, true);
    // The order of the tests matters: the count is known to be at least 2 and the pointers
    // non-null before values[count - 1] is read. The positions must start at exactly 0 and end at
    // exactly 1.
    if (count < 2 || !colors || !values || values[0] != 0.0f || values[count - 1] != 1.0f)
        return Tavo::eInvalidInput;
    // Only two colours are supported. Positions 0, 0.5, 1 pass the check above and still end here.
    if (count > 2)
        return Tavo::eNotImplementedYet;
    if (!isGradient())
        return Tavo::eNotApplicable;
    m_gradientColors.setLogicalLength(0);
    m_gradientColors.append(colors[0]);
    m_gradientColors.append(colors[1]);
    m_gradientValues.setLogicalLength(0);
    m_gradientValues.append(values[0]);
    m_gradientValues.append(values[1]);
    return Tavo::eOk;
}

bool KtDbHatchImp::getGradientOneColorMode() const
{
    assertReadEnabled();
    return m_oneColorMode;
}

Tavo::ErrorStatus KtDbHatchImp::setGradientOneColorMode(bool oneColorMode)
{
    if (!isGradient())
        return Tavo::eNotApplicable;
    (void)assertWriteEnabled(true, true);
    m_oneColorMode = oneColorMode;
    return Tavo::eOk;
}

float KtDbHatchImp::getShadeTintValue() const
{
    assertReadEnabled();
    return static_cast<float>(m_shadeTint);
}

Tavo::ErrorStatus KtDbHatchImp::setShadeTintValue(float value)
{
    // Written as a negated range so that not-a-number, which fails every comparison, is rejected
    // as well.
    if (!(value >= 0.0f && value <= 1.0f))
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    m_shadeTint = value;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::setShadeTintValueAndColor2(float)
{
    return Tavo::eOk;
}

float KtDbHatchImp::gradientShift() const
{
    assertReadEnabled();
    return static_cast<float>(m_gradientShift);
}

Tavo::ErrorStatus KtDbHatchImp::setGradientShift(float shift)
{
    // The same negated form as for the tint, again to keep out not-a-number.
    if (!(shift >= 0.0f && shift <= 1.0f))
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    m_gradientShift = shift;
    return Tavo::eOk;
}

// Failures are thrown as PvErrorStatus and not returned; the only status that comes back is eOk.
// The colour is written after all checks have passed.
Tavo::ErrorStatus KtDbHatchImp::evaluateGradientColorAt(float value, KtCmColor &color) const
{
    assertReadEnabled();
    if (!isGradient())
        throw PvErrorStatus(Tavo::eNotApplicable);
    // Not a number is no position between the colours either (its channels would not round).
    if (!(value >= 0.0f && value <= 1.0f))
        throw PvErrorStatus(Tavo::eInvalidInput);
    // A file may bring fewer than the two colours the interface sets.
    if (m_gradientColors.length() < 2)
        throw PvErrorStatus(Tavo::eNotApplicable);
    double c0[3];
    double c1[3];
    // Both ends are brought to plain channels first, so an index colour can be mixed with an RGB
    // one. Red (255,0,0) to blue (0,0,255) at 0.25 gives red 191.25, stored as 191, and blue
    // 63.75, stored as 64.
    hatchChannels(m_gradientColors[0], c0);
    hatchChannels(m_gradientColors[1], c1);
    (void)color.setRed(hatchMixChannel(c0[0], c1[0], value));
    (void)color.setGreen(hatchMixChannel(c0[1], c1[1], value));
    (void)color.setBlue(hatchMixChannel(c0[2], c1[2], value));
    return Tavo::eOk;
}

// ---- Pattern --------------------------------------------------------------------------------

KtDbHatch::HatchPatternType KtDbHatchImp::patternType() const
{
    assertReadEnabled();
    return static_cast<KtDbHatch::HatchPatternType>(m_patternType);
}

const wchar_t *KtDbHatchImp::patternName() const
{
    assertReadEnabled();
    return m_patternName.kwszPtr();
}

Tavo::ErrorStatus KtDbHatchImp::setPattern(KtDbHatch::HatchPatternType type, const wchar_t *name)
{
    (void)assertWriteEnabled(true, true);
    KtString parsed(name ? name : L"");
    // Stays -1 when the name has no style suffix, which leaves the current hatch style in force.
    int style = -1;
    const int length = parsed.length();
    if (length >= 3) {
        // A name may carry the style in its last three characters: "ANSI31,_O" sets the outer
        // style and leaves "ANSI31" as the pattern name.
        const KtString suffix = parsed.substrRev(3);
        if (suffix.compare(L",_I") == 0)
            style = KtDbHatch::kIgnore;
        else if (suffix.compare(L",_O") == 0)
            style = KtDbHatch::kOuter;
        if (style >= 0)
            parsed = parsed.substr(length - 3);
    }
    // Tested on the name without its suffix, so "SOLID,_O" is still a solid fill.
    const bool solid = hatchIsSolidName(parsed);
    clearStrokeCache(this);
    // Done before the early return below, so that a suffix takes effect even if the pattern itself
    // is unchanged.
    if (style >= 0)
        m_hatchStyle = style;
    if (type == m_patternType && parsed.compare(m_patternName) == 0 && solid == m_solidFill)
        return Tavo::eOk;
    m_patternType = type;
    m_patternName = parsed;
    m_solidFill = solid;
    // Lines of the former pattern must go before getHatchPattern() is asked for the new ones.
    m_patternLines = PvVector<KtHatchPatternLine>();
    if (solid)
        return Tavo::eOk;
    // A pattern that yields no lines is an error, but the new type and name remain set.
    return getHatchPattern().isEmpty() ? Tavo::eInvalidInput : Tavo::eOk;
}

double KtDbHatchImp::patternAngle() const
{
    assertReadEnabled();
    return m_patternAngle;
}

double KtDbHatchImp::patternSpace() const
{
    assertReadEnabled();
    // Spacing and scale are one field: for a user-defined pattern it is read as the distance
    // between lines.
    return m_patternScale;
}

double KtDbHatchImp::patternScale() const
{
    assertReadEnabled();
    return m_patternScale;
}

bool KtDbHatchImp::patternDouble() const
{
    assertReadEnabled();
    return m_patternDouble;
}

// Drops the pattern lines and has them made again from the current settings, so the setters call
// it after storing their new value. An empty result is an error, though the new value is kept.
Tavo::ErrorStatus KtDbHatchImp::rebuildPatternLines()
{
    m_patternLines = PvVector<KtHatchPatternLine>();
    return getHatchPattern().isEmpty() ? Tavo::eInvalidInput : Tavo::eOk;
}

Tavo::ErrorStatus KtDbHatchImp::setPatternAngle(double angle)
{
    if (isGradient())
        return Tavo::eNotApplicable;
    // An equal angle leaves the strokes and the pattern lines in place and needs no write access.
    if (angle == m_patternAngle)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    m_patternAngle = angle;
    return rebuildPatternLines();
}

Tavo::ErrorStatus KtDbHatchImp::setPatternSpace(double space)
{
    if (isGradient())
        return Tavo::eNotApplicable;
    // Spacing has a meaning only for user-defined patterns. For other types the call succeeds
    // without changing anything.
    if (m_patternType != KtDbHatch::kUserDefined || space == m_patternScale)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    m_patternScale = space;
    return rebuildPatternLines();
}

Tavo::ErrorStatus KtDbHatchImp::setPatternScale(double scale)
{
    if (isGradient())
        return Tavo::eNotApplicable;
    if (scale == m_patternScale)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    // Also changes what patternSpace() returns, since both use this field.
    m_patternScale = scale;
    return rebuildPatternLines();
}

Tavo::ErrorStatus KtDbHatchImp::setPatternDouble(bool isDouble)
{
    if (isGradient())
        return Tavo::eNotApplicable;
    // As with the spacing, other pattern types accept the call and ignore it.
    if (m_patternType != KtDbHatch::kUserDefined || isDouble == m_patternDouble)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    clearStrokeCache(this);
    m_patternDouble = isDouble;
    return rebuildPatternLines();
}

int KtDbHatchImp::numPatternDefinitions() const
{
    assertReadEnabled();
    return getHatchPattern().length();
}

Tavo::ErrorStatus KtDbHatchImp::getPatternDefinitionAt(int index, double &angle, double &baseX,
                                                       double &baseY, double &offsetX,
                                                       double &offsetY,
                                                       KtArray<double> &dashes) const
{
    assertReadEnabled();
    // Solid fills have no definitions, and neither do gradients, which setHatchObjectType() marks
    // as solid.
    if (m_solidFill)
        return Tavo::eNotApplicable;
    const PvVector<KtHatchPatternLine> &lines = getHatchPattern();
    if (index < 0 || index >= lines.length())
        return Tavo::eInvalidIndex;
    const KtHatchPatternLine &line = lines[index];
    angle = line.mAngle;
    baseX = line.mBasePoint.x;
    baseY = line.mBasePoint.y;
    offsetX = line.mOffset.x;
    offsetY = line.mOffset.y;
    dashes = line.mDashes;
    return Tavo::eOk;
}

KtDbHatch::HatchStyle KtDbHatchImp::hatchStyle() const
{
    assertReadEnabled();
    return static_cast<KtDbHatch::HatchStyle>(m_hatchStyle);
}

Tavo::ErrorStatus KtDbHatchImp::setHatchStyle(KtDbHatch::HatchStyle style)
{
    (void)assertWriteEnabled(true, true);
    m_hatchStyle = style;
    return Tavo::eOk;
}

bool KtDbHatchImp::isSolidFill() const
{
    assertReadEnabled();
    return m_solidFill;
}

// Turns line definitions at unit scale into the hatch's own, in place. It must run once per fresh
// set, because a second call would scale and turn them again. Returns the number of lines.
int applyScaleAndRotation(PvVector<KtHatchPatternLine> &lines, const KtGePoint2d &base,
                          double scale, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (KtHatchPatternLine &line : lines) {
        // Must come before the offset is turned. Offsets are given relative to their line's
        // direction and so need the line's full angle, not just the added one.
        line.mAngle += angle;
        KtGeVector2d offset = line.mOffset;
        offset.rotateBy(line.mAngle);
        // A line at 45 degrees turned by 45 with offset (0, 0.125) and scale 2 ends at 90 degrees,
        // and its offset becomes (-0.25, 0).
        line.mOffset = offset * scale;
        const double x = line.mBasePoint.x * scale;
        const double y = line.mBasePoint.y * scale;
        // The base point turns by the added angle alone, about the pattern origin, and is then
        // shifted by base. (1,0) with scale 2, a quarter turn and base (5,5) becomes (5,7).
        line.mBasePoint.set(base.x + c * x - s * y, base.y + s * x + c * y);
        for (double &dash : line.mDashes)
            dash *= scale;
    }
    return lines.length();
}
