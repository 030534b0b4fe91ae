// World to current UCS through the working database's header.

#include "KtDbUcsConversion.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "TavoInternalServices.h"

bool ktdbWcs2Ucs(const double *wcs, double *ucs, bool displacement)
{
    const KtGePoint3d in(wcs[0], wcs[1], wcs[2]);
    KtDbHostApplicationServices *host = s_pServices;
    KtDbDatabase *db = host ? host->workingDatabase() : nullptr;
    if (!db) {
        ucs[0] = in.x;
        ucs[1] = in.y;
        ucs[2] = in.z;
        return true;
    }
    TavoInternalServices *internal = host->tavoInternalServices();
    const bool modelSpace = !internal || internal->isCurrentModelSpace(nullptr);
    KtGePoint3d origin = modelSpace ? db->ucsorg() : db->pucsorg();
    KtGeVector3d xAxis = modelSpace ? db->ucsxdir() : db->pucsxdir();
    KtGeVector3d yAxis = modelSpace ? db->ucsydir() : db->pucsydir();
    xAxis.normalize();
    yAxis.normalize();
    const KtGeVector3d zAxis = xAxis.crossProduct(yAxis).normal();
    // A displacement keeps no position, so both systems are taken at the world origin.
    if (displacement)
        origin = KtGePoint3d::kOrigin;
    const KtGeMatrix3d toUcs = KtGeMatrix3d::alignCoordSys(
            origin, xAxis, yAxis, zAxis, KtGePoint3d::kOrigin, KtGeVector3d::kXAxis,
            KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);
    const KtGePoint3d out = toUcs * in;
    ucs[0] = out.x;
    ucs[1] = out.y;
    ucs[2] = out.z;
    return true;
}
