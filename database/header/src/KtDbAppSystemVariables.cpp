// The application's system variables: plain stores with an optional undo record.
#include "KtDbAppSystemVariables.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbUndoController.h"
#include "KtRxModuleGlobal.h"

#include <cstdint>

namespace {

// With undo asked for, the field's old bytes go to the undo controller of the host's working
// database first, when that controller records undo now.
template <typename T> Tavo::ErrorStatus storeAppVariable(T &field, T value, bool undoable)
{
    KtDbDatabase *db = undoable && s_pServices ? s_pServices->workingDatabase() : nullptr;
    KtDbUndoController *undo = db ? db->undoController() : nullptr;
    if (undo && undo->isUndoEnabled())
        undo->recordCommonStruct(reinterpret_cast<std::uintptr_t>(&field),
                                 static_cast<unsigned short>(sizeof field), false);
    field = value;
    return Tavo::eOk;
}

} // namespace

Tavo::ErrorStatus KtDbAppSystemVariables::setAttdia(bool value, bool undoable)
{
    return storeAppVariable(attdia, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setAttreq(bool value, bool undoable)
{
    return storeAppVariable(attreq, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setBlipmode(bool value, bool undoable)
{
    return storeAppVariable(blipmode, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setDelUsedObj(short value, bool undoable)
{
    return storeAppVariable(delobj, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setCoords(short value, bool undoable)
{
    return storeAppVariable(coords, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setDragmode(short value, bool undoable)
{
    return storeAppVariable(dragmode, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setOsmode(short value, bool undoable)
{
    return storeAppVariable(osmode, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setPickstyle(short value, bool undoable)
{
    return storeAppVariable(pickstyle, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setLwdefault(KtDb::LineWeight value, bool undoable)
{
    return storeAppVariable(lwdefault, static_cast<int>(value), undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setHpassoc(bool value, bool undoable)
{
    return storeAppVariable(hpassoc, value, undoable);
}

Tavo::ErrorStatus KtDbAppSystemVariables::setCursorsize(short value, bool undoable)
{
    return storeAppVariable(cursorsize, value, undoable);
}
