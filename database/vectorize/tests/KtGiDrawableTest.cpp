#include "KtGiDrawable.h"

#include "KtGiContextualColors.h"
#include "KtGiDrawableTraits.h"
#include "KtGiNonEntityTraits.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiViewportTraits.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "TavoGiSubEntityTraits.h"
#include "TavoGiWorldDraw.h"
#include "TavoGiWorldGeometry.h"

#include <gtest/gtest.h>

#include <string>

// Drawables recognise the display-side draw objects and the viewport traits by their runtime
// class, so a wrong registration name or parent silently turns those paths off.
TEST(KtGiDrawable, InterfaceClassesRegisterUnderTheirNamesAndParents)
{
    if (!ktrxSysRegistry())
        InitializeKtRxSystem();

    struct Case
    {
        KtRxClass *(*rxInit)();
        const wchar_t *name;
        const wchar_t *parent;
    };

    const Case cases[] = {
            {&KtGiDrawable::rxInit, L"AcGiDrawable", L"VuRuVuvuvu"},
            {&KtGiCommonDraw::rxInit, L"AcGiCommonDraw", L"VuRuVuvuvu"},
            {&KtGiWorldDraw::rxInit, L"AcGiWorldDraw", L"AcGiCommonDraw"},
            {&KtGiViewportDraw::rxInit, L"AcGiViewportDraw", L"AcGiCommonDraw"},
            {&KtGiGeometry::rxInit, L"AcGiGeometry", L"VuRuVuvuvu"},
            {&KtGiWorldGeometry::rxInit, L"AcGiWorldGeometry", L"AcGiGeometry"},
            {&KtGiViewportGeometry::rxInit, L"AcGiViewportGeometry", L"AcGiGeometry"},
            {&KtGiContextualColors::rxInit, L"AcGiContextualColors", L"VuRuVuvuvu"},
            {&KtGiContextualColors2::rxInit, L"AcGiContextualColors2", L"AcGiContextualColors"},
            {&KtGiSubEntityTraits::rxInit, L"AcGiSubEntityTraits", L"VuRuVuvuvu"},
            {&KtGiDrawableTraits::rxInit, L"AcGiDrawableTraits", L"AcGiSubEntityTraits"},
            {&KtGiNonEntityTraits::rxInit, L"AcGiNonEntityTraits", L"AcGiDrawableTraits"},
            {&KtGiViewportTraits::rxInit, L"AcGiViewportTraits", L"AcGiDrawableTraits"},
            {&KtGiViewportTraits2::rxInit, L"AcGiViewportTraits2", L"AcGiViewportTraits"},
            {&KtGiViewport::rxInit, L"AcGiViewport", L"VuRuVuvuvu"},
            {&TavoGiSubEntityTraits::rxInit, L"TavoGiSubEntityTraits", L"AcGiDrawableTraits"},
            {&TavoGiWorldDraw::rxInit, L"TavoGiWorldDraw", L"AcGiWorldDraw"},
            {&TavoGiWorldGeometry::rxInit, L"TavoGiWorldGeometry", L"AcGiWorldGeometry"},
    };
    for (const Case &c : cases)
        ASSERT_NE(c.rxInit(), nullptr);
    ktrxBuildClassHierarchy();

    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name));
        KtRxClass *cls = c.rxInit(); // a second call answers the class already registered
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(ktrxFindClass(c.name), cls);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), c.parent);
    }
    EXPECT_TRUE(TavoGiWorldDraw::desc()->isDerivedFrom(KtGiCommonDraw::desc()));
    EXPECT_TRUE(TavoGiSubEntityTraits::desc()->isDerivedFrom(KtGiSubEntityTraits::desc()));

    // Nothing registers the glyph.
    EXPECT_EQ(KtGiGlyph::desc(), nullptr);
}
