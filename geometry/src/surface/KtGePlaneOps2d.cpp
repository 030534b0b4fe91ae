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

namespace {

// Below this the mirror line is horizontal; its crossing with the X axis would be meaningless.
constexpr double kHorizontalDir = 1e-10;

} // namespace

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
    const KtGeVector2d d = line.direction();
    setToIdentity();
    if (std::fabs(d.y) <= kHorizontalDir) {
        entry[1][1] = -1.0;
        entry[1][2] = 2.0 * line.pointOnLine().y;
        return *this;
    }

    // Turn the line about its crossing with the X axis onto that axis, flip y, turn back.
    KtGePoint2d crossing;
    const KtGeLine2d xAxisLine(KtGePoint2d::kOrigin, KtGeVector2d::kXAxis);
    if (!line.intersectWith(xAxisLine, crossing, KtGeContext::gTol)) {
        const KtGePoint2d p = line.pointOnLine();
        crossing.set(p.x - p.y * d.x / d.y, 0.0);
    }
    // The signed angle from the X axis to d. Taken from the arc cosine of a dot product it
    // would vanish for a nearly horizontal line and leave the reflection in the X axis itself.
    const double angle = std::atan2(d.y, d.x);
    const KtGeMatrix2d toAxis = rotation(-angle, crossing);
    KtGeMatrix2d flip;
    flip.entry[1][1] = -1.0;
    return *this = toAxis.inverse() * flip * toAxis;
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
