// Typed distance text as the flat function interface reads it: a plain real, or feet and inches
// when the current drawing's linear units are engineering or architectural.
#pragma once

#include "PvAppBaseExport.h"

/// Reads a distance from text into value: a real number, or with LUNITS 3 or 4 also
/// feet-apostrophe-inches ending in the inch mark ("5'6\"", "-5'-6\"", inches below 12). Text
/// after what was read is not examined, except that a number followed by a feet mark without
/// inches ("5'") is refused rather than read as inches. False, value unchanged, when no
/// distance was read.
PVAPPBASE_EXPORT bool tavoConvertStringToDist(const wchar_t *text, double &value);
/// Reads one real (an optional sign, then a fraction N/D, N M/D or N-M/D, or a C-library real)
/// and answers the number of characters consumed; 0, value unchanged, on failure. Text after the
/// number is a failure unless allowTrailing is set. Infinities and not-a-numbers are refused.
PVAPPBASE_EXPORT int tavoScanRealValue(const wchar_t *text, double &value, bool allowTrailing);
/// Reads the feet part of a feet-and-inches text: an optional sign (kept in sign, else 0), a
/// digit run, an apostrophe and one optional blank or "-", followed by a digit or ".". True with
/// position after the separator; false with position unchanged when there is none.
PVAPPBASE_EXPORT bool getRelatedVar(const wchar_t *&position, wchar_t &sign, double &feet);
/// Tests whether the text at position begins with a fraction: a digit run and "/" (simple), or
/// a digit run, a blank or "-", a digit run and "/" (mixed). With a fraction, fraction is set
/// and position moves past the "/". False for a digit run followed by a blank or "-" that does
/// not lead to the second shape.
PVAPPBASE_EXPORT bool filterCHSign(const wchar_t *&position, bool &fraction);
/// True when the current drawing's LUNITS is engineering (3) or architectural (4); false
/// without a current drawing.
PVAPPBASE_EXPORT bool isProjOrArchi();
/// The value of the digit run at position, which moves past it; -1 when there is none.
PVAPPBASE_EXPORT double tavoStringToRealSimple(const wchar_t *&position);
/// Takes one "+" or "-" at position into sign and moves past it; false when a second sign
/// follows. Without a sign, true with nothing changed.
PVAPPBASE_EXPORT bool findMathSign(const wchar_t *&position, wchar_t &sign);
/// Reads the unsigned number at text, whose sign character (0, "+" or "-") is already known
/// and whose fraction shape filterCHSign has found, into value (negated for "-"). Answers the
/// characters consumed counted from start; 0, value unchanged, on failure.
PVAPPBASE_EXPORT int getValue(const wchar_t *start, const wchar_t *text, wchar_t sign,
                              bool allowTrailing, double &value, bool &fraction);
