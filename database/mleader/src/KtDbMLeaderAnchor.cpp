// Anchoring a multileader's leaders to the rows of its text, and re-anchoring the text to the
// side away from its leader.

#include "KtDbBlockReference.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtGeMatrix3d.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string>

namespace {

using AnchorStyle = KtDbMLeaderStyle;

/// Frees a contents buffer of KtDbMText::contents.
struct MLeaderAnchorBuffer
{
    // Stays null until contents are fetched, so the destructor can tell nothing apart but passes
    // the pointer on as it is.
    wchar_t *text = nullptr;

    ~MLeaderAnchorBuffer()
    {
        // The release goes through a separate untyped variable, and the text member is not reset,
        // so it must not be read once the destructor has run.
        void *buffer = text;
        ktutDelBuffer(buffer);
    }
};

// The characters are copied into the string while the buffer is alive, and the buffer is freed on
// return. A null buffer gives an empty string, so callers need no null test.
std::wstring mleaderAnchorContents(const KtDbMText *text)
{
    MLeaderAnchorBuffer buffer;
    buffer.text = text->contents();
    return buffer.text ? std::wstring(buffer.text) : std::wstring();
}

/// The contents as rows are measured: with the underline code in front, so that the box
/// includes the underline.
std::wstring mleaderAnchorUnderlined(const std::wstring &contents)
{
    // The code is added only when it is not already in front, so applying this twice gives the
    // same string as applying it once. Contents shorter than the code compare unequal and get the
    // prefix.
    const std::wstring code = KtDbMText::underlineOn();
    if (contents.compare(0, code.size(), code) == 0)
        return contents;
    return code + contents;
}

/// A copy of text belonging to no database, at the origin without rotation, holding contents.
/// Measuring on the copy leaves the multileader's own text as it was.
std::unique_ptr<KtDbMText> mleaderAnchorProbe(const KtDbMText *text, const std::wstring &contents)
{
    // The copy comes first, because the location, rotation and contents set afterwards are meant
    // to replace the copied ones. The style, width and text height of the source remain and shape
    // the measured box.
    auto probe = std::make_unique<KtDbMText>();
    (void)probe->copyFrom(text);
    (void)probe->setLocation(KtGePoint3d::kOrigin);
    (void)probe->setRotation(0.0);
    (void)probe->setContents(contents.c_str());
    return probe;
}

// Corners 0 and 2 are the two ends of the left side, as the points come in rows: top left, top
// right, bottom left, bottom right. Fewer than three points count as height 0.
double mleaderAnchorBoxHeight(const KtDbMText *text)
{
    KtArray<KtGePoint3d> corners;
    text->getBoundingPoints(corners);
    if (corners.length() < 3)
        return 0.0;
    return corners[0].distanceTo(corners[2]);
}

/// The row heights of text: row k is the growth in height that paragraph k adds. False for
/// empty contents.
bool mleaderAnchorRows(const KtDbMText *text, int &count, KtArray<double> &rows)
{
    const std::wstring original = mleaderAnchorContents(text);
    // The count is reset, but the heights are appended to whatever the array holds, so callers
    // have to pass an empty array to keep the two in step.
    count = 0;
    if (original.empty())
        return false;
    const std::wstring contents = mleaderAnchorUnderlined(original);
    std::unique_ptr<KtDbMText> probe = mleaderAnchorProbe(text, contents);
    const std::wstring paragraph = KtDbMText::paragraphBreak();
    // Measures ever longer beginnings of the text and takes the differences. If the boxes up to
    // the first break, up to the second and of the whole text are 3, 8 and 13 high, the rows are
    // 3, 5 and 5. Measuring paragraphs singly would miss the spacing between them.
    double previous = 0.0;
    std::size_t from = 0;
    for (std::size_t hit = contents.find(paragraph, from); hit != std::wstring::npos;
         hit = contents.find(paragraph, from)) {
        (void)probe->setContents(contents.substr(0, hit).c_str());
        const double height = mleaderAnchorBoxHeight(probe.get());
        rows.append(height - previous);
        ++count;
        previous = height;
        // Moving on by one character is enough not to find the same break again.
        from = hit + 1;
    }
    (void)probe->setContents(contents.c_str());
    // The last paragraph has no break behind it, so it is measured after the loop. The count is
    // therefore the number of breaks plus one, and text ending in a break has an empty last row.
    const double height = mleaderAnchorBoxHeight(probe.get());
    rows.append(height - previous);
    ++count;
    return true;
}

/// The plane's y axis, reversed when the text is turned over in the plane.
KtGeVector3d mleaderAnchorUp(const KtDbMLeaderObjectContextData *context, const KtDbMText *text)
{
    // The text's normal crossed with its direction is its own upward direction, and it is compared
    // with the axis of the context.
    const KtGeVector3d y = context->getAxis();
    return text->normal().crossProduct(text->direction()).isCodirectionalTo(y) ? y : -y;
}

/// The point at attachment type for P: below it (sign -1) or above it (sign 1) by the offset
/// the type names along up.
KtGePoint3d mleaderAnchorPoint(const KtDbMLeaderObjectContextData *context, const KtDbMText *text,
                               AnchorStyle::TextAttachmentType type, const KtGePoint3d &point,
                               double sign, bool doubledUp)
{
    const std::wstring contents = mleaderAnchorUnderlined(mleaderAnchorContents(text));
    std::unique_ptr<KtDbMText> probe = mleaderAnchorProbe(text, contents);
    const double textHeight = text->textHeight();
    // Taken from the probe, so the underline counts towards the height just as it does in the
    // rows. A height of practically zero is replaced by the nominal text height.
    double actual = probe->actualHeight();
    if (actual < 1e-10)
        actual = textHeight;
    KtGeVector3d up = mleaderAnchorUp(context, text);
    // Doubling the vector doubles the whole step: with an offset of 3 the point moves by 6.
    if (doubledUp)
        up *= 2.0;
    int count = 0;
    KtArray<double> rows;
    (void)mleaderAnchorRows(text, count, rows);
    // Empty text yields no rows, so the cases below need a substitute built from the text height.
    const bool hasRows = count > 0 && rows.length() > 0;
    double offset;
    // For rows of 3, 5 and 5 and an actual height of 13, the offsets are 0 for the top, 1.5 for
    // the middle of the top line, 6.5 for the middle of the text, 10.5 for the middle of the
    // bottom line, 13 for the bottom and 3 for the bottom of the top line.
    switch (type) {
    case AnchorStyle::kAttachTopOfTopLine:
        offset = 0.0;
        break;
    case AnchorStyle::kAttachMiddleOfTopLine:
        offset = hasRows ? rows[0] / 2.0 : textHeight / 2.0;
        break;
    case AnchorStyle::kAttachMiddleOfText:
        offset = actual / 2.0;
        break;
    case AnchorStyle::kAttachMiddleOfBottomLine:
        offset = hasRows ? actual - rows.last() / 2.0 : textHeight / 2.0;
        break;
    case AnchorStyle::kAttachBottomOfBottomLine:
    case AnchorStyle::kAttachBottomLine:
        offset = actual;
        break;
    case AnchorStyle::kAttachBottomOfTopLineUnderlined:
    case AnchorStyle::kAttachBottomOfTopLine:
    case AnchorStyle::kAttachAllLinesUnderlined:
        offset = hasRows ? rows[0] : textHeight;
        break;
    // An attachment type not listed leaves the point where it is.
    default:
        offset = 0.0;
        break;
    }
    return point + (sign * offset) * up;
}

/// Gives text the attachment point and hands it back to the context; the box keeps its
/// width and height.
void mleaderAnchorSetAttachment(KtDbMLeaderObjectContextData *context, KtDbMText *text,
                                KtDbMText::AttachmentPoint attachment)
{
    // Read before the attachment changes and written back after it, since a later read could
    // already give altered values.
    const double width = text->width();
    const double height = text->height();
    (void)text->setAttachment(attachment);
    (void)text->setFlowDirection(KtDbMText::kByStyle);
    (void)text->setWidth(width);
    (void)text->setHeight(height);
    (void)context->setMtext(text);
}

/// Closes the style it holds when it goes out of scope.
struct MLeaderAnchorStyleReader
{
    // Null until the style has been opened; when opening fails without setting it, the destructor
    // has nothing to close.
    KtDbMLeaderStyle *style = nullptr;

    ~MLeaderAnchorStyleReader()
    {
        if (style)
            (void)style->close();
    }
};

/// One row of the re-anchoring of a single horizontal root: the new location is L + move × w
/// × b (alignmentOnly: the text is not touched), and the reference point is (from the new
/// location or from L) + (refWidth × w + refGap × g) × b.
struct MLeaderAnchorRow
{
    // Compared with the numeric value of the attachment point: 1 top left, 2 top centre, 3 top
    // right. The tables have no rows for the middle and bottom attachments.
    int oldAttachment;
    // True for text that runs in the direction of the plane's x axis.
    bool along;
    double move;
    // These rows have a move of 0, so the reference is the same whether it is taken from the old
    // or the new location.
    bool alignmentOnly;
    bool refFromNew;
    double refWidth;
    double refGap;
};

// For a root pointing against x when the style does not force left alignment; the text ends up
// attached at the top right. With w = 10 and g = 1, the row for attachment 1 not along x moves the
// location to L + 10b and puts the reference at L + 11b.
const MLeaderAnchorRow kMLeaderAnchorRightRows[] = {
        {3, false, 0.0, true, false, 0.0, 1.0}, {3, true, 0.0, true, false, 1.0, 1.0},
        {2, false, 0.5, false, true, 1.0, 1.0}, {2, true, -0.5, false, true, 1.0, 1.0},
        {1, false, 1.0, false, true, 0.0, 1.0}, {1, true, -1.0, false, true, 1.0, 1.0},
};

// For the same side, but with a style that keeps text left aligned, so the target is the top left
// corner and the moves differ.
const MLeaderAnchorRow kMLeaderAnchorRightLeftAlignedRows[] = {
        {3, false, -1.0, false, false, 0.0, 1.0}, {3, true, 1.0, false, true, 0.0, 1.0},
        {2, false, -0.5, false, true, 1.0, 1.0},  {2, true, 0.5, false, true, 0.0, 1.0},
        {1, false, 0.0, true, false, 0.0, -1.0},  {1, true, 0.0, true, false, 0.0, 1.0},
};

// For a root pointing along x, with the top left corner as target. Every reference here is
// measured from the old location and lies one gap back against b.
const MLeaderAnchorRow kMLeaderAnchorLeftRows[] = {
        {3, false, 1.0, false, false, 0.0, -1.0},  {3, true, 0.0, false, false, 0.0, -1.0},
        {2, false, 0.5, false, false, -1.0, -1.0}, {2, true, -0.5, false, false, 0.0, -1.0},
        {1, false, 0.0, true, false, -1.0, -1.0},  {1, true, 0.0, true, false, 0.0, -1.0},
};

/// One row of the re-anchoring of a single vertical root: the new location L + move × w × b.
struct MLeaderAnchorVerticalRow
{
    int oldAttachment;
    int along; // 0 no, 1 yes, 2 either
    double move;
    bool alignmentOnly;
};

// For a root that does not point against x; the target is the top left. With w = 10, top right
// text running along x moves to L - 10b.
const MLeaderAnchorVerticalRow kMLeaderAnchorVerticalAlongRows[] = {
        {3, 0, 1.0, false},  {3, 1, -1.0, false}, {2, 0, 0.5, false},
        {2, 1, -0.5, false}, {1, 2, 0.0, true},
};

// For a root against x without forced left alignment; the target is the top right, so text already
// attached there only has its alignment recorded.
const MLeaderAnchorVerticalRow kMLeaderAnchorVerticalAgainstRows[] = {
        {3, 2, 0.0, true},  {2, 0, 0.5, false},  {2, 1, -0.5, false},
        {1, 0, 1.0, false}, {1, 1, -1.0, false},
};

// For a root against x under a style that keeps text left aligned; the target is the top left.
const MLeaderAnchorVerticalRow kMLeaderAnchorVerticalAgainstLeftRows[] = {
        {3, 0, -1.0, false}, {3, 1, 1.0, false}, {2, 0, -0.5, false},
        {2, 1, 0.5, false},  {1, 2, 0.0, true},
};

KtGePoint3d mleaderAnchorMiddle(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return a + (b - a) / 2.0;
}

} // namespace

// ---- row heights and attachment points --------------------------------------------------------

bool KtDbMLeaderImp::getMTextRowHeights(KtDbMLeaderObjectContextData *context, int &count,
                                        KtArray<double> &heights) const
{
    // A missing context and a context without text are treated alike: the result is false and the
    // outputs stay as they were.
    const KtDbMText *text = context ? context->mtext() : nullptr;
    if (!text)
        return false;
    return mleaderAnchorRows(text, count, heights);
}

// Differs from the bool form in the answer for empty text: here it is eOk with a count of 0, so
// callers must look at the count and not only at the status.
Tavo::ErrorStatus KtDbMLeaderImp::GetMTextRowHeights(KtDbMLeaderObjectContextData *context,
                                                     int &count, KtArray<double> &heights) const
{
    const KtDbMText *text = context ? context->mtext() : nullptr;
    if (!text)
        return Tavo::eNoClassId;
    (void)mleaderAnchorRows(text, count, heights);
    return Tavo::eOk;
}

bool KtDbMLeaderImp::recomputePoint1(KtDbMLeaderObjectContextData *context,
                                     KtDbMLeaderStyle::TextAttachmentType type,
                                     const KtGePoint3d &point, KtGePoint3d &result) const
{
    const KtDbMText *text = context ? context->mtext() : nullptr;
    if (!text)
        return false;
    // The sign of -1 moves down the text from the point given, which is taken as the level of its
    // top. The context is left untouched, which is what allows this form to be const.
    result = mleaderAnchorPoint(context, text, type, point, -1.0, false);
    return true;
}

Tavo::ErrorStatus KtDbMLeaderImp::RecomputePoint1(KtDbMLeaderObjectContextData *context,
                                                  KtDbMLeaderStyle::TextAttachmentType type,
                                                  const KtGePoint3d &point, KtGePoint3d &result)
{
    KtDbMText *text = context ? context->mtext() : nullptr;
    if (!text)
        return Tavo::eNoClassId;
    // Same calculation as recomputePoint1, but the text is afterwards handed back to the context,
    // so this form is not const.
    result = mleaderAnchorPoint(context, text, type, point, -1.0, false);
    (void)context->setMtext(text);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::RecomputePoint2(KtDbMLeaderObjectContextData *context,
                                                  KtDbMLeaderStyle::TextAttachmentType type,
                                                  const KtGePoint3d &point, KtGePoint3d &result,
                                                  bool doubled)
{
    KtDbMText *text = context ? context->mtext() : nullptr;
    if (!text)
        return Tavo::eNoClassId;
    // The opposite direction of RecomputePoint1: from a point at an attachment level up to the top
    // of the text. The two cancel out for the same type as long as doubled is false.
    result = mleaderAnchorPoint(context, text, type, point, 1.0, doubled);
    (void)context->setMtext(text);
    return Tavo::eOk;
}

// ---- landing after a leader change ------------------------------------------------------------

int KtDbMLeaderImp::updateConnectionPoint(KtDbMLeaderObjectContextData *context, int leaderIndex)
{
    // Each path returns 1, so the result does not tell whether a landing point was set.
    if (m_contentType != AnchorStyle::kContentMText || !context)
        return 1;
    ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    const KtDbMText *text = context->mtext();
    if (!root || !text)
        return 1;
    double columnWidth = 0.0;
    // Text that reports no column width is measured by its actual width alone.
    if (text->getColumnWidth(columnWidth) != Tavo::eOk)
        columnWidth = 0.0;
    const double w = std::max(text->actualWidth(), columnWidth);
    const KtGeVector3d x = KtDbMLeaderImp::planeXAxis(context);
    const KtGeVector3d b = root->baseVector;
    // The absolute value is needed because a dogleg length may be negative, while a distance from
    // the text must not shrink for it.
    const double s = context->landingGap() + std::fabs(root->doglegLength);
    const bool along = text->direction().isCodirectionalTo(x);
    const bool leftRoot = b.isCodirectionalTo(x);
    // Middle and bottom rows have no distance of their own: they take the one of their column.
    int column = static_cast<int>(text->attachment()) % 3; // 1 left, 2 centre, 0 right
    // k is the distance from the text location back to the landing. With w = 10 and s = 3 it is 8
    // for centred text, 3 when the location lies on the leader's side, and 13 when the whole width
    // lies between.
    double k;
    if (column == 2)
        k = w / 2.0 + s;
    else if ((column == 1) == (leftRoot == along))
        k = s;
    else
        k = w + s;
    const AnchorStyle::TextAttachmentType type =
            leftRoot ? context->styleLeftAttachment() : context->styleRightAttachment();
    // The landing is first taken at the level of the text location and then lowered to the row
    // that the attachment type names.
    KtGePoint3d landing;
    if (recomputePoint1(context, type, text->location() - k * b, landing))
        root->setLastLeaderPoint(landing);
    return 1;
}

// ---- re-anchoring the text --------------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::UpdateTextAlignment(int leaderIndex)
{
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eInvalidInput;
    // The style is read first, so that a style that cannot be opened changes nothing.
    MLeaderAnchorStyleReader reader;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(m_mleaderStyleId, reader.style, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    // Stored before the test below, so the root receives the direction even when there are several
    // leaders or no text.
    root->attachmentDirection = static_cast<short>(m_textAttachmentDirection);
    KtDbMText *text = context->mtext();
    if (context->numberMLeaders() != 1 || !text)
        return Tavo::eOk;
    const bool alwaysLeft = reader.style->textAlignAlwaysLeft();
    const KtGeVector3d x = KtDbMLeaderImp::planeXAxis(context);
    const KtGeVector3d b = root->baseVector;
    const bool vertical = m_textAttachmentDirection == AnchorStyle::kAttachVertical;
    // With vertical attachment the base vector need not lie along x, so only the sign of its x
    // part counts, and a vector at right angles to x counts as left. Horizontal attachment asks
    // for the same direction.
    const bool leftRoot = vertical ? b.dotProduct(x) >= 0.0 : b.isCodirectionalTo(x);
    const KtDbMText::AttachmentPoint attachment = text->attachment();
    // Only the two top corners are exchanged; centred, middle and bottom attachments are kept. The
    // location is not changed here, whereas RecomputeMLeaderData2 moves it to keep the text in
    // place.
    if (leftRoot) {
        if (attachment == KtDbMText::kTopRight)
            mleaderAnchorSetAttachment(context, text, KtDbMText::kTopLeft);
    } else if (!alwaysLeft) {
        if (attachment == KtDbMText::kTopLeft)
            mleaderAnchorSetAttachment(context, text, KtDbMText::kTopRight);
    } else if (attachment == KtDbMText::kTopRight) {
        mleaderAnchorSetAttachment(context, text, KtDbMText::kTopLeft);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMLeaderImp::RecomputeMLeaderData(int leaderIndex)
{
    // For other content the index is not even looked at, so eOk does not prove that the leader
    // exists.
    if (hasContent() && m_contentType == AnchorStyle::kContentMText)
        return UpdateTextAlignment(leaderIndex);
    return Tavo::eOk;
}

// ---- block chord ------------------------------------------------------------------------------

Tavo::ErrorStatus
KtDbMLeaderImp::RecomputeIntersectWithBlock(KtDbMLeaderObjectContextData *context,
                                            KtDbMLeaderStyle::BlockConnectionType type, int &count,
                                            KtGePoint3d &origin, KtGePoint3d &centre,
                                            KtGePoint3d &right, KtGePoint3d &left) const
{
    // Cleared first, because a missing block, missing extents and an empty box all return eOk.
    // Callers have to test the count before they use right and left.
    count = 0;
    if (!context)
        return Tavo::eNullPtr;
    const KtDbBlockReference *content = context->blockRef();
    if (!content)
        return Tavo::eOk;
    // The probe stands at the origin and takes over only the block and the scale, not the rotation
    // or the normal, so the width is measured along the block's own x axis.
    auto probe =
            std::make_unique<KtDbBlockReference>(KtGePoint3d::kOrigin, content->blockTableRecord());
    probe->setDatabaseDefaults(database());
    (void)probe->setScaleFactors(content->scaleFactors());
    KtDbExtents extents;
    if (probe->getGeomExtents(extents) != Tavo::eOk)
        return Tavo::eOk;
    const KtGePoint3d lo = extents.minPoint();
    const KtGePoint3d hi = extents.maxPoint();
    // A box whose maximum lies below its minimum is an empty one and gives no chord.
    if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z)
        return Tavo::eOk;
    origin = KtGePoint3d::kOrigin;
    centre = mleaderAnchorMiddle(lo, hi);
    // For a box from (0, -1, 0) to (4, 3, 0) the chord runs at y = 0 through the base point, or at
    // y = 1 through the middle.
    const bool atBase = type == AnchorStyle::kConnectAtBasePoint;
    const double y = atBase ? 0.0 : centre.y;
    const double z = atBase ? 0.0 : centre.z;
    auto chord = std::make_unique<KtDbLine>(KtGePoint3d(lo.x, y, z), KtGePoint3d(hi.x, y, z));
    chord->setDatabaseDefaults(database());
    KtArray<KtGePoint3d> points;
    // The reference meets its entities one by one; extending the argument extends the chord.
    (void)probe->intersectWith(chord.get(), KtDb::kExtendArgument, points);
    count = points.length();
    if (count == 0)
        return Tavo::eOk;
    right = points[0];
    left = points[0];
    // The intersections come entity by entity and in no useful order, so the outermost two are
    // searched for. A single point is both right and left and gives a width of 0.
    for (int i = 1; i < count; ++i) {
        if (points[i].x > right.x)
            right = points[i];
        if (points[i].x < left.x)
            left = points[i];
    }
    return Tavo::eOk;
}

// ---- exported per-root recompute --------------------------------------------------------------

Tavo::ErrorStatus KtDbMLeaderImp::RecomputeMLeaderData2(int leaderIndex,
                                                        KtDbMLeaderStyle::ContentType type)
{
    KtDbMLeaderObjectContextData *context = currentContextData();
    if (!context)
        return Tavo::eNullPtr;
    ML_LeaderRoot *root = context->getLeaderRoot(leaderIndex);
    if (!root)
        return Tavo::eInvalidInput;
    root->attachmentDirection = static_cast<short>(m_textAttachmentDirection);
    const KtGeVector3d b = root->baseVector;
    const double dogleg = root->doglegLength;
    const double D = std::fabs(dogleg);
    const KtGeVector3d x = KtDbMLeaderImp::planeXAxis(context);
    const KtGeVector3d y = context->getAxis();

    if (type == AnchorStyle::kContentBlock) {
        KtDbBlockReference *content = context->blockRef();
        if (!content)
            return Tavo::eOk;
        // Without any intersection the width is 0, and the landing then depends on the dogleg
        // alone.
        auto chordWidth = [&](AnchorStyle::BlockConnectionType connection) {
            int count = 0;
            KtGePoint3d origin, centre, right, left;
            (void)RecomputeIntersectWithBlock(context, connection, count, origin, centre, right,
                                              left);
            return count > 0 ? right.x - left.x : 0.0;
        };
        // A leader pointing against x has to clear the block first: a width of 4 and a dogleg of 2
        // put the landing 6 back from the base, while on the other side it lies only 2 back.
        auto landAfterChord = [&](double width) {
            const KtGePoint3d base = context->toleranceLocation();
            if (b.dotProduct(x) < 0.0)
                root->setLastLeaderPoint(base - std::fabs(width + dogleg) * b);
            else
                root->setLastLeaderPoint(base - D * b);
        };
        if (context->blockConnectionType() == AnchorStyle::kConnectAtBasePoint) {
            // With no dogleg to draw, the leader goes to the insertion point itself, and the base
            // is moved there too.
            if (!m_enableDogleg || dogleg <= 0.0
                || m_leaderLineType == AnchorStyle::kLeaderSpline) {
                (void)context->setToleranceLocation(content->position());
                root->setLastLeaderPoint(content->position() - D * b);
            } else {
                landAfterChord(chordWidth(AnchorStyle::kConnectAtBasePoint));
            }
        } else {
            landAfterChord(chordWidth(AnchorStyle::kConnectAtExtentsMiddle));
        }
        const KtGeMatrix3d transform =
                KtGeMatrix3d::translation(content->position().asVector())
                * KtGeMatrix3d::scaling(content->scaleFactors().sx)
                * KtGeMatrix3d::planeToWorld(content->normal())
                * KtGeMatrix3d::rotation(content->rotation(), KtGeVector3d::kZAxis);
        (void)context->setBlockTransform(transform);
        context->setModified(true);
        return Tavo::eOk;
    }
    // Any other content type ends here, with only the attachment direction of the root updated.
    if (type != AnchorStyle::kContentMText)
        return Tavo::eOk;

    MLeaderAnchorStyleReader reader;
    const Tavo::ErrorStatus es = ktdbOpenObjectAs(m_mleaderStyleId, reader.style, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbMText *text = context->mtext();
    if (!text)
        return Tavo::eOk;
    const bool alwaysLeft = reader.style->textAlignAlwaysLeft();
    // The larger width is used, so that text wider than its set width still moves by its full
    // extent.
    const double w = std::max(text->width(), text->actualWidth());
    const KtGePoint3d L = text->location();
    const double g = context->landingGap();
    const bool along = text->direction().isCodirectionalTo(x);
    // Taken before the text is altered, as are the location and the direction; the table rows are
    // chosen by the former state.
    const int old = static_cast<int>(text->attachment());
    const bool singleRoot = context->numberMLeaders() == 1;
    context->setModified(true);

    // Moves the text before changing its attachment, so the box stays in place while another
    // corner becomes the anchor. With alignmentOnly the text is already right and just the
    // context's alignment is written.
    auto reanchor = [&](KtDbMText::AttachmentPoint attachment,
                        AnchorStyle::TextAlignmentType alignment, bool alignmentOnly,
                        const KtGePoint3d &location) {
        if (!alignmentOnly) {
            (void)text->setLocation(location);
            mleaderAnchorSetAttachment(context, text, attachment);
        }
        (void)context->setTextAlignmentType(alignment);
    };

    if (m_textAttachmentDirection != AnchorStyle::kAttachVertical) {
        // With several leaders the text is not re-anchored for one of them. The vertical branch
        // below still goes on to set the landing in that case.
        if (!singleRoot)
            return Tavo::eOk;
        const bool rightRoot = !b.isCodirectionalTo(x);
        const MLeaderAnchorRow *rows = !rightRoot   ? kMLeaderAnchorLeftRows
                                       : alwaysLeft ? kMLeaderAnchorRightLeftAlignedRows
                                                    : kMLeaderAnchorRightRows;
        const bool toRight = rightRoot && !alwaysLeft;
        KtGePoint3d reference = KtGePoint3d::kOrigin;
        // Six rows are three attachments times two text directions, each combination once, so the
        // search can stop at the first match.
        for (int i = 0; i < 6; ++i) {
            const MLeaderAnchorRow &row = rows[i];
            if (row.oldAttachment != old || row.along != along)
                continue;
            const KtGePoint3d moved = L + (row.move * w) * b;
            reanchor(toRight ? KtDbMText::kTopRight : KtDbMText::kTopLeft,
                     toRight ? AnchorStyle::kTextAlignRight : AnchorStyle::kTextAlignLeft,
                     row.alignmentOnly, moved);
            reference = (row.refFromNew ? moved : L) + (row.refWidth * w + row.refGap * g) * b;
            break;
        }
        // The base uses the left attachment for either side, while the landing below takes the
        // type belonging to the root's own side, so the two may be at different heights.
        KtGePoint3d base;
        (void)RecomputePoint1(context, context->styleLeftAttachment(), reference, base);
        (void)context->setToleranceLocation(base);
        KtGePoint3d landing;
        (void)RecomputePoint1(context,
                              rightRoot ? context->styleRightAttachment()
                                        : context->styleLeftAttachment(),
                              reference, landing);
        // The landing lies behind the text edge by the length of the dogleg, measured against the
        // base vector.
        root->setLastLeaderPoint(landing - D * b);
        return Tavo::eOk;
    }

    const bool againstX = b.dotProduct(x) < 0.0;
    if (singleRoot) {
        const MLeaderAnchorVerticalRow *rows = !againstX    ? kMLeaderAnchorVerticalAlongRows
                                               : alwaysLeft ? kMLeaderAnchorVerticalAgainstLeftRows
                                                            : kMLeaderAnchorVerticalAgainstRows;
        const bool toRight = againstX && !alwaysLeft;
        for (int i = 0; i < 5; ++i) {
            const MLeaderAnchorVerticalRow &row = rows[i];
            // A value of 2 accepts either text direction; otherwise 1 has to meet text along x and
            // 0 text not along it.
            if (row.oldAttachment != old || (row.along != 2 && (row.along == 1) != along))
                continue;
            reanchor(toRight ? KtDbMText::kTopRight : KtDbMText::kTopLeft,
                     toRight ? AnchorStyle::kTextAlignRight : AnchorStyle::kTextAlignLeft,
                     row.alignmentOnly, L + (row.move * w) * b);
            break;
        }
    }
    // The text box at width w, corners clockwise from the top left, each pushed out by the
    // frame margin along and across the text.
    KtArray<KtGePoint3d> corners;
    text->getBoundingPoints(corners);
    // Without a full box no landing can be worked out, but the text may already have been
    // re-anchored at this point.
    if (corners.length() < 4)
        return Tavo::eOk;
    KtGeVector3d t = text->direction();
    // A direction of zero length cannot be normalised and is left as it is.
    if (!t.isZeroLength())
        t.normalize();
    const KtGeVector3d across = text->normal().crossProduct(t);
    // The difference is shared by both ends: a width of 10 against a measured 8 pushes each end
    // out by 1.
    const double widen = (w - corners[0].distanceTo(corners[1])) / 2.0;
    // The last two corners are taken in the order 3, 2, because the bounding points come in rows
    // while the box runs round its edge.
    KtGePoint3d box[4] = {corners[0] - widen * t, corners[1] + widen * t, corners[3] + widen * t,
                          corners[2] - widen * t};
    // The diagonal of length margin / cos 45 degrees: margin along and margin across.
    const double margin = 0.1 * text->textHeight();
    // The signs follow the order of box, so each corner moves outwards; a text height of 2.5 gives
    // a margin of 0.25 in both directions.
    const double alongSign[4] = {-1.0, 1.0, 1.0, -1.0};
    const double acrossSign[4] = {1.0, 1.0, -1.0, -1.0};
    for (int i = 0; i < 4; ++i)
        box[i] += margin * (alongSign[i] * t + acrossSign[i] * across);
    // For text turned over in the plane, opposite corners change places, so that indexes 0 and 1
    // again name the edge lying further along y.
    if (!across.isCodirectionalTo(y)) {
        std::swap(box[0], box[2]);
        std::swap(box[1], box[3]);
    }
    const KtGePoint3d base = mleaderAnchorMiddle(box[2], box[3]);
    (void)context->setToleranceLocation(base);
    // A root against x lands behind the middle of the edge 0-1, any other root behind the middle
    // of the opposite edge, which is also the base.
    if (againstX)
        root->setLastLeaderPoint(mleaderAnchorMiddle(box[0], box[1]) - D * b);
    else
        root->setLastLeaderPoint(base - D * b);
    return Tavo::eOk;
}
