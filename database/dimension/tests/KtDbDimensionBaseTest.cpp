// The dimension base: angles, the block's life at close and the binding to its style.

#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbTransactionManager.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraitsBase.h"
#include "KtGiWorldDraw.h"
#include "PvDbMemoryUndoController.h"
#include "PvDbTestRecords.h"
#include "PvDimensionTestSupport.h"
#include "PvGiRecordingGeometry.h"
#include "TavoUndo.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
} // namespace

// Adds a Standard style to the prepared drawing. It is also the current style, to which dimensions
// fall back when their own style is erased or missing.
class KtDbDimensionBaseTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        standardId = addStandard();
    }

    KtDbObjectId standardId;
};

// Both setters reduce an angle into the range from 0 up to but not including a full turn: -pi/2
// becomes 3pi/2, and -7pi gains four turns and becomes pi. At 2 to the power 60 neighbouring
// doubles lie 256 apart, far more than a turn, so no useful remainder is left and the result is 0.
TEST_F(KtDbDimensionBaseTest, AnglesAreKeptInOneTurn)
{
    PvTestDimension dimension;

    const struct
    {
        double given;
        double stored;
    } cases[] = {
            {-kPi / 2, 3 * kPi / 2}, {4 * kPi, 0.0},     {std::ldexp(1.0, 60), 0.0},
            {2 * kPi, 0.0},          {kPi / 3, kPi / 3}, {-7 * kPi, kPi},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(dimension.setTextRotation(c.given), Tavo::eOk);
        EXPECT_NEAR(dimension.textRotation(), c.stored, 1e-12);
        EXPECT_EQ(dimension.setHorizontalRotation(c.given), Tavo::eOk);
        EXPECT_NEAR(dimension.horizontalRotation(), c.stored, 1e-12);
        // The range is checked on its own because the tolerance above would let a value such as
        // -1e-13 pass as 0.
        EXPECT_GE(dimension.textRotation(), 0.0);
        EXPECT_LT(dimension.textRotation(), 2 * kPi);
    }
}

namespace {
/// The ids of the live entities of a block.
std::vector<KtDbObjectId> blockEntityIds(const KtDbObjectId &blockId)
{
    std::vector<KtDbObjectId> ids;
    KtDbBlockTableRecord *block = nullptr;
    // A block that cannot be opened gives an empty list and no test failure, so a test that needs
    // entities has to check the size itself.
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return ids;
    // The iterator is handed over to the caller, who deletes it before the block is closed.
    KtDbBlockTableRecordIterator *it = nullptr;
    EXPECT_EQ(block->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbObjectId id;
        EXPECT_EQ(it->getEntityId(id), Tavo::eOk);
        ids.push_back(id);
    }
    delete it;
    EXPECT_EQ(block->close(), Tavo::eOk);
    return ids;
}
} // namespace

TEST_F(KtDbDimensionBaseTest, AddingBuildsAnAnonymousBlockOnce)
{
    const KtDbObjectId id = addDimension(db->dimstyle(), L"abc");
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    const KtDbObjectId blockId = dimension->dimBlockId();
    // The close inside addDimension built the block, which cleared the mark and left the dimension
    // as the block's only user.
    EXPECT_FALSE(pvTestDimensionImp(dimension)->recomputeFlag());
    EXPECT_TRUE(pvTestDimensionImp(dimension)->singleReferencedBlock());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    ASSERT_FALSE(blockId.isNull());
    KtDbBlockTableRecord *block = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(blockId, block, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(block->isAnonymous());
    KtString name;
    EXPECT_EQ(block->getName(name), Tavo::eOk);
    // rfind with start position 0 can match only at the front, so this tests that the name begins
    // with "*D".
    EXPECT_EQ(std::wstring(name.kwszPtr()).rfind(L"*D", 0), 0u);
    EXPECT_EQ(block->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, CloseWithoutChangeKeepsTheBlockAndATextChangeRefillsItInPlace)
{
    const KtDbObjectId id = addDimension(db->dimstyle(), L"abc");
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    const KtDbObjectId blockId = dimension->dimBlockId();
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    const std::vector<KtDbObjectId> before = blockEntityIds(blockId);
    // The counter is shared by all test dimensions, so tests compare it with a value saved
    // beforehand and look at the difference.
    const int builds = PvTestDimRecomputor::builds;

    dimension = open(id, KtDb::kForWrite);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    // Opening for write is not a change by itself: without a mark the close neither rebuilds nor
    // touches the entities.
    EXPECT_EQ(PvTestDimRecomputor::builds, builds);
    EXPECT_EQ(blockEntityIds(blockId), before);

    dimension = open(id, KtDb::kForWrite);
    EXPECT_EQ(dimension->setDimensionText(L"new"), Tavo::eOk);
    // The setter only marks the dimension; the rebuild waits for the close.
    EXPECT_TRUE(pvTestDimensionImp(dimension)->recomputeFlag());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    dimension = open(id, KtDb::kForRead);
    // The block keeps its id because the dimension is its only user, so whatever refers to the
    // block stays valid while its content is exchanged.
    EXPECT_EQ(dimension->dimBlockId(), blockId);
    EXPECT_FALSE(pvTestDimensionImp(dimension)->recomputeFlag());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    const std::vector<KtDbObjectId> after = blockEntityIds(blockId);
    EXPECT_EQ(after.size(), before.size());
    // The refill erases the former entities and adds new ones; it does not edit them. Ids kept
    // from before a rebuild are therefore dead.
    for (const KtDbObjectId &old : before)
        EXPECT_TRUE(old.isErased());
}

TEST_F(KtDbDimensionBaseTest, ABlockNotOwnedAloneIsReplacedByANewOne)
{
    const KtDbObjectId id = addDimension(db->dimstyle(), L"abc");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    const KtDbObjectId blockId = dimension->dimBlockId();
    // Tells the dimension that others may use the block too. The next rebuild must then leave that
    // block alone, or it would change their picture as well.
    pvTestDimensionImp(dimension)->setSingleReferencedBlock(false);
    EXPECT_EQ(dimension->setDimensionText(L"new"), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    dimension = open(id, KtDb::kForRead);
    EXPECT_NE(dimension->dimBlockId(), blockId);
    EXPECT_FALSE(dimension->dimBlockId().isNull());
    // The new block was made for this dimension, so the flag is on again and later rebuilds can
    // refill in place.
    EXPECT_TRUE(pvTestDimensionImp(dimension)->singleReferencedBlock());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, ErasingTheStyleSwitchesToTheCurrentOneAndUneraseSwitchesBack)
{
    const KtDbObjectId own = addStyle(L"Own");
    const KtDbObjectId id = addDimension(own);
    // If the new style were already the current one, the switch made by the erasure could not be
    // seen.
    ASSERT_NE(own, db->dimstyle());

    KtDbObject *style = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(style, own, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(style->erase(true), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    // The erased style's notice has moved the dimension to the drawing's current style without the
    // test opening it in between.
    EXPECT_EQ(dimension->dimensionStyle(), db->dimstyle());
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // Told of an unerase, the dimension, still a reactor of the erased record, goes back to
    // it. No notice of an unerase is sent: an undo brings the style back through the
    // dimension's own undo record (below), so the reaction is called here itself.
    ASSERT_EQ(ktdbOpenKtDbObject(style, own, KtDb::kForWrite, true), Tavo::eOk);
    EXPECT_EQ(style->erase(false), Tavo::eOk);
    dimension = open(id, KtDb::kForWrite);
    dimension->erased(style, false);
    EXPECT_EQ(dimension->dimensionStyle(), own);
    // Another record's erase or unerase changes nothing.
    dimension->erased(dimension, true);
    KtDbObject *standard = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(standard, standardId, KtDb::kForRead), Tavo::eOk);
    dimension->erased(standard, true);
    EXPECT_EQ(dimension->dimensionStyle(), own);
    EXPECT_EQ(standard->close(), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);
}

namespace {
/// The editor's undo reduced to buffers: a command's changes go to `buffer`; a replay plays
/// a buffer's records back from its end while its own records (the data to take the replay
/// back, as redo data) go to another buffer.
class DimUndoController : public PvDbMemoryUndoController
{
public:
    using PvDbMemoryUndoController::PvDbMemoryUndoController;

    // Positions refer to the buffer being written at the moment, which during a replay is not the
    // one being read.
    int getCurOffset() override { return current->position(); }

    KtDbMemoryBlockBuffer *currentUndoBuffer() override { return current; }

    // A record is a 2-byte code, its data, and 4 bytes with the offset at which the record starts,
    // so a buffer can be walked from its end. A record of 10 data bytes at offset 0 fills 16
    // bytes: the start, 0, is read at 12, and the size is 16 - 4 - (0 + 2) = 10. The first error
    // stops the walk and is returned.
    Tavo::ErrorStatus replay(KtDbMemoryBlockBuffer &records, KtDbMemoryBlockBuffer &into)
    {
        // Set before the first record is played, because rolling back writes records of its own.
        // They must not land in the buffer that is being read.
        current = &into;
        Tavo::ErrorStatus es = Tavo::eOk;
        int end = records.length();
        while (es == Tavo::eOk && end > 0) {
            int start = -1;
            unsigned short code = 0;
            // A record needs at least 6 bytes, for its code and its start offset. The limits on
            // start keep it inside the buffer and at least 6 below end, so each round moves
            // towards 0 and the loop ends.
            if (end < 6 || !records.setPosition(end - 4) || records.read(&start, 4) != Tavo::eOk
                || start < 0 || start > end - 6 || !records.setPosition(start)
                || records.read(&code, 2) != Tavo::eOk) {
                es = Tavo::eFilerError;
                break;
            }
            // Reading the code has left the buffer at the first data byte, which is where the
            // rollback calls go on reading.
            const int size = end - 4 - (start + 2);
            if (code == TavoUndo::kObjectRecord)
                es = _rollbackDatabaseData(&records, size);
            else if (code == TavoUndo::kNonObjectRecord)
                es = _rollbackDatabaseNonObjectData(&records, size);
            else
                es = Tavo::eFilerError;
            // A record begins where the one before it ends, so its start is the next end.
            end = start;
        }
        // The loop is left by break and not by return, so this also runs after an error and later
        // commands write to the normal buffer again.
        current = &buffer;
        return es;
    }

private:
    // Where new undo records go: the inherited buffer, except while replay() runs.
    KtDbMemoryBlockBuffer *current = &buffer;
};
} // namespace

TEST_F(KtDbDimensionBaseTest, UndoingTheErasureOfItsStyleBringsTheDimensionBack)
{
    DimUndoController controller(db.get());
    KtDbSystemInternals::getImpDatabase(db.get())->setUndoController(&controller);
    KtDbTransactionManager *manager = db->transactionManager();
    ASSERT_NE(manager, nullptr);

    // The user's command erases the style with a plain open or inside a transaction.
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "plain open");
        // The text height of 3.5 differs from the 0.18 of Standard, so the value read later tells
        // which style the dimension really uses and not just which id it names.
        const KtDbObjectId own = addStyle(inTransaction ? L"Held" : L"Plain", 3.5);
        const KtDbObjectId id = addDimension(own, L"x");
        KtDbDimension *dimension = open(id, KtDb::kForRead);
        const KtDbObjectId blockId = dimension->dimBlockId();
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        const std::vector<KtDbObjectId> entities = blockEntityIds(blockId);
        const int builds = PvTestDimRecomputor::builds;
        // Checks the style by its id and by a value taken from it, and that neither the block's
        // entities nor the build count has moved since the snapshot above.
        const auto expectStyle = [&](const KtDbObjectId &style, double dimtxt) {
            KtDbDimension *opened = open(id, KtDb::kForRead);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->dimensionStyle(), style);
            EXPECT_EQ(opened->dimtxt(), dimtxt);
            EXPECT_EQ(opened->dimBlockId(), blockId);
            EXPECT_EQ(opened->close(), Tavo::eOk);
            // Switching the style leaves the block as it was.
            EXPECT_EQ(blockEntityIds(blockId), entities);
            EXPECT_EQ(PvTestDimRecomputor::builds, builds);
        };

        // Starts the buffer over, so the replay takes back the erasure alone and not the adding of
        // the style and the dimension before it.
        controller.buffer.rewind();
        KtDbObject *style = nullptr;
        if (inTransaction) {
            ASSERT_NE(manager->startTransaction(), nullptr);
            ASSERT_EQ(manager->getObject(style, own, KtDb::kForWrite), Tavo::eOk);
            EXPECT_EQ(style->erase(true), Tavo::eOk);
            // An object got from the transaction is not closed by hand; the end of the transaction
            // does that, and the erasure takes effect on the dimension by then.
            EXPECT_EQ(manager->endTransaction(), Tavo::eOk);
        } else {
            ASSERT_EQ(ktdbOpenKtDbObject(style, own, KtDb::kForWrite), Tavo::eOk);
            EXPECT_EQ(style->erase(true), Tavo::eOk);
            EXPECT_EQ(style->close(), Tavo::eOk);
        }
        expectStyle(standardId, 0.18);

        KtDbMemoryBlockBuffer redo;
        // Plays the erasure back and collects in redo what is needed to repeat it.
        ASSERT_EQ(controller.replay(controller.buffer, redo), Tavo::eOk);
        EXPECT_FALSE(own.isErased());
        expectStyle(own, 3.5);

        KtDbMemoryBlockBuffer undoOfRedo;
        // Redo is a replay too, of the records gathered by the undo, and it gathers the next undo
        // in turn. The chain shows that each direction leaves complete records behind.
        ASSERT_EQ(controller.replay(redo, undoOfRedo), Tavo::eOk);
        EXPECT_TRUE(own.isErased());
        expectStyle(standardId, 0.18);
        KtDbMemoryBlockBuffer redoAgain;
        ASSERT_EQ(controller.replay(undoOfRedo, redoAgain), Tavo::eOk);
        expectStyle(own, 3.5);

        // The dimension still hears its style: a change of it rebuilds the block.
        KtDbDimStyleTableRecord *record = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(own, record, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(record->setDimtxt(1.25), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        // One more build, and not two: the dimension is attached to its style once after all the
        // switching. The dimension of the first pass follows another style and adds none.
        EXPECT_EQ(PvTestDimRecomputor::builds, builds + 1);
        dimension = open(id, KtDb::kForRead);
        EXPECT_EQ(dimension->dimtxt(), 1.25);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
    }
    // The drawing outlives the controller, which is local to this test, so the pointer is taken
    // out before it goes.
    KtDbSystemInternals::getImpDatabase(db.get())->setUndoController(nullptr);
}

namespace {
/// Records what a dimension hands the drawing: the entities and blocks drawn and the model
/// transforms pushed around them.
class DimDrawGeometry : public PvGiRecordingGeometry
{
public:
    // Mutable because draw() is const. Pointers are only noted and not drawn any further, so a
    // whole block counts as one entry.
    mutable std::vector<const KtGiDrawable *> drawn;
    // Matrices stay listed after they are popped, so a test can still count them when the drawing
    // is done.
    std::vector<KtGeMatrix3d> pushed;
    // Pushes minus pops; 0 after drawing means that each transform was taken off again.
    int depth = 0;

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

    bool draw(KtGiDrawable *drawable) const override
    {
        drawn.push_back(drawable);
        return false;
    }
};

class DimWorldDraw : public KtGiWorldDraw
{
public:
    explicit DimWorldDraw(KtGiRegenType type = kKtGiStandardDisplay) : m_type(type) {}

    KtGiRegenType regenType() const override { return m_type; }

    bool regenAbort() const override { return false; }

    KtGiSubEntityTraits &subEntityTraits() const override { return m_traits; }

    // Gives the same recorder as geometry(), so drawing is caught whichever of the two is used.
    KtGiGeometry *rawGeometry() const override { return &m_geometry; }

    bool isDragging() const override { return false; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override { return 0.0; }

    std::uint32_t numberOfIsolines() const override { return 4; }

    KtGiContext *context() override { return &m_context; }

    KtGiWorldGeometry &geometry() const override { return m_geometry; }

    // The same geometry under its own type, which gives a test access to the recorded lists.
    DimDrawGeometry &recorder() { return m_geometry; }

private:
    KtGiRegenType m_type;
    // Mutable because the accessors are const but hand out references that can be changed.
    mutable DimDrawGeometry m_geometry;
    mutable KtGiSubEntityTraitsBase m_traits;
    KtGiContextBase m_context;
};

KtDbObjectId addLayer(KtDbDatabase *db, const wchar_t *name)
{
    KtDbLayerTable *layers = nullptr;
    EXPECT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    return pvDbTestAddRecord<KtDbLayerTableRecord>(layers, name);
}
} // namespace

TEST_F(KtDbDimensionBaseTest, TheBlockTakesTheDimensionsLayerExceptForPoints)
{
    const KtDbObjectId pointLayer = addLayer(db.get(), L"DEFPOINTS");
    const KtDbObjectId dimLayer = addLayer(db.get(), L"DIMS");
    // Has the test recomputor put its point on this layer. It is set before the dimension is
    // added, because closing the dimension builds the block.
    PvTestDimRecomputor::pointLayer = pointLayer;
    auto *dimension = new PvTestDimension(L"x", standardId);
    EXPECT_EQ(dimension->setLayer(dimLayer), Tavo::eOk);
    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(modelSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(space->appendKtDbEntity(id, dimension), Tavo::eOk);
    EXPECT_EQ(space->close(), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    // Compared with a plain 1, which relies on the counter starting at 0 for this test.
    EXPECT_EQ(PvTestDimRecomputor::builds, 1);

    dimension = static_cast<PvTestDimension *>(open(id, KtDb::kForRead));
    const KtDbObjectId blockId = dimension->dimBlockId();
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    const std::vector<KtDbObjectId> ids = blockEntityIds(blockId);
    ASSERT_EQ(ids.size(), 2u);
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(ids[0], entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(KtDbLine::cast(entity), nullptr);
    // The line was drawn without a layer of its own choosing and got the dimension's.
    EXPECT_EQ(entity->layerId(), dimLayer);
    // Plane (0,0,1) at elevation 0: the entities go in untransformed.
    EXPECT_TRUE(KtDbLine::cast(entity)->endPoint().isEqualTo(KtGePoint3d(10, 0, 0)));
    EXPECT_EQ(entity->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenObjectAs(ids[1], entity, KtDb::kForRead), Tavo::eOk);
    EXPECT_NE(KtDbPoint::cast(entity), nullptr);
    // The point keeps the layer it was given. Moving it along with the line would lose the setting
    // that marks it as a definition point.
    EXPECT_EQ(entity->layerId(), pointLayer);
    EXPECT_EQ(entity->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, AnElevatedPlaneTakesTheEntitiesIntoBlockCoordinates)
{
    PvTestDimension dimension;
    KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
    // At elevation 0 with the default normal, world and block coordinates are the same.
    EXPECT_TRUE(imp->wcsToBlockTransform().isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_EQ(dimension.setElevation(5.0), Tavo::eOk);
    EXPECT_EQ(imp->definingPoint().z, 5.0);
    const KtGeMatrix3d toBlock = imp->wcsToBlockTransform();
    // The block is flat, so the move takes the elevation off: a point at height 5 arrives at 0
    // with its x and y unchanged.
    EXPECT_TRUE((toBlock * KtGePoint3d(1, 2, 5)).isEqualTo(KtGePoint3d(1, 2, 0)));

    // The block is placed back where its entities were.
    EXPECT_EQ(dimension.setDimBlockPosition(KtGePoint3d(3, 4, 0)), Tavo::eOk);
    // The height of the given position is not kept; it is replaced by the elevation, so (3,4,0)
    // reads back as (3,4,5).
    EXPECT_TRUE(dimension.dimBlockPosition().isEqualTo(KtGePoint3d(3, 4, 5)));
    const KtGePoint3d world(7, 1, 5);
    // With the block position at (3,4,5), going into block coordinates and back must return
    // (7,1,5) to itself. Otherwise a drawn dimension would shift against its own definition
    // points. Both placing transforms have to agree on this.
    EXPECT_TRUE((imp->dimBlockTransform() * (imp->wcsToBlockTransform() * world)).isEqualTo(world));
    EXPECT_TRUE((imp->blockTransform() * (imp->wcsToBlockTransform() * world)).isEqualTo(world));
    KtGeMatrix3d compound;
    EXPECT_EQ(dimension.getCompoundObjectTransform(compound), Tavo::eOk);
    EXPECT_TRUE(compound.isEqualTo(KtGeMatrix3d::kIdentity)); // no block yet
    // Only whether the id is null matters to the compound transform, so the id of a layer serves
    // here without being opened as a block.
    EXPECT_EQ(imp->setDimBlockId(db->layerZero()), Tavo::eOk);
    EXPECT_EQ(dimension.getCompoundObjectTransform(compound), Tavo::eOk);
    EXPECT_TRUE(compound.isEqualTo(imp->blockTransform()));
}

TEST_F(KtDbDimensionBaseTest, ADimensionInAnOrdinaryBlockKeepsItsBlockUnlessForced)
{
    auto *holder = new KtDbBlockTableRecord;
    ASSERT_EQ(holder->setName(L"HOLDER"), Tavo::eOk);
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId holderId;
    ASSERT_EQ(blocks->add(holderId, holder), Tavo::eOk);
    EXPECT_EQ(blocks->close(), Tavo::eOk);
    auto *dimension = new PvTestDimension(L"x", standardId);
    KtDbObjectId id;
    ASSERT_EQ(holder->appendKtDbEntity(id, dimension), Tavo::eOk);
    EXPECT_EQ(holder->close(), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    EXPECT_EQ(PvTestDimRecomputor::builds, 1); // without a block it is always built

    KtDbDimension *opened = open(id, KtDb::kForWrite);
    EXPECT_EQ(opened->setDimensionText(L"y"), Tavo::eOk);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    // The changed text did not lead to a build: at close, a dimension inside a block that is not a
    // layout leaves its existing block alone.
    EXPECT_EQ(PvTestDimRecomputor::builds, 1);
    opened = open(id, KtDb::kForWrite);
    // The mark is gone even though nothing was rebuilt, so a later close will not catch up. Only
    // the forced call below brings the block up to date.
    EXPECT_FALSE(pvTestDimensionImp(opened)->recomputeFlag());
    EXPECT_EQ(opened->recomputeDimBlock(true), Tavo::eOk);
    EXPECT_EQ(PvTestDimRecomputor::builds, 2);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, ASkippedRecomputeIsConsumedOnce)
{
    const KtDbObjectId id = addDimension(standardId, L"x");
    const int builds = PvTestDimRecomputor::builds;
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    // The request to skip wins even over a forced recompute: the call answers eOk without building
    // and clears the flag, so the next call builds again.
    pvTestDimensionImp(dimension)->setSkipNextRecompute(true);
    EXPECT_EQ(dimension->recomputeDimBlock(true), Tavo::eOk);
    EXPECT_EQ(PvTestDimRecomputor::builds, builds);
    EXPECT_FALSE(pvTestDimensionImp(dimension)->skipNextRecompute());
    EXPECT_EQ(dimension->recomputeDimBlock(true), Tavo::eOk);
    EXPECT_EQ(PvTestDimRecomputor::builds, builds + 1);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, AFailedBlockWriteKeepsTheMarkAndAnswersItsStatus)
{
    const KtDbObjectId id = addDimension(standardId, L"x");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    KtDbDimensionImp *imp = pvTestDimensionImp(dimension);
    // A block id that names no block: the refill cannot open it.
    EXPECT_EQ(dimension->setDimBlockId(db->layerZero()), Tavo::eOk);
    // Claims the id as the dimension's own block, which makes the rebuild try to refill it. With
    // the flag off it would create a new block and never meet the wrong id.
    imp->setSingleReferencedBlock(true);
    // The error of the failed open comes through as it is. The mark stays set and the line and the
    // point stay in the cache, so nothing is lost for a later attempt.
    EXPECT_EQ(imp->generateBlockEnts(true), Tavo::eNotThatKindOfClass);
    EXPECT_TRUE(imp->recomputeFlag());
    EXPECT_EQ(imp->blockEntities().length(), 2); // kept for the next try
    // With no block to refill, the next attempt creates one and succeeds.
    EXPECT_EQ(dimension->setDimBlockId(KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(imp->generateBlockEnts(true), Tavo::eOk);
    EXPECT_FALSE(imp->recomputeFlag());
    // The entities now belong to the block, so the cache has to let go of them.
    EXPECT_EQ(imp->blockEntities().length(), 0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, MeasurementNeedsAWriteOpenOnlyWhenItMeasures)
{
    // A dimension outside any database has no open state in its way and can measure at once.
    PvTestDimension loose;
    double value = 0.0;
    EXPECT_EQ(loose.measurement(value), Tavo::eOk);
    EXPECT_EQ(value, PvTestDimRecomputor::kMeasurement);

    auto *dimension = new PvTestDimension(L"x", standardId);
    // The negative value stands for "not measured yet", which is what makes measurement() compute.
    pvTestDimensionImp(dimension)->setMeasurement(-1.0);
    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(modelSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(space->appendKtDbEntity(id, dimension), Tavo::eOk);
    EXPECT_EQ(space->close(), Tavo::eOk);
    // Without this, the close would build the block and measure on the way, and the dimension
    // would no longer be unmeasured below.
    pvTestDimensionImp(dimension)->setSkipNextRecompute(true);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    KtDbDimension *opened = open(id, KtDb::kForRead);
    // Measuring stores its result and therefore needs a write open. The call fails, but still
    // hands out the stored -1.0.
    EXPECT_EQ(opened->measurement(value), Tavo::eNotOpenForWrite);
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    opened = open(id, KtDb::kForWrite);
    EXPECT_EQ(opened->measurement(value), Tavo::eOk);
    EXPECT_EQ(value, PvTestDimRecomputor::kMeasurement);
    EXPECT_EQ(opened->close(), Tavo::eOk);
    opened = open(id, KtDb::kForRead);
    // The value is stored by now, so a read open is enough.
    EXPECT_EQ(opened->measurement(value), Tavo::eOk);
    EXPECT_EQ(value, PvTestDimRecomputor::kMeasurement);
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, DrawingUsesTheCacheWhileOpenForWriteAndTheBlockOtherwise)
{
    const KtDbObjectId id = addDimension(standardId, L"x");
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    {
        // Open for read, the dimension hands over its block record as a single drawable inside one
        // pushed transform, which is popped again.
        DimWorldDraw draw;
        EXPECT_TRUE(dimension->worldDraw(&draw));
        ASSERT_EQ(draw.recorder().drawn.size(), 1u);
        EXPECT_NE(KtDbBlockTableRecord::cast(draw.recorder().drawn[0]), nullptr);
        EXPECT_EQ(draw.recorder().pushed.size(), 1u);
        EXPECT_EQ(draw.recorder().depth, 0);
    }
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    dimension = open(id, KtDb::kForWrite);
    EXPECT_EQ(dimension->setDimensionText(L"changed"), Tavo::eOk);
    // Taken after the text change, which shows that the setter builds nothing and that the one
    // extra build comes from drawing.
    const int builds = PvTestDimRecomputor::builds;
    {
        DimWorldDraw draw;
        EXPECT_TRUE(dimension->worldDraw(&draw));
        EXPECT_EQ(PvTestDimRecomputor::builds, builds + 1);
        EXPECT_EQ(draw.recorder().drawn.size(), 2u); // the line and the point, in world
        // The cached entities are still in world coordinates, so no block transform may be put
        // around them.
        EXPECT_TRUE(draw.recorder().pushed.empty());
    }
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    // On the constraints layer nothing is drawn.
    const KtDbObjectId constraints = addLayer(db.get(), L"*ADSK_CONSTRAINTS");
    dimension = open(id, KtDb::kForWrite);
    EXPECT_EQ(dimension->setLayer(constraints), Tavo::eOk);
    // Nothing but the layer has changed; its name alone makes this a constraint dimension.
    EXPECT_TRUE(pvTestDimensionImp(dimension)->isConstraintDynamic());
    DimWorldDraw draw;
    EXPECT_FALSE(dimension->worldDraw(&draw));
    EXPECT_TRUE(draw.recorder().drawn.empty());
    KtArray<KtRxObject *> pieces;
    EXPECT_EQ(dimension->explode(pieces), Tavo::eCannotExplodeEntity);
    EXPECT_EQ(pieces.length(), 0);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, AttributesAddTheDimensionFlags)
{
    PvTestDimension dimension;
    KtGiSubEntityTraitsBase traits;
    // Masks the result because the base entity may set flags of its own; only the three bits of
    // 0x85 are required.
    EXPECT_EQ(pvTestDimensionImp(&dimension)->setAttributes(&traits) & 0x85u, 0x85u);
}

TEST_F(KtDbDimensionBaseTest, ATransactionsGraphicsFlushRebuildsAChangedDimension)
{
    const KtDbObjectId id = addDimension(standardId, L"x");
    const int builds = PvTestDimRecomputor::builds;
    PvDbMemoryUndoController controller(db.get());
    KtDbSystemInternals::getImpDatabase(db.get())->setUndoController(&controller);
    KtDbTransactionManager *manager = db->transactionManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->startTransaction(), nullptr);
    KtDbObject *object = nullptr;
    ASSERT_EQ(manager->getObject(object, id, KtDb::kForWrite), Tavo::eOk);
    auto *dimension = KtDbDimension::cast(object);
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->setDimensionText(L"flushed"), Tavo::eOk);
    // The flush updates the block while the transaction still holds the dimension open for write,
    // so the graphics are current before any close.
    EXPECT_EQ(manager->queueForGraphicsFlush(), Tavo::eOk);
    EXPECT_EQ(PvTestDimRecomputor::builds, builds + 1);
    // With the mark cleared here, the end of the transaction has no reason to build again.
    EXPECT_FALSE(pvTestDimensionImp(dimension)->recomputeFlag());
    EXPECT_EQ(manager->endTransaction(), Tavo::eOk);
    // Taken out before the local controller goes, since the drawing lives on.
    KtDbSystemInternals::getImpDatabase(db.get())->setUndoController(nullptr);
}

TEST_F(KtDbDimensionBaseTest, AChangedStyleRebuildsItsDimensionsWhenItCloses)
{
    const KtDbObjectId styleId = addStyle(L"Changing");
    const KtDbObjectId id = addDimension(styleId, L"x");
    const int builds = PvTestDimRecomputor::builds;
    KtDbDimStyleTableRecord *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    // Style changes reach dimensions at the close of the record, so a close without a change must
    // not cost a rebuild.
    EXPECT_EQ(style->close(), Tavo::eOk); // no change: nothing to rebuild
    EXPECT_EQ(PvTestDimRecomputor::builds, builds);
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(style->setDimtxt(1.25), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);
    // The dimension was not opened by the test; the closing style made it rebuild, and just once
    // for this one dimension.
    EXPECT_EQ(PvTestDimRecomputor::builds, builds + 1);
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    EXPECT_FALSE(pvTestDimensionImp(dimension)->recomputeFlag());
    EXPECT_EQ(dimension->dimtxt(), 1.25);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, ADimensionWithoutAStyleTakesTheCurrentOne)
{
    // Without a style the working database's settings become overrides against no style; the
    // database defaults bind the current style.
    PvTestDimension loose;
    EXPECT_TRUE(loose.dimensionStyle().isNull());
    loose.setDatabaseDefaults(db.get());
    EXPECT_EQ(loose.dimensionStyle(), standardId);

    PvTestDimension unbound;
    // Binds a style only where there is none, so it can be called again without harm.
    KtDbDimensionImp::updateDimStyle(&unbound);
    EXPECT_EQ(unbound.dimensionStyle(), standardId);
    KtDbDimensionImp::updateDimStyle(&unbound); // bound: nothing more happens
    EXPECT_EQ(unbound.dimensionStyle(), standardId);

    // The first rebuild of a dimension added without a style binds the current one.
    KtDbDimension *added = open(addDimension(KtDbObjectId()), KtDb::kForRead);
    // The dimension was made with a null style id, and the build at its first close needs a style
    // to take its settings from.
    EXPECT_EQ(added->dimensionStyle(), standardId);
    EXPECT_FALSE(added->dimBlockId().isNull());
    EXPECT_EQ(added->close(), Tavo::eOk);

    const KtDbObjectId other = addStyle(L"Other");
    KtDbDimension *dimension = open(addDimension(other), KtDb::kForWrite);
    // An explicit change of style works in both directions and is not limited to filling an empty
    // one.
    EXPECT_EQ(dimension->setDimensionStyle(standardId), Tavo::eOk);
    EXPECT_EQ(dimension->dimensionStyle(), standardId);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, GetDimBlockRebuildsAMissingBlockOnce)
{
    const KtDbObjectId id = addDimension(standardId, L"x");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    KtDbDimensionImp *imp = pvTestDimensionImp(dimension);
    // The block comes back open, so the caller closes it. The third argument says whether a
    // missing block may be rebuilt.
    KtDbBlockTableRecord *block = KtDbDimensionImp::getDimBlock(dimension, imp, false, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->objectId(), dimension->dimBlockId());
    EXPECT_EQ(block->close(), Tavo::eOk);

    // Takes the block away together with the claim to be its only user, the state of a dimension
    // that has never been built.
    EXPECT_EQ(dimension->setDimBlockId(KtDbObjectId()), Tavo::eOk);
    imp->setSingleReferencedBlock(false);
    // Rebuilding was not allowed, so the answer is null and the dimension stays without a block.
    EXPECT_EQ(KtDbDimensionImp::getDimBlock(dimension, imp, false, nullptr), nullptr);
    block = KtDbDimensionImp::getDimBlock(dimension, imp, true, nullptr);
    ASSERT_NE(block, nullptr);
    // The rebuild has also stored the new id in the dimension, so the next call finds the block
    // without building.
    EXPECT_EQ(block->objectId(), dimension->dimBlockId());
    EXPECT_EQ(block->close(), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}
