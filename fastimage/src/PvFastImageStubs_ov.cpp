// Stand-ins until their owners land.
#include "PvGdalImageUtil.h"

GDALDatasetH OpenImageFileByGDAL(FyString &, GDALAccess)
{
    return nullptr;
}
