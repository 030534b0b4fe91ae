// The round-trip entry points of the 2000 and 2004 formats: each runs the member of
// KtDbDictionaryVarImp on the header record of a database.

#include "KtDbDatabase.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"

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
    // Recording a save has turned off already stays off.
    const bool recording = !imp->isUndoRecordingDisabled();
    if (recording)
        db->disableUndoRecording(true);
    (void)KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR18(&imp->headerVar());
    if (recording)
        db->disableUndoRecording(false);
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
