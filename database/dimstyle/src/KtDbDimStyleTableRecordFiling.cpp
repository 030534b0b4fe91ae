// Dimension style records on file: DWG of every version, DXF and R12 DXF, and the by-code
// setter that turns one DXF group into a checked variable change.

#include "KtDbDatabase.h"
#include "KtDbDimStyleInfoAccess.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDmUtil.h"
#include "KtMTextCodePage.h"
#include "KtString.h"
#include "KtSysVarValidator.h"
#include "PvException.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <limits>

namespace {

// The result of dwgVersion is ignored: both variables start at the current version, so a filer
// that leaves them untouched is treated as writing or reading the newest layout.
int dimStyleFilingVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

// Unlike the DWG overload, this one checks the outcome: a failed call or a version of zero or less
// gives 31, which lies above the thresholds 17, 21 and 26 tested in dxfOutFields and so selects
// its newest layout.
int dimStyleFilingVersion(const KtDbDxfFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    if (filer->dwgVersion(version, release) != Tavo::eOk || static_cast<int>(version) <= 0)
        return 31;
    return static_cast<int>(version);
}

/// The integer a group carries, whatever its width.
int dimStyleFilingInt(const resbuf &rb)
{
    // The value sits in a union, so the member to read is chosen from the type that the group code
    // implies; reading another member would return bits of something else.
    switch (GetResvalTypeFromDxftype(rb.restype)) {
    case RB_LONG:
        return rb.resval.rlong;
    case RB_INT64:
        return static_cast<int>(rb.resval.rint64);
    case RB_REAL: {
        // A real out of the integer range (or not a number) comes from a damaged file: it
        // saturates rather than converting into undefined behaviour.
        const double value = rb.resval.rreal;
        // NaN is the one value that differs from itself, so it is caught here; the two range tests
        // below would both be false for it and let it reach the cast.
        if (!(value == value))
            return 0;
        if (value >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (value <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(value);
    }
    // Whatever is not a long, a 64-bit integer or a real is read through the short member, so
    // callers must know that the group is numeric before they rely on the result.
    default:
        return rb.resval.rint;
    }
}

// Counterpart of dimStyleFilingInt for variables held as double. Integer groups of 16 and 32 bits
// are accepted too, so a 1 under an integer code gives 1.0; other types, text and 64-bit integers
// included, give 0.0.
double dimStyleFilingReal(const resbuf &rb)
{
    switch (GetResvalTypeFromDxftype(rb.restype)) {
    case RB_REAL:
        return rb.resval.rreal;
    case RB_LONG:
        return rb.resval.rlong;
    case RB_SHORT:
        return rb.resval.rint;
    default:
        return 0.0;
    }
}

// Must be asked before resval.rstring is touched, because under a non-text code the same union
// bytes hold a number or a name. A true result still allows a null pointer, which the callers test
// separately.
bool dimStyleFilingIsText(const resbuf &rb)
{
    return GetResvalTypeFromDxftype(rb.restype) == RB_STRING;
}

/// The object id of a reference group: an entity name under 330, 340 or the group's own code,
/// a handle text under 1005 (looked up without making a stub), else null.
KtDbObjectId dimStyleFilingId(int code, const resbuf &rb, KtDbDatabase *db)
{
    // Starts null and stays null when the group has none of the accepted types. Accepting 340 next
    // to the group's own code matters for getByDxfCode, which returns its references as 340 groups
    // whatever code was asked for: a group fetched for 345 can be handed back under 345.
    KtDbObjectId id;
    if (rb.restype == 330 || rb.restype == 340 || rb.restype == code)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    else if (rb.restype == 1005 && rb.resval.rstring != nullptr && db != nullptr) {
        const KtDbHandle handle(rb.resval.rstring);
        // The false argument is the one that keeps the lookup from making a stub. After a failed
        // lookup the id is reset, so the caller gets a plain null id whatever the call left
        // behind.
        if (!handle.isNull() && db->getKtDbObjectId(id, false, handle) != Tavo::eOk)
            id = KtDbObjectId();
    }
    return id;
}

/// A colour set by index, with an index above 257 taken as by layer.
KtCmColor dimStyleFilingColor(KtCmColor color, int index)
{
    // The index is compared after conversion to unsigned short, so negative values count as large
    // ones: -1 becomes 65535 and ends as 256, by layer. An index of 257 passes unchanged, and
    // 65537 wraps to 1.
    if (static_cast<unsigned short>(index) > 257)
        index = 256;
    (void)color.setColorIndex(static_cast<unsigned short>(index));
    return color;
}

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimStyleTableRecordImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The base class part comes first in the stream, so it has to be consumed before the version
    // picks a layout for the dimension variables that follow.
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    const int version = dimStyleFilingVersion(filer);
    // The split at 21 must stay the same as in dwgOutFields. The stream has no field labels, so a
    // record written in one layout and read in the other would shift every later value.
    if (version <= 21)
        return dwgInOld(filer);
    return dwgInNew(filer, version);
}

// Writes the base class part and then one of two layouts. The layout writers ignore the results of
// their single writes, so an output failure is reported through filerStatus at the end.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    const int version = dimStyleFilingVersion(filer);
    if (version <= 21)
        dwgOutOld(filer);
    else
        dwgOutNew(filer, version);
    return filer->filerStatus();
}

namespace {
/// Text as DWG files up to the 2004 generation hold it: through its 8-bit form.
KtString dimStyleFilingNarrow(const KtString &text, int version)
{
    // dwgOutOld passes a fixed 21 and therefore always takes the 8-bit route; dwgOutNew passes the
    // file's version, so its text is narrowed for 22 to 26 and left as it is from 27 on.
    if (version >= 27)
        return text;
    return KtString(text.kszPtr());
}
} // namespace

// Layout for versions up to 21. Fields are known by position alone, so the order and width of each
// write must match dwgInOld step by step. Variables without a place here, such as DIMAZIN,
// DIMALTRND, DIMADEC, DIMDSEP, DIMLDRBLK and the line weights, do not survive a save in this
// layout.
void KtDbDimStyleTableRecordImp::dwgOutOld(KtDbDwgFiler *filer) const
{
    const KtDbDimStyleInfo &d = m_data;
    unsigned char packed = 0;
    // Eight flags share one byte, first flag in the highest bit. With only DIMTOL (index 0) and
    // DIMALT (index 6) on, the byte is 0x80 | 0x02 = 0x82. dwgInOld lists the matching setters in
    // the same order.
    const bool bits[8] = {d.dimtol(), d.dimlim(), d.dimtih(), d.dimtoh(),
                          d.dimse1(), d.dimse2(), d.dimalt(), d.dimtofl()};
    for (int i = 0; i < 8; ++i) {
        if (bits[i])
            packed = static_cast<unsigned char>(packed | (0x80 >> i));
    }
    (void)filer->writeUInt8(packed);
    (void)filer->writeBool(d.dimsah());
    (void)filer->writeBool(d.dimtix());
    (void)filer->writeBool(d.dimsoxd());
    (void)filer->writeUInt8(static_cast<unsigned char>(d.dimaltd()));
    (void)filer->writeUInt8(d.dimzin());
    (void)filer->writeBool(d.dimsd1());
    (void)filer->writeBool(d.dimsd2());
    (void)filer->writeUInt8(d.dimtolj());
    (void)filer->writeUInt8(static_cast<unsigned char>(d.dimjust()));
    (void)filer->writeUInt8(
            static_cast<unsigned char>(KtDmUtil::dimfit(d.dimatfit(), d.dimtmove())));
    (void)filer->writeBool(d.dimupt());
    (void)filer->writeUInt8(d.dimtzin());
    (void)filer->writeUInt8(d.dimaltz());
    (void)filer->writeUInt8(d.dimalttz());
    (void)filer->writeUInt8(static_cast<unsigned char>(d.dimtad()));
    (void)filer->writeInt16(static_cast<short>(KtDmUtil::dimunit(d.dimlunit(), d.dimfrac())));
    (void)filer->writeInt16(d.dimaunit());
    (void)filer->writeInt16(d.dimdec());
    (void)filer->writeInt16(d.dimtdec());
    (void)filer->writeInt16(d.dimaltu());
    (void)filer->writeInt16(d.dimalttd());
    // The order is the file order and is repeated in the list of real setters in dwgInOld;
    // swapping two entries in one list alone would silently exchange two variables.
    const double reals[17] = {d.dimscale(), d.dimasz(), d.dimexo(),  d.dimdli(),  d.dimexe(),
                              d.dimrnd(),   d.dimdle(), d.dimtp(),   d.dimtm(),   d.dimtxt(),
                              d.dimcen(),   d.dimtsz(), d.dimaltf(), d.dimlfac(), d.dimtvp(),
                              d.dimtfac(),  d.dimgap()};
    for (double value : reals)
        (void)filer->writeDouble(value);
    (void)filer->writeString(dimStyleFilingNarrow(d.dimpost(), 21));
    (void)filer->writeString(dimStyleFilingNarrow(d.dimapost(), 21));
    (void)filer->writeString(KtDmUtil::globalArrowName(d.dimblk()));
    (void)filer->writeString(KtDmUtil::globalArrowName(d.dimblk1()));
    (void)filer->writeString(KtDmUtil::globalArrowName(d.dimblk2()));
    (void)filer->writeInt16(static_cast<short>(d.dimclrd().colorIndex()));
    (void)filer->writeInt16(static_cast<short>(d.dimclre().colorIndex()));
    (void)filer->writeInt16(static_cast<short>(d.dimclrt().colorIndex()));
    (void)filer->writeBool(false);
    (void)filer->writeHardPointerId(d.dimtxsty());
}

namespace {
/// The variables of a DWG record, each stored as read past the setters' checks, so that the
/// audit sees and reports what a damaged file holds. After a failed read nothing more is read.
class DimStyleDwgFields
{
public:
    using D = KtDbDimStyleInfo;

    // Keeps a pointer to the filer and a reference to the variables without owning either, so both
    // must outlive the reader. The two DWG readers create it on the stack for one record.
    DimStyleDwgFields(KtDbDwgFiler *filer, D &d) : m_filer(filer), m_d(d) {}

    // Holds the first failure, since read, readText and color call the filer only while the status
    // is still eOk. Callers can therefore issue a whole run of reads and check once at the end.
    Tavo::ErrorStatus status() const { return m_es; }

    // The setter's address serves as the key that tells store which variable to fill; the setter's
    // own checks are not applied. After a failed read the variable keeps the value it had before.
    void flag(Tavo::ErrorStatus (D::*set)(bool))
    {
        bool value = false;
        if (read(&KtDbDwgFiler::readBool, &value))
            KtDbDimStyleInfoAccess::store(m_d, set, value);
    }

    /// An 8-bit field (byte) or a 16-bit one (word), widened to the variable's type.
    template <class V> void byte(Tavo::ErrorStatus (D::*set)(V))
    {
        // The byte is unsigned, so stored values run from 0 to 255 and 0xFF widens to 255, not to
        // -1.
        unsigned char value = 0;
        if (read(&KtDbDwgFiler::readUInt8, &value))
            KtDbDimStyleInfoAccess::store(m_d, set, static_cast<V>(value));
    }

    template <class V> void word(Tavo::ErrorStatus (D::*set)(V))
    {
        // Read as signed, so a negative line weight keeps its sign. When V is an unsigned char, as
        // for DIMZIN, the cast keeps the low 8 bits: a stored 264 becomes 8.
        short value = 0;
        if (read(&KtDbDwgFiler::readInt16, &value))
            KtDbDimStyleInfoAccess::store(m_d, set, static_cast<V>(value));
    }

    void real(Tavo::ErrorStatus (D::*set)(double))
    {
        double value = 0.0;
        if (read(&KtDbDwgFiler::readDouble, &value))
            KtDbDimStyleInfoAccess::store(m_d, set, value);
    }

    void text(Tavo::ErrorStatus (D::*set)(KtString))
    {
        KtString value;
        if (readText(value))
            KtDbDimStyleInfoAccess::store(m_d, set, value);
    }

    // Separate from text because dwgInOld also needs strings that are not variables themselves:
    // arrow names, which must be turned into ids before they can be stored.
    bool readText(KtString &value)
    {
        if (m_es == Tavo::eOk)
            m_es = m_filer->readString(value);
        return m_es == Tavo::eOk;
    }

    // A colour reads its own fields through dwgIn, which takes the filer and not a value pointer,
    // so it cannot go through read. The same stop rule is written out here: dwgIn runs only if
    // nothing failed before, and its result becomes the new status.
    void color(Tavo::ErrorStatus (D::*set)(KtCmColor))
    {
        KtCmColor value;
        if (m_es == Tavo::eOk && (m_es = value.dwgIn(m_filer)) == Tavo::eOk)
            KtDbDimStyleInfoAccess::store(m_d, set, value);
    }

    void id(Tavo::ErrorStatus (D::*set)(KtDbHardPointerId))
    {
        KtDbHardPointerId value;
        if (read(&KtDbDwgFiler::readHardPointerId, &value))
            KtDbDimStyleInfoAccess::store(m_d, set, value);
    }

    /// Reads a value of T into value; false after a failure.
    template <class T> bool read(Tavo::ErrorStatus (KtDbDwgFiler::*op)(T *), T *value)
    {
        // The filer method is passed as a member pointer, so one template covers the scalar types
        // and hard pointers. Once m_es holds an error the call is skipped, which leaves value as
        // the caller initialised it.
        if (m_es == Tavo::eOk)
            m_es = (m_filer->*op)(value);
        return m_es == Tavo::eOk;
    }

private:
    KtDbDwgFiler *m_filer;
    D &m_d;
    // Never goes back to eOk after a failure; there is no reset, so one reader object serves one
    // pass over one record.
    Tavo::ErrorStatus m_es = Tavo::eOk;
};
} // namespace

// Mirror of dwgOutOld. Combined fields are split into today's variables on the way in, and the
// arrows come as block names that have to be looked up in the record's database.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::dwgInOld(KtDbDwgFiler *filer)
{
    using D = KtDbDimStyleInfo;
    KtDbDimStyleInfo &d = m_data;
    DimStyleDwgFields in(filer, d);
    unsigned char packed = 0;
    // The flags are stored only when the byte was really read. Otherwise the zero in packed would
    // switch off all eight variables of a record whose stream had already failed.
    if (in.read(&KtDbDwgFiler::readUInt8, &packed)) {
        const decltype(&D::setDimtol) bits[8] = {&D::setDimtol, &D::setDimlim, &D::setDimtih,
                                                 &D::setDimtoh, &D::setDimse1, &D::setDimse2,
                                                 &D::setDimalt, &D::setDimtofl};
        // The same masks as in the writer: for 0x82, i = 0 tests 0x80 and sets DIMTOL, i = 6 tests
        // 0x02 and sets DIMALT, and the other six become false.
        for (int i = 0; i < 8; ++i)
            KtDbDimStyleInfoAccess::store(d, bits[i], (packed & (0x80 >> i)) != 0);
    }
    // The braced list needs setters of one type, so runs of fields are cut wherever the type
    // changes. The loop visits the list from left to right, which makes the order of the list the
    // order of reading.
    for (auto set : {&D::setDimsah, &D::setDimtix, &D::setDimsoxd})
        in.flag(set);
    in.byte(&D::setDimaltd);
    in.byte(&D::setDimzin);
    in.flag(&D::setDimsd1);
    in.flag(&D::setDimsd2);
    in.byte(&D::setDimtolj);
    in.byte(&D::setDimjust);
    // One byte holds both DIMATFIT and DIMTMOVE, packed by KtDmUtil::dimfit on output. Both halves
    // are taken from the same byte, so it must be read once and then split.
    unsigned char fit = 0;
    if (in.read(&KtDbDwgFiler::readUInt8, &fit)) {
        KtDbDimStyleInfoAccess::store(d, &D::setDimtmove,
                                      static_cast<short>(KtDmUtil::dimtmove(fit)));
        KtDbDimStyleInfoAccess::store(d, &D::setDimatfit,
                                      static_cast<short>(KtDmUtil::dimatfit(fit)));
    }
    // Read by hand instead of with in.flag because a successful read here also marks the record
    // for recompute; the stores around it do not do that in this method.
    bool upt = false;
    if (in.read(&KtDbDwgFiler::readBool, &upt)) {
        KtDbDimStyleInfoAccess::store(d, &D::setDimupt, upt);
        setModifiedForRecompute();
    }
    for (auto set : {&D::setDimtzin, &D::setDimaltz, &D::setDimalttz})
        in.byte(set);
    in.byte(&D::setDimtad);
    // As with the fit byte, one 16-bit number stands for two variables, DIMLUNIT and DIMFRAC,
    // which dwgOutOld joined with KtDmUtil::dimunit.
    short units = 0;
    if (in.read(&KtDbDwgFiler::readInt16, &units)) {
        KtDbDimStyleInfoAccess::store(d, &D::setDimfrac,
                                      static_cast<short>(KtDmUtil::dimfrac(units)));
        KtDbDimStyleInfoAccess::store(d, &D::setDimlunit,
                                      static_cast<short>(KtDmUtil::dimlunit(units)));
    }
    // These five are 16-bit in the file, unlike the byte fields above; using in.byte for one of
    // them would put the rest of the record one byte off.
    for (auto set :
         {&D::setDimaunit, &D::setDimdec, &D::setDimtdec, &D::setDimaltu, &D::setDimalttd})
        in.word(set);
    for (auto set : {&D::setDimscale, &D::setDimasz, &D::setDimexo, &D::setDimdli, &D::setDimexe,
                     &D::setDimrnd, &D::setDimdle, &D::setDimtp, &D::setDimtm, &D::setDimtxt,
                     &D::setDimcen, &D::setDimtsz, &D::setDimaltf, &D::setDimlfac, &D::setDimtvp,
                     &D::setDimtfac, &D::setDimgap})
        in.real(set);
    in.text(&D::setDimpost);
    in.text(&D::setDimapost);
    // The arrows by name: an empty name leaves the variable as it was.
    for (auto set : {&D::setDimblk, &D::setDimblk1, &D::setDimblk2}) {
        // The name is read before it is tested, so an empty one still moves the stream on to the
        // next field. A name that getArrowId cannot resolve is treated like an empty one: the
        // variable is not touched.
        KtString name;
        KtDbObjectId id;
        if (in.readText(name) && !name.isEmpty()
            && KtDmUtil::getArrowId(name.kwszPtr(), id, database()) == Tavo::eOk)
            KtDbDimStyleInfoAccess::store(d, set, KtDbHardPointerId(id));
    }
    // The colours by index; a negative index is 0.
    for (auto set : {&D::setDimclrd, &D::setDimclre, &D::setDimclrt}) {
        short index = 0;
        // The old layout has a bare 16-bit index where the new one has a full colour, so in.color
        // would consume the wrong number of fields here.
        if (in.read(&KtDbDwgFiler::readInt16, &index)) {
            KtCmColor color;
            (void)color.setColorIndex(static_cast<unsigned short>(index < 0 ? 0 : index));
            KtDbDimStyleInfoAccess::store(d, set, color);
        }
    }
    // Nothing uses this flag, and dwgOutOld writes it as false. It must still be read, because the
    // text style reference comes right after it.
    bool unused = false;
    (void)in.read(&KtDbDwgFiler::readBool, &unused);
    in.id(&D::setDimtxsty);
    // The reader's own status goes first: it holds the failure that stopped the reading, after
    // which the remaining variables kept their earlier values.
    if (in.status() != Tavo::eOk)
        return in.status();
    return filer->filerStatus();
}

// Layout for versions above 21, mirrored by dwgInNew. Fields of later versions are inserted at
// fixed places in the middle, at 26 and at 28, and not appended, so a new condition here needs the
// same condition at the same place in the reader.
void KtDbDimStyleTableRecordImp::dwgOutNew(KtDbDwgFiler *filer, int version) const
{
    const KtDbDimStyleInfo &d = m_data;
    (void)filer->writeString(dimStyleFilingNarrow(d.dimpost(), version));
    (void)filer->writeString(dimStyleFilingNarrow(d.dimapost(), version));
    for (double value : {d.dimscale(), d.dimasz(), d.dimexo(), d.dimdli(), d.dimexe(), d.dimrnd(),
                         d.dimdle(), d.dimtp(), d.dimtm()})
        (void)filer->writeDouble(value);
    // These four stand between DIMTM and the flags. The fill colour is written even when DIMTFILL
    // is off, so the record has the same sequence of fields whatever its values are.
    if (version >= 26) {
        (void)filer->writeDouble(d.dimfxlen());
        (void)filer->writeDouble(d.dimjogang());
        (void)filer->writeInt16(d.dimtfill());
        (void)d.dimtfillclr().dwgOut(filer);
    }
    for (bool value : {d.dimtol(), d.dimlim(), d.dimtih(), d.dimtoh(), d.dimse1(), d.dimse2()})
        (void)filer->writeBool(value);
    (void)filer->writeInt16(d.dimtad());
    (void)filer->writeInt16(d.dimzin());
    (void)filer->writeInt16(d.dimazin());
    if (version >= 26)
        (void)filer->writeInt16(d.dimarcsym());
    // Here DIMALTRND is the ninth real of the group; the old layout ends its list with DIMGAP and
    // has no place for it.
    for (double value : {d.dimtxt(), d.dimcen(), d.dimtsz(), d.dimaltf(), d.dimlfac(), d.dimtvp(),
                         d.dimtfac(), d.dimgap(), d.dimaltrnd()})
        (void)filer->writeDouble(value);
    (void)filer->writeBool(d.dimalt());
    (void)filer->writeInt16(static_cast<short>(d.dimaltd()));
    // DIMALT is not in this run although it is a flag too: in the file it precedes the 16-bit
    // DIMALTD, so it is written by itself above.
    for (bool value : {d.dimtofl(), d.dimsah(), d.dimtix(), d.dimsoxd()})
        (void)filer->writeBool(value);
    (void)d.dimclrd().dwgOut(filer);
    (void)d.dimclre().dwgOut(filer);
    (void)d.dimclrt().dwgOut(filer);
    // DIMJUST has another type than its neighbours and is cast so that the braced list can have
    // one element type. The reader cannot cast a setter, so it reads DIMJUST in a separate step
    // after the same ten values.
    for (short value :
         {d.dimadec(), d.dimdec(), d.dimtdec(), d.dimaltu(), d.dimalttd(), d.dimaunit(),
          d.dimfrac(), d.dimlunit(), d.dimdsep(), d.dimtmove(), static_cast<short>(d.dimjust())})
        (void)filer->writeInt16(value);
    (void)filer->writeBool(d.dimsd1());
    (void)filer->writeBool(d.dimsd2());
    // These values fit in a byte and were single bytes in the old layout, but here they take 16
    // bits each.
    for (unsigned char value : {d.dimtolj(), d.dimtzin(), d.dimaltz(), d.dimalttz()})
        (void)filer->writeInt16(value);
    (void)filer->writeBool(d.dimupt());
    (void)filer->writeInt16(d.dimatfit());
    if (version >= 26)
        (void)filer->writeBool(d.dimfxlenOn());
    // The two texts in this block need no narrowing, since dimStyleFilingNarrow would return them
    // unchanged from version 27 on.
    if (version >= 28) {
        (void)filer->writeBool(d.dimtxtdirection());
        (void)filer->writeDouble(d.dimaltmzf());
        (void)filer->writeString(d.dimaltmzs());
        (void)filer->writeDouble(d.dimmzf());
        (void)filer->writeString(d.dimmzs());
    }
    (void)filer->writeInt16(static_cast<short>(d.dimlwd()));
    (void)filer->writeInt16(static_cast<short>(d.dimlwe()));
    (void)filer->writeBool(false);
    (void)filer->writeHardPointerId(d.dimtxsty());
    (void)filer->writeHardPointerId(d.dimldrblk());
    (void)filer->writeHardPointerId(d.dimblk());
    (void)filer->writeHardPointerId(d.dimblk1());
    (void)filer->writeHardPointerId(d.dimblk2());
    // References close the record. Unlike the old layout, the arrows above and these linetypes are
    // stored as hard pointers and not by name, so no lookup by name is needed when reading.
    if (version >= 26) {
        (void)filer->writeHardPointerId(d.dimltype());
        (void)filer->writeHardPointerId(d.dimltex1());
        (void)filer->writeHardPointerId(d.dimltex2());
    }
}

// Follows dwgOutNew field by field. It has no early returns between fields: after a failure the
// reader object turns the remaining calls into no-ops, and the status is tested once at the end.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::dwgInNew(KtDbDwgFiler *filer, int version)
{
    using D = KtDbDimStyleInfo;
    DimStyleDwgFields in(filer, m_data);
    in.text(&D::setDimpost);
    in.text(&D::setDimapost);
    for (auto set : {&D::setDimscale, &D::setDimasz, &D::setDimexo, &D::setDimdli, &D::setDimexe,
                     &D::setDimrnd, &D::setDimdle, &D::setDimtp, &D::setDimtm})
        in.real(set);
    // Must be the same test as in dwgOutNew. For a version 25 file, reading DIMFXLEN here would
    // consume the bytes of the flags that follow DIMTM.
    if (version >= 26) {
        in.real(&D::setDimfxlen);
        in.real(&D::setDimjogang);
        in.word(&D::setDimtfill);
        in.color(&D::setDimtfillclr);
    }
    for (auto set :
         {&D::setDimtol, &D::setDimlim, &D::setDimtih, &D::setDimtoh, &D::setDimse1, &D::setDimse2})
        in.flag(set);
    in.word(&D::setDimtad);
    // DIMZIN takes 16 bits here but one byte in the old layout; word reads the wider field and
    // narrows it to the variable's type.
    in.word(&D::setDimzin);
    in.word(&D::setDimazin);
    if (version >= 26)
        in.word(&D::setDimarcsym);
    for (auto set : {&D::setDimtxt, &D::setDimcen, &D::setDimtsz, &D::setDimaltf, &D::setDimlfac,
                     &D::setDimtvp, &D::setDimtfac, &D::setDimgap, &D::setDimaltrnd})
        in.real(set);
    in.flag(&D::setDimalt);
    in.word(&D::setDimaltd);
    for (auto set : {&D::setDimtofl, &D::setDimsah, &D::setDimtix, &D::setDimsoxd})
        in.flag(set);
    for (auto set : {&D::setDimclrd, &D::setDimclre, &D::setDimclrt})
        in.color(set);
    // Ten of the eleven shorts of the writer's list. DIMJUST, the last one, follows by itself
    // because its setter has a different parameter type.
    for (auto set :
         {&D::setDimadec, &D::setDimdec, &D::setDimtdec, &D::setDimaltu, &D::setDimalttd,
          &D::setDimaunit, &D::setDimfrac, &D::setDimlunit, &D::setDimdsep, &D::setDimtmove})
        in.word(set);
    in.word(&D::setDimjust);
    in.flag(&D::setDimsd1);
    in.flag(&D::setDimsd2);
    for (auto set : {&D::setDimtolj, &D::setDimtzin, &D::setDimaltz, &D::setDimalttz})
        in.word(set);
    in.flag(&D::setDimupt);
    in.word(&D::setDimatfit);
    if (version >= 26)
        in.flag(&D::setDimfxlenOn);
    // A file of version 26 or 27 has DIMFXLENON but not these five fields, which is why there are
    // two separate conditions.
    if (version >= 28) {
        in.flag(&D::setDimtxtdirection);
        in.real(&D::setDimaltmzf);
        in.text(&D::setDimaltmzs);
        in.real(&D::setDimmzf);
        in.text(&D::setDimmzs);
    }
    // Line weights are read as signed words and cast to the enumeration as they come, so a number
    // that is not a defined weight is kept for the audit to find.
    in.word(&D::setDimlwd);
    in.word(&D::setDimlwe);
    // Placeholder written as false by dwgOutNew. Reading it keeps the five references behind it in
    // step.
    bool unused = false;
    (void)in.read(&KtDbDwgFiler::readBool, &unused);
    for (auto set :
         {&D::setDimtxsty, &D::setDimldrblk, &D::setDimblk, &D::setDimblk1, &D::setDimblk2})
        in.id(set);
    if (version >= 26) {
        for (auto set : {&D::setDimltype, &D::setDimltex1, &D::setDimltex2})
            in.id(set);
    }
    if (in.status() != Tavo::eOk)
        return in.status();
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

namespace {
// The DXF groups for these colours hold an index and nothing more, whereas the newer DWG layout
// writes the whole colour through dwgOut.
short dimStyleFilingColorIndex(const KtCmColor &color)
{
    return static_cast<short>(color.colorIndex());
}

// DIMPOST and DIMAPOST for 8-bit DXF files: each run in the code page of DIMTXSTY's big font or
// of the drawing, with "\U+" and "\M+" escapes for what that code page lacks.
KtString dimStyleFilingDxfText(const KtString &text, const KtDbDimStyleInfo &d, KtDbDatabase *db)
{
    return convertMTextToDwgCodePage(text, db, d.dimtxsty());
}
} // namespace

// Old files, up to version 21, get nearly every variable. Newer ones get mostly what differs from
// the default, so a reader has to start from default values for the result to be complete. Several
// groups also change their form or place with the version: units, fit, arrows and the text style.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    // A record that comes from an external reference is refused only when the target is a file;
    // other filer types still receive its fields.
    if (isDependent() && filer->filerType() == KtDb::kFileFiler)
        return Tavo::eXRefDependent;
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = dimStyleFilingVersion(filer);
    const bool old = version <= 21;
    const KtDbDimStyleInfo &d = m_data;
    using D = KtDbDimStyleInfo;

    // A record that is not in a database yet has no database of its own, so the filer's is used;
    // the text conversion needs one for the drawing's code page.
    KtDbDatabase *db = database() ? database() : filer->database();
    // Old files name the arrow blocks under 5, 6 and 7; newer ones refer to them by id under 342
    // to 344 further down.
    if (old) {
        (void)filer->writeString(3, dimStyleFilingDxfText(d.dimpost(), d, db));
        (void)filer->writeString(4, dimStyleFilingDxfText(d.dimapost(), d, db));
        (void)filer->writeString(5, KtDmUtil::arrowName(d.dimblk()));
        (void)filer->writeString(6, KtDmUtil::arrowName(d.dimblk1()));
        (void)filer->writeString(7, KtDmUtil::arrowName(d.dimblk2()));
    } else if (version <= 26) {
        // Versions 22 to 26 still hold 8-bit text, so the strings are converted as for the old
        // files, but an empty string is left out.
        const KtString post = dimStyleFilingDxfText(d.dimpost(), d, db);
        const KtString apost = dimStyleFilingDxfText(d.dimapost(), d, db);
        if (!post.isEmpty())
            (void)filer->writeString(3, post);
        if (!apost.isEmpty())
            (void)filer->writeString(4, apost);
    } else {
        // From 27 on the text goes out unconverted. A bag filer receives the two strings even when
        // they are empty, so that whoever reads the bag sees them as explicitly empty.
        const bool bag = filer->filerType() == KtDb::kBagFiler;
        if (!d.dimpost().isEmpty() || bag)
            (void)filer->writeString(3, d.dimpost());
        if (!d.dimapost().isEmpty() || bag)
            (void)filer->writeString(4, d.dimapost());
    }
    // A real is written when it is not its default (always for the old versions).
    auto real = [&](short code, double value, double def) {
        // The comparison is exact, with no tolerance, so a value that differs from the default in
        // its last bit is written. A NaN compares unequal and is written as well.
        if (old || !(value == def))
            (void)filer->writeDouble(code, value);
    };
    // Takes int so that flags, shorts and unsigned values can share it; a flag becomes 0 or 1
    // before it is compared with its default.
    auto int16 = [&](short code, int value, int def) {
        if (old || value != def)
            (void)filer->writeInt16(code, static_cast<short>(value));
    };
    // Same rule as int16, but with an 8-bit write, used here for the codes from 280 to 289.
    auto int8 = [&](short code, int value, int def) {
        if (old || value != def)
            (void)filer->writeUInt8(code, static_cast<unsigned char>(value));
    };
    real(40, d.dimscale(), D::defDimscale);
    real(41, d.dimasz(), D::defDimasz);
    real(42, d.dimexo(), D::defDimexo);
    real(43, d.dimdli(), D::defDimdli);
    real(44, d.dimexe(), D::defDimexe);
    real(45, d.dimrnd(), D::defDimrnd);
    real(46, d.dimdle(), D::defDimdle);
    real(47, d.dimtp(), D::defDimtp);
    real(48, d.dimtm(), D::defDimtm);
    if (!old && version >= 26) {
        real(49, d.dimfxlen(), D::defDimfxlen);
        real(50, d.dimjogang(), D::defDimjogang);
        // The colour must directly follow 69. dxfInFields looks at the one group after 69 to
        // recognise it, and a 70 anywhere else in the record is taken as the record's flags. With
        // DIMTFILL at its default neither group is written, whatever the colour is.
        if (d.dimtfill() != D::defDimtfill) {
            (void)filer->writeInt16(69, d.dimtfill());
            (void)filer->writeInt16(70, dimStyleFilingColorIndex(d.dimtfillclr()));
        }
        if (d.dimarcsym() != D::defDimarcsym)
            (void)filer->writeInt32(90, d.dimarcsym());
        // The default is off, so the group appears just for the value true and its absence means
        // false.
        if (d.dimfxlenOn())
            (void)filer->writeBool(290, true);
    }
    int16(71, d.dimtol(), 0);
    int16(72, d.dimlim(), 0);
    // DIMTIH and DIMTOH have a default of 1, unlike the other flags. In a newer file a style with
    // DIMTIH on therefore has no group 73, and one with it off has 73 with 0.
    int16(73, d.dimtih(), 1);
    int16(74, d.dimtoh(), 1);
    int16(75, d.dimse1(), 0);
    int16(76, d.dimse2(), 0);
    int16(77, d.dimtad(), D::defDimtad);
    int16(78, d.dimzin(), D::defDimzin);
    if (!old)
        int16(79, d.dimazin(), D::defDimazin);
    real(140, d.dimtxt(), D::defDimtxt);
    real(141, d.dimcen(), D::defDimcen);
    real(142, d.dimtsz(), D::defDimtsz);
    real(143, d.dimaltf(), D::defDimaltf);
    real(144, d.dimlfac(), D::defDimlfac);
    real(145, d.dimtvp(), D::defDimtvp);
    real(146, d.dimtfac(), D::defDimtfac);
    real(147, d.dimgap(), D::defDimgap);
    if (!old)
        real(148, d.dimaltrnd(), D::defDimaltrnd);
    int16(170, d.dimalt(), 0);
    int16(171, d.dimaltd(), D::defDimaltd);
    int16(172, d.dimtofl(), 0);
    int16(173, d.dimsah(), 0);
    int16(174, d.dimtix(), 0);
    int16(175, d.dimsoxd(), 0);
    // The order gives the codes: index 0 is 176 for DIMCLRD, 1 is 177 for DIMCLRE and 2 is 178 for
    // DIMCLRT. By block is the value left out in newer files.
    const KtCmColor colors[3] = {d.dimclrd(), d.dimclre(), d.dimclrt()};
    for (int i = 0; i < 3; ++i) {
        if (old || !colors[i].isByBlock())
            (void)filer->writeInt16(static_cast<short>(176 + i),
                                    dimStyleFilingColorIndex(colors[i]));
    }
    // Tested directly and not through int16, so that old files too get the group only when the
    // value differs from its default.
    if (d.dimadec() != D::defDimadec)
        (void)filer->writeInt16(179, d.dimadec());
    // Files below version 17 end here. The groups from 270 on, the text style reference and the
    // fit and units values are not written for them.
    if (version < 17)
        return filer->filerStatus();
    // Old files carry DIMLUNIT and DIMFRAC as the single DIMUNIT number; newer ones use 277 and
    // 276 below. dxfInFields splits 270 again through setDimunit.
    if (old)
        (void)filer->writeInt16(270,
                                static_cast<short>(KtDmUtil::dimunit(d.dimlunit(), d.dimfrac())));
    int16(271, d.dimdec(), D::defDimdec);
    int16(272, d.dimtdec(), D::defDimtdec);
    int16(273, d.dimaltu(), D::defDimaltu);
    int16(274, d.dimalttd(), D::defDimalttd);
    // The text style reference stands at this point, between 274 and 275, in old files and after
    // 289 in newer ones; the version test keeps it from being written twice.
    if (old)
        (void)filer->writeObjectId(340, d.dimtxsty());
    int16(275, d.dimaunit(), D::defDimaunit);
    if (!old) {
        int16(276, d.dimfrac(), D::defDimfrac);
        int16(277, d.dimlunit(), D::defDimlunit);
        int16(278, d.dimdsep(), D::defDimdsep);
        int16(279, d.dimtmove(), D::defDimtmove);
    }
    int8(280, d.dimjust(), D::defDimjust);
    int8(281, d.dimsd1(), 0);
    int8(282, d.dimsd2(), 0);
    int8(283, d.dimtolj(), D::defDimtolj);
    int8(284, d.dimtzin(), D::defDimtzin);
    int8(285, d.dimaltz(), D::defDimaltz);
    int8(286, d.dimalttz(), D::defDimalttz);
    if (old) {
        // Written unless it is the value a reader starts from (DIMATFIT 3, DIMTMOVE 0), so
        // that reading restores what was written.
        const int fit = KtDmUtil::dimfit(d.dimatfit(), d.dimtmove());
        // Both sides are compared in packed form. int8 would not do here, because for old files it
        // writes without looking at the default.
        if (fit != KtDmUtil::dimfit(D::defDimatfit, D::defDimtmove))
            (void)filer->writeUInt8(287, static_cast<unsigned char>(fit));
    }
    int8(288, d.dimupt(), 0);
    // The rest of the method belongs to newer files: DIMATFIT by itself, the references by id and
    // the line weights.
    if (old)
        return filer->filerStatus();
    int8(289, d.dimatfit(), D::defDimatfit);
    (void)filer->writeObjectId(340, d.dimtxsty());
    // The position decides the code: DIMLDRBLK is 341, DIMBLK 342, DIMBLK1 343 and DIMBLK2 344. A
    // null reference is left out, and on reading the variable then keeps what it held before.
    const KtDbObjectId arrows[4] = {d.dimldrblk(), d.dimblk(), d.dimblk1(), d.dimblk2()};
    for (int i = 0; i < 4; ++i) {
        if (!arrows[i].isNull())
            (void)filer->writeObjectId(static_cast<short>(341 + i), arrows[i]);
    }
    int16(371, d.dimlwd(), D::defDimlwd);
    int16(372, d.dimlwe(), D::defDimlwe);
    // Linetype references follow the same scheme from 345 on: DIMLTYPE, DIMLTEX1, DIMLTEX2.
    if (version >= 26) {
        const KtDbObjectId linetypes[3] = {d.dimltype(), d.dimltex1(), d.dimltex2()};
        for (int i = 0; i < 3; ++i) {
            if (!linetypes[i].isNull())
                (void)filer->writeObjectId(static_cast<short>(345 + i), linetypes[i]);
        }
    }
    return filer->filerStatus();
}

// The R12 form writes its fixed set of groups without comparing with defaults, uses arrow names
// and contains no object references. Variables outside that set, such as the text style, units and
// decimals, are not written.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbSymbolTableRecordImp::dxfOutFields_R12(filer);
    const KtDbDimStyleInfo &d = m_data;
    KtDbDatabase *db = database() ? database() : filer->database();
    (void)filer->writeString(3, dimStyleFilingDxfText(d.dimpost(), d, db));
    (void)filer->writeString(4, dimStyleFilingDxfText(d.dimapost(), d, db));
    (void)filer->writeString(5, KtDmUtil::arrowName(d.dimblk()));
    (void)filer->writeString(6, KtDmUtil::arrowName(d.dimblk1()));
    (void)filer->writeString(7, KtDmUtil::arrowName(d.dimblk2()));
    // Codes are computed from the position, so the order is part of the format: reals1[5], DIMRND,
    // goes out as 45, and reals2[6] below, DIMTFAC, as 146. dxfInFields_R12 indexes its setter
    // tables by the same offsets.
    const double reals1[9] = {d.dimscale(), d.dimasz(), d.dimexo(), d.dimdli(), d.dimexe(),
                              d.dimrnd(),   d.dimdle(), d.dimtp(),  d.dimtm()};
    for (int i = 0; i < 9; ++i)
        (void)filer->writeDouble(static_cast<short>(40 + i), reals1[i]);
    const double reals2[8] = {d.dimtxt(),  d.dimcen(), d.dimtsz(),  d.dimaltf(),
                              d.dimlfac(), d.dimtvp(), d.dimtfac(), d.dimgap()};
    for (int i = 0; i < 8; ++i)
        (void)filer->writeDouble(static_cast<short>(140 + i), reals2[i]);
    // Six flags followed by two numbers: 71 to 76 are on or off, 77 is DIMTAD and 78 is DIMZIN.
    const int ints1[8] = {d.dimtol(), d.dimlim(), d.dimtih(), d.dimtoh(),
                          d.dimse1(), d.dimse2(), d.dimtad(), d.dimzin()};
    for (int i = 0; i < 8; ++i)
        (void)filer->writeInt16(static_cast<short>(71 + i), static_cast<short>(ints1[i]));
    // DIMALTD, a number, sits at 171 in the middle of the flags, so the reader has to treat that
    // code apart from 170 and 172 to 175.
    const int ints2[6] = {d.dimalt(), d.dimaltd(), d.dimtofl(),
                          d.dimsah(), d.dimtix(),  d.dimsoxd()};
    for (int i = 0; i < 6; ++i)
        (void)filer->writeInt16(static_cast<short>(170 + i), static_cast<short>(ints2[i]));
    (void)filer->writeInt16(176, dimStyleFilingColorIndex(d.dimclrd()));
    (void)filer->writeInt16(177, dimStyleFilingColorIndex(d.dimclre()));
    (void)filer->writeInt16(178, dimStyleFilingColorIndex(d.dimclrt()));
    return filer->filerStatus();
}

// Handles the groups that both DXF readers treat alike, and is asked before setDimDxfCode. True
// means the group is used up, even if its value was refused or ignored; false hands it on. Codes 5
// to 7, 70 and 176 to 178 therefore do not reach setDimDxfCode from the readers.
bool KtDbDimStyleTableRecordImp::readCommonDxfGroup(const resbuf &rb, KtDbDatabase *db)
{
    switch (rb.restype) {
    case 2:
        if (rb.resval.rstring)
            (void)_rawSetName(rb.resval.rstring);
        return true;
    case 5:
    case 6:
    case 7: {
        // Arrow names are resolved to blocks, so without a block table there is nothing to look
        // in. The group is swallowed and the variable stays as it was; the text test comes before
        // rstring is read.
        if (db == nullptr || db->blockTableId().isNull() || !dimStyleFilingIsText(rb))
            return true;
        KtDbObjectId id;
        (void)KtDmUtil::getArrowId(rb.resval.rstring ? rb.resval.rstring : L"", id, db);
        // An undo puts back an earlier state, so the block check is skipped then. Otherwise a
        // refused id ends the group here, without changing the variable or marking the record.
        if (!isUndoing()) {
            KtSysVarValidator<KtDbHardPointerId> validator(db, L"", KtDbHardPointerId(id));
            if (validator.ValidateDimBlock() != Tavo::eOk)
                return true;
        }
        // The three codes differ just in their target, so the setter is picked once and the steps
        // below are shared.
        Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtDbHardPointerId) =
                rb.restype == 5   ? &KtDbDimStyleInfo::setDimblk
                : rb.restype == 6 ? &KtDbDimStyleInfo::setDimblk1
                                  : &KtDbDimStyleInfo::setDimblk2;
        // During an undo the value is stored directly; otherwise the real setter runs and may
        // refuse it, in which case the record is not marked for recompute.
        if (isUndoing())
            KtDbDimStyleInfoAccess::store(m_data, set, KtDbHardPointerId(id));
        else if ((m_data.*set)(KtDbHardPointerId(id)) != Tavo::eOk)
            return true;
        setModifiedForRecompute();
        return true;
    }
    // As a common group, 70 is the record's flags, cut to the low 8 bits: 0x0140 becomes 0x40. The
    // fill colour uses the same code, which is why dxfInFields deals with the pair 69 and 70
    // before calling this method.
    case 70:
        (void)setFlags(static_cast<std::uint16_t>(rb.resval.rint & 0xFF));
        return true;
    case 176:
    case 177:
    case 178: {
        Tavo::ErrorStatus (KtDbDimStyleInfo::*set)(KtCmColor) =
                rb.restype == 176   ? &KtDbDimStyleInfo::setDimclrd
                : rb.restype == 177 ? &KtDbDimStyleInfo::setDimclre
                                    : &KtDbDimStyleInfo::setDimclrt;
        // A colour index from a file is corrected, not refused: 300 becomes 256, by layer.
        // setDimDxfCode treats the same codes more strictly.
        KtDbDimStyleInfoAccess::store(m_data, set,
                                      dimStyleFilingColor(KtCmColor(), dimStyleFilingInt(rb)));
        return true;
    }
    default:
        return false;
    }
}

// Reads the base class part, then the groups of the dimension style subclass. Each group is
// offered in a fixed order: the fill pair, the old combined units and fit, the common groups and
// finally setDimDxfCode. The first one that takes it ends the search.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbSymbolTableRecordImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this subclass marker there are no dimension variables to read; that counts as
    // success and leaves them unchanged.
    if (!filer->atSubclassData(L"AcDbDimStyleTableRecord"))
        return Tavo::eOk;
    // Marked once before the loop, so the record is recomputed even if no later group marks it, as
    // with the colours stored by readCommonDxfGroup.
    setModifiedForRecompute();
    KtDbDatabase *db = database() ? database() : filer->database();
    // The obsolete combined DIMUNIT and DIMFIT carry the units and fit of R13 and R14 files.
    const bool combined = dimStyleFilingVersion(filer) <= 21;
    // The filer owns the values it hands out.
    resbuf rb{};
    // Ends when the filer has no more groups to give for this subclass or fails; the two cases are
    // told apart by filerStatus after the loop.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 69) {
            const int fill = dimStyleFilingInt(rb);
            // Values outside 0 to 2 leave DIMTFILL unchanged, except during an undo. The look at
            // the next group below happens in either case, so a colour behind a refused fill is
            // still not mistaken for flags.
            if (isUndoing() || (fill >= 0 && fill <= 2)) {
                KtDbDimStyleInfoAccess::store(m_data, &KtDbDimStyleInfo::setDimtfill,
                                              static_cast<short>(fill));
                setModifiedForRecompute();
            }
            // Looks one group ahead. The group is pushed back whatever it is: a 70 is then read
            // again by the colour itself, and another code is picked up by the next turn of the
            // main loop.
            resbuf next{};
            if (filer->readResBuf(&next) == Tavo::eOk) {
                const bool color = next.restype == 70;
                (void)filer->pushBackItem();
                if (color) {
                    // Starts from the present colour, and the result is set only if dxfIn
                    // succeeds, so a failed read leaves the variable alone.
                    KtCmColor fillColor = m_data.dimtfillclr();
                    if (fillColor.dxfIn(filer, 8) == Tavo::eOk)
                        (void)m_data.setDimtfillclr(fillColor);
                }
            }
        } else if (combined && rb.restype == 270) {
            (void)static_cast<KtDbDimStyleTableRecord *>(facade())->setDimunit(
                    dimStyleFilingInt(rb));
        } else if (combined && rb.restype == 287) {
            (void)static_cast<KtDbDimStyleTableRecord *>(facade())->setDimfit(
                    dimStyleFilingInt(rb));
        } else if (!readCommonDxfGroup(rb, db)) {
            (void)setDimDxfCode(rb.restype, &rb, db);
        }
    }
    return filer->filerStatus();
}

// R12 groups come in one flat run, so this reader has to find the end of the record by itself.
// Most values are stored directly through tables indexed by code; codes outside the tables and the
// common groups go to setDimDxfCode.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbDatabase *db = database() ? database() : filer->database();
    KtDbDimStyleInfo &d = m_data;
    // Some writers put subclass markers into R12 files; they end nothing there, so the read
    // runs to the next object or the extended data. The filer owns the values it hands out.
    // Reals, DIMTAD, DIMZIN and DIMALTD are stored as read, past the setters' checks and without
    // marking the record for recompute; the audit reports what a damaged file holds.
    filer->haltAtClassBoundries(false);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        // Code 0 starts the next object and 1001 the extended data. Neither belongs to these
        // fields, so the group is pushed back for whoever reads on.
        if (code == 0 || code == 1001) {
            (void)filer->pushBackItem();
            break;
        }
        // The branch is empty on purpose: common groups are done by then, and a subclass marker
        // (100) is dropped so that it does not fall through to setDimDxfCode.
        if (readCommonDxfGroup(rb, db) || code == 100) {
        } else if (code >= 40 && code <= 48) {
            Tavo::ErrorStatus (KtDbDimStyleInfo::*const sets[9])(double) = {
                    &KtDbDimStyleInfo::setDimscale, &KtDbDimStyleInfo::setDimasz,
                    &KtDbDimStyleInfo::setDimexo,   &KtDbDimStyleInfo::setDimdli,
                    &KtDbDimStyleInfo::setDimexe,   &KtDbDimStyleInfo::setDimrnd,
                    &KtDbDimStyleInfo::setDimdle,   &KtDbDimStyleInfo::setDimtp,
                    &KtDbDimStyleInfo::setDimtm};
            // The offset picks the variable: code 45 gives sets[5], DIMRND. The range test in the
            // condition keeps the index within the nine entries.
            KtDbDimStyleInfoAccess::store(d, sets[code - 40], dimStyleFilingReal(rb));
        } else if (code >= 140 && code <= 147) {
            Tavo::ErrorStatus (KtDbDimStyleInfo::*const sets[8])(double) = {
                    &KtDbDimStyleInfo::setDimtxt,  &KtDbDimStyleInfo::setDimcen,
                    &KtDbDimStyleInfo::setDimtsz,  &KtDbDimStyleInfo::setDimaltf,
                    &KtDbDimStyleInfo::setDimlfac, &KtDbDimStyleInfo::setDimtvp,
                    &KtDbDimStyleInfo::setDimtfac, &KtDbDimStyleInfo::setDimgap};
            KtDbDimStyleInfoAccess::store(d, sets[code - 140], dimStyleFilingReal(rb));
        } else if ((code >= 71 && code <= 76) || code == 170 || (code >= 172 && code <= 175)) {
            // Entries for 71 to 76, in the order of the codes.
            Tavo::ErrorStatus (KtDbDimStyleInfo::*const sets[6])(bool) = {
                    &KtDbDimStyleInfo::setDimtol, &KtDbDimStyleInfo::setDimlim,
                    &KtDbDimStyleInfo::setDimtih, &KtDbDimStyleInfo::setDimtoh,
                    &KtDbDimStyleInfo::setDimse1, &KtDbDimStyleInfo::setDimse2};
            // Entries for 170 to 175. The null entry holds the place of 171, DIMALTD, which is a
            // number; the condition above excludes 171, so the entry is not called. Code 173, for
            // example, gives later[3], DIMSAH.
            Tavo::ErrorStatus (KtDbDimStyleInfo::*const later[6])(bool) = {
                    &KtDbDimStyleInfo::setDimalt,  nullptr,
                    &KtDbDimStyleInfo::setDimtofl, &KtDbDimStyleInfo::setDimsah,
                    &KtDbDimStyleInfo::setDimtix,  &KtDbDimStyleInfo::setDimsoxd};
            // Any nonzero number means on. These flags go through the real setters, unlike the
            // reals and numbers around them.
            const bool on = dimStyleFilingInt(rb) != 0;
            (void)(d.*(code < 100 ? sets[code - 71] : later[code - 170]))(on);
        } else if (code == 77) {
            KtDbDimStyleInfoAccess::store(d, &KtDbDimStyleInfo::setDimtad,
                                          static_cast<short>(dimStyleFilingInt(rb)));
        } else if (code == 78) {
            KtDbDimStyleInfoAccess::dimzin(d) = static_cast<short>(dimStyleFilingInt(rb));
        } else if (code == 171) {
            KtDbDimStyleInfoAccess::store(d, &KtDbDimStyleInfo::setDimaltd,
                                          static_cast<unsigned short>(dimStyleFilingInt(rb)));
        } else {
            (void)setDimDxfCode(code, &rb, db);
        }
    }
    // Undoes the setting made before the loop. The filer goes on to other records after this one,
    // and those rely on it stopping at class boundaries; the break above also leads here.
    filer->haltAtClassBoundries(true);
    return filer->filerStatus();
}

// ---- By code --------------------------------------------------------------------------------

KtDbObjectId KtDbDimStyleTableRecordImp::_getArrowIdFromResBuf(const resbuf *group,
                                                               KtDbDatabase *db)
{
    // A group that is null or not text is reported by an exception and not by a status, so a call
    // of setDimDxfCode with 5, 6 or 7 can throw.
    if (group == nullptr || !dimStyleFilingIsText(*group))
        throw PvErrorStatus(Tavo::eInvalidResBuf);
    // The lookup result is ignored: the id starts null and is returned as getArrowId leaves it. A
    // null string is looked up as an empty name.
    KtDbObjectId id;
    (void)KtDmUtil::getArrowId(group->resval.rstring ? group->resval.rstring : L"", id, db);
    return id;
}

// The code argument selects the variable, while the type of the group decides how its value is
// read; the two may differ, as with groups made by getByDxfCode. A null group is the one case
// answered with an error status. A refused value or an unknown code also returns eOk and can be
// noticed only by the variable not having changed.
Tavo::ErrorStatus KtDbDimStyleTableRecordImp::setDimDxfCode(int code, const resbuf *group,
                                                            KtDbDatabase *db)
{
    if (group == nullptr)
        return Tavo::eInvalidResBuf;
    using D = KtDbDimStyleInfo;
    const resbuf &rb = *group;
    // Stays like this for a code the switch does not know, so that the record is not marked for
    // recompute at the end.
    Tavo::ErrorStatus es = Tavo::eNotApplicable;
    // Number, flag and text forms are prepared before the switch, and each case uses the one that
    // fits its variable. The text is empty when the group is not text or its pointer is null.
    const int value = dimStyleFilingInt(rb);
    const double real = dimStyleFilingReal(rb);
    const bool on = value != 0;
    const KtString text(dimStyleFilingIsText(rb) && rb.resval.rstring ? rb.resval.rstring : L"");
    // While the record is undone the value goes in as it comes, past every check.
    const bool undoing = isUndoing();
    // Common last step of the cases: through the checking setter in normal use, or directly into
    // the variable during an undo. The casts in the cases below give the value the parameter type
    // of its setter.
    auto put = [&](auto set, auto value) {
        if (!undoing)
            return (m_data.*set)(value);
        KtDbDimStyleInfoAccess::store(m_data, set, value);
        return Tavo::eOk;
    };
    // For arrow and linetype references the id is checked against the database before the setter
    // sees it. The flag chooses between the linetype check and the arrow block check; a refused id
    // leaves the variable as it was.
    auto setId = [&](Tavo::ErrorStatus (D::*set)(KtDbHardPointerId), const KtDbObjectId &id,
                     bool linetype) {
        if (!undoing) {
            KtSysVarValidator<KtDbHardPointerId> validator(db, L"", KtDbHardPointerId(id));
            if ((linetype ? validator.ValidateLinetype(true) : validator.ValidateDimBlock())
                != Tavo::eOk)
                return Tavo::eOk;
        }
        return put(set, KtDbHardPointerId(id));
    };
    switch (code) {
    case 3:
        es = put(&D::setDimpost, text);
        break;
    case 4:
        es = put(&D::setDimapost, text);
        break;
    case 5:
        // The arrow by name, as in old files; 342 to 344 below set the same three variables from a
        // reference.
        es = setId(&D::setDimblk, _getArrowIdFromResBuf(group, db), false);
        break;
    case 6:
        es = setId(&D::setDimblk1, _getArrowIdFromResBuf(group, db), false);
        break;
    case 7:
        es = setId(&D::setDimblk2, _getArrowIdFromResBuf(group, db), false);
        break;
    case 40:
        es = put(&D::setDimscale, real);
        break;
    case 41:
        es = put(&D::setDimasz, real);
        break;
    case 42:
        es = put(&D::setDimexo, real);
        break;
    case 43:
        es = put(&D::setDimdli, real);
        break;
    case 44:
        es = put(&D::setDimexe, real);
        break;
    case 45:
        es = put(&D::setDimrnd, real);
        break;
    case 46:
        es = put(&D::setDimdle, real);
        break;
    case 47:
        es = put(&D::setDimtp, real);
        break;
    case 48:
        es = put(&D::setDimtm, real);
        break;
    case 49:
        es = put(&D::setDimfxlen, real);
        break;
    case 50:
        es = put(&D::setDimjogang, real);
        break;
    case 69:
        es = put(&D::setDimtfill, static_cast<short>(value));
        break;
    case 70:
        // Asked for by code, 70 is the fill colour and not the record's flags. The index is
        // corrected here as in dimStyleFilingColor, so 300 is taken as by layer.
        es = put(&D::setDimtfillclr, dimStyleFilingColor(KtCmColor(), value));
        break;
    case 71:
        es = put(&D::setDimtol, on);
        break;
    case 72:
        es = put(&D::setDimlim, on);
        break;
    case 73:
        es = put(&D::setDimtih, on);
        break;
    case 74:
        es = put(&D::setDimtoh, on);
        break;
    case 75:
        es = put(&D::setDimse1, on);
        break;
    case 76:
        es = put(&D::setDimse2, on);
        break;
    case 77:
        es = put(&D::setDimtad, static_cast<short>(value));
        break;
    case 78:
        // The cast keeps the low 8 bits before the setter checks the value, so 264 arrives as 8.
        es = put(&D::setDimzin, static_cast<unsigned char>(value));
        break;
    case 79:
        es = put(&D::setDimazin, static_cast<short>(value));
        break;
    case 90:
        // dxfOutFields writes this group as a 32-bit integer; the variable is a short, so the
        // upper half is dropped here.
        es = put(&D::setDimarcsym, static_cast<short>(value));
        break;
    case 140:
        es = put(&D::setDimtxt, real);
        break;
    case 141:
        es = put(&D::setDimcen, real);
        break;
    case 142:
        es = put(&D::setDimtsz, real);
        break;
    case 143:
        es = put(&D::setDimaltf, real);
        break;
    case 144:
        es = put(&D::setDimlfac, real);
        break;
    case 145:
        es = put(&D::setDimtvp, real);
        break;
    case 146:
        es = put(&D::setDimtfac, real);
        break;
    case 147:
        es = put(&D::setDimgap, real);
        break;
    case 148:
        es = put(&D::setDimaltrnd, real);
        break;
    case 170:
        es = put(&D::setDimalt, on);
        break;
    case 171:
        es = put(&D::setDimaltd, static_cast<unsigned short>(value));
        break;
    case 172:
        es = put(&D::setDimtofl, on);
        break;
    case 173:
        es = put(&D::setDimsah, on);
        break;
    case 174:
        es = put(&D::setDimtix, on);
        break;
    case 175:
        es = put(&D::setDimsoxd, on);
        break;
    case 176:
    case 177:
    case 178: {
        // The index as given is checked: one past 256 is refused, not taken as by layer.
        Tavo::ErrorStatus (D::*set)(KtCmColor) = code == 176   ? &D::setDimclrd
                                                 : code == 177 ? &D::setDimclre
                                                               : &D::setDimclrt;
        // A negative number turns into a large one: -1 becomes 65535 and is refused, while 256, by
        // layer, is accepted. During an undo the limit does not apply.
        const auto index = static_cast<unsigned short>(value);
        KtCmColor color;
        (void)color.setColorIndex(index);
        es = index > 256 && !undoing ? Tavo::eBadColorIndex : put(set, color);
        break;
    }
    case 179:
        es = put(&D::setDimadec, static_cast<short>(value));
        break;
    case 271:
        es = put(&D::setDimdec, static_cast<short>(value));
        break;
    case 272:
        es = put(&D::setDimtdec, static_cast<short>(value));
        break;
    case 273:
        es = put(&D::setDimaltu, static_cast<short>(value));
        break;
    case 274:
        es = put(&D::setDimalttd, static_cast<short>(value));
        break;
    case 275:
        es = put(&D::setDimaunit, static_cast<short>(value));
        break;
    case 276:
        es = put(&D::setDimfrac, static_cast<short>(value));
        break;
    case 277:
        es = put(&D::setDimlunit, static_cast<short>(value));
        break;
    case 278:
        es = put(&D::setDimdsep, static_cast<short>(value));
        break;
    case 279:
        es = put(&D::setDimtmove, static_cast<short>(value));
        break;
    case 280:
        // DIMJUST is an 8-bit group in the file but has an unsigned short parameter, unlike
        // DIMTOLJ and the zero-suppression values below, which are unsigned char.
        es = put(&D::setDimjust, static_cast<unsigned short>(value));
        break;
    case 281:
        es = put(&D::setDimsd1, on);
        break;
    case 282:
        es = put(&D::setDimsd2, on);
        break;
    case 283:
        es = put(&D::setDimtolj, static_cast<unsigned char>(value));
        break;
    case 284:
        es = put(&D::setDimtzin, static_cast<unsigned char>(value));
        break;
    case 285:
        es = put(&D::setDimaltz, static_cast<unsigned char>(value));
        break;
    case 286:
        es = put(&D::setDimalttz, static_cast<unsigned char>(value));
        break;
    case 288:
        es = put(&D::setDimupt, on);
        break;
    case 289:
        es = put(&D::setDimatfit, static_cast<short>(value));
        break;
    case 290:
        // The flag is kept apart from the length itself: 290 says whether DIMFXLEN, set under 49,
        // is used.
        es = put(&D::setDimfxlenOn, on);
        break;
    case 294:
        es = put(&D::setDimtxtdirection, on);
        break;
    case 295:
        es = put(&D::setDimaltmzf, real);
        break;
    case 296:
        es = put(&D::setDimaltmzs, text);
        break;
    case 297:
        es = put(&D::setDimmzf, real);
        break;
    case 298:
        es = put(&D::setDimmzs, text);
        break;
    case 340: {
        // A null id, from an unresolved handle for instance, goes to the validator like any other.
        // If the style is refused, the error value keeps both the variable and the recompute mark
        // unchanged.
        const KtDbObjectId id = dimStyleFilingId(code, rb, db);
        KtSysVarValidator<KtDbHardPointerId> validator(db, L"", KtDbHardPointerId(id));
        es = !undoing && validator.ValidateTextStyle(true) != Tavo::eOk
                     ? Tavo::eInvalidTextStyle
                     : put(&D::setDimtxsty, KtDbHardPointerId(id));
        break;
    }
    case 341:
        // The code is passed on so that dimStyleFilingId accepts a group whose type is 341 itself,
        // next to 330, 340 and a handle under 1005.
        es = setId(&D::setDimldrblk, dimStyleFilingId(code, rb, db), false);
        break;
    case 342:
        es = setId(&D::setDimblk, dimStyleFilingId(code, rb, db), false);
        break;
    case 343:
        es = setId(&D::setDimblk1, dimStyleFilingId(code, rb, db), false);
        break;
    case 344:
        es = setId(&D::setDimblk2, dimStyleFilingId(code, rb, db), false);
        break;
    case 345:
        // True selects the linetype check; with false the id would be checked as an arrow block.
        es = setId(&D::setDimltype, dimStyleFilingId(code, rb, db), true);
        break;
    case 346:
        es = setId(&D::setDimltex1, dimStyleFilingId(code, rb, db), true);
        break;
    case 347:
        es = setId(&D::setDimltex2, dimStyleFilingId(code, rb, db), true);
        break;
    case 371:
        // The inner cast restores the sign of a 16-bit value that arrived as unsigned: 65535
        // becomes -1 before it is turned into the enumeration.
        es = put(&D::setDimlwd, static_cast<KtDb::LineWeight>(static_cast<short>(value)));
        break;
    case 372:
        es = put(&D::setDimlwe, static_cast<KtDb::LineWeight>(static_cast<short>(value)));
        break;
    // Codes 270 and 287, the combined units and fit, are not known here; dxfInFields handles them
    // for old files before it gets this far.
    default:
        break;
    }
    // A setter that refuses its value returns an error, so the record is then left unmarked.
    if (es == Tavo::eOk)
        setModifiedForRecompute();
    return Tavo::eOk;
}

// Returns one variable as a newly made group, which nothing here keeps, so releasing it is up to
// the caller. The result is null for a code without a case, 5 to 7 among them, and when the group
// cannot be made. Its type tells the kind of value (1 text, 40 real, 70 integer, 340 reference)
// and not the code asked for.
resbuf *KtDbDimStyleTableRecordImp::getByDxfCode(int code) const
{
    const KtDbDimStyleInfo &d = m_data;
    resbuf *rb = nullptr;
    auto text = [&](const KtString &value) {
        rb = ktutNewRb(1);
        // For an empty text the string member stays as ktutNewRb made it, so a caller must be
        // ready for a group without a string.
        if (rb != nullptr && !value.isEmpty())
            (void)ktutNewString(value.kwszPtr(), rb->resval.rstring);
    };
    auto id = [&](const KtDbObjectId &value) {
        // 340 stands for a reference of whatever code: asking for 345 gives a 340 group that holds
        // DIMLTYPE. setDimDxfCode takes it back under 345, since dimStyleFilingId accepts 340.
        rb = ktutNewRb(340);
        if (rb != nullptr)
            (void)ktdbGetHqsName(rb->resval.rlname, value);
    };
    auto real = [&](double value) {
        rb = ktutNewRb(40);
        if (rb != nullptr)
            rb->resval.rreal = value;
    };
    auto int16 = [&](int value) {
        // Flags, enumerations and numbers alike leave as a 16-bit integer; a flag becomes 0 or 1.
        rb = ktutNewRb(70);
        if (rb != nullptr)
            rb->resval.rint = static_cast<short>(value);
    };
    switch (code) {
    case 3:
        text(d.dimpost());
        break;
    case 4:
        text(d.dimapost());
        break;
    case 296:
        text(d.dimaltmzs());
        break;
    case 298:
        text(d.dimmzs());
        break;
    case 340:
        id(d.dimtxsty());
        break;
    case 341:
        id(d.dimldrblk());
        break;
    case 342:
        // The arrows are available as references under 342 to 344 and not as names under 5 to 7,
        // although setDimDxfCode accepts both forms.
        id(d.dimblk());
        break;
    case 343:
        id(d.dimblk1());
        break;
    case 344:
        id(d.dimblk2());
        break;
    case 345:
        id(d.dimltype());
        break;
    case 346:
        id(d.dimltex1());
        break;
    case 347:
        id(d.dimltex2());
        break;
    case 40:
        real(d.dimscale());
        break;
    case 41:
        real(d.dimasz());
        break;
    case 42:
        real(d.dimexo());
        break;
    case 43:
        real(d.dimdli());
        break;
    case 44:
        real(d.dimexe());
        break;
    case 45:
        real(d.dimrnd());
        break;
    case 46:
        real(d.dimdle());
        break;
    case 47:
        real(d.dimtp());
        break;
    case 48:
        real(d.dimtm());
        break;
    case 49:
        real(d.dimfxlen());
        break;
    case 50:
        real(d.dimjogang());
        break;
    case 140:
        real(d.dimtxt());
        break;
    case 141:
        real(d.dimcen());
        break;
    case 142:
        real(d.dimtsz());
        break;
    case 143:
        real(d.dimaltf());
        break;
    case 144:
        real(d.dimlfac());
        break;
    case 145:
        real(d.dimtvp());
        break;
    case 146:
        real(d.dimtfac());
        break;
    case 147:
        real(d.dimgap());
        break;
    case 148:
        real(d.dimaltrnd());
        break;
    case 295:
        real(d.dimaltmzf());
        break;
    case 297:
        real(d.dimmzf());
        break;
    case 69:
        int16(d.dimtfill());
        break;
    case 70:
        // Only the index is returned, so a colour read here and set again through setDimDxfCode
        // comes back as an index colour.
        int16(d.dimtfillclr().colorIndex());
        break;
    case 71:
        int16(d.dimtol());
        break;
    case 72:
        int16(d.dimlim());
        break;
    case 73:
        int16(d.dimtih());
        break;
    case 74:
        int16(d.dimtoh());
        break;
    case 75:
        int16(d.dimse1());
        break;
    case 76:
        int16(d.dimse2());
        break;
    case 77:
        int16(d.dimtad());
        break;
    case 78:
        int16(d.dimzin());
        break;
    case 79:
        int16(d.dimazin());
        break;
    case 90:
        // Returned as a 16-bit group of type 70, although dxfOutFields writes code 90 with 32
        // bits.
        int16(d.dimarcsym());
        break;
    case 170:
        int16(d.dimalt());
        break;
    case 171:
        int16(d.dimaltd());
        break;
    case 172:
        int16(d.dimtofl());
        break;
    case 173:
        int16(d.dimsah());
        break;
    case 174:
        int16(d.dimtix());
        break;
    case 175:
        int16(d.dimsoxd());
        break;
    case 176:
        // The index comes as a short. Within 0 to 256 it can be set again through setDimDxfCode,
        // which refuses larger ones outside an undo.
        int16(d.dimclrd().colorIndex());
        break;
    case 177:
        int16(d.dimclre().colorIndex());
        break;
    case 178:
        int16(d.dimclrt().colorIndex());
        break;
    case 179:
        int16(d.dimadec());
        break;
    case 271:
        int16(d.dimdec());
        break;
    case 272:
        int16(d.dimtdec());
        break;
    case 273:
        int16(d.dimaltu());
        break;
    case 274:
        int16(d.dimalttd());
        break;
    case 275:
        int16(d.dimaunit());
        break;
    case 276:
        int16(d.dimfrac());
        break;
    case 277:
        int16(d.dimlunit());
        break;
    case 278:
        int16(d.dimdsep());
        break;
    case 279:
        int16(d.dimtmove());
        break;
    case 280:
        int16(d.dimjust());
        break;
    case 281:
        int16(d.dimsd1());
        break;
    case 282:
        int16(d.dimsd2());
        break;
    case 283:
        int16(d.dimtolj());
        break;
    case 284:
        int16(d.dimtzin());
        break;
    case 285:
        int16(d.dimaltz());
        break;
    case 286:
        int16(d.dimalttz());
        break;
    case 288:
        int16(d.dimupt());
        break;
    case 289:
        int16(d.dimatfit());
        break;
    case 290:
        int16(d.dimfxlenOn());
        break;
    case 294:
        int16(d.dimtxtdirection());
        break;
    case 371:
        // The enumeration is returned by its number, and negative weights keep their sign in the
        // short.
        int16(d.dimlwd());
        break;
    case 372:
        int16(d.dimlwe());
        break;
    // No group has been made at this point, so an unknown code returns the null that rb started
    // with.
    default:
        break;
    }
    return rb;
}
