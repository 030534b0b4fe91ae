// Annotative entities in files of versions that cannot hold their per-scale data.

#include "KtDbEntityImp.h"
#include "TavoResBuf.h"

bool KtDbEntityImp::decomposeAnnotations(KtDbObject *object, int fileType,
                                         KtDb::KtDbDwgVersion version)
{
    if (object == nullptr || object->objectId().isNull())
        return false;
    // 2010 and later DWG files hold the annotation data themselves.
    if (fileType == 0 && static_cast<int>(version) >= 29)
        return false;
    return false;
}
