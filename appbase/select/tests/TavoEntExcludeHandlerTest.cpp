// The exclusion rules, their order and counters.
#include "TavoEntExcludeHandler.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbViewport.h"
#include "PvSelectHarness.h"
#include "TavoEntExcludeContext.h"
#include "TavoResBuf.h"
#include "TavoSelUtil.h"
#include "TavoSelectSpace.h"

#include <gtest/gtest.h>

// Runs the exclusion check on entities of the harness drawing through one context that lives for
// the whole test. excluded() builds the rule chain from flag bits, sets the selection type and
// runs the check; the tests then read the counters from that same context. Counts add up over
// repeated calls with the same flags, so the expected numbers depend on which checks ran before.
// addBlockReference() supplies the entity for which several class rules answer differently than
// for a line.
class TavoEntExcludeHandlerTest : public PvSelectHarness
{
protected:
    /// A block of that name holding one line, and a reference to it in the space.
    KtDbObjectId addBlockReference(const wchar_t *name, Space space = kModelSpace)
    {
        KtDbBlockTable *table = nullptr;
        // Expectations are used here because a gtest ASSERT cannot return from a function that
        // yields a value. The null check below therefore has to leave the function itself.
        EXPECT_EQ(db()->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        if (!table)
            return KtDbObjectId();
        auto *block = new KtDbBlockTableRecord;
        EXPECT_EQ(block->setName(name), Tavo::eOk);
        KtDbObjectId blockId;
        EXPECT_EQ(table->add(blockId, block), Tavo::eOk);
        (void)table->close();
        KtDbObjectId lineId;
        // The line goes in through the block pointer that is still open after the table took it,
        // so the block may be closed only after this step.
        EXPECT_EQ(block->appendKtDbEntity(lineId,
                                          new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0))),
                  Tavo::eOk);
        KtDbEntity *line = nullptr;
        if (ktdbOpenObjectAs(lineId, line, KtDb::kForWrite) == Tavo::eOk)
            (void)line->close();
        (void)block->close();
        // The id returned is that of the reference, not of the block or its line. The reference
        // sits on layer 0, which no test here locks.
        return addEntity(new KtDbBlockReference(KtGePoint3d(5, 5, 0), blockId), L"0", space);
    }

    /// Whether the check excludes id with the rules of flags, for the selection type.
    bool excluded(const KtDbObjectId &id, int flags, int selType = 10)
    {
        // buildExcluder() answers false when flags hold no rule, so this helper needs at least one
        // rule bit.
        EXPECT_TRUE(exclusion.buildExcluder(flags));
        // Set on each call, so a type left by an earlier check cannot leak into one that relies on
        // the default of 10.
        exclusion.setSelType(selType);
        return TavoEntExcludeHandler::doCheckExcludeEnt(id, exclusion);
    }

    // gtest builds a new fixture for each test, so chain, counters and filter start fresh there,
    // but carry over between checks within a test.
    TavoEntExcludeContext exclusion;
};

// Four lines cover the combinations of locked layer and foreign space. Both rules apply to
// lockedThere, so it shows which of them counts an entity that either could exclude.
TEST_F(TavoEntExcludeHandlerTest, TheFirstRuleThatExcludesCountsTheEntity)
{
    // The names below depend on model space being current. With paper space current, "here" and
    // "there" would swap and the counts would not fit.
    ASSERT_EQ(tavoCurrentSpaceIdFromEditorLevel(db()), spaceId(kModelSpace));
    const KtDbObjectId lockedHere = addLine(0, 0, 10, 0, L"Locked");
    const KtDbObjectId lockedThere = addLine(0, 0, 10, 0, L"Locked", kPaperSpace);
    const KtDbObjectId plainThere = addLine(0, 0, 10, 0, L"0", kPaperSpace);
    const KtDbObjectId plainHere = addLine(0, 0, 10, 0);
    // The layer is locked after its lines were added, so the rule has to go by the layer's state
    // at the time of the check.
    layer(L"Locked", false, true);

    EXPECT_TRUE(excluded(lockedHere, TavoSelUtil::kExcludeDefault));
    EXPECT_TRUE(excluded(lockedThere, TavoSelUtil::kExcludeDefault));
    EXPECT_TRUE(excluded(plainThere, TavoSelUtil::kExcludeDefault));
    EXPECT_FALSE(excluded(plainHere, TavoSelUtil::kExcludeDefault));
    // The locked line in paper space went under the layer rule, which runs first.
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludeLayerLocked), 2);
    // Only plainThere lands here. Were the space rule to run first, it would also take
    // lockedThere, giving 2 here and 1 for the layer rule.
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludeNoSpace), 1);
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludePspacevport), 0);
    // A rule that is not in the chain counts nothing.
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludeApplyFilter), 0);

    // A null id and an erased entity are excluded without a rule counting them.
    EXPECT_TRUE(excluded(KtDbObjectId(), TavoSelUtil::kExcludeDefault));
    KtDbEntity *entity = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(plainHere, entity, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(entity->erase(true), Tavo::eOk);
    (void)entity->close();
    EXPECT_TRUE(excluded(plainHere, TavoSelUtil::kExcludeDefault));
    // The sum is still 2 + 1 from the four lines, so neither the null id nor the erased line
    // raised a counter.
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludeLayerLocked)
                      + exclusion.excludeCounts(TavoSelUtil::kExcludeNoSpace),
              3);

    exclusion.reset();
    EXPECT_EQ(exclusion.activeChain(), nullptr);
    // No rule bits means no chain, which is reported as false.
    EXPECT_FALSE(exclusion.buildExcluder(0));
    // The layer rule is put back before its counter is read, since a rule outside the chain reads
    // 0 anyway. The 0 below thus shows that reset() cleared the earlier 2.
    EXPECT_TRUE(exclusion.buildExcluder(TavoSelUtil::kExcludeLayerLocked));
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludeLayerLocked), 0);
}

// Changes the flags between checks on one context. A dropped rule must neither exclude nor show a
// count, and its earlier count is seen again once the rule returns.
TEST_F(TavoEntExcludeHandlerTest, RebuildingTheChainKeepsOnlyTheNewRules)
{
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    // Without a filter list the filter rule excludes everything.
    EXPECT_TRUE(
            excluded(line, TavoSelUtil::kExcludeLayerLocked | TavoSelUtil::kExcludeApplyFilter));
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludeApplyFilter), 1);
    // The same line now passes: it is on an unlocked layer, and the rule that excluded it has left
    // the chain.
    EXPECT_FALSE(excluded(line, TavoSelUtil::kExcludeLayerLocked));
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludeApplyFilter), 0);
    // With one rule bit the head of the chain is also its last link.
    EXPECT_EQ(exclusion.activeChain()->next, nullptr);

    // With a filter list the rule keeps what passes it.
    const KtDbObjectId round = addCircle(0, 0, 1);
    // The trailing 0 ends the argument list, so the filter is a single condition on the entity
    // type name.
    resbuf *lines = ktutBuildList(RB_DXF0, L"LINE", 0);
    ASSERT_NE(lines, nullptr);
    exclusion.setFilterRb(lines);
    EXPECT_FALSE(excluded(line, TavoSelUtil::kExcludeApplyFilter));
    EXPECT_TRUE(excluded(round, TavoSelUtil::kExcludeApplyFilter));
    // One count comes from the check without a list at the start of the test, the other from the
    // circle. The line passed the filter and added none.
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludeApplyFilter), 2);
    // The context is handed a list that the test itself releases, so it must drop the pointer
    // before the list is freed.
    exclusion.setFilterRb(nullptr);
    ktutRelRb(lines);
}

// Three viewports differ only in space and in order of creation, which is enough to decide which
// one the rule takes.
TEST_F(TavoEntExcludeHandlerTest, ViewportsGoOnlyAsTheOverallOneOfALayout)
{
    // This one has to be added before the floating one: the first viewport of the layout is
    // expected to get number 1, which marks the overall one.
    const KtDbObjectId overall = addEntity(new KtDbViewport, L"0", kPaperSpace);
    const KtDbObjectId floating = addEntity(new KtDbViewport, L"0", kPaperSpace);
    const KtDbObjectId inModel = addEntity(new KtDbViewport);
    KtDbViewport *viewport = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(overall, viewport, KtDb::kForRead), Tavo::eOk);
    const int number = viewport->number();
    (void)viewport->close();
    // Checked as a precondition. With another number the expectations below would test the wrong
    // viewport.
    ASSERT_EQ(number, 1);

    EXPECT_TRUE(excluded(overall, TavoSelUtil::kExcludePspacevport));
    EXPECT_FALSE(excluded(floating, TavoSelUtil::kExcludePspacevport));
    EXPECT_FALSE(excluded(inModel, TavoSelUtil::kExcludePspacevport));
    EXPECT_EQ(exclusion.excludeCounts(TavoSelUtil::kExcludePspacevport), 1);
}

// Each row runs one rule alone, so its result cannot come from another rule in the chain.
TEST_F(TavoEntExcludeHandlerTest, ClassRulesJudgeByRuntimeClass)
{
    const KtDbObjectId reference = addBlockReference(L"B");
    const KtDbObjectId line = addLine(0, 0, 10, 0);
    const KtDbObjectId text = addText(0, 0, 1, L"t");

    struct Case
    {
        const char *name;
        KtDbObjectId id;
        int flags;
        // It matters to the edge rule: the same reference is excluded with 13 but kept with 15 and
        // 10.
        int selType;
        bool excluded;
    };

    const Case cases[] = {
            {"reference in a window is no edge", reference, TavoSelUtil::kExcludeEdgeTrim, 13,
             true},
            {"reference in a crossing is an edge", reference, TavoSelUtil::kExcludeEdgeTrim, 15,
             false},
            {"reference by a pick is an edge", reference, TavoSelUtil::kExcludeEdgeTrim, 10, false},
            {"a line is always an edge", line, TavoSelUtil::kExcludeEdgeTrim, 13, false},
            {"a text is always an edge", text, TavoSelUtil::kExcludeEdgeTrim, 13, false},
            {"a line cannot be exploded", line, TavoSelUtil::kExcludeExplodable, 10, true},
            {"a reference can be exploded", reference, TavoSelUtil::kExcludeExplodable, 10, false},
            {"only references are clipped", line, TavoSelUtil::kExcludeNoXclip, 10, true},
            {"a reference is clipped", reference, TavoSelUtil::kExcludeNoXclip, 10, false},
            {"a plain reference is no external one", reference, TavoSelUtil::kExcludeExtRef, 10,
             false},
            {"a plain reference is no multiple insert", reference, TavoSelUtil::kExcludeMinsertBlk,
             10, false},
            {"no viewport keeps everything", line, TavoSelUtil::kExcludeNoViewport, 10, false},
            {"nothing is in a long transaction", line, TavoSelUtil::kExcludeNoInLongTrans, 10,
             false},
    };
    // All rows share the fixture's context. That works because excluded() rebuilds the chain and
    // sets the type for each row.
    for (const Case &c : cases) {
        // A failed expectation does not end the loop, so the row's name is attached to the message
        // to tell the rows apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(excluded(c.id, c.flags, c.selType), c.excluded);
    }
}
