#include "TavoSelectSpace.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbObjectId.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtRxModuleGlobal.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

KtDbObjectId tavoCurrentSpaceIdFromEditorLevel(KtDbDatabase *db)
{
    // Without a database given, the working one.
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        return KtDbObjectId();
    const KtDbObjectId space = db->currentSpaceId();
    if (db->tilemode())
        return space;
    // In a layout the editor draws into the layout's block only while the paper-space viewport
    // is the active one; through a floating viewport it draws into model space.
    const TavoGraphics *graphics = tavoGetActiveGraphics();
    const KtGsView *view = graphics ? graphics->activeGsView() : nullptr;
    if (view && !graphics->isPaperSpaceView(view))
        return ktdbGetSymbolSvc()->blockModelSpaceId(db);
    return space;
}

int getLastEntIdFromBTR(bool modelSpace, KtDbObjectId spaceId, KtDbObjectId &id)
{
    if (spaceId.isNull() && modelSpace) {
        KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
        if (db)
            spaceId = ktdbGetSymbolSvc()->blockModelSpaceId(db);
    }
    KtDbBlockTableRecord *block = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(spaceId, block, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecordIterator *it = nullptr;
    int status = Tavo::eNullEntityPointer;
    if (block->newIterator(it, false) == Tavo::eOk && it) {
        KtDbObjectId last;
        if (!it->done() && it->getEntityId(last) == Tavo::eOk && !last.isNull()) {
            id = last;
            status = 0;
        }
        delete it;
    }
    (void)block->close();
    return status;
}
