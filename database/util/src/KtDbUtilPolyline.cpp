// The polylines' conversions between entities and geometry curves.

#include "KtDbCurve.h"
#include "KtDbEntity.h"
#include "KtDbUtil.h"
#include "KtGeCurve3d.h"

// Polylines convert in their own file.

KtGeCurve3d *KtDbUtil::polylineAsKtGeCurve(const KtDbEntity *, bool)
{
    return nullptr;
}

KtDbEntity *KtDbUtil::polylineAsDbCurve(const KtGeCurve3d *)
{
    return nullptr;
}

Tavo::ErrorStatus KtDbUtil::lwPlineFrom2DPline(KtDbCurve *&, KtDbCurve *&, bool)
{
    return Tavo::eNotApplicable;
}
