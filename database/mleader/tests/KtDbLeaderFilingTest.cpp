// The leader's DXF groups and DWG record, and its geometry protocol: grips, snaps,
// intersections, transformation and curve parameters.

#include "KtDbDxfBagOutFiler.h"
#include "KtDbLeader.h"
#include "KtDbLeaderImp.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtDbUtil.h"
#include "KtGeMatrix3d.h"
#include "KtGePolyline3d.h"
#include "PvLeaderTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using LeaderGroups = std::vector<std::pair<int, std::string>>;

// Strips padding and the carriage return that getline leaves on a CRLF line read in binary: "
// 0\r" has its first and last kept character at 2 and gives "0".
std::string leaderTrim(const std::string &text)
{
    const auto first = text.find_first_not_of(" \r\t");
    const auto last = text.find_last_not_of(" \r\t");
    // A line of blanks has no first character to keep; calling substr with npos would throw, so it
    // gives an empty string instead.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

/// The groups of the first LEADER of a DXF text, from its 0 group up to the next one.
LeaderGroups leaderGroupsOf(const std::string &text)
{
    std::istringstream in(text);
    std::string code;
    std::string value;
    LeaderGroups groups;
    bool inside = false;
    // DXF text alternates a code line and a value line, so both are read per pass; a last code
    // without its value ends the loop.
    while (std::getline(in, code) && std::getline(in, value)) {
        // stoi throws on a line that is no number, so the text must start on a code line and stay
        // in step.
        const int number = std::stoi(leaderTrim(code));
        value = leaderTrim(value);
        // A 0 group starts a new object. Inside the leader it ends the search; otherwise it
        // decides whether the leader begins here. The whole value is compared, so a longer name
        // that contains LEADER does not match.
        if (number == 0) {
            if (inside)
                break;
            inside = value == "LEADER";
        }
        if (inside)
            groups.emplace_back(number, value);
    }
    return groups;
}

int leaderGroupCount(const LeaderGroups &groups, int code)
{
    int count = 0;
    for (const auto &group : groups)
        count += group.first == code ? 1 : 0;
    return count;
}

// Gives the first value of a repeated code, such as the first of several 10 groups. "(none)"
// cannot be mistaken for a number, so a check on an absent group fails with a readable message.
std::string leaderGroup(const LeaderGroups &groups, int code)
{
    for (const auto &group : groups) {
        if (group.first == code)
            return group.second;
    }
    return "(none)";
}

/// Answers the first int32 read of value `from` as `to`: a record with a damaged count.
class LeaderCountTamperFiler : public PvLeaderDwgFiler
{
public:
    // The tampering is keyed to a value, not a position, so `from` has to be the count as the
    // record writes it.
    LeaderCountTamperFiler(int from, int to)
        : PvLeaderDwgFiler(KtDb::kDwgAC1027), m_from(from), m_to(to)
    {}

    Tavo::ErrorStatus readInt32(int *value) override
    {
        const Tavo::ErrorStatus es = PvLeaderDwgFiler::readInt32(value);
        // Reads pass through unchanged until one returns m_from; m_done then lets later values
        // equal to it through. With 3 and -1, the first 3 read comes back as -1 and a second 3
        // stays 3.
        if (!m_done && *value == m_from) {
            *value = m_to;
            m_done = true;
        }
        return es;
    }

private:
    int m_from;
    int m_to;
    bool m_done = false;
};

/// Keeps every double a record writes, in order.
class LeaderDoublesFiler : public PvLeaderDwgFiler
{
public:
    using PvLeaderDwgFiler::PvLeaderDwgFiler;

    // Notes the value and still passes it on, so the base filer's record is the same as without
    // the recording.
    Tavo::ErrorStatus writeDouble(double value) override
    {
        doubles.push_back(value);
        return PvLeaderDwgFiler::writeDouble(value);
    }

    std::vector<double> doubles;
};

class KtDbLeaderFilingTest : public PvLeaderTest
{
protected:
    // The tag keeps the tests' files apart within a run, and the process id keeps runs apart.
    std::wstring scratch(const char *tag) const
    {
        return (std::filesystem::temp_directory_path()
                / (std::string("pv-leader-") + tag + "-" + std::to_string(::getpid()) + ".dxf"))
                .wstring();
    }

    static std::string readText(const std::wstring &path)
    {
        // Binary mode leaves the line endings as written, so a text that is changed and written
        // back differs just where it was changed.
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// The first leader of the drawing's model space, open for read, or null.
    static KtDbLeader *firstLeader(KtDbDatabase &drawing)
    {
        KtDbBlockTable *table = nullptr;
        if (drawing.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return nullptr;
        KtDbBlockTableRecord *space = nullptr;
        (void)table->getAt(L"*Model_Space", space, KtDb::kForRead);
        (void)table->close();
        if (!space)
            return nullptr;
        KtDbBlockTableRecordIterator *it = nullptr;
        KtDbLeader *found = nullptr;
        (void)space->newIterator(it);
        // The loop ends once a leader is found. Other entities are closed as they are passed,
        // while the found one stays open and the caller has to close it.
        for (; it && !it->done() && !found; it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            found = KtDbLeader::cast(entity);
            if (!found)
                (void)entity->close();
        }
        delete it;
        (void)space->close();
        return found;
    }

    /// A straight leader (0,0) (5,0) (10,5) with an MText at (20,8), whose last segment gives
    /// it a hook once the text's close has laid it out.
    KtDbObjectId addHookedLeader()
    {
        // The text is added first because attachAnnotation needs its id.
        const KtDbObjectId text = addMText(KtGePoint3d(20, 8, 0), KtDbMText::kMiddleLeft);
        const KtDbObjectId id =
                addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), KtGePoint3d(10, 5, 0)});
        KtDbLeader *leader = openLeader(id, KtDb::kForWrite);
        leader->setDimensionStyle(standardStyle());
        EXPECT_EQ(leader->attachAnnotation(text), Tavo::eOk);
        // Called directly while the leader is still open, so that the hook can be checked here and
        // a test that relies on it does not start without one.
        pvLeaderImp(leader)->updateHookLine();
        EXPECT_TRUE(leader->hasHookLine());
        // Taken after the attachment and the hook update, so the tests compare with the end these
        // steps leave and do not assume it is still (10,5).
        hookedEnd = leader->lastVertex();
        EXPECT_EQ(leader->close(), Tavo::eOk);
        return id;
    }

    // Meaningful only after addHookedLeader has run; until then it is a default point.
    KtGePoint3d hookedEnd;
};

} // namespace

TEST_F(KtDbLeaderFilingTest, AHookedLeaderWritesItsKneeAndReadsBackItsVertices)
{
    (void)addHookedLeader();
    const std::wstring path = scratch("hook");
    ASSERT_EQ(db->dxfOut(path.c_str()), Tavo::eOk);
    const LeaderGroups groups = leaderGroupsOf(readText(path));
    // The leader has three vertices; the knee of the hook is written as one more, so both the
    // count in 76 and the number of 10 groups are 4.
    EXPECT_EQ(leaderGroup(groups, 76), "4");
    EXPECT_EQ(leaderGroupCount(groups, 10), 4);
    EXPECT_EQ(leaderGroup(groups, 75), "1");
    EXPECT_EQ(leaderGroup(groups, 73), "0");
    // Defaults are left out: arrowhead on, straight, hook along the text.
    EXPECT_EQ(leaderGroupCount(groups, 71) + leaderGroupCount(groups, 72), 0);

    KtDbDatabase read(false, true);
    ASSERT_EQ(read.dxfIn(path.c_str()), Tavo::eOk);
    // PV_KEEP_LEADER_DXF names a folder that keeps the file for the independent readers.
    if (const char *keep = std::getenv("PV_KEEP_LEADER_DXF"))
        std::filesystem::copy_file(std::filesystem::path(path),
                                   std::filesystem::path(keep) / "hooked-leader.dxf",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(std::filesystem::path(path));
    KtDbLeader *leader = firstLeader(read);
    ASSERT_NE(leader, nullptr);
    // Four points were written and three come back, so the load takes the knee out again. The last
    // vertex matching hookedEnd shows that the end itself was not the point dropped.
    EXPECT_EQ(leader->numVertices(), 3);
    EXPECT_TRUE(leader->hasHookLine());
    EXPECT_TRUE(leader->lastVertex().isEqualTo(hookedEnd));
    EXPECT_FALSE(leader->annotationObjId().isNull());
    // The leader belongs to the database declared in this test, so it is closed before that
    // database goes out of scope.
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderFilingTest, FileCountsThatCannotBeTrueAreRefusedOrOnlyBoundTheRoom)
{
    // DWG: a negative count or one beyond the record's data is refused.
    for (int damaged : {-1, 1 << 28}) {
        SCOPED_TRACE(damaged);
        KtDbLeader leader;
        for (const KtGePoint3d &p :
             {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), KtGePoint3d(10, 5, 0)})
            ASSERT_TRUE(leader.appendVertex(p));
        // 3 is the vertex count that the record below writes. The change happens on reading, so
        // the record itself is written intact.
        LeaderCountTamperFiler filer(3, damaged);
        ASSERT_EQ(leader.dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        KtDbLeader read;
        EXPECT_NE(read.dwgInFields(&filer), Tavo::eOk);
        // A refused record must not leave some of its vertices behind in the leader.
        EXPECT_EQ(read.numVertices(), 0);
    }
    // DXF: 76 only reserves room; the 10 groups are the vertices.
    (void)addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), KtGePoint3d(10, 5, 0)});
    const std::wstring path = scratch("count");
    ASSERT_EQ(db->dxfOut(path.c_str()), Tavo::eOk);
    std::string text = readText(path);
    for (const char *count : {"-7", "2000000000"}) {
        SCOPED_TRACE(count);
        // Each pass starts from the untouched text, so the second count does not build on the
        // first.
        std::string damaged = text;
        // Finds the value line after the 76 code for either line ending: "\n 76\r\n" is 6
        // characters long and "\n 76\n" is 5. If neither occurs, npos + 5 wraps round to 4, which
        // the check below catches.
        const auto at = damaged.find("\n 76\r\n") != std::string::npos
                                ? damaged.find("\n 76\r\n") + 6
                                : damaged.find("\n 76\n") + 5;
        ASSERT_GT(at, 6u);
        const auto valueStart = at;
        // The end stops before the line ending, so the replacement keeps the text's own line
        // breaks and the code and value lines stay in step.
        const auto valueEnd = damaged.find_first_of("\r\n", valueStart);
        damaged.replace(valueStart, valueEnd - valueStart, count);
        // The stream is a temporary that is destroyed at the end of the statement, so the file is
        // flushed and closed before dxfIn opens it.
        std::ofstream(std::filesystem::path(path), std::ios::binary) << damaged;
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.dxfIn(path.c_str()), Tavo::eOk);
        KtDbLeader *leader = firstLeader(read);
        ASSERT_NE(leader, nullptr);
        // Neither a negative count nor one of two billion changes the result: the three 10 groups
        // still give three vertices.
        EXPECT_EQ(leader->numVertices(), 3);
        ASSERT_EQ(leader->close(), Tavo::eOk);
    }
    std::filesystem::remove(std::filesystem::path(path));
}

TEST_F(KtDbLeaderFilingTest, TheDwgRecordKeepsEveryFieldPerVersion)
{
    const KtDbObjectId id = addHookedLeader();
    KtDbLeader *leader = openLeader(id, KtDb::kForWrite);
    // The arrowhead is switched off and the offset made non-zero so that these fields differ from
    // a new leader's values; a field lost from the record would show.
    leader->disableArrowHead();
    ASSERT_EQ(leader->setAnnotationOffset(KtGeVector3d(0, -0.09, 0)), Tavo::eOk);
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvLeaderDwgFiler filer(version, KtDb::kCopyFiler);
        ASSERT_EQ(leader->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        // A new leader takes each version's record, so nothing carries over from the version
        // before.
        KtDbLeader read;
        ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
        // Three again, though this leader has a hook: the knee does not come back as a vertex in
        // these versions.
        ASSERT_EQ(read.numVertices(), 3);
        EXPECT_TRUE(read.lastVertex().isEqualTo(hookedEnd));
        EXPECT_FALSE(read.hasArrowHead());
        EXPECT_TRUE(read.hasHookLine());
        EXPECT_EQ(read.annotationObjId(), leader->annotationObjId());
        EXPECT_EQ(read.dimensionStyle(), leader->dimensionStyle());
        EXPECT_TRUE(read.annotationOffset().isEqualTo(KtGeVector3d(0, -0.09, 0)));
    }
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

// An R14 record keeps the gap and the arrow size the leader is drawn with: a DIMSCALE of zero
// (an annotative style's) scales them by 1, as the drawing's own R14 file holds them.
TEST_F(KtDbLeaderFilingTest, AnR14RecordKeepsTheDrawnGapAndArrowSize)
{
    const KtDbObjectId id = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0)});
    KtDbLeader *leader = openLeader(id, KtDb::kForWrite);
    ASSERT_EQ(leader->setDimgap(0.09), Tavo::eOk);
    ASSERT_EQ(leader->setDimasz(0.24), Tavo::eOk);

    // Pairs a DIMSCALE with the factor expected in the record. 1e-11 counts as zero and gives 1,
    // while 2.5 is used as it is: the gap becomes 0.09 * 2.5 = 0.225 and the arrow size 0.24 * 2.5
    // = 0.6.
    const struct
    {
        double dimscale;
        double factor;
    } cases[] = {{0.0, 1.0}, {1e-11, 1.0}, {1.0, 1.0}, {2.5, 2.5}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.dimscale);
        ASSERT_EQ(leader->setDimscale(c.dimscale), Tavo::eOk);
        // A new filer per case, so that the doubles counted from the end belong to this record.
        LeaderDoublesFiler filer(KtDb::kDwgAC1014);
        ASSERT_EQ(leader->dwgOutFields(&filer), Tavo::eOk);
        // The record's last doubles: gap, annotation height and width, arrow size.
        ASSERT_GE(filer.doubles.size(), 4u);
        // The values are found by position from the end. The size check above keeps last - 3 from
        // wrapping below zero.
        const std::size_t last = filer.doubles.size() - 1;
        EXPECT_DOUBLE_EQ(filer.doubles[last - 3], 0.09 * c.factor);
        EXPECT_DOUBLE_EQ(filer.doubles[last], 0.24 * c.factor);
    }
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderFilingTest, CurveParametersOfAStraightLeaderRunOnePerSegment)
{
    // The three segments are one unit long each, so parameter and distance along the path have the
    // same value and the expected numbers below can be read off directly.
    KtDbLeader leader;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(2, 1, 0)})
        ASSERT_TRUE(leader.appendVertex(p));
    double param = 0.0;
    ASSERT_EQ(leader.getEndParam(param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, 3.0);
    KtGePoint3d point;
    // The whole part picks the segment and the fraction the place on it: 1.5 is halfway along the
    // segment from (1,0) to (1,1), so (1, 0.5).
    ASSERT_EQ(leader.getPointAtParam(1.5, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1, 0.5, 0)));
    ASSERT_EQ(leader.getPointAtParam(3.0, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(2, 1, 0)));
    // Parameters outside 0 to 3 are refused, not carried on past the ends.
    EXPECT_EQ(leader.getPointAtParam(3.5, point), Tavo::eInvalidInput);
    EXPECT_EQ(leader.getPointAtParam(-0.5, point), Tavo::eInvalidInput);
    double dist = 0.0;
    ASSERT_EQ(leader.getDistAtParam(2.5, dist), Tavo::eOk);
    EXPECT_DOUBLE_EQ(dist, 2.5);
    ASSERT_EQ(leader.getParamAtDist(1.25, param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, 1.25);
    EXPECT_EQ(leader.getParamAtDist(3.5, param), Tavo::eInvalidInput);
    // The reverse lookup: (1.5, 1) is halfway along the segment that starts at parameter 2, so
    // 2.5. A point off the path, as below, is an error and is not moved to the nearest place on
    // it.
    ASSERT_EQ(leader.getParamAtPoint(KtGePoint3d(1.5, 1, 0), param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, 2.5);
    EXPECT_EQ(leader.getParamAtPoint(KtGePoint3d(5, 5, 0), param), Tavo::eInvalidInput);
    KtGeVector3d deriv;
    // No segment follows the end parameter, so the last one supplies the derivative: (2,1) - (1,1)
    // = (1,0).
    ASSERT_EQ(leader.getFirstDeriv(3.0, deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(1, 0, 0)));
    EXPECT_EQ(leader.getSecondDeriv(1.0, deriv), Tavo::eNotApplicable);

    // One vertex makes no segment, so there is no parameter range, and even parameter 0 is
    // refused.
    KtDbLeader single;
    ASSERT_TRUE(single.appendVertex(KtGePoint3d(1, 1, 0)));
    EXPECT_EQ(single.getEndParam(param), Tavo::eDegenerateGeometry);
    EXPECT_EQ(single.getDistAtParam(0.0, dist), Tavo::eDegenerateGeometry);
}

TEST_F(KtDbLeaderFilingTest, GripsIntersectionsAndTransformsKeepThePathInItsPlane)
{
    KtDbLeader leader;
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0)})
        ASSERT_TRUE(leader.appendVertex(p));
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(leader.getGripPoints(grips, modes, ids), Tavo::eOk);
    EXPECT_EQ(grips.length(), 3);
    KtArray<int> last;
    // Grips are addressed by index; with three grips for three vertices, 2 is the last vertex.
    last.append(2);
    ASSERT_EQ(leader.moveGripPointsAt(last, KtGeVector3d(1, 0, 0)), Tavo::eOk);
    EXPECT_TRUE(leader.lastVertex().isEqualTo(KtGePoint3d(5, 4, 0)));
    // Moving the last vertex moves the annotation offset by the same vector, here from zero to
    // (1,0,0).
    EXPECT_TRUE(leader.annotationOffset().isEqualTo(KtGeVector3d(1, 0, 0)));
    // Onto the previous vertex: silently refused.
    ASSERT_EQ(leader.moveGripPointsAt(last, KtGeVector3d(-1, -4, 0)), Tavo::eOk);
    // (5,4) moved by (-1,-4) would land on (4,0), the vertex before it. The call still answers
    // eOk, so the unchanged vertex is the sole sign that nothing moved.
    EXPECT_TRUE(leader.lastVertex().isEqualTo(KtGePoint3d(5, 4, 0)));
    EXPECT_EQ(leader.moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);

    // Extending this leader extends its end segments outwards only.
    KtDbLine beyondStart(KtGePoint3d(-2, -1, 0), KtGePoint3d(-2, 1, 0));
    KtArray<KtGePoint3d> points;
    EXPECT_EQ(leader.intersectWith(&beyondStart, KtDb::kExtendThisOne, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(-2, 0, 0)));
    // Crosses x = 6. The first segment would reach it at (6,0) if run past its inner end (4,0),
    // which is not done. The last segment, from (4,0) through (5,4), gets there at y = 8, beyond
    // the line's range of -1 to 1, and the line is not extended.
    KtDbLine behind(KtGePoint3d(6, -1, 0), KtGePoint3d(6, 1, 0));
    points.setLogicalLength(0);
    EXPECT_EQ(leader.intersectWith(&behind, KtDb::kExtendThisOne, points), Tavo::eOutOfRange);
    // A single segment extends as a line, both ways.
    KtDbLeader two;
    ASSERT_TRUE(two.appendVertex(KtGePoint3d(0, 0, 0)));
    ASSERT_TRUE(two.appendVertex(KtGePoint3d(4, 0, 0)));
    // Emptied so that the count of 1 below can come from this call alone.
    points.setLogicalLength(0);
    EXPECT_EQ(two.intersectWith(&behind, KtDb::kExtendThisOne, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 1);

    KtGeMatrix3d squash;
    // Halves y but not x, a scale that differs by direction and is refused.
    squash.entry[1][1] = 0.5;
    EXPECT_EQ(leader.transformBy(squash), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(leader.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    // (5,4) doubled is (10,8). Had the refused matrix been partly applied, y would have come out
    // as 4.
    EXPECT_TRUE(leader.lastVertex().isEqualTo(KtGePoint3d(10, 8, 0)));
    const auto *imp = pvLeaderImp(&leader);
    // Scaling leaves the text direction a unit vector along x and does not double its length.
    EXPECT_TRUE(imp->context().m_horizontalDirection.isEqualTo(KtGeVector3d::kXAxis));
}

TEST_F(KtDbLeaderFilingTest, EndPointSnapsIncludeTheHookKnee)
{
    const KtDbObjectId id = addHookedLeader();
    KtDbLeader *leader = openLeader(id, KtDb::kForRead);
    KtArray<KtGePoint3d> snaps;
    ASSERT_EQ(leader->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                     KtGeMatrix3d::kIdentity, snaps),
              Tavo::eOk);
    // Three vertices and the knee. The knee takes its place along the path, so it stands at index
    // 2 and the end at 3.
    ASSERT_EQ(snaps.length(), 4);
    // The drawn arrow size is the style value times the overall scale, and the knee's distance
    // from the end is measured with it.
    const double size = leader->dimasz() * leader->dimscale();
    // The text is to the right: the knee lies one arrow size before the end.
    EXPECT_TRUE(snaps[2].isEqualTo(hookedEnd - size * KtGeVector3d::kXAxis));
    EXPECT_TRUE(snaps[3].isEqualTo(hookedEnd));
    // Emptied so that the next count does not include the four end points.
    snaps.setLogicalLength(0);
    ASSERT_EQ(leader->getOsnapPoints(KtDb::kOsModeNear, 5, KtGePoint3d(7, 2, 0), KtGePoint3d(),
                                     KtGeMatrix3d::kIdentity, snaps),
              Tavo::eOk);
    EXPECT_EQ(snaps.length(), 1);
    // A leader offers no centre snap, and an unsupported mode is reported as an error, not as an
    // empty result.
    EXPECT_EQ(leader->getOsnapPoints(KtDb::kOsModeCen, 0, KtGePoint3d(), KtGePoint3d(),
                                     KtGeMatrix3d::kIdentity, snaps),
              Tavo::eInvalidInput);
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderFilingTest, AChainFilerAlwaysGetsTheFlagsAndTheExtent)
{
    KtDbLeader leader;
    ASSERT_TRUE(leader.appendVertex(KtGePoint3d(0, 0, 0)));
    ASSERT_TRUE(leader.appendVertex(KtGePoint3d(4, 3, 0)));
    // The leader has default settings. A DXF file leaves out 71 and 72 for such a leader, as the
    // hooked leader's test shows, but a chain must carry them.
    KtDbDxfBagOutFiler filer(true, db.get());
    ASSERT_EQ(leader.dxfOutFields(&filer), Tavo::eOk);
    resbuf *chain = filer.getRbChain();
    std::vector<int> codes;
    // The codes are copied out so that the chain can be released before the checks. Only presence
    // is tested, not order or value.
    for (const resbuf *rb = chain; rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    (void)ktutRelRb(chain);
    for (int code : {71, 72, 73, 74, 75, 40, 41, 76}) {
        SCOPED_TRACE(code);
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end());
    }
}

TEST_F(KtDbLeaderFilingTest, AnR14SaveNamesTheArrowAndItsLoadKeepsTheArrowBlock)
{
    // The arrow has to be a block of the drawing before the leader can refer to it by id. Once
    // added, the record is closed and not deleted, and the table is closed after it.
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    auto *arrow = new KtDbBlockTableRecord;
    ASSERT_EQ(arrow->setName(L"MYARROW"), Tavo::eOk);
    KtDbObjectId arrowId;
    ASSERT_EQ(blocks->add(arrowId, arrow), Tavo::eOk);
    ASSERT_EQ(arrow->close(), Tavo::eOk);
    ASSERT_EQ(blocks->close(), Tavo::eOk);
    const KtDbObjectId id = addLeader({KtGePoint3d(0, 0, 0), KtGePoint3d(4, 3, 0)});
    KtDbLeader *leader = openLeader(id, KtDb::kForWrite);
    ASSERT_EQ(leader->setDimldrblk(arrowId), Tavo::eOk);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // The save and load steps are run directly on the open leader without a file between them.
    // This shows what the save step leaves in the extended data and that the load step undoes it.
    ASSERT_EQ(pvLeaderImp(leader)->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId,
                                                    exchange),
              Tavo::eOk);
    // The record names the arrow under DIMBLK; a block that is no built-in arrowhead has no
    // name there, and the load keeps the block the leader names.
    resbuf *data = leader->xData(L"ACAD");
    // The data is searched for a 1070 group of 5, the code of DIMBLK. The loop stops before the
    // last item, so a code found is one that has an item after it.
    bool dimblk = false;
    for (const resbuf *rb = data; rb && rb->rbnext; rb = rb->rbnext)
        dimblk = dimblk || (rb->restype == 1070 && rb->resval.rint == 5);
    (void)ktutRelRb(data);
    EXPECT_TRUE(dimblk);
    ASSERT_EQ(pvLeaderImp(leader)->composeForLoad(leader, 0, KtDb::kDwgAC1014), Tavo::eOk);
    // The same block id after both steps: the load does not replace the arrow block with something
    // derived from the name in the data.
    EXPECT_EQ(leader->dimldrblk(), arrowId);
    ASSERT_EQ(leader->close(), Tavo::eOk);
}

TEST_F(KtDbLeaderFilingTest, TheCurveOfALeaderRunsThroughItsVertices)
{
    KtDbLeader leader;
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0)})
        ASSERT_TRUE(leader.appendVertex(p));
    // The conversion hands over a new curve, which the unique_ptr deletes.
    std::unique_ptr<KtGeCurve3d> curve(KtDbUtil::asKtGeCurve(&leader, false, true));
    ASSERT_NE(curve, nullptr);
    // Fatal, since the static_cast below holds only for a polyline. The count check after it
    // likewise comes before the point at index 2 is read.
    ASSERT_EQ(curve->type(), KtGe::kPolyline3d);
    const auto *polyline = static_cast<const KtGePolyline3d *>(curve.get());
    ASSERT_EQ(polyline->numFitPoints(), 3);
    EXPECT_TRUE(polyline->fitPointAt(2).isEqualTo(KtGePoint3d(4, 4, 0)));
}
