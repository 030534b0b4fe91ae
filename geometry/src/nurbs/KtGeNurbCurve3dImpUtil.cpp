// Helpers shared by the NURBS curve implementation files.
#include "KtGeNurbCurve3dImpUtil.h"

#include <cstddef>
#include <sisl.h>
#include <vector>

namespace KtGeNurbCurveUtil {

// A curve of order ik with in coefficients has in + ik knots, but is defined only from et[ik - 1]
// to et[in]: with ik 4 and in 5, et[3] to et[5].
double rangeStart(const SISLCurve *c)
{
    return c->et[c->ik - 1];
}

double rangeEnd(const SISLCurve *c)
{
    return c->et[c->in];
}

// Knots stay unchanged, so a parameter found on the copy holds for the original. The caller owns
// the result.
SISLCurve *shiftedCopy(const SISLCurve *c, const double *shift)
{
    const bool rational = c->ikind == 2 || c->ikind == 4;
    const int dim = c->idim;
    const int stride = rational ? dim + 1 : dim;
    const double *source = rational ? c->rcoef : c->ecoef;
    if (source == nullptr || c->in <= 0)
        return nullptr;
    std::vector<double> coef(source, source + static_cast<size_t>(c->in) * stride);
    for (int i = 0; i < c->in; ++i) {
        double *v = coef.data() + static_cast<size_t>(i) * stride;
        // Rational coefficients carry the weight: the shift is weighted too.
        const double w = rational ? v[dim] : 1.0;
        // With weight 2, x = 10 is stored as 20; a shift of 3 leaves 14, which divides back to 7.
        for (int k = 0; k < dim; ++k)
            v[k] -= shift[k] * w;
    }
    // The final 1 makes SISL copy the arrays, since coef dies on return.
    SISLCurve *copy = newCurve(c->in, c->ik, c->et, coef.data(), c->ikind, dim, 1);
    if (copy)
        copy->cuopen = c->cuopen;
    return copy;
}

SislCurveHolder::~SislCurveHolder()
{
    if (m_pCurve)
        freeCurve(m_pCurve);
}

} // namespace KtGeNurbCurveUtil
