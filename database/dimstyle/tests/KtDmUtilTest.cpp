// The arrowhead block lookup: names as given or behind "_", the default arrowhead, and what the
// lookup leaves alone that the creating form revives or makes.
#include "KtDmUtil.h"

#include "KtDbBlockTableRecord.h"
#include "PvDbDimStyleTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh drawing with two blocks: one named like a built-in arrowhead, with its
// "_", and one with an ordinary user name. A null id therefore always means a lookup result and
// never a missing setup.
class KtDmUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime outlives a single test, so it is started only when no earlier test has done
        // so.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        dot = pvDbDimStyleAddRecord(db->blockTableId(), new KtDbBlockTableRecord, L"_Dot");
        user = pvDbDimStyleAddRecord(db->blockTableId(), new KtDbBlockTableRecord, L"Marker");
    }

    std::unique_ptr<KtDbDatabase> db;
    // Stays null until a test adds a block of its own and erases it.
    KtDbObjectId dot, user, gone;
};

} // namespace

TEST_F(KtDmUtilTest, FindArrowIdLooksUpWithoutMaking)
{
    gone = pvDbDimStyleAddRecord(db->blockTableId(), new KtDbBlockTableRecord, L"_Open");
    KtDbObject *block = nullptr;
    // Erasing needs the block open for write, and it is closed again at once so that the lookups
    // below do not meet an object still open.
    ASSERT_EQ(ktdbOpenKtDbObject(block, gone, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(block->erase(), Tavo::eOk);
    ASSERT_EQ(block->close(), Tavo::eOk);

    struct Case
    {
        const wchar_t *name;
        Tavo::ErrorStatus status;
        KtDbObjectId expected;
    };

    // An empty name and "." both stand for the default arrowhead, which is a success with a null
    // id. A null pointer is an error, although its id is null too, so only the status tells them
    // apart.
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
        // Starts as a valid block id, so a null afterwards proves that the lookup cleared it, also
        // when it failed.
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
    // Getting the same id back shows that the erased block was revived and not replaced, so
    // references to it hold again.
    EXPECT_EQ(id, gone);
    EXPECT_FALSE(gone.isErased());
    ASSERT_EQ(KtDmUtil::getArrowId(L"Closed", id, db.get()), Tavo::eOk);
    KtDbObjectId made;
    // The same lookup failed before the creating call; now it gives the id that call returned.
    EXPECT_EQ(KtDmUtil::findArrowId(L"Closed", made, db.get()), Tavo::eOk);
    EXPECT_EQ(made, id);
}

// The combined variables of old files and their replacements, every pair and the fallbacks.
TEST(KtDmUtil, CombinedVariablesConvertBothWays)
{
    // The first two members are the newer pair of variables, the third the single older value they
    // combine into.
    struct Fit
    {
        int atfit, tmove, fit;
    };

    // A DIMTMOVE of 1 or 2 decides alone: 1 gives 4 with DIMATFIT 0 or 3, and 2 gives 5 with 0 or
    // 2. With DIMTMOVE 0, DIMATFIT 0 to 3 passes through. An unknown value in either place gives
    // 3.
    const Fit fits[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3},  {0, 1, 4}, {3, 1, 4},
                        {0, 2, 5}, {2, 2, 5}, {4, 0, 3}, {-1, 0, 3}, {0, 3, 3}, {0, -1, 3}};
    for (const Fit &f : fits) {
        SCOPED_TRACE(testing::Message() << "DIMATFIT " << f.atfit << " DIMTMOVE " << f.tmove);
        EXPECT_EQ(KtDmUtil::dimfit(f.atfit, f.tmove), f.fit);
    }

    struct Unit
    {
        int lunit, frac, unit;
    };

    // DIMFRAC matters only for units 4 and 5, where 2 turns them into 6 and 7. Unit 3 stays 3 even
    // with DIMFRAC 2, and 6 becomes 8 either way. An unknown unit, or an unknown fraction with
    // unit 4, gives 2.
    const Unit units[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 0, 4}, {4, 2, 6},
                          {5, 1, 5}, {5, 2, 7}, {6, 0, 8}, {6, 2, 8}, {0, 0, 2},
                          {7, 0, 2}, {4, 3, 2}, {4, -1, 2}};
    for (const Unit &u : units) {
        SCOPED_TRACE(testing::Message() << "DIMLUNIT " << u.lunit << " DIMFRAC " << u.frac);
        EXPECT_EQ(KtDmUtil::dimunit(u.lunit, u.frac), u.unit);
    }

    // Indexed by the old value. Old 4 and 5 both give DIMATFIT 3 and differ only in DIMTMOVE, 1 or
    // 2.
    const int atfit[] = {0, 1, 2, 3, 3, 3}, tmove[] = {0, 0, 0, 0, 1, 2};
    for (int fit = 0; fit <= 5; ++fit) {
        EXPECT_EQ(KtDmUtil::dimatfit(fit), atfit[fit]) << fit;
        EXPECT_EQ(KtDmUtil::dimtmove(fit), tmove[fit]) << fit;
    }
    // Old units start at 1, hence the index of unit - 1. Old 6 splits into 4 and 2, which combine
    // into 6 again.
    const int lunit[] = {1, 2, 3, 4, 5, 4, 5, 6}, frac[] = {0, 0, 0, 0, 0, 2, 2, 0};
    for (int unit = 1; unit <= 8; ++unit) {
        EXPECT_EQ(KtDmUtil::dimlunit(unit), lunit[unit - 1]) << unit;
        EXPECT_EQ(KtDmUtil::dimfrac(unit), frac[unit - 1]) << unit;
        // The round trip holds from the old value outwards, not the other way: the pair 5 and 1
        // combines into 5, which splits into 5 and 0.
        EXPECT_EQ(KtDmUtil::dimunit(lunit[unit - 1], frac[unit - 1]), unit) << unit;
    }
    // The two fallbacks, 3 and 0, combine into 3, the same value the combining form falls back to.
    for (int bad : {-1, 6, 100}) {
        EXPECT_EQ(KtDmUtil::dimatfit(bad), 3);
        EXPECT_EQ(KtDmUtil::dimtmove(bad), 0);
    }
    for (int bad : {-1, 0, 9}) {
        EXPECT_EQ(KtDmUtil::dimlunit(bad), 2);
        EXPECT_EQ(KtDmUtil::dimfrac(bad), 2);
    }
}

TEST(KtDmUtil, ArrowNamesAreRecognised)
{
    // The two answers are independent, so each name states both.
    struct Case
    {
        const wchar_t *name;
        bool builtIn, zeroLength;
    };

    // A prefix ending in "$0$" stops a name from being built-in, yet the part behind it still
    // decides on zero length. DotBlank shows the opposite: built-in, but not of zero length.
    const Case cases[] = {
            {L"", true, false},
            {L".", true, false},
            {L"_Closed", true, false},
            {L"closed", true, false},
            {L"_CLOSED", true, false},
            {L"Marker", false, false},
            {L"_None", true, true},
            {L"Oblique", true, true},
            {L"oblique", true, false}, // the zero-length test keeps the case
            {L"PLAN$0$Oblique", false, true},
            {L"PLAN$0$oblique", false, false},
            {L"ArchTick", true, true},
            {L"_DotSmall", true, true},
            {L"Integral", true, true},
            {L"_Small", true, true},
            {L"DotBlank", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(KtDmUtil::isBuiltInArrow(c.name), c.builtIn);
        EXPECT_EQ(KtDmUtil::isZeroLengthArrow(c.name), c.zeroLength);
    }
    EXPECT_FALSE(KtDmUtil::isBuiltInArrow(nullptr));
    EXPECT_FALSE(KtDmUtil::isZeroLengthArrow(nullptr));

    // Block names and display names translate into each other, with case; others give "".
    EXPECT_STREQ(KtDmUtil::globalArrowName(L"_Closed"), L"Closed");
    // Going through the display name and back avoids spelling out the display text in the test.
    EXPECT_STREQ(KtDmUtil::globalArrowName(KtDmUtil::arrowName(L"_Closed")), L"Closed");
    // The built-in test accepts "closed" in any case; this translation does not.
    EXPECT_STREQ(KtDmUtil::globalArrowName(L"_closed"), L"");
    EXPECT_STREQ(KtDmUtil::globalArrowName(L"Marker"), L"");
    // The cast selects the overload for strings, since another one takes a block id.
    EXPECT_STREQ(KtDmUtil::globalArrowName(static_cast<const wchar_t *>(nullptr)), L"");
    EXPECT_STRNE(KtDmUtil::arrowName(L"_DatumBlank"), L"");
    EXPECT_STREQ(KtDmUtil::arrowName(L"Marker"), L"");
}

TEST_F(KtDmUtilTest, ArrowNamesOfBlocks)
{
    EXPECT_EQ(std::wstring(KtDmUtil::globalArrowName(dot).kwszPtr()), L"Dot");
    EXPECT_EQ(std::wstring(KtDmUtil::arrowName(dot).kwszPtr()), KtDmUtil::arrowName(L"_Dot"));
    // For a block id the global name of a user block is its own name, whereas the string overload
    // gives "" for "Marker". The display name stays empty in both forms.
    EXPECT_EQ(std::wstring(KtDmUtil::globalArrowName(user).kwszPtr()), L"Marker");
    EXPECT_TRUE(KtDmUtil::arrowName(user).isEmpty());
    EXPECT_TRUE(KtDmUtil::arrowName(KtDbObjectId()).isEmpty());
    EXPECT_TRUE(KtDmUtil::globalArrowName(KtDbObjectId()).isEmpty());
}

// A built-in arrowhead is built once, with its shape, in the drawing asked; a user block is
// never made.
TEST_F(KtDmUtilTest, GetArrowIdBuildsABuiltInArrowheadOnce)
{
    KtDbObjectId closed;
    // Asked for in lower case and without "_", the block is still made under its proper name,
    // "_Closed", as read back below.
    ASSERT_EQ(KtDmUtil::getArrowId(L"closed", closed, db.get()), Tavo::eOk);
    ASSERT_FALSE(closed.isNull());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, closed, KtDb::kForRead), Tavo::eOk);
    auto *block = KtDbBlockTableRecord::cast(object);
    ASSERT_NE(block, nullptr);
    KtString name;
    ASSERT_EQ(block->getName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name.kwszPtr()), L"_Closed");
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(block->newIterator(it), Tavo::eOk);
    int entities = 0;
    for (; !it->done(); it->step())
        ++entities;
    // The iterator is deleted while the block it walks is still open.
    delete it;
    EXPECT_EQ(entities, 4);
    ASSERT_EQ(object->close(), Tavo::eOk);

    KtDbObjectId again;
    // Another spelling of the same arrowhead must find the block made above and not build a
    // second.
    EXPECT_EQ(KtDmUtil::getArrowId(L"_Closed", again, db.get()), Tavo::eOk);
    EXPECT_EQ(again, closed);

    // Seeded with a valid id, so the null below shows that a failed call resets it.
    KtDbObjectId none = user;
    EXPECT_EQ(KtDmUtil::getArrowId(L"NoSuchBlock", none, db.get()), Tavo::eKeyNotFound);
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(KtDmUtil::getArrowId(L".", none, db.get()), Tavo::eOk);
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(KtDmUtil::getArrowId(nullptr, none, db.get()), Tavo::eInvalidInput);
}
