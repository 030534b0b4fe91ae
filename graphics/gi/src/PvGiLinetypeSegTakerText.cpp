// Texts and shapes along linetypes. Their placement is not drawn yet: the elements that carry
// them are walked and their dashes drawn, the items themselves are left out.

#include "PvGiLinetypeSegTaker.h"

void PvGiLinetypeSegTaker::text(double, const KtGiLinetypeDash &) {}

bool PvGiLinetypeSegTaker::getPatternDisp(const PvGrMatrix3d &, KtDbObjectId, int, double,
                                          const KtGiTextStyle &)
{
    return true;
}

void PvGiLinetypeSegTaker::extractDispsFromDisplayobjcet(PvDoDisplayObject *, const PvGrMatrix3d &)
{}

void PvGiLinetypeSegTaker::extractDispFromDisplayRecord(PvDoDisplayRecord *, const PvGrMatrix3d &)
{}
