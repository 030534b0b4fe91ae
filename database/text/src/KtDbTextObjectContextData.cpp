// The annotation-scale data of single-line text: its placement at one scale.

#include "KtDbImpText.h"
#include "KtDbObjectContextData.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"

Tavo::ErrorStatus KtDbTextObjectContextData::copyFrom(const KtRxObject *other)
{
    if (const KtDbText *text = KtDbText::cast(other)) {
        const auto *imp = static_cast<const KtDbImpText *>(
                KtDbSystemInternals::getImpObject(static_cast<const KtDbObject *>(text)));
        if (!imp)
            return Tavo::eNullObjectPointer;
        m_rotation = imp->rotation();
        const KtGePoint3d position = imp->ocsPosition();
        const KtGePoint3d alignment = imp->ocsAlignmentPoint();
        m_position.set(position.x, position.y);
        m_alignment.set(alignment.x, alignment.y);
        m_horizontalMode = imp->horizontalMode();
        return Tavo::eOk;
    }
    const Tavo::ErrorStatus status = KtDbAnnotScaleObjectContextData::copyFrom(other);
    if (status != Tavo::eOk)
        return status;
    if (const auto *data = KtDbTextObjectContextData::cast(other)) {
        m_horizontalMode = data->m_horizontalMode;
        m_rotation = data->m_rotation;
        m_position = data->m_position;
        m_alignment = data->m_alignment;
    }
    return Tavo::eOk;
}
