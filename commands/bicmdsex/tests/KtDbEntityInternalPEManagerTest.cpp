// The measurement extensions' registration: the class tree, registering twice, which extension
// each entity class gets, and undoing it twice.

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbEllipse.h"
#include "KtDbEntityInternalPETestSupport.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbRay.h"
#include "KtDbWipeout.h"
#include "KtRxDictionary.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the entries of the runtime's class dictionary, so that a test can see whether a call
// registered anything. Gives -1 when the dictionary is not there.
int measureClassCount()
{
    KtRxDictionary *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
    return classes ? static_cast<int>(classes->numEntries()) : -1;
}

// Starts the runtime but does not register the extensions. Each test does that itself, through the
// scope object or, in the last test, through the manager's single steps.
class KtDbEntityInternalPEManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { pvEntityStartRuntime(); }
};

} // namespace

TEST_F(KtDbEntityInternalPEManagerTest, TheClassesHangBelowTheProtocolClassAndRegisterOnce)
{
    // The scope must come first: the class descriptors read below are those of the registered
    // classes.
    PvMeasureExtensionsScope scope;
    KtRxClass *base = KtDbEntityInternalBasePE::desc();
    ASSERT_NE(base, nullptr);
    EXPECT_STREQ(base->name(), L"KtDbEntityInternalBasePE");
    ASSERT_NE(base->myParent(), nullptr);
    EXPECT_STREQ(base->myParent()->name(), L"VuRuVuvuvu");

    struct Row
    {
        KtRxClass *cls;
        const wchar_t *name;
        KtRxClass *parent;
    };

    // Each row names the direct parent. The wipeout sits below the raster image, but the swept
    // surface does not sit below the surface, nor the attribute definition below the text. The
    // order matters too: the last row is read by its index at the end of the test.
    const Row rows[] = {
            {KtDbEntityInternalPE::desc(), L"KtDbEntityInternalPE", base},
            {KtDbCurveInternalPE::desc(), L"KtDbCurveInternalPE", KtDbEntityInternalPE::desc()},
            {KtDbLineInternalPE::desc(), L"KtDbLineInternalPE", KtDbCurveInternalPE::desc()},
            {KtDbHelixInternalPE::desc(), L"KtDbHelixInternalPE", KtDbCurveInternalPE::desc()},
            {KtDbSplineInternalPE::desc(), L"KtDbSplineInternalPE", KtDbCurveInternalPE::desc()},
            {KtDbArcInternalPE::desc(), L"KtDbArcInternalPE", KtDbCurveInternalPE::desc()},
            {KtDbPolylineInternalPE::desc(), L"KtDbPolylineInternalPE",
             KtDbCurveInternalPE::desc()},
            {KtDbCircleInternalPE::desc(), L"KtDbCircleInternalPE", KtDbCurveInternalPE::desc()},
            {KtDbAttributeDefinitionInternalPE::desc(), L"KtDbAttributeDefinitionInternalPE",
             KtDbEntityInternalPE::desc()},
            {KtDbHatchInternalPE::desc(), L"KtDbHatchInternalPE", KtDbEntityInternalPE::desc()},
            {KtDbMTextInternalPE::desc(), L"KtDbMTextInternalPE", KtDbEntityInternalPE::desc()},
            {KtDbPlaneSurfaceInternalPE::desc(), L"KtDbPlaneSurfaceInternalPE",
             KtDbEntityInternalPE::desc()},
            {KtDbRasterImageInternalPE::desc(), L"KtDbRasterImageInternalPE",
             KtDbEntityInternalPE::desc()},
            {KtDbWipeoutInternalPE::desc(), L"KtDbWipeoutInternalPE",
             KtDbRasterImageInternalPE::desc()},
            {KtDbRegionInternalPE::desc(), L"KtDbRegionInternalPE", KtDbEntityInternalPE::desc()},
            {KtDbSolidInternalPE::desc(), L"KtDbSolidInternalPE", KtDbEntityInternalPE::desc()},
            {KtDbSurfaceInternalPE::desc(), L"KtDbSurfaceInternalPE", KtDbEntityInternalPE::desc()},
            {KtDbSweptSurfaceInternalPE::desc(), L"KtDbSweptSurfaceInternalPE",
             KtDbEntityInternalPE::desc()},
            {KtDbTextInternalPE::desc(), L"KtDbTextInternalPE", KtDbEntityInternalPE::desc()},
            {KtDb3dSolidInternalPE::desc(), L"KtDb3dSolidInternalPE", KtDbEntityInternalPE::desc()},
            {KtDbFcfInternalPE::desc(), L"KtDbFcfInternalPE", KtDbEntityInternalPE::desc()},
    };
    for (const Row &row : rows) {
        // The name is narrowed character by character for the trace, which is enough because the
        // names are plain ASCII.
        const std::wstring name(row.name);
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        ASSERT_NE(row.cls, nullptr);
        EXPECT_STREQ(row.cls->name(), row.name);
        EXPECT_EQ(row.cls->myParent(), row.parent);
        // Holds through any number of steps: the wipeout reaches the base by way of the raster
        // image and the entity extension. Lookups that ask for the base class rely on this.
        EXPECT_TRUE(row.cls->isDerivedFrom(base));
    }

    // Only the protocol class makes objects.
    std::unique_ptr<KtRxObject> made(base->create());
    // The caller owns what create returns, so it goes into a smart pointer.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), base);
    // For the line's extension create answers null, so its objects cannot be made through the
    // class descriptor.
    std::unique_ptr<KtRxObject> none(KtDbLineInternalPE::desc()->create());
    EXPECT_EQ(none, nullptr);

    // Registering again while registered creates nothing.
    const int classes = measureClassCount();
    s_EntInternalPEMgr.rxInit();
    EXPECT_EQ(measureClassCount(), classes);
    // An equal count would not show a class replaced by another of the same name; the unchanged
    // pointer does.
    EXPECT_EQ(KtDbEntityInternalBasePE::desc(), base);
    // A single class's rxInit also hands back the descriptor it already has. Index 20 is the
    // KtDbFcfInternalPE row, so a row inserted before it shifts this index.
    EXPECT_EQ(KtDbFcfInternalPE::rxInit(), rows[20].cls);
}

TEST_F(KtDbEntityInternalPEManagerTest, EachEntityClassGetsTheNearestExtension)
{
    PvMeasureExtensionsScope scope;

    struct Case
    {
        const char *what;
        std::unique_ptr<KtDbEntity> entity;
        KtRxClass *extension;
    };

    // The entities are default-constructed, as only their class matters for the lookup. Those with
    // no extension of their own get that of the closest ancestor: the ellipse and the ray the
    // curve's, the point the general one, the attribute the text's.
    Case cases[] = {
            {"line", std::make_unique<KtDbLine>(), KtDbLineInternalPE::desc()},
            {"arc", std::make_unique<KtDbArc>(), KtDbArcInternalPE::desc()},
            {"circle", std::make_unique<KtDbCircle>(), KtDbCircleInternalPE::desc()},
            {"ellipse", std::make_unique<KtDbEllipse>(), KtDbCurveInternalPE::desc()},
            {"ray", std::make_unique<KtDbRay>(), KtDbCurveInternalPE::desc()},
            {"2D polyline", std::make_unique<KtDb2dPolyline>(), KtDbCurveInternalPE::desc()},
            {"3D polyline", std::make_unique<KtDb3dPolyline>(), KtDbCurveInternalPE::desc()},
            {"point", std::make_unique<KtDbPoint>(), KtDbEntityInternalPE::desc()},
            {"block reference", std::make_unique<KtDbBlockReference>(),
             KtDbEntityInternalPE::desc()},
            {"attribute", std::make_unique<KtDbAttribute>(), KtDbTextInternalPE::desc()},
            {"attribute definition", std::make_unique<KtDbAttributeDefinition>(),
             KtDbAttributeDefinitionInternalPE::desc()},
            {"wipeout", std::make_unique<KtDbWipeout>(), KtDbWipeoutInternalPE::desc()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The lookup asks for the base class in every case; isA then tells which extension really
        // answered.
        KtRxObject *extension = c.entity->x(KtDbEntityInternalBasePE::desc());
        ASSERT_NE(extension, nullptr);
        EXPECT_EQ(extension->isA(), c.extension);
    }
}

TEST_F(KtDbEntityInternalPEManagerTest, UndoingTwiceHandsOverAndFreesNothingTwice)
{
    // Other classes may already be waiting for removal, so the counts below are compared with this
    // starting value and not with 0.
    const int doomedBefore = KtRxClassImp::getDoomedRxClassCount();
    // These are the steps spelled out: register the classes, attach the objects, then build the
    // hierarchy. The objects need their classes, and the lookup on the line comes after all three.
    s_EntInternalPEMgr.rxInit();
    s_EntInternalPEMgr.addX();
    // A second attachment keeps the first objects (nothing to leak or to free twice).
    s_EntInternalPEMgr.addX();
    ktrxBuildClassHierarchy();
    KtDbLine line;
    EXPECT_EQ(line.x(KtDbEntityInternalBasePE::desc())->isA(), KtDbLineInternalPE::desc());

    // This only queues the classes. They still exist until destroyDoomedRxClasses below, so delX
    // and the lookup after it can go on using the descriptors.
    s_EntInternalPEMgr.rxUnInit();
    // 22 is the base class plus the 21 classes in the table of the first test. A class added to
    // the module changes this number here and in the second check.
    EXPECT_EQ(KtRxClassImp::getDoomedRxClassCount(), doomedBefore + 22);
    s_EntInternalPEMgr.delX();
    // With the extension objects detached, the line finds nothing, although it is the same line
    // that was answered above.
    EXPECT_EQ(line.queryX(KtDbEntityInternalBasePE::desc()), nullptr);
    // The second uninitialisation: nothing queued again, nothing detached or deleted again.
    s_EntInternalPEMgr.rxUnInit();
    s_EntInternalPEMgr.delX();
    EXPECT_EQ(KtRxClassImp::getDoomedRxClassCount(), doomedBefore + 22);
    // Now the queued classes really go, and the name can no longer be found.
    KtRxClassImp::destroyDoomedRxClasses(true);
    EXPECT_EQ(ktrxFindClass(L"KtDbEntityInternalBasePE"), nullptr);

    // And the module can come up again afterwards.
    PvMeasureExtensionsScope again;
    // The line was made before the module went down and still finds the new extension, so the
    // answer follows the class's present attachments and not anything kept in the entity.
    EXPECT_EQ(line.x(KtDbEntityInternalBasePE::desc())->isA(), KtDbLineInternalPE::desc());
}
