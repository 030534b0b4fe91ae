// KtDbDimStyleTableRecord: forwarding, the setter pattern, arrowheads by name and the obsolete
// combined variables.

#include "KtDbDimStyleTableRecord.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDmUtil.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "KtSysVarAuditor.h"
#include "KtSysVarValidator.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <algorithm>

namespace {
// Used by the class definition below to create records by class. It runs the default constructor,
// so such a record also gets a text style when a database can be found.
KtRxObject *makeKtDbDimStyleTableRecord()
{
    return new KtDbDimStyleTableRecord;
}

// Serves getters and setters alike, hence the const_cast. It works only once an implementation is
// attached, which the default constructor does before it calls setDimtxsty.
KtDbDimStyleTableRecordImp *dimStyleRecordImp(const KtDbDimStyleTableRecord *record)
{
    return static_cast<KtDbDimStyleTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbDimStyleTableRecord *>(record)));
}

Tavo::ErrorStatus dimStyleRecordArrowName(KtDbObjectId id, wchar_t *&name)
{
    // The temporary returned by arrowName lives until the end of this statement, long enough for
    // ktutNewString to copy its characters into name.
    return ktutNewString(KtDmUtil::arrowName(id).kwszPtr(), name);
}
} // namespace

KTRX_DEFINE_CLASS(KtDbDimStyleTableRecord, KtDbSymbolTableRecord, L"AcDbDimStyleTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbDimStyleTableRecord, L"DIMSTYLE",
                  L"VuzoduDED Classes")

// ---- The public record ----------------------------------------------------------------------

KtDbDimStyleTableRecord::KtDbDimStyleTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    auto *imp = new KtDbDimStyleTableRecordImp(this);
    // Has to precede the setDimtxsty call below, which reaches its data through the attached
    // implementation.
    KtDbSystemInternals::setImpObject(this, imp);
    KtDbDatabase *db = imp->database();
    // A new record usually belongs to no database yet, so the host's working database supplies the
    // text style. The services pointer is tested because a record can be created before any host
    // has set it.
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    // Without a database the record is still valid as an object; it just keeps the text style its
    // data was built with.
    if (db == nullptr)
        return;
    // Stored through the ordinary setter, so the id passes the text style validation of setIdVar.
    // Its status is dropped, as a constructor cannot return one.
    const KtDbObjectId standard = ktdbGetSymbolSvc()->textStyleStandardId(db);
    (void)setDimtxsty(standard);
}

KtDbDimStyleTableRecord::KtDbDimStyleTableRecord(KtDbSystemInternals *internals)
    : KtDbSymbolTableRecord(internals)
{}

KtDbDimStyleTableRecord::~KtDbDimStyleTableRecord() = default;

// This getter and the plain ones after it read the variable from the implementation's data at the
// time of the call. They hold no state, and a change made through any setter is visible to the
// next call.
short KtDbDimStyleTableRecord::dimadec() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimadec();
}

bool KtDbDimStyleTableRecord::dimalt() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimalt();
}

// Unsigned, unlike the other digit counts such as dimalttd, so setDimaltd casts to unsigned short
// as well.
unsigned short KtDbDimStyleTableRecord::dimaltd() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimaltd();
}

double KtDbDimStyleTableRecord::dimaltf() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimaltf();
}

double KtDbDimStyleTableRecord::dimaltrnd() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimaltrnd();
}

short KtDbDimStyleTableRecord::dimalttd() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimalttd();
}

// A byte with several possible values, not a flag. setDimVarToAddrByCode hands out the same
// variable for code 286.
unsigned char KtDbDimStyleTableRecord::dimalttz() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimalttz();
}

short KtDbDimStyleTableRecord::dimaltu() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimaltu();
}

unsigned char KtDbDimStyleTableRecord::dimaltz() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimaltz();
}

KtString KtDbDimStyleTableRecord::dimapost() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimapost();
}

// Reached by DXF code 90, although it is a 16-bit value here and in the access by code.
short KtDbDimStyleTableRecord::dimarcsym() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimarcsym();
}

double KtDbDimStyleTableRecord::dimasz() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimasz();
}

short KtDbDimStyleTableRecord::dimatfit() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimatfit();
}

short KtDbDimStyleTableRecord::dimaunit() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimaunit();
}

short KtDbDimStyleTableRecord::dimazin() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimazin();
}

// Returns the stored block id as it is. arrowId is the method that decides which of the three
// blocks applies to an arrow.
KtDbObjectId KtDbDimStyleTableRecord::dimblk() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimblk();
}

// Reports the stored id even while dimsah is off, when arrowId would answer with dimblk instead.
KtDbObjectId KtDbDimStyleTableRecord::dimblk1() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimblk1();
}

KtDbObjectId KtDbDimStyleTableRecord::dimblk2() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimblk2();
}

double KtDbDimStyleTableRecord::dimcen() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimcen();
}

// Returned by value, so changing the result does not affect the record; setDimclrd is needed for
// that.
KtCmColor KtDbDimStyleTableRecord::dimclrd() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimclrd();
}

KtCmColor KtDbDimStyleTableRecord::dimclre() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimclre();
}

KtCmColor KtDbDimStyleTableRecord::dimclrt() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimclrt();
}

short KtDbDimStyleTableRecord::dimdec() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimdec();
}

double KtDbDimStyleTableRecord::dimdle() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimdle();
}

double KtDbDimStyleTableRecord::dimdli() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimdli();
}

wchar_t KtDbDimStyleTableRecord::dimdsep() const
{
    // The record keeps the 16-bit character code in a short.
    return static_cast<wchar_t>(
            static_cast<unsigned short>(dimStyleRecordImp(this)->dimStyleData().dimdsep()));
}

double KtDbDimStyleTableRecord::dimexe() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimexe();
}

double KtDbDimStyleTableRecord::dimexo() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimexo();
}

short KtDbDimStyleTableRecord::dimfrac() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimfrac();
}

double KtDbDimStyleTableRecord::dimgap() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimgap();
}

double KtDbDimStyleTableRecord::dimjogang() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimjogang();
}

unsigned short KtDbDimStyleTableRecord::dimjust() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimjust();
}

KtDbObjectId KtDbDimStyleTableRecord::dimldrblk() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimldrblk();
}

double KtDbDimStyleTableRecord::dimlfac() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimlfac();
}

bool KtDbDimStyleTableRecord::dimlim() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimlim();
}

KtDbObjectId KtDbDimStyleTableRecord::dimltex1() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimltex1();
}

KtDbObjectId KtDbDimStyleTableRecord::dimltex2() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimltex2();
}

KtDbObjectId KtDbDimStyleTableRecord::dimltype() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimltype();
}

short KtDbDimStyleTableRecord::dimlunit() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimlunit();
}

// Crosses this interface as the enumeration, whereas the access by code uses a 32-bit integer for
// 371 and 372.
KtDb::LineWeight KtDbDimStyleTableRecord::dimlwd() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimlwd();
}

KtDb::LineWeight KtDbDimStyleTableRecord::dimlwe() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimlwe();
}

KtString KtDbDimStyleTableRecord::dimpost() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimpost();
}

double KtDbDimStyleTableRecord::dimrnd() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimrnd();
}

// Decides in arrowId whether dimblk1 and dimblk2 are considered at all. setDimstyleDataImpl may
// switch it off again when the overrides name no arrow block.
bool KtDbDimStyleTableRecord::dimsah() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimsah();
}

double KtDbDimStyleTableRecord::dimscale() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimscale();
}

bool KtDbDimStyleTableRecord::dimsd1() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimsd1();
}

bool KtDbDimStyleTableRecord::dimsd2() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimsd2();
}

bool KtDbDimStyleTableRecord::dimse1() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimse1();
}

bool KtDbDimStyleTableRecord::dimse2() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimse2();
}

bool KtDbDimStyleTableRecord::dimsoxd() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimsoxd();
}

short KtDbDimStyleTableRecord::dimtad() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtad();
}

short KtDbDimStyleTableRecord::dimtdec() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtdec();
}

double KtDbDimStyleTableRecord::dimtfac() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtfac();
}

short KtDbDimStyleTableRecord::dimtfill() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtfill();
}

// Belongs to DXF code 70, one of the four codes that dimOverrideIsColor singles out for comparison
// as a colour.
KtCmColor KtDbDimStyleTableRecord::dimtfillclr() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtfillclr();
}

bool KtDbDimStyleTableRecord::dimtih() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtih();
}

bool KtDbDimStyleTableRecord::dimtix() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtix();
}

double KtDbDimStyleTableRecord::dimtm() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtm();
}

short KtDbDimStyleTableRecord::dimtmove() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtmove();
}

bool KtDbDimStyleTableRecord::dimtofl() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtofl();
}

bool KtDbDimStyleTableRecord::dimtoh() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtoh();
}

bool KtDbDimStyleTableRecord::dimtol() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtol();
}

unsigned char KtDbDimStyleTableRecord::dimtolj() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtolj();
}

double KtDbDimStyleTableRecord::dimtp() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtp();
}

double KtDbDimStyleTableRecord::dimtsz() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtsz();
}

double KtDbDimStyleTableRecord::dimtvp() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtvp();
}

// For a record made by the default constructor this is the standard text style of its database or
// of the working one, if either was available.
KtDbObjectId KtDbDimStyleTableRecord::dimtxsty() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtxsty();
}

double KtDbDimStyleTableRecord::dimtxt() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtxt();
}

unsigned char KtDbDimStyleTableRecord::dimtzin() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtzin();
}

bool KtDbDimStyleTableRecord::dimupt() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimupt();
}

unsigned char KtDbDimStyleTableRecord::dimzin() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimzin();
}

bool KtDbDimStyleTableRecord::dimfxlenOn() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimfxlenOn();
}

double KtDbDimStyleTableRecord::dimfxlen() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimfxlen();
}

bool KtDbDimStyleTableRecord::dimtxtdirection() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimtxtdirection();
}

double KtDbDimStyleTableRecord::dimmzf() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimmzf();
}

// Returns a pointer into a buffer of the record, not a copy. The next call of this method rewrites
// the buffer, so a caller that needs the text longer has to copy it.
const wchar_t *KtDbDimStyleTableRecord::dimmzs() const
{
    return dimStyleRecordImp(this)->cachedText(0);
}

double KtDbDimStyleTableRecord::dimaltmzf() const
{
    return dimStyleRecordImp(this)->dimStyleData().dimaltmzf();
}

// Uses the second buffer, so a pointer obtained from dimmzs() is not disturbed by this call.
const wchar_t *KtDbDimStyleTableRecord::dimaltmzs() const
{
    return dimStyleRecordImp(this)->cachedText(1);
}

// The setter pattern: the method names the KtDbDimStyleInfo setter to run, converts the argument
// to that setter's type and leaves the rest to setVar, whose status is returned. The int is
// narrowed to a short here, so setVar sees the low 16 bits.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimadec(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimadec,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimalt(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimalt, value);
}

// The cast is to the unsigned type this variable uses, so a negative argument arrives at the
// setter as a large positive number: -1 becomes 65535.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimaltd(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimaltd,
                                           static_cast<unsigned short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimaltf(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimaltf, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimaltmzf(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimaltmzf, value);
}

// A null pointer is accepted. It is replaced before the KtString is built, as in the other text
// setters of this class.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimaltmzs(const wchar_t *value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimaltmzs,
                                           KtString(value ? value : L""));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimaltrnd(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimaltrnd, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimalttd(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimalttd,
                                           static_cast<short>(value));
}

// The low 8 bits of value get through the cast, which makes 0 to 255 the meaningful range. The
// same holds for the other setters that cast to unsigned char.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimalttz(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimalttz,
                                           static_cast<unsigned char>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimaltu(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimaltu,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimaltz(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimaltz,
                                           static_cast<unsigned char>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimapost(const wchar_t *value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimapost,
                                           KtString(value ? value : L""));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimarcsym(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimarcsym,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimasz(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimasz, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimatfit(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimatfit,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimaunit(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimaunit,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimazin(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimazin,
                                           static_cast<short>(value));
}

// Ids go through setIdVar and not straight to setVar, so they are validated before they are
// stored. The last argument selects the check, here 0 for a block.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimblk(KtDbObjectId value)
{
    return dimStyleRecordImp(this)->setIdVar(&KtDbDimStyleInfo::setDimblk, value, 0);
}

// Storing a block here has no effect on arrowId until dimsah is on; this setter does not switch it
// on.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimblk1(KtDbObjectId value)
{
    return dimStyleRecordImp(this)->setIdVar(&KtDbDimStyleInfo::setDimblk1, value, 0);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimblk2(KtDbObjectId value)
{
    return dimStyleRecordImp(this)->setIdVar(&KtDbDimStyleInfo::setDimblk2, value, 0);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimcen(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimcen, value);
}

// Takes the colour by reference and passes a fresh copy on, so later changes to the caller's
// object do not reach the record.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimclrd(const KtCmColor &value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimclrd, KtCmColor(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimclre(const KtCmColor &value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimclre, KtCmColor(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimclrt(const KtCmColor &value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimclrt, KtCmColor(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimdec(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimdec, static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimdle(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimdle, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimdli(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimdli, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimdsep(wchar_t value)
{
    // A character beyond 16 bits has no form in the record.
    if (value < 0 || value > 0xFFFF)
        return Tavo::eInvalidInput;
    // Characters from 0x8000 up become negative in the short: 0xFF0C is kept as -244. The getter
    // dimdsep() goes through unsigned short to get 0xFF0C back; without that step the sign would
    // spread into a wider wchar_t. Where wchar_t is itself an unsigned 16-bit type, the range test
    // above cannot fail.
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimdsep,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimexe(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimexe, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimexo(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimexo, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimfrac(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimfrac,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimgap(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimgap, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimjogang(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimjogang, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimjust(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimjust,
                                           static_cast<unsigned short>(value));
}

// Uses the same block check as the three dimension arrows.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimldrblk(KtDbObjectId value)
{
    return dimStyleRecordImp(this)->setIdVar(&KtDbDimStyleInfo::setDimldrblk, value, 0);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimlfac(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimlfac, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimlim(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimlim, value);
}

// The 1 selects the linetype check in setIdVar. setDimltex2 and setDimltype use it too.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimltex1(KtDbObjectId value)
{
    return dimStyleRecordImp(this)->setIdVar(&KtDbDimStyleInfo::setDimltex1, value, 1);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimltex2(KtDbObjectId value)
{
    return dimStyleRecordImp(this)->setIdVar(&KtDbDimStyleInfo::setDimltex2, value, 1);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimltype(KtDbObjectId value)
{
    return dimStyleRecordImp(this)->setIdVar(&KtDbDimStyleInfo::setDimltype, value, 1);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimlunit(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimlunit,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimlwd(KtDb::LineWeight value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimlwd, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimlwe(KtDb::LineWeight value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimlwe, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimmzf(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimmzf, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimmzs(const wchar_t *value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimmzs,
                                           KtString(value ? value : L""));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimpost(const wchar_t *value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimpost,
                                           KtString(value ? value : L""));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimrnd(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimrnd, value);
}

// Stores the flag alone. dimblk1 and dimblk2 keep their values, so switching it off and on again
// brings the separate arrows back.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimsah(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimsah, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimscale(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimscale, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimsd1(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimsd1, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimsd2(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimsd2, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimse1(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimse1, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimse2(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimse2, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimsoxd(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimsoxd, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtad(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtad, static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtdec(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtdec,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtfac(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtfac, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtfill(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtfill,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtfillclr(const KtCmColor &value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtfillclr, KtCmColor(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtih(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtih, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtix(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtix, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtm(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtm, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtmove(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtmove,
                                           static_cast<short>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtofl(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtofl, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtoh(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtoh, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtol(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtol, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtolj(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtolj,
                                           static_cast<unsigned char>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtp(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtp, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtsz(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtsz, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtvp(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtvp, value);
}

// The 2 selects the text style check in setIdVar. The default constructor calls this method, so
// the implementation has to be attached by then.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtxsty(KtDbObjectId value)
{
    return dimStyleRecordImp(this)->setIdVar(&KtDbDimStyleInfo::setDimtxsty, value, 2);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtxt(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtxt, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtxtdirection(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtxtdirection, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimtzin(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimtzin,
                                           static_cast<unsigned char>(value));
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimupt(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimupt, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimzin(int value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimzin,
                                           static_cast<unsigned char>(value));
}

// The overload for arrow names. The name is resolved to a block id first and then takes the same
// validated path as the overload with an id. A literal nullptr argument would have to be cast to
// pick this one unambiguously if an id can be built from it as well.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimblk(const wchar_t *name)
{
    return dimStyleRecordImp(this)->setArrowByName(&KtDbDimStyleInfo::setDimblk, name);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimblk1(const wchar_t *name)
{
    return dimStyleRecordImp(this)->setArrowByName(&KtDbDimStyleInfo::setDimblk1, name);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimblk2(const wchar_t *name)
{
    return dimStyleRecordImp(this)->setArrowByName(&KtDbDimStyleInfo::setDimblk2, name);
}

// Resolves names exactly as the dimblk setters do, so the same arrow names are understood for this
// variable.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimldrblk(const wchar_t *name)
{
    return dimStyleRecordImp(this)->setArrowByName(&KtDbDimStyleInfo::setDimldrblk, name);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimfxlenOn(bool value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimfxlenOn, value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimfxlen(double value)
{
    return dimStyleRecordImp(this)->setVar(&KtDbDimStyleInfo::setDimfxlen, value);
}

// Gives the caller a new string through ktutNewString, in contrast to dimmzs(), which returns a
// pointer into the record. value is replaced, so a string it already points at has to be dealt
// with before the call.
Tavo::ErrorStatus KtDbDimStyleTableRecord::getDimpost(wchar_t *&value) const
{
    return ktutNewString(dimStyleRecordImp(this)->dimStyleData().dimpost().kwszPtr(), value);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::getDimapost(wchar_t *&value) const
{
    return ktutNewString(dimStyleRecordImp(this)->dimStyleData().dimapost().kwszPtr(), value);
}

// Returns the arrow's name, not the id: the stored block id is translated by KtDmUtil::arrowName.
// It undoes the translation made by setDimblk with a name.
Tavo::ErrorStatus KtDbDimStyleTableRecord::getDimblk(wchar_t *&name) const
{
    return dimStyleRecordArrowName(dimblk(), name);
}

// Names the block stored in dimblk1, whether or not dimsah lets arrowId use it.
Tavo::ErrorStatus KtDbDimStyleTableRecord::getDimblk1(wchar_t *&name) const
{
    return dimStyleRecordArrowName(dimblk1(), name);
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::getDimblk2(wchar_t *&name) const
{
    return dimStyleRecordArrowName(dimblk2(), name);
}

// Picks the block that applies to one arrow. With dimsah on, dimblk1 set and dimblk2 null, the
// first arrow gets dimblk1 and the second falls back to dimblk. With dimsah off both get dimblk.
KtDbObjectId KtDbDimStyleTableRecord::arrowId(KtDb::DimArrowFlags whichArrow) const
{
    const KtDbDimStyleInfo &data = dimStyleRecordImp(this)->dimStyleData();
    // Any flag other than the first or second arrow skips the separate blocks and is answered with
    // dimblk.
    if (data.dimsah() && (whichArrow == KtDb::kFirstArrow || whichArrow == KtDb::kSecondArrow)) {
        const KtDbObjectId id = whichArrow == KtDb::kFirstArrow ? data.dimblk1() : data.dimblk2();
        // A null separate block means that none was chosen for this side, so the common block
        // below is used instead of returning null at once.
        if (!id.isNull())
            return id;
    }
    // May itself be null when no common block is stored; the caller has to be ready for that.
    return data.dimblk();
}

// Not a stored variable: the number is worked out from dimatfit and dimtmove at each call, so it
// follows any change to either of them.
int KtDbDimStyleTableRecord::dimfit() const
{
    const KtDbDimStyleInfo &data = dimStyleRecordImp(this)->dimStyleData();
    return KtDmUtil::dimfit(data.dimatfit(), data.dimtmove());
}

// Derived in the same way, from dimlunit and dimfrac.
int KtDbDimStyleTableRecord::dimunit() const
{
    const KtDbDimStyleInfo &data = dimStyleRecordImp(this)->dimStyleData();
    return KtDmUtil::dimunit(data.dimlunit(), data.dimfrac());
}

// Splits the combined number into the two variables that dimfit() reads. It takes the writable
// data once and sets both, without going through setVar. The statuses of the two setters are
// dropped, so eOk does not tell whether a value was accepted.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimfit(int fit)
{
    KtDbDimStyleInfo &data = dimStyleRecordImp(this)->dimStyleDataForWrite();
    (void)data.setDimtmove(static_cast<short>(KtDmUtil::dimtmove(fit)));
    (void)data.setDimatfit(static_cast<short>(KtDmUtil::dimatfit(fit)));
    return Tavo::eOk;
}

// The counterpart of dimunit(), built like setDimfit: one number sets both dimfrac and dimlunit,
// and the result is eOk in every case.
Tavo::ErrorStatus KtDbDimStyleTableRecord::setDimunit(int unit)
{
    KtDbDimStyleInfo &data = dimStyleRecordImp(this)->dimStyleDataForWrite();
    (void)data.setDimfrac(static_cast<short>(KtDmUtil::dimfrac(unit)));
    (void)data.setDimlunit(static_cast<short>(KtDmUtil::dimlunit(unit)));
    return Tavo::eOk;
}

bool KtDbDimStyleTableRecord::isModifiedForRecompute() const
{
    return dimStyleRecordImp(this)->isModifiedForRecompute();
}

Tavo::ErrorStatus KtDbDimStyleTableRecord::getClassID(GUID *classId) const
{
    return dimStyleRecordImp(this)->getClassID(classId);
}

// Finds the first opening brace in an extended-data chain and returns that item, or null when
// there is none or chain is null. The result points into the chain, so it becomes invalid once the
// chain is released. setDimstyleDataImpl starts reading at the item behind it.
resbuf *findDimOverrides(resbuf *chain)
{
    for (resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        // The type is tested first because rstring may be read in text items only. A null text is
        // replaced so that KtString is not built from a null pointer.
        if (rb->restype == 1002
            && KtString(rb->resval.rstring ? rb->resval.rstring : L"").compare(L"{") == 0)
            return rb;
    }
    return nullptr;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbDimStyleTableRecordImp::KtDbDimStyleTableRecordImp(KtDbObject *facade)
    : KtDbSymbolTableRecordImp(facade)
{}

KtDbDimStyleTableRecordImp::~KtDbDimStyleTableRecordImp() = default;

// The flag says that something has changed at all, while the counter also tells one change from
// the next. Neither is reset here.
void KtDbDimStyleTableRecordImp::setModifiedForRecompute()
{
    m_modifiedForRecompute = true;
    ++m_changeCount;
}

// Provides the storage behind the two methods that return a bare text pointer. The text is fetched
// again at each call, so the buffer cannot hold an outdated value, but a pointer from an earlier
// call for the same text should no longer be used.
const wchar_t *KtDbDimStyleTableRecordImp::cachedText(int which) const
{
    // Any index other than 0 is mapped to 1, so the array access stays within its two entries. The
    // next line chooses the text by the same test.
    KtString &text = m_textCache[which == 0 ? 0 : 1];
    text = which == 0 ? m_data.dimmzs() : m_data.dimaltmzs();
    return text.kwszPtr();
}

// Validates an id and then stores it through setVar. kind selects the check: 0 for a block, 1 for
// a linetype, and any other number, 2 in the callers here, for a text style. A failed check
// returns its status and leaves the variable unchanged.
Tavo::ErrorStatus
KtDbDimStyleTableRecordImp::setIdVar(Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDbHardPointerId),
                                     KtDbObjectId value, int kind)
{
    // While an undo is running the value is stored without a check, so a state being restored is
    // not turned down by the validator.
    if (!isUndoing()) {
        // The check is made against the record's own database(), which can differ from the working
        // database that the constructor falls back on.
        KtSysVarValidator<KtDbHardPointerId> validator(database(), L"", KtDbHardPointerId(value));
        const Tavo::ErrorStatus es = kind == 0   ? validator.ValidateDimBlock()
                                     : kind == 1 ? validator.ValidateLinetype(true)
                                                 : validator.ValidateTextStyle(true);
        if (es != Tavo::eOk)
            return es;
    }
    // The plain id is turned into the hard pointer id that the data setters take. From here an id
    // variable is handled like any other.
    return setVar(set, KtDbHardPointerId(value));
}

// Joins name lookup and validation for the four arrow setters that take a name. An unknown name
// ends with the lookup's status, before the variable is touched.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::setArrowByName(
        Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDbHardPointerId), const wchar_t *name)
{
    KtDbObjectId id;
    const Tavo::ErrorStatus es = KtDmUtil::getArrowId(name, id, database());
    if (es != Tavo::eOk)
        return es;
    // Kind 0 asks for the block check, so an id found by name has to pass the same test as one
    // given directly.
    return setIdVar(set, id, 0);
}

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// Answers a null id when no database is given, which spares the caller a test before asking.
KtDbObjectId KtDbDimStyleTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    return db ? db->dimStyleTableId() : KtDbObjectId();
}
