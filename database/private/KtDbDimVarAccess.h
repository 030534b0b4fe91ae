#pragma once

// Not public: the per-object overrides of dimension variables. An object overrides a variable
// of its dimension style in its "ACAD" extended data: 1000 "DSTYLE", 1002 "{", then pairs of a
// 1070 item holding the variable's DXF group code and an item holding the value, 1002 "}".

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbDatabase;
class KtDbObject;
struct resbuf;

/// The opening brace found by findDimOverrides: the value item of the override of code behind
/// it, or null.
PVDATABASE_EXPORT resbuf *findDimOverride(resbuf *brace, int code);
/// The same walk; the 1070 item of the override of code itself, or null.
PVDATABASE_EXPORT resbuf *findDimOverrideEx(resbuf *brace, int code);
/// A new copy of the value item of object's override of code, or null. The caller releases it
/// with ktutRelRb.
PVDATABASE_EXPORT resbuf *getVarFromDbDimention(const KtDbObject *object, int code);
/// The effective value of the variable of code: object's override, else what the style record
/// of styleId holds, else what the "Standard" style of object's database holds; a new item
/// (ktutRelRb) or null when none of them answers.
PVDATABASE_EXPORT resbuf *getDimVar(KtDbObjectId styleId, int code, const KtDbObject *object);
/// Stores value (one item; its successor is ignored) as object's override of code: it replaces
/// an existing override's value, else goes first behind the "{"; an object without a "DSTYLE"
/// group gets one after its other "ACAD" data. On true the value belongs to the object's data
/// (and is freed here); false, for a null object or when the object refuses the data (not open
/// for write), leaves the value with the caller.
PVDATABASE_EXPORT bool setDimVar(KtDbObject *object, int code, resbuf *value);
/// Removes object's override of code; an object without one is not written. A group that loses
/// its last pair stays as an empty group.
PVDATABASE_EXPORT void removeDimVar(KtDbObject *object, int code);
/// In a chain of (marker, value) pairs behind its first item: the value item after the first
/// item whose 16-bit value is marker, or null.
PVDATABASE_EXPORT resbuf *findDimXdataValue(resbuf *chain, int marker);
/// An override value as an id: 330 and 340 items hold it, 1005 items a handle text resolved in
/// db (no stub is made; an empty or unknown handle gives the null id); anything else the null id.
PVDATABASE_EXPORT KtDbObjectId dimVarToId(const resbuf *value, KtDbDatabase *db);
