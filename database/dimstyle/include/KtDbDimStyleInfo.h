#pragma once

// The dimension variables (DIMxxx) as one plain value: style records, the drawing header and
// per-object overrides all keep their dimension settings in this form.

#include "KtCmColor.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbAuditInfo;
class KtDbDatabase;
class KtDbObject;

/// All 78 dimension variables with a getter, a checked setter and a default per measurement
/// system. A new set holds the imperial defaults; copies copy every variable. Object ids are
/// plain references into the drawing's tables, not ownership. A setter that rejects its value
/// leaves the variable unchanged and answers the status named at the variable; a setter without
/// a named status stores every value.
class PVDATABASE_EXPORT KtDbDimStyleInfo
{
public:
    KtDbDimStyleInfo();
    KtDbDimStyleInfo(const KtDbDimStyleInfo &other);
    KtDbDimStyleInfo &operator=(const KtDbDimStyleInfo &other);
    // Not virtual although setDefaultVar is: sets are held by value, never deleted through a
    // base pointer.
    ~KtDbDimStyleInfo();

    /// Sets all 78 variables to the defaults of the system (kEnglish imperial, anything else
    /// metric) without the setters' checks.
    virtual void setDefaultVar(KtDb::MeasurementValue measurement);

    /// Checks every variable of the set, in a fixed order, against the tables and ranges of db
    /// (its MEASUREMENT picks the fix values; imperial without db). Each bad value is one line
    /// of info naming owner (the style record; null for the drawing header) and, when info fixes
    /// errors, is reset in place with owner upgraded to write for the store. The status of the
    /// last bad variable: eFixedAllErrors or eLeftErrorsUnfixed, or a status a reference check
    /// passed on; eOk when all pass; eInvalidInput for a null info (nothing examined).
    Tavo::ErrorStatus auditDimInfo(KtDbAuditInfo *info, KtDbDatabase *db, KtDbObject *owner);

    /// Checks the DSTYLE override group in object's "ACAD" extended data: each value must fit
    /// the kind of its variable's code. A value of the wrong kind is reset to the variable's
    /// default; a broken group (value missing, no database for a reference) is removed, the
    /// rest of the "ACAD" data kept. The data is written back only when info fixes errors.
    /// eOk (nothing wrong, no object, no data), eFixedAllErrors or eLeftErrorsUnfixed.
    static Tavo::ErrorStatus auditDimOverrides(KtDbAuditInfo *info, KtDbObject *object);

    /// DIMADEC: decimal places of angular dimension text; eMustBe0to8 outside -1..8.
    short dimadec() const;
    Tavo::ErrorStatus setDimadec(short value);
    static short defValDimadec(KtDb::MeasurementValue measurement);

    /// DIMALT: alternate units shown.
    bool dimalt() const;
    Tavo::ErrorStatus setDimalt(bool value);
    static bool defValDimalt(KtDb::MeasurementValue measurement);

    /// DIMALTD: decimal places of alternate units; eMustBe0to8 outside 0..8.
    unsigned short dimaltd() const;
    Tavo::ErrorStatus setDimaltd(unsigned short value);
    static unsigned short defValDimaltd(KtDb::MeasurementValue measurement);

    /// DIMALTF: alternate unit scale factor; eMustBePositive at 0 or below.
    double dimaltf() const;
    Tavo::ErrorStatus setDimaltf(double value);
    static double defValDimaltf(KtDb::MeasurementValue measurement);

    /// DIMALTRND: rounding of alternate units; eMustBeNonNegative below 0.
    double dimaltrnd() const;
    Tavo::ErrorStatus setDimaltrnd(double value);
    static double defValDimaltrnd(KtDb::MeasurementValue measurement);

    /// DIMALTTD: decimal places of alternate tolerance values; eMustBe0to8 outside 0..8.
    short dimalttd() const;
    Tavo::ErrorStatus setDimalttd(short value);
    static short defValDimalttd(KtDb::MeasurementValue measurement);

    /// DIMALTTZ: zero suppression of alternate tolerance values; eMustBe1to15 outside 0..15.
    unsigned char dimalttz() const;
    Tavo::ErrorStatus setDimalttz(unsigned char value);
    static unsigned char defValDimalttz(KtDb::MeasurementValue measurement);

    /// DIMALTU: unit format of alternate units; eMustBe1to8 outside 1..8.
    short dimaltu() const;
    Tavo::ErrorStatus setDimaltu(short value);
    static short defValDimaltu(KtDb::MeasurementValue measurement);

    /// DIMALTZ: zero suppression of alternate unit values; eMustBe1to15 outside 0..15.
    unsigned char dimaltz() const;
    Tavo::ErrorStatus setDimaltz(unsigned char value);
    static unsigned char defValDimaltz(KtDb::MeasurementValue measurement);

    /// DIMAPOST: prefix and suffix of alternate dimension text.
    KtString dimapost() const;
    Tavo::ErrorStatus setDimapost(KtString value);
    static KtString defValDimapost(KtDb::MeasurementValue measurement);

    /// DIMASZ: arrowhead size; eMustBeNonNegative below 0.
    double dimasz() const;
    Tavo::ErrorStatus setDimasz(double value);
    static double defValDimasz(KtDb::MeasurementValue measurement);

    /// DIMATFIT: what moves outside the extension lines when space is short; eMustBe0to3 outside 0..3.
    short dimatfit() const;
    Tavo::ErrorStatus setDimatfit(short value);
    static short defValDimatfit(KtDb::MeasurementValue measurement);

    /// DIMAUNIT: angle format; eMustBe0to4 outside 0..4.
    short dimaunit() const;
    Tavo::ErrorStatus setDimaunit(short value);
    static short defValDimaunit(KtDb::MeasurementValue measurement);

    /// DIMAZIN: zero suppression of angular values; eMustBe0to3 outside 0..3.
    short dimazin() const;
    Tavo::ErrorStatus setDimazin(short value);
    static short defValDimazin(KtDb::MeasurementValue measurement);

    /// DIMBLK: arrowhead block of both ends; what ValidateDimBlock answers.
    KtDbHardPointerId dimblk() const;
    Tavo::ErrorStatus setDimblk(KtDbHardPointerId value);
    static KtDbHardPointerId defValDimblk(KtDb::MeasurementValue measurement);

    /// DIMBLK1: first arrowhead block when DIMSAH is on; what ValidateDimBlock answers.
    KtDbHardPointerId dimblk1() const;
    Tavo::ErrorStatus setDimblk1(KtDbHardPointerId value);
    static KtDbHardPointerId defValDimblk1(KtDb::MeasurementValue measurement);

    /// DIMBLK2: second arrowhead block when DIMSAH is on; what ValidateDimBlock answers.
    KtDbHardPointerId dimblk2() const;
    Tavo::ErrorStatus setDimblk2(KtDbHardPointerId value);
    static KtDbHardPointerId defValDimblk2(KtDb::MeasurementValue measurement);

    /// DIMCEN: centre mark size.
    double dimcen() const;
    Tavo::ErrorStatus setDimcen(double value);
    static double defValDimcen(KtDb::MeasurementValue measurement);

    /// DIMCLRD: dimension line colour; eBadColorIndex for a colour index above 256.
    KtCmColor dimclrd() const;
    Tavo::ErrorStatus setDimclrd(KtCmColor value);
    static KtCmColor defValDimclrd(KtDb::MeasurementValue measurement);

    /// DIMCLRE: extension line colour; eBadColorIndex for a colour index above 256.
    KtCmColor dimclre() const;
    Tavo::ErrorStatus setDimclre(KtCmColor value);
    static KtCmColor defValDimclre(KtDb::MeasurementValue measurement);

    /// DIMCLRT: text colour; eBadColorIndex for a colour index above 256.
    KtCmColor dimclrt() const;
    Tavo::ErrorStatus setDimclrt(KtCmColor value);
    static KtCmColor defValDimclrt(KtDb::MeasurementValue measurement);

    /// DIMDEC: decimal places of primary units; eMustBe0to8 outside 0..8.
    short dimdec() const;
    Tavo::ErrorStatus setDimdec(short value);
    static short defValDimdec(KtDb::MeasurementValue measurement);

    /// DIMDLE: dimension line extension past the extension lines; eMustBeNonNegative below 0.
    double dimdle() const;
    Tavo::ErrorStatus setDimdle(double value);
    static double defValDimdle(KtDb::MeasurementValue measurement);

    /// DIMDLI: spacing of baseline dimensions; eMustBeNonNegative below 0.
    double dimdli() const;
    Tavo::ErrorStatus setDimdli(double value);
    static double defValDimdli(KtDb::MeasurementValue measurement);

    /// DIMDSEP: decimal separator.
    short dimdsep() const;
    Tavo::ErrorStatus setDimdsep(short value);
    static short defValDimdsep(KtDb::MeasurementValue measurement);

    /// DIMEXE: extension line extension beyond the dimension line; eMustBeNonNegative below 0.
    double dimexe() const;
    Tavo::ErrorStatus setDimexe(double value);
    static double defValDimexe(KtDb::MeasurementValue measurement);

    /// DIMEXO: extension line offset from the origin points; eMustBeNonNegative below 0.
    double dimexo() const;
    Tavo::ErrorStatus setDimexo(double value);
    static double defValDimexo(KtDb::MeasurementValue measurement);

    /// DIMFRAC: fraction format; eMustBe0to2 outside 0..2.
    short dimfrac() const;
    Tavo::ErrorStatus setDimfrac(short value);
    static short defValDimfrac(KtDb::MeasurementValue measurement);

    /// DIMGAP: gap around the dimension text.
    double dimgap() const;
    Tavo::ErrorStatus setDimgap(double value);
    static double defValDimgap(KtDb::MeasurementValue measurement);

    /// DIMJUST: horizontal text position; eMustBe0to4 outside 0..4.
    unsigned short dimjust() const;
    Tavo::ErrorStatus setDimjust(unsigned short value);
    static unsigned short defValDimjust(KtDb::MeasurementValue measurement);

    /// DIMLDRBLK: leader arrowhead block; what ValidateDimBlock answers.
    KtDbHardPointerId dimldrblk() const;
    Tavo::ErrorStatus setDimldrblk(KtDbHardPointerId value);
    static KtDbHardPointerId defValDimldrblk(KtDb::MeasurementValue measurement);

    /// DIMLFAC: scale factor of linear measurements.
    double dimlfac() const;
    Tavo::ErrorStatus setDimlfac(double value);
    static double defValDimlfac(KtDb::MeasurementValue measurement);

    /// DIMLIM: limits generated as dimension text.
    bool dimlim() const;
    Tavo::ErrorStatus setDimlim(bool value);
    static bool defValDimlim(KtDb::MeasurementValue measurement);

    /// DIMLUNIT: unit format of linear dimensions; eMustBe1to6 outside 1..6.
    short dimlunit() const;
    Tavo::ErrorStatus setDimlunit(short value);
    static short defValDimlunit(KtDb::MeasurementValue measurement);

    /// DIMLWD: dimension line lineweight; eBadLineWeightValue unless a standard lineweight.
    KtDb::LineWeight dimlwd() const;
    Tavo::ErrorStatus setDimlwd(KtDb::LineWeight value);
    static KtDb::LineWeight defValDimlwd(KtDb::MeasurementValue measurement);

    /// DIMLWE: extension line lineweight; eBadLineWeightValue unless a standard lineweight.
    KtDb::LineWeight dimlwe() const;
    Tavo::ErrorStatus setDimlwe(KtDb::LineWeight value);
    static KtDb::LineWeight defValDimlwe(KtDb::MeasurementValue measurement);

    /// DIMPOST: prefix and suffix of the dimension text.
    KtString dimpost() const;
    Tavo::ErrorStatus setDimpost(KtString value);
    static KtString defValDimpost(KtDb::MeasurementValue measurement);

    /// DIMRND: rounding of measured distances; eMustBeNonNegative below 0.
    double dimrnd() const;
    Tavo::ErrorStatus setDimrnd(double value);
    static double defValDimrnd(KtDb::MeasurementValue measurement);

    /// DIMSAH: separate arrowhead blocks DIMBLK1 and DIMBLK2.
    bool dimsah() const;
    Tavo::ErrorStatus setDimsah(bool value);
    static bool defValDimsah(KtDb::MeasurementValue measurement);

    /// DIMSCALE: overall scale factor; eMustBeNonNegative below 0.
    double dimscale() const;
    Tavo::ErrorStatus setDimscale(double value);
    static double defValDimscale(KtDb::MeasurementValue measurement);

    /// DIMSD1: first dimension line suppressed.
    bool dimsd1() const;
    Tavo::ErrorStatus setDimsd1(bool value);
    static bool defValDimsd1(KtDb::MeasurementValue measurement);

    /// DIMSD2: second dimension line suppressed.
    bool dimsd2() const;
    Tavo::ErrorStatus setDimsd2(bool value);
    static bool defValDimsd2(KtDb::MeasurementValue measurement);

    /// DIMSE1: first extension line suppressed.
    bool dimse1() const;
    Tavo::ErrorStatus setDimse1(bool value);
    static bool defValDimse1(KtDb::MeasurementValue measurement);

    /// DIMSE2: second extension line suppressed.
    bool dimse2() const;
    Tavo::ErrorStatus setDimse2(bool value);
    static bool defValDimse2(KtDb::MeasurementValue measurement);

    /// DIMSOXD: dimension lines outside the extension lines suppressed.
    bool dimsoxd() const;
    Tavo::ErrorStatus setDimsoxd(bool value);
    static bool defValDimsoxd(KtDb::MeasurementValue measurement);

    /// DIMTAD: vertical text position; eMustBe0to4 outside 0..4.
    short dimtad() const;
    Tavo::ErrorStatus setDimtad(short value);
    static short defValDimtad(KtDb::MeasurementValue measurement);

    /// DIMTDEC: decimal places of tolerance values; eMustBe0to8 outside 0..8.
    short dimtdec() const;
    Tavo::ErrorStatus setDimtdec(short value);
    static short defValDimtdec(KtDb::MeasurementValue measurement);

    /// DIMTFAC: height factor of tolerance text.
    double dimtfac() const;
    Tavo::ErrorStatus setDimtfac(double value);
    static double defValDimtfac(KtDb::MeasurementValue measurement);

    /// DIMTIH: text inside the extension lines kept horizontal.
    bool dimtih() const;
    Tavo::ErrorStatus setDimtih(bool value);
    static bool defValDimtih(KtDb::MeasurementValue measurement);

    /// DIMTIX: text forced between the extension lines.
    bool dimtix() const;
    Tavo::ErrorStatus setDimtix(bool value);
    static bool defValDimtix(KtDb::MeasurementValue measurement);

    /// DIMTM: minus tolerance.
    double dimtm() const;
    Tavo::ErrorStatus setDimtm(double value);
    static double defValDimtm(KtDb::MeasurementValue measurement);

    /// DIMTMOVE: what happens when the text is moved; eMustBe0to2 outside 0..2.
    short dimtmove() const;
    Tavo::ErrorStatus setDimtmove(short value);
    static short defValDimtmove(KtDb::MeasurementValue measurement);

    /// DIMTOFL: dimension line drawn between the extension lines when the text is outside.
    bool dimtofl() const;
    Tavo::ErrorStatus setDimtofl(bool value);
    static bool defValDimtofl(KtDb::MeasurementValue measurement);

    /// DIMTOH: text outside the extension lines kept horizontal.
    bool dimtoh() const;
    Tavo::ErrorStatus setDimtoh(bool value);
    static bool defValDimtoh(KtDb::MeasurementValue measurement);

    /// DIMTOL: tolerances generated.
    bool dimtol() const;
    Tavo::ErrorStatus setDimtol(bool value);
    static bool defValDimtol(KtDb::MeasurementValue measurement);

    /// DIMTOLJ: vertical justification of tolerance values; eMustBe0to2 outside 0..2.
    unsigned char dimtolj() const;
    Tavo::ErrorStatus setDimtolj(unsigned char value);
    static unsigned char defValDimtolj(KtDb::MeasurementValue measurement);

    /// DIMTP: plus tolerance.
    double dimtp() const;
    Tavo::ErrorStatus setDimtp(double value);
    static double defValDimtp(KtDb::MeasurementValue measurement);

    /// DIMTSZ: size of oblique ticks drawn instead of arrowheads; eMustBeNonNegative below 0.
    double dimtsz() const;
    Tavo::ErrorStatus setDimtsz(double value);
    static double defValDimtsz(KtDb::MeasurementValue measurement);

    /// DIMTVP: vertical text position factor.
    double dimtvp() const;
    Tavo::ErrorStatus setDimtvp(double value);
    static double defValDimtvp(KtDb::MeasurementValue measurement);

    /// DIMTXSTY: text style; what ValidateTextStyle answers.
    KtDbHardPointerId dimtxsty() const;
    Tavo::ErrorStatus setDimtxsty(KtDbHardPointerId value);
    static KtDbHardPointerId defValDimtxsty(KtDb::MeasurementValue measurement);

    /// DIMTXT: text height.
    double dimtxt() const;
    Tavo::ErrorStatus setDimtxt(double value);
    static double defValDimtxt(KtDb::MeasurementValue measurement);

    /// DIMTZIN: zero suppression of tolerance values; eMustBe1to15 outside 0..15.
    unsigned char dimtzin() const;
    Tavo::ErrorStatus setDimtzin(unsigned char value);
    static unsigned char defValDimtzin(KtDb::MeasurementValue measurement);

    /// DIMUPT: user-positioned text also places the dimension line.
    bool dimupt() const;
    Tavo::ErrorStatus setDimupt(bool value);
    static bool defValDimupt(KtDb::MeasurementValue measurement);

    /// DIMZIN: zero suppression of primary unit values; eMustBe1to15 outside 0..15.
    unsigned char dimzin() const;
    Tavo::ErrorStatus setDimzin(unsigned char value);
    static unsigned char defValDimzin(KtDb::MeasurementValue measurement);

    /// DIMFXL: fixed extension line length.
    double dimfxlen() const;
    Tavo::ErrorStatus setDimfxlen(double value);
    static double defValDimfxlen(KtDb::MeasurementValue measurement);

    /// DIMFXLON: fixed extension line length in use.
    bool dimfxlenOn() const;
    Tavo::ErrorStatus setDimfxlenOn(bool value);
    static bool defValDimfxlenOn(KtDb::MeasurementValue measurement);

    /// DIMJOGANG: jog angle of jogged radius dimensions, radians; eInvalidInput outside 5..90 degrees.
    double dimjogang() const;
    Tavo::ErrorStatus setDimjogang(double value);
    static double defValDimjogang(KtDb::MeasurementValue measurement);

    /// DIMTFILL: text background fill mode; eMustBe0to2 outside 0..2.
    short dimtfill() const;
    Tavo::ErrorStatus setDimtfill(short value);
    static short defValDimtfill(KtDb::MeasurementValue measurement);

    /// DIMTFILLCLR: text background fill colour.
    KtCmColor dimtfillclr() const;
    Tavo::ErrorStatus setDimtfillclr(KtCmColor value);
    static KtCmColor defValDimtfillclr(KtDb::MeasurementValue measurement);

    /// DIMARCSYM: placement of the arc length symbol; eMustBe0to2 outside 0..2.
    short dimarcsym() const;
    Tavo::ErrorStatus setDimarcsym(short value);
    static short defValDimarcsym(KtDb::MeasurementValue measurement);

    /// DIMLTYPE: dimension line linetype; what ValidateLinetype answers.
    KtDbHardPointerId dimltype() const;
    Tavo::ErrorStatus setDimltype(KtDbHardPointerId value);
    static KtDbHardPointerId defValDimltype(KtDb::MeasurementValue measurement);

    /// DIMLTEX1: linetype of the first extension line; what ValidateLinetype answers.
    KtDbHardPointerId dimltex1() const;
    Tavo::ErrorStatus setDimltex1(KtDbHardPointerId value);
    static KtDbHardPointerId defValDimltex1(KtDb::MeasurementValue measurement);

    /// DIMTXTDIRECTION: reading direction of the dimension text.
    bool dimtxtdirection() const;
    Tavo::ErrorStatus setDimtxtdirection(bool value);
    static bool defValDimtxtdirection(KtDb::MeasurementValue measurement);

    /// DIMMZF: sub-unit factor for values below one unit.
    double dimmzf() const;
    Tavo::ErrorStatus setDimmzf(double value);
    static double defValDimmzf(KtDb::MeasurementValue measurement);

    /// DIMMZS: sub-unit suffix for values below one unit.
    KtString dimmzs() const;
    Tavo::ErrorStatus setDimmzs(KtString value);
    static KtString defValDimmzs(KtDb::MeasurementValue measurement);

    /// DIMALTMZF: sub-unit factor of alternate units.
    double dimaltmzf() const;
    Tavo::ErrorStatus setDimaltmzf(double value);
    static double defValDimaltmzf(KtDb::MeasurementValue measurement);

    /// DIMALTMZS: sub-unit suffix of alternate units.
    KtString dimaltmzs() const;
    Tavo::ErrorStatus setDimaltmzs(KtString value);
    static KtString defValDimaltmzs(KtDb::MeasurementValue measurement);

    /// DIMLTEX2: linetype of the second extension line; what ValidateLinetype answers.
    KtDbHardPointerId dimltex2() const;
    Tavo::ErrorStatus setDimltex2(KtDbHardPointerId value);
    static KtDbHardPointerId defValDimltex2(KtDb::MeasurementValue measurement);

    // The imperial defaults.
    static constexpr short defDimadec = 0;
    static constexpr bool defDimalt = false;
    static constexpr unsigned short defDimaltd = 2;
    static constexpr double defDimaltf = 25.4;
    static constexpr double defDimaltrnd = 0.0;
    static constexpr short defDimalttd = 2;
    static constexpr unsigned char defDimalttz = 0;
    static constexpr short defDimaltu = 2;
    static constexpr unsigned char defDimaltz = 0;
    static const KtString defDimapost;
    static constexpr double defDimasz = 0.18;
    static constexpr short defDimatfit = 3;
    static constexpr short defDimaunit = 0;
    static constexpr short defDimazin = 0;
    static const KtDbHardPointerId defDimblk;
    static const KtDbHardPointerId defDimblk1;
    static const KtDbHardPointerId defDimblk2;
    static constexpr double defDimcen = 0.09;
    static const KtCmColor defDimclrd;
    static const KtCmColor defDimclre;
    static const KtCmColor defDimclrt;
    static constexpr short defDimdec = 4;
    static constexpr double defDimdle = 0.0;
    static constexpr double defDimdli = 0.38;
    static constexpr short defDimdsep = L'.';
    static constexpr double defDimexe = 0.18;
    static constexpr double defDimexo = 0.0625;
    static constexpr short defDimfrac = 0;
    static constexpr double defDimgap = 0.09;
    static constexpr unsigned short defDimjust = 0;
    static const KtDbHardPointerId defDimldrblk;
    static constexpr double defDimlfac = 1.0;
    static constexpr bool defDimlim = false;
    static constexpr short defDimlunit = 2;
    static constexpr KtDb::LineWeight defDimlwd = KtDb::kLnWtByBlock;
    static constexpr KtDb::LineWeight defDimlwe = KtDb::kLnWtByBlock;
    static const KtString defDimpost;
    static constexpr double defDimrnd = 0.0;
    static constexpr bool defDimsah = false;
    static constexpr double defDimscale = 1.0;
    static constexpr bool defDimsd1 = false;
    static constexpr bool defDimsd2 = false;
    static constexpr bool defDimse1 = false;
    static constexpr bool defDimse2 = false;
    static constexpr bool defDimsoxd = false;
    static constexpr short defDimtad = 0;
    static constexpr short defDimtdec = 4;
    static constexpr double defDimtfac = 1.0;
    static constexpr bool defDimtih = true;
    static constexpr bool defDimtix = false;
    static constexpr double defDimtm = 0.0;
    static constexpr short defDimtmove = 0;
    static constexpr bool defDimtofl = false;
    static constexpr bool defDimtoh = true;
    static constexpr bool defDimtol = false;
    static constexpr unsigned char defDimtolj = 1;
    static constexpr double defDimtp = 0.0;
    static constexpr double defDimtsz = 0.0;
    static constexpr double defDimtvp = 0.0;
    static const KtDbHardPointerId defDimtxsty;
    static constexpr double defDimtxt = 0.18;
    static constexpr unsigned char defDimtzin = 0;
    static constexpr bool defDimupt = false;
    static constexpr unsigned char defDimzin = 0;
    static constexpr double defDimfxlen = 1.0;
    static constexpr bool defDimfxlenOn = false;
    static constexpr double defDimjogang = 0.7853981633974483;
    static constexpr short defDimtfill = 0;
    static const KtCmColor defDimtfillclr;
    static constexpr short defDimarcsym = 0;
    static const KtDbHardPointerId defDimltype;
    static const KtDbHardPointerId defDimltex1;
    static constexpr bool defDimtxtdirection = false;
    static constexpr double defDimmzf = 100.0;
    static const KtString defDimmzs;
    static constexpr double defDimaltmzf = 100.0;
    static const KtString defDimaltmzs;
    static const KtDbHardPointerId defDimltex2;

private:
    // The drawing header hands the address of a field to the undo recorder before the field's
    // setter stores a new value.
    friend class KtDbHeaderVar;
    // Readers that must keep a file's value as found, for the audit to report, store through it.
    friend class KtDbDimStyleInfoAccess;

    void assignDefaults(KtDb::MeasurementValue measurement);

    // 8-bit and 16-bit values are kept widened to 32 bits; getters give back the low bits.
    double m_dimscale;
    double m_dimasz;
    double m_dimexo;
    double m_dimdli;
    double m_dimexe;
    double m_dimrnd;
    double m_dimdle;
    double m_dimtp;
    double m_dimtm;
    double m_dimtxt;
    double m_dimcen;
    double m_dimtsz;
    double m_dimaltf;
    double m_dimlfac;
    double m_dimtvp;
    double m_dimtfac;
    double m_dimgap;
    double m_dimaltrnd;
    double m_dimjogang;
    double m_dimaltmzf;
    double m_dimfxlen;
    double m_dimmzf;
    KtCmColor m_dimclrd;
    KtCmColor m_dimclre;
    KtCmColor m_dimclrt;
    KtCmColor m_dimtfillclr;
    std::int32_t m_dimtad;
    std::int32_t m_dimtolj;
    std::int32_t m_dimaltd;
    std::int32_t m_dimzin;
    std::int32_t m_dimjust;
    std::int32_t m_dimtzin;
    std::int32_t m_dimaltz;
    std::int32_t m_dimalttz;
    std::int32_t m_dimaunit;
    std::int32_t m_dimdec;
    std::int32_t m_dimtdec;
    std::int32_t m_dimaltu;
    std::int32_t m_dimalttd;
    std::int32_t m_dimadec;
    std::int32_t m_dimazin;
    std::int32_t m_dimatfit;
    std::int32_t m_dimfrac;
    std::int32_t m_dimlunit;
    std::int32_t m_dimtmove;
    std::int32_t m_dimarcsym;
    std::int32_t m_dimtfill;
    KtString m_dimapost;
    KtString m_dimpost;
    KtString m_dimmzs;
    KtString m_dimaltmzs;
    KtDbHardPointerId m_dimtxsty;
    KtDbHardPointerId m_dimltex1;
    KtDbHardPointerId m_dimltex2;
    KtDbHardPointerId m_dimltype;
    KtDbHardPointerId m_dimblk;
    KtDbHardPointerId m_dimblk1;
    KtDbHardPointerId m_dimblk2;
    KtDbHardPointerId m_dimldrblk;
    KtDb::LineWeight m_dimlwd;
    KtDb::LineWeight m_dimlwe;
    std::int32_t m_dimdsep;
    bool m_dimtol;
    bool m_dimlim;
    bool m_dimtih;
    bool m_dimtoh;
    bool m_dimse1;
    bool m_dimse2;
    bool m_dimupt;
    bool m_dimalt;
    bool m_dimtofl;
    bool m_dimsah;
    bool m_dimtix;
    bool m_dimsoxd;
    bool m_dimsd1;
    bool m_dimsd2;
    bool m_dimfxlenOn;
    bool m_dimtxtdirection;
};

/// A new colour whose method is ByBlock.
PVDATABASE_EXPORT KtCmColor getByBlockColor();
/// A new colour whose method is ByLayer.
PVDATABASE_EXPORT KtCmColor getByLayerColor();
