// The block of a linear dimension: what the aligned and rotated recomputors build.

#include "KtAlignedDimRecomputor.h"
#include "KtAlignedRecomputorEngine.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbEntity.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtGeMatrix3d.h"

void KtAlignedDimRecomputor::buildDimension(KtArray<KtDbEntity *> &, KtDbDimStyleTableRecord *) {}

void KtAlignedDimRecomputor::makeInspectionFrame(KtDbDimStyleTableRecord *, KtRecomputorEngine &,
                                                 KtArray<KtDbEntity *> &)
{}

long KtAlignedDimRecomputor::buildDimLine1(const KtGePoint3d &, const KtGePoint3d &,
                                           KtArray<KtDbEntity *> &, KtDbDimStyleTableRecord *)
{
    return 0;
}

void KtAlignedDimRecomputor::buildDimLine(const KtGePoint3d &, const KtGePoint3d &,
                                          KtArray<KtDbEntity *> &, KtDbDimStyleTableRecord *)
{}

long KtAlignedDimRecomputor::buildDimLine2(const KtGePoint3d &, const KtGePoint3d &,
                                           KtArray<KtDbEntity *> &, KtDbDimStyleTableRecord *)
{
    return 0;
}

void KtAlignedDimRecomputor::buildSingleDimLine(const KtGePoint3d &, const KtGePoint3d &,
                                                KtArray<KtDbEntity *> &, KtDbDimStyleTableRecord *)
{}
