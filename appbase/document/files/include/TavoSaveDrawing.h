// Writing drawing files: every save goes to a temporary file beside the target, and only a
// complete, flushed write replaces the target, in one rename, keeping the old file as its backup
// (extension "bak") when ISAVEBAK asks for it.
#pragma once

#include "KtDbDwgVersion.h"
#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDatabase;
class KtDbImpDatabase;
class KtDwgFileHandle;
class TavoSelectSet;
struct SecurityParams;

/// Writes db (null: the working database) to name through a temporary file: file type 1 as DXF,
/// any other as a DWG of version. Whether the target now holds the drawing.
PVAPPBASE_EXPORT bool saveDrawing(const wchar_t *name, KtDbDatabase *db, int fileType,
                                  KtDb::KtDbDwgVersion version);
/// Writes the working database as a DWG of version to name. With saveThumb false and
/// withThumbnail true the preview image is stored first; keepFlag and text are not read. False
/// without a working database or when the write fails.
PVAPPBASE_EXPORT bool saveCurrentDwg(const wchar_t *name, bool saveThumb, bool withThumbnail,
                                     bool keepFlag, const wchar_t *text,
                                     KtDb::KtDbDwgVersion version,
                                     const SecurityParams *securityParams);
/// Writes the working database, or only the selected objects when the active document's DXF
/// settings ask so, as DXF to name (checked against extensions, "dxf" when empty). A failed
/// write of the selected objects deletes what it made. Whether the file was written.
PVAPPBASE_EXPORT bool saveFileToDxf(const wchar_t *name, const wchar_t *extensions);
/// Writes the objects of selection (wblocked from the working database with base point 0,0,0,
/// keeping its TILEMODE) as DXF. The writer's status; eInvalidInput without objects or database.
PVAPPBASE_EXPORT Tavo::ErrorStatus dxfOutSelectSetObj(const wchar_t *name, int precision,
                                                      const TavoSelectSet *selection,
                                                      KtDb::KtDbDwgVersion version,
                                                      std::int32_t maintenance, bool preview);
/// The stand-alone save of any database through a temporary file with backup: the host's
/// save-as. A name without extension gets ".dwg". eOk, eInvalidInput for a name that is no file
/// path, eFileAccessErr for a read-only target or a failed write or rename, the refusal of the
/// begin-save event.
PVAPPBASE_EXPORT Tavo::ErrorStatus morvaSaveAs(KtDbDatabase *db, const wchar_t *name, int version,
                                               int maintenance,
                                               const SecurityParams *securityParams);
/// A new temporary file prefix + unique part + ".tmp" in folder (the host's temporary folder when
/// empty), created exclusively with mode 0600 and kept; its path in name. 0, else the mapped
/// system error (eFilerError when the system names none).
PVAPPBASE_EXPORT Tavo::ErrorStatus getMorvaTmpFileName(const wchar_t *prefix, const wchar_t *folder,
                                                       KtString &name);
/// A non-zero status for a system error code: eOk only for 0.
PVAPPBASE_EXPORT Tavo::ErrorStatus getTavoErrorFromWinErr(DWORD error);
/// A new file "pv$" (or TMPFILEXT) + unique part + ".dwg" in the system's temporary folder,
/// created exclusively with mode 0600 and kept; its path replaces name. eOk, else
/// eInetFileGenericError.
PVAPPBASE_EXPORT Tavo::ErrorStatus getTempPathName(KtString &name);

// The steps of morvaSaveAs.
/// The full target of name: eInvalidInput for a path that is not a file path; ".dwg" added to a
/// name without extension.
PVAPPBASE_EXPORT Tavo::ErrorStatus getSaveFilePathName(const wchar_t *name, KtString &target);
/// The input file of db: its name, whether its handle writes, whether target is that file.
PVAPPBASE_EXPORT bool getLoadPathInfo(KtDbDatabase *db, const wchar_t *target, KtString &inputName,
                                      bool &writeable, bool &sameFile);
/// eFileAccessErr for an existing target that cannot be written; else the target's folder (the
/// working folder for a bare name) in folder and eOk.
PVAPPBASE_EXPORT Tavo::ErrorStatus checkFilePathName(const wchar_t *target, KtString &folder);
/// The outcome of the write to tempName: eOk when written (the active document lets go of its
/// own file when asked); otherwise tempName is deleted and the answer is eSecErrorEncryptingData
/// for that status, else eFileAccessErr.
PVAPPBASE_EXPORT Tavo::ErrorStatus checkBakFile(const wchar_t *tempName, KtDwgFileHandle *handle,
                                                bool written, Tavo::ErrorStatus status,
                                                bool ownFile);
/// Opens name (read-write when writeable, else read) and makes it db's input file; the open's
/// status.
PVAPPBASE_EXPORT Tavo::ErrorStatus attachFileIfAutoSave(KtDbDatabase *db, bool writeable,
                                                        const wchar_t *name);
/// Re-binds the active document to target after a save of the working database: its drawing
/// file handle becomes target's and, when hadInputFile, db's input file.
PVAPPBASE_EXPORT void attachFileIfNotAutoSave(const wchar_t *target, bool hadInputFile,
                                              KtDbDatabase *db);
/// Evaluates the fields of db for saving when its header asks for it.
PVAPPBASE_EXPORT void updateDbFields(KtDbImpDatabase *impDb, KtDbDatabase *db);

/// Flushes an open file to its disk: fsync unless a test replaced it. -1 with errno on failure.
typedef int (*PvSaveSyncProc)(int fd);
/// Installs sync (null: fsync again) and answers the one it replaces (null for fsync).
PVAPPBASE_EXPORT PvSaveSyncProc pvSetSaveSyncProc(PvSaveSyncProc sync);

/// Stores the preview image of the active view in a database before a DWG save.
typedef void (*PvSaveThumbnailProc)(KtDbDatabase *db, bool activeView);
/// Installs the graphics' thumbnail writer (null: none, no preview is stored) and answers the
/// one it replaces.
PVAPPBASE_EXPORT PvSaveThumbnailProc pvSetSaveThumbnailProc(PvSaveThumbnailProc thumbnail);

/// Runs an autosave of the active drawing when one is due: SAVETIME above 0, the drawing
/// modified, and SAVETIME minutes passed on tavoTickCount since the document data's last
/// ResetPrevAutSaveTime, which is reset after the attempt. Whether an autosave was attempted.
PVAPPBASE_EXPORT bool tavoAutoSaveIfDue();
