#include "KtGiContext.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGiDummyViewport.h"
#include "KtGiTextStyle.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A host whose only use here is its working database.
class WorkingDatabaseHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }
};

// A database without default contents whose text-style table holds the given styles.
class KtGiContextFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, true);
        // No host working database may stand in for the context's own.
        savedServices = s_pServices;
        (void)ktdbSetHostApplicationServices(nullptr);
    }

    void TearDown() override
    {
        (void)ktdbSetHostApplicationServices(savedServices);
        delete db;
    }

    KtDbObjectId addTextStyleTable(std::initializer_list<const wchar_t *> names)
    {
        auto *table = new KtDbTextStyleTable;
        KtDbObjectId tableId;
        EXPECT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._settextStyleTable(tableId);
        for (const wchar_t *name : names) {
            auto *record = new KtDbTextStyleTableRecord;
            EXPECT_EQ(record->setName(name), Tavo::eOk);
            EXPECT_EQ(table->add(record), Tavo::eOk);
            EXPECT_EQ(record->close(), Tavo::eOk);
        }
        EXPECT_EQ(table->close(), Tavo::eOk);
        return tableId;
    }

    static bool isClosed(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
            return false;
        return object->close() == Tavo::eOk;
    }

    KtDbDatabase *db = nullptr;
    KtDbHostApplicationServices *savedServices = nullptr;
};

} // namespace

TEST_F(KtGiContextFixture, ContextBaseAnswersItsDatabaseAndIsolines)
{
    KtGiContextBase context;
    EXPECT_EQ(context.database(), nullptr);
    EXPECT_EQ(context.numberOfIsolines(), 4u);
    EXPECT_FALSE(context.isPsOut());
    EXPECT_FALSE(context.isPlotGeneration());
    EXPECT_FALSE(context.isBoundaryClipping());
    EXPECT_EQ(context.effectiveColor().color(), 0xC2000000u);

    context.setDatabase(db);
    EXPECT_EQ(context.database(), db);
    EXPECT_EQ(context.numberOfIsolines(), static_cast<std::uint32_t>(db->isolines()));
}

TEST_F(KtGiContextFixture, SetTextStyleChecksTheStyleAtAnIndexAndLeavesTheTableClosed)
{
    KtGiContextBase context;
    // Neither a database of its own nor a working one.
    EXPECT_FALSE(context.setTextStyle(0));

    context.setDatabase(db);
    EXPECT_FALSE(context.setTextStyle(0)); // the database has no text-style table

    const KtDbObjectId tableId = addTextStyleTable({L"Standard", L"Notes"});

    struct Case
    {
        const char *name;
        int index;
        bool loads;
    };

    const Case cases[] = {{"first", 0, true},
                          {"last", 1, true},
                          {"past the end", 2, false},
                          {"negative", -1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(context.setTextStyle(c.index), c.loads);
        EXPECT_TRUE(isClosed(tableId));
    }

    // Without a database of its own the context checks the host's working database.
    KtGiContextBase orphan;
    WorkingDatabaseHost host;
    host.setWorkingDatabase(db);
    (void)ktdbSetHostApplicationServices(&host);
    EXPECT_TRUE(orphan.setTextStyle(1));
    EXPECT_FALSE(orphan.setTextStyle(2));
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(KtGiContextFixture, DefaultTextStyleComesFromTheDatabasesCurrentStyle)
{
    KtGiContextForExtent context;
    KtGiTextStyle style;
    style.setTextSize(2.5);
    context.getDefaultTextStyle(style); // no database: unchanged
    EXPECT_DOUBLE_EQ(style.textSize(), 2.5);
    EXPECT_STREQ(style.styleName(), L"");

    // The database names no current style: nothing to fill from.
    context.setDatabase(db);
    context.getDefaultTextStyle(style);
    EXPECT_STREQ(style.styleName(), L"");

    const KtDbObjectId tableId = addTextStyleTable({L"Standard", L"Notes"});
    KtDbTextStyleTable *table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId notes;
    ASSERT_EQ(table->getAt(L"Notes", notes), Tavo::eOk);
    (void)table->close();

    EXPECT_EQ(fromKtDbTextStyle(style, notes), Tavo::eOk);
    EXPECT_STREQ(style.styleName(), L"Notes");
    EXPECT_TRUE(isClosed(notes));
    EXPECT_EQ(fromKtDbTextStyle(style, tableId), Tavo::eNotThatKindOfClass);
    EXPECT_TRUE(isClosed(tableId));
    EXPECT_NE(fromKtDbTextStyle(style, KtDbObjectId::kNull), Tavo::eOk);
}

TEST(KtGiDummyViewport, AnswersANeutralView)
{
    const KtGiDummyViewport viewport;
    KtGeMatrix3d m = KtGeMatrix3d::translation(KtGeVector3d(1, 1, 1));
    viewport.getWorldToEyeTransform(m);
    EXPECT_TRUE(m.isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_FALSE(viewport.isPerspective());

    KtGePoint3d point(1, 2, 3);
    EXPECT_FALSE(viewport.doPerspective(point));
    EXPECT_EQ(point, KtGePoint3d(1, 2, 3));

    KtGePoint3d target;
    viewport.getCameraTarget(target);
    EXPECT_EQ(target, KtGePoint3d(0, 0, 1));
    KtGeVector3d up;
    viewport.getCameraUpVector(up);
    EXPECT_EQ(up, KtGeVector3d(0, 1, 0));

    KtGePoint2d lowerLeft(-5, -5);
    KtGePoint2d upperRight;
    viewport.getViewportDcCorners(lowerLeft, upperRight);
    EXPECT_EQ(lowerLeft, KtGePoint2d(0, 0));
    EXPECT_EQ(upperRight, KtGePoint2d(100, 100));

    bool clipFront = true;
    bool clipBack = true;
    double front = 3.0;
    double back = 4.0;
    EXPECT_FALSE(viewport.getFrontAndBackClipValues(clipFront, clipBack, front, back));
    EXPECT_FALSE(clipFront);
    EXPECT_FALSE(clipBack);
    EXPECT_DOUBLE_EQ(front, 3.0);
    EXPECT_DOUBLE_EQ(back, 4.0);

    EXPECT_EQ(viewport.viewportId(), 0xFFFFFFFFu);
    EXPECT_EQ(viewport.tavoWindowId(), -1);
    EXPECT_DOUBLE_EQ(viewport.linetypeScaleMultiplier(), 1.0);
    EXPECT_TRUE(viewport.layerVisible(KtDbObjectId::kNull));
}
