// Pattern hatch segments in the world draw, and the world draw that hands them to the hatch.

#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "PvGiClipStack.h"
#include "PvGiContextImpl.h"
#include "PvGiWorldDrawImplForHatchEvaluate.h"
#include "PvGiWorldDrawImplForHide.h"

bool PvGiWorldDrawImpl::patternHatchSegment(const KtGePoint3d &start, const KtGePoint3d &end,
                                            bool withLinetype,
                                            const KtDbLinetypeTableRecord *record, double scale)
{
    const KtGePoint3d points[2] = {start, end};
    if (withLinetype
        && linetypeEngine()->tessellate(false, false, 2, points, this, record, scale, nullptr))
        return true;
    if (PvGiClipStack *clip = clipStack())
        clip->clipPolyline(this, 2, points, nullptr, nullptr, -1);
    else if (dynamic_cast<PvGiWorldDrawImplForHide *>(this))
        polylineOutForHide(2, points);
    else
        polylineOut(2, points);
    return true;
}

void PvGiWorldDrawImpl::polylineOutForHide(int, const KtGePoint3d *) {}

PvGiWorldDrawImplForHatchEvaluate::~PvGiWorldDrawImplForHatchEvaluate() = default;

void PvGiWorldDrawImplForHatchEvaluate::setHatchObj(KtDbHatch *hatch)
{
    if (!hatch)
        return;
    m_pHatch = hatch;
    // One such world draw serves every hatch a view evaluates: a hatch in the world's plane
    // must not keep the matrix of the one before.
    const KtGeVector3d normal = hatch->normal();
    if (normal.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol))
        m_worldToPlane.setToIdentity();
    else
        m_worldToPlane.setToWorldToPlane(normal);
}

void PvGiWorldDrawImplForHatchEvaluate::polylineOut(int count, const KtGePoint3d *points)
{
    if (!m_pHatch || !points || count < 2)
        return;
    auto *imp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(m_pHatch));
    if (!imp)
        return;
    KtGePoint3d start = points[0], end = points[1];
    start.transformBy(m_worldToPlane);
    end.transformBy(m_worldToPlane);
    imp->appendHatchLines(KtGePoint2d(start.x, start.y), KtGePoint2d(end.x, end.y));
}
