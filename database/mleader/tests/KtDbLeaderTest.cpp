// The leader entity: its vertices, hook line rule, dimension variables, annotation association
// and audit.

#include "KtDbLeader.h"

#include "KtDbAuditInfo.h"
#include "KtDbLeaderImp.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "PvLeaderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

namespace {

// Adds nothing to PvLeaderTest; it gives these tests a suite name of their own.
class KtDbLeaderTest : public PvLeaderTest
{};

} // namespace

TEST_F(KtDbLeaderTest, AppendingThePointOfTheLastVertexInThePlaneAnswersFalse)
{
    KtDbLeader leader;
    EXPECT_TRUE(leader.appendVertex(KtGePoint3d(1, 2, 0)));
    // The default plane drops Z: (1, 2, 7) lands on the last vertex.
    EXPECT_FALSE(leader.appendVertex(KtGePoint3d(1, 2, 7)));
    EXPECT_EQ(leader.numVertices(), 1);
    EXPECT_TRUE(leader.appendVertex(KtGePoint3d(4, 6, 3)));
    // The Z of 3 is dropped when the vertex is stored, not just in the comparison with the last
    // one.
    EXPECT_TRUE(leader.lastVertex().isEqualTo(KtGePoint3d(4, 6, 0)));
    // The answer is the number of vertices left: two become one, then none. On an empty path the
    // call does nothing and answers 0 again.
    EXPECT_EQ(leader.removeLastVertex(), 1);
    EXPECT_EQ(leader.removeLastVertex(), 0);
    EXPECT_EQ(leader.removeLastVertex(), 0);
    // An empty path answers the origin, so a caller can't tell it from a path that starts there
    // without asking numVertices.
    EXPECT_TRUE(leader.firstVertex().isEqualTo(KtGePoint3d::kOrigin));
}

TEST_F(KtDbLeaderTest, VertexIndicesOutsideThePathAreRefused)
{
    KtDbLeader leader;
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 5, 0)})
        ASSERT_TRUE(leader.appendVertex(p));
    // Filled with a value that is no vertex of the path, to show that a refused vertexAt leaves
    // the output argument untouched.
    KtGePoint3d point(9, 9, 9);
    // Valid indices are 0 to 2: one below, one just past the end and one far beyond it.
    for (int index : {-1, 3, 1 << 30}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(leader.vertexAt(index, point), Tavo::eInvalidIndex);
        EXPECT_TRUE(point.isEqualTo(KtGePoint3d(9, 9, 9)));
        EXPECT_FALSE(leader.setVertexAt(index, KtGePoint3d(1, 1, 0)));
    }
    // Onto a neighbour: refused; between different neighbours: taken, projected.
    EXPECT_FALSE(leader.setVertexAt(1, KtGePoint3d(5, 5, 0)));
    EXPECT_FALSE(leader.setVertexAt(1, KtGePoint3d(0, 0, 0)));
    EXPECT_TRUE(leader.setVertexAt(1, KtGePoint3d(3, 1, 2)));
    ASSERT_EQ(leader.vertexAt(1, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(3, 1, 0)));
}

TEST_F(KtDbLeaderTest, TheHookLineTurnsOnBetween15And165DegreesFromTheText)
{
    // The text lies on the X axis as seen from the leader's start, so the angle of the segment to
    // X is the angle the rule looks at.
    const KtDbObjectId text = addMText(KtGePoint3d(30, 0, 0), KtDbMText::kMiddleLeft);
    const double degree = 3.14159265358979323846 / 180.0;

    // The angles sit 5 degrees on either side of each limit: 10 and 170 fall outside 15 to 165, 20
    // and 160 inside. The spline at 45 degrees would have a hook if it were straight.
    const struct
    {
        const char *name;
        double angle;
        bool spline;
        bool hook;
    } cases[] = {
            {"10 degrees", 10.0, false, false},  {"20 degrees", 20.0, false, true},
            {"160 degrees", 160.0, false, true}, {"170 degrees", 170.0, false, false},
            {"spline at 45", 45.0, true, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbLeader leader;
        ASSERT_TRUE(leader.appendVertex(KtGePoint3d(0, 0, 0)));
        ASSERT_TRUE(leader.appendVertex(
                KtGePoint3d(10 * std::cos(c.angle * degree), 10 * std::sin(c.angle * degree), 0)));
        ASSERT_EQ(leader.attachAnnotation(text), Tavo::eOk);
        if (c.spline)
            leader.setToSplineLeader();
        // Called directly instead of through evaluateLeader, which may move the last vertex and so
        // change the angle under test.
        pvLeaderImp(&leader)->updateHookLine();
        EXPECT_EQ(leader.hasHookLine(), c.hook);
        // The text serves all the cases and outlives each local leader, so the link is undone
        // before the leader goes out of scope.
        ASSERT_EQ(leader.detachAnnotation(), Tavo::eOk);
    }
}

TEST_F(KtDbLeaderTest, VariablesComeFromTheStyleUntilOverridden)
{
    KtDbLeader leader;
    leader.setDatabaseDefaults(db.get());
    leader.setDimensionStyle(standardStyle());
    // Only the sign of the style's gap is checked, so the test doesn't depend on its exact value.
    const double gap = leader.dimgap();
    EXPECT_GT(gap, 0.0);
    ASSERT_EQ(leader.setDimgap(0.5), Tavo::eOk);
    EXPECT_DOUBLE_EQ(leader.dimgap(), 0.5);
    ASSERT_EQ(leader.setDimsah(true), Tavo::eOk);
    EXPECT_TRUE(leader.dimsah());
    ASSERT_EQ(leader.setDimtad(1), Tavo::eOk);
    EXPECT_EQ(leader.dimtad(), 1);
    EXPECT_TRUE(leader.hasArrowHead());
    // The arrowhead flag stays set, but a zero arrow size draws none.
    ASSERT_EQ(leader.setDimasz(0.0), Tavo::eOk);
    EXPECT_FALSE(leader.hasArrowHead());
    // The size is zero at this point and would hide the arrowhead by itself. Restoring it to 0.25
    // below leaves the flag as the sole reason for the false answer: an arrowhead needs both the
    // flag and a size other than zero.
    leader.disableArrowHead();
    ASSERT_EQ(leader.setDimasz(0.25), Tavo::eOk);
    EXPECT_FALSE(leader.hasArrowHead());
}

TEST_F(KtDbLeaderTest, TheAnnotationFollowsEraseUneraseAndGoodbye)
{
    const KtDbObjectId text = addMText(KtGePoint3d(10, 0, 0), KtDbMText::kMiddleLeft);
    const KtDbObjectId leaderId = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0)});
    KtDbLeader *leader = openLeader(leaderId, KtDb::kForWrite);
    // Detaching is refused while there is nothing attached.
    EXPECT_EQ(leader->detachAnnotation(), Tavo::eNotApplicable);
    // A line is no annotation: the leader stays without one.
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId lineId = appendToModelSpace(line);
    // The status is eOk even though the line is not taken, so a caller has to check
    // annotationObjId to know whether the attach had an effect.
    EXPECT_EQ(leader->attachAnnotation(lineId), Tavo::eOk);
    EXPECT_TRUE(leader->annotationObjId().isNull());
    EXPECT_EQ(leader->attachAnnotation(text), Tavo::eOk);
    EXPECT_EQ(leader->annotationObjId(), text);
    ASSERT_EQ(leader->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, text, KtDb::kForRead), Tavo::eOk);
    // Attaching made the leader a persistent reactor of the text, which is how erase and unerase
    // of the text find their way to it.
    EXPECT_TRUE(object->hasPersistentReactor(leaderId));
    // The reactions as the annotation's erase and unerase deliver them.
    leader = openLeader(leaderId, KtDb::kForWrite);
    // The reaction changes the leader, hence the open for write. It clears the id and the kind
    // together.
    leader->erased(object, true);
    EXPECT_TRUE(leader->annotationObjId().isNull());
    EXPECT_EQ(pvLeaderImp(leader)->annotationType(), KtDbLeaderImp::kNoAnnotation);
    // False stands for unerase: the same object brings back both the id and the kind, so the
    // leader must recognise the annotation it lost.
    leader->erased(object, false);
    EXPECT_EQ(leader->annotationObjId(), text);
    EXPECT_EQ(pvLeaderImp(leader)->annotationType(), KtDbLeaderImp::kMText);
    ASSERT_EQ(object->close(), Tavo::eOk);
    // Goodbye forgets the id and keeps the kind.
    leader->goodbye(nullptr);
    EXPECT_TRUE(leader->annotationObjId().isNull());
    EXPECT_EQ(pvLeaderImp(leader)->annotationType(), KtDbLeaderImp::kMText);
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

// The erase of an entity reaches its persistent reactors through the close that ends the
// erasing open.
TEST_F(KtDbLeaderTest, ErasingTheAnnotationDetachesItThroughTheClose)
{
    const KtDbObjectId text = addMText(KtGePoint3d(10, 0, 0), KtDbMText::kMiddleLeft);
    const KtDbObjectId leaderId = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0)});
    KtDbLeader *leader = openLeader(leaderId, KtDb::kForWrite);
    ASSERT_EQ(leader->attachAnnotation(text), Tavo::eOk);
    // Closed before the text is erased, so that the reaction can change the leader while this test
    // no longer holds it open.
    ASSERT_EQ(leader->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, text, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(true), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    // Opened again only after the text's close, which delivers the erase; before that the leader
    // would still name its annotation.
    leader = openLeader(leaderId, KtDb::kForRead);
    EXPECT_TRUE(leader->annotationObjId().isNull());
    EXPECT_EQ(pvLeaderImp(leader)->annotationType(), KtDbLeaderImp::kNoAnnotation);
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderTest, AuditOfAnAnnotationKindWithoutIdDisablesTheAnnotation)
{
    // Each pass builds its own text and leader, because the fixing pass changes what it audits.
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fixing" : "reporting");
        const KtDbObjectId text = addMText(KtGePoint3d(10, 0, 0), KtDbMText::kMiddleLeft);
        const KtDbObjectId leaderId = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0)});
        KtDbLeader *leader = openLeader(leaderId, KtDb::kForWrite);
        leader->setDimensionStyle(standardStyle());
        ASSERT_EQ(leader->attachAnnotation(text), Tavo::eOk);
        // Produces the state to be audited: the id becomes null while the kind stays kMText.
        leader->goodbye(nullptr);
        KtDbAuditInfo info;
        info.setFixErrors(fix);
        EXPECT_EQ(leader->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        // The error is counted once whether or not it is fixed; only the status and the kind left
        // behind differ.
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(pvLeaderImp(leader)->annotationType(),
                  fix ? KtDbLeaderImp::kNoAnnotation : KtDbLeaderImp::kMText);
        ASSERT_EQ(leader->close(), Tavo::eOk);
    }
}

namespace {

/// A host that keeps what LIST shows.
class LeaderListHost : public PvDbTestHost
{
public:
    // Goes by the length and not by a terminating null, and appends without a separator, so the
    // pieces form one running text.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    // Searches the joined text, so a label is found even if it came in several calls. It shows
    // that the label occurs, not where or in which order.
    bool shows(const wchar_t *text) const { return shown.find(text) != std::wstring::npos; }

    std::wstring shown;
};

} // namespace

TEST_F(KtDbLeaderTest, ListNamesTheStylePathAndAnnotation)
{
    const KtDbObjectId text = addMText(KtGePoint3d(10, 0, 0), KtDbMText::kMiddleLeft);
    const KtDbObjectId leaderId = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0)});
    KtDbLeader *leader = openLeader(leaderId, KtDb::kForWrite);
    ASSERT_EQ(leader->attachAnnotation(text), Tavo::eOk);
    LeaderListHost host;
    host.setWorkingDatabase(db.get());
    KtDbHostApplicationServices *former = s_pServices;
    // The services pointer is global, so the former host goes back right after list. This host is
    // a local object: a fatal assertion between the two assignments would leave the pointer on a
    // destroyed host.
    s_pServices = &host;
    leader->list();
    s_pServices = former;
    ASSERT_EQ(leader->close(), Tavo::eOk);
    for (const wchar_t *expected :
         {L"Dimension style:", L"Standard", L"Dim definition point:", L"Hook Line:", L"Arrow:",
          L"True", L"Path Type:", L"Straight", L"Associated To:", L"MText", L"Handle:"}) {
        // On failure the label is narrowed character by character for the message, which works
        // because the expected labels are plain ASCII.
        EXPECT_TRUE(host.shows(expected))
                << std::string(expected, expected + std::wcslen(expected));
    }
}
