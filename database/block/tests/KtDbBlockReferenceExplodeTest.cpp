// Exploding block references into their owner's record and into a given record, through a
// stand-in for the cloning module's deep-clone filer.

#include "KtDb2dPolyline.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbCloneHooks.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbHatch.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "PvBlockTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {
constexpr double kExplodeTestPi = 3.14159265358979323846;

/// Data through memory, ids as they are; remembers the owned objects written to it.
class ExplodeCloneFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    // The buffer is plain memory, but the filer answers as a deep-clone filer, so code that asks
    // for the type while filing sees a clone under way.
    int filerType() const override { return KtDb::kDeepCloneFiler; }

    // Hard and soft ownership ids go into one queue, in the order the object files them. A null id
    // is kept out of the queue, since there is nothing to clone behind it, but it is still written
    // to the buffer: leaving it out would shift the fields that are read back after it.
    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override
    {
        if (!id.isNull())
            owned.push_back(id);
        return KtDbDwgFilerBase::writeHardOwnershipId(id);
    }

    Tavo::ErrorStatus writeSoftOwnershipId(const KtDbSoftOwnershipId &id) override
    {
        if (!id.isNull())
            owned.push_back(id);
        return KtDbDwgFilerBase::writeSoftOwnershipId(id);
    }

    // First in, first out: ids are added at the back while an object is written and taken from the
    // front by nextExplodeOwned, so owned objects come up in filing order.
    std::deque<KtDbObjectId> owned;
};

// The id mapping is not used, because this filer translates no ids. A copy read from it holds the
// same references as its source, which is enough for blocks that contain plain lines.
KtDbDwgFiler *newExplodeCloneFiler(KtDbIdMapping &)
{
    return new ExplodeCloneFiler;
}

// Hands out one queued id for each call and removes it, so repeated calls end with false once the
// queue is empty; id is then left as it was. The cast is unchecked, so this hook belongs together
// with newExplodeCloneFiler: the filer passed in has to be one that function made.
bool nextExplodeOwned(KtDbDwgFiler *filer, KtDbObjectId &id)
{
    auto &owned = static_cast<ExplodeCloneFiler *>(filer)->owned;
    if (owned.empty())
        return false;
    id = owned.front();
    owned.pop_front();
    return true;
}

// Adds a finished clone to the block record that receives it and passes the status of the append
// on. The object given as record has to be a block table record, as the result of the cast is used
// directly.
Tavo::ErrorStatus appendExplodeClone(KtDbObject *record, KtDbObject *entity)
{
    return KtDbBlockTableRecord::cast(record)->appendKtDbEntity(KtDbEntity::cast(entity));
}

// End points taken by value, so that they can be compared after the line they came from and its
// record are closed.
struct ExplodedLine
{
    KtGePoint3d start;
    KtGePoint3d end;
};

class KtDbBlockReferenceExplodeTest : public PvBlockDatabaseTest
{
protected:
    // The hooks are shared by the whole process, so the set that was in force is kept in
    // m_formerHooks and put back by TearDown. Three functions are set here: one makes the filer,
    // one lists what an object owned, one appends the clone.
    void SetUp() override
    {
        PvBlockDatabaseTest::SetUp();
        KtDbCloneHooks hooks;
        hooks.newDeepCloneFiler = newExplodeCloneFiler;
        hooks.nextOwnedObject = nextExplodeOwned;
        hooks.appendEntity = appendExplodeClone;
        m_formerHooks = KtDbCloneHooks::install(&hooks);
    }

    // Undoes SetUp in reverse order, the hooks first and the database after them. It also runs
    // when a test stops at a failed ASSERT, so hooks a test installed itself do not reach the next
    // one.
    void TearDown() override
    {
        KtDbCloneHooks::install(&m_formerHooks);
        PvBlockDatabaseTest::TearDown();
    }

    /// Explodes the reference of referenceId into the record of target; the status.
    static Tavo::ErrorStatus explodeInto(KtDbObjectId referenceId, KtDbObjectId target)
    {
        // The target is opened for write because it receives the copies; for the exploded
        // reference an open for read is enough.
        KtDbBlockTableRecord *record = openRecord(target, KtDb::kForWrite);
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
        // The status is held back until both objects are closed, so a refused explode leaves
        // nothing open that would get in the way of a later open in the same test.
        const Tavo::ErrorStatus es = KtDbBlockReference::cast(object)->explodeToBlock(record);
        (void)object->close();
        (void)record->close();
        return es;
    }

    /// A new block with base point base holding a line from (1,0,0) to (2,0,0), and a reference
    /// to it in a new space record; the reference's id.
    KtDbObjectId placeBlock(const KtGePoint3d &position, const KtGeScale3d &scale, double angle,
                            const KtGePoint3d &base = KtGePoint3d::kOrigin)
    {
        // The counter keeps the names apart when one test places several blocks in the same
        // database: the first call makes SPACE1 and B1, the second SPACE2 and B2. The members
        // space and block then stand for the latest pair.
        ++m_placed;
        space = addClosedRecord((L"SPACE" + std::to_wstring(m_placed)).c_str());
        block = addClosedRecord((L"B" + std::to_wstring(m_placed)).c_str(), base);
        appendClosed(block, new KtDbLine(KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0)));
        auto *reference = new KtDbBlockReference(position, block);
        // Scale and rotation are set before the reference goes to its space, because after
        // appendClosed it is handled by id alone.
        EXPECT_EQ(reference->setScaleFactors(scale), Tavo::eOk);
        EXPECT_EQ(reference->setRotation(angle), Tavo::eOk);
        return appendClosed(space, reference);
    }

    /// The lines of the record, in list order.
    static std::vector<ExplodedLine> linesOf(KtDbObjectId recordId)
    {
        std::vector<ExplodedLine> lines;
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, recordId, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            // An entity that does not open is passed over rather than reported, so the result
            // holds the lines that can be read.
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            // Other kinds of entity are left out. This is why a space that still holds its block
            // reference counts as empty until an explode puts lines into it.
            if (const KtDbLine *line = KtDbLine::cast(entity))
                lines.push_back({line->startPoint(), line->endPoint()});
            (void)entity->close();
        }
        // The iterator belongs to the caller, and it goes before the record it walks is closed.
        delete it;
        (void)object->close();
        return lines;
    }

    // Here the target is not named: explodeToOwnerSpace finds the record that owns the reference.
    // The tests therefore leave that record closed at this point and read it afterwards through
    // linesOf.
    Tavo::ErrorStatus explodeToOwner(KtDbObjectId referenceId)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead), Tavo::eOk);
        const Tavo::ErrorStatus es = KtDbBlockReference::cast(object)->explodeToOwnerSpace();
        (void)object->close();
        return es;
    }

    // Compares with a tolerance, since a quarter turn is not exact in floating point: the cosine
    // of the rounded pi / 2 is about 6e-17 and not 0, which leaves a tiny error in x.
    static void expectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-9);
        EXPECT_NEAR(actual.y, expected.y, 1e-9);
        EXPECT_NEAR(actual.z, expected.z, 1e-9);
    }

    // Set by placeBlock and replaced at its next call; tests that need other contents fill in both
    // themselves.
    KtDbObjectId space;
    KtDbObjectId block;

private:
    KtDbCloneHooks m_formerHooks;
    int m_placed = 0;
};

// A point p of the block is expected at position + rotation * scale * (p - base). Each row of the
// table brings one part of that formula into play, with the position fixed at (10,0,0).
TEST_F(KtDbBlockReferenceExplodeTest, OwnerSpaceGetsCopiesWhereTheReferenceShowsThem)
{
    struct Case
    {
        const char *name;
        KtGeScale3d scale;
        double angle;
        KtGePoint3d base;
        KtGePoint3d start;
        KtGePoint3d end;
    };

    // First row: (1,0,0) doubled is (2,0,0), a quarter turn makes it (0,2,0), and the position
    // gives (10,2,0); the end goes by (4,0,0) and (0,4,0) to (10,4,0). Second row: x turns to -1
    // and -2, hence 9 and 8. Third row: the base point takes 1 off, so 1 and 2 become 0 and 1,
    // hence 10 and 11.
    const Case cases[] = {
            {"scaled and turned", KtGeScale3d(2, 2, 2), kExplodeTestPi / 2, KtGePoint3d::kOrigin,
             KtGePoint3d(10, 2, 0), KtGePoint3d(10, 4, 0)},
            {"mirrored", KtGeScale3d(-1, 1, 1), 0.0, KtGePoint3d::kOrigin, KtGePoint3d(9, 0, 0),
             KtGePoint3d(8, 0, 0)},
            {"shifted base point", KtGeScale3d(1, 1, 1), 0.0, KtGePoint3d(1, 0, 0),
             KtGePoint3d(10, 0, 0), KtGePoint3d(11, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtDbObjectId reference = placeBlock(KtGePoint3d(10, 0, 0), c.scale, c.angle, c.base);
        ASSERT_EQ(explodeToOwner(reference), Tavo::eOk);
        const std::vector<ExplodedLine> lines = linesOf(space);
        ASSERT_EQ(lines.size(), 1u);
        expectPoint(lines[0].start, c.start);
        expectPoint(lines[0].end, c.end);
        // The block keeps its own line untouched, and the reference stays.
        const std::vector<ExplodedLine> own = linesOf(block);
        ASSERT_EQ(own.size(), 1u);
        expectPoint(own[0].start, KtGePoint3d(1, 0, 0));
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, reference, KtDb::kForRead), Tavo::eOk);
        (void)object->close();
    }
}

TEST_F(KtDbBlockReferenceExplodeTest, RefusalsCopyNothing)
{
    // The y scale differs from x and z, and for the owner's space this is refused before anything
    // is copied. The same scales sent to a given block behave otherwise, as
    // UnequalScalesCopyIntoABlockUnplaced shows.
    const KtDbObjectId reference = placeBlock(KtGePoint3d(0, 0, 0), KtGeScale3d(1, 2, 1), 0.0);
    EXPECT_EQ(explodeToOwner(reference), Tavo::eNotApplicable);
    EXPECT_TRUE(linesOf(space).empty());

    const KtDbObjectId target = addClosedRecord(L"TARGET");
    KtDbObject *targetObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(targetObject, target, KtDb::kForWrite), Tavo::eOk);
    {
        // A reference outside a database has nowhere to clone from.
        KtDbBlockReference loose(KtGePoint3d::kOrigin, block);
        EXPECT_EQ(loose.explodeToBlock(KtDbBlockTableRecord::cast(targetObject)),
                  Tavo::eNotInDatabase);
    }
    (void)targetObject->close();

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, block, KtDb::kForWrite), Tavo::eOk);
    // The block is locked against exploding only now, so that the refusal above can come from the
    // scales alone. The record is closed again before the reference is asked.
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->setExplodable(false), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(object, reference, KtDb::kForRead), Tavo::eOk);
    const auto *ref = KtDbBlockReference::cast(object);
    // Two reasons to refuse hold here, a null target and a block that may not be exploded. The
    // null target is the one reported.
    EXPECT_EQ(ref->explodeToBlock(nullptr), Tavo::eNullObjectPointer);
    ASSERT_EQ(ktdbOpenKtDbObject(targetObject, target, KtDb::kForWrite), Tavo::eOk);
    // The reference still has its unequal scales, yet the answer is not the eInvalidInput they
    // lead to for an explodable block: the block's own flag is looked at first, and nothing is
    // copied.
    EXPECT_EQ(ref->explodeToBlock(KtDbBlockTableRecord::cast(targetObject)),
              Tavo::eCannotExplodeEntity);
    (void)targetObject->close();
    (void)object->close();
    EXPECT_TRUE(linesOf(target).empty());
}

TEST_F(KtDbBlockReferenceExplodeTest, ExplodeToBlockLeavesErasedEntitiesOut)
{
    const KtDbObjectId reference = placeBlock(KtGePoint3d(0, 0, 0), KtGeScale3d(3, 3, 3), 0.0);
    // Were this line copied as well, it would turn up from (15,0,0) to (18,0,0). Only the first
    // line may arrive, from (3,0,0) to (6,0,0).
    const KtDbObjectId erased =
            appendClosed(block, new KtDbLine(KtGePoint3d(5, 0, 0), KtGePoint3d(6, 0, 0)));
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, erased, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);

    const KtDbObjectId target = addClosedRecord(L"TARGET");
    EXPECT_EQ(explodeInto(reference, target), Tavo::eOk);
    const std::vector<ExplodedLine> lines = linesOf(target);
    ASSERT_EQ(lines.size(), 1u);
    expectPoint(lines[0].start, KtGePoint3d(3, 0, 0));
    expectPoint(lines[0].end, KtGePoint3d(6, 0, 0));
    // The copies went to the target alone; the space that owns the reference has gained no line.
    EXPECT_TRUE(linesOf(space).empty());
}

TEST_F(KtDbBlockReferenceExplodeTest, UnequalScalesCopyIntoABlockUnplaced)
{
    const KtDbObjectId reference = placeBlock(KtGePoint3d(7, 0, 0), KtGeScale3d(1, 2, 1), 0.0);
    const KtDbObjectId target = addClosedRecord(L"TARGET");
    // An error status does not mean an empty target here. The copy is made and stays, but without
    // the reference's transform: a placed line would start at x = 7 + 1 = 8, while this one still
    // starts at 1.
    EXPECT_EQ(explodeInto(reference, target), Tavo::eInvalidInput);
    const std::vector<ExplodedLine> lines = linesOf(target);
    ASSERT_EQ(lines.size(), 1u);
    expectPoint(lines[0].start, KtGePoint3d(1, 0, 0));
}

} // namespace

// The copies of entities on a locked layer are placed as well: the lock keeps the user from
// editing them, not the explode from putting them where the reference shows them.
TEST_F(KtDbBlockReferenceExplodeTest, CopiesOnALockedLayerArePlacedToo)
{
    auto *layer = new KtDbLayerTableRecord;
    ASSERT_EQ(layer->setName(L"LOCKED"), Tavo::eOk);
    KtDbObjectId layerId;
    ASSERT_EQ(db->addKtDbObject(layerId, layer), Tavo::eOk);
    layer->setIsLocked(true);
    // The layer is closed before the line is put on it and before the explode, so that both meet
    // it as a locked layer in its finished state.
    ASSERT_EQ(layer->close(), Tavo::eOk);

    space = addClosedRecord(L"SPACE");
    block = addClosedRecord(L"B");
    auto *line = new KtDbLine(KtGePoint3d(1, 0, 0), KtGePoint3d(2, 0, 0));
    ASSERT_EQ(line->setLayer(layerId), Tavo::eOk);
    appendClosed(block, line);
    const KtDbObjectId reference =
            appendClosed(space, new KtDbBlockReference(KtGePoint3d(10, 0, 0), block));

    ASSERT_EQ(explodeToOwner(reference), Tavo::eOk);
    const std::vector<ExplodedLine> lines = linesOf(space);
    ASSERT_EQ(lines.size(), 1u);
    // The reference keeps the scale and rotation it was constructed with, so placing is a plain
    // shift by 10: 1 and 2 become 11 and 12.
    expectPoint(lines[0].start, KtGePoint3d(11, 0, 0));
    expectPoint(lines[0].end, KtGePoint3d(12, 0, 0));
}

namespace {

// A line that refuses to be cloned, to break an explode halfway.
class ExplodeUnclonableLine : public KtDbLine
{
public:
    ExplodeUnclonableLine() : KtDbLine(KtGePoint3d(3, 0, 0), KtGePoint3d(4, 0, 0)) {}

    // Returns no clone and a status of its own, which the test later expects back from
    // explodeToBlock unchanged.
    Tavo::ErrorStatus deepClone(KtDbObject *, KtDbObject *&clone, KtDbIdMapping &,
                                bool) const override
    {
        clone = nullptr;
        return Tavo::eNotApplicable;
    }
};

// The ids a complex entity owns, through its iterator; empty for a null iterator.
std::vector<KtDbObjectId> explodeOwnedIds(KtDbObjectIterator *it)
{
    std::vector<KtDbObjectId> ids;
    // Takes the iterator over and deletes it after the walk, so the caller must not use it again.
    // A null iterator gives an empty list, and deleting null does nothing.
    for (; it && !it->done(); it->step())
        ids.push_back(it->objectId());
    delete it;
    return ids;
}

// Gives a null id when the object cannot be opened, so a comparison with a real owner fails
// instead of the test crashing.
KtDbObjectId explodeOwnerOf(KtDbObjectId id)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId owner = object->ownerId();
    (void)object->close();
    return owner;
}

} // namespace

// With the real clone filers: the copies own copies of what the block's entities own, and
// refer to each other's copies, not to the block's entities.
TEST_F(KtDbBlockReferenceExplodeTest, CopiesOwnTheirPartsAndReferToEachOther)
{
    const KtDbCloneHooks stand = KtDbCloneHooks::current();
    ktdbInstallCloneFilers(true);

    space = addClosedRecord(L"SPACE");
    block = addClosedRecord(L"B");
    const KtDbObjectId tagged = addClosedRecord(L"TAGGED");
    appendClosed(tagged, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));

    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    points.append(KtGePoint3d(1, 1, 0));
    points.append(KtGePoint3d(2, 0, 0));
    // The order in which the four entities are appended matters: the copies are later picked by
    // index, 0 for the polyline, 1 for the nested reference, 2 for the circle and 3 for the hatch.
    const KtDbObjectId polyline =
            appendClosed(block, new KtDb2dPolyline(KtDb::kSimplePoly2d, points));
    const KtDbObjectId nested =
            appendClosed(block, new KtDbBlockReference(KtGePoint3d::kOrigin, tagged));
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, nested, KtDb::kForWrite), Tavo::eOk);
        auto *attribute = new KtDbAttribute(KtGePoint3d(0, 1, 0), L"value", L"TAG");
        ASSERT_EQ(KtDbBlockReference::cast(object)->appendAttribute(attribute), Tavo::eOk);
        (void)attribute->close();
        (void)object->close();
    }
    const KtDbObjectId circle =
            appendClosed(block, new KtDbCircle(KtGePoint3d(5, 5, 0), KtGeVector3d::kZAxis, 1.0));
    auto *fill = new KtDbHatch;
    ASSERT_EQ(fill->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    const KtDbObjectId hatch = appendClosed(block, fill);
    {
        KtDbObject *object = nullptr;
        // The hatch gets its loop after it was appended, when both it and the circle have ids. The
        // loop names the circle by id, and the circle can keep the hatch as a persistent reactor.
        ASSERT_EQ(ktdbOpenKtDbObject(object, hatch, KtDb::kForWrite), Tavo::eOk);
        auto *open = KtDbHatch::cast(object);
        ASSERT_EQ(open->setAssociative(true), Tavo::eOk);
        KtArray<KtDbObjectId> boundary;
        boundary.append(circle);
        ASSERT_EQ(open->appendLoop(KtDbHatch::kOutermost, boundary), Tavo::eOk);
        (void)object->close();
    }
    const KtDbObjectId reference =
            appendClosed(space, new KtDbBlockReference(KtGePoint3d(10, 0, 0), block));

    const KtDbObjectId target = addClosedRecord(L"TARGET");
    ASSERT_EQ(explodeInto(reference, target), Tavo::eOk);

    // The copies in list order: polyline, reference, circle, hatch.
    std::vector<KtDbObjectId> copies;
    {
        KtDbBlockTableRecord *record = openRecord(target, KtDb::kForRead);
        KtDbBlockTableRecordIterator *it = nullptr;
        ASSERT_EQ(record->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk)
                copies.push_back(id);
        }
        delete it;
        (void)record->close();
    }
    // Four and no more: vertices and attributes belong to their polyline or reference and are not
    // listed by the record.
    ASSERT_EQ(copies.size(), 4u);

    // The flag has to match the kind of object behind the id: true reads the attributes of a block
    // reference, false the vertices of a polyline.
    auto ownedBy = [](KtDbObjectId id, bool attributes) {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        std::vector<KtDbObjectId> owned;
        if (attributes)
            owned = explodeOwnedIds(KtDbBlockReference::cast(object)->attributeIterator());
        else
            owned = explodeOwnedIds(KtDb2dPolyline::cast(object)->vertexIterator());
        (void)object->close();
        return owned;
    };
    const std::vector<KtDbObjectId> vertices = ownedBy(polyline, false);
    const std::vector<KtDbObjectId> copiedVertices = ownedBy(copies[0], false);
    ASSERT_EQ(copiedVertices.size(), vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(copiedVertices[i], vertices[i]) << "a vertex of its own";
        // Ownership is checked from the part's side too. The copied vertex names the copied
        // polyline as its owner, and the source vertex still names the source, so it was copied
        // and not moved.
        EXPECT_EQ(explodeOwnerOf(copiedVertices[i]), copies[0]);
        EXPECT_EQ(explodeOwnerOf(vertices[i]), polyline);
    }
    const std::vector<KtDbObjectId> attributes = ownedBy(nested, true);
    const std::vector<KtDbObjectId> copiedAttributes = ownedBy(copies[1], true);
    ASSERT_EQ(attributes.size(), 1u);
    ASSERT_EQ(copiedAttributes.size(), 1u);
    EXPECT_NE(copiedAttributes[0], attributes[0]);
    EXPECT_EQ(explodeOwnerOf(copiedAttributes[0]), copies[1]);

    // The copied hatch follows the copied circle, and the circle tells the copied hatch.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, copies[3], KtDb::kForRead), Tavo::eOk);
    KtArray<KtDbObjectId> sources;
    ASSERT_EQ(KtDbHatch::cast(object)->getAssocObjIds(sources), Tavo::eOk);
    (void)object->close();
    ASSERT_EQ(sources.length(), 1);
    EXPECT_EQ(sources[0], copies[2]);
    ASSERT_EQ(ktdbOpenKtDbObject(object, copies[2], KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(object->hasPersistentReactor(copies[3]));
    // The reactor was translated, not added to: the copied circle does not also keep the id of the
    // block's hatch.
    EXPECT_FALSE(object->hasPersistentReactor(hatch));
    (void)object->close();

    // A block that cannot be copied whole leaves no copy behind.
    appendClosed(block, new ExplodeUnclonableLine);
    // A fresh record, so that the four copies from the first explode cannot be mistaken for
    // leftovers of this one.
    const KtDbObjectId second = addClosedRecord(L"SECOND");
    // The line that cannot be cloned is the last in the block, so the four entities ahead of it
    // come first and there is something to take back.
    EXPECT_EQ(explodeInto(reference, second), Tavo::eNotApplicable);
    KtDbBlockTableRecord *record = openRecord(second, KtDb::kForRead);
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(record->newIterator(it), Tavo::eOk);
    EXPECT_TRUE(it->done()) << "the copies made before the failure are erased";
    delete it;
    (void)record->close();

    KtDbCloneHooks::install(&stand);
}
