// A minimal concrete implementation (one point) for testing the entity root and facades.
#pragma once

#include "KtGeImpEntity3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"

class KtGeFakeEntityImp : public KtGeImpEntity3d
{
public:
    explicit KtGeFakeEntityImp(const KtGePoint3d &point = KtGePoint3d()) : m_point(point) {}

    // Runs the implicit copy constructor, so the base class state is copied along with the point.
    // The caller owns the new object.
    KtGeImpEntity3d *copy() const override { return new KtGeFakeEntityImp(*this); }

    bool isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const override
    {
        // The cast gives null for another implementation class, so a foreign object compares
        // unequal before its point is read.
        const auto *fake = dynamic_cast<const KtGeFakeEntityImp *>(&other);
        return fake && type() == other.type() && m_point.isEqualTo(fake->m_point, tol);
    }

    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override
    {
        m_point.transformBy(xform);
        return *this;
    }

    bool isOn(const KtGePoint3d &point, const KtGeTol &tol) const override
    {
        return m_point.isEqualTo(point, tol);
    }

    // Public so that tests can read the transformed point directly.
    KtGePoint3d m_point;
};
