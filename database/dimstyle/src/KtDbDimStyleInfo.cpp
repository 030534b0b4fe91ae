// The dimension variables: storage, checks and the two default sets.

#include "KtDbDimStyleInfo.h"

#include "KtGiLineAttrUtils.h"
#include "KtSysVarValidator.h"

namespace {

// DIMJOGANG bounds, 5 and 90 degrees in radians; both ends are accepted.
constexpr double kDimJogAngleMin = 0.08726646259971647;
constexpr double kDimJogAngleMax = 1.5707963267948966;

bool isDimStyleLineWeight(KtDb::LineWeight weight)
{
    // The table search looks at the low 16 bits only; reading the entry back rejects values
    // that merely share them with a standard weight.
    const int index = KtGiLineAttrUtils::ktgiLineWeightToIndex(weight);
    return index >= 0
           && KtGiLineAttrUtils::ktgiIndexToLineWeight(static_cast<signed char>(index)) == weight;
}

} // namespace

KtCmColor getByBlockColor()
{
    KtCmColor colour;
    (void)colour.setColorIndex(0);
    return colour;
}

KtCmColor getByLayerColor()
{
    KtCmColor colour;
    (void)colour.setColorIndex(256);
    return colour;
}

// Built when the library loads. The defVal functions build their values afresh instead of
// copying these, so that objects built during another file's static initialisation get
// defaults too.
const KtString KtDbDimStyleInfo::defDimapost = KtString();
const KtDbHardPointerId KtDbDimStyleInfo::defDimblk = KtDbHardPointerId();
const KtDbHardPointerId KtDbDimStyleInfo::defDimblk1 = KtDbHardPointerId();
const KtDbHardPointerId KtDbDimStyleInfo::defDimblk2 = KtDbHardPointerId();
const KtCmColor KtDbDimStyleInfo::defDimclrd = getByBlockColor();
const KtCmColor KtDbDimStyleInfo::defDimclre = getByBlockColor();
const KtCmColor KtDbDimStyleInfo::defDimclrt = getByBlockColor();
const KtDbHardPointerId KtDbDimStyleInfo::defDimldrblk = KtDbHardPointerId();
const KtString KtDbDimStyleInfo::defDimpost = KtString();
const KtDbHardPointerId KtDbDimStyleInfo::defDimtxsty = KtDbHardPointerId();
const KtCmColor KtDbDimStyleInfo::defDimtfillclr = getByBlockColor();
const KtDbHardPointerId KtDbDimStyleInfo::defDimltype = KtDbHardPointerId();
const KtDbHardPointerId KtDbDimStyleInfo::defDimltex1 = KtDbHardPointerId();
const KtString KtDbDimStyleInfo::defDimmzs = KtString();
const KtString KtDbDimStyleInfo::defDimaltmzs = KtString();
const KtDbHardPointerId KtDbDimStyleInfo::defDimltex2 = KtDbHardPointerId();

KtDbDimStyleInfo::KtDbDimStyleInfo()
{
    assignDefaults(KtDb::kEnglish);
}

KtDbDimStyleInfo::KtDbDimStyleInfo(const KtDbDimStyleInfo &other) = default;

KtDbDimStyleInfo &KtDbDimStyleInfo::operator=(const KtDbDimStyleInfo &other)
{
    if (this == &other)
        return *this;
    m_dimscale = other.m_dimscale;
    m_dimasz = other.m_dimasz;
    m_dimexo = other.m_dimexo;
    m_dimdli = other.m_dimdli;
    m_dimexe = other.m_dimexe;
    m_dimrnd = other.m_dimrnd;
    m_dimdle = other.m_dimdle;
    m_dimtp = other.m_dimtp;
    m_dimtm = other.m_dimtm;
    m_dimtxt = other.m_dimtxt;
    m_dimcen = other.m_dimcen;
    m_dimtsz = other.m_dimtsz;
    m_dimaltf = other.m_dimaltf;
    m_dimlfac = other.m_dimlfac;
    m_dimtvp = other.m_dimtvp;
    m_dimtfac = other.m_dimtfac;
    m_dimgap = other.m_dimgap;
    m_dimaltrnd = other.m_dimaltrnd;
    m_dimjogang = other.m_dimjogang;
    m_dimaltmzf = other.m_dimaltmzf;
    m_dimfxlen = other.m_dimfxlen;
    m_dimmzf = other.m_dimmzf;
    m_dimclrd = other.m_dimclrd;
    m_dimclre = other.m_dimclre;
    m_dimclrt = other.m_dimclrt;
    m_dimtfillclr = other.m_dimtfillclr;
    m_dimtad = other.m_dimtad;
    m_dimtolj = other.m_dimtolj;
    m_dimaltd = other.m_dimaltd;
    m_dimzin = other.m_dimzin;
    m_dimjust = other.m_dimjust;
    m_dimtzin = other.m_dimtzin;
    m_dimaltz = other.m_dimaltz;
    m_dimalttz = other.m_dimalttz;
    m_dimaunit = other.m_dimaunit;
    m_dimdec = other.m_dimdec;
    m_dimtdec = other.m_dimtdec;
    m_dimaltu = other.m_dimaltu;
    m_dimalttd = other.m_dimalttd;
    m_dimadec = other.m_dimadec;
    m_dimazin = other.m_dimazin;
    m_dimatfit = other.m_dimatfit;
    m_dimfrac = other.m_dimfrac;
    m_dimlunit = other.m_dimlunit;
    m_dimtmove = other.m_dimtmove;
    m_dimarcsym = other.m_dimarcsym;
    m_dimtfill = other.m_dimtfill;
    m_dimapost = other.m_dimapost;
    m_dimpost = other.m_dimpost;
    m_dimmzs = other.m_dimmzs;
    m_dimaltmzs = other.m_dimaltmzs;
    m_dimtxsty = other.m_dimtxsty;
    m_dimltex1 = other.m_dimltex1;
    m_dimltex2 = other.m_dimltex2;
    m_dimltype = other.m_dimltype;
    m_dimblk = other.m_dimblk;
    m_dimblk1 = other.m_dimblk1;
    m_dimblk2 = other.m_dimblk2;
    m_dimldrblk = other.m_dimldrblk;
    m_dimlwd = other.m_dimlwd;
    m_dimlwe = other.m_dimlwe;
    m_dimdsep = other.m_dimdsep;
    m_dimtol = other.m_dimtol;
    m_dimlim = other.m_dimlim;
    m_dimtih = other.m_dimtih;
    m_dimtoh = other.m_dimtoh;
    m_dimse1 = other.m_dimse1;
    m_dimse2 = other.m_dimse2;
    m_dimupt = other.m_dimupt;
    m_dimalt = other.m_dimalt;
    m_dimtofl = other.m_dimtofl;
    m_dimsah = other.m_dimsah;
    m_dimtix = other.m_dimtix;
    m_dimsoxd = other.m_dimsoxd;
    m_dimsd1 = other.m_dimsd1;
    m_dimsd2 = other.m_dimsd2;
    m_dimfxlenOn = other.m_dimfxlenOn;
    m_dimtxtdirection = other.m_dimtxtdirection;
    return *this;
}

KtDbDimStyleInfo::~KtDbDimStyleInfo() = default;

void KtDbDimStyleInfo::setDefaultVar(KtDb::MeasurementValue measurement)
{
    assignDefaults(measurement);
}

void KtDbDimStyleInfo::assignDefaults(KtDb::MeasurementValue measurement)
{
    m_dimadec = defValDimadec(measurement);
    m_dimalt = defValDimalt(measurement);
    m_dimaltd = defValDimaltd(measurement);
    m_dimaltf = defValDimaltf(measurement);
    m_dimaltrnd = defValDimaltrnd(measurement);
    m_dimalttd = defValDimalttd(measurement);
    m_dimalttz = defValDimalttz(measurement);
    m_dimaltu = defValDimaltu(measurement);
    m_dimaltz = defValDimaltz(measurement);
    m_dimapost = defValDimapost(measurement);
    m_dimasz = defValDimasz(measurement);
    m_dimatfit = defValDimatfit(measurement);
    m_dimaunit = defValDimaunit(measurement);
    m_dimazin = defValDimazin(measurement);
    m_dimblk = defValDimblk(measurement);
    m_dimblk1 = defValDimblk1(measurement);
    m_dimblk2 = defValDimblk2(measurement);
    m_dimcen = defValDimcen(measurement);
    m_dimclrd = defValDimclrd(measurement);
    m_dimclre = defValDimclre(measurement);
    m_dimclrt = defValDimclrt(measurement);
    m_dimdec = defValDimdec(measurement);
    m_dimdle = defValDimdle(measurement);
    m_dimdli = defValDimdli(measurement);
    m_dimdsep = defValDimdsep(measurement);
    m_dimexe = defValDimexe(measurement);
    m_dimexo = defValDimexo(measurement);
    m_dimfrac = defValDimfrac(measurement);
    m_dimgap = defValDimgap(measurement);
    m_dimjust = defValDimjust(measurement);
    m_dimldrblk = defValDimldrblk(measurement);
    m_dimlfac = defValDimlfac(measurement);
    m_dimlim = defValDimlim(measurement);
    m_dimlunit = defValDimlunit(measurement);
    m_dimlwd = defValDimlwd(measurement);
    m_dimlwe = defValDimlwe(measurement);
    m_dimpost = defValDimpost(measurement);
    m_dimrnd = defValDimrnd(measurement);
    m_dimsah = defValDimsah(measurement);
    m_dimscale = defValDimscale(measurement);
    m_dimsd1 = defValDimsd1(measurement);
    m_dimsd2 = defValDimsd2(measurement);
    m_dimse1 = defValDimse1(measurement);
    m_dimse2 = defValDimse2(measurement);
    m_dimsoxd = defValDimsoxd(measurement);
    m_dimtad = defValDimtad(measurement);
    m_dimtdec = defValDimtdec(measurement);
    m_dimtfac = defValDimtfac(measurement);
    m_dimtih = defValDimtih(measurement);
    m_dimtix = defValDimtix(measurement);
    m_dimtm = defValDimtm(measurement);
    m_dimtmove = defValDimtmove(measurement);
    m_dimtofl = defValDimtofl(measurement);
    m_dimtoh = defValDimtoh(measurement);
    m_dimtol = defValDimtol(measurement);
    m_dimtolj = defValDimtolj(measurement);
    m_dimtp = defValDimtp(measurement);
    m_dimtsz = defValDimtsz(measurement);
    m_dimtvp = defValDimtvp(measurement);
    m_dimtxsty = defValDimtxsty(measurement);
    m_dimtxt = defValDimtxt(measurement);
    m_dimtzin = defValDimtzin(measurement);
    m_dimupt = defValDimupt(measurement);
    m_dimzin = defValDimzin(measurement);
    m_dimfxlen = defValDimfxlen(measurement);
    m_dimfxlenOn = defValDimfxlenOn(measurement);
    m_dimjogang = defValDimjogang(measurement);
    m_dimtfill = defValDimtfill(measurement);
    m_dimtfillclr = defValDimtfillclr(measurement);
    m_dimarcsym = defValDimarcsym(measurement);
    m_dimltype = defValDimltype(measurement);
    m_dimltex1 = defValDimltex1(measurement);
    m_dimtxtdirection = defValDimtxtdirection(measurement);
    m_dimmzf = defValDimmzf(measurement);
    m_dimmzs = defValDimmzs(measurement);
    m_dimaltmzf = defValDimaltmzf(measurement);
    m_dimaltmzs = defValDimaltmzs(measurement);
    m_dimltex2 = defValDimltex2(measurement);
}

short KtDbDimStyleInfo::dimadec() const
{
    return static_cast<short>(m_dimadec);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimadec(short value)
{
    if (static_cast<unsigned short>(value + 1) > 9)
        return Tavo::eMustBe0to8;
    m_dimadec = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimadec(KtDb::MeasurementValue measurement)
{
    return defDimadec;
}

bool KtDbDimStyleInfo::dimalt() const
{
    return m_dimalt;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimalt(bool value)
{
    m_dimalt = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimalt(KtDb::MeasurementValue measurement)
{
    return defDimalt;
}

unsigned short KtDbDimStyleInfo::dimaltd() const
{
    return static_cast<unsigned short>(m_dimaltd);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimaltd(unsigned short value)
{
    if (static_cast<unsigned short>(value) > 8)
        return Tavo::eMustBe0to8;
    m_dimaltd = value;
    return Tavo::eOk;
}

unsigned short KtDbDimStyleInfo::defValDimaltd(KtDb::MeasurementValue measurement)
{
    return static_cast<unsigned short>(measurement == KtDb::kEnglish ? 2 : 3);
}

double KtDbDimStyleInfo::dimaltf() const
{
    return m_dimaltf;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimaltf(double value)
{
    if (value <= 0.0)
        return Tavo::eMustBePositive;
    m_dimaltf = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimaltf(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? 25.4 : 0.03937007874016;
}

double KtDbDimStyleInfo::dimaltrnd() const
{
    return m_dimaltrnd;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimaltrnd(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimaltrnd = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimaltrnd(KtDb::MeasurementValue measurement)
{
    return defDimaltrnd;
}

short KtDbDimStyleInfo::dimalttd() const
{
    return static_cast<short>(m_dimalttd);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimalttd(short value)
{
    if (static_cast<unsigned short>(value) > 8)
        return Tavo::eMustBe0to8;
    m_dimalttd = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimalttd(KtDb::MeasurementValue measurement)
{
    return static_cast<short>(measurement == KtDb::kEnglish ? 2 : 3);
}

unsigned char KtDbDimStyleInfo::dimalttz() const
{
    return static_cast<unsigned char>(m_dimalttz);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimalttz(unsigned char value)
{
    if (value > 15)
        return Tavo::eMustBe1to15;
    m_dimalttz = value;
    return Tavo::eOk;
}

unsigned char KtDbDimStyleInfo::defValDimalttz(KtDb::MeasurementValue measurement)
{
    return defDimalttz;
}

short KtDbDimStyleInfo::dimaltu() const
{
    return static_cast<short>(m_dimaltu);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimaltu(short value)
{
    if (static_cast<unsigned short>(value - 1) > 7)
        return Tavo::eMustBe1to8;
    m_dimaltu = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimaltu(KtDb::MeasurementValue measurement)
{
    return defDimaltu;
}

unsigned char KtDbDimStyleInfo::dimaltz() const
{
    return static_cast<unsigned char>(m_dimaltz);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimaltz(unsigned char value)
{
    if (value > 15)
        return Tavo::eMustBe1to15;
    m_dimaltz = value;
    return Tavo::eOk;
}

unsigned char KtDbDimStyleInfo::defValDimaltz(KtDb::MeasurementValue measurement)
{
    return defDimaltz;
}

KtString KtDbDimStyleInfo::dimapost() const
{
    return m_dimapost;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimapost(KtString value)
{
    m_dimapost = value;
    return Tavo::eOk;
}

KtString KtDbDimStyleInfo::defValDimapost(KtDb::MeasurementValue measurement)
{
    return KtString();
}

double KtDbDimStyleInfo::dimasz() const
{
    return m_dimasz;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimasz(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimasz = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimasz(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? 0.18 : 2.5;
}

short KtDbDimStyleInfo::dimatfit() const
{
    return static_cast<short>(m_dimatfit);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimatfit(short value)
{
    if (static_cast<unsigned short>(value) > 3)
        return Tavo::eMustBe0to3;
    m_dimatfit = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimatfit(KtDb::MeasurementValue measurement)
{
    return defDimatfit;
}

short KtDbDimStyleInfo::dimaunit() const
{
    return static_cast<short>(m_dimaunit);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimaunit(short value)
{
    if (static_cast<unsigned short>(value) > 4)
        return Tavo::eMustBe0to4;
    m_dimaunit = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimaunit(KtDb::MeasurementValue measurement)
{
    return defDimaunit;
}

short KtDbDimStyleInfo::dimazin() const
{
    return static_cast<short>(m_dimazin);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimazin(short value)
{
    if (static_cast<unsigned short>(value) > 3)
        return Tavo::eMustBe0to3;
    m_dimazin = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimazin(KtDb::MeasurementValue measurement)
{
    return defDimazin;
}

KtDbHardPointerId KtDbDimStyleInfo::dimblk() const
{
    return m_dimblk;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimblk(KtDbHardPointerId value)
{
    KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"blk\"", value);
    const Tavo::ErrorStatus es = validator.ValidateDimBlock();
    if (es != Tavo::eOk)
        return es;
    m_dimblk = value;
    return Tavo::eOk;
}

KtDbHardPointerId KtDbDimStyleInfo::defValDimblk(KtDb::MeasurementValue measurement)
{
    return KtDbHardPointerId();
}

KtDbHardPointerId KtDbDimStyleInfo::dimblk1() const
{
    return m_dimblk1;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimblk1(KtDbHardPointerId value)
{
    KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"blk1\"", value);
    const Tavo::ErrorStatus es = validator.ValidateDimBlock();
    if (es != Tavo::eOk)
        return es;
    m_dimblk1 = value;
    return Tavo::eOk;
}

KtDbHardPointerId KtDbDimStyleInfo::defValDimblk1(KtDb::MeasurementValue measurement)
{
    return KtDbHardPointerId();
}

KtDbHardPointerId KtDbDimStyleInfo::dimblk2() const
{
    return m_dimblk2;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimblk2(KtDbHardPointerId value)
{
    KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"blk2\"", value);
    const Tavo::ErrorStatus es = validator.ValidateDimBlock();
    if (es != Tavo::eOk)
        return es;
    m_dimblk2 = value;
    return Tavo::eOk;
}

KtDbHardPointerId KtDbDimStyleInfo::defValDimblk2(KtDb::MeasurementValue measurement)
{
    return KtDbHardPointerId();
}

double KtDbDimStyleInfo::dimcen() const
{
    return m_dimcen;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimcen(double value)
{
    m_dimcen = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimcen(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? 0.09 : 2.5;
}

KtCmColor KtDbDimStyleInfo::dimclrd() const
{
    return m_dimclrd;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimclrd(KtCmColor value)
{
    if (value.colorIndex() >= 257)
        return Tavo::eBadColorIndex;
    m_dimclrd = value;
    return Tavo::eOk;
}

KtCmColor KtDbDimStyleInfo::defValDimclrd(KtDb::MeasurementValue measurement)
{
    return getByBlockColor();
}

KtCmColor KtDbDimStyleInfo::dimclre() const
{
    return m_dimclre;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimclre(KtCmColor value)
{
    if (value.colorIndex() >= 257)
        return Tavo::eBadColorIndex;
    m_dimclre = value;
    return Tavo::eOk;
}

KtCmColor KtDbDimStyleInfo::defValDimclre(KtDb::MeasurementValue measurement)
{
    return getByBlockColor();
}

KtCmColor KtDbDimStyleInfo::dimclrt() const
{
    return m_dimclrt;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimclrt(KtCmColor value)
{
    if (value.colorIndex() >= 257)
        return Tavo::eBadColorIndex;
    m_dimclrt = value;
    return Tavo::eOk;
}

KtCmColor KtDbDimStyleInfo::defValDimclrt(KtDb::MeasurementValue measurement)
{
    return getByBlockColor();
}

short KtDbDimStyleInfo::dimdec() const
{
    return static_cast<short>(m_dimdec);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimdec(short value)
{
    if (static_cast<unsigned short>(value) > 8)
        return Tavo::eMustBe0to8;
    m_dimdec = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimdec(KtDb::MeasurementValue measurement)
{
    return static_cast<short>(measurement == KtDb::kEnglish ? 4 : 2);
}

double KtDbDimStyleInfo::dimdle() const
{
    return m_dimdle;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimdle(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimdle = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimdle(KtDb::MeasurementValue measurement)
{
    return defDimdle;
}

double KtDbDimStyleInfo::dimdli() const
{
    return m_dimdli;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimdli(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimdli = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimdli(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? 0.38 : 3.75;
}

short KtDbDimStyleInfo::dimdsep() const
{
    return static_cast<short>(m_dimdsep);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimdsep(short value)
{
    m_dimdsep = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimdsep(KtDb::MeasurementValue measurement)
{
    return static_cast<short>(measurement == KtDb::kEnglish ? L'.' : L',');
}

double KtDbDimStyleInfo::dimexe() const
{
    return m_dimexe;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimexe(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimexe = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimexe(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? 0.18 : 1.25;
}

double KtDbDimStyleInfo::dimexo() const
{
    return m_dimexo;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimexo(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimexo = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimexo(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? 0.0625 : 0.625;
}

short KtDbDimStyleInfo::dimfrac() const
{
    return static_cast<short>(m_dimfrac);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimfrac(short value)
{
    if (static_cast<unsigned short>(value) > 2)
        return Tavo::eMustBe0to2;
    m_dimfrac = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimfrac(KtDb::MeasurementValue measurement)
{
    return defDimfrac;
}

double KtDbDimStyleInfo::dimgap() const
{
    return m_dimgap;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimgap(double value)
{
    m_dimgap = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimgap(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? 0.09 : 0.625;
}

unsigned short KtDbDimStyleInfo::dimjust() const
{
    return static_cast<unsigned short>(m_dimjust);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimjust(unsigned short value)
{
    if (static_cast<unsigned short>(value) > 4)
        return Tavo::eMustBe0to4;
    m_dimjust = value;
    return Tavo::eOk;
}

unsigned short KtDbDimStyleInfo::defValDimjust(KtDb::MeasurementValue measurement)
{
    return defDimjust;
}

KtDbHardPointerId KtDbDimStyleInfo::dimldrblk() const
{
    return m_dimldrblk;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimldrblk(KtDbHardPointerId value)
{
    KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"ldrblk\"", value);
    const Tavo::ErrorStatus es = validator.ValidateDimBlock();
    if (es != Tavo::eOk)
        return es;
    m_dimldrblk = value;
    return Tavo::eOk;
}

KtDbHardPointerId KtDbDimStyleInfo::defValDimldrblk(KtDb::MeasurementValue measurement)
{
    return KtDbHardPointerId();
}

double KtDbDimStyleInfo::dimlfac() const
{
    return m_dimlfac;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimlfac(double value)
{
    m_dimlfac = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimlfac(KtDb::MeasurementValue measurement)
{
    return defDimlfac;
}

bool KtDbDimStyleInfo::dimlim() const
{
    return m_dimlim;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimlim(bool value)
{
    m_dimlim = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimlim(KtDb::MeasurementValue measurement)
{
    return defDimlim;
}

short KtDbDimStyleInfo::dimlunit() const
{
    return static_cast<short>(m_dimlunit);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimlunit(short value)
{
    if (static_cast<unsigned short>(value - 1) > 5)
        return Tavo::eMustBe1to6;
    m_dimlunit = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimlunit(KtDb::MeasurementValue measurement)
{
    return defDimlunit;
}

KtDb::LineWeight KtDbDimStyleInfo::dimlwd() const
{
    return m_dimlwd;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimlwd(KtDb::LineWeight value)
{
    if (!isDimStyleLineWeight(value))
        return Tavo::eBadLineWeightValue;
    m_dimlwd = value;
    return Tavo::eOk;
}

KtDb::LineWeight KtDbDimStyleInfo::defValDimlwd(KtDb::MeasurementValue measurement)
{
    return defDimlwd;
}

KtDb::LineWeight KtDbDimStyleInfo::dimlwe() const
{
    return m_dimlwe;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimlwe(KtDb::LineWeight value)
{
    if (!isDimStyleLineWeight(value))
        return Tavo::eBadLineWeightValue;
    m_dimlwe = value;
    return Tavo::eOk;
}

KtDb::LineWeight KtDbDimStyleInfo::defValDimlwe(KtDb::MeasurementValue measurement)
{
    return defDimlwe;
}

KtString KtDbDimStyleInfo::dimpost() const
{
    return m_dimpost;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimpost(KtString value)
{
    m_dimpost = value;
    return Tavo::eOk;
}

KtString KtDbDimStyleInfo::defValDimpost(KtDb::MeasurementValue measurement)
{
    return KtString();
}

double KtDbDimStyleInfo::dimrnd() const
{
    return m_dimrnd;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimrnd(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimrnd = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimrnd(KtDb::MeasurementValue measurement)
{
    return defDimrnd;
}

bool KtDbDimStyleInfo::dimsah() const
{
    return m_dimsah;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimsah(bool value)
{
    m_dimsah = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimsah(KtDb::MeasurementValue measurement)
{
    return defDimsah;
}

double KtDbDimStyleInfo::dimscale() const
{
    return m_dimscale;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimscale(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimscale = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimscale(KtDb::MeasurementValue measurement)
{
    return defDimscale;
}

bool KtDbDimStyleInfo::dimsd1() const
{
    return m_dimsd1;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimsd1(bool value)
{
    m_dimsd1 = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimsd1(KtDb::MeasurementValue measurement)
{
    return defDimsd1;
}

bool KtDbDimStyleInfo::dimsd2() const
{
    return m_dimsd2;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimsd2(bool value)
{
    m_dimsd2 = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimsd2(KtDb::MeasurementValue measurement)
{
    return defDimsd2;
}

bool KtDbDimStyleInfo::dimse1() const
{
    return m_dimse1;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimse1(bool value)
{
    m_dimse1 = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimse1(KtDb::MeasurementValue measurement)
{
    return defDimse1;
}

bool KtDbDimStyleInfo::dimse2() const
{
    return m_dimse2;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimse2(bool value)
{
    m_dimse2 = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimse2(KtDb::MeasurementValue measurement)
{
    return defDimse2;
}

bool KtDbDimStyleInfo::dimsoxd() const
{
    return m_dimsoxd;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimsoxd(bool value)
{
    m_dimsoxd = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimsoxd(KtDb::MeasurementValue measurement)
{
    return defDimsoxd;
}

short KtDbDimStyleInfo::dimtad() const
{
    return static_cast<short>(m_dimtad);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtad(short value)
{
    if (static_cast<unsigned short>(value) > 4)
        return Tavo::eMustBe0to4;
    m_dimtad = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimtad(KtDb::MeasurementValue measurement)
{
    return static_cast<short>(measurement == KtDb::kEnglish ? 0 : 1);
}

short KtDbDimStyleInfo::dimtdec() const
{
    return static_cast<short>(m_dimtdec);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtdec(short value)
{
    if (static_cast<unsigned short>(value) > 8)
        return Tavo::eMustBe0to8;
    m_dimtdec = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimtdec(KtDb::MeasurementValue measurement)
{
    return static_cast<short>(measurement == KtDb::kEnglish ? 4 : 2);
}

double KtDbDimStyleInfo::dimtfac() const
{
    return m_dimtfac;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtfac(double value)
{
    m_dimtfac = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimtfac(KtDb::MeasurementValue measurement)
{
    return defDimtfac;
}

bool KtDbDimStyleInfo::dimtih() const
{
    return m_dimtih;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtih(bool value)
{
    m_dimtih = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimtih(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? true : false;
}

bool KtDbDimStyleInfo::dimtix() const
{
    return m_dimtix;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtix(bool value)
{
    m_dimtix = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimtix(KtDb::MeasurementValue measurement)
{
    return defDimtix;
}

double KtDbDimStyleInfo::dimtm() const
{
    return m_dimtm;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtm(double value)
{
    m_dimtm = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimtm(KtDb::MeasurementValue measurement)
{
    return defDimtm;
}

short KtDbDimStyleInfo::dimtmove() const
{
    return static_cast<short>(m_dimtmove);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtmove(short value)
{
    if (static_cast<unsigned short>(value) > 2)
        return Tavo::eMustBe0to2;
    m_dimtmove = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimtmove(KtDb::MeasurementValue measurement)
{
    return defDimtmove;
}

bool KtDbDimStyleInfo::dimtofl() const
{
    return m_dimtofl;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtofl(bool value)
{
    m_dimtofl = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimtofl(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? false : true;
}

bool KtDbDimStyleInfo::dimtoh() const
{
    return m_dimtoh;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtoh(bool value)
{
    m_dimtoh = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimtoh(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? true : false;
}

bool KtDbDimStyleInfo::dimtol() const
{
    return m_dimtol;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtol(bool value)
{
    m_dimtol = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimtol(KtDb::MeasurementValue measurement)
{
    return defDimtol;
}

unsigned char KtDbDimStyleInfo::dimtolj() const
{
    return static_cast<unsigned char>(m_dimtolj);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtolj(unsigned char value)
{
    if (value > 2)
        return Tavo::eMustBe0to2;
    m_dimtolj = value;
    return Tavo::eOk;
}

unsigned char KtDbDimStyleInfo::defValDimtolj(KtDb::MeasurementValue measurement)
{
    return static_cast<unsigned char>(measurement == KtDb::kEnglish ? 1 : 0);
}

double KtDbDimStyleInfo::dimtp() const
{
    return m_dimtp;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtp(double value)
{
    m_dimtp = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimtp(KtDb::MeasurementValue measurement)
{
    return defDimtp;
}

double KtDbDimStyleInfo::dimtsz() const
{
    return m_dimtsz;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtsz(double value)
{
    if (value < 0.0)
        return Tavo::eMustBeNonNegative;
    m_dimtsz = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimtsz(KtDb::MeasurementValue measurement)
{
    return defDimtsz;
}

double KtDbDimStyleInfo::dimtvp() const
{
    return m_dimtvp;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtvp(double value)
{
    m_dimtvp = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimtvp(KtDb::MeasurementValue measurement)
{
    return defDimtvp;
}

KtDbHardPointerId KtDbDimStyleInfo::dimtxsty() const
{
    return m_dimtxsty;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtxsty(KtDbHardPointerId value)
{
    KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"txsty\"", value);
    const Tavo::ErrorStatus es = validator.ValidateTextStyle(false);
    if (es != Tavo::eOk)
        return es;
    m_dimtxsty = value;
    return Tavo::eOk;
}

KtDbHardPointerId KtDbDimStyleInfo::defValDimtxsty(KtDb::MeasurementValue measurement)
{
    return KtDbHardPointerId();
}

double KtDbDimStyleInfo::dimtxt() const
{
    return m_dimtxt;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtxt(double value)
{
    m_dimtxt = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimtxt(KtDb::MeasurementValue measurement)
{
    return measurement == KtDb::kEnglish ? 0.18 : 2.5;
}

unsigned char KtDbDimStyleInfo::dimtzin() const
{
    return static_cast<unsigned char>(m_dimtzin);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtzin(unsigned char value)
{
    if (value > 15)
        return Tavo::eMustBe1to15;
    m_dimtzin = value;
    return Tavo::eOk;
}

unsigned char KtDbDimStyleInfo::defValDimtzin(KtDb::MeasurementValue measurement)
{
    return static_cast<unsigned char>(measurement == KtDb::kEnglish ? 0 : 8);
}

bool KtDbDimStyleInfo::dimupt() const
{
    return m_dimupt;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimupt(bool value)
{
    m_dimupt = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimupt(KtDb::MeasurementValue measurement)
{
    return defDimupt;
}

unsigned char KtDbDimStyleInfo::dimzin() const
{
    return static_cast<unsigned char>(m_dimzin);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimzin(unsigned char value)
{
    if (value > 15)
        return Tavo::eMustBe1to15;
    m_dimzin = value;
    return Tavo::eOk;
}

unsigned char KtDbDimStyleInfo::defValDimzin(KtDb::MeasurementValue measurement)
{
    return static_cast<unsigned char>(measurement == KtDb::kEnglish ? 0 : 8);
}

double KtDbDimStyleInfo::dimfxlen() const
{
    return m_dimfxlen;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimfxlen(double value)
{
    m_dimfxlen = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimfxlen(KtDb::MeasurementValue measurement)
{
    return defDimfxlen;
}

bool KtDbDimStyleInfo::dimfxlenOn() const
{
    return m_dimfxlenOn;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimfxlenOn(bool value)
{
    m_dimfxlenOn = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimfxlenOn(KtDb::MeasurementValue measurement)
{
    return defDimfxlenOn;
}

double KtDbDimStyleInfo::dimjogang() const
{
    return m_dimjogang;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimjogang(double value)
{
    if (value < kDimJogAngleMin || value > kDimJogAngleMax)
        return Tavo::eInvalidInput;
    m_dimjogang = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimjogang(KtDb::MeasurementValue measurement)
{
    return defDimjogang;
}

short KtDbDimStyleInfo::dimtfill() const
{
    return static_cast<short>(m_dimtfill);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtfill(short value)
{
    if (static_cast<unsigned short>(value) > 2)
        return Tavo::eMustBe0to2;
    m_dimtfill = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimtfill(KtDb::MeasurementValue measurement)
{
    return defDimtfill;
}

KtCmColor KtDbDimStyleInfo::dimtfillclr() const
{
    return m_dimtfillclr;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtfillclr(KtCmColor value)
{
    m_dimtfillclr = value;
    return Tavo::eOk;
}

KtCmColor KtDbDimStyleInfo::defValDimtfillclr(KtDb::MeasurementValue measurement)
{
    return getByBlockColor();
}

short KtDbDimStyleInfo::dimarcsym() const
{
    return static_cast<short>(m_dimarcsym);
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimarcsym(short value)
{
    if (static_cast<unsigned short>(value) > 2)
        return Tavo::eMustBe0to2;
    m_dimarcsym = value;
    return Tavo::eOk;
}

short KtDbDimStyleInfo::defValDimarcsym(KtDb::MeasurementValue measurement)
{
    return defDimarcsym;
}

KtDbHardPointerId KtDbDimStyleInfo::dimltype() const
{
    return m_dimltype;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimltype(KtDbHardPointerId value)
{
    KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"ltype\"", value);
    const Tavo::ErrorStatus es = validator.ValidateLinetype(true);
    if (es != Tavo::eOk)
        return es;
    m_dimltype = value;
    return Tavo::eOk;
}

KtDbHardPointerId KtDbDimStyleInfo::defValDimltype(KtDb::MeasurementValue measurement)
{
    return KtDbHardPointerId();
}

KtDbHardPointerId KtDbDimStyleInfo::dimltex1() const
{
    return m_dimltex1;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimltex1(KtDbHardPointerId value)
{
    KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"ltex1\"", value);
    const Tavo::ErrorStatus es = validator.ValidateLinetype(true);
    if (es != Tavo::eOk)
        return es;
    m_dimltex1 = value;
    return Tavo::eOk;
}

KtDbHardPointerId KtDbDimStyleInfo::defValDimltex1(KtDb::MeasurementValue measurement)
{
    return KtDbHardPointerId();
}

bool KtDbDimStyleInfo::dimtxtdirection() const
{
    return m_dimtxtdirection;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimtxtdirection(bool value)
{
    m_dimtxtdirection = value;
    return Tavo::eOk;
}

bool KtDbDimStyleInfo::defValDimtxtdirection(KtDb::MeasurementValue measurement)
{
    return defDimtxtdirection;
}

double KtDbDimStyleInfo::dimmzf() const
{
    return m_dimmzf;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimmzf(double value)
{
    m_dimmzf = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimmzf(KtDb::MeasurementValue measurement)
{
    return defDimmzf;
}

KtString KtDbDimStyleInfo::dimmzs() const
{
    return m_dimmzs;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimmzs(KtString value)
{
    m_dimmzs = value;
    return Tavo::eOk;
}

KtString KtDbDimStyleInfo::defValDimmzs(KtDb::MeasurementValue measurement)
{
    return KtString();
}

double KtDbDimStyleInfo::dimaltmzf() const
{
    return m_dimaltmzf;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimaltmzf(double value)
{
    m_dimaltmzf = value;
    return Tavo::eOk;
}

double KtDbDimStyleInfo::defValDimaltmzf(KtDb::MeasurementValue measurement)
{
    return defDimaltmzf;
}

KtString KtDbDimStyleInfo::dimaltmzs() const
{
    return m_dimaltmzs;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimaltmzs(KtString value)
{
    m_dimaltmzs = value;
    return Tavo::eOk;
}

KtString KtDbDimStyleInfo::defValDimaltmzs(KtDb::MeasurementValue measurement)
{
    return KtString();
}

KtDbHardPointerId KtDbDimStyleInfo::dimltex2() const
{
    return m_dimltex2;
}

Tavo::ErrorStatus KtDbDimStyleInfo::setDimltex2(KtDbHardPointerId value)
{
    KtSysVarValidator<KtDbHardPointerId> validator(nullptr, L"Dim\"ltex2\"", value);
    const Tavo::ErrorStatus es = validator.ValidateLinetype(true);
    if (es != Tavo::eOk)
        return es;
    m_dimltex2 = value;
    return Tavo::eOk;
}

KtDbHardPointerId KtDbDimStyleInfo::defValDimltex2(KtDb::MeasurementValue measurement)
{
    return KtDbHardPointerId();
}
