// Helpers shared by the NURBS curve implementation files.
#include "KtGeNurbCurve3dImpUtil.h"

#include <sisl.h>

namespace KtGeNurbCurveUtil {

double rangeStart(const SISLCurve *c)
{
    return c->et[c->ik - 1];
}

double rangeEnd(const SISLCurve *c)
{
    return c->et[c->in];
}

} // namespace KtGeNurbCurveUtil
