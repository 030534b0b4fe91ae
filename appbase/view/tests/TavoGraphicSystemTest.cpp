// The graphics module bound by name, and the graphics object that owns a GS manager of it.
#include "TavoGraphicSystem.h"

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbDatabase.h"
#include "KtFont.h"
#include "KtGiWorldDraw.h"
#include "PvViewTestSupport.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// The runtime system and the module manager for one test; a binding left by another test is
// released first.
class TavoGraphicSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pvViewStartModules());
        // Another test of the program may have left the module bound.
        TavoGraphicSystem::uninitialize();
    }

    void TearDown() override { pvViewReleaseGraphicsModule(); }

    // Whether each of the three factories answers null, deleting what they make.
    static ::testing::AssertionResult factoriesAnswerNull()
    {
        std::unique_ptr<ITavoGsManager> manager(TavoGraphicSystem::createTavoGsManager());
        std::unique_ptr<KtGiWorldDraw> worldDraw(TavoGraphicSystem::createKtGiWorldDrawForMText());
        std::unique_ptr<KtFont> font(TavoGraphicSystem::createKtTrueTypeFont());
        if (manager || worldDraw || font)
            return ::testing::AssertionFailure()
                   << "manager " << (manager != nullptr) << ", world draw "
                   << (worldDraw != nullptr) << ", font " << (font != nullptr);
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TavoGraphicSystemTest, BadOrMissingModulesBindNothingAndFactoriesAnswerNull)
{
    // The application starts without its graphics module: start-up goes on.
    for (const wchar_t *name : {static_cast<const wchar_t *>(nullptr), L"", L"PvNoGraphics.dll"}) {
        SCOPED_TRACE(name ? name : L"(null)");
        EXPECT_FALSE(TavoGraphicSystem::initialize(name));
        EXPECT_FALSE(TavoGraphicSystem::isInitialized());
        EXPECT_TRUE(factoriesAnswerNull());
    }
    // And a graphics object then has no manager, so no device, model or database.
    TavoGraphics graphics;
    EXPECT_EQ(graphics.getGsManager(), nullptr);
    EXPECT_FALSE(graphics.createGsDevice(nullptr));
    KtDbDatabase db{false, true};
    EXPECT_TRUE(graphics.initDBModel(&db));
    EXPECT_EQ(db.gsModel(), nullptr);
    EXPECT_EQ(graphics.createModel(KtGsModel::kMain), nullptr);
    EXPECT_EQ(graphics.getDisplayDevice(), nullptr);
    EXPECT_EQ(graphics.database(), nullptr);
}

TEST_F(TavoGraphicSystemTest, WithoutModuleManagerNothingBinds)
{
    ShutdownTavoModuleManagementSystem();
    EXPECT_FALSE(TavoGraphicSystem::initialize(kPvViewGraphicsModule));
    EXPECT_TRUE(factoriesAnswerNull());
    ASSERT_TRUE(InitTavoModuleManagementSystem());
}

TEST_F(TavoGraphicSystemTest, BindsOnceAndForgetsTheEntryPointsOnRelease)
{
    ASSERT_TRUE(TavoGraphicSystem::initialize(kPvViewGraphicsModule))
            << "libPvGraphics.so is not beside the tests";
    EXPECT_TRUE(TavoGraphicSystem::isInitialized());
    std::unique_ptr<ITavoGsManager> manager(TavoGraphicSystem::createTavoGsManager());
    std::unique_ptr<KtGiWorldDraw> worldDraw(TavoGraphicSystem::createKtGiWorldDrawForMText());
    std::unique_ptr<KtFont> font(TavoGraphicSystem::createKtTrueTypeFont());
    EXPECT_NE(manager, nullptr);
    EXPECT_NE(worldDraw, nullptr);
    EXPECT_NE(font, nullptr);

    // A second binding, under any name, is refused and the first one stays.
    EXPECT_FALSE(TavoGraphicSystem::initialize(kPvViewGraphicsModule));
    EXPECT_FALSE(TavoGraphicSystem::initialize(L"PvNoGraphics.dll"));
    std::unique_ptr<ITavoGsManager> second(TavoGraphicSystem::createTavoGsManager());
    EXPECT_NE(second, nullptr);

    TavoGraphicSystem::uninitialize();
    EXPECT_FALSE(TavoGraphicSystem::isInitialized());
    EXPECT_FALSE(GetTavoDynModuleManager()->isModuleLoaded(kPvViewGraphicsModule));
    EXPECT_TRUE(factoriesAnswerNull());
    TavoGraphicSystem::uninitialize();

    // Bound again, the factories resolve afresh.
    ASSERT_TRUE(TavoGraphicSystem::initialize(kPvViewGraphicsModule));
    std::unique_ptr<ITavoGsManager> third(TavoGraphicSystem::createTavoGsManager());
    EXPECT_NE(third, nullptr);
}

TEST_F(TavoGraphicSystemTest, ModuleUnloadedBehindTheBindingIsNeverCalled)
{
    ASSERT_TRUE(TavoGraphicSystem::initialize(kPvViewGraphicsModule));
    std::unique_ptr<ITavoGsManager> manager(TavoGraphicSystem::createTavoGsManager());
    ASSERT_NE(manager, nullptr);
    GetTavoDynModuleManager()->unloadInternalModule(kPvViewGraphicsModule);
    EXPECT_TRUE(factoriesAnswerNull());
    EXPECT_FALSE(TavoGraphicSystem::isInitialized());
    // The binding is free again.
    EXPECT_TRUE(TavoGraphicSystem::initialize(kPvViewGraphicsModule));
}

TEST_F(TavoGraphicSystemTest, GraphicsObjectOwnsManagerDeviceAndModel)
{
    ASSERT_TRUE(TavoGraphicSystem::initialize(kPvViewGraphicsModule));
    KtDbDatabase db{false, true};
    PvViewTestDoc document(&db);
    PvViewTestView view(&document);
    {
        TavoGraphics graphics(&view);
        ASSERT_NE(graphics.getGsManager(), nullptr);
        EXPECT_EQ(graphics.getDisplayDevice(), nullptr);
        EXPECT_TRUE(graphics.initGraphics());
        ASSERT_NE(graphics.getDisplayDevice(), nullptr);
        EXPECT_EQ(static_cast<KtGsDevice *>(graphics.getDisplayDevice()),
                  graphics.getGsManager()->getGUIDevice());

        EXPECT_TRUE(graphics.initDBModel(&db));
        ASSERT_NE(db.gsModel(), nullptr);
        EXPECT_EQ(db.gsModel(), graphics.getGsManager()->getDBModel());
        std::unique_ptr<KtGsModel> sprite(graphics.createModel(KtGsModel::kSprite));
        EXPECT_NE(sprite, nullptr);

        int width = 0;
        int height = 0;
        graphics.getViewSize(width, height);
        EXPECT_EQ(width, 80);
        EXPECT_EQ(height, 60);
        EXPECT_EQ(graphics.maximizedViewportPadding(), 10);
    }
    // The model handed to the database went with the graphics object.
    EXPECT_EQ(db.gsModel(), nullptr);
}

TEST_F(TavoGraphicSystemTest, ReleasingTheManagerDetachesItsModelFromTheDatabase)
{
    ASSERT_TRUE(TavoGraphicSystem::initialize(kPvViewGraphicsModule));
    KtDbDatabase db{false, true};
    TavoGraphics graphics;
    ASSERT_NE(graphics.getGsManager(), nullptr);
    EXPECT_TRUE(graphics.createGsDevice(nullptr));
    EXPECT_TRUE(graphics.initDBModel(&db));
    graphics.getGsManager()->setDatabase(&db);
    EXPECT_EQ(graphics.database(), &db);

    graphics.releaseGsManager();
    EXPECT_EQ(graphics.getGsManager(), nullptr);
    EXPECT_EQ(db.gsModel(), nullptr);
    EXPECT_EQ(graphics.database(), nullptr);
    graphics.releaseGsManager();
}

TEST_F(TavoGraphicSystemTest, DestroyingGraphicsLeavesAnotherViewsModel)
{
    ASSERT_TRUE(TavoGraphicSystem::initialize(kPvViewGraphicsModule));
    KtDbDatabase db{false, true};
    PvViewTestDoc document(&db);
    PvViewTestView firstView(&document);
    PvViewTestView secondView(&document);
    TavoGraphics first(&firstView);
    ASSERT_TRUE(first.initDBModel(&db));
    KtGsModel *kept = db.gsModel();
    {
        // A second view of the same drawing whose model the database no longer holds.
        TavoGraphics second(&secondView);
        ASSERT_TRUE(second.initDBModel(&db));
        db.setGsModel(kept);
    }
    EXPECT_EQ(db.gsModel(), kept);

    // A view whose document has no database is destroyed without a detachment.
    PvViewTestDoc empty;
    PvViewTestView bare(&empty);
    {
        TavoGraphics graphics(&bare);
    }
    EXPECT_EQ(db.gsModel(), kept);
}

// A graphics object whose last pan point the test sets.
class TavoGraphicSystemPanGraphics : public TavoGraphics
{
public:
    void setLastMousePoint(std::int32_t x, std::int32_t y)
    {
        lastMousePointX = x;
        lastMousePointY = y;
    }
};

TEST(TavoGraphicsLastMousePoint, PacksXLowAndYHighWithoutSignSpill)
{
    TavoGraphicSystemPanGraphics graphics;
    EXPECT_EQ(graphics.getLastMousePoint(), 0u);
    graphics.setLastMousePoint(-1, 2);
    EXPECT_EQ(graphics.getLastMousePoint(), 0x00000002FFFFFFFFull);
    graphics.setLastMousePoint(3, -2);
    EXPECT_EQ(graphics.getLastMousePoint(), 0xFFFFFFFE00000003ull);
}

} // namespace
