#include "PvSysvarPointAccessors.h"

#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoViewport.h"

#include <utility>

namespace {

bool lastInputGet(KtGePoint3d TavoLastInput::*field, void *value)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    KtGePoint3d point = data->_currentLastX().*field;
    if (const TavoViewport *viewport = tavoActiveViewport())
        point = viewport->wcs2ucs(std::as_const(point));
    auto *coords = static_cast<double *>(value);
    coords[0] = point.x;
    coords[1] = point.y;
    coords[2] = point.z;
    return true;
}

bool lastInputSet(KtGePoint3d TavoLastInput::*field, const void *value)
{
    TavoDocData *data = GetTavoAppCtxActiveDocData();
    if (!data || !value)
        return false;
    const auto *coords = static_cast<const double *>(value);
    KtGePoint3d point(coords[0], coords[1], coords[2]);
    if (const TavoViewport *viewport = tavoActiveViewport())
        point = viewport->ucs2wcs(std::as_const(point));
    data->_currentLastX().*field = point;
    return true;
}

} // namespace

bool ktGetLASTPOINT(short, const PvSysvarLink *, void *value)
{
    return lastInputGet(&TavoLastInput::lastPoint, value);
}

bool ktSetLASTPOINT(short, const PvSysvarLink *, void *value)
{
    return lastInputSet(&TavoLastInput::lastPoint, value);
}

bool ktGetLASTCMDPT(short, const PvSysvarLink *, void *value)
{
    return lastInputGet(&TavoLastInput::lastCmdPt, value);
}

bool ktSetLASTCMDPT(short, const PvSysvarLink *, void *value)
{
    return lastInputSet(&TavoLastInput::lastCmdPt, value);
}
