// Single-line text: DWG and DXF filing, 8-bit text of older files and the strike-through round
// trip for versions that do not know it.

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpText.h"
#include "KtDbImpXrecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "KtMTextCodePage.h"
#include "KtReadUserDefBigfontIni.h"
#include "KtRxClass.h"
#include "KtStringImp.h"
#include "KtTextIterator.h"
#include "PvCharMapper.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgFieldReader.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Slack for comparing doubles: a value this close to its default can be left out of a file, and
// two round-trip checksums this close count as equal.
constexpr double kTextFilingTiny = 1e-10;
// dwgInFields and dwgOutFields must both test this same number, because from here on a flag byte
// says which fields follow. If one side moved alone, every field after the entity data would be
// read out of step.
constexpr int kTextFilingCompactFrom = 22; // versions above AC1014 (21)
// File text below this version is treated as 8-bit: the DXF writer converts it, the DWG reader may
// have to decode it again, and composeForLoad compares checksums of the 8-bit form.
constexpr int kTextFilingWideFrom = 27;    // AC1021
// From this version on the strike codes are saved as they are; decomposeForSave and
// leftAloneBySave both depend on this limit.
constexpr int kTextFilingStrikeFrom = 30;
// decomposeForSave writes the record under this key and composeForLoad looks it up by the same
// one, so changing it would leave the records in existing files unread.
const wchar_t *const kTextRoundTripKey = L"ACAD_XREC_ROUNDTRIP";
// Heads the chain that decomposeForSave builds. composeForLoad does not test for it; it goes by
// groups 1 and 40.
const wchar_t *const kTextStrikeMarker = L"ACAD_STRIKETHROUGH_RT";

// A set bit means that the field holds its default and is absent from the file. A rotated text
// with everything else at its default has all bits but 0x08 set, so its flag byte is 0xF7.
enum : unsigned char {
    kTextNoElevation = 0x01,
    kTextNoAlignment = 0x02,
    kTextNoOblique = 0x04,
    kTextNoRotation = 0x08,
    kTextNoWidth = 0x10,
    kTextNoGeneration = 0x20,
    kTextNoHorizontal = 0x40,
    kTextNoVertical = 0x80
};

// Replaces an angle above 1e16 by 0. At that size neighbouring doubles are 2 apart, so the number
// can no longer hold a direction in radians. The DWG and DXF readers share this rule.
double textFilingRotation(double angle)
{
    return angle > 1e16 ? 0.0 : angle;
}

// The drawing's code page, or the system's when there is no database or the drawing's page is
// undefined. A null database is allowed.
code_page_id textFilingDbCodePage(const KtDbDatabase *db)
{
    if (const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr) {
        if (imp->drawingCodePage() != CPID_UNDEFINED)
            return imp->drawingCodePage();
    }
    return KtStringImp::systemCodePage();
}

/// The big font file of the style, empty when it has none or does not open; false when the
/// style does not open.
bool textFilingBigFont(KtDbObjectId styleId, KtString &bigFont)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, styleId, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    bool ok = false;
    // An object of another class leaves ok false but still reaches the close below; returning from
    // here would leave it open.
    if (auto *style = KtDbTextStyleTableRecord::cast(object)) {
        const wchar_t *name = nullptr;
        // A style without a big font is not a failure: bigFont stays empty and the result is true.
        // The name is taken while the style is still open.
        if (style->bigFontFileName(name) == Tavo::eOk && name)
            bigFont = name;
        ok = true;
    }
    (void)object->close();
    return ok;
}

/// Wide text as 8-bit text of the code page; characters the code page lacks become "\U+"
/// escapes. The one point where text of older DXF files and the round-trip checksums are
/// converted.
std::string textFilingToAnsi(const wchar_t *text, code_page_id codePage)
{
    const KtString narrow = convertToAnsiWithCodePage(KtString(text), codePage);
    const char *bytes = narrow.kszPtr();
    // A std::string must not be built from a null pointer, so a null result becomes an empty
    // string.
    return bytes ? std::string(bytes) : std::string();
}

/// "%%K" and "%%k" taken out, "%%%" kept whole.
KtString textFilingStripStrike(const KtString &text)
{
    const std::wstring in = text.kwszPtr();
    std::wstring out;
    // The header has no increment because each branch advances i by what it consumed. Near the end
    // compare sees fewer than three characters, which match none of the codes.
    for (std::size_t i = 0; i < in.size();) {
        // The three signs are consumed as one unit. Stepping over a single one would leave "%%K"
        // at the next position and wrongly take it out. "%%%K" therefore comes out unchanged,
        // while "a%%Kb" becomes "ab".
        if (in.compare(i, 3, L"%%%") == 0) {
            out += L"%%%";
            i += 3;
        } else if (in.compare(i, 3, L"%%K") == 0 || in.compare(i, 3, L"%%k") == 0) {
            i += 3;
        } else {
            out += in[i++];
        }
    }
    return KtString(out.c_str());
}

// decomposeForSave stores this sum and composeForLoad computes it again to see whether the text is
// still the one that was saved, so a change here breaks the match with records already in files.
double textFilingChecksum(const KtString &text)
{
    const wchar_t *w = text.kwszPtr();
    return PvCharMapper::getCheckSumUnicode(w, static_cast<int>(std::wcslen(w)));
}

// The same kind of sum over 8-bit text, which composeForLoad needs for files below AC1021.
double textFilingAnsiChecksum(const std::string &bytes)
{
    return PvCharMapper::getCheckSumAnsi(bytes.c_str(), static_cast<int>(bytes.size()));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DWG.

Tavo::ErrorStatus KtDbImpText::dwgInFields(KtDbDwgFiler *filer)
{
    // The entity's read enables write for a new object; one read again is enabled here.
    if (!isNewObject())
        (void)assertWriteEnabled(true, true);
    // The entity's own data comes first in the stream. When it fails, the text's fields have not
    // been touched yet.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    const int type = filer->filerType();
    PvDwgFieldReader in(filer);
    // May be null; it is passed on to checkNormal and used for nothing else.
    KtDbAuditInfo *audit = filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
    // Points, elevation, normal and thickness are gathered in locals and stored together further
    // down, while the other fields go straight into the members.
    KtGePoint2d position;
    KtGePoint2d alignment;
    double elevation = 0.0;
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    double thick = 0.0;
    // Both conditions matter: a filer that is not a file filer takes the full layout below
    // whatever its version, and the writer makes the same choice.
    if (type == KtDb::kFileFiler && version >= kTextFilingCompactFrom) {
        // A record with kTextNoWidth carries no width factor, and the default is 1 rather than 0,
        // so it is set before the flags are looked at.
        m_widthFactor = 1.0;
        unsigned char flags = 0;
        (void)in.readUInt8(flags);
        if (!(flags & kTextNoElevation))
            (void)in.readRawDouble(elevation);
        (void)in.readPoint2d(position);
        // Each alignment coordinate is filed with the position's coordinate as its default, so the
        // position has to be read first. With position (5, 2) and alignment (5, 9), x equals its
        // default and y does not.
        if (!(flags & kTextNoAlignment)) {
            (void)in.readDoubleWithDefault(alignment.x, position.x);
            (void)in.readDoubleWithDefault(alignment.y, position.y);
        }
        in.readExtrusion(normal, version);
        in.readThickness(thick, version);
        if (!(flags & kTextNoOblique))
            (void)in.readRawDouble(m_oblique);
        if (!(flags & kTextNoRotation)) {
            double rotation = 0.0;
            (void)in.readRawDouble(rotation);
            m_rotation = textFilingRotation(rotation);
        }
        (void)in.readRawDouble(m_height);
        if (!(flags & kTextNoWidth))
            (void)in.readRawDouble(m_widthFactor);
        (void)filer->readString(m_text);
        short value = 0;
        // The flag is tested first so that nothing is taken from the stream for an absent field.
        // Only the bits in mask 6 come from the file and the others keep their state: with
        // m_generation 1 and a value of 4 the result is 5.
        if (!(flags & kTextNoGeneration) && in.readInt16(value) == Tavo::eOk)
            m_generation = static_cast<std::uint8_t>((m_generation & ~6) | (value & 6));
        if (!(flags & kTextNoHorizontal) && in.readInt16(value) == Tavo::eOk)
            m_horizontalMode = static_cast<std::uint8_t>(value & 0xFF);
        if (!(flags & kTextNoVertical) && in.readInt16(value) == Tavo::eOk)
            m_verticalMode = static_cast<std::uint8_t>(value & 0xFF);
    } else {
        (void)in.readDouble(elevation);
        (void)in.readPoint2d(position);
        (void)in.readPoint2d(alignment);
        // There are no flags in this layout: every field is present, in the order in which the
        // second branch of dwgOutFields writes them, with the extrusion ahead of the thickness.
        in.readExtrusion(normal, version);
        in.readThickness(thick, version);
        (void)in.readDouble(m_oblique);
        double rotation = 0.0;
        (void)in.readDouble(rotation);
        m_rotation = textFilingRotation(rotation);
        (void)in.readDouble(m_height);
        (void)in.readDouble(m_widthFactor);
        (void)filer->readString(m_text);
        short value = 0;
        // When the read fails the member keeps the value it had, as value would then hold nothing
        // from the file.
        if (in.readInt16(value) == Tavo::eOk)
            m_generation = static_cast<std::uint8_t>((m_generation & ~6) | (value & 6));
        if (in.readInt16(value) == Tavo::eOk)
            m_horizontalMode = static_cast<std::uint8_t>(value & 0xFF);
        if (in.readInt16(value) == Tavo::eOk)
            m_verticalMode = static_cast<std::uint8_t>(value & 0xFF);
    }
    m_position = position;
    m_alignment = alignment;
    m_elevation = elevation;
    // m_normal takes the result of the check, not the raw vector from the stream.
    m_normal = checkNormal(normal, audit, objectId());
    (void)setThickness(thick);
    KtDbHardPointerId style;
    // The style is the last field. A failure here returns with the geometry and text already
    // stored, but without the conversion and the textFieldsRead call below.
    const Tavo::ErrorStatus styleStatus = in.readHardPointerId(style);
    if (styleStatus != Tavo::eOk)
        return styleStatus;
    (void)setTextStyle(KtDbObjectId(style));
    // Has to come after setTextStyle, because convertContent picks the code page by the big font
    // of the text's style.
    if (type == KtDb::kFileFiler && version < kTextFilingWideFrom
        && KtStringImp::isUnicodeNotInSync(m_text))
        convertContent();
    // The argument tells whether an alignment point was given. The DXF readers pass whether group
    // 11 came; DWG passes true in either layout.
    if (type == KtDb::kFileFiler)
        textFieldsRead(true);
    return Tavo::eOk;
}

// Mirrors dwgInFields field by field, so the order, the flags and the version test must change in
// both together. The results of the single writes are dropped; the filer's status at the end
// reports a failure.
Tavo::ErrorStatus KtDbImpText::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    // The bits outside mask 6 are kept out of the file. Both layouts write this value, and the
    // flag test below looks at it too.
    const short generation = static_cast<short>(m_generation & 6);
    if (filer->filerType() == KtDb::kFileFiler && version >= kTextFilingCompactFrom) {
        unsigned char flags = 0;
        // Compared exactly, so an elevation that is tiny but not zero is still written in full.
        if (m_elevation == 0.0)
            flags |= kTextNoElevation;
        // Both coordinates must be 0 for the point to be left out. An alignment of (0, 7) is
        // written as a pair.
        if (m_alignment.x == 0.0 && m_alignment.y == 0.0)
            flags |= kTextNoAlignment;
        if (m_oblique == 0.0)
            flags |= kTextNoOblique;
        if (m_rotation == 0.0)
            flags |= kTextNoRotation;
        // One unit in the last place of slack: 1 + 1e-10 as stored misses 1 by a hair more.
        if (std::fabs(m_widthFactor - 1.0) <= kTextFilingTiny + DBL_EPSILON)
            flags |= kTextNoWidth;
        if (generation == 0)
            flags |= kTextNoGeneration;
        if (m_horizontalMode == 0)
            flags |= kTextNoHorizontal;
        if (m_verticalMode == 0)
            flags |= kTextNoVertical;
        (void)filer->writeUInt8(flags);
        if (!(flags & kTextNoElevation))
            (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_elevation);
        (void)filer->writePoint2d(m_position);
        if (!(flags & kTextNoAlignment)) {
            (void)PvDbDwgFilerHelper::writeDoubleWithDefault(filer, m_alignment.x, m_position.x);
            (void)PvDbDwgFilerHelper::writeDoubleWithDefault(filer, m_alignment.y, m_position.y);
        }
        (void)PvDbDwgFilerHelper::writeThicknessAndExtrusion(filer, thickness(), m_normal, true);
        if (!(flags & kTextNoOblique))
            (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_oblique);
        if (!(flags & kTextNoRotation))
            (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_rotation);
        (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_height);
        // Within the slack the factor is dropped and the reader sets exactly 1, so 1 + 5e-11 comes
        // back as 1.
        if (!(flags & kTextNoWidth))
            (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_widthFactor);
        (void)filer->writeString(m_text);
        if (!(flags & kTextNoGeneration))
            (void)filer->writeInt16(generation);
        if (!(flags & kTextNoHorizontal))
            (void)filer->writeInt16(m_horizontalMode);
        if (!(flags & kTextNoVertical))
            (void)filer->writeInt16(m_verticalMode);
    } else {
        (void)filer->writeDouble(m_elevation);
        (void)filer->writePoint2d(m_position);
        (void)filer->writePoint2d(m_alignment);
        (void)PvDbDwgFilerHelper::writeExtrusion(filer, m_normal);
        (void)PvDbDwgFilerHelper::writeThickness(filer, thickness());
        (void)filer->writeDouble(m_oblique);
        (void)filer->writeDouble(m_rotation);
        (void)filer->writeDouble(m_height);
        (void)filer->writeDouble(m_widthFactor);
        (void)filer->writeString(m_text);
        (void)filer->writeInt16(generation);
        (void)filer->writeInt16(m_horizontalMode);
        (void)filer->writeInt16(m_verticalMode);
    }
    (void)filer->writeHardPointerId(KtDbHardPointerId(textStyleId()));
    return filer->filerStatus();
}

// ---------------------------------------------------------------------------------------------
// DXF, current form.

Tavo::ErrorStatus KtDbImpText::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const wchar_t *marker = KtDbText::desc()->name();
    // Without the text's subclass marker there is nothing to read: the fields stay as they are and
    // the result is still eOk.
    if (!filer->atSubclassData(marker))
        return Tavo::eOk;
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    KtGePoint3d position;
    KtGePoint3d alignment;
    // Records that group 11 came, which the coordinates alone cannot show, since (0, 0) is a valid
    // alignment point.
    bool alignmentGiven = false;
    double elevation = 0.0;
    // A text of a file without group 40 takes TEXTSIZE; other filers leave the height as it is.
    if (filer->filerType() == KtDb::kFileFiler)
        m_height = 0.0;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // The groups that both DXF forms share are tried first, so the switch below holds just
        // those that the two forms treat differently.
        if (dxfReadTextGroup(filer, rb))
            continue;
        switch (rb.restype) {
        case 10:
            position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            // Outside a bag the later of groups 10 and 11 decides. With z 3 in group 10 followed
            // by z 5 in group 11 the elevation is 5; a bag keeps 3.
            elevation = position.z;
            break;
        case 11:
            alignment.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            alignmentGiven = true;
            // The resbuf chain takes its elevation from group 10 alone.
            if (!bag)
                elevation = alignment.z;
            break;
        case 39:
            (void)setThickness(rb.resval.rreal);
            break;
        case 210:
            m_normal = checkNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                    nullptr, objectId());
            break;
        // Groups that are not the text's own are offered to dxfReadData. Its result is dropped, so
        // an unknown group does not stop the reading.
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // The text keeps two plane points and one elevation for both, so the two z values are reduced
    // to a single one here.
    m_position.set(position.x, position.y);
    m_alignment.set(alignment.x, alignment.y);
    m_elevation = elevation;
    (void)filer->pushBackItem();
    // Written as a negation so that a negative or NaN height is caught as well as 0. The filer's
    // database is asked before the text's own; with neither, the height stays as read.
    if (!(m_height > 0.0) && filer->filerType() == KtDb::kFileFiler) {
        if (KtDbDatabase *db = filer->database() ? filer->database() : database())
            m_height = db->textsize();
    }
    recordGraphicsModified(true);
    const bool file = filer->filerType() == KtDb::kFileFiler;
    // The item that ended the loop was pushed back, so the second marker, which has the same name
    // as the first, can still be seen here.
    if (!filer->atSubclassData(marker)) {
        // This early return needs the same call as the normal end, or a text without the second
        // section would miss it.
        if (file)
            textFieldsRead(alignmentGiven);
        return Tavo::eOk;
    }
    // Cleared so that nothing of the last group read in the first section is carried into the
    // second.
    rb = resbuf{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // The vertical mode is the one group taken for the text itself here. The others bypass
        // dxfReadTextGroup, so a group 40 or 1 in this section cannot overwrite the height or the
        // text.
        if (rb.restype == 73)
            m_verticalMode = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
        else
            (void)dxfReadData(filer, rb.restype, rb);
    }
    if (file)
        textFieldsRead(alignmentGiven);
    return filer->filerStatus();
}

// Writes the first of the text's two sections; the vertical mode is left to dxfOutFields. Most
// fields go out when they differ from their default, when the filer asks for defaults, or when the
// filer is a bag.
Tavo::ErrorStatus KtDbImpText::dxfOutTextFieldsData(KtDbDxfFiler *filer) const
{
    const bool defaults = filer->includesDefaultValues();
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    (void)filer->writeString(100, KtDbText::desc()->name());
    // Unlike most groups below, a zero thickness is left out of a bag too, unless defaults are
    // asked for.
    if (thickness() != 0.0 || defaults)
        (void)filer->writeDouble(39, thickness());
    (void)filer->writePoint3d(10, ocsPosition());
    (void)filer->writeDouble(40, m_height);
    // Only files of older versions get the converted text. A bag receives the wide text whatever
    // its version.
    if (filer->filerType() == KtDb::kFileFiler && filerVersion(filer) < kTextFilingWideFrom)
        (void)filer->writeString(1, getAnsiText());
    else
        (void)filer->writeString(1, m_text);
    // A rotation of 5e-11 is left out of a DXF file here, although DWG and the R12 form, which
    // compare with 0 exactly, would store it.
    if (bag || std::fabs(m_rotation) > kTextFilingTiny || defaults)
        (void)filer->writeDouble(50, m_rotation);
    if (bag || std::fabs(m_widthFactor - 1.0) > kTextFilingTiny || defaults)
        (void)filer->writeDouble(41, m_widthFactor);
    if (bag || std::fabs(m_oblique) > kTextFilingTiny || defaults)
        (void)filer->writeDouble(51, m_oblique);
    if (bag || defaults || !hasDefaultTextStyle(filer)) {
        wchar_t *name = nullptr;
        if (textStyleName(name) == Tavo::eOk && name)
            (void)filer->writeString(7, name);
        else
            (void)filer->writeString(7, L"");
        // textStyleName hands over a buffer that this method must free, whether or not the name
        // was written.
        void *buffer = name;
        ktutDelBuffer(buffer);
    }
    const short generation = static_cast<short>(m_generation & 6);
    if (bag || generation != 0 || defaults)
        (void)filer->writeInt16(71, generation);
    if (bag || m_horizontalMode != 0 || defaults)
        (void)filer->writeInt16(72, m_horizontalMode);
    // Asking for defaults does not force this group out. Its presence has a meaning of its own:
    // dxfInFields passes it on as alignmentGiven.
    if (bag || m_horizontalMode != 0 || m_verticalMode != 0)
        (void)filer->writePoint3d(11, ocsAlignmentPoint());
    if (bag)
        (void)filer->writeVector3d(210, m_normal);
    else if (!m_normal.isEqualTo(KtGeVector3d::kZAxis) || defaults)
        (void)filer->writeVector3d(210, m_normal, 16);
    return filer->filerStatus();
}

// The marker of the second section is written even when group 73 is left out, so a reader finds
// the same two sections each time. The status of the first section is not tested, as the filer's
// status is returned at the end.
Tavo::ErrorStatus KtDbImpText::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)dxfOutTextFieldsData(filer);
    (void)filer->writeString(100, KtDbText::desc()->name());
    if (filer->filerType() == KtDb::kBagFiler || m_verticalMode != 0
        || filer->includesDefaultValues())
        (void)filer->writeInt16(73, m_verticalMode);
    return filer->filerStatus();
}

// ---------------------------------------------------------------------------------------------
// DXF, R12 form.

Tavo::ErrorStatus KtDbImpText::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    KtGePoint2d position;
    KtGePoint2d alignment;
    bool alignmentGiven = false;
    // The zero vector stands for "not read": m_normal is replaced after the loop only if some
    // normal came.
    KtGeVector3d normal(0.0, 0.0, 0.0);
    double elevation38 = 0.0;
    double zLast = 0.0;
    // Set by a z from either point, while z30Read below is set by the position's z alone. The
    // difference decides whether group 38 counts.
    bool zRead = false;
    bool z30Read = false;
    // A text of a file without group 40 takes TEXTSIZE; other filers leave the height as it is.
    if (filer->filerType() == KtDb::kFileFiler)
        m_height = 0.0;
    resbuf rb{};
    // Stops at the end of the object and before its extended data: the reader of a
    // release-12 file does not stop there by itself.
    while (!filer->atEndOfObject() && !filer->atExtendedData()
           && filer->readResBuf(&rb) == Tavo::eOk) {
        if (dxfReadTextGroup(filer, rb))
            continue;
        switch (rb.restype) {
        // The file reader hands 10, 11 and 210 over as whole points, as a bag does; a filer
        // that hands the coordinates one by one follows with 20, 30 and the like. A point read
        // whole cannot tell a missing z from 0.
        case 10:
            position.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            // A z of 0 here leaves group 38 its chance: a point with z 0 and a group 38 of 4 give
            // the elevation 4.
            if (rb.resval.rpoint[2] != 0.0) {
                zLast = rb.resval.rpoint[2];
                zRead = true;
                z30Read = true;
            }
            break;
        case 20:
            position.y = rb.resval.rreal;
            break;
        case 30:
            zLast = rb.resval.rreal;
            zRead = true;
            z30Read = true;
            break;
        case 11:
            alignment.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            alignmentGiven = true;
            // A bag's z counts even when it is 0. With z 3 in group 10 and then z 0 in group 11, a
            // bag ends at 0 and a file at 3. z30Read is left alone, so group 38 can still win over
            // this z.
            if (bag || rb.resval.rpoint[2] != 0.0) {
                zLast = rb.resval.rpoint[2];
                zRead = true;
            }
            break;
        case 21:
            alignment.y = rb.resval.rreal;
            break;
        case 31:
            zLast = rb.resval.rreal;
            zRead = true;
            break;
        case 38:
            // Held apart until the loop is over, because it is weighed against the z values
            // whatever the order of the groups.
            elevation38 = rb.resval.rreal;
            break;
        case 210:
            // A bag's group 210 is passed over, which leaves normal at zero and so m_normal
            // unchanged unless 220 or 230 follows.
            if (!bag)
                normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 220:
            normal.y = rb.resval.rreal;
            break;
        case 230:
            normal.z = rb.resval.rreal;
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    if (!normal.isZeroLength())
        m_normal = checkNormal(normal, nullptr, objectId());
    m_position = position;
    m_alignment = alignment;
    // Group 38 gives way to a z of the position but beats a z that came with the alignment point
    // alone. With 38 at 4 and 31 at 6 the elevation is 4; if 30 brought 3 as well, the last z read
    // counts and 38 is ignored.
    if (!z30Read && elevation38 != 0.0)
        m_elevation = elevation38;
    else
        m_elevation = zRead ? zLast : 0.0;
    // Applies to every filer here, not just to files as in dxfInFields. A bag without group 40
    // keeps its old height as long as that is above 0.
    if (!(m_height > 0.0)) {
        if (KtDbDatabase *db = filer->database() ? filer->database() : database())
            m_height = db->textsize();
    }
    recordGraphicsModified(true);
    if (filer->filerType() == KtDb::kFileFiler)
        textFieldsRead(alignmentGiven);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpText::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbEntityImp::dxfOutFields_R12(filer);
    const bool defaults = filer->includesDefaultValues();
    const int v = filerVersion(filer);
    if (thickness() != 0.0 || defaults)
        (void)filer->writeDouble(39, thickness());
    // Versions below 12 get plane points, so the elevation would be lost without this group. From
    // 12 on it travels as the z of group 10.
    if (v < 12 && (m_elevation != 0.0 || defaults))
        (void)filer->writeDouble(38, m_elevation);
    if (v < 12)
        (void)filer->writePoint2d(10, m_position);
    else
        (void)filer->writePoint3d(10, ocsPosition());
    (void)filer->writeDouble(40, m_height);
    (void)filer->writeString(1, m_text);
    // Rotation, width and oblique angle are compared exactly in this form, without the slack of
    // dxfOutTextFieldsData.
    if (m_rotation != 0.0 || defaults)
        (void)filer->writeDouble(50, m_rotation);
    if (m_widthFactor != 1.0 || defaults)
        (void)filer->writeDouble(41, m_widthFactor);
    if (m_oblique != 0.0 || defaults)
        (void)filer->writeDouble(51, m_oblique);
    // When no name can be had, group 7 is left out altogether, where the current form writes an
    // empty one.
    if (!hasDefaultTextStyle(filer)) {
        wchar_t *name = nullptr;
        if (textStyleName(name) == Tavo::eOk && name)
            (void)filer->writeString(7, name);
        void *buffer = name;
        ktutDelBuffer(buffer);
    }
    const short generation = static_cast<short>(m_generation & 6);
    if (generation != 0 || defaults)
        (void)filer->writeInt16(71, generation);
    if (m_horizontalMode != 0 || defaults)
        (void)filer->writeInt16(72, m_horizontalMode);
    // A horizontal mode brings the alignment point in every version. A vertical mode alone brings
    // it from 14 on, the same version from which group 73 can be written below.
    if (m_horizontalMode != 0) {
        if (v < 12)
            (void)filer->writePoint2d(11, m_alignment);
        else
            (void)filer->writePoint3d(11, ocsAlignmentPoint());
    } else if (m_verticalMode != 0 && v >= 14) {
        (void)filer->writePoint3d(11, ocsAlignmentPoint());
    }
    // Versions below 12 get no normal at all, even when it differs from the Z axis.
    if (v >= 12 && (!m_normal.isEqualTo(KtGeVector3d::kZAxis) || defaults))
        (void)filer->writeVector3d(210, m_normal, 16);
    // Attributes read group 73 as their field length and write the vertical mode as 74.
    const bool plainText = facade() == nullptr || facade()->isA() == KtDbText::desc();
    // isA is compared with the exact class, so a class derived from KtDbText does not count as
    // plain text. A text without a facade does.
    if (plainText && v >= 14 && (m_verticalMode != 0 || defaults))
        (void)filer->writeInt16(73, m_verticalMode);
    return filer->filerStatus();
}

// Returns true when the group was taken, and the caller then skips its own switch; false leaves
// the group to the caller. A group added here takes effect in both DXF forms.
bool KtDbImpText::dxfReadTextGroup(KtDbDxfFiler *filer, const resbuf &rb)
{
    switch (rb.restype) {
    case 1:
        // A group without a string empties the text instead of passing on a null pointer.
        m_text = rb.resval.rstring ? rb.resval.rstring : L"";
        return true;
    case 7:
        (void)setTextStyleWithCheck(KtString(rb.resval.rstring ? rb.resval.rstring : L""), filer);
        return true;
    case 40:
        m_height = rb.resval.rreal;
        return true;
    case 41:
        m_widthFactor = rb.resval.rreal;
        return true;
    case 50:
        m_rotation = textFilingRotation(rb.resval.rreal);
        return true;
    case 51:
        m_oblique = rb.resval.rreal;
        return true;
    case 71:
        // Merges as the DWG reader does, so the bits outside mask 6 keep their state.
        m_generation = static_cast<std::uint8_t>((m_generation & ~6) | (rb.resval.rint & 6));
        return true;
    case 72:
        m_horizontalMode = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
        return true;
    case 73:
        m_verticalMode = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// 8-bit text.

KtString KtDbImpText::getAnsiText() const
{
    KtDbDatabase *db = database();
    const code_page_id dbPage = textFilingDbCodePage(db);
    KtString bigFont;
    // A style that does not open still leaves the drawing's code page to convert in.
    (void)textFilingBigFont(textStyleId(), bigFont);
    // Without a big font one code page serves the whole text, so the plain conversion is enough.
    if (bigFont.isEmpty())
        return convertToAnsiWithCodePage(m_text, dbPage);
    code_page_id fontPage =
            PvCharMapper::getCpByBigFont(bigFont.kwszPtr(), KtReadUserDefBigfontIni::GetInstance());
    // A big font with no known code page falls back to the drawing's page, so fontPage is defined
    // whenever the drawing's or system's page is.
    if (fontPage == CPID_UNDEFINED)
        fontPage = dbPage;
    KtTextIterator iterator(m_text.kwszPtr(), -1, false, dbPage, nullptr, nullptr);
    const PvStringA bytes = iterator.convertToCodePage(fontPage, dbPage);
    return KtString(bytes.c_str());
}

// Takes the 8-bit form of m_text and decodes it anew in the page of the style's big font, or in
// the drawing's page. It replaces m_text in place and relies on the text style being set already.
void KtDbImpText::convertContent()
{
    KtString bigFont;
    // If the style does not open, the text stays as it was read. getAnsiText, in contrast, goes on
    // with the drawing's page.
    if (!textFilingBigFont(textStyleId(), bigFont))
        return;
    code_page_id page = textFilingDbCodePage(database());
    if (!bigFont.isEmpty()) {
        const code_page_id fontPage = PvCharMapper::getCpByBigFont(
                bigFont.kwszPtr(), KtReadUserDefBigfontIni::GetInstance());
        // An unknown font page must not replace the drawing's page chosen above.
        if (fontPage != CPID_UNDEFINED)
            page = fontPage;
    }
    // The bytes come from m_text, so m_text is assigned only at the end, after the decoding has
    // used them.
    const char *bytes = m_text.kszPtr();
    PvVector<wchar_t> wide;
    PvCharMapper::multiByteToWideChar(page, bytes, static_cast<int>(std::strlen(bytes)), wide);
    std::wstring text(wide.asArrayPtr(), static_cast<std::size_t>(wide.length()));
    // The decoded buffer is taken by its length and may hold nulls, so it is cut at the first one:
    // the characters A, B, null, null give "AB".
    const std::size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    m_text = KtString(text.c_str());
}

// ---------------------------------------------------------------------------------------------
// The strike-through round trip.

Tavo::ErrorStatus KtDbImpText::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                bool &exchangeXData)
{
    // The entity base has nothing of its own to decompose.
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    // eNotImplementedYet from the base means that it had nothing to do, so the text's own part
    // still runs.
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    if (objectId().isNull())
        return Tavo::eNoDatabase;
    // An annotative text that a plain one stands in for is not in the file.
    if (isErased())
        return Tavo::eOk;
    if (static_cast<int>(version) >= kTextFilingStrikeFrom
        || std::wcsstr(m_text.kwszPtr(), L"%%K") == nullptr)
        return Tavo::eOk;
    const KtString stripped = textFilingStripStrike(m_text);
    // The search above also finds the tail of "%%%K", which the stripping keeps whole. Equal
    // strings mean that there was no strike code and no record is needed.
    if (stripped.compare(m_text) == 0)
        return Tavo::eOk;
    // Created before m_text changes. If it fails, the text is saved with its codes still in it,
    // rather than stripped with no copy to restore from.
    KtDbXrecord *xrecord = createXrecord(facade(), kTextRoundTripKey);
    if (!xrecord)
        return Tavo::eOk;
    // The chain holds the sum of the stripped text and the full text, so it must be built while
    // m_text still has the codes. For "a%%Kb%%K" the file's text becomes "ab", group 40 is the sum
    // of "ab" and group 1 is the full string.
    resbuf *chain = ktutBuildList(102, kTextStrikeMarker, 40, textFilingChecksum(stripped), 1,
                                  m_text.kwszPtr(), RB_NONE);
    m_text = stripped;
    if (chain)
        (void)xrecord->setFromRbChain(*chain, database());
    (void)xrecord->close();
    (void)ktutRelRb(chain);
    // The stripped text and the record are for the file only: the text takes its own back once
    // the save is done.
    takeBackAfterSave();
    return Tavo::eOk;
}

// The last two conditions repeat the early exit of decomposeForSave and have to be kept in step
// with it. Otherwise a text could be reported as left alone and still be stripped.
bool KtDbImpText::leftAloneBySave(KtDb::KtDbDwgVersion version) const
{
    return KtDbEntityImp::leftAloneBySave(version)
           && (static_cast<int>(version) >= kTextFilingStrikeFrom
               || std::wcsstr(m_text.kwszPtr(), L"%%K") == nullptr);
}

// Lets the entity base compose first, places the text again if that moved it, and then looks for
// the round-trip record. The full text is restored only if the current text still matches the
// stored checksum.
Tavo::ErrorStatus KtDbImpText::composeForLoad(KtDbObject *object, int fileType,
                                              KtDb::KtDbDwgVersion version)
{
    // Only the composing of the read that placed the text finds it so.
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    if (db && db->isTakingBackSave())
        m_justifiedAsRead = 0;
    // Both points are noted before the base runs, since comparing them afterwards is how a move is
    // noticed.
    const KtGePoint3d placedAt = position();
    const KtGePoint3d placedAbout = alignmentPoint();
    const Tavo::ErrorStatus es = KtDbEntityImp::composeForLoad(object, fileType, version);
    // The per-scale data of the current scale, which the entity base put into the fields, holds
    // the points its writer measured: a text placed as read is placed again about the alignment
    // point it brought.
    if (m_justifiedAsRead
        && (!position().isEqualTo(placedAt, KtGeContext::gTol)
            || !alignmentPoint().isEqualTo(placedAbout, KtGeContext::gTol)))
        justifyAsRead(true);
    // The flag serves one composing and is cleared before the error return, so that a failed one
    // does not leave it set.
    m_justifiedAsRead = 0;
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    const KtDbObjectId dictionaryId = getXDictionaryId();
    if (dictionaryId.isNull())
        return Tavo::eOk;
    // Once filled, the chain belongs to this method. No path returns between here and its release
    // at the end.
    resbuf *chain = nullptr;
    KtDbObject *record = nullptr;
    KtDbObject *dictObject = nullptr;
    // Opened for writing, like the entry below, because the record may be erased further down.
    if (ktdbOpenKtDbObject(dictObject, dictionaryId, KtDb::kForWrite) == Tavo::eOk) {
        if (auto *dictionary = KtDbDictionary::cast(dictObject)) {
            KtDbObject *entry = nullptr;
            if (dictionary->getAt(kTextRoundTripKey, entry, KtDb::kForWrite) == Tavo::eOk
                && entry) {
                if (auto *xrecord = KtDbXrecord::cast(entry)) {
                    (void)xrecord->rbChain(&chain, database());
                    // The record stays open past the closing of the dictionary and is closed at
                    // the end, when it is known whether to erase it. An entry of another class is
                    // closed at once.
                    record = entry;
                } else {
                    (void)entry->close();
                }
            }
        }
        (void)dictObject->close();
    }
    KtString saved;
    double checksum = 0.0;
    bool keep = false;
    for (resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype == 1 && rb->resval.rstring) {
            // Several groups 1 are joined in the order of the chain, so a text stored in pieces
            // comes back whole.
            saved.append(rb->resval.rstring);
        } else if (rb->restype == 40) {
            checksum = rb->resval.rreal;
        } else if (rb->restype == 340) {
            // Only an object that this text owns is erased with the record that names it.
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb->resval.rlname);
            KtDbObject *named = nullptr;
            if (!id.isNull() && ktdbOpenKtDbObject(named, id, KtDb::kForWrite) == Tavo::eOk) {
                if (named->ownerId() == objectId())
                    (void)named->erase();
                (void)named->close();
            }
        } else if (rb->restype == 102 && rb->resval.rstring
                   && std::wcscmp(rb->resval.rstring, L"ACAD_MATT_HEIGHT") == 0) {
            // The record then carries other data as well, so neither it nor the extension
            // dictionary may be removed below.
            keep = true;
        }
    }
    // Without a group 1 there is nothing to put back, and the checksum is not looked at.
    if (!saved.isEmpty()) {
        if (static_cast<int>(version) < kTextFilingWideFrom) {
            const code_page_id page = textFilingDbCodePage(database());
            const double current = textFilingAnsiChecksum(textFilingToAnsi(m_text.kwszPtr(), page));
            // A match shows that the text was not edited since the save. For a stored "a%%Kb%%K",
            // a text that is still "ab" gets its codes back, while one changed to "abc" stays as
            // it is.
            if (std::fabs(current - checksum) <= kTextFilingTiny) {
                (void)setTextString(saved.kwszPtr());
            }
        } else if (std::fabs(textFilingChecksum(m_text) - checksum) <= kTextFilingTiny) {
            (void)setTextString(saved.kwszPtr());
        }
    }
    // The record has served once it is read (a stale one, which the text did not take, too),
    // unless it also carries what the dictionary is kept for.
    if (record) {
        if (!keep)
            (void)record->erase();
        (void)record->close();
    }
    // Runs after the record has been erased and closed, so that it no longer stands in the
    // dictionary's way. A text with fields keeps its extension dictionary.
    if (!keep && !hasFields())
        (void)releaseExtensionDictionary();
    (void)ktutRelRb(chain);
    // A missing, stale or unreadable record is no error: the text then simply stays as it was
    // loaded.
    return Tavo::eOk;
}
