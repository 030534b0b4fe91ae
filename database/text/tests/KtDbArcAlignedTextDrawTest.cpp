// Arc-aligned text: the characters laid along the arc, grips, snaps, transformation, explode
// and listing.

#include "KtDbArcAlignedText.h"
#include "KtDbArcAlignedTextImp.h"
#include "KtDbDatabase.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbExtents.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiTextStyle.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "PvDbTextBoxFont.h"
#include "PvGiRecordingGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Draws, drags, transforms, explodes and lists an arc-aligned text and compares the results with
// geometry worked out by hand. The fixture sets up one text and its style, and draw() runs
// worldDraw against a recording draw object whose geometry keeps the character texts and polylines
// and counts the transform pushes and pops. Recorded points are relative to the arc's center,
// while grips, snaps and the center itself are in drawing coordinates, so expected values differ
// by (1, 2) between the two kinds of test. Tests that need raw flags, alignment numbers or the
// side reach past the public class to its implementation object.
struct ArcTextDrawnText
{
    KtGePoint3d position;
    KtGeVector3d direction;
    std::wstring message;
    std::wstring fileName;
};

// Keeps its own copies of what is drawn, so the results can be read after the caller's buffers are
// gone. The two lists are mutable because the drawing overrides that fill them are const.
class ArcTextRecordingGeometry : public PvGiRecordingGeometry
{
public:
    // The matrix is dropped and only the call is counted. That is why recorded positions stay in
    // the coordinates the text draws in, with the arc's center at the origin.
    bool pushModelTransform(const KtGeMatrix3d &) override
    {
        ++pushes;
        return false;
    }

    bool popModelTransform() override
    {
        ++pops;
        return false;
    }

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        polylines.emplace_back(points, points + count);
        return false;
    }

    bool text(const KtGePoint3d &position, const KtGeVector3d &, const KtGeVector3d &direction,
              const wchar_t *message, int length, bool, const KtGiTextStyle &style) const override
    {
        const wchar_t *file = style.fileName();
        // The message is cut by its length and not by a terminator, so the length must not be
        // negative: -1 would turn into a huge size. A null file name is stored as an empty string,
        // since a std::wstring must not be built from null.
        texts.push_back({position, direction, std::wstring(message, std::size_t(length)),
                         file ? file : L""});
        return false;
    }

    int pushes = 0;
    int pops = 0;
    mutable std::vector<ArcTextDrawnText> texts;
    mutable std::vector<std::vector<KtGePoint3d>> polylines;
};

// Both geometry() and rawGeometry() lead to the same recorder, so a drawing call is captured
// whichever way it is reached. The recorder and the traits are mutable because const accessors
// hand them out for writing.
class ArcTextRecordingDraw : public KtGiWorldDraw
{
public:
    explicit ArcTextRecordingDraw(KtDbDatabase *db) { m_context.setDatabase(db); }

    KtGiRegenType regenType() const override { return kKtGiStandardDisplay; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return traits; }

    KtGiGeometry *rawGeometry() const override { return &geometryRecorder; }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    KtGiWorldGeometry &geometry() const override { return geometryRecorder; }

    mutable ArcTextRecordingGeometry geometryRecorder;
    mutable KtGiSubEntityTraitsBase traits;

private:
    KtGiContextBase m_context;
};

// The cast is unchecked, which holds only because the parameter type admits nothing but
// arc-aligned texts. Tests use the result to set fields directly.
KtDbArcAlignedTextImp *arcTextImp(KtDbArcAlignedText &text)
{
    return static_cast<KtDbArcAlignedTextImp *>(KtDbSystemInternals::getImpObject(&text));
}

/// "AB" one unit high on the upper half of a circle of radius 10 around (1, 2), fit, outside
/// the arc, reading outward; measured with boxes 0.6 wide per unit of height.
class KtDbArcAlignedTextDrawTest : public PvDbTextBoxFixture
{
protected:
    // The base fixture goes first because the style table is taken from its database. Adding the
    // record fills styleId, which the text needs at the end. The prior size of 2.5 matters only
    // when the text size is zero.
    void SetUp() override
    {
        PvDbTextBoxFixture::SetUp();
        KtDbTextStyleTable *table = nullptr;
        ASSERT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        (void)record->setName(L"Standard");
        (void)record->setFileName(L"box.ttf");
        (void)record->setPriorSize(2.5);
        ASSERT_EQ(table->add(styleId, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();

        text.setText(L"AB");
        text.setTextSize(1.0);
        text.setCenter(KtGePoint3d(1.0, 2.0, 0.0));
        text.setRadius(10.0);
        text.setStartAngle(0.0);
        text.setEndAngle(M_PI);
        text.setStyle(styleId);
    }

    // Each call uses a new recorder, so the result holds this one draw only, and the polylines
    // member is overwritten with the same draw's lines. One push and one pop are expected every
    // time, even for an empty text. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::vector<ArcTextDrawnText> draw()
    {
        ArcTextRecordingDraw recorder(db.get());
        EXPECT_TRUE(text.worldDraw(&recorder));
        EXPECT_EQ(recorder.geometryRecorder.pushes, 1);
        EXPECT_EQ(recorder.geometryRecorder.pops, 1);
        polylines = recorder.geometryRecorder.polylines;
        return recorder.geometryRecorder.texts;
    }

    // Returns the points in the order the text reports them. Their positions in this array are the
    // indices that moveGripPointsAt takes.
    KtArray<KtGePoint3d> grips() const
    {
        KtArray<KtGePoint3d> points;
        KtArray<int> modes;
        KtArray<int> ids;
        EXPECT_EQ(text.getGripPoints(points, modes, ids), Tavo::eOk);
        return points;
    }

    KtDbObjectId styleId;
    KtDbArcAlignedText text;
    std::vector<std::vector<KtGePoint3d>> polylines;
};

/// The angle of a point drawn in the plane about the center.
double arcTextAngleOf(const KtGePoint3d &p)
{
    // The result lies between -pi and pi, so a point on the negative x axis may come out as either
    // end, depending on the sign of a tiny y. Compare such angles modulo a full turn.
    return std::atan2(p.y, p.x);
}

} // namespace

TEST_F(KtDbArcAlignedTextDrawTest, FitTextRunsClockwiseFromTheEndAngleAtTheCornerRadius)
{
    const std::vector<ArcTextDrawnText> drawn = draw();
    ASSERT_EQ(drawn.size(), 2u);
    // Half a character (0.3) and the radius (10) are the legs of a right triangle whose hypotenuse
    // runs from the center to a corner of the baseline: the square root of 100.09, about 10.0045.
    const double corner = std::sqrt(0.3 * 0.3 + 100.0);
    // The angle under a chord of 0.6 between two such corners, about 0.06 radians. B therefore
    // starts at 0.06 and ends at 0.
    const double covered = 2.0 * std::asin(0.6 / (2.0 * corner));
    EXPECT_EQ(drawn[0].message, L"A");
    EXPECT_EQ(drawn[1].message, L"B");
    // Drawn relative to the center: the first character at the end angle, the last ending at
    // the start angle.
    EXPECT_TRUE(drawn[0].position.isEqualTo(KtGePoint3d(-corner, 0.0, 0.0)));
    EXPECT_NEAR(drawn[1].position.distanceTo(KtGePoint3d::kOrigin), corner, 1e-9);
    EXPECT_NEAR(arcTextAngleOf(drawn[1].position), covered, 1e-9);
    // Each baseline is the chord touching the circle of radius 10 at its middle.
    for (const ArcTextDrawnText &one : drawn) {
        // Half the width along the baseline leads from the character's corner to the middle of the
        // chord. The direction is normalised first, so its recorded length does not matter.
        const KtGePoint3d middle = one.position + 0.3 * one.direction.normal();
        EXPECT_NEAR(middle.distanceTo(KtGePoint3d::kOrigin), 10.0, 1e-9);
    }
    EXPECT_TRUE(polylines.empty());
}

// Every row sets both alignment and direction, so no row depends on the one before it. Only the
// first character is measured.
TEST_F(KtDbArcAlignedTextDrawTest, AlignmentsAndDirectionsPlaceTheFirstCharacter)
{
    struct Case
    {
        KtArcTextAlignment alignment;
        KtArcTextDirection dir;
        double radius; // of the baseline circle
        double firstAngle;
    };

    // The angle one character takes at radius 10. The row with radius 11 starts at angle 0 and so
    // does not need it.
    const double step = 2.0 * std::asin(0.6 / (2.0 * std::sqrt(0.09 + 100.0)));
    // Two characters take 2 * step, about 0.12. Right text thus begins at 0.12 to end at 0, and
    // centred text runs from pi/2 + 0.06 down to pi/2 - 0.06. The inward baseline lies at 11, the
    // radius of 10 plus the text size of 1.
    const Case cases[] = {
            // Outward left text starts at the end angle.
            {kArcTextLeft, kArcTextOutward, 10.0, M_PI},
            // Outward right text ends at the start angle.
            {kArcTextRight, kArcTextOutward, 10.0, 2.0 * step},
            // Inward left text is laid out as right text, from the start angle on.
            {kArcTextLeft, kArcTextInward, 11.0, 0.0},
            // Centred text covers the middle.
            {kArcTextCenter, kArcTextOutward, 10.0, M_PI / 2.0 + step},
    };
    for (const Case &c : cases) {
        text.setAlignment(c.alignment);
        text.setDir(c.dir);
        const std::vector<ArcTextDrawnText> drawn = draw();
        ASSERT_EQ(drawn.size(), 2u);
        const double corner = std::sqrt(0.09 + c.radius * c.radius);
        EXPECT_NEAR(drawn[0].position.distanceTo(KtGePoint3d::kOrigin), corner, 1e-9)
                << c.alignment << " " << c.dir;
        // The remainder folds the difference into the range from -pi to pi. An angle of -pi
        // measured against an expected pi differs by -2 pi, which becomes 0 instead of failing the
        // check.
        EXPECT_NEAR(std::remainder(arcTextAngleOf(drawn[0].position) - c.firstAngle, 2 * M_PI), 0.0,
                    1e-6)
                << c.alignment << " " << c.dir;
    }
}

TEST_F(KtDbArcAlignedTextDrawTest, ReversedOrderKeepsEscapesWholeAndSizeZeroTakesThePriorSize)
{
    // The escape has four hex digits, and the B after it is a hex digit too, so the split must
    // stop after the fourth. Reversal then moves whole characters: B comes first and the escape
    // follows unbroken and still undecoded.
    text.setText(L"\\U+0041B");
    text.setOrder(1);
    std::vector<ArcTextDrawnText> drawn = draw();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].message, L"B");
    EXPECT_EQ(drawn[1].message, L"\\U+0041");

    text.setText(L"A");
    // With size zero the height comes from the style's prior size, 2.5. The width is 0.6 * 2.5 =
    // 1.5, half of it 0.75, and the corner lies about 10.028 from the center.
    text.setTextSize(0.0);
    drawn = draw();
    ASSERT_EQ(drawn.size(), 1u);
    // Drawn 2.5 high, 1.5 wide.
    EXPECT_NEAR(drawn[0].position.distanceTo(KtGePoint3d::kOrigin), std::sqrt(0.75 * 0.75 + 100.0),
                1e-9);

    text.setText(L"");
    EXPECT_TRUE(draw().empty());
}

TEST_F(KtDbArcAlignedTextDrawTest, ShapeFontNamesGetTheirExtension)
{
    // The extension is added unless the name already ends in it, and the comparison minds case:
    // "TXT.SHX" gets a second one. An empty name still becomes ".shx".
    const std::pair<const wchar_t *, const wchar_t *> cases[] = {
            {L"txt", L"txt.shx"},
            {L"gdt.shx", L"gdt.shx"},
            {L"", L".shx"},
            {L"TXT.SHX", L"TXT.SHX.shx"},
    };
    KtDbArcAlignedTextImp *imp = arcTextImp(text);
    // The flag is added with OR so that the other flag bits stay as they were.
    imp->m_flags |= KtDbArcAlignedTextImp::kShxFontFlag;
    for (const auto &c : cases) {
        imp->m_fontName = c.first;
        const std::vector<ArcTextDrawnText> drawn = draw();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0].fileName, c.second);
    }
}

TEST_F(KtDbArcAlignedTextDrawTest, UnderlineIsOnePieceUnderEachCharacter)
{
    text.setUnderlined(true);
    const std::vector<ArcTextDrawnText> drawn = draw();
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(polylines.size(), 2u);
    // Pieces and characters are matched by index, so the underlines must be recorded in the same
    // order as the texts. Each piece has to start straight across from its character's start,
    // which the zero dot product checks.
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(polylines[i].size(), 2u);
        // A shape-font box: as wide as the character, 0.2 below its baseline.
        EXPECT_NEAR(polylines[i][0].distanceTo(polylines[i][1]), 0.6, 1e-9);
        const KtGeVector3d along = drawn[i].direction.normal();
        const KtGeVector3d down = polylines[i][0] - drawn[i].position;
        EXPECT_NEAR(down.length(), 0.2, 1e-9);
        EXPECT_NEAR(down.dotProduct(along), 0.0, 1e-9);
    }
}

// Angles far out of range or not numbers once kept the loops that add whole turns going for
// ever, and spacing wider than the circle fed asin a value above 1.
TEST_F(KtDbArcAlignedTextDrawTest, HugeAndNanAnglesAndWideSpacingEndWithFiniteCharacters)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Near 1e300 neighbouring doubles lie much further apart than a full turn, so adding 2 pi
    // changes nothing, and a comparison with NaN is false. A loop that waits for such an angle to
    // come into range would not end; here, returning at all is the main result.
    for (const double end : {-1e300, nan, 1e300}) {
        text.setEndAngle(end);
        text.setAlignment(kArcTextCenter);
        (void)draw();
        (void)grips();
        KtArray<int> indices;
        indices.append(0);
        text.setAlignment(kArcTextLeft);
        EXPECT_EQ(text.moveGripPointsAt(indices, KtGeVector3d(0.0, 1.0, 0.0)), Tavo::eOk);
        // Clears what the drag may have put into the left offset, so that the next angle starts
        // from the same state.
        text.setLeftOffset(0.0);
    }
    text.setEndAngle(M_PI);
    text.setAlignment(kArcTextRight);
    // A spacing of 100 is longer than the circle's diameter of 20, so no chord can span it. The
    // end angle was made finite again before this, which leaves the spacing as the only extreme
    // value.
    text.setCharSpacing(100.0);
    for (const ArcTextDrawnText &one : draw()) {
        EXPECT_TRUE(std::isfinite(one.position.x) && std::isfinite(one.position.y));
        EXPECT_TRUE(std::isfinite(one.direction.x) && std::isfinite(one.direction.y));
    }
}

TEST_F(KtDbArcAlignedTextDrawTest, GripsAndSnapsFollowTheAlignment)
{
    // The center (1, 2) plus 10 units at 90, 0 and 180 degrees gives the middle, start and end
    // points.
    const KtGePoint3d middle(1.0, 12.0, 0.0);
    const KtGePoint3d start(11.0, 2.0, 0.0);
    const KtGePoint3d end(-9.0, 2.0, 0.0);

    struct Case
    {
        short alignment;
        std::vector<KtGePoint3d> grips;
        std::vector<KtGePoint3d> endSnaps;
    };

    // Fit text (1) has three grips in the order middle, start, end. The alignments 2 to 4 have
    // one, at the place the text hangs from, and the unknown value 7 has none. Only fit text
    // offers end snaps.
    const Case cases[] = {
            {1, {middle, start, end}, {start, end}},
            {2, {end}, {}},
            {3, {start}, {}},
            {4, {middle}, {}},
            {7, {}, {}},
    };
    KtDbArcAlignedTextImp *imp = arcTextImp(text);
    for (const Case &c : cases) {
        // The field is written directly so that a number outside the named alignments, here 7, can
        // be tried as well.
        imp->m_alignment = static_cast<std::uint16_t>(c.alignment);
        const KtArray<KtGePoint3d> points = grips();
        ASSERT_EQ(points.length(), static_cast<int>(c.grips.size())) << c.alignment;
        for (int i = 0; i < points.length(); ++i)
            EXPECT_TRUE(points[i].isEqualTo(c.grips[std::size_t(i)])) << c.alignment << " " << i;

        const auto snaps = [&](KtDb::OsnapMode mode) {
            KtArray<KtGePoint3d> found;
            KtArray<int> ids;
            EXPECT_EQ(text.getOsnapPoints(mode, 0, KtGePoint3d::kOrigin, KtGePoint3d::kOrigin,
                                          KtGeMatrix3d::kIdentity, found, ids),
                      Tavo::eOk);
            return std::vector<KtGePoint3d>(found.asArrayPtr(),
                                            found.asArrayPtr() + found.length());
        };
        const std::vector<KtGePoint3d> ends = snaps(KtDb::kOsModeEnd);
        ASSERT_EQ(ends.size(), c.endSnaps.size()) << c.alignment;
        for (std::size_t i = 0; i < ends.size(); ++i)
            EXPECT_TRUE(ends[i].isEqualTo(c.endSnaps[i]));
        // Middle and insertion snaps yield one point when there is a grip and none otherwise. The
        // offset of 0 for an empty list keeps the iterator from running past the end.
        const std::vector<KtGePoint3d> first(c.grips.begin(),
                                             c.grips.begin() + (c.grips.empty() ? 0 : 1));
        EXPECT_EQ(snaps(KtDb::kOsModeMid).size(), first.size());
        EXPECT_EQ(snaps(KtDb::kOsModeIns).size(), first.size());
        // The center snap does not depend on the alignment: it is found even for 7, where there
        // are no grips.
        const std::vector<KtGePoint3d> centre = snaps(KtDb::kOsModeCen);
        ASSERT_EQ(centre.size(), 1u);
        EXPECT_TRUE(centre[0].isEqualTo(KtGePoint3d(1.0, 2.0, 0.0)));
        EXPECT_TRUE(snaps(KtDb::kOsModeQuad).empty());
    }

    // Inward text lifts the band by its size.
    imp->m_alignment = 4;
    text.setDir(kArcTextInward);
    ASSERT_EQ(grips().length(), 1);
    EXPECT_TRUE(grips()[0].isEqualTo(KtGePoint3d(1.0, 13.0, 0.0)));
    KtArray<KtGePoint3d> none;
    EXPECT_EQ(text.getStretchPoints(none), Tavo::eNotApplicable);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(KtDbArcAlignedTextDrawTest, DraggingGripsMovesTheBandOrTheOffsets)
{
    KtArray<int> one;
    one.append(0);
    // An empty index list and a zero displacement are both refused with an error, not treated as a
    // move that changes nothing.
    EXPECT_EQ(text.moveGripPointsAt(KtArray<int>(), KtGeVector3d(1.0, 0.0, 0.0)),
              Tavo::eInvalidInput);
    EXPECT_EQ(text.moveGripPointsAt(one, KtGeVector3d::kIdentity), Tavo::eInvalidInput);

    // The middle grip outward by 1, then across the center.
    ASSERT_EQ(text.moveGripPointsAt(one, KtGeVector3d(0.0, 1.0, 0.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.offsetFromArc(), 1.0);
    EXPECT_EQ(arcTextImp(text)->side(), 1);
    text.setOffsetFromArc(0.0);
    // The grip goes from (1, 12) to (1, -3), which is 5 from the center. That is inside the arc,
    // so the side becomes 2, and the offset is 10 - 5 less the text size of 1, giving 4. Only the
    // distance counts, not the crossing of the center.
    ASSERT_EQ(text.moveGripPointsAt(one, KtGeVector3d(0.0, -15.0, 0.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.offsetFromArc(), 4.0);
    EXPECT_EQ(arcTextImp(text)->side(), 2);
    text.setOffsetFromArc(0.0);
    // The offset and the side are both put back, so the start grip drags below again work on the
    // circle of radius 10.
    arcTextImp(text)->setSide(1);

    // The start grip to 45 degrees, then past the end angle.
    KtArray<int> startGrip;
    startGrip.append(1);
    const KtGePoint3d at45(1.0 + 10.0 * std::cos(M_PI / 4), 2.0 + 10.0 * std::sin(M_PI / 4), 0.0);
    ASSERT_EQ(text.moveGripPointsAt(startGrip, at45 - KtGePoint3d(11.0, 2.0, 0.0)), Tavo::eOk);
    // The right offset is a length along the arc, not an angle: 10 * pi/4, about 7.854.
    EXPECT_NEAR(text.rightOffset(), 10.0 * M_PI / 4, 1e-9);
    // This drag ends below the center, outside the span from 0 to pi. The offset drops to 0
    // instead of turning negative or growing past the end.
    ASSERT_EQ(text.moveGripPointsAt(startGrip, KtGeVector3d(-10.0, -15.0, 0.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.rightOffset(), 0.0);

    // Two grips move the whole text, as stretching does.
    KtArray<int> two;
    two.append(1);
    two.append(2);
    ASSERT_EQ(text.moveGripPointsAt(two, KtGeVector3d(3.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_TRUE(text.center().isEqualTo(KtGePoint3d(4.0, 2.0, 0.0)));
    // Moving by stretch indices works although getStretchPoints offers no points. The shift of -3
    // also undoes the grip move before it.
    ASSERT_EQ(text.moveStretchPointsAt(two, KtGeVector3d(-3.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_TRUE(text.center().isEqualTo(KtGePoint3d(1.0, 2.0, 0.0)));
}

TEST_F(KtDbArcAlignedTextDrawTest, ScalingKeepsTheOffsetsAndMirroringExchangesTheAngles)
{
    text.setOffsetFromArc(0.5);
    text.setLeftOffset(0.25);
    text.setRightOffset(0.75);
    text.setCharSpacing(0.1);
    KtGeMatrix3d stretch;
    // Doubling x alone would turn the circle into an ellipse. The transformation is refused, and
    // the radius stays at 10.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(text.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_DOUBLE_EQ(text.radius(), 10.0);

    // The scaling is about the origin, so the center moves from (1, 2) to (2, 4). Radius and text
    // size double, while the three offsets and the character spacing keep their lengths.
    ASSERT_EQ(text.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.radius(), 20.0);
    EXPECT_DOUBLE_EQ(text.textSize(), 2.0);
    EXPECT_DOUBLE_EQ(text.offsetFromArc(), 0.5);
    EXPECT_DOUBLE_EQ(text.leftOffset(), 0.25);
    EXPECT_DOUBLE_EQ(text.rightOffset(), 0.75);
    EXPECT_DOUBLE_EQ(text.charSpacing(), 0.1);
    EXPECT_TRUE(text.center().isEqualTo(KtGePoint3d(2.0, 4.0, 0.0)));
    EXPECT_NEAR(text.startAngle(), 0.0, 1e-9);
    EXPECT_NEAR(text.endAngle(), M_PI, 1e-9);

    // A quarter turn about the center turns both angles with it.
    ASSERT_EQ(text.transformBy(KtGeMatrix3d::rotation(M_PI / 2.0, KtGeVector3d::kZAxis,
                                                      KtGePoint3d(2.0, 4.0, 0.0))),
              Tavo::eOk);
    EXPECT_TRUE(text.center().isEqualTo(KtGePoint3d(2.0, 4.0, 0.0)));
    EXPECT_NEAR(text.startAngle(), M_PI / 2.0, 1e-9);
    EXPECT_NEAR(text.endAngle(), 3.0 * M_PI / 2.0, 1e-9);
    EXPECT_EQ(text.order(), 0);

    // The mirror about the vertical line through the center, in a drawing with MIRRTEXT off
    // and then on.
    KtDbObjectId id;
    // A separate text is added to the database here because the mirroring depends on the drawing's
    // MIRRTEXT setting. From then on the database owns it, so it is closed at the end and not
    // deleted.
    auto *owned = new KtDbArcAlignedText;
    owned->setCenter(KtGePoint3d(0.0, 0.0, 0.0));
    owned->setRadius(10.0);
    owned->setEndAngle(M_PI / 2.0);
    ASSERT_EQ(db->addKtDbObject(id, owned), Tavo::eOk);
    const KtGeMatrix3d mirror =
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    // The angles are set anew each round because the mirror has already moved them. The order is
    // not, so the round with MIRRTEXT off has to come first, while the order is still 0.
    for (const bool mirrtext : {false, true}) {
        ASSERT_EQ(db->setMirrtext(mirrtext), Tavo::eOk);
        owned->setStartAngle(0.0);
        owned->setEndAngle(M_PI / 2.0);
        ASSERT_EQ(owned->transformBy(mirror), Tavo::eOk);
        // The mirror maps an angle a to pi - a and reverses the sense of rotation, so the ends
        // change places: the new start is pi - pi/2 = pi/2 and the new end is pi - 0 = pi. Without
        // the exchange the text would span three quarters of the circle.
        EXPECT_NEAR(owned->startAngle(), M_PI / 2.0, 1e-9);
        EXPECT_NEAR(owned->endAngle(), M_PI, 1e-9);
        EXPECT_EQ(owned->order(), mirrtext ? 1 : 0);
    }
    (void)owned->close();
}

TEST_F(KtDbArcAlignedTextDrawTest, ExplodeGivesCentredCharacterTextsOnly)
{
    // The current hooks are copied before the explode start-up and put back right after the
    // explode. This happens ahead of the first ASSERT, because a failing one leaves the test at
    // once and later tests would run with the wrong hooks.
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::current();
    ktgiExplodeStartUp();
    // Underlining is on to show that it adds no pieces: two characters still give two texts.
    text.setUnderlined(true);
    (void)draw();
    KtArray<KtRxObject *> pieces;
    const Tavo::ErrorStatus status = text.explode(pieces);
    (void)PvDbEntityDrawHooks::install(&former);
    ASSERT_EQ(status, Tavo::eOk);
    ASSERT_EQ(pieces.length(), 2);
    std::vector<std::wstring> messages;
    for (int i = 0; i < pieces.length(); ++i) {
        auto *piece = KtDbText::cast(pieces[i]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->horizontalMode(), KtDb::kTextCenter);
        KtDbExtents box;
        ASSERT_EQ(piece->getGeomExtents(box), Tavo::eOk);
        // The alignment point must lie half the diagonal of the piece's extents away from its
        // position, which puts it at the middle of the character's box.
        const KtGeVector3d half = (box.maxPoint() - box.minPoint()) / 2.0;
        EXPECT_NEAR(piece->alignmentPoint().distanceTo(piece->position() + half), 0.0, 1e-6);
        messages.emplace_back(piece->textStringConst());
        // The pieces belong to the caller. The message is copied into the vector first, so it
        // outlives the piece.
        delete pieces[i];
    }
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"A", L"B"}));
}

TEST_F(KtDbArcAlignedTextDrawTest, ListShowsEveryPropertyAndTheClassIdentifier)
{
    // Collects the listing as one string over all calls, so a label and its value are found
    // together even when they arrive in separate calls.
    class Host : public PvDbTestHost
    {
    public:
        Tavo::ErrorStatus displayString(const wchar_t *value, int length) override
        {
            shown.append(value, static_cast<std::size_t>(length));
            return Tavo::eOk;
        }

        std::wstring shown;
    } host;

    text.setAlignment(kArcTextCenter);
    text.setDir(kArcTextInward);
    (void)ktdbSetHostApplicationServices(&host);
    // The host is swapped in for this call only. It is a local object, so the fixture's host must
    // be back in place before the test can end.
    arcTextImp(text)->list();
    (void)ktdbSetHostApplicationServices(&scope.host);
    for (const wchar_t *expected :
         {L"Contents:", L"AB", L"Center point:", L"Radius:", L"Start angle:", L"End angle:",
          L"Offset from arc:", L"Right offset:", L"Left offset:", L"Text size:", L"x-Scale(width):",
          L"Char spacing:", L"Alignment:  Center", L"Text position:  On Convex Side",
          L"Text direction:  Inward from center", L"Text style:  Standard"})
        EXPECT_NE(host.shown.find(expected), std::wstring::npos) << expected;

    GUID id{};
    ASSERT_EQ(text.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x119B092Du);
    EXPECT_EQ(id.Data2, 0xDC9D);
    EXPECT_EQ(id.Data3, 0x48BD);
    EXPECT_EQ(id.Data4[0], 0x81);
    EXPECT_EQ(id.Data4[7], 0x33);
}
