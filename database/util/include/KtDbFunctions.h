#pragma once

// Free functions of the database interface: opening objects with a class test or on locked
// layers, testing ids and handles, and the short texts that messages and audit reports use.
// None of them throws, except where a comment says so.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

class KtDbCustomOsnapManager;
class KtDbDatabase;
class KtDbEntity;
class KtDbHandle;
class KtDbLayerTableRecord;
class KtGiContext;
class KtDbObject;
class KtRxClass;

// Opening objects.

/// Opens the object of id and, when cls is given, checks that its class derives from cls:
/// otherwise the object is closed again, obj is null and the result eNotThatKindOfClass. A
/// failure of that close is thrown as its Tavo::ErrorStatus. eNullObjectId for the null id, else
/// the open's status.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOpenKtDbObject(KtDbObject *&obj, KtDbObjectId id,
                                                       KtDb::OpenMode mode, const KtRxClass *cls,
                                                       bool openErased = false);
/// The class-tested open with the entity class; an object that is no entity gives eNotAnEntity.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbOpenKtDbEntity(KtDbEntity *&ent, KtDbObjectId id, KtDb::OpenMode mode, bool openErased = false);
/// The plain open, unless a write open ignoring a locked layer is asked for: then the object is
/// opened for read and upgraded to write with its layer's lock ignored. A failed upgrade closes
/// the object, leaves obj null and returns the upgrade's status.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbOpenKtDbObjectEx(KtDbObject *&obj, KtDbObjectId id,
                                                         KtDb::OpenMode mode, bool openErased,
                                                         bool ignoreLockedLayer);
/// ktdbOpenKtDbObjectEx ignoring a locked layer.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbForceOpenObjectOnLockedLayer(KtDbObject *&obj,
                                                                     KtDbObjectId id,
                                                                     KtDb::OpenMode mode,
                                                                     bool openErased = false);
/// True when the document of the current execution context may not change db; false for null.
PVDATABASE_EXPORT bool isLockViolation(KtDbDatabase *db);

// Ids and handles.

/// Finds the object of handle in db (the working database when null) and sets id to it. False,
/// id null, when the handle is unknown, the object's creation was undone, or it is open for
/// write or notify.
PVDATABASE_EXPORT bool ktdbValidateObjectIdFromHandle(KtDbObjectId &id, const KtDbHandle &handle,
                                                      KtDbDatabase *db);
/// Whether the id's object is in memory, belongs to a database and its class is a custom class
/// there (class number 500 or more).
PVDATABASE_EXPORT bool ktdbIsCustomObject(const KtDbObjectId &id);
/// Whether the id's object is part of a long transaction; false for the null id.
PVDATABASE_EXPORT bool ktdbIsInLongTransaction(KtDbObjectId id);
/// The entity name of the working database's named-objects dictionary. RS_ERROR without host,
/// working database or dictionary.
PVDATABASE_EXPORT int ktdbNamedObjDict(long long *name);

// Proxies.

/// New copies (ktutNewString, the caller frees them) of the DXF, class and application names of
/// a proxy's class. eNullObjectPointer for null, eNoDatabase for an object without database,
/// eWrongObjectType unless obj stands for an object or entity whose class is not loaded,
/// eNoClassId when the database has no record of its class.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetProxyInfo(KtDbObject *obj, wchar_t *&dxfName,
                                                     wchar_t *&className, wchar_t *&appName);
/// Turns the proxy of id back into an object of its recorded class, with the id's document
/// current meanwhile. eInvalidInput for the null id; eOk, nothing done, for an id without
/// database or an object that is no such proxy or cannot be opened; eInvalidContext when the
/// document cannot be made current; eCannotBeResurrected for data newer than the 2013 format
/// or a class that is not loaded; eOutOfMemory when no object of the class can be made; eOk
/// also when the data does not parse (the proxy stays).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbResurrectMeNow(const KtDbObjectId &id);

// Texts for messages and reports.

/// Upper-case hexadecimal without leading zeros; "0" for the null handle.
PVDATABASE_EXPORT KtString ktdbGetHandleName(const KtDbHandle &handle);
/// The handle text in parentheses; "(0)" for the null id.
PVDATABASE_EXPORT KtString ktdbGetObjectHNameI(KtDbObjectId id);
/// The runtime class name followed by ktdbGetObjectHNameI of the id; empty for null.
PVDATABASE_EXPORT KtString ktdbGetObjectHName(const KtDbObject *obj);
/// The name the audit gives records it makes in place of missing or invalid names.
PVDATABASE_EXPORT KtString ktdbAuditGenName(const KtDbObjectId &id);
/// The format expanded into at most 511 characters; the format itself when it expands to
/// nothing; empty for a null or empty format.
PVDATABASE_EXPORT KtString ktdbFormatErrMessage(const wchar_t *format, ...);
/// Shows "Error: <text>" and a line break on the command line.
PVDATABASE_EXPORT void ktdbFail(const wchar_t *text);
/// Replaces every occurrence of from by to, left to right, without rescanning inserted text.
/// The number of replacements; 0 for a null or empty from.
PVDATABASE_EXPORT int replace(KtString &text, const wchar_t *from, const wchar_t *to);
/// Decodes the \U+XXXX and \M+nXXXX escapes of text in place; answers the new length minus
/// the old one (0 for null text).
PVDATABASE_EXPORT int ktGetUniStringFromMIFCIF(wchar_t *text);

/// Whether the layer's name equals name, ignoring case when asked; false for a null argument or
/// a name that cannot be read.
PVDATABASE_EXPORT bool ktdbMatchLayerName(const KtDbLayerTableRecord *layer, const wchar_t *name,
                                          bool ignoreCase);
/// Whether the layer is the layer of definition points ("Defpoints", any case).
PVDATABASE_EXPORT bool ktdbIsDefPointsLayer(const KtDbLayerTableRecord *layer);

// Host values and entry points kept for callers.

/// The global (English) or localised reserved name of index; null above 19 or while no
/// reserved names are known.
PVDATABASE_EXPORT const wchar_t *ktdbGetReservedString(KtDb::reservedStringEnumType index,
                                                       bool localised);
/// Whether text equals (case-sensitively) the global or the localised reserved name of index;
/// false for an index of 20 or more and for null.
PVDATABASE_EXPORT bool ktdbIsReservedString(const wchar_t *text,
                                            KtDb::reservedStringEnumType index);
/// The other form of the reserved name text (any case): the global one of a localised name
/// when fromLocal, else the localised one of a global name. Null for null or empty text or when
/// nothing matches.
PVDATABASE_EXPORT const wchar_t *ktdbXlateReservedString(const wchar_t *text, bool fromLocal);

// Persistent reactors: an entry of an object's reactor list stands either for a reactor object
// (by its id) or for a transient reactor.

/// Whether the reactor-list entry stands for a reactor object; false for null.
PVDATABASE_EXPORT bool ktdbIsPersistentReactor(void *reactor);
/// The id of the reactor object of the entry; the null id for null or a transient entry.
PVDATABASE_EXPORT KtDbObjectId ktdbPersistentReactorObjectId(void *reactor);
/// Takes the groups out of the persistent reactors of ent, which is open for write; eOk (also for
/// null).
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbRemovePersistentGroupReactorOnEntity(KtDbEntity *ent);

/// value = the header variable EXTNAMES of db. eInvalidInput for a null db.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetExtnames(bool &value, KtDbDatabase *db);
/// Sets EXTNAMES of db through its header variable setter (undoable, with notices).
/// eInvalidInput for a null db, else the setter's status.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSetExtnames(KtDbDatabase *db, bool value);

/// The host's minor release number; 1 without host services.
PVDATABASE_EXPORT int ktdbHostAppMinorVersion();
/// The database's string-resource module; null when it cannot be found.
PVDATABASE_EXPORT HINSTANCE ktdbResourceHandle();
/// Null: no custom object snaps are kept.
PVDATABASE_EXPORT KtDbCustomOsnapManager *ktdbCustomOsnapManager();
/// eNotImplementedYet; bitmap is left as it is.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetThumbnailBitmapFromDxfFile(const wchar_t *fileName,
                                                                      void *&bitmap);
/// eNotImplementedYet; no effect.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbForceTextAdjust(const KtArray<KtDbObjectId> &ids);
/// eNotImplementedYet; no effect.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbValidateSetup(int);
/// eNotImplementedYet; no effect.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbCleanUp();
/// The null id: viewports carry no visual style.
PVDATABASE_EXPORT KtDbObjectId ktdbGetViewportVisualStyle();
/// eNotImplementedYet; no effect.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbSetViewportVisualStyle(KtDbObjectId id);
/// No effect.
PVDATABASE_EXPORT void ktdbSetDefaultKtGiContext(KtGiContext *context);
/// Null: no original path is kept.
PVDATABASE_EXPORT const wchar_t *ktdbOriginalXrefFullPathFor(const KtDbDatabase *db);
