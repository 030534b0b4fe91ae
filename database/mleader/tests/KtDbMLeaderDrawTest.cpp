// What a multileader hands to the drawing system: its pieces, their selection markers, the
// built-in arrowhead, and that drawing leaves the multileader as it was.

#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbLine.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMText.h"
#include "KtDbSystemInternals.h"
#include "KtGiBaseVectorizer.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

/// Keeps the polylines, polygons and texts it is handed with the selection marker each was drawn
/// under, and draws nested drawables into itself.
class MLeaderDrawRecorder : public KtGiBaseVectorizer
{
public:
    struct Piece
    {
        std::vector<KtGePoint3d> points;
        std::int64_t marker = 0;
        KtGiFillType fill = kKtGiFillNever;
        /// The text size of a text drawn with a style.
        double size = 0.0;
    };

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *,
                  std::int64_t) const override
    {
        polylines.push_back({{points, points + count}, marker(), fill()});
        return false;
    }

    bool polygon(std::uint32_t count, const KtGePoint3d *points) const override
    {
        polygons.push_back({{points, points + count}, marker(), fill()});
        return false;
    }

    bool text(const KtGePoint3d &position, const KtGeVector3d &, const KtGeVector3d &, double,
              double, double, const wchar_t *) const override
    {
        texts.push_back({{position}, marker(), fill()});
        return false;
    }

    bool text(const KtGePoint3d &position, const KtGeVector3d &, const KtGeVector3d &,
              const wchar_t *string, int length, bool, const KtGiTextStyle &style) const override
    {
        texts.push_back({{position}, marker(), fill(), style.textSize()});
        if (string)
            strings += length < 0 ? std::wstring(string) : std::wstring(string, length);
        return false;
    }

    bool draw(KtGiDrawable *drawable) const override
    {
        return drawable && drawable->worldDraw(const_cast<MLeaderDrawRecorder *>(this));
    }

    std::set<std::int64_t> markers() const
    {
        std::set<std::int64_t> all;
        for (const auto *pieces : {&polylines, &polygons, &texts})
            for (const Piece &piece : *pieces)
                all.insert(piece.marker);
        return all;
    }

    /// The polylines drawn under marker.
    std::vector<Piece> linesUnder(std::int64_t under) const
    {
        std::vector<Piece> found;
        for (const Piece &piece : polylines)
            if (piece.marker == under)
                found.push_back(piece);
        return found;
    }

    mutable std::vector<Piece> polylines;
    mutable std::vector<Piece> polygons;
    mutable std::vector<Piece> texts;
    /// The text strings drawn, one after another.
    mutable std::wstring strings;

private:
    std::int64_t marker() const { return traitsHolder().selectionMarker(); }

    KtGiFillType fill() const { return traitsHolder().fillType(); }
};

void expectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

class KtDbMLeaderDrawTest : public PvMLeaderTest
{
protected:
    void TearDown() override
    {
        delete mleader;
        PvMLeaderTest::TearDown();
    }

    /// A multileader outside the database with one leader (index 2) on the left of its text,
    /// landing at (8, 5) with a dogleg of 1 along X, and line 3 from the origin to (4, 5);
    /// arrowheads of size 1.
    void makeOneLeader(const wchar_t *contents = L"Multileader text")
    {
        mleader = makeMLeader({{2,
                                KtGePoint3d(8.0, 5.0, 0.0),
                                KtGeVector3d::kXAxis,
                                1.0,
                                {{3, {KtGePoint3d(0.0, 0.0, 0.0), KtGePoint3d(4.0, 5.0, 0.0)}}}}},
                              contents);
        context()->setArrowHeadSize(1.0);
    }

    /// A block of that name in the drawing holding one line from (-1, 0, 0) to the origin.
    KtDbObjectId addLineBlock(const wchar_t *name)
    {
        auto *line = new KtDbLine(KtGePoint3d(-1, 0, 0), KtGePoint3d(0, 0, 0));
        line->setDatabaseDefaults(db.get());
        return addBlock(name, {line});
    }

    KtDbMLeaderImp *imp() const { return pvMLeaderImp(mleader); }

    KtDbMLeaderObjectContextData *context() const { return imp()->getMleaderContextData(); }

    KtDbMLeader *mleader = nullptr;
};

TEST_F(KtDbMLeaderDrawTest, ALineWithoutArrowBlockGetsTheFilledTriangleAndStartsAtItsBase)
{
    makeOneLeader();
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));

    ASSERT_EQ(recorder.polygons.size(), 1u);
    const MLeaderDrawRecorder::Piece &arrow = recorder.polygons[0];
    EXPECT_EQ(arrow.marker, 1 + 3);
    EXPECT_EQ(arrow.fill, kKtGiFillAlways);
    ASSERT_EQ(arrow.points.size(), 3u);
    // Tip on the first vertex, one arrowhead size long along the first segment, a third wide.
    const KtGeVector3d along = (KtGePoint3d(0, 0, 0) - KtGePoint3d(4, 5, 0)).normal();
    const KtGeVector3d across = KtGeVector3d::kZAxis.crossProduct(along).normal();
    const KtGePoint3d tip(0, 0, 0);
    expectNear(arrow.points[0], tip - along + across / 6.0);
    expectNear(arrow.points[1], tip);
    expectNear(arrow.points[2], tip - along - across / 6.0);
    EXPECT_NEAR(arrow.points[0].distanceTo(arrow.points[2]), 1.0 / 3.0, 1e-9);

    // The line starts at the triangle's base midpoint and runs to the landing point.
    const std::vector<MLeaderDrawRecorder::Piece> lines = recorder.linesUnder(5001 + 3);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 3u);
    expectNear(lines[0].points[0], tip - along);
    expectNear(lines[0].points[1], KtGePoint3d(4, 5, 0));
    expectNear(lines[0].points[2], KtGePoint3d(8, 5, 0));

    // The dogleg of leader 2, from the landing point to the landing's end.
    const std::vector<MLeaderDrawRecorder::Piece> doglegs = recorder.linesUnder(10001 + 2);
    ASSERT_EQ(doglegs.size(), 1u);
    expectNear(doglegs[0].points[0], KtGePoint3d(8, 5, 0));
    expectNear(doglegs[0].points[1], KtGePoint3d(9, 5, 0));

    // The MText under its own marker.
    EXPECT_EQ(recorder.markers(), (std::set<std::int64_t>{4, 5004, 10003, 15001}));
}

TEST_F(KtDbMLeaderDrawTest, ABlockArrowheadIsDrawnAtTheTipAndAZeroLengthOneLeavesTheLineThere)
{
    const KtDbObjectId dot = addLineBlock(L"_Dot");
    const KtDbObjectId oblique = addLineBlock(L"_Oblique");
    makeOneLeader();
    const KtGeVector3d along = (KtGePoint3d(0, 0, 0) - KtGePoint3d(4, 5, 0)).normal();

    const struct
    {
        const char *name;
        KtDbObjectId block;
        KtGePoint3d start;
    } cases[] = {
            {"a dot sits one size back from the tip", dot, KtGePoint3d(0, 0, 0) - along},
            {"an oblique stroke has no length", oblique, KtGePoint3d(0, 0, 0)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The line's own entry wins over the multileader's arrowhead.
        imp()->m_arrowSymbolId = KtDbObjectId();
        imp()->m_arrowHeads[3].arrowHeadId = c.block;
        MLeaderDrawRecorder recorder;
        EXPECT_TRUE(mleader->worldDraw(&recorder));
        EXPECT_TRUE(recorder.polygons.empty()) << "no built-in triangle";
        const std::vector<MLeaderDrawRecorder::Piece> arrow = recorder.linesUnder(4);
        ASSERT_FALSE(arrow.empty()) << "the block's line is drawn under the arrowhead's marker";
        const std::vector<MLeaderDrawRecorder::Piece> lines = recorder.linesUnder(5004);
        ASSERT_EQ(lines.size(), 1u);
        expectNear(lines[0].points[0], c.start);
    }
}

TEST_F(KtDbMLeaderDrawTest, InvisibleLeaderLinesLeaveOnlyTheContent)
{
    makeOneLeader();
    imp()->m_leaderLineType = KtDbMLeaderStyle::kLeaderInvisible;
    imp()->m_enableFrameText = true;
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    EXPECT_EQ(recorder.markers(), (std::set<std::int64_t>{15001}));
    EXPECT_FALSE(recorder.texts.empty());
}

TEST_F(KtDbMLeaderDrawTest, AShortFirstSegmentGetsNoArrowhead)
{
    makeOneLeader();
    // The first segment is 6.4 long: an arrowhead above 3.2 leaves it without one.
    context()->setArrowHeadSize(3.3);
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    EXPECT_TRUE(recorder.polygons.empty());
    const std::vector<MLeaderDrawRecorder::Piece> lines = recorder.linesUnder(5004);
    ASSERT_EQ(lines.size(), 1u);
    expectNear(lines[0].points[0], KtGePoint3d(0, 0, 0));

    context()->setArrowHeadSize(3.1);
    MLeaderDrawRecorder longer;
    EXPECT_TRUE(mleader->worldDraw(&longer));
    EXPECT_EQ(longer.polygons.size(), 1u);
}

TEST_F(KtDbMLeaderDrawTest, ASplineLeaderDrawsNoDoglegAndEndsAtTheLandingsEnd)
{
    makeOneLeader();
    imp()->m_leaderLineType = KtDbMLeaderStyle::kLeaderSpline;
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    EXPECT_TRUE(recorder.linesUnder(10003).empty());
    const std::vector<MLeaderDrawRecorder::Piece> curve = recorder.linesUnder(5004);
    ASSERT_FALSE(curve.empty());
    expectNear(curve.back().points.back(), KtGePoint3d(9, 5, 0));
}

TEST_F(KtDbMLeaderDrawTest, BreaksCutTheLineAndTheDogleg)
{
    makeOneLeader();
    ML_LeaderRoot *root = (*context()->LeaderRootPtr())[0];
    root->breaks.push_back({KtGePoint3d(8.25, 5, 0), KtGePoint3d(8.5, 5, 0)});
    root->leaderLines[0]->breaks[0].push_back({KtGePoint3d(2, 2.5, 0), KtGePoint3d(3, 3.75, 0)});
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    const std::vector<MLeaderDrawRecorder::Piece> lines = recorder.linesUnder(5004);
    ASSERT_EQ(lines.size(), 2u);
    expectNear(lines[0].points.back(), KtGePoint3d(2, 2.5, 0));
    expectNear(lines[1].points.front(), KtGePoint3d(3, 3.75, 0));
    const std::vector<MLeaderDrawRecorder::Piece> doglegs = recorder.linesUnder(10003);
    ASSERT_EQ(doglegs.size(), 2u);
    expectNear(doglegs[0].points[1], KtGePoint3d(8.25, 5, 0));
    expectNear(doglegs[1].points[0], KtGePoint3d(8.5, 5, 0));
}

TEST_F(KtDbMLeaderDrawTest, NoDrawAndANullLineListAreTakenQuietly)
{
    makeOneLeader();
    EXPECT_TRUE(mleader->worldDraw(nullptr));
    ML_LeaderRoot *root = (*context()->LeaderRootPtr())[0];
    // A line without vertices has no tip: it draws neither arrowhead nor line.
    root->leaderLines[0]->points.setLogicalLength(0);
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    EXPECT_EQ(recorder.markers(), (std::set<std::int64_t>{10003, 15001}));
}

TEST_F(KtDbMLeaderDrawTest, TheFrameClosesAroundTheTextUnderTheUnderlineMarker)
{
    makeOneLeader();
    imp()->m_enableFrameText = true;
    context()->setLandingGap(0.5);
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    const std::vector<MLeaderDrawRecorder::Piece> frame = recorder.linesUnder(15002);
    ASSERT_EQ(frame.size(), 1u);
    ASSERT_EQ(frame[0].points.size(), 5u);
    expectNear(frame[0].points[4], frame[0].points[0]);
    // An alignment outside left, centre and right draws none.
    context()->setTextAlignmentType(static_cast<KtDbMLeaderStyle::TextAlignmentType>(3));
    MLeaderDrawRecorder unknown;
    EXPECT_TRUE(mleader->worldDraw(&unknown));
    EXPECT_TRUE(unknown.linesUnder(15002).empty());
}

// The frame is the box of the text as drawn, its lines as many as the paragraphs and the
// wrapping at the defined width make them, widened above and below by the landing gap, or by a
// tenth of the text height where the leader attaches to the top or bottom; a text without a
// height of its own is drawn one unit high and framed at that height.
TEST_F(KtDbMLeaderDrawTest, TheFrameEnclosesItsTextAsDrawnByItsMarginAboveAndBelow)
{
    const struct
    {
        const char *name;
        const wchar_t *contents;
        double width;
        double height;
        bool vertical;
        double gap;
        double margin;
        std::size_t lines;
    } cases[] = {
            {"one line", L"FRAMED", 0.0, 8.0, false, 2.0, 2.0, 1},
            {"three paragraphs", L"FIRST\\PSECOND\\PTHIRD", 0.0, 8.0, false, 2.0, 2.0, 3},
            {"wrapped at its width", L"A LONG TEXT THAT WRAPS AT ITS WIDTH", 60.0, 8.0, false, 2.5,
             2.5, 4},
            {"without a height", L"FIRST\\PSECOND\\PTHIRD", 0.0, 0.0, false, 0.25, 0.25, 3},
            {"attached at the top", L"FIRST\\PSECOND\\PTHIRD", 0.0, 8.0, true, 2.0, 0.8, 3},
            {"attached at the top without a height", L"FIRST\\PSECOND\\PTHIRD", 0.0, 0.0, true, 2.0,
             0.0, 3},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeOneLeader(c.contents);
        imp()->m_enableFrameText = true;
        KtDbMText *mtext = context()->mtext();
        ASSERT_EQ(mtext->setTextHeight(c.height), Tavo::eOk);
        ASSERT_EQ(mtext->setWidth(c.width), Tavo::eOk);
        ASSERT_EQ(context()->setTextHeight(false, c.height), Tavo::eOk);
        context()->setLandingGap(c.gap);
        if (c.vertical)
            (*context()->LeaderRootPtr())[0]->attachmentDirection = 1;
        MLeaderDrawRecorder recorder;
        EXPECT_TRUE(mleader->worldDraw(&recorder));
        delete mleader;
        mleader = nullptr;

        const std::vector<MLeaderDrawRecorder::Piece> frame = recorder.linesUnder(15002);
        ASSERT_EQ(frame.size(), 1u);
        ASSERT_EQ(frame[0].points.size(), 5u);
        double frameTop = -1e300;
        double frameBottom = 1e300;
        for (const KtGePoint3d &p : frame[0].points) {
            frameTop = std::max(frameTop, p.y);
            frameBottom = std::min(frameBottom, p.y);
        }
        // Each line is drawn as one text: its top is the baseline plus the text size.
        std::set<double> baselines;
        double textTop = -1e300;
        for (const MLeaderDrawRecorder::Piece &text : recorder.texts) {
            ASSERT_EQ(text.marker, 15001);
            baselines.insert(text.points[0].y);
            textTop = std::max(textTop, text.points[0].y + text.size);
        }
        ASSERT_EQ(baselines.size(), c.lines);
        EXPECT_NEAR(frameTop - textTop, c.margin, 1e-9);
        EXPECT_NEAR(*baselines.begin() - frameBottom, c.margin, 1e-9);
    }
}

TEST_F(KtDbMLeaderDrawTest, DrawingLeavesTheContentAsItWas)
{
    makeOneLeader();
    KtDbMText *mtext = context()->mtext();
    ASSERT_EQ(mtext->setTextHeight(0.0), Tavo::eOk);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    imp()->m_textColor = red;
    const KtCmColor before = mtext->color();
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    EXPECT_FALSE(recorder.texts.empty());
    EXPECT_TRUE(mtext->color() == before);
    EXPECT_EQ(mtext->textHeight(), 0.0);
    EXPECT_EQ(context()->mtext(), mtext);
}

TEST_F(KtDbMLeaderDrawTest, WithoutACurrentContextNothingIsDrawnAndTheDrawSucceeds)
{
    makeOneLeader();
    KtDbMLeaderImp *data = imp();
    delete data->m_mleaderContextData;
    data->m_mleaderContextData = nullptr;
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    EXPECT_TRUE(recorder.markers().empty());
}

TEST_F(KtDbMLeaderDrawTest, AReadOpenMultileaderShowsItsFieldsValueAndKeepsItsOwnText)
{
    const KtDbObjectId id = addSimpleMLeader();
    KtDbMLeader *posted = openMLeader(id, KtDb::kForWrite);
    ASSERT_NE(posted, nullptr);
    auto *field = new KtDbField;
    ASSERT_EQ(field->setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
    static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field))->m_valueText =
            L"plan.dxf";
    KtDbObjectId fieldId;
    ASSERT_EQ(posted->setField(L"TEXT", field, fieldId), Tavo::eOk);
    ASSERT_EQ(field->close(), Tavo::eOk);
    ASSERT_EQ(posted->close(), Tavo::eOk);

    KtDbMLeader *shown = openMLeader(id, KtDb::kForRead);
    ASSERT_NE(shown, nullptr);
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(shown->worldDraw(&recorder));
    EXPECT_NE(recorder.strings.find(L"plan.dxf"), std::wstring::npos) << "the field's value";
    const KtDbMText *mtext = pvMLeaderImp(shown)->getMleaderContextData()->mtext();
    ASSERT_NE(mtext, nullptr);
    wchar_t *contents = mtext->contents();
    EXPECT_EQ(std::wstring(contents ? contents : L""), L"Multileader text");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    KtDbObjectId kept;
    EXPECT_EQ(shown->getField(L"TEXT", kept), Tavo::eOk);
    EXPECT_EQ(kept, fieldId);
    EXPECT_EQ(shown->close(), Tavo::eOk);
}

TEST_F(KtDbMLeaderDrawTest, BlockContentDrawsItsAttributeValuesWithoutStoringThem)
{
    // A block of a line and a non-constant attribute definition.
    auto *definition = new KtDbAttributeDefinition(KtGePoint3d(0, 0, 0), L"A-1", L"TAG", L"Tag?");
    definition->setDatabaseDefaults(db.get());
    ASSERT_EQ(definition->setHeight(1.0), Tavo::eOk);
    std::vector<KtDbObjectId> ids;
    const KtDbObjectId blockId = addBlock(L"PvTag", {definition}, &ids);
    ASSERT_EQ(ids.size(), 1u);
    const KtDbObjectId definitionId = ids[0];

    makeOneLeader(nullptr);
    imp()->m_contentType = KtDbMLeaderStyle::kContentBlock;
    imp()->m_blockContentId = blockId;
    ASSERT_EQ(context()->setBlockRef(new KtDbBlockReference(KtGePoint3d(10, 5, 0), blockId)),
              Tavo::eOk);
    MLeaderDrawRecorder recorder;
    EXPECT_TRUE(mleader->worldDraw(&recorder));
    const std::set<std::int64_t> markers = recorder.markers();
    EXPECT_EQ(markers.count(15004), 1u) << "the block content is drawn";
    // A single-line value draws as the attribute itself, under the block content's marker.
    EXPECT_NE(recorder.strings.find(L"A-1"), std::wstring::npos) << "the attribute's value";
    EXPECT_EQ(imp()->m_blockLabels.length(), 0) << "a draw stores no attribute values";

    // Rebuilt on purpose, the values are stored, numbered from 1 among the block's definitions.
    imp()->setBlockRefAttributes();
    ASSERT_EQ(imp()->m_blockLabels.length(), 1);
    const ML_Label *label = imp()->m_blockLabels[0];
    EXPECT_EQ(label->attDefId, definitionId);
    EXPECT_EQ(label->uiIndex, 1);
    EXPECT_EQ(std::wstring(label->text ? label->text : L""), L"A-1");
    MLeaderDrawRecorder again;
    EXPECT_TRUE(mleader->worldDraw(&again));
    EXPECT_EQ(again.markers(), markers) << "stored or made for the draw, the same pieces";

    // Posted and open for read, the multileader keeps its values as they are.
    delete imp()->m_blockLabels[0];
    imp()->m_blockLabels.setLogicalLength(0);
    const KtDbObjectId id = appendToModelSpace(mleader);
    mleader = nullptr;
    KtDbMLeader *shown = openMLeader(id, KtDb::kForRead);
    ASSERT_NE(shown, nullptr);
    pvMLeaderImp(shown)->setBlockRefAttributes();
    EXPECT_EQ(pvMLeaderImp(shown)->m_blockLabels.length(), 0);
    EXPECT_EQ(shown->close(), Tavo::eOk);
}

} // namespace

namespace {

TEST_F(KtDbMLeaderDrawTest, AnnotationScalingIsKeptAndNeedsADrawingToSwitchOn)
{
    auto *loose = new KtDbMLeader;
    // Outside a drawing there is no current annotation scale to make the scale's data for.
    const Tavo::ErrorStatus on = loose->setEnableAnnotationScale(true);
    EXPECT_EQ(on, Tavo::eNoDatabase);
    EXPECT_TRUE(loose->enableAnnotationScale());
    EXPECT_EQ(loose->setEnableAnnotationScale(false), Tavo::eOk);
    EXPECT_FALSE(loose->enableAnnotationScale());
    delete loose;

    const KtDbObjectId id = addSimpleMLeader();
    KtDbMLeader *posted = openMLeader(id, KtDb::kForWrite);
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->setEnableAnnotationScale(true), Tavo::eOk);
    EXPECT_TRUE(posted->enableAnnotationScale());
    ASSERT_EQ(posted->close(), Tavo::eOk);
}

} // namespace
