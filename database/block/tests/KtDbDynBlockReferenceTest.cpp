// The dynamic-block view of a block reference, its properties and the evaluation variant: a
// block is told dynamic by its marks, and everything else answers as for an ordinary reference.

#include "KtDbDynBlockReference.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbEvalVariant.h"
#include "KtDbImpDatabase.h"
#include "KtDbRegAppTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtValue.h"
#include "PvBlockTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture hands out only the ids of closed records, so a test that changes a record must open
// it again first, as the erased case does.
class KtDbDynBlockReferenceTest : public PvBlockDatabaseTest
{
protected:
    void SetUp() override
    {
        PvBlockDatabaseTest::SetUp();
        // Extended data needs its applications registered.
        auto *apps = new KtDbRegAppTable;
        KtDbObjectId appsId;
        // The database fills appsId as it takes the table in, so this must come before the header
        // variable is set from that id.
        ASSERT_EQ(db->addKtDbObject(appsId, apps), Tavo::eOk);
        ASSERT_EQ(apps->close(), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setregAppTable(appsId);
    }

    // A closed record under name with extended data of each application in apps.
    KtDbObjectId addMarkedRecord(const wchar_t *name, std::initializer_list<const wchar_t *> apps)
    {
        KtDbBlockTableRecord *record = addRecord(name);
        // Each application is registered before its data is set on the record. With an empty list
        // the loop does not run, and the record ends up with no extended data at all, which is the
        // "no data" case.
        for (const wchar_t *app : apps) {
            (void)db->newRegApp(app);
            // Group 1001 names the application and 1000 holds a string. The string is the same for
            // each application, so records made here differ only by the names in apps. The list
            // stays the caller's and is released once the record has been given it.
            resbuf *data = ktutBuildList(1001, app, 1000, L"*U7", RB_NONE);
            EXPECT_EQ(record->setXData(data), Tavo::eOk);
            (void)ktutRelRb(data);
        }
        // The id is read while the record is still open, as the pointer must not be used after
        // close.
        const KtDbObjectId id = record->objectId();
        EXPECT_EQ(record->close(), Tavo::eOk);
        return id;
    }
};

} // namespace

TEST_F(KtDbDynBlockReferenceTest, ABlockIsDynamicByItsTrueNameData)
{
    // The erased record carries the same mark as the "older mark" case, so its false answer can
    // come only from the erasure.
    const KtDbObjectId erased = addMarkedRecord(L"GONE", {L"AcDbDynamicBlockTrueName"});
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, erased, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->erase(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);

    struct Case
    {
        const char *name;
        KtDbObjectId id;
        bool dynamic;
    };

    // The order of the rows matters: the write open after the loop uses cases[1], a record that
    // was answered as dynamic. It would be refused if the question had left that record open.
    const Case cases[] = {
            {"older mark", addMarkedRecord(L"OLD", {L"AcDbDynamicBlockTrueName"}), true},
            {"only the newer mark", addMarkedRecord(L"NEW", {L"AcDbDynamicBlockTrueName2"}), true},
            {"other data only", addMarkedRecord(L"PLAIN", {L"AcDbDynamicBlockGUID"}), false},
            {"no data", addMarkedRecord(L"BARE", {}), false},
            {"erased", erased, false},
            {"null", KtDbObjectId::kNull, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtDbDynBlockReference::isDynamicBlock(c.id), c.dynamic);
    }
    // The record is closed again: it opens for write.
    ASSERT_EQ(ktdbOpenKtDbObject(object, cases[1].id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbDynBlockReferenceTest, AViewAnswersAsForAnOrdinaryReference)
{
    // The block is marked as dynamic, so the false and null answers below come from the view
    // itself and not from an ordinary block behind it.
    const KtDbObjectId block = addMarkedRecord(L"DYN", {L"AcDbDynamicBlockTrueName2"});
    auto *reference = new KtDbBlockReference(KtGePoint3d(4, 5, 0), block);
    KtDbObjectId referenceId;
    ASSERT_EQ(db->addKtDbObject(referenceId, reference), Tavo::eOk);

    // The views are made without a reference, from its id and from its pointer. The reference
    // stays open for write all the while, so the test can read it directly afterwards.
    std::unique_ptr<KtDbDynBlockReference> views[] = {
            std::make_unique<KtDbDynBlockReference>(),
            std::make_unique<KtDbDynBlockReference>(referenceId),
            std::make_unique<KtDbDynBlockReference>(reference)};
    for (const auto &view : views) {
        EXPECT_FALSE(view->isDynamicBlock());
        EXPECT_TRUE(view->blockId().isNull());
        EXPECT_TRUE(view->dynamicBlockTableRecord().isNull());
        EXPECT_TRUE(view->anonymousBlockTableRecord().isNull());
        KtDbDynBlockReferencePropertyArray properties;
        // One element goes in first: a length of 1 after the call shows that the array was neither
        // added to nor cleared.
        properties.append(KtDbDynBlockReferenceProperty());
        view->getBlockProperties(properties);
        EXPECT_EQ(properties.length(), 1);
        EXPECT_EQ(view->resetBlock(), Tavo::eNotImplementedYet);
        EXPECT_EQ(view->convertToStaticBlock(), Tavo::eNotImplementedYet);
        EXPECT_EQ(view->convertToStaticBlock(KtString(L"STATIC")), Tavo::eNotImplementedYet);
    }
    // The reference is as it was.
    EXPECT_EQ(reference->blockTableRecord(), block);
    EXPECT_EQ(reference->position(), KtGePoint3d(4, 5, 0));
    ASSERT_EQ(reference->close(), Tavo::eOk);
}

TEST_F(KtDbDynBlockReferenceTest, APropertyIsEmptyAndTakesNoValue)
{
    KtDbDynBlockReferenceProperty property;
    KtDbDynBlockReferenceProperty copy(property);
    EXPECT_EQ(&(copy = property), &copy);
    EXPECT_TRUE(copy.blockId().isNull());
    EXPECT_TRUE(copy.propertyName().isEmpty());
    EXPECT_TRUE(copy.description().isEmpty());
    EXPECT_EQ(copy.propertyType(), -9999);
    EXPECT_FALSE(copy.readOnly());
    EXPECT_FALSE(copy.show());
    EXPECT_EQ(copy.unitsType(), 0);
    KtDbEvalVariantArray values;
    // As with the properties above, the element put in beforehand shows that a refused call leaves
    // the caller's array alone.
    values.append(KtDbEvalVariant(2.0));
    EXPECT_EQ(copy.getAllowedValues(values), Tavo::eNotImplementedYet);
    EXPECT_EQ(values.length(), 1);
    EXPECT_EQ(copy.setValue(KtDbEvalVariant(1.5)), Tavo::eNotImplementedYet);
    EXPECT_EQ(copy.value().isA(), KtDbEvalVariant::desc());
}

TEST_F(KtDbDynBlockReferenceTest, AnEvalVariantHoldsNoValue)
{
    ASSERT_NE(KtDbEvalVariant::desc(), nullptr);
    EXPECT_STREQ(KtDbEvalVariant::desc()->name(), L"AcDbEvalVariant");

    KtDbEvalVariant variant(3.5);
    // The assignments below take a point, a 16-bit integer and a string in turn. The operator must
    // return the variant itself, which comparing the addresses checks.
    EXPECT_EQ(&(variant = KtGePoint3d(1, 2, 3)), &variant);
    variant = static_cast<std::int16_t>(7);
    variant = L"text";
    variant.clear();
    variant.init();
    EXPECT_EQ(variant.isA(), KtDbEvalVariant::desc());
    KtDbEvalVariant other(static_cast<std::int32_t>(9));
    EXPECT_EQ(&(variant = &other), &variant);
    EXPECT_EQ(variant.copyFrom(&other), Tavo::eNotImplementedYet);

    // A typed value made from it, or set from it, holds nothing either.
    KtValue value(variant);
    EXPECT_EQ(value.dataType(), KtValue::kUnknown);
    KtValue number(2.5);
    // The refused set must keep the old number. held starts at 0, so the 2.5 read back can only
    // have come from number.
    EXPECT_FALSE(number.set(variant));
    double held = 0;
    EXPECT_TRUE(number.get(held));
    EXPECT_EQ(held, 2.5);
    EXPECT_FALSE(number.get(variant));
}
