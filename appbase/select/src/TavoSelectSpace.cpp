/*
 * Finds the block that the editor currently draws into, and the last entity of a given block. The
 * first function chooses between model space and the active layout's block by tilemode and the
 * active viewport. The second opens a block for read and looks at it from its end.
 */
#include "TavoSelectSpace.h"

#include "KtApLayoutManagerImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbObjectId.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtRxModuleGlobal.h"

KtDbObjectId tavoCurrentSpaceIdFromEditorLevel(KtDbDatabase *db)
{
    // Without a database given, the working one.
    if (!db)
        db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        return KtDbObjectId();
    const KtDbObjectId modelSpace = ktdbGetSymbolSvc()->blockModelSpaceId(db);
    if (db->tilemode())
        return modelSpace;
    // In a layout the editor draws into the layout's block only while the layout's sheet
    // (viewport number 1) is its active viewport; through a floating viewport, or with no active
    // viewport at all, it draws into model space.
    const KtDbObjectId layoutBlock = KtApLayoutManagerImp::getInstance()->getActiveLayoutBTRId(db);
    KtDbLayout *layout = KtApLayoutManagerImp::openLayout(layoutBlock, KtDb::kForRead);
    if (!layout)
        return modelSpace;
    const auto *layoutImp =
            static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
    // The id is read while the layout is still open; without one it stays null and leads to model
    // space.
    const KtDbObjectId activeId = layoutImp ? layoutImp->getActiveVpId() : KtDbObjectId();
    (void)layout->close();
    bool sheet = false;
    KtDbViewport *viewport = nullptr;
    if (activeId.isValid() && ktdbOpenObjectAs(activeId, viewport, KtDb::kForRead) == Tavo::eOk) {
        // Number 1 gives layoutBlock; number 2, or a viewport that cannot be opened, gives
        // modelSpace.
        sheet = viewport->number() == 1;
        (void)viewport->close();
    }
    return sheet ? layoutBlock : modelSpace;
}

// Writes id only when the result is 0. The modelSpace flag matters only for a null spaceId, which
// is then replaced by the model space of the working database.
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
    // Passing false starts the iterator at the end, so the first entity it yields is the last in
    // the block. An empty block is done at once and gives eNullEntityPointer.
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
