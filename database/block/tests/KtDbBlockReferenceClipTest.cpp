// Block references: clipping by the spatial filter, its frame and inverted-clip record, the text
// of a missing external reference, and the placement kept per annotation scale.

#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectContextData.h"
#include "KtDbSpatialFilter.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbXrecord.h"
#include "KtGiClipBoundary.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"
#include "PvBlockTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingGeometry.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// An absolute tolerance for coordinates, scales and angles that went through matrix arithmetic;
// counts, events and texts are compared exactly.
constexpr double kClipTestTol = 1e-9;

// Compares each coordinate on its own, so a failure shows which axis is off and by how much.
void expectClipPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kClipTestTol);
    EXPECT_NEAR(actual.y, expected.y, kClipTestTol);
    EXPECT_NEAR(actual.z, expected.z, kClipTestTol);
}

KtArray<KtGePoint2d> clipPoints(std::initializer_list<KtGePoint2d> points)
{
    KtArray<KtGePoint2d> out;
    for (const KtGePoint2d &p : points)
        out.append(p);
    return out;
}

/// Writes every call the reference makes as one word, in order.
class ClipTestGeometry : public PvGiRecordingGeometry
{
public:
    // Mutable because draw(), polyline() and text() are const overrides and still have to record.
    // All callbacks share this one list, which is what lets a test check the order between
    // transforms, clips and content.
    mutable std::vector<std::string> events;
    std::vector<KtGiClipBoundary> clips;
    std::vector<KtGeMatrix3d> transforms;
    mutable std::vector<std::wstring> texts;
    mutable std::vector<KtGePoint3d> textPositions;

    // The matrix is only recorded, not applied or passed to the base class. Points recorded later
    // therefore stay in the coordinates the reference drew them in, and a test that wants world
    // positions has to apply transforms[0] itself.
    bool pushModelTransform(const KtGeMatrix3d &xform) override
    {
        events.emplace_back("push xform");
        transforms.push_back(xform);
        return false;
    }

    bool popModelTransform() override
    {
        events.emplace_back("pop xform");
        return false;
    }

    bool pushClipBoundary(KtGiClipBoundary *boundary) override
    {
        events.emplace_back("push clip");
        // Stores a copy, so the tests can look at the boundary after the draw call has returned.
        clips.push_back(*boundary);
        return true;
    }

    void popClipBoundary() override { events.emplace_back("pop clip"); }

    bool draw(KtGiDrawable *drawable) const override
    {
        // Notes only what kind of drawable arrives and does not go into it, so the line inside
        // "Inner" leaves no event of its own.
        events.emplace_back(KtDbBlockTableRecord::cast(drawable) ? "draw block" : "draw other");
        return false;
    }

    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t marker) const override
    {
        events.emplace_back("frame");
        // The base class still gets the call, because the tests read the frame's points, normal
        // and marker from the inherited polylines.
        return PvGiRecordingGeometry::polyline(count, points, normal, marker);
    }

    bool text(const KtGePoint3d &position, const KtGeVector3d &, const KtGeVector3d &,
              const wchar_t *message, int, bool, const KtGiTextStyle &) const override
    {
        events.emplace_back("text");
        texts.emplace_back(message);
        textPositions.push_back(position);
        return false;
    }
};

using ClipTestWorldDraw = PvBlockWorldDraw<ClipTestGeometry>;

/// Hands out the annotation-scale data a test gives it, for every object.
class ClipTestContextPE : public KtDbObjectContextPE
{
public:
    // This and the two lookups below answer null, so the test's data can reach the code under test
    // only through getContextDataList().
    KtDbObjectContextData *createContextData(const KtDbObject *, const KtDbObjectContext &,
                                             const KtDbObjectContext &) const override
    {
        return nullptr;
    }

    KtDbObjectContextData *getContextData(const KtDbObject *,
                                          const KtDbObjectContext &) const override
    {
        return nullptr;
    }

    KtDbObjectContextData *getDefaultContextData(const KtDbObject *,
                                                 const KtString &) const override
    {
        return nullptr;
    }

    Tavo::ErrorStatus getContextDataList(const KtDbObject *, const KtString &collection,
                                         KtArray<KtDbObjectContextData *> &data) const override
    {
        // Any other collection gets eOk with data left as it was. Matching entries are appended,
        // so whatever the caller already had in the array stays.
        if (collection.compare(L"ACDB_ANNOTATIONSCALES") == 0)
            for (KtDbObjectContextData *d : list)
                data.append(d);
        return Tavo::eOk;
    }

    // Borrowed pointers: a test puts the address of a local object here, so nothing in this class
    // may delete them.
    std::vector<KtDbObjectContextData *> list;
};

/// A database with a block table, a block "Inner" holding a line and a block "Owner" that
/// holds the reference under test.
class KtDbBlockReferenceClipTest : public PvBlockDatabaseTest
{
protected:
    // The order matters: the base fixture comes first, the classes are registered before the
    // hierarchy is built, and "Inner" must exist before the reference can be given its id. Some
    // tests call this again by hand to start a case from a fresh database.
    void SetUp() override
    {
        PvBlockDatabaseTest::SetUp();
        (void)KtDbFilter::rxInit();
        (void)KtDbSpatialFilter::rxInit();
        (void)KtDbBlkRefObjectContextData::rxInit();
        ktrxBuildClassHierarchy();
        inner = addClosedRecord(L"Inner");
        owner = addClosedRecord(L"Owner");
        appendClosed(inner, new KtDbLine(KtGePoint3d::kOrigin, KtGePoint3d(1, 1, 0)));
        // The offset of 10 in x separates the two coordinate systems: a point in block coordinates
        // and the same point in the world can't be mistaken for each other in the checks.
        auto *reference = new KtDbBlockReference(KtGePoint3d(10, 0, 0), inner);
        referenceId = appendClosed(owner, reference);
    }

    /// Puts an enabled (or disabled) filter with points under "ACAD_FILTER"/"SPATIAL" of the
    /// reference; the filter's id.
    KtDbObjectId addFilter(const KtArray<KtGePoint2d> &points, bool enabled = true)
    {
        KtDbObject *object = nullptr;
        // EXPECT is used in this helper because the ASSERT macros return without a value, which
        // does not compile in a function that returns an id.
        EXPECT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(object->createExtensionDictionary(), Tavo::eOk);
        // The id is read while the reference is still open; the dictionary behind it is then
        // opened by itself after the reference has been closed.
        const KtDbObjectId extensionId = object->extensionDictionary();
        EXPECT_EQ(object->close(), Tavo::eOk);
        EXPECT_EQ(ktdbOpenKtDbObject(object, extensionId, KtDb::kForWrite), Tavo::eOk);
        // Created here and put into the extension dictionary, then kept open until "SPATIAL" has
        // been set in it. That is why its close comes last, after the filter's.
        auto *filters = new KtDbDictionary;
        KtDbObjectId filtersId;
        EXPECT_EQ(KtDbDictionary::cast(object)->setAt(L"ACAD_FILTER", filters, filtersId),
                  Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        auto *filter = new KtDbSpatialFilter;
        KtGiClipBoundary boundary;
        boundary.m_normal = KtGeVector3d::kZAxis;
        boundary.m_points = points;
        // Set to true on purpose: with false, the later check that getClipBoundary() reports no
        // frame would pass even if the flag were simply carried through.
        boundary.m_drawBoundary = true; // the filter keeps its own choice out of the definition
        EXPECT_EQ(filterImp(filter)->setDefinition(boundary, enabled), Tavo::eOk);
        KtDbObjectId filterId;
        EXPECT_EQ(filters->setAt(L"SPATIAL", filter, filterId), Tavo::eOk);
        EXPECT_EQ(filter->close(), Tavo::eOk);
        EXPECT_EQ(filters->close(), Tavo::eOk);
        return filterId;
    }

    /// Gives the filter an inverted-clip record of items.
    static void addInvertedRecord(KtDbObjectId filterId, resbuf *items)
    {
        // Consumes items: the list is released here, so a caller must not use it again or pass it
        // to a second call. The helper returns void, which is what allows the ASSERT macros.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, filterId, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(object->createExtensionDictionary(), Tavo::eOk);
        const KtDbObjectId extensionId = object->extensionDictionary();
        ASSERT_EQ(object->close(), Tavo::eOk);
        ASSERT_EQ(ktdbOpenKtDbObject(object, extensionId, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbXrecord;
        // The record must hold its own copy of the chain, since the list is released right
        // afterwards, before the record is even in the dictionary.
        ASSERT_EQ(record->setFromRbChain(*items), Tavo::eOk);
        (void)ktutRelRb(items);
        KtDbObjectId recordId;
        ASSERT_EQ(KtDbDictionary::cast(object)->setAt(L"ACAD_XREC_ROUNDTRIP", record, recordId),
                  Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    static KtDbSpatialFilterImp *filterImp(KtDbSpatialFilter *filter)
    {
        // An unchecked cast, valid because the parameter type already limits the argument to a
        // spatial filter.
        return static_cast<KtDbSpatialFilterImp *>(KtDbSystemInternals::getImpObject(filter));
    }

    /// World-draws the reference under test.
    void drawReference(ClipTestWorldDraw &draw) const
    {
        // A failing ASSERT leaves only this helper, not the test that called it, so a failed open
        // shows up in the caller as an empty event list as well.
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(KtDbBlockReference::cast(object)->worldDraw(&draw));
        ASSERT_EQ(object->close(), Tavo::eOk);
    }

    KtDbObjectId inner;
    KtDbObjectId owner;
    KtDbObjectId referenceId;
};

// The event lists pin the exact nesting. The frame comes before the clip is pushed, so it is not
// cut by its own boundary, and the transform is popped before the clip. A disabled filter gives
// neither clip nor frame, even with the frame setting on.
TEST_F(KtDbBlockReferenceClipTest, ClipIsPushedAroundTheContentAndFramedPerXclipframe)
{
    struct Case
    {
        const char *name;
        bool enabled;
        bool xclipFrame;
        std::vector<std::string> events;
    };

    const Case cases[] = {
            {"frame shown",
             true,
             true,
             {"push xform", "frame", "push clip", "draw block", "pop xform", "pop clip"}},
            {"frame hidden, still clipped",
             true,
             false,
             {"push xform", "push clip", "draw block", "pop xform", "pop clip"}},
            {"disabled filter", false, true, {"push xform", "draw block", "pop xform"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new database, so the filter of the case before is gone. The first
        // TearDown() pairs with the SetUp() the framework already ran, and the last SetUp() is
        // paired by the framework's own TearDown().
        TearDown();
        SetUp();
        (void)addFilter(clipPoints({{-1, -2}, {3, 4}}), c.enabled);
        ASSERT_EQ(db->setXclipFrame(c.xclipFrame), Tavo::eOk);
        ClipTestWorldDraw draw(kKtGiStandardDisplay);
        drawReference(draw);
        ClipTestGeometry &geometry = draw.recorder();
        EXPECT_EQ(geometry.events, c.events);
        if (c.enabled) {
            // Fatal, because clips[0] is read next and would be out of range on an empty vector.
            ASSERT_EQ(geometry.clips.size(), 1u);
            // The clip keeps the two corners as they were given; only the frame is expanded to a
            // rectangle.
            EXPECT_EQ(geometry.clips[0].m_points.length(), 2);
        }
        // Other callers get the definition, which never asks for a frame.
        KtGiClipBoundary definition;
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
        // The return value follows the filter's enabled state alone: in the case with the hidden
        // frame it is still true.
        EXPECT_EQ(static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(object))
                          ->getClipBoundary(definition),
                  c.enabled);
        ASSERT_EQ(object->close(), Tavo::eOk);
        EXPECT_FALSE(definition.m_drawBoundary);
        if (!c.xclipFrame || !c.enabled)
            continue;
        // Two corners become a closed rectangle of five points.
        ASSERT_EQ(geometry.polylines.size(), 1u);
        const auto &frame = geometry.polylines[0];
        // The corners (-1, -2) and (3, 4) are walked up the left side first, and the first point
        // is repeated to close the loop. The values are in block coordinates, without the
        // reference's offset of 10.
        const std::vector<KtGePoint3d> expected = {
                {-1, -2, 0}, {-1, 4, 0}, {3, 4, 0}, {3, -2, 0}, {-1, -2, 0}};
        ASSERT_EQ(frame.points.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expectClipPoint(frame.points[i], expected[i]);
        EXPECT_FALSE(frame.normal.has_value());
        EXPECT_EQ(frame.marker, -1);
    }
}

TEST_F(KtDbBlockReferenceClipTest, ReferenceWithoutFilterIsDrawnUnclipped)
{
    // Gives the same events as a disabled filter, so having no filter and having one switched off
    // look alike to the drawing code.
    ClipTestWorldDraw draw(kKtGiStandardDisplay);
    drawReference(draw);
    // Without attributes nothing is pushed for them.
    const std::vector<std::string> expected = {"push xform", "draw block", "pop xform"};
    EXPECT_EQ(draw.recorder().events, expected);
    KtGiClipBoundary boundary;
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
    auto *imp = static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(object));
    // The direct query has to agree with the drawing: no filter, so false and no clip.
    EXPECT_FALSE(imp->getClipBoundary(boundary));
    ASSERT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbBlockReferenceClipTest, InvertedClipRecordFramesTheLoopOnlyWhileItStillMatches)
{
    // A triangle, so that its closed frame of 4 points differs in count from the closed loop of 5;
    // the point count alone then tells which outline was drawn.
    const KtArray<KtGePoint2d> own = clipPoints({{0, 0}, {4, 0}, {4, 4}});
    double l0[3] = {-10, -10, 0}, l1[3] = {10, -10, 0}, l2[3] = {10, 10, 0}, l3[3] = {-10, 10, 0};
    double c0[3] = {0, 0, 0}, c1[3] = {4, 0, 0}, c2[3] = {4, 4, 0}, other[3] = {5, 5, 0};
    // In the record each tag is an item of code 102 and the points after it, with code 10, belong
    // to that section until the next tag or the end of the list.
    const wchar_t *loopTag = L"ACAD_INVERTEDCLIP_ROUNDTRIP";
    const wchar_t *compareTag = L"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE";

    struct Case
    {
        const char *name;
        resbuf *items;
        std::size_t framePoints; // the loop's 4 + 1, or the filter's own 3 + 1
    };

    // The comparison must cover both count and values. The moved case has three points, but (5, 5)
    // stands where (4, 0) should be; the short one has two correct points; the long one has all
    // three and one more. Each falls back to the filter's own outline, while a record without a
    // compare section is accepted. The lists are built once and released by addInvertedRecord(),
    // so each case can run only once.
    const Case cases[] = {
            {"compare matches",
             ktutBuildList(102, loopTag, 10, l0, 10, l1, 10, l2, 10, l3, 102, compareTag, 10, c0,
                           10, c1, 10, c2, RB_NONE),
             5},
            {"no compare section",
             ktutBuildList(102, loopTag, 10, l0, 10, l1, 10, l2, 10, l3, RB_NONE), 5},
            {"compare point moved",
             ktutBuildList(102, loopTag, 10, l0, 10, l1, 10, l2, 10, l3, 102, compareTag, 10, c0,
                           10, other, 10, c2, RB_NONE),
             4},
            {"compare too short",
             ktutBuildList(102, loopTag, 10, l0, 10, l1, 10, l2, 10, l3, 102, compareTag, 10, c0,
                           10, c1, RB_NONE),
             4},
            {"compare too long",
             ktutBuildList(102, loopTag, 10, l0, 10, l1, 10, l2, 10, l3, 102, compareTag, 10, c0,
                           10, c1, 10, c2, 10, other, RB_NONE),
             4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const KtDbObjectId filterId = addFilter(own);
        addInvertedRecord(filterId, c.items);
        // Without the frame setting no polyline would be drawn, and the frame is the only output
        // in which the record shows.
        ASSERT_EQ(db->setXclipFrame(true), Tavo::eOk);
        ClipTestWorldDraw draw(kKtGiStandardDisplay);
        drawReference(draw);
        ClipTestGeometry &geometry = draw.recorder();
        // Clipping always follows the filter's own points.
        ASSERT_EQ(geometry.clips.size(), 1u);
        const KtArray<KtGePoint2d> &clipped = geometry.clips[0].m_points;
        ASSERT_EQ(clipped.length(), own.length());
        for (int i = 0; i < own.length(); ++i)
            EXPECT_TRUE(clipped[i].isEqualTo(own[i]));
        ASSERT_EQ(geometry.polylines.size(), 1u);
        EXPECT_EQ(geometry.polylines[0].points.size(), c.framePoints);
    }
}

TEST_F(KtDbBlockReferenceClipTest, MissingExternalFileDrawsItsPathInsteadOfTheBlock)
{
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, inner, KtDb::kForWrite), Tavo::eOk);
    auto *recordImp =
            static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(object));
    // The path and the three flags together put the record into the state of an external reference
    // whose file was not found. They are set on the implementation object while the record is open
    // for write.
    ASSERT_EQ(recordImp->setPathName(L"parts/bolt.dwg"), Tavo::eOk);
    ASSERT_EQ(recordImp->setRecordFlag(KtDbImpBlockTableRecord::kFromXref, true), Tavo::eOk);
    ASSERT_EQ(recordImp->setRecordFlag(KtDbSymbolTableRecordImp::kReferenced, true), Tavo::eOk);
    recordImp->setBlockFlag(KtDbImpBlockTableRecord::kXrefFileNotFound, true);
    // Checks the setup itself: if the flags did not add up to this status, the draw checks below
    // would be testing an ordinary block.
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->xrefStatus(), KtDb::kXrefFileNotFound);
    ASSERT_EQ(object->close(), Tavo::eOk);
    (void)addFilter(clipPoints({{0, 0}, {1, 1}}));

    // The filter added just before is enabled, so the lack of a clip in the events comes from the
    // unresolved state and not from a missing filter.
    ClipTestWorldDraw display(kKtGiStandardDisplay);
    drawReference(display);
    ClipTestGeometry &shown = display.recorder();
    // No clip for an unresolved reference, and the text replaces the block.
    const std::vector<std::string> expected = {"push xform", "text", "pop xform"};
    EXPECT_EQ(shown.events, expected);
    ASSERT_EQ(shown.texts.size(), 1u);
    // The text is the word "Xref", a space and the path exactly as it was stored in the record.
    EXPECT_EQ(shown.texts[0], L"Xref parts/bolt.dwg");
    // The recorder keeps the position as it was passed in, so the pushed matrix is applied here;
    // the result is the reference's insertion point in the world.
    expectClipPoint(shown.textPositions[0].transformBy(shown.transforms[0]), KtGePoint3d(10, 0, 0));

    // When drawn for explode even the text is left out. Only the transform pair remains, so the
    // path text does not end up as an entity.
    ClipTestWorldDraw exploded(kKtGiForExplode);
    drawReference(exploded);
    const std::vector<std::string> none = {"push xform", "pop xform"};
    EXPECT_EQ(exploded.recorder().events, none);
}

TEST(KtDbBlockReferenceContext, PerScaleTransformTakesTheContextsPlacement)
{
    pvEntityStartRuntime();
    (void)KtDbBlkRefObjectContextData::rxInit();
    ktrxBuildClassHierarchy();
    // Lives on the stack with a null block id: the placement arithmetic tested here needs neither
    // a database nor a block.
    KtDbBlockReference reference(KtGePoint3d(10, 0, 0), KtDbObjectId::kNull);
    ASSERT_EQ(reference.setScaleFactors(KtGeScale3d(3, 3, 3)), Tavo::eOk);
    auto *imp = static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(&reference));

    KtDbBlkRefObjectContextData data;
    data.setPositionInEcs(KtGePoint3d(1, 2, 0));
    data.setScaleFactors(KtGeScale3d(2, 2, 2));
    data.setRotation(0.0);
    // The context's placement replaces the reference's own and is not combined with it: x is 1 * 2
    // + 1 = 3 and y is 0 * 2 + 2 = 2, with no trace of the scale 3 or the offset 10.
    expectClipPoint(KtGePoint3d(1, 0, 0).transformBy(imp->blockTransform(&data)),
                    KtGePoint3d(3, 2, 0));
    // Without a context the reference's own placement applies.
    expectClipPoint(KtGePoint3d(1, 0, 0).transformBy(imp->blockTransform(nullptr)),
                    KtGePoint3d(13, 0, 0));

    // Moving the reference moves and scales each annotation-scale placement with it.
    ClipTestContextPE extension;
    extension.list.push_back(&data);
    // Registered on the class, so it applies to every block reference in the process until delX()
    // takes it off. That has to happen before extension, a local, goes out of scope.
    KtDbBlockReference::desc()->addX(KtDbObjectContextInterface::desc(), &extension);
    KtDbEntity *copy = nullptr;
    // The scaling acts first and the translation second, so (1, 2, 0) becomes (2, 4, 0) and then
    // (7, 4, 0). In the other order it would be (12, 4, 0).
    const KtGeMatrix3d xform = KtGeMatrix3d::translation(KtGeVector3d(5, 0, 0))
                               * KtGeMatrix3d::scaling(2.0, KtGePoint3d::kOrigin);
    // Not an ASSERT, since leaving the test here would skip delX() and keep a pointer to a dead
    // local registered.
    EXPECT_EQ(reference.getTransformedCopy(xform, copy), Tavo::eOk);
    KtDbBlockReference::desc()->delX(KtDbObjectContextInterface::desc());
    // The copy was never added to a database, so the test owns it; deleting a null pointer after a
    // failed call does no harm.
    delete copy;
    expectClipPoint(data.positionInEcs(), KtGePoint3d(7, 4, 0));
    // 2 * 2 = 4 also shows that the transform reached the data once: a second application would
    // give 8.
    EXPECT_NEAR(data.scaleFactors().sx, 4.0, kClipTestTol);
    EXPECT_NEAR(data.rotation(), 0.0, kClipTestTol);

    // The data takes its values from exactly a block reference.
    KtDbBlkRefObjectContextData fromReference;
    EXPECT_EQ(fromReference.copyFrom(&reference), Tavo::eOk);
    // These are the original values, 10 and 3, so taking the transformed copy left the source
    // reference's own placement unchanged.
    expectClipPoint(fromReference.positionInEcs(), KtGePoint3d(10, 0, 0));
    EXPECT_NEAR(fromReference.scaleFactors().sx, 3.0, kClipTestTol);
}
} // namespace
