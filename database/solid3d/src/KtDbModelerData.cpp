// Which entities hold modeler data.

#include "KtDbModelerData.h"

#include "KtDb3dSolid.h"
#include "KtDbBody.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbRegion.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

bool ktdbIsAcisEntity(const KtDbObject *object, TavoSpaBody **body)
{
    if (body)
        *body = nullptr;
    if (!object)
        return false;
    // Surfaces are looked up by name: their class is registered with the other entities.
    const KtRxClass *surface = ktrxFindClass(L"AcDbSurface");
    if (!ktrxIsKindOf(object, KtDbBody::desc()) && !ktrxIsKindOf(object, KtDbRegion::desc())
        && !ktrxIsKindOf(object, KtDb3dSolid::desc())
        && !(surface && ktrxIsKindOf(object, surface)))
        return false;
    if (body) {
        const auto *imp = dynamic_cast<const KtDbModelerGeometryImp *>(
                KtDbSystemInternals::getImpObject(object));
        if (imp)
            *body = static_cast<TavoSpaBody *>(imp->body());
    }
    return true;
}
