// The extents helper that the graphics glue hands to the module.

#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "TavoViewport.h"

#include <cmath>

bool transformExtents(const KtGeExtents3d &extents, const KtGeMatrix3d &matrix, KtGeExtents3d &out)
{
    if (!extents.isValidExtents())
        return false;
    const KtGePoint3d &lo = extents.minPoint();
    const KtGePoint3d &hi = extents.maxPoint();
    KtGeExtents3d box;
    for (int corner = 0; corner < 8; ++corner) {
        KtGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                      (corner & 4) ? hi.z : lo.z);
        p.transformBy(matrix);
        // A projective matrix can send a corner to infinity.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
        box.addPoint(p);
    }
    out = box;
    return true;
}
