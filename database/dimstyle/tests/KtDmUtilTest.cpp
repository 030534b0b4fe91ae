// The arrowhead block lookup: names as given or behind "_", the default arrowhead, and what the
// lookup leaves alone that the creating form revives or makes.
#include "KtDmUtil.h"

#include "KtDbBlockTableRecord.h"
#include "PvDbDimStyleTestSupport.h"

#include <gtest/gtest.h>

namespace {

class KtDmUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        dot = pvDbDimStyleAddRecord(db->blockTableId(), new KtDbBlockTableRecord, L"_Dot");
        user = pvDbDimStyleAddRecord(db->blockTableId(), new KtDbBlockTableRecord, L"Marker");
    }

    std::unique_ptr<KtDbDatabase> db;
    KtDbObjectId dot, user, gone;
};

} // namespace

TEST_F(KtDmUtilTest, FindArrowIdLooksUpWithoutMaking)
{
    gone = pvDbDimStyleAddRecord(db->blockTableId(), new KtDbBlockTableRecord, L"_Open");
    KtDbObject *block = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(block, gone, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(block->erase(), Tavo::eOk);
    ASSERT_EQ(block->close(), Tavo::eOk);

    struct Case
    {
        const wchar_t *name;
        Tavo::ErrorStatus status;
        KtDbObjectId expected;
    };

    const Case cases[] = {
            {L"", Tavo::eOk, KtDbObjectId()},
            {L".", Tavo::eOk, KtDbObjectId()},
            {nullptr, Tavo::eInvalidInput, KtDbObjectId()},
            {L"_Dot", Tavo::eOk, dot},
            {L"Dot", Tavo::eOk, dot}, // behind "_"
            {L"Marker", Tavo::eOk, user},
            {L"_Marker", Tavo::eKeyNotFound, KtDbObjectId()}, // no "_" is taken away
            {L"Closed", Tavo::eKeyNotFound, KtDbObjectId()},  // built-in, not in the drawing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name ? c.name : L"(null)");
        KtDbObjectId id = user;
        EXPECT_EQ(KtDmUtil::findArrowId(c.name, id, db.get()), c.status);
        EXPECT_EQ(id, c.expected);
    }
    // An erased block is not found, and the lookup neither revives nor makes a block.
    KtDbObjectId id;
    EXPECT_NE(KtDmUtil::findArrowId(L"Open", id, db.get()), Tavo::eOk);
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(gone.isErased());
    EXPECT_EQ(KtDmUtil::findArrowId(L"Closed", id, db.get()), Tavo::eKeyNotFound);

    // The creating form, over the same lookup, revives the erased block and makes the missing.
    ASSERT_EQ(KtDmUtil::getArrowId(L"Open", id, db.get()), Tavo::eOk);
    EXPECT_EQ(id, gone);
    EXPECT_FALSE(gone.isErased());
    ASSERT_EQ(KtDmUtil::getArrowId(L"Closed", id, db.get()), Tavo::eOk);
    KtDbObjectId made;
    EXPECT_EQ(KtDmUtil::findArrowId(L"Closed", made, db.get()), Tavo::eOk);
    EXPECT_EQ(made, id);
}
