// Leaders, leader lines, vertices and leader-line properties of a multileader as a caller
// builds and edits them.

#include "KtDbBlockTableRecord.h"
#include "PvMLeaderTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// Copying into a std::vector lets EXPECT_EQ compare the result with a braced list and print both
// sides when they differ. The element order is kept, so every comparison made through this helper
// checks the order as well as the contents.
std::vector<int> mleaderEditIndexes(const KtArray<int> &indexes)
{
    return std::vector<int>(indexes.begin(), indexes.end());
}

// EXPECT_EQ is used because the ASSERT macros return without a value and so cannot stand in a
// function that returns one. If the call fails, the failure is recorded and whatever the array
// holds is still returned.
std::vector<int> mleaderEditLeaderIndexes(const KtDbMLeader &mleader)
{
    KtArray<int> indexes;
    EXPECT_EQ(mleader.getLeaderIndexes(indexes), Tavo::eOk);
    return mleaderEditIndexes(indexes);
}

using KtDbMLeaderEditTest = PvMLeaderTest;

} // namespace

// The index of a leader and its place in the list are separate things: a freed index is handed out
// again, while the list keeps the order in which the leaders were added.
TEST_F(KtDbMLeaderEditTest, FreedLeaderIndexesAreReusedAndNewLeadersGoLast)
{
    // The caller owns the multileader that makeMLeader returns, so it goes straight into a
    // unique_ptr. An empty list gives one without leaders, which is why the first index handed out
    // is 0.
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    for (int expected = 0; expected < 3; ++expected) {
        int index = -1;
        ASSERT_EQ(mleader->addLeader(index), Tavo::eOk);
        EXPECT_EQ(index, expected);
    }
    EXPECT_EQ(mleaderEditLeaderIndexes(*mleader), (std::vector<int>{0, 1, 2}));
    // Removing the middle leader leaves a gap at 1. Leaders 0 and 2 keep their numbers, so indexes
    // a caller already holds stay valid.
    ASSERT_EQ(mleader->removeLeader(1), Tavo::eOk);
    EXPECT_EQ(mleaderEditLeaderIndexes(*mleader), (std::vector<int>{0, 2}));
    int index = -1;
    ASSERT_EQ(mleader->addLeader(index), Tavo::eOk);
    EXPECT_EQ(index, 1);
    // The reused index 1 stands at the end, not between 0 and 2. Code that needs ascending indexes
    // has to sort this list.
    EXPECT_EQ(mleaderEditLeaderIndexes(*mleader), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(mleader->numLeaders(), 3);
    // Index 1 exists for the first call and is gone for the second. A small index without a leader
    // gives eInvalidInput here, unlike index 5000, which the same method refuses with
    // eInvalidIndex.
    EXPECT_EQ(mleader->removeLeader(1), Tavo::eOk);
    EXPECT_EQ(mleader->removeLeader(1), Tavo::eInvalidInput);
}

// Line indexes are numbered across the whole multileader, not per leader. A line index alone
// therefore identifies one line, and the vertex and property methods take no leader index beside
// it.
TEST_F(KtDbMLeaderEditTest, LeaderLinesTakeTheLowestFreeIndexAcrossLeaders)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    int first = -1;
    int second = -1;
    ASSERT_EQ(mleader->addLeader(first), Tavo::eOk);
    ASSERT_EQ(mleader->addLeader(second), Tavo::eOk);
    int line = -1;
    // The lines go to the first, second and first leader in turn and get 0, 1 and 2. Numbering per
    // leader would have given 0, 0 and 1.
    ASSERT_EQ(mleader->addLeaderLine(first, line), Tavo::eOk);
    EXPECT_EQ(line, 0);
    ASSERT_EQ(mleader->addLeaderLine(second, line), Tavo::eOk);
    EXPECT_EQ(line, 1);
    ASSERT_EQ(mleader->addLeaderLine(first, line), Tavo::eOk);
    EXPECT_EQ(line, 2);

    KtArray<int> lines;
    ASSERT_EQ(mleader->getLeaderLineIndexes(lines), Tavo::eOk);
    // The full list goes leader by leader: the first contributes 0 and 2, then the second
    // contributes 1. It is sorted neither by index nor by time of creation.
    EXPECT_EQ(mleaderEditIndexes(lines), (std::vector<int>{0, 2, 1}));
    // Emptying the array first keeps the next expectation independent of whether the getter
    // appends to its argument or replaces it.
    lines.setLogicalLength(0);
    ASSERT_EQ(mleader->getLeaderLineIndexes(first, lines), Tavo::eOk);
    EXPECT_EQ(mleaderEditIndexes(lines), (std::vector<int>{0, 2}));
    int leader = -1;
    ASSERT_EQ(mleader->getLeaderIndex(1, leader), Tavo::eOk);
    EXPECT_EQ(leader, second);
    // A line of no leader leaves the answer as it was.
    leader = 42;
    ASSERT_EQ(mleader->getLeaderIndex(7, leader), Tavo::eOk);
    EXPECT_EQ(leader, 42);

    // A missing leader gets no line, and the index it would have had stays free.
    EXPECT_EQ(mleader->addLeaderLine(9, line), Tavo::eNullPtr);
    ASSERT_EQ(mleader->addLeaderLine(second, line), Tavo::eOk);
    EXPECT_EQ(line, 3);
}

// Index 5000 is judged by its size, apart from whether such a leader or line exists. For smaller
// missing indexes some of these methods answer differently: getLeaderIndex(7) gives eOk, while
// removeLeader and setDoglegDirection give eInvalidInput.
TEST_F(KtDbMLeaderEditTest, IndexFiveThousandIsRefused)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}}));
    KtDbMLeader &m = *mleader;
    KtGePoint3d point;
    KtGeVector3d vector;
    KtArray<int> indexes;
    int n = 0;
    double length = 0.0;
    KtDbMLeaderStyle::LeaderType type = KtDbMLeaderStyle::kLeaderStraight;

    // The methods under test have different signatures, so each call is wrapped in a std::function
    // without arguments. The lambdas capture by reference, which means the locals they use must be
    // declared before the table and outlive the loop that runs it.
    struct Case
    {
        const char *name;
        std::function<Tavo::ErrorStatus()> call;
    };

    const Case cases[] = {
            {"removeLeader", [&] { return m.removeLeader(5000); }},
            {"getLeaderIndex", [&] { return m.getLeaderIndex(5000, n); }},
            {"getLeaderLineIndexes", [&] { return m.getLeaderLineIndexes(5000, indexes); }},
            {"setDoglegDirection",
             [&] { return m.setDoglegDirection(5000, KtGeVector3d::kXAxis); }},
            {"getDoglegDirection", [&] { return m.getDoglegDirection(5000, vector); }},
            {"numVertices", [&] { return m.numVertices(5000, n); }},
            {"getVertex", [&] { return m.getVertex(5000, 0, point); }},
            {"setVertex", [&] { return m.setVertex(5000, 0, point); }},
            {"getFirstVertex", [&] { return m.getFirstVertex(5000, point); }},
            {"setFirstVertex", [&] { return m.setFirstVertex(5000, point); }},
            {"getLastVertex", [&] { return m.getLastVertex(5000, point); }},
            {"setLastVertex", [&] { return m.setLastVertex(5000, point); }},
            {"addFirstVertex", [&] { return m.addFirstVertex(5000, point); }},
            {"removeFirstVertex", [&] { return m.removeFirstVertex(5000); }},
            {"addLastVertex", [&] { return m.addLastVertex(5000, point); }},
            {"removeLastVertex", [&] { return m.removeLastVertex(5000); }},
            {"setDoglegLength", [&] { return m.setDoglegLength(5000, 1.0); }},
            {"doglegLength", [&] { return m.doglegLength(5000, length); }},
            {"getLeaderLineType", [&] { return m.getLeaderLineType(5000, type); }},
            {"setLeaderLineWeight", [&] { return m.setLeaderLineWeight(5000, KtDb::kLnWt025); }},
            {"setArrowSize", [&] { return m.setArrowSize(5000, 1.0); }},
            {"setArrowSymbolId", [&] { return m.setArrowSymbolId(5000, testStyle()); }},
    };
    for (const Case &c : cases) {
        // The cases share one EXPECT line, so without the trace a failure would not say which
        // method caused it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), Tavo::eInvalidIndex);
    }
    int line = -1;
    // This method stands outside the table because it reports a different status, eNullPtr, just
    // as it does for the small missing leader index 9. The output index must also keep its preset
    // -1.
    EXPECT_EQ(m.addLeaderLine(5000, line), Tavo::eNullPtr);
    EXPECT_EQ(line, -1);
}

// Index 7 is small but belongs to no line. The vertex methods refuse it with the same
// eInvalidIndex that they give for 5000.
TEST_F(KtDbMLeaderEditTest, VertexEditsOfAMissingLineAreRefused)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}}));
    const KtGePoint3d point(1, 2, 0);
    EXPECT_EQ(mleader->setVertex(7, 0, point), Tavo::eInvalidIndex);
    EXPECT_EQ(mleader->addFirstVertex(7, point), Tavo::eInvalidIndex);
    EXPECT_EQ(mleader->addLastVertex(7, point), Tavo::eInvalidIndex);
    EXPECT_EQ(mleader->removeLastVertex(7), Tavo::eInvalidIndex);
    // Vertex numbers past the line are refused as the getter refuses them.
    EXPECT_EQ(mleader->setVertex(0, 2, point), Tavo::eInvalidIndex);
    EXPECT_EQ(mleader->setVertex(0, -1, point), Tavo::eInvalidIndex);
    // The line has one point of its own, and the landing point counts as its last vertex, which
    // makes two. Valid vertex numbers are therefore 0 and 1, and 2 is the first one refused. The
    // count also shows that none of the refused edits added or removed a vertex.
    int n = 0;
    ASSERT_EQ(mleader->numVertices(0, n), Tavo::eOk);
    EXPECT_EQ(n, 2);
}

// The vertices of a line are its own points followed by the landing point, which is stored in the
// leader root. The edits below move points between these two places, so the test looks at the root
// as well as at the public getters.
TEST_F(KtDbMLeaderEditTest, VerticesGrowFromTheLandingPoint)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    int leader = -1;
    int line = -1;
    ASSERT_EQ(mleader->addLeader(leader), Tavo::eOk);
    ASSERT_EQ(mleader->addLeaderLine(leader, line), Tavo::eOk);
    ML_LeaderRoot *root =
            pvMLeaderImp(mleader.get())->getMleaderContextData()->getLeaderRoot(leader);
    ASSERT_NE(root, nullptr);
    // A landing point that is set counts as a vertex, so the flag is cleared to start from a line
    // with no vertices at all.
    root->hasLastLeaderPoint = false;

    int n = -1;
    ASSERT_EQ(mleader->numVertices(line, n), Tavo::eOk);
    EXPECT_EQ(n, 0);
    // The first vertex of an empty line becomes the landing point, the next ones go in front.
    ASSERT_EQ(mleader->addFirstVertex(line, KtGePoint3d(5, 5, 3)), Tavo::eOk);
    ASSERT_EQ(mleader->addFirstVertex(line, KtGePoint3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(mleader->numVertices(line, n), Tavo::eOk);
    EXPECT_EQ(n, 2);
    KtGePoint3d point;
    ASSERT_EQ(mleader->getLastVertex(line, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(5, 5, 0))) << "points are taken into the plane";
    ASSERT_EQ(mleader->getFirstVertex(line, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(0, 0, 0)));

    // A new last vertex pushes the landing point into the line's own vertices.
    ASSERT_EQ(mleader->addLastVertex(line, KtGePoint3d(7, 5, 0)), Tavo::eOk);
    ASSERT_EQ(mleader->numVertices(line, n), Tavo::eOk);
    EXPECT_EQ(n, 3);
    // The vertices are now (0,0,0), (5,5,0) and (7,5,0). Number 1 is the former landing point,
    // number 2 is the new one held by the root, and number 3 is past the end.
    ASSERT_EQ(mleader->getVertex(line, 1, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(5, 5, 0)));
    EXPECT_TRUE(root->lastLeaderPoint.isEqualTo(KtGePoint3d(7, 5, 0)));
    EXPECT_EQ(mleader->getVertex(line, 3, point), Tavo::eInvalidIndex);

    // This reverses addLastVertex: (7,5,0) is dropped and the line's last own point, (5,5,0),
    // becomes the landing point again.
    ASSERT_EQ(mleader->removeLastVertex(line), Tavo::eOk);
    EXPECT_TRUE(root->lastLeaderPoint.isEqualTo(KtGePoint3d(5, 5, 0)));
    // The first call takes (0,0,0), the only point the line still owns. The second finds just the
    // landing point left and removes that.
    ASSERT_EQ(mleader->removeFirstVertex(line), Tavo::eOk);
    ASSERT_EQ(mleader->removeFirstVertex(line), Tavo::eOk);
    ASSERT_EQ(mleader->numVertices(line, n), Tavo::eOk);
    EXPECT_EQ(n, 0) << "removing the last vertex clears the landing point";
    EXPECT_FALSE(root->hasLastLeaderPoint);
    EXPECT_EQ(mleader->getLastVertex(line, point), Tavo::eInvalidIndex);
}

// The landing point belongs to the leader and is shared by its lines. Adding or removing the last
// vertex of one line would change where the other one ends, so both edits give eInvalidContext
// while the leader has two lines.
TEST_F(KtDbMLeaderEditTest, TheLandingOfTwoLinesIsNotMovedForOne)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0,
                          KtGePoint3d(8, 5, 0),
                          KtGeVector3d::kXAxis,
                          1.0,
                          {{0, {KtGePoint3d(0, 0, 0)}}, {1, {KtGePoint3d(0, 9, 0)}}}}}));
    EXPECT_EQ(mleader->addLastVertex(0, KtGePoint3d(9, 9, 0)), Tavo::eInvalidContext);
    EXPECT_EQ(mleader->removeLastVertex(1), Tavo::eInvalidContext);
    const ML_LeaderRoot *root =
            pvMLeaderImp(mleader.get())->getMleaderContextData()->getLeaderRoot(0);
    // The refusals must come before anything is written. An edit that stopped halfway would show
    // up as a moved landing point or as a line with zero or two points instead of one.
    EXPECT_TRUE(root->lastLeaderPoint.isEqualTo(KtGePoint3d(8, 5, 0)));
    EXPECT_EQ(root->leaderLines[0]->points.length(), 1);
    EXPECT_EQ(root->leaderLines[1]->points.length(), 1);
}

// The setter without an index raises a negative length to zero, while the one for a single leader
// refuses it. Both multiply by the overall scale when storing, and the getters return the unscaled
// length.
TEST_F(KtDbMLeaderEditTest, DoglegLengthsRefuseOnlyTrulyNegativeValues)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.5, {}},
                         {1, KtGePoint3d(20, 5, 0), -KtGeVector3d::kXAxis, 1.5, {}}}));
    KtDbMLeaderObjectContextData *context = pvMLeaderImp(mleader.get())->getMleaderContextData();
    // With a scale of 1 the stored and the returned lengths would be equal, and a missing
    // multiplication would go unnoticed.
    ASSERT_EQ(context->setScaleOverAll(2.0), Tavo::eOk);

    // One call reaches both leaders: each goes from its initial length to 0, and the override bit
    // is set.
    ASSERT_EQ(mleader->setDoglegLength(-1.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(context->getLeaderRoot(0)->doglegLength, 0.0);
    EXPECT_DOUBLE_EQ(context->getLeaderRoot(1)->doglegLength, 0.0);
    EXPECT_DOUBLE_EQ(mleader->doglegLength(), 0.0);
    EXPECT_TRUE(mleader->isOverride(KtDbMLeader::kOverrideDoglegLength));

    EXPECT_EQ(mleader->setDoglegLength(0, -1.0), Tavo::eInvalidInput);
    // Values this close to zero fall within the tolerance and are accepted. They are not rounded
    // to zero: -1e-12 times the scale of 2 is stored as -2e-12. EXPECT_DOUBLE_EQ compares relative
    // to the size of the numbers, so it does tell this from 0.
    ASSERT_EQ(mleader->setDoglegLength(0, -1e-12), Tavo::eOk);
    EXPECT_DOUBLE_EQ(context->getLeaderRoot(0)->doglegLength, -2e-12);
    // The length 3.0 is stored as 3.0 * 2 = 6.0 and returned as 6.0 / 2 = 3.0.
    ASSERT_EQ(mleader->setDoglegLength(1, 3.0), Tavo::eOk);
    double length = 0.0;
    ASSERT_EQ(mleader->doglegLength(1, length), Tavo::eOk);
    EXPECT_DOUBLE_EQ(length, 3.0);
    EXPECT_DOUBLE_EQ(context->getLeaderRoot(1)->doglegLength, 6.0);
    EXPECT_EQ(mleader->doglegLength(4, length), Tavo::eInvalidIndex);
    EXPECT_EQ(mleader->setDoglegLength(4, 1.0), Tavo::eInvalidIndex);
}

TEST_F(KtDbMLeaderEditTest, PropertySettersSetTheirOverrideBits)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    // The scale separates stored from returned sizes: a landing gap of 0.5 is stored as 1.0, and
    // an arrow size of 0.25 as 0.5.
    ASSERT_EQ(context->setScaleOverAll(2.0), Tavo::eOk);
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);

    // Each row pairs a setter with the one bit it must set. A new overridable property can be
    // covered by adding a row.
    struct Case
    {
        const char *name;
        std::function<Tavo::ErrorStatus()> set;
        KtDbMLeader::PropertyOverrideType bit;
    };

    const Case cases[] = {
            {"leader type",
             [&] { return mleader->setLeaderLineType(KtDbMLeaderStyle::kLeaderSpline); },
             KtDbMLeader::kOverrideLeaderLineType},
            {"colour", [&] { return mleader->setLeaderLineColor(red); },
             KtDbMLeader::kOverrideLeaderLineColor},
            {"linetype", [&] { return mleader->setLeaderLineTypeId(testStyle()); },
             KtDbMLeader::kOverrideLeaderLineTypeId},
            {"lineweight", [&] { return mleader->setLeaderLineWeight(KtDb::kLnWt050); },
             KtDbMLeader::kOverrideLeaderLineWeight},
            {"landing", [&] { return mleader->setEnableLanding(false); },
             KtDbMLeader::kOverrideEnableLanding},
            {"landing gap", [&] { return mleader->setLandingGap(0.5); },
             KtDbMLeader::kOverrideLandingGap},
            {"dogleg", [&] { return mleader->setEnableDogleg(false); },
             KtDbMLeader::kOverrideEnableDogleg},
            {"arrowhead", [&] { return mleader->setArrowSymbolId(testStyle()); },
             KtDbMLeader::kOverrideArrowSymbolId},
            {"arrow size", [&] { return mleader->setArrowSize(0.25); },
             KtDbMLeader::kOverrideArrowSize},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run on the same multileader, so this check does two jobs. It shows that the
        // bit was clear at the start, and that no earlier setter in the table set it by mistake.
        ASSERT_FALSE(mleader->isOverride(c.bit));
        ASSERT_EQ(c.set(), Tavo::eOk);
        EXPECT_TRUE(mleader->isOverride(c.bit));
    }
    EXPECT_EQ(mleader->leaderLineType(), KtDbMLeaderStyle::kLeaderSpline);
    EXPECT_EQ(mleader->leaderLineColor(), red);
    EXPECT_EQ(mleader->leaderLineWeight(), KtDb::kLnWt050);
    EXPECT_FALSE(mleader->enableLanding());
    EXPECT_EQ(mleader->arrowSymbolId(), testStyle());
    // Sizes are held scaled in the context and answered unscaled.
    EXPECT_DOUBLE_EQ(context->landingGap(), 1.0);
    EXPECT_DOUBLE_EQ(mleader->landingGap(), 0.5);
    EXPECT_DOUBLE_EQ(context->arrowHeadSize(), 0.5);
}

// The arrowhead of a single line is held twice, in the map m_arrowHeads keyed by line index and in
// the line itself. Each change has to update both, so the test compares the two after every step.
TEST_F(KtDbMLeaderEditTest, LineArrowheadsAreStoredAsGiven)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0,
                          KtGePoint3d(8, 5, 0),
                          KtGeVector3d::kXAxis,
                          1.0,
                          {{0, {KtGePoint3d(0, 0, 0)}}, {3, {KtGePoint3d(0, 9, 0)}}}}}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    const KtDbObjectId arrow = testStyle();
    const KtDbObjectId other = db->mleaderStyleDictionaryId();
    const ML_Leader *line = imp->getMleaderContextData()->getLeaderLineByLeaderLineIndex(3);
    ASSERT_EQ(mleader->setArrowSymbolId(3, arrow), Tavo::eOk);
    // The entry is counted before it is read, because operator[] on a map creates a missing entry.
    // Reading first would make the entry appear and hide that the setter had not stored it.
    ASSERT_EQ(imp->m_arrowHeads.count(3), 1u);
    EXPECT_EQ(imp->m_arrowHeads[3].arrowHeadId, arrow);
    EXPECT_FALSE(imp->m_arrowHeads[3].isDefault);
    EXPECT_EQ(line->arrowSymbolId, arrow) << "the line, which is filed, keeps it too";
    // A second arrowhead replaces the first; the multileader's own needs no entry.
    ASSERT_EQ(mleader->setArrowSymbolId(3, other), Tavo::eOk);
    EXPECT_EQ(imp->m_arrowHeads[3].arrowHeadId, other);
    EXPECT_EQ(line->arrowSymbolId, other);
    // Choosing the symbol the multileader already uses removes the line's own setting: the map
    // entry goes and the id in the line becomes null.
    ASSERT_EQ(mleader->setArrowSymbolId(3, mleader->arrowSymbolId()), Tavo::eOk);
    EXPECT_EQ(imp->m_arrowHeads.count(3), 0u);
    EXPECT_TRUE(line->arrowSymbolId.isNull());
    // Index 1 falls in the gap between the two lines. The refused call must leave no entry behind,
    // and none of the calls for single lines may set the override bit of the whole multileader.
    EXPECT_EQ(mleader->setArrowSymbolId(1, arrow), Tavo::eInvalidIndex);
    EXPECT_TRUE(imp->m_arrowHeads.empty());
    EXPECT_FALSE(mleader->isOverride(KtDbMLeader::kOverrideArrowSymbolId));
}

TEST_F(KtDbMLeaderEditTest, PerLinePropertiesOtherThanWeightAndArrowSizeAreRefused)
{
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
            {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {{0, {KtGePoint3d(0, 0, 0)}}}}}));
    KtCmColor color;
    KtDbObjectId id;
    KtDb::LineWeight weight = KtDb::kLnWt000;
    double size = 0.0;
    EXPECT_EQ(mleader->setLeaderLineType(0, KtDbMLeaderStyle::kLeaderSpline),
              Tavo::eNotImplementedYet);
    EXPECT_EQ(mleader->setLeaderLineColor(0, color), Tavo::eNotImplementedYet);
    EXPECT_EQ(mleader->getLeaderLineColor(0, color), Tavo::eNotImplementedYet);
    EXPECT_EQ(mleader->setLeaderLineTypeId(0, id), Tavo::eNotImplementedYet);
    EXPECT_EQ(mleader->getLeaderLineTypeId(0, id), Tavo::eNotImplementedYet);
    EXPECT_EQ(mleader->getLeaderLineWeight(0, weight), Tavo::eNotImplementedYet);
    EXPECT_EQ(mleader->getArrowSymbolId(0, id), Tavo::eNotImplementedYet);
    EXPECT_EQ(mleader->getArrowSize(0, size), Tavo::eNotImplementedYet);

    const ML_Leader *line =
            pvMLeaderImp(mleader.get())->getMleaderContextData()->getLeaderLineByLeaderLineIndex(0);
    // Setting the weight of one line also changes the weight of the whole multileader, as the two
    // checks after it show.
    ASSERT_EQ(mleader->setLeaderLineWeight(0, KtDb::kLnWt035), Tavo::eOk);
    EXPECT_EQ(line->lineWeight, KtDb::kLnWt035);
    EXPECT_EQ(mleader->leaderLineWeight(), KtDb::kLnWt035);
    ASSERT_EQ(mleader->setArrowSize(0, 0.75), Tavo::eOk);
    EXPECT_DOUBLE_EQ(line->arrowSize, 0.75);
    // The multileader-wide value is stored before the missing line is noticed.
    EXPECT_EQ(mleader->setLeaderLineWeight(6, KtDb::kLnWt100), Tavo::eInvalidIndex);
    EXPECT_EQ(mleader->leaderLineWeight(), KtDb::kLnWt100);
    // The variable starts with a type other than the expected one, so the check proves that the
    // getter wrote to it. The answer is still straight because the spline type was refused above.
    KtDbMLeaderStyle::LeaderType type = KtDbMLeaderStyle::kLeaderInvisible;
    ASSERT_EQ(mleader->getLeaderLineType(0, type), Tavo::eOk);
    EXPECT_EQ(type, KtDbMLeaderStyle::kLeaderStraight);
    EXPECT_EQ(mleader->getLeaderLineType(6, type), Tavo::eInvalidIndex);
}

// The side of a leader follows from its dogleg, which points from the landing toward the content.
// A dogleg along +X therefore means that the leader stands on the left.
TEST_F(KtDbMLeaderEditTest, LeaderSidesFollowTheDoglegDirection)
{
    std::unique_ptr<KtDbMLeader> mleader(
            makeMLeader({{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.0, {}},
                         {1, KtGePoint3d(30, 5, 0), -KtGeVector3d::kXAxis, 1.0, {}}}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();
    ML_LeaderRoot *left = context->getLeaderRoot(0);
    ML_LeaderRoot *right = context->getLeaderRoot(1);
    EXPECT_EQ(imp->baseVectorAxisDirectionReleation(left), KtDbMLeaderStyle::kDirectionLeft);
    EXPECT_EQ(imp->baseVectorAxisDirectionReleation(right), KtDbMLeaderStyle::kDirectionRight);
    EXPECT_EQ(imp->baseVectorAxisDirectionReleation(nullptr), KtDbMLeaderStyle::kDirectionUnknown);
    // Only the attachment changes, not the dogleg. With vertical attachment the same -X direction
    // that meant right now means top, and +X means bottom instead of left.
    right->attachmentDirection = KtDbMLeaderStyle::kAttachVertical;
    EXPECT_EQ(imp->baseVectorAxisDirectionReleation(right), KtDbMLeaderStyle::kDirectionTop);
    left->attachmentDirection = KtDbMLeaderStyle::kAttachVertical;
    EXPECT_EQ(imp->baseVectorAxisDirectionReleation(left), KtDbMLeaderStyle::kDirectionBottom);

    KtGeVector3d direction;
    ASSERT_EQ(mleader->getDoglegDirection(1, direction), Tavo::eOk);
    EXPECT_TRUE(direction.isEqualTo(-KtGeVector3d::kXAxis));
    EXPECT_EQ(mleader->getDoglegDirection(2, direction), Tavo::eInvalidIndex);
    // A direction along the normal has no part in the plane.
    EXPECT_EQ(mleader->setDoglegDirection(0, KtGeVector3d::kZAxis), Tavo::eInvalidInput);
    // Leader 2 does not exist. The setter reports eInvalidInput for it, the same status as for an
    // unusable direction, whereas the getter above gives eInvalidIndex.
    EXPECT_EQ(mleader->setDoglegDirection(2, KtGeVector3d::kXAxis), Tavo::eInvalidInput);
}

// Adding a line at a point picks the leader by the side of the content on which the point lies,
// and creates a leader when that side has none yet.
TEST_F(KtDbMLeaderEditTest, ALineAtAPointJoinsTheLeaderOfItsSide)
{
    // Only the content: every leader comes from the lines added at points.
    std::unique_ptr<KtDbMLeader> mleader(makeMLeader({}));
    KtDbMLeaderImp *imp = pvMLeaderImp(mleader.get());
    KtDbMLeaderObjectContextData *context = imp->getMleaderContextData();

    int first = -1;
    ASSERT_EQ(mleader->addLeaderLine(KtGePoint3d(-20, 0, 4), first), Tavo::eOk);
    ASSERT_EQ(mleader->numLeaders(), 1);
    // Left of the text's middle, though right of the origin: the side is the content's.
    int second = -1;
    ASSERT_EQ(mleader->addLeaderLine(KtGePoint3d(5, -3, 0), second), Tavo::eOk);
    EXPECT_EQ(mleader->numLeaders(), 1) << "a second point on the left reuses the left leader";
    int right = -1;
    // This point lies to the right of the content, where no leader exists yet, so the count rises
    // to 2.
    ASSERT_EQ(mleader->addLeaderLine(KtGePoint3d(200, 5, 0), right), Tavo::eOk);
    EXPECT_EQ(mleader->numLeaders(), 2);

    int leader = -1;
    ASSERT_EQ(mleader->getLeaderIndex(first, leader), Tavo::eOk);
    EXPECT_EQ(imp->baseVectorAxisDirectionReleation(context->getLeaderRoot(leader)),
              KtDbMLeaderStyle::kDirectionLeft);
    KtArray<int> lines;
    ASSERT_EQ(mleader->getLeaderLineIndexes(leader, lines), Tavo::eOk);
    EXPECT_EQ(mleaderEditIndexes(lines), (std::vector<int>{first, second}));
    ASSERT_EQ(mleader->getLeaderIndex(right, leader), Tavo::eOk);
    EXPECT_EQ(imp->baseVectorAxisDirectionReleation(context->getLeaderRoot(leader)),
              KtDbMLeaderStyle::kDirectionRight);

    // Each line starts at its point, taken into the plane, and ends at its leader's landing.
    KtGePoint3d point;
    ASSERT_EQ(mleader->getFirstVertex(first, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(-20, 0, 0)));
    ASSERT_EQ(mleader->getFirstVertex(right, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(200, 5, 0)));
    // One vertex is the given point and the other is the landing point, so the newly created
    // leader already has its landing set.
    int n = 0;
    ASSERT_EQ(mleader->numVertices(right, n), Tavo::eOk);
    EXPECT_EQ(n, 2);
}

// With a straight leader and the dogleg on, the last vertex is the landing point. With the dogleg
// off or a spline leader, it lies one dogleg length further along the dogleg direction: 8 + 1.5 =
// 9.5 in x.
TEST_F(KtDbMLeaderEditTest, TheLastVertexIsTheLandingEndWithoutADogleg)
{
    struct Case
    {
        const char *name;
        bool dogleg;
        KtDbMLeaderStyle::LeaderType type;
        KtGePoint3d last;
    };

    const Case cases[] = {
            {"dogleg", true, KtDbMLeaderStyle::kLeaderStraight, KtGePoint3d(8, 5, 0)},
            {"dogleg off", false, KtDbMLeaderStyle::kLeaderStraight, KtGePoint3d(9.5, 5, 0)},
            {"spline", true, KtDbMLeaderStyle::kLeaderSpline, KtGePoint3d(9.5, 5, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own multileader, so moved landings and changed settings do not
        // carry over into the next one.
        std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
                {{0, KtGePoint3d(8, 5, 0), KtGeVector3d::kXAxis, 1.5, {{0, {KtGePoint3d()}}}}}));
        KtDbMLeaderObjectContextData *context =
                pvMLeaderImp(mleader.get())->getMleaderContextData();
        ASSERT_EQ(mleader->setEnableDogleg(c.dogleg), Tavo::eOk);
        ASSERT_EQ(mleader->setLeaderLineType(c.type), Tavo::eOk);
        const ML_LeaderRoot *root = context->getLeaderRoot(0);
        // The landing and text positions are read after the two setters, and the checks below
        // measure from them. They hold even if a setter has shifted the geometry.
        const KtGePoint3d landing = root->lastLeaderPoint;
        const KtGePoint3d text = context->mtext()->location();

        KtGePoint3d last;
        ASSERT_EQ(mleader->getLastVertex(0, last), Tavo::eOk);
        // The expected point is taken as an offset from a landing at (8,5,0): zero for the first
        // case and (1.5,0,0) for the other two.
        EXPECT_TRUE(last.isEqualTo(landing + (c.last - KtGePoint3d(8, 5, 0))));
        // Setting the point read back moves nothing.
        ASSERT_EQ(mleader->setLastVertex(0, last), Tavo::eOk);
        EXPECT_TRUE(root->lastLeaderPoint.isEqualTo(landing));
        EXPECT_TRUE(context->mtext()->location().isEqualTo(text));
        // Another point carries the landing and the content along.
        ASSERT_EQ(mleader->setLastVertex(0, last + KtGeVector3d(0, 2, 0)), Tavo::eOk);
        EXPECT_TRUE(root->lastLeaderPoint.isEqualTo(landing + KtGeVector3d(0, 2, 0)));
        EXPECT_TRUE(context->mtext()->location().isEqualTo(text + KtGeVector3d(0, 2, 0)));
        // The offset between landing and last vertex has to survive the move, so the getter must
        // give the new landing plus the same 0 or 1.5 in x.
        ASSERT_EQ(mleader->getLastVertex(0, last), Tavo::eOk);
        EXPECT_TRUE(last.isEqualTo(root->lastLeaderPoint + (c.last - KtGePoint3d(8, 5, 0))));
    }
}
