#include "KtDbModelTransform.h"

#include "KtGeCoordinateSystem.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"

#include <cmath>

namespace {

void transformTriple(const KtGeMatrix3d &m, const double in[3], double out[3], bool isVector)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    if (isVector) {
        KtGeVector3d v(out[0], out[1], out[2]);
        v.transformBy(m);
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    } else {
        KtGePoint3d p(out[0], out[1], out[2]);
        p.transformBy(m);
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    }
}

} // namespace

bool KtDbModelTransform::pushModelTransform(const KtGeMatrix3d &m)
{
    m_saved.push_front(m_current);
    m_current.preMultBy(m);
    return true;
}

bool KtDbModelTransform::popModelTransform()
{
    if (m_saved.empty())
        return false;
    m_current = m_saved.front();
    m_saved.pop_front();
    return true;
}

void KtDbModelTransform::setModelTransfrom(const KtGeMatrix3d &m)
{
    m_saved.push_front(m_current);
    m_current = m;
}

void KtDbModelTransform::compoundModelTransform(const KtGeCoordinateSystem &cs,
                                                const KtGeVector3d &scale,
                                                const double *obliqueAngle,
                                                const KtGePoint3d &basePoint)
{
    KtGePoint3d origin;
    KtGeVector3d xAxis, yAxis;
    cs.get(origin, xAxis, yAxis);
    KtGeTol tol;
    tol.setVectorTol(1e-20);
    KtGeVector3d zAxis = xAxis.crossProduct(yAxis);
    zAxis.normalize(tol);

    KtGeMatrix3d m;
    m.setCoordSystem(KtGePoint3d(0.0, 0.0, 0.0), xAxis, yAxis, zAxis);
    if (std::fabs(zAxis.x) <= 1e-10 && std::fabs(zAxis.y) <= 1e-10 && zAxis.z > 0.0)
        m(2, 2) = 1.0;

    KtGePoint3d mapped = basePoint;
    mapped.transformBy(m);
    m.setTranslation(origin - mapped);

    if (obliqueAngle) {
        const double t = std::tan(*obliqueAngle);
        if (std::fabs(t) > 1e-10) {
            KtGeMatrix3d shear;
            shear(0, 1) = t;
            m.preMultBy(shear);
        }
    }

    const double factors[3] = {scale.x, scale.y, scale.z};
    for (unsigned int col = 0; col < 3; ++col) {
        if (std::fabs(factors[col] - 1.0) > 1e-6) {
            for (unsigned int row = 0; row < 3; ++row)
                m(row, col) *= factors[col];
        }
    }
    m_current.preMultBy(m);
}

void KtDbModelTransform::translation(const KtGeVector3d &v)
{
    m_current(0, 3) += v.x;
    m_current(1, 3) += v.y;
    m_current(2, 3) += v.z;
}

void KtDbModelTransform::enableModelTransform(bool enable)
{
    if (enable) {
        popModelTransform();
        return;
    }
    m_saved.push_front(m_current);
    m_current = KtGeMatrix3d::kIdentity;
}

void KtDbModelTransform::modelToWcs(const double in[3], double out[3], bool isVector) const
{
    transformTriple(m_current, in, out, isVector);
}

void KtDbModelTransform::wcsToModel(const double in[3], double out[3], bool isVector) const
{
    KtGeMatrix3d inverse;
    if (!m_current.inverse(inverse, 1e-20)) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        return;
    }
    inverse(3, 0) = inverse(3, 1) = inverse(3, 2) = 0.0;
    inverse(3, 3) = 1.0;
    transformTriple(inverse, in, out, isVector);
}
