/*
 * Exercises the layer state difference manager of a database: edits to layer records are recorded
 * as old and new states, classified into change kinds, then accepted or dropped. The fixture's
 * helpers build layers, blocks and entities, and its edits go through opened records, so the
 * manager has to notice them by itself. Each update is a pair of calls: beginToGraphic classifies
 * what is pending and fills a bit mask, and endToGraphic closes the round. Kinds and per-object
 * answers have to be read between the two, because endToGraphic clears them.
 */
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "PvDbFolderTestSupport.h"
#include "PvDbTestHost.h"
#include "TavoLayerStateDiffMagager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The helpers that return an id check with EXPECT, since gtest's ASSERT macros need a function
// returning void. Objects are closed before a helper returns, so a later helper can open the same
// record for write.
class LayerDiffTest : public PvDbFolderDatabaseTest<PvDbTestHost>
{
protected:
    KtDbObjectId addLayer(const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        // Once the table has taken the layer, the database owns it, so it is closed and not
        // deleted. It stays open after the add, which is what lets the lock be switched on and off
        // below.
        auto *layer = new KtDbLayerTableRecord;
        (void)layer->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Tavo::eOk);
        // Changes to a layer that was just made are not differences.
        layer->setIsLocked(true);
        layer->setIsLocked(false);
        (void)layer->close();
        (void)table->close();
        return id;
    }

    // Opens the layer, applies edit and closes it, so several setters in one edit share a single
    // open. A failed open leaves only this function, before the null object is used; the calling
    // test carries on.
    void change(KtDbObjectId id, const std::function<void(KtDbLayerTableRecord &)> &edit)
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        edit(*KtDbLayerTableRecord::cast(object));
        (void)object->close();
    }

    // An entity on layer in block (model space when null); its id.
    KtDbObjectId addEntity(KtDbEntity *entity, KtDbObjectId layer, KtDbObjectId block = {})
    {
        // The space is looked up on each call, because a default argument cannot read the
        // fixture's db.
        if (block.isNull())
            block = db->currentSpaceId();
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, block, KtDb::kForWrite), Tavo::eOk);
        (void)entity->setLayer(layer);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)object->close();
        return id;
    }

    KtDbObjectId addBlock(const wchar_t *name)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *block = new KtDbBlockTableRecord;
        (void)block->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, block), Tavo::eOk);
        (void)block->close();
        (void)table->close();
        return id;
    }

    TavoLayerStateDiffMagager *diff() { return ktdbGetLayerStateDiffManager(db); }

    // Answers 0 both for a layer without a recorded state and for one whose state has no change
    // kind; a test that must tell them apart asks stateOf directly.
    std::int32_t kindOf(KtDbObjectId layer)
    {
        const auto *state = diff()->stateOf(layer);
        return state ? state->changeKind : 0;
    }
};
} // namespace

TEST_F(LayerDiffTest, ChangesClassifyByWhatTheyNeedRedrawn)
{
    EXPECT_EQ(ktdbGetLayerStateDiffManager(nullptr), nullptr);
    const KtDbObjectId fresh = addLayer(L"Fresh");
    EXPECT_EQ(diff()->stateOf(fresh), nullptr) << "a new layer is not recorded";
    EXPECT_FALSE(diff()->needSyncToGraphic());

    const KtDbObjectId frozen = addLayer(L"Frozen");
    const KtDbObjectId locked = addLayer(L"Locked");
    const KtDbObjectId toggled = addLayer(L"Toggled");
    const KtDbObjectId colour = addLayer(L"Colour");
    const KtDbObjectId thawed = addLayer(L"Thawed");
    change(thawed, [](KtDbLayerTableRecord &l) { (void)l.setIsFrozen(true); });
    change(frozen, [](KtDbLayerTableRecord &l) { (void)l.setIsFrozen(true); });
    std::uint32_t bits = 0;
    // This empty round makes the frozen state of both layers the accepted one. Without it the
    // layer thawed below would end where it started and count as unchanged, like the one switched
    // off and on.
    diff()->beginToGraphic(bits);
    diff()->endToGraphic();

    // Frozen and stays frozen while its colour changes: 3, not 1.
    change(frozen, [](KtDbLayerTableRecord &l) {
        KtCmColor red;
        (void)red.setColorIndex(1);
        l.setColor(red);
    });
    change(locked, [](KtDbLayerTableRecord &l) { l.setIsLocked(true); });
    // A second edit in a separate open joins the first: lock and line weight together give the one
    // kind 2.
    change(locked, [](KtDbLayerTableRecord &l) { l.setLineWeight(KtDb::kLnWt050); });
    change(toggled, [](KtDbLayerTableRecord &l) {
        l.setIsOff(true);
        l.setIsOff(false);
    });
    change(colour, [](KtDbLayerTableRecord &l) {
        KtCmColor blue;
        (void)blue.setColorIndex(5);
        l.setColor(blue);
    });
    change(thawed, [](KtDbLayerTableRecord &l) { (void)l.setIsFrozen(false); });
    ASSERT_TRUE(diff()->needSyncToGraphic());
    diff()->beginToGraphic(bits);
    EXPECT_EQ(kindOf(frozen), 3);
    EXPECT_EQ(kindOf(locked), 2);
    EXPECT_EQ(kindOf(toggled), 0) << "off and on again";
    EXPECT_EQ(kindOf(colour), 1);
    EXPECT_EQ(kindOf(thawed), 4);
    // Each kind adds twice its number: 1 gives 2, 2 gives 4, 3 gives 6 and 4 gives 8, combined to
    // 14. Kind 3 sets the same bits as kinds 1 and 2 together, so the mask alone cannot show it;
    // kindOf does.
    EXPECT_EQ(bits, 2u | 4u | 6u | 8u);
    EXPECT_TRUE(diff()->isDbLayerChanged(db));
    diff()->endToGraphic();
    EXPECT_FALSE(diff()->needSyncToGraphic());
    EXPECT_EQ(kindOf(frozen), 0);
    // Accepted: both sides equal, the marks gone.
    const auto *state = diff()->stateOf(colour);
    EXPECT_EQ(state->oldFlags, state->newFlags);
    EXPECT_EQ(state->oldColor, state->newColor);
}

TEST_F(LayerDiffTest, WithoutAnUpdateNothingIsClassifiedAndTheChangesAreDropped)
{
    const KtDbObjectId layer = addLayer(L"L");
    change(layer, [](KtDbLayerTableRecord &l) { l.setIsLocked(true); });
    diff()->setNeedUpdateLayer(false);
    // A nonzero start shows that beginToGraphic overwrites the mask, while
    // updateGraphicModifiedType further down keeps 0x100 and adds 4, giving 0x104.
    std::uint32_t bits = 7;
    diff()->beginToGraphic(bits);
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(kindOf(layer), 0);
    // The lock change is still pending although it was not classified, so the next call has
    // something to drop.
    ASSERT_TRUE(diff()->isDirty());
    diff()->endToGraphic();
    const auto *state = diff()->stateOf(layer);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->newFlags & ITavoLayerStateDiffManager::kLocked, 0) << "dropped";
    EXPECT_FALSE(diff()->isDirty());
    // The same loop without the update test adds to what the bits held.
    change(layer, [](KtDbLayerTableRecord &l) { l.setIsLocked(true); });
    bits = 0x100;
    diff()->updateGraphicModifiedType(bits);
    EXPECT_EQ(bits, 0x100u | 4u);
}

TEST_F(LayerDiffTest, ReferencesAnswerForTheLayersOfTheirBlock)
{
    const KtDbObjectId plain = addLayer(L"Plain");
    const KtDbObjectId frozen = addLayer(L"Frozen");
    const KtDbObjectId off = addLayer(L"Off");
    const KtDbObjectId one = addBlock(L"ONE");
    const KtDbObjectId two = addBlock(L"TWO");
    addEntity(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), frozen, one);
    // The order of these two lines matters: the changed layer comes first and the unchanged one
    // last, which is why the reference to this block answers 0.
    addEntity(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), off, two);
    addEntity(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), plain, two);
    // Both references lie on the unchanged layer, so a nonzero answer can only come from the
    // entities inside the block.
    const KtDbObjectId refOne = addEntity(new KtDbBlockReference(KtGePoint3d(), one), plain);
    const KtDbObjectId refTwo = addEntity(new KtDbBlockReference(KtGePoint3d(), two), plain);
    const KtDbObjectId line =
            addEntity(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), off);
    change(frozen, [](KtDbLayerTableRecord &l) { (void)l.setIsFrozen(true); });
    change(off, [](KtDbLayerTableRecord &l) { l.setIsOff(true); });
    std::uint32_t bits = 0;
    diff()->beginToGraphic(bits);
    EXPECT_EQ(diff()->getObjectGraphicModifiedType(refOne, false), 3);
    // The last entity examined answers: the unchanged layer after a kind-1 one.
    EXPECT_EQ(diff()->getObjectGraphicModifiedType(refTwo, false), 0);
    // The line lies directly in the current space and answers with the kind of its own layer; a
    // null id answers 0.
    EXPECT_EQ(diff()->getObjectGraphicModifiedType(line, true), 1);
    EXPECT_EQ(diff()->getObjectGraphicModifiedType(KtDbObjectId(), false), 0);
    diff()->endToGraphic();
}

TEST_F(LayerDiffTest, ABlockHoldingItselfIsExaminedOnce)
{
    // Not audited yet: the block holds two references to itself before a line on a layer
    // turned off. Walked again at each level of nesting, the work would double per level
    // until the block no longer opened; examined once, the line answers.
    const KtDbObjectId plain = addLayer(L"Plain");
    const KtDbObjectId off = addLayer(L"Off");
    const KtDbObjectId self = addBlock(L"SELF");
    // The block is opened again in each pass because it has to be closed before the reference is.
    for (int i = 0; i < 2; ++i) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, self, KtDb::kForWrite), Tavo::eOk);
        auto *inner = new KtDbBlockReference(KtGePoint3d(), self);
        (void)inner->setLayer(plain);
        KtDbObjectId id;
        ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, inner), Tavo::eOk);
        // The reference joins its block's list when it closes, so the block closes first.
        (void)object->close();
        ASSERT_EQ(inner->close(), Tavo::eOk);
    }
    // Appended after the two references, so the line is the last entity examined and its layer's
    // kind 1 is the answer.
    addEntity(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)), off, self);
    const KtDbObjectId reference = addEntity(new KtDbBlockReference(KtGePoint3d(), self), plain);
    change(off, [](KtDbLayerTableRecord &l) { l.setIsOff(true); });
    std::uint32_t bits = 0;
    diff()->beginToGraphic(bits);
    EXPECT_EQ(diff()->getObjectGraphicModifiedType(reference, false), 1);
    diff()->endToGraphic();
}
