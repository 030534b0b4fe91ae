#pragma once

// The system variables that belong to the running application rather than to one drawing.

#include "KtDb.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// One per process, owned by the host application services. Readers take the fields directly;
/// the setters take the new value and whether the change may be undone, store it and answer eOk.
/// No range check and no change notice: the system-variable table sends its own.
class PVDATABASE_EXPORT KtDbAppSystemVariables
{
public:
    KtDbAppSystemVariables() = default;
    KtDbAppSystemVariables(const KtDbAppSystemVariables &) = delete;
    KtDbAppSystemVariables &operator=(const KtDbAppSystemVariables &) = delete;

    Tavo::ErrorStatus setAttdia(bool value, bool undoable);
    Tavo::ErrorStatus setAttreq(bool value, bool undoable);
    Tavo::ErrorStatus setBlipmode(bool value, bool undoable);
    Tavo::ErrorStatus setDelUsedObj(short value, bool undoable);
    Tavo::ErrorStatus setCoords(short value, bool undoable);
    Tavo::ErrorStatus setDragmode(short value, bool undoable);
    Tavo::ErrorStatus setOsmode(short value, bool undoable);
    Tavo::ErrorStatus setPickstyle(short value, bool undoable);
    Tavo::ErrorStatus setLwdefault(KtDb::LineWeight value, bool undoable);
    Tavo::ErrorStatus setHpassoc(bool value, bool undoable);
    Tavo::ErrorStatus setCursorsize(short value, bool undoable);

    // The values a new host starts with, in the order the fields are filed.
    bool attdia = false;
    bool attreq = true;
    bool blipmode = false;
    short delobj = 1;
    short coords = 1;
    short dragmode = 2;
    short osmode = 0;
    short pickstyle = 1;
    int lwdefault = 25; ///< a KtDb::LineWeight in hundredths of a millimetre
    bool hpassoc = true;
    short cursorsize = 5;
};
