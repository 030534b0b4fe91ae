// Which entities hold modeler data.

#include "KtDbModelerData.h"

#include "KtDb3dSolid.h"
#include "KtDbBody.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbRegion.h"
#include "KtDbSurface.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

// True for bodies, regions, 3D solids and surfaces. When body is given it is set to null first and
// then filled from the modeler implementation, so a true answer can still come with a null body;
// test the pointer before use.
bool ktdbIsAcisEntity(const KtDbObject *object, TavoSpaBody **body)
{
    if (body)
        *body = nullptr;
    if (!object)
        return false;
    if (!ktrxIsKindOf(object, KtDbBody::desc()) && !ktrxIsKindOf(object, KtDbRegion::desc())
        && !ktrxIsKindOf(object, KtDb3dSolid::desc()) && !ktrxIsKindOf(object, KtDbSurface::desc()))
        return false;
    if (body) {
        const auto *imp = dynamic_cast<const KtDbModelerGeometryImp *>(
                KtDbSystemInternals::getImpObject(object));
        if (imp)
            *body = static_cast<TavoSpaBody *>(imp->body());
    }
    return true;
}
