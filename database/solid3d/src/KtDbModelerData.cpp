// Which entities hold modeler data.

#include "KtDbModelerData.h"

#include "KtDb3dSolid.h"
#include "KtDbBody.h"
#include "KtDbRegion.h"
#include "KtRxClass.h"

bool ktdbIsAcisEntity(const KtDbObject *object, TavoSpaBody **body)
{
    if (body)
        *body = nullptr;
    if (!object)
        return false;
    return ktrxIsKindOf(object, KtDbBody::desc()) || ktrxIsKindOf(object, KtDbRegion::desc())
           || ktrxIsKindOf(object, KtDb3dSolid::desc());
}
