#pragma once

// Recovering a drawing file: reading it with audit information and auditing what was read.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;
class KtDwgFileHandle;

/// Recovers fileName into a new database (db, null on failure). eNotImplementedYet until
/// recovery is built.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAuditDwgFile(KtDbDatabase *&db, bool dbFlag,
                                                     const wchar_t *fileName, int printDest,
                                                     bool fixErrors, const wchar_t *logFileName,
                                                     int shareMode, bool readFlag,
                                                     const wchar_t *password);
/// The same into db through a handle prepared for reading. eNotImplementedYet until recovery is
/// built.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAuditDwgFile(KtDbDatabase *db, KtDwgFileHandle *handle,
                                                     int printDest, bool fixErrors,
                                                     bool firstReadFlag, const wchar_t *logFileName,
                                                     int unused, bool readFlag,
                                                     const wchar_t *password);
