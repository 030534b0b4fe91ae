#pragma once

// Lengths, angles and points as the unit settings of a drawing write them, and back.

#include "KtCmColor.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtGePoint3d;

/// The formatting engine of the database library (the static functions) and the interface of a
/// formatter bound to one database's LUNITS, LUPREC, AUNITS, AUPREC, DIMZIN, UNITMODE, ANGBASE,
/// ANGDIR and current UCS (the virtual operations). The static functions keep no state.
class PVDATABASE_EXPORT KtDbUnitsFormatter : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtDbUnitsFormatter)

    /// Length formats (LUNITS); any other value formats as decimal.
    enum LUnits : int {
        kScientific = 1,
        kDecimal = 2,
        kEngineering = 3,
        kArchitectural = 4,
        kFractional = 5
    };

    /// Angle formats (AUNITS); any other value formats as radians without the "r".
    enum AUnits : int {
        kDegrees = 0,
        kDegreesMinutesSeconds = 1,
        kGrads = 2,
        kRadians = 3,
        kSurveyors = 4
    };

    virtual KtString formatLinear(double value) const = 0;
    virtual double unformatLinear(const KtString &text) const = 0;
    virtual KtString formatAngle(double value) const = 0;
    virtual double unformatAngle(const KtString &text) const = 0;
    /// World angle to the user's (ANGBASE, ANGDIR).
    virtual double toUserAngle(double value) const = 0;
    virtual double fromUserAngle(double value) const = 0;
    virtual KtString formatPoint(const KtGePoint3d &value) const = 0;
    virtual KtGePoint3d unformatPoint(const KtString &text) const = 0;
    /// World to UCS coordinates.
    virtual KtGePoint3d toUCS(const KtGePoint3d &value) const = 0;
    virtual KtGePoint3d fromUCS(const KtGePoint3d &value) const = 0;

    /// The length in the given format. `precision`: decimals, or the power of two of the
    /// fraction denominator (fractions go no finer than 1/2^30; a negative precision counts as
    /// 0). `dimzin`: 1 and 2 suppress zero feet and zero inches, 4 a leading zero, 8 trailing
    /// zeros. A non-zero `unitMode` writes the input-style forms (1'3-1/2"). A zero
    /// `decimalSep` means "." and a zero `thousandsSep` no grouping.
    static KtString formatL(double value, LUnits units, int precision, int dimzin, int unitMode,
                            wchar_t decimalSep = 0, wchar_t thousandsSep = 0);

    /// The length a text names: a number, or feet, inches and fractions (1'-6 1/2"), in inches
    /// or drawing units. A malformed text reads as 3.0; the second form tells it apart by
    /// setting `status` to eInvalidInput (eOk otherwise).
    static double unformatL(const KtString &text);
    static double unformatL(const KtString &text, Tavo::ErrorStatus &status);

    /// The angle (radians) in the given format; the zero flags and separator act on the
    /// decimal forms.
    static KtString formatA(double value, AUnits units, int precision, int dimzin, int unitMode,
                            wchar_t decimalSep = 0);

    /// The angle a text names, in radians from 0 up to 2*pi: degrees by default or with "d",
    /// d/m/s (45d30'15"), grads ("g"), radians (any other letter after the number) and bearings
    /// (N45dE, E, W). A leading "-" measures the angle clockwise. A malformed text reads as
    /// 3.0 (or, inside a d/m/s form, as the angle 3); the second form sets `status` to
    /// eInvalidInput for both (eOk otherwise).
    static double unformatA(const KtString &text);
    static double unformatA(const KtString &text, Tavo::ErrorStatus &status);

    /// BYLAYER, BYBLOCK, RGB:r,g,b, or the colour index for index and Foreground colours (a
    /// negative index keeps its sign); the empty text for any other method.
    static KtString formatColor(const KtCmColor &color);

    /// The colour a text names: BYLAYER, BYBLOCK (any case), "RGB:r,g,b" or "r,g,b" (components
    /// cut to 8 bits), a standard name RED … WHITE (any case), or a colour index whose sign is
    /// ignored; enclosing double quotes are dropped. An index the colour word cannot hold
    /// leaves an index colour of index 0. Throws PvErrorStatus(eInvalidInput) for a true colour
    /// without exactly three decimal integers and for an index that is not a decimal integer.
    static KtCmColor unformatColor(const KtString &text);

protected:
    KtDbUnitsFormatter() = default;
};
