/*
 * The 3D and the 2D offset facades both run on a KtGeOffsetCurve3dImp, which holds the base curve,
 * the normal, the distance and the interval. A constructor builds one through makeOffset and hands
 * it to KtGeFacadeBinding::adopt with the type id of the facade; most later calls just forward to
 * it through m_pImpl. Construction and setCurve bring the base curve in by the same route:
 * sharedBase picks the object to share, the offset takes its share, and settleBase then gives up a
 * temporary copy. That order matters, because the copy has no other holder in between.
 */
#include "KtGeFacadeBinding.h"
#include "KtGeOffsetCurve2d.h"
#include "KtGeOffsetCurve3d.h"
#include "KtGeOffsetCurve3dImp.h"

namespace {
/// The base an offset may share: the facade's own implementation when the facade owns it (the
/// offset's share then keeps it alive should the facade go first); otherwise, as nothing tells
/// how long that implementation lives, a copy that the offset's share alone holds.
const KtGeCurve3dImp *sharedBase(const KtGeImpEntity3d *base, bool facadeOwnsBase)
{
    // The cast gives null both for a null base and for an implementation that is not a curve; the
    // callers treat the two alike, as having no base curve.
    const auto *curve = dynamic_cast<const KtGeCurve3dImp *>(base);
    // Null leaves by the same exit as an owned base, so copy() below always has a curve to work
    // on.
    if (!curve || facadeOwnsBase)
        return curve;
    // copy() returns the general entity type, so the result is cast back to a curve. The caller
    // holds this copy until it calls settleBase.
    return static_cast<const KtGeCurve3dImp *>(curve->copy());
}

/// Lets go of a copy made by sharedBase once the offset holds its share of it.
void settleBase(const KtGeCurve3dImp *curve, const KtGeImpEntity3d *base)
{
    // Comparing addresses tells a copy from the original: a shared base comes back from sharedBase
    // as the same object and must be left to its facade, while a copy has an address of its own.
    if (curve && curve != base)
        KtGeImpEntity3d::releaseOwned(const_cast<KtGeCurve3dImp *>(curve));
}

// Returns a new offset that the caller must take over; the constructors below pass it straight to
// adopt.
KtGeOffsetCurve3dImp *makeOffset(const KtGeImpEntity3d *base, bool facadeOwnsBase,
                                 const KtGeVector3d &planeNormal, double offsetDistance)
{
    const KtGeCurve3dImp *curve = sharedBase(base, facadeOwnsBase);
    if (!curve) {
        auto *offset = new KtGeOffsetCurve3dImp();
        // The constructor that takes a curve normalises the vector itself, whereas setNormal
        // stores what it is given, so the vector is normalised here to give both branches the same
        // normal.
        offset->setNormal(planeNormal.normal(KtGeContext::gTol));
        offset->setOffsetDistance(offsetDistance);
        return offset;
    }
    auto *offset = new KtGeOffsetCurve3dImp(*curve, planeNormal, offsetDistance);
    // This must follow the construction above, which takes the offset's share; before that,
    // letting go of a copy would leave the offset with a curve that nobody holds.
    settleBase(curve, base);
    return offset;
}

// If the base has no curve implementation, the offset is left as it was and keeps its present base
// curve.
void setBase(KtGeOffsetCurve3dImp &offset, const KtGeImpEntity3d *base, bool facadeOwnsBase)
{
    if (const KtGeCurve3dImp *curve = sharedBase(base, facadeOwnsBase)) {
        offset.setCurve(*curve);
        settleBase(curve, base);
    }
}
} // namespace

// 3D facade

KtGeOffsetCurve3d::KtGeOffsetCurve3d(const KtGeCurve3d &baseCurve, const KtGeVector3d &planeNormal,
                                     double offsetDistance)
{
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kOffsetCurve3d,
                             makeOffset(KtGeImpEntity3d::getImpl(&baseCurve),
                                        KtGeImpEntity3d::ownsImpl(&baseCurve), planeNormal,
                                        offsetDistance));
}

KtGeOffsetCurve3d::KtGeOffsetCurve3d(const KtGeOffsetCurve3d &source) = default;

KtGeOffsetCurve3d &KtGeOffsetCurve3d::operator=(const KtGeOffsetCurve3d &source)
{
    KtGeCurve3d::operator=(source);
    return *this;
}

const KtGeCurve3d *KtGeOffsetCurve3d::curve() const
{
    // The facade returned belongs to the implementation, which caches it and deletes it when the
    // base curve is replaced, so callers must neither delete it nor hold it across setCurve with
    // another curve.
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->curveFacade3d();
}

KtGeVector3d KtGeOffsetCurve3d::normal() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->normal();
}

double KtGeOffsetCurve3d::offsetDistance() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->offsetDistance();
}

bool KtGeOffsetCurve3d::paramDirection() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->paramDirection();
}

KtGeMatrix3d KtGeOffsetCurve3d::transformation() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->transformation();
}

KtGeOffsetCurve3d &KtGeOffsetCurve3d::setCurve(const KtGeCurve3d &baseCurve)
{
    // The offset's own normal, distance and interval stay as they are; the implementation swaps
    // just the base curve.
    setBase(*KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl),
            KtGeImpEntity3d::getImpl(&baseCurve), KtGeImpEntity3d::ownsImpl(&baseCurve));
    return *this;
}

KtGeOffsetCurve3d &KtGeOffsetCurve3d::setNormal(const KtGeVector3d &planeNormal)
{
    KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->setNormal(planeNormal);
    return *this;
}

KtGeOffsetCurve3d &KtGeOffsetCurve3d::setOffsetDistance(double offsetDistance)
{
    KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->setOffsetDistance(offsetDistance);
    return *this;
}

// 2D facade

KtGeOffsetCurve2d::KtGeOffsetCurve2d(const KtGeCurve2d &baseCurve, double offsetDistance)
{
    // A 2D offset is the 3D one with its plane normal fixed to kZAxis, so a positive distance
    // shifts a curve running along +X towards +Y.
    KtGeFacadeBinding::adopt(this, m_pImpl, m_nOwnImpl, KtGe::kOffsetCurve2d,
                             makeOffset(KtGeImpEntity3d::getImpl(&baseCurve),
                                        KtGeImpEntity3d::ownsImpl(&baseCurve), KtGeVector3d::kZAxis,
                                        offsetDistance));
}

KtGeOffsetCurve2d::KtGeOffsetCurve2d(const KtGeOffsetCurve2d &source) = default;

KtGeOffsetCurve2d &KtGeOffsetCurve2d::operator=(const KtGeOffsetCurve2d &source)
{
    KtGeCurve2d::operator=(source);
    return *this;
}

const KtGeCurve2d *KtGeOffsetCurve2d::curve() const
{
    // As in 3D, the pointer is borrowed from the implementation, which keeps a separate cached
    // facade for the 2D form.
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->curveFacade2d();
}

double KtGeOffsetCurve2d::offsetDistance() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->offsetDistance();
}

bool KtGeOffsetCurve2d::paramDirection() const
{
    return KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->paramDirection();
}

KtGeMatrix2d KtGeOffsetCurve2d::transformation() const
{
    return KtGeMatrix2d::kIdentity;
}

KtGeOffsetCurve2d &KtGeOffsetCurve2d::setCurve(const KtGeCurve2d &baseCurve)
{
    setBase(*KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl),
            KtGeImpEntity3d::getImpl(&baseCurve), KtGeImpEntity3d::ownsImpl(&baseCurve));
    return *this;
}

KtGeOffsetCurve2d &KtGeOffsetCurve2d::setOffsetDistance(double offsetDistance)
{
    KtGeFacadeBinding::imp<KtGeOffsetCurve3dImp>(m_pImpl)->setOffsetDistance(offsetDistance);
    return *this;
}
