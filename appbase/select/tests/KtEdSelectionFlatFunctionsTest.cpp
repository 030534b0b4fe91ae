// Named selection sets, the pickfirst set and single and nested picks through the function
// interface, on a document of the selection harness.
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtEdFlatFunctions.h"
#include "KtGeMatrix3d.h"
#include "KtGeScale3d.h"
#include "PvSelectHarness.h"
#include "TavoEntSelectorEx.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoSelectSetList.h"
#include "TavoSelectorParamsEx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using FlatIds = std::vector<KtDbObjectId>;

/// The selection graphics that answers a nested pick with a hit set up by the test: the entity
/// inside its containers, outermost first.
class NestedPickGraphics : public FakeSelectGraphics
{
public:
    // A nested request is answered from path and hit, with the first path id as the main id, hit
    // as the sub-entity and 7 as the marker that a test looks for later. Without the nested flag,
    // a path or a set the call falls through to the base class, so ordinary picks work on the same
    // graphics.
    bool selectByPick(const TavoEntSelectParameter &parameter, const KtGePoint3d &point,
                      TavoSelectSet *set, bool multiple) override
    {
        if (!(parameter.flags & TavoEntSelectParameter::kNestedSelect) || path.empty() || !set)
            return FakeSelectGraphics::selectByPick(parameter, point, set, multiple);
        nestedPicks.push_back(point);
        PvVector<KtDbObjectId> containers;
        for (const KtDbObjectId &id : path)
            containers.push_back(id);
        TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
        info->points.push_back(point);
        set->select(path.front(), hit, 7, info, &containers);
        return true;
    }

    // Outermost container first; while it is empty, nested picks go to the base class.
    FlatIds path;
    KtDbObjectId hit;
    std::vector<KtGePoint3d> nestedPicks;
};

/// A list the test frees.
struct FlatList
{
    explicit FlatList(resbuf *items = nullptr) : head(items) {}

    ~FlatList() { (void)ktutRelRb(head); }

    // Copying is barred because two owners would release the same list twice.
    FlatList(const FlatList &) = delete;
    FlatList &operator=(const FlatList &) = delete;

    std::vector<int> codes() const
    {
        std::vector<int> all;
        for (const resbuf *item = head; item; item = item->rbnext)
            all.push_back(item->restype);
        return all;
    }

    resbuf *head;
};

class KtEdSelectionFlatFunctions : public PvSelectHarness
{
public:
    void SetUp() override
    {
        // The base class comes first, since the database and the document used below come from it.
        // A fatal failure in it only leaves its own SetUp, so it has to be checked for here.
        PvSelectHarness::SetUp();
        if (HasFatalFailure())
            return;
        nested.database = db();
        // Puts the scripted graphics into the view. It is a member of the fixture, so a test sets
        // path and hit on it directly.
        doc->view->graphics = &nested;
    }

    void TearDown() override
    {
        // The sets are freed before the base class tears down. A set the test freed itself may
        // stay in made, as freeing it again is reported as success.
        for (const std::vector<long long> &set : made)
            (void)ktedSSFree(set.data());
        PvSelectHarness::TearDown();
    }

    static std::vector<long long> nameOf(const KtDbObjectId &id)
    {
        long long name[2] = {0, 0};
        EXPECT_EQ(ktdbGetHqsName(name, id), Tavo::eOk);
        return {name[0], name[1]};
    }

    /// The main ids of the named set.
    static FlatIds members(const long long *set)
    {
        // A refused length call gives an empty list as well, so a test for emptiness means
        // something only after the set is known to exist.
        FlatIds ids;
        std::int32_t length = 0;
        if (ktedSSLength(set, &length) != 5100)
            return ids;
        for (std::int32_t i = 0; i < length; ++i) {
            long long name[2] = {0, 0};
            KtDbObjectId id;
            if (ktedSSName(set, i, name) == 5100 && ktdbGetObjectId(id, name) == Tavo::eOk)
                ids.push_back(id);
        }
        return ids;
    }

    std::vector<long long> keep(const long long name[2])
    {
        // The return is a copy, so it stays good when made grows.
        made.push_back({name[0], name[1]});
        return made.back();
    }

    /// A new block holding entity; its id.
    KtDbObjectId addBlock(const wchar_t *name, KtDbEntity *entity)
    {
        // The record is added to the table before the entity goes into it, and all three objects
        // are closed at the end, so that later code can open them by id.
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db()->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, block), Tavo::eOk);
        (void)table->close();
        entity->setDatabaseDefaults(db());
        EXPECT_EQ(block->appendKtDbEntity(entity), Tavo::eOk);
        (void)entity->close();
        (void)block->close();
        return id;
    }

    // The reference is not in a database yet; the caller has to append it. One factor is used for
    // all three axes.
    static KtDbBlockReference *reference(const KtDbObjectId &block, const KtGePoint3d &at,
                                         double scale)
    {
        auto *insert = new KtDbBlockReference(at, block);
        EXPECT_EQ(insert->setScaleFactors(KtGeScale3d(scale, scale, scale)), Tavo::eOk);
        return insert;
    }

    static short errnoValue()
    {
        short value = -1;
        EXPECT_TRUE(tavoGetShortSysvar(L"ERRNO", value));
        return value;
    }

    NestedPickGraphics nested;
    std::vector<std::vector<long long>> made;
};

} // namespace

// ktedSSAdd with two nulls makes an empty set, with an entity and a set it adds to that set, and
// with an entity alone it makes a set holding it. Bad names or a null result pointer are refused.
TEST_F(KtEdSelectionFlatFunctions, SetsAreMadeEditedAndFreedByName)
{
    const KtDbObjectId a = addLine(10, 10, 40, 10);
    const KtDbObjectId b = addLine(10, 20, 40, 20);
    const std::vector<long long> lineA = nameOf(a);
    const std::vector<long long> lineB = nameOf(b);

    long long name[2] = {0, 0};
    ASSERT_EQ(ktedSSAdd(nullptr, nullptr, name), 5100);
    const std::vector<long long> set = keep(name);
    EXPECT_TRUE(members(set.data()).empty());

    long long result[2] = {0, 0};
    EXPECT_EQ(ktedSSAdd(lineA.data(), set.data(), result), 5100);
    EXPECT_EQ(std::vector<long long>(result, result + 2), set);
    EXPECT_EQ(ktedSSAdd(lineA.data(), set.data(), result), 5100);
    EXPECT_EQ(ktedSSAdd(lineB.data(), set.data(), result), 5100);
    EXPECT_EQ(members(set.data()), (FlatIds{a, b})) << "one member per entity";
    EXPECT_EQ(ktedSSMemb(lineA.data(), set.data()), 5100);

    EXPECT_EQ(ktedSSDel(lineA.data(), set.data()), 5100);
    EXPECT_EQ(ktedSSDel(lineA.data(), set.data()), -5001);
    EXPECT_EQ(ktedSSMemb(lineA.data(), set.data()), -5001);
    EXPECT_EQ(members(set.data()), FlatIds{b});

    // A new set for an entity; bad names refuse.
    ASSERT_EQ(ktedSSAdd(lineA.data(), nullptr, name), 5100);
    EXPECT_EQ(members(keep(name).data()), FlatIds{a});
    // Only the second number is changed, so a refusal shows that the first one alone does not make
    // a name valid.
    const long long forged[2] = {lineA[0], lineA[1] + 1};
    const long long noSet[2] = {set[0], set[1] + 1};
    EXPECT_EQ(ktedSSAdd(forged, set.data(), result), -5001);
    EXPECT_EQ(ktedSSAdd(lineA.data(), noSet, result), -5001);
    EXPECT_EQ(ktedSSAdd(lineA.data(), set.data(), nullptr), -5001);
    EXPECT_EQ(ktedSSDel(lineB.data(), noSet), -5001);

    EXPECT_EQ(ktedSSFree(set.data()), 5100);
    // The 7 makes it visible that the failing call writes 0.
    std::int32_t length = 7;
    EXPECT_EQ(ktedSSLength(set.data(), &length), -5001);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(ktedSSFree(set.data()), 5100) << "freeing a set that is gone is no failure";
}

// A window selection names a set whose members are described with method 2 and two corners.
TEST_F(KtEdSelectionFlatFunctions, WindowSelectionIsDescribedMemberByMember)
{
    // The first two lines lie inside the window from (0, 0) to (50, 50), and the one starting at
    // (300, 300) lies outside it.
    const KtDbObjectId a = addLine(10, 10, 40, 10);
    const KtDbObjectId b = addLine(10, 20, 40, 20);
    (void)addLine(300, 300, 400, 300);
    const double corner1[3] = {0, 0, 0};
    const double corner2[3] = {50, 50, 0};
    long long name[2] = {0, 0};
    int status = 0;
    // Both corners are given, so the call has to end without any input.
    start([&] { status = ktedSSGet(L"_W", corner1, corner2, nullptr, name); });
    ASSERT_TRUE(finished()) << takeCommandLine();
    ASSERT_EQ(status, 5100);
    const std::vector<long long> set = keep(name);
    EXPECT_EQ(members(set.data()), (FlatIds{a, b}));

    resbuf *raw = nullptr;
    ASSERT_EQ(ktedSSNameX(&raw, set.data(), -1), 5100);
    FlatList all(raw);
    // One member takes 13 codes: four to start with, two groups of four running from 5016 to 5017,
    // one per corner, and a closing 5017. Two members give the pattern twice.
    const std::vector<int> member = {5016, 5003, 5006, 5003, 5016, 5003, 5009,
                                     5017, 5016, 5003, 5009, 5017, 5017};
    std::vector<int> both = member;
    both.insert(both.end(), member.begin(), member.end());
    ASSERT_EQ(all.codes(), both);
    EXPECT_EQ(all.head->rbnext->resval.rint, 2) << "method of a window";
    EXPECT_EQ(std::vector<long long>(all.head->rbnext->rbnext->resval.rlname,
                                     all.head->rbnext->rbnext->resval.rlname + 2),
              nameOf(a));
    const resbuf *firstCorner = all.head;
    // Six steps from the head lead past 5016, 5003, 5006, 5003, 5016 and 5003 to the first 5009,
    // the point of corner1.
    for (int i = 0; i < 6; ++i)
        firstCorner = firstCorner->rbnext;
    EXPECT_EQ(firstCorner->resval.rpoint[0], 0.0);
    EXPECT_EQ(firstCorner->resval.rpoint[1], 0.0);

    resbuf *one = nullptr;
    ASSERT_EQ(ktedSSNameXEx(&one, set.data(), 1, 2), 5100);
    FlatList second(one);
    ASSERT_GE(second.codes().size(), 4u);
    EXPECT_EQ(second.codes()[3], 5010) << "flag 2 writes the marker in 32 bits";
    resbuf *none = nullptr;
    // An index past the last member is a success with no list.
    EXPECT_EQ(ktedSSNameX(&none, set.data(), 5), 5100);
    EXPECT_EQ(none, nullptr);

    // Without a set: an empty member for an index, a failure for all.
    resbuf *empty = nullptr;
    ASSERT_EQ(ktedSSNameX(&empty, nullptr, 0), 5100);
    FlatList emptyMember(empty);
    // The empty member is the same pattern without the corner groups, with -1 as the method and a
    // name that still passes ktdbValKey.
    EXPECT_EQ(emptyMember.codes(), (std::vector<int>{5016, 5003, 5006, 5003, 5017}));
    EXPECT_EQ(emptyMember.head->rbnext->resval.rint, -1);
    EXPECT_EQ(ktdbValKey(emptyMember.head->rbnext->rbnext->resval.rlname), Tavo::eOk);
    EXPECT_EQ(ktedSSNameX(&empty, nullptr, -1), -5001);
    EXPECT_EQ(ktedSSNameX(nullptr, set.data(), 0), -5001);
}

TEST_F(KtEdSelectionFlatFunctions, PickfirstIsReadAndReplaced)
{
    const KtDbObjectId a = addLine(10, 10, 40, 10);
    const KtDbObjectId b = addLine(10, 20, 40, 20);
    TavoPickfirstProc *proc = tavoGetPickfirstProc();
    ASSERT_NE(proc, nullptr);

    resbuf *grips = nullptr;
    resbuf *picked = nullptr;
    ASSERT_EQ(ktedSSGetFirst(&grips, &picked), 5100);
    FlatList gripList(grips);
    FlatList emptyList(picked);
    // With nothing selected each list is a single 5000 and not a null pointer.
    EXPECT_EQ(gripList.codes(), std::vector<int>{5000});
    EXPECT_EQ(emptyList.codes(), std::vector<int>{5000});
    EXPECT_EQ(ktedSSGetFirst(&grips, nullptr), -5001);

    long long name[2] = {0, 0};
    const std::vector<long long> lineA = nameOf(a);
    const std::vector<long long> lineB = nameOf(b);
    ASSERT_EQ(ktedSSAdd(lineA.data(), nullptr, name), 5100);
    const std::vector<long long> set = keep(name);
    ASSERT_EQ(ktedSSAdd(lineB.data(), set.data(), name), 5100);
    EXPECT_EQ(ktedSSSetFirst(set.data()), 5100);
    EXPECT_EQ(idsOf(*proc->getPickfirst()), (FlatIds{a, b}));

    ASSERT_EQ(ktedSSGetFirst(nullptr, &picked), 5100);
    FlatList pickfirst(picked);
    ASSERT_EQ(pickfirst.codes(), std::vector<int>{5007});
    // The call hands out a named set, which the test has to free like one of its own.
    const std::vector<long long> given = keep(pickfirst.head->resval.rlname);
    EXPECT_EQ(members(given.data()), (FlatIds{a, b}));

    // A null set empties the pickfirst set, and the answer is 1, not 5100.
    EXPECT_EQ(ktedSSSetFirst(nullptr), 1);
    EXPECT_EQ(proc->getPickfirst()->length(), 0);
}

TEST_F(KtEdSelectionFlatFunctions, TransformMovesEveryMember)
{
    const KtDbObjectId a = addLine(10, 10, 40, 10);
    long long name[2] = {0, 0};
    ASSERT_EQ(ktedSSAdd(nameOf(a).data(), nullptr, name), 5100);
    const std::vector<long long> set = keep(name);
    // The move stands in the last column: (10, 10) plus (5, 7) gives the start point (15, 17).
    double move[4][4] = {{1, 0, 0, 5}, {0, 1, 0, 7}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(ktedXformSS(set.data(), move), 5100);
    KtDbLine *line = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(a, line, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(line->startPoint(), KtGePoint3d(15, 17, 0));
    (void)line->close();

    ASSERT_EQ(ktedSSAdd(nullptr, nullptr, name), 5100);
    EXPECT_EQ(ktedXformSS(keep(name).data(), move), -5001) << "an empty set";
}

// A line inside a reference inside another: the product of both transforms, the inner
// reference first.
TEST_F(KtEdSelectionFlatFunctions, NestedPickGivesTheFullTransformAndPath)
{
    // The line lies in INNER, INNER is inserted in OUTER at (10, 0) with scale 1, and OUTER in the
    // drawing at (100, 50) with scale 2. An x goes to 2(x + 10) + 100, so the line's start lands
    // at (120, 50), the point that is pressed.
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbObjectId innerBlock = addBlock(L"INNER", line);
    const KtDbObjectId lineId = line->objectId();
    KtDbBlockReference *innerInsert = reference(innerBlock, KtGePoint3d(10, 0, 0), 1.0);
    const KtDbObjectId outerBlock = addBlock(L"OUTER", innerInsert);
    const KtDbObjectId inner = innerInsert->objectId();
    const KtDbObjectId outer = addEntity(reference(outerBlock, KtGePoint3d(100, 50, 0), 2.0));
    // The path given to the graphics starts with the outer reference; the list that comes back is
    // expected the other way round, inner first.
    nested.path = {outer, inner};
    nested.hit = lineId;

    long long name[2] = {0, 0};
    double point[3] = {0, 0, 0};
    double xform[4][3] = {};
    resbuf *containers = nullptr;
    int status = 0;
    start([&] { status = ktedNEntSel(nullptr, name, point, xform, &containers); });
    // The call has to wait for a point, so it must not have ended before the press.
    ASSERT_FALSE(finished());
    press(120, 50);
    ASSERT_TRUE(finished()) << takeCommandLine();
    ASSERT_EQ(status, 5100);
    FlatList path(containers);
    EXPECT_EQ(std::vector<long long>(name, name + 2), nameOf(lineId));
    EXPECT_EQ(point[0], 120.0);
    EXPECT_EQ(point[1], 50.0);
    ASSERT_EQ(path.codes(), (std::vector<int>{5006, 5006}));
    EXPECT_EQ(std::vector<long long>(path.head->resval.rlname, path.head->resval.rlname + 2),
              nameOf(inner));
    EXPECT_EQ(std::vector<long long>(path.head->rbnext->resval.rlname,
                                     path.head->rbnext->resval.rlname + 2),
              nameOf(outer));
    // Scale 2 about (100, 50) after a move by (10, 0): x' = 2x + 120, y' = 2y + 50. Row i
    // holds column i.
    const double expected[4][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {120, 50, 0}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_DOUBLE_EQ(xform[row][column], expected[row][column]) << row << ", " << column;
    }

    // The whole matrix, and the current viewport at the end of the path on request.
    double full[4][4] = {};
    std::int32_t marker = 0;
    start([&] { status = ktedNEntSelPEx(nullptr, name, point, 0, full, &containers, 0, &marker); });
    press(120, 50);
    ASSERT_TRUE(finished());
    ASSERT_EQ(status, 5100);
    // Each call writes its own list to containers, so the last one is taken into a FlatList before
    // the next call.
    FlatList again(containers);
    EXPECT_EQ(marker, 7);

    // With the pick flag the point given is picked without asking.
    double given[3] = {120, 50, 0};
    start([&] { status = ktedNEntSelP(nullptr, name, given, 1, full, &containers); });
    ASSERT_TRUE(finished()) << takeCommandLine();
    ASSERT_EQ(status, 5100);
    FlatList picked(containers);
    EXPECT_EQ(picked.codes(), (std::vector<int>{5006, 5006}));
    ASSERT_FALSE(nested.nestedPicks.empty());
    EXPECT_EQ(nested.nestedPicks.back(), KtGePoint3d(120, 50, 0));
    // In the four by four matrix the move stands in the last column, while the four by three form
    // above has it in the last row.
    EXPECT_DOUBLE_EQ(full[0][3], 120.0);
    EXPECT_DOUBLE_EQ(full[1][3], 50.0);
    EXPECT_DOUBLE_EQ(full[0][0], 2.0);
}

TEST_F(KtEdSelectionFlatFunctions, NestedPickAnswersCancelNothingAndMisses)
{
    long long name[2] = {0, 0};
    double point[3] = {0, 0, 0};
    double xform[4][3] = {};
    resbuf *containers = nullptr;
    int status = 0;
    start([&] { status = ktedNEntSel(nullptr, name, point, xform, &containers); });
    EXPECT_NE(takeCommandLine().find(L"Select object: "), std::wstring::npos);
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -5002);
    EXPECT_EQ(errnoValue(), 52);
    EXPECT_EQ(containers, nullptr);

    // A pick on empty space finds nothing.
    start([&] { status = ktedNEntSel(L"Pick: ", name, point, xform, &containers); });
    // path is empty in this test, so the nested pick goes to the base class, and the test has put
    // nothing into the drawing.
    press(500, 500);
    ASSERT_TRUE(finished()) << takeCommandLine();
    EXPECT_EQ(status, -5001);
    EXPECT_EQ(errnoValue(), 7);

    // These calls are expected to be refused without a prompt, so they need no start().
    EXPECT_EQ(ktedNEntSel(nullptr, name, point, xform, nullptr), -5001);
    EXPECT_EQ(ktedNEntSelP(nullptr, nullptr, point, 0, nullptr, &containers), -5001);
}

// A single pick names the entity under the pick point.
TEST_F(KtEdSelectionFlatFunctions, EntitySelectionNamesThePickedEntity)
{
    const KtDbObjectId a = addLine(10, 10, 40, 10);
    long long name[2] = {0, 0};
    double point[3] = {0, 0, 0};
    int status = 0;
    start([&] { status = ktedEntSel(nullptr, name, point); });
    press(20, 10);
    ASSERT_TRUE(finished()) << takeCommandLine();
    ASSERT_EQ(status, 5100);
    EXPECT_EQ(std::vector<long long>(name, name + 2), nameOf(a));
    EXPECT_EQ(point[0], 20.0);

    start([&] { status = ktedEntSel(nullptr, name, point); });
    enter();
    ASSERT_TRUE(finished());
    EXPECT_EQ(status, -5001) << "a null reply";
    EXPECT_EQ(ktedEntSel(nullptr, nullptr, point), -5001);
}

namespace {

/// What the selection prompt of a group edit was asked, and the members it keeps.
struct GroupEditAnswer
{
    // run() is a static function without an object, so the test and the executor meet in this one
    // shared answer. It outlives a test and has to be reset before use.
    static GroupEditAnswer &current()
    {
        static GroupEditAnswer answer;
        return answer;
    }

    // Stands in for the user: it notes what was asked, selects the kept members and returns 1.
    static long run(const TavoEntSelectorRequest &request, TavoSelectSet &selected)
    {
        GroupEditAnswer &answer = current();
        answer.modes = request.modeFlags;
        answer.disabled = request.disabledMask;
        answer.group = request.params ? request.params->group : KtDbObjectId();
        (void)tavoGetShortSysvar(L"PICKSTYLE", answer.pickstyle);
        for (const KtDbObjectId &id : answer.kept)
            selected.append(id);
        return 1;
    }

    int modes = 0;
    int disabled = 0;
    KtDbObjectId group;
    // -1 differs from both values the test uses, so a failed read shows.
    short pickstyle = -1;
    FlatIds kept;
};

} // namespace

// The members the user takes out of a group come back as a new set; PICKSTYLE is 0 meanwhile.
TEST_F(KtEdSelectionFlatFunctions, RemovingFromAGroupNamesTheMembersTakenOut)
{
    const KtDbObjectId a = addLine(10, 10, 40, 10);
    const KtDbObjectId b = addLine(10, 20, 40, 20);
    const KtDbObjectId group = addGroup(L"PAIR", {a, b});
    // Pinned to 1 so that the 0 seen during the prompt and the 1 read afterwards show a change and
    // its undoing.
    ASSERT_TRUE(pinShort(L"PICKSTYLE", 1));
    GroupEditAnswer::current() = GroupEditAnswer();
    // Keeping b out of the group {a, b} leaves a as the member taken out.
    GroupEditAnswer::current().kept = {b};
    (void)TavoEntSelectorEx::setExecutor(&GroupEditAnswer::run);
    long long name[2] = {0, 0};
    const int result = ktedRemoveEntsFromGroup(group, name);
    (void)TavoEntSelectorEx::setExecutor(nullptr);
    // The executor is reset before the first check, so a failing one cannot leave it installed for
    // other tests.
    EXPECT_EQ(result, 1);
    const GroupEditAnswer &asked = GroupEditAnswer::current();
    EXPECT_EQ(asked.modes, 128);
    EXPECT_EQ(asked.disabled, 512);
    EXPECT_EQ(asked.group, group);
    EXPECT_EQ(asked.pickstyle, 0);
    short pickstyle = 0;
    ASSERT_TRUE(tavoGetShortSysvar(L"PICKSTYLE", pickstyle));
    EXPECT_EQ(pickstyle, 1);
    EXPECT_EQ(members(keep(name).data()), FlatIds{a});
}

// A pick on a lightweight polyline gives the segment under the pick point; anything else 0.
TEST_F(KtEdSelectionFlatFunctions, GraphicsMarkerOfAPolylinePick)
{
    // The segments are (0, 0) to (10, 0) and (10, 0) to (10, 10). The first pick point is 0.5
    // above segment one and the second 0.5 to the right of segment two; markers count from 1.
    auto *polyline = new KtDbPolyline(3);
    ASSERT_EQ(polyline->addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(polyline->addVertexAt(1, KtGePoint2d(10, 0)), Tavo::eOk);
    ASSERT_EQ(polyline->addVertexAt(2, KtGePoint2d(10, 10)), Tavo::eOk);
    const KtDbObjectId id = addEntity(polyline);
    const KtDbObjectId line = addLine(0, 50, 10, 50);

    struct Case
    {
        const char *name;
        KtDbObjectId entity;
        int kind;
        KtGePoint3d point;
        std::int32_t marker;
    };

    // The window case repeats the first point with another kind, so only the kind can turn the
    // marker to 0.
    const Case cases[] = {
            {"first segment", id, 0, {4, 0.5, 0}, 1},
            {"second segment", id, 0, {10.5, 6, 0}, 2},
            {"a window is no pick", id, 2, {4, 0.5, 0}, 0},
            {"a line", line, 0, {5, 50, 0}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoSelectSet set;
        TavoSelectedEntInfo *info = TavoSelectedEntInfo::create();
        info->selType = c.kind;
        info->points.push_back(c.point);
        // The entry is given marker -1, so an expected 1 or 2 has to come from the point and not
        // from a stored marker.
        set.select(c.entity, KtDbObjectId(), -1, info, nullptr);
        EXPECT_EQ(getGsMarkerBySelInfo(*set.getAt(0)), c.marker);
    }
}
