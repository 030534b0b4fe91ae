// The database's preparation for a DXF save, as the writer calls it. These belong with the
// database's file entry points; until those land they leave the drawing as it is.
#include "KtDbImpDatabase.h"

// Later: the tables and the named-object dictionary convert themselves for version.
Tavo::ErrorStatus KtDbImpDatabase::decomposeAllObject(KtDb::KtDbDwgVersion)
{
    return Tavo::eOk;
}

// Later: the attributes and attribute definitions convert themselves for version.
Tavo::ErrorStatus KtDbImpDatabase::decomposeSomeObject(KtDb::KtDbDwgVersion)
{
    return Tavo::eOk;
}

// Later: the document properties as an R2000 file keeps them.
void KtDbImpDatabase::createSummaryInfoForR15() {}

// Later: the data-storage section.
Tavo::ErrorStatus KtDbImpDatabase::writeDsPrototypeInfo(KtDbDxfFiler *)
{
    return Tavo::eOk;
}
