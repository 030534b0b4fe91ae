// Reals as text in a drawing's linear units, and typed distance text read back as reals.
#pragma once

#include "PvAppBaseExport.h"

class KtDbHeaderVar;
class OrelString;

/// Characters the buffer forms need: the text and its terminator always fit in this many.
constexpr int kOrelRealTextSize = 2048;

/// Modes of OrelConvertRealToStringInternal and ConvertStringWithDimzin.
enum OrelRealTextMode {
    kOrelLinear = 0, ///< 12 inches to the foot
    kOrelArea = 1,   ///< 144 square inches to the square foot; decimals never zero-suppressed
    /// Linear, written as the system-variable prompts show values: a tiny decimal is not made
    /// 0 first, engineering inches with zero code 8 to 15 are written with LUPREC significant
    /// digits, and an architectural fraction always has its whole inches before it.
    kOrelValueText = 2
};

/// value in linear mode into buffer (at least kOrelRealTextSize characters). unit: 1 scientific,
/// 2 decimal, 3 engineering, 4 architectural, 5 fractional; below 1 takes LUNITS, above 5 is 5.
/// A negative precision takes LUPREC, a zeroCode of -1 DIMZIN. RTERROR with nothing written for
/// a null buffer, RTERROR with the buffer emptied for null header vars, else RTNORM.
PVAPPBASE_EXPORT int OrelConvertRealToString(const KtDbHeaderVar *vars, double value, int unit,
                                             int precision, wchar_t *buffer, int zeroCode);
/// As OrelConvertRealToString, in area mode.
PVAPPBASE_EXPORT int OrelConvertRealToString_Area(const KtDbHeaderVar *vars, double value, int unit,
                                                  int precision, wchar_t *buffer, int zeroCode);
/// The text of the buffer form in linear mode; empty when the conversion fails.
PVAPPBASE_EXPORT OrelString OrelConvertRealToString(const KtDbHeaderVar *vars, double value,
                                                    int unit, int precision, int zeroCode);
/// The engine of the entry points above, with mode an OrelRealTextMode. Non-finite values are
/// written as the C library writes them ("inf", "-inf", "nan") in every unit.
PVAPPBASE_EXPORT int OrelConvertRealToStringInternal(const KtDbHeaderVar *vars, double value,
                                                     int unit, int precision, wchar_t *buffer,
                                                     int mode, int zeroCode);
/// value written "%.*f" with precision, then, in modes kOrelLinear and kOrelValueText, with the
/// leading zero dropped for zeroCode bit 4 and trailing zeros for zeroCode 8 and above. buffer
/// takes at least kOrelRealTextSize characters; a longer text is cut there. Always true.
PVAPPBASE_EXPORT bool ConvertStringWithDimzin(double value, int precision, int mode, int zeroCode,
                                              wchar_t *buffer);

/// Reads typed distance text (decimal, scientific, feet-inch or fractional, the form deciding;
/// unit is not used) into result. With allowTimes a text is cut at its first "x" or "X" (a
/// factor such as 2x). RTNORM; RTERROR for a null text or text of no form (result 0); RTREJ for
/// a bad exponent (result 0) or a magnitude above 1.2345678e304 or below 1.2345678e-304 (result
/// the value read).
PVAPPBASE_EXPORT int OrelConvertStringToDistance(const KtDbHeaderVar *vars, const wchar_t *text,
                                                 int unit, double &result, bool allowTimes);
/// Digits with an optional point, fraction and exponent; the statuses and results as above.
PVAPPBASE_EXPORT int parse_as_decimal(const wchar_t *text, double &result);
/// Feet-inch and fractional text read as inches: N, N.f, N.f', N/D, N M/D, N-M/D, F', F'I,
/// F' I, F'-I, F'I.f, F'I M/D, F'I-M/D, F'M/D, each but N.f' with an optional closing inch
/// mark. RTNORM, or RTERROR with result 0.
PVAPPBASE_EXPORT int parse_as_architectural(const wchar_t *text, double &result);
/// Trims text in place by options, letter by letter: "b" leading blanks and tabs, "e" the text
/// from the first carriage return on and trailing blanks, "m" every blank between the first
/// and the last non-blank character (either case). A text of blanks only becomes empty; a null
/// text is left alone.
PVAPPBASE_EXPORT void trimWhiteSpace(wchar_t *text, const wchar_t *options);
/// Reads the digits at text into value and advances text past them; count is how many were
/// read (0, text unchanged and value 0 when there is none).
PVAPPBASE_EXPORT void gathervalue(const wchar_t *&text, double &value, int &count);
