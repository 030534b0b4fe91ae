// Facade root of every 2D geometric entity.
#include "KtGeEntity2d.h"

#include "KtGeFacadeBinding.h"
#include "KtGeImpEntity3d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

// Forwards the operations on a 2D entity to a 3D implementation object, lifting points and vectors
// to z = 0 and matrices to 4x4 on the way. A facade either owns its implementation (m_nOwnImpl is
// 1) or merely refers to one, and KtGeFacadeBinding keeps the rules for copying and letting go. A
// default-constructed facade holds no implementation; the calls that forward without a null test
// need one to be bound first.
KtGeEntity2d::KtGeEntity2d() : m_pImpl(nullptr), m_nOwnImpl(0) {}

KtGeEntity2d::KtGeEntity2d(const KtGeEntity2d &source) : m_pImpl(nullptr), m_nOwnImpl(0)
{
    KtGeFacadeBinding::bindCopy(this, m_pImpl, m_nOwnImpl, source.m_pImpl);
}

// The int merely selects this non-owning overload. The implementation still records this facade as
// its own and becomes 2D, and it must outlive the facade's use of it.
KtGeEntity2d::KtGeEntity2d(KtGeImpEntity3d &imp, int) : m_pImpl(&imp), m_nOwnImpl(0)
{
    m_pImpl->setApiGeEntity(this);
}

KtGeEntity2d::KtGeEntity2d(KtGeImpEntity3d *imp) : m_pImpl(imp), m_nOwnImpl(1)
{
    if (m_pImpl)
        m_pImpl->setApiGeEntity(this);
}

KtGeEntity2d::~KtGeEntity2d()
{
    KtGeFacadeBinding::release(this, m_pImpl, m_nOwnImpl);
}

KtGeEntity2d &KtGeEntity2d::operator=(const KtGeEntity2d &source)
{
    // Covers self-assignment and two facades on one implementation; releasing first could delete
    // the object about to be copied.
    if (m_pImpl == source.m_pImpl)
        return *this;
    KtGeFacadeBinding::release(this, m_pImpl, m_nOwnImpl);
    KtGeFacadeBinding::bindCopy(this, m_pImpl, m_nOwnImpl, source.m_pImpl);
    return *this;
}

bool KtGeEntity2d::isKindOf(KtGe::EntityId id) const
{
    return m_pImpl->isKindOf(id);
}

KtGe::EntityId KtGeEntity2d::type() const
{
    return m_pImpl->type();
}

// The caller owns the result, a plain KtGeEntity2d whatever the class of this facade; the concrete
// kind lives on in the copied implementation.
KtGeEntity2d *KtGeEntity2d::copy() const
{
    return new KtGeEntity2d(m_pImpl->copy());
}

bool KtGeEntity2d::operator==(const KtGeEntity2d &other) const
{
    if (m_pImpl == other.m_pImpl)
        return true;
    // Two empty facades were already found equal above, so here just one side is empty.
    if (!m_pImpl || !other.m_pImpl)
        return false;
    return other.m_pImpl->isEqualTo(*m_pImpl, KtGeContext::gTol);
}

bool KtGeEntity2d::operator!=(const KtGeEntity2d &other) const
{
    return !(*this == other);
}

bool KtGeEntity2d::isEqualTo(const KtGeEntity2d &other, const KtGeTol &tol) const
{
    return m_pImpl->isEqualTo(*other.m_pImpl, tol);
}

KtGeEntity2d &KtGeEntity2d::transformBy(const KtGeMatrix2d &xform)
{
    // z follows the uniform scale of the 2D transform, so that 2D curves that keep a z extent
    // (such as a radius along the normal) stay consistent.
    KtGeVector2d xImage = KtGeVector2d::kXAxis;
    xImage.transformBy(xform);
    // Within tolerance the scale snaps to exactly 1, so repeated rotations do not let rounding
    // creep into z. A length is not negative, so a mirroring transform does not flip z.
    const double zScale = xImage.isUnitLength(KtGeContext::gTol) ? 1.0 : xImage.length();

    KtGeMatrix3d lifted;
    // The 2D translation column 2 moves to column 3: an offset (5, 7) in entry[0][2] and
    // entry[1][2] lands in entry[0][3] and entry[1][3].
    lifted.entry[0][0] = xform.entry[0][0];
    lifted.entry[0][1] = xform.entry[0][1];
    lifted.entry[0][2] = 0.0;
    lifted.entry[0][3] = xform.entry[0][2];
    lifted.entry[1][0] = xform.entry[1][0];
    lifted.entry[1][1] = xform.entry[1][1];
    lifted.entry[1][2] = 0.0;
    lifted.entry[1][3] = xform.entry[1][2];
    lifted.entry[2][0] = 0.0;
    lifted.entry[2][1] = 0.0;
    lifted.entry[2][2] = zScale;
    lifted.entry[2][3] = 0.0;
    lifted.entry[3][0] = xform.entry[2][0];
    lifted.entry[3][1] = xform.entry[2][1];
    lifted.entry[3][2] = 0.0;
    lifted.entry[3][3] = xform.entry[2][2];
    m_pImpl->transformBy(lifted);
    return *this;
}

KtGeEntity2d &KtGeEntity2d::translateBy(const KtGeVector2d &offset)
{
    m_pImpl->translateBy(KtGeVector3d(offset.x, offset.y, 0.0));
    return *this;
}

KtGeEntity2d &KtGeEntity2d::rotateBy(double angle, const KtGePoint2d &center)
{
    m_pImpl->rotateBy(angle, KtGeVector3d::kZAxis, KtGePoint3d(center.x, center.y, 0.0));
    return *this;
}

KtGeEntity2d &KtGeEntity2d::scaleBy(double factor, const KtGePoint2d &center)
{
    m_pImpl->scaleBy(factor, KtGePoint3d(center.x, center.y, 0.0));
    return *this;
}

bool KtGeEntity2d::isOn(const KtGePoint2d &point, const KtGeTol &tol) const
{
    return m_pImpl->isOn(KtGePoint3d(point.x, point.y, 0.0), tol);
}
