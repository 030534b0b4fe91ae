// What the accessors reach through the host services: the working database, its header
// variables and the application variables (not public).
#pragma once

#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

/// The host services' working database; null without host services or working database.
inline KtDbDatabase *pvSysvarWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

/// The header variables of db; null for a null database.
inline KtDbHeaderVar *pvSysvarHeaderOf(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    return imp ? &imp->headerVar() : nullptr;
}

/// The host services' application variables; null without host services or variables.
inline KtDbAppSystemVariables *pvSysvarAppVariables()
{
    return s_pServices ? s_pServices->appSystemVariables() : nullptr;
}
