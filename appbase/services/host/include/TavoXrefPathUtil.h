// Where an external reference's drawing is, the temporary copy it is read from, and the path-name
// operations the internal services offer the database for block and file names.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include "CStdStr.h"

class CHqUiPathname;
class CKtUiPathname;
class KtDbDatabase;
class KtDwgFileHandle;

/// Characters, the terminating zero included, of the arrays the name operations return.
constexpr int kTavoXrefNameCapacity = 256;

/// True when text is neither a network path ("\\" or "//" first) nor a drive path (a letter and
/// ':' first). Surrounding quotes of a blank-trimmed text are taken off first; a null, blank or
/// empty quoted text and a text with two ':' are not relative. A text starting with one
/// separator counts as relative here.
PVAPPBASE_EXPORT bool hasRelativePath(const wchar_t *text);

/// Copies into out (size characters with the terminator) the full path the support-file search
/// finds for name, ext added when name has no extension; a remote name is copied as it is.
/// eOk, eBufferTooSmall when the path does not fit, eFilerError when nothing is found.
PVAPPBASE_EXPORT Tavo::ErrorStatus
findXrefFileFromSearchath(const wchar_t *name, const wchar_t *ext, int size, wchar_t *out);

/// Resolves storedPath, the path an external reference of db keeps, into found: a relative path
/// against referencingPath's folder (db's file's folder when referencingPath is empty), then
/// against the drawing's folder, then by its file name in that folder, then along the support
/// folders. "\" separates as "/" does; in each folder the last component is matched without
/// regard to case, and only a regular file is found. ".dwg" is added to a path without that
/// extension. True with the full path; false, with an empty found, when the file exists nowhere
/// or the host calls the name remote (it is not fetched); false for a null db or storedPath, a
/// db whose file name cannot be had for a relative path, a path that does not parse or one
/// without a file name.
PVAPPBASE_EXPORT bool tavoXrefFindFile(KtDbDatabase *db, const wchar_t *storedPath,
                                       const wchar_t *referencingPath, KtString &found);

/// The handle to read the drawing open in in from. With XLOADCTL 0 it is in itself. Otherwise
/// the drawing is copied, created anew with mode 0600, into XLOADPATH's folder when that exists,
/// else into a folder private to the user; the copy's name is the drawing's name, "$", the first
/// free number, "$." and TMPFILEXT ("pv$" by default). The copy is deleted when the returned
/// handle is closed (KtDwgFileHandle::close), which the reader of the reference does when the
/// reference's database closes: the database does not own a handle it is given. False, out null,
/// for a null in, a name without folder or file name, an XLOADPATH that does not parse, and a
/// copy that could not be made or opened. in stays the caller's.
PVAPPBASE_EXPORT bool mappingXrefFile(KtDwgFileHandle *&out, KtDwgFileHandle *in);

/// Parses text into path, a relative text against the fixed base "D:\" (so only its components
/// mean anything); true when it parses.
PVAPPBASE_EXPORT bool GetUiPathname(const wchar_t *text, CKtUiPathname &path);
/// True when text parses (GetUiPathname).
PVAPPBASE_EXPORT bool pvHasParentPath(const wchar_t *text);

/// New arrays of kTavoXrefNameCapacity characters that the caller frees with delete[]: the file
/// name of text without extension; its last component without a "dwg" extension; the path text
/// with ".dwg" added when its extension is another. A text that does not parse is copied itself.
/// Longer results are cut to 255 characters. Null only for a null text.
PVAPPBASE_EXPORT wchar_t *pvGetFileName(const wchar_t *text);
PVAPPBASE_EXPORT wchar_t *pvGetBlockTableRecordName(const wchar_t *text);
PVAPPBASE_EXPORT wchar_t *pvGetPathString(const wchar_t *text);

/// Splits path (relative texts below the process's current directory) into its folder (with a
/// trailing separator), its file name without extension and "." with the extension (empty when
/// it has none). False, the outs untouched, when path does not parse; false, name and extension
/// untouched but folder set, when it names no file.
PVAPPBASE_EXPORT bool separatePathName(const wchar_t *path, KtString &folder, KtString &name,
                                       KtString &extension);
/// The full path of path's folder with a trailing separator; out untouched when path holds no
/// parsed path or has no folder.
PVAPPBASE_EXPORT void getParentDirectory(const CHqUiPathname &path, KtString &out);
/// "." and path's extension, or empty.
PVAPPBASE_EXPORT void getFileNameExtension(const CHqUiPathname &path, KtString &out);

/// The last character of text, 0 for an empty one. No character is a lead byte on this platform.
PVAPPBASE_EXPORT wchar_t GetLastChar(const CStdStr<wchar_t> &text);
