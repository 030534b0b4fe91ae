// Operations of the lightweight polyline that have no body yet: each answers
// eNotImplementedYet or a neutral value, and the filers file only the entity's own fields.

#include "KtDb2dPolyline.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

void KtDbPolylineImp::saveAs(KtGiWorldDraw *, int) {}

Tavo::ErrorStatus KtDbPolylineImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return KtDbCurveImp::applyPartialUndo(undoFiler, classObj);
}
