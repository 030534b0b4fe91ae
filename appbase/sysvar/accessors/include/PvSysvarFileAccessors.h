// Accessors of the variables that name files or entries of files: the hatch pattern, the
// alternate font, the font-map file and the custom dictionary; and the pattern-file search and
// line reader they use.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdio>

struct PvSysvarLink;

// Each accessor takes the row's type, the variable's row and the value: when reading, a
// zero-filled buffer of 2049 characters; when writing, the text pointer itself. False makes the
// read or write fail; no accessor prints.

/// Reads one line of file into buffer, one character per byte, at most count - 1 of them and a
/// terminator. A line feed or the byte 127 ends the line and is not stored; carriage returns are
/// skipped; a byte read when count - 1 characters are stored is dropped. Null, reading nothing,
/// for a null buffer or file, a count below 1 or a file already at its end; null when the end
/// of the file came before any character was stored; the buffer otherwise.
PVAPPBASE_EXPORT wchar_t *pv_nfgets(wchar_t *buffer, int count, FILE *file);

/// Whether the pattern file holds a pattern called name, case ignored: a line that starts with
/// "*" and holds a comma names the pattern between the two (the first 323 characters of it).
/// Reads the file from where it stands to the first match or its end; false for null arguments.
PVAPPBASE_EXPORT bool tavoPatternFileHasName(FILE *file, const wchar_t *name);

/// Looks for files matching fileName in the folders of pathList (separated by ";") and copies
/// the first found path, folder and name, into result of resultSize characters. False when
/// nothing matches, for null arguments, and when the path does not fit (result then empty).
PVAPPBASE_EXPORT bool SearchSystemFile(const wchar_t *fileName, wchar_t *result, int resultSize,
                                       const wchar_t *pathList);
/// Finds the pattern file fileName: in the folder of the current drawing (DWGPREFIX) first, then
/// in the folder of the standard pattern files along the support path. The found path goes into
/// result of resultSize characters; false when neither folder has the file.
PVAPPBASE_EXPORT bool SearchHatchFile(const wchar_t *fileName, wchar_t *result, int resultSize);

/// HPNAME: the active document's hatch pattern name; false without an active document. The
/// setter takes a name only when the pattern file of the drawing's measurement system
/// ("morvaiso.pat" for MEASUREMENT 1, "morva.pat" for 0) holds a pattern of that name, case
/// ignored, and stores it as written. "." stands for the default pattern of the working
/// database's measurement, "ANGLE" (metric) or "ANSI31" (imperial). False, the name unchanged,
/// without the file, without the pattern or without an active document.
PVAPPBASE_EXPORT bool ktGetHPNAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetHPNAME(short type, const PvSysvarLink *row, void *value);

/// FONTALT: the font used for fonts that cannot be found, kept in the row's store. "." empties
/// it; another name is stored when a TrueType face has that full name, the host finds a font
/// file of that name, or a TrueType face lives in a file of that name; otherwise, and for a
/// name too long for the store, the setter fails and the store keeps its value.
PVAPPBASE_EXPORT bool ktGetFONTALT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetFONTALT(short type, const PvSysvarLink *row, void *value);

/// FONTMAP: the font-map file. The getter delivers the full path under which the support-file
/// search finds the stored name, an empty text when it finds none. "." empties the store;
/// another name is stored as the full path found, and the setter fails, the store unchanged,
/// when the search finds nothing or the path is too long for the store.
PVAPPBASE_EXPORT bool ktGetFONTMAP(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetFONTMAP(short type, const PvSysvarLink *row, void *value);

/// DCTCUST: the custom dictionary file. The first read of an empty store fills it with the
/// host's roamable root folder followed by "support\sample.cus". The setter stores a text that
/// differs from the stored one other than in letter case; it fails only for a text too long for
/// the store.
PVAPPBASE_EXPORT bool ktGetDCTCUST(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDCTCUST(short type, const PvSysvarLink *row, void *value);
