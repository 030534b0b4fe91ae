#include "TavoModelCmd.h"

#include "ITavoBuildInCommandContext.h"
#include "KtDbDatabase.h"

int TavoModelCmd::execute(ITavoBuildInCommandContext *context)
{
    KtDbDatabase *db = context != nullptr ? context->database() : nullptr;
    if (db == nullptr || db->tilemode())
        return 0;
    // A refusal (external references, a locked drawing) is the setter's to report.
    (void)db->setTilemode(true);
    return 0;
}
