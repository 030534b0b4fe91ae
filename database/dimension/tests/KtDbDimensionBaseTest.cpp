// The dimension base: angles, the block's life at close and the binding to its style.

#include "PvDimensionTestSupport.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
} // namespace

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
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return ids;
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
    EXPECT_FALSE(pvTestDimensionImp(dimension)->recomputeFlag());
    EXPECT_TRUE(pvTestDimensionImp(dimension)->singleReferencedBlock());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    ASSERT_FALSE(blockId.isNull());
    KtDbBlockTableRecord *block = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(blockId, block, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(block->isAnonymous());
    KtString name;
    EXPECT_EQ(block->getName(name), Tavo::eOk);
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
    const int builds = PvTestDimRecomputor::builds;

    dimension = open(id, KtDb::kForWrite);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    EXPECT_EQ(PvTestDimRecomputor::builds, builds);
    EXPECT_EQ(blockEntityIds(blockId), before);

    dimension = open(id, KtDb::kForWrite);
    EXPECT_EQ(dimension->setDimensionText(L"new"), Tavo::eOk);
    EXPECT_TRUE(pvTestDimensionImp(dimension)->recomputeFlag());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    dimension = open(id, KtDb::kForRead);
    EXPECT_EQ(dimension->dimBlockId(), blockId);
    EXPECT_FALSE(pvTestDimensionImp(dimension)->recomputeFlag());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    const std::vector<KtDbObjectId> after = blockEntityIds(blockId);
    EXPECT_EQ(after.size(), before.size());
    for (const KtDbObjectId &old : before)
        EXPECT_TRUE(old.isErased());
}

TEST_F(KtDbDimensionBaseTest, ABlockNotOwnedAloneIsReplacedByANewOne)
{
    const KtDbObjectId id = addDimension(db->dimstyle(), L"abc");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    const KtDbObjectId blockId = dimension->dimBlockId();
    pvTestDimensionImp(dimension)->setSingleReferencedBlock(false);
    EXPECT_EQ(dimension->setDimensionText(L"new"), Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    dimension = open(id, KtDb::kForRead);
    EXPECT_NE(dimension->dimBlockId(), blockId);
    EXPECT_FALSE(dimension->dimBlockId().isNull());
    EXPECT_TRUE(pvTestDimensionImp(dimension)->singleReferencedBlock());
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtDbDimensionBaseTest, ErasingTheStyleSwitchesToTheCurrentOneAndUneraseSwitchesBack)
{
    const KtDbObjectId own = addStyle(L"Own");
    const KtDbObjectId id = addDimension(own);
    ASSERT_NE(own, db->dimstyle());

    KtDbObject *style = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(style, own, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(style->erase(true), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    EXPECT_EQ(dimension->dimensionStyle(), db->dimstyle());
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    ASSERT_EQ(ktdbOpenKtDbObject(style, own, KtDb::kForWrite, true), Tavo::eOk);
    EXPECT_EQ(style->erase(false), Tavo::eOk);
    EXPECT_EQ(style->close(), Tavo::eOk);
    dimension = open(id, KtDb::kForRead);
    EXPECT_EQ(dimension->dimensionStyle(), own);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}
