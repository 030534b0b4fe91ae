/*
 * Holds a 3D polyline that carries one extra array of vectors and an approximation tolerance, and
 * gives callers a facade over it. The implementation class keeps the vertices in its polyline base
 * and adds m_vectors and m_approxTol; copying, assignment and comparison handle the base part
 * first and the added part after it. The facade has no data of its own here: each constructor that
 * builds an implementation throws away the one bound by the polyline base, and the accessors then
 * forward through m_pImpl. Points, vectors and tolerance are stored independently, so changing one
 * does not recompute the others.
 */
#include "KtGeAugPolyline3d.h"

#include "KtGeAugPolyline3dImp.h"
#include "KtGeCurve3d.h"
#include "KtGeCurve3dImp.h"
#include "KtGeFacadeBinding.h"
#include "KtGeKnotVector.h"

// Implementation

KtGeAugPolyline3dImp::KtGeAugPolyline3dImp()
    : m_vectors(0, 8), m_approxTol(KtGeContext::gTol.pointTol())
{
    // Stamped in the body, after the base constructor has run, so this type is the one that
    // remains. isEqualTo() compares it before anything else.
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kAugPolyline3d);
}

KtGeAugPolyline3dImp::KtGeAugPolyline3dImp(const KtGeKnotVector &knots,
                                           const KtArray<KtGePoint3d> &points,
                                           const KtArray<KtGeVector3d> &vectors)
    : KtGePolyline3dImp(knots, points),
      m_vectors(vectors),
      m_approxTol(KtGeContext::gTol.pointTol())
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kAugPolyline3d);
}

KtGeAugPolyline3dImp::KtGeAugPolyline3dImp(const KtArray<KtGePoint3d> &points,
                                           const KtArray<KtGeVector3d> &vectors)
    : KtGePolyline3dImp(points), m_vectors(vectors), m_approxTol(KtGeContext::gTol.pointTol())
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kAugPolyline3d);
}

// Builds the vertices by sampling the curve between the two parameters. No vectors are taken from
// the curve, so m_vectors holds only what its own initialiser gives it.
KtGeAugPolyline3dImp::KtGeAugPolyline3dImp(const KtGeCurve3dImp &curve, double fromParam,
                                           double toParam, double approxEps)
    : m_vectors(0, 8), m_approxTol(approxEps)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kAugPolyline3d);
    curve.getSamplePoints(fromParam, toParam, approxEps, m_vertices,
                          static_cast<KtArray<double> *>(nullptr));
    // The samples went straight into the base's vertex array, so the data derived from the
    // vertices has to be refreshed here.
    updateLengths();
}

KtGeAugPolyline3dImp::KtGeAugPolyline3dImp(const KtGeAugPolyline3dImp &source)
    : KtGePolyline3dImp(source), m_vectors(source.m_vectors), m_approxTol(source.m_approxTol)
{}

KtGeAugPolyline3dImp &KtGeAugPolyline3dImp::operator=(const KtGeAugPolyline3dImp &source)
{
    if (this == &source)
        return *this;
    KtGePolyline3dImp::operator=(source);
    // The buffer is enlarged only when it is too small: with room for 8 and 5 vectors to copy it
    // is reused. The logical length must be set before the loop, which writes by index.
    const int count = source.m_vectors.logicalLength();
    if (m_vectors.physicalLength() < count)
        m_vectors.setPhysicalLength(count);
    m_vectors.setLogicalLength(count);
    for (int i = 0; i < count; ++i)
        m_vectors[i] = source.m_vectors[i];
    m_approxTol = source.m_approxTol;
    return *this;
}

KtGeAugPolyline3dImp::~KtGeAugPolyline3dImp() = default;

KtGeImpEntity3d *KtGeAugPolyline3dImp::copy() const
{
    return new KtGeAugPolyline3dImp(*this);
}

// The tolerance m_approxTol takes no part, so two polylines that differ only in it compare equal.
// The vector counts are compared before the loop, which makes each index valid in both arrays.
bool KtGeAugPolyline3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *aug = dynamic_cast<const KtGeAugPolyline3dImp *>(&other);
    if (!aug || !KtGePolyline3dImp::isEqualTo(other, tol)
        || aug->m_vectors.logicalLength() != m_vectors.logicalLength())
        return false;
    for (int i = 0; i < m_vectors.logicalLength(); ++i) {
        if (!m_vectors[i].isEqualTo(aug->m_vectors[i], tol))
            return false;
    }
    return true;
}

KtGePoint3d KtGeAugPolyline3dImp::getPoint(int index) const
{
    return fitPointAt(index);
}

KtGeAugPolyline3dImp &KtGeAugPolyline3dImp::setPoint(int index, const KtGePoint3d &point)
{
    setFitPointAt(index, point);
    return *this;
}

void KtGeAugPolyline3dImp::getPoints(KtArray<KtGePoint3d> &points) const
{
    // The caller may pass a reference to m_vertices itself; the copy is then skipped, as there is
    // nothing to do.
    if (&points != &m_vertices)
        points = m_vertices;
}

// The index must lie within m_vectors. Its length comes from the vectors given at construction and
// is not matched against the number of vertices here.
KtGeVector3d KtGeAugPolyline3dImp::getVector(int index) const
{
    return m_vectors[index];
}

KtGeAugPolyline3dImp &KtGeAugPolyline3dImp::setVector(int index, const KtGeVector3d &vector)
{
    m_vectors[index] = vector;
    return *this;
}

void KtGeAugPolyline3dImp::getD1Vectors(KtArray<KtGeVector3d> &vectors) const
{
    vectors = m_vectors;
}

// Second derivatives are not stored, so the index is ignored and the same constant comes back for
// each call.
KtGeVector3d KtGeAugPolyline3dImp::getD2Vector(int) const
{
    return KtGeVector3d::kIdentity;
}

KtGeAugPolyline3dImp &KtGeAugPolyline3dImp::setD2Vector(int, const KtGeVector3d &)
{
    return *this;
}

void KtGeAugPolyline3dImp::getD2Vectors(KtArray<KtGeVector3d> &) const {}

double KtGeAugPolyline3dImp::approxTol() const
{
    return m_approxTol;
}

// Changes the stored number only; vertices that were sampled with an earlier tolerance stay as
// they are.
KtGeAugPolyline3dImp &KtGeAugPolyline3dImp::setApproxTol(double tol)
{
    m_approxTol = tol;
    return *this;
}

// Facade

namespace {} // namespace

// The polyline base binds an implementation of its own; it is replaced here before anyone sees
// it, so every constructor below ends with exactly one owned augmented implementation.
KtGeAugPolyline3d::KtGeAugPolyline3d()
{
    // Between this delete and the binding below, m_pImpl points to freed memory, so nothing may go
    // through it until bindNew() has run.
    delete m_pImpl;
    KtGeFacadeBinding::bindNew<KtGeAugPolyline3dImp>(this, m_pImpl, m_nOwnImpl,
                                                     KtGe::kAugPolyline3d);
}

// Nothing is replaced here, unlike in the other constructors: the implementation bound by the base
// copy is kept, and the accessors below use it as an augmented one.
KtGeAugPolyline3d::KtGeAugPolyline3d(const KtGeAugPolyline3d &source) = default;

KtGeAugPolyline3d::KtGeAugPolyline3d(const KtGeKnotVector &knots,
                                     const KtArray<KtGePoint3d> &points,
                                     const KtArray<KtGeVector3d> &vectors)
{
    delete m_pImpl;
    KtGeFacadeBinding::bindNew<KtGeAugPolyline3dImp>(this, m_pImpl, m_nOwnImpl,
                                                     KtGe::kAugPolyline3d, knots, points, vectors);
}

KtGeAugPolyline3d::KtGeAugPolyline3d(const KtArray<KtGePoint3d> &points,
                                     const KtArray<KtGeVector3d> &vectors)
{
    delete m_pImpl;
    KtGeFacadeBinding::bindNew<KtGeAugPolyline3dImp>(this, m_pImpl, m_nOwnImpl,
                                                     KtGe::kAugPolyline3d, points, vectors);
}

KtGeAugPolyline3d::KtGeAugPolyline3d(const KtGeCurve3d &curve, double fromParam, double toParam,
                                     double approxEps)
{
    delete m_pImpl;
    // The cast gives null when the facade's implementation is not a curve implementation, and the
    // choice below depends on that.
    const auto *curveImp = dynamic_cast<const KtGeCurve3dImp *>(KtGeImpEntity3d::getImpl(&curve));
    auto *imp = KtGeFacadeBinding::adopt(
            this, m_pImpl, m_nOwnImpl, KtGe::kAugPolyline3d,
            curveImp ? new KtGeAugPolyline3dImp(*curveImp, fromParam, toParam, approxEps)
                     : new KtGeAugPolyline3dImp());
    // The sampling constructor has already stored approxEps. The default one used for the fallback
    // starts with the global point tolerance, so the requested value is set afterwards.
    if (!curveImp)
        imp->setApproxTol(approxEps);
}

// This level adds no state to copy; the base assignment does all the work on the implementation.
KtGeAugPolyline3d &KtGeAugPolyline3d::operator=(const KtGeAugPolyline3d &source)
{
    KtGePolyline3d::operator=(source);
    return *this;
}

KtGePoint3d KtGeAugPolyline3d::getPoint(int index) const
{
    return KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->getPoint(index);
}

KtGeAugPolyline3d &KtGeAugPolyline3d::setPoint(int index, const KtGePoint3d &point)
{
    KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->setPoint(index, point);
    return *this;
}

void KtGeAugPolyline3d::getPoints(KtArray<KtGePoint3d> &points) const
{
    KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->getPoints(points);
}

KtGeVector3d KtGeAugPolyline3d::getVector(int index) const
{
    return KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->getVector(index);
}

KtGeAugPolyline3d &KtGeAugPolyline3d::setVector(int index, const KtGeVector3d &vector)
{
    KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->setVector(index, vector);
    return *this;
}

void KtGeAugPolyline3d::getD1Vectors(KtArray<KtGeVector3d> &vectors) const
{
    KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->getD1Vectors(vectors);
}

KtGeVector3d KtGeAugPolyline3d::getD2Vector(int index) const
{
    return KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->getD2Vector(index);
}

KtGeAugPolyline3d &KtGeAugPolyline3d::setD2Vector(int index, const KtGeVector3d &vector)
{
    KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->setD2Vector(index, vector);
    return *this;
}

void KtGeAugPolyline3d::getD2Vectors(KtArray<KtGeVector3d> &vectors) const
{
    KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->getD2Vectors(vectors);
}

double KtGeAugPolyline3d::approxTol() const
{
    return KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->approxTol();
}

KtGeAugPolyline3d &KtGeAugPolyline3d::setApproxTol(double tol)
{
    KtGeFacadeBinding::imp<KtGeAugPolyline3dImp>(m_pImpl)->setApproxTol(tol);
    return *this;
}
