// The per-scale layers annotative entities are put on for older files.

#include "KtDbAnnotationScale.h"
#include "KtDbAnnotativeSave.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbScale.h"
#include "KtDbXrecord.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts lines on layers that stand for one annotation scale of a source layer, then asks those
// layers for the scale and source they stand for. The helpers hand out object ids rather than open
// objects and close what they opened, so a later step can open the same object for write.
// moveToScale makes the move under test and returns the name of the layer the entity ends on;
// layerNamed finds a layer by name without making one.
class KtDbAnnotativeLayerTest : public PvEntityDatabaseTest
{
protected:
    KtDbAnnotativeLayerTest() : PvEntityDatabaseTest(true) {}

    KtDbObjectId addScale(double paper, double drawing)
    {
        // The checks in this helper are EXPECT because gtest's ASSERT macros need a function that
        // returns void; a failure is recorded and the helper goes on.
        auto *scale = new KtDbScale;
        EXPECT_EQ(scale->setPaperUnits(paper), Tavo::eOk);
        EXPECT_EQ(scale->setDrawingUnits(drawing), Tavo::eOk);
        KtDbObjectId id;
        // The database owns the scale from here on, so it is closed below and not deleted.
        EXPECT_EQ(db->addKtDbObject(id, scale), Tavo::eOk);
        EXPECT_EQ(scale->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId addLine()
    {
        KtDbBlockTableRecord *model = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), model, KtDb::kForWrite), Tavo::eOk);
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, line), Tavo::eOk);
        EXPECT_EQ(line->close(), Tavo::eOk);
        EXPECT_EQ(model->close(), Tavo::eOk);
        return id;
    }

    // The layer name the entity moves to.
    std::wstring moveToScale(KtDbObjectId entityId, KtDbObjectId scaleId)
    {
        KtDbEntity *entity = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(entityId, entity, KtDb::kForWrite), Tavo::eOk);
        ktdbSetAnnotationLayer(entity, scaleId);
        // The layer id is read while the entity is still open; the pointer must not be used after
        // close.
        const KtDbObjectId layerId = entity->layerId();
        EXPECT_EQ(entity->close(), Tavo::eOk);
        KtDbLayerTableRecord *layer = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(layerId, layer, KtDb::kForRead), Tavo::eOk);
        const wchar_t *name = nullptr;
        (void)layer->getName(name);
        // Copied before the layer is closed, since name points to text the string does not own.
        const std::wstring result = name ? name : L"";
        (void)layer->close();
        return result;
    }

    KtDbObjectId layerNamed(const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForRead), Tavo::eOk);
        // The result of getAt is dropped, so a caller that has to know whether the layer exists
        // tests the id for null.
        KtDbObjectId id;
        (void)table->getAt(name, id);
        (void)table->close();
        return id;
    }
};

} // namespace

TEST_F(KtDbAnnotativeLayerTest, EachScaleGetsOneLayerThatNamesItsScaleAndSource)
{
    const KtDbObjectId half = addScale(1, 2);
    const KtDbObjectId unit = addScale(1, 1);
    const KtDbObjectId first = addLine();
    const KtDbObjectId second = addLine();
    const KtDbObjectId zero = db->layerZero();

    // The name is the source layer, " @ " and the scale's number: with 1 paper unit to 2 drawing
    // units the line on "0" goes to "0 @ 2".
    EXPECT_EQ(moveToScale(first, half), L"0 @ 2");
    // A second entity of the layer and scale takes the same layer.
    EXPECT_EQ(moveToScale(second, half), L"0 @ 2");
    EXPECT_EQ(moveToScale(addLine(), unit), L"0 @ 1");
    // On the layer of its scale already: it stays.
    EXPECT_EQ(moveToScale(first, half), L"0 @ 2");

    const KtDbObjectId layer = layerNamed(L"0 @ 2");
    KtDbObjectId source;
    // The layer leads back to both things it was made from, the scale and the source layer. A
    // plain layer such as "0" gives a null id and a null annotation scale.
    EXPECT_EQ(ktdbGetScaleFromLayer(layer, &source), half);
    EXPECT_EQ(source, zero);
    EXPECT_TRUE(ktdbGetScaleFromLayer(zero).isNull());
    KtDbAnnotationScale *annotation = ktdbGetAnnotationScaleFromLayer(layer);
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(annotation->scaleId(), half);
    // The annotation scale is a new object that belongs to the caller.
    delete annotation;
    EXPECT_EQ(ktdbGetAnnotationScaleFromLayer(zero), nullptr);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, layer, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(object->isAnnotativeByXdata());
    ASSERT_EQ(object->close(), Tavo::eOk);

    // A layer of that name standing for another scale moves aside.
    auto *other = new KtDbLayerTableRecord;
    // This layer has the name the 1:4 scale would get, but no scale is attached to it. The new
    // layer therefore becomes "0 @ 4 (2)", while "0 @ 4 (1)" exists beside it. The second move to
    // the same scale finds "(2)" again instead of counting on.
    ASSERT_EQ(other->setName(L"0 @ 4"), Tavo::eOk);
    KtDbLayerTable *table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(table->add(other), Tavo::eOk);
    ASSERT_EQ(other->close(), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    const KtDbObjectId quarter = addScale(1, 4);
    EXPECT_EQ(moveToScale(addLine(), quarter), L"0 @ 4 (2)");
    EXPECT_FALSE(layerNamed(L"0 @ 4 (1)").isNull());
    EXPECT_EQ(moveToScale(addLine(), quarter), L"0 @ 4 (2)");
}

TEST_F(KtDbAnnotativeLayerTest, ALayerWhoseScaleIsGoneIsAskedWithoutBeingErased)
{
    const KtDbObjectId half = addScale(1, 2);
    const KtDbObjectId line = addLine();
    EXPECT_EQ(moveToScale(line, half), L"0 @ 2");
    const KtDbObjectId layer = layerNamed(L"0 @ 2");
    // The record's scale item no longer names a scale.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, layer, KtDb::kForWrite), Tavo::eOk);
    KtDbXrecord *xrecord = createXrecord(object, L"ASDK_XREC_ANNO_SCALE_INFO");
    ASSERT_NE(xrecord, nullptr);
    // A zero name refers to no object, so both 340 references written below are null.
    long long none[2] = {0, 0};
    resbuf *chain = ktutBuildList(70, short{1}, 340, none, 340, none, 70, short{-1}, RB_NONE);
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
    (void)ktutRelRb(chain);
    ASSERT_EQ(xrecord->close(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);

    KtDbObjectId source;
    // Asking for the scale is a query: it answers null here, and the layer must still be in the
    // drawing afterwards.
    EXPECT_TRUE(ktdbGetScaleFromLayer(layer, &source).isNull());
    EXPECT_FALSE(layer.isErased());
}
