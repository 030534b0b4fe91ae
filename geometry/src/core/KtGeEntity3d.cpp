// Facade root of every 3D geometric entity.
#include "KtGeEntity3d.h"

#include "KtGeFacadeBinding.h"
#include "KtGeImpEntity3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

// Forwards the operations on a 3D entity to its implementation object, which does the geometry.
// The modifying calls return the facade itself so that they can be chained. Copying and assigning
// duplicate the implementation through KtGeFacadeBinding, so two facades do not end up editing one
// object that way. Apart from copying, assigning, destroying and operator==, the calls need a
// bound implementation.
KtGeEntity3d::KtGeEntity3d() : m_pImpl(nullptr), m_nOwnImpl(0) {}

KtGeEntity3d::KtGeEntity3d(const KtGeEntity3d &source) : m_pImpl(nullptr), m_nOwnImpl(0)
{
    KtGeFacadeBinding::bindCopy(this, m_pImpl, m_nOwnImpl, source.m_pImpl);
}

KtGeEntity3d::KtGeEntity3d(KtGeImpEntity3d &imp, int) : m_pImpl(&imp), m_nOwnImpl(0)
{
    m_pImpl->setApiGeEntity(this);
}

// Takes ownership of imp; null is accepted and leaves the facade empty.
KtGeEntity3d::KtGeEntity3d(KtGeImpEntity3d *imp) : m_pImpl(imp), m_nOwnImpl(1)
{
    if (m_pImpl)
        m_pImpl->setApiGeEntity(this);
}

KtGeEntity3d::~KtGeEntity3d()
{
    KtGeFacadeBinding::release(this, m_pImpl, m_nOwnImpl);
}

// A facade that only referred to an implementation owns a copy afterwards; the object it referred
// to is not changed.
KtGeEntity3d &KtGeEntity3d::operator=(const KtGeEntity3d &source)
{
    if (m_pImpl == source.m_pImpl)
        return *this;
    KtGeFacadeBinding::release(this, m_pImpl, m_nOwnImpl);
    KtGeFacadeBinding::bindCopy(this, m_pImpl, m_nOwnImpl, source.m_pImpl);
    return *this;
}

bool KtGeEntity3d::isKindOf(KtGe::EntityId id) const
{
    return m_pImpl->isKindOf(id);
}

KtGe::EntityId KtGeEntity3d::type() const
{
    return m_pImpl->type();
}

KtGeEntity3d *KtGeEntity3d::copy() const
{
    return new KtGeEntity3d(m_pImpl->copy());
}

bool KtGeEntity3d::operator==(const KtGeEntity3d &other) const
{
    if (m_pImpl == other.m_pImpl)
        return true;
    // One side alone is empty here, since two null pointers compare equal above.
    if (!m_pImpl || !other.m_pImpl)
        return false;
    return other.m_pImpl->isEqualTo(*m_pImpl, KtGeContext::gTol);
}

bool KtGeEntity3d::operator!=(const KtGeEntity3d &other) const
{
    return !(*this == other);
}

// Dereferences both implementations, so neither facade may be empty, which operator== does allow.
bool KtGeEntity3d::isEqualTo(const KtGeEntity3d &other, const KtGeTol &tol) const
{
    return m_pImpl->isEqualTo(*other.m_pImpl, tol);
}

KtGeEntity3d &KtGeEntity3d::transformBy(const KtGeMatrix3d &xform)
{
    m_pImpl->transformBy(xform);
    return *this;
}

KtGeEntity3d &KtGeEntity3d::translateBy(const KtGeVector3d &offset)
{
    m_pImpl->translateBy(offset);
    return *this;
}

KtGeEntity3d &KtGeEntity3d::rotateBy(double angle, const KtGeVector3d &axis,
                                     const KtGePoint3d &center)
{
    m_pImpl->rotateBy(angle, axis, center);
    return *this;
}

KtGeEntity3d &KtGeEntity3d::scaleBy(double factor, const KtGePoint3d &center)
{
    m_pImpl->scaleBy(factor, center);
    return *this;
}

bool KtGeEntity3d::isOn(const KtGePoint3d &point, const KtGeTol &tol) const
{
    return m_pImpl->isOn(point, tol);
}
