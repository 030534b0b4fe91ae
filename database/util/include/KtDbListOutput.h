// The labelled lines of an entity's LIST output, the conversions of values to their LIST text,
// and the small database services beside them.
#pragma once

#include "KtArray.h"
#include "KtCmEntityColor.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDbEntity;
class KtDbMlineStyle;

// Labels are ids of the database's string module; each line is shown through the host
// application services and nothing is shown without them.

/// The label right-aligned in 32 columns on a new line (when its text is not empty), then two
/// blanks and value (when not null).
PVDATABASE_EXPORT void list_printfStr(const wchar_t *value, unsigned label);
/// The same with the value loaded from a string id.
PVDATABASE_EXPORT void list_printfStr(unsigned valueString, unsigned label);
/// A non-empty value as list_printfStr; otherwise only the default text, on the same line.
PVDATABASE_EXPORT void list_printfStrWithDefault(KtString value, unsigned label,
                                                 unsigned defaultString);
/// The label text alone: right-aligned on a new line when newLine, else as it is.
PVDATABASE_EXPORT void list_printfStrData(unsigned label, bool newLine);
PVDATABASE_EXPORT void list_printfInt(int value, unsigned label);
PVDATABASE_EXPORT void list_printfReal(double value, unsigned label);
PVDATABASE_EXPORT void list_printfAngle(double value, unsigned label);
/// An area (within 1e-10 of zero shown as 0), with the "sq." form for architectural and
/// engineering units of db (null: the working database).
PVDATABASE_EXPORT void list_printfArea(double area, unsigned label, KtDbDatabase *db = nullptr);
PVDATABASE_EXPORT void list_printfPoint3d(KtGePoint3d point, unsigned label);
/// The world point converted to the current UCS first (ktdbWcs2Ucs).
PVDATABASE_EXPORT void list_printfWcsPt3dToUcs(KtGePoint3d point, unsigned label);
/// The label is the text itself; the point text brings its own leading blanks.
PVDATABASE_EXPORT void list_printfPoint3d(KtGePoint3d point, KtString label);
/// The vertical text mode's name (0 baseline, 1 bottom, 2 middle, 3 top).
PVDATABASE_EXPORT void list_printVertMode(int mode, unsigned label);
/// The horizontal text mode's name (0 left to 5 fitted).
PVDATABASE_EXPORT void list_printHorzMode(int mode, unsigned label);
/// The heading line of an entity: its DXF name between dashes, 68 characters with the line feed
/// for names of up to 30 characters. The name is shown as plain text.
PVDATABASE_EXPORT void list_printfDxfName(const wchar_t *name);

PVDATABASE_EXPORT KtString convertIntToStr(int value);
/// Through the main program's "ktdbRToS" with the current units; "%lf" when it has none or refuses.
PVDATABASE_EXPORT KtString convertRealToStr(double value);
/// Through the main program's "ktdbAngToS" with the current units; "%lf" when it has none or refuses.
PVDATABASE_EXPORT KtString convertAngleToStr(double value);
PVDATABASE_EXPORT KtString convertPoint3dToStr(KtGePoint3d point);
/// "BYLAYER", "BYBLOCK", "r,g,b" for a true colour, the index from 8 up, and "index (name)" for
/// the seven standard colours and indexes out of range.
PVDATABASE_EXPORT KtString convertColorIndexToStr(KtCmEntityColor color);
/// The inheriting names for -3 to -1; millimetres, or inches when the main program's LWUNITS is
/// not 1.
PVDATABASE_EXPORT KtString convertLineWeightToStr(KtDb::LineWeight weight);
PVDATABASE_EXPORT KtString converVerticalModeToStr(int mode);
PVDATABASE_EXPORT KtString convertHorizModeToStr(int mode);
/// Text generation flags (2 backward, 4 upside down) as their name, vertical or not.
PVDATABASE_EXPORT KtString convertTextGenerToStr(short flags, bool vertical);

/// Appends ent to the current space of db (null: the working database). eNoDatabase,
/// eAlreadyInDb for an entity with an id, the block table's open status, eMissingSymbolTable
/// without one, eMissingSymbolTableRec when the host cannot tell the current space.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAddEntityToCurrentSpace(KtDbEntity *ent, KtDbObjectId &id,
                                                                KtDbDatabase *db);
/// ktdbAddEntityToCurrentSpace for the working database.
PVDATABASE_EXPORT Tavo::ErrorStatus addEntityToCurrentSpace(KtDbEntity *ent, KtDbObjectId &id);
/// Makes the multiline-style dictionary with its "Standard" style; the status of the first
/// dictionary that fails to open.
PVDATABASE_EXPORT Tavo::ErrorStatus createNewMlineStyleTable(KtDbDatabase *db);
/// Stores style under its name in the working database's multiline-style dictionary unless the
/// name is taken (eOk either way); the dictionary's open status on failure.
PVDATABASE_EXPORT Tavo::ErrorStatus addNewMlStyleToDb(KtDbMlineStyle *style, KtDbObjectId &id);
/// Unlocks every locked layer of db and lists it in unlocked; the status of the first table,
/// iterator or record that fails to open.
PVDATABASE_EXPORT Tavo::ErrorStatus unLockLayer(KtDbDatabase *db, KtArray<KtDbObjectId> &unlocked);
/// Locks the listed layers again; stops at the first that fails to open, with its status.
PVDATABASE_EXPORT Tavo::ErrorStatus restoreLayer(const KtArray<KtDbObjectId> &unlocked);
