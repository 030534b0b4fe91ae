#pragma once

// Recovering a drawing file: reading it with audit information and auditing what was read.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDwgFileHandle;

/// Recovers fileName into a new database: read with audit information and audited after the
/// read. db gets the database on success and is null otherwise; the opening or the read's
/// status (eInvalidInput for a share mode other than 0x10 to 0x40).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAuditDwgFile(KtDbDatabase *&db, bool dbFlag,
                                                     const wchar_t *fileName, int printDest,
                                                     bool fixErrors, const wchar_t *logFileName,
                                                     int shareMode, bool readFlag,
                                                     const wchar_t *password);
/// The same into db through a handle prepared for reading, audited after the read when
/// firstReadFlag; the read's status (eNoDatabase without db, eFilerError for a handle not
/// ready).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAuditDwgFile(KtDbDatabase *db, KtDwgFileHandle *handle,
                                                     int printDest, bool fixErrors,
                                                     bool firstReadFlag, const wchar_t *logFileName,
                                                     int unused, bool readFlag,
                                                     const wchar_t *password);
