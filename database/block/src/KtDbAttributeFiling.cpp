// Attributes and attribute definitions: DWG and DXF filing, current and R12 forms.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <memory>

namespace {

// Reads and writes attributes and their definitions as DWG fields, current DXF groups and R12 DXF
// groups. Each class files the text part first and then its own data, and a DWG reader must take
// the fields in exactly the order and under the same version tests as the writer. While reading,
// textFieldsRead notes whether an alignment point came with the text, and placeAsRead uses that
// note once tag, vertical mode and multiline form are known. A multiline form is filed inside the
// attribute for filers other than the DWG file filer, and in DXF follows a 101 group.
constexpr int kAttFilingVersionByteAbove = 27; // the version bytes from AC1024 on
// The constants ending in Above are compared with > and those ending in From with >=, so 25 here
// and 26 below draw the same line. At version 27 the lock flag is filed but the version byte is
// not.
constexpr int kAttFilingLockAbove = 25;        // the lock flag from AC1021 on
constexpr int kAttFilingFieldsFrom = 20;       // AC1013
constexpr int kAttFilingDxfLockFrom = 26;
constexpr int kAttFilingDefVersionFrom = 28;
constexpr int kAttFilingRoundTripAt = 31; // AC1027
const wchar_t *const kAttFilingEmbedded = L"Embedded Object";

KtDbMTextImp *attFilingMTextImp(KtDbMText *mtext)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(mtext));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DWG.

Tavo::ErrorStatus KtDbAttributeImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpText::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The version decides which optional fields go in. dwgInFields makes the same tests, so a
    // change on one side alone would shift everything read after it.
    const int version = filerVersion(filer);
    if (version > kAttFilingVersionByteAbove)
        (void)filer->writeUInt8(m_attVersion);
    (void)filer->writeString(m_tag);
    (void)filer->writeInt16(static_cast<short>(m_fieldLength));
    (void)filer->writeUInt8(assembleFlags());
    if (version > kAttFilingLockAbove) {
        (void)filer->writeBoolean((m_attFlags & kLockPosition) != 0);
        // A file holds the multiline form in the extension dictionary instead.
        if (filer->filerType() != KtDb::kFileFiler) {
            (void)filer->writeBoolean(m_mtext != nullptr);
            // The boolean before it tells the reader whether form data follows.
            if (m_mtext != nullptr)
                (void)m_mtext->dwgOutFields(filer);
        }
    }
    // The results of the single writes are dropped, and the filer is asked once at the end.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAttributeImp::dwgInFields(KtDbDwgFiler *filer)
{
    // Cleared before the text is read, so that a note left by an earlier read cannot be taken for
    // this one.
    m_alignmentOnRead = 0;
    m_placedAsRead = 0;
    Tavo::ErrorStatus es = KtDbImpText::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    if (version > kAttFilingVersionByteAbove)
        (void)filer->readUInt8(&m_attVersion);
    (void)filer->readString(m_tag);
    // The length is unsigned in memory but filed as a signed short. A length of 40000 is written
    // as -25536, and the cast back gives 40000 again.
    short length = 0;
    if (filer->readInt16(&length) == Tavo::eOk)
        m_fieldLength = static_cast<std::uint16_t>(length);
    unsigned char flags = 0;
    // A failed read leaves the flags as they were rather than clearing them.
    if (filer->readUInt8(&flags) == Tavo::eOk)
        disassembleFlags(flags);
    if (version > kAttFilingLockAbove) {
        bool locked = false;
        if (filer->readBoolean(&locked) == Tavo::eOk)
            storeLockPosition(locked);
        if (filer->filerType() != KtDb::kFileFiler) {
            // Starts as false, so a presence flag that cannot be read counts as no form.
            bool hasMText = false;
            (void)filer->readBoolean(&hasMText);
            if (hasMText) {
                // A form already present is reused after its fragments are dropped, so what it
                // held before does not mix with what is read.
                if (m_mtext != nullptr)
                    attFilingMTextImp(m_mtext)->dropFragments();
                else
                    m_mtext = new KtDbMText;
                (void)m_mtext->dwgInFields(filer);
            } else {
                // The form is owned: the state read has none.
                delete m_mtext;
                // The pointer is cleared with the delete, since placeAsRead and the drawing code
                // take a non-null one for a live form.
                m_mtext = nullptr;
            }
        }
    }
    es = filer->filerStatus();
    // Just a DWG file of exactly version 31 is composed here, and before placeAsRead, which leaves
    // the position alone once a form exists.
    if (es == Tavo::eOk && filer->filerType() == KtDb::kFileFiler
        && version == kAttFilingRoundTripAt)
        (void)composeForLoad(facade(), 0, static_cast<KtDb::KtDbDwgVersion>(version));
    // The tag a definition is measured by is read now, and a multiline form of this version
    // has been found by the step above.
    if (es == Tavo::eOk)
        placeAsRead();
    return es;
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The attribute's fields come first, so above version 27 the record has two version bytes: the
    // attribute's among its own fields and the definition's just before the prompt.
    const Tavo::ErrorStatus es = KtDbAttributeImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (filerVersion(filer) > kAttFilingVersionByteAbove)
        (void)filer->writeUInt8(m_defVersion);
    (void)filer->writeString(m_prompt);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The base call also places the text, before the prompt is read. That order holds because the
    // placing depends on the tag and not on the prompt.
    const Tavo::ErrorStatus es = KtDbAttributeImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (filerVersion(filer) > kAttFilingVersionByteAbove)
        (void)filer->readUInt8(&m_defVersion);
    (void)filer->readString(m_prompt);
    return filer->filerStatus();
}

void KtDbAttributeImp::textFieldsRead(bool alignmentGiven)
{
    // 2 means an alignment point was read and 1 that none was; 0 is left for no text read at all.
    m_alignmentOnRead = alignmentGiven ? 2 : 1;
}

void KtDbAttributeImp::placeAsRead()
{
    // The note is taken and cleared at once, so a second call without a new read does no placing.
    const std::uint8_t read = m_alignmentOnRead;
    m_alignmentOnRead = 0;
    m_placedAsRead = 0;
    // A multiline attribute is drawn from its form, which keeps its own location.
    if (read == 0 || m_mtext != nullptr)
        return;
    // Files before 2013 keep the multiline form and the per-scale data in records that the
    // loader composes after the fields: the point read is what such a form writes back.
    m_positionAsRead = position();
    // The position is saved before justifyAsRead runs, since that call may move it and the saved
    // point must be the one from the file.
    m_placedAsRead = 1;
    justifyAsRead(read == 2);
}

// ---------------------------------------------------------------------------------------------
// DXF, current form.

void KtDbAttributeImp::storeLockPosition(bool locked)
{
    // The lock is filed as a field or group of its own, beside the flag byte, and so is stored
    // apart from disassembleFlags.
    if (locked)
        m_attFlags |= kLockPosition;
    else
        m_attFlags &= static_cast<std::uint8_t>(~kLockPosition);
}

// Returns whether the group was one of the attribute's own. The attribute reader hands the others
// on to dxfReadData, while the definition reader ignores the answer.
bool KtDbAttributeImp::dxfReadAttributeGroup(const resbuf &rb)
{
    switch (rb.restype) {
    case 2:
        // A group without a string gives an empty tag.
        m_tag = rb.resval.rstring ? rb.resval.rstring : L"";
        return true;
    case 70:
        disassembleFlags(static_cast<std::uint8_t>(rb.resval.rint));
        return true;
    case 73:
        m_fieldLength = static_cast<std::uint16_t>(rb.resval.rint);
        return true;
    case 74:
        (void)setVerticalMode(static_cast<KtDb::TextVertMode>(rb.resval.rint));
        return true;
    // A definition's version group has this code too and is written before the lock. The groups
    // 280/0 and then 280/1 first clear the lock and then set it, so the later one decides.
    case 280:
        storeLockPosition(rb.resval.rint != 0);
        return true;
    default:
        return false;
    }
}

// Starts from the entity level and adds the text groups with dxfOutTextFieldsData, so that the
// attribute's own class marker follows the text data.
Tavo::ErrorStatus KtDbAttributeImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)dxfOutTextFieldsData(filer);
    // A bag filer also gets the field length and the multiline form, which are not written here
    // for other filers.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    (void)filer->writeString(100, KtDbAttribute::desc()->name());
    (void)filer->writeString(2, m_tag);
    (void)filer->writeInt16(70, assembleFlags());
    if (bag)
        (void)filer->writeInt16(73, static_cast<short>(m_fieldLength));
    // The baseline, 0, is the default and is left out unless the filer asks for default values.
    if (m_verticalMode != 0 || filer->includesDefaultValues())
        (void)filer->writeInt16(74, m_verticalMode);
    if (filerVersion(filer) >= kAttFilingDxfLockFrom)
        (void)filer->writeUInt8(280, (m_attFlags & kLockPosition) != 0 ? 1 : 0);
    if (bag && m_mtext != nullptr) {
        (void)filer->writeString(101, kAttFilingEmbedded);
        // The groups are written from a clone, which the unique_ptr frees, so this const method
        // leaves the attribute's own form untouched.
        std::unique_ptr<KtDbMText> copy(static_cast<KtDbMText *>(m_mtext->clone()));
        if (copy)
            (void)attFilingMTextImp(copy.get())->dxfOutMTextFields(filer);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAttributeImp::dxfInFields(KtDbDxfFiler *filer)
{
    m_alignmentOnRead = 0;
    const Tavo::ErrorStatus es = KtDbImpText::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Data without the attribute's class marker is accepted: the text that was read is placed and
    // the rest keeps its values.
    if (!filer->atSubclassData(KtDbAttribute::desc()->name())) {
        placeAsRead();
        return Tavo::eOk;
    }
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        // These text groups can turn up in the attribute's section as well, and go to the same
        // reader as in the text part.
        case 7:
        case 41:
        case 50:
        case 51:
        case 71:
        case 72:
            (void)dxfReadTextGroup(filer, rb);
            break;
        // Dropped here so that they do not reach dxfReadData through the default case.
        case 11:
        case 210:
            break;
        case 101:
            // The groups that follow belong to the multiline form, whose codes (3, 73, ...)
            // overlap the attribute's own: they are read there and nowhere else.
            if (bag) {
                (void)updateMTextAttribute(nullptr);
                // Tested again because updateMTextAttribute may leave the attribute without a
                // form.
                if (m_mtext != nullptr)
                    (void)attFilingMTextImp(m_mtext)->dxfInMTextFields(filer);
                return filer->filerStatus();
            }
            return dxfInEmbeddedMText(filer);
        default:
            // The attribute gets the first look at a group, and what it does not know goes to
            // dxfReadData.
            if (!dxfReadAttributeGroup(rb))
                (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // A filer that halts at class boundaries stops before the 101 group instead.
    if (filer->atEmbeddedObjectStart()) {
        if (!bag)
            return dxfInEmbeddedMText(filer);
        (void)updateMTextAttribute(nullptr);
        if (m_mtext != nullptr)
            (void)attFilingMTextImp(m_mtext)->dxfInMTextFields(filer);
    }
    // Reached when no embedded form ended the reading earlier. If a bag has just supplied a form,
    // the call merely clears the note and leaves the position alone.
    placeAsRead();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)dxfOutTextFieldsData(filer);
    const int version = filerVersion(filer);
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    (void)filer->writeString(100, KtDbAttributeDefinition::desc()->name());
    // The definition's version group, always 0 here. It must stay ahead of the lock group, which
    // has the same code 280.
    if (version >= kAttFilingDefVersionFrom)
        (void)filer->writeInt32(280, 0);
    (void)filer->writeString(3, m_prompt);
    (void)filer->writeString(2, m_tag);
    (void)filer->writeInt16(70, assembleFlags());
    // Below version 20 the definition ends with prompt, tag and flags.
    if (version >= kAttFilingFieldsFrom) {
        if (bag)
            (void)filer->writeInt16(73, static_cast<short>(m_fieldLength));
        // A bag gets the vertical mode even when it is 0, unlike an attribute's, which leaves the
        // default out unless asked.
        if (bag || filer->includesDefaultValues() || m_verticalMode != 0)
            (void)filer->writeInt16(74, m_verticalMode);
        if (version >= kAttFilingDxfLockFrom)
            (void)filer->writeUInt8(280, (m_attFlags & kLockPosition) != 0 ? 1 : 0);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::dxfInFields(KtDbDxfFiler *filer)
{
    m_alignmentOnRead = 0;
    const Tavo::ErrorStatus es = KtDbImpText::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // As for an attribute, a missing class marker is no error: the text is placed and prompt and
    // tag keep their values.
    if (!filer->atSubclassData(KtDbAttributeDefinition::desc()->name())) {
        placeAsRead();
        return Tavo::eOk;
    }
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        // The prompt is the one group a definition adds to the attribute's set, so it is taken
        // here and the rest goes to the shared reader.
        case 3:
            m_prompt = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 101:
            // The embedded object of a multiline definition: its groups (which reuse 3 and 73)
            // belong to the form and must not change the definition's own values.
            return dxfInEmbeddedMText(filer);
        default:
            (void)dxfReadAttributeGroup(rb);
            break;
        }
    }
    // A filer that halts at class boundaries stops before the 101 group instead.
    if (filer->atEmbeddedObjectStart())
        return dxfInEmbeddedMText(filer);
    // Waits until the loop is done because the tag and the vertical mode, both needed for placing,
    // arrive in it.
    placeAsRead();
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAttributeImp::dxfInEmbeddedMText(KtDbDxfFiler *filer)
{
    if (m_mtext == nullptr) {
        // The new form takes the attribute's properties before its groups are read, so that what
        // the data gives overrides them and what it omits keeps the attribute's values.
        m_mtext = new KtDbMText;
        (void)attFilingMTextImp(m_mtext)->setPropertiesFrom(*this, true);
    } else {
        attFilingMTextImp(m_mtext)->dropFragments();
    }
    (void)attFilingMTextImp(m_mtext)->dxfInMTextFields(filer);
    // Marked after the form is filled, as what is drawn has changed. The callers return right
    // after this, so the embedded groups end the reading of the object.
    recordGraphicsModified(true);
    return filer->filerStatus();
}

// ---------------------------------------------------------------------------------------------
// DXF, R12 form.

Tavo::ErrorStatus KtDbAttributeImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    // The text groups come first. The attribute then adds just tag, flags and vertical mode, as
    // field length, lock and multiline form are not written in this form.
    const Tavo::ErrorStatus es = KtDbImpText::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    // A definition's prompt comes before the tag.
    if (isDefinition())
        (void)filer->writeString(3,
                                 static_cast<const KtDbAttributeDefinitionImp *>(this)->m_prompt);
    (void)filer->writeString(2, m_tag);
    (void)filer->writeInt16(70, assembleFlags());
    if (m_verticalMode != 0 || filer->includesDefaultValues())
        (void)filer->writeInt16(74, m_verticalMode);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    // The base writer puts out the prompt itself when isDefinition says so, because it has to
    // stand between the text groups and the tag.
    return KtDbAttributeImp::dxfOutFields_R12(filer);
}

namespace {

/// What the R12 readers of both attribute kinds collect before they store it.
struct AttFilingR12Read
{
    KtGePoint3d position{0.0, 0.0, 0.0};
    KtGePoint3d alignment{0.0, 0.0, 0.0};
    // Zero length stands for no normal read, in which case the object keeps the one it has.
    KtGeVector3d normal{0.0, 0.0, 0.0};
    double elevation = 0.0;
    bool elevationRead = false;
    // Set when a height came with the point itself; the separate elevation is then ignored.
    bool zRead = false;
    bool alignmentGiven = false;
};

} // namespace

// Serves both kinds. Coordinates are gathered in a local record first, because elevation, Z and
// normal can come in any order and can be combined only when all groups are in.
Tavo::ErrorStatus KtDbAttributeImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const bool definition = isDefinition();
    // This form has no group for the lock, so an old setting is cleared rather than carried over.
    m_attFlags &= static_cast<std::uint8_t>(~kLockPosition);
    AttFilingR12Read read;
    // Zero marks the height as not yet read, so that a file without a 40 group gets the database's
    // text size below. Other filers keep the present height.
    if (filer->filerType() == KtDb::kFileFiler)
        m_height = 0.0;
    resbuf rb{};
    // Stops ahead of the extended data and leaves it unread.
    while (!filer->atEndOfObject() && !filer->atExtendedData()
           && filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 1:
        case 7:
        case 40:
        case 41:
        case 50:
        case 51:
        case 72:
            (void)dxfReadTextGroup(filer, rb);
            break;
        case 71:
            // Only the two mirror bits are taken, alone or together as the R12 writer gives a
            // text mirrored both ways.
            if (rb.resval.rint == kMirroredInX || rb.resval.rint == kMirroredInY
                || rb.resval.rint == (kMirroredInX | kMirroredInY))
                m_generation = static_cast<std::uint8_t>(rb.resval.rint);
            break;
        case 2:
            m_tag = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 3:
            // The cast to the definition class holds only because isDefinition was asked. For an
            // attribute, group 3 goes to dxfReadData.
            if (definition)
                static_cast<KtDbAttributeDefinitionImp *>(this)->m_prompt =
                        rb.resval.rstring ? rb.resval.rstring : L"";
            else
                (void)dxfReadData(filer, rb.restype, rb);
            break;
        case 10:
            read.position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            // A zero Z in the point may just mean that none was given, so it does not count as a
            // height. An explicit 30 group counts even when it is 0.
            if (rb.resval.rpoint[2] != 0.0)
                read.zRead = true;
            break;
        case 20:
            read.position.y = rb.resval.rreal;
            break;
        case 30:
            read.position.z = rb.resval.rreal;
            read.zRead = true;
            break;
        case 11:
            read.alignment.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            // Set by group 11 alone; 21 and 31 merely fill in single coordinates.
            read.alignmentGiven = true;
            break;
        case 21:
            read.alignment.y = rb.resval.rreal;
            break;
        case 31:
            read.alignment.z = rb.resval.rreal;
            break;
        case 39:
            // The text's R12 groups carry the thickness, which the entity base's reader passes
            // over.
            (void)setThickness(rb.resval.rreal);
            break;
        case 38:
            // Both kinds lie in the plane of their elevation.
            read.elevation = rb.resval.rreal;
            read.elevationRead = true;
            break;
        case 67:
            // Dropped for an attribute and passed to dxfReadData for a definition.
            if (!definition)
                break;
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        case 70:
            disassembleFlags(static_cast<std::uint8_t>(rb.resval.rint));
            break;
        case 73:
            m_fieldLength = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 74:
            // Stored directly, cut to its low eight bits, without going through setVerticalMode as
            // the current form does.
            m_verticalMode = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
            break;
        case 210:
            read.normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 220:
            read.normal.y = rb.resval.rreal;
            break;
        case 230:
            read.normal.z = rb.resval.rreal;
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // Done before the position is stored, so that setOcsPosition finds the final normal in place.
    if (!read.normal.isZeroLength())
        m_normal = checkNormal(read.normal, nullptr, objectId());
    // The elevation is a fallback. With 38 at 5 and a point (1, 2, 0) the text goes to (1, 2, 5);
    // with a point (1, 2, 3) the 3 stays and the 5 is ignored.
    if (read.elevationRead && read.elevation != 0.0 && !read.zRead) {
        read.position.z = read.elevation;
        read.alignment.z = read.elevation;
    }
    setOcsPosition(read.position);
    // The alignment point shares the one elevation of the text's plane: the position's.
    m_alignment.set(read.alignment.x, read.alignment.y);
    // Written as a negated comparison so that zero, negative and not-a-number heights all take the
    // default. With no database from the filer or the object, the height stays as it is.
    if (!(m_height > 0.0)) {
        if (KtDbDatabase *db = filer->database() ? filer->database() : database())
            m_height = db->textsize();
    }
    recordGraphicsModified(true);
    // Placed as a text of the same file is, once its tag and vertical mode are known.
    if (filer->filerType() == KtDb::kFileFiler)
        justifyAsRead(read.alignmentGiven);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAttributeDefinitionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    // The shared reader handles the prompt through isDefinition, so nothing is left to add.
    return KtDbAttributeImp::dxfInFields_R12(filer);
}
