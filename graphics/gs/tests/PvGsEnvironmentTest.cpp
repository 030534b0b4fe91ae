#include "PvGsEnvironment.h"

#include "KtDbDictionary.h"
#include "KtDbRasterVariables.h"
#include "PvDoDrawingTestSupport.h"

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
    EXPECT_DOUBLE_EQ(created.lockedLayerFade, 0.5);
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
