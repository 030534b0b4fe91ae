// Functions of the flat function interface about the drawing: the state of an external
// reference's file, the current space, symbol look-up by name, erasing an entity with its grips
// and graphics, the database lock, file search and the start-in folder, and the hooks of dialogs
// that a user-interface module may install.
#pragma once

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtDbSymbolUtilities.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

#include "CStdStr.h"

struct CPoint;
class CWnd;
class KtDbBlockTableRecord;
class KtDbDatabase;
class KtDbLock;
class KtDbMText;
class KtValue;
class TavoWinData;
struct KtFileDependencyInfo;

/// The file-dependency entry of the external reference that block stands for, in its host
/// database's list; made when missing. eInvalidInput for a block that is no loaded external
/// reference or has no host; eKeyNotFound without a dependency list or for a new entry (info
/// then the entry, or null); eNotImplementedYet when no entry could be made. info points into the
/// list, which keeps it.
PVAPPBASE_EXPORT Tavo::ErrorStatus getXrefFileDependencyInfo(KtDbBlockTableRecord *block,
                                                             bool skipUpdate,
                                                             KtFileDependencyInfo *&info);
/// The modified flag of the external reference's dependency entry; true when the entry is new or
/// cannot be made, false for a block that is no external reference. modified tells whether the
/// file is more than 10 seconds newer than the host's last update.
PVAPPBASE_EXPORT bool externalReferenceModified(KtDbBlockTableRecord *block, bool skipUpdate,
                                                bool &modified);
/// The stamp of a moment on the scale of dependency entries: seconds from 1980 in a calendar of
/// twelve 31-day months, odd seconds rounded down, in wrapping 32-bit arithmetic.
PVAPPBASE_EXPORT std::int32_t tavoFileTimeStamp(int year, int month, int day, int hour, int minute,
                                                int second);

/// The current space's block of the working database, open for read (the caller closes it);
/// null without a working database.
PVAPPBASE_EXPORT KtDbBlockTableRecord *ktdbGetCurSpace();
/// The id of the record named name (symbol-name comparison) in the table of kind of database.
/// eInvalidInput for another kind, a null name or database; eKeyNotFound, id untouched, when no
/// record has that name.
PVAPPBASE_EXPORT Tavo::ErrorStatus getSymbolId(KtDbSymbolUtilities::eSymbolTblType kind,
                                               const wchar_t *name, KtDbObjectId &id,
                                               KtDbDatabase *database);
/// Erases the entity with its grips in the current drawing view and tells its database's GS
/// model; nothing when it cannot be opened or erased.
PVAPPBASE_EXPORT void tavoEraseEntity(KtDbObjectId id);
/// The working database's lock object, or null.
PVAPPBASE_EXPORT KtDbLock *pvGetDbLockFromCurDatabase();
/// The lineweight's width in pixels.
PVAPPBASE_EXPORT int ktedConvertLW2PixelWidth(KtDb::LineWeight lineweight);
/// The working program folder into buffer; eBufferTooSmall (buffer untouched) when it has
/// capacity characters or more, eInvalidInput for no buffer.
PVAPPBASE_EXPORT Tavo::ErrorStatus getTavoStartInDir(wchar_t *buffer, int capacity);
/// The support-path search for name (ext the extension a name without one gets) into result. A
/// remote file's name is its own result. eFilerError when nothing is found, eBufferTooSmall when
/// the path has capacity characters or more.
PVAPPBASE_EXPORT Tavo::ErrorStatus searchFileUsingTavoPath(const wchar_t *name, const wchar_t *ext,
                                                           int capacity, wchar_t *result);

using PvInvokeMTextEditorProc = int (*)(KtDbMText *&mtext, KtDbObjectId id, bool forTable,
                                        int &result);
using PvInvokeDataTypeDialogProc = int (*)(KtValue &value, KtDbDatabase *database, CWnd *parent);
using PvInvokeTextStyleDialogProc = int (*)(KtDbDatabase *database, CStdStr<wchar_t> name);

/// Hooks a user-interface module may install; null until one does (this system installs none).
PVAPPBASE_EXPORT extern PvInvokeMTextEditorProc g_invokeMTextEditorPtr;
PVAPPBASE_EXPORT extern PvInvokeDataTypeDialogProc g_invokeDataTypeDialogPtr;
PVAPPBASE_EXPORT extern PvInvokeTextStyleDialogProc g_invokeTextStyleDialogPtr;

/// Each calls its hook when one is installed and answers its result; 0 otherwise.
PVAPPBASE_EXPORT int invokeMTextEditorForTable(KtDbMText *&mtext, int &result);
PVAPPBASE_EXPORT int invokeDataTypeDialog(KtValue &value, KtDbDatabase *database, CWnd *parent);
PVAPPBASE_EXPORT int invokeTextStyleDialog(KtDbDatabase *database, CStdStr<wchar_t> name);

// Entry points that do nothing on this platform.
PVAPPBASE_EXPORT void ktutBuildLogicalPalette(TavoWinData *data);
PVAPPBASE_EXPORT void enableMainWnds(bool enable, bool all);
PVAPPBASE_EXPORT void _setHasScrollBars(bool hasScrollBars);
/// Shows no tip: 0.
PVAPPBASE_EXPORT int tavoShowGripTips(CPoint &point, const wchar_t *text);
