// Object helpers of the R12 loader.
#include "PvDbR12ObjectUtil.h"

#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxObject.h"
#include "TavoResBuf.h"

void copyDbObject(KtDbObject *target, KtDbObject *source)
{
    if (!target || !source || target == source)
        return;
    KtDbImpObject *from = KtDbSystemInternals::getImpObject(source);
    KtDbImpObject *to = KtDbSystemInternals::getImpObject(target);
    resbuf *xdata = from ? from->getXDataPtr() : nullptr;
    if (!xdata || !to)
        return;
    if (resbuf *old = to->getXDataPtr())
        ktutRelRb(old);
    to->setXDataPtr(xdata);
    from->setXDataPtr(nullptr);
}

KtRxObject *ktrxCreateObject(const wchar_t *className)
{
    KtRxClass *cls = className ? ktrxFindClass(className) : nullptr;
    return cls ? cls->create() : nullptr;
}
