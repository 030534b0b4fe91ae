// Temporary bodies of the viewport's drawing, geometry, editing and version conversion, so that
// the class links until those land in their own files.

#include "KtDbViewportImp.h"

Tavo::ErrorStatus KtDbViewportImp::composeForLoad(KtDbObject *object, int fileType,
                                                  KtDb::KtDbDwgVersion version)
{
    return KtDbEntityImp::composeForLoad(object, fileType, version);
}

Tavo::ErrorStatus KtDbViewportImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    return KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
