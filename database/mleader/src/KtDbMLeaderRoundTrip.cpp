// Saving a multileader to file versions that cannot hold it.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus KtDbMLeaderImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                   KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                   bool &exchangeXData)
{
    return KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
