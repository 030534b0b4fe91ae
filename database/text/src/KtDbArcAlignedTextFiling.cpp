// Arc-aligned text: DWG and DXF filing.

#include "KtDbArcAlignedTextImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbSymbolTableRecord.h"
#include "KtMTextCodePage.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvRealText.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <string>

namespace {

// Cut-off compared with filerVersion() by both writers, dwgOutFields and dxfOutFields, and only
// when the filer writes a file. Version 26 takes the narrow path and 27 the wide one, so the two
// writers have to keep testing it the same way round.
constexpr int kArcTextWideFrom = 27; // versions after AC1018 (26) hold wide strings

/// A size as DWG text: the shortest general form that reads back as the same double, at most
/// 17 significant digits ("2.5" stays "2.5", 0.1 + 0.2 keeps all its digits).
KtString arcTextSizeText(double value)
{
    // Tries 15, 16 and then 17 digits and stops at the first text that parses back to the same
    // value. 2.5 passes at 15; 0.1 + 0.2 gives 0.3 at 15, which is a different double, and ends at
    // 17 as 0.30000000000000004.
    char buffer[64];
    for (int precision = 15; precision <= 17; ++precision) {
        // A negative result means the buffer holds no usable text, so the size is filed as zero,
        // which still parses on reading.
        if (pvDToStr(buffer, sizeof buffer, value, 'g', precision, 0) < 0)
            return KtString(L"0");
        // 17 digits identify any finite double, so the last pass needs no check. It also ends the
        // loop for a NaN, which never equals its own read-back.
        if (precision == 17 || pvStrToD(buffer, nullptr) == value)
            break;
    }
    return KtString(buffer);
}

// Inverse of arcTextSizeText, used by dwgInFields for each size that dwgOutFields writes as a
// string.
double arcTextSizeValue(const KtString &text)
{
    return pvStrToD(text.kwszPtr(), nullptr);
}

/// The name of the style record the stored id names; empty when it does not open. The stored
/// id is used as it is: the "Standard" fall-back would change the entity while it is written.
KtString arcTextStyleName(KtDbObjectId styleId)
{
    // Stays empty on each path that finds no name: a null id, a failed open, an object that is not
    // a symbol table record, or a failed getName. The writers then file an empty style name.
    KtString name;
    KtDbObject *object = nullptr;
    if (styleId.isNull() || ktdbOpenKtDbObject(object, styleId, KtDb::kForRead) != Tavo::eOk)
        return name;
    // The cast yields null for an object of another class. That object was opened all the same, so
    // the close sits outside this block and runs in both cases.
    if (auto *record = KtDbSymbolTableRecord::cast(object)) {
        const wchar_t *text = nullptr;
        if (record->getName(text) == Tavo::eOk && text)
            name = text;
    }
    (void)object->close();
    return name;
}

// Lets the readers pass audit info on without testing the controller first; without a controller
// the result is null.
KtDbAuditInfo *arcTextAuditOf(KtDbFilerController *controller)
{
    return controller ? controller->getAuditInfo() : nullptr;
}

} // namespace

// The fields carry no tags, so their order and types are the format: dwgInFields must read exactly
// this sequence, and a field added, dropped or moved here has to change there too. Sizes and
// offsets go out as text, while the centre, radius, angles and normal are binary. Results of the
// single writes are dropped; the filer's status at the end speaks for all of them.
Tavo::ErrorStatus KtDbArcAlignedTextImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The base class data comes first in the stream, and nothing of this class is written if it
    // fails.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(arcTextSizeText(m_textSize));
    (void)filer->writeString(arcTextSizeText(m_xScale));
    (void)filer->writeString(arcTextSizeText(m_charSpacing));
    (void)filer->writeString(arcTextStyleName(m_textStyleId));
    (void)filer->writeString(m_fontName);
    (void)filer->writeString(m_bfontfile);
    // Narrow text is used only for a file older than version 27. Any other kind of filer gets the
    // wide string whatever its version, so a round trip through it does not depend on a code page.
    if (filer->filerType() != KtDb::kFileFiler || filerVersion(filer) >= kArcTextWideFrom)
        (void)filer->writeString(m_text);
    else
        (void)filer->writeString(KtString(m_text.kszPtr()));
    (void)filer->writeString(arcTextSizeText(m_offsetFromArc));
    (void)filer->writeString(arcTextSizeText(m_rightOffset));
    (void)filer->writeString(arcTextSizeText(m_leftOffset));
    (void)filer->writePoint3d(m_center);
    (void)filer->writeDouble(m_radius);
    (void)filer->writeDouble(m_startAngle);
    (void)filer->writeDouble(m_endAngle);
    (void)filer->writeVector3d(m_normal);
    (void)filer->writeInt32(static_cast<int>(m_color.colorIndex()));
    (void)filer->writeInt16(static_cast<short>(m_charset));
    (void)filer->writeInt16(static_cast<short>(m_pitchAndFamily));
    (void)filer->writeInt16(shxFont() ? 1 : 0);
    (void)filer->writeInt16(m_bold ? 1 : 0);
    (void)filer->writeInt16(m_italic ? 1 : 0);
    (void)filer->writeInt16(underlined() ? 1 : 0);
    (void)filer->writeInt16(static_cast<short>(m_alignment));
    (void)filer->writeInt16(static_cast<short>(m_order));
    (void)filer->writeInt16(m_wizard);
    (void)filer->writeInt16(static_cast<short>(m_side));
    (void)filer->writeInt16(static_cast<short>(m_dir));
    (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_arcId));
    // Reports the filer's accumulated state, since the calls above discard their own results.
    return filer->filerStatus();
}

// Mirrors dwgOutFields field by field. Members are overwritten as the stream is read, so a failure
// part way leaves the entity partly updated and shows only in the returned status.
Tavo::ErrorStatus KtDbArcAlignedTextImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Scratch string shared by the six sizes and offsets stored as text; each is converted before
    // the next read reuses it.
    KtString text;
    (void)filer->readString(text);
    m_textSize = arcTextSizeValue(text);
    (void)filer->readString(text);
    m_xScale = arcTextSizeValue(text);
    (void)filer->readString(text);
    m_charSpacing = arcTextSizeValue(text);
    // The name is read before it is known whether a style can be looked up. Skipping the read
    // would shift each later field by one string.
    KtString styleName;
    (void)filer->readString(styleName);
    KtDbFilerController *controller = filer->controller();
    // The database of the filer's controller wins, as the entity may not belong to one yet; its
    // own database is the second choice, and the result can be null.
    KtDbDatabase *styleDb =
            controller && controller->database() ? controller->database() : database();
    // With neither a database nor services there is nothing to resolve the name against, so the
    // style id keeps the value it had.
    if (styleDb || s_pServices)
        (void)setTextStyleWithCheck(styleName, styleDb, arcTextAuditOf(controller));
    (void)filer->readString(m_fontName);
    (void)filer->readString(m_bfontfile);
    (void)filer->readString(m_text);
    (void)filer->readString(text);
    m_offsetFromArc = arcTextSizeValue(text);
    (void)filer->readString(text);
    m_rightOffset = arcTextSizeValue(text);
    (void)filer->readString(text);
    m_leftOffset = arcTextSizeValue(text);
    (void)filer->readPoint3d(&m_center);
    (void)filer->readDouble(&m_radius);
    (void)filer->readDouble(&m_startAngle);
    (void)filer->readDouble(&m_endAngle);
    (void)filer->readVector3d(&m_normal);
    // The index travels as 32 bits but is set as a short. Masking to the low 16 bits keeps small
    // negative values: -1 becomes 0xFFFF and then -1 again.
    int colorIndex = 0;
    (void)filer->readInt32(&colorIndex);
    (void)m_color.setColorIndex(static_cast<short>(colorIndex & 0xFFFF));
    // One short serves the following small fields. It is zeroed before each read so that a read
    // that stores nothing gives 0 instead of repeating the field before.
    short value = 0;
    (void)filer->readInt16(&value);
    m_charset = static_cast<std::uint8_t>(value & 0xFF);
    value = 0;
    (void)filer->readInt16(&value);
    m_pitchAndFamily = static_cast<std::uint8_t>(value & 0xFF);
    // Changes a single bit of m_flags and leaves the others alone, because the SHX and underline
    // flags share that word and arrive at different points in the stream.
    const auto setFlag = [this](std::uint16_t bit, bool on) {
        m_flags = on ? static_cast<std::uint16_t>(m_flags | bit)
                     : static_cast<std::uint16_t>(m_flags & ~bit);
    };
    value = 0;
    (void)filer->readInt16(&value);
    setFlag(kShxFontFlag, value != 0);
    value = 0;
    (void)filer->readInt16(&value);
    m_bold = value != 0;
    value = 0;
    (void)filer->readInt16(&value);
    m_italic = value != 0;
    value = 0;
    (void)filer->readInt16(&value);
    setFlag(kUnderlinedFlag, value != 0);
    (void)filer->readUInt16(&m_alignment);
    (void)filer->readUInt16(&m_order);
    (void)filer->readInt16(&m_wizard);
    (void)filer->readUInt16(&m_side);
    (void)filer->readUInt16(&m_dir);
    // Read as a soft pointer, the same kind dwgOutFields wrote, then stored in m_arcId.
    KtDbSoftPointerId arc;
    (void)filer->readSoftPointerId(&arc);
    m_arcId = arc;
    return filer->filerStatus();
}

// Each value goes out under a group code that dxfInFields matches in its switch, so the codes are
// the contract here, not the order. Unlike the DWG form, sizes are plain doubles.
Tavo::ErrorStatus KtDbArcAlignedTextImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbArcAlignedText::desc()->name());
    // Same split as in dwgOutFields, but an older file gets the text converted to the drawing's
    // code page, with the database and text style as input to the conversion.
    if (filer->filerType() == KtDb::kFileFiler && filerVersion(filer) < kArcTextWideFrom)
        (void)filer->writeString(1, convertMTextToDwgCodePage(m_text, database(), m_textStyleId));
    else
        (void)filer->writeString(1, m_text);
    (void)filer->writeString(2, m_fontName);
    (void)filer->writeString(3, m_bfontfile);
    (void)filer->writeString(7, arcTextStyleName(m_textStyleId));
    (void)filer->writePoint3d(10, m_center);
    (void)filer->writeDouble(40, m_radius);
    (void)filer->writeDouble(41, m_xScale);
    (void)filer->writeDouble(42, m_textSize);
    (void)filer->writeDouble(43, m_charSpacing);
    (void)filer->writeDouble(44, m_offsetFromArc);
    (void)filer->writeDouble(45, m_rightOffset);
    (void)filer->writeDouble(46, m_leftOffset);
    // The DXF filers turn the angle groups 50 to 59 into degrees and back themselves.
    (void)filer->writeDouble(50, m_startAngle);
    (void)filer->writeDouble(51, m_endAngle);
    (void)filer->writeUInt16(70, m_order);
    (void)filer->writeUInt16(71, m_dir);
    (void)filer->writeUInt16(72, m_alignment);
    (void)filer->writeUInt16(73, m_side);
    (void)filer->writeInt16(74, m_bold ? 1 : 0);
    (void)filer->writeInt16(75, m_italic ? 1 : 0);
    (void)filer->writeInt16(76, underlined() ? 1 : 0);
    (void)filer->writeInt16(77, static_cast<short>(m_charset));
    (void)filer->writeInt16(78, static_cast<short>(m_pitchAndFamily));
    (void)filer->writeInt16(79, shxFont() ? 1 : 0);
    (void)filer->writeInt32(90, static_cast<int>(m_color.colorIndex()));
    (void)filer->writeVector3d(210, m_normal);
    (void)filer->writeInt8(280, static_cast<char>(m_wizard & 0xFF));
    (void)filer->writeObjectId(330, m_arcId);
    return filer->filerStatus();
}

// Groups may come in any order and may be absent: a member whose group is missing keeps its
// earlier value, and a repeated group overwrites the one before.
Tavo::ErrorStatus KtDbArcAlignedTextImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this class's subclass marker there is nothing to read, which counts as success and
    // leaves the members of this class as they were.
    if (!filer->atSubclassData(KtDbArcAlignedText::desc()->name()))
        return Tavo::eOk;
    KtDbFilerController *controller = filer->controller();
    // Zeroed at the start, then refilled by each readResBuf call, so a case must take what it
    // needs before the next pass.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 1:
            // A group without a string gives empty text; the same guard is used for the two font
            // names and the style name.
            m_text = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 2:
            m_fontName = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 3:
            m_bfontfile = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 7: {
            // Here the filer's own database is asked first, where dwgInFields asks the
            // controller's; the entity's database is again the fall-back.
            KtDbDatabase *styleDb = filer->database() ? filer->database() : database();
            if (styleDb || s_pServices)
                (void)setTextStyleWithCheck(KtString(rb.resval.rstring ? rb.resval.rstring : L""),
                                            styleDb, arcTextAuditOf(controller));
            break;
        }
        case 10:
            m_center.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 40:
            m_radius = rb.resval.rreal;
            break;
        case 41:
            m_xScale = rb.resval.rreal;
            break;
        case 42:
            m_textSize = rb.resval.rreal;
            break;
        case 43:
            m_charSpacing = rb.resval.rreal;
            break;
        case 44:
            m_offsetFromArc = rb.resval.rreal;
            break;
        case 45:
            m_rightOffset = rb.resval.rreal;
            break;
        case 46:
            m_leftOffset = rb.resval.rreal;
            break;
        case 50:
            // Already in radians when it gets here: 90 in the file arrives as about 1.5708, so
            // converting again would be wrong. The same holds for group 51.
            m_startAngle = rb.resval.rreal;
            break;
        case 51:
            m_endAngle = rb.resval.rreal;
            break;
        case 70:
            m_order = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 71:
            m_dir = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 72:
            m_alignment = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 73:
            m_side = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 74:
            m_bold = rb.resval.rint != 0;
            break;
        case 75:
            m_italic = rb.resval.rint != 0;
            break;
        case 76:
            // Touches only the underline bit, so groups 76 and 79 can come in either order without
            // undoing each other.
            m_flags = rb.resval.rint != 0 ? static_cast<std::uint16_t>(m_flags | kUnderlinedFlag)
                                          : static_cast<std::uint16_t>(m_flags & ~kUnderlinedFlag);
            break;
        case 77:
            m_charset = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 78:
            m_pitchAndFamily = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 79:
            m_flags = rb.resval.rint != 0 ? static_cast<std::uint16_t>(m_flags | kShxFontFlag)
                                          : static_cast<std::uint16_t>(m_flags & ~kShxFontFlag);
            break;
        case 90:
            (void)m_color.setColorIndex(static_cast<short>(rb.resval.rlong & 0xFFFF));
            break;
        case 210:
            // The normal passes through checkNormal before it is stored, with the audit info and
            // this object's id; the audit info is null when there is no controller.
            m_normal = checkNormal(
                    KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                    arcTextAuditOf(controller), objectId());
            break;
        case 280:
            m_wizard = static_cast<std::int16_t>(rb.resval.rint);
            break;
        case 330: {
            KtDbObjectId id;
            // An empty handle, or one that does not resolve to an id, clears the link to the arc
            // instead of failing the read.
            if (rb.resval.rlname[0] == 0 || ktdbGetObjectId(id, rb.resval.rlname) != Tavo::eOk)
                id = KtDbObjectId::kNull;
            m_arcId = id;
            break;
        }
        // Groups not handled here are handed to dxfReadData with their code and value, and the
        // loop goes on.
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // The loop ends on the first result other than eOk, whatever it is; the filer's status tells a
    // normal end from a failure.
    return filer->filerStatus();
}
