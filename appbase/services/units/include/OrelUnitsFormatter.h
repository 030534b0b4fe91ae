// Lengths, angles, points and colours as text in the working drawing's units, and typed text
// read back, through one stateless object.
#pragma once

#include "KtCmColor.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvAppBaseExport.h"

#include "TgString.h"

/// Formats and parses by the header variables of the host's working database. Members that read
/// settings answer RTERROR (-5001) when there is no working database; success is RTNORM (5100).
/// The object has no data; the virtual order is part of the interface. Built on the stack by its
/// callers, never deleted through a pointer, so it has no virtual destructor.
class PVAPPBASE_EXPORT OrelUnitsFormatter
{
public:
    /// Linear unit codes.
    enum LUnits {
        kScientific = 1,
        kDecimal = 2,
        kEngineering = 3,
        kArchitectural = 4,
        kFractional = 5
    };

    /// Angular unit codes.
    enum AUnits { kDegrees = 0, kDegMinSec = 1, kGrads = 2, kRadians = 3, kSurveyor = 4 };

    /// Zero flags of formatL, formatA and formatDecimal; formatLinear and formatAngle pass
    /// DIMZIN as these flags.
    enum ZeroFlags { kNoZeroFeet = 1, kNoZeroInches = 2, kNoLeadingZero = 4, kNoTrailingZeros = 8 };

    /// "BYLAYER", "BYBLOCK", "RGB:r,g,b" or the colour index, through formatColor.
    virtual TgString formatCmColor(const KtCmColorBase &color) const;
    /// Always null.
    virtual KtCmColorBase *unformatCmColor(const TgString &text) const;
    /// formatL with LUNITS, LUPREC, DIMZIN and UNITMODE; RTERROR without a working database.
    virtual int formatLinear(TgString &text, double value) const;
    /// unformatL.
    virtual int unformatLinear(double &value, const TgString &text) const;
    /// formatA with AUNITS, AUPREC, DIMZIN and UNITMODE as the blanks flag.
    virtual int formatAngle(TgString &text, double angle) const;
    /// _unformatA with AUNITS, normalized into 0 up to 2 pi.
    virtual int unformatAngle(double &angle, const TgString &text) const;
    /// _unformatA with AUNITS, not normalized.
    virtual int unformatOrientation(double &angle, const TgString &text) const;
    /// True when unformatLinear, else unformatAngle, else unformatOrientation reads text.
    virtual bool isNumber(const TgString &text) const;
    /// out is angle (negated for ANGDIR 1) minus ANGBASE.
    virtual int toUserAngle(double &out, double angle) const;
    /// out is ANGBASE plus angle (negated for ANGDIR 1).
    virtual int fromUserAngle(double &out, double angle) const;
    /// The three coordinates through formatLinear joined by ","; the first failure.
    virtual int formatPoint(TgString &text, const KtGePoint3d &point) const;
    /// "x,y" or "x,y,z" (z 0 when absent), each part read by the C library; a part that reads 0
    /// must be "0" itself. RTERROR, point unchanged, for any other text, a fourth part or a
    /// coordinate that is not finite. Units are not applied and no drawing is needed.
    virtual int unformatPoint(KtGePoint3d &point, const TgString &text) const;
    /// The UCS point of point (UCSORG, UCSXDIR, UCSYDIR and their cross product) in world
    /// coordinates.
    virtual int fromUCS(KtGePoint3d &out, const KtGePoint3d &point) const;
    /// The same for a vector (the origin not applied).
    virtual int fromUCS(KtGeVector3d &out, const KtGeVector3d &vector) const;
    /// The inverse of fromUCS; RTERROR also for a UCS whose axes are parallel.
    virtual int toUCS(KtGePoint3d &out, const KtGePoint3d &point) const;
    /// The inverse of fromUCS for a vector.
    virtual int toUCS(KtGeVector3d &out, const KtGeVector3d &vector) const;

    /// The value-returning forms do no work: an empty text, 0 or the origin.
    virtual TgString formatLinear(double value) const;
    virtual double unformatLinear(const TgString &text) const;
    virtual TgString formatAngle(double angle) const;
    virtual double unformatAngle(const TgString &text) const;
    virtual TgString formatPoint(const KtGePoint3d &point) const;
    virtual KtGePoint3d unformatPoint(const TgString &text) const;
    virtual KtGePoint3d toUCS(const KtGePoint3d &point) const;
    virtual KtGePoint3d fromUCS(const KtGePoint3d &point) const;
    virtual double toUserAngle(double angle) const;
    virtual double fromUserAngle(double angle) const;

    /// value in units (LUnits) at precision (0 to 30; outside taken as the nearest) with
    /// zeroFlags; unitMode 1 writes feet-inch and fraction texts in their input form. A
    /// magnitude above a unit's limit is written in scientific form; inches that round up to a
    /// whole foot are carried into the feet; a value that shows as zero has no sign. RTERROR,
    /// text unchanged, for another unit code. The separators are not used.
    static int formatL(TgString &text, double value, int units, int precision, int zeroFlags,
                       int unitMode, wchar_t separator1 = L'\0', wchar_t separator2 = L'\0');
    /// Decimal, feet-inch and fractional text ("5'6-1/2\"", "1 1/2", "1e3", "-1'6") read as
    /// inches. RTERROR, value unchanged, for text left over, a denominator that is not above
    /// 1e-10 or begins with "-", a number missing, or a result that is not finite.
    static int unformatL(double &value, const TgString &text);
    /// angle (radians) in units (AUnits) at precision with zeroFlags (decimal forms only);
    /// blanks puts a blank after the first and before the last letter of a bearing. A negative
    /// angle is written with "-" (as its bearing for kSurveyor); an angle that is not finite as
    /// the C library writes it; another unit code gives an empty text. Always RTNORM.
    static int formatA(TgString &text, double angle, int units, int precision, int zeroFlags,
                       int blanks, wchar_t separator = L'\0');
    /// _unformatA on a copy of text.
    static int unformatA(double &angle, const TgString &text, int units, bool normalize);
    /// Bearings ("N45dE", "NE", "S 10d W", "E", "W"), degrees with marks ("45d30'", "10'20\"",
    /// always degrees) or a number with an optional unit letter ("100g", "1.5r", "90d"; none:
    /// units decides). With normalize the angle is brought into 0 up to 2 pi and a leading
    /// "-" turns it into 2 pi minus that; without, "-" negates. RTERROR, angle 0, for text of
    /// no form.
    static int _unformatA(double &angle, TgString &text, int units, bool normalize);

    /// "BYLAYER", "BYBLOCK", "RGB:r,g,b" (true colour), the index (index and foreground), else
    /// empty.
    static TgString formatColor(const KtCmColor &color);
    /// Double quotes around text go and case is ignored: "BYLAYER", "BYBLOCK", "RGB:r,g,b"
    /// (each part 0 to 255; a bad red is 0, a bad green repeats red, a bad blue green), a
    /// colour name "RED" to "WHITE", or an index 0 to 256 before the first ","; anything else
    /// index 256.
    static KtCmColor unformatColor(const TgString &text);

    /// angle brought into 0 up to 2 pi (a negative one into 2 pi minus its magnitude's, so -2
    /// pi gives 2 pi).
    static double unsignedNormalizeAngle(double angle);
    /// The same for a non-negative angle; a negative one gives minus its magnitude's.
    static double signedNormalizeAngle(double angle);
    static double angleToDegree(double angle);
    static double angleToRadian(double angle);

    /// Blanks and "+" skipped, each "-" turning the sign, digits followed only by blanks, at
    /// most 2147483647 in magnitude, within minimum to maximum: value and RTNORM, else RTERROR
    /// and value unchanged.
    static int toInt(int &value, const TgString &text, int minimum, int maximum);

    /// value "%.*f" into buffer (size characters with the terminator; a longer text is cut)
    /// with the decimal zero rules of formatL; the length written, 0 for no buffer.
    static int formatDecimal(wchar_t *buffer, int size, double value, int precision, int zeroFlags);
    /// Skips one "+" at text; true (and skips it) when a "-" is there.
    static bool negative(const wchar_t *&text);
    /// A run of digits at text (which must start with a digit or "."): value and RTNORM, text
    /// past them; else RTERROR.
    static int integer(const wchar_t *&text, double &value);
    /// A decimal number with optional fraction and exponent at text: value and RTNORM, text past
    /// what was read; RTERROR and 0 when it does not start with a digit or ".".
    static int number(const wchar_t *&text, double &value);
    /// The rest of a feet-inch text at text after the number x: feet, inches and a fraction.
    /// value is x (made feet by an apostrophe) plus the inches read.
    static int parseNumber(const wchar_t *&text, double x, double &value);
    /// number, refusing a degree, minute or seconds mark where the number should start.
    static int numberForAngle(const wchar_t *&text, double &value);
    /// Degrees at text: a number with optional degree mark ("d", "D" or the degree sign),
    /// minutes (apostrophe) and seconds (double quote). marked tells whether any mark was read.
    static int angle(const wchar_t *&text, double &degrees, bool &marked);
};
