#include "KtDbDwgFiler.h"
#include "KtDbHeaderVar.h"
#include "KtDbHeaderVarFiling.h"
#include "KtRxClass.h"
#include "PvDbAuxDwgFiler.h"

bool ktdbHeaderFilerAccepted(const KtDbDwgFiler *filer)
{
    return filer && filer->isA()->isDerivedFrom(PvDbAuxDwgFiler::desc());
}

void ktdbHeaderAddFilerReferences(const KtDbHeaderVar &, KtDbDwgFiler *) {}
