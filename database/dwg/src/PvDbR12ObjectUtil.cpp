// Object helpers of the R12 loader.
#include "PvDbR12ObjectUtil.h"

#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "KtRxClass.h"
#include "KtRxObject.h"

void copyDbObject(KtDbObject *target, KtDbObject *source)
{
    if (!target || !source || target == source)
        return;
    KtDbImpObject *from = KtDbSystemInternals::getImpObject(source);
    KtDbImpObject *to = KtDbSystemInternals::getImpObject(target);
    if (!from || !to || !from->getXDataPtr())
        return;
    // The block moves: a copy takes its place in the target and the source's goes.
    to->setXDataPtr(new KtDbXData(*from->getXDataPtr()));
    from->setXDataPtr(nullptr);
}

KtRxObject *ktrxCreateObject(const wchar_t *className)
{
    KtRxClass *cls = className ? ktrxFindClass(className) : nullptr;
    return cls ? cls->create() : nullptr;
}
