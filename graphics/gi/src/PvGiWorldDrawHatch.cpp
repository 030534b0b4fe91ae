// Hatches in the world-draw sink: the entry a hatch draws itself through, and the fill record
// the solid-fill engine leaves.

#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtGeExtents3d.h"
#include "PvDoDisplayObject.h"
#include "PvDoFillHatchRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiHatchRegenEngine.h"
#include "PvGrMatrix3d.h"
#include "PvGsViewImpl.h"
#include "PvTagFillOutInfo.h"

// True means the hatch is dealt with, even when nothing could be generated; false leaves the
// drawing to the caller, as when the fill mode is off.
bool PvGiWorldDrawImpl::drawHatch(KtDbHatch *hatch, TavoGiWorldDraw *) const
{
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    if (!hatch || !self->isCurrentSegmentNeedToDraw())
        return false;
    KtDbDatabase *db = hatch->database();
    if (!db)
        db = m_context.database();
    if (db && !db->fillmode())
        return false;
    PvGiHatchHelper helper(hatch, self);
    if (helper.hatchGenerate())
        return true;
    // A hatch that cannot be regenerated shows nothing, and its caller draws nothing either.
    if (PvDoDisplayObject *object = getCurrentDisplayObject()) {
        (void)object->removeAllRecord();
        // The extents gathered so far described the records just removed, so they start again from
        // empty.
        self->m_currentExtents = KtGeExtents3d();
    }
    return true;
}

// Takes over info and the point arrays: the early return deletes them and empties both vectors,
// otherwise the record receives the same pointers and nothing is freed here.
void PvGiWorldDrawImpl::hatchOut(PvVector<KtGePoint3d *> &loops, PvVector<int> &counts,
                                 PvTagFillOutInfo *info)
{
    PvDoDisplayObject *object = getCurrentDisplayObject();
    if (loops.isEmpty() || !info || !object) {
        delete info;
        for (KtGePoint3d *points : loops)
            delete[] points;
        loops.setLogicalLength(0);
        counts.setLogicalLength(0);
        return;
    }
    (void)createTraitRecord();
    auto *record = new PvDoFillHatchRecord;
    const bool plan = m_pView && m_pView->mode() <= 1;
    if (plan) {
        PvGrMatrix3d placement = m_pView->wcsTo2dLimitMatrix(false);
        placement.analyse();
        record->setPlacement(placement);
    }
    record->setFillOutInfo(info);
    for (int i = 0; i < loops.length(); ++i) {
        // A loop without a matching positive count is still handed over, with zero vertices: with
        // three loops and two counts, the third gets 0.
        const int count = i < counts.length() ? counts[i] : 0;
        record->setVertexList(count > 0 ? static_cast<unsigned int>(count) : 0u, loops[i]);
    }
    KtGeExtents3d extents;
    // In plan mode the record carries a placement into the 2D limits, so its extents are taken
    // through the opposite matrix before they join the current ones.
    const PvGrMatrix3d back = plan ? m_pView->limit2dToWcsMatrix(false) : PvGrMatrix3d();
    if (record->calExtents(extents, back) && m_growExtents)
        addToCurrentExtents(extents);
    (void)object->addWorldDrawRecord(record);
}
