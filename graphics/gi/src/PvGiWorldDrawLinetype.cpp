// The world draw's decision whether a figure's linetype is divided into dashes, and the
// linetype steps of its line stages.

#include "KtCmEntityColor.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtGsView.h"
#include "PvGiContextImpl.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiPlotStyleName.h"
#include "PvGsViewImpl.h"

#include <cmath>
#include <string>

bool PvGiWorldDrawImpl::linetypeDecision(PvGiSubEntityTraitsImpl &traits,
                                         const KtDbLinetypeTableRecord *&record, double &scale,
                                         bool &hasPattern) const
{
    record = nullptr;
    scale = 1.0;
    hasPattern = false;
    KtDbObjectId linetypeId = traits.lineTypeId();
    // No linetype stays none whatever the layer and the plot style say: a text draws each of
    // its strokes so. The traits take the layer they would have taken.
    if (linetypeId.isNull()) {
        KtDbObjectId layerId = traits.layerId();
        if (m_pView && affectLayerID(layerId))
            traits.setLayer(layerId);
        return false;
    }
    KtCmEntityColor color = traits.trueColor();
    if (m_pView) {
        KtDbObjectId layerId = traits.layerId();
        if (affectLayerID(layerId))
            traits.setLayer(layerId);
        const PvGiLayerTraitsData *layer = viewLayerTraits(traits.layerId());
        (void)affectLineType(linetypeId, layer);
        // The colour only chooses a colour-dependent plot style.
        if (color.colorMethod() == KtCmEntityColor::kByLayer) {
            if (layer)
                color = layer->color;
        } else if (color.colorMethod() == KtCmEntityColor::kByBlock) {
            color = m_byBlockTraits.trueColor();
        } else if (color.colorMethod() == KtCmEntityColor::kByACI) {
            if (color.colorIndex() == 0)
                color = m_byBlockTraits.trueColor();
            else if (color.colorIndex() == 256 && layer)
                color = layer->color;
        }
    }

    // A plot style that cannot be found keeps the object's own linetype.
    KtPsPlotStyleData style;
    style.lineType = KtPs::kUseObjectLinetype;
    const int type = m_context.plotStyleType();
    if (type == 2) {
        KtDbObjectId styleId;
        (void)traits.getPlotStyleNameId(styleId);
        const std::wstring name = pvGiPlotStyleName(m_context.database(), styleId);
        if (!name.empty())
            m_context.plotStyle(name.c_str(), style);
    } else if (type == 1 && color.colorMethod() == KtCmEntityColor::kByACI) {
        m_context.plotStyle(color.colorIndex() - 1, style);
    }
    if (linetypeId.isNull() || style.lineType != KtPs::kUseObjectLinetype)
        return false;
    KtDbDatabase *database = m_context.database();
    if (database && linetypeId == database->continuousLinetype())
        return false;

    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, linetypeId, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    auto *linetype = dynamic_cast<KtDbLinetypeTableRecord *>(object);
    if (!linetype) {
        (void)object->close();
        return false;
    }
    // The engine reads the record after it was closed, which its database allows.
    record = linetype;
    const int elements = linetype->numDashes();
    if (elements < 1) {
        (void)object->close();
        return false;
    }
    hasPattern = true;
    scale = traits.lineTypeScale() * m_linetypeScale;
    double sum = 0.0;
    for (int i = 0; i < elements; ++i)
        sum += std::fabs(linetype->dashLengthAt(i));
    (void)object->close();
    const double patternLength = std::fabs(sum * scale);

    // A pattern not longer than a pixel looks like the plain line. Without a view, or with an
    // empty device, there is no pixel to judge by and the figure stays plain.
    if (!m_pView)
        return false;
    KtGsDCRectDouble rect;
    m_pView->getViewport(rect);
    const double height = std::fabs(rect.m_max.y - rect.m_min.y);
    if (!(height > 0.0))
        return false;
    return patternLength > m_pView->fieldHeight() / height;
}

bool PvGiWorldDrawImpl::isNeedGenLinetype(const KtDbLinetypeTableRecord *&record, double &scale)
{
    bool hasPattern = false;
    return linetypeDecision(m_traits, record, scale, hasPattern);
}

bool PvGiWorldDrawImpl::polylineLinetypeStep(int count, const KtGePoint3d *points,
                                             const KtGeVector3d *normal)
{
    ++m_linetypeSteps;
    const KtDbLinetypeTableRecord *record = nullptr;
    double scale = 1.0;
    if (!isNeedGenLinetype(record, scale))
        return false;
    // Circles and ellipses close on a whole number of repetitions.
    return linetypeEngine()->tessellate(false, m_circleOrEllipse, count, points, this, record,
                                        scale, normal);
}

bool PvGiWorldDrawImpl::polylineLtypeDraw(int count, const KtGePoint3d *points,
                                          const KtGeVector3d *normal, const KtGeVector3d *,
                                          std::int64_t)
{
    // The polyline action chose this road for a linetype with a pattern: the pattern is
    // generated whatever its size on screen.
    const KtDbLinetypeTableRecord *record = nullptr;
    double scale = 1.0;
    (void)isNeedGenLinetype(record, scale);
    return !linetypeEngine()->tessellate(linetypePolylineData(), count, points, this, record, scale,
                                         normal);
}
