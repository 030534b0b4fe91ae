// Block references: accessors, the block transform, transforms, attributes and drawing.

#include "KtDbBlockReference.h"

#include "KtDbAttribute.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbFullSubentPath.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbLine.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectIterator.h"
#include "KtDbSequenceEnd.h"
#include "KtGePoint2d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"
#include "PvBlockTestSupport.h"
#include "PvDbSymtabTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A record whose scale is set by the test rather than read from a SCALE object.
template <class Base> class RefTestScaled : public Base
{
public:
    void setScale(double scale) { m_scale = scale; }

    // Overrides the base's lookup and reports eOk with the stored number, so code that asks a
    // record for its scale gets the test's value.
    Tavo::ErrorStatus getScale(double &scale) const override
    {
        scale = m_scale;
        return Tavo::eOk;
    }

private:
    double m_scale = 1.0;
};

constexpr double kRefTestPi = 3.14159265358979323846;
// Absolute, not relative: the coordinates and factors compared in these tests stay within about
// ten units, where 1e-9 is well above double rounding.
constexpr double kRefTestTol = 1e-9;

// Compares each coordinate on its own with a non-fatal check, so one failing run shows every
// coordinate that is off and the calling test still goes on to its cleanup.
void expectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kRefTestTol);
    EXPECT_NEAR(actual.y, expected.y, kRefTestTol);
    EXPECT_NEAR(actual.z, expected.z, kRefTestTol);
}

// Signs count as well as sizes: (-1, 2, 1) does not match (1, 2, 1), which the mirrored cases
// depend on.
void expectScale(const KtGeScale3d &actual, const KtGeScale3d &expected)
{
    EXPECT_NEAR(actual.sx, expected.sx, kRefTestTol);
    EXPECT_NEAR(actual.sy, expected.sy, kRefTestTol);
    EXPECT_NEAR(actual.sz, expected.sz, kRefTestTol);
}

/// A class derived from the reference that is neither the reference nor the multiple insert.
class PvRefTestDerived : public KtDbBlockReference
{
    KTRX_DECLARE_CLASS(PvRefTestDerived)
};

// Handed to the class definition below, so that the runtime class can build an instance without
// knowing the C++ type.
KtRxObject *makePvRefTestDerived()
{
    return new PvRefTestDerived;
}

KTRX_DEFINE_CLASS(PvRefTestDerived, KtDbBlockReference, L"PvRefTestDerived", L"AcDbBlockReference",
                  0, 0, 0, makePvRefTestDerived, nullptr, nullptr)

/// Draws a record by world-drawing its entities, records the transforms it is handed and
/// counts the nested drawables.
class RefTestGeometry : public PvGiRecordingGeometry
{
public:
    // The world draw that nested entities are drawn with. It must be set before draw() meets a
    // record; the constructor of RefTestWorldDraw does that.
    KtGiWorldDraw *owner = nullptr;
    // The counters are mutable because draw() is const in the interface it overrides.
    mutable int recordDraws = 0;
    mutable int otherDraws = 0;
    mutable int attributeSegments = 0;
    // Each transform in the order it was pushed. Popping removes nothing, so the first entry stays
    // that of the outermost reference after the drawing is over.
    std::vector<KtGeMatrix3d> pushed;
    // Pushes less pops; any value but 0 after a drawing means that the two were not balanced.
    int depth = 0;

    // Only notes the transform and does not pass it to the base class, so a test has to apply the
    // recorded matrices itself.
    bool pushModelTransform(const KtGeMatrix3d &xform) override
    {
        pushed.push_back(xform);
        ++depth;
        return false;
    }

    bool popModelTransform() override
    {
        --depth;
        return false;
    }

    void startAttributesSegment() override { ++attributeSegments; }

    // Splits drawables by class. A block record has its entities drawn through the same world
    // draw, so a reference among them comes back here with its own record, and the recursion ends
    // only when the references stop handing over records. Anything else, such as an attribute, is
    // just counted.
    bool draw(KtGiDrawable *drawable) const override
    {
        auto *record = KtDbBlockTableRecord::cast(drawable);
        if (!record) {
            ++otherDraws;
            return false;
        }
        // Counted before the entities are drawn, so a record reached from inside another one adds
        // to the same total.
        ++recordDraws;
        pvBlockDrawEntities(record, owner);
        return false;
    }
};

class RefTestWorldDraw : public PvBlockWorldDraw<RefTestGeometry>
{
public:
    explicit RefTestWorldDraw(KtGiRegenType type) : PvBlockWorldDraw(type)
    {
        // The recorder lives inside the world draw it has to point to, so the link can be made
        // only once the base class is built. It holds for as long as this object stays where it
        // is.
        recorder().owner = this;
    }
};

class KtDbBlockReferenceTest : public PvBlockDatabaseTest
{
protected:
    // Reads the record's list of references through its implementation object. The record is
    // opened for read and closed again before the return, so the caller is left with nothing to
    // close and can open the record for write afterwards.
    static const KtArray<KtDbObjectId> &referencesOf(KtDbObjectId recordId)
    {
        KtDbBlockTableRecord *record = openRecord(recordId, KtDb::kForRead);
        const auto &ids = recordImp(record)->blockReferenceIds();
        EXPECT_EQ(record->close(), Tavo::eOk);
        return ids;
    }
};

TEST(KtDbBlockReference, InsertionPointKeepsItsOcsCoordinates)
{
    // Plain tests have no database fixture to start the runtime for them, so it is started here
    // before the first object is built.
    pvEntityStartRuntime();
    KtDbBlockReference reference;
    // The normal has to come before the position, since setPosition converts the WCS point under
    // the normal in force. Set the other way round, the point would be stored as OCS (-10, 0, 0)
    // and the final check would find that instead of (10, 0, 0).
    ASSERT_EQ(reference.setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    ASSERT_EQ(reference.setPosition(KtGePoint3d(-10, 0, 0)), Tavo::eOk);
    // Under the normal (0, 0, -1) the arbitrary-axis frame turns X round: WCS (-10, 0, 0) is
    // OCS (10, 0, 0); turning the normal back keeps the OCS point.
    ASSERT_EQ(reference.setNormal(KtGeVector3d(0, 0, 5)), Tavo::eOk);
    expectPoint(reference.position(), KtGePoint3d(10, 0, 0));
    // The normal was given with length 5 and comes back as a unit vector.
    EXPECT_EQ(reference.normal(), KtGeVector3d::kZAxis);

    (void)reference.setScaleFactors(KtGeScale3d(2, 3, 4));
    // The non-annotation values do not follow the ordinary ones here: the reference stands at (10,
    // 0, 0) with factors 2, 3 and 4, yet these factors stay at 1 and their transform is the
    // identity.
    expectScale(reference.nonAnnotationScaleFactors(), KtGeScale3d(1, 1, 1));
    EXPECT_TRUE(reference.nonAnnotationBlockTransform().isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_TRUE(reference.isPlanar());
    EXPECT_FALSE(reference.treatAsKtDbBlockRefForExplode());
}

TEST(KtDbBlockReference, TransformByMirrorsSnapsAndRefusesNonUniformScaling)
{
    pvEntityStartRuntime();
    KtDbBlockReference reference;
    (void)reference.setScaleFactors(KtGeScale3d(0.5, 0.5, 0.5));
    (void)reference.setRotation(0.25);
    // 0.5 times 2 is 1, but the factors are measured again on a matrix that also holds the turn by
    // 0.25, which can leave a rounding error. The exact comparisons below therefore test the
    // snapping, not just the product.
    ASSERT_EQ(reference.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    // Lengths within 1e-8 of 1 become exactly 1.
    EXPECT_EQ(reference.scaleFactors().sx, 1.0);
    EXPECT_EQ(reference.scaleFactors().sy, 1.0);
    EXPECT_EQ(reference.scaleFactors().sz, 1.0);
    EXPECT_NEAR(reference.rotation(), 0.25, kRefTestTol);

    // Mirror in the YZ plane: determinant -1.
    KtGeMatrix3d mirror;
    // A new matrix is the identity, so changing this one entry gives the map from (x, y, z) to
    // (-x, y, z).
    mirror(0, 0) = -1.0;
    ASSERT_EQ(reference.transformBy(mirror), Tavo::eOk);
    // No rotation can express a mirror, so one factor has to turn negative. The X factor is the
    // one chosen, and Y and Z stay positive.
    EXPECT_LT(reference.scaleFactors().sx, 0.0);
    EXPECT_GT(reference.scaleFactors().sy, 0.0);
    EXPECT_GT(reference.scaleFactors().sz, 0.0);
    // The X axis at 0.25 goes to pi - 0.25; the negated scale turns it by pi more.
    EXPECT_NEAR(reference.rotation(), 2 * kRefTestPi - 0.25, kRefTestTol);
    // Cross-checks factor and angle together: -1 times cos(2 pi - 0.25) is -cos(0.25), the
    // mirrored X component of the axis at 0.25.
    EXPECT_NEAR(reference.blockTransform()(0, 0), -std::cos(0.25), kRefTestTol);

    KtGeMatrix3d stretch;
    // Stretches Y alone by 3. On a reference turned by a quarter radian this would pull the X and
    // Y axes out of their right angle.
    stretch(1, 1) = 3.0;
    const KtGeScale3d before = reference.scaleFactors();
    EXPECT_EQ(reference.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // A refused transform must leave the factors as they were.
    expectScale(reference.scaleFactors(), before);

    // A copy takes the stretch as long as the axes stay orthogonal; the turned reference's
    // would not.
    KtDbEntity *copy = nullptr;
    EXPECT_EQ(reference.getTransformedCopy(stretch, copy), Tavo::eCannotScaleNonUniformly);
    // On failure no object is handed out, so there is nothing for the caller to delete.
    EXPECT_EQ(copy, nullptr);
    // With no rotation the axes (1, 0, 0) and (0, 1, 0) go to (1, 0, 0) and (0, 3, 0), which are
    // still at right angles. The stretch can then be held as the factors (1, 3, 1).
    KtDbBlockReference upright(KtGePoint3d(1, 1, 0), KtDbObjectId());
    ASSERT_EQ(upright.getTransformedCopy(stretch, copy), Tavo::eOk);
    // The copy belongs to the caller and is in no database, so it is deleted rather than closed.
    std::unique_ptr<KtDbEntity> owned(copy);
    auto *stretched = KtDbBlockReference::cast(copy);
    ASSERT_NE(stretched, nullptr);
    expectScale(stretched->scaleFactors(), KtGeScale3d(1, 3, 1));
    // The copy shows the block exactly where stretch carries the original's.
    EXPECT_TRUE(stretched->blockTransform().isEqualTo(stretch * upright.blockTransform()));
}

TEST(KtDbBlockReference, DerivedClassesCopyWithoutAttributes)
{
    // A class derived further has no attribute iterator, which means no attributes, not a
    // failed copy.
    pvEntityStartRuntime();
    // The class has to be registered and the hierarchy rebuilt before the first object is made,
    // because the casts and class checks below look it up there.
    PvRefTestDerived::rxInit();
    ktrxBuildClassHierarchy();
    PvRefTestDerived derived;
    EXPECT_EQ(derived.attributeIterator(), nullptr);
    // A refused attribute stays with the caller, and the smart pointer frees it.
    auto refused = std::make_unique<KtDbAttribute>();
    EXPECT_EQ(derived.appendAttribute(refused.get()), Tavo::eIllegalEntityType);
    KtDbEntity *copy = nullptr;
    // The reference starts at the origin, so the translation by (1, 2, 3) is also the position
    // expected of the copy.
    ASSERT_EQ(derived.getTransformedCopy(KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3)), copy),
              Tavo::eOk);
    std::unique_ptr<KtDbEntity> owned(copy);
    ASSERT_NE(KtDbBlockReference::cast(copy), nullptr);
    expectPoint(KtDbBlockReference::cast(copy)->position(), KtGePoint3d(1, 2, 3));

    KtDbBlockReference reference;
    EXPECT_EQ(reference.appendAttribute(static_cast<KtDbAttribute *>(nullptr)),
              Tavo::eNullEntityPointer);
    KtDbObjectId id;
    auto *attribute = new KtDbAttribute;
    // The overload that returns an id needs a reference that is in a database, as only a database
    // can give the attribute an id. The failed call does not take the attribute over, hence the
    // delete.
    EXPECT_EQ(reference.appendAttribute(id, attribute), Tavo::eNoDatabase);
    delete attribute;
}

TEST(KtDbBlockReference, IdIteratorSeeksAndEnds)
{
    KtArray<KtDbObjectId> ids;
    // One null id is enough: the iterator hands entries out as they stand, and a null entry counts
    // as an element like any other.
    ids.append(KtDbObjectId());
    KtDbBlockReferenceIdIterator it(ids);
    KtDbObjectId id;
    EXPECT_EQ(it.getBlockReferenceId(id), Tavo::eOk);
    // Seeking succeeds because a null id is in the list; the iterator stays on that entry, and the
    // next step moves past the end.
    EXPECT_EQ(it.seek(KtDbObjectId::kNull), Tavo::eOk);
    it.step();
    EXPECT_TRUE(it.done());
    EXPECT_EQ(it.getBlockReferenceId(id), Tavo::eIteratorDone);
    KtDbDatabase *database = nullptr;
    EXPECT_EQ(it.getDatabase(database), Tavo::eIteratorDone);
    KtDbBlockReference *reference = nullptr;
    // Past the end the iterator reports that it is done before it tries to open anything, so no
    // database is needed here.
    EXPECT_EQ(it.getBlockReference(reference, KtDb::kForRead), Tavo::eIteratorDone);
}

TEST_F(KtDbBlockReferenceTest, BlockTransformTakesTheBasePointAndComesApartAgain)
{
    // The base point is away from the origin so that a transform which forgot it would be noticed.
    // A reference at the origin must carry (5, 5, 0) to (0, 0, 0).
    const KtDbObjectId block = addClosedRecord(L"Base", KtGePoint3d(5, 5, 0));
    KtDbBlockReference reference(KtGePoint3d::kOrigin, block);
    expectPoint(KtGePoint3d(5, 5, 0).transformBy(reference.blockTransform()), KtGePoint3d::kOrigin);

    struct Case
    {
        const char *name;
        KtGePoint3d position;
        KtGeScale3d scale;
        double rotation;
        KtGeVector3d normal;
    };

    // The values are picked so that they come apart in one way only. The angle 4.0 is above pi and
    // must not come back as a negative angle, and the mirrored case has its minus sign on X.
    // Factors (1, -1, 1) at angle 0 describe the same matrix as (-1, 1, 1) at angle pi, so a minus
    // on Y would not return as given.
    const Case cases[] = {
            {"unit at origin", KtGePoint3d::kOrigin, KtGeScale3d(1, 1, 1), 0.0,
             KtGeVector3d::kZAxis},
            {"scaled and turned", KtGePoint3d(3, -4, 2), KtGeScale3d(2, 3, 4), 1.0,
             KtGeVector3d::kZAxis},
            {"tilted normal", KtGePoint3d(1, 2, 3), KtGeScale3d(2, 2, 2), 4.0,
             KtGeVector3d(1, 1, 1).normal()},
            {"mirrored", KtGePoint3d(7, 0, 0), KtGeScale3d(-1, 2, 1), 0.5, KtGeVector3d::kZAxis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One reference serves every case, so each pass sets all four properties. The normal goes
        // first because the position is converted under it.
        ASSERT_EQ(reference.setNormal(c.normal), Tavo::eOk);
        ASSERT_EQ(reference.setPosition(c.position), Tavo::eOk);
        ASSERT_EQ(reference.setScaleFactors(c.scale), Tavo::eOk);
        ASSERT_EQ(reference.setRotation(c.rotation), Tavo::eOk);
        // Builds the matrix from the properties and takes it apart again. The base point (5, 5, 0)
        // is folded into the matrix and must be taken out on the way back, or the position would
        // be off by the scaled and turned base point.
        ASSERT_EQ(reference.setBlockTransform(reference.blockTransform()), Tavo::eOk);
        expectPoint(reference.position(), c.position);
        expectScale(reference.scaleFactors(), c.scale);
        EXPECT_NEAR(reference.rotation(), c.rotation, kRefTestTol);
        EXPECT_TRUE(reference.normal().isEqualTo(c.normal));
    }

    KtGeMatrix3d skew;
    // Sends the Y axis to (0.5, 1, 0), whose dot product with X is 0.5. The axes are no longer
    // perpendicular, so no rotation and factors can describe the matrix.
    skew(0, 1) = 0.5;
    EXPECT_EQ(reference.setBlockTransform(skew), Tavo::eCannotScaleNonUniformly);
    KtDbObject *record = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(record, block, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(KtDbBlockTableRecord::cast(record)->setBlockScaling(KtDbBlockTableRecord::kUniform),
              Tavo::eOk);
    // Closed before the next call, which depends on the record's scaling setting and could not
    // open a record that is still open for write.
    ASSERT_EQ(record->close(), Tavo::eOk);
    KtGeMatrix3d stretch;
    stretch(1, 1) = 3.0;
    // The axes stay perpendicular with lengths 1, 3 and 1, so this time the refusal comes from the
    // block, which now allows uniform scaling only.
    EXPECT_EQ(reference.setBlockTransform(stretch), Tavo::eCannotScaleNonUniformly);
}

TEST_F(KtDbBlockReferenceTest, ReferencesRegisterWithTheirRecord)
{
    const KtDbObjectId door = addClosedRecord(L"Door");
    const KtDbObjectId window = addClosedRecord(L"Window");
    const KtDbObjectId space = addClosedRecord(L"Space");
    const KtDbObjectId ref =
            appendClosed(space, new KtDbBlockReference(KtGePoint3d::kOrigin, door));
    ASSERT_EQ(referencesOf(door).length(), 1);
    EXPECT_EQ(referencesOf(door)[0], ref);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, ref, KtDb::kForWrite), Tavo::eOk);
    // Pointing the reference at another block has to move its id from one record's list to the
    // other's; both lists are checked once the reference is closed.
    ASSERT_EQ(KtDbBlockReference::cast(object)->setBlockTableRecord(window), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_FALSE(referencesOf(door).contains(ref));
    EXPECT_TRUE(referencesOf(window).contains(ref));
}

TEST_F(KtDbBlockReferenceTest, AttributesFollowTheTransform)
{
    const KtDbObjectId block = addClosedRecord(L"Tagged");
    const KtDbObjectId space = addClosedRecord(L"Space");
    auto *reference = new KtDbBlockReference(KtGePoint3d::kOrigin, block);
    KtDbObjectId refId;
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, space, KtDb::kForWrite), Tavo::eOk);
    // From here the database owns the reference, but it stays open, so the test goes on using the
    // pointer and later closes it instead of deleting it.
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(refId, reference), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    auto *attribute = new KtDbAttribute;
    (void)attribute->setPosition(KtGePoint3d(1, 0, 0));
    KtDbObjectId attributeId;
    // The attribute joins the same database and also stays open, which is what makes the first
    // transform below fail.
    ASSERT_EQ(reference->appendAttribute(attributeId, attribute), Tavo::eOk);
    ASSERT_FALSE(attributeId.isNull());
    // The walk reports an attribute it cannot open rather than claiming success.
    EXPECT_NE(reference->transformBy(KtGeMatrix3d::kIdentity), Tavo::eOk);
    // Once closed, the attribute can be opened by the walk. The failed call used the identity, so
    // whatever it did before the error has moved nothing, and the next transform takes the
    // attribute from (1, 0, 0) to (1, 4, 0).
    ASSERT_EQ(attribute->close(), Tavo::eOk);
    ASSERT_EQ(reference->transformBy(KtGeMatrix3d::translation(KtGeVector3d(0, 4, 0))), Tavo::eOk);
    ASSERT_EQ(reference->close(), Tavo::eOk);

    ASSERT_EQ(ktdbOpenKtDbObject(object, refId, KtDb::kForRead), Tavo::eOk);
    auto *opened = KtDbBlockReference::cast(object);
    KtDbAttribute *read = nullptr;
    // A null id is reported as such and leaves nothing open.
    EXPECT_EQ(opened->openAttribute(read, KtDbObjectId(), KtDb::kForRead), Tavo::eNullObjectId);
    ASSERT_EQ(opened->openAttribute(read, attributeId, KtDb::kForRead), Tavo::eOk);
    expectPoint(read->position(), KtGePoint3d(1, 4, 0));
    ASSERT_EQ(read->close(), Tavo::eOk);
    KtDbSequenceEnd *seqEnd = nullptr;
    // The test never adds a sequence end itself; it is there because a reference with attributes
    // was closed.
    ASSERT_EQ(opened->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
    ASSERT_EQ(seqEnd->close(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
}

namespace {

/// Hands out the same per-scale data for every object of the class it is attached to.
class RefTestContextPE : public KtDbObjectContextPE
{
public:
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

    // Hands out a borrowed pointer, the same one for every object asked about.
    KtDbObjectContextData *getDefaultContextData(const KtDbObject *,
                                                 const KtString &) const override
    {
        return data;
    }

    // Lists a single scale, whose data is the very object that getDefaultContextData returns.
    Tavo::ErrorStatus getContextDataList(const KtDbObject *, const KtString &,
                                         KtArray<KtDbObjectContextData *> &list) const override
    {
        list.append(data);
        return Tavo::eOk;
    }

    // Not owned. It has to be set before the extension is attached and must outlive its use.
    KtDbObjectContextData *data = nullptr;
};

} // namespace

TEST_F(KtDbBlockReferenceTest, TransformedCopyMovesTheAttributesPerScalePlacements)
{
    KtDbBlockReference reference;
    auto *attribute = new KtDbAttribute;
    (void)attribute->setPosition(KtGePoint3d(5, 3, 0));
    ASSERT_EQ(reference.appendAttribute(attribute), Tavo::eOk);

    RefTestScaled<KtDbTextObjectContextData> placement;
    placement.setScale(1.0);
    // Matches the attribute's position, so both should show the same shift of 1 in X.
    placement.setPositionInEcs(KtGePoint2d(5.0, 3.0));
    RefTestContextPE extension;
    extension.data = &placement;
    // Attributes carry an extension of their own.
    KtRxObject *former =
            KtDbAttribute::desc()->addX(KtDbObjectContextInterface::desc(), &extension);
    // The attributes are copied through a shallow-copy filer.
    KtDbCloneHooks hooks = KtDbCloneHooks::current();
    // Starts from the current hooks and replaces one, so the others keep working during the copy.
    hooks.newShallowCopyFiler = [](KtDbDatabase *) -> KtDbDwgFiler * {
        return new PvDbSymtabMemoryFiler(KtDb::kCopyFiler);
    };
    const KtDbCloneHooks formerHooks = KtDbCloneHooks::install(&hooks);
    KtDbEntity *copy = nullptr;
    // The status is kept and not asserted yet. A failed assertion leaves the test at once, and the
    // hooks and the extension, both pointing at locals of this function, would stay installed for
    // later tests.
    const Tavo::ErrorStatus es =
            reference.getTransformedCopy(KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0)), copy);
    KtDbCloneHooks::install(&formerHooks);
    (void)KtDbAttribute::desc()->delX(KtDbObjectContextInterface::desc());
    // An extension that was attached before the test is put back, so the class is left as it was
    // found.
    if (former)
        (void)KtDbAttribute::desc()->addX(KtDbObjectContextInterface::desc(), former);
    std::unique_ptr<KtDbEntity> owned(copy);
    ASSERT_EQ(es, Tavo::eOk);
    // The original and the copy share this one data object, so 5 + 1 = 6 also shows that the shift
    // was applied once; a second pass would give 7.
    EXPECT_TRUE(placement.positionInEcs().isEqualTo(KtGePoint2d(6.0, 3.0)));

    // The iterator belongs to the caller. It also walks attributes that are held in memory and
    // have no id, which is why the entity is read directly.
    std::unique_ptr<KtDbObjectIterator> it(KtDbBlockReference::cast(copy)->attributeIterator());
    ASSERT_TRUE(it && !it->done());
    expectPoint(KtDbAttribute::cast(it->entity())->position(), KtGePoint3d(6, 3, 0));

    KtArray<std::intptr_t> markers;
    EXPECT_EQ(reference.getGsMarkersAtSubentPath(KtDbFullSubentPath(), markers),
              Tavo::eNotImplementedYet);
}

TEST_F(KtDbBlockReferenceTest, AttributesAppendedBeforeTheDatabaseAreFiledWithIt)
{
    // The attributes of a reference built in memory must be announced, or a DWG save and the
    // sequence end added on close would leave them out.
    const KtDbObjectId block = addClosedRecord(L"Tagged");
    auto *reference = new KtDbBlockReference(KtGePoint3d::kOrigin, block);
    // The reference is in no database yet, so the attribute is held in memory and gets its id only
    // when the reference is appended to the space.
    ASSERT_EQ(reference->appendAttribute(new KtDbAttribute), Tavo::eOk);
    KtDbBlockTableRecord *space = openRecord(addClosedRecord(L"Space"), KtDb::kForWrite);
    ASSERT_NE(space, nullptr);
    ASSERT_EQ(space->appendKtDbEntity(reference), Tavo::eOk);
    ASSERT_EQ(space->close(), Tavo::eOk);
    ASSERT_EQ(reference->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, reference->objectId(), KtDb::kForRead), Tavo::eOk);
    KtDbSequenceEnd *seqEnd = nullptr;
    // Finding a sequence end proves that the close saw the attribute appended earlier.
    ASSERT_EQ(KtDbBlockReference::cast(object)->openSequenceEnd(seqEnd, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(seqEnd->close(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbBlockReferenceTest, SelfReferencingBlockDrawsOnce)
{
    // Not audited: the block holds a reference to itself, and one to a block holding a
    // reference back.
    const KtDbObjectId loop = addClosedRecord(L"Loop");
    const KtDbObjectId back = addClosedRecord(L"Back");
    (void)appendClosed(loop, new KtDbBlockReference(KtGePoint3d(1, 0, 0), loop));
    (void)appendClosed(loop, new KtDbBlockReference(KtGePoint3d(2, 0, 0), back));
    (void)appendClosed(back, new KtDbBlockReference(KtGePoint3d(3, 0, 0), loop));
    (void)appendClosed(loop, new KtDbLine(KtGePoint3d::kOrigin, KtGePoint3d(1, 1, 0)));

    // This reference is in no database and only names the block, so it takes no part in the loop
    // itself.
    KtDbBlockReference outer(KtGePoint3d(10, 0, 0), loop);
    RefTestWorldDraw draw(kKtGiStandardDisplay);
    EXPECT_TRUE(outer.worldDraw(&draw));
    // Loop from the outer reference, Back from inside Loop; every way back into Loop or Back
    // is skipped.
    EXPECT_EQ(draw.recorder().recordDraws, 2);
    // Every push was matched by a pop, on the skipped paths as well.
    EXPECT_EQ(draw.recorder().depth, 0);
    ASSERT_FALSE(draw.recorder().pushed.empty());
    expectPoint(KtGePoint3d(KtGePoint3d::kOrigin).transformBy(draw.recorder().pushed.front()),
                KtGePoint3d(10, 0, 0));
}

TEST_F(KtDbBlockReferenceTest, ExplodeDrawsTheBlockButNoAttributes)
{
    const KtDbObjectId block = addClosedRecord(L"Tagged");
    (void)appendClosed(block, new KtDbLine(KtGePoint3d::kOrigin, KtGePoint3d(1, 1, 0)));
    KtDbBlockReference reference(KtGePoint3d::kOrigin, block);
    ASSERT_EQ(reference.appendAttribute(new KtDbAttribute), Tavo::eOk);

    RefTestWorldDraw display(kKtGiStandardDisplay);
    EXPECT_TRUE(reference.worldDraw(&display));
    EXPECT_EQ(display.recorder().recordDraws, 1);
    // The attribute is the one drawable that is not a block record, so it lands in the other
    // counter.
    EXPECT_EQ(display.recorder().otherDraws, 1);
    EXPECT_EQ(display.recorder().attributeSegments, 1);

    // Exploding asks for the block's own geometry, so the record is still drawn once while the
    // attribute that the display pass drew is left out.
    RefTestWorldDraw explode(kKtGiForExplode);
    EXPECT_TRUE(reference.worldDraw(&explode));
    EXPECT_EQ(explode.recorder().recordDraws, 1);
    EXPECT_EQ(explode.recorder().otherDraws, 0);

    KtDbBlockReference orphan;
    RefTestWorldDraw none(kKtGiStandardDisplay);
    // A reference without a block reports its drawing as complete, and no transform is pushed that
    // would need a pop.
    EXPECT_TRUE(orphan.worldDraw(&none));
    EXPECT_EQ(none.recorder().recordDraws, 0);
    EXPECT_TRUE(none.recorder().pushed.empty());
}
} // namespace
