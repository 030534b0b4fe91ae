// Single-line text: grips, stretch points, snaps, transformation with mirroring, annotation
// scale data, extents, intersection, audit and listing.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpText.h"
#include "KtDbListOutput.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFont.h"
#include "KtFontServices.h"
#include "KtFontTable.h"
#include "KtGeMatrix3d.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// An absolute limit, not relative to drawing size: it serves lengths, heights, thicknesses, scales
// and direction components alike. A height of 1e-10 or less therefore counts as no height at all.
constexpr double kTextEditTol = 1e-10;
constexpr double kTextEditPi = 3.141592653589793;
constexpr double kTextEditTwoPi = 6.283185307179586;
// 85 degrees in radians, about 1.4835. The audit compares it with the magnitude of a signed angle,
// so it bounds slants to either side.
constexpr double kTextEditMaxOblique = 85.0 * kTextEditPi / 180.0;
const wchar_t *const kTextEditAnnotationScales = L"ACDB_ANNOTATIONSCALES";

/// angle reduced into [0, 2pi); a result of exactly 2pi becomes 0.
double textEditReduce(double angle)
{
    // fmod keeps the sign of its argument, so -pi/2 comes out as -pi/2 and needs one full turn
    // added to become 3pi/2.
    double reduced = std::fmod(angle, kTextEditTwoPi);
    if (reduced < 0.0)
        reduced += kTextEditTwoPi;
    // Adding a full turn to a tiny negative remainder, say -1e-17, rounds to 2pi itself. Without
    // this test the half-open range would be broken.
    return reduced >= kTextEditTwoPi ? 0.0 : reduced;
}

/// The angle from the X axis to v about the Z axis, reduced into [0, 2pi).
double textEditAngleOf(const KtGeVector3d &v)
{
    return textEditReduce(KtGeVector3d::kXAxis.angleTo(v, KtGeVector3d::kZAxis));
}

// Works on a copy because rotateBy turns the vector in place, and callers pass the shared axis
// constants.
KtGeVector3d textEditRotated(const KtGeVector3d &axis, double angle)
{
    KtGeVector3d v = axis;
    return v.rotateBy(angle, KtGeVector3d::kZAxis);
}

using TextEditMeasure = KtDbImpTextMeasureMemo;

} // namespace

namespace {

bool textEditLeftBaseline(int horizontal, int vertical)
{
    return horizontal == KtDb::kTextLeft && vertical == KtDb::kTextBase;
}

/// FNV-1a over the characters: the memo keeps no copy of every text of a drawing.
std::uint64_t textEditHash(const KtString &text, int &length)
{
    // The hash takes one step per wchar_t, not per byte. The length is counted in the same pass
    // and compared along with the hash, so two texts of different length never match even if their
    // hashes collide. A null pointer gives length 0 and the starting value.
    std::uint64_t hash = 14695981039346656037ull;
    length = 0;
    for (const wchar_t *p = text.kwszPtr(); p && *p; ++p, ++length) {
        // Going through 32 unsigned bits first keeps a signed wchar_t from spreading its sign over
        // the upper half of the hash.
        hash ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(*p));
        hash *= 1099511628211ull;
    }
    return hash;
}

/// The measure's key for text as it stands: the text, its style record and that record's
/// change stamp, the values the text gives the style, and what font resolution depends on
/// (database, host and its working database, font table, font service, drawing code page). False when the text cannot
/// keep a measure: not in a database, open for write (its values may still change), a style
/// that cannot be opened, or a height the style would take from the working database.
bool textEditMeasureKey(const KtDbImpText &text, TextEditMeasure &key)
{
    KtDbDatabase *db = text.database();
    if (!db || text.isWriteEnabled() || text.height() <= kTextEditTol)
        return false;
    const KtDbObjectId styleId = text.textStyleId();
    // The pointer holds the style open for read until the function returns, which keeps styleImp
    // usable while the stamp is taken from it.
    KtDbObjectPointer<KtDbTextStyleTableRecord> style(styleId, KtDb::kForRead);
    if (style.openStatus() != Tavo::eOk)
        return false;
    const auto *styleImp = static_cast<const KtDbTextStyleTableRecordImp *>(
            KtDbSystemInternals::getImpObject(style.object()));
    if (!styleImp)
        return false;
    // Each failing test comes before this line, so a false return leaves the key as the caller
    // passed it.
    key.textHash = textEditHash(text.text(), key.textLength);
    key.styleId = styleId;
    key.styleRecord = styleImp;
    // The record's address alone would not show an edit made to the same style; the stamp is what
    // changes then.
    key.styleStamp = styleImp->changeStamp();
    key.database = db;
    key.host = s_pServices;
    // The measuring style loads its font for the host's working database.
    key.workingDatabase = s_pServices ? s_pServices->workingDatabase() : nullptr;
    key.fontTable = KtFontTable::fontTable();
    key.fontService = KtFontServices::registeredObject();
    const KtDbImpDatabase *dbImp = KtDbSystemInternals::getImpDatabase(db);
    key.codePage = dbImp ? static_cast<int>(dbImp->drawingCodePage()) : 0;
    key.height = text.height();
    key.widthFactor = text.widthFactor();
    key.oblique = text.oblique();
    key.generation = text.generationFlags();
    return true;
}

// The bytes of the doubles are compared rather than their values. 0.0 and -0.0 thus differ, which
// costs only one more measuring, while a NaN with the same bits matches itself, as it would not
// with ==.
bool textEditSameKey(const TextEditMeasure &a, const TextEditMeasure &b)
{
    // The doubles are compared exactly: any change, however small, measures again.
    return a.textHash == b.textHash && a.textLength == b.textLength && a.styleId == b.styleId
           && a.styleRecord == b.styleRecord && a.styleStamp == b.styleStamp
           && a.database == b.database && a.host == b.host && a.workingDatabase == b.workingDatabase
           && a.fontTable == b.fontTable && a.fontService == b.fontService
           && a.codePage == b.codePage && std::memcmp(&a.height, &b.height, sizeof(double)) == 0
           && std::memcmp(&a.widthFactor, &b.widthFactor, sizeof(double)) == 0
           && std::memcmp(&a.oblique, &b.oblique, sizeof(double)) == 0
           && a.generation == b.generation;
}

// Measures without looking at the memo or writing to it. The style is filled from the text's style
// first and then overridden with the text's own height, width, slant and mirroring, so the reverse
// order would lose those values.
TextEditMeasure textEditMeasureAnew(const KtDbImpText &text)
{
    TextEditMeasure result;
    KtGiTextStyle style;
    // As measuringStyle, but from the style's shared resolution: the values set here do not
    // take part in resolving the font.
    text.drawingStyle(style);
    style.setObliquingAngle(text.oblique());
    style.setTextSize(text.height());
    style.setXScale(text.widthFactor());
    // Either source can turn the text over: the flag on the text or the setting of the style. The
    // combined state is read back into the result below, so users of the measure need not look at
    // both again.
    style.setUpsideDown((text.generationFlags() & KtDbImpText::kMirroredInY) != 0
                        || style.isUpsideDown());
    style.setBackward((text.generationFlags() & KtDbImpText::kMirroredInX) != 0
                      || style.isBackward());
    (void)style.loadStyleRec();
    KtGiImpTextStyle *imp = style.imp();
    (void)imp->textExtentsBox(text.text().kwszPtr(), -1, 0, result.min, result.max,
                              getMtextExtentWorldDraw(), &result.end);
    result.shx = imp->isShxFont();
    result.backward = style.isBackward();
    result.upsideDown = style.isUpsideDown();
    result.textSize = style.textSize();
    // With no font, below and above keep their initial values; transformBy tests above before
    // dividing by it.
    if (KtFont *font = imp->getFont()) {
        result.below = font->getBelow();
        result.above = font->getAbove();
    }
    return result;
}

/// The whole text measured, or the text's last measure while its key holds.
TextEditMeasure textEditMeasure(const KtDbImpText &text)
{
    TextEditMeasure key;
    // No key means no reuse: a memo that already exists is marked invalid, but none is created
    // just for that. Text open for write takes this path, so it is measured afresh on each call.
    if (!textEditMeasureKey(text, key)) {
        if (TextEditMeasure *memo = text.measureMemo(false))
            memo->valid = false;
        return textEditMeasureAnew(text);
    }
    // Asks for the memo without creating it, so the pointer may be null. A hit is returned by
    // value, which keeps the caller's result apart from later changes to the memo.
    if (const TextEditMeasure *memo = text.measureMemo(false);
        memo && memo->valid && textEditSameKey(*memo, key))
        return *memo;
    // Measuring resolves the style's font, which may bump the record's stamp: the key is taken
    // again after it.
    const TextEditMeasure measured = textEditMeasureAnew(text);
    TextEditMeasure &memo = *text.measureMemo(true);
    // The second key can fail even though the first succeeded. The measure is still good for this
    // call, but there is nothing to store it under, so the memo must not stay valid.
    if (!textEditMeasureKey(text, key)) {
        memo.valid = false;
        return measured;
    }
    // This assignment overwrites the whole memo, result fields included, so the measured values
    // have to be copied after it and valid set at the end.
    memo = key;
    memo.min = measured.min;
    memo.max = measured.max;
    memo.end = measured.end;
    memo.shx = measured.shx;
    memo.backward = measured.backward;
    memo.upsideDown = measured.upsideDown;
    memo.textSize = measured.textSize;
    memo.below = measured.below;
    memo.above = measured.above;
    memo.valid = true;
    return memo;
}

} // namespace

// ---- Grips and stretch points ---------------------------------------------------------------

Tavo::ErrorStatus KtDbImpText::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const KtGePoint3d p = toWorld * KtGePoint3d(m_position.x, m_position.y, m_elevation);
    const KtGePoint3d a = toWorld * KtGePoint3d(m_alignment.x, m_alignment.y, m_elevation);
    const bool extruded = std::fabs(m_thickness) > kTextEditTol && m_normal.length() > kTextEditTol;
    const KtGeVector3d offset = m_thickness * m_normal;
    // Left baseline text is placed by its insertion point alone, so the alignment point gets no
    // grip. With thickness, index 1 is then the raised insertion point, which does no harm because
    // such text moves as a whole whichever grip is picked.
    if (textEditLeftBaseline(m_horizontalMode, m_verticalMode)) {
        gripPoints.append(p);
        if (extruded)
            gripPoints.append(p + offset);
        return Tavo::eOk;
    }
    gripPoints.append(p);
    gripPoints.append(a);
    if (extruded) {
        gripPoints.append(p + offset);
        gripPoints.append(a + offset);
    }
    return Tavo::eOk;
}

// Only aligned and fit text can be reshaped by a grip: one end moves, the other stays, and
// rotation plus height or width factor follow. Other justifications, and selections that take in
// both ends, become a plain translation through transformBy. An empty selection or a zero offset
// is refused with eInvalidInput.
Tavo::ErrorStatus KtDbImpText::moveGripPointsAt(const KtArray<int> &indices,
                                                const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const bool aligned = m_horizontalMode == KtDb::kTextAlign;
    const bool fit = m_horizontalMode == KtDb::kTextFit;
    const auto moveAll = [&]() { return transformBy(KtGeMatrix3d::translation(offset)); };
    if (!aligned && !fit)
        return moveAll();
    const bool extruded = std::fabs(m_thickness) > kTextEditTol && m_normal.length() > kTextEditTol;
    if (!extruded) {
        if (indices.length() > 1)
            return moveAll();
    } else {
        const auto has = [&](int index) {
            for (int i = 0; i < indices.length(); ++i)
                if (indices[i] == index)
                    return true;
            return false;
        };
        // Each pair joins an insertion grip (0 or 2) with an alignment grip (1 or 3), so both ends
        // are held and the text keeps its shape. The pairs 0 with 2 and 1 with 3 are one end seen
        // at two heights; they go on below as a single moving end.
        if ((has(0) && has(1)) || (has(2) && has(3)) || (has(0) && has(3)) || (has(1) && has(2)))
            return moveAll();
    }
    const int grip = indices[0];
    // An index outside the four grips is passed over with eOk, before the text is asked for write
    // access.
    if (grip < 0 || grip > 3)
        return Tavo::eOk;
    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;

    // Height per unit of text length, taken before any member changes because the measuring
    // depends on the present height. Height 2 over length 10 gives 0.2; if the ends are then 15
    // apart, the height becomes 3. A length near zero leaves the ratio 0 and the height as it is.
    double ratio = 0.0;
    if (aligned) {
        KtGePoint3d min;
        KtGePoint3d max;
        double rawHeight = 0.0;
        double length = 0.0;
        double below = 0.0;
        getRawExts(min, max, rawHeight, length, below);
        ratio = std::fabs(length) > kTextEditTol ? m_height / length : 0.0;
    }

    // Everything in OCS: the moving point, the fixed point and the moved point.
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    // Even grips belong to the insertion point, odd ones to the alignment point, following the
    // order getGripPoints appends them in.
    const bool movesInsertion = grip == 0 || grip == 2;
    const KtGePoint2d moving = movesInsertion ? m_position : m_alignment;
    const KtGePoint2d fixed = movesInsertion ? m_alignment : m_position;
    // The offset is given in world coordinates, so the point is taken out to the world, moved
    // there and brought back into the text's plane.
    const KtGePoint3d movedWorld = toWorld * KtGePoint3d(moving.x, moving.y, m_elevation) + offset;
    const KtGePoint3d moved = toPlane * movedWorld;
    const KtGeVector3d before(moving.x - fixed.x, moving.y - fixed.y, 0.0);
    const KtGeVector3d after(moved.x - fixed.x, moved.y - fixed.y, 0.0);
    if (movesInsertion) {
        m_position.set(moved.x, moved.y);
        m_elevation = moved.z;
    } else {
        m_alignment.set(moved.x, moved.y);
    }
    // The signed angle between the old and new fixed-to-moving directions is added to the
    // rotation. With the fixed end at (0,0), dragging (10,0) to (0,10) adds 90 degrees. If either
    // vector has no length there is no direction to compare, and the rotation stays.
    if (!before.isZeroLength() && !after.isZeroLength())
        m_rotation = textEditReduce(m_rotation + before.angleTo(after, KtGeVector3d::kZAxis));
    const double d = before.length();
    const double dNew = after.length();
    if (aligned && ratio > 0.0)
        m_height = ratio * dNew;
    else if (fit && d > kTextEditTol)
        m_widthFactor = m_widthFactor * dNew / d;
    return Tavo::eOk;
}

// Offers the points that define the placement: insertion point alone for left baseline text, both
// ends for aligned and fit, and the alignment point alone for the other justifications. With
// thickness, each is followed directly by its raised twin, unlike the grip order.
Tavo::ErrorStatus KtDbImpText::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    assertReadEnabled();
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const bool extruded = std::fabs(m_thickness) > kTextEditTol && m_normal.length() > kTextEditTol;
    const bool leftBaseline = textEditLeftBaseline(m_horizontalMode, m_verticalMode);
    const auto add = [&](const KtGePoint2d &point) {
        stretchPoints.append(toWorld * KtGePoint3d(point.x, point.y, m_elevation));
        if (extruded)
            stretchPoints.append(toWorld
                                 * KtGePoint3d(point.x, point.y, m_elevation + m_thickness));
    };
    if (leftBaseline || m_horizontalMode == KtDb::kTextAlign || m_horizontalMode == KtDb::kTextFit)
        add(m_position);
    if (!leftBaseline)
        add(m_alignment);
    return Tavo::eOk;
}

// Moves the whole text whichever point was picked: the indices are only tested for being empty.
// Height, rotation and width factor stay, so aligned and fit text is not reshaped here as it is by
// its grips.
Tavo::ErrorStatus KtDbImpText::moveStretchPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;
    // The stored points are plane coordinates with a separate elevation, so the world offset is
    // resolved into the plane first; its local z goes to the elevation.
    const KtGeVector3d local = KtGeMatrix3d::worldToPlane(m_normal) * offset;
    m_position.set(m_position.x + local.x, m_position.y + local.y);
    m_elevation += local.z;
    if (!textEditLeftBaseline(m_horizontalMode, m_verticalMode))
        m_alignment.set(m_alignment.x + local.x, m_alignment.y + local.y);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpText::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t,
                                              const KtGePoint3d &, const KtGePoint3d &,
                                              const KtGeMatrix3d &,
                                              KtArray<KtGePoint3d> &snapPoints,
                                              KtArray<int> &) const
{
    assertReadEnabled();
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(m_normal);
    const KtGePoint3d p = toWorld * KtGePoint3d(m_position.x, m_position.y, m_elevation);
    const KtGePoint3d a = toWorld * KtGePoint3d(m_alignment.x, m_alignment.y, m_elevation);
    const double height = thickness();
    const auto add = [&](const KtGePoint3d &point) {
        snapPoints.append(point);
        if (std::fabs(height) > kTextEditTol)
            snapPoints.append(point + height * m_normal);
    };
    // Insert and Node snaps share out the two points. Left baseline text gives its insertion point
    // to Insert and nothing to Node; aligned and fit text on the baseline gives the insertion
    // point to Insert and the alignment point to Node; other text does the reverse. Any other mode
    // adds nothing and still returns eOk.
    const bool baseline = m_verticalMode == KtDb::kTextBase;
    const bool leftBaseline = baseline && m_horizontalMode == KtDb::kTextLeft;
    const bool alignedOrFitBaseline =
            baseline
            && (m_horizontalMode == KtDb::kTextAlign || m_horizontalMode == KtDb::kTextFit);
    if (mode == KtDb::kOsModeIns) {
        add(leftBaseline || alignedOrFitBaseline ? p : a);
    } else if (mode == KtDb::kOsModeNode) {
        if (alignedOrFitBaseline)
            add(a);
        else if (!leftBaseline)
            add(p);
    }
    return Tavo::eOk;
}

// ---- Transformation -------------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpText::transformBy(const KtGeMatrix3d &xform)
{
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    // True holds only when neither the text's own database nor the host's working database is
    // there to ask.
    bool mirrorText = true;
    KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (db)
        mirrorText = db->mirrtext();
    const Tavo::ErrorStatus status = transformBy(xform, mirrorText, false);
    if (status != Tavo::eOk)
        return status;
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

// Carries normal, thickness and both points through the matrix first, then settles the rotation in
// one of three ways: turned with the matrix, mirrored as a picture, or mirrored in place but still
// readable. The last one has to measure the text, because its points must move to the other side
// of the glyphs.
Tavo::ErrorStatus KtDbImpText::transformBy(const KtGeMatrix3d &xform, bool mirrorText, bool)
{
    const Tavo::ErrorStatus status = assertWriteEnabled(true, true);
    if (status != Tavo::eOk)
        return status;

    // The matrix c below needs the plane the stored coordinates were written in, and m_normal is
    // about to be replaced.
    const KtGeVector3d oldNormal = m_normal;
    KtGeVector3d newNormal = xform * oldNormal;
    const double length = newNormal.length();
    m_thickness *= length;
    // The stretch of the normal has gone into the thickness, so the normal is brought back to unit
    // length. If it has collapsed, the old one is kept rather than dividing by almost zero.
    if (std::fabs(length) > kTextEditTol)
        m_normal = newNormal / length;
    // Read from right to left: out of the old text plane into the world, through the
    // transformation, and into the new text plane. It therefore takes old stored coordinates
    // straight to new ones.
    const KtGeMatrix3d c =
            KtGeMatrix3d::worldToPlane(m_normal) * xform * KtGeMatrix3d::planeToWorld(oldNormal);

    const bool leftBaseline = textEditLeftBaseline(m_horizontalMode, m_verticalMode);
    const KtGePoint3d p = c * KtGePoint3d(m_position.x, m_position.y, m_elevation);
    const KtGePoint3d a = c * KtGePoint3d(m_alignment.x, m_alignment.y, m_elevation);
    m_position.set(p.x, p.y);
    m_elevation = p.z;
    if (leftBaseline)
        m_alignment.set(0.0, 0.0);
    else
        m_alignment.set(a.x, a.y);

    // x and y are the baseline and up directions. If mirroring is to be kept, they are negated to
    // match the way the text is drawn; otherwise they stay the plain directions of the rotation.
    KtGeVector3d x = textEditRotated(KtGeVector3d::kXAxis, m_rotation);
    KtGeVector3d y = textEditRotated(KtGeVector3d::kYAxis, m_rotation);
    if (mirrorText) {
        if (m_generation & kMirroredInX)
            x = -x;
        if (m_generation & kMirroredInY)
            y = -y;
    }
    const KtGeVector3d z0 = x.crossProduct(y);
    KtGeVector3d xNew = c * x;
    const KtGeVector3d yNew = c * y;
    const KtGeVector3d z1 = xNew.crossProduct(yNew);

    // Negating x or y flips both cross products alike, so the sign depends on c alone: negative
    // means that c reverses the sense of rotation in the text plane.
    if (z1.dotProduct(z0) >= 0.0) {
        // The orientation is kept: the text turns with the matrix.
        KtGeVector3d d = KtGeVector3d::kXAxis;
        if (m_generation & kMirroredInX)
            d = -d;
        d.rotateBy(m_rotation, KtGeVector3d::kZAxis);
        // Adds the angle through which c turns the baseline: a rotation of 30 degrees under a
        // quarter turn becomes 120. The negation of d above does not alter this angle, since c * d
        // is negated with it.
        m_rotation = textEditReduce(m_rotation + d.angleTo(c * d, KtGeVector3d::kZAxis));
    } else if (mirrorText) {
        // Mirrored, and the text mirrors with it.
        m_generation ^= kMirroredInX;
        // The rotation describes the baseline before mirroring, so the drawn direction is negated
        // when the flag is now set. Plain text at rotation 0, mirrored left to right, has xNew at
        // (-1,0); the flag is set, xNew returns to (1,0), and the rotation stays 0.
        if (m_generation & kMirroredInX)
            xNew = -xNew;
        m_rotation = textEditAngleOf(xNew);
    } else {
        // Mirrored, and the text stays readable in the mirrored place.
        KtGeVector3d n = xNew.normal();
        const double before = x.x;
        const double after = xNew.x;
        const double eps = kTextEditTol;
        const bool sameSign = (before > 0.0 && after > 0.0) || (before < 0.0 && after < 0.0);
        // Tells whether the mirrored baseline runs the other way along X and must be turned back
        // to read normally. At rotation 0, a left-right mirror takes the X part from 1 to -1:
        // reversed. An up-down mirror leaves it at 1: not reversed. For upright text, where both
        // parts lie within the tolerance, they must share a strict sign to count as reversed.
        const bool reversed = (before > eps && after <= eps) || (before < -eps && after >= -eps)
                              || (std::fabs(before) <= eps
                                  && (after < -eps || (std::fabs(after) <= eps && sameSign)));
        if (reversed)
            n = -n;
        m_rotation = textEditAngleOf(n);

        const TextEditMeasure measure = textEditMeasure(*this);
        // For SHX fonts the width is the right edge of the measured box, for others the end of the
        // advance; getGeomExtents makes the same distinction.
        double w = measure.shx ? measure.max.x : measure.end.x;
        double h = measure.max.y - measure.min.y;
        bool zeroWidth = false;
        if (std::fabs(w) <= kTextEditTol) {
            w = std::fabs(measure.end.x);
            zeroWidth = true;
        }
        // This sign matters only to the bottom-aligned case further down; the other vertical
        // shifts take the magnitude of h.
        if (measure.upsideDown)
            h = -h;
        if (measure.backward)
            w = -w;

        const int horizontal = m_horizontalMode;
        const int vertical = m_verticalMode;
        if (reversed) {
            // Turning the baseline back makes the text run away from its mirrored start, so the
            // insertion point goes to the other end. Text from 0 to 10 mirrored about x = 20
            // covers 30 to 40 with its start at 40; a shift of -10 puts the insertion point at 30.
            KtGeVector3d shift =
                    std::fabs(w) * textEditRotated(KtGeVector3d::kXAxis, m_rotation).normal();
            if (!(m_generation & kMirroredInX))
                shift = -shift;
            const KtGeVector3d insertionShift = zeroWidth ? -shift : shift;
            m_position.set(m_position.x + insertionShift.x, m_position.y + insertionShift.y);
            // An alignment point at the right end has to go the opposite way: in the same example
            // it is mirrored from 10 to 30 and belongs at 40. Centered and middle text needs no
            // shift, as its middle stays the middle.
            if (horizontal == KtDb::kTextRight || horizontal == KtDb::kTextAlign
                || horizontal == KtDb::kTextFit || zeroWidth)
                shift = -shift;
            if (leftBaseline)
                m_alignment.set(0.0, 0.0);
            else if (horizontal != KtDb::kTextCenter && horizontal != KtDb::kTextMid)
                m_alignment.set(m_alignment.x + shift.x, m_alignment.y + shift.y);
        } else {
            // Here the baseline keeps its sense and the glyphs were turned over, so the points
            // move along the up direction. Text with its baseline at 10 and height 2, mirrored
            // about y = 0, covers -12 to -10, and the insertion point moves from -10 down to -12.
            KtGeVector3d yd = textEditRotated(KtGeVector3d::kYAxis, m_rotation).normal();
            if ((m_generation & kMirroredInY)
                && (std::fabs(before) > eps || std::fabs(after) > eps))
                yd = -yd;
            const KtGeVector3d u = std::fabs(h) * yd;
            m_position.set(m_position.x - u.x, m_position.y - u.y);
            // Twice the part below the baseline, scaled from font units to the text size: size 2,
            // below -1 and above 4 give 2 * 2 * 1 / 4 = 1. Without an above value there is no
            // scale, and the term is 0.
            const double e =
                    std::fabs(measure.above) > kTextEditTol
                            ? 2.0 * measure.textSize * std::fabs(measure.below) / measure.above
                            : 0.0;
            KtGeVector3d q;
            if (vertical == KtDb::kTextVertMid || horizontal == KtDb::kTextMid) {
                // The alignment point stays.
            } else if (leftBaseline) {
                m_alignment.set(0.0, 0.0);
            } else if (horizontal == KtDb::kTextAlign || horizontal == KtDb::kTextFit) {
                q = -u;
            } else if (vertical == KtDb::kTextBottom) {
                q = -std::fabs(h + e) * yd;
            } else if (vertical == KtDb::kTextTop) {
                // A top alignment point goes against the insertion point: from 12 it is mirrored
                // to -12, now the lower edge, and moves up by the height to -10, the upper edge.
                q = u;
            } else {
                q = -u;
            }
            m_alignment.set(m_alignment.x + q.x, m_alignment.y + q.y);
        }
    }
    m_height *= xform.scale();
    return Tavo::eOk;
}

// ---- Annotation scale data ------------------------------------------------------------------

void KtDbImpText::transformAnnotations(KtDbText *text, const KtGeMatrix3d &xform, bool mirrorText,
                                       bool unused)
{
    if (!text)
        return;
    const auto *extension =
            KtDbObjectContextPE::cast(text->queryX(KtDbObjectContextInterface::desc()));
    if (!extension)
        return;
    KtArray<KtDbObjectContextData *> data;
    if (extension->getContextDataList(text, kTextEditAnnotationScales, data) != Tavo::eOk
        || data.isEmpty())
        return;
    // The height is carried separately because each round rescales it, and each must start from
    // the same value.
    const double height = m_height;
    KtDbObjectContextData *defaultData =
            extension->getDefaultContextData(text, kTextEditAnnotationScales);
    KtDbObjectContextData *scratch = nullptr;
    for (int i = 0; i < data.length(); ++i) {
        KtDbObjectContextData *current = data[i];
        if (!current)
            continue;
        if (!defaultData)
            defaultData = current;
        // Made once, at the first usable entry and before any member has changed, so it holds the
        // text's own placement for the end of the loop. If cloning fails, nothing has been altered
        // yet and the method can simply return.
        if (!scratch) {
            scratch = KtDbObjectContextData::cast(current->clone());
            if (!scratch)
                return;
            (void)scratch->copyFrom(text);
        }
        m_height = height;
        copyFromContextData(text, current, scratch);
        (void)transformBy(xform, mirrorText, unused);
        (void)current->copyFrom(text);
    }
    m_height = height;
    if (scratch) {
        // Brings back the text's own position, alignment, rotation and horizontal mode from the
        // scratch data and converts the height to the default scale. The scratch object is a clone
        // owned here, so it is deleted; the entries of the list are not.
        copyFromContextData(text, scratch, defaultData);
        delete scratch;
    }
}

// Loads the placement from source into the members and converts the height from the source scale
// to that of target. The two parts are independent: data without a usable scale still supplies its
// placement, and a missing target only leaves the height as it is.
void KtDbImpText::copyFromContextData(KtDbObject *, KtDbObjectContextData *source,
                                      KtDbObjectContextData *target)
{
    if (!source)
        return;
    const auto *from = KtDbAnnotScaleObjectContextData::cast(source);
    const auto *to = KtDbAnnotScaleObjectContextData::cast(target);
    double sourceScale = 0.0;
    double targetScale = 0.0;
    if (from && to && from->getScale(sourceScale) == Tavo::eOk
        && to->getScale(targetScale) == Tavo::eOk && std::fabs(sourceScale) > kTextEditTol
        && std::fabs(targetScale) > kTextEditTol)
        m_height = m_height * targetScale / sourceScale;
    if (const auto *textData = KtDbTextObjectContextData::cast(source)) {
        m_rotation = textData->rotation();
        m_position = textData->positionInEcs();
        m_alignment = textData->alignmentPointInEcs();
        m_horizontalMode = static_cast<std::uint8_t>(textData->horizontalMode());
    }
}

// ---- Extents and intersection ---------------------------------------------------------------

Tavo::ErrorStatus KtDbImpText::getGeomExtents(KtDbExtents &extents) const
{
    assertReadEnabled();
    const TextEditMeasure measure = textEditMeasure(*this);
    KtGePoint3d min = measure.min;
    KtGePoint3d max = measure.max;
    // For fonts other than SHX the box runs over the advance, from 0 to the end point, rather than
    // over the measured edges. A box whose corners coincide is left as measured.
    if (!measure.shx && !(max == min)) {
        min.x = 0.0;
        max.x = measure.end.x;
    }
    // Negating swaps the lower and upper edges, so min and max may be out of order from here on.
    // That is harmless, because the box is built by adding both as plain points.
    if (measure.upsideDown) {
        min.y = -min.y;
        max.y = -max.y;
    }
    if (measure.backward) {
        min.x = -min.x;
        max.x = -max.x;
    }
    KtDbExtents box;
    box.addPoint(min);
    box.addPoint(max);
    // Applied from right to left: turn about the insertion point, shift to the insertion point in
    // the plane, then go out to the world. Shifting before turning would swing the text about the
    // plane's origin.
    box.transformBy(
            KtGeMatrix3d::planeToWorld(m_normal)
            * KtGeMatrix3d::translation(KtGeVector3d(m_position.x, m_position.y, m_elevation))
            * KtGeMatrix3d::rotation(m_rotation, KtGeVector3d::kZAxis));
    extents.addExt(box);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpText::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                             KtDb::Intersect intType, int, int,
                                             const KtGePlane &projPlane,
                                             KtArray<KtGePoint3d> &points, std::intptr_t,
                                             std::intptr_t otherGsMarker, bool) const
{
    // The bounding box stands for the text, so the points found lie on the box and not on the
    // glyph outlines.
    return boundingBoxIntersectWith(other, intType, &projPlane, points, otherGsMarker);
}

// ---- Audit and listing ----------------------------------------------------------------------

Tavo::ErrorStatus KtDbImpText::audit(KtDbAuditInfo *auditInfo)
{
    const Tavo::ErrorStatus baseStatus = KtDbEntityImp::audit(auditInfo);
    if (baseStatus == Tavo::eUnrecoverableErrors || !auditInfo)
        return baseStatus;
    const KtDbObject *object = facade();
    int found = 0;
    int fixed = 0;
    // Counts and prints one error; when fixing, repair runs with the object open for write.
    const auto report = [&](const KtString &item, const KtString &validation,
                            const auto &defaultText, const auto &repair) {
        ++found;
        if (!auditInfo->fixErrors()) {
            auditInfo->printError(object, item.kwszPtr(), validation.kwszPtr(),
                                  KtString(defaultText()).kwszPtr());
            return;
        }
        bool done = false;
        if (isWriteEnabled()) {
            repair();
            done = true;
        } else if (upgradeOpen(false) == Tavo::eOk) {
            // The object was open for read when the audit came in, so it is returned to that state
            // straight after the repair.
            repair();
            (void)downgradeOpen();
            done = true;
        }
        auditInfo->printError(object, item.kwszPtr(), validation.kwszPtr(),
                              KtString(defaultText()).kwszPtr());
        if (done)
            ++fixed;
    };

    KtDbDatabase *db = database();
    if (!db && s_pServices)
        db = s_pServices->workingDatabase();
    if (m_height <= kTextEditTol) {
        const double size = db ? db->textsize() : 1.0;
        report(
                ktdbFormatErrMessage(L"Height (%g)", m_height), ktdbFormatErrMessage(L"Not >0"),
                [&]() { return ktdbFormatErrMessage(L"Set to %g", size); },
                [&]() { m_height = size; });
    }
    if (m_widthFactor <= kTextEditTol) {
        report(
                ktdbFormatErrMessage(L"WidthFactor (%g)", m_widthFactor),
                ktdbFormatErrMessage(L"Not >0"),
                [&]() { return ktdbFormatErrMessage(L"Set to %g", 1.0); },
                [&]() { m_widthFactor = 1.0; });
    }
    // The angle is brought into the range above -pi up to pi before the check, so a stored 350
    // degrees counts as -10 and passes, while 100 fails. The message still shows the stored angle.
    double oblique = textEditReduce(m_oblique);
    if (oblique > kTextEditPi)
        oblique -= kTextEditTwoPi;
    if (std::fabs(oblique) > kTextEditMaxOblique) {
        report(
                ktdbFormatErrMessage(L"ObliqueAngle (%g)", m_oblique * 180.0 / kTextEditPi),
                ktdbFormatErrMessage(L"Not %f..%f degrees", -85.0, 85.0),
                [&]() { return ktdbFormatErrMessage(L"Set to %f degrees", 0.0); },
                [&]() { m_oblique = 0.0; });
    }
    bool styleValid = false;
    {
        // The inner block closes the style record before anything is reported or repaired. A style
        // that cannot be opened and one that stands for a shape file are equally unusable for
        // text.
        KtDbObjectPointer<KtDbTextStyleTableRecord> style(m_textStyleId, KtDb::kForRead);
        styleValid = style.object() && !style->isShapeFile();
    }
    if (!styleValid) {
        report(
                ktdbFormatErrMessage(L"Text Style (%ls)",
                                     ktdbGetObjectHNameI(m_textStyleId).kwszPtr()),
                ktdbFormatErrMessage(L"Invalid"), []() { return KtString(L"Set to Default"); },
                [&]() {
                    if (db)
                        m_textStyleId = db->textstyle();
                });
    }

    if (found == 0)
        return baseStatus;
    auditInfo->errorsFound(found);
    if (!auditInfo->fixErrors())
        return Tavo::eLeftErrorsUnfixed;
    auditInfo->errorsFixed(fixed);
    if (fixed < found)
        return Tavo::eLeftErrorsUnfixed;
    // The larger of the two status values wins, so a result from the base audit that ranks above
    // eFixedAllErrors is not hidden by the repairs made here.
    return std::max(baseStatus, Tavo::eFixedAllErrors);
}

void KtDbImpText::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    // If the style cannot be opened, only the lines that come from it are left out; the text's own
    // values are still listed.
    KtDbObjectPointer<KtDbTextStyleTableRecord> style(textStyleId(), KtDb::kForRead);
    if (style.object()) {
        KtString name;
        (void)style->getName(name);
        list_printfStr(name.kwszPtr(), 11321);
        wchar_t *typeface = nullptr;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitchAndFamily = 0;
        (void)style->font(typeface, bold, italic, charset, pitchAndFamily);
        list_printfStr(typeface ? typeface : L"", 11322);
        // The typeface buffer is handed over to the caller and must be released here. It goes
        // through a void pointer variable because that is the form the release function is given.
        if (typeface) {
            void *buffer = typeface;
            ktutDelBuffer(buffer);
        }
    }
    // The insertion point is stored in the text's plane, so it is listed in world coordinates
    // after conversion.
    const KtGePoint3d p = KtGeMatrix3d::planeToWorld(m_normal)
                          * KtGePoint3d(m_position.x, m_position.y, m_elevation);
    list_printfPoint3d(p, 11323);
    list_printfReal(m_height, 11324);
    list_printfStr(m_text.kwszPtr(), 11325);
    list_printfAngle(m_rotation, 11509);
    if (style.object()) {
        const std::uint8_t flags = style->flagBits();
        list_printfStr(convertTextGenerToStr(flags, (flags & 4) != 0).kwszPtr(), 11327);
    }
    list_printVertMode(m_verticalMode, 11328);
    list_printHorzMode(m_horizontalMode, 11329);
}
