// Accessors of the variables that report the state of the application and of its active
// document: the date and time, the drawing's name and folder, the running commands, the user,
// the code page, the current layout and the undo mode.
#pragma once

#include "PvAppBaseExport.h"

class KtDbDate;
struct PvSysvarLink;

// Each accessor takes the row's type, the variable's row and the value: when reading, where the
// value goes (a double for the dates, a 16-bit integer for the switches and bits, a zero-filled
// buffer of 2049 characters for a text); when writing, the text pointer itself. False makes the
// read or write fail; no accessor prints.

/// CDATE: the local date and time as year * 10000 + month * 100 + day, the time of day as
/// hhmmss in the fraction, the milliseconds after it.
PVAPPBASE_EXPORT bool ktGetCDATE(short type, const PvSysvarLink *row, void *value);
/// DATE: the local date and time as a Julian date with the time of day as the fraction.
PVAPPBASE_EXPORT bool ktGetDATE(short type, const PvSysvarLink *row, void *value);
/// The number CDATE shows for the moment date.
PVAPPBASE_EXPORT double tavoCDateValue(const KtDbDate &date);

/// CMDACTIVE, always delivered: 1 while a command runs in the active document, 2 while a
/// transparent command runs, 4 while a script runs, 32 while a LISP evaluation runs.
PVAPPBASE_EXPORT bool ktGetCMDACTIVE(short type, const PvSysvarLink *row, void *value);

/// CPROFILE: the name of the current configuration profile; false when the platform names none.
PVAPPBASE_EXPORT bool ktGetCPROFILE(short type, const PvSysvarLink *row, void *value);

/// CTAB: the name of the active layout; false without a layout manager or an active layout. The
/// setter makes the named layout current and fails when the layout manager refuses it (an
/// unknown name included).
PVAPPBASE_EXPORT bool ktGetCTAB(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetCTAB(short type, const PvSysvarLink *row, void *value);

/// DWGNAME: the file name of the active drawing document, without its folder; an empty text
/// and false when there is no active drawing document or it has no path.
PVAPPBASE_EXPORT bool ktGetDWGNAME(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDWGNAME(short type, const PvSysvarLink *row, void *value);

/// DWGPREFIX: the folder of the current document's title, through its last "/" or "\"; for a
/// title without a folder, the working program directory. An empty text and false without a
/// current document with a database, or without a working program directory.
PVAPPBASE_EXPORT bool ktGetDWGPREFIX(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDWGPREFIX(short type, const PvSysvarLink *row, void *value);

/// DWGTITLED: 1 once the active drawing document has a file name, else 0; false without an
/// application, an active drawing document or a value.
PVAPPBASE_EXPORT bool ktGetDWGTITLED(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetDWGTITLED(short type, const PvSysvarLink *row, void *value);

/// FULLOPEN: always 1; drawings are never opened in part.
PVAPPBASE_EXPORT bool ktGetFULLOPEN(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetFULLOPEN(short type, const PvSysvarLink *row, void *value);

/// LOGINNAME: the user's login name; "MORVA User" when the system cannot name the user.
PVAPPBASE_EXPORT bool ktGetLOGINNAME(short type, const PvSysvarLink *row, void *value);

/// MYDOCUMENTSPREFIX: the user's documents folder; an empty text when the system names none.
PVAPPBASE_EXPORT bool ktGetMYDOCUMENTSPREFIX(short type, const PvSysvarLink *row, void *value);

/// SYSCODEPAGE: the name of the host services' code page, an empty text for a code page the
/// code-page table does not know; false without host services.
PVAPPBASE_EXPORT bool ktGetSYSCODEPAGE(short type, const PvSysvarLink *row, void *value);

/// UNDOCTL: the undo-control flags of the current document's undo controller; false without
/// one.
PVAPPBASE_EXPORT bool ktGetUNDOCTL(short type, const PvSysvarLink *row, void *value);

/// WSCURRENT: there are no workspaces; the getter delivers an empty text, the setter fails.
PVAPPBASE_EXPORT bool ktGetWSCURRENT(short type, const PvSysvarLink *row, void *value);
PVAPPBASE_EXPORT bool ktSetWSCURRENT(short type, const PvSysvarLink *row, void *value);
