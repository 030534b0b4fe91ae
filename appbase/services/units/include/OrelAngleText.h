// Angles in radians as text in a drawing's angular units, and typed angle text read back.
#pragma once

#include "PvAppBaseExport.h"

class KtDbHeaderVar;

/// Format flags of OrelConvertAngleToString and OrelAngleToStringConvert.
enum OrelAngleFormatFlags {
    kOrelAngleAbsolute = 1,     ///< ANGBASE and ANGDIR are not applied
    kOrelAngleDegreeSymbol = 2, ///< "d" and "D" of degree texts become the degree symbol
    kOrelAngleWholeTurns = 4,   ///< kept within one turn by whole turns only
    kOrelAngleNoNormalize = 8   ///< the angle is written as it is
};

/// Parse flags of OrelConvertAngleToFloat.
enum OrelAngleParseFlags {
    kOrelParseAbsolute = 1,    ///< ANGBASE and ANGDIR are not applied
    kOrelParseNoNormalize = 2, ///< the result is not brought into 0 up to 2 pi
    kOrelParseNoMirror = 4     ///< with kOrelParseAbsolute, ANGDIR 1 does not mirror the result
};

/// angle (radians) into buffer (at least kOrelRealTextSize characters) in the unit: 0 decimal
/// degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians, 4 surveyor's bearings; a negative
/// unit takes AUNITS, a unit above 4 is 4. A negative precision takes AUPREC. With
/// zeroSuppression, zeroCode 0 keeps every zero, 1 drops the leading zero of the decimal forms,
/// 2 their trailing zeros, 3 both, any other code takes DIMZIN's bits 4 and 8; a separator other than 0 and "."
/// replaces their decimal point. RTERROR for a null buffer (nothing written) or null header
/// vars, and when a degree text cannot be made; else RTNORM (an empty text for an AUNITS above
/// 4).
PVAPPBASE_EXPORT int OrelConvertAngleToString(const KtDbHeaderVar *vars, int flags, double angle,
                                              int unit, int precision, wchar_t *buffer,
                                              bool zeroSuppression, int zeroCode,
                                              wchar_t separator);
/// OrelConvertAngleToString without zero suppression and separator.
PVAPPBASE_EXPORT int OrelAngleToStringConvert(const KtDbHeaderVar *vars, int flags, double angle,
                                              int unit, int precision, wchar_t *buffer);
/// angle as degrees, minutes and seconds into buffer (at least kOrelRealTextSize characters):
/// precision 0 degrees only, 1 and 2 minutes, 3 and 4 whole seconds, 5 and more seconds with
/// precision minus 4 decimals (at most 13). Whole turns above one are removed; a negative angle
/// is written with one leading "-". RTERROR for a null buffer, and with an empty text for a
/// negative precision or an angle that is not finite; else RTNORM.
PVAPPBASE_EXPORT int OrelRadiansToString(double angle, int precision, wchar_t *buffer);
/// With kOrelAngleDegreeSymbol in flags, every "d", "D" and "%%d" of text becomes the degree
/// symbol (never a longer text); otherwise text is left alone. Always true.
PVAPPBASE_EXPORT bool OrelConvertDegreesFlagToSymbol(int flags, wchar_t *text);
/// The degree sign, or "d" when USEDEGREESYM reads 0; read on every call.
PVAPPBASE_EXPORT const wchar_t *OrelGetDegreesSymbol();

/// Typed angle text into angle (radians): bearings ("N45d30'E", "S 10d W", "E", "W"), grads
/// ("100g"), radians ("1.5r"), degrees with minutes and seconds ("10'20\""), decimal degrees
/// ("45d", "45.5"; the degree symbol of OrelGetDegreesSymbol marks degrees as "d" does), or by
/// the unit (a negative one takes AUNITS, above 4 is 4) for a plain
/// number. flags are OrelAngleParseFlags. RTNORM; RTERROR, angle unchanged, for a null text or
/// null header vars, text of no form, a bearing above 90 degrees, or a value that is not finite
/// or exceeds 1e10 in magnitude.
PVAPPBASE_EXPORT int OrelConvertAngleToFloat(const KtDbHeaderVar *vars, int flags,
                                             const wchar_t *text, int unit, double &angle);
/// Degrees, minutes and seconds text ("45d30'10\"", "10'", "-5d") into angle (radians); a plain
/// number is degrees as it is, text with marks is brought into -pi to pi. An empty text reads
/// 0. RTERROR, angle unchanged, for a null text, a mark out of order or without digits before
/// it, or any other character.
PVAPPBASE_EXPORT int ConvertToRadians(const wchar_t *text, double &angle);
