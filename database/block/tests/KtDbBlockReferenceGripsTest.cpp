// Block references: grips and grip moves, object snaps, extents and intersections.

#include "KtDbAttribute.h"
#include "KtDbAuxiFun.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtGePlane.h"
#include "KtGiWorldDrawImplForExplode.h"
#include "PvBlockTestSupport.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <vector>

namespace {

// Absolute tolerance for one coordinate. It absorbs rounding such as the quarter turn in the snap
// test, where the cosine of the rotation angle is tiny but not exactly zero.
constexpr double kGripTestTol = 1e-9;

// Uses EXPECT, so a mismatch in x still reports y and z and the calling test goes on.
void expectGripPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kGripTestTol);
    EXPECT_NEAR(actual.y, expected.y, kGripTestTol);
    EXPECT_NEAR(actual.z, expected.z, kGripTestTol);
}

// Compares position by position, so the order of the points is part of what a test demands. The
// length check uses ASSERT because the loop indexes expected by the length of actual; when it
// fails it leaves this helper, while the calling test continues.
void expectGripPoints(const KtArray<KtGePoint3d> &actual, const std::vector<KtGePoint3d> &expected)
{
    ASSERT_EQ(actual.length(), static_cast<int>(expected.size()));
    for (int i = 0; i < actual.length(); ++i) {
        SCOPED_TRACE(i);
        expectGripPoint(actual[i], expected[static_cast<std::size_t>(i)]);
    }
}

/// Answers GRIPBLOCK with what the test sets and counts the questions.
class GripTestInternal : public PvDbTestInternalServices
{
public:
    int pvGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        // Other variables are refused before the counter, so asked counts GRIPBLOCK questions
        // alone.
        if (std::wcscmp(name, L"GRIPBLOCK") != 0)
            return RS_ERROR;
        // Counted before the answer is chosen, so a question that the test makes fail still
        // counts.
        ++asked;
        if (answer != RS_NORMAL)
            return answer;
        // The type tag has to match the union member filled below: RB_SHORT goes with rint. When
        // answer is not RS_NORMAL, value is left untouched.
        value->restype = RB_SHORT;
        value->resval.rint = gripBlock;
        return RS_NORMAL;
    }

    // Any status other than RS_NORMAL is handed back as it is, and gripBlock is then not reported.
    int answer = RS_NORMAL;
    short gripBlock = 0;
    int asked = 0;
};

using GripTestHostScope = PvDbTestHostScopeWith<PvDbTestHostWith<GripTestInternal>>;

/// What the reference under test holds, in list order.
struct GripTestAttributes
{
    // The order fixes the grip indices the tests use while GRIPBLOCK is off: 0 is the insertion
    // point, 1 left, 2 the position of centred, 3 its alignment point, 4 multiline. The locked and
    // hidden attributes take no index.
    KtDbObjectId left;      ///< left baseline at (1, 0, 0): one grip
    KtDbObjectId centred;   ///< centred on (3, 0, 0): two grips
    KtDbObjectId locked;    ///< locked in the block: none
    KtDbObjectId hidden;    ///< invisible: none
    KtDbObjectId multiline; ///< multiline: one grip, the location of its text
};

// Gives each test a model space and a block "Part" with one unit line. The helpers work on ids and
// close what they open before they return, except openReference, whose caller must close the
// result. An object left open for write would make later opens of it fail.
class KtDbBlockReferenceGripsTest : public PvBlockDatabaseTest
{
protected:
    void SetUp() override
    {
        PvBlockDatabaseTest::SetUp();
        m_model = addClosedRecord(L"*Model_Space");
        // This block holds the line from (0, 0, 0) to (1, 0, 0), from which the expected points of
        // most tests derive; a reference at x = 10 with scale 2, for example, shows it from 10 to
        // 12.
        m_block = addClosedRecord(L"Part");
        (void)appendClosed(m_block, new KtDbLine(KtGePoint3d::kOrigin, KtGePoint3d(1, 0, 0)));
    }

    /// A reference of m_block at position in m_model with the attributes of GripTestAttributes,
    /// all closed; its id.
    KtDbObjectId placeTagged(const KtGePoint3d &position, GripTestAttributes &ids)
    {
        // The reference joins the space before it gets attributes, so each attribute receives an
        // object id when it is appended. It stays open until the last one is in, since the
        // appending goes through this pointer.
        auto *reference = new KtDbBlockReference(position, m_block);
        KtDbObjectId refId;
        KtDbBlockTableRecord *space = openRecord(m_model, KtDb::kForWrite);
        EXPECT_EQ(space->appendKtDbEntity(refId, reference), Tavo::eOk);
        EXPECT_EQ(space->close(), Tavo::eOk);

        // Closes each attribute right after appending it, so that the tests can open it again by
        // id. The attribute must be fully set up before this call.
        const auto append = [&](KtDbAttribute *attribute, KtDbObjectId &id) {
            EXPECT_EQ(reference->appendAttribute(id, attribute), Tavo::eOk);
            EXPECT_EQ(attribute->close(), Tavo::eOk);
        };
        auto *left = new KtDbAttribute(KtGePoint3d(1, 0, 0), L"L", L"LEFT");
        append(left, ids.left);
        // The start position (2, 0, 0) is provisional: once closed, the attribute takes its
        // position from the alignment point (3, 0, 0) and the width of its text.
        auto *centred = new KtDbAttribute(KtGePoint3d(2, 0, 0), L"C", L"CENTRED");
        (void)centred->setHorizontalMode(KtDb::kTextCenter);
        (void)centred->setAlignmentPoint(KtGePoint3d(3, 0, 0));
        append(centred, ids.centred);
        // Centred like the one before, which gives two grips, so that the absence of grips here
        // can be put down to the lock.
        auto *locked = new KtDbAttribute(KtGePoint3d(4, 0, 0), L"K", L"LOCKED");
        (void)locked->setHorizontalMode(KtDb::kTextCenter);
        (void)locked->setLockPositionInBlock(true);
        append(locked, ids.locked);
        auto *hidden = new KtDbAttribute(KtGePoint3d(5, 0, 0), L"H", L"HIDDEN");
        (void)hidden->setInvisible(true);
        append(hidden, ids.hidden);
        auto *multiline = new KtDbAttribute(KtGePoint3d(6, 0, 0), L"M", L"MULTI");
        // Placed at x = 7 while the attribute itself sits at x = 6, so a test can tell which of
        // the two points became the grip.
        auto *mtext = new KtDbMText;
        (void)mtext->setLocation(KtGePoint3d(7, 0, 0));
        (void)multiline->setMTextAttribute(mtext);
        append(multiline, ids.multiline);
        EXPECT_EQ(reference->close(), Tavo::eOk);
        return refId;
    }

    // The id must belong to a block reference: the cast gives null for another class, and the
    // callers use the result directly.
    static KtDbBlockReference *openReference(KtDbObjectId id, KtDb::OpenMode mode)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode), Tavo::eOk);
        return KtDbBlockReference::cast(object);
    }

    // Returns the points by value after closing the reference, so the next step is free to open it
    // for write. Modes and geometry ids are dropped.
    static KtArray<KtGePoint3d> gripsOf(KtDbObjectId id)
    {
        KtDbBlockReference *reference = openReference(id, KtDb::kForRead);
        KtArray<KtGePoint3d> grips;
        KtArray<int> modes, geomIds;
        EXPECT_EQ(reference->getGripPoints(grips, modes, geomIds), Tavo::eOk);
        EXPECT_EQ(reference->close(), Tavo::eOk);
        return grips;
    }

    // Hands back the status of the move unchecked, because some tests expect a refusal. The
    // reference is closed first, so positions read afterwards are the settled ones.
    static Tavo::ErrorStatus moveGrips(KtDbObjectId id, const std::vector<int> &indices,
                                       const KtGeVector3d &offset)
    {
        KtDbBlockReference *reference = openReference(id, KtDb::kForWrite);
        KtArray<int> chosen;
        for (int index : indices)
            chosen.append(index);
        const Tavo::ErrorStatus es = reference->moveGripPointsAt(chosen, offset);
        EXPECT_EQ(reference->close(), Tavo::eOk);
        return es;
    }

    static KtGePoint3d attributePosition(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        // Copied before the close, since the object must not be used through this pointer
        // afterwards.
        const KtGePoint3d position = KtDbAttribute::cast(object)->position();
        EXPECT_EQ(object->close(), Tavo::eOk);
        return position;
    }

    KtDbObjectId m_model;
    KtDbObjectId m_block;
};

TEST_F(KtDbBlockReferenceGripsTest, AttributesGiveGripsByAlignmentUnlessLockedOrHidden)
{
    GripTestAttributes ids;
    const KtDbObjectId refId = placeTagged(KtGePoint3d(0, 0, 0), ids);
    // The centred attribute's position follows from its alignment point when it is closed.
    const KtGePoint3d centredAt = attributePosition(ids.centred);
    // Precondition of the grip list below: if position and alignment point coincided, two grips
    // could not be told from one point listed twice.
    ASSERT_FALSE(centredAt.isEqualTo(KtGePoint3d(3, 0, 0)));
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ids.multiline, KtDb::kForRead), Tavo::eOk);
    // The caller owns the returned text, hence the unique_ptr; it is still used after the
    // attribute has been closed.
    const std::unique_ptr<KtDbMText> mtext(KtDbAttribute::cast(object)->getMTextAttribute());
    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_TRUE(mtext);
    ASSERT_FALSE(mtext->location().isEqualTo(attributePosition(ids.multiline)));

    for (const bool withHost : {false, true}) {
        SCOPED_TRACE(withHost);
        // GRIPBLOCK off, or no host at all: no grips of the block's line.
        std::unique_ptr<GripTestHostScope> scope(withHost ? new GripTestHostScope : nullptr);
        // Five points in list order: insertion point, left, the two of centred, then the text
        // location of multiline. Locked and hidden leave no gap.
        expectGripPoints(gripsOf(refId), {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), centredAt,
                                          KtGePoint3d(3, 0, 0), mtext->location()});
        // The scope is new in this round, so the counter started at 0: one grip query asks for the
        // variable once, not once per attribute or entity.
        if (scope)
            EXPECT_EQ(scope->host.internal.asked, 1);
    }

    // Outside a database the chain's attributes answer alike.
    KtDbBlockReference loose(KtGePoint3d(0, 0, 0), m_block);
    // This attribute is never closed, so its position stays at the (2, 0, 0) it was built with,
    // unlike that of the centred attribute above.
    auto *centred = new KtDbAttribute(KtGePoint3d(2, 0, 0), L"C", L"CENTRED");
    (void)centred->setHorizontalMode(KtDb::kTextCenter);
    (void)centred->setAlignmentPoint(KtGePoint3d(3, 0, 0));
    ASSERT_EQ(loose.appendAttribute(centred), Tavo::eOk);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes, geomIds;
    ASSERT_EQ(loose.getGripPoints(grips, modes, geomIds), Tavo::eOk);
    expectGripPoints(grips, {KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), KtGePoint3d(3, 0, 0)});
    // The query fills the point array only; modes and geometry ids stay empty.
    EXPECT_TRUE(modes.isEmpty());
    EXPECT_TRUE(geomIds.isEmpty());
}

TEST_F(KtDbBlockReferenceGripsTest, GripMovesTouchEachAttributeOnce)
{
    // The attributes lie along x with y = 0, so y shows how often one was moved: 2 after one move,
    // 4 if two selected grips had each moved it.
    const KtGeVector3d offset(0, 2, 0);

    const struct
    {
        std::vector<int> indices;
        // Which objects are expected to move; the last flag stands for the reference as a whole.
        bool left, centred, locked, reference;
    } cases[] = {
            // Both grips of the centred attribute: it moves once.
            {{2, 3}, false, true, false, false},
            {{3, 3, 2}, false, true, false, false},
            {{1}, true, false, false, false},
            // Past the attribute grips (GRIPBLOCK off): nothing; a negative index likewise.
            {{9, -1}, false, false, false, false},
            // The insertion point moves everything, the locked attribute too.
            {{3, 0}, true, true, true, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.indices));
        // A new reference for each case, so the moves of earlier cases do not add up.
        GripTestAttributes ids;
        const KtDbObjectId refId = placeTagged(KtGePoint3d(0, 0, 0), ids);
        const KtDbObjectId all[] = {ids.left, ids.centred, ids.locked, ids.hidden};
        // Parallel to all. The hidden attribute has no grip of its own and so can move only with
        // the whole reference, which is why it takes that flag.
        const bool moves[] = {c.left, c.centred, c.locked, c.reference};
        std::vector<KtGePoint3d> before;
        for (const KtDbObjectId id : all)
            before.push_back(attributePosition(id));
        ASSERT_EQ(moveGrips(refId, c.indices, offset), Tavo::eOk);
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(i);
            // In the case {3, 0} the centred attribute is chosen by its own grip and carried by
            // the insertion point as well, yet it must end at offset, not at twice offset.
            expectGripPoint(attributePosition(all[i]), moves[i] ? before[i] + offset : before[i]);
        }
        expectGripPoint(gripsOf(refId)[0],
                        c.reference ? KtGePoint3d::kOrigin + offset : KtGePoint3d::kOrigin);
    }

    GripTestAttributes ids;
    const KtDbObjectId refId = placeTagged(KtGePoint3d(0, 0, 0), ids);
    const KtGePoint3d centredAt = attributePosition(ids.centred);
    // An empty selection is an error, while the indices 9 and -1 above are accepted and ignored.
    EXPECT_EQ(moveGrips(refId, {}, offset), Tavo::eInvalidInput);
    // Index 2 is valid here, so the refusal comes from the zero offset.
    EXPECT_EQ(moveGrips(refId, {2}, KtGeVector3d(0, 0, 0)), Tavo::eInvalidInput);
    expectGripPoint(attributePosition(ids.centred), centredAt);
}

TEST_F(KtDbBlockReferenceGripsTest, AnAttributeThatCannotBeOpenedEndsTheWalks)
{
    GripTestAttributes ids;
    const KtDbObjectId refId = placeTagged(KtGePoint3d(0, 0, 0), ids);
    KtDbObject *held = nullptr;
    // Holding the first attribute open for write makes any further open of it fail. Being first in
    // the list, it stops a walk before the centred attribute is reached.
    ASSERT_EQ(ktdbOpenKtDbObject(held, ids.left, KtDb::kForWrite), Tavo::eOk);

    const KtGePoint3d centredAt = attributePosition(ids.centred);
    // Index 2 belongs to the centred attribute, which could be opened, but the walk has to pass
    // left to count up to it. The move fails and centred stays where it was.
    EXPECT_NE(moveGrips(refId, {2}, KtGeVector3d(0, 1, 0)), Tavo::eOk);
    KtDbBlockReference *reference = openReference(refId, KtDb::kForRead);
    KtArray<KtGePoint3d> snaps;
    EXPECT_NE(reference->getOsnapPoints(KtDb::kOsModeIns, 0, KtGePoint3d::kOrigin,
                                        KtGePoint3d::kOrigin, KtGeMatrix3d::kIdentity, snaps),
              Tavo::eOk);
    KtDbExtents extents;
    EXPECT_NE(reference->getGeomExtents(extents), Tavo::eOk);
    // Grips pass over it: the others still show.
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes, geomIds;
    EXPECT_EQ(reference->getGripPoints(grips, modes, geomIds), Tavo::eOk);
    // The usual five less the one of left: insertion point, two of centred, one of multiline.
    EXPECT_EQ(grips.length(), 4);
    EXPECT_EQ(reference->close(), Tavo::eOk);
    // Released before the final check, which shows that the failed move left the centred attribute
    // unchanged.
    ASSERT_EQ(held->close(), Tavo::eOk);
    expectGripPoint(attributePosition(ids.centred), centredAt);
}

TEST_F(KtDbBlockReferenceGripsTest, GripBlockOnAddsTheBlockGripsAndMovesTheWholeReference)
{
    // The block holds a line, a reference to an inner block and a reference to itself, which
    // an unaudited drawing may hold: the walk enters each block once.
    const KtDbObjectId inner = addClosedRecord(L"Inner", KtGePoint3d(1, 1, 0));
    (void)appendClosed(inner, new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(1, 3, 0)));
    (void)appendClosed(m_block, new KtDbBlockReference(KtGePoint3d(0, 5, 0), inner));
    (void)appendClosed(m_block, new KtDbBlockReference(KtGePoint3d(50, 0, 0), m_block));

    // With scale 2 and insertion at x = 10, a block point p lands at 2p + (10, 0, 0). The inner
    // line, less its base point (1, 1), runs from (0, 0) to (0, 2); placed at (0, 5) and
    // transformed it runs from (10, 10) to (10, 14). Entering the self reference again would add
    // grips near x = 110.
    auto *reference = new KtDbBlockReference(KtGePoint3d(10, 0, 0), m_block);
    (void)reference->setScaleFactors(KtGeScale3d(2, 2, 2));
    // An attribute keeps its own coordinates: its grip is expected at (1, 0, 0), neither scaled
    // nor shifted by the reference.
    auto *left = new KtDbAttribute(KtGePoint3d(1, 0, 0), L"L", L"LEFT");
    ASSERT_EQ(reference->appendAttribute(left), Tavo::eOk);
    const KtDbObjectId refId = appendClosed(m_model, reference);

    GripTestHostScope scope;
    scope.host.internal.gripBlock = 1;
    // The line's start, end and midpoint; the inner line's start, end and midpoint placed
    // from the inner base point at (0, 5) and then by the outer transform.
    expectGripPoints(gripsOf(refId),
                     {KtGePoint3d(10, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(10, 0, 0),
                      KtGePoint3d(12, 0, 0), KtGePoint3d(11, 0, 0), KtGePoint3d(10, 10, 0),
                      KtGePoint3d(10, 14, 0), KtGePoint3d(10, 12, 0)});

    // A grip of the block's entities moves the whole reference, the attribute with it.
    ASSERT_EQ(moveGrips(refId, {5}, KtGeVector3d(0, 1, 0)), Tavo::eOk);
    // Index 5 was the start of the inner line: 0 is the insertion point, 1 the attribute, 2 to 4
    // the block's line, 5 to 7 the inner line. All eight points rise by 1.
    expectGripPoints(gripsOf(refId),
                     {KtGePoint3d(10, 1, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(10, 1, 0),
                      KtGePoint3d(12, 1, 0), KtGePoint3d(11, 1, 0), KtGePoint3d(10, 11, 0),
                      KtGePoint3d(10, 15, 0), KtGePoint3d(10, 13, 0)});

    // A host that cannot read the variable, or reads 0, leaves it off.
    for (const int answer : {RS_ERROR, RS_NORMAL}) {
        // The first round fails before a value is written, the second succeeds with 0. Both leave
        // two grips, the insertion point and the attribute.
        scope.host.internal.answer = answer;
        scope.host.internal.gripBlock = 0;
        EXPECT_EQ(gripsOf(refId).length(), 2);
    }
}

TEST_F(KtDbBlockReferenceGripsTest, ExternalReferenceGripsLieWhereItsBlockIsDrawn)
{
    // The block transform already takes the base point off: the grips of an external
    // reference's entities sit on its drawn geometry, as those of any other block.
    KtDbBlockTableRecord *xref = addRecord(L"Site");
    // The base point equals the start of the line added below, so that start must fall on the
    // insertion point of a reference.
    ASSERT_EQ(xref->setOrigin(KtGePoint3d(5, 5, 0)), Tavo::eOk);
    ASSERT_EQ(xref->setIsFromExternalReference(true), Tavo::eOk);
    const KtDbObjectId xrefId = xref->objectId();
    ASSERT_EQ(xref->close(), Tavo::eOk);
    (void)appendClosed(xrefId, new KtDbLine(KtGePoint3d(5, 5, 0), KtGePoint3d(7, 5, 0)));
    const KtDbObjectId host = addClosedRecord(L"Host");
    const KtDbObjectId nested =
            appendClosed(host, new KtDbBlockReference(KtGePoint3d(0, 10, 0), xrefId));
    const KtDbObjectId direct =
            appendClosed(m_model, new KtDbBlockReference(KtGePoint3d(1, 0, 0), xrefId));
    const KtDbObjectId outer =
            appendClosed(m_model, new KtDbBlockReference(KtGePoint3d(0, 0, 0), host));
    {
        KtDbBlockTableRecord *record = openRecord(xrefId, KtDb::kForRead);
        // Makes sure the record really counts as an external reference; otherwise the test would
        // merely repeat the case of an ordinary block.
        EXPECT_NE(record->xrefStatus(), KtDb::kXrefNone);
        ASSERT_EQ(record->close(), Tavo::eOk);
    }

    GripTestHostScope scope;
    scope.host.internal.gripBlock = 1;
    // The line's end (7, 5) less the base (5, 5) plus the insertion (1, 0) gives (3, 0). Taking
    // the base point off twice would put the start at (-4, -5) instead of (1, 0).
    expectGripPoints(gripsOf(direct), {KtGePoint3d(1, 0, 0), KtGePoint3d(1, 0, 0),
                                       KtGePoint3d(3, 0, 0), KtGePoint3d(2, 0, 0)});
    // The nested reference adds its offset (0, 10), but its own insertion point is no grip of the
    // outer one.
    expectGripPoints(gripsOf(outer), {KtGePoint3d(0, 0, 0), KtGePoint3d(0, 10, 0),
                                      KtGePoint3d(2, 10, 0), KtGePoint3d(1, 10, 0)});

    // Without a database to look the external reference up in, the nested walk adds nothing.
    KtDbBlockReference *inner = openReference(nested, KtDb::kForRead);
    KtArray<KtGePoint3d> points;
    getSubEntGripPoints(inner, points, nullptr);
    EXPECT_EQ(points.length(), 0);
    // Three points, not four: this function yields the grips of the block's entities without the
    // insertion point.
    getSubEntGripPoints(inner, points, db.get());
    EXPECT_EQ(points.length(), 3);
    ASSERT_EQ(inner->close(), Tavo::eOk);
    // A null reference is accepted and leaves the array as it was, so the three points remain.
    getSubEntGripPoints(nullptr, points, db.get());
    EXPECT_EQ(points.length(), 3);
}

TEST_F(KtDbBlockReferenceGripsTest, SnapsComeFromTheBlockTheAttributesAndTheInsertionPoint)
{
    // An ordinary block rather than a layout, to compare a reference inside a block with one
    // placed in model space.
    const KtDbObjectId outer = addClosedRecord(L"Outer");
    // The block also holds itself (unaudited): its snaps are taken once.
    (void)appendClosed(m_block, new KtDbBlockReference(KtGePoint3d(50, 0, 0), m_block));
    // Turned by a quarter, the line's end (1, 0) becomes (0, 1) and, shifted by 10 in x, lands at
    // (10, 1).
    auto *reference = new KtDbBlockReference(KtGePoint3d(10, 0, 0), m_block);
    (void)reference->setRotation(1.5707963267948966);
    const KtDbObjectId placed = appendClosed(m_model, reference);
    const KtDbObjectId nested =
            appendClosed(outer, new KtDbBlockReference(KtGePoint3d(10, 0, 0), m_block));

    // Pick point and last point are both the insertion point of the references tested, and the
    // view transform is the identity. The status is expected to be eOk even when no snap is found.
    const auto snapsOf = [](KtDbObjectId id, KtDb::OsnapMode mode) {
        KtDbBlockReference *opened = openReference(id, KtDb::kForRead);
        KtArray<KtGePoint3d> snaps;
        EXPECT_EQ(opened->getOsnapPoints(mode, 0, KtGePoint3d(10, 0, 0), KtGePoint3d(10, 0, 0),
                                         KtGeMatrix3d::kIdentity, snaps),
                  Tavo::eOk);
        EXPECT_EQ(opened->close(), Tavo::eOk);
        return snaps;
    };
    // One point only: the reference inside the block, which would show up at (10, 50, 0), adds no
    // insertion snap of its own.
    expectGripPoints(snapsOf(placed, KtDb::kOsModeIns), {KtGePoint3d(10, 0, 0)});
    // The same block at the same place gives no insertion snap when its reference lies in an
    // ordinary block.
    EXPECT_EQ(snapsOf(nested, KtDb::kOsModeIns).length(), 0);
    // The end points of the block's line, turned by a quarter about the insertion point.
    expectGripPoints(snapsOf(placed, KtDb::kOsModeEnd),
                     {KtGePoint3d(10, 0, 0), KtGePoint3d(10, 1, 0)});

    // Without a record: nothing, and no failure.
    KtDbBlockReference orphan;
    KtArray<KtGePoint3d> snaps;
    EXPECT_EQ(orphan.getOsnapPoints(KtDb::kOsModeIns, 0, KtGePoint3d::kOrigin, KtGePoint3d::kOrigin,
                                    KtGeMatrix3d::kIdentity, snaps),
              Tavo::eOk);
    EXPECT_EQ(snaps.length(), 0);
    KtArray<int> geomIds;
    // Called directly, the function refuses a null record, whereas the reference without a record
    // above reports success with no points.
    EXPECT_EQ(getOsnapPointsFromBTR(nullptr, KtDb::kOsModeEnd, 0, KtGePoint3d::kOrigin,
                                    KtGePoint3d::kOrigin, KtGeMatrix3d::kIdentity, snaps, geomIds),
              Tavo::eInvalidInput);
}

TEST_F(KtDbBlockReferenceGripsTest, ExtentsStartFromTheBlockBasePoint)
{
    const KtDbObjectId based = addClosedRecord(L"Based", KtGePoint3d(5, 5, 0));
    (void)appendClosed(based, new KtDbLine(KtGePoint3d(5, 5, 0), KtGePoint3d(7, 8, 0)));
    // A reference of the block inside itself adds nothing and ends.
    (void)appendClosed(based, new KtDbBlockReference(KtGePoint3d(5, 5, 0), based));

    // Never added to a database; the block's id is enough to reach its entities.
    KtDbBlockReference atOrigin(KtGePoint3d::kOrigin, based);
    KtDbExtents extents;
    ASSERT_EQ(atOrigin.getGeomExtents(extents), Tavo::eOk);
    // The line from (5, 5) to (7, 8) less the base point (5, 5) spans (0, 0) to (2, 3).
    expectGripPoint(extents.minPoint(), KtGePoint3d(0, 0, 0));
    expectGripPoint(extents.maxPoint(), KtGePoint3d(2, 3, 0));

    // Scaling applies after the base point is taken off: (2, 3) doubled and shifted by 10 in x
    // gives (14, 6).
    KtDbBlockReference scaled(KtGePoint3d(10, 0, 0), based);
    (void)scaled.setScaleFactors(KtGeScale3d(2, 2, 2));
    KtDbExtents best;
    ASSERT_EQ(scaled.geomExtentsBestFit(best), Tavo::eOk);
    expectGripPoint(best.minPoint(), KtGePoint3d(10, 0, 0));
    expectGripPoint(best.maxPoint(), KtGePoint3d(14, 6, 0));

    KtDbBlockReference orphan;
    KtDbExtents none;
    // A reference without a block has no extents to report, so this fails, unlike the snap query,
    // which succeeds with an empty result.
    EXPECT_NE(orphan.getGeomExtents(none), Tavo::eOk);
}

TEST_F(KtDbBlockReferenceGripsTest, IntersectionsMeetTheBlockEntitiesOnce)
{
    // The explode start-up below changes the entity draw hooks, which are shared beyond this test;
    // the former ones are kept so they can be put back at the end.
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::current();
    ktgiExplodeStartUp();
    // A nested reference of the block itself would explode without end.
    (void)appendClosed(m_block, new KtDbBlockReference(KtGePoint3d(0, 0, 0), m_block));
    // Scale 4 and insertion at (0, 5) place the block's line from (0, 5) to (4, 5), so a vertical
    // line at x = 3 meets it at (3, 5).
    KtDbBlockReference reference(KtGePoint3d(0, 5, 0), m_block);
    (void)reference.setScaleFactors(KtGeScale3d(4, 4, 4));
    KtDbLine crossing(KtGePoint3d(3, 0, 0), KtGePoint3d(3, 10, 0));

    KtArray<KtGePoint3d> points;
    EXPECT_EQ(reference.intersectWith(&crossing, KtDb::kExtendNeither, points), Tavo::eOk);
    expectGripPoints(points, {KtGePoint3d(3, 5, 0)});

    KtArray<KtGePoint3d> projected;
    // Both lines already lie in this plane, z = 0, so the projected form must find the same point.
    const KtGePlane plane(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis);
    EXPECT_EQ(reference.intersectWith(&crossing, KtDb::kExtendNeither, plane, projected),
              Tavo::eOk);
    expectGripPoints(projected, {KtGePoint3d(3, 5, 0)});

    // Past the line's end only when the reference's pieces may be extended.
    KtDbLine beyond(KtGePoint3d(6, 0, 0), KtGePoint3d(6, 10, 0));
    KtArray<KtGePoint3d> none;
    // The line at x = 6 passes beyond the end at x = 4. Finding nothing is still a success.
    EXPECT_EQ(reference.intersectWith(&beyond, KtDb::kExtendNeither, none), Tavo::eOk);
    EXPECT_EQ(none.length(), 0);
    KtArray<KtGePoint3d> extended;
    // "This one" is the object the call is made on, the reference: its line grows past x = 4 and
    // meets the other at (6, 5).
    EXPECT_EQ(reference.intersectWith(&beyond, KtDb::kExtendThisOne, extended), Tavo::eOk);
    expectGripPoints(extended, {KtGePoint3d(6, 5, 0)});
    (void)PvDbEntityDrawHooks::install(&former);
}

TEST_F(KtDbBlockReferenceGripsTest, ExplodingToSimpleEntitiesEntersEachBlockOnce)
{
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::current();
    ktgiExplodeStartUp();
    (void)appendClosed(m_block, new KtDbBlockReference(KtGePoint3d(0, 0, 0), m_block));
    const KtDbBlockReference reference(KtGePoint3d(0, 5, 0), m_block);
    PvVector<KtRxObject *> pieces;
    AUXI_DB_FUN::ExplodeToSimpleEntSet(&reference, pieces);
    // The block holds the line and a reference to itself; one piece means that the inner reference
    // was neither entered again nor returned as a piece.
    ASSERT_EQ(pieces.length(), 1);
    EXPECT_NE(KtDbLine::cast(pieces[0]), nullptr);
    // The pieces belong to the caller, and the vector holds plain pointers, so each one is deleted
    // here.
    for (int i = 0; i < pieces.length(); ++i)
        delete pieces[i];
    (void)PvDbEntityDrawHooks::install(&former);
}

} // namespace
