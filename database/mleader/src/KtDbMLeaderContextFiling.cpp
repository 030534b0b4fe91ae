// The multileader's scale-dependent data in DWG records and DXF groups: its leaders, leader
// lines, content and plane. The content objects belong to no database; their properties travel
// inline and are rebuilt on reading.

#include "KtCmColor.h"
#include "KtCmTransparency.h"
#include "KtDbBlockReference.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbUtil.h"
#include "KtGeMatrix3d.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cwchar>
#include <memory>

namespace {

// Version values of the filers' version enumeration.
constexpr int kMLeaderCtxFirst2004 = 24;
// From this value on, the records gain the overrides of each leader line, the attachment direction
// of each leader and the top and bottom attachments, and where the version decides on brackets the
// DXF form goes without its 300 and 301 groups. Writers and readers test the same constant, so a
// field moved into or out of a version test on one side must move on the other too.
constexpr int kMLeaderCtxFirst2010 = 28;

/// No multileader holds more leaders or leader lines than its indexes can number, nor more of
/// anything else a record counts.
constexpr int kMLeaderCtxCountLimit = 5000;

/// A count of a DWG record: refused when negative, above the index limit or beyond what the
/// record has left (perItem values an item at least).
bool mleaderCtxCountFits(const KtDbDwgFiler *filer, int count, int perItem)
{
    // The fixed limit bounds what the readers allocate even when the filer can't tell how much of
    // the record is left.
    if (count < 0 || count > kMLeaderCtxCountLimit)
        return false;
    // A negative answer switches the length test off. Otherwise 10 leaders at 12 values each pass
    // only with 120 or more values left, so a count too large for the record is refused before
    // anything is allocated for it.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || static_cast<long long>(count) * perItem <= left;
}

/// The count the record holds next, into count; false (filer failed or count refused) ends the
/// read.
bool mleaderCtxReadCount(KtDbDwgFiler *filer, int &count, int perItem)
{
    // Zeroed first, so that a read that stores nothing leaves an empty count and not the caller's
    // old value.
    count = 0;
    (void)filer->readInt32(&count);
    // The status is tested before the count is looked at. A refused count leaves the filer's
    // status at eOk, so a caller that gets false can't rely on that status alone to report an
    // error.
    return filer->filerStatus() == Tavo::eOk && mleaderCtxCountFits(filer, count, perItem);
}

// Reads the value as a point without looking at the group's type, so the caller must have matched
// a code that carries one. The vector helper below has the same precondition.
KtGePoint3d mleaderCtxPoint(const resbuf &rb)
{
    return KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

KtGeVector3d mleaderCtxVector(const resbuf &rb)
{
    return KtGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

// The id starts null and stays so when the first word of the name is zero: a null reference in the
// file comes out as a null id without a lookup.
KtDbObjectId mleaderCtxId(const resbuf &rb)
{
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

// Takes the packed word that the DXF writer got from color(). The status of setColor is dropped,
// so a word it refuses raises no error here.
KtCmColor mleaderCtxColor(unsigned int word)
{
    KtCmColor color;
    (void)color.setColor(word);
    return color;
}

/// The text of a string group (empty for none).
const wchar_t *mleaderCtxText(const resbuf &rb)
{
    // A null string pointer becomes the empty text, so setContents is handed a readable string in
    // either case.
    return rb.resval.rstring ? rb.resval.rstring : L"";
}

/// Frees a text the MText handed out.
void mleaderCtxFree(wchar_t *text)
{
    // The pointer comes in by value: the caller's copy is not cleared by this and must not be used
    // after the call.
    void *buffer = text;
    ktutDelBuffer(buffer);
}

// Opens the way to m_backgroundScaleFactor past its setter. The cast is unchecked and presumes
// that the implementation object of an MText is a KtDbMTextImp; both callers test the result for
// null.
KtDbMTextImp *mleaderCtxMTextImp(KtDbMText *mtext)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(mtext));
}

/// The plane as filed: through origin along the two axes, its normal reversed as the file says.
void mleaderCtxSetPlane(KtGePlane &plane, const KtGePoint3d &origin, const KtGeVector3d &axis1,
                        const KtGeVector3d &axis2, bool reversed)
{
    // The plane is set before the comparison, because the flag to compare with is that of the new
    // plane. The normal is turned only on a mismatch: with the file saying true and the plane
    // false it is reversed once, with both true it stays.
    plane.set(origin, axis1, axis2);
    if (reversed != plane.isNormalReversed())
        plane.reverseNormal();
}

// Six doubles, start before end. That is why the readers pass 6 as the size of an item when they
// check a count of breaks.
void mleaderCtxWriteBreak(KtDbDwgFiler *filer, const ML_BreakPoint &point)
{
    (void)filer->writePoint3d(point.startPoint);
    (void)filer->writePoint3d(point.endPoint);
}

void mleaderCtxReadBreak(KtDbDwgFiler *filer, ML_BreakPoint &point)
{
    (void)filer->readPoint3d(&point.startPoint);
    (void)filer->readPoint3d(&point.endPoint);
}

// Files the MText as a bare sequence without tags, so mleaderCtxReadMText has to take the fields
// in the same order and with the same types; a field added on one side alone would shift what is
// read after it. The text height is not among them: the context files it as m_textHeight and sets
// it on the text after the read.
void mleaderCtxWriteMText(KtDbDwgFiler *filer, const KtDbMText *mtext)
{
    // The buffer handed out has to be freed here once it is written. A null one is filed as the
    // empty string, since the reader expects a string at this place.
    wchar_t *contents = mtext->contents();
    (void)filer->writeString(contents ? contents : L"");
    mleaderCtxFree(contents);
    (void)filer->writeVector3d(mtext->normal());
    (void)filer->writeHardPointerId(KtDbHardPointerId(mtext->textStyle()));
    (void)filer->writePoint3d(mtext->location());
    (void)filer->writeVector3d(mtext->direction());
    (void)filer->writeDouble(mtext->rotation());
    (void)filer->writeDouble(mtext->width());
    (void)filer->writeDouble(mtext->height());
    (void)filer->writeDouble(mtext->lineSpacingFactor());
    (void)filer->writeInt16(static_cast<short>(mtext->lineSpacingStyle()));
    (void)mtext->color().dwgOut(filer);
    (void)filer->writeInt16(static_cast<short>(mtext->attachment()));
    (void)filer->writeInt16(static_cast<short>(mtext->flowDirection()));
    // The statuses of the getters are dropped, here and for the columns below. The record has no
    // way to leave a field out, so whatever the local holds after the call is filed.
    KtCmColor fill;
    (void)mtext->getBackgroundFillColor(fill);
    (void)fill.dwgOut(filer);
    double factor = 0.0;
    (void)mtext->getBackgroundScaleFactor(factor);
    (void)filer->writeDouble(factor);
    KtCmTransparency transparency;
    (void)mtext->getBackgroundTransparency(transparency);
    (void)filer->writeInt32(static_cast<int>(transparency.serializeOut()));
    (void)filer->writeBool(mtext->useBackgroundColorOn());
    (void)filer->writeBool(mtext->backgroundFillOn());
    KtDbMText::ColumnType type = KtDbMText::kNoColumns;
    bool autoHeight = false;
    double width = 0.0;
    double gutter = 0.0;
    bool reversed = false;
    int count = 0;
    (void)mtext->getColumnType(type);
    (void)mtext->getColumnAutoHeight(autoHeight);
    (void)mtext->getColumnWidth(width);
    (void)mtext->getColumnGutterWidth(gutter);
    (void)mtext->getColumnFlowReversed(reversed);
    (void)mtext->getColumnCount(count);
    (void)filer->writeInt16(static_cast<short>(type));
    (void)filer->writeBool(autoHeight);
    (void)filer->writeDouble(width);
    (void)filer->writeDouble(gutter);
    (void)filer->writeBool(reversed);
    // The reader refuses a negative count and gives up the rest of the record, so a negative one
    // is filed as zero, with no heights after it.
    count = count < 0 ? 0 : count;
    (void)filer->writeInt32(count);
    // With a count of 2 the record holds 2 and then two doubles. The local is new in each round,
    // so the height of one column can't be carried over into the next.
    for (int i = 0; i < count; ++i) {
        double height = 0.0;
        (void)mtext->getColumnHeight(i, height);
        (void)filer->writeDouble(height);
    }
    (void)filer->writeBool(mtext->useWordBreak());
}

/// Fills mtext through its setters from the record; false when a count was refused.
bool mleaderCtxReadMText(KtDbDwgFiler *filer, KtDbMText *mtext)
{
    // The values are read into locals first and then set. Where a read stores nothing, the initial
    // ones remain, such as the Z axis for the normal and the X axis for the direction.
    KtString contents;
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    KtDbHardPointerId style;
    KtGePoint3d location;
    KtGeVector3d direction = KtGeVector3d::kXAxis;
    (void)filer->readString(contents);
    (void)filer->readVector3d(&normal);
    (void)filer->readHardPointerId(&style);
    (void)filer->readPoint3d(&location);
    (void)filer->readVector3d(&direction);
    (void)mtext->setContents(contents.kwszPtr());
    (void)mtext->setNormal(normal);
    (void)mtext->setTextStyle(style);
    (void)mtext->setLocation(location);
    (void)mtext->setDirection(direction);
    // The direction fixes the rotation.
    double rotation = 0.0;
    double width = 0.0;
    double height = 0.0;
    double spacing = 1.0;
    // One short serves the line spacing style, the attachment and the flow direction in turn, so
    // each must be set before the next read overwrites it. The rotation is not passed on to the
    // text, but its double still has to be taken from the record to keep the place.
    short word = 0;
    (void)filer->readDouble(&rotation);
    (void)filer->readDouble(&width);
    (void)filer->readDouble(&height);
    (void)filer->readDouble(&spacing);
    (void)filer->readInt16(&word);
    (void)mtext->setWidth(width);
    (void)mtext->setHeight(height);
    (void)mtext->setLineSpacingFactor(spacing);
    (void)mtext->setLineSpacingStyle(static_cast<KtDb::LineSpacingStyle>(word));
    KtCmColor color;
    (void)color.dwgIn(filer);
    (void)mtext->setColor(color, true);
    (void)filer->readInt16(&word);
    (void)mtext->setAttachment(static_cast<KtDbMText::AttachmentPoint>(word));
    (void)filer->readInt16(&word);
    (void)mtext->setFlowDirection(static_cast<KtDbMText::FlowDirection>(word));
    KtCmColor fill;
    double factor = 1.5;
    int serialized = 0;
    bool useColor = false;
    bool fillOn = false;
    (void)fill.dwgIn(filer);
    (void)filer->readDouble(&factor);
    (void)filer->readInt32(&serialized);
    (void)filer->readBool(&useColor);
    (void)filer->readBool(&fillOn);
    (void)mtext->setBackgroundFillColor(fill);
    KtCmTransparency transparency;
    // Undoes the cast of the writer: the int carries the bits of the unsigned word that
    // serializeOut gave, and converting it back restores them.
    transparency.serializeIn(static_cast<unsigned int>(serialized));
    (void)mtext->setBackgroundTransparency(transparency);
    (void)mtext->setUseBackgroundColor(useColor);
    (void)mtext->setBackgroundFill(fillOn);
    // As the record holds it: the setter's range is for what users type.
    if (KtDbMTextImp *imp = mleaderCtxMTextImp(mtext))
        imp->m_backgroundScaleFactor = factor;
    short type = 0;
    bool autoHeight = false;
    double columnWidth = 0.0;
    double gutter = 0.0;
    bool reversed = false;
    (void)filer->readInt16(&type);
    (void)filer->readBool(&autoHeight);
    (void)filer->readDouble(&columnWidth);
    (void)filer->readDouble(&gutter);
    (void)filer->readBool(&reversed);
    (void)mtext->setColumnType(static_cast<KtDbMText::ColumnType>(type));
    (void)mtext->setColumnAutoHeight(autoHeight);
    (void)mtext->setColumnWidth(columnWidth);
    (void)mtext->setColumnGutterWidth(gutter);
    (void)mtext->setColumnFlowReversed(reversed);
    int count = 0;
    // A column height is one value, hence the 1. On refusal the text keeps what has been set so
    // far and the caller ends the read, since the place of the next field is no longer known.
    if (!mleaderCtxReadCount(filer, count, 1))
        return false;
    (void)mtext->setColumnCount(count);
    // The count has been set just before, because the text refuses heights for columns it does not
    // have.
    for (int i = 0; i < count; ++i) {
        double columnHeight = 0.0;
        (void)filer->readDouble(&columnHeight);
        (void)mtext->setColumnHeight(i, columnHeight);
    }
    bool wordBreak = false;
    (void)filer->readBool(&wordBreak);
    (void)mtext->setUseWordBreak(wordBreak);
    // A read that fails after the column count still ends in true; dwgInContextRecord notices it
    // by the filer's status before it sets the plane.
    return true;
}

/// The states of the DXF context reader.
enum class MLeaderCtxLevel { kContext, kLeader, kLine, kAfterLines, kAfterLeader };

/// The groups after "290 1": the MText's properties, up to the 296 group, which is left to
/// the context level (as are the groups of the structure that a damaged file may bring first).
void mleaderCtxReadMTextGroups(KtDbDxfFiler *filer, KtDbMText *mtext)
{
    // These groups need a loop of their own because their codes mean other things elsewhere: 304
    // is the text here but opens a leader line inside a leader, and 90 is the text's colour here
    // but a leader's index there.
    resbuf rb{};
    int column = 0;
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        // Pushed back, so that the loop of dxfInFields gets the same group again: 296 is the flag
        // of the block, 301 the closing bracket, 302 the start of a leader and 110 the plane's
        // origin. Without the last three, a file that lacks 296 would have its plane and leaders
        // swallowed here.
        case 296:
        case 301:
        case 302:
        case 110:
            (void)filer->pushBackItem();
            return;
        case 304:
            (void)mtext->setContents(mleaderCtxText(rb));
            break;
        case 11:
            (void)mtext->setNormal(mleaderCtxVector(rb));
            break;
        case 12:
            (void)mtext->setLocation(mleaderCtxPoint(rb));
            break;
        case 13:
            (void)mtext->setDirection(mleaderCtxVector(rb));
            break;
        case 43:
            (void)mtext->setWidth(rb.resval.rreal);
            break;
        case 44:
            (void)mtext->setHeight(rb.resval.rreal);
            break;
        case 45:
            (void)mtext->setLineSpacingFactor(rb.resval.rreal);
            break;
        case 170:
            (void)mtext->setLineSpacingStyle(static_cast<KtDb::LineSpacingStyle>(rb.resval.rint));
            break;
        case 90:
            (void)mtext->setColor(mleaderCtxColor(static_cast<unsigned int>(rb.resval.rlong)),
                                  true);
            break;
        case 171:
            (void)mtext->setAttachment(static_cast<KtDbMText::AttachmentPoint>(rb.resval.rint));
            break;
        case 172:
            (void)mtext->setFlowDirection(static_cast<KtDbMText::FlowDirection>(rb.resval.rint));
            break;
        case 91:
            (void)mtext->setBackgroundFillColor(
                    mleaderCtxColor(static_cast<unsigned int>(rb.resval.rlong)));
            break;
        case 141:
            // Set past the setter as in mleaderCtxReadMText, so that a factor outside the setter's
            // range is kept in DXF as it is in DWG.
            if (KtDbMTextImp *imp = mleaderCtxMTextImp(mtext))
                imp->m_backgroundScaleFactor = rb.resval.rreal;
            break;
        case 92: {
            KtCmTransparency transparency;
            transparency.serializeIn(static_cast<unsigned int>(rb.resval.rlong));
            (void)mtext->setBackgroundTransparency(transparency);
            break;
        }
        // Flags arrive as integers in the group; here and in the cases below, any value but zero
        // counts as true.
        case 291:
            (void)mtext->setUseBackgroundColor(rb.resval.rint != 0);
            break;
        case 292:
            (void)mtext->setBackgroundFill(rb.resval.rint != 0);
            break;
        case 173:
            (void)mtext->setColumnType(static_cast<KtDbMText::ColumnType>(rb.resval.rint));
            break;
        case 293:
            (void)mtext->setColumnAutoHeight(rb.resval.rint != 0);
            break;
        case 142:
            (void)mtext->setColumnWidth(rb.resval.rreal);
            break;
        case 143:
            (void)mtext->setColumnGutterWidth(rb.resval.rreal);
            break;
        // The position among the 144 groups is the column's index: the first goes to column 0, the
        // second to column 1.
        case 144:
            // Heights of other writers, column by column; the text refuses those past its
            // column count.
            (void)mtext->setColumnHeight(column++, rb.resval.rreal);
            break;
        case 294:
            (void)mtext->setColumnFlowReversed(rb.resval.rint != 0);
            break;
        case 295:
            (void)mtext->setUseWordBreak(rb.resval.rint != 0);
            break;
        case 340:
            (void)mtext->setTextStyle(mleaderCtxId(rb));
            break;
        default:
            // 42, the rotation, follows from the direction.
            break;
        }
    }
}

/// The groups after "296 1": the block reference's properties and the 16 entries of the block
/// transform, 22 groups in all; a group of the context level ends them early in a damaged file.
void mleaderCtxReadBlockGroups(KtDbDxfFiler *filer, KtDbBlockReference *block,
                               KtGeMatrix3d &transform)
{
    resbuf rb{};
    // Counts the groups recognised. 341, 14, 15, 16, 46 and 93 make 6 and the 47 groups of the
    // transform 16, together the 22 the loop waits for.
    int read = 0;
    int entry = 0;
    // The count is tested before the read, so after the 22nd group the next one, 110 in the order
    // of dxfOutFields, is still in the filer and needs no pushing back.
    while (read < 22 && filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 341:
            (void)block->setBlockTableRecord(mleaderCtxId(rb));
            break;
        case 14:
            (void)block->setNormal(mleaderCtxVector(rb));
            break;
        case 15:
            (void)block->setPosition(mleaderCtxPoint(rb));
            break;
        case 16:
            (void)block->setScaleFactors(
                    KtGeScale3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]));
            break;
        case 46:
            (void)block->setRotation(rb.resval.rreal);
            break;
        case 93:
            (void)block->setColor(mleaderCtxColor(static_cast<unsigned int>(rb.resval.rlong)),
                                  true);
            break;
        case 47:
            // The entries come row by row: the seventh, with entry at 6, goes to row 1, column 2.
            // One past the sixteenth is dropped, as it would index beyond the matrix.
            if (entry < 16) {
                transform.entry[entry / 4][entry % 4] = rb.resval.rreal;
                ++entry;
            }
            break;
        // One of these before the count is full means that groups are missing. Their properties
        // stay as they were, and the context level gets this group again.
        case 110:
        case 301:
        case 302:
            (void)filer->pushBackItem();
            return;
        default:
            // Goes back to the test of the loop and so skips the increment below: an unknown group
            // does not use up one of the 22.
            continue;
        }
        ++read;
    }
}

} // namespace

// ---- DWG ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dwgOutContextRecord(KtDbDwgFiler *filer) const
{
    const int version = KtDbImpObject::filerVersion(filer);
    const bool newer = version >= kMLeaderCtxFirst2010;
    (void)filer->writeInt32(m_leaderRoots.length());
    // The length filed just before counts the null slots too, so each slot has to produce a
    // record. Otherwise the reader would take the fields behind the leaders for another leader.
    for (int r = 0; r < m_leaderRoots.length(); ++r) {
        const ML_LeaderRoot *root = m_leaderRoots[r];
        if (!root) {
            // A hole in the array is filed as a leader of the defaults.
            const ML_LeaderRoot empty;
            (void)filer->writeBool(false);
            (void)filer->writeBool(false);
            (void)filer->writePoint3d(empty.lastLeaderPoint);
            (void)filer->writeVector3d(empty.baseVector);
            (void)filer->writeInt32(0);
            (void)filer->writeInt32(empty.leaderIndex);
            (void)filer->writeDouble(0.0);
            (void)filer->writeInt32(0);
            // In these versions the reader expects the attachment direction at the end of each
            // leader, so the record of a hole must carry it as well.
            if (newer)
                (void)filer->writeInt16(0);
            continue;
        }
        (void)filer->writeBool(root->hasLastLeaderPoint);
        (void)filer->writeBool(root->hasBaseVector);
        (void)filer->writePoint3d(root->lastLeaderPoint);
        (void)filer->writeVector3d(root->baseVector);
        (void)filer->writeInt32(static_cast<int>(root->breaks.size()));
        for (const ML_BreakPoint &point : root->breaks)
            mleaderCtxWriteBreak(filer, point);
        (void)filer->writeInt32(root->leaderIndex);
        (void)filer->writeDouble(root->doglegLength);
        // Null lines are left out of the record, unlike null leaders, so the lines present are
        // counted first: with three slots and one of them null the record says 2, and two lines
        // follow. The loop that writes them must skip by the same test.
        int lines = 0;
        for (int l = 0; l < root->leaderLines.length(); ++l)
            lines += root->leaderLines[l] ? 1 : 0;
        (void)filer->writeInt32(lines);
        for (int l = 0; l < root->leaderLines.length(); ++l) {
            const ML_Leader *line = root->leaderLines[l];
            if (!line)
                continue;
            (void)filer->writeInt32(line->points.length());
            for (int p = 0; p < line->points.length(); ++p)
                (void)filer->writePoint3d(line->points[p]);
            (void)filer->writeInt32(static_cast<int>(line->breaks.size()));
            // The breaks are keyed by the number of their segment. Each entry is filed as that
            // number, the count of its pairs and then the pairs, so an entry without pairs still
            // takes two values, the minimum the reader checks with.
            for (const auto &segment : line->breaks) {
                (void)filer->writeInt32(segment.first);
                (void)filer->writeInt32(static_cast<int>(segment.second.size()));
                for (const ML_BreakPoint &point : segment.second)
                    mleaderCtxWriteBreak(filer, point);
            }
            (void)filer->writeInt32(line->leaderLineIndex);
            // A line of an older record ends with its index. These overrides carry no tags, so
            // their order must stay that of dwgInContextRecord.
            if (newer) {
                (void)filer->writeInt16(static_cast<short>(line->leaderType));
                (void)line->lineColor.dwgOut(filer);
                (void)filer->writeHardPointerId(KtDbHardPointerId(line->lineTypeId));
                (void)filer->writeInt32(static_cast<int>(line->lineWeight));
                (void)filer->writeDouble(line->arrowSize);
                (void)filer->writeHardPointerId(KtDbHardPointerId(line->arrowSymbolId));
                (void)filer->writeInt32(static_cast<int>(line->lineOverrideFlags));
            }
        }
        if (newer)
            (void)filer->writeInt16(root->attachmentDirection);
    }
    (void)filer->writeDouble(m_scaleOverAll);
    (void)filer->writePoint3d(m_contentBasePoint);
    (void)filer->writeDouble(m_textHeight);
    (void)filer->writeDouble(m_arrowHeadSize);
    (void)filer->writeDouble(m_landingGap);
    (void)filer->writeInt16(static_cast<short>(m_styleLeftAttachment));
    (void)filer->writeInt16(static_cast<short>(m_styleRightAttachment));
    (void)filer->writeInt16(static_cast<short>(m_textAlignmentType));
    (void)filer->writeInt16(static_cast<short>(m_blockConnectionType));
    (void)filer->writeBool(m_mtext != nullptr);
    if (m_mtext)
        mleaderCtxWriteMText(filer, m_mtext);
    // A reference without a block table record is filed as no block at all, and reading the record
    // back then drops it. The flag and the fields behind it both hang on this one value, so they
    // can't disagree.
    const bool block = m_blockRef && !m_blockRef->blockTableRecord().isNull();
    (void)filer->writeBool(block);
    if (block) {
        (void)filer->writeSoftPointerId(KtDbSoftPointerId(m_blockRef->blockTableRecord()));
        (void)filer->writeVector3d(m_blockRef->normal());
        (void)filer->writePoint3d(m_blockRef->position());
        const KtGeScale3d scale = m_blockRef->scaleFactors();
        (void)filer->writeDouble(scale.sx);
        (void)filer->writeDouble(scale.sy);
        (void)filer->writeDouble(scale.sz);
        (void)filer->writeDouble(m_blockRef->rotation());
        (void)m_blockRef->color().dwgOut(filer);
        // The transform goes into the record only together with a block. Without one the reader
        // leaves its own m_blockTransform untouched.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                (void)filer->writeDouble(m_blockTransform.entry[row][column]);
        }
    }
    // The plane is filed as its origin and two axes. These don't tell whether the normal was
    // reversed, so the flag is filed after them for mleaderCtxSetPlane.
    KtGePoint3d origin;
    KtGeVector3d axis1;
    KtGeVector3d axis2;
    m_plane.getCoordSystem(origin, axis1, axis2);
    (void)filer->writePoint3d(origin);
    (void)filer->writeVector3d(axis1);
    (void)filer->writeVector3d(axis2);
    (void)filer->writeBoolean(m_plane.isNormalReversed());
    // Top before bottom, as the reader takes them. The DXF form writes them the other way round,
    // which makes no difference there because each has its own group code.
    if (newer) {
        (void)filer->writeInt16(static_cast<short>(m_styleTopAttachment));
        (void)filer->writeInt16(static_cast<short>(m_styleBottomAttachment));
    }
    // The results of the single writes are dropped throughout; the filer's own status answers for
    // them together.
    return filer->filerStatus();
}

// Rebuilds the context from the sequence that dwgOutContextRecord files, field by field in the
// same order. It works on the object itself and not on a copy: after an error the leaders and
// fields read up to then stay in place and the others keep their former values, so a caller should
// not go on using the object as if it were unchanged.
Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dwgInContextRecord(KtDbDwgFiler *filer)
{
    const int version = KtDbImpObject::filerVersion(filer);
    const bool newer = version >= kMLeaderCtxFirst2010;
    // The old leaders must go first: new ones are appended, and the length of the array is
    // compared with the announced count after the loop.
    removeAllLeaderRoots();
    int roots = 0;
    // A leader takes at least its flags, points, counts, index and dogleg: 12 values.
    if (!mleaderCtxReadCount(filer, roots, 12))
        return filer->filerStatus() != Tavo::eOk ? filer->filerStatus() : Tavo::eFilerError;
    // The limit holds for the lines of all leaders together: after a leader with 3000 lines, one
    // that claims 2001 is refused, since 2000 are left. Without the sum, 5000 leaders could claim
    // 5000 lines each.
    int linesSoFar = 0;
    for (int r = 0; r < roots && filer->filerStatus() == Tavo::eOk; ++r) {
        auto *root = new ML_LeaderRoot;
        // Put into the array before it is filled, so that the context has hold of it whichever way
        // the loop ends.
        m_leaderRoots.append(root);
        (void)filer->readBool(&root->hasLastLeaderPoint);
        (void)filer->readBool(&root->hasBaseVector);
        (void)filer->readPoint3d(&root->lastLeaderPoint);
        (void)filer->readVector3d(&root->baseVector);
        int breaks = 0;
        if (!mleaderCtxReadCount(filer, breaks, 6))
            break;
        for (int b = 0; b < breaks; ++b) {
            ML_BreakPoint point;
            mleaderCtxReadBreak(filer, point);
            // Breaks in a record older than this are read but not kept. Passing over the reads as
            // well would lose the place of the leader's index, which comes behind them.
            if (version >= kMLeaderCtxFirst2004)
                root->breaks.push_back(point);
        }
        (void)filer->readInt32(&root->leaderIndex);
        (void)filer->readDouble(&root->doglegLength);
        int lines = 0;
        // A line takes at least its three counts and its index.
        if (!mleaderCtxReadCount(filer, lines, 4) || lines > kMLeaderCtxCountLimit - linesSoFar)
            break;
        linesSoFar += lines;
        bool refused = false;
        for (int l = 0; l < lines && !refused && filer->filerStatus() == Tavo::eOk; ++l) {
            // The line is told its leader, and like the leader it is appended before it is filled,
            // so that an early end of the loop leaves nothing to delete.
            auto *line = new ML_Leader(root);
            root->leaderLines.append(line);
            int points = 0;
            if (!mleaderCtxReadCount(filer, points, 3)) {
                refused = true;
                break;
            }
            // Makes room for the points in one go. The count has passed the check at 3 values a
            // point, so the size asked for is bounded.
            line->points.setPhysicalLength(points);
            for (int p = 0; p < points; ++p) {
                KtGePoint3d point;
                (void)filer->readPoint3d(&point);
                line->points.append(point);
            }
            int segments = 0;
            if (!mleaderCtxReadCount(filer, segments, 2)) {
                refused = true;
                break;
            }
            for (int s = 0; s < segments && !refused; ++s) {
                int segment = 0;
                int pairs = 0;
                (void)filer->readInt32(&segment);
                // A pair is two points of three values each, hence 6: with 4 pairs announced, 24
                // values must be left.
                if (!mleaderCtxReadCount(filer, pairs, 6)) {
                    refused = true;
                    break;
                }
                // The pairs are read in full even for a segment that has occurred before, because
                // the reads are what keeps the place in the record.
                std::list<ML_BreakPoint> list;
                for (int b = 0; b < pairs; ++b) {
                    ML_BreakPoint point;
                    mleaderCtxReadBreak(filer, point);
                    list.push_back(point);
                }
                // A repeated segment keeps its first list.
                (void)line->breaks.emplace(segment, std::move(list));
            }
            if (refused)
                break;
            (void)filer->readInt32(&line->leaderLineIndex);
            // With an older record these fields keep the values the line was constructed with.
            if (newer) {
                short type = 0;
                (void)filer->readInt16(&type);
                line->leaderType = static_cast<KtDbMLeaderStyle::LeaderType>(type);
                (void)line->lineColor.dwgIn(filer);
                // Serves the linetype and then the arrow symbol, so the first id must be stored
                // before the second read overwrites it.
                KtDbHardPointerId id;
                (void)filer->readHardPointerId(&id);
                line->lineTypeId = id;
                int weight = 0;
                (void)filer->readInt32(&weight);
                line->lineWeight = static_cast<KtDb::LineWeight>(weight);
                (void)filer->readDouble(&line->arrowSize);
                (void)filer->readHardPointerId(&id);
                line->arrowSymbolId = id;
                int flags = 0;
                (void)filer->readInt32(&flags);
                line->lineOverrideFlags = static_cast<unsigned int>(flags);
            }
        }
        if (refused)
            break;
        if (newer)
            (void)filer->readInt16(&root->attachmentDirection);
        // Checked again after each leader, since its breaks and lines use up values that the first
        // check still counted as left: with 10 leaders announced and 3 read, 84 values must
        // remain. Ending here leaves fewer leaders than announced, which the comparison after the
        // loop turns into eFilerError.
        if (r + 1 < roots && !mleaderCtxCountFits(filer, roots - r - 1, 12))
            break;
    }
    // The filer's own error goes first, so that a failed read is reported as such and not as a
    // wrong number of leaders.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // A count refused ends the record: what follows would be read from the wrong place.
    if (m_leaderRoots.length() != roots)
        return Tavo::eFilerError;
    (void)filer->readDouble(&m_scaleOverAll);
    (void)filer->readPoint3d(&m_contentBasePoint);
    (void)filer->readDouble(&m_textHeight);
    (void)filer->readDouble(&m_arrowHeadSize);
    (void)filer->readDouble(&m_landingGap);
    // Shared by the enumerations that follow, here and at the end of the record; each is cast and
    // stored before the next read.
    short word = 0;
    (void)filer->readInt16(&word);
    m_styleLeftAttachment = static_cast<KtDbMLeaderStyle::TextAttachmentType>(word);
    (void)filer->readInt16(&word);
    m_styleRightAttachment = static_cast<KtDbMLeaderStyle::TextAttachmentType>(word);
    (void)filer->readInt16(&word);
    m_textAlignmentType = static_cast<KtDbMLeaderStyle::TextAlignmentType>(word);
    (void)filer->readInt16(&word);
    m_blockConnectionType = static_cast<KtDbMLeaderStyle::BlockConnectionType>(word);
    bool present = false;
    (void)filer->readBool(&present);
    // Tested before the flag is used. After a failed read the flag may still be false, and the
    // MText in place would be dropped although the record never said so.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    if (!present) {
        replaceMText(nullptr);
    } else {
        KtDbMText *mtext = new KtDbMText;
        if (!mtext)
            return Tavo::eOutOfMemory;
        // The context takes the text before it is filled, so the return below has nothing to
        // delete. The text height is set last, from the m_textHeight read above, because the
        // fields of the text don't include it.
        replaceMText(mtext);
        if (!mleaderCtxReadMText(filer, mtext))
            return filer->filerStatus() != Tavo::eOk ? filer->filerStatus() : Tavo::eFilerError;
        (void)mtext->setTextHeight(m_textHeight);
    }
    // Reset, or a read that stores nothing would repeat the answer given for the MText.
    present = false;
    (void)filer->readBool(&present);
    if (!present) {
        replaceBlockRef(nullptr);
    } else {
        KtDbBlockReference *block = new KtDbBlockReference;
        if (!block)
            return Tavo::eOutOfMemory;
        // Handed over before it is filled, as the MText is. The transform read at the end is kept
        // beside the reference in m_blockTransform, not set on it.
        replaceBlockRef(block);
        KtDbSoftPointerId record;
        KtGeVector3d normal = KtGeVector3d::kZAxis;
        KtGePoint3d position;
        KtGeScale3d scale;
        double rotation = 0.0;
        KtCmColor color;
        (void)filer->readSoftPointerId(&record);
        (void)filer->readVector3d(&normal);
        (void)filer->readPoint3d(&position);
        (void)filer->readDouble(&scale.sx);
        (void)filer->readDouble(&scale.sy);
        (void)filer->readDouble(&scale.sz);
        (void)filer->readDouble(&rotation);
        (void)color.dwgIn(filer);
        (void)block->setBlockTableRecord(record);
        (void)block->setNormal(normal);
        (void)block->setPosition(position);
        (void)block->setScaleFactors(scale);
        (void)block->setRotation(rotation);
        (void)block->setColor(color, true);
        // Row by row, as written: the fifth double read goes to row 1, column 0.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                (void)filer->readDouble(&m_blockTransform.entry[row][column]);
        }
    }
    KtGePoint3d origin;
    KtGeVector3d axis1 = KtGeVector3d::kXAxis;
    KtGeVector3d axis2 = KtGeVector3d::kYAxis;
    bool reversed = false;
    (void)filer->readPoint3d(&origin);
    (void)filer->readVector3d(&axis1);
    (void)filer->readVector3d(&axis2);
    (void)filer->readBoolean(&reversed);
    // The plane is set from all its parts at once, so it is left alone when the record failed
    // before or within them. This also catches failures in the text and block fields above, whose
    // reads were not tested one by one.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    mleaderCtxSetPlane(m_plane, origin, axis1, axis2, reversed);
    // An older record ends with the plane; the top and bottom attachments then keep the values the
    // object had.
    if (newer) {
        (void)filer->readInt16(&word);
        m_styleTopAttachment = static_cast<KtDbMLeaderStyle::TextAttachmentType>(word);
        (void)filer->readInt16(&word);
        m_styleBottomAttachment = static_cast<KtDbMLeaderStyle::TextAttachmentType>(word);
    }
    return filer->filerStatus();
}

// ---- DXF ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dxfOutFields(KtDbDxfFiler *filer,
                                                           bool noBrackets) const
{
    const bool newer = KtDbImpObject::filerVersion(filer) >= kMLeaderCtxFirst2010;
    // The brackets hang on the parameter and not on the version tested above. dxfOutContext
    // derives one from the other, but dxfOutFieldsForFiler lets its caller choose.
    if (!noBrackets)
        (void)filer->writeString(300, L"CONTEXT_DATA{");
    (void)filer->writeDouble(40, m_scaleOverAll);
    (void)filer->writePoint3d(10, m_contentBasePoint);
    (void)filer->writeDouble(41, m_textHeight);
    (void)filer->writeDouble(140, m_arrowHeadSize);
    (void)filer->writeDouble(145, m_landingGap);
    (void)filer->writeInt16(174, static_cast<short>(m_styleLeftAttachment));
    (void)filer->writeInt16(175, static_cast<short>(m_styleRightAttachment));
    (void)filer->writeInt16(176, static_cast<short>(m_textAlignmentType));
    (void)filer->writeInt16(177, static_cast<short>(m_blockConnectionType));
    (void)filer->writeBool(290, m_mtext != nullptr);
    // Each property has a code that mleaderCtxReadMTextGroups matches, so a new one needs a code
    // free in that switch. The number of columns and their heights are not written, and 42, the
    // rotation, is written although that reader passes it over.
    if (const KtDbMText *mtext = m_mtext) {
        wchar_t *contents = mtext->contents();
        (void)filer->writeString(304, contents ? contents : L"");
        // Freed only after the string has been written, since the filer is given the buffer
        // itself.
        mleaderCtxFree(contents);
        (void)filer->writeVector3d(11, mtext->normal());
        (void)filer->writeObjectId(340, mtext->textStyle());
        (void)filer->writePoint3d(12, mtext->location());
        (void)filer->writeVector3d(13, mtext->direction());
        (void)filer->writeDouble(42, mtext->rotation());
        (void)filer->writeDouble(43, mtext->width());
        (void)filer->writeDouble(44, mtext->height());
        (void)filer->writeDouble(45, mtext->lineSpacingFactor());
        (void)filer->writeInt16(170, static_cast<short>(mtext->lineSpacingStyle()));
        (void)filer->writeInt32(90, static_cast<int>(mtext->color().color()));
        (void)filer->writeInt16(171, static_cast<short>(mtext->attachment()));
        (void)filer->writeInt16(172, static_cast<short>(mtext->flowDirection()));
        KtCmColor fill;
        (void)mtext->getBackgroundFillColor(fill);
        (void)filer->writeInt32(91, static_cast<int>(fill.color()));
        double factor = 0.0;
        (void)mtext->getBackgroundScaleFactor(factor);
        (void)filer->writeDouble(141, factor);
        KtCmTransparency transparency;
        (void)mtext->getBackgroundTransparency(transparency);
        (void)filer->writeInt32(92, static_cast<int>(transparency.serializeOut()));
        (void)filer->writeBool(291, mtext->useBackgroundColorOn());
        (void)filer->writeBool(292, mtext->backgroundFillOn());
        KtDbMText::ColumnType type = KtDbMText::kNoColumns;
        bool autoHeight = false;
        double width = 0.0;
        double gutter = 0.0;
        bool reversed = false;
        (void)mtext->getColumnType(type);
        (void)mtext->getColumnAutoHeight(autoHeight);
        (void)mtext->getColumnWidth(width);
        (void)mtext->getColumnGutterWidth(gutter);
        (void)mtext->getColumnFlowReversed(reversed);
        (void)filer->writeInt16(173, static_cast<short>(type));
        (void)filer->writeBool(293, autoHeight);
        (void)filer->writeDouble(142, width);
        (void)filer->writeDouble(143, gutter);
        (void)filer->writeBool(294, reversed);
        (void)filer->writeBool(295, mtext->useWordBreak());
    }
    (void)filer->writeBool(296, m_blockRef != nullptr);
    // Here the pointer alone decides, where the DWG record also asks for a block table record. The
    // groups written under this test are the 22 that mleaderCtxReadBlockGroups counts, so a group
    // added or removed here changes that number too.
    if (const KtDbBlockReference *block = m_blockRef) {
        (void)filer->writeObjectId(341, block->blockTableRecord());
        (void)filer->writeVector3d(14, block->normal());
        (void)filer->writePoint3d(15, block->position());
        (void)filer->writeScale3d(16, block->scaleFactors());
        (void)filer->writeDouble(46, block->rotation());
        (void)filer->writeInt32(93, static_cast<int>(block->color().color()));
        // All 16 entries share the code 47, so their order alone places them in the matrix and
        // must stay row by row.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                (void)filer->writeDouble(47, m_blockTransform.entry[row][column]);
        }
    }
    KtGePoint3d origin;
    KtGeVector3d axis1;
    KtGeVector3d axis2;
    // The origin's code, 110, must come first among the groups of the plane: it is also the one at
    // which the readers of the text and block groups stop when content groups are missing.
    m_plane.getCoordSystem(origin, axis1, axis2);
    (void)filer->writePoint3d(110, origin);
    (void)filer->writeVector3d(111, axis1);
    (void)filer->writeVector3d(112, axis2);
    (void)filer->writeBool(297, m_plane.isNormalReversed());
    for (int r = 0; r < m_leaderRoots.length(); ++r) {
        const ML_LeaderRoot *root = m_leaderRoots[r];
        // A null leader can be skipped, unlike in the DWG record, because no count announces the
        // leaders here: each is known by its 302 group.
        if (!root)
            continue;
        (void)filer->writeString(302, L"LEADER{");
        (void)filer->writeBool(290, root->hasLastLeaderPoint);
        (void)filer->writeBool(291, root->hasBaseVector);
        (void)filer->writePoint3d(10, root->lastLeaderPoint);
        (void)filer->writeVector3d(11, root->baseVector);
        // Each start must be followed by its own end, because the reader joins a 13 to the last 12
        // before it. Two starts followed by two ends would come back as one break, from the second
        // start to the first end.
        for (const ML_BreakPoint &point : root->breaks) {
            (void)filer->writePoint3d(12, point.startPoint);
            (void)filer->writePoint3d(13, point.endPoint);
        }
        (void)filer->writeInt32(90, root->leaderIndex);
        (void)filer->writeDouble(40, root->doglegLength);
        for (int l = 0; l < root->leaderLines.length(); ++l) {
            const ML_Leader *line = root->leaderLines[l];
            if (!line)
                continue;
            (void)filer->writeString(304, L"LEADER_LINE{");
            for (int p = 0; p < line->points.length(); ++p)
                (void)filer->writePoint3d(10, line->points[p]);
            // The number of the segment goes once before its pairs: in the reader a 90 directs the
            // 11 and 12 groups after it to that segment.
            for (const auto &segment : line->breaks) {
                (void)filer->writeInt32(90, segment.first);
                for (const ML_BreakPoint &point : segment.second) {
                    (void)filer->writePoint3d(11, point.startPoint);
                    (void)filer->writePoint3d(12, point.endPoint);
                }
            }
            (void)filer->writeInt32(91, line->leaderLineIndex);
            // Codes are reused from level to level: 40 is the arrow size here, the dogleg length
            // in a leader and the overall scale in the context. That works because the reader
            // knows from 304 and 305 that it is inside a line.
            if (newer) {
                (void)filer->writeInt16(170, static_cast<short>(line->leaderType));
                (void)filer->writeInt32(92, static_cast<int>(line->lineColor.color()));
                (void)filer->writeObjectId(340, line->lineTypeId);
                (void)filer->writeInt16(171, static_cast<short>(line->lineWeight));
                (void)filer->writeDouble(40, line->arrowSize);
                (void)filer->writeObjectId(341, line->arrowSymbolId);
                (void)filer->writeInt32(93, static_cast<int>(line->lineOverrideFlags));
            }
            (void)filer->writeString(305, L"}");
        }
        if (newer)
            (void)filer->writeInt16(271, root->attachmentDirection);
        (void)filer->writeString(303, L"}");
        // These come after the closing 303 of the leader, so they are groups of the context, and
        // the reader takes them in kAfterLeader. Each leader written is followed by the same pair
        // of values.
        if (newer) {
            (void)filer->writeInt16(272, static_cast<short>(m_styleBottomAttachment));
            (void)filer->writeInt16(273, static_cast<short>(m_styleTopAttachment));
        }
    }
    // Without the brackets no group marks the end, and dxfInFields reads on until the filer has no
    // more to give.
    if (!noBrackets)
        (void)filer->writeString(301, L"}");
    return filer->filerStatus();
}

// Reads the groups as a state machine over MLeaderCtxLevel, since a code's meaning depends on
// whether a leader or line is open. Unknown codes are passed over at each level. The parameter
// governs only the first group: with noBrackets true, a 300 is passed over like other unknown
// codes and a 301 still ends the read.
Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dxfInFields(KtDbDxfFiler *filer, bool noBrackets)
{
    removeAllLeaderRoots();
    resbuf rb{};
    if (!noBrackets) {
        // No group at all counts as an empty context and not as an error. The old leaders are gone
        // by then; the rest of the object stays as it was.
        if (filer->readResBuf(&rb) != Tavo::eOk)
            return Tavo::eOk;
        if (rb.restype == 40) {
            // A file without the opening bracket starts with the first field.
            (void)filer->pushBackItem();
        } else if (rb.restype != 300) {
            // Any other first group means that these are not the data of a context. The text of a
            // 300 group is not compared, only its code.
            return Tavo::eInvalidInput;
        }
    }
    // The parts of the plane arrive in groups of their own and are collected here, to be set
    // together after the loop. A part missing from the file keeps its initial value, so without
    // any axes the plane lies along X and Y.
    KtGePoint3d origin;
    KtGeVector3d axis1 = KtGeVector3d::kXAxis;
    KtGeVector3d axis2 = KtGeVector3d::kYAxis;
    bool reversed = false;
    MLeaderCtxLevel level = MLeaderCtxLevel::kContext;
    // The leader and line being read, owned here until their closing groups hand them over.
    std::unique_ptr<ML_LeaderRoot> root;
    // If the groups end before the closing 305 or 303, or an exception passes, the open line and
    // leader are deleted here and don't reach m_leaderRoots. Declared after root, the line goes
    // first, while the leader it points to still exists.
    std::unique_ptr<ML_Leader> line;
    // Set by a start point and cleared by its end, so that an end without a start adds no break.
    // The flag and pending serve the breaks of leaders and of lines alike, which is why opening
    // either one resets the flag.
    bool breakStarted = false;
    ML_BreakPoint pending;
    // The list of the segment that the last 90 group of the open line named, null until there is
    // one. It points into that line, so opening another line must clear it.
    std::list<ML_BreakPoint> *segmentBreaks = nullptr;
    // The closed lines of all leaders together, held to the same limit as linesSoFar in the DWG
    // read.
    int lines = 0;
    Tavo::ErrorStatus es = Tavo::eOk;
    bool done = false;
    try {
        while (!done && filer->readResBuf(&rb) == Tavo::eOk) {
            const short code = rb.restype;
            switch (level) {
            case MLeaderCtxLevel::kContext:
            case MLeaderCtxLevel::kAfterLeader:
                switch (code) {
                case 10:
                    m_contentBasePoint = mleaderCtxPoint(rb);
                    break;
                case 40:
                    m_scaleOverAll = rb.resval.rreal;
                    break;
                // Has to come before the 290 group, as the writer has it: the MText takes its text
                // height from this member as soon as its groups are read, and a later 41 would not
                // reach it.
                case 41:
                    m_textHeight = rb.resval.rreal;
                    break;
                case 140:
                    m_arrowHeadSize = rb.resval.rreal;
                    break;
                case 145:
                    m_landingGap = rb.resval.rreal;
                    break;
                case 174:
                    m_styleLeftAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rint);
                    break;
                case 175:
                    m_styleRightAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rint);
                    break;
                case 176:
                    m_textAlignmentType =
                            static_cast<KtDbMLeaderStyle::TextAlignmentType>(rb.resval.rint);
                    break;
                case 177:
                    m_blockConnectionType =
                            static_cast<KtDbMLeaderStyle::BlockConnectionType>(rb.resval.rint);
                    break;
                case 272:
                    m_styleBottomAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rint);
                    break;
                case 273:
                    m_styleTopAttachment =
                            static_cast<KtDbMLeaderStyle::TextAttachmentType>(rb.resval.rint);
                    break;
                case 110:
                    origin = mleaderCtxPoint(rb);
                    break;
                case 111:
                    axis1 = mleaderCtxVector(rb);
                    break;
                case 112:
                    axis2 = mleaderCtxVector(rb);
                    break;
                case 297:
                    reversed = rb.resval.rint != 0;
                    break;
                case 290:
                    // Behind a leader the flag is ignored: content is set ahead of the first
                    // leader, and a stray 290 after one can't replace it or send the following
                    // groups to the text reader.
                    if (level != MLeaderCtxLevel::kContext)
                        break;
                    if (rb.resval.rint == 0) {
                        replaceMText(nullptr);
                    } else {
                        KtDbMText *mtext = new KtDbMText;
                        if (!mtext)
                            return Tavo::eOutOfMemory;
                        // The context has the text before its groups are read. The helper consumes
                        // them up to the next group of the context and pushes that one back, so
                        // this loop carries on with it.
                        replaceMText(mtext);
                        mleaderCtxReadMTextGroups(filer, mtext);
                        (void)mtext->setTextHeight(m_textHeight);
                    }
                    break;
                case 296:
                    // Ignored behind a leader for the same reason as 290.
                    if (level != MLeaderCtxLevel::kContext)
                        break;
                    if (rb.resval.rint == 0) {
                        replaceBlockRef(nullptr);
                    } else {
                        KtDbBlockReference *block = new KtDbBlockReference;
                        if (!block)
                            return Tavo::eOutOfMemory;
                        replaceBlockRef(block);
                        // The entries go straight into the member, so those missing from the file
                        // keep their former values.
                        mleaderCtxReadBlockGroups(filer, block, m_blockTransform);
                    }
                    break;
                case 302:
                    // Checked before the leader is created: the 5001st ends the read with an
                    // error, while the 5000 closed before it stay in the context.
                    if (m_leaderRoots.length() >= kMLeaderCtxCountLimit) {
                        es = Tavo::eInvalidDxfCode;
                        done = true;
                        break;
                    }
                    root.reset(new ML_LeaderRoot);
                    level = MLeaderCtxLevel::kLeader;
                    breakStarted = false;
                    break;
                case 301:
                    done = true;
                    break;
                default:
                    break;
                }
                break;
            case MLeaderCtxLevel::kLeader:
            // A leader is read on after its lines, because the writer puts 271 and the closing 303
            // behind them.
            case MLeaderCtxLevel::kAfterLines:
                switch (code) {
                case 290:
                    root->hasLastLeaderPoint = rb.resval.rint != 0;
                    break;
                case 291:
                    root->hasBaseVector = rb.resval.rint != 0;
                    break;
                case 10:
                    root->lastLeaderPoint = mleaderCtxPoint(rb);
                    break;
                case 11:
                    root->baseVector = mleaderCtxVector(rb);
                    break;
                case 12:
                    // A second 12 before any 13 replaces the pending start.
                    pending.startPoint = mleaderCtxPoint(rb);
                    breakStarted = true;
                    break;
                case 13:
                    if (breakStarted) {
                        pending.endPoint = mleaderCtxPoint(rb);
                        root->breaks.push_back(pending);
                        breakStarted = false;
                    }
                    break;
                case 90:
                    root->leaderIndex = rb.resval.rlong;
                    break;
                case 40:
                    root->doglegLength = rb.resval.rreal;
                    break;
                case 271:
                    root->attachmentDirection = rb.resval.rint;
                    break;
                case 304:
                    // The count goes up when a line is closed, so with 5000 lines closed the next
                    // one is refused at its opening group, whichever leader it belongs to.
                    if (lines >= kMLeaderCtxCountLimit) {
                        es = Tavo::eInvalidDxfCode;
                        done = true;
                        break;
                    }
                    // The line gets a plain pointer to its leader. It stays good after the 303
                    // group, because release hands on the same object.
                    line.reset(new ML_Leader(root.get()));
                    segmentBreaks = nullptr;
                    breakStarted = false;
                    level = MLeaderCtxLevel::kLine;
                    break;
                case 303:
                    // The array takes over the leader and root is null from here on. The new state
                    // keeps the loop from touching it until the next 302 group creates another.
                    m_leaderRoots.append(root.release());
                    level = MLeaderCtxLevel::kAfterLeader;
                    break;
                default:
                    break;
                }
                break;
            case MLeaderCtxLevel::kLine:
                switch (code) {
                case 10:
                    line->points.append(mleaderCtxPoint(rb));
                    break;
                // Opens the segment for the pairs that follow: 90 with the value 1, then an 11 and
                // a 12, give one break in the list of segment 1. A start left open by the segment
                // before is dropped.
                case 90:
                    // A repeated segment adds to the list it has already.
                    segmentBreaks = &line->breaks[rb.resval.rlong];
                    breakStarted = false;
                    break;
                // A start point before any 90 has no segment to go to and is passed over, and with
                // it the 12 that follows.
                case 11:
                    if (segmentBreaks) {
                        pending.startPoint = mleaderCtxPoint(rb);
                        breakStarted = true;
                    }
                    break;
                case 12:
                    if (segmentBreaks && breakStarted) {
                        pending.endPoint = mleaderCtxPoint(rb);
                        segmentBreaks->push_back(pending);
                        breakStarted = false;
                    }
                    break;
                case 91:
                    line->leaderLineIndex = rb.resval.rlong;
                    break;
                case 92:
                    line->lineColor = mleaderCtxColor(static_cast<unsigned int>(rb.resval.rlong));
                    break;
                case 93:
                    line->lineOverrideFlags = static_cast<unsigned int>(rb.resval.rlong);
                    break;
                case 170:
                    line->leaderType = static_cast<KtDbMLeaderStyle::LeaderType>(rb.resval.rint);
                    break;
                case 171:
                    line->lineWeight = static_cast<KtDb::LineWeight>(rb.resval.rint);
                    break;
                case 40:
                    line->arrowSize = rb.resval.rreal;
                    break;
                case 340:
                    line->lineTypeId = mleaderCtxId(rb);
                    break;
                case 341:
                    line->arrowSymbolId = mleaderCtxId(rb);
                    break;
                case 305:
                    // Appended at the closing group, so the leader gets only lines that were read
                    // to their end. line is null until the next 304 group, and kAfterLines takes
                    // no groups that would need it.
                    root->leaderLines.append(line.release());
                    ++lines;
                    level = MLeaderCtxLevel::kAfterLines;
                    break;
                default:
                    break;
                }
                break;
            }
        }
    } catch (const PvException &) {
        // Such an exception ends the loop as an error status and does not reach the caller.
        // Leaders closed before it stay in the context.
        es = Tavo::eInvalidDxfCode;
    }
    // Done after errors of the loop as well: the object has lost its old leaders by then and may
    // have new content, so it counts as modified in any case.
    mleaderCtxSetPlane(m_plane, origin, axis1, axis2, reversed);
    setModified(true);
    // The error of the loop goes first, because the filer's status may still be eOk when groups
    // were read but refused.
    if (es != Tavo::eOk)
        return es;
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dxfInContext(KtDbDxfFiler *filer)
{
    // Newer versions are read without the opening bracket, older ones with it. dxfOutContext
    // applies the same test, and the two have to stay in step.
    return dxfInFields(filer, KtDbImpObject::filerVersion(filer) >= kMLeaderCtxFirst2010);
}

Tavo::ErrorStatus KtDbMLeaderAnnotContextImp::dxfOutContext(KtDbDxfFiler *filer) const
{
    return dxfOutFields(filer, KtDbImpObject::filerVersion(filer) >= kMLeaderCtxFirst2010);
}

// ---- the object's own filing --------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    // The fields of the base class stand before the context record. If they fail, the record is
    // not started, since its beginning would be unknown. The class name in the call is needed:
    // without it the method would call itself.
    const Tavo::ErrorStatus es = KtDbMLeaderAnnotContextImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dwgInContextRecord(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The same order as in reading, base class fields before the context record, because nothing
    // in the DWG data marks where one ends and the other begins.
    const Tavo::ErrorStatus es = KtDbMLeaderAnnotContextImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dwgOutContextRecord(filer);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    // Two overloads of the base class are used here: the one with a single argument reads the base
    // class's own fields, the one with two reads the groups of the context.
    const Tavo::ErrorStatus es = KtDbMLeaderAnnotContextImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return KtDbMLeaderAnnotContextImp::dxfInFields(filer, KtDbImpObject::filerVersion(filer)
                                                                  >= kMLeaderCtxFirst2010);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    // Base class fields first, as dxfInFields expects them; after an error there no context group
    // is written.
    const Tavo::ErrorStatus es = KtDbMLeaderAnnotContextImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return KtDbMLeaderAnnotContextImp::dxfOutFields(filer, KtDbImpObject::filerVersion(filer)
                                                                   >= kMLeaderCtxFirst2010);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dxfInFieldsForFiler(KtDbDxfFiler *filer,
                                                                       bool noBrackets)
{
    // For a caller that settles the question of the brackets itself. Unlike dxfInFields with one
    // argument, this reads the groups of the context alone and leaves the fields of the base class
    // to the caller.
    return KtDbMLeaderAnnotContextImp::dxfInFields(filer, noBrackets);
}

Tavo::ErrorStatus KtDbMLeaderObjectContextDataImp::dxfOutFieldsForFiler(KtDbDxfFiler *filer,
                                                                        bool noBrackets) const
{
    // Writes the groups of the context alone, without the base class fields. The same noBrackets
    // should be given on reading, though the reader also accepts data that start with 40 where it
    // expects the bracket.
    return KtDbMLeaderAnnotContextImp::dxfOutFields(filer, noBrackets);
}
