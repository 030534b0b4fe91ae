#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRadialDimension.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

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

    const Case cases[] = {
            {"radial has a child", KtDbRadialDimension::desc(), radialChild},
            {"rotated has none", KtDbRotatedDimension::desc(), standard},
            {"no dimension", KtDbLayerTableRecord::desc(), standard},
            {"no class", nullptr, KtDbObjectId()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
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
