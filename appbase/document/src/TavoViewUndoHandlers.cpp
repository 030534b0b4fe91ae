// The replay handlers of the view, UCS and viewport-maximizer records. The views' saved
// parameters and UCS lists are replayed; the maximizer does not record anything yet, so no such
// record is ever written, and a record of that kind met in a buffer is answered as not
// replayable.

#include "TavoViewUndoHandlers.h"

#include "ITavoGsDevice.h"
#include "KtGsView.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoUndoController.h"
#include "TavoUndoRecords.h"
#include "TavoViewParam.h"
#include "TavoVpMaximizerManager.h"

namespace {

// The view of the viewport numbered number in the controller's graphics (the active graphics
// for a controller without its own), or null.
KtGsView *viewUndoViewByNumber(TavoUndoController *controller, int number)
{
    TavoGraphics *graphics = controller->myGraphics();
    if (!graphics)
        graphics = tavoGetActiveGraphics();
    ITavoGsDevice *device = graphics ? graphics->getDisplayDevice() : nullptr;
    KtGsView *view = device ? device->getGsViewByVpNumb(number) : nullptr;
    return view ? view : nullptr;
}

// Reads the viewport number and the view's parameters of a record. The filer's status; eOk
// with number below 1 when the record names no viewport.
Tavo::ErrorStatus viewUndoRead(TavoDwgUndoFiler *filer, int &number, TavoViewParam &param)
{
    number = -1;
    if (filer->readInt32(&number) != Tavo::eOk)
        return filer->filerStatus();
    if (number < 1)
        return Tavo::eOk;
    return param.dwgIn(filer);
}

// Records the inverse step: a record 0x8011 with the number and the parameters.
Tavo::ErrorStatus viewUndoRecord(TavoUndoController *controller, int number,
                                 const TavoViewParam &param)
{
    TavoDwgUndoFiler *filer = controller->createTavoUndoFiler(TavoUndo::kSaveViewParamRecord);
    if (!filer)
        return Tavo::eOk;
    (void)filer->writeInt32(number);
    Tavo::ErrorStatus es = param.dwgOut(filer);
    if (es != Tavo::eOk) {
        controller->releaseTavoUndoFiler(filer);
        return es;
    }
    es = controller->commitAndReleaseTavoUndoFiler(filer);
    if (es == Tavo::eUndoOperationNotAvailable)
        controller->releaseTavoUndoFiler(filer);
    return es;
}

// The saved view is taken off the history (undo) or put back on it (redo); a record that cannot
// be read whole changes nothing.
Tavo::ErrorStatus viewUndoReplay(TavoUndoController *controller, TavoDwgUndoFiler *filer,
                                 bool removeSaved)
{
    if (!controller || !filer)
        return Tavo::eNullPtr;
    int number = -1;
    TavoViewParam param;
    const Tavo::ErrorStatus es = viewUndoRead(filer, number, param);
    if (es != Tavo::eOk || number < 1)
        return es;
    KtGsView *view = viewUndoViewByNumber(controller, number);
    if (!view)
        return Tavo::eOk;
    if (removeSaved)
        view->removeViewportLastParam(nullptr);
    else
        view->saveViewportParam(param);
    return viewUndoRecord(controller, number, param);
}

} // namespace

Tavo::ErrorStatus SaveViewParamUndoHandler(TavoUndoController *controller, TavoDwgUndoFiler *filer)
{
    return viewUndoReplay(controller, filer, true);
}

Tavo::ErrorStatus SaveViewParamRedoHandler(TavoUndoController *controller, TavoDwgUndoFiler *filer)
{
    return viewUndoReplay(controller, filer, false);
}

// The UCS list of the view numbered number, or null when no view has that number.
static TavoUcsSaveList *ucsUndoListOf(TavoUndoController *controller, int number, KtGsView *&view)
{
    view = viewUndoViewByNumber(controller, number);
    TavoDocData *data = view ? GetTavoAppCtxActiveDocData() : nullptr;
    return data ? data->ucsSaveList(view) : nullptr;
}

Tavo::ErrorStatus SaveUCSParamUndoHandler(TavoUndoController *controller, TavoDwgUndoFiler *filer)
{
    if (!controller || !filer)
        return Tavo::eNullPtr;
    int number = -1;
    if (filer->readInt32(&number) != Tavo::eOk)
        return filer->filerStatus();
    if (number < 1)
        return Tavo::eOk;
    KtGsView *view = nullptr;
    TavoUcsSaveList *list = ucsUndoListOf(controller, number, view);
    if (!list)
        return Tavo::eOk;
    // A count the list cannot hold is taken as what it can.
    if (list->count > TavoUcsSaveList::kCapacity)
        list->count = TavoUcsSaveList::kCapacity;
    const KtDbUCSInfo kept = list->count >= 1 ? list->items[list->count - 1] : KtDbUCSInfo();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (TavoDwgUndoFiler *inverse =
                controller->createTavoUndoFiler(TavoUndo::kRemoveUcsParamRecord)) {
        (void)inverse->writeInt32(view->viewNumb());
        es = kept.dwgBackup(inverse);
        if (es == Tavo::eOk)
            es = controller->commitAndReleaseTavoUndoFiler(inverse);
        if (es != Tavo::eOk)
            controller->releaseTavoUndoFiler(inverse);
    }
    if (list->count >= 1)
        --list->count;
    return es;
}

Tavo::ErrorStatus RemoveUCSParamUndoHandler(TavoUndoController *controller, TavoDwgUndoFiler *filer)
{
    if (!controller || !filer)
        return Tavo::eNullPtr;
    int number = -1;
    if (filer->readInt32(&number) != Tavo::eOk)
        return filer->filerStatus();
    KtDbUCSInfo ucs;
    const Tavo::ErrorStatus read = ucs.dwgRestore(filer);
    if (read != Tavo::eOk)
        return read;
    KtGsView *view = nullptr;
    TavoUcsSaveList *list = ucsUndoListOf(controller, number, view);
    if (!list)
        return Tavo::eOk;
    if (list->count < 0)
        list->count = 0;
    if (list->count >= TavoUcsSaveList::kCapacity) {
        for (int i = 1; i < TavoUcsSaveList::kCapacity; ++i)
            list->items[i - 1] = list->items[i];
        list->count = TavoUcsSaveList::kCapacity - 1;
    }
    list->items[list->count++] = ucs;
    TavoDwgUndoFiler *inverse = controller->createTavoUndoFiler(TavoUndo::kSaveUcsParamRecord);
    if (!inverse)
        return Tavo::eOk;
    (void)inverse->writeInt32(number);
    const Tavo::ErrorStatus es = controller->commitAndReleaseTavoUndoFiler(inverse);
    if (es != Tavo::eOk)
        controller->releaseTavoUndoFiler(inverse);
    return es;
}
