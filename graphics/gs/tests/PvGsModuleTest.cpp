// The graphics module's factories as the application's loader reaches them: this program links
// the module itself, so what it calls must be exported.
#include "KtGiWorldDraw.h"
#include "PvGsClassFactoryImpl.h"
#include "PvGsManagerImpl.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" ITavoGsManager *CreateTavoGsManager();
extern "C" KtGiWorldDraw *CreateGlobalWorldDrawForMtext();

TEST(PvGsModule, FactoriesMakeANewObjectEachCall)
{
    std::unique_ptr<ITavoGsManager> first(CreateTavoGsManager());
    std::unique_ptr<ITavoGsManager> second(CreateTavoGsManager());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    // A new manager holds its factory, which knows it, and nothing else yet.
    auto *factory = dynamic_cast<PvGsClassFactoryImpl *>(first->getGSClassFactory());
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->getManager(), first.get());
    EXPECT_EQ(first->getGripManager()->manager(), first.get());
    EXPECT_EQ(first->getDBModel(), nullptr);
    EXPECT_EQ(first->getGUIDevice(), nullptr);
    EXPECT_EQ(first->getDatabase(), nullptr);
    EXPECT_TRUE(first->getViewArray()->isEmpty());

    std::unique_ptr<KtGiWorldDraw> worldDraw(CreateGlobalWorldDrawForMtext());
    EXPECT_NE(worldDraw, nullptr);
}
