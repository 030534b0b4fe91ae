// The multileader style's DWG and DXF records.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbMLeaderStyleImp.h"
#include "KtDbXrecord.h"
#include "KtSysVarAuditor.h"
#include "TavoResBuf.h"

#include <cwchar>

namespace {

// These numbers are compared with the integer value of the filer's or save target's version, not
// with a release year. A value of 27 gets no version word, 28 and 29 get the version word and the
// attachment fields, and 30 adds the extend-leader flag.
constexpr int kMLeaderStyleVersioned = 28;    // the record starts with its class version
constexpr int kMLeaderStyleExtendLeader = 30; // the record ends with the extend-leader flag
// This application name keys the extended data that tells a pre-28 reader whether two optional
// text fields are in the record. Writer, reader and cleanup all use this constant, so they agree
// on the name.
constexpr const wchar_t *kMLeaderStyleVersionApp = L"ACAD_MLEADERVER";
// Key of the xrecord in the style's extension dictionary. It carries values that an older record
// has no field for. decomposeForSave fills it and composeForLoad reads and erases it.
constexpr const wchar_t *kMLeaderStyleRecord = L"ACAD_XREC_ROUNDTRIP";
constexpr int kMLeaderStyleR12 = 16;
constexpr int kMLeaderStyleR2000 = 22; // the first value after R14
constexpr int kMLeaderStyleR2007 = 27;
// The limits are inclusive: 1 and 5000 pass the audit, while 0 and 5001 are reported and, when
// fixing, replaced by 2.
constexpr int kMLeaderStyleMinPoints = 1;
constexpr int kMLeaderStyleMaxPoints = 5000;
constexpr int kMLeaderStyleFixedPoints = 2;

// Holds the version and maintenance release as plain integers so both can be compared with the
// constants above. The release matters only for version 27, where it helps decide which fields are
// present.
struct MLeaderStyleFilerVersion
{
    int version = 0;
    int release = 0;
};

// Asks the filer for its version pair. Both values start as current, so a filer that leaves them
// untouched is treated as writing or reading the newest layout.
MLeaderStyleFilerVersion mleaderStyleFilerVersion(const KtDbDwgFiler *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return {static_cast<int>(version), static_cast<int>(release)};
}

// Turns a 16-bit file value into the enum named by the caller. The enum type must be given
// explicitly because the argument is a plain short and gives nothing to deduce it from.
template <typename Enum> Enum mleaderStyleEnum(short value)
{
    return static_cast<Enum>(value);
}

} // namespace

// Writes the fields as an untagged sequence, so position alone identifies a value. dwgInFields
// must follow the same order and the same version conditions; adding, moving or dropping a field
// on one side shifts every later value on the other.
Tavo::ErrorStatus KtDbMLeaderStyleImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = mleaderStyleFilerVersion(filer).version;
    // The class version goes first so that a reader can reject a layout it does not know before it
    // takes in any style field.
    if (version >= kMLeaderStyleVersioned)
        (void)filer->writeInt16(m_Version);
    (void)filer->writeInt16(m_contentType);
    (void)filer->writeInt16(m_drawMLeaderOrder);
    (void)filer->writeInt16(m_drawLeaderOrder);
    (void)filer->writeInt32(m_maxLeaderPoints);
    (void)filer->writeDouble(m_firstSegmentAngle);
    (void)filer->writeDouble(m_secondSegmentAngle);
    (void)filer->writeInt16(m_leaderType);
    (void)m_leaderColor.dwgOut(filer);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_leaderLinetypeId));
    (void)filer->writeInt32(static_cast<int>(m_leaderLineWeight));
    (void)filer->writeBool(m_enableLanding);
    (void)filer->writeDouble(m_landingGap);
    (void)filer->writeBool(m_enableDogleg);
    (void)filer->writeDouble(m_doglegLength);
    (void)filer->writeString(m_description);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_arrowId));
    (void)filer->writeDouble(m_arrowSize);
    (void)filer->writeString(m_defaultContents);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_textStyleId));
    (void)filer->writeInt16(m_textAttachment[0]);
    (void)filer->writeInt16(m_textAttachment[1]);
    (void)filer->writeInt16(m_textAngleType);
    (void)filer->writeInt16(m_textAlignment);
    (void)m_textColor.dwgOut(filer);
    (void)filer->writeDouble(m_textHeight);
    (void)filer->writeBool(m_enableFrameText);
    (void)filer->writeBool(m_textAlwaysLeft);
    (void)filer->writeDouble(m_alignSpace);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_blockId));
    (void)m_blockColor.dwgOut(filer);
    (void)filer->writeDouble(m_blockScale.sx);
    (void)filer->writeDouble(m_blockScale.sy);
    (void)filer->writeDouble(m_blockScale.sz);
    (void)filer->writeBool(m_enableBlockScale);
    (void)filer->writeDouble(m_blockRotation);
    (void)filer->writeBool(m_enableBlockRotation);
    (void)filer->writeInt16(m_blockConnection);
    (void)filer->writeDouble(m_scale);
    (void)filer->writeBool(m_annotative);
    (void)filer->writeBool(m_propChanged);
    (void)filer->writeDouble(m_breakSize);
    // The attachment direction and the last two attachment slots exist only from 28 on. For lower
    // versions decomposeForSave puts the ones that differ from their defaults into the round-trip
    // xrecord instead.
    if (version >= kMLeaderStyleVersioned) {
        (void)filer->writeInt16(m_attachmentDirection);
        (void)filer->writeInt16(m_textAttachment[2]);
        (void)filer->writeInt16(m_textAttachment[3]);
    }
    // Must stay last and behind its own test: at 28 or 29 the record ends after the attachment
    // fields, and a set flag travels in the xrecord.
    if (version >= kMLeaderStyleExtendLeader)
        (void)filer->writeBool(m_extendLeaderToText);
    // The results of the single writes are dropped above, so the filer's own status is what tells
    // the caller whether the record went out.
    return filer->filerStatus();
}

// Reads back the sequence that dwgOutFields writes, straight into the members. A failure part way
// is reported only at the end through the filer status, by which time members may already have
// been assigned.
Tavo::ErrorStatus KtDbMLeaderStyleImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const MLeaderStyleFilerVersion version = mleaderStyleFilerVersion(filer);
    short word = 0;
    if (version.version >= kMLeaderStyleVersioned) {
        (void)filer->readInt16(&word);
        // The status is checked here, before the comparison, because after a failed read the word
        // would still be 0 and would look like a version mismatch rather than a read error.
        if ((es = filer->filerStatus()) != Tavo::eOk)
            return es;
        // Another class version may mean another layout, so reading stops before any style member
        // is changed and the caller is told to keep the object as a proxy.
        if (word != m_Version)
            return Tavo::eMakeMeProxy;
    }
    // Before 2010 the text angle and left alignment are there only when the writer marked them;
    // the mark comes with the object's common data, read before these fields.
    bool marked = version.version >= kMLeaderStyleVersioned
                  || (version.version == 27 && version.release > 21);
    // The extended data is looked up only if the version pair does not settle it. Version 27 with
    // release 22 counts as marked at once; version 27 with release 21, or version 26, depends on
    // the mark. Its presence alone counts here, not the number stored in it.
    if (!marked) {
        resbuf *mark = xData(kMLeaderStyleVersionApp);
        marked = mark != nullptr;
        (void)ktutRelRb(mark);
    }
    // These locals are reused as landing places for values whose members have another type: enums,
    // the line weight, object ids and the property-changed flag. Each must be copied to its member
    // before the next read overwrites it.
    int value = 0;
    bool flag = false;
    KtDbHardPointerId id;
    (void)filer->readInt16(&word);
    m_contentType = mleaderStyleEnum<KtDbMLeaderStyle::ContentType>(word);
    (void)filer->readInt16(&word);
    m_drawMLeaderOrder = mleaderStyleEnum<KtDbMLeaderStyle::DrawMLeaderOrderType>(word);
    (void)filer->readInt16(&word);
    m_drawLeaderOrder = mleaderStyleEnum<KtDbMLeaderStyle::DrawLeaderOrderType>(word);
    (void)filer->readInt32(&m_maxLeaderPoints);
    (void)filer->readDouble(&m_firstSegmentAngle);
    (void)filer->readDouble(&m_secondSegmentAngle);
    (void)filer->readInt16(&word);
    m_leaderType = mleaderStyleEnum<KtDbMLeaderStyle::LeaderType>(word);
    (void)m_leaderColor.dwgIn(filer);
    (void)filer->readHardPointerId(&id);
    m_leaderLinetypeId = id;
    (void)filer->readInt32(&value);
    m_leaderLineWeight = static_cast<KtDb::LineWeight>(value);
    (void)filer->readBool(&m_enableLanding);
    (void)filer->readDouble(&m_landingGap);
    (void)filer->readBool(&m_enableDogleg);
    (void)filer->readDouble(&m_doglegLength);
    (void)filer->readString(m_description);
    (void)filer->readHardPointerId(&id);
    m_arrowId = id;
    (void)filer->readDouble(&m_arrowSize);
    (void)filer->readString(m_defaultContents);
    (void)filer->readHardPointerId(&id);
    m_textStyleId = id;
    (void)filer->readInt16(&word);
    m_textAttachment[0] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(word);
    (void)filer->readInt16(&word);
    m_textAttachment[1] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(word);
    // In an unmarked record the next word is already the text alignment. Reading an angle type
    // here would shift everything after it, so the member keeps the value it had.
    if (marked) {
        (void)filer->readInt16(&word);
        m_textAngleType = mleaderStyleEnum<KtDbMLeaderStyle::TextAngleType>(word);
    }
    (void)filer->readInt16(&word);
    m_textAlignment = mleaderStyleEnum<KtDbMLeaderStyle::TextAlignmentType>(word);
    (void)m_textColor.dwgIn(filer);
    (void)filer->readDouble(&m_textHeight);
    (void)filer->readBool(&m_enableFrameText);
    // The second optional field depends on the same mark as the text angle. Both are present or
    // both absent, which is why one flag serves for the two.
    if (marked)
        (void)filer->readBool(&m_textAlwaysLeft);
    (void)filer->readDouble(&m_alignSpace);
    (void)filer->readHardPointerId(&id);
    m_blockId = id;
    (void)m_blockColor.dwgIn(filer);
    (void)filer->readDouble(&m_blockScale.sx);
    (void)filer->readDouble(&m_blockScale.sy);
    (void)filer->readDouble(&m_blockScale.sz);
    (void)filer->readBool(&m_enableBlockScale);
    (void)filer->readDouble(&m_blockRotation);
    (void)filer->readBool(&m_enableBlockRotation);
    (void)filer->readInt16(&word);
    m_blockConnection = mleaderStyleEnum<KtDbMLeaderStyle::BlockConnectionType>(word);
    (void)filer->readDouble(&m_scale);
    (void)filer->readBool(&m_annotative);
    (void)filer->readBool(&flag);
    m_propChanged = flag;
    (void)filer->readDouble(&m_breakSize);
    // Slots 2 and 3 come in index order here, unlike in DXF, where slot 3 is written before slot
    // 2.
    if (version.version >= kMLeaderStyleVersioned) {
        (void)filer->readInt16(&word);
        m_attachmentDirection = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentDirection>(word);
        (void)filer->readInt16(&word);
        m_textAttachment[2] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(word);
        (void)filer->readInt16(&word);
        m_textAttachment[3] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(word);
    }
    if (version.version >= kMLeaderStyleExtendLeader)
        (void)filer->readBool(&m_extendLeaderToText);
    return filer->filerStatus();
}

// Writes the same data as tagged groups. The group code identifies each value, so codes must match
// the cases in dxfInFields, while order matters less than in the DWG record.
Tavo::ErrorStatus KtDbMLeaderStyleImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    KtDb::KtDbDwgVersion dwgVersion = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(dwgVersion, release);
    const int version = static_cast<int>(dwgVersion);
    // True when the filer wants values even if they are at their default. It decides below whether
    // a null arrow or block reference is written at all.
    const bool defaults = filer->includesDefaultValues();
    (void)filer->writeString(100, L"AcDbMLeaderStyle");
    if (version >= kMLeaderStyleVersioned)
        (void)filer->writeInt16(179, m_Version);
    (void)filer->writeUInt16(170, static_cast<unsigned short>(m_contentType));
    (void)filer->writeInt16(171, m_drawMLeaderOrder);
    (void)filer->writeInt16(172, m_drawLeaderOrder);
    (void)filer->writeInt32(90, m_maxLeaderPoints);
    (void)filer->writeDouble(40, m_firstSegmentAngle);
    (void)filer->writeDouble(41, m_secondSegmentAngle);
    (void)filer->writeInt16(173, m_leaderType);
    (void)filer->writeInt32(91, static_cast<int>(m_leaderColor.color()));
    (void)filer->writeObjectId(340, m_leaderLinetypeId);
    (void)filer->writeInt32(92, static_cast<int>(m_leaderLineWeight));
    (void)filer->writeBool(290, m_enableLanding);
    (void)filer->writeDouble(42, m_landingGap);
    (void)filer->writeBool(291, m_enableDogleg);
    (void)filer->writeDouble(43, m_doglegLength);
    (void)filer->writeString(3, m_description);
    // A null arrow id is left out unless defaults are wanted. The linetype and text style have no
    // such test and are written even when null.
    if (defaults || !m_arrowId.isNull())
        (void)filer->writeObjectId(341, m_arrowId);
    (void)filer->writeDouble(44, m_arrowSize);
    (void)filer->writeString(300, m_defaultContents);
    (void)filer->writeObjectId(342, m_textStyleId);
    (void)filer->writeInt16(174, m_textAttachment[0]);
    (void)filer->writeInt16(178, m_textAttachment[1]);
    (void)filer->writeInt16(175, m_textAngleType);
    (void)filer->writeInt16(176, m_textAlignment);
    (void)filer->writeInt32(93, static_cast<int>(m_textColor.color()));
    (void)filer->writeDouble(45, m_textHeight);
    (void)filer->writeBool(292, m_enableFrameText);
    (void)filer->writeBool(297, m_textAlwaysLeft);
    (void)filer->writeDouble(46, m_alignSpace);
    // As with the arrow, a missing 343 group makes the reader leave its block id alone.
    if (defaults || !m_blockId.isNull())
        (void)filer->writeObjectId(343, m_blockId);
    (void)filer->writeInt32(94, static_cast<int>(m_blockColor.color()));
    (void)filer->writeDouble(47, m_blockScale.sx);
    (void)filer->writeDouble(49, m_blockScale.sy);
    (void)filer->writeDouble(140, m_blockScale.sz);
    (void)filer->writeBool(293, m_enableBlockScale);
    (void)filer->writeDouble(141, m_blockRotation);
    (void)filer->writeBool(294, m_enableBlockRotation);
    (void)filer->writeInt16(177, m_blockConnection);
    (void)filer->writeDouble(142, m_scale);
    (void)filer->writeBool(295, m_propChanged);
    (void)filer->writeBool(296, m_annotative);
    (void)filer->writeDouble(143, m_breakSize);
    // The codes and array slots run crosswise: 272 carries slot 3 and 273 carries slot 2. The
    // reader has the same pairing, so change both together or the two attachments swap on a round
    // trip.
    if (version >= kMLeaderStyleVersioned) {
        (void)filer->writeInt16(271, m_attachmentDirection);
        (void)filer->writeInt16(272, m_textAttachment[3]);
        (void)filer->writeInt16(273, m_textAttachment[2]);
    }
    if (version >= kMLeaderStyleExtendLeader)
        (void)filer->writeBool(298, m_extendLeaderToText);
    return filer->filerStatus();
}

// Reads groups in whatever order they come and sets one member for each known code. A code that is
// missing leaves its member unchanged, so no mark is needed here to tell whether the text angle
// (175) and left alignment (297) are present.
Tavo::ErrorStatus KtDbMLeaderStyleImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without this subclass section there is nothing for the style to take, and the members as
    // well as the recompute flag stay as they were.
    if (!filer->atSubclassData(L"AcDbMLeaderStyle"))
        return Tavo::eOk;
    // Turns the name pair in the buffer into an object id. A zero first element skips the lookup
    // and gives a default-constructed id.
    auto idOf = [](const resbuf &rb) {
        KtDbObjectId id;
        if (rb.resval.rlname[0] != 0)
            (void)ktdbGetObjectId(id, rb.resval.rlname);
        return id;
    };
    // Takes the colour as a signed 32-bit number, the form in which dxfOutFields writes it;
    // setColorFromDxf turns it back to unsigned.
    auto colour = [](const resbuf &rb) { return static_cast<std::int32_t>(rb.resval.rlong); };
    auto flag = [](const resbuf &rb) { return rb.resval.rint != 0; };
    auto attachment = [](const resbuf &rb) {
        return mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rint);
    };
    resbuf rb{};
    // The loop ends on the first result other than eOk, whether that is the end of the data or an
    // error. The filer status returned at the bottom passes on which it was.
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 179:
            // dxfOutFields writes this group ahead of the style values, so a mismatch in such a
            // file stops the read before a member changes. Files for versions below 28 have no 179
            // group and are read without the check.
            if (rb.resval.rint != m_Version)
                return Tavo::eMakeMeProxy;
            break;
        case 170:
            m_contentType = mleaderStyleEnum<KtDbMLeaderStyle::ContentType>(rb.resval.rint);
            break;
        case 171:
            m_drawMLeaderOrder =
                    mleaderStyleEnum<KtDbMLeaderStyle::DrawMLeaderOrderType>(rb.resval.rint);
            break;
        case 172:
            m_drawLeaderOrder =
                    mleaderStyleEnum<KtDbMLeaderStyle::DrawLeaderOrderType>(rb.resval.rint);
            break;
        case 90:
            m_maxLeaderPoints = static_cast<int>(rb.resval.rlong);
            break;
        case 40:
            m_firstSegmentAngle = rb.resval.rreal;
            break;
        case 41:
            m_secondSegmentAngle = rb.resval.rreal;
            break;
        case 173:
            m_leaderType = mleaderStyleEnum<KtDbMLeaderStyle::LeaderType>(rb.resval.rint);
            break;
        case 91:
            setColorFromDxf(m_leaderColor, colour(rb));
            break;
        case 340:
            m_leaderLinetypeId = idOf(rb);
            break;
        case 92:
            m_leaderLineWeight = static_cast<KtDb::LineWeight>(rb.resval.rlong);
            break;
        case 290:
            m_enableLanding = flag(rb);
            break;
        case 42:
            m_landingGap = rb.resval.rreal;
            break;
        case 291:
            m_enableDogleg = flag(rb);
            break;
        case 43:
            m_doglegLength = rb.resval.rreal;
            break;
        case 3:
            // A group without a string gives an empty text, because assigning from a null pointer
            // must be avoided.
            m_description = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 341:
            m_arrowId = idOf(rb);
            break;
        case 44:
            m_arrowSize = rb.resval.rreal;
            break;
        case 300:
            m_defaultContents = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 342:
            m_textStyleId = idOf(rb);
            break;
        case 174:
            m_textAttachment[0] = attachment(rb);
            break;
        case 178:
            m_textAttachment[1] = attachment(rb);
            break;
        case 175:
            m_textAngleType = mleaderStyleEnum<KtDbMLeaderStyle::TextAngleType>(rb.resval.rint);
            break;
        case 176:
            m_textAlignment = mleaderStyleEnum<KtDbMLeaderStyle::TextAlignmentType>(rb.resval.rint);
            break;
        case 93:
            setColorFromDxf(m_textColor, colour(rb));
            break;
        case 45:
            m_textHeight = rb.resval.rreal;
            break;
        case 292:
            m_enableFrameText = flag(rb);
            break;
        case 297:
            m_textAlwaysLeft = flag(rb);
            break;
        case 46:
            m_alignSpace = rb.resval.rreal;
            break;
        case 343:
            m_blockId = idOf(rb);
            break;
        case 94:
            setColorFromDxf(m_blockColor, colour(rb));
            break;
        case 47:
            m_blockScale.sx = rb.resval.rreal;
            break;
        case 49:
            m_blockScale.sy = rb.resval.rreal;
            break;
        case 140:
            m_blockScale.sz = rb.resval.rreal;
            break;
        case 293:
            m_enableBlockScale = flag(rb);
            break;
        case 141:
            m_blockRotation = rb.resval.rreal;
            break;
        case 294:
            m_enableBlockRotation = flag(rb);
            break;
        case 177:
            m_blockConnection =
                    mleaderStyleEnum<KtDbMLeaderStyle::BlockConnectionType>(rb.resval.rint);
            break;
        case 142:
            m_scale = rb.resval.rreal;
            break;
        case 295:
            m_propChanged = flag(rb);
            break;
        case 296:
            m_annotative = flag(rb);
            break;
        case 143:
            m_breakSize = rb.resval.rreal;
            break;
        case 271:
            m_attachmentDirection =
                    mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentDirection>(rb.resval.rint);
            break;
        // Group 272 belongs to slot 3 and 273 to slot 2, the reverse of the numeric order. In the
        // round-trip xrecord these slots use 273 and 274 instead, so the codes cannot be shared
        // between the two readers.
        case 272:
            m_textAttachment[3] = attachment(rb);
            break;
        case 273:
            m_textAttachment[2] = attachment(rb);
            break;
        case 298:
            m_extendLeaderToText = flag(rb);
            break;
        // Unknown codes are passed over, so a group this class does not use does not end the read.
        default:
            break;
        }
    }
    // Set after the loop even if no group was recognised, because values may have been replaced
    // without going through the class's setters.
    m_modifiedForRecompute = true;
    return filer->filerStatus();
}

// Checks three colours and the leader point limit. It reports each problem and changes members
// only when the audit is fixing. The result combines this check with the base class's own.
Tavo::ErrorStatus KtDbMLeaderStyleImp::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus common = KtDbImpObject::audit(auditInfo);
    // The base result is final if the object cannot be recovered. The same exit covers a null
    // audit info, which everything below dereferences.
    if (common == Tavo::eUnrecoverableErrors || !auditInfo)
        return common;
    const bool fixing = auditInfo->fixErrors();
    const KtDbObject *style = facade();
    // Obtains write access just before a repair. A style that is only checked, or has no errors,
    // is therefore never opened for write by this audit.
    auto change = [&]() {
        if (!fixing)
            return;
        if (!isWriteEnabled())
            (void)upgradeOpen(false);
        (void)assertWriteEnabled(true, true);
    };
    // A bad colour is counted, and repaired when fixing, by the colour check itself.
    int colourErrors = 0;
    for (KtCmColor *color : {&m_textColor, &m_leaderColor, &m_blockColor}) {
        // The check works on a copy, since it may repair the colour it is given. The member is
        // assigned only after change() has secured write access.
        KtCmColor checked = *color;
        if (ktdbAuditColor(checked, auditInfo))
            continue;
        // Kept apart from the other errors: colours affect the returned status but are not passed
        // to errorsFound or errorsFixed, which would count them twice.
        ++colourErrors;
        auditInfo->printError(style, L"Color value", L"", L"");
        if (fixing) {
            change();
            *color = checked;
        }
    }
    int errors = 0;
    if (m_maxLeaderPoints < kMLeaderStyleMinPoints || m_maxLeaderPoints > kMLeaderStyleMaxPoints) {
        auditInfo->printError(
                style,
                KtSysVarAuditContext::formatted(L"Segments amount %d", m_maxLeaderPoints).kwszPtr(),
                KtSysVarAuditContext::formatted(L"Not %d..%d", kMLeaderStyleMinPoints,
                                                kMLeaderStyleMaxPoints)
                        .kwszPtr(),
                KtSysVarAuditContext::formatted(L"Set to %d", kMLeaderStyleFixedPoints).kwszPtr());
        ++errors;
        if (fixing) {
            change();
            m_maxLeaderPoints = kMLeaderStyleFixedPoints;
        }
    }
    if (errors + colourErrors == 0)
        return common;
    // With one bad colour and a point limit of 0, this reports 1, not 2.
    if (errors > 0)
        auditInfo->errorsFound(errors);
    // Starts from the pessimistic result and is raised to fixed only when repairs were allowed.
    Tavo::ErrorStatus result = Tavo::eLeftErrorsUnfixed;
    if (fixing) {
        if (errors > 0)
            auditInfo->errorsFixed(errors);
        result = Tavo::eFixedAllErrors;
    }
    // The numerically larger status wins, so a higher code from the base audit is not hidden by
    // the result of this one.
    return static_cast<int>(common) > static_cast<int>(result) ? common : result;
}

// ---- Older versions ---------------------------------------------------------------------------

namespace {

// Code 102 opens a section in the round-trip chain. Null is accepted and is not a marker, so
// callers can pass the end of a list.
bool mleaderStyleIsMarker(const resbuf *rb)
{
    return rb && rb->restype == 102;
}

// The comparison is exact and case-sensitive. A marker with a null string matches nothing.
bool mleaderStyleMarkerIs(const resbuf *rb, const wchar_t *marker)
{
    return mleaderStyleIsMarker(rb) && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, marker) == 0;
}

// Makes a single unlinked node, or null if allocation fails. The caller owns it; in
// decomposeForSave it is passed to the list helpers, which ignore null.
resbuf *mleaderStyleInt16Rb(short code, int value)
{
    resbuf *rb = ktutNewRb(code);
    if (rb)
        rb->resval.rint = static_cast<short>(value);
    return rb;
}

} // namespace

// Makes sure the object carries the version mark with value 2. Existing data is either raised from
// 1 to 2 or left alone; only when there is no value after the application name is a new mark
// written.
Tavo::ErrorStatus KtDbMLeaderStyleImp::fixVersionXData(KtDbObject *object)
{
    if (!object)
        return Tavo::eNullPtr;
    resbuf *mark = object->xData(kMLeaderStyleVersionApp);
    // The first node holds the application name, so the value is in the second. A list with the
    // name alone has no second node and is handled like no mark at all.
    const resbuf *first = mark ? mark->rbnext : nullptr;
    if (first) {
        // Only a mark of the first kind is raised; any other data of the application stays.
        if (first->restype == 1070 && first->resval.rint == 1) {
            // Changes the fetched list through its non-const head, since first is a const view of
            // the same node. The object sees the new value only once the list is set again.
            mark->rbnext->resval.rint = 2;
            (void)object->upgradeOpen();
            (void)object->setXData(mark);
        }
        (void)ktutRelRb(mark);
        return Tavo::eOk;
    }
    (void)ktutRelRb(mark);
    // The application name is registered before the extended data is set, because extended data
    // must refer to a registered application. An object without a database skips this.
    if (KtDbDatabase *db = object->database())
        (void)db->newRegApp(kMLeaderStyleVersionApp);
    // Builds the name followed by the 16-bit value 2. The list is released here after it has been
    // set, whatever the outcome.
    resbuf *data = ktutBuildList(1001, kMLeaderStyleVersionApp, 1070, 2, RB_NONE);
    if (!data)
        return Tavo::eOutOfMemory;
    (void)object->upgradeOpen();
    const Tavo::ErrorStatus es = object->setXData(data);
    (void)ktutRelRb(data);
    return es;
}

// Prepares the style for an older format. At 16 or below it is kept or erased; from 17 to 21 it
// gets only the extended data mark; from 22 to 27 the mark and an xrecord; at 28 and 29 an xrecord
// only if the extend-leader flag is set; from 30 on nothing is added.
Tavo::ErrorStatus KtDbMLeaderStyleImp::decomposeForSave(KtDb::KtDbDwgVersion dwgVersion,
                                                        KtDbObject *&replaceObj,
                                                        KtDbObjectId &replaceId,
                                                        bool &exchangeXData)
{
    Tavo::ErrorStatus es =
            KtDbImpObject::decomposeForSave(dwgVersion, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk)
        return es;
    const int version = static_cast<int>(dwgVersion);
    KtDbObject *self = facade();
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    // Separates writing a file from converting the drawing in place. In the first case additions
    // must be undone afterwards; in the second they stay, and an unsupported style may be erased.
    const bool saving = db && db->isSavingObjects();
    if (version <= kMLeaderStyleR12) {
        // An R12 file holds no styles; the drawing being saved keeps its own.
        if (saving)
            return Tavo::eOk;
        (void)self->upgradeOpen();
        return self->erase(true);
    }
    // What the older file is given goes again once it is written (composeForLoad), so the
    // drawing keeps the style as it was.
    if (saving && version < kMLeaderStyleExtendLeader)
        takeBackAfterSave();
    // Has to run before the return for versions below 22, which need the mark too. dwgOutFields
    // writes the text angle and left alignment at every version, and without the mark a pre-28
    // reader would skip them and misread all that follows.
    if (version <= kMLeaderStyleR2007)
        (void)fixVersionXData(self);
    if (version < kMLeaderStyleR2000)
        return Tavo::eOk;

    // Head owns the growing chain and tail is its last node. The chain is released once at the
    // end, after the xrecord has been filled from it.
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    auto append = [&](resbuf *rb) {
        if (!rb)
            return;
        if (!head)
            head = rb;
        else
            tail->rbnext = rb;
        // A list passed in may have several nodes, so the tail must move to its real end;
        // otherwise the next append would cut off the rest.
        tail = ktutLastResBuf(rb);
    };
    bool has2012 = false;
    // The flag is recorded only when set. Its section comes first and, through has2012, affects
    // whether an empty 2010 section is still written.
    if (version < kMLeaderStyleExtendLeader && m_extendLeaderToText) {
        append(ktutBuildList(102, L"ACAD_ROUNDTRIP_2012_MLEADER_STYLE", RB_NONE));
        append(mleaderStyleInt16Rb(298, 1));
        has2012 = true;
    }
    if (version <= kMLeaderStyleR2007) {
        resbuf *group = nullptr;
        resbuf *groupTail = nullptr;
        // Collects the 2010 values apart from the main chain, because the marker must precede them
        // and is written only once it is known whether there are any. It takes single nodes, so
        // the new node is itself the tail.
        auto add = [&](resbuf *rb) {
            if (!rb)
                return;
            if (!group)
                group = rb;
            else
                groupTail->rbnext = rb;
            groupTail = rb;
        };
        // Only values that differ from these defaults are stored. The codes are private to this
        // record: 272 is the direction here but an attachment slot in the DXF groups.
        if (m_attachmentDirection != KtDbMLeaderStyle::kAttachHorizontal)
            add(mleaderStyleInt16Rb(272, m_attachmentDirection));
        if (m_textAttachment[3] != KtDbMLeaderStyle::kAttachCenter)
            add(mleaderStyleInt16Rb(273, m_textAttachment[3]));
        if (m_textAttachment[2] != KtDbMLeaderStyle::kAttachCenter)
            add(mleaderStyleInt16Rb(274, m_textAttachment[2]));
        // At version 27 with everything at default, the chain is just the 2010 marker. With the
        // extend flag set and slot 3 not centred, it is the 2012 marker, 298 with 1, the 2010
        // marker and 273 with the slot value. With the flag alone, the 2010 marker is left out.
        if (group || !has2012) {
            append(ktutBuildList(102, L"ACAD_ROUNDTRIP_2010_MLEADER_STYLE", RB_NONE));
            append(group);
        }
    }
    // Reached with an empty chain at 28 and above when the extend flag needs no record; no xrecord
    // is created then.
    if (!head)
        return Tavo::eOk;
    if (KtDbXrecord *xrecord = createXrecord(self, kMLeaderStyleRecord)) {
        es = xrecord->setFromRbChain(*head, database());
        (void)xrecord->close();
    }
    (void)ktutRelRb(head);
    return es;
}

// Undoes decomposeForSave: it removes the version mark, moves the xrecord's values back into the
// members and erases the record. The steps depend on order, since the record must go before the
// extension dictionary can be released as empty.
Tavo::ErrorStatus KtDbMLeaderStyleImp::composeForLoad(KtDbObject *object, int fileType,
                                                      KtDb::KtDbDwgVersion version)
{
    Tavo::ErrorStatus es = KtDbImpObject::composeForLoad(object, fileType, version);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *self = facade();
    // An application name with no values after it removes that application's data. This happens
    // before the dictionary is opened, so the mark goes even if no xrecord is found.
    if (resbuf *none = ktutBuildList(1001, kMLeaderStyleVersionApp, RB_NONE)) {
        (void)assertWriteEnabled(false, false);
        (void)self->setXData(none);
        (void)ktutRelRb(none);
    }
    KtDbObject *opened = nullptr;
    es = ktdbOpenKtDbObject(opened, extensionDictionary(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    auto *dictionary = KtDbDictionary::cast(opened);
    KtDbObject *record = nullptr;
    // A dictionary of the wrong kind gives a status of its own, and record then stays null, so the
    // cleanup below does not try to close it.
    es = dictionary ? dictionary->getAt(kMLeaderStyleRecord, record, KtDb::kForWrite)
                    : Tavo::eNotThatKindOfClass;
    auto *xrecord = KtDbXrecord::cast(record);
    // Also covers an entry under the right key that is not an xrecord. It was opened all the same,
    // so it has to be closed through record, not through the null cast result.
    if (es != Tavo::eOk || !xrecord) {
        if (record)
            (void)record->close();
        (void)opened->close();
        return es != Tavo::eOk ? es : Tavo::eNotThatKindOfClass;
    }
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, database());
    // The outer loop handles one section per pass and has no step of its own: the inner loop moves
    // item to the next marker or to the end. Data that does not start with a marker ends the
    // reading.
    for (const resbuf *item = chain; item;) {
        if (!mleaderStyleIsMarker(item))
            break;
        const bool is2010 = mleaderStyleMarkerIs(item, L"ACAD_ROUNDTRIP_2010_MLEADER_STYLE");
        const bool is2012 = mleaderStyleMarkerIs(item, L"ACAD_ROUNDTRIP_2012_MLEADER_STYLE");
        if (!is2010 && !is2012) {
            // A section this reader does not know: the record stays for whoever knows it.
            (void)ktutRelRb(chain);
            (void)xrecord->close();
            (void)opened->close();
            return Tavo::eOk;
        }
        // Starts at the node after the marker and stops at the next one. Codes count only inside
        // their own section, so a 298 in the 2010 section is ignored, and a value that was not
        // stored leaves its member unchanged.
        for (item = item->rbnext; item && !mleaderStyleIsMarker(item); item = item->rbnext) {
            const short value = item->resval.rint;
            if (is2010 && item->restype == 272)
                m_attachmentDirection =
                        mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentDirection>(value);
            else if (is2010 && item->restype == 273)
                m_textAttachment[3] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(value);
            else if (is2010 && item->restype == 274)
                m_textAttachment[2] = mleaderStyleEnum<KtDbMLeaderStyle::TextAttachmentType>(value);
            else if (is2012 && item->restype == 298)
                m_extendLeaderToText = value != 0;
        }
    }
    (void)ktutRelRb(chain);
    (void)xrecord->erase(true);
    (void)xrecord->close();
    (void)opened->close();
    (void)self->releaseExtensionDictionary();
    return Tavo::eOk;
}

// Converts the signed group value back to the unsigned colour word that dxfOutFields cast to int.
// The bits survive the trip: -1073741824 in the file becomes 3221225472, or 0xC0000000.
void KtDbMLeaderStyleImp::setColorFromDxf(KtCmColor &color, std::int32_t value)
{
    (void)color.setColor(static_cast<unsigned int>(value));
}
