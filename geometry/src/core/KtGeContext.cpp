// Library-wide geometry defaults and the default perpendicular rule.
#include "KtGeContext.h"

#include "KtGeVector3d.h"

#include <cmath>

// Constant-initialised (constexpr constructor, function address), so both are valid before any
// dynamic initialiser of this or another library runs.
KtGeTol KtGeContext::gTol;
void (*KtGeContext::gOrthoVector)(const KtGeVector3d &, KtGeVector3d &) = &ortho_vector;

void ortho_vector(const KtGeVector3d &v, KtGeVector3d &out)
{
    const KtGeVector3d n = v.normal(KtGeContext::gTol);
    // Near the Z axis the XY-plane choice degenerates; 1/64 is the threshold the plane frame uses
    // too, so both agree on the X axis of a plane given by its normal.
    const double arbitraryAxisLimit = 1.0 / 64.0;
    if (std::fabs(n.x) < arbitraryAxisLimit && std::fabs(n.y) < arbitraryAxisLimit)
        out.set(n.z, 0.0, -n.x);
    else
        out.set(-n.y, n.x, 0.0);
    out.normalize(KtGeContext::gTol);
}
