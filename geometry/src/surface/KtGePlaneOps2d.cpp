// Operations of the 2D value types and the 2D entity root that take lines.
#include "KtGeEntity2d.h"
#include "KtGeFacadeBinding.h"
#include "KtGeImpEntity3d.h"
#include "KtGeLine2d.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix2d.h"
#include "KtGePlaneImp.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"

#include <cmath>

KtGePoint2d &KtGePoint2d::mirror(const KtGeLine2d &line)
{
    KtGeLine2d perp;
    line.getPerpLine(*this, perp);
    KtGePoint2d foot;
    // A line without a direction has no foot; the point stays.
    if (perp.intersectWith(line, foot, KtGeContext::gTol))
        *this += 2.0 * (foot - *this);
    return *this;
}

KtGeMatrix2d &KtGeMatrix2d::setToMirroring(const KtGeLine2d &line)
{
    setToIdentity();
    const KtGeVector2d d = line.direction();
    const double len = d.length();
    // A line without a direction mirrors nothing.
    if (!(len > 0.0) || !std::isfinite(len))
        return *this;
    // I - 2nn^T with translation 2(n.p)n, n the unit normal and p a point of the line. Built
    // from the line's own point, it needs no crossing with the X axis, which for a nearly
    // horizontal line far from that axis lies far away and carries the rounding back.
    const KtGeVector2d n(-d.y / len, d.x / len);
    const KtGePoint2d p = line.pointOnLine();
    const double offset = 2.0 * (n.x * p.x + n.y * p.y);
    entry[0][0] = 1.0 - 2.0 * n.x * n.x;
    entry[0][1] = -2.0 * n.x * n.y;
    entry[1][0] = -2.0 * n.x * n.y;
    entry[1][1] = 1.0 - 2.0 * n.y * n.y;
    entry[0][2] = offset * n.x;
    entry[1][2] = offset * n.y;
    return *this;
}

KtGeMatrix2d KtGeMatrix2d::mirroring(const KtGeLine2d &line)
{
    return KtGeMatrix2d().setToMirroring(line);
}

KtGeEntity2d &KtGeEntity2d::mirror(const KtGeLine2d &line)
{
    const auto *lineImp = KtGeFacadeBinding::impOf<const KtGeLinearEnt3dImp>(line);
    if (!lineImp || !m_pImpl)
        return *this;
    const KtGeVector3d d = lineImp->direction();
    // The vertical plane through the line mirrors x and y as the line does and keeps z.
    const KtGePlaneImp plane(lineImp->pointOnLine(), KtGeVector3d(-d.y, d.x, 0.0));
    m_pImpl->mirror(plane);
    return *this;
}
