// Multiline text: DWG and DXF filing, and the DXF groups of the MText of multiline attributes.

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDbMTextImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeContext.h"
#include "KtGeMatrix3d.h"
#include "KtMTextCodePage.h"
#include "KtRxClass.h"
#include "KtStringImp.h"
#include "KtTextIterator.h"
#include "PvAnsiTextIterator.h"
#include "PvDbDwgFilerHelper.h"
#include "PvStringA.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cmath>

namespace {

// The three version thresholds are compared with filerVersion() by the writers and by the DWG
// reader. A field gated here on output needs the same gate in dwgInFields, because DWG data
// carries no tags that would let a reader notice a missing or extra value.
constexpr int kMTextFiling2000 = 22;
constexpr int kMTextFiling2004 = 24;
// The height is filed from this version on, but the contents are filed wide only above it. A filer
// at exactly 26 therefore carries m_height and still gets narrow contents.
constexpr int kMTextFiling2007 = 26;
// Contents of 249 characters go out whole in group 1, while 250 or more are cut into pieces by a
// text iterator.
constexpr int kMTextFilingPiece = 250;
// Text heights below this are written to DXF as exactly 0.0, the value that the readers replace
// with the text size of the database.
constexpr double kMTextFilingNoHeight = 1e-16;

// Picks the code page by which long contents are split. A null database, or one whose code page is
// undefined, falls back to the system code page, so the caller need not check for either.
code_page_id mtextFilingCodePage(const KtDbDatabase *db)
{
    if (const KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr) {
        if (imp->drawingCodePage() != CPID_UNDEFINED)
            return imp->drawingCodePage();
    }
    return KtStringImp::systemCodePage();
}

/// The database of the object, else the one the DWG filer's controller loads into.
KtDbDatabase *mtextFilingDatabase(KtDbDatabase *own, const KtDbDwgFiler *filer)
{
    if (own)
        return own;
    // The controller may be absent, so the result can be null and callers must test it before use.
    const KtDbFilerController *controller = filer->controller();
    return controller ? controller->database() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DWG.

Tavo::ErrorStatus KtDbMTextImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The order and the gates of the writes below are the file layout. dwgInFields repeats them
    // one for one, so a field added, moved or gated differently on one side shifts every value
    // after it on the other.
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // This is the version the filer writes for, not the version the drawing was read from, and it
    // decides every optional field below.
    const int version = filerVersion(filer);
    (void)filer->writePoint3d(m_location);
    (void)PvDbDwgFilerHelper::writeR13Extrusion(filer, m_normal);
    (void)filer->writeVector3d(m_direction);
    (void)filer->writeDouble(m_width);
    if (version >= kMTextFiling2007)
        (void)filer->writeDouble(m_height);
    (void)filer->writeDouble(m_textHeight);
    (void)filer->writeInt16(m_attachment);
    (void)filer->writeInt16(m_flowDirection);
    (void)filer->writeDouble(m_extentsHeight);
    (void)filer->writeDouble(m_extentsWidth);
    // The older form sends the contents through their narrow representation and back into a
    // KtString. The reader answers this with correctTextCoding for the same versions, so the two
    // conditions have to stay complementary.
    if (version > kMTextFiling2007) {
        (void)filer->writeString(m_contents);
    } else {
        const char *narrow = m_contents.kszPtr();
        (void)filer->writeString(KtString(narrow ? narrow : ""));
    }
    (void)filer->writeHardPointerId(KtDbHardPointerId(textStyleId()));
    // The constant false fills a slot that dwgInFields reads into a throwaway variable. It has to
    // be written although nothing uses it, or the fields after it would be misread.
    if (version >= kMTextFiling2000) {
        (void)filer->writeInt16(m_lineSpacingStyle);
        (void)filer->writeDouble(m_lineSpacingFactor);
        (void)filer->writeBool(false);
    }
    if (version >= kMTextFiling2004) {
        (void)filer->writeInt32(m_backgroundFlags);
        // Scale, colour and transparency exist in the stream only when the fill bit is set. The
        // reader tests the same bit of the flags it has just read, so the flags must come first.
        if (m_backgroundFlags & kBackgroundFill) {
            (void)filer->writeDouble(m_backgroundScaleFactor);
            (void)m_backgroundColor.dwgOut(filer);
            (void)filer->writeInt32(static_cast<int>(m_backgroundTransparency.serializeOut()));
        }
    }
    // Files carry columns only through the round-trip records; undo and copies carry them here.
    if (filer->filerType() != KtDb::kFileFiler) {
        // A leading bool tells the reader whether any column data follows, so text without columns
        // costs one value.
        const bool columns = m_columnType != KtDbMText::kNoColumns;
        (void)filer->writeBool(columns);
        if (columns) {
            (void)filer->writeInt16(static_cast<short>(m_columnType));
            (void)filer->writeBool(m_columnAutoHeight);
            (void)filer->writeInt32(m_columnCount);
            (void)filer->writeBool(m_columnFlowReversed);
            (void)filer->writeDouble(m_columnWidth);
            (void)filer->writeDouble(m_columnGutter);
            // Explicit heights are filed only when automatic height is off, preceded by their
            // number. That number is the length of the array, which can differ from m_columnCount.
            if (!m_columnAutoHeight) {
                (void)filer->writeInt16(static_cast<short>(m_columnHeights.length()));
                for (int i = 0; i < m_columnHeights.length(); ++i)
                    (void)filer->writeDouble(m_columnHeights[i]);
            }
        }
    }
    return Tavo::eOk;
}

// Reads the fields in the order dwgOutFields writes them. After the common part the path splits by
// filer type: files get defaults and text recoding and return early, other filers go on to the
// column block.
Tavo::ErrorStatus KtDbMTextImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Any cached layout describes the text as it was before reading, so it is dropped before the
    // fields change.
    dropFragments();
    const int version = filerVersion(filer);
    // The audit info is null in an ordinary load without a controller. It is only handed on to
    // setXDirWithCheck.
    KtDbAuditInfo *audit = filer->controller() ? filer->controller()->getAuditInfo() : nullptr;

    (void)filer->readPoint3d(&m_location);
    // The locals for normal and direction start with the default axes, so that a failed read
    // leaves a usable vector to check.
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    (void)PvDbDwgFilerHelper::readR13Extrusion(filer, normal);
    const double t = KtGeContext::gTol.vectorTol();
    const double length = normal.length();
    // The normal is brought to unit length, so (0, 0, 2) becomes (0, 0, 1). A vector too short to
    // give a direction keeps the present normal, and the Z axis steps in only if that one is
    // degenerate as well.
    if (length > t)
        m_normal = KtGeVector3d(normal.x / length, normal.y / length, normal.z / length);
    else if (m_normal.length() <= t)
        m_normal = KtGeVector3d::kZAxis;
    KtGeVector3d direction = KtGeVector3d::kXAxis;
    (void)filer->readVector3d(&direction);
    setXDirWithCheck(direction, audit, objectId());
    (void)filer->readDouble(&m_width);
    if (version >= kMTextFiling2007)
        (void)filer->readDouble(&m_height);
    (void)filer->readDouble(&m_textHeight);
    // The stream holds 16-bit values while the members are bytes, hence the detour through a
    // local. The member is assigned only after a successful read, so a failing filer does not
    // overwrite it with 0.
    short value = 0;
    if (filer->readInt16(&value) == Tavo::eOk)
        m_attachment = static_cast<std::uint8_t>(value);
    value = 0;
    if (filer->readInt16(&value) == Tavo::eOk)
        m_flowDirection = static_cast<std::uint8_t>(value);
    (void)filer->readDouble(&m_extentsHeight);
    (void)filer->readDouble(&m_extentsWidth);
    (void)filer->readString(m_contents);
    // The style is read as a raw pointer id and then passed through setTextStyle, instead of being
    // stored in the member directly.
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    (void)setTextStyle(KtDbObjectId(style));
    if (version >= kMTextFiling2000) {
        (void)filer->readInt16(&m_lineSpacingStyle);
        (void)filer->readDouble(&m_lineSpacingFactor);
        // Consumes the placeholder bool of the writer, keeping the stream position right for the
        // background flags.
        bool unused = false;
        (void)filer->readBool(&unused);
    }
    if (version >= kMTextFiling2004) {
        int flags = 0;
        (void)filer->readInt32(&flags);
        // Only the low byte of the 32-bit value is kept, since the member is a byte.
        m_backgroundFlags = static_cast<std::uint8_t>(flags);
        if (m_backgroundFlags & kBackgroundFill) {
            (void)filer->readDouble(&m_backgroundScaleFactor);
            (void)m_backgroundColor.dwgIn(filer);
            int word = 0;
            (void)filer->readInt32(&word);
            m_backgroundTransparency.serializeIn(static_cast<unsigned int>(word));
        }
    }

    // Files hold no column block, so this branch must return before the bool below is read.
    // Reading on would take a value that belongs to whatever follows the text.
    if (filer->filerType() == KtDb::kFileFiler) {
        KtDbDatabase *db = mtextFilingDatabase(database(), filer);
        // A height of exactly 0.0 stands for none, and the current text size of the database
        // replaces it. Without a database it stays 0.0.
        if (m_textHeight == 0.0 && db)
            m_textHeight = db->textsize();
        // The contents of these versions were filed narrow and need their coding corrected. The
        // text style is passed along, so this has to come after the style has been read.
        if (version <= kMTextFiling2007 && db)
            (void)correctTextCoding(m_contents, db, m_textStyleId);
        // Composition runs for this one version only, and after the height and the coding have
        // been settled, so that it sees the final values.
        if (version == KtDb::kDwgAC1027)
            (void)composeForLoad(facade(), 0, KtDb::kDwgAC1027);
        return filer->filerStatus();
    }

    bool columns = false;
    (void)filer->readBool(&columns);
    // Only the type is reset when no columns follow. The remaining column members keep what they
    // held.
    if (!columns) {
        m_columnType = KtDbMText::kNoColumns;
        return filer->filerStatus();
    }
    short type = 0;
    (void)filer->readInt16(&type);
    m_columnType = type;
    (void)filer->readBool(&m_columnAutoHeight);
    (void)filer->readInt32(&m_columnCount);
    (void)filer->readBool(&m_columnFlowReversed);
    (void)filer->readDouble(&m_columnWidth);
    (void)filer->readDouble(&m_columnGutter);
    // No heights follow when the height is automatic, which matches the writer, and
    // m_columnHeights then stays as it was.
    if (m_columnAutoHeight)
        return filer->filerStatus();
    short count = 0;
    (void)filer->readInt16(&count);
    // The list is emptied first because the loop appends. A count of zero or below leaves it
    // empty, and a filer error ends the loop with the heights read so far, so the list may be
    // shorter than the count.
    m_columnHeights.setLogicalLength(0);
    for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
        double height = 0.0;
        if (filer->readDouble(&height) != Tavo::eOk)
            break;
        m_columnHeights.append(height);
    }
    return filer->filerStatus();
}

// ---------------------------------------------------------------------------------------------
// DXF.

void KtDbMTextImp::dxfOutGroups(KtDbDxfFiler *filer, bool header) const
{
    // Shared by the entity and by the text embedded in attributes. The header flag is true for the
    // entity and allows default axes to be left out; with false the normal and the direction are
    // written in every case.
    const int version = filerVersion(filer);
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool defaults = filer->includesDefaultValues();
    // The object's own database wins, and the filer's is the substitute for text that is not in a
    // database. It serves the code page lookups below.
    KtDbDatabase *db = database() ? database() : filer->database();

    (void)filer->writePoint3d(10, m_location);
    (void)filer->writeDouble(40, m_textHeight < kMTextFilingNoHeight ? 0.0 : m_textHeight);
    (void)filer->writeDouble(41, m_width);
    if (version >= kMTextFiling2007)
        (void)filer->writeDouble(46, m_height);
    (void)filer->writeInt16(71, m_attachment);
    (void)filer->writeInt16(72, m_flowDirection);

    const code_page_id codePage = mtextFilingCodePage(db);
    // Short contents, the empty string included, take a single group 1. Longer ones are written
    // piece by piece under the group code breakSafely returns, where 0 ends the walk. The reader
    // appends groups 1 and 3 alike, so the pieces must go out in text order.
    if (m_contents.length() < kMTextFilingPiece) {
        if (version > kMTextFiling2007)
            (void)filer->writeString(1, m_contents);
        else
            (void)filer->writeString(1, convertMTextToDwgCodePage(m_contents, db, textStyleId()));
    } else if (version > kMTextFiling2007) {
        KtTextIterator pieces(m_contents.kwszPtr(), m_contents.length(), false, codePage, nullptr,
                              nullptr);
        KtString piece;
        for (int code = pieces.breakSafely(kMTextFilingPiece, piece); code != 0;
             code = pieces.breakSafely(kMTextFilingPiece, piece))
            (void)filer->writeString(static_cast<short>(code), piece);
    } else {
        // The conversion comes before the split, so that the pieces are measured on the converted
        // text and not on the wide original.
        const KtString converted = convertMTextToDwgCodePage(m_contents, db, textStyleId());
        const char *bytes = converted.kszPtr();
        // The iterator walks the string it is given in place: it must outlive the walk.
        const PvStringA narrow(bytes ? bytes : "");
        PvAnsiTextIterator pieces(narrow, codePage);
        PvStringA piece;
        for (int code = pieces.breakSafely(kMTextFilingPiece, piece); code != 0;
             code = pieces.breakSafely(kMTextFilingPiece, piece))
            (void)filer->writeString(static_cast<short>(code), KtString(piece.c_str()));
    }

    // The style name is omitted only when it is the default and the filer does not ask for default
    // values.
    if (defaults || !hasDefaultTextStyle(filer)) {
        // textStyleName hands back a buffer that has to be released here, whether or not the name
        // was written.
        wchar_t *name = nullptr;
        if (textStyleName(name) == Tavo::eOk && name)
            (void)filer->writeString(7, name);
        void *buffer = name;
        ktutDelBuffer(buffer);
    }

    // A bag filer also gets the measured extents and the rotation. The layout is brought up to
    // date before groups 42 and 43, because the extents come from it. The normal goes out before
    // the rotation, which dxfReadGroup needs when it turns the angle into a direction.
    if (bag) {
        (void)filer->writeVector3d(210, m_normal);
        (void)filer->writeVector3d(11, m_direction);
        (void)makeFragments();
        (void)filer->writeDouble(42, m_extentsWidth);
        (void)filer->writeDouble(43, m_extentsHeight);
        (void)filer->writeDouble(50, rotation());
    } else {
        // An omitted axis is harmless to a reader whose member already holds the default, so the
        // entity form writes the two vectors only when they differ from Z and X.
        if (!header || defaults || !m_normal.isEqualTo(KtGeVector3d::kZAxis))
            (void)filer->writeVector3d(210, m_normal);
        if (!header || defaults || !m_direction.isEqualTo(KtGeVector3d::kXAxis))
            (void)filer->writeVector3d(11, m_direction);
    }

    if (version >= kMTextFiling2000) {
        (void)filer->writeInt16(73, m_lineSpacingStyle);
        (void)filer->writeDouble(44, m_lineSpacingFactor);
    }
    if (version >= kMTextFiling2004 && m_backgroundFlags != 0) {
        (void)filer->writeUInt32(90, m_backgroundFlags);
        // When the flags are exactly kBackgroundUseColor, group 90 stands alone. Any other
        // non-zero value is followed by colour, scale and transparency.
        if (m_backgroundFlags != kBackgroundUseColor) {
            (void)m_backgroundColor.dxfOut(filer, 1);
            (void)filer->writeDouble(45, m_backgroundScaleFactor);
            (void)filer->writeInt32(441, static_cast<int>(m_backgroundTransparency.serializeOut()));
        }
    }
}

Tavo::ErrorStatus KtDbMTextImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbMText::desc()->name());
    dxfOutGroups(filer, true);
    return filer->filerStatus();
}

// Writes the text groups without the entity part and without the subclass marker, for which
// dxfInMTextFields is the counterpart.
Tavo::ErrorStatus KtDbMTextImp::dxfOutMTextFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    dxfOutGroups(filer, false);
    return Tavo::eOk;
}

// Applies one group and returns whether it was known. A false result makes both callers pass the
// group to dxfReadData. Groups act as they arrive, so some depend on earlier ones.
bool KtDbMTextImp::dxfReadGroup(KtDbDxfFiler *filer, const resbuf &rb)
{
    switch (rb.restype) {
    // Pieces are appended, never assigned, so a caller has to empty m_contents before the first
    // group or the old text would stay in front.
    case 1:
    case 3:
        if (rb.resval.rstring)
            m_contents = m_contents.concat(KtString(rb.resval.rstring));
        return true;
    case 7:
        (void)setTextStyleWithCheck(KtString(rb.resval.rstring ? rb.resval.rstring : L""), filer);
        return true;
    case 10:
        m_location.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        return true;
    case 11:
        setXDirWithCheck(
                KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]),
                nullptr, objectId());
        return true;
    case 40:
        m_textHeight = rb.resval.rreal;
        return true;
    case 41:
        m_width = rb.resval.rreal;
        return true;
    case 42:
        m_extentsWidth = rb.resval.rreal;
        return true;
    case 43:
        m_extentsHeight = rb.resval.rreal;
        return true;
    case 44:
        m_lineSpacingFactor = rb.resval.rreal;
        return true;
    case 45:
        m_backgroundScaleFactor = rb.resval.rreal;
        return true;
    case 46:
        m_height = rb.resval.rreal;
        return true;
    // The angle is in radians and measured in the plane of the text, so pi/2 with the Z axis as
    // normal gives (0, 1, 0). It uses m_normal as it is now, hence group 210 has to arrive
    // earlier. Groups 11 and 50 set the same member and the later one wins.
    case 50: {
        KtGeVector3d direction(std::cos(rb.resval.rreal), std::sin(rb.resval.rreal), 0.0);
        direction.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
        m_direction = direction;
        return true;
    }
    // The colour reads its own groups from the filer, so the group already taken is pushed back
    // for it to find.
    case 63:
        (void)filer->pushBackItem();
        (void)m_backgroundColor.dxfIn(filer, 1);
        return true;
    case 71:
        m_attachment = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
        return true;
    // Values outside 1 to 5 become 5, so both 0 and 9 are stored as 5.
    case 72:
        m_flowDirection = static_cast<std::uint8_t>(
                rb.resval.rint >= 1 && rb.resval.rint <= 5 ? rb.resval.rint : 5);
        return true;
    case 73:
        m_lineSpacingStyle = rb.resval.rint;
        return true;
    case 90:
        m_backgroundFlags = static_cast<std::uint8_t>(rb.resval.rlong & 0xFF);
        return true;
    // The incoming normal passes through checkNormal, with the audit info of the controller if
    // there is one.
    case 210: {
        KtDbAuditInfo *audit = nullptr;
        if (KtDbFilerController *controller = filer->controller())
            audit = controller->getAuditInfo();
        m_normal = checkNormal(
                KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]), audit,
                objectId());
        return true;
    }
    case 441:
        m_backgroundTransparency.serializeIn(static_cast<unsigned int>(rb.resval.rlong));
        return true;
    default:
        return false;
    }
}

Tavo::ErrorStatus KtDbMTextImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the subclass marker there is nothing to read here. The text keeps its values and
    // this counts as success.
    if (!filer->atSubclassData(KtDbMText::desc()->name()))
        return Tavo::eOk;
    m_contents.setEmpty();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (!dxfReadGroup(filer, rb))
            (void)dxfReadData(filer, rb.restype, rb);
    }
    // As in DWG reading, a height of 0.0 or one that never came takes the text size of the
    // database, provided one is found.
    if (m_textHeight == 0.0) {
        if (KtDbDatabase *db = database() ? database() : filer->database())
            m_textHeight = db->textsize();
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMTextImp::dxfInMTextFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    m_contents.setEmpty();
    resbuf rb{};
    // No subclass marker bounds this data, so reading runs to the end of what the filer holds or
    // to the first failed read.
    while (!filer->atEOF() && filer->readResBuf(&rb) == Tavo::eOk) {
        if (!dxfReadGroup(filer, rb))
            (void)dxfReadData(filer, rb.restype, rb);
    }
    if (m_textHeight == 0.0) {
        if (KtDbDatabase *db = database())
            m_textHeight = db->textsize();
    }
    return filer->filerStatus();
}
