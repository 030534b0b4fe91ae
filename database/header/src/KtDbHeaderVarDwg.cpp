// The header section record of DWG files and its copies through memory filers. One walk of the
// rows (walkRecord) serves the writer and the three readers; the direction and the rules that
// differ between the readers come with the io object handed to it.

#include "KtCmColor.h"
#include "KtDbDate.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDwgFiler.h"
#include "KtDbHandle.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHeaderVarFiling.h"
#include "KtDbIdFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiLineAttrUtils.h"
#include "PvDwgFSplitStreamFiler.h"
#include "TavoMemory.h"

#include <cstdint>
#include <type_traits>

namespace {

// Version numbers as KtDbImpDatabase-independent limits for the rows: walkRecord compares the
// filer's version with them by <= and >=, so they must stay in ascending order. Neighbouring
// numbers can differ in layout: version 22 already has the newer dimension block but not yet
// m_psvpscale, which starts at 23.
constexpr int kHdrDwgR14 = 21;
constexpr int kHdrDwg2000Pre = 22;
constexpr int kHdrDwg2000 = 23;
constexpr int kHdrDwg2004Pre = 24;
constexpr int kHdrDwg2007Pre = 26;
constexpr int kHdrDwg2010Pre = 28;
constexpr int kHdrDwg2013Pre = 30;

// The reader's own rules.
enum class HdrDwgReader {
    File,  // dwgIn: handle seed repair, four UCS ids nulled on unknown handles
    Copy,  // pvdwgIn: only UCSNAME nulled, a failed base id read stops after its origins
    Audit, // dwgInForAudit: no dates up to version 22, unknown handles kept
};

// The flags word of the 2000 and later record (lineweight, caps, joins and switches).
unsigned int hdrDwgFlagsWord(KtDb::LineWeight weight, KtDb::EndCaps caps, KtDb::JoinStyle joins,
                             bool lineWeightDisplay, bool xrefEdit, bool extNames,
                             bool plotStyleMode, bool oleStartUp)
{
    // Bits 0 to 4 hold the lineweight index, bits 5 and 6 the caps, bits 7 and 8 the joins. Index
    // 5 with caps 2 and joins 1 gives 5 + 64 + 128 = 0xC5. Bit 12 is left at zero. walkRecord
    // takes the word apart with the same shifts, so both places must change together.
    unsigned int word = static_cast<unsigned int>(static_cast<unsigned char>(
                                KtGiLineAttrUtils::ktgiLineWeightToIndex(weight)))
                        & 0x1Fu;
    word |= (static_cast<unsigned int>(caps) & 3u) << 5;
    word |= (static_cast<unsigned int>(joins) & 3u) << 7;
    // Bits 9 and 10 are stored inverted: they are set when the switch is off. A word of zero
    // therefore means that lineweight display and xref editing are on, while the switches in bits
    // 11, 13 and 14 are off.
    if (!lineWeightDisplay)
        word |= 1u << 9;
    if (!xrefEdit)
        word |= 1u << 10;
    if (extNames)
        word |= 1u << 11;
    if (plotStyleMode)
        word |= 1u << 13;
    if (oleStartUp)
        word |= 1u << 14;
    return word;
}

// A filing's status that a row may drop without a word (most rows do: the filer's status at
// the end tells); the rows that stop the record test it.
struct HdrDwgStatus
{
    // Left implicit on purpose of use: the row methods return a filer status directly, and the
    // conversion below lets walkRecord compare or assign the result as a plain status.
    HdrDwgStatus(Tavo::ErrorStatus status) : es(status) {}

    operator Tavo::ErrorStatus() const { return es; }

    Tavo::ErrorStatus es;
};

// A date or colour filing answers eOk whatever its reads met; the filer's status tells.
Tavo::ErrorStatus hdrDwgFiled(const KtDbDwgFiler *filer, Tavo::ErrorStatus es)
{
    return es != Tavo::eOk ? es : filer->filerStatus();
}

// Writing: every row goes out through the current filer.
class HdrDwgWriter
{
public:
    // Known at compile time, so walkRecord can branch on it with if constexpr. An ordinary if
    // would not compile for the writer, which has no rules() method.
    static constexpr bool kWriting = true;

    // Without a separate dimension filer both pointers are the same, and the dimension values land
    // in the main stream between their neighbouring rows.
    HdrDwgWriter(KtDbDwgFiler *filer, KtDbDwgFiler *dimFiler)
        : m_filer(filer), m_dimFiler(dimFiler ? dimFiler : filer)
    {}

    KtDbDwgFiler *filer() const { return m_filer; }

    KtDbDwgFiler *dimFiler() const { return m_dimFiler; }

    // Redirects the rows that follow. The filer is not owned, and the caller must switch back
    // itself when its block ends.
    void use(KtDbDwgFiler *filer) { m_filer = filer; }

    // The row methods take non-const references although they only write, so that one call in
    // walkRecord fits both this class and the loader.
    HdrDwgStatus b(bool &v) { return m_filer->writeBool(v); }

    HdrDwgStatus bn(bool &v) { return m_filer->writeBoolean(v); }

    HdrDwgStatus s8(signed char &v) { return m_filer->writeInt8(static_cast<char>(v)); }

    HdrDwgStatus s8(unsigned char &v) { return m_filer->writeInt8(static_cast<char>(v)); }

    HdrDwgStatus u8(unsigned char &v) { return m_filer->writeUInt8(v); }

    HdrDwgStatus s16(short &v) { return m_filer->writeInt16(v); }

    HdrDwgStatus u16(unsigned short &v) { return m_filer->writeUInt16(v); }

    HdrDwgStatus s32(int &v) { return m_filer->writeInt32(v); }

    HdrDwgStatus u32(unsigned int &v) { return m_filer->writeUInt32(v); }

    HdrDwgStatus s64(std::int64_t &v) { return m_filer->writeInt64(static_cast<long long>(v)); }

    HdrDwgStatus d(double &v) { return m_filer->writeDouble(v); }

    HdrDwgStatus p2(KtGePoint2d &v) { return m_filer->writePoint2d(v); }

    HdrDwgStatus p3(KtGePoint3d &v) { return m_filer->writePoint3d(v); }

    HdrDwgStatus v3(KtGeVector3d &v) { return m_filer->writeVector3d(v); }

    // A null string goes out as an empty one, so the row is present in the stream either way. The
    // loader turns an empty string back into null.
    HdrDwgStatus text(wchar_t *&v) { return m_filer->writeString(v ? v : L""); }

    HdrDwgStatus text(KtString &v) { return m_filer->writeString(v); }

    HdrDwgStatus handle(KtDbHandle &v) { return m_filer->writeKtDbHandle(v); }

    HdrDwgStatus hp(KtDbHardPointerId &v) { return m_filer->writeHardPointerId(v); }

    HdrDwgStatus ho(KtDbHardOwnershipId &v) { return m_filer->writeHardOwnershipId(v); }

    HdrDwgStatus color(KtCmColor &v) { return hdrDwgFiled(m_filer, v.dwgOut(m_filer)); }

    HdrDwgStatus date(KtDbDate &v) { return hdrDwgFiled(m_filer, v.dwgOut(m_filer)); }

    // 32-bit dimension values written as BS or RC.
    HdrDwgStatus s16w(std::int32_t &v) { return m_filer->writeInt16(static_cast<short>(v)); }

    // Only the low eight bits go out, so a value must lie in 0 to 255 to survive: 300 would be
    // written as 44.
    HdrDwgStatus u8w(std::int32_t &v) { return m_filer->writeUInt8(static_cast<unsigned char>(v)); }

    template <class E> HdrDwgStatus enumS16(E &v)
    {
        return m_filer->writeInt16(static_cast<short>(v));
    }

    template <class E> HdrDwgStatus enumU16(E &v)
    {
        return m_filer->writeUInt16(static_cast<unsigned short>(v));
    }

    // Placeholders: the constant goes out.
    HdrDwgStatus padBool() { return m_filer->writeBool(false); }

    HdrDwgStatus padS16() { return m_filer->writeInt16(0); }

    HdrDwgStatus padU8() { return m_filer->writeUInt8(0); }

    HdrDwgStatus padU32() { return m_filer->writeUInt32(0); }

    HdrDwgStatus padText() { return m_filer->writeString(L""); }

    // Filed by a default colour object, so the placeholder takes the same form as a real colour
    // row of that filer.
    HdrDwgStatus padColor() { return KtCmColor().dwgOut(m_filer); }

private:
    KtDbDwgFiler *m_filer;
    KtDbDwgFiler *m_dimFiler;
};

// Reading: every row comes in from the current filer.
class HdrDwgLoader
{
public:
    static constexpr bool kWriting = false;

    HdrDwgLoader(KtDbDwgFiler *filer, HdrDwgReader rules) : m_filer(filer), m_rules(rules) {}

    KtDbDwgFiler *filer() const { return m_filer; }

    // Reading has a single stream, so switching to this filer in walkRecord changes nothing.
    KtDbDwgFiler *dimFiler() const { return m_filer; }

    void use(KtDbDwgFiler *filer) { m_filer = filer; }

    HdrDwgReader rules() const { return m_rules; }

    HdrDwgStatus b(bool &v) { return m_filer->readBool(&v); }

    HdrDwgStatus bn(bool &v) { return m_filer->readBoolean(&v); }

    HdrDwgStatus s8(signed char &v)
    {
        // The value passes through a char because that is the type readInt8 fills. It starts at
        // zero and is assigned whatever the status is, so a read that delivers nothing leaves 0
        // and not the old value.
        char c = 0;
        const Tavo::ErrorStatus es = m_filer->readInt8(&c);
        v = static_cast<signed char>(c);
        return es;
    }

    HdrDwgStatus s8(unsigned char &v)
    {
        char c = 0;
        const Tavo::ErrorStatus es = m_filer->readInt8(&c);
        v = static_cast<unsigned char>(c);
        return es;
    }

    HdrDwgStatus u8(unsigned char &v) { return m_filer->readUInt8(&v); }

    HdrDwgStatus s16(short &v) { return m_filer->readInt16(&v); }

    HdrDwgStatus u16(unsigned short &v) { return m_filer->readUInt16(&v); }

    HdrDwgStatus s32(int &v) { return m_filer->readInt32(&v); }

    HdrDwgStatus u32(unsigned int &v) { return m_filer->readUInt32(&v); }

    HdrDwgStatus s64(std::int64_t &v)
    {
        // long long and std::int64_t can be different types of the same size on some platforms, so
        // the field's address cannot be handed over directly.
        long long value = 0;
        const Tavo::ErrorStatus es = m_filer->readInt64(&value);
        v = static_cast<std::int64_t>(value);
        return es;
    }

    HdrDwgStatus d(double &v) { return m_filer->readDouble(&v); }

    HdrDwgStatus p2(KtGePoint2d &v) { return m_filer->readPoint2d(&v); }

    HdrDwgStatus p3(KtGePoint3d &v) { return m_filer->readPoint3d(&v); }

    HdrDwgStatus v3(KtGeVector3d &v) { return m_filer->readVector3d(&v); }

    HdrDwgStatus text(wchar_t *&v)
    {
        // The filer hands out a new[] buffer; the record keeps its own copy.
        wchar_t *read = nullptr;
        const Tavo::ErrorStatus es = m_filer->readString(&read);
        void *old = v;
        ktutDelBuffer(old);
        // The pointer is cleared once the old buffer is freed. If the read fails or yields an
        // empty string, the field stays null and does not point to freed memory.
        v = nullptr;
        if (read && *read)
            (void)ktutNewString(read, v);
        // The filer's buffer is released on every path, also after a failed read, since delete[]
        // accepts null.
        delete[] read;
        return es;
    }

    HdrDwgStatus text(KtString &v) { return m_filer->readString(v); }

    HdrDwgStatus handle(KtDbHandle &v) { return m_filer->readKtDbHandle(&v); }

    HdrDwgStatus hp(KtDbHardPointerId &v) { return m_filer->readHardPointerId(&v); }

    HdrDwgStatus ho(KtDbHardOwnershipId &v) { return m_filer->readHardOwnershipId(&v); }

    HdrDwgStatus color(KtCmColor &v) { return hdrDwgFiled(m_filer, v.dwgIn(m_filer)); }

    HdrDwgStatus date(KtDbDate &v) { return hdrDwgFiled(m_filer, v.dwgIn(m_filer)); }

    HdrDwgStatus s16w(std::int32_t &v)
    {
        // The sign is kept on widening: a stored 0xFFFF becomes -1. The 8-bit variant below is
        // unsigned, so 0xFF becomes 255.
        short value = 0;
        const Tavo::ErrorStatus es = m_filer->readInt16(&value);
        v = value;
        return es;
    }

    HdrDwgStatus u8w(std::int32_t &v)
    {
        unsigned char value = 0;
        const Tavo::ErrorStatus es = m_filer->readUInt8(&value);
        v = value;
        return es;
    }

    template <class E> HdrDwgStatus enumS16(E &v)
    {
        // The number is cast to the enumeration without a range check, so a field can hold a value
        // that has no enumerator.
        short value = 0;
        const Tavo::ErrorStatus es = m_filer->readInt16(&value);
        v = static_cast<E>(value);
        return es;
    }

    template <class E> HdrDwgStatus enumU16(E &v)
    {
        unsigned short value = 0;
        const Tavo::ErrorStatus es = m_filer->readUInt16(&value);
        v = static_cast<E>(value);
        return es;
    }

    HdrDwgStatus padBool()
    {
        // Placeholders must be read with the same type as they were written. The rows carry no
        // tags, so one skipped or wrongly sized read would shift all later values.
        bool scratch = false;
        return m_filer->readBool(&scratch);
    }

    HdrDwgStatus padS16()
    {
        short scratch = 0;
        return m_filer->readInt16(&scratch);
    }

    HdrDwgStatus padU8()
    {
        unsigned char scratch = 0;
        return m_filer->readUInt8(&scratch);
    }

    HdrDwgStatus padU32()
    {
        unsigned int scratch = 0;
        return m_filer->readUInt32(&scratch);
    }

    HdrDwgStatus padText()
    {
        // The buffer comes from the filer and must be freed even though the text is not wanted.
        wchar_t *scratch = nullptr;
        const Tavo::ErrorStatus es = m_filer->readString(&scratch);
        delete[] scratch;
        return es;
    }

    HdrDwgStatus padColor()
    {
        KtCmColor scratch;
        return scratch.dwgIn(m_filer);
    }

private:
    KtDbDwgFiler *m_filer;
    HdrDwgReader m_rules;
};

// The status a stop returns: the filer's when it has one, else the failed filing's own.
Tavo::ErrorStatus hdrDwgStopStatus(const KtDbDwgFiler *filer, Tavo::ErrorStatus failed)
{
    const Tavo::ErrorStatus status = filer->filerStatus();
    return status != Tavo::eOk ? status : failed;
}

} // namespace

// The sequence of the calls is the record layout. A row that is added, removed or moved here
// changes writing and reading at once, but streams written before would then be misread. Values go
// straight into the members, so a read that stops early leaves the header partly updated. Most
// rows ignore their status, and an error in them is reported only through the filer's status at
// the end.
template <class Io> Tavo::ErrorStatus KtDbHeaderVar::walkRecord(Io &io, int v, int type)
{
    // Kept apart from io.filer(), which changes during the dimension block. It is used to switch
    // back afterwards and to ask for the final status.
    KtDbDwgFiler *const filer = io.filer();
    KtDbDimStyleInfo &dim = m_dimstyleData;
    Tavo::ErrorStatus es = Tavo::eOk;
    // All three stay false while writing, so shared conditions can test them without a
    // compile-time branch.
    bool fileReader = false;
    bool copyReader = false;
    bool auditReader = false;
    if constexpr (!Io::kWriting) {
        fileReader = io.rules() == HdrDwgReader::File;
        copyReader = io.rules() == HdrDwgReader::Copy;
        auditReader = io.rules() == HdrDwgReader::Audit;
    }
    // A reference read that names no object: the file reader nulls the UCS ids, the copy
    // reader only UCSNAME, the audit reader keeps what the filer gave.
    auto readUcsId = [&](KtDbHardPointerId &id, bool copyToo) {
        // When writing, this is just the row itself. When reading, only eUnknownHandle leads to a
        // null id; any other failure is left to the filer's status.
        const Tavo::ErrorStatus read = io.hp(id);
        if constexpr (!Io::kWriting) {
            if (read == Tavo::eUnknownHandle && (fileReader || (copyReader && copyToo)))
                id = KtDbHardPointerId();
        }
    };
    // Creation and update dates: local time up to version 22. A date never set (day 0) has no
    // time of day to move and stays as it is both ways.
    auto creationDate = [&](KtDbDate &date) -> Tavo::ErrorStatus {
        if constexpr (Io::kWriting) {
            if (v <= kHdrDwg2000Pre && date.julianDay() != 0) {
                // The shift is made on a copy, because the header keeps its dates in universal
                // time and writing must not move them.
                KtDbDate local = date;
                local.universalToLocal();
                return io.date(local);
            }
            return io.date(date);
        } else {
            // The shift to universal time follows only a successful read. Otherwise the date
            // already in the header would be moved by the zone offset a second time.
            const Tavo::ErrorStatus read = io.date(date);
            if (read == Tavo::eOk && v <= kHdrDwg2000Pre && date.julianDay() != 0)
                date.localToUniversal();
            return read;
        }
    };

    // Version tests like this one must give the same answer on both sides, so a copy has to be
    // read with the version it was written with.
    if (v >= kHdrDwg2013Pre)
        io.s64(m_requiredVersions);
    io.d(m_uxdwg);
    io.d(m_uxleni);
    io.d(m_uxleno);
    io.d(m_uxarea);
    io.text(m_undwgs);
    io.text(m_unlenis);
    io.text(m_unlenos);
    io.text(m_unareas);
    // A failed date or colour ends the walk here, unlike the plain rows around it. The status
    // already includes the filer's, because the date method checks both.
    if ((es = io.date(m_tdcrash)) != Tavo::eOk)
        return es;
    if (v <= kHdrDwgR14 && (es = io.padColor()) != Tavo::eOk)
        return es;
    // Files later than version 23 leave this id out, but the other filer types carry it at every
    // version. At version 24, a file skips the row and a memory copy still has it.
    if (type != KtDb::kFileFiler || v <= kHdrDwg2000)
        io.hp(m_topvpind);
    io.b(m_dimaso);
    io.b(m_dimsho);
    // Placeholders like this stand where the old layout has a value that the header does not keep.
    // They write a constant and discard what they read.
    if (v <= kHdrDwgR14)
        io.padBool();
    io.b(m_plinegen);
    io.b(m_orthomode);
    io.b(m_regenmode);
    io.b(m_fillmode);
    io.b(m_qtextmode);
    io.b(m_psltscale);
    io.b(m_limcheck);
    // Present up to version 21 and again from 24, but absent at 22 and 23, so the condition cannot
    // be reduced to one limit.
    if (v <= kHdrDwgR14 || v >= kHdrDwg2004Pre)
        io.padBool();
    io.b(m_usrtimer);
    io.b(m_skpoly);
    io.b(m_angdir);
    io.b(m_splframe);
    if (v <= kHdrDwgR14) {
        io.padBool();
        io.padBool();
    }
    io.b(m_mirrtext);
    io.b(m_worldview);
    if (v <= kHdrDwgR14)
        io.padBool();
    io.b(m_tilemode);
    io.b(m_plimcheck);
    io.b(m_visretain);
    if (v <= kHdrDwgR14)
        io.padBool();
    io.b(m_dispSilh);
    io.b(m_plineEllipse);
    io.s16(m_saveproxygraphics);
    if (v <= kHdrDwgR14)
        io.padS16();
    io.s16(m_treedepth);
    io.s16(m_lunits);
    io.s16(m_luprec);
    io.s16(m_aunits);
    io.s16(m_auprec);
    if (v <= kHdrDwgR14)
        io.padS16();
    io.s16(m_attmode);
    if (v <= kHdrDwgR14)
        io.padS16();
    io.s16(m_pdmode);
    if (v <= kHdrDwgR14)
        io.padS16();
    if (v >= kHdrDwg2004Pre) {
        // Reading keeps these numbers in the header, but writing always sends zeros, so they do
        // not survive a round trip. The local variable keeps the stored values from being
        // overwritten by the writer.
        for (int &word : m_r2004Values) {
            if constexpr (Io::kWriting) {
                int zero = 0;
                io.s32(zero);
            } else {
                io.s32(word);
            }
        }
    }
    // The order inside the braces is the order in the stream. The lists below work the same way
    // and must not be sorted or regrouped.
    for (short *value :
         {&m_useri1, &m_useri2, &m_useri3, &m_useri4, &m_useri5, &m_splinesegs, &m_surfu, &m_surfv,
          &m_surftype, &m_surftab1, &m_surftab2, &m_splinetype, &m_shadedge, &m_shadedif,
          &m_unitmode, &m_maxactvp, &m_isolines, &m_cmljust, &m_textQuality})
        io.s16(*value);
    for (double *value :
         {&m_ltscale,  &m_textsize, &m_tracewid, &m_sketchinc, &m_filletrad, &m_thickness,
          &m_angbase,  &m_pdsize,   &m_plinewid, &m_userr1,    &m_userr2,    &m_userr3,
          &m_userr4,   &m_userr5,   &m_chamfera, &m_chamferb,  &m_chamferc,  &m_chamferd,
          &m_facetres, &m_cmlscale, &m_celtscale})
        io.d(*value);
    io.text(m_menu);
    // Under this condition the audit reader makes no read for the two dates, so both members keep
    // the values they had. The file and copy readers take them at every version.
    if (!(auditReader && v <= kHdrDwg2000Pre)) {
        if ((es = creationDate(m_tducreate)) != Tavo::eOk)
            return hdrDwgStopStatus(filer, es);
        if ((es = creationDate(m_tduupdate)) != Tavo::eOk)
            return hdrDwgStopStatus(filer, es);
    }
    if (v >= kHdrDwg2004Pre) {
        // Three zeros are written and three values are skipped on reading, with nothing kept in
        // the header.
        io.padU32();
        io.padU32();
        io.padU32();
    }
    if ((es = io.date(m_tdindwg)) != Tavo::eOk)
        return es;
    if ((es = io.date(m_tdusrtimer)) != Tavo::eOk)
        return es;
    // This date is not part of the stream. Each read sets it to the current universal time.
    if constexpr (!Io::kWriting)
        m_tduticker.getUniversalTime();
    if ((es = io.color(m_cecolor)) != Tavo::eOk)
        return hdrDwgStopStatus(filer, es);
    io.handle(m_handseed);
    if constexpr (!Io::kWriting) {
        // The seed must lie past every handle already handed out, or new objects would take
        // handles that are in use. A copied header keeps the source seed.
        if (type == KtDb::kFileFiler && m_pDatabase) {
            if (KtDbImpDatabase *imp = KtDbImpDatabase::of(m_pDatabase)) {
                // The seed is only ever raised: 0x50 against a maximum of 0x80 becomes 0x80, while
                // 0x90 stays. The test above looks at the filer type and not at the reader's
                // rules, so it holds for any reader that is given a file filer.
                const KtDbHandle next = imp->getMaxHandle();
                if (m_handseed.value() < next.value())
                    m_handseed = next;
            }
        }
    }
    io.hp(m_clayer);
    io.hp(m_textstyle);
    io.hp(m_celtype);
    if (v >= kHdrDwg2007Pre)
        io.hp(m_cmaterial);
    io.hp(m_dimstyle);
    io.hp(m_cmlstyle);
    // The limit is 23 here and not 22, unlike the other rows that came with the 2000 layout.
    if (v >= kHdrDwg2000)
        io.d(m_psvpscale);

    // Paper space, then model space: the same rows.
    struct Space
    {
        // Holds pointers into this header, so that one loop body can file both spaces. The origins
        // go in the order top, bottom, left, right, front, back.
        KtGePoint3d *insbase, *extmin, *extmax;
        KtGePoint2d *limmin, *limmax;
        double *elevation;
        KtGePoint3d *org;
        KtGeVector3d *xdir, *ydir;
        KtDbHardPointerId *name, *orthoRef;
        short *orthoView;
        KtDbHardPointerId *base;
        KtGePoint3d *origins[6];
    };

    // The position matters twice: paper space comes first in the stream, and the loop recognises
    // model space as the second element.
    const Space spaces[2] = {
            {&m_pinsbase,
             &m_pextmin,
             &m_pextmax,
             &m_plimmin,
             &m_plimmax,
             &m_pelevation,
             &m_pucsorg,
             &m_pucsxdir,
             &m_pucsydir,
             &m_pucsname,
             &m_pucsOrthoRef,
             &m_pucsOrthoView,
             &m_pucsBase,
             {&m_worldPucsOriginTop, &m_worldPucsOriginBottom, &m_worldPucsOriginLeft,
              &m_worldPucsOriginRight, &m_worldPucsOriginFront, &m_worldPucsOriginBack}},
            {&m_insbase,
             &m_extmin,
             &m_extmax,
             &m_limmin,
             &m_limmax,
             &m_elevation,
             &m_ucsorg,
             &m_ucsxdir,
             &m_ucsydir,
             &m_ucsname,
             &m_ucsOrthoRef,
             &m_ucsOrthoView,
             &m_ucsBase,
             {&m_worldUcsOriginTop, &m_worldUcsOriginBottom, &m_worldUcsOriginLeft,
              &m_worldUcsOriginRight, &m_worldUcsOriginFront, &m_worldUcsOriginBack}},
    };
    for (const Space &space : spaces) {
        // Compares addresses, which works only because the loop variable is a reference. With a
        // copy the result would be false for both spaces.
        const bool model = &space == &spaces[1];
        io.p3(*space.insbase);
        io.p3(*space.extmin);
        io.p3(*space.extmax);
        io.p2(*space.limmin);
        io.p2(*space.limmax);
        io.d(*space.elevation);
        io.p3(*space.org);
        io.v3(*space.xdir);
        io.v3(*space.ydir);
        // The second argument is true only for model space, whose name is UCSNAME. After an
        // unknown handle the copy reader therefore clears that id but keeps the paper space one.
        readUcsId(*space.name, model);
        if (v >= kHdrDwg2000Pre) {
            readUcsId(*space.orthoRef, false);
            io.s16(*space.orthoView);
            // The status is held back while the six origins are filed, so the space is complete
            // before any stop. After that the writer and the copy reader give up, while the file
            // and audit readers go on to the next row. An unknown base id is not nulled here.
            const Tavo::ErrorStatus base = io.hp(*space.base);
            for (KtGePoint3d *origin : space.origins)
                io.p3(*origin);
            if (base != Tavo::eOk && (Io::kWriting || copyReader))
                return hdrDwgStopStatus(filer, base);
        }
    }

    // The dimension block, in the layout of the version.
    io.use(io.dimFiler());
    if (v <= kHdrDwgR14) {
        // The old layout files its switches with the Boolean calls and many small numbers as
        // single bytes. The newer branch uses the Bool calls and 16-bit values in another order,
        // so the two branches cannot share rows.
        for (bool *value : {&dim.m_dimtol, &dim.m_dimlim, &dim.m_dimtih, &dim.m_dimtoh,
                            &dim.m_dimse1, &dim.m_dimse2, &dim.m_dimalt, &dim.m_dimtofl,
                            &dim.m_dimsah, &dim.m_dimtix, &dim.m_dimsoxd})
            io.bn(*value);
        io.u8w(dim.m_dimaltd);
        io.u8w(dim.m_dimzin);
        io.bn(dim.m_dimsd1);
        io.bn(dim.m_dimsd2);
        io.u8w(dim.m_dimtolj);
        io.u8w(dim.m_dimjust);
        if constexpr (Io::kWriting) {
            // The old layout has one byte where the header has two values, so the writer sends
            // zero and neither value is kept in this layout.
            io.padU8();
        } else {
            std::int32_t fit = 0;
            io.u8w(fit);
            // The one byte sets both fields. Anything from 6 up is folded to 3: a stored 7 gives
            // 3, a stored 5 stays 5.
            if (fit >= 6)
                fit = 3;
            dim.m_dimatfit = fit;
            dim.m_dimtmove = fit;
        }
        io.bn(dim.m_dimupt);
        io.u8w(dim.m_dimtzin);
        io.u8w(dim.m_dimaltz);
        io.u8w(dim.m_dimalttz);
        io.u8w(dim.m_dimtad);
        if constexpr (Io::kWriting) {
            io.padS16();
        } else {
            std::int32_t units = 0;
            io.s16w(units);
            // Only 1 to 8 is accepted, and anything else becomes 2. The zero sent by the writer
            // above therefore reads back as 2 in both fields.
            if (units < 1 || units > 8)
                units = 2;
            dim.m_dimlunit = units;
            dim.m_dimfrac = units;
        }
        for (std::int32_t *value :
             {&dim.m_dimaunit, &dim.m_dimdec, &dim.m_dimtdec, &dim.m_dimaltu, &dim.m_dimalttd})
            io.s16w(*value);
        io.hp(dim.m_dimtxsty);
        for (double *value :
             {&dim.m_dimscale, &dim.m_dimasz, &dim.m_dimexo, &dim.m_dimdli, &dim.m_dimexe,
              &dim.m_dimrnd, &dim.m_dimdle, &dim.m_dimtp, &dim.m_dimtm, &dim.m_dimtxt,
              &dim.m_dimcen, &dim.m_dimtsz, &dim.m_dimaltf, &dim.m_dimlfac, &dim.m_dimtvp,
              &dim.m_dimtfac, &dim.m_dimgap})
            io.d(*value);
        io.text(dim.m_dimpost);
        io.text(dim.m_dimapost);
        // A file holds only the arrowhead names, which the record drops; the id-translation
        // and wblock-clone filers carry the arrowhead blocks by id before them, so that a
        // copy in this layout keeps and maps them.
        if (type == KtDb::kIdXlateFiler || type == KtDb::kWblockCloneFiler) {
            // These three rows exist only for the two filer types tested above. Both sides must
            // see the same type, or the strings that follow would be read from the wrong place.
            io.hp(dim.m_dimblk);
            io.hp(dim.m_dimblk1);
            io.hp(dim.m_dimblk2);
        }
        // The three names go out empty and are discarded on reading, whatever the filer type is.
        io.padText();
        io.padText();
        io.padText();
        // The writer gives up on the first two colours as it does on the record's own colour.
        if ((es = io.color(dim.m_dimclrd)) != Tavo::eOk && Io::kWriting)
            return es;
        if ((es = io.color(dim.m_dimclre)) != Tavo::eOk && Io::kWriting)
            return es;
        // A failure in the third colour does not stop the writer by itself, and the readers go on
        // after a failure in any of the three.
        io.color(dim.m_dimclrt);
    } else {
        io.text(dim.m_dimpost);
        io.text(dim.m_dimapost);
        for (double *value :
             {&dim.m_dimscale, &dim.m_dimasz, &dim.m_dimexo, &dim.m_dimdli, &dim.m_dimexe,
              &dim.m_dimrnd, &dim.m_dimdle, &dim.m_dimtp, &dim.m_dimtm})
            io.d(*value);
        // Rows of later versions are inserted in the middle of the block and not added at its end,
        // so each group has to stay where it is.
        if (v >= kHdrDwg2007Pre) {
            io.d(dim.m_dimfxlen);
            io.d(dim.m_dimjogang);
            io.s16w(dim.m_dimtfill);
            io.color(dim.m_dimtfillclr);
        }
        for (bool *value : {&dim.m_dimtol, &dim.m_dimlim, &dim.m_dimtih, &dim.m_dimtoh,
                            &dim.m_dimse1, &dim.m_dimse2})
            io.b(*value);
        io.s16w(dim.m_dimtad);
        io.s16w(dim.m_dimzin);
        io.s16w(dim.m_dimazin);
        if (v >= kHdrDwg2007Pre)
            io.s16w(dim.m_dimarcsym);
        for (double *value :
             {&dim.m_dimtxt, &dim.m_dimcen, &dim.m_dimtsz, &dim.m_dimaltf, &dim.m_dimlfac,
              &dim.m_dimtvp, &dim.m_dimtfac, &dim.m_dimgap, &dim.m_dimaltrnd})
            io.d(*value);
        io.b(dim.m_dimalt);
        io.s16w(dim.m_dimaltd);
        for (bool *value : {&dim.m_dimtofl, &dim.m_dimsah, &dim.m_dimtix, &dim.m_dimsoxd})
            io.b(*value);
        io.color(dim.m_dimclrd);
        io.color(dim.m_dimclre);
        io.color(dim.m_dimclrt);
        for (std::int32_t *value :
             {&dim.m_dimadec, &dim.m_dimdec, &dim.m_dimtdec, &dim.m_dimaltu, &dim.m_dimalttd,
              &dim.m_dimaunit, &dim.m_dimfrac, &dim.m_dimlunit, &dim.m_dimdsep, &dim.m_dimtmove,
              &dim.m_dimjust})
            io.s16w(*value);
        io.b(dim.m_dimsd1);
        io.b(dim.m_dimsd2);
        for (std::int32_t *value :
             {&dim.m_dimtolj, &dim.m_dimtzin, &dim.m_dimaltz, &dim.m_dimalttz})
            io.s16w(*value);
        io.b(dim.m_dimupt);
        io.s16w(dim.m_dimatfit);
        if (v >= kHdrDwg2007Pre)
            io.b(dim.m_dimfxlenOn);
        // The alternate and primary values each go as a number followed by its text, both only
        // from version 28.
        if (v >= kHdrDwg2010Pre) {
            io.b(dim.m_dimtxtdirection);
            io.d(dim.m_dimaltmzf);
            io.text(dim.m_dimaltmzs);
            io.d(dim.m_dimmzf);
            io.text(dim.m_dimmzs);
        }
        for (KtDbHardPointerId *value :
             {&dim.m_dimtxsty, &dim.m_dimldrblk, &dim.m_dimblk, &dim.m_dimblk1, &dim.m_dimblk2})
            io.hp(*value);
        if (v >= kHdrDwg2007Pre) {
            io.hp(dim.m_dimltype);
            io.hp(dim.m_dimltex1);
            io.hp(dim.m_dimltex2);
        }
        // Lineweights go out as their signed 16-bit number here, not as the index that the flags
        // word uses for m_celweight.
        io.enumS16(dim.m_dimlwd);
        io.enumS16(dim.m_dimlwe);
    }
    // Without this switch the table references would follow the dimension values into their
    // separate filer.
    io.use(filer);

    // References and the tail.
    for (KtDbHardOwnershipId *table :
         {&m_blockTable, &m_layerTable, &m_textStyleTable, &m_linetypeTable, &m_viewTable,
          &m_ucsTable, &m_viewportTable, &m_regAppTable, &m_dimStyleTable})
        io.ho(*table);
    // Only files up to version 23 have this row. The other filer types never carry it, so a copied
    // header keeps the table id it already had.
    if (type == KtDb::kFileFiler && v <= kHdrDwg2000)
        io.ho(m_vxTable);
    io.hp(m_groupDictionary);
    io.hp(m_mlStyleDictionary);
    io.ho(m_namedObjectsDictionary);
    if (v >= kHdrDwg2000Pre) {
        io.s32(m_tstackalign);
        io.s32(m_tstacksize);
        io.text(m_hyperlinkBase);
        io.text(m_styleSheet);
        io.hp(m_layoutDictionary);
        io.hp(m_plotSettingsDictionary);
        io.hp(m_plotStyleNameDictionary);
        if (v >= kHdrDwg2004Pre) {
            io.hp(m_materialDictionary);
            io.hp(m_colorDictionary);
        }
        if (v >= kHdrDwg2007Pre)
            io.hp(m_visualStyleDicId);
        if (v >= kHdrDwg2013Pre)
            io.hp(m_unknownAC27Id);
        if constexpr (Io::kWriting) {
            // The word is rebuilt from the separate fields each time. Bits that an earlier read
            // left in m_lwEtcUnion without a field of their own, such as bit 12, are not written
            // back.
            m_lwEtcUnion =
                    hdrDwgFlagsWord(m_celweight, m_endCaps, m_joinStyle, m_lineWeightDisplay,
                                    m_xrefEditEnabled, m_extNames, m_plotStyleMode, m_oleStartUp);
            io.u32(m_lwEtcUnion);
        } else {
            io.u32(m_lwEtcUnion);
            const unsigned int word = m_lwEtcUnion;
            // Mirrors hdrDwgFlagsWord: 0xC5 gives index 5, caps 2 and joins 1, and the two
            // inverted switches are on because bits 9 and 10 are clear.
            m_celweight = KtGiLineAttrUtils::ktgiIndexToLineWeight(
                    static_cast<signed char>(word & 0x1Fu));
            m_endCaps = static_cast<KtDb::EndCaps>((word >> 5) & 3u);
            m_joinStyle = static_cast<KtDb::JoinStyle>((word >> 7) & 3u);
            m_lineWeightDisplay = (word & (1u << 9)) == 0;
            m_xrefEditEnabled = (word & (1u << 10)) == 0;
            m_extNames = (word & (1u << 11)) != 0;
            m_plotStyleMode = (word & (1u << 13)) != 0;
            m_oleStartUp = (word & (1u << 14)) != 0;
        }
        io.enumU16(m_insunits);
        io.enumU16(m_cePlotStyleNameType);
        // The id follows only for this one type, so the type must be filed first: the reader
        // decides by the value it has just read. For other types m_cePlotStyleName keeps its old
        // content.
        if (m_cePlotStyleNameType == KtDb::kPlotStyleNameById)
            io.hp(m_cePlotStyleName);
        io.text(m_fingerprintGuid);
        io.text(m_versionGuid);
    }
    if (v >= kHdrDwg2004Pre) {
        // Single unsigned bytes in this fixed order, unlike the signed byte rows further down.
        for (unsigned char *value :
             {&m_sortEnts, &m_indexCtl, &m_hideText, &m_xclipFrame, &m_dimAssoc, &m_haloGap})
            io.u8(*value);
        io.u16(m_obscuredColor);
        io.u16(m_intersectColor);
        io.u8(m_obscuredLineType);
        io.u8(m_intersectDisplay);
        io.text(m_projectname);
    }
    io.hp(m_paperSpace);
    io.hp(m_modelSpace);
    io.hp(m_byLayerLinetypeId);
    io.hp(m_byBlockLinetypeId);
    io.hp(m_continuousLinetypeId);
    if (v >= kHdrDwg2007Pre) {
        io.b(m_cameradisplay);
        // From here to the end of the block the rows exist only from version 26. An older stream
        // leaves these members as they were before the read.
        io.s32(m_zidUnknown1);
        io.s32(m_zidUnknown2);
        for (double *value : {&m_zidUnknown3, &m_stepspersec, &m_stepsize, &m_dwfprec,
                              &m_lenslength, &m_cameraheight})
            io.d(*value);
        io.s8(m_solidhist);
        io.s8(m_showhist);
        for (double *value :
             {&m_psolwidth, &m_psolheight, &m_loftang1, &m_loftang2, &m_loftmag1, &m_loftmag2})
            io.d(*value);
        // The field is unsigned but its row is signed, so the bits travel through a short: 40000
        // goes out as -25536 and comes back as 40000. When writing, the assignment below puts the
        // same value back.
        short loftparam = static_cast<short>(m_loftparam);
        io.s16(loftparam);
        m_loftparam = static_cast<unsigned short>(loftparam);
        io.s8(m_loftnormals);
        io.d(m_latitude);
        io.d(m_longitude);
        io.d(m_northdirection);
        io.s32(m_timezone);
        io.s8(m_lightglyphdisplay);
        io.s8(m_tilemodelightsynch);
        io.s8(m_dwfframe);
        io.s8(m_dgnframe);
        io.b(m_zidUnknown4);
        io.color(m_interfereclr);
        io.hp(m_interfereobjvs);
        io.hp(m_interferevpvs);
        io.hp(m_dragvs);
        io.s8(m_cshadow);
        io.d(m_shadowplanelocation);
    }
    // This is where errors of the rows that ignored their status come out, so callers must not
    // take the header as loaded before checking the result.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbHeaderVar::writeRecord(KtDbDwgFiler *filer, KtDbDwgFiler *dimFiler,
                                             int type) const
{
    if (!filer)
        return Tavo::eNullPtr;
    // A null dimFiler keeps everything in one stream. The version is taken from the main filer for
    // the dimension block too, and the type comes from the caller, who thereby chooses the rows
    // that depend on it.
    HdrDwgWriter writer(filer, dimFiler);
    // The walk is shared with the readers; writing changes nothing but the raw flags word.
    auto *self = const_cast<KtDbHeaderVar *>(this);
    return self->walkRecord(writer, KtDbImpObject::filerVersion(filer), type);
}

Tavo::ErrorStatus KtDbHeaderVar::pvdwgOut(KtDbDwgFiler *filer) const
{
    if (!ktdbHeaderFilerAccepted(filer))
        return Tavo::eInvalidInput;
    const int type = filer->filerType();
    const Tavo::ErrorStatus es = writeRecord(filer, nullptr, type);
    if (es != Tavo::eOk)
        return es;
    // Purge and wblock-clone filers get further references on top of the record. They are added
    // only after the record itself went out without an error.
    if (type == KtDb::kPurgeFiler || type == KtDb::kWblockCloneFiler)
        ktdbHeaderAddFilerReferences(*this, filer);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbHeaderVar::dwgIn(PvDwgFSplitStreamFiler *filer, PvDwgFileLoader *)
{
    if (!ktdbHeaderFilerAccepted(filer))
        return Tavo::eInvalidInput;
    // The File rules null the UCS names and orthographic references whose handles are unknown, so
    // one lost UCS does not leave its id in the header.
    HdrDwgLoader loader(filer, HdrDwgReader::File);
    return walkRecord(loader, KtDbImpObject::filerVersion(filer), filer->filerType());
}

Tavo::ErrorStatus KtDbHeaderVar::pvdwgIn(KtDbDwgFiler *filer)
{
    if (!ktdbHeaderFilerAccepted(filer))
        return Tavo::eInvalidInput;
    // Reads what pvdwgOut wrote, so both filers must report the same version and agree on the type
    // wherever a row depends on it.
    HdrDwgLoader loader(filer, HdrDwgReader::Copy);
    return walkRecord(loader, KtDbImpObject::filerVersion(filer), filer->filerType());
}

Tavo::ErrorStatus KtDbHeaderVar::dwgInForAudit(KtDbAuditFiler *filer)
{
    // The audit filer is used through its base class from here on. Only null is refused, with
    // eNullPtr, while the other two readers use the shared acceptance test and answer
    // eInvalidInput.
    KtDbDwgFiler *dwgFiler = filer;
    if (!dwgFiler)
        return Tavo::eNullPtr;
    HdrDwgLoader loader(dwgFiler, HdrDwgReader::Audit);
    return walkRecord(loader, KtDbImpObject::filerVersion(dwgFiler), dwgFiler->filerType());
}
