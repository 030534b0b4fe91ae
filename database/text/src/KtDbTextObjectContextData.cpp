// The annotation-scale record of single-line text filled from its text.

#include "KtDbImpText.h"
#include "KtDbObjectContextDataImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"

// Copies the mode, rotation and two points of a KtDbText into this record. Both checks come before
// the first assignment, so a false return leaves the record as it was. The points lose their z:
// only x and y are stored.
bool KtDbTextObjectContextDataImp::copyFromText(const KtRxObject *other)
{
    const KtDbText *text = KtDbText::cast(other);
    if (!text)
        return false;
    const auto *imp = static_cast<const KtDbImpText *>(
            KtDbSystemInternals::getImpObject(static_cast<const KtDbObject *>(text)));
    if (!imp)
        return false;
    m_horizontalMode = static_cast<short>(imp->horizontalMode());
    m_rotation = imp->rotation();
    const KtGePoint3d position = imp->ocsPosition();
    const KtGePoint3d alignment = imp->ocsAlignmentPoint();
    m_position.set(position.x, position.y);
    m_alignment.set(alignment.x, alignment.y);
    return true;
}
