// The polylines as geometry curves.

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbCurveToGe.h"
#include "KtDbPolyline.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeNurbCurve3d.h"

// Polylines convert in their own file.

KtGeCompositeCurve3d *KtDbCurveToGe::compositeCurve3d(const KtDbPolyline *)
{
    return nullptr;
}

KtGeCompositeCurve3d *KtDbCurveToGe::compositeCurve3d(const KtDb2dPolyline *)
{
    return nullptr;
}

KtGeCompositeCurve3d *KtDbCurveToGe::compositeCurve3d(const KtDb3dPolyline *)
{
    return nullptr;
}

KtGeNurbCurve3d *KtDbCurveToGe::nurbCurve3d(const KtDb2dPolyline *)
{
    return nullptr;
}

KtGeNurbCurve3d *KtDbCurveToGe::nurbCurve3d(const KtDb3dPolyline *)
{
    return nullptr;
}

KtGeCurve3d *KtDbCurveToGe::polylineCurve3d(const KtDbCurve *, bool)
{
    return nullptr;
}
