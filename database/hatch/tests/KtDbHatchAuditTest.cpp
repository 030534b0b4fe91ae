// The hatch's audit, explode and intersections.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbIdMapping.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeLineSeg2d.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The cast is unchecked, so the argument must be a real KtDbHatch. The tests reach through it to
// the pattern lines and appendToOwner, and the result is used only while the hatch is open.
KtDbHatchImp *auditImp(KtDbHatch *hatch)
{
    return static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
}

// Keeps the findings' messages.
class AuditRecorder : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // Joins the three texts with "|" so that a test can compare a whole finding as one string.
    // Overriding one overload would hide the base's others of the same name, which is why the
    // using-declaration above names them again.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        messages.push_back(saveLoadNarrow(value) + "|" + saveLoadNarrow(validation) + "|"
                           + saveLoadNarrow(defaultValue));
    }

    // Findings stay in the order the audit reports them, and the tests index them by position.
    std::vector<std::string> messages;
};

// Gives the hatch a 4 by 4 square as its outer loop. A failed ASSERT leaves only this function, so
// a caller that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
void auditSquare(KtDbHatch *hatch)
{
    KtArray<void *> edges;
    KtArray<int> types;
    const KtGePoint2d p[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the loop: for i = 3 the edge runs from (0,4) back to p[0] at (0,0).
        edges.append(new KtGeLineSeg2d(p[i], p[(i + 1) % 4]));
        types.append(KtDbHatch::kLine);
    }
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kOutermost, edges, types), Tavo::eOk);
}

class KtDbHatchAuditTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbHatchAuditTest() : PvDbSaveLoadDrawingTest(true) {}

    // Appends the entity to the current space and closes it, so callers go on with the returned id
    // and open the object again. The checks are EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value.
    KtDbObjectId add(KtDbEntity *entity)
    {
        KtDbBlockTableRecord *model = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)model->close();
        return id;
    }
};

// A fixing audit builds missing pattern lines again and keeps a hatch whose pattern is not
// found: its loops are the drawing's data.
TEST_F(KtDbHatchAuditTest, MissingPatternLinesAreRebuiltOrTheHatchIsKept)
{
    // The fix text is the last part of the expected message, and lines is the number of pattern
    // lines left after the audit.
    struct Case
    {
        KtDbHatch::HatchPatternType type;
        const wchar_t *pattern;
        Tavo::ErrorStatus status;
        const char *fix;
        int lines;
    } cases[] = {{KtDbHatch::kUserDefined, L"_USER", Tavo::eFixedAllErrors, "Rebuilt", 1},
                 {KtDbHatch::kPreDefined, L"ANSI31", Tavo::eFixedAllErrors, "Rebuilt", 1},
                 {KtDbHatch::kPreDefined, L"NO_SUCH_PATTERN", Tavo::eLeftErrorsUnfixed, "Kept", 0}};

    for (const Case &c : cases) {
        SCOPED_TRACE(saveLoadNarrow(c.pattern));
        auto *hatch = new KtDbHatch;
        (void)hatch->setPattern(c.type, c.pattern);
        ASSERT_NO_FATAL_FAILURE(auditSquare(hatch));
        // A new hatch starts out associative. This one has no source objects, so leaving the flag
        // set would add a finding and break the count of one below.
        ASSERT_EQ(hatch->setAssociative(false), Tavo::eOk);
        const KtDbObjectId id = add(hatch);
        KtDbHatch *open = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForWrite), Tavo::eOk);
        // Empties the pattern lines behind the hatch's back, which is the damage the audit has to
        // find.
        auditImp(open)->patternLinesForEdit().setLogicalLength(0);
        AuditRecorder audit;
        audit.setFixErrors(true);
        EXPECT_EQ(open->audit(&audit), c.status);
        // Must be an ASSERT, since the next check reads messages[0].
        ASSERT_EQ(audit.messages.size(), 1u);
        EXPECT_EQ(audit.messages[0], std::string("No hatch pattern definition|Invalid|") + c.fix);
        EXPECT_FALSE(open->isErased());
        EXPECT_EQ(auditImp(open)->patternLinesForEdit().length(), c.lines);
        (void)open->close();
    }
}

// Keeps what LIST shows.
class AuditListHost : public PvDbTestHost
{
public:
    // Takes exactly length characters instead of relying on a terminator, and appends, so text
    // that arrives in several calls adds up.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

// The area listed is the hatch's own: a round island counts with its true area, not that of
// the polygon through its sample points.
TEST_F(KtDbHatchAuditTest, ListShowsTheAreaLessTheIslands)
{
    auto *hatch = new KtDbHatch;
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(auditSquare(hatch));
    KtArray<void *> edges;
    KtArray<int> types;
    // The circle of radius 1 about (2,2) lies wholly inside the square, so its full area, pi,
    // comes off the 16.
    edges.append(new KtGeCircArc2d(KtGePoint2d(2, 2), 1.0));
    types.append(KtDbHatch::kCirArc);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kDefault, edges, types), Tavo::eOk);
    const KtDbObjectId id = add(hatch);
    KtDbHatch *open = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForRead), Tavo::eOk);
    double area = 0.0;
    ASSERT_EQ(open->getArea(area), Tavo::eOk);
    // 16 - 3.14159265 = 12.85840735. A polygon inscribed in the circle would cover less than pi
    // and miss this tolerance.
    EXPECT_NEAR(area, 16.0 - M_PI, 1e-9);
    // The host is a local object, so it has to be uninstalled before the test ends. No ASSERT
    // stands between the two calls, so the reset cannot be skipped.
    AuditListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    open->list();
    (void)ktdbSetHostApplicationServices(nullptr);
    (void)open->close();
    EXPECT_NE(host.shown.find(L"Area:  12.858407"), std::wstring::npos)
            << saveLoadNarrow(host.shown.c_str());
}

TEST_F(KtDbHatchAuditTest, SourcesWithoutTheReactorAndDuplicatedVerticesAreFixed)
{
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0));
    const KtDbObjectId lineId = add(line);
    auto *hatch = new KtDbHatch;
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    KtArray<KtGePoint2d> vertices;
    // Three distinct points in runs of two, three and one, each vertex with its own bulge, so the
    // bulges that remain show which vertex of a run was kept.
    for (const KtGePoint2d &p : {KtGePoint2d(0, 0), KtGePoint2d(0, 0), KtGePoint2d(5, 0),
                                 KtGePoint2d(5, 0), KtGePoint2d(5, 0), KtGePoint2d(5, 5)})
        vertices.append(p);
    KtArray<double> bulges;
    for (double b : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6})
        bulges.append(b);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kDefault, vertices, bulges), Tavo::eOk);
    const KtDbObjectId id = add(hatch);
    KtDbHatch *open = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForWrite), Tavo::eOk);
    KtArray<KtDbObjectId> ids;
    ids.append(lineId);
    setHatchAssocObjIdsAt(open, 0, ids);
    (void)open->close();
    KtDbLine *source = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(lineId, source, KtDb::kForWrite), Tavo::eOk);
    // Recording the source also made the hatch a reactor of the line. Taking only the reactor away
    // leaves a link that holds on one side.
    EXPECT_TRUE(source->hasPersistentReactor(id));
    ASSERT_EQ(source->removePersistentReactor(id), Tavo::eOk);
    (void)source->close();

    ASSERT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForWrite), Tavo::eOk);
    AuditRecorder audit;
    audit.setFixErrors(true);
    EXPECT_EQ(open->audit(&audit), Tavo::eFixedAllErrors);
    ASSERT_EQ(audit.messages.size(), 3u);
    // rfind with position 0 tests for a prefix; what stands between the parentheses is not
    // compared.
    EXPECT_EQ(audit.messages[0].rfind("Associative object (", 0), 0u);
    EXPECT_NE(audit.messages[0].find(") missing Hatch as reactor|Invalid|Associativity removed"),
              std::string::npos);
    // This finding follows from the first: with the only source removed, the flag is still set but
    // nothing backs it.
    EXPECT_EQ(audit.messages[1],
              "Associative flag is true but associative objects are missing|Invalid|Set to False");
    EXPECT_EQ(audit.messages[2], "Hatch has invalid boundary data|Polyline hatch boundary has "
                                 "duplicated vertices|Removed");
    EXPECT_FALSE(open->associative());
    KtArray<KtGePoint2d> kept;
    KtArray<double> keptBulges;
    int type = 0;
    ASSERT_EQ(open->getLoopAt(0, type, kept, keptBulges), Tavo::eOk);
    ASSERT_EQ(kept.length(), 3);
    // The last vertex of each run survives: (0,0) keeps 0.2 out of 0.1 and 0.2, (5,0) keeps 0.5
    // out of 0.3 to 0.5, and (5,5) keeps 0.6.
    EXPECT_EQ(keptBulges[0], 0.2);
    EXPECT_EQ(keptBulges[1], 0.5);
    EXPECT_EQ(keptBulges[2], 0.6);
    (void)open->close();
}

// Uses no drawing fixture: the hatch lives on the stack and is never added to a database.
TEST(KtDbHatchExplodeTest, OutsideADatabaseAndIntersectionsOfASolidFill)
{
    KtDbHatch hatch;
    ASSERT_EQ(hatch.setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    ASSERT_NO_FATAL_FAILURE(auditSquare(&hatch));
    KtArray<KtRxObject *> pieces;
    EXPECT_EQ(hatch.explode(pieces), Tavo::eCannotExplodeEntity);
    EXPECT_TRUE(pieces.isEmpty());

    // The line crosses the square from side to side at y = 2, so the empty result below does not
    // come from a miss.
    KtDbLine line(KtGePoint3d(-1, 2, 0), KtGePoint3d(5, 2, 0));
    KtArray<KtGePoint3d> points;
    // For a solid fill the answer depends on the last argument: left out it is eNotApplicable, -3
    // is a bad index and 1 is bad input. None of the calls may add a point.
    EXPECT_EQ(hatch.intersectWith(&line, KtDb::kExtendBothOperands, points), Tavo::eNotApplicable);
    EXPECT_EQ(hatch.intersectWith(&line, KtDb::kExtendBothOperands, points, -3),
              Tavo::eInvalidIndex);
    EXPECT_EQ(hatch.intersectWith(&line, KtDb::kExtendBothOperands, points, 1),
              Tavo::eInvalidInput);
    EXPECT_TRUE(points.isEmpty());
}

} // namespace

// A cloned associative hatch keeps its sources only when every one of them was cloned along;
// the clones of its sources drop the clone from their reactors either way.
TEST_F(KtDbHatchAuditTest, AppendToOwnerKeepsAssociativityOnlyWithEveryBoundaryCloned)
{
    struct Case
    {
        bool bothCloned;
        bool sourceOpens;
        bool associative;
        int sources;
    };

    // In the last case the pair has a null source id, so there is no original hatch to open. The
    // clone then stays as it was, associative with two sources, although the map names only one
    // line.
    const Case cases[] = {{true, true, true, 2}, {false, true, false, 0}, {false, false, true, 2}};
    for (const Case &c : cases) {
        KtArray<KtDbObjectId> originals;
        KtArray<KtDbObjectId> copies;
        for (int i = 0; i < 2; ++i) {
            originals.append(add(new KtDbLine(KtGePoint3d(0, i, 0), KtGePoint3d(4, i, 0))));
            copies.append(add(new KtDbLine(KtGePoint3d(0, i, 1), KtGePoint3d(4, i, 1))));
        }
        // The hatch and its clone, each associative with its own lines.
        auto associativeSquare = [&](const KtArray<KtDbObjectId> &sources) {
            // The hatch joins the database before its sources are set, because the lines hold
            // their reactors by object id. The loop is the fixed square and is not derived from
            // the lines.
            auto *hatch = new KtDbHatch;
            EXPECT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
            auditSquare(hatch);
            const KtDbObjectId id = add(hatch);
            KtDbHatch *open = nullptr;
            EXPECT_EQ(ktdbOpenObjectAs(id, open, KtDb::kForWrite), Tavo::eOk);
            setHatchAssocObjIdsAt(open, 0, sources);
            EXPECT_EQ(open->setAssociative(true), Tavo::eOk);
            (void)open->close();
            return id;
        };
        const KtDbObjectId sourceId = associativeSquare(originals);
        const KtDbObjectId cloneId = associativeSquare(copies);

        KtDbIdMapping map;
        // With bothCloned false only the first line gets a pair, so originals[1] has no clone in
        // the map.
        for (int i = 0; i < (c.bothCloned ? 2 : 1); ++i)
            ASSERT_EQ(map.assign(KtDbIdPair(originals[i], copies[i], true)), Tavo::eOk);
        KtDbHatch *clone = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(cloneId, clone, KtDb::kForWrite), Tavo::eOk);
        KtDbIdPair pair(c.sourceOpens ? sourceId : KtDbObjectId(), cloneId, true);
        // The clone is in its block already (its owner translated).
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(auditImp(clone)->appendToOwner(pair, model, map), Tavo::eOk);
        (void)model->close();
        EXPECT_EQ(clone->associative(), c.associative) << c.bothCloned << c.sourceOpens;
        KtArray<KtDbSoftPointerId> kept;
        getHatchSouceEntsOfLoop(clone, 0, kept);
        // One missing clone costs the hatch all its sources: the second case ends with 0, not with
        // the one line that was mapped.
        EXPECT_EQ(kept.length(), c.sources) << c.bothCloned << c.sourceOpens;
        (void)clone->close();

        // Only the lines the map names a clone for are asked to forget the clone.
        for (int i = 0; i < 2; ++i) {
            KtDbLine *copy = nullptr;
            ASSERT_EQ(ktdbOpenObjectAs(copies[i], copy, KtDb::kForRead), Tavo::eOk);
            // In the second case copies[0] loses the reactor and copies[1] keeps it; in the third
            // both keep it, since the map is not acted on.
            const bool mapped = c.sourceOpens && (c.bothCloned || i == 0);
            EXPECT_EQ(copy->hasPersistentReactor(cloneId), !mapped) << i;
            (void)copy->close();
        }
    }
}
