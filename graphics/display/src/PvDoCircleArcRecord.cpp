// The circle-arc record: sampled points for extents, the true arc for drawing.

#include "PvDoCircleArcRecord.h"

#include "KtGeCircArc3d.h"
#include "PvDoDrawInfo.h"
#include "PvGrMatrix3d.h"
#include "PvGrRenderer.h"

PvDoCircleArc3dDoubleRecord::~PvDoCircleArc3dDoubleRecord()
{
    delete m_pArc;
}

bool PvDoCircleArc3dDoubleRecord::draw(PvDoDrawInfo &drawInfo)
{
    if (gatedOut(drawInfo))
        return true;
    // Arcs are drawn only by the module's renderers; the interface itself has no arc output.
    auto *renderer = dynamic_cast<PvGrRenderer *>(drawInfo.renderer);
    return renderer && m_pArc && renderer->circleArcOut(*m_pArc);
}

PvDoDisplayRecord *PvDoCircleArc3dDoubleRecord::copy()
{
    auto *other = new PvDoCircleArc3dDoubleRecord;
    copyContentsTo(*other);
    if (m_pArc)
        other->setCircleArc(*m_pArc);
    return other;
}

void PvDoCircleArc3dDoubleRecord::transform(const PvGrMatrix3d &matrix)
{
    PvDoPolyline2dDoubleRecord::transform(matrix);
    if (!m_pArc)
        return;
    m_pArc->setCenter(matrix * m_pArc->center());
    m_pArc->setRadius(m_pArc->radius() * matrix.m_matrix.scale());
}

bool PvDoCircleArc3dDoubleRecord::isSelected(const PvDoSelectorLink &, const PvGrMatrix3d &,
                                             long long &)
{
    return false;
}

void PvDoCircleArc3dDoubleRecord::setCircleArc(const KtGeCircArc3d &arc)
{
    if (!m_pArc)
        m_pArc = new KtGeCircArc3d(arc);
    else
        *m_pArc = arc;
}
