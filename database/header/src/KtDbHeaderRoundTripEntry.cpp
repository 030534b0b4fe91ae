// The round-trip entry points of the 2000 and 2004 formats: each runs the member of
// KtDbDictionaryVarImp on the header record of a database.

#include "KtDbDatabase.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"

Tavo::ErrorStatus HeaderRoundTripForR15(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        return Tavo::eOk;
    return KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR15(&imp->headerVar());
}

void HeaderForR18(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        return;
    // The dictionary variables written for the save are no user change: nothing is recorded.
    KtDbUndoController *undo = imp->undoController();
    if (undo)
        undo->stopUndoRecording();
    (void)KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR18(&imp->headerVar());
    if (undo)
        undo->enableUndoRecording();
}

Tavo::ErrorStatus ResolveHeaderRoundTripForR15(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        return Tavo::eOk;
    return KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR15(&imp->headerVar());
}

Tavo::ErrorStatus ResolveHeaderForR18(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    if (!imp)
        return Tavo::eOk;
    return KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR18(&imp->headerVar());
}
