// Attributes and attribute definitions before a save to, and after a load from, an older
// file version.

#include "KtDbAttributeImp.h"

Tavo::ErrorStatus KtDbAttributeImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    return KtDbImpText::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}

Tavo::ErrorStatus KtDbAttributeImp::composeForLoad(KtDbObject *object, int fileType,
                                                   KtDb::KtDbDwgVersion version)
{
    return KtDbImpText::composeForLoad(object, fileType, version);
}
