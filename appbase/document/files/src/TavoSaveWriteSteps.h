// Steps the save helpers and the free save functions share; not part of the library's interface.
#pragma once

#include "KtDbDwgVersion.h"
#include "KtString.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

class CKtUiPathname;
class KtDbDatabase;
struct SecurityParams;

/// The short system variable name, or fallback when it cannot be read.
short tavoSaveShortVar(const wchar_t *name, short fallback);
/// The text system variable name; empty when it cannot be read.
KtString tavoSaveTextVar(const wchar_t *name);
/// System error 112, ENOSPC or EDQUOT: the disk is full.
bool tavoSaveIsDiskFull(DWORD error);
/// Deletes tempName (when given) and prints text 1064 for a full disk, else text 1065.
void tavoSaveReportFailure(DWORD error, const wchar_t *tempName);
/// The editor's save events; eOk / nothing without an editor. The save-complete event keeps
/// the active document data's DBMOD as it was before it.
Tavo::ErrorStatus tavoSaveFireBegin(KtDbDatabase *db, const wchar_t *name);
void tavoSaveFireAbort(KtDbDatabase *db);
void tavoSaveFireComplete(KtDbDatabase *db, const wchar_t *name);
/// Writes db as DXF to name with the active document's DXF settings (only the selected objects
/// when they ask so); whether it was written.
bool tavoSaveWriteDxf(const wchar_t *name, KtDbDatabase *db);
/// target, or the file it leads to when it is a symbolic link.
KtString tavoSaveResolvedTarget(const wchar_t *target);
/// A new "pvsave" temporary file beside the (resolved) target in tempName; false with the system
/// error in error and tempName empty.
bool tavoSaveTempBeside(const wchar_t *target, KtString &tempName, DWORD &error);
/// A new "pvsave" temporary file in target's folder (tempName), and db written into it as DXF
/// or as a DWG of version. False with the system error in error; tempName is empty when no
/// temporary file was made.
bool tavoSaveThroughTemp(const wchar_t *target, KtString &tempName, bool dxf, KtDbDatabase *db,
                         KtDb::KtDbDwgVersion version, const SecurityParams *securityParams,
                         DWORD &error);
/// Flushes tempName, gives it the target's permissions, keeps the old target as its backup when
/// ISAVEBAK asks (or cannot be read) and replaces the target in one rename. False, with errno
/// and the target untouched, when any step fails.
bool tavoSaveRename(const wchar_t *tempName, const wchar_t *target);
/// Links (or copies, across devices) target to a new unique name beside it: movedPath.
bool tavoSaveLinkToUnique(const wchar_t *target, CKtUiPathname &movedPath);
/// Makes the backup of target (extension "bak"), replacing an older one in one rename.
bool tavoSaveMakeBackup(const wchar_t *target);
