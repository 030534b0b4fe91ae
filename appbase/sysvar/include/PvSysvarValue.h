// Reading and writing system variables by their rows, with range checks, undo records and the
// editor's notifications, and the undo records themselves.
#pragma once

#include "PvAppBaseExport.h"
#include "PvSysvarLink.h"
#include "TavoErrorStatus.h"

struct resbuf;
class KtDbDwgFiler;
class TavoUndoController;

/// Reads the variable of row into value. RTERROR for a drawing variable without a working
/// database, a header variable the header map cannot read or whose getter delivers nothing, or
/// when the read fails; RTNORM otherwise. A header variable is read from the drawing
/// header; any other read sets g_bXlate to translate first. A string value is a new C-heap text
/// owned by value.
PVAPPBASE_EXPORT int tavoGetSysvar(const PvSysvarLink *row, resbuf *value, bool translate);
/// Reads the 16-bit variable name (looked up whatever the case) through ktedGetVar; false when
/// there is no such variable, the read fails or the variable is not a 16-bit one.
PVAPPBASE_EXPORT bool tavoGetShortSysvar(const wchar_t *name, short &value);
/// Whether row is a variable that the drawing header keeps (or the active view, for the
/// header's view settings): a drawing variable with neither getter nor storage of its own.
PVAPPBASE_EXPORT bool tavoIsDwgHeaderSysvar(const PvSysvarLink *row);
/// Writes value to the variable of row: a header variable through the drawing header, any
/// other through tavoSetSysvarValue. RTERROR for a drawing variable without a working database
/// or a refused write. The read-only flag is not looked at.
PVAPPBASE_EXPORT int tavoSetSysvar(const PvSysvarLink *row, const resbuf *value);
/// Reads the variable of row through its getter or its storage; the type of value becomes the
/// row's (RTREAL for angles). False when the getter refuses, for a row that has neither, and for
/// a type the table does not use. A string read leaves a C-heap text in value also when it
/// fails.
PVAPPBASE_EXPORT bool tavoGetSysvarValue(const PvSysvarLink *row, resbuf *value,
                                         bool translate = true, bool unused = false);
/// Writes value through the row's setter or into its storage, after the range check, with an
/// undo record of the old value (unless kSysvarNoUndo) and the will-change and changed
/// notifications (unless kSysvarNoNotify). A value that is refused by the range or cannot be
/// converted to the row's type is RTERROR before anything is recorded or sent; a setter that
/// refuses is RTERROR after both, and the changed notification still follows. A row that has
/// neither setter nor storage keeps nothing and answers RTERROR.
PVAPPBASE_EXPORT int tavoSetSysvarValue(const PvSysvarLink *row, const resbuf *value);
/// Reads the header variable of row from the working drawing; the type of value becomes the
/// row's (RTREAL for angles), RTNONE when the getter has nothing to deliver. Nothing is read when
/// the header map has no getter of that name.
PVAPPBASE_EXPORT void tavoGetDwgHeaderVar(const PvSysvarLink *row, resbuf *value);
/// Writes the header variable of row through the drawing header after the range check: RTNORM
/// when the header takes it, RTERROR otherwise. The header records undo and notifies itself.
PVAPPBASE_EXPORT int tavoSetDwgHeaderVar(const PvSysvarLink *row, const resbuf *value);

/// Reads the registry variable name into value by the variable's type; false for a null value,
/// a name that is not a registry variable or a type without a reading.
PVAPPBASE_EXPORT bool tavoGetRegVarValue(const wchar_t *name, resbuf *value);
/// Writes value to the registry variable name; false as for tavoGetRegVarValue. The type of
/// value is not tested: it must be the one the variable reads back.
PVAPPBASE_EXPORT bool tavoSetRegVarValue(const wchar_t *name, const resbuf *value);

/// Stores state as the value of DIASTAT.
PVAPPBASE_EXPORT void ktedSetSessionVarDiaState(short state);
/// The text of MODEMACRO, for the status line; null when the table has no such row.
PVAPPBASE_EXPORT wchar_t *ktedModeMacroVar();

/// Records the current value of row in the undo stream of controller as one record of kind
/// 0x800C plus the row's save location. eNoDocument for a null controller or row;
/// eNotApplicable when the value cannot be read or recorded or the save location is unknown;
/// eOk without a record when undo is off; else the filer's error or the commit's status.
PVAPPBASE_EXPORT Tavo::ErrorStatus undoRecordSysVar(TavoUndoController *controller,
                                                    const PvSysvarLink *row);
/// The same record of value, the row's value as its owner kept it before changing it (a
/// setting of a view that is not the active one, say). eNotApplicable also for a null value.
PVAPPBASE_EXPORT Tavo::ErrorStatus
undoRecordSysVarValue(TavoUndoController *controller, const PvSysvarLink *row, const resbuf *value);
/// Writes the type and the value fields of value to filer. eNotApplicable for a type without
/// fields and for a text of more than 32767 characters, else the filer's status.
PVAPPBASE_EXPORT Tavo::ErrorStatus undoRecordResbuf(KtDbDwgFiler *filer, const resbuf *value);
/// Puts back the value one record of filer holds, through tavoSetSysvarValue (a header variable
/// through tavoSetDwgHeaderVar). eNullPtr for a null controller or filer; eFilerError for a
/// record without a row; a filer error as read.
PVAPPBASE_EXPORT Tavo::ErrorStatus rollbackSysvar(TavoUndoController *controller,
                                                  KtDbDwgFiler *filer);
/// Reads a type and its value fields from filer into value; a text becomes a new C-heap text
/// owned by value. eNotApplicable for a type without fields, else the filer's status.
PVAPPBASE_EXPORT Tavo::ErrorStatus undoRestoreResbuf(KtDbDwgFiler *filer, resbuf *value);
