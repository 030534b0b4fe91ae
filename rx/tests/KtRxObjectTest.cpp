// The root object, the per-class pattern and the fatal errors.
#include "KtRxObject.h"

#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtRxDictionaryImp.h"
#include "KtRxModuleGlobal.h"
#include "KtRxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <memory>

namespace {
// A class of this program registered on demand, as a plug-in's would be.
class TstShape : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(TstShape)

    static KtRxObject *make() { return s_factoryFails ? nullptr : new TstShape; }

    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override
    {
        const TstShape *shape = TstShape::cast(other);
        if (!shape || s_copyFails)
            return Tavo::eNotThatKindOfClass;
        size = shape->size;
        return Tavo::eOk;
    }

    int size = 0;
    static bool s_factoryFails;
    static bool s_copyFails;
};

bool TstShape::s_factoryFails = false;
bool TstShape::s_copyFails = false;
} // namespace

KTRX_DEFINE_CLASS(TstShape, KtRxObject, L"TstShape", L"VuRuVuvuvu", 0, 0, 0, TstShape::make,
                  L"TSTSHAPE", L"TstApp")

namespace {
void formatted(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    KtRxModuleGlobal::moduleFatalError(format, &args);
}
} // namespace

TEST(KtRxObject, FatalErrorForms)
{
    EXPECT_EQ(fatalText([] { ktrx_abort(nullptr); }), L"Error abort!");
    EXPECT_EQ(fatalText([] { ktrx_abort(L"module %ls failed with %d", L"x.krx", 7); }),
              L"module x.krx failed with 7");
    EXPECT_EQ(fatalText([] { KtRxModuleGlobal::moduleFatalError(46); }),
              L"Rx module fatal error, code is 46");
    EXPECT_EQ(fatalText([] { formatted(L"code %d", 5); }), L"code 5");
    EXPECT_EQ(fatalText([] { KtRxModuleGlobal::moduleFatalError(L"raw %d", (va_list *)nullptr); }),
              L"raw %d");
}

TEST(KtRxObject, DescIsFoundOnceRegistered)
{
    EXPECT_EQ(TstShape::desc(), nullptr); // not registered: the cache stays empty
    KtRxClass *cls = TstShape::rxInit();
    ktrxBuildClassHierarchy();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(TstShape::desc(), cls);
    EXPECT_EQ(TstShape::rxInit(), cls); // registered and cached: the same descriptor
    EXPECT_STREQ(cls->dxfName(), L"TSTSHAPE");
    EXPECT_STREQ(cls->appName(), L"TstApp");

    TstShape shape;
    shape.size = 4;
    EXPECT_EQ(shape.isA(), cls);
    EXPECT_EQ(TstShape::cast(&shape), &shape);
    KtRxTracked plain;
    EXPECT_EQ(TstShape::cast(&plain), nullptr);
    EXPECT_EQ(KtRxObject::cast(&plain), &plain);

    std::unique_ptr<KtRxObject> copy(shape.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<TstShape *>(copy.get())->size, 4);

    TstShape::s_copyFails = true;
    EXPECT_EQ(shape.clone(), nullptr);
    TstShape::s_copyFails = false;
    TstShape::s_factoryFails = true;
    EXPECT_EQ(shape.clone(), nullptr);
    TstShape::s_factoryFails = false;
    EXPECT_EQ(plain.clone(), nullptr); // the root class makes nothing
    EXPECT_EQ(plain.copyFrom(&shape), Tavo::eNotImplementedYet);
    EXPECT_TRUE(plain.isEqualTo(&plain));
    EXPECT_FALSE(plain.isEqualTo(&shape));

    // Another descriptor under the cached name: the old one moves aside (so that the new one
    // cannot reuse its address) and the cache no longer matches.
    KtRxDictionaryImp *classes = KtRxModuleGlobal::GetInstance()->m_pClassDictionary;
    ASSERT_TRUE(classes->resetKey(L"TstShape", L"TstShapeAside"));
    KtRxClass *other = newKtRxClass(L"TstShape", L"VuRuVuvuvu");
    ASSERT_NE(other, cls);
    EXPECT_EQ(fatalText([] { TstShape::rxInit(); }), L"");
    delete classes->remove(L"TstShapeAside");
    deleteKtRxClass(other);
    KtRxClassImp::destroyDoomedRxClasses(true);
}
