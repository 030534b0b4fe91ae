// Saving a view for zoom previous, as the motions of the views need it.

#include "PvGsViewImpl.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoUndoController.h"
#include "TavoUndoRecords.h"
#include "TavoViewParam.h"
#include "TavoZoomPrevious.h"

// Records a view's parameters in an undo record, the view number first and the parameters after
// it. A null view stands for the active one, and a missing view, parameter set, controller or
// filer ends the call without a record.
void SaveCurrentViewportParamForPrevious(ITavoGsView *view)
{
    if (!view) {
        TavoGraphics *graphics = tavoGetActiveGraphics();
        view = graphics ? graphics->activeTavoGsView() : nullptr;
    }
    PvGsViewImpl *impl = view ? const_cast<PvGsViewImpl *>(view->asViewImpl()) : nullptr;
    if (!impl)
        return;
    const TavoViewParam *param = impl->saveViewportParam(false);
    TavoUndoController *controller = curDocUndoController();
    TavoDwgUndoFiler *filer =
            param && controller ? controller->createTavoUndoFiler(TavoUndo::kSaveViewParamRecord)
                                : nullptr;
    if (!filer)
        return;
    (void)filer->writeInt32(impl->viewNumb());
    // A failed write skips the commit, so the filer is released here with its partial record.
    if (param->dwgOut(filer) != Tavo::eOk
        || controller->commitAndReleaseTavoUndoFiler(filer) == Tavo::eUndoOperationNotAvailable)
        controller->releaseTavoUndoFiler(filer);
}
