/*
 * Checks that ktgiRxInit registers the drawing classes with the runtime class system and that
 * ktgiRxUninit is harmless without it. Order matters: the runtime starts first, then the classes
 * register, then ktrxBuildClassHierarchy links them, and only then are parents and derivation
 * looked up. Registered classes stay in the process, so the test of the unregistered state runs in
 * a child process.
 */
#include "KtGiRxInit.h"

#include "KtGiBackgroundTraits.h"
#include "KtGiContext.h"
#include "KtGiDrawable.h"
#include "KtGiLightTraits.h"
#include "KtGiMaterialTexture.h"
#include "KtGiMaterialTraits.h"
#include "KtGiTextStyle.h"
#include "KtGiViewportTraits.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
// Both tests call this, and the check for an instance keeps a second call from starting the
// runtime again.
void startRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
}
} // namespace

// Releasing must not touch classes nobody registered. Run in a fresh child process, as the
// other tests of this program register the classes for the rest of the process.
TEST(KtGiRxInit, UninitWithoutInitReleasesNothing)
{
    // The threadsafe style runs the test program anew for the child instead of only forking, so
    // classes registered earlier in this process are not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 0 when the class is neither found by name nor has a
    // descriptor, 1 otherwise. A crash in ktgiRxUninit fails too, as it is no exit with 0.
    EXPECT_EXIT(
            {
                startRuntime();
                ktgiRxUninit();
                std::exit(ktrxFindClass(L"AcGiWorldDraw") == nullptr
                                          && KtGiWorldDraw::desc() == nullptr
                                  ? 0
                                  : 1);
            },
            testing::ExitedWithCode(0), "");
}

TEST(KtGiRxInit, RegistersTheHierarchyUnderItsNames)
{
    startRuntime();
    ASSERT_TRUE(ktgiRxInit());
    ASSERT_TRUE(ktgiRxInit());                          // again: the same classes, no abort
    KtRxClass *contextBase = KtGiContextBase::rxInit(); // no start-up registers these two
    KtRxClass *contextForExtent = KtGiContextForExtent::rxInit();
    ktrxBuildClassHierarchy();

    struct Case
    {
        const wchar_t *name;
        const wchar_t *parent;
    };

    // Classes are looked up by registered name, which can differ from the C++ name: KtGiWorldDraw
    // is found as AcGiWorldDraw. Each row checks the direct parent only.
    const Case cases[] = {
            {L"AcGiWorldDraw", L"AcGiCommonDraw"},
            {L"AcGiViewportTraits2", L"AcGiViewportTraits"},
            {L"AcGiContext", L"VuRuVuvuvu"},
            {L"AcGiEdgeData", L"VuRuVuvuvu"},
            {L"AcGiTextStyle", L"VuRuVuvuvu"},
            {L"AcGiImageFileTexture", L"VuRuVuvuvu"},
            {L"AcGiMarbleTexture", L"AcGiProceduralTexture"},
            {L"AcGiWebLightTraits", L"AcGiPointLightTraits2"},
            {L"AcGiDistantLightTraits2", L"AcGiDistantLightTraits"},
            {L"AcGiMentalRayRenderSettingsTraits2", L"AcGiMentalRayRenderSettingsTraits"},
            {L"KtGiContextBase", L"AcGiContext"},
            {L"KtGiContextForExtent", L"AcGiContext"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        KtRxClass *cls = ktrxFindClass(c.name);
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), c.parent);
    }

    EXPECT_EQ(KtGiWorldDraw::rxInit(), KtGiWorldDraw::desc());
    // Looks through the whole chain of ancestors, which the table above does not.
    EXPECT_TRUE(KtGiSpotLightTraits2::desc()->isDerivedFrom(KtGiNonEntityTraits::desc()));
    EXPECT_EQ(KtGiGlyph::desc(), nullptr);
    EXPECT_EQ(KtGiMaterialTraits::desc(), nullptr);

    // The context factories build contexts without a database.
    ASSERT_NE(contextBase, nullptr);
    // create() hands over a new object that the test must delete. cast answers null for an object
    // of another class, so it also proves the factory made the right kind.
    KtRxObject *made = contextBase->create();
    ASSERT_NE(KtGiContextBase::cast(made), nullptr);
    EXPECT_EQ(KtGiContextBase::cast(made)->database(), nullptr);
    delete made;
    made = contextForExtent->create();
    EXPECT_NE(KtGiContextForExtent::cast(made), nullptr);
    EXPECT_TRUE(ktrxIsKindOf(made, KtGiContext::desc()));
    delete made;
}
