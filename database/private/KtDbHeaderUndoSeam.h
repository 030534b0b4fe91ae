// Not public: how a header change reaches its database's undo controller.
#pragma once

#include "PvDatabaseExport.h"

class KtDbDatabase;

/// Records the old value of a header variable (name, value-type code, the field's address) for
/// db when its undo controller is enabled.
using PvDbHeaderUndoRecorder = void (*)(KtDbDatabase *db, const wchar_t *name, short code,
                                        void *address);

/// Installs recorder (null: header changes are not recorded) and returns the one before. The
/// undo controller installs itself here; until one does, header changes record nothing.
PVDATABASE_EXPORT PvDbHeaderUndoRecorder pvDbSetHeaderUndoRecorder(PvDbHeaderUndoRecorder recorder);

/// Passes the record to the installed recorder, if any.
PVDATABASE_EXPORT void pvDbRecordHeaderVar(KtDbDatabase *db, const wchar_t *name, short code,
                                           void *address);
