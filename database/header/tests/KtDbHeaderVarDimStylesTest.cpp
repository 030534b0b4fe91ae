/*
 * Exercises the naming link between a dimension style and its per-family children, and the copying
 * of whole sets of dimension variables between the header and style records. The fixture builds
 * one dimension style table with four styles, whose ids serve both as inputs and as expected
 * answers. The first two tests go from a style to its child and from a child to its parent, asking
 * the header directly. The others work mostly through the database, after setting the header's
 * current style or its values where the answer depends on them.
 */
#include "KtDbArcDimension.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRadialDimension.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

// "Standard" has a child for the radial family, digit 4; "Odd$5" ends in a digit that is no
// family; "$4" is a family suffix with no name before it.
class KtDbHeaderVarDimStyles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, false);
        auto *table = new KtDbDimStyleTable;
        ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        header()._setdimStyleTable(tableId);
        standard = addStyle(L"Standard");
        radialChild = addStyle(L"Standard$4");
        odd = addStyle(L"Odd$5");
        shortName = addStyle(L"$4");
    }

    void TearDown() override { delete db; }

    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db)->headerVar(); }

    KtDbObjectId addStyle(const wchar_t *name)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, tableId, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbDimStyleTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(KtDbSymbolTable::cast(object)->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    KtDbDatabase *db = nullptr;
    KtDbObjectId tableId;
    KtDbObjectId standard;
    KtDbObjectId radialChild;
    KtDbObjectId odd;
    KtDbObjectId shortName;
};

TEST_F(KtDbHeaderVarDimStyles, ChildStyleFollowsTheDimensionFamily)
{
    struct Case
    {
        const char *name;
        const KtRxClass *cls;
        KtDbObjectId expected;
    };

    // The child is sought under the style's name plus "$" and the family digit. For the two radial
    // classes that is "Standard$4", which exists; the arc and rotated classes have no child here,
    // so the style itself comes back. A null class gives a null id.
    const Case cases[] = {
            {"radial has a child", KtDbRadialDimension::desc(), radialChild},
            {"jogged radius shares the radial child", KtDbRadialDimensionLarge::desc(),
             radialChild},
            {"arc length shares the linear family", KtDbArcDimension::desc(), standard},
            {"rotated has none", KtDbRotatedDimension::desc(), standard},
            {"no dimension", KtDbLayerTableRecord::desc(), standard},
            {"no class", nullptr, KtDbObjectId()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh local copy for each row keeps the fixture's id out of the call's reach.
        KtDbObjectId style = standard;
        EXPECT_EQ(header().getDimstyleChildId(c.cls, style), c.expected);
    }
    // A style that does not open as a dimension style has no child.
    KtDbObjectId notAStyle = tableId;
    EXPECT_TRUE(header().getDimstyleChildId(KtDbRadialDimension::desc(), notAStyle).isNull());
}

TEST_F(KtDbHeaderVarDimStyles, ParentDropsOnlyAFamilySuffix)
{
    struct Case
    {
        const char *name;
        KtDbObjectId child;
        KtDbObjectId expected;
    };

    // Only "Standard$4" is cut back, to "Standard". "$4" would leave an empty name and is returned
    // as it is, and so is "Odd$5".
    const Case cases[] = {
            {"radial child", radialChild, standard},  {"no family digit", odd, odd},
            {"two characters", shortName, shortName}, {"no suffix", standard, standard},
            {"null", KtDbObjectId(), KtDbObjectId()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbObjectId child = c.child;
        EXPECT_EQ(header().getDimstyleParentId(child), c.expected);
    }
}

// Whole sets move between a record and the header; a record without implementation is refused.
TEST_F(KtDbHeaderVarDimStyles, StyleDataMovesBetweenHeaderAndRecord)
{
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, odd, KtDb::kForWrite), Tavo::eOk);
    auto *style = KtDbDimStyleTableRecord::cast(object);
    ASSERT_EQ(style->setDimdec(6), Tavo::eOk);
    ASSERT_EQ(style->setDimasz(2.5), Tavo::eOk);
    // setDimstyleData opens the style by its id, so the record opened for writing has to be closed
    // first.
    ASSERT_EQ(style->close(), Tavo::eOk);

    ASSERT_EQ(db->setDimstyleData(odd), Tavo::eOk);
    EXPECT_EQ(header().dimstyleData().dimdec(), 6);
    EXPECT_EQ(header().dimstyleData().dimasz(), 2.5);
    // An id that is no dimension style answers its open status and changes nothing.
    EXPECT_NE(db->setDimstyleData(tableId), Tavo::eOk);
    EXPECT_EQ(header().dimstyleData().dimdec(), 6);
    // The typed null pointer selects the overload that takes a record rather than an id.
    KtDbDimStyleTableRecord *none = nullptr;
    EXPECT_EQ(db->setDimstyleData(none), Tavo::eNullObjectPointer);
    EXPECT_EQ(db->getDimstyleData(none), Tavo::eNullObjectPointer);

    // Not added to the database, so the test owns it and deletes it. Its 4 before the call shows
    // that the 6 afterwards comes from the header.
    auto *copy = new KtDbDimStyleTableRecord;
    EXPECT_EQ(copy->dimdec(), 4);
    EXPECT_EQ(db->getDimstyleData(copy), Tavo::eOk);
    EXPECT_EQ(copy->dimdec(), 6);
    EXPECT_EQ(copy->dimasz(), 2.5);
    delete copy;
}

// The effective data of a class: refusals for unusable classes, the header's values when the
// current style has no child, the child itself when it has one.
TEST_F(KtDbHeaderVarDimStyles, ChildDataTakesTheChildOrTheHeader)
{
    ASSERT_EQ(header().setDimstyle(odd), Tavo::eOk);
    auto *record = new KtDbDimStyleTableRecord;
    KtDbObjectId child;
    EXPECT_EQ(db->getDimstyleChildData(nullptr, record, child), Tavo::eInvalidInput);
    // Stricter than getDimstyleChildId, which answers the style itself for this class.
    EXPECT_EQ(db->getDimstyleChildData(KtDbLayerTableRecord::desc(), record, child),
              Tavo::eWrongObjectType);

    // "Odd$5" has no radial child: the header's values.
    ASSERT_EQ(header().setDimtxt(0.5), Tavo::eOk);
    EXPECT_EQ(db->getDimstyleChildData(KtDbRadialDimension::desc(), record, child), Tavo::eOk);
    EXPECT_EQ(child, odd);
    // The 0.5 was set in the header alone and not in the "Odd$5" record, so finding it here shows
    // which of the two was the source.
    EXPECT_EQ(record->dimtxt(), 0.5);

    // "Standard" has one: it is reported, and the record is filled from it.
    ASSERT_EQ(header().setDimstyle(standard), Tavo::eOk);
    (void)db->getDimstyleChildData(KtDbRadialDimension::desc(), record, child);
    EXPECT_EQ(child, radialChild);
    delete record;
}

// The database answers for the header and the table.
TEST_F(KtDbHeaderVarDimStyles, DatabaseForwardsToHeaderAndTable)
{
    KtDbObjectId style = standard;
    EXPECT_EQ(db->getDimstyleChildId(KtDbRadialDimension::desc(), style), radialChild);
    KtDbObjectId child = radialChild;
    EXPECT_EQ(db->getDimstyleParentId(child), standard);

    KtArray<KtDbObjectId> recent;
    ASSERT_EQ(db->getDimRecentStyleList(recent), Tavo::eOk);
    // All four of the fixture's styles are listed, the child and the odd names included; only the
    // first two places are compared.
    ASSERT_EQ(recent.length(), 4);
    EXPECT_EQ(recent[0], standard);
    EXPECT_EQ(recent[1], radialChild);
}
