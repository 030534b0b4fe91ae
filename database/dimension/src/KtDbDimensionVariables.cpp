// The dimension variables of a dimension: each reads the effective value (the override, else
// the style, else "Standard", else the default written here) and each setter stores an override.

#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"

// Gives callers typed access to the dimension variables and leaves storage and lookup to
// KtDbDimensionImp. A number, flag or enum is identified by an integer key: its getter passes the
// key and a default to dimVarInt, dimVarDouble or dimVarBool, and its setter passes the same key
// to setDimVarInt or setDimVarDouble. The two keys must stay equal, or a value that was set could
// not be read back. Strings, colors and object ids go through named methods of KtDbDimensionImp,
// except that arrows set by name pass a key from here. Setters hand back the status of that call
// unchanged.
int KtDbDimension::dimadec() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(179, 0);
}

// Flags are read with dimVarBool although setDimalt writes key 170 as the integer 1 or 0, so the
// two calls have to agree on that form. The other flags in this class follow the same pattern.
bool KtDbDimension::dimalt() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(170, false);
}

int KtDbDimension::dimaltd() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(171, 2);
}

// The result does not depend on dimalt(): the factor, 25.4 when nothing is stored, comes back even
// while that flag is false, so a caller that cares must test the flag itself.
double KtDbDimension::dimaltf() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(143, 25.4);
}

// A result of 0.0 does not tell whether zero was stored or nothing was found, because the fallback
// is the same number. This holds for every getter whose stored value can equal its default.
double KtDbDimension::dimaltrnd() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(148, 0.0);
}

int KtDbDimension::dimalttd() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(274, 2);
}

int KtDbDimension::dimalttz() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(286, 0);
}

int KtDbDimension::dimaltu() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(273, 2);
}

int KtDbDimension::dimaltz() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(285, 0);
}

// The text comes from a dedicated method instead of a keyed lookup, so no key or default appears
// here. The pointer is passed on as received and no copy is made, so its lifetime is decided by
// KtDbDimensionImp.
const wchar_t *KtDbDimension::dimapost() const
{
    return KtDbDimensionImp::of(this)->dimapost();
}

int KtDbDimension::dimarcsym() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(90, 0);
}

// With no override and nothing in either style the result is 0.18. After a successful
// setDimasz(0.25) the override under key 41 is found first and the result is 0.25. The number is
// returned as looked up; dimscale() is not multiplied in here.
double KtDbDimension::dimasz() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(41, 0.18);
}

int KtDbDimension::dimatfit() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(289, 3);
}

int KtDbDimension::dimaunit() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(275, 0);
}

int KtDbDimension::dimazin() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(79, 0);
}

// Returns the id without opening the object it refers to. This method does not look at dimsah(),
// dimblk1() or dimblk2(), so choosing between the common arrow and the separate ones is not done
// at this level.
KtDbObjectId KtDbDimension::dimblk() const
{
    return KtDbDimensionImp::of(this)->dimblk();
}

KtDbObjectId KtDbDimension::dimblk1() const
{
    return KtDbDimensionImp::of(this)->dimblk1();
}

KtDbObjectId KtDbDimension::dimblk2() const
{
    return KtDbDimensionImp::of(this)->dimblk2();
}

double KtDbDimension::dimcen() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(141, 0.09);
}

KtCmColor KtDbDimension::dimclrd() const
{
    return KtDbDimensionImp::of(this)->dimclrd();
}

KtCmColor KtDbDimension::dimclre() const
{
    return KtDbDimensionImp::of(this)->dimclre();
}

KtCmColor KtDbDimension::dimclrt() const
{
    return KtDbDimensionImp::of(this)->dimclrt();
}

// Shares its default of 4 with dimtdec(), but the two use separate keys, 271 and 272, so setting
// one leaves the other to its own lookup.
int KtDbDimension::dimdec() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(271, 4);
}

double KtDbDimension::dimdle() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(46, 0.0);
}

double KtDbDimension::dimdli() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(43, 0.38);
}

wchar_t KtDbDimension::dimdsep() const
{
    // The separator is kept as an integer character code, hence the cast back. The default 46 is
    // the code of the full stop, so a dimension with nothing stored yields L'.'.
    return static_cast<wchar_t>(KtDbDimensionImp::of(this)->dimVarInt(278, 46));
}

double KtDbDimension::dimexe() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(44, 0.18);
}

double KtDbDimension::dimexo() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(42, 0.0625);
}

int KtDbDimension::dimfrac() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(276, 0);
}

double KtDbDimension::dimgap() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(147, 0.09);
}

// The default is pi/4, which is 45 degrees expressed in radians. Values passed to setDimjogang are
// stored without conversion, so they must be in radians too: 30 degrees has to be given as about
// 0.5236.
double KtDbDimension::dimjogang() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(50, 0.7853981633974483);
}

int KtDbDimension::dimjust() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(280, 0);
}

// The leader arrow has its own id, separate from dimblk(), and no fallback from one to the other
// is made in this method.
KtDbObjectId KtDbDimension::dimldrblk() const
{
    return KtDbDimensionImp::of(this)->dimldrblk();
}

double KtDbDimension::dimlfac() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(144, 1.0);
}

bool KtDbDimension::dimlim() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(72, false);
}

KtDbObjectId KtDbDimension::dimltex1() const
{
    return KtDbDimensionImp::of(this)->dimltex1();
}

KtDbObjectId KtDbDimension::dimltex2() const
{
    return KtDbDimensionImp::of(this)->dimltex2();
}

KtDbObjectId KtDbDimension::dimltype() const
{
    return KtDbDimensionImp::of(this)->dimltype();
}

int KtDbDimension::dimlunit() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(277, 2);
}

// Stored as a plain integer and cast back to the enum. The cast checks nothing, so an integer
// outside the enumerators would reach the caller as it is. The default is -2, as in dimlwe(), and
// it is a negative code, so don't use the result as a width without testing it.
KtDb::LineWeight KtDbDimension::dimlwd() const
{
    return static_cast<KtDb::LineWeight>(KtDbDimensionImp::of(this)->dimVarInt(371, -2));
}

KtDb::LineWeight KtDbDimension::dimlwe() const
{
    return static_cast<KtDb::LineWeight>(KtDbDimensionImp::of(this)->dimVarInt(372, -2));
}

const wchar_t *KtDbDimension::dimpost() const
{
    return KtDbDimensionImp::of(this)->dimpost();
}

double KtDbDimension::dimrnd() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(45, 0.0);
}

bool KtDbDimension::dimsah() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(173, false);
}

// The default 1.0 is the neutral factor, so a dimension with no stored scale leaves sizes
// unchanged when a caller multiplies by it.
double KtDbDimension::dimscale() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(40, 1.0);
}

// The two sides are independent flags with neighbouring keys, 281 here and 282 in dimsd2().
// Swapping the keys in a getter alone would make each setter affect the opposite side.
bool KtDbDimension::dimsd1() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(281, false);
}

bool KtDbDimension::dimsd2() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(282, false);
}

bool KtDbDimension::dimse1() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(75, false);
}

bool KtDbDimension::dimse2() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(76, false);
}

bool KtDbDimension::dimsoxd() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(175, false);
}

int KtDbDimension::dimtad() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(77, 0);
}

int KtDbDimension::dimtdec() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(272, 4);
}

double KtDbDimension::dimtfac() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(146, 1.0);
}

int KtDbDimension::dimtfill() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(69, 0);
}

KtCmColor KtDbDimension::dimtfillclr() const
{
    return KtDbDimensionImp::of(this)->dimtfillclr();
}

// Defaults to true, as does dimtoh(); the other flags in this class default to false. Code that
// treats an unset flag as off would therefore be wrong for these two.
bool KtDbDimension::dimtih() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(73, true);
}

bool KtDbDimension::dimtix() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(174, false);
}

// Read independently of dimtp() and of the dimtol() and dimlim() flags, and returned with the sign
// it was stored with.
double KtDbDimension::dimtm() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(48, 0.0);
}

int KtDbDimension::dimtmove() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(279, 0);
}

bool KtDbDimension::dimtofl() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(172, false);
}

bool KtDbDimension::dimtoh() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(74, true);
}

bool KtDbDimension::dimtol() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(71, false);
}

// The default is 1, not 0, so an explicit setDimtolj(0) gives a different result from leaving the
// variable unset.
int KtDbDimension::dimtolj() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(283, 1);
}

double KtDbDimension::dimtp() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(47, 0.0);
}

double KtDbDimension::dimtsz() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(142, 0.0);
}

double KtDbDimension::dimtvp() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(145, 0.0);
}

KtDbObjectId KtDbDimension::dimtxsty() const
{
    return KtDbDimensionImp::of(this)->dimtxsty();
}

double KtDbDimension::dimtxt() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(140, 0.18);
}

int KtDbDimension::dimtzin() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(284, 0);
}

bool KtDbDimension::dimupt() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(288, false);
}

int KtDbDimension::dimzin() const
{
    return KtDbDimensionImp::of(this)->dimVarInt(78, 0);
}

// Kept apart from the length itself: dimfxlen() still returns its value, 1.0 by default, when this
// flag is false, so both have to be read to decide whether the length applies.
bool KtDbDimension::dimfxlenOn() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(290, false);
}

double KtDbDimension::dimfxlen() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(49, 1.0);
}

bool KtDbDimension::dimtxtdirection() const
{
    return KtDbDimensionImp::of(this)->dimVarBool(294, false);
}

double KtDbDimension::dimmzf() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(297, 100.0);
}

const wchar_t *KtDbDimension::dimmzs() const
{
    return KtDbDimensionImp::of(this)->dimmzs();
}

double KtDbDimension::dimaltmzf() const
{
    return KtDbDimensionImp::of(this)->dimVarDouble(295, 100.0);
}

const wchar_t *KtDbDimension::dimaltmzs() const
{
    return KtDbDimensionImp::of(this)->dimaltmzs();
}

// Integer setters forward the number without a range check at this level, and callers should look
// at the returned status instead of assuming the override was stored. The cast changes nothing for
// an int argument; it matters in the setters that take an enum or a wchar_t.
Tavo::ErrorStatus KtDbDimension::setDimadec(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(179, static_cast<int>(value));
}

// The flag is turned into exactly 1 or 0 because it goes through the integer setter. Passing false
// stores an explicit 0 and does not remove the override, so it still hides a true value in the
// style.
Tavo::ErrorStatus KtDbDimension::setDimalt(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(170, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimaltd(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(171, static_cast<int>(value));
}

// The factor is forwarded as given; zero and negative numbers are not filtered here.
Tavo::ErrorStatus KtDbDimension::setDimaltf(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(143, value);
}

Tavo::ErrorStatus KtDbDimension::setDimaltmzf(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(295, value);
}

// The pointer is forwarded without a null test or a copy at this level, so how null and empty text
// are treated is decided by the KtDbDimensionImp method. The other string setters do the same.
Tavo::ErrorStatus KtDbDimension::setDimaltmzs(const wchar_t *value)
{
    return KtDbDimensionImp::of(this)->setDimaltmzs(value);
}

Tavo::ErrorStatus KtDbDimension::setDimaltrnd(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(148, value);
}

Tavo::ErrorStatus KtDbDimension::setDimalttd(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(274, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimalttz(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(286, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimaltu(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(273, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimaltz(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(285, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimapost(const wchar_t *value)
{
    return KtDbDimensionImp::of(this)->setDimapost(value);
}

Tavo::ErrorStatus KtDbDimension::setDimarcsym(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(90, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimasz(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(41, value);
}

Tavo::ErrorStatus KtDbDimension::setDimatfit(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(289, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimaunit(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(275, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimazin(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(79, static_cast<int>(value));
}

// Takes an id that the caller already has. The overload further down takes a name and goes through
// setArrowByName instead.
Tavo::ErrorStatus KtDbDimension::setDimblk(KtDbObjectId value)
{
    return KtDbDimensionImp::of(this)->setDimblk(value);
}

Tavo::ErrorStatus KtDbDimension::setDimblk1(KtDbObjectId value)
{
    return KtDbDimensionImp::of(this)->setDimblk1(value);
}

Tavo::ErrorStatus KtDbDimension::setDimblk2(KtDbObjectId value)
{
    return KtDbDimensionImp::of(this)->setDimblk2(value);
}

Tavo::ErrorStatus KtDbDimension::setDimcen(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(141, value);
}

Tavo::ErrorStatus KtDbDimension::setDimclrd(const KtCmColor &value)
{
    return KtDbDimensionImp::of(this)->setDimclrd(value);
}

Tavo::ErrorStatus KtDbDimension::setDimclre(const KtCmColor &value)
{
    return KtDbDimensionImp::of(this)->setDimclre(value);
}

Tavo::ErrorStatus KtDbDimension::setDimclrt(const KtCmColor &value)
{
    return KtDbDimensionImp::of(this)->setDimclrt(value);
}

Tavo::ErrorStatus KtDbDimension::setDimdec(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(271, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimdle(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(46, value);
}

Tavo::ErrorStatus KtDbDimension::setDimdli(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(43, value);
}

// Widens the character to its integer code for key 278: L',' is stored as 44, and dimdsep() casts
// 44 back to L','.
Tavo::ErrorStatus KtDbDimension::setDimdsep(wchar_t value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(278, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimexe(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(44, value);
}

Tavo::ErrorStatus KtDbDimension::setDimexo(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(42, value);
}

Tavo::ErrorStatus KtDbDimension::setDimfrac(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(276, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimgap(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(147, value);
}

Tavo::ErrorStatus KtDbDimension::setDimjogang(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(50, value);
}

Tavo::ErrorStatus KtDbDimension::setDimjust(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(280, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimldrblk(KtDbObjectId value)
{
    return KtDbDimensionImp::of(this)->setDimldrblk(value);
}

Tavo::ErrorStatus KtDbDimension::setDimlfac(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(144, value);
}

// Writes key 72 only. No call for key 71 is made here, so this method does not itself switch
// dimtol() off when limits are turned on.
Tavo::ErrorStatus KtDbDimension::setDimlim(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(72, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimltex1(KtDbObjectId value)
{
    return KtDbDimensionImp::of(this)->setDimltex1(value);
}

Tavo::ErrorStatus KtDbDimension::setDimltex2(KtDbObjectId value)
{
    return KtDbDimensionImp::of(this)->setDimltex2(value);
}

Tavo::ErrorStatus KtDbDimension::setDimltype(KtDbObjectId value)
{
    return KtDbDimensionImp::of(this)->setDimltype(value);
}

Tavo::ErrorStatus KtDbDimension::setDimlunit(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(277, static_cast<int>(value));
}

// The enum is stored as its underlying number, which dimlwd() casts back. Renumbering the
// enumerators would change the meaning of values already stored.
Tavo::ErrorStatus KtDbDimension::setDimlwd(KtDb::LineWeight value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(371, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimlwe(KtDb::LineWeight value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(372, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimmzf(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(297, value);
}

Tavo::ErrorStatus KtDbDimension::setDimmzs(const wchar_t *value)
{
    return KtDbDimensionImp::of(this)->setDimmzs(value);
}

Tavo::ErrorStatus KtDbDimension::setDimpost(const wchar_t *value)
{
    return KtDbDimensionImp::of(this)->setDimpost(value);
}

Tavo::ErrorStatus KtDbDimension::setDimrnd(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(45, value);
}

// Changes just the flag under key 173; the arrow ids have to be set separately through setDimblk1
// and setDimblk2.
Tavo::ErrorStatus KtDbDimension::setDimsah(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(173, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimscale(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(40, value);
}

Tavo::ErrorStatus KtDbDimension::setDimsd1(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(281, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimsd2(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(282, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimse1(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(75, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimse2(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(76, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimsoxd(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(175, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimtad(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(77, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimtdec(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(272, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimtfac(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(146, value);
}

Tavo::ErrorStatus KtDbDimension::setDimtfill(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(69, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimtfillclr(const KtCmColor &value)
{
    return KtDbDimensionImp::of(this)->setDimtfillclr(value);
}

// Since the default is true, passing false is the way to get the opposite result when the styles
// hold nothing for key 73.
Tavo::ErrorStatus KtDbDimension::setDimtih(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(73, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimtix(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(174, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimtm(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(48, value);
}

Tavo::ErrorStatus KtDbDimension::setDimtmove(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(279, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimtofl(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(172, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimtoh(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(74, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimtol(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(71, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimtolj(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(283, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimtp(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(47, value);
}

Tavo::ErrorStatus KtDbDimension::setDimtsz(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(142, value);
}

Tavo::ErrorStatus KtDbDimension::setDimtvp(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(145, value);
}

Tavo::ErrorStatus KtDbDimension::setDimtxsty(KtDbObjectId value)
{
    return KtDbDimensionImp::of(this)->setDimtxsty(value);
}

Tavo::ErrorStatus KtDbDimension::setDimtxt(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(140, value);
}

Tavo::ErrorStatus KtDbDimension::setDimtxtdirection(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(294, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimtzin(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(284, static_cast<int>(value));
}

Tavo::ErrorStatus KtDbDimension::setDimupt(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(288, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimzin(int value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(78, static_cast<int>(value));
}

// Names the arrow by text and leaves the lookup to setArrowByName, with the key selecting which
// arrow variable is set. The keys are 342 here, 343 and 344 for the two separate arrows and 341
// for the leader; a wrong key would change a different arrow without a compile error.
Tavo::ErrorStatus KtDbDimension::setDimblk(const wchar_t *name)
{
    return KtDbDimensionImp::of(this)->setArrowByName(342, name);
}

Tavo::ErrorStatus KtDbDimension::setDimblk1(const wchar_t *name)
{
    return KtDbDimensionImp::of(this)->setArrowByName(343, name);
}

Tavo::ErrorStatus KtDbDimension::setDimblk2(const wchar_t *name)
{
    return KtDbDimensionImp::of(this)->setArrowByName(344, name);
}

Tavo::ErrorStatus KtDbDimension::setDimldrblk(const wchar_t *name)
{
    return KtDbDimensionImp::of(this)->setArrowByName(341, name);
}

// Turning the flag on does not supply a length: unless setDimfxlen is called or a style holds one,
// dimfxlen() returns 1.0. The two setters use separate keys, so this class needs no particular
// order between them.
Tavo::ErrorStatus KtDbDimension::setDimfxlenOn(bool value)
{
    return KtDbDimensionImp::of(this)->setDimVarInt(290, value ? 1 : 0);
}

Tavo::ErrorStatus KtDbDimension::setDimfxlen(double value)
{
    return KtDbDimensionImp::of(this)->setDimVarDouble(49, value);
}
