#pragma once

// Files and whole databases through the flat interface: the drawing lock-file test, unique
// temporary files, entity counts, regapp records, the dynamic-dimension style and field codes in text.

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <map>

class KtDbAuditInfo;
class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbEntity;
class KtDbObject;
class KtDbSymbolTableRecord;

/// Whether the lock file of drawingPath exists: the path with its extension (after the last "."
/// of the file part; "/" and "\" both separate folders) replaced by ".dwk", or ".dwk" appended
/// when the file part has no extension. False for a null or empty path.
PVDATABASE_EXPORT bool ktdbDwkFileExists(const wchar_t *drawingPath);

/// Makes a new, empty file dir "/" prefix, eight upper-case hexadecimal digits, and "." ext when
/// ext is not empty, and returns its name. The file is created exclusively, so the name belongs
/// to the caller alone; an empty text when no such file could be made (500 tries).
PVDATABASE_EXPORT KtString getUniqueFileNameByPath(const wchar_t *dir, const wchar_t *prefix,
                                                   const wchar_t *ext);

/// Makes a new, empty file in the host's temporary folder named prefix, eight upper-case
/// hexadecimal digits and "." plus the extension TMPFILEXT of the host ("pv$" by default), and
/// copies its name into out (1024 characters). When that name is taken the last digit is
/// replaced by 0 to 14 in turn. 0 on success; -1 for a null, empty or dotted prefix, without host
/// services or a temporary folder, for a name too long for out, or when no file could be made.
PVDATABASE_EXPORT int ktdbGetUniqueFileNameInTmpPath(const wchar_t *prefix, wchar_t *out);

/// A new audit information (the caller deletes it) with the fix flag and print destination; with
/// a destination of 2 or more and a log file name, its log writer writes single-byte text with
/// "\r\n" line ends to that file, made empty. Without the file service, or when the file cannot
/// be created, it has no log.
PVDATABASE_EXPORT KtDbAuditInfo *ktdbCreateAuditInfo(int printDest, bool fixErrors,
                                                     const wchar_t *logFileName);

/// Saves db as a DWG file of R14, 2000 or 2004 (no backup, no security parameters); the save's
/// status, eNoDatabase without a database.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSaveAsR14(KtDbDatabase *db, const wchar_t *fileName);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSaveAs2000(KtDbDatabase *db, const wchar_t *fileName);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSaveAs2004(KtDbDatabase *db, const wchar_t *fileName);
/// Writes db as a DXF file of R12, 2000 or 2004 with precision decimal places (-1 binary); the
/// writer's status, eNoDatabase without a database.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbDxfOutAsR12(KtDbDatabase *db, const wchar_t *fileName,
                                                    int precision);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbDxfOutAs2000(KtDbDatabase *db, const wchar_t *fileName,
                                                     int precision);
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbDxfOutAs2004(KtDbDatabase *db, const wchar_t *fileName,
                                                     int precision);

/// Reads the DXF file dxfFileName into db and, with auditAfterLoad, audits what was read; the
/// read's status (the audit's when it runs). eInvalidInput without db.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAuditDxfFile(KtDbDatabase *db, const wchar_t *dxfFileName,
                                                     int printDest, bool fixErrors,
                                                     bool auditAfterLoad,
                                                     const wchar_t *logFileName);

/// Whether fileName names a regular file that begins with the sentinel of a binary DXF file, so
/// that it is read as DXF whatever its extension; false for a file that cannot be read.
PVDATABASE_EXPORT bool ktdbIsBinaryDxfFile(const wchar_t *fileName);

/// Audits db (fixing when fixErrors), printing to printDest and, from destination 2 on, into
/// the log logFileName. The audit's status; eNoDatabase without db.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAuditDatabase(KtDbDatabase *db, int printDest,
                                                      bool fixErrors, const wchar_t *logFileName);

/// Loads every linetype of the definition file fileName whose name matches namePattern
/// (wildcards, any case; "*" loads all) into db's linetype table. A linetype of a name already
/// there is added anyway for mode 1, replaces the record's definition for mode 2 and is left
/// alone otherwise. A malformed definition is passed over. eUndefinedLineType when no matching
/// linetype had a definition (also for a file that does not open); the status of opening the
/// linetype or text-style table; eNoDatabase without db. id is not set.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbLoadLinetypeFromFile(const wchar_t *fileName,
                                                             const wchar_t *namePattern,
                                                             KtDbObjectId &id, KtDbDatabase *db,
                                                             int mode);
/// ktdbLoadLinetypeFromFile with mode 1 into db, or the working database when db is null.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbLoadLineTypeFile(const wchar_t *fileName,
                                                         const wchar_t *namePattern,
                                                         KtDbDatabase *db = nullptr);

/// Appends ent to model space (TILEMODE on) or paper space of the working database; id receives
/// its id. eNoDatabase, eMissingSymbolTable, eMissingSymbolTableRec, or the append's status.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbAddEntityToDb(KtDbEntity *ent, KtDbObjectId &id);

/// Adds a registered application named appName to db (null: the working database); true only when
/// a record was added (false when the name is present or anything failed).
PVDATABASE_EXPORT bool addRecToRegAppTable(const wchar_t *appName, KtDbDatabase *db);

/// Adds a new registered application named name to db; rec receives it, still open for write
/// (the caller closes it). eInvalidInput for a null or empty name or a null db; otherwise the
/// status of the table's open or the add, with the record deleted.
PVDATABASE_EXPORT Tavo::ErrorStatus addSymbolTable(KtDbSymbolTableRecord *&rec, const wchar_t *name,
                                                   KtDbDatabase *db);

/// The image dictionary ("ACAD_IMAGE_DICT" of the named objects) of the database of def (an
/// image definition), else of the working database, else of db; open for read (the caller
/// closes it), null when there is none or it does not open.
PVDATABASE_EXPORT KtDbObject *ktdbGetImageDict(const KtDbObject *def, KtDbDatabase *db);

/// The dimension style "DYNDIM" of db (null: the working database), made or unerased when needed;
/// the null id without a database, without its dimension-style table, or when it cannot be made.
PVDATABASE_EXPORT KtDbObjectId ktdbGetDynDimStyleId(KtDbDatabase *db);

/// The number of entities in block, erased ones skipped. With expandReferences each block
/// reference adds the count of the block it references (without expansion), kept in cache by
/// block id. eInvalidInput for a null block, or the iterator's status.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbBTREntCounts(const KtDbBlockTableRecord *block,
                                                     unsigned &count,
                                                     std::map<KtDbObjectId, unsigned> &cache,
                                                     bool expandReferences);

/// The entities of every block of db. The block table's open status; otherwise the status of the
/// last block that could not be counted, eOk when none.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbDatabaseEntsCount(KtDbDatabase *db, unsigned &count);

/// Finds the first complete field code "%<" ... ">%" at or after start, nested codes included:
/// begin at the "%" of its "%<", end at the "%" of its ">%". False (begin and end -1) when there
/// is none.
PVDATABASE_EXPORT bool ktdbFindField(const wchar_t *text, int start, int &begin, int &end);
