#include "PvGsEnvironment.h"

#include "KtDbDictionary.h"
#include "KtDbRasterVariables.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDoDrawingTestSupport.h"
#include "PvGsScreenTestHost.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

namespace {

class OtherValue : public PvGsPropertyValue
{};

} // namespace

TEST(PvGsEnvironment, EnsureCreatesOnceAndKeepsWhatWasRefreshed)
{
    PvGsProperties properties;
    PvGsEnvironment &created = PvGsEnsureEnvironment(properties);
    EXPECT_EQ(properties.getAt(L"Environment"), &created);
    EXPECT_DOUBLE_EQ(created.layerLockFade, 0.5);
    EXPECT_DOUBLE_EQ(created.lineWeightDisplayScale, 1.0);
    EXPECT_TRUE(created.highlightEnabled);
    EXPECT_EQ(created.imageQuality, 1);

    created.ltScale = 2.5;
    PvGsEnvironment &again = PvGsEnsureEnvironment(properties);
    EXPECT_EQ(&again, &created);
    EXPECT_DOUBLE_EQ(again.ltScale, 2.5);

    // An entry of another kind under the name is no environment: readers would take it for
    // defaults forever, so it gives way to one.
    PvGsProperties foreign;
    foreign.putAt(L"Environment", new OtherValue);
    PvGsEnvironment &replaced = PvGsEnsureEnvironment(foreign);
    EXPECT_EQ(foreign.getAt(L"Environment"), &replaced);
}

TEST(PvGsEnvironment, PropertiesAreAKernelDictionaryOnceTheRuntimeRuns)
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    PvGsProperties properties;
    KtRxDictionary *dictionary = properties.dictionary();
    ASSERT_NE(dictionary, nullptr);
    EXPECT_TRUE(dictionary->deletesObjects());
    EXPECT_TRUE(dictionary->isSorted());
    EXPECT_TRUE(dictionary->isCaseSensitive());

    PvGsEnvironment &env = PvGsEnsureEnvironment(properties);
    EXPECT_EQ(dictionary->at(L"Environment"), &env);
    EXPECT_EQ(properties.getAt(L"environment"), nullptr);
    // Replaced and removed values are freed by the dictionary (the leak checker sees a miss).
    properties.putAt(L"PaperInfo", new OtherValue);
    properties.putAt(L"PaperInfo", new OtherValue);
    properties.putAt(L"PaperInfo", nullptr);
    EXPECT_EQ(properties.getAt(L"PaperInfo"), nullptr);
    EXPECT_EQ(dictionary->numEntries(), 1u);
    properties.putAt(L"", new OtherValue); // no name: nothing kept, nothing leaked
    EXPECT_EQ(dictionary->numEntries(), 1u);
}

TEST(PvGsEnvironment, ImageQualityIsReadWithoutCreatingTheVariables)
{
    EXPECT_EQ(PvGsDrawingImageQuality(nullptr), 1);
    PvDoTestDrawing drawing;
    KtDbDatabase *db = drawing.db.get();
    EXPECT_EQ(PvGsDrawingImageQuality(db), 1);
    // Reading must not have added the raster variables to the drawing.
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(named->has(L"ACAD_IMAGE_VARS"));
    (void)named->close();

    KtDbRasterVariables *vars = KtDbRasterVariables::openRasterVariables(KtDb::kForWrite, db);
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->setImageQuality(KtDbRasterVariables::kImageQualityDraft), Tavo::eOk);
    (void)vars->close();
    EXPECT_EQ(PvGsDrawingImageQuality(db), 0);
}

TEST(PvGsEnvironment, SystemVariablesRefreshWhatCanBeRead)
{
    PvGsScreenTestHost host;
    host.setReal(L"LTSCALE", 2.5);
    host.setShort(L"FILLMODE", 1);
    host.setShort(L"LWDEFAULT", 211);
    host.setShort(L"RTDISPLAY", 1);
    host.setShort(L"ZOOMDISPHATCH", 1);
    host.setShort(L"TILEMODE", 0);
    host.setShort(L"CVPORT", 3);
    host.setShort(L"LAYLOCKFADECTL", 70);
    host.services().tavoGetLWDISPSCALE = [] { return 0.75; };
    host.services().tavoCurPanOrZoom = [] { return true; };

    PvFakeGsDevice device;
    PvDoTestDrawing drawing;
    ktgsUpdateSystemVars(&device, drawing.db.get());
    const PvGsEnvironment *env = device.environment();
    ASSERT_NE(env, nullptr); // made where there was none
    EXPECT_DOUBLE_EQ(env->ltScale, 2.5);
    EXPECT_TRUE(env->fillMode);
    EXPECT_EQ(env->lineWeightDefault, 211);
    EXPECT_TRUE(env->realTimeDisplay);
    EXPECT_TRUE(env->zoomDisplayHatch);
    EXPECT_EQ(env->tileMode, 0);
    EXPECT_EQ(env->currentViewport, 3);
    EXPECT_DOUBLE_EQ(env->layerLockFade, 0.3);
    EXPECT_DOUBLE_EQ(env->lineWeightDisplayScale, 0.75);
    EXPECT_EQ(env->imageQuality, 1);
    EXPECT_TRUE(env->panOrZoomActive);

    // A variable that cannot be read keeps its value; no fade is full colour.
    host.remove(L"LTSCALE");
    host.remove(L"CVPORT");
    host.setShort(L"LAYLOCKFADECTL", 0);
    ktgsUpdateSystemVars(&device, drawing.db.get());
    EXPECT_DOUBLE_EQ(env->ltScale, 2.5);
    EXPECT_EQ(env->currentViewport, 3);
    EXPECT_DOUBLE_EQ(env->layerLockFade, 1.0);
    EXPECT_EQ(device.environment(), env); // the same object, refreshed

    ktgsUpdateSystemVars(nullptr, drawing.db.get()); // nothing to refresh
}

TEST(PvGsEnvironment, WithoutADatabaseOnlyTheVariablesAndThePanStateAreRefreshed)
{
    PvGsScreenTestHost host;
    host.setShort(L"FILLMODE", 1);
    host.services().tavoGetLWDISPSCALE = [] { return 0.75; };
    PvFakeGsDevice device;
    PvGsEnvironment &env = device.addEnvironment();
    env.lineWeightDisplayScale = 2.0;
    env.imageQuality = 0;
    env.panOrZoomActive = true;
    ktgsUpdateSystemVars(&device, nullptr);
    EXPECT_TRUE(env.fillMode);
    EXPECT_DOUBLE_EQ(env.lineWeightDisplayScale, 2.0);
    EXPECT_EQ(env.imageQuality, 0);
    EXPECT_FALSE(env.panOrZoomActive); // no application: nothing is panning
}
