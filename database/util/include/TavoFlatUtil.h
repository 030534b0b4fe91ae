#pragma once

// Small functions of the flat function interface: handle texts and entity names, the room of
// extended data, C-heap strings, character classes, the unit-aware formatter with output to the
// command line, point geometry, unit conversion and wildcard tests.
// The ktut functions that return a status answer RS_NORMAL or RS_ERROR; none of them throws.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdarg>
#include <cstddef>

struct resbuf;

// Handles and entity names.

/// RS_NORMAL when ktdbHandEntImpl finds the object of the handle text, else RS_ERROR.
PVDATABASE_EXPORT int ktdbHandEnt(const wchar_t *handleText, long long *name);
/// Looks the hexadecimal handle text up in the working database and writes the entity name of
/// its object. False without host or working database, for a bad text, an unknown handle or an
/// object that cannot be opened (an object open for write or notify counts as openable).
PVDATABASE_EXPORT bool ktdbHandEntImpl(const wchar_t *handleText, long long *name);
/// Parses up to 16 hexadecimal digits (after leading blanks) into 8 big-endian bytes. False for a
/// longer text or a character that is no digit; the empty text gives the zero handle.
PVDATABASE_EXPORT bool string2handle(const wchar_t *text, unsigned char *bytes);
/// Copies exactly 8 characters, the low byte of each; no terminator is added.
PVDATABASE_EXPORT void convertHandle(unsigned char *bytes, const wchar_t *text);
/// Copies exactly 8 bytes, each widened; no terminator is added.
PVDATABASE_EXPORT void convertHandle(wchar_t *text, const unsigned char *bytes);

// Extended-data size.

/// The most bytes of extended data one object may carry.
constexpr long kMaxXDataSize = 16383;

/// The storage size of an extended-data chain starting at code -3 or 1001. RS_ERROR (size 0) for
/// a null chain, another first code, an unknown code or a null string; RS_NORMAL with size 0 once
/// the total passes kMaxXDataSize. RS_ERROR, nothing written, for a null size.
PVDATABASE_EXPORT int ktdbXdSize(const resbuf *xdata, long *size);
/// kMaxXDataSize less the size of the entity's extended data of every application. RS_ERROR for
/// a null room, without host services or when the entity's data cannot be read.
PVDATABASE_EXPORT int ktdbXdRoom(const long long *entityName, long *room);

// Strings on the C heap.

/// Unless keepCase, upper-cases text, then replaces it by a fresh copy (the old block is freed).
/// eInvalidInput for a null text, eOutOfMemory (text null) when the copy cannot be made.
PVDATABASE_EXPORT Tavo::ErrorStatus ktutXStrNormalize(wchar_t *&text, bool keepCase);
/// Splits text at its first separator: count = characters before it, rest = the text after it
/// when not empty (else null). False when there is no separator, for a null text or a zero
/// separator, and when both parts are empty.
PVDATABASE_EXPORT bool ktutSplitString(std::size_t &count, const wchar_t *&rest,
                                       const wchar_t *text, wchar_t separator);
/// No effect.
PVDATABASE_EXPORT void ktutTrimWhiteSpace(wchar_t *text);
/// No effect.
PVDATABASE_EXPORT void ktutAssertMessage(const wchar_t *file, const wchar_t *expression, int line,
                                         const wchar_t *message);

// Characters, classified and mapped by Unicode rules whatever the process locale is.

/// The upper-case form of c; c itself when it has none or is no character.
PVDATABASE_EXPORT int ktutToUpper(int c);
/// The lower-case form of c; c itself when it has none or is no character.
PVDATABASE_EXPORT int ktutToLower(int c);
/// 1 for a lower-case letter, else 0.
PVDATABASE_EXPORT int ktutIsLower(int c);
/// 1 for an upper-case letter, else 0.
PVDATABASE_EXPORT int ktutIsUpper(int c);
/// 1 for a decimal digit, else 0.
PVDATABASE_EXPORT int ktutIsDigit(int c);
/// 1 for white space, else 0.
PVDATABASE_EXPORT int ktutIsSpace(int c);

// Formatted output.

/// Loads the drawing's unit settings (the working database's, else the defaults) and formats
/// with the base layer's formatter into *buffer of capacity characters, moving the cursor.
/// The formatter's result: the characters written, negative on failure.
PVDATABASE_EXPORT int ktdbStringFormatVS(wchar_t **buffer, int capacity, const wchar_t *format,
                                         va_list *args);
/// The same function.
PVDATABASE_EXPORT int ktdbStringFormatDfVS(wchar_t **buffer, int capacity, const wchar_t *format,
                                           va_list *args);
/// ktdbStringFormatVS with its arguments in place.
PVDATABASE_EXPORT int ktdbStringFormat(wchar_t *buffer, int capacity, const wchar_t *format, ...);
/// Shows text through the host's displayString; nothing for null or empty text.
PVDATABASE_EXPORT void ktdbPrint(const wchar_t *text);
/// Formats into 512 characters and shows the text as ktutPrintf does; a result of 0 or less is
/// returned without showing anything. Returns the formatter's result.
PVDATABASE_EXPORT int ktdbPrintf(const wchar_t *format, ...);
/// Formats into 2048 characters and shows the text on the command line: a leading line feed,
/// and ">>" while a transparent command runs, go first as a prefix. RS_ERROR when formatting
/// fails or displaying throws; RS_NORMAL otherwise (also when there is no host to show it).
PVDATABASE_EXPORT int ktutPrintf(const wchar_t *format, ...);
/// Formats into buffer, which the caller gives room for 256 characters. The formatter's result.
PVDATABASE_EXPORT int ktutSPrintf(wchar_t *buffer, const wchar_t *format, ...);

// Points are three doubles x, y, z.

/// The angle of p1 -> p2 in the XY plane, in [0, 2*pi); 0 for a null point or points closer
/// than 1e-10 in both x and y.
PVDATABASE_EXPORT double ktutAngle(const double *p1, const double *p2);
/// The 3D distance; 0 for a null point.
PVDATABASE_EXPORT double ktutDistance(const double *p1, const double *p2);
/// The point at distance along angle from point in the XY plane; z is kept.
PVDATABASE_EXPORT void ktutPolar(const double *point, double angle, double distance,
                                 double *result);
/// Converts value between two unit expressions. RS_ERROR for a null argument or units that
/// cannot be converted.
PVDATABASE_EXPORT int ktutCvUnit(double value, const wchar_t *fromUnit, const wchar_t *toUnit,
                                 double *result);

// Wildcards.

/// RS_NORMAL when text matches the pattern, else RS_ERROR (also for a null argument).
PVDATABASE_EXPORT int ktutWcMatch(const wchar_t *text, const wchar_t *pattern);
/// Whether text matches the pattern, ignoring case when asked; false for a null argument.
PVDATABASE_EXPORT bool ktutWcMatchEx(const wchar_t *text, const wchar_t *pattern, bool ignoreCase);
